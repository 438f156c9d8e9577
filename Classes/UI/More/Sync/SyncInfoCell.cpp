/*
 * Fills the account row and computes how tall it must be. The constructor places three stacked
 * labels, setupWithSyncInfo writes the stored account's name, the time and the outcome into them,
 * and layoutSubviews then fits the status label to one or two lines. heightForSyncInfo runs the
 * same steps on a throwaway cell, so the height given to the table follows from the layout the
 * real row will use.
 */
#include "Classes/UI/More/Sync/SyncInfoCell.h"

#include <algorithm>
#include <cmath>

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
  // row's width and the status wraps to a second line rather than shrink or lose its end.
  syncStatus->numberOfLines = 2;
  // Stretches the two small labels to the content width less their 10-point inset on both sides,
  // but never below 280: a content width of 375 gives 355, while one of 290 would give 270 and so
  // keeps 280.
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

namespace {
constexpr double kRowHeight = 62;
constexpr double kBottomMargin = 6;
}  // namespace

void SyncInfoCell::layoutSubviews() {
  AbstractGroupedCell::layoutSubviews();
  const ui::Rect f = syncStatus->frame();
  // An empty status counts as one line, and the cap of two matches numberOfLines. With a line
  // height of 13.2, two lines need 26.4 and become 27 points; a single line is raised to the
  // minimum of 16.
  const double lines =
      syncStatus->text.empty() ? 1 : syncStatus->font.wrappedLines(syncStatus->text, f.width()).size();
  const double height = std::max(16.0, std::ceil(std::min(lines, 2.0) * syncStatus->font.lineHeight()));
  if (height != f.height()) syncStatus->setFrame(ui::Rect(f.minX(), f.minY(), f.width(), height));
}

double SyncInfoCell::heightForSyncInfo(const Ref<SyncInfo>& info, double width) {
  SyncInfoCell probe;
  probe.setFrame(ui::Rect(0, 0, width, kRowHeight));
  probe.setupWithSyncInfo(info);
  probe.layoutIfNeeded();
  // The status label's frame is relative to the content view, so the content view's own top offset
  // is added. From offset 0, one line ends at 56 and with the 6-point margin gives exactly 62; a
  // status 27 points high ends at 67 and gives 73.
  const double below = probe.customContentView()->frame().minY();
  return std::max(kRowHeight, std::ceil(below + probe.syncStatus->frame().maxY() + kBottomMargin));
}

void SyncInfoCell::setupWithSyncInfo(const Ref<SyncInfo>& info) {
  nameLabel->text = User::storedAccount().name;
  // Cleared first so that the early return below, or a status value with no case in the switch,
  // leaves the line blank instead of showing text from an earlier setup.
  syncStatus->text = "";
  if (!info || !info->lastSyncTime) {
    lastSyncDate->text = L("Not synced");
    return;
  }
  std::string format = L("Last sync: %@");
  const std::string when = FormatterService::sharedInstance().formatDateTime(*info->lastSyncTime);
  // Only the first placeholder is replaced; a translation without one is shown as it is, with no
  // date.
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
