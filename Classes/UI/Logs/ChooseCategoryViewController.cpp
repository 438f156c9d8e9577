/*
 * Lets the user pick one type or start a new one. createTableViewWithStyle() uses the grid of the
 * installed maker or else a plain table filled from categories, so a maker installed later doesn't
 * change a table already made. Taps in either list end in didSelectCategory(). A set gridUpdate_
 * sends refreshes to the grid; otherwise updateCategories() rebuilds categories.
 */
#include "Classes/UI/Logs/ChooseCategoryViewController.h"

#include "Classes/Service/CategoryService.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/uikit/NavigationController.h"

namespace {

ChooseCategoryViewController::GridMaker& gridMaker() {
  static ChooseCategoryViewController::GridMaker maker;
  return maker;
}

ChooseCategoryViewController::EditorMaker& editorMaker() {
  static ChooseCategoryViewController::EditorMaker maker;
  return maker;
}

}  // namespace

void ChooseCategoryViewController::setGridMaker(GridMaker maker) { gridMaker() = std::move(maker); }

void ChooseCategoryViewController::setNewTypeEditorMaker(EditorMaker maker) {
  editorMaker() = std::move(maker);
}

Ref<ui::TableView> ChooseCategoryViewController::createTableViewWithStyle(
    ui::TableViewStyle style) {
  const ui::Rect frame(0, 0, view()->bounds().width(), view()->bounds().height());
  if (gridMaker()) {
    // The screen holds the grid, so a strong capture here could keep both alive in a cycle. Once
    // locked, self keeps the screen alive through the tap. The screen must be owned by a
    // shared_ptr, or weak stays empty and taps do nothing.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    Grid grid = gridMaker()(frame, [weak](const Ref<LogCategory>& category) {
      if (auto self = std::dynamic_pointer_cast<ChooseCategoryViewController>(weak.lock())) {
        self->didSelectCategory(category);
      }
    });
    // A grid without a view is ignored, and gridUpdate_ stays unset so that the plain list below
    // gets filled.
    if (grid.view) {
      grid.view->separatorColor = ui::Color::clearColor();
      gridUpdate_ = std::move(grid.updateCategories);
      selectCategoryListView = grid.view;
      return selectCategoryListView;
    }
  }
  selectCategoryListView = AbstractViewController::createTableViewWithStyle(style);
  selectCategoryListView->setFrame(frame);
  selectCategoryListView->separatorColor = ui::Color::clearColor();
  // Fills the list before the table is handed out, since viewDidLoad() doesn't do it itself.
  updateCategories();
  return selectCategoryListView;
}

void ChooseCategoryViewController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  setTitle(L("Select type"));
  navigationItem().title = title();
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::backButtonOptionallyWithTitle(L("Back"), [this] { onCancel(); });
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::addButtonWithTarget([this] { onAddCategory(); });
  const void* owner = static_cast<AbstractViewController*>(this);
  NotificationCenter::defaultCenter().addObserver(kCategoryUpdatedNotification, owner,
                                                  [this](const Notification&) { onUpdate(); });
}

void ChooseCategoryViewController::updateCategories() {
  if (gridUpdate_) {
    gridUpdate_();
    return;
  }
  // Clearing first keeps repeated refreshes from listing types twice.
  categories.clear();
  for (const auto& type : CategoryService::sharedInstance().categoriesOnly()) {
    if (type && !type->archived) categories.push_back(type);
  }
}

void ChooseCategoryViewController::onUpdate() {
  // The data is refreshed before the reload, which reads it.
  updateCategories();
  if (selectCategoryListView) selectCategoryListView->reloadData();
}

void ChooseCategoryViewController::willRotateToInterfaceOrientation(
    ui::InterfaceOrientation orientation, double duration) {
  AbstractViewController::willRotateToInterfaceOrientation(orientation, duration);
  if (selectCategoryListView) selectCategoryListView->reloadData();
}

void ChooseCategoryViewController::didSelectCategory(const Ref<LogCategory>& category) {
  // The choice is delivered before onCancel() takes the screen away. Without a handler the screen
  // still closes.
  if (chooseCategoryHandler) chooseCategoryHandler(category);
  onCancel();
}

void ChooseCategoryViewController::onAddCategory() {
  // Without a maker, an editor or a navigation controller the tap has no effect.
  if (!editorMaker()) return;
  Ref<ui::ViewController> editor = editorMaker()();
  if (!editor) return;
  editor->hidesBottomBarWhenPushed = true;
  if (ui::NavigationController* nav = navigationController()) nav->pushViewController(editor, true);
}

Ref<ui::TableViewCell> ChooseCategoryViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                           ui::IndexPath path) {
  auto cell =
      std::make_shared<DefaultViewCell>(themedIdentifierForIdentifier("TypeCell", table, path));
  const Ref<LogCategory>& type = categories.at(size_t(path.row));
  cell->titleLabel->text = CategoryService::sharedInstance().fullNameForCategory(type);
  cell->prepareForTableView(table, path);
  return cell;
}

void ChooseCategoryViewController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  // A row outside the list is ignored, such as row 3 of three types, whereas the cell callback's
  // at() would throw.
  if (path.row < 0 || size_t(path.row) >= categories.size()) return;
  didSelectCategory(categories[size_t(path.row)]);
}
