/*
 * Draws one tab: the image is painted in drawRect, while the title is a label subview placed by
 * layoutSubviews. Both positions start from the same raise, so image and title move together.
 * Changing the title asks for layout, changing the selection asks for drawing, and changing the
 * size asks for both.
 */
#include "app/lib/NGTabBarItem.h"

#include <cmath>

#include "platform/graphics/Canvas.h"
#include "theme/ApplicationTheme.h"

NGTabBarItem::NGTabBarItem(ui::Rect frame) : ui::Control(frame) {
  titleLabel_ = std::make_shared<ui::Label>(ui::Rect());
  titleLabel_->backgroundColor = ui::Color::clearColor();
  titleLabel_->font = ui::Font::boldSystemFontOfSize(10);
  titleLabel_->textAlignment = ui::TextAlignment::Center;
  titleLabel_->textColor = ui::Color::lightGrayColor();
  addSubview(titleLabel_);
}

Ref<NGTabBarItem> NGTabBarItem::itemWithTitle(const std::string& title,
                                              const Ref<ui::Image>& image) {
  auto item = std::make_shared<NGTabBarItem>(ui::Rect());
  item->setTitle(title);
  item->image = image;
  return item;
}

void NGTabBarItem::setTitle(const std::string& title) {
  titleLabel_->text = title;
  setNeedsLayout();
}

void NGTabBarItem::setSelected(bool value) {
  selected = value;
  // drawRect reads this flag to choose between the normal and the selected image.
  selectedByUser_ = value;
  titleLabel_->textColor = value ? selectedTitleColor : titleColor;
  setNeedsDisplay();
}

void NGTabBarItem::setSize(ui::Size size) {
  setFrame(ui::Rect(frame().origin, size));
  setNeedsDisplay();
  setNeedsLayout();
}

double NGTabBarItem::imageRaise() const {
  // With a title on a notched phone the raise is 5 + 8 = 13; with no title on another phone it is
  // 0.
  return (title().empty() ? 0 : 5) + (ApplicationTheme::isIphoneX() ? 8 : 0);
}

void NGTabBarItem::layoutSubviews() {
  ui::Rect b = bounds();
  if (!image) {
    titleLabel_->setFrame(b);
    return;
  }
  double h = image->size().height;
  // Puts the title just under the raised image. For a height of 50, an image of 30 and a raise of
  // 5, the image spans 5 to 35 and the title starts at 10 - 5 + 30 + 2 = 37.
  double y = std::floor((b.height() - h) / 2) - imageRaise() + h + 2;
  titleLabel_->setFrame(ui::Rect(0, y, b.width(), titleLabel_->font.lineHeight()));
}

void NGTabBarItem::drawRect(ui::Canvas& canvas, ui::Rect rect) {
  if (!image) return;
  ui::Size s = image->size();
  // Centred, raised by the title's room; in screen terms (y down) the top edge is the item's
  // height less the bottom-up position less the image height.
  double x = std::floor((rect.width() - s.width) / 2);
  double fromBottom = imageRaise() + std::floor((rect.height() - s.height) / 2);
  ui::Rect r(x, rect.height() - fromBottom - s.height, s.width, s.height);
  canvas.save();
  if (!selectedByUser_) {
    canvas.drawImage(*image, r);
  } else if (Ref<ui::Image> sel = selectedImage()) {
    canvas.drawImage(*sel, r);
  } else {
    // The shadow is set before the layer begins, so it falls once from the finished shape and not
    // from the fill and the gradient separately.
    canvas.setShadow(ui::Size{0, 1}, 3, ui::Color::blackColor());
    canvas.beginTransparencyLayer();
    // Keeps the tint and the sheen inside the image's shape; the restore at the end lifts this
    // clip and the shadow.
    canvas.clipToMask(r, *image);
    canvas.setFillColor(selectedImageTintColor);
    canvas.fillRect(r);
    ui::Color white = ui::Color::whiteColor();
    // Two stops share 0.55, which makes a hard edge: the white drops from 0.6 to 0 there, then
    // grows again to 0.5 at the bottom.
    canvas.drawLinearGradient(
        {white.colorWithAlphaComponent(0.8), white.colorWithAlphaComponent(0.6),
         white.colorWithAlphaComponent(0), white.colorWithAlphaComponent(0.1),
         white.colorWithAlphaComponent(0.5)},
        {0, 0.55, 0.55, 0.7, 1}, ui::Point{r.midX() - s.height / 4, r.minY()},
        ui::Point{r.midX(), r.maxY()});
    canvas.endTransparencyLayer();
  }
  canvas.restore();
}
