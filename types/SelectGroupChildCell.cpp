/*
 * Lays out an icon, a name and an archived mark once, then fills them for a category.
 * setupWithCategory sets the colour, the enabled state and the mark in both directions, so a cell
 * can be set up again without traces of the former item. The indent moves the icon and the name
 * together, while the archived mark keeps its place.
 */
#include "types/SelectGroupChildCell.h"

#include <cmath>

#include "Classes/Service/ImageManager.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"
#include "theme/UILabelApplicationTheme.h"

namespace {
// Places at nesting level 0. The indent is added to these constants and not to the current frames,
// so repeated setup does not push the row further right.
const ui::Rect kIconFrame(8, 2, 40, 40);
const ui::Rect kLabelFrame(62, 12, 220, 22);
}  // namespace

SelectGroupChildCell::SelectGroupChildCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  iconImageView = std::make_shared<PixelPerfectView>(kIconFrame);
  iconImageView->autoresizingMask = kAutoresizingFlexibleHeight;
  iconArchived = std::make_shared<PixelPerfectView>(ui::Rect(280, 2, 40, 40));
  iconArchived->setImage(ui::imageNamed("cm_archivedIcon.png"));
  // The flexible left margin keeps the mark at the same distance from the right edge when the row
  // widens.
  iconArchived->autoresizingMask = kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleHeight;
  categoryTitleLabel = cellLabelWithFrame(
      kLabelFrame, "", theme->logsCellLabelDurationColor.value_or(ui::Color::blackColor()));
  const bool phone = ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone;
  categoryTitleLabel->font = theme->cellTextFieldLabelFont.fontWithSize(phone ? 16 : 20);
  categoryTitleLabel->autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight |
                                         kAutoresizingFlexibleTopMargin |
                                         kAutoresizingFlexibleBottomMargin;
  if (!theme->ios7StyleTheme) {
    categoryTitleLabel->shadowOffset = ui::Size{0, 1};
    categoryTitleLabel->shadowColor = theme->logsCellLabelShadowColor;
  }
  customContentView()->addSubview(iconImageView);
  customContentView()->addSubview(iconArchived);
  customContentView()->addSubview(categoryTitleLabel);
}

void SelectGroupChildCell::setupWithCategory(const Ref<LogCategory>& category, bool allowed) {
  // Without a category the row keeps what it showed before.
  if (!category) return;
  // Level 2 gives 20 points: the icon moves from x 8 to 28 and the name from 62 to 82.
  const double indent = std::round(10.0 * double(category->nestingLevel));
  iconImageView->setFrame(kIconFrame.offsetBy(indent, 0));
  categoryTitleLabel->setFrame(kLabelFrame.offsetBy(indent, 0));
  iconImageView->setImage(ImageManager::sharedInstance().imageForCategory(category));
  categoryTitleLabel->text = category->name.value_or("");
  categoryTitleLabel->textColor =
      allowed ? ApplicationTheme::currentTheme()->logsCellLabelDurationColor.value_or(
                    ui::Color::blackColor())
              : ui::Color::lightGrayColor();
  // A row that cannot be chosen is greyed as a disabled one.
  categoryTitleLabel->enabled = allowed;
  iconArchived->hidden = !category->archived;
}
