// The passcode entry screen in one of four modes: 0 enter the passcode (the lock screen), 1 set a
// new one, 2 turn the lock off, 3 change it. Each mode uses panels in order (enter, set,
// confirm), one hidden number-pad field each; four boxes fill as digits are typed and the fourth
// digit validates at once. Wrong entries are counted by the lock (across screens and launches);
// from the fifth on the lock makes the next entry wait. The delegate must outlive the screen.
// Main thread only.
#pragma once
#include <string>
#include <vector>

#include "Classes/UI/Common/AbstractViewController.h"
#include "Classes/UI/More/Settings/PinLatchViewControllerDelegate.h"
#include "platform/foundation/Timer.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/TextField.h"

class PinLatchViewController : public AbstractViewController {
 public:
  enum Mode : unsigned { kModeEnter = 0, kModeSet = 1, kModeTurnOff = 2, kModeChange = 3 };
  enum Panel { kPanelEnter, kPanelSet, kPanelConfirm };

  std::string kind() const override { return "PinLatchViewController"; }

  unsigned mode = kModeEnter;
  PinLatchViewControllerDelegate* delegate = nullptr;
  bool passcodeLockOn = false;
  bool eraseData = false;
  int failedAttemptsCount = 0;
  unsigned currentPanel = 0;

  Ref<ui::TextField> enterPasscodeTextField, setPasscodeTextField, confirmPasscodeTextField;
  Ref<ui::Label> promptLabel;
  Ref<ui::Label> failedAttemptsLabel;
  // The red banner the failed-attempts label sits on; hidden until a wrong entry.
  Ref<ui::View> failedAttemptsBanner;
  // The four digit boxes of the panel on show, left to right.
  std::vector<Ref<ui::ImageView>> boxViews;
  Ref<ui::Label> passcodeConfirmationWarningLabel;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  ~PinLatchViewController() override;

  // The panels of the mode, in order.
  std::vector<Panel> panels() const;
  Panel panel() const { return panels()[currentPanel]; }
  // "box_filled.png" for each typed digit of the current panel, "box_empty.png" for the rest.
  std::vector<std::string> boxes() const;
  std::string prompt() const;
  // The person types digits into the current panel.
  void typeDigits(const std::string& digits);

  void vaildatePasscode(ui::TextField& field);

 private:
  ui::TextField& fieldFor(Panel panel) const;
  void moveToPanel(unsigned index);
  void failedAttempt();
  // Writes the count and, while the lock makes the next entry wait, the seconds left into the
  // banner, sizes it to the text and keeps it counting down once a second.
  void showFailedAttempts();
  void updateBoxes();
  void finish();

  Ref<Timer> countdown_;
};
