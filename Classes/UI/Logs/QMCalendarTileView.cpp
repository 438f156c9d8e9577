/*
 * Builds a coloured tile with a bold title above a wrapping, smaller description, both white with
 * a half-transparent black shadow. The constructor sets up the labels, and each layout pass places
 * them from the tile's current bounds.
 */
#include "Classes/UI/Logs/QMCalendarTileView.h"

QMCalendarTileView::QMCalendarTileView(ui::Rect frame) : ui::Control(frame) {
  const ui::Color shadow = ui::Color::colorWithWhite(0, 0.5);
  titleLabel = std::make_shared<ui::Label>();
  titleLabel->backgroundColor = ui::Color::clearColor();
  titleLabel->textColor = ui::Color::whiteColor();
  titleLabel->shadowColor = shadow;
  titleLabel->font = ui::Font::boldSystemFontOfSize(14);
  // A week's columns are narrow on a phone: the name shrinks to half its size before it is cut.
  titleLabel->adjustsFontSizeToFitWidth = true;
  titleLabel->minimumScaleFactor = 0.5;
  addSubview(titleLabel);

  descriptionLabel = std::make_shared<ui::Label>();
  descriptionLabel->backgroundColor = ui::Color::clearColor();
  descriptionLabel->textColor = ui::Color::whiteColor();
  descriptionLabel->shadowColor = shadow;
  descriptionLabel->font = ui::Font::systemFontOfSize(12);
  descriptionLabel->numberOfLines = 0;
  addSubview(descriptionLabel);

  backgroundColor = ui::Color::darkGrayColor();
}

void QMCalendarTileView::layoutSubviews() {
  const double w = bounds().width(), h = bounds().height();
  // The title's height is read back from its own frame; layout changes only its position and
  // width. With a title 20 high in a tile 60 high, the description starts at 22 and is 26 high.
  const double titleHeight = titleLabel->frame().height();
  titleLabel->setFrame(ui::Rect(6, 3, w - 12, titleHeight));
  descriptionLabel->setFrame(ui::Rect(6, titleHeight + 2, w - 12, h - titleHeight - 14));
}
