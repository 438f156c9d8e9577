// The privacy-policy page of the product's web site. There is no embedded browser on this
// platform: the screen keeps a view where the page goes and the request it made (address, no
// local cache, 60 s time-out); the loader reports the start, end or failure of the load through
// the web-view operations below, which drive the progress overlay. Pushed by the About screen
// and by the sign-up screen. Main thread only.
#pragma once
#include <string>

#include "Classes/UI/Common/AbstractViewController.h"
#include "platform/foundation/Error.h"

class PrivacyPolicyController : public AbstractViewController {
 public:
  static constexpr double kTimeoutSeconds = 60;
  static constexpr long kCancelledLoadCode = -999;

  std::string kind() const override { return "PrivacyPolicyController"; }

  Ref<ui::View> webView;
  // The page requested when the screen loaded; empty before.
  std::string requestedURL;
  bool ignoresLocalCache = false;
  double requestTimeout = 0;

  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;

  void webViewDidStartLoad();
  void webViewDidFinishLoad();
  // A cancelled load (code -999) is silent; any other failure shows the error.
  void webViewDidFailLoadWithError(const Error& error);
};
