/*
 * Builds a row whose title comes from the base cell and whose right side is an editable field
 * coloured from the current theme. The constructor makes the field and then lays the row out;
 * later layouts recompute the field's frame from the content width and the measured title.
 */
#include "Classes/UI/Common/NameViewCell.h"

#include <algorithm>

#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/foundation/Localization.h"
#include "theme/ApplicationTheme.h"

NameViewCell::NameViewCell(const std::string& reuseIdentifier) : DefaultViewCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  titleLabel->text = L("Name");
  nameValueField =
      std::make_shared<ui::TextField>(ui::Rect(0, 0, 230, customContentView()->bounds().height()));
  nameValueField->autoresizingMask = kAutoresizingFlexibleSize;
  nameValueField->textAlignment = ui::TextAlignment::Right;
  nameValueField->font = ui::Font::systemFontOfSize(isPhone() ? 14 : 20);
  nameValueField->textColor = theme->logsCellLabelColor.value_or(ui::Color::grayColor());
  nameValueField->accessibilityLabel = "txtName";
  darkKeyboard = theme->isDark();
  nameValueField->keyboardAppearance = darkKeyboard ? ui::KeyboardAppearance::Dark : ui::KeyboardAppearance::Default;
  customContentView()->addSubview(nameValueField);
  layoutSubviews();
}

void NameViewCell::layoutSubviews() {
  DefaultViewCell::layoutSubviews();
  if (!nameValueField) return;
  ui::Rect c = customContentView()->bounds();
  // 230 wide (or the whole row), 15 from the right; its right-aligned text never runs under the
  // title's words.
  double x = fillsRow ? 0 : c.width() - 130 - 115;
  if (titleLabel && !titleLabel->text.empty())
    x = std::max(x, titleLabel->frame().x() + titleLabel->font.widthOfText(titleLabel->text) + 8);
  // In a 320-point content width x starts at 75 and the field is 230 wide; a title ending at 100
  // moves x to 108 and leaves 197.
  nameValueField->setFrame(ui::Rect(x, 0, std::max(0.0, c.width() - 15 - x), c.height()));
}
