// The phone side of the watch link. It owns the watch session, sends the current types, open
// activities, recently stopped activities and settings whenever something changes, answers the
// watch's requests (data, type icons, batches of activities recorded on the watch), merges such
// batches into the phone's activities and saves them through the activity service.
//
// Protocol state in the standard defaults: "last_sent_to_watch" (the data version the watch is
// known to have; 0 means it needs everything) and "watchMessageIds" (the last batches merged,
// newest first, at most 11). Everything that comes from the watch is type-checked; GUIDs from it
// are upper-cased once on entry.
//
// One per process (sharedInstance), living for the whole process. Session calls come on the
// session's thread; the activity service is safe to use there (it hands out copies). What
// touches the screens or posts notifications after a merge runs on the main queue.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Model/TimeInterval.h"
#include "Classes/Model/TimeLog.h"
#include "Classes/Service/WatchSyncReset.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Ref.h"
#include "platform/foundation/Value.h"
#include "platform/watch/WatchSessionDelegate.h"

struct Notification;
class User;

class WatchManager : public WatchSessionDelegate, public WatchSyncReset {
 public:
  static constexpr const char* kLastSentKey = "last_sent_to_watch";
  static constexpr const char* kMessageIdsKey = "watchMessageIds";
  static constexpr size_t kMessageIdsKept = 11;

  static WatchManager& sharedInstance();
  // What schedules the application's remind-me notifications; called on the main queue after a
  // batch from the watch was merged while the application is not active.
  static void setRemindMeScheduler(std::function<void()> scheduler);
  ~WatchManager() override;

  // Takes the default session when the device has one, activates it, sends the data and starts
  // following activity, type and application changes.
  void setup();
  Ref<WatchSession> session() const { return session_; }

  void onApplicationBecomeActive();
  // Sends the current data when the watch lacks it: as a message while the application is active
  // and the watch reachable, else as the application context.
  void sendWatchData();
  void sendUpdateWithApplicationContext(const Value& reply);
  int64_t lastSentToWatch();
  void updateLastSentToWatch(int64_t version);
  // Ignores the merge's own change notification (userInfo "sender" = "watchSync").
  void sendUpdateMessageToWatch(const Value& userInfo);
  // The next send carries everything.
  void resetLastSync() override;

  std::vector<std::string> lastMessageIds();
  void saveMessageId(const std::string& messageId);

  // The merge's look-ups: the first match or empty.
  static Ref<TimeInterval> findByGuid(const std::string& guid,
                                      const std::vector<Ref<TimeInterval>>& intervals);
  static Ref<TimeLog> findByGuid(const std::string& guid, const std::vector<Ref<TimeLog>>& logs);
  // The interval starting less than a second from the date.
  static Ref<TimeInterval> findByStartDate(Date date,
                                           const std::vector<Ref<TimeInterval>>& intervals);

  // {"status": "noChanges"} when the watch's version is current, else the full data reply.
  Value getDataDictionary(int64_t watchVersion);
  // With "stop the running ones" or "pause them" set, the phone's latest running activity (the
  // first running one of `phoneActivities`, in display order) that the watch overtook gets an
  // interval up to the watch's start and joins the batch.
  static void checkIf2RunningActivities(std::vector<Ref<TimeLog>>& batch,
                                        const std::vector<Ref<TimeLog>>& phoneActivities,
                                        const Ref<User>& user);

  // Session delegate.
  void activationDidComplete(WatchSession& session, int state, const Error* error) override;
  void sessionDidBecomeInactive(WatchSession& session) override;
  void sessionDidDeactivate(WatchSession& session) override;
  void sessionWatchStateDidChange(WatchSession& session) override;
  void didReceiveMessage(WatchSession& session, const Value& message, const Reply& reply) override;
  void didReceiveApplicationContext(WatchSession& session, const Value& context) override;
  void didFinishUserInfoTransfer(WatchSession& session, const Value& userInfo,
                                 const Error* error) override;

  uint64_t lastSentUpdate = 0;  // declared by the protocol, unused

 private:
  WatchManager() = default;
  enum class MergeOutcome { kMerged, kProcessedBefore, kFailed };
  // Merges and saves one batch, reading the phone's activities in the transaction that stores
  // it. kFailed (*error; busy told apart) stores nothing and does not remember the batch.
  MergeOutcome merge(const Value& batch, bool messagePath, Error* error);
  // P (the phone's stored activity, changed in place) merged with W; `knownType`: W's type
  // is a known plain type, else P keeps its own. `closedBeforeStart`: the starts of W's stretches
  // that ended before they began (left out of W): one at P's running start means the watch
  // closed that stretch before its start, so the watch's state is taken and nothing of it kept.
  static Ref<TimeLog> mergeInto(const Ref<TimeLog>& p, const Ref<TimeLog>& w, bool knownType,
                                bool messagePath, const std::vector<Date>& closedBeforeStart = {});
  // The watch's activity; the starts of stretches that end before they begin go to
  // *closedBeforeStart (when given) instead of its intervals.
  Ref<TimeLog> parseActivity(const Value& entry, std::vector<Date>* closedBeforeStart = nullptr);
  Value imagesReply(const Value& typeIds);

  Ref<WatchSession> session_;
};
