/*
 * Lays out an icon and a title side by side. The constructor creates and styles both views once;
 * setupWithTitle() then fills them and tints the icon with the theme colour the title also uses.
 */
#include "Classes/UI/More/Settings/MoreViewCell.h"

#include "Classes/UI/Common/UIImageExtension.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"

MoreViewCell::MoreViewCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  imgViewIcon = std::make_shared<PixelPerfectView>(ui::Rect(7, 0, 52, 44));
  imgViewIcon->autoresizingMask = kAutoresizingFlexibleHeight;
  customContentView()->addSubview(imgViewIcon);

  // The icon ends at x 59, which leaves a gap of 8 points. In a row 44 high the label has 12
  // points above and below, and the flexible margins keep it centred in other heights.
  titleLabel = std::make_shared<ui::Label>(ui::Rect(67, 12, 240, 20));
  titleLabel->autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleTopMargin |
                                 kAutoresizingFlexibleBottomMargin;
  titleLabel->textColor = theme->logsCellLabelDurationColor.value_or(ui::Color::blackColor());
  const bool pad = ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Pad;
  titleLabel->font = theme->cellTextFieldLabelFont.fontWithSize(pad ? 22 : 18);
  titleLabel->shadowColor = theme->logsCellLabelShadowColor;
  titleLabel->shadowOffset = ui::Size{0, 1};
  titleLabel->backgroundColor = ui::Color::clearColor();
  customContentView()->addSubview(titleLabel);
}

void MoreViewCell::setupWithTitle(const std::string& title, const std::string& name) {
  titleLabel->text = title;
  imageName = name;
  // The tint is taken from the theme at this call, so an icon needs another setup to follow a
  // theme change.
  imgViewIcon->setImage(changeColor(ui::imageNamed(name),
                                    ApplicationTheme::currentTheme()->logsCellLabelDurationColor));
}
