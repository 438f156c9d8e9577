// The rule picker: every type and group of the tree in tree order (indented, archived ones left
// out when hideArchived is set) with a tri-state mark per group and a first row
// "Select/deselect all". It starts from the types a rule selects, whatever its kind, and Save
// hands back a "From list" rule of the ticked types' GUIDs (sorted). The selection is kept by GUID,
// so it survives rebuilt type objects. Main thread only.
#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Classes/Model/CategoryRule.h"
#include "Classes/Model/LogCategory.h"
#include "Classes/UI/Common/AbstractViewController.h"
#include "platform/uikit/ImageView.h"

class CategoriesRuleViewController : public AbstractViewController {
 public:
  using UpdateHandler = std::function<void(const Ref<CategoryRule>&)>;
  enum TickState : int { kTicked = 0, kPartly = 1, kUnticked = 2 };

  CategoriesRuleViewController() = default;
  std::string kind() const override { return "CategoriesRuleViewController"; }

  Ref<CategoryRule> categoryRule;
  bool hideArchived = false;
  UpdateHandler updateHandler;
  std::vector<Ref<LogCategory>> categories;
  std::set<std::string> selectedCategories;  // GUIDs of ticked plain types
  int totalNumberOfTypes = 0;

  void onSave();
  int stateForCategory(const Ref<LogCategory>& category);
  Ref<ui::ImageView> accessoryImageForState(int state);
  // The GUIDs of every plain type below the group (archived ones too).
  std::set<std::string> childCategories(const Ref<LogCategory>& group);

  void viewDidLoad() override;
  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int numberOfRowsInSection(ui::TableView&, int section) override;
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

 private:
  static std::set<std::string> allTypeGuids();
};
