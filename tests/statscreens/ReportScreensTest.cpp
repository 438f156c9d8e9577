// The report parameters and the report screen in a window: range presets, the settings they
// store, creating a report behind the progress overlay, its rows, and the exports (the "More"
// file and the mail attachment carry exactly the report service's bytes).
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Classes/Model/User.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/StatisticsService.h"
#include "Classes/Service/ReportService.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/SelectValueViewController.h"
#include "Classes/UI/Common/SwitchViewCell.h"
#include "platform/foundation/Clock.h"
#include "platform/services/DocumentInteractionController.h"
#include "platform/services/MailComposer.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/uikit/ProgressOverlay.h"
#include "statistics/ReportViewController.h"
#include "statistics/SelectReportDataViewController.h"
#include "statistics/StatisticsViewCell.h"
#include "tests/statscreens/StatScreensTestSupport.h"

namespace {

class ReportScreensTest : public StatScreensTest {
 protected:
  // Taps "Create report" and waits for the report screen.
  Ref<ReportViewController> createReport(SelectReportDataViewController& params) {
    // The status is checked before the run loop turns, while the work is still pending. If the
    // report screen does not appear within the limit, the result is null, so callers assert on it
    // before use.
    EXPECT_TRUE(params.tableView->tapRow({1, 0}));
    EXPECT_EQ(ui::ProgressOverlay::status(), "Creating report...");
    RunLoop::main().runUntil([this] { return top<ReportViewController>() != nullptr; }, 10);
    return top<ReportViewController>();
  }

  // Opened as binary so that the bytes compare unchanged with the service's output. A file that
  // cannot be opened gives an empty string.
  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// The dates are counted from 2 March 2026. Seven days back is 23 February; thirty days back is 31
// January, as February has 28 days. The day-based ranges end at 23:59:59 of the current day, the
// month ranges at the first moment of the next month.
TEST_F(ReportScreensTest, PresetsSpanWholeDaysAndAStoredRangeTypeOutsideTheListIsThirtyDays) {
  struct Case {
    int interval;
    Date from, to;
  };
  const std::vector<Case> cases{
      {ReportIntervalLast7Days, at(2026, 2, 23), at(2026, 3, 2, 23, 59, 59)},
      {ReportIntervalLast30Days, at(2026, 1, 31), at(2026, 3, 2, 23, 59, 59)},
      {ReportIntervalManual, at(2026, 1, 31), at(2026, 3, 2, 23, 59, 59)},
      {ReportIntervalCurrentMonth, at(2026, 3, 1), at(2026, 4, 1)},
      {ReportIntervalPreviousMonth, at(2026, 2, 1), at(2026, 3, 1)},
      {42, at(2026, 1, 31), at(2026, 3, 2, 23, 59, 59)},
  };
  for (const Case& c : cases) {
    Ref<User> user = UserService::sharedInstance().user();
    user->reportInterval = c.interval;
    // The range type is stored before the screen is made, since the screen builds its range from
    // the stored setting.
    UserService::sharedInstance().updateUser(user);
    auto params = show(std::make_shared<SelectReportDataViewController>());
    EXPECT_EQ(*params->reportDateRange->fromDate(), c.from) << c.interval;
    EXPECT_EQ(*params->reportDateRange->toDate(), c.to) << c.interval;
    auto rangeRow =
        std::dynamic_pointer_cast<DefaultViewCell>(params->tableView->cellForRowAtIndexPath({0, 0}));
    // The interval doubles as the index into the labels. 42 has no label, so the row is blank, and
    // the condition keeps at() from throwing for it.
    EXPECT_EQ(rangeRow->detailLabel->text, c.interval == 42 ? "" : params->dateRangeLabels.at(
                                                                        size_t(c.interval)));
  }
}

TEST_F(ReportScreensTest, ChoosingTheCheckedRangeTypeChangesNothingAnotherIsStored) {
  auto params = show(std::make_shared<SelectReportDataViewController>());
  // The pointers are compared, not the dates: a range rebuilt with equal dates would count as a
  // change.
  Ref<DateRange> before = params->reportDateRange;
  params->tableView->tapRow({0, 0});
  auto list = top<SelectValueViewController>();
  ASSERT_NE(list, nullptr);
  list->tableView->tapRow({0, 0});  // "Manual", already checked
  EXPECT_EQ(params->reportDateRange, before);
  params->tableView->tapRow({0, 0});
  // The first list closed with its choice, so the list now on top is looked up again.
  top<SelectValueViewController>()->tableView->tapRow({0, 1});
  EXPECT_EQ(UserService::sharedInstance().user()->reportInterval, ReportIntervalLast7Days);
  EXPECT_NE(params->reportDateRange, before);

  // The switch is a setting too.
  auto row =
      std::dynamic_pointer_cast<SwitchViewCell>(params->tableView->cellForRowAtIndexPath({0, 3}));
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->switchControl->isOn());
  // Flipping the switch stores the setting at once; no separate save step comes between it and the
  // check.
  row->switchControl->toggle();
  EXPECT_FALSE(UserService::sharedInstance().user()->showOtherStatistics);
}

TEST_F(ReportScreensTest, ReportRowsAndCsvExportCarryTheServicesBytes) {
  const std::string work = type("Work");
  const std::string read = type("Read");
  activity(work, {{at(2026, 3, 1, 9), at(2026, 3, 1, 12)}}, "Homework");
  // Runs over midnight, from 23:00 to 01:00, and still counts as one interval, so the second
  // section has two rows.
  activity(read, {{at(2026, 3, 1, 23), at(2026, 3, 2, 1)}});
  Ref<User> user = UserService::sharedInstance().user();
  user->reportInterval = ReportIntervalLast7Days;
  UserService::sharedInstance().updateUser(user);

  auto params = show(std::make_shared<SelectReportDataViewController>());
  auto report = createReport(*params);
  ASSERT_NE(report, nullptr);
  EXPECT_FALSE(ui::ProgressOverlay::isVisible());
  // Must be an ASSERT, because back() on an empty list is undefined.
  ASSERT_FALSE(UsageAnalytics::second().events().empty());
  EXPECT_EQ(UsageAnalytics::second().events().back().name, "GenerateReport");

  // Work, Read, Other, then Total; two intervals.
  ASSERT_EQ(report->tableView->numberOfRowsInSection(0), 4);
  auto first =
      std::dynamic_pointer_cast<StatisticsViewCell>(report->tableView->cellForRowAtIndexPath({0, 0}));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->categoryLabel->text, "Work");
  auto other =
      std::dynamic_pointer_cast<StatisticsViewCell>(report->tableView->cellForRowAtIndexPath({0, 2}));
  EXPECT_EQ(other->categoryLabel->text, "Other");
  EXPECT_EQ(report->tableView->numberOfRowsInSection(1), 2);
  // A total of zero gives 0.0% instead of a division by zero.
  EXPECT_EQ(StatisticsViewCell::percentText(10, 0), "0.0%");

  // CSV through "More": the file holds exactly the report service's bytes.
  const std::optional<std::string> expected = ReportService::sharedInstance().exportStatistics(
      report->statistics(), report->statistics()->dateRange, ReportFormatCSV);
  ASSERT_TRUE(expected && !expected->empty());
  // The export goes through two sheets, first the format and then the destination.
  // presentedAlert() is asked anew after each answer, because the sheet on top has changed.
  ASSERT_TRUE(tapItem(report->navigationItem().rightBarButtonItems));
  ASSERT_TRUE(presentedAlert(*nav)->answer("CSV"));
  // The event is recorded when the format is chosen, before a destination is picked.
  EXPECT_EQ(UsageAnalytics::second().events().back().name, "ExportCSV");
  ASSERT_NE(presentedAlert(*nav), nullptr);
  EXPECT_EQ(presentedAlert(*nav)->alertTitle, "Save to...");
  ASSERT_TRUE(presentedAlert(*nav)->answer("More"));
  ASSERT_EQ(DocumentInteractionController::presentedPaths().size(), 1u);
  // Kept as a copy, since the path is needed again after the second export has removed the file.
  const std::string path = DocumentInteractionController::presentedPaths()[0];
  EXPECT_EQ(readFile(path), *expected);
  EXPECT_EQ(std::filesystem::path(path).extension(), ".csv");

  // A second export in the same second gets its own name and removes the earlier file.
  const std::optional<std::string> again = report->saveToTemporaryFile();
  ASSERT_TRUE(again);
  EXPECT_NE(*again, path);
  EXPECT_FALSE(std::filesystem::exists(path));

  // By mail: the same bytes as "report.csv", an empty body; a failed send is reported.
  report->exportToFormat(ReportFormatCSV);
  ASSERT_TRUE(presentedAlert(*nav)->answer("Send by email"));
  // Exactly one message in the history means that entry 0 is the one just composed.
  ASSERT_EQ(MailComposer::history().size(), 1u);
  const MailMessage mail = MailComposer::history()[0];
  EXPECT_EQ(mail.subject, "Zentrel report");
  EXPECT_EQ(mail.body, "");
  ASSERT_EQ(mail.attachments.size(), 1u);
  EXPECT_EQ(mail.attachments[0].data, *expected);
  EXPECT_EQ(mail.attachments[0].mimeType, "text/csv");
  EXPECT_EQ(mail.attachments[0].fileName, "report.csv");
  // Plays the part of the mail screen reporting its result, which the report screen answers with
  // an alert.
  MailComposer::finish(MailComposeResult::Failed);
  ASSERT_NE(presentedAlert(*nav), nullptr);
  EXPECT_EQ(presentedAlert(*nav)->alertTitle, "Error");
  // The error alert has to go before the next export, or presentedAlert() could find it in place
  // of the new sheet.
  presentedAlert(*nav)->answer("Close");

  // Without a mail account the screen says so.
  MailComposer::setCanSendMail(false);
  report->exportToFormat(ReportFormatHTML);
  presentedAlert(*nav)->answer("Send by email");
  EXPECT_EQ(presentedAlert(*nav)->message, "The device cannot send mail");
}

// No activity is recorded, so no type has a row of its own, and with the setting off the Other row
// is left out too.
TEST_F(ReportScreensTest, ReportWithoutTimeAndWithoutOtherShowsOnlyTheTotal) {
  Ref<User> user = UserService::sharedInstance().user();
  user->showOtherStatistics = false;
  UserService::sharedInstance().updateUser(user);
  auto params = show(std::make_shared<SelectReportDataViewController>());
  auto report = createReport(*params);
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(report->tableView->numberOfRowsInSection(0), 1);
  // The total is a DefaultViewCell, unlike the type rows above it in a fuller report, which are
  // StatisticsViewCell.
  auto total =
      std::dynamic_pointer_cast<DefaultViewCell>(report->tableView->cellForRowAtIndexPath({0, 0}));
  EXPECT_EQ(total->titleLabel->text, "Total");
  EXPECT_EQ(report->tableView->numberOfRowsInSection(1), 0);
}

// A chosen list of types none of which exists any more covers nothing, not every type (an empty
// choice still means every type).
TEST_F(ReportScreensTest, ChosenTypesAllDeletedGiveAnEmptyReport) {
  const std::string work = type("Work");
  const std::string novel = type("Novel");
  // Work's three hours lie within the range and would show up if the stale choice were taken as
  // every type.
  activity(work, {{at(2026, 3, 1, 9), at(2026, 3, 1, 12)}});
  activity(novel, {{at(2026, 3, 1, 13), at(2026, 3, 1, 14)}});
  Ref<User> user = UserService::sharedInstance().user();
  user->reportInterval = ReportIntervalLast7Days;
  user->showOtherStatistics = false;
  // The choice is stored by identifier while the type still exists; the removal below then leaves
  // it pointing at nothing.
  user->reportTypes = std::vector<std::string>{novel};
  UserService::sharedInstance().updateUser(user);
  Error error;
  ASSERT_TRUE(CategoryService::sharedInstance().remove(
      CategoryService::sharedInstance().findByName("Novel"), &error));

  auto params = show(std::make_shared<SelectReportDataViewController>());
  auto report = createReport(*params);
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(report->tableView->numberOfRowsInSection(0), 1);  // the total only, no Work
  EXPECT_EQ(report->tableView->numberOfRowsInSection(1), 0);
  // Neither Work's three hours nor the hour of the deleted type may be counted.
  EXPECT_EQ(StatisticsService::totalDurationForStatistics(*report->statistics()), 0u);
}

}  // namespace
