// A conflict over a goal: each half shows the goal's name, its types, its duration and its alert;
// no icons. Main thread only.
#pragma once
#include "Classes/UI/More/Sync/ConflictCell.h"

class ConflictGoalCell : public ConflictCell {
 public:
  static constexpr const char* kReuseIdentifier = "ConflictGoalCellId";
  static double height();  // 82 on large devices, 60 on phones

  explicit ConflictGoalCell(const std::string& reuseIdentifier = kReuseIdentifier);
  std::string kind() const override { return "ConflictGoalCell"; }

  Ref<ui::Label> typesLocal, typesRemote, durationLocal, durationRemote, alertTitleLocal,
      alertTitleRemote, alertLocal, alertRemote;

  void setupWithConflict(const Ref<SyncMergeConflict>& conflict) override;

 protected:
  void layoutTexts() override;
};
