/*
 * Wraps and draws text inside a scroll view, keeping the content size and offset in step with it.
 * Edits go through change, which calls fitContent before didChange, so the callback sees the new
 * geometry. Line and caret positions are worked out afresh from lines() in content coordinates,
 * and contentOffset is subtracted only for caretRect and drawing. Assigning text or font directly
 * does not refit the content; that waits for the next layout or edit.
 */
#include "platform/uikit/TextView.h"

#include <algorithm>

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
  // Has to follow the flag, since fitContent brings the caret into sight only while editing_ is
  // set.
  fitContent();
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
  fitContent();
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

namespace {
// The text's margins inside the view, at each side.
constexpr double kInset = 4;
}  // namespace

std::vector<std::string> TextView::lines() const {
  std::vector<std::string> out = font.wrappedLines(text, bounds().width() - 2 * kInset);
  // Gives the caret a line to stand on after a final break: "a\n" ends with an empty line.
  if (!text.empty() && text.back() == '\n') out.emplace_back();
  return out;
}

Rect TextView::lineRect(size_t index) const {
  return Rect(kInset, kInset + double(index) * font.lineHeight(), bounds().width() - 2 * kInset,
              font.lineHeight());
}

Rect TextView::caretInContent() const {
  const std::vector<std::string> shown = lines();
  const Rect last = lineRect(shown.size() - 1);
  // Spaces typed at the end are not drawn, yet the caret stands after them.
  double width = font.widthOfText(shown.back());
  const size_t end = text.find_last_not_of(' ');
  // Counts the spaces at the end: for "ab" and two spaces, end is 1 and 4 - 2 = 2 are added. A
  // text of spaces alone has no such end, so its whole size counts.
  width += font.advanceOf(' ') * double(text.size() - (end == std::string::npos ? 0 : end + 1));
  // Spaces past the line's width leave the caret at the right edge instead of outside the view.
  width = std::min(width, last.width());
  const double x = textAlignment == TextAlignment::Center  ? last.midX() + width / 2
                   : textAlignment == TextAlignment::Right ? last.maxX()
                                                           : last.minX() + width;
  return Rect(x, last.minY(), Keyboard::kCaretWidth, last.height());
}

Rect TextView::caretRect() const {
  if (!editing_) return Rect();
  return caretInContent().offsetBy(-contentOffset.x, -contentOffset.y);
}

void TextView::fitContent() {
  const Rect b = bounds();
  contentSize = Size{b.width(), double(lines().size()) * font.lineHeight() + 2 * kInset};
  // The furthest the content may scroll, which is 0 when the text is shorter than the view.
  const double end = std::max(0.0, contentSize.height - b.height());
  double y = std::clamp(contentOffset.y, 0.0, end);
  if (editing_) {
    // The caret's line, with the margin under it, in sight.
    const Rect caret = caretInContent();
    const double lowest = std::max(0.0, caret.maxY() + kInset - b.height());
    y = std::min(std::clamp(y, lowest, std::max(lowest, caret.minY())), end);
  }
  // Moves only on a real change, so a layout pass that finds the offset right sets nothing.
  if (y != contentOffset.y) setContentOffset(Point{contentOffset.x, y});
}

// A new width breaks the lines elsewhere, so size and offset are worked out again here.
void TextView::layoutSubviews() { fitContent(); }

void TextView::drawRect(Canvas& canvas, Rect rect) {
  // The lines scrolled past the view's top or bottom are out of sight.
  canvas.save();
  canvas.clipToRect(rect);
  const std::vector<std::string> shown = lines();
  for (size_t i = 0; i < shown.size(); ++i) {
    const Rect line = lineRect(i).offsetBy(-contentOffset.x, -contentOffset.y);
    // Lines run downwards, so those above are skipped and the first one below ends the loop; one
    // partly in view is drawn and clipped.
    if (line.maxY() <= rect.minY()) continue;
    if (line.minY() >= rect.maxY()) break;
    if (!shown[i].empty()) canvas.drawText(shown[i], line, font, textColor, textAlignment);
  }
  if (editing_) {
    const Rect caret = caretRect();
    Keyboard::drawCaret(canvas, caret.origin, caret.height());
  }
  canvas.restore();
}

}  // namespace ui
