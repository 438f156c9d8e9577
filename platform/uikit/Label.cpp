#include "platform/uikit/Label.h"

#include "platform/graphics/WrappedText.h"

namespace ui {

TextFitRule Label::fitRule() const {
  TextFitRule rule;
  rule.numberOfLines = numberOfLines;
  rule.shrinks = adjustsFontSizeToFitWidth;
  rule.minimumScale = minimumScaleFactor > 0                             ? minimumScaleFactor
                      : minimumFontSize > 0 && font.pointSize() > 0 ? minimumFontSize / font.pointSize()
                                                                         : 0;
  rule.mode = lineBreakMode;
  return rule;
}

FittedText Label::fitted(Size room) const {
  return fitText(text, font, room.width, numberOfLines == 1 ? 0 : room.height, fitRule());
}

Size Label::sizeThatFits(Size size) const {
  if (numberOfLines == 1) return font.sizeOfText(text);
  Size s = font.sizeOfText(text, size.width > 0 ? size.width : 0);
  if (numberOfLines > 1) s.height = std::min(s.height, numberOfLines * font.lineHeight());
  return s;
}

void Label::drawRect(Canvas& canvas, Rect rect) {
  if (text.empty()) return;
  // A disabled label is drawn faded, as the platform draws it: a row that cannot be chosen
  // looks it.
  constexpr double kDisabledAlpha = 0.4;
  auto shade = [&](const Color& colour) {
    return enabled ? colour : colour.colorWithAlphaComponent(colour.alpha() * kDisabledAlpha);
  };
  const Color c = shade(highlighted && highlightedTextColor ? *highlightedTextColor : textColor);
  const FittedText shown = fitted(rect.size);
  // A one-line label that clips keeps its whole text, cut by the canvas at the frame's side.
  const LineBreakMode mode = numberOfLines == 1 ? lineBreakMode : LineBreakMode::TruncateTail;
  auto draw = [&](const Rect& r, const Color& colour) {
    if (numberOfLines == 1) {
      canvas.drawText(shown.lines.front(), r, shown.font, colour, textAlignment, mode);
    } else {
      drawWrappedText(canvas, shown, r, colour, textAlignment);
    }
  };
  // The shadow goes under the text, as the platform draws it: light text on a light fill (a
  // calendar tile, an older theme's bar) reads by its dark edge.
  if (shadowColor && shadowColor->alpha() > 0 &&
      (shadowOffset.width != 0 || shadowOffset.height != 0))
    draw(rect.offsetBy(shadowOffset.width, shadowOffset.height), shade(*shadowColor));
  draw(rect, c);
}

}  // namespace ui
