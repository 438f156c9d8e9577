/*
 * Builds the calendar's frame once and its day columns anew on each reload. reloadData sizes one
 * column per day, converts that day's intervals into events and has the column build and lay out
 * its tiles. Column heights come from the scroll view's content size and widths from this view's
 * bounds, so both must be current before a reload. Taps travel from tile to column to this view,
 * which passes them to its own delegate if one is set.
 */
#include "Classes/UI/Logs/QMCalendarDayView.h"

#include <cmath>

#include "Classes/Model/User.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/UIColorExtension.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"

// The order matters: the date bar is added after the scroll view to lie over it, and applyTheme
// comes last because it uses the label and arrows made by initDateSelectorView.
QMCalendarDayView::QMCalendarDayView(ui::Rect frame) : ui::View(frame) {
  scrollView = std::make_shared<ui::ScrollView>(ui::Rect(0, 0, frame.width(), frame.height()));
  scrollView->autoresizingMask = kAutoresizingFlexibleSize;
  addSubview(scrollView);
  initDateSelectorView();
  applyTheme();
}

void QMCalendarDayView::applyTheme() {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  // Cleared first because only the dark branch sets it; otherwise a dark background would survive
  // a switch to another theme.
  backgroundColor.reset();
  if (theme->isBlackNew()) {
    scrollView->backgroundColor = ui::Color::blackColor();
  } else if (theme->isDark()) {
    scrollView->backgroundColor = theme->tableBackgroundColor;
    backgroundColor = theme->tableBackgroundColor;
  } else {
    scrollView->backgroundColor = ui::Color::colorWithWhite(242 / 255.0);
  }
  dateLabel->textColor = theme->isBlackNew() ? ui::Color::whiteColor() : ui::Color::darkGrayColor();
  // The pairs hold copies of the Refs, which still point to the same two buttons.
  for (auto [button, image] : {std::pair{prevButton, theme->imageLogsCellArrowLeft()},
                               std::pair{nextButton, theme->imageLogsCellArrowRight()}}) {
    button->setImage(image, ui::ControlState::Normal);
    button->setImage(image, ui::ControlState::Selected);
  }
}

void QMCalendarDayView::initDateSelectorView() {
  const bool phone = ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone;
  // A frame 320 wide gives a bar of 272 points, which on a phone runs from 40 to 312.
  const double width = std::round(frame().width() * 0.85);
  dateSelectorView = std::make_shared<ui::View>(ui::Rect(phone ? 40 : 67, 10, width, 37));
  dateSelectorView->autoresizingMask = kAutoresizingFlexibleLeftMargin |
                                       kAutoresizingFlexibleWidth |
                                       kAutoresizingFlexibleRightMargin;

  dateLabel = std::make_shared<ui::Label>(ui::Rect(0, 0, width, 37));
  dateLabel->autoresizingMask = kAutoresizingFlexibleWidth;
  dateLabel->font = ui::Font::boldSystemFontOfSize(14);
  dateLabel->backgroundColor = ui::Color::clearColor();
  dateLabel->textAlignment = ui::TextAlignment::Center;
  dateSelectorView->addSubview(dateLabel);

  prevButton = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect(0, 0, 30, 37));
  prevButton->autoresizingMask = kAutoresizingFlexibleRightMargin;
  prevButton->addTarget(ui::kTouchUpInside, [this](ui::Control&) { onPrev(); });
  dateSelectorView->addSubview(prevButton);

  // Placed against the right end of the bar: 242 to 272 when the bar is 272 wide. The flexible
  // left margin is meant to keep it there as the bar widens.
  nextButton =
      std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect(width - 30, 0, 30, 37));
  nextButton->autoresizingMask = kAutoresizingFlexibleLeftMargin;
  nextButton->addTarget(ui::kTouchUpInside, [this](ui::Control&) { onNext(); });
  dateSelectorView->addSubview(nextButton);

  addSubview(dateSelectorView);  // over the scroll view, so it does not scroll
}

void QMCalendarDayView::layoutSubviews() {
  // Frames do not follow autoresizing masks here, so the scroll view is sized by hand.
  scrollView->setFrame(bounds());
}

void QMCalendarDayView::reloadData() {
  applyTheme();  // the columns are made anew in the current theme; the frame around them too
  for (const auto& column : dayViews) column->removeFromSuperview();
  dayViews.clear();
  // The empty case must return before the column width is computed, since that divides by n.
  const size_t n = dateIntervalsGroupedByDay.size();
  if (n == 0) {  // a day with nothing tracked: the date bar alone
    updateDateLabel();
    return;
  }
  Ref<User> user = UserService::sharedInstance().user();
  // Format 0 means the 12-hour style; without a user the labels use 24 hours.
  const bool amPm = user && user->timeFormat == 0;
  // Rounded down to whole points so the columns never exceed the width. At 375 points and seven
  // days, (375 - 56) / 7 gives 45, and the few points left over stay empty at the right.
  const double c = std::floor((bounds().width() - kHourLabelsWidth) / double(n));
  const double height = scrollView->contentSize.height;
  for (size_t i = 0; i < n; ++i) {
    auto column = std::make_shared<QMCalendarDayEventsView>();
    column->delegate = this;
    column->first = i == 0;
    // Only the first column keeps its default left margin of 56, equal to kHourLabelsWidth, so its
    // event area is as wide as the others'.
    if (i > 0) column->leftMargin = 0;
    column->rightMargin = 0;
    if (i == 0) {
      // The missing point leaves a gap where the scroll view's background shows as a divider. With
      // c = 45 the first column spans 0 to 100 and the second starts at 56 + 45 = 101.
      column->setFrame(ui::Rect(0, 0, c + kHourLabelsWidth - 1, height));
    } else {
      column->setFrame(ui::Rect(kHourLabelsWidth + c * double(i), 0, c - 1, height));
    }
    column->opaque = true;
    column->backgroundColor = QMCalendarDayEventsView::columnColor();
    column->bgColor = QMCalendarDayEventsView::columnColor();
    column->autoresizingMask = kAutoresizingFlexibleWidth;
    column->amPmFormat = amPm;
    scrollView->addSubview(column);
    dayViews.push_back(column);
  }
  // Date and events must be in place before the column reloads, as it clips events to that date;
  // its frame was set above because a fitted hour scale reads the height. A null day yields a
  // column with a grid and no tiles.
  for (size_t i = 0; i < n; ++i) {
    const Ref<Day2Logs>& day = dateIntervalsGroupedByDay[i];
    dayViews[i]->events =
        calendarEventsForIntervals(day ? day->intervals : std::vector<Ref<TimeInterval>>{});
    if (day) dayViews[i]->date = day->day;
    dayViews[i]->reloadData();
    // Gives the tiles their left edge and width now instead of at the next layout pass.
    dayViews[i]->layoutIfNeeded();
  }
  updateDateLabel();
}

// Yields one event per interval, in the same order, even for a null interval. Without a range both
// times stay empty, and the column then stretches the tile over the whole day.
std::vector<Ref<QMCalendarEvent>> QMCalendarDayView::calendarEventsForIntervals(
    const std::vector<Ref<TimeInterval>>& intervals) {
  std::vector<Ref<QMCalendarEvent>> events;
  events.reserve(intervals.size());
  for (const auto& interval : intervals) {
    auto event = std::make_shared<QMCalendarEvent>();
    // Keeps the link to the tracked interval, so whoever handles a tap can reach it although the
    // column clips the event's own times.
    event->timeInterval = interval;
    if (interval && interval->range) {
      event->start = interval->range->fromDate();
      event->end = interval->range->toDate();
    }
    Ref<LogCategory> type =
        interval && interval->categoryGuid
            ? CategoryService::sharedInstance().categoryByGUID(*interval->categoryGuid)
            : nullptr;
    if (type) {
      // The colour is translucent, so the hour lines remain visible through the tile.
      event->color = colorWithRGB(type->color).colorWithAlphaComponent(0.6);
      event->title = type->name.value_or("");
    } else {
      // An interval with no type, or one whose type is not found, still gets a tile: translucent
      // black with an empty title.
      event->color = ui::Color::colorWithWhite(0, 0.6);
    }
    events.push_back(event);
  }
  return events;
}

// Without a period the title is emptied, so no earlier one stays behind.
void QMCalendarDayView::updateDateLabel() { dateLabel->text = range ? range->title() : ""; }

void QMCalendarDayView::onPrev() {
  if (delegate) delegate->onPrev();
}

void QMCalendarDayView::onNext() {
  if (delegate) delegate->onNext();
}

void QMCalendarDayView::onDoubleTap() {
  if (delegate) delegate->onDoubleTap();
}

// Called by the columns, whose delegate is this view; the event is handed on unchanged.
void QMCalendarDayView::onPress(const Ref<QMCalendarEvent>& event) {
  if (delegate) delegate->onPress(event);
}
