// A row of the Today widget for one open activity: icon, type name, comment, the elapsed time as
// "HH:MM" and "SS", and the stop button with pause (running) or resume (paused). The pause
// button stays hidden while the application has pauses disabled. The row listens for
// "widgetTimerTickNotification" for its whole life and recomputes its time on every tick.
// Button taps go to the delegate (not owned; the controller outlives its cells). Main thread.
#pragma once
#include "bridge/WidgetActivity.h"
#include "bridge/WidgetType.h"
#include "extensions/today/lib/WidgetActivityViewCellDelegate.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/CollectionViewCell.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Label.h"

class WidgetActivityViewCell : public ui::CollectionViewCell {
 public:
  static constexpr const char* kTickNotification = "widgetTimerTickNotification";

  explicit WidgetActivityViewCell(ui::Rect frame = ui::Rect(0, 0, 320, 56));
  ~WidgetActivityViewCell() override;
  std::string kind() const override { return "WidgetActivityViewCell"; }

  void setupWithActivity(const Ref<WidgetActivity>& activity, const Ref<WidgetType>& type,
                         const Ref<ui::Image>& image);
  void updateDuration();
  // Closed intervals plus, while running, the time since `start`; seconds with fractions.
  static double durationForActivity(const WidgetActivity& activity);
  void onTick();

  void stop();
  void pause();
  void resume();

  void layoutSubviews() override;

  WidgetActivityViewCellDelegate* delegate = nullptr;
  bool pauseEnabled = true;  // set by the controller before setupWithActivity
  Ref<WidgetActivity> activity;

  Ref<ui::ImageView> typeIconView;
  Ref<ui::Label> nameLabel, commentLabel, hourMinuteLabel, secondLabel;
  Ref<ui::Button> stopButton, pauseButton, resumeButton;
};
