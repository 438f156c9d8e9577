// A conflict over an activity: each half shows the icon and name of the activity's type, its
// state and its comment. Main thread only.
#pragma once
#include "Classes/UI/More/Sync/ConflictCell.h"

class ConflictActivityCell : public ConflictCell {
 public:
  static constexpr const char* kReuseIdentifier = "ConflictActivityCellId";
  static constexpr double kHeight = 74;

  explicit ConflictActivityCell(const std::string& reuseIdentifier = kReuseIdentifier);
  std::string kind() const override { return "ConflictActivityCell"; }

  Ref<ui::Label> stateLocal, stateRemote, commentLocal, commentRemote;

  void setupWithConflict(const Ref<SyncMergeConflict>& conflict) override;

 protected:
  void layoutTexts() override;
};
