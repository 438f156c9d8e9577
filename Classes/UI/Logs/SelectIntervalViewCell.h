// The period header row of the history list: previous and next buttons at the sides, the period's
// title between them and, when something was tracked, a second line with the total tracked time
// and its share of the period (of the elapsed part while the period is under way). A transparent
// button over the middle opens the period chooser; a small arrow beside the title shows it can.
// The screen attaches the buttons' actions. Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "Classes/Model/Interval.h"
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Label.h"

class SelectIntervalViewCell : public AbstractGroupedCell {
 public:
  explicit SelectIntervalViewCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "SelectIntervalViewCell"; }

  void setupWithInterval(const Ref<Interval>& interval, uint64_t totalDuration);
  // The total line's text for a period, e.g. "Total time tracked 12h 0m (3.3%)".
  static std::string totalTimeText(const Interval& interval, uint64_t totalDuration);

  Ref<ui::Button> btnPrev, btnNext, changeIntervalTypeButton;
  Ref<ui::ImageView> arrowImage;
  Ref<ui::Label> lblInterval, lblTotalTime;

  void layoutSubviews() override;

 private:
  Ref<ui::View> middleView_;
};
