/*
 * Copies the scheduled notifications into a plain array, sorts it by fire date and shows one row
 * per entry. The table reads only that array, so a notification scheduled or fired later doesn't
 * change the rows.
 */
#include "Classes/UI/More/About/LocalNotificationsController.h"

#include <algorithm>

#include "Classes/Service/FormatterService.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/Application.h"

void LocalNotificationsController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  // Emptied first, so loading again doesn't list entries twice.
  notifications.clear();
  // An entry without a fire date gets a default-constructed Date, which also decides its place in
  // the order.
  for (const auto& n : ui::Application::sharedApplication().scheduledLocalNotifications())
    notifications.push_back({n.fireDate.value_or(Date()), n.alertBody});
  // Stable, so notifications due at the same moment keep the order the application returned them
  // in.
  std::stable_sort(notifications.begin(), notifications.end(),
                   [](const LocalNotification& a, const LocalNotification& b) {
                     return a.fireDate.timeIntervalSince1970() < b.fireDate.timeIntervalSince1970();
                   });
  navigationItem().leftBarButtonItems = NavBarItemFactory::backButtonOptionallyWithTitle(
      LocalizedString("About"), [this] { onCancel(); });
  tableView->reloadData();
}

Ref<ui::TableViewCell> LocalNotificationsController::cellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<DefaultViewCell>(
      table.dequeueReusableCellWithIdentifier("NotificationCell"));
  // The cast gives null both when no cell is waiting for reuse and when the waiting one is of
  // another type; either way a new cell is made under the same identifier.
  if (!cell) cell = std::make_shared<DefaultViewCell>("NotificationCell");
  // In range because the row count is the size of this same array.
  const LocalNotification& n = notifications[size_t(indexPath.row)];
  cell->titleLabel->text =
      FormatterService::sharedInstance().formatDateTime(n.fireDate) + " (" + n.alertBody + ")";
  cell->prepareForTableView(table, indexPath);
  return cell;
}
