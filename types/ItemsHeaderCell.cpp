/*
 * Lays out a header row with a centred title and two pairs of buttons that share the same places.
 * The constructor settles the content frame and the title first, then calls
 * setupChildrenHeaderButtons, which measures that content view to place the buttons. Add and Edit
 * start visible, Save and Cancel hidden. Colours, images and some of the offsets come from the
 * theme that is current at construction, so a later theme change does not reach an existing cell.
 */
#include "types/ItemsHeaderCell.h"

#include <cmath>

#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/foundation/Localization.h"
#include "theme/ApplicationTheme.h"

ItemsHeaderCell::ItemsHeaderCell(const std::string& reuseIdentifier)
    : DefaultViewCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  // This has to come before the title and the buttons are placed, since both are measured from
  // customContentView's bounds.
  if (theme->ios7StyleTheme) customContentView()->setFrame(contentView()->frame());
  titleLabel->text = L("Items");
  titleLabel->textAlignment = ui::TextAlignment::Center;
  // Centred on the content, so the margins the row gains stay equal on both sides.
  const ui::Rect t = titleLabel->frame();
  titleLabel->setFrame(ui::Rect((customContentView()->bounds().width() - t.width()) / 2, t.y(),
                                t.width(), t.height()));
  titleLabel->autoresizingMask = kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleRightMargin;
  customContentView()->backgroundColor = theme->navigationBarColor;
  // Without an items colour in the theme, the label keeps the colour it already has.
  if (theme->itemsTitleColor) {
    titleLabel->textColor = *theme->itemsTitleColor;
    // A theme whose items colour vanishes into its bar colour (white on the white bar) writes
    // the title in the bar's own title colour, which that bar is made to carry.
    if (theme->navigationBarColor &&
        ui::Color::contrastRatio(*theme->itemsTitleColor, *theme->navigationBarColor) < 3) {
      titleLabel->textColor = ui::Color::readableInk(
          theme->navBarTitleColor.value_or(ui::Color::blackColor()), *theme->navigationBarColor);
    }
  }
  setupChildrenHeaderButtons();
}

// Each call creates four new buttons and adds them without removing earlier ones. The constructor
// has already called it once, and actions attached before another call would stay with the old
// buttons.
void ItemsHeaderCell::setupChildrenHeaderButtons() {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const ui::Rect c = customContentView()->bounds();
  const ui::Color titleColor = theme->colorForBtnCancel.value_or(ui::Color::blackColor());
  const ui::Font font = ui::Font::systemFontOfSize(14);
  // A theme without the image still gets a button 30 high.
  auto imageHeight = [](const Ref<ui::Image>& image) { return image ? image->size().height : 30; };

  btnAdd = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect());
  btnAdd->backgroundColor = ui::Color::clearColor();
  btnAdd->setImage(theme->imageBtnAddCellHeader(), ui::ControlState::Normal);
  btnAdd->setImage(theme->imageBtnAddCellHeaderHighlighted(), ui::ControlState::Highlighted);
  Ref<ui::Image> add = theme->imageBtnAddCellHeader();
  const double addWidth = add ? std::round(add->size().width) : 0;
  // The left edge depends on the image's width, while the button itself is a square of the row's
  // height. In a row of 320 by 44 with a 30 wide image and the iOS 7 style, x is 320 - 30 - 25 =
  // 265 and the button ends at 309.
  btnAdd->setFrame(ui::Rect(c.width() - addWidth - (theme->ios7StyleTheme ? 25 : 0), 0,
                            c.height(), c.height()));
  // The flexible left margin keeps the button at the right end when the row widens after these
  // frames were computed.
  btnAdd->autoresizingMask = kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleHeight;
  btnAdd->accessibilityLabel = L("Add");

  btnEdit = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect());
  btnEdit->backgroundColor = ui::Color::clearColor();
  Ref<ui::Image> edit = theme->imageBtnEditCellHeader();
  // Set as a background, the image lies behind the title instead of beside it.
  btnEdit->setBackgroundImage(edit, ui::ControlState::Normal);
  btnEdit->setBackgroundImage(theme->imageBtnEditCellHeaderHighlighted(),
                              ui::ControlState::Highlighted);
  btnEdit->setTitleColor(titleColor);
  // With a title the width follows the translated text plus 12, and only the height comes from the
  // image. Without one the button takes the image's size, or 30 by 30 if there is none.
  if (theme->cellHeaderBtnEditHasTitle) {
    btnEdit->setTitle(L("Edit"));
    btnEdit->titleLabel()->font = font;
    btnEdit->setFrame(
        ui::Rect(5, 5, font.sizeOfText(L("Edit")).width + 12, imageHeight(edit)));
  } else {
    const ui::Size s = edit ? edit->size() : ui::Size{30, 30};
    btnEdit->setFrame(ui::Rect(0, 0, s.width, s.height));
  }
  // Spoken by the screen reader even when the theme shows no title.
  btnEdit->accessibilityLabel = L("Edit");

  btnUpdate = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect());
  btnUpdate->setTitle(L("Save"));
  btnUpdate->titleLabel()->font = font;
  btnUpdate->setTitleColor(titleColor);
  Ref<ui::Image> update = theme->imageBtnUpdateCellHeader();
  btnUpdate->setBackgroundImage(update, ui::ControlState::Normal);
  const double updateWidth = font.sizeOfText(L("Save")).width + 12;
  // Ends 10 short of the right edge whatever the length of the translation: a 45 wide button in a
  // 320 wide row starts at 265.
  btnUpdate->setFrame(ui::Rect(c.width() - updateWidth - 10, 5, updateWidth, imageHeight(update)));
  btnUpdate->autoresizingMask = kAutoresizingFlexibleLeftMargin;
  // Save takes the right end, where Add is, and Cancel the left end, where Edit is, so each pair
  // has to be hidden while the other shows.
  btnUpdate->hidden = true;

  btnCancel = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect());
  btnCancel->setTitle(L("Cancel"));
  btnCancel->titleLabel()->font = font;
  btnCancel->setTitleColor(titleColor);
  Ref<ui::Image> cancel = theme->imageBtnCancelCellHeader();
  // Caps of half the image's size leave only its middle to stretch, so the corners keep their
  // shape at the width of the title. A missing image stays null.
  auto stretch = [](const Ref<ui::Image>& image) {
    return image ? image->stretchableImageWithLeftCapWidth(image->size().width / 2,
                                                           image->size().height / 2)
                 : nullptr;
  };
  btnCancel->setBackgroundImage(stretch(cancel), ui::ControlState::Normal);
  btnCancel->setBackgroundImage(stretch(theme->imageBtnCancelCellHeaderHighlighted()),
                                ui::ControlState::Highlighted);
  btnCancel->setFrame(
      ui::Rect(5, 5, font.sizeOfText(L("Cancel")).width + 12, imageHeight(cancel)));
  btnCancel->hidden = true;

  for (const auto& b : {btnAdd, btnEdit, btnUpdate, btnCancel}) customContentView()->addSubview(b);
}
