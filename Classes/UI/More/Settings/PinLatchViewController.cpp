#include "Classes/UI/More/Settings/PinLatchViewController.h"

#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/More/Settings/PinLatch.h"
#include "Classes/UI/More/Settings/SettingsTableController.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/NavigationController.h"

namespace {
bool allDigits(const std::string& text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}
}  // namespace

void PinLatchViewController::viewDidLoad() {
  static const char* kTitles[] = {"Enter Passcode", "Set Passcode", "Turn off Passcode",
                                  "Change Passcode"};
  setTitle(L(kTitles[mode <= kModeChange ? mode : 0]));
  AbstractViewController::viewDidLoad();
  tableView->separatorStyle = ui::TableViewSeparatorStyle::None;
  if (mode != kModeEnter)
    navigationItem().leftBarButtonItems =
        NavBarItemFactory::simpleButtonWithTitle(L("Cancel"), [this] { finish(); });

  auto makeField = [this] {
    // Out of sight but still able to take the keyboard.
    auto field = std::make_shared<ui::TextField>(ui::Rect(-10, -10, 1, 1));
    field->secureTextEntry = true;  // the boxes show dots; the digits are never shown
    field->keyboardType = ui::KeyboardType::NumberPad;
    // The screen applies every change itself, so the boxes and the field never disagree.
    field->shouldChangeCharacters = [this](ui::TextField& f, size_t location, size_t length,
                                           const std::string& replacement) {
      std::string text = f.text;
      if (location > text.size()) return false;
      text.replace(location, std::min(length, text.size() - location), replacement);
      if (!allDigits(text) || text.size() > size_t(PinLatch::kPasscodeLength)) return false;
      f.text = text;
      if (text.size() == size_t(PinLatch::kPasscodeLength)) vaildatePasscode(f);
      return false;
    };
    view()->addSubview(field);
    return field;
  };
  enterPasscodeTextField = makeField();
  setPasscodeTextField = makeField();
  confirmPasscodeTextField = makeField();
  promptLabel = std::make_shared<ui::Label>(ui::Rect(0, 28, view()->frame().width(), 30));
  promptLabel->textAlignment = ui::TextAlignment::Center;
  promptLabel->font = ui::Font::boldSystemFontOfSize(17);
  view()->addSubview(promptLabel);
  passcodeConfirmationWarningLabel =
      std::make_shared<ui::Label>(ui::Rect(0, 146, view()->frame().width(), 30));
  passcodeConfirmationWarningLabel->numberOfLines = 0;
  passcodeConfirmationWarningLabel->textAlignment = ui::TextAlignment::Center;
  passcodeConfirmationWarningLabel->font = ui::Font::systemFontOfSize(14);
  view()->addSubview(passcodeConfirmationWarningLabel);
  failedAttemptsLabel = std::make_shared<ui::Label>(ui::Rect(0, 150, view()->frame().width(), 24));
  failedAttemptsLabel->textAlignment = ui::TextAlignment::Center;
  failedAttemptsLabel->font = ui::Font::boldSystemFontOfSize(14);
  failedAttemptsLabel->textColor = ui::Color::whiteColor();
  failedAttemptsLabel->hidden = true;
  view()->addSubview(failedAttemptsLabel);
}

void PinLatchViewController::viewWillAppear(bool animated) {
  AbstractViewController::viewWillAppear(animated);
  PinLatch& lock = PinLatch::sharedLock();
  passcodeLockOn = lock.isPasscodeRequired();
  eraseData = lock.eraseOption && lock.isEraseDataOn();
  failedAttemptsCount = lock.failedAttempts();
  moveToPanel(0);
}

std::vector<PinLatchViewController::Panel> PinLatchViewController::panels() const {
  switch (mode) {
    case kModeSet:
      return {kPanelSet, kPanelConfirm};
    case kModeChange:
      return {kPanelEnter, kPanelSet, kPanelConfirm};
    default:
      return {kPanelEnter};
  }
}

ui::TextField& PinLatchViewController::fieldFor(Panel p) const {
  return p == kPanelEnter ? *enterPasscodeTextField
         : p == kPanelSet ? *setPasscodeTextField
                          : *confirmPasscodeTextField;
}

std::vector<std::string> PinLatchViewController::boxes() const {
  const size_t typed = fieldFor(panel()).text.size();
  std::vector<std::string> out;
  for (size_t i = 0; i < size_t(PinLatch::kPasscodeLength); ++i)
    out.push_back(i < typed ? "box_filled.png" : "box_empty.png");
  return out;
}

std::string PinLatchViewController::prompt() const {
  const Panel p = panel();
  if (mode == kModeSet) return L(p == kPanelSet ? "Enter a passcode" : "Re-enter your passcode");
  if (mode == kModeChange) {
    if (p == kPanelEnter) return L("Enter your old passcode");
    return L(p == kPanelSet ? "Enter your new passcode" : "Re-enter your new passcode");
  }
  return L("Enter your passcode");
}

void PinLatchViewController::typeDigits(const std::string& digits) {
  ui::TextField& field = fieldFor(panel());
  for (char c : digits) field.typeText(std::string(1, c));
}

void PinLatchViewController::moveToPanel(unsigned index) {
  if (index >= panels().size()) return;
  // The keyboard passes from the old panel's field to the new one.
  fieldFor(panel()).resignFirstResponder();
  currentPanel = index;
  fieldFor(panel()).text.clear();
  fieldFor(panel()).becomeFirstResponder();
  promptLabel->text = prompt();
}

void PinLatchViewController::finish() {
  // The screen is shown inside its own navigation controller: that is what goes.
  ui::ViewController* shown = navigationController();
  (shown ? shown : this)->dismissViewControllerAnimated(true);
}

void PinLatchViewController::failedAttempt() {
  PinLatch& lock = PinLatch::sharedLock();
  enterPasscodeTextField->text.clear();
  failedAttemptsCount = lock.failedAttempts();
  if (failedAttemptsCount <= 0) return;
  failedAttemptsLabel->text = failedAttemptsCount == 1
                                  ? L("1 Failed Passcode Attempt")
                                  : SettingsTableController::formatNumber(
                                        L("%d Failed Passcode Attempts"), failedAttemptsCount);
  const double wait = lock.lockoutRemaining();
  if (wait > 0)
    failedAttemptsLabel->text += " " + SettingsTableController::formatNumber(
                                           L("Try again in %d seconds"), (long long)(wait + 0.5));
  failedAttemptsLabel->hidden = false;
  if (failedAttemptsCount == int(lock.attemptsAllowed) && delegate) {
    if (eraseData)
      delegate->shouldEraseApplicationData(*this);
    else
      delegate->didPasscodeEnteredIncorrectly(*this);
  }
}

void PinLatchViewController::vaildatePasscode(ui::TextField& field) {
  PinLatch& lock = PinLatch::sharedLock();
  const std::string text = field.text;
  const Panel p = &field == enterPasscodeTextField.get() ? kPanelEnter
                  : &field == setPasscodeTextField.get() ? kPanelSet
                                                         : kPanelConfirm;
  if (p == kPanelEnter) {
    if (!lock.checkPasscode(text)) {
      failedAttempt();
      return;
    }
    failedAttemptsLabel->hidden = true;
    if (mode == kModeEnter) {
      if (delegate) delegate->didPasscodeEnteredCorrectly(*this);
      finish();
    } else if (mode == kModeTurnOff) {
      lock.turnOff();
      if (delegate) delegate->didSettingsChanged(*this);
      finish();
    } else {
      moveToPanel(currentPanel + 1);
    }
    return;
  }
  if (p == kPanelSet) {
    if (mode == kModeChange && lock.matchesStoredPasscode(text)) {
      field.text.clear();
      passcodeConfirmationWarningLabel->text =
          L("Enter a different passcode. You cannot re-use the same passcode.");
      passcodeConfirmationWarningLabel->setFrame(
          ui::Rect(0, 132, passcodeConfirmationWarningLabel->frame().width(), 60));
      return;
    }
    passcodeConfirmationWarningLabel->text = "";
    passcodeConfirmationWarningLabel->setFrame(
        ui::Rect(0, 146, passcodeConfirmationWarningLabel->frame().width(), 30));
    moveToPanel(currentPanel + 1);  // the set field keeps its digits for the confirmation
    return;
  }
  if (text == setPasscodeTextField->text) {
    if (!lock.setPasscode(text)) {
      showAlertTitle(L("Error"), L("The passcode could not be saved"));
      return;
    }
    if (delegate) delegate->didSettingsChanged(*this);
    finish();
    return;
  }
  setPasscodeTextField->text.clear();
  confirmPasscodeTextField->text.clear();
  passcodeConfirmationWarningLabel->text = L("Passcodes did not match. Try again.");
  moveToPanel(currentPanel - 1);
}
