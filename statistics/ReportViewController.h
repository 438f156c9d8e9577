// A computed report: the duration tree of the activity types with each node's share of the total
// and a "Total" row, then every interval of the report. "Export" asks for the format (CSV or
// HTML) and the destination: a mail with the report attached, or a file in the temporary folder
// offered through the system's options menu. The files come from the report service.
// Main thread only.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Service/CategoryDuration.h"
#include "Classes/Service/LogsStatistics.h"
#include "Classes/UI/Common/AbstractViewController.h"
#include "platform/services/DocumentInteractionController.h"
#include "platform/services/MailComposer.h"

class ReportViewController : public AbstractViewController {
 public:
  ReportViewController() = default;
  std::string kind() const override { return "ReportViewController"; }

  const Ref<LogsStatistics>& statistics() const { return statistics_; }
  // Stores the report and derives the node list and the total.
  void setStatistics(const Ref<LogsStatistics>& statistics);
  std::vector<Ref<CategoryDuration>> allCategoryDurations;
  int64_t total = 0;
  Ref<DocumentInteractionController> interactionController;
  // The bytes and extension of the last export (what the destination choice sends).
  std::optional<std::string> exportData;
  std::string exportExtension;

  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;
  void onExport();
  void exportToFormat(int format);
  void sendByEmail();
  // Writes the file into the temporary folder and opens the options menu; the path, or none
  // when the file could not be written (an error alert is shown then).
  std::optional<std::string> saveToTemporaryFile();
  void mailComposeControllerDidFinish(MailComposeResult result, const std::optional<Error>& error);

  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int numberOfRowsInSection(ui::TableView&, int section) override;
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) override;

 private:
  void presentSheet(const std::string& title, const std::vector<std::string>& buttons,
                    std::function<void(int index)> handler);
  void showError(const std::string& message, const std::string& button);

  Ref<LogsStatistics> statistics_;
};
