/*
 * Places the icon at the right of the row and fills it with a tinted copy of the category's image.
 * Layout and content are independent: layoutSubviews() only moves the view, setupWithCategory()
 * only changes its image.
 */
#include "types/IconViewCell.h"

#include "Classes/Service/ImageManager.h"
#include "Classes/UI/Common/UIColorExtension.h"
#include "Classes/UI/Common/UIImageExtension.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/uikit/ImageNamed.h"
#include "theme/ApplicationTheme.h"

IconViewCell::IconViewCell(const std::string& reuseIdentifier) : DefaultViewCell(reuseIdentifier) {
  iconImageView = std::make_shared<PixelPerfectView>(ui::Rect(0, 0, 40, 40));
  iconImageView->contentMode = ui::ContentMode::Left;
  iconImageView->autoresizingMask = kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleHeight;
  customContentView()->addSubview(iconImageView);
  layoutSubviews();
}

void IconViewCell::layoutSubviews() {
  DefaultViewCell::layoutSubviews();
  if (!iconImageView) return;
  const ui::Rect c = customContentView()->bounds();
  // The same formula as in ColorViewCell, so with equal content widths the icon and the colour
  // square share a centre line: 283 in a width of 300, or 273 in the iOS 7 style.
  const double x = c.width() - 17 - (ApplicationTheme::currentTheme()->ios7StyleTheme ? 10 : 0);
  iconImageView->setCenter(ui::Point{x, c.midY()});
}

void IconViewCell::setupWithCategory(const Ref<LogCategory>& category) {
  if (!category || !category->imageGuid) return;
  Ref<ui::Image> image = ImageManager::sharedInstance().imageForGuid(category->imageGuid);
  if (!image) image = ui::imageNamed("icon-question.png");
  iconImageView->setImage(changeColor(image, colorWithRGB(category->color)));
}
