// The calendar of the history screen: a scroll view holding one day column per day of the period
// (one for a day, seven for a week), a bar over it with the period's title between two arrows,
// and the double tap that switches the hour scale. Columns and tiles are rebuilt from
// `dateIntervalsGroupedByDay` on every reloadData; the caller sets the days, the period and the
// scroll view's content size first. Taps on tiles, the arrows and the double tap go to the
// delegate, a plain pointer that must outlive the view or be cleared. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "Classes/Model/Day2Logs.h"
#include "Classes/Model/Interval.h"
#include "Classes/UI/Logs/QMCalendarDayEventsView.h"
#include "Classes/UI/Logs/QMCalendarDayEventsViewDelegate.h"
#include "Classes/UI/Logs/QMCalendarDayViewDelegate.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/ScrollView.h"
#include "platform/uikit/TouchResponder.h"

class QMCalendarDayView : public ui::View,
                          public QMCalendarDayEventsViewDelegate,
                          public ui::TouchResponder {
 public:
  static constexpr double kHourLabelsWidth = 56;

  explicit QMCalendarDayView(ui::Rect frame);
  std::string kind() const override { return "QMCalendarDayView"; }

  Ref<ui::ScrollView> scrollView;
  QMCalendarDayViewDelegate* delegate = nullptr;
  Ref<Interval> range;
  std::vector<Ref<Day2Logs>> dateIntervalsGroupedByDay;
  Ref<ui::View> dateSelectorView;
  Ref<ui::Label> dateLabel;
  Ref<ui::Button> prevButton, nextButton;
  std::vector<Ref<QMCalendarDayEventsView>> dayViews;

  // Columns and tiles are made again, and the calendar takes the current theme's colours.
  void reloadData();
  void applyTheme();
  std::vector<Ref<QMCalendarEvent>> calendarEventsForIntervals(
      const std::vector<Ref<TimeInterval>>& intervals);
  void updateDateLabel();

  void onPrev();
  void onNext();
  // The person's double tap anywhere on the calendar.
  void onDoubleTap();
  bool doubleTapped(ui::Point) override {
    onDoubleTap();
    return true;
  }
  void onPress(const Ref<QMCalendarEvent>& event) override;

  void layoutSubviews() override;

 private:
  void initDateSelectorView();
};
