/*
 * Builds a list row for a type or group and fills it from a category. The constructor creates the
 * views and takes a first indentation and font size from the level in the reuse identifier;
 * setupWithCategory() then sets the horizontal positions again from the category itself. The flags
 * showChildrenCount and makeLevelMargin are read during that call, so they must be set before it.
 */
#include "types/CategoryViewCell.h"

#include <cstdlib>

#include "Classes/Model/CategoryGroup.h"
#include "Classes/Service/ImageManager.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"
#include "theme/UILabelApplicationTheme.h"
#include "types/NSArrayArchivedCategories.h"

namespace {
constexpr double kIconX = 7;
constexpr double kNameX = 67;
bool phone() { return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone; }
}  // namespace

// "Cell_2" gives 2, "Cell_2x" also 2, and "Cell_x" or "Cell" gives 0. Only the first underscore
// counts, so "a_1_2" gives 1.
int CategoryViewCell::levelForReuseIdentifier(const std::string& identifier) {
  const size_t underscore = identifier.find('_');
  if (underscore == std::string::npos) return 0;
  const std::string rest = identifier.substr(underscore + 1);
  // As a C integer read: leading digits count, anything else gives 0.
  return std::atoi(rest.c_str());
}

double CategoryViewCell::levelStep() { return phone() ? 10 : 20; }

CategoryViewCell::CategoryViewCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const int level = levelForReuseIdentifier(reuseIdentifier);
  // On a phone, level 2 indents by 20, so the icon starts at 27 and the name at 87.
  const double indent = levelStep() * level;
  ui::View& content = *customContentView();

  iconImageView = std::make_shared<PixelPerfectView>(ui::Rect(kIconX + indent, 2, 52, 40));
  iconImageView->autoresizingMask = kAutoresizingFlexibleHeight;

  iconArchived = std::make_shared<PixelPerfectView>(ui::Rect(280, 2, 40, 40));
  iconArchived->setImage(ui::imageNamed("cm_archivedIcon.png"));
  iconArchived->autoresizingMask = kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleHeight;

  nameLabel = cellLabelWithFrame(ui::Rect(kNameX + indent, 10, 200, 22), "");
  nameLabel->autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight;
  nameLabel->textColor = theme->logsCellLabelDurationColor.value_or(ui::Color::blackColor());
  // Each level takes 2 points off the name: level 2 on a phone gives 18 - 4 = 14.
  const double size = (phone() ? 18 : 20) - 2.0 * level;
  nameLabel->font = theme->cellTextFieldLabelFont.fontWithSize(size);
  nameLabel->adjustsFontSizeToFitWidth = true;
  // Lets the name shrink to 12 points, for example 12 / 14 at size 14. Level 9 on a phone brings
  // the size to 0, and the test keeps that out of the division.
  nameLabel->minimumScaleFactor = size > 0 ? 12.0 / size : 1.0;
  nameLabel->shadowColor = theme->logsCellLabelShadowColor;
  nameLabel->shadowOffset = ui::Size{0, 1};

  // The iOS 7 style moves the badge 20 points further in: with a width of 320 it starts at 278
  // instead of 298.
  const double badgeX = content.bounds().width() - 22 - (theme->ios7StyleTheme ? 20 : 0);
  imgViewGroupCount = std::make_shared<ui::ImageView>(ui::Rect(badgeX, 0, 22, 22));
  imgViewGroupCount->autoresizingMask = kAutoresizingFlexibleLeftMargin;
  numberOfChildrenLabel = std::make_shared<ui::Label>(ui::Rect(2, 5, 18, 12));
  numberOfChildrenLabel->backgroundColor = ui::Color::clearColor();
  numberOfChildrenLabel->font = ui::Font::systemFontOfSize(11);
  numberOfChildrenLabel->textColor = theme->lblCellGroupCountColor.value_or(ui::Color::whiteColor());
  numberOfChildrenLabel->textAlignment = ui::TextAlignment::Center;
  // As a subview of the badge, the number is placed relative to it and moves and hides with it.
  imgViewGroupCount->addSubview(numberOfChildrenLabel);

  content.addSubview(iconImageView);
  content.addSubview(iconArchived);
  content.addSubview(nameLabel);
  content.addSubview(imgViewGroupCount);
  showsReorderControl = true;
  setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  setSelected(false);
}

// Computes x from the constants and not from the current frame, so repeated calls don't add up
// indentation; y, width and height are kept. With makeLevelMargin set, nesting level 2 off the
// phone gives 40, so the icon goes to 47 and the name to 107. A null category changes nothing.
void CategoryViewCell::setupWithCategory(const Ref<LogCategory>& category) {
  if (!category) return;
  const double indent = makeLevelMargin ? levelStep() * double(category->nestingLevel) : 0;
  ui::Rect icon = iconImageView->frame();
  iconImageView->setFrame(ui::Rect(kIconX + indent, icon.y(), icon.width(), icon.height()));
  ui::Rect name = nameLabel->frame();
  nameLabel->setFrame(ui::Rect(kNameX + indent, name.y(), name.width(), name.height()));

  iconArchived->hidden = !category->archived;

  if (showChildrenCount) {
    // isGroup() must hold before the cast to CategoryGroup. A group with 5 items, 2 of them
    // archived, shows 3.
    if (isGroup(category)) {
      const auto& group = static_cast<const CategoryGroup&>(*category);
      imgViewGroupCount->image = ApplicationTheme::currentTheme()->imageGroupCount();
      numberOfChildrenLabel->text = std::to_string(withoutArchived(group.children).size());
    } else {
      // Clears image and number, so a cell that showed a group before doesn't keep its badge when
      // it is set up for a plain type.
      imgViewGroupCount->image = nullptr;
      numberOfChildrenLabel->text.clear();
    }
  }

  iconImageView->setImage(ImageManager::sharedInstance().imageForCategory(category));
  nameLabel->text = category->name.value_or("");
}
