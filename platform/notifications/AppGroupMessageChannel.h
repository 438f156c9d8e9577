// A message channel between the processes of the app group: passing a message under an
// identifier wakes the listeners of that identifier in every process on the same home. Messages
// carry no content here; each identifier keeps a counter in "<identifier>.archive" in the
// container (or the given sub-folder), which listeners compare when they check. A listener hears
// only messages passed after it started listening. Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

class AppGroupMessageChannel {
 public:
  AppGroupMessageChannel(const std::string& applicationGroup, const std::string& directory = "");

  void passMessage(const std::string& identifier);
  void listenForMessageWithIdentifier(const std::string& identifier,
                                      std::function<void()> listener);
  void stopListeningForMessageWithIdentifier(const std::string& identifier);
  // Calls, once each, the listeners whose identifier received a message since the last check.
  void checkForMessages();

 private:
  struct Listener {
    std::function<void()> block;
    int64_t seen = 0;
  };
  std::string filePath(const std::string& identifier) const;
  int64_t counter(const std::string& identifier) const;

  std::string folder_;
  std::map<std::string, Listener> listeners_;
};
