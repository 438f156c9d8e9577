// The "Select type" screen of the activity editor: the user's types as the type picker grid,
// which reports the tapped type; the screen hands it to chooseCategoryHandler and pops itself.
// Back leaves without a choice. The plus button opens the type editor in quick-add mode; the new
// type then shows in the grid (the screen refreshes on every "CategoryUpdatedNotification") and
// is chosen only when the user taps it. Nothing is stored here.
//
// The grid and the type editor belong to the type screens, which install their makers at
// start-up. Until they do, the screen lists the plain, not archived types one per row, and the
// plus button opens nothing. Main thread only.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Classes/Model/LogCategory.h"
#include "Classes/UI/Common/AbstractViewController.h"

class ChooseCategoryViewController : public AbstractViewController {
 public:
  using ChooseHandler = std::function<void(const Ref<LogCategory>&)>;
  // The type grid: its table view and the refresh of its top-level items (the table is reloaded
  // after it). The grid calls `didSelectCategory` with a plain type the user tapped.
  struct Grid {
    Ref<ui::TableView> view;
    std::function<void()> updateCategories;
  };
  using GridMaker = std::function<Grid(ui::Rect frame, ChooseHandler didSelectCategory)>;
  // A new type editor in quick-add mode that returns to this screen after saving.
  using EditorMaker = std::function<Ref<ui::ViewController>()>;
  static void setGridMaker(GridMaker maker);
  static void setNewTypeEditorMaker(EditorMaker maker);

  ChooseCategoryViewController() = default;
  std::string kind() const override { return "ChooseCategoryViewController"; }

  ChooseHandler chooseCategoryHandler;
  Ref<ui::TableView> selectCategoryListView;

  void viewDidLoad() override;
  Ref<ui::TableView> createTableViewWithStyle(ui::TableViewStyle style) override;
  void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration);
  // The grid's report of the chosen type.
  void didSelectCategory(const Ref<LogCategory>& category);
  void onAddCategory();
  void onUpdate();

  // The list shown without the type screens' grid.
  std::vector<Ref<LogCategory>> categories;
  int numberOfRowsInSection(ui::TableView&, int) override { return int(categories.size()); }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

 private:
  void updateCategories();
  std::function<void()> gridUpdate_;
};
