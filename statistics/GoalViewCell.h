// One row of the goals list: the goal's name (with a bell when its alert is on), its duration and
// period, and on the right the live time spent, the distance to the goal's duration and a
// coloured progress bar. The row refreshes itself on every "GoalTickNotification" for as long as
// it exists, adding the time run since the goal time's start to the spent time it was given.
// The static helpers are shared with the goal details. Main thread only.
#pragma once
#include <optional>

#include "Classes/Service/GoalTime.h"
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "Classes/UI/Common/PixelPerfectView.h"
#include "platform/uikit/Label.h"
#include "statistics/ProgressBarView.h"

class ApplicationTheme;

class GoalViewCell : public AbstractGroupedCell {
 public:
  explicit GoalViewCell(const std::string& reuseIdentifier = "");
  ~GoalViewCell() override;
  std::string kind() const override { return "GoalViewCell"; }

  Ref<PixelPerfectView> bellImgView;
  Ref<ui::Label> nameLabel;
  Ref<ui::Label> durationLabel;
  Ref<ui::Label> leftLabel;
  Ref<ui::Label> spentLabel;
  Ref<ui::View> rightView;
  Ref<ProgressBarView> progressView;
  GoalTime goalTime;

  void setupWithGoal(const GoalTime& time);
  void onTick();
  void layoutSubviews() override;

  // The seconds counted now: the stored spent time plus the whole seconds run since the start
  // of the running part, when that lies in the past.
  static int64_t liveSpentTime(const GoalTime& time);
  // spent / duration in floating point, or 1 for a goal without duration.
  static double progressRatio(int64_t spent, int64_t duration);
  // The bar's fill for the ratio: one of the theme's six goal colours, or `current` unchanged
  // for a limit goal that has used nothing (or less).
  static std::optional<ui::Color> fillColor(int goalType, double ratio,
                                            const std::optional<ui::Color>& current,
                                            const ApplicationTheme& theme);
  // Refreshes the three progress views of a goal row from the spent seconds.
  static void showProgress(int64_t spent, const Goal& goal, ui::Label& left, ui::Label& spentLabel,
                           ProgressBarView& bar);

 private:
  // The texts at the left end before the right block's time and bar begin.
  void fitLeftTexts();
  void placeTimeLeft();
};
