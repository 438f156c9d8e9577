/*
 * Runs passcode entry as a small state machine: the mode fixes a list of panels and currentPanel
 * is the position in it. Each keystroke goes through the field's change handler, which updates the
 * text and the boxes and, at the fourth digit, calls vaildatePasscode. That asks the shared lock
 * and then moves to another panel, shows the failure banner, or tells the delegate and closes.
 * Counting and waiting belong to the lock; this screen displays them and re-reads them after each
 * failure. The views are made in viewDidLoad, which must run before any panel is used.
 */
#include "Classes/UI/More/Settings/PinLatchViewController.h"

#include <cmath>

#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "Classes/UI/More/Settings/PinLatch.h"
#include "Classes/UI/More/Settings/SettingsTableController.h"
#include "platform/foundation/Localization.h"
#include "platform/graphics/Canvas.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/NavigationController.h"

namespace {
// Empty text passes, which lets the last remaining digit be deleted.
bool allDigits(const std::string& text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The failed-attempts banner: a red vertical gradient inside its rounded border.
class FailureBanner : public ui::View {
 public:
  using View::View;
  void drawRect(ui::Canvas& canvas, ui::Rect rect) override {
    // The clip would cut off later drawing on the same canvas, so it is kept between save and
    // restore.
    canvas.save();
    canvas.beginPath();
    canvas.addRoundedRect(rect, cornerRadius);
    canvas.clip();
    canvas.drawLinearGradient({ui::Color::colorWithRed(0.7, 0.05, 0.05),
                               ui::Color::colorWithRed(0.8, 0.2, 0.2)},
                              {}, ui::Point{0, rect.minY()}, ui::Point{0, rect.maxY()});
    canvas.restore();
  }
};

const ui::Color kPromptColor = ui::Color::colorWithRed(0.3, 0.3, 0.4);
// The step of 71 is the box width of 61 plus a gap of 10.
constexpr double kBoxWidth = 61, kBoxHeight = 53, kBoxStep = 71, kBoxesTop = 74;
constexpr double kBannerTop = 150;
}  // namespace

PinLatchViewController::~PinLatchViewController() {
  // The timer's callback holds a bare this, so it must not fire once the screen is gone.
  if (countdown_) countdown_->invalidate();
}

void PinLatchViewController::viewDidLoad() {
  static const char* kTitles[] = {"Enter Passcode", "Set Passcode", "Turn off Passcode",
                                  "Change Passcode"};
  // A mode above kModeChange gets the first title, in line with panels(), which treats it as plain
  // entry.
  setTitle(L(kTitles[mode <= kModeChange ? mode : 0]));
  AbstractViewController::viewDidLoad();
  tableView->separatorStyle = ui::TableViewSeparatorStyle::None;
  // The lock screen gets no Cancel button, so it cannot be closed from the bar without the
  // passcode.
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
      // std::string::replace throws when the position lies past the end, so such a change is
      // refused first; the length is then cut to what is left.
      if (location > text.size()) return false;
      text.replace(location, std::min(length, text.size() - location), replacement);
      // A change is taken whole or not at all: pasting "12345" leaves the field as it was.
      if (!allDigits(text) || text.size() > size_t(PinLatch::kPasscodeLength)) return false;
      f.text = text;
      updateBoxes();
      // The boxes are drawn before validation so the fourth one fills, and again after it because
      // validation may have cleared the field or moved to another panel.
      if (text.size() == size_t(PinLatch::kPasscodeLength)) vaildatePasscode(f);
      updateBoxes();
      // False goes back even for an accepted change, because the text has already been set above
      // and must not be applied twice.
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
  promptLabel->textColor = kPromptColor;
  promptLabel->shadowColor = ui::Color::whiteColor();
  promptLabel->shadowOffset = ui::Size{0, 1};
  view()->addSubview(promptLabel);
  // Four boxes in a strip centred across the screen; they fill as digits are typed.
  const double strip = 3 * kBoxStep + kBoxWidth;
  for (int i = 0; i < PinLatch::kPasscodeLength; ++i) {
    auto box = std::make_shared<ui::ImageView>(
        ui::Rect(std::round((view()->frame().width() - strip) / 2) + i * kBoxStep, kBoxesTop,
                 kBoxWidth, kBoxHeight));
    box->contentMode = ui::ContentMode::ScaleAspectFit;
    box->autoresizingMask = kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleRightMargin;
    view()->addSubview(box);
    boxViews.push_back(box);
  }
  passcodeConfirmationWarningLabel =
      std::make_shared<ui::Label>(ui::Rect(0, 146, view()->frame().width(), 30));
  passcodeConfirmationWarningLabel->numberOfLines = 0;
  passcodeConfirmationWarningLabel->textAlignment = ui::TextAlignment::Center;
  passcodeConfirmationWarningLabel->font = ui::Font::systemFontOfSize(14);
  passcodeConfirmationWarningLabel->textColor = kPromptColor;
  passcodeConfirmationWarningLabel->shadowColor = ui::Color::whiteColor();
  passcodeConfirmationWarningLabel->shadowOffset = ui::Size{0, 1};
  view()->addSubview(passcodeConfirmationWarningLabel);
  // The banner has no size yet; showFailedAttempts gives it one from its text before showing it.
  failedAttemptsBanner = std::make_shared<FailureBanner>(ui::Rect(0, kBannerTop, 0, 0));
  failedAttemptsBanner->cornerRadius = 14;
  failedAttemptsBanner->borderWidth = 1;
  failedAttemptsBanner->borderColor = ui::Color::colorWithWhite(0, 0.25);
  failedAttemptsBanner->hidden = true;
  view()->addSubview(failedAttemptsBanner);
  failedAttemptsLabel = std::make_shared<ui::Label>(ui::Rect(0, 0, 0, 0));
  failedAttemptsLabel->textAlignment = ui::TextAlignment::Center;
  failedAttemptsLabel->font = ui::Font::boldSystemFontOfSize(14);
  failedAttemptsLabel->textColor = ui::Color::whiteColor();
  failedAttemptsLabel->shadowColor = ui::Color::blackColor();
  failedAttemptsLabel->shadowOffset = ui::Size{0, -1};
  failedAttemptsLabel->numberOfLines = 0;
  failedAttemptsLabel->hidden = true;
  failedAttemptsBanner->addSubview(failedAttemptsLabel);
}

void PinLatchViewController::viewWillDisappear(bool animated) {
  AbstractViewController::viewWillDisappear(animated);
  if (countdown_) countdown_->invalidate();
  // Dropping the timer lets showFailedAttempts start a new one if the screen appears again during
  // a wait.
  countdown_.reset();
}

void PinLatchViewController::updateBoxes() {
  std::vector<std::string> names = boxes();
  for (size_t i = 0; i < boxViews.size() && i < names.size(); ++i)
    boxViews[i]->image = ui::imageNamed(names[i]);
}

void PinLatchViewController::viewWillAppear(bool animated) {
  AbstractViewController::viewWillAppear(animated);
  PinLatch& lock = PinLatch::sharedLock();
  passcodeLockOn = lock.isPasscodeRequired();
  // Erasing needs both the option and the person's switch. The answer is kept for failedAttempt,
  // so a later change of the switch counts from the next appearance.
  eraseData = lock.eraseOption && lock.isEraseDataOn();
  failedAttemptsCount = lock.failedAttempts();
  // Each appearance starts again at the first panel with that panel's field empty.
  moveToPanel(0);
  // Wrong entries counted earlier (another screen, an earlier launch) are shown, with any wait.
  if (failedAttemptsCount > 0 && panel() == kPanelEnter) showFailedAttempts();
}

std::vector<PinLatchViewController::Panel> PinLatchViewController::panels() const {
  switch (mode) {
    case kModeSet:
      return {kPanelSet, kPanelConfirm};
    case kModeChange:
      return {kPanelEnter, kPanelSet, kPanelConfirm};
    default:
      // Plain entry and turning off share this single panel; they differ in what follows a right
      // passcode.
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
  // The field is picked once, before the loop. A fourth digit can move the screen on, so give each
  // call the digits of one panel.
  ui::TextField& field = fieldFor(panel());
  for (char c : digits) field.typeText(std::string(1, c));
}

void PinLatchViewController::moveToPanel(unsigned index) {
  // The index is unsigned, so a step back from 0 wraps to a huge value and is ignored here as
  // well.
  if (index >= panels().size()) return;
  // The keyboard passes from the old panel's field to the new one.
  fieldFor(panel()).resignFirstResponder();
  currentPanel = index;
  // Only the field of the new panel is emptied; the one being left keeps its digits.
  fieldFor(panel()).text.clear();
  fieldFor(panel()).becomeFirstResponder();
  promptLabel->text = prompt();
  updateBoxes();
}

void PinLatchViewController::finish() {
  // The screen is shown inside its own navigation controller: that is what goes.
  ui::ViewController* shown = navigationController();
  (shown ? shown : this)->dismissViewControllerAnimated(true);
}

void PinLatchViewController::failedAttempt() {
  PinLatch& lock = PinLatch::sharedLock();
  enterPasscodeTextField->text.clear();
  // The count is read from the lock, not raised here, because an entry refused during a wait adds
  // nothing to it.
  failedAttemptsCount = lock.failedAttempts();
  updateBoxes();
  // With no stored failure there is nothing to report, so the banner never says 0 attempts.
  if (failedAttemptsCount <= 0) return;
  showFailedAttempts();
  if (failedAttemptsCount == int(lock.attemptsAllowed) && delegate) {
    if (eraseData)
      delegate->shouldEraseApplicationData(*this);
    else
      delegate->didPasscodeEnteredIncorrectly(*this);
  }
}

void PinLatchViewController::showFailedAttempts() {
  PinLatch& lock = PinLatch::sharedLock();
  std::string text = failedAttemptsCount == 1
                         ? L("1 Failed Passcode Attempt")
                         : SettingsTableController::formatNumber(L("%d Failed Passcode Attempts"),
                                                                 failedAttemptsCount);
  const double wait = lock.lockoutRemaining();
  // Two sentences, each on its own line: the count, then how long the next entry must wait.
  if (wait > 0)
    text += "\n" + SettingsTableController::formatNumber(L("Try again in %d seconds"),
                                                         (long long)(wait + 0.5));
  failedAttemptsLabel->text = text;
  // Sized to the text plus 40 x 10 points, centred; a text wider than the screen wraps.
  const double screenWidth = view()->frame().width();
  const ui::Font& font = failedAttemptsLabel->font;
  // On a screen 320 wide the text gets at most 260 points, so with its 40 of padding the banner is
  // at most 300 and keeps 10 free on each side.
  const double room = screenWidth - 20 - 40;
  ui::Size size = font.sizeOfText(text, room);
  const double w = size.width + 40, h = size.height + 10;
  failedAttemptsBanner->setFrame(ui::Rect(std::round((screenWidth - w) / 2), kBannerTop, w, h));
  // The frame is relative to the banner: 20 and 5 are half of the added 40 and 10, which centres
  // the text.
  failedAttemptsLabel->setFrame(ui::Rect(20, 5, size.width, size.height));
  failedAttemptsBanner->hidden = false;
  failedAttemptsLabel->hidden = false;
  // While the lock makes the next entry wait, the seconds left count down on screen.
  if (wait > 0 && !countdown_) {
    countdown_ = Timer::scheduledTimerWithTimeInterval(1.0, true, [this] {
      // The wait is read before the redraw and the timer stopped after it, so the last tick still
      // rewrites the banner without its seconds line.
      const bool waiting = PinLatch::sharedLock().lockoutRemaining() > 0;
      // A banner hidden by a right entry must not be brought back by a late tick.
      if (!failedAttemptsBanner->hidden) showFailedAttempts();
      if (!waiting && countdown_) {
        countdown_->invalidate();
        countdown_.reset();
      }
    });
  }
}

void PinLatchViewController::vaildatePasscode(ui::TextField& field) {
  PinLatch& lock = PinLatch::sharedLock();
  // A copy is needed because the steps below clear fields, including the one passed in.
  const std::string text = field.text;
  // The panel comes from the field that was typed into, not from currentPanel.
  const Panel p = &field == enterPasscodeTextField.get() ? kPanelEnter
                  : &field == setPasscodeTextField.get() ? kPanelSet
                                                         : kPanelConfirm;
  if (p == kPanelEnter) {
    // False covers both a wrong entry and one made during the wait; failedAttempt shows the count
    // and the seconds for either.
    if (!lock.checkPasscode(text)) {
      failedAttempt();
      return;
    }
    failedAttemptsLabel->hidden = true;
    failedAttemptsBanner->hidden = true;
    if (mode == kModeEnter) {
      // The delegate is told while the screen is still up, and the dismissal follows.
      if (delegate) delegate->didPasscodeEnteredCorrectly(*this);
      finish();
    } else if (mode == kModeTurnOff) {
      lock.turnOff();
      if (delegate) delegate->didSettingsChanged(*this);
      finish();
    } else {
      // Only the change mode gets here, going from the old passcode at panel 0 to the new one at
      // panel 1.
      moveToPanel(currentPanel + 1);
    }
    return;
  }
  if (p == kPanelSet) {
    // The comparison that does not count is used, so choosing the old passcode again is not
    // recorded as a failed attempt.
    if (mode == kModeChange && lock.matchesStoredPasscode(text)) {
      field.text.clear();
      updateBoxes();
      passcodeConfirmationWarningLabel->text =
          L("Enter a different passcode. You cannot re-use the same passcode.");
      // The longer warning gets a label twice as tall, moved up by 14 points; the normal frame
      // returns once a new passcode is accepted.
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
  // This works because moveToPanel emptied the confirm field alone and left the first entry in the
  // set field.
  if (text == setPasscodeTextField->text) {
    if (!lock.setPasscode(text)) {
      showAlertTitle(L("Error"), L("The passcode could not be saved"));
      return;
    }
    // The report comes after the passcode is saved, so a delegate that reads the lock again finds
    // it on.
    if (delegate) delegate->didSettingsChanged(*this);
    finish();
    return;
  }
  setPasscodeTextField->text.clear();
  confirmPasscodeTextField->text.clear();
  // moveToPanel leaves this label alone, so the message stays on the set panel until four new
  // digits are taken there.
  passcodeConfirmationWarningLabel->text = L("Passcodes did not match. Try again.");
  // One step back is the set panel in both modes, 1 to 0 when setting and 2 to 1 when changing, so
  // the old passcode is not asked for again.
  moveToPanel(currentPanel - 1);
}
