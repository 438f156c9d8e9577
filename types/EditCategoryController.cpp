/*
 * Runs the editor's table: viewDidLoad() builds the cells once, cellForRowAtIndexPath() fills them
 * from category_, and the pickers' handlers write their choices back into category_. The typed
 * name stays in the text field until copyName() moves it over, which happens before a picker opens
 * and before a save. Save, archive and delete each end in a CategoryService call; a failure shows
 * its error and keeps the screen, while success leaves it or hands the item to
 * postCreateCategoryBlock. The alert and picker lambdas hold a bare this, so those three paths
 * first take a reference with self().
 */
#include "types/EditCategoryController.h"

#include "Classes/Model/CategoryGroup.h"
#include "Classes/Model/User.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/ImageManager.h"
#include "Classes/Service/Sync/SyncService.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/UIColorExtension.h"
#include "platform/foundation/ErrorExtension.h"
#include "platform/foundation/Localization.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/NavigationController.h"
#include "theme/ApplicationTheme.h"
#include "types/IconsViewController.h"
#include "types/NSArrayArchivedCategories.h"
#include "types/PickColorController.h"
#include "types/SelectColorController.h"

namespace {
bool pad() { return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Pad; }
}  // namespace

// Call this before the view loads: viewDidLoad() picks the title from category_ and replaces null
// with a fresh item, and the table then reads category_ without a null check.
void EditCategoryController::setCategory(const Ref<LogCategory>& category) {
  category_ = category ? category->clone() : nullptr;
  // Archiving saves with the writer the item had; a save or delete sets this device's id.
  if (category_) category_->modifiedBy = category->modifiedBy;
}

// Goes by the guid and not just by the pointer, because viewDidLoad() fills category_ for a new
// item too.
bool EditCategoryController::isNew() const {
  return !category_ || !category_->guid || category_->guid->empty();
}

void EditCategoryController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  UsageAnalytics& analytics = UsageAnalytics::second();
  if (category_) {
    const bool group = isGroup(category_);
    analytics.track(group ? "EditGroup" : "EditType");
    setTitle(L(group ? "Edit group" : "Edit type"));
  } else {
    analytics.track(createGroup ? "CreateGroup" : "CreateType");
    setTitle(L(createGroup ? "Create group" : "Create type"));
    Ref<LogCategory> fresh;
    if (createGroup) {
      fresh = std::make_shared<CategoryGroup>();
    } else {
      fresh = std::make_shared<LogCategory>();
    }
    // A theme without a default category colour leaves the colour the new item was constructed
    // with.
    if (auto color = ApplicationTheme::currentTheme()->colorCategoryDefault) {
      fresh->color = getRGB(*color);
    }
    category_ = fresh;
  }
  navigationItem().title = title();

  // The cells are members rather than reused table cells, so the text field and the pickers'
  // handlers keep working on the same objects across reloads.
  iconViewCell = std::make_shared<IconViewCell>();
  iconViewCell->titleLabel->text = L("Icon");
  iconViewCell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  colorViewCell = std::make_shared<ColorViewCell>();
  colorViewCell->titleLabel->text = L("Color");
  colorViewCell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  nameViewCell = std::make_shared<NameViewCell>();
  nameViewCell->titleLabel->text = L("Name");
  nameViewCell->fillsRow = pad();
  nameViewCell->nameValueField->shouldReturn = [this](ui::TextField& f) {
    return textFieldShouldReturn(f);
  };
  // A new item has no name yet, so the name field takes the focus at once; for an existing one it
  // waits for a tap.
  if (isNew()) nameViewCell->nameValueField->becomeFirstResponder();

  auto action = [](const std::string& title, int type) {
    auto cell = std::make_shared<ActionViewCell>();
    cell->setTitle(title);
    cell->setActionType(type);
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    return cell;
  };
  deleteViewCell = action(L("Delete"), ActionViewCell::kActionTypeDelete);
  archiveViewCell = action(L("Archive"), ActionViewCell::kActionTypeAction);
  unpackViewCell = action(L("Unarchive"), ActionViewCell::kActionTypeAction);

  navigationItem().rightBarButtonItems =
      NavBarItemFactory::blueButtonWithTitle(L("Save"), [this] { onSave(); });
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::simpleButtonWithTitle(L("Cancel"), [this] { onCancel(); });
}

void EditCategoryController::viewWillAppear(bool animated) {
  // Coming back from a pushed picker passes through here, so the reload shows what the picker
  // wrote into category_.
  AbstractViewController::viewWillAppear(animated);
  if (tableView) tableView->reloadData();
}

bool EditCategoryController::textFieldShouldReturn(ui::TextField& field) {
  field.resignFirstResponder();
  return true;
}

int EditCategoryController::numberOfSectionsInTableView(ui::TableView&) {
  // A new item has only the three field rows, since there is nothing stored to archive or delete.
  // An existing plain type gets an archive section and a delete section, a group just the delete
  // section.
  if (isNew()) return 1;
  return isPlainType(category_) ? 3 : 2;
}

Ref<ui::TableViewCell> EditCategoryController::cellForRowAtIndexPath(ui::TableView& table,
                                                                     ui::IndexPath path) {
  if (path.section == 0) {
    Ref<AbstractGroupedCell> cell;
    if (path.row == 0) {
      // This overwrites the text field from category_, so a typed name that copyName() has not yet
      // stored would be lost in a reload.
      nameViewCell->setupWithName(category_->name.value_or(""));
      cell = nameViewCell;
    } else if (path.row == 1) {
      iconViewCell->setupWithCategory(category_);
      cell = iconViewCell;
    } else {
      colorViewCell->setupWithCategory(category_);
      cell = colorViewCell;
    }
    cell->prepareForTableView(table, path);
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    return cell;
  }
  // Section 1 is the archive row for a plain type but the delete row for a group.
  // didSelectRowAtIndexPath() makes the same distinction, and the two must change together with
  // numberOfSectionsInTableView().
  if (path.section == 1 && isPlainType(category_)) {
    return category_->archived ? unpackViewCell : archiveViewCell;
  }
  return deleteViewCell;
}

double EditCategoryController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  if (path.section == 0) {
    if (path.row == 1) return pad() ? 72 : 50;
    return pad() ? 66 : 44;
  }
  return pad() ? 54 : 44;
}

void EditCategoryController::copyName() { category_->name = nameViewCell->nameValueField->text; }

void EditCategoryController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
  if (path.section == 0) {
    // A typed name survives the trip to a picker and the reload after it.
    copyName();
    if (path.row == 1) openIconPicker();
    if (path.row == 2) openColorPicker(table, path);
    return;
  }
  if (path.section == 1) {
    // A group has no archive section, so its Delete row sits in section 1; for a plain type Delete
    // is section 2 and falls through to the last line.
    if (!isPlainType(category_)) {
      deleteCategory();
    } else if (category_->archived) {
      unarchiveType();
    } else {
      archiveCategory();
    }
    return;
  }
  deleteCategory();
}

void EditCategoryController::openIconPicker() {
  auto picker = std::make_shared<IconsViewController>();
  // The picker opens on the tab that holds the current icon, as the image manager sorts it by its
  // guid.
  picker->iconsType = int(ImageManager::sharedInstance().iconTypeForGuid(category_->imageGuid));
  picker->handlerBlock = [this](const std::string& guid) {
    category_->imageGuid = guid;
    iconViewCell->setupWithCategory(category_);
  };
  if (ui::NavigationController* nav = navigationController()) nav->pushViewController(picker, true);
}

void EditCategoryController::openColorPicker(ui::TableView& table, ui::IndexPath path) {
  // Shared by both pickers. The reload is needed for the popover, which leaves the editor on
  // screen below it, so viewWillAppear() cannot be relied on to refresh the row.
  auto handler = [this](const ui::Color& color) {
    category_->color = getRGB(color);
    if (tableView) tableView->reloadData();
  };
  Ref<AbstractViewController> picker;
  ui::Size popoverSize;
  Ref<User> user = currentUser();
  // Without a user, or with picker type 0, the fixed palette is used; another type opens the free
  // picker, which is also given the current colour to start from.
  if (user && user->colorPickerType != 0) {
    auto free = std::make_shared<PickColorController>();
    free->color = colorWithRGB(category_->color);
    free->handlerBlock = handler;
    picker = free;
    popoverSize = ui::Size{350, 380};
  } else {
    auto palette = std::make_shared<SelectColorController>();
    palette->handlerBlock = handler;
    picker = palette;
    popoverSize = ui::Size{360, 420};
  }
  if (pad()) {
    // Next to the row, arrow up; every choice reaches the editor at once.
    const ui::Rect cell = table.rectForRowAtIndexPath(path);
    picker->modalPresentationStyle = ui::ModalPresentationStyle::Popover;
    picker->popoverPresentation.sourceView = tableView;
    // Anchors the popover to the right-hand 210 points of the row, where the colour square is: a
    // row ending at x = 700 gives a source from 490 to 700.
    picker->popoverPresentation.sourceRect =
        ui::Rect(cell.maxX() - 210, cell.y(), 210, cell.height());
    picker->popoverPresentation.contentSize = popoverSize;
    picker->view()->setFrame(ui::Rect(ui::Point{}, popoverSize));
    popOver = picker;
    presentViewController(picker, true);
    return;
  }
  if (ui::NavigationController* nav = navigationController()) nav->pushViewController(picker, true);
}

bool EditCategoryController::itemStillStored() {
  // A new item cannot have been removed elsewhere, and returning here also keeps the guid from
  // being read when it is missing.
  if (isNew()) return true;
  Ref<LogCategory> stored = CategoryService::sharedInstance().categoryByGUID(*category_->guid);
  // An item that is still in the store but marked deleted counts as gone, just like one that is
  // not found.
  if (stored && !stored->deleted) return true;
  showAlertView(errorWithDomain(CategoryService::kErrorDomain, 0, L("Save error"),
                                L("This activity type no longer exists")));
  if (ui::NavigationController* nav = navigationController()) {
    nav->popToRootViewControllerAnimated(true);
  }
  return false;
}

void EditCategoryController::onSave() {
  // A block or a pop may release this screen; it lives until the save is through.
  Ref<ui::ViewController> keep = self();
  copyName();
  // Read before the save, because isNew() looks at the guid and the service is handed the same
  // object, so the answer might differ afterwards.
  const bool existed = !isNew();
  if (!itemStillStored()) return;
  Ref<User> user = currentUser();
  // Stamps this device as the writer; with no user the writer id is cleared.
  category_->modifiedBy = user ? user->userDeviceId : std::nullopt;
  Error error;
  // On failure the editor stays open with category_ still holding the edits, so the person can try
  // again.
  if (!CategoryService::sharedInstance().saveOrUpdate(category_, &error)) {
    showAlertView(error);
    return;
  }
  SyncService::sharedInstance().syncSilently();
  if (postCreateCategoryBlock) {
    // The block is copied to a local first, so it stays valid while it runs even if it resets the
    // member or drops this editor.
    PostCreateBlock block = postCreateCategoryBlock;
    block(category_);
    return;
  }
  ui::NavigationController* nav = navigationController();
  if (!nav) return;
  // An edited item or a quick add goes back one screen; an ordinary new item returns to the root
  // of the stack.
  if (existed || quickAdd) {
    nav->popViewControllerAnimated(true);
  } else {
    nav->popToRootViewControllerAnimated(true);
  }
}

// Asks before a step is taken: then runs only if the person presses the named button, and Cancel
// has no handler, so nothing changes.
void EditCategoryController::confirm(const std::string& message, const std::string& button,
                                     std::function<void()> then) {
  auto alert = ui::AlertController::alertControllerWithTitle(L("Warning"), message,
                                                             ui::AlertControllerStyle::Alert);
  alert->addAction(
      ui::AlertAction::actionWithTitle(L("Cancel"), ui::AlertActionStyle::Cancel, nullptr));
  alert->addAction(ui::AlertAction::actionWithTitle(
      button, ui::AlertActionStyle::Default, [then = std::move(then)](ui::AlertAction&) { then(); }));
  presentViewController(alert, true);
}

void EditCategoryController::archiveCategory() {
  confirm(L("Archive activity type?"), L("Archive"), [this] { shouldArchiveCurrentCategory(true); });
}

void EditCategoryController::unarchiveType() {
  confirm(L("Unarchive activity type?"), L("Unarchive"),
          [this] { shouldArchiveCurrentCategory(false); });
}

// Called once the alert is confirmed. It saves the whole working copy, so an icon or colour picked
// earlier on this screen is written along with the archive flag.
void EditCategoryController::shouldArchiveCurrentCategory(bool archive) {
  Ref<ui::ViewController> keep = self();
  category_->archived = archive;
  if (!itemStillStored()) return;
  // The writer id stays as it was and no sync is asked for: the change goes with the next one.
  Error error;
  if (!CategoryService::sharedInstance().saveOrUpdate(category_, &error)) {
    showAlertView(error);
    return;
  }
  returnToParent();
}

void EditCategoryController::deleteCategory() {
  // The text depends on the kind of item because deleting a group takes its subgroups, types and
  // records with it, while a type takes only its records.
  const std::string message =
      isGroup(category_)
          ? L("Deleting group will delete its subgroups, activity types and recorded activities. "
              "Are you sure?")
          : L("Deleting activity type will delete all its recorded activities. Are you sure?");
  confirm(message, L("Delete"), [this] {
    // The pop in returnToParent() may drop the last other reference to this screen while the
    // lambda is still running, so it is held until the end.
    Ref<ui::ViewController> keep = self();
    Ref<User> user = currentUser();
    // The deletion is stamped with this device's id before the service sees it, as in onSave().
    category_->modifiedBy = user ? user->userDeviceId : std::nullopt;
    Error error;
    if (!CategoryService::sharedInstance().remove(category_, &error)) {
      showAlertView(error);
      return;
    }
    SyncService::sharedInstance().syncSilently();
    returnToParent();
  });
}

void EditCategoryController::returnToParent() {
  ui::NavigationController* nav = navigationController();
  if (!nav) return;
  // Pops as far as the given screen, which may be several levels down, rather than just one step.
  if (parentDetailsController) {
    nav->popToViewController(parentDetailsController.get(), true);
  } else {
    nav->popToRootViewControllerAnimated(true);
  }
}
