// The About screen: the build number (whose fifth tap drops the interface-language override),
// the contact row, the privacy policy, the rating page and the social channels, the credits, and
// three diagnostic mails to the support address: the rolling log files, a copy of the shared
// database (or that copy saved to Documents), and the companion watch's log. Opening it writes a
// listing of the application's files into the log. Main thread only; the watch's reply arrives on
// the session's thread and is handed to the main queue.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/UI/Common/AbstractViewController.h"

class DefaultViewCell;
class LogFileManager;

class AboutViewController : public AbstractViewController {
 public:
  static constexpr int kVersionClicksToResetLanguage = 5;

  AboutViewController();
  std::string kind() const override { return "AboutViewController"; }

  // Taps on the version row since this screen was made.
  uint64_t numberOfClicks = 0;
  // The log files to mail; the application delegate's manager when not set.
  std::shared_ptr<LogFileManager> logFileManager;

  // The profile templates tried in order ("{handle}" is replaced); the last one is a web address.
  static std::vector<std::string> profileLinkTemplates();

  void viewDidLoad() override;
  // Logs every directory and file below Documents and the app-group container.
  void listAll();
  void listAllAt(const std::string& directory);

  int numberOfSectionsInTableView(ui::TableView&) override { return 8; }
  int numberOfRowsInSection(ui::TableView&, int section) override;
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                               ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  void configureCell(DefaultViewCell& cell, const std::string& icon);
  void configureCellWithBackIcon(DefaultViewCell& cell, const std::string& icon);

  void sendEmailTo(const std::string& to, const std::string& subject, const std::string& message,
                   const std::vector<std::string>& attachments,
                   const std::vector<std::string>& fileNames, const std::string& mimeType);
  void sendEmailTo(const std::string& to, const std::string& subject, const std::string& message);

  // The row actions.
  void versionTapped();
  void sendFeedback();
  void openFirstAvailable(const std::vector<std::string>& urls);
  void sendDebugData();
  void chooseDatabaseDestination();
  void requestWatchLog();
};
