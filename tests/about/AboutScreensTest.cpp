// The About screen and its diagnostic mails, Help and the Quick Tour, the migration notice and
// the what's-new sheet, and the social posting settings.
#include <filesystem>
#include <fstream>

#include "Classes/Model/TwitterSettings.h"
#include "Classes/Model/User.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/SwitchViewCell.h"
#include "Classes/UI/More/About/AboutConfiguration.h"
#include "Classes/UI/More/About/AboutScreens.h"
#include "Classes/UI/More/About/AboutViewController.h"
#include "Classes/UI/More/About/CrashController.h"
#include "Classes/UI/More/About/HelpController.h"
#include "Classes/UI/More/About/MigrationNoticeHostingController.h"
#include "Classes/UI/More/About/MigrationNoticePresenter.h"
#include "Classes/UI/More/About/QuickTourController.h"
#include "Classes/UI/More/About/SandboxFilesController.h"
#include "Classes/UI/More/About/SomethingWrongController.h"
#include "Classes/UI/More/About/SupportMail.h"
#include "Classes/UI/More/About/TwitterMessageTemplateController.h"
#include "Classes/UI/More/About/TwitterSettingsViewController.h"
#include "Classes/UI/More/About/TwitterTemplateSettingsController.h"
#include "Classes/UI/More/About/WhatsNewPresenter.h"
#include "Classes/UI/More/Settings/MoreScreenFactory.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/LogFileManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Bundle.h"
#include "platform/services/MailComposer.h"
#include "platform/services/SocialClientKit.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/sqlite/Database.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Window.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

namespace {

// Puts a screen into a real window and navigation controller, so that taps, pushes and presented
// sheets take their normal way. The helpers read back what a person would see: the row texts and
// the sheet on top, together with the names of the logged events.
class AboutTest : public ZentrelTest {
 protected:
  Ref<ui::Window> window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
  Ref<ui::NavigationController> nav;

  // Each call builds a new navigation controller, so presented() afterwards looks at the latest
  // screen only. The table is loaded at once where the screen type has one from
  // AbstractViewController, because the tests read and tap rows right away.
  template <class T>
  Ref<T> show(Ref<T> screen) {
    nav = std::make_shared<ui::NavigationController>(screen);
    window->rootViewController = nav;
    window->makeKeyAndVisible();
    if constexpr (std::is_base_of_v<AbstractViewController, T>) screen->tableView->ensureLoaded();
    return screen;
  }
  Ref<ui::ViewController> presented() const { return nav->presentedViewController(); }
  static std::string text(const Ref<ui::TableViewCell>& cell, bool detail = false) {
    auto c = std::dynamic_pointer_cast<DefaultViewCell>(cell);
    // A cell of another type gives a marker text, so the comparison fails with a readable message
    // instead of a null access.
    return c ? (detail ? c->detailLabel->text : c->titleLabel->text) : "<not a default cell>";
  }
  static std::vector<std::string> events(UsageAnalytics& service) {
    std::vector<std::string> names;
    for (const auto& e : service.events()) names.push_back(e.name);
    return names;
  }
  static std::string writeFile(const std::string& path, const std::string& data) {
    // An output stream does not create missing folders, so they are made first. The temporary
    // stream closes at the end of its statement, which leaves the file complete on return.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << data;
    return path;
  }
};

TEST_F(AboutTest, AboutShowsTheVersionTheRowsAndResetsTheLanguageOnTheFifthTapOnly) {
  auto about = show(std::make_shared<AboutViewController>());
  auto& table = *about->tableView;
  ASSERT_EQ(table.numberOfSections(), 8);
  // Rows by section; the section number is added to the failure message.
  const int rows[] = {1, 1, 1, 5, 9, 1, 1, 1};
  for (int s = 0; s < 8; ++s) EXPECT_EQ(table.numberOfRowsInSection(s), rows[s]) << s;
  EXPECT_EQ(about->title(), "About");
  EXPECT_EQ(text(table.cellForRowAtIndexPath({0, 0})), "Version");
  EXPECT_EQ(text(table.cellForRowAtIndexPath({0, 0}), true), Bundle::buildVersion());
  EXPECT_EQ(text(table.cellForRowAtIndexPath({1, 0}), true), AboutConfiguration::kSupportAddress);
  EXPECT_EQ(text(table.cellForRowAtIndexPath({3, 3})), "Telegram");
  EXPECT_EQ(text(table.cellForRowAtIndexPath({4, 0})), "Icon design");

  UserDefaults& standard = UserDefaults::standardUserDefaults();
  auto group = UserDefaults::initWithSuiteName(Home::kAppGroup);
  for (int tap = 1; tap <= 6; ++tap) {
    // Both stores are filled again before each tap, so the checks show what this one tap did. Tap
    // 5 clears them and tap 6 must not, which tells "on the fifth" from "from the fifth on".
    standard.setObject(Value(Value::Array{Value("ru")}), "AppleLanguages");
    group->setObject(Value("ru"), "language");
    table.tapRow({0, 0});
    EXPECT_EQ(standard.objectForKey("AppleLanguages").isNull(), tap == 5) << tap;
    EXPECT_EQ(group->objectForKey("language").isNull(), tap == 5) << tap;
  }
  // The count goes on after the reset and does not start over.
  EXPECT_EQ(about->numberOfClicks, 6u);
}

TEST_F(AboutTest, FeedbackAndDebugMailGoToSupportWithTheRollingLogsAttached) {
  TempDir logs;
  auto manager = std::make_shared<LogFileManager>(logs.path(), 7);
  // One log is dated a day before the other, so their order in the mail can be told.
  const std::string older = manager->createNewLogFile(Date(kPinnedNow - 86400));
  const std::string newer = manager->createNewLogFile(Date(kPinnedNow));
  writeFile(older, "older lines\n");
  writeFile(newer, "newer lines\n");

  auto about = show(std::make_shared<AboutViewController>());
  // The screen gets the test's log manager before the first tap, so the attachments come from the
  // two files above.
  about->logFileManager = manager;
  about->tableView->tapRow({1, 0});
  // Ends the feedback mail before the next row is tapped, and fails if no mail was open.
  ASSERT_TRUE(MailComposer::finish(MailComposeResult::Sent));
  about->tableView->tapRow({5, 0});
  auto mails = MailComposer::history();
  ASSERT_EQ(mails.size(), 2u);
  EXPECT_EQ(mails[0].subject, "Feedback");
  // The text is compared up to "on my " only, because what follows depends on the device.
  EXPECT_NE(mails[0].body.find("Hi, developers team! I use Zentrel 2, version " +
                               Bundle::buildVersion() + " on my "),
            std::string::npos);
  const MailMessage& debug = mails[1];
  EXPECT_EQ(debug.toRecipients, std::vector<std::string>{AboutConfiguration::kSupportAddress});
  EXPECT_EQ(debug.subject, "Debug data");
  ASSERT_EQ(debug.attachments.size(), 2u);
  EXPECT_EQ(debug.attachments[0].fileName, fs::path(newer).filename().string());  // newest first
  EXPECT_EQ(debug.attachments[0].data, "newer lines\n");
  EXPECT_EQ(debug.attachments[1].data, "older lines\n");
  EXPECT_EQ(debug.attachments[1].mimeType, "text/plain");
  MailComposer::finish(MailComposeResult::Cancelled);

  // Without a mail account nothing is composed; the person is told.
  MailComposer::setCanSendMail(false);
  about->tableView->tapRow({5, 0});
  // Still the two mails from before, so the tap composed nothing.
  EXPECT_EQ(MailComposer::history().size(), 2u);
  ASSERT_FALSE(ui::AlertController::history().empty());
  EXPECT_EQ(ui::AlertController::history().back().message, "The device cannot send mail");
}

// A database in WAL mode whose last rows are still only in the write-ahead log while the
// connection is open: a raw read of the file would miss them, a consistent copy has them.
std::unique_ptr<Database> openLiveDatabase(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  auto db = Database::open(path);
  EXPECT_TRUE(db);
  // With automatic checkpoints off, SQLite leaves the two inserted rows in the log file instead of
  // moving them to the main file.
  db->executeStatements(
      "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
      "CREATE TABLE about_probe(guid TEXT); INSERT INTO about_probe VALUES ('A'), ('B');");
  return db;
}

// Counts the rows in an attachment's bytes by opening them as a database of their own. No log file
// lies beside the copy, so rows missing from the bytes are missing from the count. A result of -1
// means that the copy did not open or lacks the table, which keeps it apart from an empty table.
// The folder is declared before the connection and so outlives it.
int64_t rowsIn(const std::string& data) {
  TempDir dir;
  const std::string path = dir.path() + "/copy.sqlite";
  std::ofstream(path, std::ios::binary) << data;
  auto db = Database::open(path);
  return db ? db->int64ForQuery("SELECT count(*) FROM about_probe").value_or(-1) : -1;
}

TEST_F(AboutTest, DatabaseMailAttachesAConsistentCopyAndDocumentsKeepsEveryCopy) {
  // Held to the end of the test although it is not read again: closing the last connection would
  // move the logged rows into the main file, and a raw read would then pass as well.
  auto live = openLiveDatabase(SupportMail::sharedDatabasePath());
  auto about = show(std::make_shared<AboutViewController>());

  about->tableView->tapRow({6, 0});
  // The row asks for a destination first; the mail and the Documents copy are two answers of the
  // same sheet.
  auto sheet = std::dynamic_pointer_cast<ui::AlertController>(presented());
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->alertTitle, "Save to...");
  ASSERT_TRUE(sheet->answer("Send by email"));
  ASSERT_EQ(MailComposer::history().size(), 1u);
  const MailMessage mail = MailComposer::history()[0];
  EXPECT_EQ(mail.subject, "Db file");
  EXPECT_EQ(mail.toRecipients, std::vector<std::string>{AboutConfiguration::kSupportAddress});
  ASSERT_EQ(mail.attachments.size(), 1u);
  EXPECT_EQ(mail.attachments[0].fileName, "database.sqlite");
  EXPECT_EQ(mail.attachments[0].mimeType, "application/x-sqlite3");
  // Both probe rows arrived, including what was still in the log when the copy was made.
  EXPECT_EQ(rowsIn(mail.attachments[0].data), 2);
  MailComposer::finish(MailComposeResult::Sent);

  // Two copies within the same second both stay.
  for (int i = 0; i < 2; ++i) {
    // The test clock is pinned, so both rounds get the same time stamp and the second copy needs a
    // name of its own.
    about->tableView->tapRow({6, 0});
    auto s = std::dynamic_pointer_cast<ui::AlertController>(presented());
    ASSERT_TRUE(s && s->answer("Documents"));
    auto done = std::dynamic_pointer_cast<ui::AlertController>(presented());
    ASSERT_TRUE(done);
    EXPECT_EQ(done->message, "Saved successfully");
    // Closes the confirmation, so the next round finds its own sheet on top.
    done->answer("OK");
  }
  std::vector<std::string> copies;
  for (const auto& e : fs::directory_iterator(Home::documents()))
    copies.push_back(e.path().filename().string());
  // A directory iterator promises no order. After sorting, "-2.sqlite" comes before ".sqlite", as
  // the hyphen precedes the full stop in ASCII.
  std::sort(copies.begin(), copies.end());
  const std::string stamp = std::to_string(int64_t(kPinnedNow));
  // The whole folder is compared, so an overwritten copy or a leftover temporary file would show
  // up.
  EXPECT_EQ(copies, (std::vector<std::string>{"database-" + stamp + "-2.sqlite",
                                              "database-" + stamp + ".sqlite"}));
}

TEST_F(AboutTest, SupportMailsComposeOnceAndReportAMissingDatabase) {
  auto live = openLiveDatabase(SupportMail::sharedDatabasePath());
  auto crash = show(std::make_shared<CrashController>());
  // No row was tapped: this screen composes its mail by itself as it appears.
  ASSERT_EQ(MailComposer::history().size(), 1u);
  MailComposer::finish(MailComposeResult::Cancelled);
  crash->viewDidAppear(false);  // the screen shows again once the sheet is gone
  // Appearing a second time adds no mail; otherwise cancelling would bring the sheet straight
  // back.
  EXPECT_EQ(MailComposer::history().size(), 1u);

  // The database of the old location usually does not exist: say so, mail nothing.
  auto wrong = std::make_shared<SomethingWrongController>();
  show(wrong);
  wrong->view();  // the offer comes up as the screen loads
  auto offer = std::dynamic_pointer_cast<ui::AlertController>(presented());
  ASSERT_TRUE(offer && offer->answer("Send db file"));
  // The count is unchanged from the crash mail, although the shared database does exist, so that
  // one was not sent in place of the missing one.
  EXPECT_EQ(MailComposer::history().size(), 1u);
  auto error = std::dynamic_pointer_cast<ui::AlertController>(presented());
  ASSERT_TRUE(error);
  EXPECT_EQ(error->alertTitle, "Error");
}

TEST_F(AboutTest, RegisteredScreensOpenAboutAndHelpAndHelpOpensTheQuickTourOnce) {
  // The factory makes screens by name, so registration comes first. The casts below check that a
  // name leads to the real class and not just to some screen.
  registerAboutScreens();
  EXPECT_TRUE(std::dynamic_pointer_cast<AboutViewController>(
      MoreScreenFactory::make("AboutViewController")));
  auto help = std::dynamic_pointer_cast<HelpController>(MoreScreenFactory::make("HelpController"));
  ASSERT_TRUE(help);
  show(help);
  EXPECT_EQ(help->title(), "Help");
  EXPECT_EQ(help->tableView->numberOfRowsInSection(0), 2);
  // Opening Help logs two events on the second analytics service, in this order.
  EXPECT_EQ(events(UsageAnalytics::second()), (std::vector<std::string>{"OpenHelp", "OpenVideos"}));

  help->tableView->tapRow({0, 1});
  EXPECT_EQ(ui::Application::sharedApplication().openedURLs().back(),
            AboutConfiguration::videosAddress());

  help->tableView->tapRow({0, 0});
  // The tour is pushed and not presented, so it is looked up at the top of the navigation stack.
  auto tour = std::dynamic_pointer_cast<QuickTourController>(nav->topViewController());
  ASSERT_TRUE(tour);
  EXPECT_TRUE(tour->hidesBottomBarWhenPushed);
  ASSERT_TRUE(tour->introductionView);
  EXPECT_EQ(tour->introductionView->pages().size(), 9u);
  EXPECT_FALSE(tour->introductionView->swipeToExit);
  // Appearing again starts over at page one with a single introduction in the container.
  tour->introductionView->swipeForward();
  // Called by hand to stand for a return to the screen. The swipe before it moved off the first
  // page, so the page check below would fail if the old introduction were kept.
  tour->viewDidAppear(false);
  // A single subview shows that the earlier introduction was taken out and not just covered.
  EXPECT_EQ(tour->contentView->subviews().size(), 1u);
  EXPECT_EQ(tour->introductionView->currentPage(), 0);
  // The tour reports to the same service as Help, after Help's own events.
  EXPECT_EQ(events(UsageAnalytics::second()).back(), "quickTourView");
}

TEST_F(AboutTest, WhatsNewShowsOncePerVersion) {
  asNewInstallation();
  auto host = show(std::make_shared<HelpController>());
  EXPECT_TRUE(WhatsNewPresenter::presentWhatsNewFrom(*host));
  auto sheet = std::dynamic_pointer_cast<WhatsNewController>(presented());
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->content.version.text(), "1.16.45");
  sheet->primaryButton->tap();
  // The sheet's own button closes it, and the next call must then return false for the same
  // version.
  EXPECT_FALSE(presented());
  EXPECT_FALSE(WhatsNewPresenter::presentWhatsNewFrom(*host));

  // A store from an earlier run holds the version under any key of the store.
  UserDefaults::standardUserDefaults().removeObjectForKey("whatsnew.presented.1.16.45");
  // With the version's key gone the sheet counts as unseen, which shows that the memory lies in
  // the user defaults and not in the process.
  EXPECT_TRUE(WhatsNewPresenter::presentWhatsNewFrom(*host));
  host->dismissViewControllerAnimated(false);
  // Cleared again after the second showing, so the value under the other key is all that can stop
  // the third.
  UserDefaults::standardUserDefaults().removeObjectForKey("whatsnew.presented.1.16.45");
  UserDefaults::standardUserDefaults().setObject(Value("1.16.45"), "whatsnew.presented.old");
  EXPECT_FALSE(WhatsNewPresenter::presentWhatsNewFrom(*host));
}

TEST_F(AboutTest, MigrationNoticeTextsAndButtons) {
  auto host = show(std::make_shared<HelpController>());
  // Stored before the notice is presented, because the test is about what it makes of an empty
  // reason.
  UserDefaults::standardUserDefaults().setObject(Value(""), MigrationNoticePresenter::kReasonKey);
  MigrationNoticePresenter::presentMigrationNoticeFrom(*host);
  auto notice = std::dynamic_pointer_cast<MigrationNoticeHostingController>(presented());
  ASSERT_TRUE(notice);
  // The stack stands in the middle of the screen, as much room above it as below.
  notice->view()->layoutIfNeeded();
  // The symbol's top and the contact button's bottom serve as the ends of the stack. One point of
  // difference is allowed for rounding, and the minimum of 40 rules out a stack that merely fills
  // the screen.
  const double above = notice->symbolView->frame().minY();
  const double below = notice->view()->bounds().size.height - notice->contactButton->frame().maxY();
  EXPECT_GT(above, 40);
  EXPECT_NEAR(above, below, 1.0);
  EXPECT_GT(notice->headingLabel->frame().minY(), notice->symbolView->frame().maxY());
  EXPECT_EQ(notice->rootView.reason, "");  // a stored empty text is used as it is
  EXPECT_EQ(notice->rootView.contact, "If you need help moving your data, write to us.");
  notice->contactButton->tap();
  // The address opens the mail program with the subject filled in; its space is written as %20, as
  // a URL requires.
  EXPECT_EQ(ui::Application::sharedApplication().openedURLs().back(),
            std::string("mailto:") + AboutConfiguration::kSupportAddress +
                "?subject=Migration%20Support");
  EXPECT_EQ(events(UsageAnalytics::first()), std::vector<std::string>{"migration-notice-contact"});
  notice->closeButton->tap();
  EXPECT_FALSE(presented());
  // Closing logs nothing, so the contact event is still the only one.
  EXPECT_EQ(UsageAnalytics::first().events().size(), 1u);
}

TEST_F(AboutTest, SandboxRootListsThreeFoldersAndSkipsNothingThatExists) {
  auto browser = std::make_shared<SandboxFilesController>();
  show(browser);
  // The browser starts at a list of three folders of its own before any path is loaded.
  ASSERT_EQ(browser->contents.size(), 3u);
  EXPECT_EQ(browser->contents[2].name, "Container");
  writeFile(Home::documents() + "/a.txt", "x");
  fs::create_directories(Home::documents() + "/dir");
  auto items = SandboxFilesController::loadPath(Home::documents());
  // One file and one folder: both kinds are listed.
  EXPECT_EQ(items.size(), 2u);
  // A folder that does not exist gives an empty list and no exception.
  EXPECT_TRUE(SandboxFilesController::loadPath(Home::documents() + "/none").empty());
}

// --- Social posting settings ---

class TwitterTest : public AboutTest {
 protected:
  Ref<TwitterSettingsViewController> twitter;
  // Starts each test from a user whose settings come from an empty dictionary, with the Twitter
  // screen pushed above a Help screen. The screen below is needed because the settings are saved
  // when the Twitter screen is popped, and a root screen cannot be popped.
  void SetUp() override {
    AboutTest::SetUp();
    auto root = std::make_shared<HelpController>();
    show(root);
    Ref<User> u = UserService::sharedInstance().user();
    u->twitterSettings = std::make_shared<TwitterSettings>(Value(Value::Dictionary{}));
    UserService::sharedInstance().updateUser(u);
    // Showing Help has already logged its events, so they are dropped and the tests see those of
    // the Twitter screen alone.
    UsageAnalytics::second().clear();
    twitter = std::make_shared<TwitterSettingsViewController>();
    nav->pushViewController(twitter, false);
    twitter->tableView->ensureLoaded();
  }
  // The action is the row in the first section: 0 for the start message, 1 for the stop message.
  // Returns null if the tap led elsewhere.
  Ref<TwitterTemplateSettingsController> openTemplate(int action) {
    twitter->tableView->tapRow({0, action});
    auto screen =
        std::dynamic_pointer_cast<TwitterTemplateSettingsController>(nav->topViewController());
    if (screen) screen->tableView->ensureLoaded();
    return screen;
  }
  // The template screen's table must be loaded already, as openTemplate leaves it. Returns null
  // when no editor was pushed.
  Ref<TwitterMessageTemplateController> openEditor(TwitterTemplateSettingsController& screen) {
    screen.tableView->tapRow({1, 0});
    return std::dynamic_pointer_cast<TwitterMessageTemplateController>(nav->topViewController());
  }
  // Asks the user service again at each call, so it shows what was saved and not what a screen is
  // still editing.
  static Ref<TwitterSettings> stored() {
    return UserService::sharedInstance().user()->twitterSettings;
  }
};

TEST_F(TwitterTest, TemplatesAndSwitchesAreSavedInTheUserWhenTheScreenIsLeft) {
  // Taken before any edit, to prove at the end that the cancelled change left no trace.
  const std::string oldStop = stored()->twitterMessageTemplateStop;
  auto start = openTemplate(0);
  ASSERT_TRUE(start);
  auto sw =
      std::dynamic_pointer_cast<SwitchViewCell>(start->tableView->cellForRowAtIndexPath({0, 0}));
  // Turns on posting for the start message; the stop message's switch is left alone and is checked
  // as the counterpart.
  ASSERT_TRUE(sw && sw->switchControl->toggle());
  auto editor = openEditor(*start);
  ASSERT_TRUE(editor);
  editor->templateTextView->replaceText("%time% began %activity%");
  editor->onSave();
  // Saving returns to the same template screen that opened the editor.
  EXPECT_EQ(nav->topViewController(), start);
  // The template row shows the preview with a space before the time.
  EXPECT_EQ(text(start->tableView->cellForRowAtIndexPath({1, 0})).substr(0, 1), " ");
  EXPECT_FALSE(stored()->postOnStart);  // nothing saved before the Twitter screen goes
  nav->popViewControllerAnimated(false);

  auto stop = openTemplate(1);
  auto cancelled = openEditor(*stop);
  cancelled->templateTextView->replaceText("never saved");
  // The counterpart of onSave above: the typed text must be dropped even though the Twitter screen
  // is saved later.
  cancelled->onCancel();
  nav->popViewControllerAnimated(false);
  // The row already says "On" while the stored user does not, so the screens share a working copy
  // until the save.
  EXPECT_EQ(text(twitter->tableView->cellForRowAtIndexPath({0, 0}), true), "On");

  nav->popViewControllerAnimated(false);  // leaves the Twitter screen
  // Read again after the pop, since the earlier checks saw the state before the save.
  Ref<TwitterSettings> saved = stored();
  EXPECT_TRUE(saved->postOnStart);
  EXPECT_FALSE(saved->postOnStop);
  EXPECT_EQ(saved->twitterMessageTemplateStart, "%time% began %activity%");
  EXPECT_EQ(saved->twitterMessageTemplateStop, oldStop);
}

TEST_F(TwitterTest, EditorRestoresOnlyItsOwnDefaultAndUndoes) {
  // Row 1 is the stop message, so the default restored below has to be the stop one.
  auto editor = openEditor(*openTemplate(1));
  ASSERT_TRUE(editor);
  // Nothing is typed yet, so the shake leads straight to the question about the default.
  editor->motionShake();
  auto ask = std::dynamic_pointer_cast<ui::AlertController>(presented());
  ASSERT_TRUE(ask);
  EXPECT_EQ(ask->alertTitle, "Restore default template?");
  ask->answer("Cancel");

  const std::string before = editor->templateTextView->text;
  editor->templateTextView->replaceText("%comment%");
  // The preview puts sample text in place of the placeholder.
  EXPECT_EQ(editor->previewLabel->text, "War And Peace");
  // After an edit the same shake offers to undo the typing.
  editor->motionShake();
  ask = std::dynamic_pointer_cast<ui::AlertController>(presented());
  ASSERT_TRUE(ask && ask->answer("Undo Typing"));
  EXPECT_EQ(editor->templateTextView->text, before);

  // The undo has taken the edit back, so this shake asks about the default again.
  editor->motionShake();
  ask = std::dynamic_pointer_cast<ui::AlertController>(presented());
  ASSERT_TRUE(ask && ask->answer("Restore default template"));
  EXPECT_EQ(editor->templateTextView->text,
            editor->twitterSettings->twitterDefaultMessageTemplateStop);
  // Guards the check above: if the two defaults were equal, it could not tell which one was
  // restored.
  EXPECT_NE(editor->twitterSettings->twitterDefaultMessageTemplateStop,
            editor->twitterSettings->twitterDefaultMessageTemplateStart);
}

TEST_F(TwitterTest, SignInSetsTheAccountAndTheClientKitFlag) {
  EXPECT_EQ(text(twitter->tableView->cellForRowAtIndexPath({1, 2}), true), "Select account");
  // The kit asks for a user name only; cancelling, or a name with a blank, fails.
  auto signIn = [&](const std::string& typed, const std::string& button) {
    // Every attempt goes through the account row and a new alert. A failed ASSERT in here leaves
    // the lambda only, and the test goes on with the checks after the call.
    twitter->tableView->tapRow({1, 2});
    auto ask = std::dynamic_pointer_cast<ui::AlertController>(presented());
    ASSERT_TRUE(ask && ask->textFields().size() == 1u);
    EXPECT_EQ(ask->alertTitle, "Sign in to Twitter");
    ask->textFields()[0]->text = typed;
    ASSERT_TRUE(ask->answer(button));
  };
  signIn("reader", "Cancel");
  signIn("two words", "Sign in");
  // Cancelling and a name with a blank inside both count as failures, one event each.
  EXPECT_EQ(events(UsageAnalytics::second()),
            (std::vector<std::string>{"TwitterSignInFailure", "TwitterSignInFailure"}));
  EXPECT_EQ(text(twitter->tableView->cellForRowAtIndexPath({1, 2}), true), "Select account");
  // A failed attempt leaves no session behind, and the row above still invites to select an
  // account.
  EXPECT_FALSE(SocialClientKit::sharedInstance().sessionUserID);

  // Blanks around the name and the leading @ are removed, so "reader" is kept; a blank inside the
  // name, as tried before, is refused.
  signIn(" @reader ", "Sign in");
  EXPECT_EQ(SocialClientKit::sharedInstance().sessionUserID, "reader");
  EXPECT_EQ(text(twitter->tableView->cellForRowAtIndexPath({1, 2}), true), "reader");
  // This is the screen's working copy; the stored user is checked after the pop below, which saves
  // it.
  EXPECT_TRUE(twitter->twitterSettings->useTwitterSDK);
  EXPECT_EQ(events(UsageAnalytics::second()).back(), "TwitterSignInSuccess");
  nav->popViewControllerAnimated(false);
  EXPECT_EQ(stored()->twitterUserName, "reader");
  EXPECT_TRUE(stored()->useTwitterSDK);
}

}  // namespace
