/*
 * The shorter cell-label overloads fill in the missing text or colour and end in the
 * three-argument one, which alone sets the look. The header label instead copies its background
 * from the theme current at the call.
 */
#include "theme/UILabelApplicationTheme.h"

#include "Classes/UI/Common/UIColorExtension.h"
#include "theme/ApplicationTheme.h"

namespace {
// The platform's autoresizing bits.
constexpr int kFlexibleLeftMargin = 1;
constexpr int kFlexibleWidth = 2;
}  // namespace

Ref<ui::Label> cellLabelWithFrame(ui::Rect frame, const std::string& text, const ui::Color& color) {
  auto label = std::make_shared<ui::Label>(frame);
  label->text = text;
  label->font = ui::Font::systemFontOfSize(12);
  label->textColor = color;
  label->backgroundColor = ui::Color::clearColor();
  label->opaque = false;
  label->shadowColor.reset();
  label->shadowOffset = ui::Size{0, 1};
  return label;
}

Ref<ui::Label> cellLabelWithFrame(ui::Rect frame, const std::string& text) {
  return cellLabelWithFrame(frame, text, colorWithRGB(0x232323));
}

Ref<ui::Label> cellLabelWithFrame(ui::Rect frame, const ui::Color& color) {
  return cellLabelWithFrame(frame, "", color);
}

// Goes through the text overload, so the label starts empty and in 0x232323.
Ref<ui::Label> cellLabelWithFrame(ui::Rect frame) { return cellLabelWithFrame(frame, ""); }

Ref<ui::Label> headerLabelWithFrame(ui::Rect frame) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  auto label = std::make_shared<ui::Label>(frame);
  label->autoresizingMask = kFlexibleLeftMargin | kFlexibleWidth;
  // An opaque label can match a background of one colour and spares the blending; over any other
  // background it must be clear to let that show through.
  if (theme->tableBackgroundIsMonotone) {
    label->backgroundColor = theme->tableBackgroundColor;
    label->opaque = true;
  } else {
    label->backgroundColor = ui::Color::clearColor();
    label->opaque = false;
  }
  return label;
}
