// Calendar mode: the days with activity get tiles and a tile tap opens that activity; day
// columns of a week; clipping at midnight; hour scale; packing of overlapping intervals; the
// hour labels in both clock styles.
#include "Classes/Model/DayInterval.h"
#include "Classes/Model/WeekInterval.h"
#include "Classes/UI/Logs/EditActivityController.h"
#include "Classes/UI/Logs/HistoryViewController.h"
#include "Classes/UI/Logs/QMCalendarDayView.h"
#include "platform/uikit/ScreenRenderer.h"
#include "tests/histmodes/HistModesTestSupport.h"
#include "theme/ApplicationTheme.h"

namespace {

// Tests either go through the history screen with stored activities, or build a calendar view
// directly from intervals in memory.
class CalendarModeTest : public HistModesTest {
 protected:
  std::string work;
  void SetUp() override {
    HistModesTest::SetUp();
    work = colouredType("Work", 0x3366CC);
  }

  // Never stored; the type's guid is enough for a tile to find its title.
  Ref<TimeInterval> interval(Date from, Date to) {
    auto i = std::make_shared<TimeInterval>();
    i->range = DateRange::dateRangeFrom(from, to);
    i->categoryGuid = work;
    return i;
  }

  // One day column of 20 February holding the intervals, laid out at 376 points.
  Ref<QMCalendarDayEventsView> column(const std::vector<Ref<TimeInterval>>& intervals) {
    calendar = std::make_shared<QMCalendarDayView>(ui::Rect(0, 0, 376, 600));
    // At the fixed scale an hour takes 44 points and midnight lies at 10. The 24 hours fill 1056
    // of the 1078 points, which leaves 12 below the last line.
    calendar->scrollView->contentSize = ui::Size{376, 1078};
    auto day = std::make_shared<Day2Logs>();
    day->day = DateComponents::ymd(2026, 2, 20);
    day->intervals = intervals;
    calendar->dateIntervalsGroupedByDay = {day};
    calendar->range = std::make_shared<DayInterval>(at(2026, 2, 20, 12));
    // Columns and tiles are built here, so the days and the range have to be in place before.
    calendar->reloadData();
    return calendar->dayViews.at(0);
  }
  Ref<QMCalendarDayView> calendar;

  // The history screen switched to its calendar on `period`.
  Ref<HistoryViewController> showCalendar(Ref<Interval> period) {
    auto screen = show(std::make_shared<HistoryViewController>());
    // The period is set before the data is loaded for it, and the mode is switched last, so the
    // calendar opens on the wanted days.
    screen->currInterval = std::move(period);
    screen->updateData();
    screen->setupSegmentedControl();
    screen->segmentedControl->setSelectedSegmentIndex(2);
    screen->viewTypeChanged();
    return screen;
  }
};

TEST_F(CalendarModeTest, WeekMarksDaysWithActivityAndATileTapOpensItsActivity) {
  Ref<TimeLog> log = activity(work, {{at(2026, 2, 17, 9), at(2026, 2, 17, 11)}});
  activity(work, {{at(2026, 2, 19, 14), at(2026, 2, 19, 15)}});
  auto u = user();
  // The kind of period in the user's settings has to agree with the week handed to the screen.
  u->historyIntervalType = HistoryIntervalTypeWeek;
  saveUser(u);
  auto screen = showCalendar(std::make_shared<WeekInterval>(at(2026, 2, 18, 12)));
  ASSERT_EQ(screen->viewMode, HistoryViewModeCalendar);
  EXPECT_FALSE(screen->calendarView->hidden);

  auto calendar = std::dynamic_pointer_cast<QMCalendarDayView>(screen->calendarView);
  ASSERT_NE(calendar, nullptr);
  // A week has its seven columns even where a day is empty.
  ASSERT_EQ(calendar->dayViews.size(), 7u);
  EXPECT_EQ(calendar->dateLabel->text, screen->currInterval->title());
  Ref<QMCalendarTileView> tile;
  for (const auto& day : calendar->dayViews) {
    const bool busy = (day->date.day == 17 || day->date.day == 19) && day->date.month == 2;
    EXPECT_EQ(day->tileViews.size(), busy ? 1u : 0u) << *day->date.day;
    if (day->date.day == 17) tile = day->tileViews.at(0);
  }
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->titleLabel->text, "Work");
  // 9:00 lies at 10 + 9 * 44 = 406, and two hours are 88 points high.
  EXPECT_EQ(tile->frame().y(), 10 + 9 * 44.0);
  EXPECT_EQ(tile->frame().height(), 2 * 44.0);

  tile->tap();
  auto editor = std::dynamic_pointer_cast<EditActivityController>(nav->topViewController());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->timeLog()->guid, log->guid);
}

// A theme chosen while the calendar is on show reaches it at once: its ground, its columns and
// its date bar, in the picture too.
TEST_F(CalendarModeTest, TheCalendarOnShowTakesANewThemeAtOnce) {
  activity(work, {{at(2026, 2, 19, 9), at(2026, 2, 19, 10)}});
  auto screen = showCalendar(std::make_shared<DayInterval>(at(2026, 2, 19, 12)));
  ASSERT_EQ(screen->viewMode, HistoryViewModeCalendar);
  auto calendar = std::dynamic_pointer_cast<QMCalendarDayView>(screen->calendarView);
  ASSERT_NE(calendar, nullptr);
  // Renders the calendar and returns the brightness of one pixel, from 0 for black to 1 for white,
  // weighted by how bright each primary looks. The point is at 162, between the lines for 3:00
  // (142) and 4:00 (186), far from the activity at 9:00 (406).
  auto groundOf = [&] {
    // Any layout still due is done first, so that the picture shows the current state.
    calendar->layoutIfNeeded();
    Ref<ui::Image> drawn = ui::ScreenRenderer::snapshotView(*calendar);
    // Beside the hour labels, between the grid lines: the column's own colour.
    const ui::RGBA8 p = drawn->pixelAtPoint(calendar->bounds().width() - 20, 10 + 44 * 3 + 20);
    return (0.299 * p.r + 0.587 * p.g + 0.114 * p.b) / 255.0;
  };
  EXPECT_GT(groundOf(), 0.9);
  for (const char* dark : {"Dark", "Black iOS 7"}) {
    ApplicationTheme::changeTheme(dark);
    // Lets the work set off by the theme change run before anything is measured.
    ui::Application::sharedApplication().runUntilIdle();
    Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
    EXPECT_LT(groundOf(), 0.25) << dark;
    EXPECT_EQ(calendar->dayViews.at(0)->backgroundColor, QMCalendarDayEventsView::columnColor());
    EXPECT_EQ(calendar->dateLabel->textColor,
              theme->isBlackNew() ? ui::Color::whiteColor() : ui::Color::darkGrayColor());
  }
  ApplicationTheme::changeTheme("White iOS 7");
  ui::Application::sharedApplication().runUntilIdle();
  EXPECT_GT(groundOf(), 0.9);
  // Back in the light theme the view has no colour of its own again, so nothing of the dark ones
  // sticks.
  EXPECT_FALSE(calendar->backgroundColor);
}

TEST_F(CalendarModeTest, ArrowsMoveThePeriodAndDoubleTapScalesToFit) {
  activity(work, {{at(2026, 2, 19, 9), at(2026, 2, 19, 10)}});
  auto screen = showCalendar(std::make_shared<DayInterval>(at(2026, 2, 20, 12)));
  auto calendar = std::dynamic_pointer_cast<QMCalendarDayView>(screen->calendarView);
  ASSERT_NE(calendar, nullptr);
  // A day with nothing tracked: no column at all, only the date bar.
  EXPECT_TRUE(calendar->dayViews.empty());
  EXPECT_EQ(calendar->dateSelectorView->superview(), calendar.get());

  // Goes from the 20th to the 19th, which has the activity, so a column appears.
  calendar->prevButton->tap();
  ASSERT_EQ(calendar->dayViews.size(), 1u);
  EXPECT_EQ(calendar->dayViews[0]->tileViews.size(), 1u);
  EXPECT_EQ(calendar->dateLabel->text, screen->currInterval->title());

  EXPECT_FALSE(user()->calendarViewShouldScaleToFit);
  calendar->onDoubleTap();
  // The double tap stores the choice in the user's settings, so it outlasts this view.
  EXPECT_TRUE(user()->calendarViewShouldScaleToFit);
  // Scaled to fit, the content is as high as the view and there is nothing to scroll; the second
  // double tap brings back the fixed height.
  EXPECT_EQ(calendar->scrollView->contentSize.height, calendar->bounds().height());
  calendar->onDoubleTap();
  EXPECT_EQ(calendar->scrollView->contentSize.height, 1078);
}

TEST_F(CalendarModeTest, WeekColumnsShareTheWidthAfterTheHourLabels) {
  auto view = std::make_shared<QMCalendarDayView>(ui::Rect(0, 0, 376, 600));
  view->scrollView->contentSize = ui::Size{376, 1078};
  for (int d = 16; d < 23; ++d) {
    auto day = std::make_shared<Day2Logs>();
    day->day = DateComponents::ymd(2026, 2, d);
    view->dateIntervalsGroupedByDay.push_back(day);
  }
  view->reloadData();
  ASSERT_EQ(view->dayViews.size(), 7u);
  // The first column also covers the strip with the hour labels, hence its extra 55 points. Of the
  // 376 points, 320 remain after 56, which gives 45 whole points a day.
  EXPECT_EQ(view->dayViews[0]->frame(), ui::Rect(0, 0, 45 + 55, 1078));
  EXPECT_TRUE(view->dayViews[0]->first);
  // One point of each 45 stays free as a gap to the next column.
  EXPECT_EQ(view->dayViews[1]->frame(), ui::Rect(56 + 45, 0, 44, 1078));
  EXPECT_EQ(view->dayViews[6]->frame(), ui::Rect(56 + 45 * 6, 0, 44, 1078));
  EXPECT_EQ(view->dayViews[1]->leftMargin, 0);
  EXPECT_FALSE(view->dayViews[1]->first);
}

TEST_F(CalendarModeTest, TilesAreClippedToTheDayAndIgnoreSeconds) {
  auto col =
      column({interval(at(2026, 2, 19, 22), at(2026, 2, 20, 1, 30)),
              interval(at(2026, 2, 20, 23), at(2026, 2, 21, 2)),
              interval(at(2026, 2, 20, 10).dateByAddingTimeInterval(59), at(2026, 2, 20, 10, 30))});
  ASSERT_EQ(col->tileViews.size(), 3u);
  // Began the evening before, so it is drawn from midnight, and 1:30 puts its lower edge at 10 +
  // 66 = 76.
  EXPECT_EQ(col->tileViews[0]->frame().y(), 10);
  EXPECT_DOUBLE_EQ(col->tileViews[0]->frame().maxY(), 10 + 1.5 * 44);
  // Cut at 23:59:59 and drawn to 23:59, since seconds are left out: about 1065.27.
  EXPECT_NEAR(col->tileViews[1]->frame().maxY(), 10 + (23 + 59.0 / 60) * 44, 1e-3);
  // 10:00:59 is drawn at 10:00, that is at 450.
  EXPECT_EQ(col->tileViews[2]->frame().y(), 10 + 10 * 44.0);
  // The event itself was clipped; the interval behind it keeps its range.
  EXPECT_EQ(col->events[1]->end->timeIntervalSince1970(),
            DateExtension::dayFinish(at(2026, 2, 20, 12)).timeIntervalSince1970());
  EXPECT_EQ(col->tileViews[1]->event->timeInterval->range->toDate(), at(2026, 2, 21, 2));
}

TEST_F(CalendarModeTest, OverlapsShareColumnsOnlyWithinTheirGroup) {
  auto col = column({interval(at(2026, 2, 20, 9), at(2026, 2, 20, 11)),
                     interval(at(2026, 2, 20, 10), at(2026, 2, 20, 12)),
                     interval(at(2026, 2, 20, 11), at(2026, 2, 20, 13))});
  // The width that tiles may use, without the margins, one of which holds the hour labels.
  const double full = col->bounds().width() - col->leftMargin - col->rightMargin;
  ASSERT_EQ(col->tileViews.size(), 3u);
  EXPECT_EQ(col->tileViews[0]->frame().x(), 56);
  EXPECT_EQ(col->tileViews[1]->frame().x(), 56 + full / 2);
  EXPECT_EQ(col->tileViews[2]->frame().x(), 56);  // only touches the first
  // The third tile overlaps only the second, yet all three are linked through it. They form one
  // group, and a group shares one width.
  for (const auto& t : col->tileViews) EXPECT_EQ(t->frame().width(), full / 2);

  col = column({interval(at(2026, 2, 20, 9), at(2026, 2, 20, 10)),
                interval(at(2026, 2, 20, 10), at(2026, 2, 20, 11))});
  // An end equal to the next start is no overlap, so these are two groups of one tile each.
  for (const auto& t : col->tileViews) EXPECT_EQ(t->frame().width(), full);

  // Same start: the shorter first, in column 0.
  col = column({interval(at(2026, 2, 20, 9), at(2026, 2, 20, 12)),
                interval(at(2026, 2, 20, 9), at(2026, 2, 20, 10))});
  // Tiles stay in the order in which the intervals were given, so the shorter one is at index 1
  // here although it is placed first.
  EXPECT_EQ(col->tileViews[1]->frame().x(), 56);
  EXPECT_EQ(col->tileViews[0]->frame().x(), 56 + full / 2);

  QMCalendarEvent open, later;
  open.start = at(2026, 2, 20, 9);
  later.start = at(2030, 1, 1, 9);
  later.end = at(2030, 1, 1, 10);
  // An event without an end counts as going on forever, so it collides even with one years later.
  EXPECT_TRUE(QMCalendarDayEventsView::collidesEvent(open, later));
}

TEST_F(CalendarModeTest, ShortTilesHaveNoTitleAndScaleToFitSharesTheHeight) {
  auto col = column({interval(at(2026, 2, 20, 9), at(2026, 2, 20, 9, 10)),
                     interval(at(2026, 2, 20, 12), at(2026, 2, 20, 14))});
  EXPECT_TRUE(col->tileViews[0]->titleLabel->text.empty());  // 7.3 points < one line of 14 pt
  EXPECT_EQ(col->tileViews[1]->titleLabel->text, "Work");

  auto u = user();
  // Stored before the view below is asked, as the scale depends on this setting and not on a
  // property of the view.
  u->calendarViewShouldScaleToFit = true;
  saveUser(u);
  QMCalendarDayEventsView fit(ui::Rect(0, 0, 100, 490));
  // One hour in lies at 20 now, where the fixed scale would put it at 10 + 44 = 54.
  EXPECT_EQ(fit.yValueForTime(1), 20);
}

TEST_F(CalendarModeTest, HourLabelsFollowTheClockStyle) {
  // Needs neither a size nor events: labels depend on the hour and the clock style alone.
  QMCalendarDayEventsView view;
  view.amPmFormat = true;
  // On the twelve-hour clock 0, 12 and 24 all read 12, and 13 starts again at 1.
  EXPECT_EQ(view.hourLabel(0), "12");
  EXPECT_EQ(view.hourLabel(12), "12");
  EXPECT_EQ(view.hourLabel(13), "1");
  EXPECT_EQ(view.hourLabel(24), "12");
  EXPECT_EQ(view.amPmMark(11), "AM");
  EXPECT_EQ(view.amPmMark(12), "PM");
  EXPECT_EQ(view.amPmMark(24), "PM");
  view.amPmFormat = false;
  EXPECT_EQ(view.hourLabel(0), "0:00");
  EXPECT_EQ(view.hourLabel(23), "23:00");
  // The line that closes the day is hour 24 and wraps to 0:00.
  EXPECT_EQ(view.hourLabel(24), "0:00");
  EXPECT_EQ(view.amPmMark(3), "");
}

}  // namespace
