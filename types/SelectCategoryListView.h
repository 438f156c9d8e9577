// The type picker grid: a table that is its own data source and delegate and shows the user's
// activity types as rows of type buttons (the Activities tab's buttons). A group button opens
// the group in place, whose first button leads back up; archived items never appear. A tapped
// type goes to selectCategoryDelegate. Nothing is stored. Main thread only.
#pragma once
#include <vector>

#include "Classes/Model/CategoryGroup.h"
#include "Classes/UI/Activity/SelectCategoryViewCellDelegate.h"
#include "platform/uikit/TableView.h"

class SelectCategoryListView;

class SelectCategoryViewDelegate {
 public:
  virtual ~SelectCategoryViewDelegate() = default;
  virtual void didSelectCategory(SelectCategoryListView&, const Ref<LogCategory>&) {}
};

class SelectCategoryListView : public ui::TableView,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public SelectCategoryViewCellDelegate {
 public:
  explicit SelectCategoryListView(ui::Rect frame = ui::Rect(),
                                  ui::TableViewStyle style = ui::TableViewStyle::Plain);
  std::string kind() const override { return "SelectCategoryListView"; }

  std::vector<Ref<LogCategory>> categories;
  Ref<CategoryGroup> parentGroup;
  SelectCategoryViewDelegate* selectCategoryDelegate = nullptr;  // not owned

  // The top-level list without archived items; keeps parentGroup and does not reload.
  void updateCategories();
  static std::vector<Ref<LogCategory>> categoriesAndGroupsOrCategoriesOnly();

  unsigned itemsPerRow() override;
  void didButtonPressed(int position) override;

  using ui::TableView::numberOfRowsInSection;
  int numberOfRowsInSection(ui::TableView&, int) override;
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
  double heightForHeaderInSection(ui::TableView&, int) override { return 20; }
  Ref<ui::View> viewForHeaderInSection(ui::TableView&, int) override {
    return std::make_shared<ui::View>();
  }

 private:
  size_t positions() const { return categories.size() + (parentGroup ? 1 : 0); }
  void showLevel(const Ref<CategoryGroup>& group);
};
