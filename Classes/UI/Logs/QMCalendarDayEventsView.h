// One day column of the calendar: the hour grid (solid lines on the hours, dashed on the half
// hours), in the first column the hour labels in the user's 12- or 24-hour style, and one tile per
// event from its start to its end, clipped to the day. Overlapping events share the width side by
// side: events that overlap, directly or through others, form a group whose columns split the
// width evenly. The column takes its events only from `events`; reloadData rebuilds the tiles.
// The delegate is a plain pointer to the calendar view that holds the column. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "Classes/UI/Logs/QMCalendarDayEventsViewDelegate.h"
#include "Classes/UI/Logs/QMCalendarEvent.h"
#include "Classes/UI/Logs/QMCalendarTileView.h"
#include "platform/foundation/DateComponents.h"
#include "platform/uikit/View.h"

class QMCalendarDayEventsView : public ui::View {
 public:
  static constexpr double kHourHeight = 44;

  explicit QMCalendarDayEventsView(ui::Rect frame = ui::Rect());
  std::string kind() const override { return "QMCalendarDayEventsView"; }

  bool amPmFormat = false;
  DateComponents date;
  double leftMargin = 56, rightMargin = 10, topMargin = 10;
  QMCalendarDayEventsViewDelegate* delegate = nullptr;
  bool first = false;
  std::vector<Ref<QMCalendarEvent>> events;
  std::vector<Ref<QMCalendarTileView>> tileViews;
  ui::Color bgColor = ui::Color::whiteColor();

  void reloadData();
  void layoutSubviews() override;
  void drawRect(ui::Canvas& canvas, ui::Rect rect) override;

  // Hour and minute of the date as hours (seconds ignored), in single precision.
  static double hourFromDate(Date date);
  // Points below the top margin: 44 an hour, or the column's height shared by 24 hours when the
  // user scales the calendar to fit.
  double yValueForTime(double hours) const;
  void packEvents(const std::vector<std::vector<Ref<QMCalendarTileView>>>& columns, double width);
  // The later start lies before the earlier end; touching events do not collide.
  static bool collidesEvent(const QMCalendarEvent& event1, const QMCalendarEvent& event2);
  void onPressTileView(QMCalendarTileView& tile);

  // The texts drawn at hour line 0..24: the label and, in 12-hour style, "AM" or "PM".
  std::string hourLabel(int line) const;
  std::string amPmMark(int line) const;

  // Colours of the current theme.
  static ui::Color columnColor();
  static ui::Color gridColor();
};
