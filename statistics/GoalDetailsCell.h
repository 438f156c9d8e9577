// The progress row of the goal details: time spent, the distance to the goal's duration and a
// coloured bar, refreshed on every "GoalTickNotification" for as long as the row exists.
// Main thread only.
#pragma once
#include "Classes/Service/GoalTime.h"
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "platform/uikit/Label.h"
#include "statistics/ProgressBarView.h"

class GoalDetailsCell : public AbstractGroupedCell {
 public:
  explicit GoalDetailsCell(const std::string& reuseIdentifier = "");
  ~GoalDetailsCell() override;
  std::string kind() const override { return "GoalDetailsCell"; }

  Ref<ui::Label> spentLabel;
  Ref<ui::Label> leftLabel;
  Ref<ProgressBarView> progressView;
  Ref<Goal> goal;
  GoalTime goalTime;

  // Keeps the goal and computes its progress now.
  void setupWithGoal(const Ref<Goal>& goal);
  void onTick();
};
