/*
 * Records the request for the policy page and shows its address in a placeholder view, then maps
 * the load's start, end and failure to the progress overlay. The overlay is shared rather than
 * owned by this screen, so each way out of a load, including leaving the screen, has to dismiss
 * it.
 */
#include "Classes/UI/More/About/PrivacyPolicyController.h"

#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/More/About/AboutConfiguration.h"
#include "platform/foundation/ErrorExtension.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/ProgressOverlay.h"

void PrivacyPolicyController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  setTitle(LocalizedString("Privacy Policy"));
  navigationItem().leftBarButtonItems = NavBarItemFactory::backButtonOptionallyWithTitle(
      LocalizedString("Back"), [this] { onCancel(); });
  webView = std::make_shared<ui::View>(fullViewRect());
  view()->addSubview(webView);
  requestedURL = AboutConfiguration::privacyPolicyAddress();
  // There is no browser engine here: the page shows the address it is loaded from.
  auto address = std::make_shared<ui::Label>(ui::Rect(10, 10, webView->frame().width() - 20, 20));
  address->text = requestedURL;
  webView->addSubview(address);
  ignoresLocalCache = true;
  requestTimeout = kTimeoutSeconds;
}

void PrivacyPolicyController::viewWillDisappear(bool animated) {
  AbstractViewController::viewWillDisappear(animated);
  // The person may go back in the middle of a load; without this the overlay would stay over the
  // next screen.
  ui::ProgressOverlay::dismiss();
}

void PrivacyPolicyController::webViewDidStartLoad() {
  ui::ProgressOverlay::showWithStatus(LocalizedString("Loading..."));
}

void PrivacyPolicyController::webViewDidFinishLoad() { ui::ProgressOverlay::dismiss(); }

void PrivacyPolicyController::webViewDidFailLoadWithError(const Error& error) {
  // Dismissed before the code is checked, so a cancelled load clears the overlay too, and the
  // alert doesn't appear beneath it.
  ui::ProgressOverlay::dismiss();
  if (error.code != kCancelledLoadCode) showAlertView(error);
}
