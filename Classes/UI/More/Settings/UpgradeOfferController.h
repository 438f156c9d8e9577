// The one-page offer of the maker's other application: a title, a description and an action
// button. The button finishes the page: it runs `onAction` once and closes the sheet. A drag down
// closes the sheet without the action, as any form sheet. Main thread only.
#pragma once
#include <functional>
#include <string>

#include "platform/uikit/Button.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/ViewController.h"

class UpgradeOfferController : public ui::ViewController {
 public:
  std::string kind() const override { return "UpgradeOfferController"; }

  std::string pageTitle;
  std::string pageDescription;
  std::string actionTitle;
  std::function<void()> onAction;

  Ref<ui::Label> titleLabel;
  Ref<ui::Label> descriptionLabel;
  Ref<ui::Button> actionButton;

  void viewDidLoad() override;
  // The page is finished: `onAction` runs (once) and the sheet closes.
  void complete();

 private:
  bool completed_ = false;
};
