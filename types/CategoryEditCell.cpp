/*
 * Lays out a table row with an icon, a name and a second label at the right edge, then fills it
 * from a category or from a bare title. The constructor places everything by the content view's
 * current bounds and leaves later size changes to the autoresizing masks; the setup methods change
 * only content, so they can be called again on the same cell.
 */
#include "types/CategoryEditCell.h"

#include "Classes/Service/ImageManager.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"

CategoryEditCell::CategoryEditCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const bool phone = ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone;
  const ui::Rect content = customContentView()->bounds();
  const int vertical = kAutoresizingFlexibleTopMargin | kAutoresizingFlexibleBottomMargin;

  imgViewIcon = std::make_shared<PixelPerfectView>(ui::Rect(6, 0, 40, 48));
  // Only the x of the frame above counts: the centre is moved to the middle of the content view,
  // and the flexible top and bottom margins keep it there when the row height changes.
  imgViewIcon->setCenter(ui::Point{imgViewIcon->center().x, content.midY()});
  imgViewIcon->autoresizingMask = vertical;

  lblName = std::make_shared<ui::Label>(ui::Rect(56, 16, 215, 22));
  lblName->setCenter(ui::Point{lblName->center().x, content.midY()});
  lblName->autoresizingMask = kAutoresizingFlexibleWidth | vertical;
  lblName->textColor = theme->logsCellLabelDurationColor.value_or(ui::Color::blackColor());
  lblName->backgroundColor = ui::Color::clearColor();
  const double size = phone ? 16 : 20;
  lblName->font = theme->cellTextFieldLabelFont.fontWithSize(size);
  lblName->adjustsFontSizeToFitWidth = true;
  // The factor is relative to the font size, so a long name shrinks to 13 points at the least: 13
  // / 16 = 0.8125 on a phone, 13 / 20 = 0.65 elsewhere.
  lblName->minimumScaleFactor = 13.0 / size;
  lblName->shadowColor = theme->logsCellLabelShadowColor;
  lblName->shadowOffset = ui::Size{0, 1};

  // With the iOS 7 style the label ends 10 points before the edge: a content width of 300 gives
  // 290, so the label spans 230 to 290.
  const double editRight = content.width() - (theme->ios7StyleTheme ? 10 : 0);
  lblEdit = std::make_shared<ui::Label>(ui::Rect(editRight - 60, content.midY() - 9, 60, 18));
  lblEdit->textColor = theme->logsCellLabelColor.value_or(ui::Color::grayColor());
  lblEdit->backgroundColor = ui::Color::clearColor();
  lblEdit->font = ui::Font::systemFontOfSize(phone ? 12 : 16);
  lblEdit->autoresizingMask = kAutoresizingFlexibleLeftMargin | vertical;

  customContentView()->addSubview(imgViewIcon);
  customContentView()->addSubview(lblName);
  customContentView()->addSubview(lblEdit);
  showsReorderControl = true;
  setAccessoryType(ui::TableViewCellAccessoryType::None);
  setSelected(false);
}

// A null category leaves the cell as it was; a category without a name shows an empty label.
void CategoryEditCell::setupWithCategory(const Ref<LogCategory>& category) {
  if (!category) return;
  imgViewIcon->setImage(ImageManager::sharedInstance().imageForCategory(category));
  lblName->text = category->name.value_or("");
}

void CategoryEditCell::setupWithTitle(const std::string& title) { lblName->text = title; }
