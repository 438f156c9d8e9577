/*
 * Makes the pie-chart row, the details overlay and the calendar for a history screen, and passes
 * their events back to that screen. The row is made on first use and kept until dropped; the
 * calendar is made anew by each call of calendarView(), and reloadCalendar() fills the latest one
 * or does nothing when there is none. The user's settings are read at those moments, and a missing
 * user counts as the setting being off.
 */
#include "Classes/UI/Logs/StandardHistoryModeViews.h"

#include "Classes/Model/User.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "Classes/UI/Logs/HistoryViewController.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Window.h"
#include "theme/ApplicationTheme.h"

void StandardHistoryModeViews::install() {
  HistoryModeViews::setFactory([](HistoryViewController& screen) {
    return std::make_unique<StandardHistoryModeViews>(screen);
  });
}

// The view tree may hold the calendar longer than this object lives, so the delegate is cleared to
// keep later taps from reaching a destroyed object.
StandardHistoryModeViews::~StandardHistoryModeViews() {
  if (calendar) calendar->delegate = nullptr;
}

Ref<ui::TableViewCell> StandardHistoryModeViews::pieChartCell(
    const Ref<LogsStatistics>& statistics) {
  if (!pieChartViewCell) {
    pieChartViewCell = std::make_shared<PieChartViewCell>();
    PieChartViewCell* cell = pieChartViewCell.get();
    // Wired only when the row is made; doing it on every call would stack up targets, and one tap
    // would run the action several times.
    cell->btnDetails->addTarget(ui::kTouchUpInside,
                                [this](ui::Control&) { screen_.onPieChartDetails(); });
    // Captures the cell as a plain pointer, since a Ref stored in the cell's own button would make
    // the cell keep itself alive.
    cell->btnShowUnlogged->addTarget(ui::kTouchUpInside, [this, cell](ui::Control&) {
      cell->resetSelected();
      screen_.onShowUnloggedTime(*cell->btnShowUnlogged);
    });
    Ref<User> user = UserService::sharedInstance().user();
    cell->btnShowUnlogged->selected = user && user->showUntrackedTime;
    if (ApplicationTheme::currentTheme()->isBlackNew()) {
      if (cell->separatorView()) cell->separatorView()->hidden = true;
      if (cell->topSeparatorView()) cell->topSeparatorView()->hidden = true;
    }
  }
  pieChartViewCell->setupWithStatistics(statistics);
  return pieChartViewCell;
}

double StandardHistoryModeViews::pieChartHeight(const Ref<LogsStatistics>& statistics) {
  return PieChartViewCell::heightWithStatistics(statistics);
}

double StandardHistoryModeViews::pieChartLegendHeight(const Ref<LogsStatistics>& statistics) {
  // Builds a legend view just to measure it, then lets it go.
  return statistics ? PieChartViewCell::createLegendView(*statistics)->frame().height() : 0;
}

void StandardHistoryModeViews::showPieChartDetails(const Ref<LogsStatistics>& statistics) {
  Ref<ui::View> root;
  if (ui::Window* window = ui::Application::sharedApplication().keyWindow()) {
    if (window->rootViewController) root = window->rootViewController->view();
  }
  if (!root) root = screen_.view();
  if (!root) return;
  pieChartDetailsView = std::make_shared<PieChartDetailsView>(root->bounds());
  pieChartDetailsView->autoresizingMask = kAutoresizingFlexibleWidth;
  pieChartDetailsView->setStatistics(statistics);
  root->addSubview(pieChartDetailsView);
  pieChartDetailsView->showAnimated();
}

Ref<ui::View> StandardHistoryModeViews::calendarView(ui::Rect frame) {
  calendar = std::make_shared<QMCalendarDayView>(frame);
  calendar->delegate = this;
  Ref<User> user = UserService::sharedInstance().user();
  const bool fit = user && user->calendarViewShouldScaleToFit;
  // With the fit setting the content is as tall as the frame, so there is nothing to scroll
  // vertically; otherwise it has the fixed height.
  calendar->scrollView->contentSize =
      ui::Size{frame.width(), fit ? frame.height() : kCalendarContentHeight};
  return calendar;
}

void StandardHistoryModeViews::reloadCalendar(const std::vector<Ref<Day2Logs>>& days,
                                              const Ref<Interval>& range) {
  if (!calendar) return;
  calendar->layoutSubviews();
  // The scale follows the setting, which the double tap flips before asking for a reload.
  Ref<User> user = UserService::sharedInstance().user();
  const bool fit = user && user->calendarViewShouldScaleToFit;
  const ui::Rect bounds = calendar->bounds();
  calendar->scrollView->contentSize =
      ui::Size{bounds.width(), fit ? bounds.height() : kCalendarContentHeight};
  calendar->dateIntervalsGroupedByDay = days;
  calendar->range = range;
  calendar->reloadData();
}

void StandardHistoryModeViews::onPress(const Ref<QMCalendarEvent>& event) {
  if (event && event->timeInterval) screen_.didSelectTimeInterval(event->timeInterval);
}

void StandardHistoryModeViews::onDoubleTap() { screen_.onDoubleTap(); }
void StandardHistoryModeViews::onPrev() { screen_.onPrev(); }
void StandardHistoryModeViews::onNext() { screen_.onNext(); }

bool StandardHistoryModeViews::pieChartDetailsShown() const {
  // The pointer keeps the last overlay even after it leaves the view tree, so being in a tree and
  // not hidden must be checked as well.
  return pieChartDetailsView && pieChartDetailsView->superview() && !pieChartDetailsView->hidden;
}
