// A conflict over an interval: each half shows the icon and name of the interval's type, its
// start and end times, and its start and end dates (the end date under the end time). Main
// thread only.
#pragma once
#include "Classes/UI/More/Sync/ConflictCell.h"

class TimeInterval;

class ConflictIntervalCell : public ConflictCell {
 public:
  static constexpr const char* kReuseIdentifier = "ConflictIntervalCellId";
  static constexpr double kHeight = 74;

  explicit ConflictIntervalCell(const std::string& reuseIdentifier = kReuseIdentifier);
  std::string kind() const override { return "ConflictIntervalCell"; }

  Ref<ui::Label> timesLocal, timesRemote, startDateLocal, startDateRemote, endDateLocal,
      endDateRemote;

  // "start — end" in the user's time format.
  static std::string stringForInterval(const TimeInterval& interval);
  // The width the label's text takes up to the last occurrence of `substring` and the two
  // characters after it (the dash and its space), at the size the label shows after shrinking.
  static double widthToSubstring(const std::string& substring, const ui::Label& label);

  void setupWithConflict(const Ref<SyncMergeConflict>& conflict) override;

 protected:
  void layoutTexts() override;
};
