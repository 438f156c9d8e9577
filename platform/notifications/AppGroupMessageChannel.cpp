/*
 * Passing a message raises a number kept in one small file per identifier, and checking compares
 * that number with the one each listener saw last. Nothing is pushed: a listener runs only from
 * within checkForMessages(), so some caller has to poll it. The files are what processes share;
 * the listener map belongs to this object.
 */
#include "platform/notifications/AppGroupMessageChannel.h"

#include <filesystem>
#include <fstream>

#include "platform/foundation/FileWrite.h"
#include "platform/foundation/Home.h"

namespace fs = std::filesystem;

AppGroupMessageChannel::AppGroupMessageChannel(const std::string& applicationGroup,
                                               const std::string& directory) {
  const std::string container = Home::containerForApplicationGroup(applicationGroup);
  if (!container.empty())
    folder_ = directory.empty() ? container : (fs::path(container) / directory).string();
}

// An empty result means there is no usable file: counter() then reads 0 and passMessage() does
// nothing.
std::string AppGroupMessageChannel::filePath(const std::string& identifier) const {
  // Identifiers are the system's own constants; anything that could leave the folder is refused.
  if (folder_.empty() || identifier.empty() || identifier.find('/') != std::string::npos ||
      identifier[0] == '.')
    return "";
  return (fs::path(folder_) / (identifier + ".archive")).string();
}

int64_t AppGroupMessageChannel::counter(const std::string& identifier) const {
  const std::string path = filePath(identifier);
  if (path.empty()) return 0;
  std::ifstream in(path);
  // Stays 0 when the file does not exist yet or holds no number.
  int64_t n = 0;
  in >> n;
  return n;
}

void AppGroupMessageChannel::passMessage(const std::string& identifier) {
  const std::string path = filePath(identifier);
  if (path.empty()) return;
  filewrite::replaceFile(path, std::to_string(counter(identifier) + 1) + "\n");
}

void AppGroupMessageChannel::listenForMessageWithIdentifier(const std::string& identifier,
                                                            std::function<void()> listener) {
  if (const std::string path = filePath(identifier); !path.empty()) filewrite::removeLeftovers(path);
  // Starting from the current count hides earlier messages: with the file at 5, the first call
  // comes at 6.
  listeners_[identifier] = Listener{std::move(listener), counter(identifier)};
}

void AppGroupMessageChannel::stopListeningForMessageWithIdentifier(const std::string& identifier) {
  listeners_.erase(identifier);
}

void AppGroupMessageChannel::checkForMessages() {
  std::vector<std::function<void()>> due;
  for (auto& [identifier, listener] : listeners_) {
    const int64_t now = counter(identifier);
    // Messages between two checks collapse into one call: seen 5 and now 8 runs the block once.
    if (now == listener.seen) continue;
    listener.seen = now;
    due.push_back(listener.block);
  }
  // Listeners may stop listening while they run.
  for (const auto& block : due)
    if (block) block();
}
