/*
 * Builds a table row that looks like one wide button. The constructor lays a label over the
 * content view and picks the delete look; setActionType then chooses an image from the current
 * theme and rebuilds the background view around it. Layout keeps the label over the whole content
 * view and, where the image sits inside a holder, keeps its side margins as the row changes width.
 */
#include "Classes/UI/Common/ActionViewCell.h"

#include <cmath>

#include "Classes/UI/Common/UIColorExtension.h"
#include "Classes/UI/Common/UIImageExtension.h"
#include "Classes/UI/Common/UIViewImageRepresentation.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"

namespace {
// Renders a small plain view to an image, so a flat colour can go through the same stretching and
// image view code as the themes' button pictures.
Ref<ui::Image> filledSquare(const ui::Color& color) {
  ui::View square(ui::Rect(0, 0, 10, 10));
  square.backgroundColor = color;
  return imageRepresentation(square);
}
}  // namespace

ActionViewCell::ActionViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
  const bool phone = ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone;
  actionLabel = std::make_shared<ui::Label>(ui::Rect(0, 10, 300, 26));
  actionLabel->setBounds(contentView()->bounds());
  actionLabel->setCenter(contentView()->center());
  actionLabel->autoresizingMask = kAutoresizingFlexibleSize;
  actionLabel->backgroundColor = ui::Color::clearColor();
  actionLabel->textColor = ui::Color::whiteColor();
  actionLabel->font = ui::Font::systemFontOfSize(phone ? 16 : 20);
  // A ratio to the font size, so the floor is 12 points on either device: 12 / 16 = 0.75 on a
  // phone, 12 / 20 = 0.6 elsewhere.
  actionLabel->minimumScaleFactor = 12.0 / actionLabel->font.pointSize();
  actionLabel->adjustsFontSizeToFitWidth = false;  // long titles keep their size and are clipped
  actionLabel->numberOfLines = 0;
  actionLabel->textAlignment = ui::TextAlignment::Center;
  contentView()->addSubview(actionLabel);
  setActionType(kActionTypeDelete);
  selectionStyle = ui::TableViewCellSelectionStyle::None;
}

void ActionViewCell::setActionType(int type) {
  actionType_ = type;
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  // Stays null for a type that is neither delete nor action, hence the check before stretching.
  Ref<ui::Image> image;
  if (theme->ios7StyleTheme) {
    if (type == kActionTypeDelete) {
      image = filledSquare(colorWithRGB(theme->isDark() ? 0xF43B37 : 0xCD191D));
    } else if (type == kActionTypeAction) {
      image = filledSquare(theme->actionColor.value_or(colorWithRGB(0x2C9FFF)));
    }
  } else if (type == kActionTypeDelete) {
    image = theme->deleteButton ? theme->deleteButton : imageNamedX("deleteButton.png");
  } else if (type == kActionTypeAction) {
    image = theme->actionButton ? theme->actionButton : imageNamedX("actionButton.png");
  }
  // Caps at half the width keep the rounded ends unstretched; a 10-point square gets a left cap of
  // 5.
  if (image)
    image = image->stretchableImageWithLeftCapWidth(std::round(image->size().width / 2), 0);
  buttonImage_ = image;

  ui::Rect b = bounds();
  // The flat style makes the image view the background itself, edge to edge; the other style
  // insets it in a clear holder. layoutSubviews tells the two apart by comparing the pointers.
  if (theme->ios7StyleTheme) {
    auto view = std::make_shared<ui::ImageView>(image);
    view->setFrame(b);
    buttonImageView_ = view;
    backgroundView = view;
  } else {
    backgroundColor = ui::Color::clearColor();
    auto holder = std::make_shared<ui::View>(b);
    double margin = theme->cellMargin;
    buttonImageView_ =
        std::make_shared<ui::ImageView>(ui::Rect(margin, 0, b.width() - 2 * margin, b.height()));
    buttonImageView_->image = image;
    buttonImageView_->autoresizingMask = kAutoresizingFlexibleSize;
    holder->addSubview(buttonImageView_);
    backgroundView = holder;
  }
  setNeedsLayout();
}

void ActionViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  actionLabel->setFrame(contentView()->bounds());
  if (buttonImageView_ && backgroundView && buttonImageView_ != backgroundView) {
    // The theme's margin is read back from the frame's x, which each layout writes unchanged: with
    // margin 10 and a 320-point background the image is 300 wide.
    double margin = buttonImageView_->frame().x();
    ui::Rect b = backgroundView->bounds();
    buttonImageView_->setFrame(ui::Rect(margin, 0, b.width() - 2 * margin, b.height()));
  }
}
