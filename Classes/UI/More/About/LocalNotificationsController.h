// A developer's list of the application's pending local notifications, earliest first, read once
// when the screen loads. Nothing in the application opens it. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "Classes/UI/Common/AbstractViewController.h"
#include "platform/foundation/Date.h"

class LocalNotificationsController : public AbstractViewController {
 public:
  struct LocalNotification {
    Date fireDate;
    std::string alertBody;
  };

  std::string kind() const override { return "LocalNotificationsController"; }

  std::vector<LocalNotification> notifications;

  void viewDidLoad() override;
  int numberOfRowsInSection(ui::TableView&, int) override { return int(notifications.size()); }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                               ui::IndexPath indexPath) override;
};
