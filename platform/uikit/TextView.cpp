#include "platform/uikit/TextView.h"

#include <algorithm>
#include <sstream>

#include "platform/foundation/AutoreleasePool.h"
#include "platform/uikit/FirstResponder.h"
#include "platform/uikit/Keyboard.h"

namespace ui {

bool TextView::becomeFirstResponder() {
  if (editing_) return true;
  if (!editable || !userInteractionEnabled || isHiddenInHierarchy()) return false;
  if (shouldBeginEditing && !shouldBeginEditing(*this)) return false;
  if (!FirstResponder::take(*this, [this] { return resignFirstResponder(); })) return false;
  editing_ = true;
  if (didBeginEditing) didBeginEditing(*this);
  return true;
}

bool TextView::resignFirstResponder() {
  if (!editing_) return true;
  editing_ = false;
  FirstResponder::release(*this);
  if (didEndEditing) didEndEditing(*this);
  return true;
}

bool TextView::change(size_t location, size_t length, const std::string& replacement) {
  if (shouldChangeText && !shouldChangeText(*this, location, length, replacement)) return false;
  text.replace(location, length, replacement);
  if (didChange) didChange(*this);
  return true;
}

bool TextView::typeText(const std::string& typed) {
  if (!becomeFirstResponder()) return false;
  return change(text.size(), 0, typed);
}

bool TextView::replaceText(const std::string& replacement) {
  AutoreleasePool::Scope event;  // what the touch frees goes once it has been handled
  if (!becomeFirstResponder()) return false;
  return change(0, text.size(), replacement);
}

bool TextView::deleteBackward() {
  if (!becomeFirstResponder()) return false;
  const size_t from = Keyboard::lastCharacterStart(text);
  return from < text.size() && change(from, text.size() - from, "");
}

void TextView::drawRect(Canvas& canvas, Rect rect) {
  std::istringstream lines(text);
  std::string line;
  double y = rect.minY() + 4;
  Rect last(rect.minX() + 4, y, rect.width() - 8, font.lineHeight());
  double lastWidth = 0;
  while (std::getline(lines, line) && y < rect.maxY()) {
    last = Rect(rect.minX() + 4, y, rect.width() - 8, font.lineHeight());
    canvas.drawText(line, last, font, textColor, textAlignment);
    lastWidth = std::min(font.widthOfText(line), last.width());
    y += font.lineHeight();
  }
  if (editing_) {
    // Typing goes at the end of the text: after its last line, or on a new one after a break.
    if (!text.empty() && text.back() == '\n') {
      last = last.offsetBy(0, font.lineHeight());
      lastWidth = 0;
    }
    const double x = textAlignment == TextAlignment::Center  ? last.midX() + lastWidth / 2
                     : textAlignment == TextAlignment::Right ? last.maxX()
                                                             : last.minX() + lastWidth;
    Keyboard::drawCaret(canvas, Point{x, last.minY()}, font.lineHeight());
  }
}

}  // namespace ui
