// Sign-up checks before anything is sent, and the account details' notification switch (also
// through the application).
#include "Classes/Model/User.h"
#include "Classes/UI/Common/SwitchViewCell.h"
#include "Classes/Service/Sync/SyncService.h"
#include "Classes/UI/More/Sync/SignUpController.h"
#include "Classes/UI/More/Sync/SyncInfoCell.h"
#include "Classes/UI/More/Sync/SyncInfoDetailsController.h"
#include "platform/uikit/Keyboard.h"
#include "tests/support/BinaryRun.h"
#include "tests/syncscreens/SyncScreenTestSupport.h"

class AccountScreensTest : public SyncScreenTest {};

TEST_F(AccountScreensTest, SignUpRefusesBadInputBeforeSending) {
  // The server runs although nothing should reach it, so that its request log can prove that at
  // the end of the table.
  startServer();
  auto signUp = std::make_shared<SignUpController>();
  show(signUp);
  // Each row breaks one rule and meets the others, so the message tells which check refused it.
  // Length is counted in characters: three are too few, and the four used in the other rows are
  // enough.
  struct Case {
    std::string email, password, repeat;
    bool accept;
    std::string message;
  } cases[] = {
      {"ann@example.con", "abcd", "abcd", true, "Invalid email"},
      {"ann@example.museum", "abcd", "abcd", true, "Invalid email"},
      {"ann@example.c", "abcd", "abcd", true, "Invalid email"},
      {"new@example.com", "abc", "abc", true, "Password too short"},
      {"new@example.com", "日本", "日本", true, "Password too short"},  // 6 bytes, 2 characters
      {"new@example.com", "abcd", "abce", true, "Password and Repeat Password do not match"},
      {"new@example.com", "abcd", "abcd", false,
       "You must accept privacy policy to continue registration"},
  };
  // One controller serves all rows, so every field and the switch are set again each time, and the
  // alert is closed before the next row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.email + " " + c.password);
    signUp->emailCell->nameValueField->replaceText(c.email);
    signUp->passwordCell->nameValueField->replaceText(c.password);
    signUp->repeatPasswordCell->nameValueField->replaceText(c.repeat);
    signUp->acceptPrivacyPolicy->switchControl->setOn(c.accept);
    tap("Go");
    EXPECT_EQ(lastAlert(), "Error / " + c.message);
    tap("Ok");
  }
  EXPECT_TRUE(server->requests().empty());

  // A four-character password passes; the account is created without the news subscription.
  signUp->emailCell->nameValueField->replaceText("new@example.com");
  signUp->passwordCell->nameValueField->replaceText("abcd");
  signUp->repeatPasswordCell->nameValueField->replaceText("abcd");
  // The last row of the table left the switch off, so it has to be turned on again for this
  // sign-up to pass.
  signUp->acceptPrivacyPolicy->switchControl->setOn(true);
  tap("Go");
  // The account appears on the server some time after the tap, so its notify value is read only
  // once it exists.
  waitFor([&] { return server->state("new@example.com")["exists"].get<bool>(); });
  EXPECT_EQ(server->state("new@example.com")["notify"], false);
}

TEST_F(AccountScreensTest, SignUpsReturnKeyReadsNextThenJoinAsItWalksTheFields) {
  auto signUp = std::make_shared<SignUpController>();
  show(signUp);
  // The e-mail field has the keyboard when the screen opens; Return walks on to the next field.
  for (const char* expected : {"Next", "Next", "Join"}) {
    // The title is read before the key is pressed, because pressing moves the keyboard on to the
    // next field.
    EXPECT_EQ(ui::Keyboard::returnKeyTitle(), expected);
    ui::Keyboard::pressReturn();
  }
  EXPECT_EQ(ui::Keyboard::editedView(), nullptr);  // the last one closes the keyboard and sends
}

// The account row's status keeps its 11 points on a narrow phone: the longest takes a second
// line, and the row grows to hold it.
TEST_F(AccountScreensTest, TheSyncStatusKeepsItsSizeOnASecondLineWhereItNeedsOne) {
  auto info = std::make_shared<SyncInfo>();
  info->lastSyncTime = Date(1'800'000'000);
  // The conflicts status needs two lines at 320 points but fits on one at 768, while the success
  // status fits on one even at 320.
  struct Case {
    int32_t status;
    double width;
    size_t lines;
  } cases[] = {{LastSyncStatusConflicts, 320, 2}, {LastSyncStatusSuccess, 320, 1},
               {LastSyncStatusConflicts, 768, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " at " + std::to_string(int(c.width)));
    info->lastSyncStatus = c.status;
    const double height = SyncInfoCell::heightForSyncInfo(info, c.width);
    // A one-line row is at most 62 points high; only a status that wraps may make it taller.
    EXPECT_EQ(height > 62, c.lines > 1) << height;
    SyncInfoCell cell;
    // The cell gets exactly the height computed above, so the height calculation and the real
    // layout are checked against each other.
    cell.setFrame(ui::Rect(0, 0, c.width, height));
    cell.setupWithSyncInfo(info);
    cell.layoutIfNeeded();
    const ui::Label& status = *cell.syncStatus;
    // Fitting the text to the frame it got from the layout shows what is really drawn: the font
    // must not have shrunk, nor the text been cut. The label's frame is meaningful only after
    // layoutIfNeeded.
    const ui::FittedText shown = status.fitted(status.frame().size);
    EXPECT_EQ(shown.font.pointSize(), 11);
    EXPECT_EQ(shown.lines.size(), c.lines);
    EXPECT_FALSE(shown.cut);
    // The label's bottom edge is converted to the cell's coordinates, since the label may sit
    // inside another view.
    EXPECT_LE(status.convertRect(status.bounds(), &cell).maxY(), height);
  }
}

TEST_F(AccountScreensTest, ARefusedNotificationChangeMovesTheSwitchBack) {
  startServer();
  User::storeAccount(kEmail, kPassword);
  auto details = std::make_shared<SyncInfoDetailsController>();
  show(details);
  // From here on the subscribe request is answered with status 500, which makes the change below
  // fail.
  server->fault({{"path", "oauth/api/user/subscribe"}, {"status", 500}, {"body", "down"}});
  auto cell = std::dynamic_pointer_cast<SwitchViewCell>(
      details->tableView->cellForRowAtIndexPath(ui::IndexPath{0, 2}));
  ASSERT_TRUE(cell);
  ASSERT_FALSE(cell->switchControl->isOn());
  // The toggle succeeds locally first; the switch goes back only when the refusal arrives, so the
  // test waits for the alert before looking at it.
  ASSERT_TRUE(cell->switchControl->toggle());
  waitFor([] { return !ui::AlertController::history().empty(); });
  EXPECT_EQ(lastAlert(), "Error while updating notification settings / Please contact support");
  EXPECT_FALSE(cell->switchControl->isOn());
  // The user model must keep the old value as well, not just the switch.
  EXPECT_FALSE(UserService::sharedInstance().user()->notifyByEmail);
}

// Through the application: a confirmed change of the e-mail notifications is what the switch
// shows after the Account screen is opened again and after a restart, until it is changed back.
TEST_F(AccountScreensTest, AConfirmedNotificationChangeIsRememberedAcrossReloadsAndRestarts) {
  // Each runBinary call below starts a new process on the same home, so a setting can outlive a
  // run only through what is stored there or on the server.
  startServer();
  const std::vector<std::pair<std::string, std::string>> env = {
      {"ZENTREL_SYNC_SERVER", server->baseAddress()}};
  // Signed in through the application.
  ASSERT_EQ(runBinary(home(), "app/zentrel", "",
                      std::string("tap Continue\ntab 5\ntap Synchronization\ntap Sign in\n") +
                          "type #3 " + kEmail + "\ntype #5 " + kPassword + "\ntap #6\nsleep 4\n" +
                          "quit\n",
                      env)
                .status,
            0);
  // Common start of the later scripts, leading to the account details. It has no "tap Continue",
  // which only the first run on this home needs.
  const std::string open = "tab 5\ntap Synchronization\ntap #2\n";
  BinaryRun first = runBinary(home(), "app/zentrel", "",
                              open + "toggle #5\nsleep 2\nshow\nalert Close\n" +
                                  "back\ntap #2\nshow\nquit\n",
                              env);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find("Notification settings updated"), std::string::npos) << first.out;
  EXPECT_EQ(server->state(kEmail)["notify"], true);
  // The script prints the screen twice, before and after going back and reopening it. rfind picks
  // the later print, and 23 is the length of "Email notifications: on".
  const auto reopened = first.out.rfind("Email notifications:");
  ASSERT_NE(reopened, std::string::npos) << first.out;
  EXPECT_EQ(first.out.substr(reopened, 23), "Email notifications: on") << first.out;

  // The screen is shown before the toggle, so the "on" found in this output is the value that
  // survived the restart. The toggle then switches it off for the last run.
  BinaryRun again = runBinary(home(), "app/zentrel", "", open + "show\ntoggle #5\nsleep 2\n" +
                                                         "alert Close\nquit\n", env);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("Email notifications: on"), std::string::npos) << again.out;
  EXPECT_EQ(server->state(kEmail)["notify"], false);

  // A third start confirms that switching off is remembered just as switching on was.
  BinaryRun last = runBinary(home(), "app/zentrel", "", open + "show\nquit\n", env);
  EXPECT_NE(last.out.find("Email notifications: off"), std::string::npos) << last.out;
}
