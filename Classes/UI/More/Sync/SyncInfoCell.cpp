#include "Classes/UI/More/Sync/SyncInfoCell.h"

#include <algorithm>

#include "Classes/Model/User.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/Service/Sync/SyncService.h"
#include "platform/foundation/Localization.h"
#include "theme/ApplicationTheme.h"
#include "theme/UILabelApplicationTheme.h"

SyncInfoCell::SyncInfoCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  const ui::Color color = ApplicationTheme::currentTheme()->logsCellLabelDurationColor.value_or(
      ui::Color::fromRGB24(0x232323));
  nameLabel = cellLabelWithFrame(ui::Rect(10, 5, 250, 20), color);
  nameLabel->font = ui::Font::systemFontOfSize(16);
  lastSyncDate = cellLabelWithFrame(ui::Rect(10, 26, 280, 16), color);
  lastSyncDate->font = ui::Font::systemFontOfSize(11);
  syncStatus = cellLabelWithFrame(ui::Rect(10, 40, 280, 16), color);
  syncStatus->font = ui::Font::systemFontOfSize(11);
  // The longest status ("conflicts occurred …") is wider than a phone's row: the lines take the
  // row's width and the status shrinks to fit rather than lose its end.
  syncStatus->adjustsFontSizeToFitWidth = true;
  syncStatus->minimumScaleFactor = 0.6;
  const double width = customContentView()->bounds().width();
  for (const auto& label : {lastSyncDate, syncStatus}) {
    ui::Rect r = label->frame();
    label->setFrame(ui::Rect(r.x(), r.y(), std::max(r.width(), width - 2 * r.x()), r.height()));
  }
  for (const auto& label : {nameLabel, lastSyncDate, syncStatus}) {
    label->autoresizingMask = ui::kAutoresizingFlexibleWidth;
    customContentView()->addSubview(label);
  }
}

void SyncInfoCell::setupWithSyncInfo(const Ref<SyncInfo>& info) {
  nameLabel->text = User::storedAccount().name;
  syncStatus->text = "";
  if (!info || !info->lastSyncTime) {
    lastSyncDate->text = L("Not synced");
    return;
  }
  std::string format = L("Last sync: %@");
  const std::string when = FormatterService::sharedInstance().formatDateTime(*info->lastSyncTime);
  if (size_t at = format.find("%@"); at != std::string::npos) format.replace(at, 2, when);
  lastSyncDate->text = format;
  switch (info->lastSyncStatus) {
    case LastSyncStatusSuccess:
      syncStatus->text = L("Status: success");
      break;
    case LastSyncStatusWrongPassword:
      syncStatus->text = L("Status: password is incorrect");
      break;
    case LastSyncStatusConflicts:
      syncStatus->text =
          L("Status: conflicts occurred during sync. To resolve conflicts press 'Synchronize'");
      break;
    case LastSyncStatusFailed:
      syncStatus->text = L("Status: sync failed. Try again");
      break;
    default:
      break;
  }
}
