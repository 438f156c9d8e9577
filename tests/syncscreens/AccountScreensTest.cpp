// Sign-up checks before anything is sent, and the account details' notification switch (also
// through the application).
#include "Classes/Model/User.h"
#include "Classes/UI/Common/SwitchViewCell.h"
#include "Classes/UI/More/Sync/SignUpController.h"
#include "Classes/UI/More/Sync/SyncInfoDetailsController.h"
#include "tests/support/BinaryRun.h"
#include "tests/syncscreens/SyncScreenTestSupport.h"

class AccountScreensTest : public SyncScreenTest {};

TEST_F(AccountScreensTest, SignUpRefusesBadInputBeforeSending) {
  startServer();
  auto signUp = std::make_shared<SignUpController>();
  show(signUp);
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
  signUp->acceptPrivacyPolicy->switchControl->setOn(true);
  tap("Go");
  waitFor([&] { return server->state("new@example.com")["exists"].get<bool>(); });
  EXPECT_EQ(server->state("new@example.com")["notify"], false);
}

TEST_F(AccountScreensTest, ARefusedNotificationChangeMovesTheSwitchBack) {
  startServer();
  User::storeAccount(kEmail, kPassword);
  auto details = std::make_shared<SyncInfoDetailsController>();
  show(details);
  server->fault({{"path", "oauth/api/user/subscribe"}, {"status", 500}, {"body", "down"}});
  auto cell = std::dynamic_pointer_cast<SwitchViewCell>(
      details->tableView->cellForRowAtIndexPath(ui::IndexPath{0, 2}));
  ASSERT_TRUE(cell);
  ASSERT_FALSE(cell->switchControl->isOn());
  ASSERT_TRUE(cell->switchControl->toggle());
  waitFor([] { return !ui::AlertController::history().empty(); });
  EXPECT_EQ(lastAlert(), "Error while updating notification settings / Please contact support");
  EXPECT_FALSE(cell->switchControl->isOn());
  EXPECT_FALSE(UserService::sharedInstance().user()->notifyByEmail);
}

// Through the application: a confirmed change of the e-mail notifications is what the switch
// shows after the Account screen is opened again and after a restart, until it is changed back.
TEST_F(AccountScreensTest, AConfirmedNotificationChangeIsRememberedAcrossReloadsAndRestarts) {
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
  const std::string open = "tab 5\ntap Synchronization\ntap #2\n";
  BinaryRun first = runBinary(home(), "app/zentrel", "",
                              open + "toggle #5\nsleep 2\nshow\nalert Close\n" +
                                  "back\ntap #2\nshow\nquit\n",
                              env);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find("Notification settings updated"), std::string::npos) << first.out;
  EXPECT_EQ(server->state(kEmail)["notify"], true);
  const auto reopened = first.out.rfind("Email notifications:");
  ASSERT_NE(reopened, std::string::npos) << first.out;
  EXPECT_EQ(first.out.substr(reopened, 23), "Email notifications: on") << first.out;

  BinaryRun again = runBinary(home(), "app/zentrel", "", open + "show\ntoggle #5\nsleep 2\n" +
                                                         "alert Close\nquit\n", env);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("Email notifications: on"), std::string::npos) << again.out;
  EXPECT_EQ(server->state(kEmail)["notify"], false);

  BinaryRun last = runBinary(home(), "app/zentrel", "", open + "show\nquit\n", env);
  EXPECT_NE(last.out.find("Email notifications: off"), std::string::npos) << last.out;
}
