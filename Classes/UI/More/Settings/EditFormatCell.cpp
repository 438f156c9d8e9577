/*
 * Builds a table row that is one text field, hiding the title label it inherits. The constructor
 * reads the theme and the device idiom once for colours, keyboard and font size. Layout then fits
 * the field to the row's current height.
 */
#include "Classes/UI/More/Settings/EditFormatCell.h"

#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"

EditFormatCell::EditFormatCell(const std::string& reuseIdentifier)
    : DefaultViewCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const bool phone = ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone;
  titleLabel->hidden = true;
  // The height here is only the content view's at construction; layoutSubviews() sets it again.
  nameValueField =
      std::make_shared<ui::TextField>(ui::Rect(10, 0, 280, customContentView()->bounds().height()));
  nameValueField->autoresizingMask = kAutoresizingFlexibleHeight;
  nameValueField->font = ui::Font::systemFontOfSize(phone ? 14 : 20);
  nameValueField->textColor = theme->logsCellLabelColor.value_or(ui::Color::blackColor());
  darkKeyboard = theme->isDark();
  nameValueField->keyboardAppearance = darkKeyboard ? ui::KeyboardAppearance::Dark : ui::KeyboardAppearance::Default;
  customContentView()->addSubview(nameValueField);
  selectionStyle = ui::TableViewCellSelectionStyle::None;
}

void EditFormatCell::layoutSubviews() {
  DefaultViewCell::layoutSubviews();
  if (!nameValueField) return;
  const ui::Rect c = customContentView()->bounds();
  // Runs after the base layout, so the bounds are current; only the height follows the row, the
  // width stays 280.
  nameValueField->setFrame(ui::Rect(10, 0, 280, c.height()));
}
