// The plan row of the activity editor: "My plan" with the maximum duration or the finish time (and
// a bell when the plan alerts), or "None". Main thread only.
#pragma once
#include "Classes/Model/Plan.h"
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Label.h"

class DurationPlanCell : public AbstractGroupedCell {
 public:
  explicit DurationPlanCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "DurationPlanCell"; }
  void setupWithPlan(const Ref<Plan>& plan);

  Ref<ui::Label> titleLabel, planTypeLabel, plannedDurationLabel;
  Ref<ui::View> plannedDurationContainer;
  Ref<ui::ImageView> bellImageView;
};
