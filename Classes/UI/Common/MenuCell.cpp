/*
 * Lays out an icon and a title inside a container that is centred in the row. Static helpers
 * measure icons and titles, so a menu can find one content width and one title margin for its
 * rows; with the same two values in each row, icons and titles line up in columns. The calls
 * depend on each other: the row needs its final size first, then setContentWidth sizes the
 * container, setTitleLeftMargin places the title, and setupWithIcon reads both results to place
 * the content.
 */
#include "Classes/UI/Common/MenuCell.h"

#include <cmath>

#include "Classes/UI/Common/UICellBackgroundView.h"
#include "Classes/UI/Common/UIImageExtension.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"
#include "theme/UIImageApplicationTheme.h"
#include "theme/UILabelApplicationTheme.h"

namespace {
bool phone() { return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone; }
double iconWidth(const std::string& icon) {
  Ref<ui::Image> image = imageNamedX(icon);
  return image ? image->size().width : 0;
}
ui::Rect integralRect(const ui::Rect& r) {
  double x0 = std::floor(r.minX()), y0 = std::floor(r.minY());
  return ui::Rect(x0, y0, std::ceil(r.maxX()) - x0, std::ceil(r.maxY()) - y0);
}
}  // namespace

MenuCell::MenuCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  auto background = std::make_shared<UICellBackgroundView>(frame());
  background->insetWidth = 0;
  background->drawBorders = false;
  background->plain = true;
  background->autoresizingMask = kAutoresizingFlexibleSize;
  backgroundView = background;
  auto selectedBackground = std::make_shared<UICellBackgroundView>();
  selectedBackground->setPosition(CellPositionMiddle);
  selectedBackground->selected = true;
  selectedBackgroundView = selectedBackground;
  selectionStyle = ui::TableViewCellSelectionStyle::Gray;
  if (!theme->ios7StyleTheme) backgroundColor = ui::Color::clearColor();

  containerView = std::make_shared<ui::View>();
  // No flexible width or height: the container keeps the size setContentWidth gives it, and its
  // flexible side margins keep it centred when the row's width changes.
  containerView->autoresizingMask = kAutoresizingFlexibleLeftMargin |
                                    kAutoresizingFlexibleRightMargin |
                                    kAutoresizingFlexibleBottomMargin;
  contentView()->addSubview(containerView);

  iconView = std::make_shared<PixelPerfectView>();
  iconView->autoresizingMask = kAutoresizingFlexibleTopMargin | kAutoresizingFlexibleBottomMargin;
  containerView->addSubview(iconView);

  titleLabel = cellLabelWithFrame(
      ui::Rect(), theme->logsCellCategoryNameColor.value_or(ui::Color::blackColor()));
  titleLabel->font = titleLabelFont();
  titleLabel->shadowColor = theme->logsCellLabelShadowColor;
  titleLabel->textAlignment = ui::TextAlignment::Left;
  titleLabel->autoresizingMask =
      kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleBottomMargin;
  containerView->addSubview(titleLabel);

  ui::Rect c = contentView()->bounds();
  ui::Rect line(0, c.height() - 1, c.width(), 1);
  separatorView = std::make_shared<ui::ImageView>(line);
  separatorView->backgroundColor = ui::Color::clearColor();
  separatorView->autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleTopMargin;
  separatorView->image = imageRectangle(line, theme->cellSeparatorColor1);
  contentView()->addSubview(separatorView);
}

double MenuCell::contentWidthForIcon(const std::string& icon, const std::string& title) {
  return iconWidth(icon) + space() + titleLabelFont().widthOfText(title);
}
double MenuCell::leftMarginForTitleWithIcon(const std::string& icon) {
  return iconWidth(icon) + space();
}
// The label and the width measurement both use this font, which keeps the measured width true to
// the drawn title.
ui::Font MenuCell::titleLabelFont() { return ui::Font::systemFontOfSize(phone() ? 16 : 20); }
double MenuCell::space() { return phone() ? 10 : 20; }

void MenuCell::setContentWidth(double width) {
  contentWidth_ = width;
  ui::Rect c = contentView()->bounds();
  containerView->setBounds(ui::Rect(0, 0, width, c.height()));
  containerView->setCenter(ui::Point{c.midX(), c.midY()});
  // Centring a width of 151 in a row of 320 gives 84.5 to 235.5; snapped outward it is 84 to 236,
  // so the container starts on a whole point.
  containerView->setFrame(integralRect(containerView->frame()));
}

void MenuCell::setTitleLeftMargin(double margin) {
  titleLeftMargin_ = margin;
  ui::Rect t = titleLabel->frame();
  titleLabel->setFrame(ui::Rect(margin, t.y(), t.width(), t.height()));
  // Icons are centred in the space before the title, not left-aligned, so icons of different
  // widths share one centre line. With a margin of 34 the centre is 17, and an icon 24 wide spans
  // 5 to 29.
  iconView->setCenter(ui::Point{margin * 0.5, iconView->center().y});
}

void MenuCell::setupWithIcon(const std::string& icon, const std::string& title) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  Ref<ui::Image> image = imageNamedX(icon);
  ui::Size s = image ? image->size() : ui::Size{};
  double h = containerView->bounds().height();
  iconView->setFrame(ui::Rect(0, (h - s.height) / 2, s.width, s.height));
  iconView->setCenter(ui::Point{titleLeftMargin_ * 0.5, h / 2});
  iconView->setImage(image ? changeColor(image, theme->logsCellLabelDurationColor) : nullptr);
  titleLabel->text = title;
  titleLabel->setFrame(
      ui::Rect(titleLabel->frame().x(), 0, titleLabel->font.widthOfText(title), frame().height()));
}
