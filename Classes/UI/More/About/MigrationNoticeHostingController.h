// The screen that hosts the migration notice: a warning symbol, the "Warning" heading, the
// closed-registration text, the upgrade button, the reason and contact paragraphs, the contact
// button and a close button in the top trailing corner. Made with its root view only.
// Main thread only.
#pragma once
#include "Classes/UI/More/About/MigrationNoticeView.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/ViewController.h"

class MigrationNoticeHostingController : public ui::ViewController {
 public:
  explicit MigrationNoticeHostingController(MigrationNoticeView rootView)
      : rootView(std::move(rootView)) {}
  std::string kind() const override { return "MigrationNoticeHostingController"; }

  MigrationNoticeView rootView;

  Ref<ui::Label> headingLabel, messageLabel, reasonLabel, contactLabel;
  Ref<ui::Button> upgradeButton, contactButton, closeButton;
  Ref<ui::ImageView> symbolView;

  void viewDidLoad() override;
  // Stands the stack in the middle of the screen, each text as tall as it needs.
  void viewWillLayoutSubviews() override;
};
