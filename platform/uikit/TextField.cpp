/*
 * Edits a one-line string, then measures and draws it. The typing and deleting verbs first make
 * the field first responder, then pass through change, which asks the callback, edits the bytes
 * and sends the event. The editing_ flag ties the parts together: it is set once the callback and
 * FirstResponder have agreed, and textPlace reads it to decide on scrolling and the caret.
 */
#include "platform/uikit/TextField.h"

#include <algorithm>

#include "platform/uikit/FirstResponder.h"
#include "platform/uikit/Keyboard.h"
#include "platform/foundation/AutoreleasePool.h"

namespace ui {

bool TextField::becomeFirstResponder() {
  // Answering early keeps a second keystroke from asking the callbacks or sending the begin event
  // again.
  if (editing_) return true;
  if (!isInteractive()) return false;
  if (shouldBeginEditing && !shouldBeginEditing(*this)) return false;
  // The closure passes on resignFirstResponder's answer, so a refusal by shouldEndEditing reaches
  // whoever calls it. The flag is set only after this succeeds.
  if (!FirstResponder::take(*this, [this] { return resignFirstResponder(); })) return false;
  editing_ = true;
  if (didBeginEditing) didBeginEditing(*this);
  sendActionsForControlEvents(kEditingDidBegin);
  return true;
}

bool TextField::resignFirstResponder() {
  if (!editing_) return true;
  if (shouldEndEditing && !shouldEndEditing(*this)) return false;
  // Cleared before the release and the callbacks, so a nested call to resign returns at once
  // instead of ending the edit twice.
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
  // The size is read after editing has begun, so text that didBeginEditing puts in is counted.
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
  // With nothing to delete this returns false and shouldChangeCharacters is not asked.
  return from < text.size() && change(from, text.size() - from, "");
}

void TextField::pressReturn() {
  AutoreleasePool::Scope event;  // what the touch frees goes once it has been handled
  if (!editing_) return;
  bool proceed = !shouldReturn || shouldReturn(*this);
  // Return only sends the event; the field stays first responder unless a handler resigns it.
  if (proceed) sendActionsForControlEvents(kEditingDidEndOnExit);
}

std::string TextField::shownText() const {
  // One asterisk for each code point, not each byte, so an accented letter of two bytes shows as
  // one.
  return secureTextEntry ? std::string(Font::codePoints(text), '*') : text;
}

TextField::TextPlace TextField::textPlace() const {
  const Rect b = bounds();
  TextPlace p;
  p.room = b.insetBy(6, 0);
  const double width = text.empty() ? 0 : font.widthOfText(shownText());
  p.scrolled = editing_ && width > p.room.width();
  const double shown = std::min(width, p.room.width());
  double x = textAlignment == TextAlignment::Center  ? p.room.midX() - shown / 2
             : textAlignment == TextAlignment::Right ? p.room.maxX() - shown
                                                     : p.room.minX();
  // Pins the text's end to the room's right side, whatever the alignment. In a field 200 wide the
  // room runs from 6 to 194, so a text 250 wide starts at 194 - 250 = -56.
  if (p.scrolled) x = p.room.maxX() - width;
  p.text = Rect(x, p.room.minY(), p.scrolled ? width : shown, p.room.height());
  if (editing_) {
    // Typing goes at the end of the text (before the placeholder when there is none).
    const double h = std::min(font.lineHeight(), b.height());
    p.caret = Rect(p.text.maxX(), b.midY() - h / 2, Keyboard::kCaretWidth, h);
  }
  return p;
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
  const TextPlace place = textPlace();
  if (text.empty()) {
    canvas.drawText(placeholder, place.room, font, Color::colorWithWhite(0.7), textAlignment);
  } else if (place.scrolled) {
    // The text's start scrolled past the room's left side is out of sight, not cut with "…".
    canvas.save();
    canvas.clipToRect(Rect(place.room.minX(), rect.minY(), place.room.width(), rect.height()));
    // Left alignment, because place.text already starts at the shifted x.
    canvas.drawText(shownText(), place.text, font, textColor, TextAlignment::Left,
                    LineBreakMode::Clip);
    canvas.restore();
  } else {
    canvas.drawText(shownText(), place.room, font, textColor, textAlignment);
  }
  if (editing_) Keyboard::drawCaret(canvas, place.caret.origin, place.caret.height());
}

}  // namespace ui
