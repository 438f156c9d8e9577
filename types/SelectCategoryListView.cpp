/*
 * Fills a grid from one flat list, `categories`, and maps button positions back to it. Inside a
 * group, position 0 is the way up and the items follow from position 1, so drawing, row counting
 * and taps must agree on that shift by one. Opening or leaving a group swaps the list and reloads
 * in place, while a tap on a plain type goes out to the delegate.
 */
#include "types/SelectCategoryListView.h"

#include <algorithm>
#include <cmath>

#include "Classes/Model/User.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Activity/SelectCategoryViewCell.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Screen.h"
#include "types/NSArrayArchivedCategories.h"

SelectCategoryListView::SelectCategoryListView(ui::Rect frame, ui::TableViewStyle style)
    : ui::TableView(frame, style) {
  backgroundColor = ui::Color::clearColor();
  dataSource = this;
  delegate = this;
  autoresizingMask = kAutoresizingFlexibleSize;
  separatorStyle = ui::TableViewSeparatorStyle::None;
  updateCategories();
}

std::vector<Ref<LogCategory>> SelectCategoryListView::categoriesAndGroupsOrCategoriesOnly() {
  // A missing user counts as groups switched off.
  Ref<User> user = UserService::sharedInstance().user();
  CategoryService& service = CategoryService::sharedInstance();
  return user && user->activityTabShowGroups ? service.categories() : service.categoriesOnly();
}

void SelectCategoryListView::updateCategories() {
  categories = withoutArchived(categoriesAndGroupsOrCategoriesOnly());
}

// The count follows the current bounds, so turning a pad from upright to sideways changes 6 to 8
// and shifts which items a row holds.
unsigned SelectCategoryListView::itemsPerRow() {
  ui::Screen& screen = ui::Screen::mainScreen();
  if (screen.idiom() != ui::UserInterfaceIdiom::Pad) return 4;
  const ui::Rect b = screen.bounds();
  return b.width() > b.height() ? 8 : 6;
}

void SelectCategoryListView::showLevel(const Ref<CategoryGroup>& group) {
  parentGroup = group;
  categories = group ? withoutArchived(group->children)
                     : withoutArchived(CategoryService::sharedInstance().categories());
  reloadData();
}

// For example, position 3 means categories[2] inside a group but categories[3] at the top level;
// positions past the end are ignored.
void SelectCategoryListView::didButtonPressed(int position) {
  if (parentGroup && position <= 0) {
    Ref<CategoryGroup> up;
    if (parentGroup->parentGuid) {
      Ref<LogCategory> parent = CategoryService::sharedInstance().categoryByGUID(*parentGroup->parentGuid);
      // A parent that cannot be found leads to the top level rather than an empty grid.
      if (isGroup(parent)) up = std::static_pointer_cast<CategoryGroup>(parent);
    }
    showLevel(up);
    return;
  }
  const int index = parentGroup ? position - 1 : position;
  if (index < 0 || size_t(index) >= categories.size()) return;
  // Held by value because showLevel replaces `categories`, which would leave a reference into it
  // dangling.
  const Ref<LogCategory> item = categories[size_t(index)];
  if (item->kind() == ModelKind::CategoryGroup) {
    showLevel(std::static_pointer_cast<CategoryGroup>(item));
    return;
  }
  if (selectCategoryDelegate) selectCategoryDelegate->didSelectCategory(*this, item);
}

// Rounds up: 9 items in a group make 10 positions, and (10 + 3) / 4 gives 3 rows of four; an empty
// top level gives 0.
int SelectCategoryListView::numberOfRowsInSection(ui::TableView&, int) {
  const size_t per = itemsPerRow();
  return int((positions() + per - 1) / per);
}

double SelectCategoryListView::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return SelectCategoryViewCell::buttonHeight();
}

Ref<ui::TableViewCell> SelectCategoryListView::cellForRowAtIndexPath(ui::TableView& table,
                                                                     ui::IndexPath path) {
  auto cell = std::make_shared<SelectCategoryViewCell>("CategoryCellId2");
  cell->delegate = this;
  const size_t per = itemsPerRow();
  // With four per row and 5 items in a group, row 1 covers positions 4 and 5, which are
  // categories[3] and categories[4].
  const size_t from = size_t(path.row) * per;
  const size_t to = std::min(from + per, positions());
  std::vector<Ref<LogCategory>> items;
  for (size_t p = from; p < to; ++p) {
    if (parentGroup) {
      items.push_back(p == 0 ? nullptr : categories[p - 1]);  // empty: the back button
    } else {
      items.push_back(categories[p]);
    }
  }
  cell->prepareForTableView(table, path);
  cell->setupWithCategories(items, path);
  return cell;
}
