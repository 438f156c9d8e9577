// The passcode lock at launch and on activation: the lock the settings screen turns on is the one
// asked for, the lock screen takes the right code and keeps the wrong one out, only one lock
// screen is up at a time, and a received backup is asked about only once the lock is passed.
#include <fstream>

#include "Classes/Service/Backup/BackupService.h"
#include "Classes/UI/More/Settings/PinLatch.h"
#include "Classes/UI/More/Settings/PinLatchKeychain.h"
#include "Classes/UI/More/Settings/PinLatchSettingsViewController.h"
#include "Classes/UI/More/Settings/PinLatchViewController.h"
#include "Classes/UI/More/About/WhatsNewPresenter.h"
#include "Classes/UI/More/About/WhatsNewVersionStore.h"
#include "app/wiring/ScreenWiring.h"
#include "platform/foundation/Home.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/NavigationController.h"
#include "tests/app/AppTestSupport.h"

namespace {

class PasscodeLaunchTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ScreenWiring::install();
    // The one-time what's-new sheet was seen on an earlier start.
    WhatsNewVersionStore::save(WhatsNewPresenter::content().version);
    ui::AlertController::clearHistory();
  }

  // The screen the tab bar presents, when it is a navigation controller (the lock screen's
  // wrapper) or anything else.
  Ref<ui::ViewController> presented() const {
    return delegate->tabBarController->presentedViewController();
  }
  // The lock screen on top of the tab bar, or null.
  Ref<PinLatchViewController> lockScreen() const {
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(presented());
    return nav ? std::dynamic_pointer_cast<PinLatchViewController>(nav->topViewController())
               : nullptr;
  }
  // Backgrounds and reopens the application, letting the main queue run.
  void reopen() {
    app().enterBackground();
    app().enterForeground();
    app().runUntilIdle();
  }
};

TEST_F(PasscodeLaunchTest, LockSetInSettingsIsAskedForOnActivationAndOnlyTheRightCodeOpensIt) {
  launch();
  EXPECT_EQ(presented(), nullptr);  // no lock yet

  // Turn the lock on the way a person does: More, Passcode Lock, Turn Passcode On.
  auto settings = std::make_shared<PinLatchSettingsViewController>();
  delegate->moreNavigationController->pushViewController(settings, false);
  settings->tableView->tapRow({0, 0});
  Ref<PinLatchViewController> setter = lockScreen();
  ASSERT_TRUE(setter);
  ASSERT_EQ(setter->mode, PinLatchViewController::kModeSet);
  setter->typeDigits("2580");
  setter->typeDigits("2580");
  ASSERT_EQ(presented(), nullptr);
  EXPECT_EQ(AppPasscodeLock::accountForKey("passcode_on"),
            PinLatchKeychain::accountForKey("passcode_on"));
  EXPECT_TRUE(delegate->passcodeLock.isPasscodeRequired());

  reopen();
  Ref<PinLatchViewController> lock = lockScreen();
  ASSERT_TRUE(lock);
  EXPECT_EQ(lock->mode, PinLatchViewController::kModeEnter);
  EXPECT_TRUE(lock->navigationItem().leftBarButtonItems.empty());  // no way around it
  EXPECT_EQ(presented()->modalPresentationStyle, ui::ModalPresentationStyle::FullScreen);
  EXPECT_TRUE(presented()->modalInPresentation);  // going back does not leave it either
  EXPECT_TRUE(delegate->isPasscodeScreenShown());

  // Activations while it is up do not stack a second lock screen.
  reopen();
  app().resignActive();
  app().becomeActive();
  app().runUntilIdle();
  EXPECT_EQ(lockScreen(), lock);
  EXPECT_EQ(presented()->presentedViewController(), nullptr);

  lock->typeDigits("1111");
  EXPECT_EQ(lockScreen(), lock);
  EXPECT_FALSE(lock->failedAttemptsLabel->hidden);
  EXPECT_EQ(PinLatch::sharedLock().failedAttempts(), 1);

  lock->typeDigits("2580");
  app().runUntilIdle();
  EXPECT_EQ(presented(), nullptr);
  EXPECT_FALSE(delegate->isPasscodeScreenShown());
  EXPECT_EQ(PinLatch::sharedLock().failedAttempts(), 0);

  // The next activation asks again.
  reopen();
  ASSERT_TRUE(lockScreen());
  EXPECT_NE(lockScreen(), lock);
}

TEST_F(PasscodeLaunchTest, ReceivedBackupIsAskedAboutOnlyAfterThePasscode) {
  launch();
  ASSERT_TRUE(PinLatch::sharedLock().setPasscode("4826"));
  const std::string file = Home::tmp() + "/received." + BackupService::kLegacyExtension;
  std::ofstream(file) << "<plist version=\"1.0\"><dict/></plist>";  // only files are received

  EXPECT_TRUE(open("file://" + file));
  ASSERT_EQ(delegate->receivedURL, file);
  reopen();
  Ref<PinLatchViewController> lock = lockScreen();
  ASSERT_TRUE(lock);
  EXPECT_TRUE(ui::AlertController::history().empty());

  lock->typeDigits("0000");  // wrong: still locked, nothing asked
  app().runUntilIdle();
  EXPECT_EQ(lockScreen(), lock);
  EXPECT_TRUE(ui::AlertController::history().empty());
  EXPECT_TRUE(delegate->receivedURL);

  lock->typeDigits("4826");
  app().runUntilIdle();
  // The question stands on the tab bar itself, not on the lock screen that has gone.
  auto* question = dynamic_cast<ui::AlertController*>(presented().get());
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(ui::AlertController::history().back().actions,
            (std::vector<std::string>{"Cancel", "Restore"}));
  EXPECT_FALSE(delegate->receivedURL);
  ASSERT_TRUE(question->answer("Cancel"));
  app().runUntilIdle();
  EXPECT_EQ(presented(), nullptr);

  // Unlocking again has nothing left to ask.
  reopen();
  ASSERT_TRUE(lockScreen());
  lockScreen()->typeDigits("4826");
  app().runUntilIdle();
  EXPECT_EQ(presented(), nullptr);
  EXPECT_EQ(ui::AlertController::history().size(), 1u);
}

TEST_F(PasscodeLaunchTest, FreshInstallationForgetsALeftOverLockAndALaterLaunchShowsIt) {
  // A lock left in the keychain by an earlier installation.
  ASSERT_TRUE(PinLatch::sharedLock().setPasscode("1357"));
  launch();
  EXPECT_FALSE(PinLatch::sharedLock().isPasscodeRequired());
  EXPECT_FALSE(PinLatchKeychain::getString(PinLatch::kPasscodeKey));
  EXPECT_EQ(presented(), nullptr);

  // Turned on since, it locks the next launch at once.
  ASSERT_TRUE(PinLatch::sharedLock().setPasscode("1357"));
  launch();
  ASSERT_TRUE(lockScreen());
  lockScreen()->typeDigits("1357");
  app().runUntilIdle();
  EXPECT_EQ(presented(), nullptr);
}

}  // namespace
