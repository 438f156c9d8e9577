/*
 * Creates the tile's three views once and derives their frames from the tile's size on each
 * layout, with the badge added last so that it lies over the icon.
 */
#include "extensions/today/lib/WidgetTypeViewCell.h"

#include <algorithm>

WidgetTypeViewCell::WidgetTypeViewCell(ui::Rect frame) : ui::CollectionViewCell(frame) {
  typeIconView = std::make_shared<ui::ImageView>();
  typeIconView->contentMode = ui::ContentMode::Center;
  nameLabel = std::make_shared<ui::Label>();
  nameLabel->font = ui::Font::systemFontOfSize(12);
  nameLabel->textAlignment = ui::TextAlignment::Center;
  nameLabel->adjustsFontSizeToFitWidth = true;
  numberOfChildrenLabel = std::make_shared<ui::Label>();
  numberOfChildrenLabel->font = ui::Font::systemFontOfSize(10);
  numberOfChildrenLabel->textAlignment = ui::TextAlignment::Center;
  numberOfChildrenLabel->clipsToBounds = true;
  // Half the badge's height of 20, which makes it a circle at its minimum width and a pill when
  // wider.
  numberOfChildrenLabel->cornerRadius = 10;
  numberOfChildrenLabel->borderWidth = 0.5;
  numberOfChildrenLabel->borderColor = ui::Color::grayColor();
  contentView()->addSubview(typeIconView);
  contentView()->addSubview(nameLabel);
  contentView()->addSubview(numberOfChildrenLabel);
}

void WidgetTypeViewCell::layoutSubviews() {
  ui::CollectionViewCell::layoutSubviews();
  const ui::Rect b = contentView()->bounds();
  typeIconView->setFrame(ui::Rect(0, 0, b.width(), b.height() - 24));
  // In a tile 80 by 75 the icon is 51 high, so the name starts at 53 and is 20 high, leaving 2
  // points below.
  nameLabel->setFrame(ui::Rect(3, typeIconView->frame().maxY() + 2, b.width() - 6,
                               b.height() - 2 - typeIconView->frame().maxY() - 2));
  // Grows with the number's text but never gets narrower than it is high.
  const double badgeWidth = std::max(20.0, numberOfChildrenLabel->sizeThatFits({}).width);
  numberOfChildrenLabel->setFrame(ui::Rect(b.width() - 1 - badgeWidth, 1, badgeWidth, 20));
}
