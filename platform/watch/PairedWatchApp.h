// The application on the paired watch, played locally over the phone's watch session: it learns
// the types and open activities from the phone (a "getData" message, or what the phone sends it),
// starts, pauses and stops activities on the watch, and sends them to the phone as one batch
// ("syncData"), as a message when the phone is reachable, else as the application context. Each
// change carries the time it was made on the watch ("lastUpdated"), so the phone can tell it from
// a later change of its own. The watch also asks for type icons ("getImages"), posts data
// ("postData"), and can send any other action or repeat its last batch, to see every answer of
// the phone.
// Main thread; what the phone sends may arrive on any thread.
#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Ref.h"
#include "platform/foundation/Value.h"

class WatchSession;

class PairedWatchApp {
 public:
  struct Type {
    std::string guid, name;
  };
  struct Interval {
    std::string guid;
    double start = 0, finish = 0;
  };
  struct Activity {
    std::string guid, typeId;
    int state = 0;  // 0 stopped, 1 running, 2 paused
    double start = 0;
    double updated = 0;  // when the watch last changed it
    std::vector<Interval> intervals;
  };

  explicit PairedWatchApp(Ref<WatchSession> session);
  ~PairedWatchApp();
  PairedWatchApp(const PairedWatchApp&) = delete;
  PairedWatchApp& operator=(const PairedWatchApp&) = delete;

  // Asks the phone for everything it has; false with *why when no usable answer came.
  bool refresh(std::string* why);
  // Start a new activity of the named type; pause or stop the watch's open activity of that type.
  // False with *why when the type or the activity is not known to the watch.
  bool start(const std::string& typeName, std::string* why);
  bool pause(const std::string& typeName, std::string* why);
  bool stop(const std::string& typeName, std::string* why);
  // What the watch said of the last pause or stop: "" unless it closed a stretch before its start
  // (the phone's start lay ahead of the watch's clock) and nothing else of the activity was
  // recorded, so nothing of it is kept; then the words the phone's extensions answer for it.
  std::string said() const;
  // Sends what changed on the watch as one batch; returns the phone's answer ("" for none). A
  // batch the phone merged ("success", "noChanges", "processedBefore") is done with; any other
  // answer keeps it to be sent again.
  std::string send(bool asMessage);
  // Sends the last batch again, with its messageId; what the phone answered.
  std::string repeat();
  // Asks for the icons of the named type ("" for every type the watch knows); one line per icon.
  std::string images(const std::string& typeName);
  // Posts data ("postData"); what the phone answered.
  std::string post();
  // Sends a message with that action ("" sends none); what the phone answered.
  std::string act(const std::string& action);

  // What the watch shows: its types and open activities, one per line.
  std::string describe() const;
  size_t pendingCount() const { return pending_.size(); }

 private:
  bool takeReply(const Value& reply);
  // Sends a message and words the phone's answer.
  std::string ask(const Value& message);
  // The open activity of the type (running first), moved to the pending batch; null with *why.
  Activity* openActivity(const std::string& typeName, std::string* why);
  // Closes the running stretch as an interval up to now; notes in said_ when it had not begun.
  void closeRunning(Activity& activity);
  const Type* typeNamed(const std::string& name) const;
  std::string typeName(const std::string& guid) const;

  Ref<WatchSession> session_;
  std::vector<Type> types_;
  std::vector<Activity> activities_;  // the phone's open activities as the watch last heard
  std::vector<Activity> pending_;     // changed on the watch, not yet sent
  int64_t maxUpdated_ = 0;
  Value lastBatch_;
  std::string said_;
  mutable std::recursive_mutex mutex_;  // never held while the phone is called
};
