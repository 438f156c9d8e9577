#include "platform/uikit/Label.h"

#include "platform/graphics/WrappedText.h"

namespace ui {

Size Label::sizeThatFits(Size size) const {
  if (numberOfLines == 1) return font.sizeOfText(text);
  Size s = font.sizeOfText(text, size.width > 0 ? size.width : 0);
  if (numberOfLines > 1) s.height = std::min(s.height, numberOfLines * font.lineHeight());
  return s;
}

void Label::drawRect(Canvas& canvas, Rect rect) {
  if (text.empty()) return;
  const Color& c = highlighted && highlightedTextColor ? *highlightedTextColor : textColor;
  if (numberOfLines == 1) {
    canvas.drawText(text, rect, font, c, textAlignment);
  } else {
    drawWrappedText(canvas, text, rect, font, c, textAlignment, numberOfLines);
  }
}

}  // namespace ui
