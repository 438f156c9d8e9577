/*
 * Turns one day's events into tiles and draws the hour grid behind them. reloadData clips events
 * to the day and fixes each tile's top and height from its times, then asks for layout;
 * layoutSubviews later supplies left edge and width, once it knows which tiles overlap. Tiles,
 * grid lines and labels share yValueForTime, which keeps them aligned. The frame, margins, date
 * and events must be set before reloadData, because tile heights may depend on the frame and
 * clipping depends on the date.
 */
#include "Classes/UI/Logs/QMCalendarDayEventsView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Classes/Model/DateExtension.h"
#include "Classes/Model/User.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Activity/RectIntegral.h"
#include "platform/graphics/Canvas.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"

namespace {

const char* const k12Hour[25] = {"12", "1",  "2",  "3",  "4",  "5",  "6", "7", "8",
                                 "9",  "10", "11", "12", "1",  "2",  "3", "4", "5",
                                 "6",  "7",  "8",  "9",  "10", "11", "12"};

double seconds(const std::optional<Date>& d, double absent) {
  return d ? d->timeIntervalSince1970() : absent;
}

}  // namespace

// The fill colour is read once here, while gridColor is asked for on every draw, so a theme change
// needs bgColor set again or a new column.
QMCalendarDayEventsView::QMCalendarDayEventsView(ui::Rect frame) : ui::View(frame) {
  bgColor = columnColor();
}

ui::Color QMCalendarDayEventsView::columnColor() {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  if (theme->isBlackNew()) return ui::Color::blackColor();
  if (theme->isDark()) return theme->tableBackgroundColor.value_or(ui::Color::blackColor());
  return ui::Color::whiteColor();
}

ui::Color QMCalendarDayEventsView::gridColor() {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  if (theme->isBlackNew()) return ui::Color::darkGrayColor();
  if (theme->isDark()) return theme->cellSeparatorColor1.value_or(ui::Color::darkGrayColor());
  return ui::Color::lightGrayColor();
}

// 9:45 gives 9 + 45/60 = 9.75. Only the time of day survives, so the date must already be clipped
// to the column's day.
double QMCalendarDayEventsView::hourFromDate(Date date) {
  const Calendar& calendar = FormatterService::sharedInstance().currentCalendar();
  const float hour = float(calendar.component(CalendarUnitHour, date));
  const float minute = float(calendar.component(CalendarUnitMinute, date));
  return double(hour + minute / 60.0f);
}

// The setting is read on every call, so grid lines follow it at the next draw, but tiles keep
// their old frames until reloadData. With a height of 490 and a top margin of 10, a fitted hour is
// 480 / 24 = 20 points. Without a user the fixed hour height applies.
double QMCalendarDayEventsView::yValueForTime(double hours) const {
  double hourHeight = kHourHeight;
  Ref<User> user = UserService::sharedInstance().user();
  if (user && user->calendarViewShouldScaleToFit) hourHeight = (frame().height() - topMargin) / 24;
  return hourHeight * hours;
}

void QMCalendarDayEventsView::reloadData() {
  for (const auto& tile : tileViews) tile->removeFromSuperview();
  tileViews.clear();
  const bool phone = ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone;
  const ui::Font titleFont = ui::Font::boldSystemFontOfSize(phone ? 14 : 18);
  const Date dayBegin = DateExtension::dateFromComponents(date);
  const Date dayEnd = DateExtension::dayFinish(dayBegin);
  for (const auto& event : events) {
    if (!event) continue;
    // Clipping writes into the event itself, so the delegate later receives the clipped times. A
    // missing start stays missing and is drawn from the beginning of the day.
    if (event->start && *event->start < dayBegin) event->start = dayBegin;
    // After this line the end has a value, which the dereference below relies on.
    if (!event->end || *event->end > dayEnd) event->end = dayEnd;
    const double top = topMargin + yValueForTime(hourFromDate(event->start.value_or(dayBegin)));
    const double bottom = topMargin + yValueForTime(hourFromDate(*event->end));
    // Left edge and width are placeholders until layoutSubviews runs.
    auto tile = std::make_shared<QMCalendarTileView>(ui::Rect(0, top, 0, bottom - top));
    tile->titleLabel->font = titleFont;
    const ui::Size textSize = titleFont.sizeOfText(event->title);
    // A tile no taller than one line of text stays untitled. If a line needs 17 points, half an
    // hour at 44 an hour (22 points) shows its title and a quarter (11 points) only its colour.
    if (tile->frame().height() > textSize.height) {
      tile->titleLabel->text = event->title;
      ui::Rect f = tile->titleLabel->frame();
      f.size.height = textSize.height;
      tile->titleLabel->setFrame(rectIntegral(f));
    }
    tile->backgroundColor = event->color;
    QMCalendarTileView* raw = tile.get();
    // The handler is stored in the tile, so it takes a plain pointer; a Ref would make the tile
    // own itself and never be freed.
    tile->addTarget(ui::kTouchUpInside, [this, raw](ui::Control&) { onPressTileView(*raw); });
    // Layout dereferences this event for every tile in tileViews, so it must be set.
    tile->event = event;
    tileViews.push_back(tile);
    addSubview(tile);
  }
  setNeedsLayout();
  setNeedsDisplay();
}

// Intervals are half open: 9-10 and 10-11 give 10 < 10, which is false, so they may share a
// column.
bool QMCalendarDayEventsView::collidesEvent(const QMCalendarEvent& event1,
                                            const QMCalendarEvent& event2) {
  // An open end lies after every real one.
  const double never = std::numeric_limits<double>::infinity();
  const double s1 = seconds(event1.start, 0), e1 = seconds(event1.end, never);
  const double s2 = seconds(event2.start, 0), e2 = seconds(event2.end, never);
  return std::max(s1, s2) < std::min(e1, e2);
}

void QMCalendarDayEventsView::layoutSubviews() {
  const double width = bounds().width() - leftMargin - rightMargin;
  // A copy is sorted, so tileViews stays in the order of events; the stable sort keeps that order
  // for tiles with equal times.
  std::vector<Ref<QMCalendarTileView>> sorted = tileViews;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Ref<QMCalendarTileView>& a, const Ref<QMCalendarTileView>& b) {
                     const double sa = seconds(a->event->start, 0),
                                  sb = seconds(b->event->start, 0);
                     if (sa != sb) return sa < sb;
                     const double never = std::numeric_limits<double>::infinity();
                     return seconds(a->event->end, never) < seconds(b->event->end, never);
                   });
  std::vector<std::vector<Ref<QMCalendarTileView>>> columns;
  std::optional<double> latestEnd;
  const double never = std::numeric_limits<double>::infinity();
  for (const auto& tile : sorted) {
    const double start = seconds(tile->event->start, 0);
    const double end = seconds(tile->event->end, never);
    // A tile starting at or after the latest end so far touches nothing in the group, so a new
    // group begins at full width. The latest end is tracked over all columns because a long early
    // tile can outlast later ones.
    if (latestEnd && start >= *latestEnd) {
      packEvents(columns, width);
      columns.clear();
      latestEnd.reset();
    }
    bool placed = false;
    for (auto& column : columns) {
      // The first column whose last tile is clear takes the new one. With 9-11, 10-12 and 11-13,
      // the second opens column 1 and the third returns to column 0, so all three get half the
      // width.
      if (!collidesEvent(*column.back()->event, *tile->event)) {
        column.push_back(tile);
        placed = true;
        break;
      }
    }
    if (!placed) columns.push_back({tile});
    if (!latestEnd || end > *latestEnd) latestEnd = end;
    // Packing again after each tile narrows those already placed when a column is added, and also
    // covers the last group, which no later tile closes.
    packEvents(columns, width);
  }
  for (const auto& tile : tileViews) tile->layoutSubviews();
}

// Only the horizontal position changes; top and height stay as reloadData set them. With a width
// of 300 and three columns, column 1 starts 100 points right of the left margin and is 100 wide.
void QMCalendarDayEventsView::packEvents(
    const std::vector<std::vector<Ref<QMCalendarTileView>>>& columns, double width) {
  const size_t k = columns.size();
  if (k == 0) return;
  for (size_t j = 0; j < k; ++j) {
    for (const auto& tile : columns[j]) {
      ui::Rect f = tile->frame();
      f.origin.x = leftMargin + width * double(j) / double(k);
      f.size.width = width / double(k);
      tile->setFrame(f);
    }
  }
}

void QMCalendarDayEventsView::onPressTileView(QMCalendarTileView& tile) {
  if (delegate) delegate->onPress(tile.event);
}

std::string QMCalendarDayEventsView::hourLabel(int line) const {
  if (line < 0 || line > 24) return "";
  if (amPmFormat) return k12Hour[line];
  return std::to_string(line % 24) + ":00";
}

std::string QMCalendarDayEventsView::amPmMark(int line) const {
  if (!amPmFormat || line < 0 || line > 24) return "";
  return line < 12 ? "AM" : "PM";
}

// The background goes first, since it covers the whole bounds and would hide lines drawn before
// it.
void QMCalendarDayEventsView::drawRect(ui::Canvas& canvas, ui::Rect) {
  canvas.setFillColor(bgColor);
  canvas.fillRect(bounds());
  const double x0 = leftMargin, x1 = frame().width() - rightMargin;
  canvas.setStrokeColor(gridColor());
  canvas.setLineWidth(1);
  for (int hour = 0; hour <= 24; ++hour) {
    const double y = topMargin + yValueForTime(hour);
    canvas.beginPath();
    canvas.moveTo(x0, y);
    canvas.lineTo(x1, y);
    canvas.strokePath();
  }
  for (int hour = 0; hour < 24; ++hour) {
    const double y = topMargin + yValueForTime(hour + 0.5);
    canvas.beginPath();
    for (double x = x0; x < x1; x += 2) {  // one point on, one off
      canvas.moveTo(x, y);
      // The last dash is cut at x1 so that it does not run into the right margin.
      canvas.lineTo(std::min(x + 1, x1), y);
    }
    canvas.strokePath();
  }
  if (!first) return;

  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const ui::Color labelColor =
      theme->isDark() ? ui::Color::lightGrayColor() : ui::Color::grayColor();
  const ui::Font font = ui::Font::boldSystemFontOfSize(14);
  const ui::Font markFont = ui::Font::systemFontOfSize(12);
  // Labels are right-aligned and leave room for the mark: with a left margin of 56 they end at 26
  // in 12-hour style and at 46 otherwise.
  const double labelWidth = leftMargin - (amPmFormat ? 30 : 10);
  for (int line = 0; line <= 24; ++line) {
    const std::string text = hourLabel(line);
    const double h = font.sizeOfText(text).height;
    // Centres the text on its line, one point higher: a height of 17 starts 8 + 1 = 9 points above
    // it.
    const double y = topMargin + yValueForTime(line) - std::floor(h / 2) - 1;
    canvas.drawText(text, ui::Rect(0, y, labelWidth, h), font, labelColor,
                    ui::TextAlignment::Right);
    if (!amPmFormat) continue;
    const std::string mark = amPmMark(line);
    const ui::Size ms = markFont.sizeOfText(mark);
    canvas.drawText(mark,
                    ui::Rect(leftMargin - 7 - ms.width,
                             topMargin + yValueForTime(line) - ms.height / 2, ms.width, ms.height),
                    markFont, ui::Color::grayColor());
  }
}
