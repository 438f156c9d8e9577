// The passcode lock: the passcode is kept only as a salted hash, wrong entries are refused and
// counted across screens, and the entry screen's modes set, change and turn off the lock.
#include <fstream>
#include <sstream>

#include "Classes/UI/More/Settings/PinLatch.h"
#include "Classes/UI/More/Settings/PinLatchKeychain.h"
#include "Classes/UI/More/Settings/PinLatchSettingsViewController.h"
#include "Classes/UI/More/Settings/PinLatchViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Keychain.h"
#include "tests/more/MoreTestSupport.h"

namespace {

// Reads the raw bytes of the whole store, so the search below also covers what the keychain calls
// would not return. A file that cannot be opened gives an empty string.
std::string keychainFile() {
  std::ifstream in(Keychain::path(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(MoreTest, PasscodeIsStoredOnlyAsAHashAndVerified) {
  PinLatch& lock = PinLatch::sharedLock();
  lock.setDefaultSettings();
  EXPECT_FALSE(lock.isPasscodeRequired());
  // Off is stored as the text "NO", not as an absent entry.
  EXPECT_EQ(PinLatchKeychain::getString(PinLatch::kPasscodeOnKey), "NO");

  // Empty, three digits, five digits, and four characters with a letter: together they pin the
  // rule to exactly four digits. A refused passcode must not switch the lock on either.
  for (const std::string bad : {"", "123", "12345", "12a4"}) EXPECT_FALSE(lock.setPasscode(bad));
  EXPECT_FALSE(lock.isPasscodeRequired());

  ASSERT_TRUE(lock.setPasscode("7391"));
  EXPECT_TRUE(lock.isPasscodeRequired());
  const auto stored = PinLatchKeychain::getString(PinLatch::kPasscodeKey);
  // Stops here on an absent value, since the next line dereferences it.
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->find("7391"), std::string::npos);
  EXPECT_EQ(keychainFile().find("7391"), std::string::npos);

  // A wrong entry raises the count to 1 and the right one brings it back to 0, so failures do not
  // add up across successful entries.
  EXPECT_FALSE(lock.checkPasscode("1111"));
  EXPECT_EQ(lock.failedAttempts(), 1);
  EXPECT_TRUE(lock.checkPasscode("7391"));
  EXPECT_EQ(lock.failedAttempts(), 0);

  // A fresh installation turns the lock off and forgets the passcode.
  lock.clean();
  EXPECT_FALSE(lock.isPasscodeRequired());
  EXPECT_FALSE(PinLatchKeychain::getString(PinLatch::kPasscodeKey));
  // With no passcode stored the check answers false, even for the one that used to be right.
  EXPECT_FALSE(lock.checkPasscode("7391"));
}

TEST_F(MoreTest, RepeatedWrongEntriesWaitGrowingDelaysInsteadOfLockingForGood) {
  PinLatch& lock = PinLatch::sharedLock();
  ASSERT_TRUE(lock.setPasscode("2468"));
  // The fifth failure is the one that starts a wait.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(lock.checkPasscode("0000"));
  EXPECT_EQ(lock.failedAttempts(), 5);
  EXPECT_GT(lock.lockoutRemaining(), 0);
  EXPECT_FALSE(lock.checkPasscode("2468"));  // refused during the wait, not counted
  EXPECT_EQ(lock.failedAttempts(), 5);
  // One second more than the 30 that the lock screen announces after five failures.
  Clock::advance(31);
  EXPECT_TRUE(lock.checkPasscode("2468"));
  // The wait grows with the count: 30 seconds after five failures, 60 after six, and one hour by
  // the fortieth.
  EXPECT_EQ(PinLatch::delayAfterFailures(6), 60);
  EXPECT_EQ(PinLatch::delayAfterFailures(40), 3600);
}

// Counts the callbacks by kind, so a test can tell a report that came once from one that came for
// each entry.
class RecordingDelegate : public PinLatchViewControllerDelegate {
 public:
  int correct = 0, incorrect = 0, changed = 0;
  void didPasscodeEnteredCorrectly(PinLatchViewController&) override { ++correct; }
  void didPasscodeEnteredIncorrectly(PinLatchViewController&) override { ++incorrect; }
  void didSettingsChanged(PinLatchViewController&) override { ++changed; }
};

TEST_F(MoreTest, EntryScreenSetsChangesAndTurnsOffTheLock) {
  PinLatch::sharedLock().setDefaultSettings();
  auto settings = show(std::make_shared<PinLatchSettingsViewController>());
  // Looks the entry screen up afresh on each call, because it is presented and dismissed several
  // times below. Null means that nothing is presented, which is how the test sees that the screen
  // closed itself.
  auto entry = [&]() -> Ref<PinLatchViewController> {
    auto presented =
        std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
    return presented
               ? std::dynamic_pointer_cast<PinLatchViewController>(presented->topViewController())
               : nullptr;
  };
  // Change Passcode does nothing while the lock is off.
  settings->tableView->tapRow({1, 0});
  EXPECT_EQ(entry(), nullptr);

  // The same row serves both ways: it opens the screen in set mode while the lock is off and in
  // turn-off mode while it is on.
  settings->tableView->tapRow({0, 0});  // Turn Passcode On
  ASSERT_TRUE(entry());
  EXPECT_EQ(entry()->mode, PinLatchViewController::kModeSet);
  // The fourth digit completes an entry by itself; no button is pressed to move on to the
  // confirmation.
  entry()->typeDigits("1357");
  EXPECT_EQ(entry()->prompt(), "Re-enter your passcode");
  entry()->typeDigits("1350");  // no match: back to the set panel, both emptied
  EXPECT_EQ(entry()->panel(), PinLatchViewController::kPanelSet);
  EXPECT_EQ(entry()->passcodeConfirmationWarningLabel->text, "Passcodes did not match. Try again.");
  EXPECT_EQ(entry()->boxes(), std::vector<std::string>(4, "box_empty.png"));
  // Typed in two halves to look at the boxes midway: after "13" the second box is filled, and "57"
  // then completes 1357.
  entry()->typeDigits("13");
  EXPECT_EQ(entry()->boxes()[1], "box_filled.png");
  entry()->typeDigits("57");
  entry()->typeDigits("1357");
  EXPECT_EQ(entry(), nullptr);  // dismissed
  EXPECT_TRUE(PinLatch::sharedLock().isPasscodeRequired());

  settings->tableView->tapRow({1, 0});  // Change Passcode
  ASSERT_TRUE(entry());
  // While changing, the first entry proves the current passcode and the second proposes the new
  // one, so 1357 passes the first time and is refused the second.
  entry()->typeDigits("1357");
  entry()->typeDigits("1357");  // the same as the old one
  EXPECT_EQ(entry()->panel(), PinLatchViewController::kPanelSet);
  EXPECT_EQ(entry()->passcodeConfirmationWarningLabel->text,
            "Enter a different passcode. You cannot re-use the same passcode.");
  // After the refusal the screen is still at the new passcode; the old one need not be typed
  // again.
  entry()->typeDigits("8642");
  entry()->typeDigits("8642");
  EXPECT_EQ(entry(), nullptr);
  // Shows that 8642 was really stored. As a correct entry it also leaves the failure count at 0,
  // which the "1 Failed" text below relies on.
  EXPECT_TRUE(PinLatch::sharedLock().checkPasscode("8642"));

  settings->tableView->tapRow({0, 0});  // Turn Passcode Off
  ASSERT_TRUE(entry());
  EXPECT_EQ(entry()->mode, PinLatchViewController::kModeTurnOff);
  // The replaced passcode no longer opens anything, and the text uses the singular for one
  // failure.
  entry()->typeDigits("1357");
  EXPECT_EQ(entry()->failedAttemptsLabel->text, "1 Failed Passcode Attempt");
  EXPECT_FALSE(entry()->failedAttemptsLabel->hidden);
  entry()->typeDigits("8642");
  EXPECT_EQ(entry(), nullptr);
  EXPECT_FALSE(PinLatch::sharedLock().isPasscodeRequired());
  // Turning the lock off removes the stored hash as well as the flag.
  EXPECT_FALSE(PinLatchKeychain::getString(PinLatch::kPasscodeKey));
}

TEST_F(MoreTest, LockScreenReportsTheFifthFailureAndACorrectEntry) {
  ASSERT_TRUE(PinLatch::sharedLock().setPasscode("4321"));
  RecordingDelegate delegate;
  auto screen = std::make_shared<PinLatchViewController>();
  screen->delegate = &delegate;
  // The settings screen serves as the base to present from: show() has to come first because it
  // creates nav.
  auto root = show(std::make_shared<PinLatchSettingsViewController>());
  nav->presentViewController(std::make_shared<ui::NavigationController>(screen), false);
  // Four digits make one complete attempt, so this is five failures and not twenty.
  for (int i = 0; i < 5; ++i) screen->typeDigits("0000");
  // Two sentences, each on its own line.
  EXPECT_EQ(screen->failedAttemptsLabel->text, "5 Failed Passcode Attempts\nTry again in 30 seconds");
  // Five wrong entries but one call: the delegate hears of the fifth failure, not of the four
  // before it.
  EXPECT_EQ(delegate.incorrect, 1);
  Clock::advance(31);
  // Typing counts again once the wait is over, and the correct entry is reported once.
  screen->typeDigits("4321");
  EXPECT_EQ(delegate.correct, 1);
}

}  // namespace
