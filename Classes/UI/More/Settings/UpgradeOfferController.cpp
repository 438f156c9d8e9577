/*
 * Builds a page from the texts its owner supplied and ends it through complete(). The texts are
 * copied into the views while loading, so they must be set before the view loads.
 */
#include "Classes/UI/More/Settings/UpgradeOfferController.h"

void UpgradeOfferController::viewDidLoad() {
  const double width = view()->frame().width();
  titleLabel = std::make_shared<ui::Label>(ui::Rect(20, 40, width - 40, 30));
  titleLabel->font = ui::Font::systemFontOfSize(18);
  titleLabel->text = pageTitle;
  view()->addSubview(titleLabel);
  descriptionLabel = std::make_shared<ui::Label>(ui::Rect(20, 80, width - 40, 120));
  descriptionLabel->font = ui::Font::systemFontOfSize(18);
  descriptionLabel->numberOfLines = 0;
  descriptionLabel->text = pageDescription;
  view()->addSubview(descriptionLabel);
  actionButton =
      std::make_shared<ui::Button>(ui::ButtonType::System, ui::Rect(20, 220, width - 40, 44));
  actionButton->setTitle(actionTitle);
  // The action finishes the page: it runs once and the sheet goes.
  actionButton->addTarget(ui::kTouchUpInside, [this](ui::Control&) { complete(); });
  view()->addSubview(actionButton);
}

void UpgradeOfferController::complete() {
  if (completed_) return;
  // Set before the action runs, so a call to complete() from within the action returns at once.
  completed_ = true;
  // The action may drop the last outside reference to this page; this one keeps it alive until the
  // dismissal below has been called.
  Ref<ui::ViewController> keep = self();
  if (onAction) onAction();
  dismissViewControllerAnimated(true);
}
