// What the passcode entry screen tells its owner; every operation is optional.
#pragma once

class PinLatchViewController;

class PinLatchViewControllerDelegate {
 public:
  virtual ~PinLatchViewControllerDelegate() = default;
  virtual void didPasscodeEnteredCorrectly(PinLatchViewController&) {}
  virtual void didPasscodeEnteredIncorrectly(PinLatchViewController&) {}
  virtual void shouldEraseApplicationData(PinLatchViewController&) {}
  virtual void didSettingsChanged(PinLatchViewController&) {}
};
