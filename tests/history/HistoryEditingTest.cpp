// Changing data from the history: swipe-delete of intervals (with and without the question), the
// per-type history following the history screen, and the interval and activity editors refusing
// overlapping or empty intervals without storing anything.
#include <algorithm>
#include <memory>

#include "Classes/Model/DayInterval.h"
#include "Classes/Model/WeekInterval.h"
#include "Classes/UI/Logs/ActivityTypeHistoryController.h"
#include "Classes/UI/Logs/CategoryHistoryController.h"
#include "Classes/UI/Logs/EditActivityController.h"
#include "Classes/UI/Logs/EditIntervalViewController.h"
#include "Classes/UI/Logs/HistoryViewController.h"
#include "Classes/UI/Logs/LogViewCell.h"
#include "Classes/UI/Logs/QMSegmentedControl.h"
#include "Classes/Model/User.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/UICellBackgroundView.h"
#include "platform/graphics/Image.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Label.h"
#include "theme/ApplicationTheme.h"
#include "tests/history/HistoryTestSupport.h"

using namespace ui;

namespace {

// Changes stored time the way a person would, by swiping and tapping rows and saving in editors,
// then compares what the screens show with what the log service holds. Set-up makes two types in
// the fresh database, and most tests store activities, open a history screen on a fixed period and
// act on its table. A change goes through the service, whose notification makes a visible screen
// rebuild its rows, while a covered one waits until it is shown again. User settings are saved
// before the action that depends on them. The last test needs none of this and works on a
// segmented control alone.
class HistoryEditingTest : public HistoryTest {
 protected:
  // Guids of the two types, not their names; they are made anew for each test.
  std::string work, rest;
  void SetUp() override {
    // The base set-up has to run first, since the types are stored in the database it prepares.
    HistoryTest::SetUp();
    work = type("Work");
    rest = type("Rest");
  }
  // Shows the history for one day of February 2026. The interval is built from noon, well inside
  // the day, and has to be set before the update that loads the rows.
  Ref<HistoryViewController> showDay(long day) {
    auto screen = show(std::make_shared<HistoryViewController>());
    screen->currInterval = std::make_shared<DayInterval>(at(2026, 2, day, 12));
    screen->updateData();
    return screen;
  }
  // Reads the activity again by guid, so it counts what is stored and not what the caller's object
  // holds. An activity that cannot be found counts as 0; the deleted flag is not looked at here.
  static size_t storedIntervals(const Ref<TimeLog>& log) {
    Ref<TimeLog> stored = LogService::sharedInstance().logByGUID(*log->guid);
    return stored ? stored->timeIntervals.size() : 0;
  }
};

TEST_F(HistoryEditingTest, SwipeDeleteAsksFirstAndRemovesTheActivityWithItsLastInterval) {
  Ref<TimeLog> two = activity(work, {{at(2026, 2, 20, 9), at(2026, 2, 20, 10)},
                                     {at(2026, 2, 20, 11), at(2026, 2, 20, 12)}});
  Ref<TimeLog> one = activity(rest, {{at(2026, 2, 20, 14), at(2026, 2, 20, 15)}});
  auto screen = showDay(20);
  // Rows are intervals, not activities: two from the first activity and one from the second.
  ASSERT_EQ(screen->tableView->numberOfRowsInSection(1), 3);
  // Newest first: the 14:00 interval of the one-interval activity is row 0.
  ASSERT_TRUE(screen->tableView->swipeToDelete({1, 0}));
  Ref<AlertController> alert = presentedAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->message, "Delete time interval?");
  EXPECT_TRUE(alert->answer("Cancel"));
  EXPECT_EQ(storedIntervals(one), 1u);

  // Cancelling removed nothing, so the same index still means the 14:00 interval.
  ASSERT_TRUE(screen->tableView->swipeToDelete({1, 0}));
  ASSERT_NE(presentedAlert(), nullptr);
  EXPECT_TRUE(presentedAlert()->answer("Delete"));
  Ref<TimeLog> gone = LogService::sharedInstance().logByGUID(*one->guid);
  // Either outcome counts as removed: the activity is no longer found, or it is found with its
  // deleted flag set.
  EXPECT_TRUE(!gone || gone->deleted);  // the whole activity went with its last interval
  EXPECT_EQ(screen->tableView->numberOfRowsInSection(1), 2);  // rebuilt from the notification

  // Without the question the interval goes at once; the other interval keeps its activity.
  auto u = user();
  u->warnOnHistoryRemove = false;
  saveUser(u);
  // Row 0 is now the 11:00 interval of the first activity, which keeps its 9:00 one.
  ASSERT_TRUE(screen->tableView->swipeToDelete({1, 0}));
  EXPECT_EQ(presentedAlert(), nullptr);
  EXPECT_EQ(storedIntervals(two), 1u);
  EXPECT_EQ(screen->tableView->numberOfRowsInSection(1), 1);
}

TEST_F(HistoryEditingTest, AChangeWhileAnotherScreenIsShownWaitsForTheReturn) {
  Ref<TimeLog> log = activity(work, {{at(2026, 2, 20, 9), at(2026, 2, 20, 10)}});
  auto screen = showDay(20);
  nav->pushViewController(std::make_shared<AbstractViewController>(), false);
  Error error;
  // The interval is removed through the service and not through the screen, so the covered screen
  // can learn of it only from outside.
  ASSERT_TRUE(LogService::sharedInstance().removeInterval(log->timeIntervals[0], &error));
  EXPECT_TRUE(screen->needsUpdate);
  // The flag is up but the old day is still listed; the rebuild happens in the pop below, which
  // also lowers the flag.
  EXPECT_EQ(screen->dateIntervalsGroupedByDay->size(), 1u);  // not rebuilt yet
  nav->popViewControllerAnimated(false);
  EXPECT_FALSE(screen->needsUpdate);
  EXPECT_TRUE(screen->dateIntervalsGroupedByDay->empty());
}

TEST_F(HistoryEditingTest, PerTypeHistoryListsOnlyItsTypeAndClosesWhenItsLastIntervalGoes) {
  // One interval of an hour that crosses midnight, half of it on the 19th and half on the 20th, so
  // a list by day shows it twice.
  activity(work, {{at(2026, 2, 19, 23, 30), at(2026, 2, 20, 0, 30)}});
  activity(rest, {{at(2026, 2, 20, 14), at(2026, 2, 20, 15)}});
  auto u = user();
  u->historyViewType = HistoryViewTypeByType;
  u->warnOnHistoryRemove = false;
  saveUser(u);
  auto screen = show(std::make_shared<HistoryViewController>());
  screen->currInterval = std::make_shared<WeekInterval>(at(2026, 2, 19, 12));
  screen->updateData();
  ASSERT_EQ(screen->activityTypeStatistics->size(), 2u);
  // Both types have exactly one hour, so no order is assumed between them and the row is found by
  // guid.
  int workRow = screen->activityTypeStatistics->at(0)->activityType.categoryGuid == work ? 0 : 1;

  ASSERT_TRUE(screen->tableView->tapRow({1, workRow}));
  auto history = std::dynamic_pointer_cast<ActivityTypeHistoryController>(nav->topViewController());
  ASSERT_NE(history, nullptr);
  // Only Work's interval, listed under both days it touches, below the summary row.
  ASSERT_EQ(history->day2logs.size(), 2u);
  for (const auto& day : history->day2logs) {
    ASSERT_EQ(day->intervals.size(), 1u);
    EXPECT_EQ(day->intervals[0]->categoryGuid, work);
  }
  // The summary and the two days.
  EXPECT_EQ(history->tableView->numberOfSections(), 3);
  EXPECT_FALSE(history->tableView->swipeToDelete({0, 0}));  // the summary stays
  // The tap on the summary is accepted but opens nothing, so the same screen stays on top.
  EXPECT_TRUE(history->tableView->tapRow({0, 0}));
  EXPECT_EQ(nav->topViewController(), history);

  // The swipe is made under one day but removes the stored interval, so the other day's row goes
  // with it. The type then has nothing left in the week and the screen closes itself.
  ASSERT_TRUE(history->tableView->swipeToDelete({1, 0}));
  EXPECT_EQ(nav->topViewController(), screen);  // nothing of Work left in the period
  EXPECT_EQ(screen->activityTypeStatistics->size(), 1u);
}

TEST_F(HistoryEditingTest, IntervalEditorShowsTheServicesOverlapErrorAndStoresNothing) {
  Ref<TimeLog> log = activity(work, {{at(2026, 2, 20, 9), at(2026, 2, 20, 10)},
                                     {at(2026, 2, 20, 11), at(2026, 2, 20, 12)}});
  auto u = user();
  u->runBefore = true;  // the first start always taps simply
  u->cellTapStyle = CellTapStyleAdvanced;
  saveUser(u);
  auto screen = showDay(20);
  Ref<TimeLog> stored0 = LogService::sharedInstance().logByGUID(*log->guid);
  // Sorted newest first, so index 0 is the 11:00 interval, the same one that row 0 of the table
  // opens.
  std::sort(
      stored0->timeIntervals.begin(), stored0->timeIntervals.end(),
      [](const auto& a, const auto& b) { return a->range->fromDate() > b->range->fromDate(); });
  ASSERT_TRUE(screen->tableView->tapRow({1, 0}));  // the 11:00 interval
  auto editor = std::dynamic_pointer_cast<EditIntervalViewController>(nav->topViewController());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->title(), "Edit interval");
  EXPECT_EQ(editor->tableView->numberOfRowsInSection(0), 3);

  // Moving its start to 9:30 overlaps the 9:00 interval of the same activity.
  editor->tableView->tapRow({0, 0});
  // The new range would be 9:30 to 12:00, which shares half an hour with 9:00 to 10:00.
  ASSERT_TRUE(editor->datePicker->pick(at(2026, 2, 20, 9, 30)));
  editor->onSave();
  // The alert is the service's own refusal of that range.
  Ref<TimeInterval> probe = stored0->timeIntervals[0]->clone();
  // The probe is a clone, so giving it the refused range leaves the loaded activity as it was.
  probe->range = DateRange::dateRangeFrom(at(2026, 2, 20, 9, 30), at(2026, 2, 20, 12));
  Error expected;
  // The same edit is put to the service directly, and its error is what the alert is compared
  // with, so the test does not repeat the wording. The call must fail, or the probe itself would
  // change the stored data.
  ASSERT_FALSE(LogService::sharedInstance().saveOrUpdateInterval(probe, &expected));
  EXPECT_EQ(expected.code, LogService::kErrorIntersection);
  EXPECT_EQ(lastAlert(), std::make_pair(expected.description, expected.failureReason));
  EXPECT_EQ(nav->topViewController(), editor);  // stays open with the edit
  Ref<TimeLog> stored = LogService::sharedInstance().logByGUID(*log->guid);
  // The loop accepts only the original starts, 9:00 and 11:00; a stored 9:30 would fail it.
  for (const auto& i : stored->timeIntervals) {
    EXPECT_TRUE(i->range->fromDateSeconds() == int64_t(at(2026, 2, 20, 9).seconds()) ||
                i->range->fromDateSeconds() == int64_t(at(2026, 2, 20, 11).seconds()));
  }

  // An end before the start is refused by the editor itself.
  ui::AlertController::clearHistory();
  // Emptied so that the next check reads an alert raised by the second save and not the one
  // before.
  AlertRecorder::sharedInstance().clear();
  editor->tableView->tapRow({0, 0});
  // The end is still 12:00, so a start at 12:30 gives a length of minus 30 minutes.
  ASSERT_TRUE(editor->datePicker->pick(at(2026, 2, 20, 12, 30)));
  editor->onSave();
  EXPECT_EQ(lastAlert(),
            std::make_pair(std::string("Save error"), std::string("Negative duration")));

  // A valid change is stored and the editor closes back to the history.
  editor->tableView->tapRow({0, 0});
  // 10:30 to 12:00 stays clear of the interval that ends at 10:00.
  ASSERT_TRUE(editor->datePicker->pick(at(2026, 2, 20, 10, 30)));
  editor->onSave();
  EXPECT_EQ(nav->topViewController(), screen);
  bool moved = false;
  Ref<TimeLog> after = LogService::sharedInstance().logByGUID(*log->guid);
  for (const auto& i : after->timeIntervals) {
    // The flag gathers over all intervals because the order in which they are read back is not
    // assumed.
    moved |= i->range->fromDateSeconds() == int64_t(at(2026, 2, 20, 10, 30).seconds());
  }
  EXPECT_TRUE(moved);
}

TEST_F(HistoryEditingTest, ActivityEditorRefusesOverlapsAndEmptyIntervalsWithoutStoring) {
  auto screen = showDay(20);
  // Add pre-fills a zero-length interval at the day's midnight: saving it is refused.
  screen->onAdd();
  auto editor = std::dynamic_pointer_cast<EditActivityController>(nav->topViewController());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->title(), "Create activity");
  ASSERT_EQ(editor->timeLog()->timeIntervals.size(), 1u);
  EXPECT_EQ(editor->timeLog()->timeIntervals[0]->range->duration(), 0);
  EXPECT_EQ(*editor->timeLog()->timeIntervals[0]->range->fromDate(), at(2026, 2, 20, 0));
  // The type is filled in first, so the save is not held up for lack of one and the check below is
  // about the length.
  editor->timeLog()->setCategoryGuid(work);
  editor->onSave();
  // The second part of the pair is the reason text. A length of exactly 0 is refused with the same
  // words as a negative one: an end must lie after its start.
  EXPECT_EQ(lastAlert().second, "Negative duration");
  EXPECT_EQ(LogService::sharedInstance().numberOfIntervals(), 0);

  // Two overlapping intervals: the service's code 12, nothing stored, the editor stays.
  ui::AlertController::clearHistory();
  AlertRecorder::sharedInstance().clear();
  // The ranges are written straight into the editor's own activity, without the date picker: 9 to
  // 11 and 10 to 12 overlap for an hour.
  editor->timeLog()->timeIntervals[0]->range =
      DateRange::dateRangeFrom(at(2026, 2, 20, 9), at(2026, 2, 20, 11));
  auto second = std::make_shared<TimeInterval>();
  second->range = DateRange::dateRangeFrom(at(2026, 2, 20, 10), at(2026, 2, 20, 12));
  editor->timeLog()->timeIntervals.push_back(second);
  editor->onSave();
  EXPECT_EQ(lastAlert().second, "You have intersecting intervals in current time log");
  EXPECT_EQ(LogService::sharedInstance().numberOfIntervals(), 0);
  EXPECT_EQ(nav->topViewController(), editor);

  // Without the overlap it is stored and the history lists it.
  editor->tableView->swipeToDelete({1, 1});
  // Section 1 lists the intervals, and the swipe on its row 1 took out the second, leaving 9 to 11
  // to be saved.
  ASSERT_EQ(editor->timeLog()->timeIntervals.size(), 1u);
  editor->onSave();
  EXPECT_EQ(nav->topViewController(), screen);
  EXPECT_EQ(LogService::sharedInstance().numberOfIntervals(), 1);
  EXPECT_EQ(screen->dateIntervalsGroupedByDay->size(), 1u);
}

TEST_F(HistoryEditingTest, IntervalsHeaderTakesTheLookOfTheKindOfTheme) {
  for (const char* name : {"Blue Sea", "White iOS 7"}) {
    // Adds the theme's name to any failure, as both passes run the same checks.
    SCOPED_TRACE(name);
    Ref<User> user = UserService::sharedInstance().user();
    user->theme = name;
    // The theme is saved before the current theme is read and before the screens are built, so
    // both take the new one.
    UserService::sharedInstance().updateUser(user);
    Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
    auto screen = showDay(20);
    screen->onAdd();
    auto editor = std::dynamic_pointer_cast<EditActivityController>(nav->topViewController());
    ASSERT_NE(editor, nullptr);
    Ref<ui::View> header = editor->viewForHeaderInSection(*editor->tableView, 1);
    ASSERT_NE(header, nullptr);
    const auto& parts = header->subviews();
    ASSERT_EQ(parts.size(), 2u);  // the band, then its content
    // The cast gives null when the band is a plain view, and that tells the two looks apart below.
    auto* gradient = dynamic_cast<UICellBackgroundView*>(parts[0].get());
    ui::Label* label = nullptr;
    ui::ImageView* icon = nullptr;
    // Takes the first label and the first image view of the content, whatever their order among
    // the subviews.
    for (const auto& v : parts[1]->subviews()) {
      if (!label) label = dynamic_cast<ui::Label*>(v.get());
      if (!icon) icon = dynamic_cast<ui::ImageView*>(v.get());
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Intervals");
    if (theme->ios7StyleTheme) {
      // A navigation-bar coloured band under 20 empty points.
      EXPECT_EQ(gradient, nullptr);
      EXPECT_EQ(parts[0]->frame().y(), 20);
      EXPECT_EQ(parts[0]->backgroundColor, theme->navigationBarColor);
    } else {
      // The header cell's gradient, the interval picture and a bold title.
      ASSERT_NE(gradient, nullptr);
      EXPECT_EQ(gradient->gradientFromColor, theme->colorHeaderCellGradientFrom);
      EXPECT_EQ(gradient->gradientToColor, theme->colorHeaderCellGradientTo);
      EXPECT_EQ(gradient->position(), CellPositionTop);
      ASSERT_NE(icon, nullptr);
      EXPECT_EQ(icon->frame().x(), 10);
      EXPECT_TRUE(label->font.isBold());
    }
    // Drops the pushed editor, so the next theme starts without the previous pass's screens on
    // top.
    nav->popToRootViewControllerAnimated(false);
  }
}

TEST_F(HistoryEditingTest, WholeTypeHistoryFollowsChangesMadeAnywhere) {
  Ref<TimeLog> log = activity(work, {{at(2026, 2, 10, 9), at(2026, 2, 10, 10)}});
  // An entry of the other type on another day; had it been listed, the count of days below would
  // be 2.
  activity(rest, {{at(2026, 2, 11, 9), at(2026, 2, 11, 10)}});
  auto history = std::make_shared<CategoryHistoryController>();
  // The type is set before the controller is shown, as the list depends on it.
  history->category = CategoryService::sharedInstance().categoryByGUID(work);
  show(history);
  ASSERT_EQ(history->day2logs.size(), 1u);
  Error error;
  ASSERT_TRUE(LogService::sharedInstance().removeInterval(log->timeIntervals[0], &error));
  // This controller is the one on screen, so it rebuilds during the removal and does not wait for
  // a return.
  EXPECT_TRUE(history->day2logs.empty());  // no row left that opens a removed activity
}

TEST(QMSegmentedControlTest, OnlyAPersonsTouchOnAnotherSegmentSendsAnAction) {
  auto shared = std::make_shared<QMSegmentedControl>();
  QMSegmentedControl& control = *shared;
  control.setFrame(Rect(0, 0, 199, 44));
  control.setNumberOfSegments(3);
  // At scale 1.0 the 40 x 30 pixels are also 40 x 30 points, the size expected of the buttons
  // below.
  auto image = std::make_shared<Image>(40, 30, 1.0, std::vector<uint32_t>(40 * 30, 0xff000000u));
  for (size_t i : {0u, 2u}) {
    control.setImage(image, i, ControlState::Normal);
    control.setImage(image, i, ControlState::Selected);
  }
  // Only indexes 0 to 2 exist; an image for 7 neither adds a segment nor fails.
  control.setImage(image, 7, ControlState::Normal);  // ignored
  int sent = 0;
  control.addTarget(kValueChanged, [&sent](Control&) { ++sent; });
  control.setSelectedSegmentIndex(2);
  // The button frames checked below are worked out in layout, so it is run before they are read.
  control.layoutIfNeeded();
  EXPECT_EQ(sent, 0);
  // Segment 1 has no image: it takes no room and the others are centred as a pair.
  EXPECT_EQ(control.buttonAtIndex(0)->frame(), Rect(59.5, 0, 40, 30));
  EXPECT_EQ(control.buttonAtIndex(1)->frame().width(), 0);
  // The pair is 80 points wide in a width of 199, so it starts at (199 - 80) / 2 = 59.5 and the
  // second button at 99.5.
  EXPECT_EQ(control.buttonAtIndex(2)->frame(), Rect(99.5, 0, 40, 30));
  EXPECT_FALSE(control.touchSegment(1));
  // Segment 2 is already selected: the touch is accepted, but without a change no action is sent.
  // The empty segment 1 above refuses the touch altogether.
  EXPECT_TRUE(control.touchSegment(2));
  EXPECT_EQ(sent, 0);
  EXPECT_TRUE(control.touchSegment(0));
  EXPECT_EQ(sent, 1);
  EXPECT_EQ(control.selectedSegmentIndex(), 0u);
  control.setNumberOfSegments(2);
  // The selected index 0 still exists among two segments, so shrinking leaves it alone and only
  // the third button's view goes.
  EXPECT_EQ(control.selectedSegmentIndex(), 0u);
  EXPECT_EQ(control.subviews().size(), 2u);
}

}  // namespace
