// The keyboard. Typed keys (the desktop's, or the on-screen keys touched) go to the field or text
// view being edited (the first responder), as the phone's keyboard sends them; each call answers
// false when no field is being edited or the field refused the key.
// While a field or text view is being edited the on-screen keyboard stands at the bottom of the
// screen: the letters (shift, delete, "123", space, return), whose "123" key turns to the digits
// and punctuation and, from there, "#+=" to the other symbols ("ABC" back to the letters), or
// the number pad for a field that asks for numbers; 216 points high on a phone with a 20-point status bar, 291 on a notched phone
// (its home-indicator strip included), 264 on a tablet, with the editor's input accessory view
// right above it. Coming up and going, it posts the will/did show and hide notifications with
// its end frame in screen points ("UIKeyboardFrameEndUserInfoKey": x, y, width, height, the
// accessory view included) and "UIKeyboardAnimationDurationUserInfoKey" (seconds), once the
// event that began or ended the editing is over, as the device does. Main thread only.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace ui {

// The keyboard's look a field asks for: the default (light) keys or the dark ones.
enum class KeyboardAppearance { Default, Light, Dark };

class Canvas;
class View;

class Keyboard {
 public:
  // Characters typed (UTF-8), added at the end of the text.
  static bool type(const std::string& text);
  // The delete key.
  static bool backspace();
  // The return key: a field's return action; a new line in a text view.
  static bool pressReturn();

  // Where the last character of UTF-8 `text` begins (text.size() when it is empty).
  static std::size_t lastCharacterStart(const std::string& text);

  // The keys' own height on this device (without an accessory view).
  static double height();
  // The view being edited, when one is: what the keyboard types into.
  static View* editedView();
  // The keyboard's frame in screen points, its accessory view included; absent while nothing is
  // being edited.
  static std::optional<Rect> frame();
  // The editor's input accessory view, laid out across the screen right above the keys.
  static View* accessoryView();

  struct Key {
    // Layer: turns the keys to the layer it names ("123", "#+=", "ABC").
    enum class Kind { Character, Shift, Delete, Return, Space, Layer };
    Kind kind = Kind::Character;
    std::string text;  // what a character key types (as shown, shift applied)
    std::string label;
    std::string subtitle;  // the letters under a number pad's digit
    Rect rect;             // in screen points
  };
  static bool isNumberPad();
  // What the return key reads: the edited field's return key type ("return" by default).
  static std::string returnKeyTitle();
  static std::vector<Key> keys();
  // A finger on the keys at a screen point: the key there acts. False when no key is there.
  static bool press(Point at);
  static void draw(Canvas& canvas);
  // The steady insertion point of the field being edited, `height` tall from `top`.
  static void drawCaret(Canvas& canvas, Point top, double height);
  static constexpr double kCaretWidth = 2;

  // The first responder changed: the notifications follow once the current event is over.
  static void editingChanged();
  static constexpr double kAnimationDuration = 0.25;
};

}  // namespace ui
