#include "platform/uikit/Keyboard.h"

#include "platform/uikit/FirstResponder.h"
#include "platform/uikit/TextField.h"
#include "platform/uikit/TextView.h"

namespace ui {

namespace {

// The first responder as a field or a text view (at most one is set).
struct Editing {
  TextField* field = nullptr;
  TextView* textView = nullptr;
};

Editing editing() {
  View* view = FirstResponder::current();
  return Editing{dynamic_cast<TextField*>(view), dynamic_cast<TextView*>(view)};
}

}  // namespace

bool Keyboard::type(const std::string& text) {
  Editing e = editing();
  if (e.field) return e.field->typeText(text);
  if (e.textView) return e.textView->typeText(text);
  return false;
}

bool Keyboard::backspace() {
  Editing e = editing();
  if (e.field) return e.field->deleteBackward();
  if (e.textView) return e.textView->deleteBackward();
  return false;
}

bool Keyboard::pressReturn() {
  Editing e = editing();
  if (e.field) {
    e.field->pressReturn();
    return true;
  }
  if (e.textView) return e.textView->typeText("\n");
  return false;
}

std::size_t Keyboard::lastCharacterStart(const std::string& text) {
  std::size_t at = text.size();
  while (at > 0) {
    --at;
    // Continuation bytes of a UTF-8 sequence are 10xxxxxx.
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) break;
  }
  return at;
}

}  // namespace ui
