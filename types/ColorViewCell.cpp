/*
 * Builds the row's square and cover image once, then keeps the two on one centre. The constructor
 * adds the cover after the square so that it lies on top, and layoutSubviews() moves both whenever
 * the row is laid out. setupWithCategory() only recolours the square, and a null item leaves the
 * colour as it was.
 */
#include "types/ColorViewCell.h"

#include "Classes/UI/Common/UIColorExtension.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/uikit/ImageNamed.h"
#include "theme/ApplicationTheme.h"
#include "types/SelectColorCell.h"

ColorViewCell::ColorViewCell(const std::string& reuseIdentifier)
    : DefaultViewCell(reuseIdentifier) {
  const int mask = kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleTopMargin |
                   kAutoresizingFlexibleBottomMargin;
  colorView = std::make_shared<ui::View>(ui::Rect(0, 0, 34, 34));
  colorView->autoresizingMask = mask;
  SelectColorCell::roundLikeCover(*colorView);
  coverView = std::make_shared<ui::ImageView>(ui::imageNamed("ca_colorCover.png"));
  coverView->setFrame(colorView->frame());
  coverView->autoresizingMask = mask;
  customContentView()->addSubview(colorView);
  customContentView()->addSubview(coverView);
  layoutSubviews();
}

void ColorViewCell::layoutSubviews() {
  DefaultViewCell::layoutSubviews();
  if (!colorView) return;
  const ui::Rect c = customContentView()->bounds();
  // 17 is half the 34-point square, so in a content view 300 wide the centre is 283 and the square
  // ends at the right edge; the iOS 7 style moves it to 273.
  const double x = c.width() - 17 - (ApplicationTheme::currentTheme()->ios7StyleTheme ? 10 : 0);
  colorView->setCenter(ui::Point{x, c.midY()});
  coverView->setCenter(colorView->center());
}

void ColorViewCell::setupWithCategory(const Ref<LogCategory>& category) {
  if (category) colorView->backgroundColor = colorWithRGB(category->color);
}
