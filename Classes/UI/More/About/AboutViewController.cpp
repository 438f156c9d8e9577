/*
 * Shows the About table and carries out what a tapped row stands for: opening links, composing
 * mail to support, exporting the database or fetching the watch's log. Section and row numbers
 * alone tie a row's count, cell and action together, so the three table methods must change
 * together. Links with several candidate addresses run through openFirstAvailable(), and mails
 * reach SupportMail through sendEmailTo(). Actions that finish later hold the screen weakly and
 * show nothing once it is gone.
 */
#include "Classes/UI/More/About/AboutViewController.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Classes/UI/Common/ActionViewCell.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/UIImageExtension.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "Classes/UI/More/About/AboutConfiguration.h"
#include "Classes/UI/More/About/PrivacyPolicyController.h"
#include "Classes/UI/More/About/SupportMail.h"
#include "Classes/UI/More/Settings/AdvancedSettingsController.h"
#include "app/lib/ServiceKeys.h"
#include "app/lib/ZentrelAppDelegate.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LogFileManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Bundle.h"
#include "platform/services/Device.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Screen.h"
#include "platform/watch/WatchSession.h"
#include "theme/ApplicationTheme.h"

namespace fs = std::filesystem;

namespace {

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again and the loop ends. The searched text must not be empty, as an empty one is
// found at every position.
std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// Keeps letters, digits and the four marks - _ . ~ and writes each other byte as % and two hex
// digits: ':' is 0x3A, so hex[3] and hex[10] give %3A. It works byte by byte, so a two-byte UTF-8
// letter becomes two such groups.
std::string percentEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The bytes are read as unsigned because a negative char would be out of range for isalnum and
  // for the index c >> 4.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

struct Credit {
  const char* role;
  const char* name;
};
// Rows 0, 2, 4, 6 and 8 carry the small mail icon.
const Credit kCredits[] = {{"Icon design", "Mira Holt"},
                           {"Japanese", "Kenji Arata"},
                           {"Japanese", "Yui Nakamori"},
                           {"Ideas generator", "Pavel Orlin"},
                           {"Korea Distributor", "Min-jun Seo"},
                           {"Chinese", "Lin Wei"},
                           {"Chinese", "Zhou Qing"},
                           {"Swedish", "Elsa Lindqvist"},
                           {"French", "Camille Roux"}};

void simpleAlert(ui::ViewController& from, const std::string& title, const std::string& message,
                 const std::string& button) {
  auto alert = ui::AlertController::alertControllerWithTitle(title, message,
                                                             ui::AlertControllerStyle::Alert);
  alert->addAction(ui::AlertAction::actionWithTitle(button, ui::AlertActionStyle::Cancel, nullptr));
  from.presentViewController(alert, true);
}

}  // namespace

AboutViewController::AboutViewController() : AbstractViewController(ui::TableViewStyle::Grouped) {}

std::vector<std::string> AboutViewController::profileLinkTemplates() {
  return {"twitter://user?screen_name={handle}",
          "tweetbot:///user_profile/{handle}",
          "echofon:///user_timeline?{handle}",
          "twit:///user?screen_name={handle}",
          "x-seesmic://twitter_profile?twitter_screen_name={handle}",
          "x-birdfeed://user?screen_name={handle}",
          "tweetings:///user?screen_name={handle}",
          "simplytweet:?link=" + percentEncode(AboutConfiguration::socialWebProfile()),
          "icebird://user?screen_name={handle}",
          "fluttr://user/{handle}",
          AboutConfiguration::socialWebProfile()};
}

void AboutViewController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  setTitle(L("About"));
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::backButtonOptionallyWithTitle(L("More"), [this] { onCancel(); });
  listAll();
}

// Runs as the view loads, so both folders are listed in the log before the user can ask for debug
// data.
void AboutViewController::listAll() {
  listAllAt(Home::documents());
  listAllAt(Home::appGroup());
}

void AboutViewController::listAllAt(const std::string& directory) {
  // Absolute paths throughout: the process's working directory is never touched.
  std::error_code ec;
  // The error-code forms end the listing quietly instead of throwing: for a missing folder the
  // constructor leaves ec set and the loop does not start, and a failed increment() stops it
  // midway.
  fs::recursive_directory_iterator it(directory, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const std::string relative = fs::relative(it->path(), directory, ec).string();
    std::error_code typeError;
    if (it->is_directory(typeError))
      ZLOG_INFO("Directory - {}", relative);
    else
      ZLOG_INFO("  File - {}", relative);
  }
}

int AboutViewController::numberOfRowsInSection(ui::TableView&, int section) {
  switch (section) {
    case 3:
      return 5;
    case 4:
      // Taken from the array itself, so a new credit needs no change here; the 5 above must match
      // the titles and icons in cellForRowAtIndexPath().
      return int(std::size(kCredits));
    default:
      return 1;
  }
}

Ref<ui::TableViewCell> AboutViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                  ui::IndexPath indexPath) {
  const int section = indexPath.section, row = indexPath.row;
  if (section >= 5) {
    auto cell = std::make_shared<ActionViewCell>();
    static const char* kTitles[] = {"Send debug data", "Send db file", "Send watch log file"};
    // Section 5 takes title 0 and section 7 takes title 2; a section added after these needs a
    // title of its own, or the index runs past the array.
    cell->setTitle(L(kTitles[section - 5]));
    cell->setActionType(ActionViewCell::kActionTypeAction);
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    return cell;
  }
  // Made new for each request. On a reused cell the label shifts and the images added by
  // configureCell() and configureCellWithBackIcon() would pile up.
  auto cell = std::make_shared<DefaultViewCell>();
  switch (section) {
    case 0:
      cell->titleLabel->text = L("Version");
      cell->detailLabel->text = Bundle::buildVersion();
      break;
    case 1:
      cell->titleLabel->text = L("Contact us");
      cell->detailLabel->text = AboutConfiguration::kSupportAddress;
      configureCell(*cell, "cm_iconMail.png");
      break;
    case 2:
      cell->titleLabel->text = L("Privacy Policy");
      break;
    case 3: {
      static const char* kTitles[] = {"Review us on iTunes", "Follow us on Twitter",
                                      "Like us on Facebook", "Telegram", "WeChat"};
      static const char* kIcons[] = {"cm_iconITunes.png", "cm_iconTwitter.png", "cm_iconFB.png",
                                     "telegram.png", "wechat2.png"};
      // The two messenger names are shown as they are.
      cell->titleLabel->text = row >= 3 ? std::string(kTitles[row]) : L(kTitles[row]);
      configureCell(*cell, kIcons[row]);
      break;
    }
    case 4:
      cell->titleLabel->text = L(kCredits[row].role);
      cell->detailLabel->text = kCredits[row].name;
      if (row % 2 == 0) configureCellWithBackIcon(*cell, "cm_iconSmallEmail.png");
      break;
  }
  cell->prepareForTableView(table, indexPath);
  return cell;
}

void AboutViewController::configureCell(DefaultViewCell& cell, const std::string& icon) {
  auto theme = ApplicationTheme::currentTheme();
  ui::Rect title = cell.titleLabel->frame();
  title.origin.x += 30;
  cell.titleLabel->setFrame(title);
  auto image = std::make_shared<ui::ImageView>(
      changeColor(ui::imageNamed(icon), theme->logsCellLabelDurationColor));
  // Centres the 30-point icon in the row: a height of 44 gives y (44 - 30) / 2 = 7, while rows of
  // 30 or less fall back to y 8. The title was moved right by 30 to leave room for it.
  const double height = cell.customContentView()->frame().size.height;
  image->setFrame(ui::Rect(theme->cellMargin + 6, height > 30 ? (height - 30) / 2 : 8, 30, 30));
  image->autoresizingMask = kAutoresizingFlexibleTopMargin | kAutoresizingFlexibleBottomMargin;
  cell.customContentView()->addSubview(image);
}

void AboutViewController::configureCellWithBackIcon(DefaultViewCell& cell,
                                                    const std::string& icon) {
  auto theme = ApplicationTheme::currentTheme();
  ui::Rect detail = cell.detailLabel->frame();
  detail.origin.x -= 20;
  cell.detailShift += 20;
  cell.detailLabel->setFrame(detail);
  auto image = std::make_shared<ui::ImageView>(
      changeColor(ui::imageNamed(icon), theme->logsCellLabelDurationColor));
  const double height = cell.customContentView()->frame().size.height;
  // The detail frame was already moved 20 to the left, so the icon starts from the new right edge:
  // a label that ended at 290 now ends at 270, and with a margin of 10 the icon begins at 280.
  image->setFrame(
      ui::Rect(detail.maxX() + theme->cellMargin, height > 30 ? (height - 30) / 2 : 8, 30, 30));
  // The icon follows the detail label, which keeps to the right end of the row.
  image->autoresizingMask = kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleTopMargin |
                            kAutoresizingFlexibleBottomMargin;
  cell.customContentView()->addSubview(image);
}

void AboutViewController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  auto& app = ui::Application::sharedApplication();
  switch (indexPath.section) {
    case 0:
      versionTapped();
      break;
    case 1:
      sendFeedback();
      break;
    case 2:
      if (navigationController())
        navigationController()->pushViewController(std::make_shared<PrivacyPolicyController>(),
                                                   true);
      break;
    case 3:
      switch (indexPath.row) {
        case 0:
          // The store identifier is a setting of the installation, never part of the build.
          if (auto id = ServiceKeys::load().storeIdentifier)
            app.openURL("https://apps.apple.com/app/id" + *id + "?action=write-review");
          else  // the identifier is the installation's; without it there is no page to open
            showAlertTitle(L("Review us on iTunes"),
                           L("The rating page is not available in this build"));
          break;
        case 1: {
          std::vector<std::string> urls;
          for (const auto& t : profileLinkTemplates())
            urls.push_back(replaceAll(t, "{handle}", AboutConfiguration::kSocialHandle));
          openFirstAvailable(urls);
          break;
        }
        case 2:
          // The app's own scheme comes first and the web page last, as the entry opened when the
          // app is not there.
          openFirstAvailable({std::string("fb://profile?id=") + AboutConfiguration::kPageIdentifier,
                              AboutConfiguration::pageWebAddress()});
          break;
        case 3:
          openFirstAvailable(
              {std::string("tg://resolve?domain=") + AboutConfiguration::kSocialHandle,
               AboutConfiguration::messengerWebLink()});
          break;
        case 4:
          app.openURL(AboutConfiguration::messengerPictureAddress());
          break;
      }
      break;
    case 5:
      sendDebugData();
      break;
    case 6:
      chooseDatabaseDestination();
      break;
    case 7:
      requestWatchLog();
      break;
  }
}

void AboutViewController::versionTapped() {
  ++numberOfClicks;
  // An exact match, not a minimum: the counter keeps rising, so the reset runs on the tap that
  // reaches the number, and the taps after it do nothing more.
  if (numberOfClicks != kVersionClicksToResetLanguage) return;
  // Back to the system's language from the next start, as the "System" language choice does:
  // both the standard override and the extensions' copy go.
  UserDefaults& standard = UserDefaults::standardUserDefaults();
  standard.removeObjectForKey(AdvancedSettingsController::kAppleLanguagesKey);
  standard.synchronize();
  // The group's defaults may be unavailable; then just the standard override is removed.
  if (auto group = UserDefaults::initWithSuiteName(Home::kAppGroup)) {
    group->removeObjectForKey(AdvancedSettingsController::kLanguageKey);
    group->synchronize();
  }
}

void AboutViewController::sendFeedback() {
  // The device's generic model as the system reports it, by the kind of device the screen is.
  const bool pad = ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Pad;
  const std::string device = std::string(pad ? "iPad" : "iPhone") + " " + Device::systemVersion();
  sendEmailTo(AboutConfiguration::kSupportAddress, L("Feedback"),
              std::string("Hi, developers team!") + " I use Zentrel 2, version " +
                  Bundle::buildVersion() + " on my " + device + ".");
}

void AboutViewController::openFirstAvailable(const std::vector<std::string>& urls) {
  auto& app = ui::Application::sharedApplication();
  for (size_t i = 0; i < urls.size(); ++i) {
    // With two addresses and the app missing, the first answers no and 0 + 1 is not 2; for the
    // second 1 + 1 == 2, so it is opened whatever canOpenURL() says. An empty list opens nothing.
    if (app.canOpenURL(urls[i]) || i + 1 == urls.size()) {
      app.openURL(urls[i]);
      return;
    }
  }
}

void AboutViewController::sendDebugData() {
  // A manager set on the screen wins over the app delegate's; with neither, the mail is still
  // requested but carries no logs.
  std::shared_ptr<LogFileManager> manager = logFileManager;
  if (!manager && ZentrelAppDelegate::shared())
    manager = ZentrelAppDelegate::shared()->defaultLogFileManager;
  std::vector<std::string> attachments, names;
  if (manager) {
    // Buffered log lines are written out before the files are read, or the newest ones could be
    // missing from the mail.
    Log::flush();
    for (const LogFileInfo& info : manager->sortedLogFileInfos()) {
      std::ifstream in(info.filePath, std::ios::binary);
      // A file that vanished (rolled away) since the listing is left out.
      if (!in) continue;
      std::ostringstream data;
      data << in.rdbuf();
      // Both lists grow together, so name i belongs to attachment i even when a file is skipped.
      attachments.push_back(data.str());
      names.push_back(info.fileName);
    }
  }
  sendEmailTo(AboutConfiguration::kSupportAddress, L("Debug data"), "", attachments, names,
              "text/plain");
}

void AboutViewController::chooseDatabaseDestination() {
  auto sheet = ui::AlertController::alertControllerWithTitle(L("Save to..."), std::nullopt,
                                                             ui::AlertControllerStyle::ActionSheet);
  sheet->addAction(
      ui::AlertAction::actionWithTitle(L("Cancel"), ui::AlertActionStyle::Cancel, nullptr));
  // The sheet's actions may run after this screen is gone, so they hold it weakly; lock() then
  // gives null and nothing happens. The cast back to the derived type holds because the pointer
  // came from this very object.
  std::weak_ptr<ui::ViewController> weak = self();
  sheet->addAction(ui::AlertAction::actionWithTitle(
      L("Send by email"), ui::AlertActionStyle::Default, [weak](ui::AlertAction&) {
        auto screen = std::static_pointer_cast<AboutViewController>(weak.lock());
        if (!screen) return;
        // The copy is made when the choice is tapped, not when the sheet opens. On failure the
        // reason goes to the log, and the user sees a plain error alert.
        Error error;
        auto data = SupportMail::databaseCopyData(SupportMail::sharedDatabasePath(), &error);
        if (!data) {
          ZLOG_ERROR("Cannot copy the database: {}", error.description);
          simpleAlert(*screen, L("Error"), "", L("Close"));
          return;
        }
        screen->sendEmailTo(AboutConfiguration::kSupportAddress, L("Db file"), "", {*data},
                            {SupportMail::kDatabaseFileName}, SupportMail::kDatabaseMimeType);
      }));
  sheet->addAction(ui::AlertAction::actionWithTitle(
      L("Documents"), ui::AlertActionStyle::Default, [weak](ui::AlertAction&) {
        auto screen = weak.lock();
        if (!screen) return;
        Error error;
        if (SupportMail::saveDatabaseCopyToDocuments(SupportMail::sharedDatabasePath(), &error)) {
          simpleAlert(*screen, "", L("Saved successfully"), L("OK"));
        } else {
          ZLOG_ERROR("Cannot save the database copy: {}", error.description);
          simpleAlert(*screen, L("Error"), "", L("Close"));
        }
      }));
  presentViewController(sheet, true);
}

void AboutViewController::requestWatchLog() {
  // The watch manager works on the device's one default session; asking the platform for it
  // keeps this screen independent of the bridge library.
  Ref<WatchSession> session = WatchSession::defaultSession();
  if (!session) {
    ZLOG_WARN("Watch session is not available");
    simpleAlert(*this, L("Error"), "Watch session is not available", L("Close"));
    return;
  }
  // Ends with a log line and no alert, unlike the missing session above.
  if (!session->isWatchAppInstalled) {
    ZLOG_WARN("Watch app is not installed");
    return;
  }
  std::weak_ptr<ui::ViewController> weak = self();
  session->sendMessage(
      Value(Value::Dictionary{{"action", Value("getLogs")}}),
      [weak](const Value& reply) {
        // A reply counts when its status is exactly "success"; anything else is logged and dropped
        // before the log text is read.
        const std::string status = reply["status"].asString();
        if (status != "success") {
          ZLOG_WARN("Get watch logs error status: {}", status);
          return;
        }
        const std::string log = reply["logData"].asString();
        // The mail screen is user interface and belongs to the main thread, while the reply may
        // arrive on another. The text is copied into the block because the reply is just a
        // reference that need not outlive this handler.
        DispatchQueue::main().async([weak, log] {
          auto screen = std::static_pointer_cast<AboutViewController>(weak.lock());
          if (!screen) return;
          screen->sendEmailTo(AboutConfiguration::kSupportAddress, L("Watch file"), "", {log},
                              {"watchlog.log"}, "text/plain");
        });
      },
      [](const Error&) { ZLOG_ERROR("Error while get logs from watch"); });
}

// The mails of this screen all pass through here; fileNames must run parallel to attachments, and
// one mimeType serves the whole list.
void AboutViewController::sendEmailTo(const std::string& to, const std::string& subject,
                                      const std::string& message,
                                      const std::vector<std::string>& attachments,
                                      const std::vector<std::string>& fileNames,
                                      const std::string& mimeType) {
  SupportMail::sendEmailTo(*this, to, subject, message, attachments, fileNames, mimeType);
}

void AboutViewController::sendEmailTo(const std::string& to, const std::string& subject,
                                      const std::string& message) {
  // Six arguments select the full form above, here with no attachments, names or type.
  sendEmailTo(to, subject, message, {}, {}, "");
}
