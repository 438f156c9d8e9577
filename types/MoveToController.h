// The targets of a move: every group of the tree (indented by level), with a "Top" row when the
// item is inside a group now. Disabled groups are greyed and ignore touches. The caller's block
// does the saving. Main thread only.
#pragma once
#include <functional>
#include <vector>

#include "Classes/Model/CategoryGroup.h"
#include "Classes/UI/Common/AbstractViewController.h"

class MoveToController : public AbstractViewController {
 public:
  // The chosen group, or null for the top level.
  using MoveToAction = std::function<void(const Ref<CategoryGroup>&)>;

  MoveToController() = default;
  std::string kind() const override { return "MoveToController"; }

  std::vector<Ref<CategoryGroup>> groups;
  std::vector<Ref<CategoryGroup>> disabledGroups;
  bool moveToTop = false;
  MoveToAction moveToAction;

  bool isDisabled(const Ref<CategoryGroup>& group) const;

  void viewDidLoad() override;
  int numberOfSectionsInTableView(ui::TableView&) override { return moveToTop ? 2 : 1; }
  int numberOfRowsInSection(ui::TableView&, int section) override;
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  std::optional<ui::IndexPath> willSelectRowAtIndexPath(ui::TableView& table,
                                                        ui::IndexPath path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

 private:
  bool isTopRow(ui::IndexPath path) const { return moveToTop && path.section == 0; }
  const Ref<CategoryGroup>& groupAt(ui::IndexPath path) const { return groups[size_t(path.row)]; }
};
