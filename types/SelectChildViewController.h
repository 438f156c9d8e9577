// The chooser of an item to add to a group: every type and group of the tree (archived ones
// too), indented by level; the group itself, its present items and its ancestors are greyed and
// cannot be chosen. The add button creates a new item instead. The caller's blocks do the saving.
// Main thread only.
#pragma once
#include <functional>
#include <vector>

#include "Classes/Model/CategoryGroup.h"
#include "Classes/UI/Common/AbstractViewController.h"
#include "types/EditCategoryController.h"

class SelectChildViewController : public AbstractViewController {
 public:
  using SelectBlock = std::function<void(const Ref<LogCategory>&)>;

  SelectChildViewController() = default;
  std::string kind() const override { return "SelectChildViewController"; }

  Ref<CategoryGroup> group;
  SelectBlock selectBlock;
  EditCategoryController::PostCreateBlock postCreateCategoryBlock;
  std::vector<Ref<LogCategory>> flatCategories;

  void onAdd();
  bool isCategoryCanBeSelected(const Ref<LogCategory>& category);
  bool isCategoryDirectChildOfGroup(const Ref<LogCategory>& category, const Ref<LogCategory>& group);
  // Whether `group` is an ancestor of `category` (parents looked up in the service).
  static bool isCategoryChildOfGroup(const Ref<LogCategory>& category, const Ref<LogCategory>& group);

  void viewDidLoad() override;
  int numberOfRowsInSection(ui::TableView&, int) override { return int(flatCategories.size()); }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
};
