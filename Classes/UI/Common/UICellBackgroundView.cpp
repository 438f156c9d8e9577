/*
 * Repaints a cell's background at each layout. The style and selection colour are read from the
 * theme afresh, but the gradient colours are copied once in the constructor, so after a theme
 * change the owner has to set them again.
 */
#include "Classes/UI/Common/UICellBackgroundView.h"

#include "Classes/Service/ImageManager.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"

UICellBackgroundView::UICellBackgroundView(ui::Rect frame) : ui::ImageView(frame) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  gradientFromColor = theme->cellBackgroundGradientFromColor;
  gradientToColor = theme->cellBackgroundGradientToColor;
  opaque = false;
}

void UICellBackgroundView::layoutSubviews() {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  if (theme->ios7StyleTheme) {
    // Clears any image left by an earlier layout under an older theme.
    image = nullptr;
    backgroundColor = selected ? theme->cellSelectedBackgroundColor : gradientFromColor;
    return;
  }
  bool pad = ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Pad;
  // The inset passes through single precision, as the drawing always received it.
  double inset = double(float(insetWidth >= 0 ? insetWidth : (pad ? 20 : 10)));
  ui::EdgeInsets insets{0, inset, 0, inset};
  ui::Color from = gradientFromColor.value_or(ui::Color::whiteColor());
  // A missing end colour repeats the start colour, which gives an even fill.
  ui::Color to = gradientToColor.value_or(from);
  image = ImageManager::sharedInstance().cellBackgroundImageWithFrame(
      ui::Rect(0, 0, 15, frame().height()), position_, drawBorders, plain ? 0 : 6, insets, selected,
      from, to);
}
