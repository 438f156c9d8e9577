/*
 * Builds a row of two equal halves and later fills them with content. The constructor creates the
 * views, from separator to buttons, and sets how they follow a resize; setupWithFirstImage then
 * sets texts and images and computes the frames, which are empty until it runs. In each half a
 * transparent button lies over the picture and title, so the callers' actions belong on the
 * buttons.
 */
#include "types/CategoryDetailsActionCell.h"

#include <algorithm>
#include <cmath>

#include "Classes/UI/Common/UIImageExtension.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "theme/ApplicationTheme.h"
#include "theme/UIImageApplicationTheme.h"

CategoryDetailsActionCell::CategoryDetailsActionCell(const std::string& reuseIdentifier)
    : DefaultViewCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  titleLabel->text.clear();
  ui::View& content = *customContentView();
  const ui::Rect c = content.bounds();
  auto separator = std::make_shared<ui::ImageView>(imageSeparatorForCategoriesCell());
  // Centred on the content: in a row of 320 by 60 the line is at (159, 10), sized 2 by 40.
  separator->setFrame(ui::Rect(c.midX() - 1, c.midY() - 20, 2, 40));
  separator->autoresizingMask = kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleRightMargin |
                                kAutoresizingFlexibleTopMargin | kAutoresizingFlexibleBottomMargin;
  content.addSubview(separator);
  const double half = c.width() / 2;
  for (int i = 0; i < 2; ++i) {
    // For a width of 320 the halves start at 0 and 160, each 160 wide. The views inside use
    // coordinates relative to their own half.
    auto halfView = std::make_shared<ui::View>(ui::Rect(i * half, 0, half, c.height()));
    // Each half keeps its half of the row, and its picture and title their place in its middle.
    halfView->autoresizingMask =
        kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight |
        (i == 0 ? kAutoresizingFlexibleRightMargin : kAutoresizingFlexibleLeftMargin);
    auto container = std::make_shared<ui::View>();
    auto image = std::make_shared<ui::ImageView>(ui::Rect());
    auto label = std::make_shared<ui::Label>(ui::Rect());
    label->font = theme->cellTextFieldLabelFont;
    label->textColor = theme->logsCellLabelDurationColor.value_or(ui::Color::blackColor());
    label->backgroundColor = ui::Color::clearColor();
    label->shadowColor = theme->logsCellLabelShadowColor;
    container->autoresizingMask =
        kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleRightMargin |
        kAutoresizingFlexibleTopMargin | kAutoresizingFlexibleBottomMargin;
    container->addSubview(image);
    container->addSubview(label);
    halfView->addSubview(container);
    // Added after the container, so it lies on top and takes touches across the whole half, not
    // just on the picture or title.
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, halfView->bounds());
    button->autoresizingMask = kAutoresizingFlexibleSize;
    halfView->addSubview(button);
    content.addSubview(halfView);
    (i == 0 ? firstButton : secondButton) = button;
    (i == 0 ? firstLabel : secondLabel) = label;
    (i == 0 ? firstImgView : secondImgView) = image;
    (i == 0 ? firstViewContainer : secondViewContainer) = container;
  }
  setAccessoryType(ui::TableViewCellAccessoryType::None);
}

// Frames are computed from the current bounds and not from earlier ones, so the method can be
// called again with other titles or images.
void CategoryDetailsActionCell::setupWithFirstImage(const Ref<ui::Image>& firstImage,
                                                    const std::string& firstTitle,
                                                    const Ref<ui::Image>& secondImage,
                                                    const std::string& secondTitle) {
  const ui::Rect c = customContentView()->bounds();
  const auto tint = ApplicationTheme::currentTheme()->logsCellLabelDurationColor;
  auto layout = [&](int i, const Ref<ui::Image>& img, const std::string& title) {
    Ref<ui::Label>& label = i == 0 ? firstLabel : secondLabel;
    Ref<ui::ImageView>& imageView = i == 0 ? firstImgView : secondImgView;
    Ref<ui::View>& container = i == 0 ? firstViewContainer : secondViewContainer;
    label->text = title;
    (i == 0 ? firstButton : secondButton)->accessibilityLabel = title;  // the button is the half
    const ui::Size t = label->font.sizeOfText(title);
    const ui::Size s = img ? img->size() : ui::Size{};
    // Picture, a gap of 8, then title: a 24 by 24 image and a title 60 by 17 make w = 92 and h =
    // 24. A null image counts as 0 by 0.
    const double w = t.width + s.width + 8, h = std::max(t.height, s.height);
    // Both centres are a quarter of the row because each is measured within its own half. Only the
    // first is rounded: a width of 322 gives 81 on the left and 80.5 on the right.
    const double centreX = i == 0 ? std::round(c.width() / 4) : c.width() / 4;
    container->setFrame(ui::Rect(centreX - w / 2, c.midY() - h / 2, w, h));
    imageView->image = changeColor(img, tint);
    imageView->setFrame(ui::Rect(0, (h - s.height) / 2, s.width, s.height));
    // Aligned to the container's right edge: with w = 92 and a title 60 wide, x is 32, which is
    // the 24 of the image plus the gap. The height is fixed at 16, so with h = 24 the label starts
    // at y = 4.
    label->setFrame(ui::Rect(w - t.width, (h - 16) / 2, t.width, 16));
  };
  layout(0, firstImage, firstTitle);
  layout(1, secondImage, secondTitle);
}
