#include "Classes/UI/Common/SwitchViewCell.h"

#include <algorithm>

#include "Classes/UI/Common/ViewAutoresizing.h"
#include "theme/ApplicationTheme.h"

SwitchViewCell::SwitchViewCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  titleLabel = std::make_shared<ui::Label>(ui::Rect(15, 5, 200, 30));
  titleLabel->autoresizingMask = kAutoresizingFlexibleSize;
  titleLabel->font = theme->cellTextFieldLabelFont.fontWithSize(isPhone() ? 15 : 20);
  // A long title shrinks into the room the switch leaves it, as the other rows' titles do.
  titleLabel->adjustsFontSizeToFitWidth = true;
  titleLabel->minimumScaleFactor = isPhone() ? 11.0 / 15 : 16.0 / 20;
  titleLabel->textColor = theme->logsCellLabelDurationColor.value_or(ui::Color::blackColor());
  titleLabel->shadowColor = theme->logsCellLabelShadowColor;
  titleLabel->shadowOffset = ui::Size{0, 1};
  titleLabel->backgroundColor = ui::Color::clearColor();
  customContentView()->addSubview(titleLabel);

  switchControl = std::make_shared<ui::Switch>(ui::Rect(220, 9, 60, 30));
  switchControl->autoresizingMask = kAutoresizingFlexibleLeftMargin |
                                    kAutoresizingFlexibleTopMargin |
                                    kAutoresizingFlexibleBottomMargin;
  customContentView()->addSubview(switchControl);
  layoutSubviews();
}

void SwitchViewCell::layoutSubviews() {
  AbstractGroupedCell::layoutSubviews();
  if (!switchControl) return;
  ui::Rect c = customContentView()->bounds();
  switchControl->setCenter(ui::Point{c.width() - 35, c.midY() + 1});
  // The title takes the room up to the switch, so a long one ("Show full path to activity
  // type" on a 320-point phone) is not cut 25 points short of it.
  ui::Rect title = titleLabel->frame();
  title.size.width = std::max(0.0, switchControl->frame().minX() - 5 - title.minX());
  titleLabel->setFrame(title);
}
