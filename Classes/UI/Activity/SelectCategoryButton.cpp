/*
 * Builds a grid button once as a stack of subviews: icon, optional separator, badge image, name
 * and badge count. After that only images, texts and frames change. The constructor computes the
 * badge frames before it creates the badge views, because those views start from them. On each
 * layout the candidate frames are worked out again for the current width, but the badge views are
 * not moved there; whoever fills the button picks a frame and assigns it.
 */
#include "Classes/UI/Activity/SelectCategoryButton.h"

#include "Classes/UI/Activity/RectIntegral.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"

SelectCategoryButton::SelectCategoryButton(ui::Rect frame)
    : ui::Button(ui::ButtonType::Custom, frame) {
  const double w = frame.width(), h = frame.height();
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();

  // The icon area leaves out the bottom 18 points for the name: a button 65 high gives it 47, one
  // 80 high gives it 62.
  categoryImageView = std::make_shared<ui::ImageView>(ui::Rect(0, 0, w, h - 18));
  categoryImageView->autoresizingMask =
      kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleRightMargin;
  categoryImageView->contentMode = ui::ContentMode::Left;  // top-left
  addSubview(categoryImageView);

  if (!theme->ios7StyleTheme) {
    // Created only for non-flat themes, so the pointer stays null otherwise and users must test
    // it. The centre is at w - 1, so the 2-point line ends at the button's right edge. With h = 65
    // it would span 1.5 to 63.5; snapping makes that 1 to 64.
    separatorImageView = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 2, 62));
    separatorImageView->setCenter(ui::Point{w - 1, h / 2});
    separatorImageView->setFrame(rectIntegral(separatorImageView->frame()));
    separatorImageView->autoresizingMask =
        kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleTopMargin;
    separatorImageView->contentMode = ui::ContentMode::Right;
    addSubview(separatorImageView);
  }

  // Must come before the badge image and count label are made, as both take their initial frame
  // from the fields set here.
  setFramesForWidth(w);
  countCornerImageView = std::make_shared<ui::ImageView>(frameForCornerImgDefault);
  countCornerImageView->autoresizingMask = kAutoresizingFlexibleLeftMargin;
  countCornerImageView->contentMode = ui::ContentMode::Left;
  addSubview(countCornerImageView);

  const double f = typeFontHeight();
  // With h = 65 and a font height of 12 the label runs from y = 43 to 57. It overlaps the icon
  // area by 4 points and, being added later, lies above it.
  categoryLabel = std::make_shared<ui::Label>(rectIntegral(ui::Rect(2, h - 10 - f, w - 2, f + 2)));
  categoryLabel->textColor = theme->selectCategoryTableCellColor.value_or(ui::Color::blackColor());
  categoryLabel->font = ui::Font::systemFontOfSize(12);
  // A long name in a narrow button (four a row on the small phone) gives up a little size
  // rather than its last letters.
  categoryLabel->adjustsFontSizeToFitWidth = true;
  categoryLabel->minimumScaleFactor = 9.0 / 12.0;
  categoryLabel->backgroundColor = ui::Color::clearColor();
  categoryLabel->autoresizingMask = kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleWidth |
                                    kAutoresizingFlexibleRightMargin;
  categoryLabel->textAlignment = ui::TextAlignment::Center;
  addSubview(categoryLabel);

  countLabel = std::make_shared<ui::Label>(frameForCountLblDefault);
  countLabel->autoresizingMask = kAutoresizingFlexibleLeftMargin;
  countLabel->backgroundColor = ui::Color::clearColor();
  countLabel->font = ui::Font::systemFontOfSize(10);
  countLabel->textColor = theme->countLabelColor.value_or(ui::Color::blackColor());
  countLabel->textAlignment = ui::TextAlignment::Center;
  addSubview(countLabel);
}

double SelectCategoryButton::typeFontHeight() {
  return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Pad ? 15 : 12;
}

void SelectCategoryButton::setFramesForWidth(double w) {
  // The two right-hand variants sit 1 and 2 points further right, for the last button in a row.
  // With w = 75 the badge starts at 47, 48 or 49.
  frameForCornerImgDefault = ui::Rect(w - 28, 2, 22, 22);
  frameForCornerImgRightMiddle = ui::Rect(w - 27, 2, 22, 22);
  frameForCornerImgRightTop = ui::Rect(w - 26, 2, 22, 22);
  frameForCountLblDefault = ui::Rect(w - 26, 6, 20, 12);
  frameForCountLblRightTop = ui::Rect(w - 24, 6, 20, 12);
}

void SelectCategoryButton::layoutSubviews() {
  ui::Button::layoutSubviews();
  setFramesForWidth(frame().width());
}

// Frames are left as they were, so a refill that shows a badge has to set its frame as well as its
// image.
void SelectCategoryButton::clear() {
  enabled = false;
  categoryImageView->image = nullptr;
  if (separatorImageView) separatorImageView->image = nullptr;
  countCornerImageView->image = nullptr;
  categoryLabel->text.clear();
  countLabel->text.clear();
  accessibilityLabel.clear();
}
