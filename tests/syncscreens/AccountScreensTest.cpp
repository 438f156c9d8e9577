// Sign-up checks before anything is sent, and the account details' notification switch.
#include "Classes/Model/User.h"
#include "Classes/UI/Common/SwitchViewCell.h"
#include "Classes/UI/More/Sync/SignUpController.h"
#include "Classes/UI/More/Sync/SyncInfoDetailsController.h"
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
