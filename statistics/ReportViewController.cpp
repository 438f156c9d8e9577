/*
 * Shows a computed report as two table sections and exports it. setStatistics() flattens the
 * duration tree and takes the total, and the table methods then answer from those fields by row
 * number. An export runs through two action sheets: the first picks the format, exportToFormat()
 * fills exportData and exportExtension, and the second hands those same bytes to sendByEmail() or
 * saveToTemporaryFile(). Both destinations read the two fields, so they have to be filled before
 * the second sheet appears.
 */
#include "statistics/ReportViewController.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/foundation/UUID.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/Service/ReportService.h"
#include "Classes/Service/StatisticsService.h"
#include "Classes/Service/ZNRTree.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Log.h"
#include "platform/services/RatingPrompt.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/uikit/AlertController.h"
#include "statistics/IntervalStatisticsViewCell.h"
#include "statistics/StatisticsViewCell.h"

namespace fs = std::filesystem;

namespace {

// Both the prefix and the extension must match, so other files in the temporary folder survive the
// clean-up in saveToTemporaryFile(). rfind with position 0 tests only the start of the name:
// "report-17-ab.csv" matches, "my-report-17.csv" does not.
bool isReportFile(const fs::path& p) {
  const std::string name = p.filename().string();
  const std::string ext = p.extension().string();
  return name.rfind("report-", 0) == 0 && (ext == ".csv" || ext == ".html" || ext == ".xml");
}

}  // namespace

// The old list and total are cleared before the null check, so a null report leaves no rows of the
// previous one behind, just a "Total" of 0. The tree is flattened so that a row number can index a
// node directly, and the total is the figure against which each row's share is worked out.
void ReportViewController::setStatistics(const Ref<LogsStatistics>& statistics) {
  statistics_ = statistics;
  allCategoryDurations.clear();
  total = 0;
  if (!statistics_) return;
  allCategoryDurations = ZNRTreeArray::allItems(statistics_->topLevelDurations());
  total = int64_t(StatisticsService::totalDurationForStatistics(*statistics_));
}

void ReportViewController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  setTitle(L("Report"));
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::backButtonOptionallyWithTitle(L("Back"), [this] { onCancel(); });
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::blueButtonWithTitle(L("Export"), [this] { onExport(); });
}

// The handler receives the position of the tapped button in the list, counted from 0; Cancel has
// no handler, so dismissing the sheet that way reports nothing. Each action keeps its own copy of
// the handler and its index, because a tap comes after this method has returned.
void ReportViewController::presentSheet(const std::string& title,
                                        const std::vector<std::string>& buttons,
                                        std::function<void(int index)> handler) {
  auto sheet = ui::AlertController::alertControllerWithTitle(title, std::nullopt,
                                                             ui::AlertControllerStyle::ActionSheet);
  sheet->addAction(
      ui::AlertAction::actionWithTitle(L("Cancel"), ui::AlertActionStyle::Cancel, nullptr));
  for (size_t i = 0; i < buttons.size(); ++i) {
    sheet->addAction(ui::AlertAction::actionWithTitle(
        buttons[i], ui::AlertActionStyle::Default,
        [handler, i](ui::AlertAction&) { handler(int(i)); }));
  }
  presentViewController(sheet, true);
}

void ReportViewController::showError(const std::string& message, const std::string& button) {
  auto alert = ui::AlertController::alertControllerWithTitle(L("Error"), message,
                                                             ui::AlertControllerStyle::Alert);
  alert->addAction(ui::AlertAction::actionWithTitle(button, ui::AlertActionStyle::Cancel, nullptr));
  presentViewController(alert, true);
}

void ReportViewController::onExport() {
  // The index follows the order of the labels, 0 for CSV and 1 for HTML, so reordering them means
  // changing both tests below.
  presentSheet(L("Select format"), {L("CSV"), L("HTML")}, [this](int index) {
    UsageAnalytics::second().track(index == 0 ? "ExportCSV" : "ExportHTML");
    exportToFormat(index == 0 ? ReportFormatCSV : ReportFormatHTML);
  });
}

// The report is rendered once, before the destination is asked for, and a later export overwrites
// the stored bytes. Any format other than CSV and HTML gets the extension "xml". An export without
// data still reaches the second sheet; the error appears when a destination is chosen.
void ReportViewController::exportToFormat(int format) {
  if (!statistics_) return;
  exportData =
      ReportService::sharedInstance().exportStatistics(statistics_, statistics_->dateRange, format);
  exportExtension = format == ReportFormatCSV ? "csv" : format == ReportFormatHTML ? "html" : "xml";
  presentSheet(L("Save to..."), {L("Send by email"), L("More")}, [this](int index) {
    if (index == 0) {
      sendByEmail();
    } else {
      saveToTemporaryFile();
    }
  });
}

void ReportViewController::sendByEmail() {
  if (!MailComposer::canSendMail()) {
    showError(L("The device cannot send mail"), L("OK"));
    return;
  }
  // A failed export is not mailed as an empty file: it fails as the "More" route does.
  if (!exportData) {
    showError("", L("Close"));
    return;
  }
  MailMessage mail;
  mail.subject = L("Zentrel report");
  const std::string& data = *exportData;
  // An HTML report is readable in the message itself, so it becomes the body as well as the
  // attachment. A CSV report is only attached, as "report.csv" with the type "text/csv".
  if (exportExtension == "html") {
    mail.body = data;
    mail.bodyIsHTML = true;
  }
  mail.attachments.push_back({data, "text/" + exportExtension, "report." + exportExtension});
  // The composer's callback holds the screen weakly: it may run after the screen has gone, and
  // then the result is simply dropped.
  std::weak_ptr<ui::ViewController> weak = self();
  MailComposer::present(mail, [weak](MailComposeResult result, const std::optional<Error>& error) {
    if (auto screen = std::dynamic_pointer_cast<ReportViewController>(weak.lock()))
      screen->mailComposeControllerDidFinish(result, error);
  });
}

void ReportViewController::viewWillDisappear(bool animated) {
  AbstractViewController::viewWillDisappear(animated);
  RatingPrompt::sharedInstance().showPromptIfConditionsMet();
}

void ReportViewController::mailComposeControllerDidFinish(MailComposeResult result,
                                                          const std::optional<Error>& error) {
  RatingPrompt::sharedInstance().showPromptIfConditionsMet();
  // A mail that could not be sent must not look sent.
  if (result == MailComposeResult::Failed)
    showError(error ? error->description : L("The mail could not be sent"), L("Close"));
}

std::optional<std::string> ReportViewController::saveToTemporaryFile() {
  const fs::path folder = Home::tmp();
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Files of earlier exports are no longer offered anywhere.
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file() && isReportFile(entry.path())) fs::remove(entry.path(), ec);

  // Whole seconds in 64 bits plus a unique part, so two exports in one second never collide.
  const long long seconds = (long long)Clock::now().timeIntervalSince1970();
  // With the extensions set by exportToFormat() a name is at most 41 characters (7 + 20 + 1 + 8 +
  // 1 + 4), well within the buffer. An example is "report-1700000000-1A2B3C4D.csv".
  char name[96];
  std::snprintf(name, sizeof name, "report-%lld-%s.%s", seconds,
                UUID::UUIDString().substr(0, 8).c_str(), exportExtension.c_str());
  const fs::path path = folder / name;
  // The bytes go to a hidden ".part" file in the same folder first, so the final name appears only
  // once the content is complete, and the rename stays within one folder.
  const fs::path partial = folder / (std::string(".") + name + ".part");
  bool written = false;
  if (exportData) {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(exportData->data(), std::streamsize(exportData->size()));
    out.close();
    // Checked after close(), because the last buffered bytes are flushed there and a full disk may
    // show up only then. The rename clears ec when it succeeds, so an error left by the folder
    // steps above does not count against it.
    written = out.good();
    if (written) {
      fs::rename(partial, path, ec);
      written = !ec;
    }
    if (!written) fs::remove(partial, ec);
  }
  if (!written) {
    showError("", L("Close"));
    return std::nullopt;
  }
  // Kept in a member so that the controller is still alive while its menu is open, after this
  // method has returned.
  interactionController = DocumentInteractionController::interactionControllerWithPath(path);
  interactionController->presentOptionsMenu(true);
  return path.string();
}

// The extra row in section 0 is "Total": with 3 durations there are 4 rows, and row 3 is the
// total. Without a report that section still has this one row, while the interval section is
// empty.
int ReportViewController::numberOfRowsInSection(ui::TableView&, int section) {
  if (section == 0) return int(allCategoryDurations.size()) + 1;
  return statistics_ ? int(statistics_->timeIntervals.size()) : 0;
}

Ref<ui::TableViewCell> ReportViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                   ui::IndexPath path) {
  Ref<AbstractGroupedCell> cell;
  if (path.section == 0 && path.row < int(allCategoryDurations.size())) {
    auto row = std::make_shared<StatisticsViewCell>(
        themedIdentifierForIdentifier("CategoryStatisticsCellId", table, path));
    row->setupWithCategoryDuration(*allCategoryDurations[size_t(path.row)], total);
    cell = row;
  } else if (path.section == 0) {
    auto row = std::make_shared<DefaultViewCell>();
    row->titleLabel->text = L("Total");
    // In line with the names and figures of the rows above it: no accessory room at the right
    // (the rows above have none), the title where their names start.
    row->accessoryView = nullptr;
    row->setNeedsLayout();
    ui::Rect f = row->titleLabel->frame();
    // Only the horizontal position is changed; the title keeps the height, width and vertical
    // place it already had.
    f.origin.x = 15;
    row->titleLabel->setFrame(f);
    row->detailLabel->text = FormatterService::sharedInstance().formatDuration(total);
    cell = row;
  } else {
    auto row = std::make_shared<IntervalStatisticsViewCell>(
        themedIdentifierForIdentifier("IntervalCell", table, path));
    row->setupWithTimeInterval(*statistics_->timeIntervals[size_t(path.row)]);
    cell = row;
  }
  cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
  cell->prepareForTableView(table, path);
  return cell;
}

// The section and row tests must stay the same as in cellForRowAtIndexPath(), or the "Total" row
// would be measured as a duration and index past the end of the list.
double ReportViewController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  if (path.section == 0 && path.row < int(allCategoryDurations.size()))
    return StatisticsViewCell::heightForCategoryDuration(*allCategoryDurations[size_t(path.row)]);
  if (path.section == 0) return isPad() ? 67 : 44;
  return isPad() ? 58 : 36;
}
