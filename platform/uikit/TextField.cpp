#include "platform/uikit/TextField.h"

#include <algorithm>

#include "platform/uikit/FirstResponder.h"
#include "platform/uikit/Keyboard.h"
#include "platform/foundation/AutoreleasePool.h"

namespace ui {

bool TextField::becomeFirstResponder() {
  if (editing_) return true;
  if (!isInteractive()) return false;
  if (shouldBeginEditing && !shouldBeginEditing(*this)) return false;
  if (!FirstResponder::take(*this, [this] { return resignFirstResponder(); })) return false;
  editing_ = true;
  if (didBeginEditing) didBeginEditing(*this);
  sendActionsForControlEvents(kEditingDidBegin);
  return true;
}

bool TextField::resignFirstResponder() {
  if (!editing_) return true;
  if (shouldEndEditing && !shouldEndEditing(*this)) return false;
  editing_ = false;
  FirstResponder::release(*this);
  if (didEndEditing) didEndEditing(*this);
  sendActionsForControlEvents(kEditingDidEnd);
  return true;
}

bool TextField::change(size_t location, size_t length, const std::string& replacement) {
  if (shouldChangeCharacters && !shouldChangeCharacters(*this, location, length, replacement)) {
    return false;
  }
  text.replace(location, length, replacement);
  sendActionsForControlEvents(kEditingChanged);
  return true;
}

bool TextField::typeText(const std::string& typed) {
  if (!becomeFirstResponder()) return false;
  return change(text.size(), 0, typed);
}

bool TextField::replaceText(const std::string& replacement) {
  AutoreleasePool::Scope event;  // what the touch frees goes once it has been handled
  if (!becomeFirstResponder()) return false;
  return change(0, text.size(), replacement);
}

bool TextField::deleteBackward() {
  if (!becomeFirstResponder()) return false;
  const size_t from = Keyboard::lastCharacterStart(text);
  return from < text.size() && change(from, text.size() - from, "");
}

void TextField::pressReturn() {
  AutoreleasePool::Scope event;  // what the touch frees goes once it has been handled
  if (!editing_) return;
  bool proceed = !shouldReturn || shouldReturn(*this);
  if (proceed) sendActionsForControlEvents(kEditingDidEndOnExit);
}

void TextField::drawRect(Canvas& canvas, Rect rect) {
  if (borderStyle != TextBorderStyle::None) {
    canvas.beginPath();
    canvas.addRoundedRect(rect.insetBy(0.5, 0.5),
                          borderStyle == TextBorderStyle::RoundedRect ? 5 : 0);
    canvas.setLineWidth(1);
    canvas.setStrokeColor(Color::colorWithWhite(0.8));
    canvas.strokePath();
  }
  Rect inner = rect.insetBy(6, 0);
  std::string shown;
  if (text.empty()) {
    canvas.drawText(placeholder, inner, font, Color::colorWithWhite(0.7), textAlignment);
  } else {
    shown = secureTextEntry ? std::string(Font::codePoints(text), '*') : text;
    canvas.drawText(shown, inner, font, textColor, textAlignment);
  }
  if (editing_) {
    // Typing goes at the end of the text (before the placeholder when there is none).
    const double w = std::min(font.widthOfText(shown), inner.width());
    const double x = textAlignment == TextAlignment::Center  ? inner.midX() + w / 2
                     : textAlignment == TextAlignment::Right ? inner.maxX()
                                                             : inner.minX() + w;
    const double h = std::min(font.lineHeight(), rect.height());
    Keyboard::drawCaret(canvas, Point{x, rect.midY() - h / 2}, h);
  }
}

}  // namespace ui
