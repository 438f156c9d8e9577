// A goal: a time limit or target for a set of activity types, per activity, interval, day, week
// or month (a row of "goals" with its "goal_category" links). A stored, synchronised record;
// one thread at a time.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Model/SyncObject.h"
#include "platform/foundation/Date.h"

class Goal : public SyncObject {
 public:
  // GoalDurationType
  static constexpr int32_t kPerActivity = 0;
  static constexpr int32_t kPerInterval = 1;
  static constexpr int32_t kPerDay = 2;
  static constexpr int32_t kPerWeek = 3;
  static constexpr int32_t kPerMonth = 4;
  // GoalType
  static constexpr int32_t kLimitDuration = 0;
  static constexpr int32_t kReachDuration = 1;

  ModelKind kind() const override { return ModelKind::Goal; }

  // YES when the SyncObject rule agrees and name, the set of type GUIDs (order ignored),
  // goalDurationType, duration, alert, goalType and order are equal. The sound is not compared.
  bool merge(const SyncObject& other) const override;

  // A new goal with fresh sync bookkeeping: guid, name, alert, startDate, finishDate, duration,
  // order, goalDurationType, goalType, a copy of categories and alertSoundFile.
  Ref<Goal> clone() const;

  // Texts of the goal screens. They read the user's duration format and the alert sound names,
  // so they are defined with GoalService and need the service library.
  // The duration in the user's duration format within "%@ per day" etc.; "" for an unknown period.
  std::string durationString() const;
  // "Limit duration" for kLimitDuration, "Reach duration" otherwise (localised).
  std::string goalTypeString() const;
  // "None" without alert, "No sound" with an empty sound, else the sound's name; a sound file
  // that is not one of the known ones shows as "No sound".
  std::string alertString() const;

  std::optional<std::string> name;
  // The types the goal counts (order not significant); absent for a goal without types.
  std::optional<std::vector<std::string>> categories;
  std::optional<Date> startDate;   // not stored; carried by copies only
  std::optional<Date> finishDate;  // not stored; carried by copies only
  int64_t duration = 0;            // seconds: the limit or the target
  int32_t goalDurationType = kPerActivity;
  int32_t goalType = kLimitDuration;
  bool alert = false;
  std::optional<std::string> alertSoundFile;  // "" or "alarm1.aiff" .. "alarm3.aiff"
  uint64_t order = 0;                         // position in the goal list, from 1
};
