// A one-line text field. The person's verbs: begin editing, type text, press return, end editing;
// each asks the delegate callbacks first where the platform does and sends the editing events.
// Main thread only.
#pragma once
#include <functional>
#include <string>

#include "platform/graphics/Canvas.h"
#include "platform/uikit/Control.h"
#include "platform/uikit/Keyboard.h"

namespace ui {

enum class KeyboardType {
  Default,
  NumbersAndPunctuation,
  URL,
  NumberPad,
  PhonePad,
  EmailAddress,
  DecimalPad
};
enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
// What the keyboard's return key reads while the field is edited (the platform's kinds the
// screens use); what Return does is the field's shouldReturn.
enum class ReturnKeyType { Default, Go, Join, Next, Done };

class TextField : public Control {
 public:
  explicit TextField(Rect frame = Rect(0, 0, 200, 31)) : Control(frame) {}
  std::string kind() const override { return "TextField"; }

  std::string text;
  std::string placeholder;
  Font font = Font::systemFontOfSize(17);
  Color textColor = Color::blackColor();
  TextAlignment textAlignment = TextAlignment::Left;
  TextBorderStyle borderStyle = TextBorderStyle::None;
  KeyboardType keyboardType = KeyboardType::Default;
  KeyboardAppearance keyboardAppearance = KeyboardAppearance::Default;
  ReturnKeyType returnKeyType = ReturnKeyType::Default;
  bool secureTextEntry = false;
  bool autocorrection = true;
  Ref<View> leftView, rightView, inputView, inputAccessoryView;

  // Delegate callbacks; unset ones allow.
  std::function<bool(TextField&)> shouldBeginEditing;
  std::function<void(TextField&)> didBeginEditing;
  // Location and length of the replaced range (in bytes of `text`) and the replacement.
  std::function<bool(TextField&, size_t location, size_t length, const std::string&)>
      shouldChangeCharacters;
  std::function<bool(TextField&)> shouldReturn;
  std::function<bool(TextField&)> shouldEndEditing;
  std::function<void(TextField&)> didEndEditing;

  bool isFirstResponder() const { return editing_; }
  bool becomeFirstResponder();
  bool resignFirstResponder();

  // The person types `typed` at the end of the text (begins editing first).
  bool typeText(const std::string& typed);
  // The person clears the field and types `replacement`.
  bool replaceText(const std::string& replacement);
  // The person presses the return key.
  void pressReturn();
  // The person presses the delete key: the last character goes (begins editing first).
  bool deleteBackward();

  // Where the shown text lies and where the caret stands, in the field's bounds. While the field
  // is edited, a text wider than its room scrolls sideways so that its end, where typing goes,
  // stands at the room's right side with the caret after it; `room` is what shows of it.
  struct TextPlace {
    Rect room;        // the text's room (the bounds less the side margins)
    Rect text;        // the whole shown text's line, wider than the room when scrolled
    Rect caret;       // empty unless the field is edited
    bool scrolled = false;
  };
  TextPlace textPlace() const;
  // The text as drawn: the secure entry's dots, else the text.
  std::string shownText() const;

  void drawRect(Canvas& canvas, Rect rect) override;

 private:
  bool change(size_t location, size_t length, const std::string& replacement);
  bool editing_ = false;
};

}  // namespace ui
