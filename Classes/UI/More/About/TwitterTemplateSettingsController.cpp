/*
 * Edits one posting action of a settings object that it shares by reference with whoever set it.
 * viewDidLoad copies the action's template and switch state into fields, the rows and the preview
 * read those fields, and a change writes both the field and the settings object. So actionType and
 * twitterSettings have to be set before the view loads.
 */
#include "Classes/UI/More/About/TwitterTemplateSettingsController.h"

#include "Classes/Model/User.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/More/About/TwitterMessageTemplateController.h"
#include "Classes/UI/More/About/TwitterTemplatePreview.h"
#include "platform/foundation/Localization.h"
#include "theme/ApplicationTheme.h"

TwitterTemplateSettingsController::TwitterTemplateSettingsController()
    : SettingsTableController("", "Settings") {}

void TwitterTemplateSettingsController::viewDidLoad() {
  // Without a caller's object the User's own settings are edited in place; when there are none
  // either, a fresh object attached to no User keeps the later dereferences valid.
  if (!twitterSettings) {
    Ref<User> user = UserService::sharedInstance().user();
    twitterSettings = user ? user->twitterSettings : nullptr;
    if (!twitterSettings) twitterSettings = std::make_shared<TwitterSettings>();
  }
  const bool start = actionType == 0;
  templateMessage = start ? twitterSettings->twitterMessageTemplateStart
                          : twitterSettings->twitterMessageTemplateStop;
  switchCellTitle = start ? "Tweet on start" : "Tweet on stop";
  state = start ? twitterSettings->postOnStart : twitterSettings->postOnStop;
  // Follows the field setup because buildSections passes on switchCellTitle as it is at that
  // moment.
  SettingsTableController::viewDidLoad();
}

void TwitterTemplateSettingsController::buildSections() {
  sections.push_back({SettingsRow::switchRow(
      switchCellTitle, [this] { return state; },
      [this](bool on) {
        state = on;
        (actionType == 0 ? twitterSettings->postOnStart : twitterSettings->postOnStop) = on;
      })});
  // cellForRowAtIndexPath draws section 1 itself, so this row's title and empty detail are not
  // shown.
  sections.push_back({SettingsRow::valueRow(
      "Template message", [] { return std::string(); }, [this] { editTemplate(); })});
}

std::string TwitterTemplateSettingsController::previewText() const {
  return TwitterTemplatePreview::fill(templateMessage, " %@");
}

Ref<ui::TableViewCell> TwitterTemplateSettingsController::cellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath indexPath) {
  if (indexPath.section != 1)
    return SettingsTableController::cellForRowAtIndexPath(table, indexPath);
  auto cell = std::make_shared<DefaultViewCell>();
  cell->titleLabel->text = previewText();
  // Zero means no line limit, so a long filled template wraps instead of being cut off.
  cell->titleLabel->numberOfLines = 0;
  if (auto color = ApplicationTheme::currentTheme()->logsCellLabelColor)
    cell->titleLabel->textColor = *color;
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  cell->prepareForTableView(table, indexPath);
  return cell;
}

std::optional<std::string> TwitterTemplateSettingsController::titleForHeaderInSection(
    ui::TableView&, int section) {
  if (section == 1) return L("Template message");
  return std::nullopt;
}

void TwitterTemplateSettingsController::editTemplate() {
  auto editor = std::make_shared<TwitterMessageTemplateController>();
  editor->actionType = actionType;
  editor->twitterSettings = twitterSettings;
  editor->hidesBottomBarWhenPushed = true;
  // The handler holds this screen weakly: a text that arrives after the screen is gone is dropped.
  std::weak_ptr<ui::ViewController> weak = self();
  editor->editTemplateHandler = [weak](const std::string& text) {
    auto screen = std::static_pointer_cast<TwitterTemplateSettingsController>(weak.lock());
    if (!screen) return;
    (screen->actionType == 0 ? screen->twitterSettings->twitterMessageTemplateStart
                             : screen->twitterSettings->twitterMessageTemplateStop) = text;
    // The preview reads this field, not the settings object, so it must change before the reload.
    screen->templateMessage = text;
    if (screen->tableView) screen->tableView->reloadData();
  };
  pushScreen(editor);
}
