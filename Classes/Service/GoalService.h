// The goal service: keeps the goals (through the DAO, with a cache of the list), validates, saves,
// reorders and removes them, and computes how far each goal has progressed now (GoalTime) and over
// its last ten periods or intervals (GoalHistoryItem). Saves and removals post
// "GoalUpdatedNotification" (object empty, userInfo an empty dictionary).
//
// Ownership: the composition root (UserService) hands over the one DAO. The goals handed out are
// the cached objects; an editor changes one and saves it, which drops the cache.
//
// Counting: the time of a day, week or month goal is the closed intervals of the current period
// over the goal's live types and every type below its groups; a goal none of whose types is
// known counts nothing. The running part of an activity counts from its start or from the start
// of the period, whichever is later (GoalTime::startDate). Progress and history are computed anew
// on every call.
//
// Main thread (screens and notification observers).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Classes/Model/Goal.h"
#include "Classes/Model/Interval.h"
#include "Classes/Model/TimeLog.h"
#include "Classes/Service/GoalHistoryItem.h"
#include "Classes/Service/GoalTime.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Ref.h"

class DAO;

class GoalService {
 public:
  static constexpr const char* kErrorDomain = "GoalErrorDomain";
  static constexpr long kErrorSave = 101;  // an empty name or no activity type
  static constexpr int kHistoryLength = 10;

  static GoalService& sharedInstance();
  void setDao(Ref<DAO> dao);
  Ref<DAO> dao() const { return dao_; }

  // The cached goals in list order, loaded when the cache is empty.
  std::vector<Ref<Goal>> goals();
  // The cached goal with exactly this GUID, or empty.
  Ref<Goal> findById(const std::string& guid);

  // Refuses ("GoalErrorDomain" 101) an empty name, then a goal without types (types stored as
  // deleted are dropped from its list first); inserts a goal without GUID under a new one, else
  // updates it. False with *error when refused or not stored.
  bool saveOrUpdate(const Ref<Goal>& goal, Error* error);
  // Soft-deletes the goal. False with *error when the database did not store it.
  bool remove(const Ref<Goal>& goal, Error* error);
  // Numbers the goals 1, 2, 3 ... in list order and stores them; no notification. False when a
  // goal could not be stored (the others are still stored).
  bool updateOrders(const std::vector<Ref<Goal>>& goals);
  void cleanCache();
  void makeDirty() { cleanCache(); }
  // Types were deleted, and with them their goal links: the goals are read again and
  // "GoalUpdatedNotification" tells the screens holding one.
  void typesRemoved();
  // Drops from the goal's list the types stored as deleted; unknown ones are kept (they may
  // still arrive by sync).
  static void dropDeletedTypes(Goal& goal);

  // For each goal in list order that a current activity serves (its type is listed in the goal):
  // one entry for a day, week or month goal, one per serving activity for the other kinds.
  std::vector<GoalTime> goalTimesForCurrentActivities();
  // The same against current activities the caller has read already.
  std::vector<GoalTime> goalTimesForCurrentActivities(const std::vector<Ref<TimeLog>>& current);
  // One entry per goal, in list order, against one snapshot of the current activities.
  std::vector<GoalTime> goalTimesForGoals();
  GoalTime goalTimeForGoal(const Ref<Goal>& goal);
  GoalTime goalTimeForGoal(const Ref<Goal>& goal,
                           const std::vector<Ref<TimeLog>>& currentActivities);

  // Ten entries, oldest first: the ten periods before the current one, or the goal's last ten
  // intervals after zero entries for the missing ones; empty for a per-activity or per-interval
  // goal without types.
  std::vector<GoalHistoryItem> goalStatisticsForGoal(const Ref<Goal>& goal);

  // "", "alarm1.aiff", "alarm2.aiff", "alarm3.aiff" and their localised names.
  static const std::vector<std::string>& goalAlertSoundFiles();
  static std::vector<std::string> goalAlertSoundNames();

  // The period of a day, week or month goal that contains now; empty for the other kinds.
  static Ref<Interval> currentIntervalForGoal(const Goal& goal);
  // The closed time of the goal's live types (groups expanded) in the range; 0 when none of the
  // goal's types is known.
  static int64_t countedTimeForGoal(const Goal& goal, const Ref<DateRange>& range);

 private:
  GoalService() = default;
  void posted();

  Ref<DAO> dao_;
  std::optional<std::vector<Ref<Goal>>> allGoals_;
};
