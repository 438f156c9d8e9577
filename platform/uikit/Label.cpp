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
  auto draw = [&](const Rect& r, const Color& colour) {
    if (numberOfLines == 1) {
      canvas.drawText(text, r, font, colour, textAlignment);
    } else {
      drawWrappedText(canvas, text, r, font, colour, textAlignment, numberOfLines);
    }
  };
  // The shadow goes under the text, as the platform draws it: light text on a light fill (a
  // calendar tile, an older theme's bar) reads by its dark edge.
  if (shadowColor && shadowColor->alpha() > 0 &&
      (shadowOffset.width != 0 || shadowOffset.height != 0))
    draw(rect.offsetBy(shadowOffset.width, shadowOffset.height), *shadowColor);
  draw(rect, c);
}

}  // namespace ui
