// The hardware keyboard of a desktop window: what is typed goes to the field or text view being
// edited (the first responder), as the phone's keyboard would send it. Each call answers false
// when no field is being edited or the field refused the key. Main thread only.
#pragma once
#include <cstddef>
#include <string>

namespace ui {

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
};

}  // namespace ui
