// The archived items of the top level, or of one group (parentGuid), in the order of the Types
// screen; a tap opens an item's details, from where the editor unarchives it. Rebuilt on every
// "CategoryUpdatedNotification" and "SyncFinishedNotification". Main thread only.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Classes/Model/LogCategory.h"
#include "Classes/UI/Common/AbstractViewController.h"

class ArchivedCategoriesController : public AbstractViewController {
 public:
  ArchivedCategoriesController() = default;
  std::string kind() const override { return "ArchivedCategoriesController"; }

  std::optional<std::string> parentGuid;
  std::vector<Ref<LogCategory>> categories;

  void categoriesUpdated();
  void viewDidLoad() override;
  int numberOfRowsInSection(ui::TableView&, int) override { return int(categories.size()); }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
};
