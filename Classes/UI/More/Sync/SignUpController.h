// The sign-up screen: e-mail, password twice and the privacy-policy consent. The input is checked
// here before anything is sent; the new account is handed to the delegate, which stores it and
// starts the first synchronisation. Main thread only.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Classes/UI/Common/AbstractViewController.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NameViewCell.h"
#include "Classes/UI/Common/SwitchViewCell.h"
#include "Classes/UI/More/Sync/SignUpControllerDelegate.h"

class SignUpController : public AbstractViewController {
 public:
  SignUpController() : AbstractViewController(ui::TableViewStyle::Grouped) {}
  std::string kind() const override { return "SignUpController"; }

  // Makes the privacy-policy screen that the "View privacy policy" row pushes; installed by the
  // settings area, which owns that screen. Unset: the row does nothing.
  static std::function<Ref<ui::ViewController>()> privacyPolicyControllerFactory;

  std::weak_ptr<SignUpControllerDelegate> delegate;
  Ref<NameViewCell> emailCell, passwordCell, repeatPasswordCell;
  Ref<DefaultViewCell> privacyPolicyLinkCell;
  Ref<SwitchViewCell> acceptPrivacyPolicy;

  void viewDidLoad() override;
  int numberOfRowsInSection(ui::TableView&, int) override { return 5; }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

  void onGo();
  static bool validateEmailWithString(const std::string& email);
};
