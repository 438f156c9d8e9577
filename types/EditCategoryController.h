// The editor of one activity type or group: name, icon and colour, Archive or Unarchive for an
// existing type and Delete for an existing item. It works on its own copy of the item (made when
// the item is set, or a new one in the theme's default colour); only a successful save through
// CategoryService writes anything. Cancel leaves everything as it was. Main thread only.
#pragma once
#include <functional>
#include <string>

#include "Classes/Model/LogCategory.h"
#include "Classes/UI/Common/AbstractViewController.h"
#include "Classes/UI/Common/ActionViewCell.h"
#include "Classes/UI/Common/NameViewCell.h"
#include "types/ColorViewCell.h"
#include "types/IconViewCell.h"

class EditCategoryController : public AbstractViewController {
 public:
  using PostCreateBlock = std::function<void(const Ref<LogCategory>&)>;

  EditCategoryController() = default;
  std::string kind() const override { return "EditCategoryController"; }

  // The working copy; setting an item stores a copy of it.
  const Ref<LogCategory>& category() const { return category_; }
  void setCategory(const Ref<LogCategory>& category);

  bool createGroup = false;
  bool quickAdd = false;
  // Where archive, unarchive and delete return to; null returns to the root.
  Ref<ui::ViewController> parentDetailsController;
  // Called with the saved item; the editor then does not navigate.
  PostCreateBlock postCreateCategoryBlock;

  Ref<NameViewCell> nameViewCell;
  Ref<IconViewCell> iconViewCell;
  Ref<ColorViewCell> colorViewCell;
  Ref<ActionViewCell> deleteViewCell, archiveViewCell, unpackViewCell;
  // The colour picker shown as a popover on a pad while it is up.
  Ref<ui::ViewController> popOver;

  void onSave();
  void archiveCategory();
  void unarchiveType();
  void deleteCategory();
  void shouldArchiveCurrentCategory(bool archive);
  bool textFieldShouldReturn(ui::TextField& field);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  int numberOfSectionsInTableView(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int section) override { return section == 0 ? 3 : 1; }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  double heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

 private:
  bool isNew() const;
  void openIconPicker();
  void openColorPicker(ui::TableView& table, ui::IndexPath path);
  void copyName();
  // After a change elsewhere removed the item: alert, leave, and write nothing.
  bool itemStillStored();
  void confirm(const std::string& message, const std::string& button, std::function<void()> then);
  void returnToParent();

  Ref<LogCategory> category_;
};
