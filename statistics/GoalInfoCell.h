// The first row of the goal details: the goal's name and its duration with the period.
// Main thread only.
#pragma once
#include "Classes/Model/Goal.h"
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "platform/uikit/Label.h"

class GoalInfoCell : public AbstractGroupedCell {
 public:
  explicit GoalInfoCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "GoalInfoCell"; }

  Ref<ui::Label> nameLabel;
  Ref<ui::Label> durationLabel;

  void setupWithGoal(const Ref<Goal>& goal);
};
