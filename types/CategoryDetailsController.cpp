/*
 * Shows one activity type or group as a table and carries its edits to the store.
 * categoriesUpdated() is the hub: it reads the stored item into category, fills categoryCopy from
 * it and derives children, the items to list, from the copy; the table methods then draw from
 * these three. Taps and header buttons push another screen or change categoryCopy, which
 * saveCopy() writes after itemStillStored() has confirmed the item. Deleting and moving rows touch
 * just the two lists in memory, until Update saves them or Cancel rebuilds them. Row 0 of the
 * items section is the header, so row r stands for children[r - 1].
 */
#include "types/CategoryDetailsController.h"

#include <algorithm>

#include "Classes/Model/User.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/Sync/SyncService.h"
#include "Classes/UI/Common/ActionViewCell.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/foundation/ErrorExtension.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/NavigationController.h"
#include "theme/ApplicationTheme.h"
#include "types/ArchivedCategoriesController.h"
#include "types/CategoryDetailsActionCell.h"
#include "types/CategoryEditCell.h"
#include "Classes/UI/Common/CategoryInfoCell.h"
#include "types/CategoryViewCell.h"
#include "types/EditCategoryController.h"
#include "types/MoveToController.h"
#include "types/NSArrayArchivedCategories.h"
#include "types/SelectChildViewController.h"

namespace {
// Every idiom other than Phone counts as a pad here and gets the larger row heights.
bool pad() { return ui::Screen::mainScreen().idiom() != ui::UserInterfaceIdiom::Phone; }
}  // namespace

// Returns a reference to a function-local static, so the application can assign the factory
// through it and all instances share the one value. It is built on the first call, which makes it
// usable during start-up in any order.
CategoryDetailsController::ScreenFactory& CategoryDetailsController::barChartScreenFactory() {
  static ScreenFactory factory;
  return factory;
}

CategoryDetailsController::ScreenFactory& CategoryDetailsController::historyScreenFactory() {
  static ScreenFactory factory;
  return factory;
}

void CategoryDetailsController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  setTitle(L("Details"));
  navigationItem().title = title();
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::simpleButtonWithTitle(L("Edit"), [this] { onEdit(); });
  // Fills category, categoryCopy and children before the table asks for rows; the observer at the
  // end repeats the same step on later changes.
  categoriesUpdated();
  Ref<LogCategory> parent;
  if (category && category->parentGuid) {
    parent = CategoryService::sharedInstance().categoryByGUID(*category->parentGuid);
  }
  if (category && category->parentGuid) {
    // An item whose parent can't be found still gets a back button, with an empty title; only an
    // item with no parentGuid at all is labelled as coming from the types list.
    navigationItem().leftBarButtonItems = NavBarItemFactory::backButtonOptionallyWithTitle(
        parent ? parent->name.value_or("") : std::string(), [this] { onCancel(); });
  } else {
    navigationItem().leftBarButtonItems =
        NavBarItemFactory::backButtonWithTitle(L("Types"), [this] { onCancel(); });
  }
  NotificationCenter::defaultCenter().addObserver(
      kCategoryUpdatedNotification, this, [this](const Notification&) { categoriesUpdated(); });
}

// Replaces category with the stored object and builds a new working copy, so unsaved changes in
// the old copy are dropped. Without a guid there is nothing to look up and categoryCopy stays as
// it was, which may be null.
void CategoryDetailsController::categoriesUpdated() {
  if (!category || !category->guid) return;
  Ref<LogCategory> current = CategoryService::sharedInstance().categoryByGUID(*category->guid);
  if (!current || current->deleted) return;  // gone: the screen stays as it was
  category = current;
  auto copy = std::make_shared<CategoryGroup>();
  copy->guid = category->guid;
  copy->name = category->name;
  copy->imageGuid = category->imageGuid;
  copy->parentGuid = category->parentGuid;
  copy->color = category->color;
  copy->order = category->order;
  copy->nestingLevel = category->nestingLevel;
  copy->archived = category->archived;
  // Cleared before the group test, so a plain type ends with an empty list and not with items left
  // from an earlier call.
  children.clear();
  if (isGroup(category)) {
    // The vector is copied but its entries point to the same item objects. Removing or reordering
    // entries in the copy therefore leaves the stored group's own list alone, while changing a
    // field of an item would show everywhere.
    copy->children = static_cast<const CategoryGroup&>(*category).children;
    children = withoutArchived(copy->children);
  }
  categoryCopy = copy;
  if (tableView) {
    tableView->setEditing(false, true);
    tableView->reloadData();
  }
}

// Asks category and not categoryCopy: the copy is a CategoryGroup object even for a plain type, so
// its class says nothing about the item.
bool CategoryDetailsController::showsGroup() const { return isGroup(category); }

// Compares the full list with the visible one. With 5 items, 2 of them archived, it tests 5 > 3
// and the archived row appears. Deleting a row shortens both lists by that item and moving one
// keeps their sizes, so the answer holds during editing.
bool CategoryDetailsController::hasArchivedItems() const {
  return categoryCopy && categoryCopy->children.size() > children.size();
}

// The check that must pass before children[path.row - 1] is read. The test for row >= 1 comes
// before the cast to size_t, so a negative row can't turn into a huge index. The header row and
// the archived row both give false.
bool CategoryDetailsController::isItemRow(ui::IndexPath path) const {
  return showsGroup() && path.section == 1 && path.row >= 1 && size_t(path.row) <= children.size();
}

// A plain type can be moved only if there is a current user with groups enabled and at least one
// group exists. A group's own move row doesn't depend on this.
bool CategoryDetailsController::showsMoveRowForType() {
  Ref<User> user = currentUser();
  return user && user->groupsEnabled && !CategoryService::sharedInstance().allGroups().empty();
}

// A group has details, items and the move row, and loses the last while editing. A type has the
// details and, if allowed, the move row, which is then section 1 and not 2; code that tests for
// section 1 must ask showsGroup() first.
int CategoryDetailsController::numberOfSectionsInTableView(ui::TableView& table) {
  if (showsGroup()) return table.isEditing() ? 2 : 3;
  return showsMoveRowForType() ? 2 : 1;
}

int CategoryDetailsController::numberOfRowsInSection(ui::TableView&, int section) {
  if (section == 0) return 3;
  if (showsGroup() && section == 1) {
    // Header, visible items, then one row for the archived ones if there are some: 3 visible and 2
    // archived items give 1 + 3 + 1 = 5 rows.
    return 1 + int(children.size()) + (hasArchivedItems() ? 1 : 0);
  }
  return 1;
}

// Builds a new cell on each call, except for the items header, which is kept. The branches must
// match the section and row counts above and the tap handling in didSelectRowAtIndexPath().
Ref<ui::TableViewCell> CategoryDetailsController::cellForRowAtIndexPath(ui::TableView& table,
                                                                        ui::IndexPath path) {
  if (path.section == 0) {
    if (path.row == 0) {
      auto cell = std::make_shared<CategoryEditCell>("CellId");
      cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
      cell->setupWithCategory(categoryCopy);
      cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
      cell->prepareForTableView(table, path);
      cell->setSeparatorOffset(0);
      return cell;
    }
    if (path.row == 1) {
      auto cell = std::make_shared<CategoryInfoCell>("InfoCellId");
      cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
      Ref<User> user = currentUser();
      cell->showIntervals = user && user->pauseEnabled;
      cell->setupWithCategory(categoryCopy);
      cell->prepareForTableView(table, path);
      cell->setSeparatorOffset(0);
      return cell;
    }
    auto cell = std::make_shared<CategoryDetailsActionCell>("CategoryActionCellId");
    cell->setupWithFirstImage(ui::imageNamed("ca_iconCharts.png"), L("Bar chart"),
                              ui::imageNamed("ca_iconHistory.png"), L("History"));
    cell->firstButton->addTarget(ui::kTouchUpInside, [this](ui::Control&) { onBarChart(); });
    cell->secondButton->addTarget(ui::kTouchUpInside, [this](ui::Control&) { onHistory(); });
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    cell->prepareForTableView(table, path);
    return cell;
  }
  if (showsGroup() && path.section == 1) {
    if (path.row == 0) {
      // Created once and then reused, because toggleButtons() keeps the editing state in the
      // hidden flags of its buttons; a new cell on each reload would lose them. Keeping it also
      // means the tap handlers are attached a single time.
      if (!headerCell) {
        headerCell = std::make_shared<ItemsHeaderCell>("HeaderCellId");
        headerCell->btnAdd->addTarget(ui::kTouchUpInside, [this](ui::Control&) { onAddChild(); });
        headerCell->btnEdit->addTarget(ui::kTouchUpInside,
                                       [this](ui::Control&) { onEditChildren(); });
        headerCell->btnUpdate->addTarget(ui::kTouchUpInside,
                                         [this](ui::Control&) { onUpdateChildren(); });
        headerCell->btnCancel->addTarget(ui::kTouchUpInside,
                                         [this](ui::Control&) { onCancelEditChildren(); });
        headerCell->accessoryView = nullptr;
      }
      headerCell->prepareForTableView(table, path);
      headerCell->setSeparatorOffset(0);
      return headerCell;
    }
    if (isItemRow(path)) {
      auto cell = std::make_shared<CategoryViewCell>("ChildCellId");
      cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
      cell->showChildrenCount = true;
      cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
      cell->setupWithCategory(children[size_t(path.row - 1)]);
      // Read when the row is built, so a change of editing mode reaches the badge only through a
      // reload, as onEditChildren() does.
      cell->imgViewGroupCount->hidden = table.isEditing();
      cell->numberOfChildrenLabel->hidden = table.isEditing();
      cell->prepareForTableView(table, path);
      return cell;
    }
    // In a group's items section only the row after the last visible item is left at this point,
    // the one that opens the archived list.
    auto cell = std::make_shared<DefaultViewCell>();
    cell->titleLabel->text = L("Archived types");
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    auto chevron = std::make_shared<ui::ImageView>(ui::imageNamed("disclosureIndicator_ios7.png"));
    chevron->setFrame(ui::Rect(300, 14, 10, 16));
    chevron->autoresizingMask = kAutoresizingFlexibleLeftMargin;
    cell->contentView()->addSubview(chevron);
    cell->prepareForTableView(table, path);
    return cell;
  }
  // Reached for the move row alone: section 1 of a type or section 2 of a group.
  auto cell = std::make_shared<ActionViewCell>();
  cell->setTitle(L("Move to .."));
  cell->setActionType(ActionViewCell::kActionTypeAction);
  cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
  return cell;
}

double CategoryDetailsController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  if (path.section == 0 && path.row == 0) return pad() ? 67 : 50;
  if (path.section == 0 && path.row == 1) return pad() ? 30 : 20;
  if (showsGroup() && path.section == 1 && path.row == 0) return 40;
  return pad() ? 54 : 44;
}

// Gives text only for a group's items section: the Cancel/Update hint while editing, the hint
// about adding items when the full list is empty, otherwise nothing. The full list decides, so a
// group with nothing but archived items counts as filled and gets no hint.
std::optional<std::string> CategoryDetailsController::footerText(ui::TableView& table,
                                                                 int section) const {
  if (!showsGroup() || section != 1 || !categoryCopy) return std::nullopt;
  const std::string editingText =
      L("Click «Cancel» to discard or «Update» to apply changes");
  if (categoryCopy->children.empty()) {
    return table.isEditing() ? editingText : L("Click «+» to add child items to this group");
  }
  if (table.isEditing()) return editingText;
  return std::nullopt;
}

Ref<ui::View> CategoryDetailsController::viewForFooterInSection(ui::TableView& table,
                                                                int section) {
  std::optional<std::string> text = footerText(table, section);
  // An empty view stands for no text, so heightForFooterInSection() can read a frame without a
  // null check.
  if (!text) return std::make_shared<ui::View>();
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const ui::Font font = ui::Font::systemFontOfSize(14);
  const double h = font.sizeOfText(*text, 280).height;
  auto label = std::make_shared<ui::Label>(ui::Rect(0, 5, 220, h + 10));
  label->text = *text;
  label->font = font;
  label->textAlignment = ui::TextAlignment::Center;
  label->numberOfLines = 0;
  label->backgroundColor = ui::Color::clearColor();
  label->textColor = theme->colorEmptyCellLabel.value_or(ui::Color::grayColor());
  if (!theme->ios7StyleTheme) {
    label->shadowColor = theme->colorEmptyCellLabelShadow;
    label->shadowOffset = ui::Size{0, 0.5};
  }
  label->autoresizingMask = kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleWidth |
                            kAutoresizingFlexibleRightMargin;
  // The footer takes over the label's frame, so its height is the measured text height plus 10,
  // the value heightForFooterInSection() reports.
  auto footer = std::make_shared<ui::View>(label->frame());
  footer->addSubview(label);
  return footer;
}

// Section 1 takes its height from a footer view built just to be measured, so height and content
// can't disagree. The exception is a filled group outside editing: it has no footer text and gets
// the plain gap of 10, like the other sections.
double CategoryDetailsController::heightForFooterInSection(ui::TableView& table, int section) {
  if (section == 1 && !(showsGroup() && !categoryCopy->children.empty() && !table.isEditing())) {
    return viewForFooterInSection(table, section)->frame().height();
  }
  return 10;
}

// Taps do nothing while editing, so no other screen is opened over unsaved list changes. In the
// details section only the name row reacts; the chart and history buttons have handlers of their
// own.
void CategoryDetailsController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
  if (table.isEditing()) return;
  if (path.section == 0) {
    if (path.row == 0) onEdit();
    return;
  }
  // The move row sits in a different section for a type and for a group. Once this test is passed,
  // the path lies in a group's items section.
  if ((!showsGroup() && path.section == 1) || (showsGroup() && path.section == 2)) {
    onMoveTo();
    return;
  }
  if (path.row == 0) return;
  ui::NavigationController* nav = navigationController();
  if (!nav) return;
  if (isItemRow(path)) {
    auto details = std::make_shared<CategoryDetailsController>();
    details->category = children[size_t(path.row - 1)];
    // The pushed screen holds a reference back to this one, and its onEdit() hands that on to the
    // editor. This screen stores no reference to the pushed one, so the two form no cycle.
    details->previousDetailsController =
        std::static_pointer_cast<CategoryDetailsController>(self());
    nav->pushViewController(details, true);
    return;
  }
  auto archived = std::make_shared<ArchivedCategoriesController>();
  archived->parentGuid = category->guid;
  nav->pushViewController(archived, true);
}

void CategoryDetailsController::onEdit() {
  ui::NavigationController* nav = navigationController();
  if (!nav) return;
  auto editor = std::make_shared<EditCategoryController>();
  editor->parentDetailsController = previousDetailsController;
  editor->setCategory(category);
  nav->pushViewController(editor, true);
}

// Calling an empty std::function throws, so the factory is tested first. It may also return null,
// in which case nothing is pushed.
void CategoryDetailsController::onBarChart() {
  ui::NavigationController* nav = navigationController();
  if (!nav || !barChartScreenFactory()) return;
  if (Ref<ui::ViewController> screen = barChartScreenFactory()(category)) {
    screen->hidesBottomBarWhenPushed = true;
    nav->pushViewController(screen, true);
  }
}

void CategoryDetailsController::onHistory() {
  ui::NavigationController* nav = navigationController();
  if (!nav || !historyScreenFactory()) return;
  if (Ref<ui::ViewController> screen = historyScreenFactory()(category)) {
    nav->pushViewController(screen, true);
  }
}

// More than a query: on failure it has already shown the alert and popped to the root, so callers
// must return at once without saving. A missing copy or a copy without a guid counts as gone, as
// does an item marked deleted.
bool CategoryDetailsController::itemStillStored() {
  Ref<LogCategory> stored =
      categoryCopy && categoryCopy->guid
          ? CategoryService::sharedInstance().categoryByGUID(*categoryCopy->guid)
          : nullptr;
  if (stored && !stored->deleted) return true;
  showAlertView(errorWithDomain(CategoryService::kErrorDomain, 0, L("Save error"),
                                L("This activity type no longer exists")));
  if (ui::NavigationController* nav = navigationController()) {
    nav->popToRootViewControllerAnimated(true);
  }
  return false;
}

bool CategoryDetailsController::saveCopy(Error* error) {
  return CategoryService::sharedInstance().saveOrUpdate(categoryCopy, error);
}

// Section 1 exists for a group and for a type with a move row. A type without one has a single
// section, and reloading section 1 would then address a section that isn't there.
void CategoryDetailsController::reloadItems() {
  if (tableView && tableView->numberOfSections() > 1) tableView->reloadSections({1});
}

// Opens the chooser with two ways back: selectBlock for an item that was picked and
// postCreateCategoryBlock for one just created. Both add the item to the full list, save, and
// start a sync only if the save worked.
void CategoryDetailsController::onAddChild() {
  ui::NavigationController* nav = navigationController();
  if (!nav) return;
  auto chooser = std::make_shared<SelectChildViewController>();
  chooser->group = categoryCopy;
  chooser->selectBlock = [this](const Ref<LogCategory>& item) {
    if (!itemStillStored()) return;
    categoryCopy->children.push_back(item);
    Error error;
    if (saveCopy(&error)) {
      SyncService::sharedInstance().syncSilently();
      reloadItems();
    } else {
      showAlertView(error);
    }
  };
  chooser->postCreateCategoryBlock = [this](const Ref<LogCategory>& item) {
    // Popping screens can release the last other reference to this controller while its own
    // handler is still running; this one keeps it alive to the end.
    Ref<ui::ViewController> keep = self();
    ui::NavigationController* stack = navigationController();
    if (!itemStillStored()) return;
    categoryCopy->children.push_back(item);
    Error error;
    const bool saved = saveCopy(&error);
    // Closes the chooser and whatever else lies above this screen, whether or not the save worked,
    // so an error alert appears after the return here.
    if (stack) stack->popToViewController(this, true);
    if (saved) {
      SyncService::sharedInstance().syncSilently();
      reloadItems();
    } else {
      showAlertView(error);
    }
  };
  nav->pushViewController(chooser, true);
}

// Flips each button and doesn't set a fixed state, so the result depends on the state before the
// call, and two calls cancel out.
void CategoryDetailsController::toggleButtons() {
  if (!headerCell) return;
  for (const auto& b :
       {headerCell->btnAdd, headerCell->btnEdit, headerCell->btnUpdate, headerCell->btnCancel}) {
    b->hidden = !b->hidden;
  }
}

// Editing mode is set before the reload because section count, badges and footer text all read
// isEditing() as the table is rebuilt.
void CategoryDetailsController::onEditChildren() {
  tableView->setEditing(true, true);
  toggleButtons();
  tableView->reloadData();
}

void CategoryDetailsController::onUpdateChildren() {
  Ref<ui::ViewController> keep = self();
  toggleButtons();
  if (!itemStillStored()) return;
  Error error;
  // An archived group left without items is removed instead of kept. Both lists matter here: the
  // test uses the full one, so archived items still inside prevent the removal.
  if (categoryCopy->archived && categoryCopy->children.empty()) {
    // The items taken out go to the top level first; then the empty group goes.
    if (!saveCopy(&error) || !CategoryService::sharedInstance().remove(categoryCopy, &error)) {
      showAlertView(error);
      return;
    }
    if (ui::NavigationController* nav = navigationController()) {
      nav->popToRootViewControllerAnimated(true);
    }
    return;
  }
  if (!saveCopy(&error)) {
    showAlertView(error);
    return;
  }
  tableView->setEditing(false, true);
  SyncService::sharedInstance().syncSilently();
}

// categoriesUpdated() fetches the stored group again and rebuilds both lists, which brings back
// rows that were deleted or moved but not saved.
void CategoryDetailsController::onCancelEditChildren() {
  tableView->setEditing(false, true);
  toggleButtons();
  categoriesUpdated();
}

bool CategoryDetailsController::canEditRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
  return table.isEditing() && isItemRow(path);
}

// Takes the item out of both lists without saving; onUpdateChildren() writes the result. The row
// is checked again before it is used as an index.
void CategoryDetailsController::commitEditingStyle(ui::TableView& table,
                                                   ui::TableViewCellEditingStyle style,
                                                   ui::IndexPath path) {
  if (style != ui::TableViewCellEditingStyle::Delete || !table.isEditing() || !isItemRow(path)) {
    return;
  }
  const Ref<LogCategory> item = children[size_t(path.row - 1)];
  children.erase(children.begin() + (path.row - 1));
  auto& all = categoryCopy->children;
  // Entries are matched by object and not by guid, which works because the visible list is made
  // from the full one.
  all.erase(std::remove(all.begin(), all.end(), item), all.end());
  table.reloadData();
}

bool CategoryDetailsController::canMoveRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  return isItemRow(path);
}

// Keeps a dragged row among the items. With 3 visible items, a drop on the header or in section 0
// becomes row 1, and a drop on the archived row (4) or in section 2 becomes row 3.
ui::IndexPath CategoryDetailsController::targetIndexPathForMove(ui::TableView&, ui::IndexPath,
                                                                ui::IndexPath proposed) {
  if (proposed.section < 1 || (proposed.section == 1 && proposed.row < 1)) return {1, 1};
  const int last = int(children.size());
  if (proposed.section > 1 || proposed.row > last) return {1, last};
  return proposed;
}

// Works on the visible list first and then carries the move to the full list. With A, X, B, C in
// full and X archived, moving A from row 1 to row 3 gives B, C, A on screen; the neighbour is C,
// and the full list becomes X, B, C, A. Moving C to row 1 instead puts it before A: C, A, X, B.
void CategoryDetailsController::moveRowAtIndexPath(ui::TableView&, ui::IndexPath from,
                                                   ui::IndexPath to) {
  const int n = int(children.size());
  const int src = from.row - 1, dst = std::clamp(to.row - 1, 0, n - 1);
  if (src < 0 || src >= n || src == dst) return;
  const Ref<LogCategory> item = children[size_t(src)];
  children.erase(children.begin() + src);
  children.insert(children.begin() + dst, item);
  // The full list holds hidden (archived) items too. The item goes next to the visible neighbour
  // it now sits beside on screen (after the one above when moved down, before the one below when
  // moved up), so the hidden items keep their places beside their visible neighbours and the
  // saved order is the one the screen showed.
  auto& all = categoryCopy->children;
  auto it = std::find(all.begin(), all.end(), item);
  if (it == all.end()) return;
  all.erase(it);
  const bool down = dst > src;
  const Ref<LogCategory>& neighbour = children[size_t(down ? dst - 1 : dst + 1)];
  auto at = std::find(all.begin(), all.end(), neighbour);
  // insert() places an item before the iterator, so a downward move steps past the neighbour. If
  // the neighbour isn't found, the iterator stays at the end and the item is appended.
  if (at != all.end() && down) ++at;
  all.insert(at, item);
}

std::vector<Ref<CategoryGroup>> CategoryDetailsController::disabledGroups() {
  std::vector<Ref<CategoryGroup>> out;
  for (const auto& g : CategoryService::sharedInstance().allGroups()) {
    if (!isCategorySelectable(g)) out.push_back(g);
  }
  return out;
}

// Refuses the item itself, by object or guid, its direct child groups, groups that
// isCategoryChildOfGroup() reports for it, and the parent it already has. The first three would
// put a group inside itself; the last would change nothing. Guids are tested for a value first,
// because two empty optionals compare equal.
bool CategoryDetailsController::isCategorySelectable(const Ref<CategoryGroup>& group) {
  if (!group || !category) return false;
  if (group == category || (group->guid && group->guid == category->guid)) return false;
  if (group->parentGuid && group->parentGuid == category->guid) return false;
  if (SelectChildViewController::isCategoryChildOfGroup(group, category)) return false;
  return !(group->guid && group->guid == category->parentGuid);
}

void CategoryDetailsController::onMoveTo() {
  ui::NavigationController* nav = navigationController();
  if (!nav) return;
  auto move = std::make_shared<MoveToController>();
  move->disabledGroups = disabledGroups();
  // The top level is offered as a target only to an item that has a parent now.
  move->moveToTop = category->parentGuid.has_value();
  move->moveToAction = [this](const Ref<CategoryGroup>& group) {
    Ref<ui::ViewController> keep = self();
    ui::NavigationController* stack = navigationController();
    if (!itemStillStored()) return;
    // A null group means the top level, stored as no parentGuid.
    categoryCopy->parentGuid = group ? group->guid : std::nullopt;
    Error error;
    if (saveCopy(&error)) {
      reloadItems();
      SyncService::sharedInstance().syncSilently();
    } else {
      showAlertView(error);
    }
    // Returns to the root after a failed save as well. The stack was fetched before
    // itemStillStored(), and keep holds this controller while the pop removes it.
    if (stack) stack->popToRootViewControllerAnimated(true);
  };
  nav->pushViewController(move, true);
}
