// A screen that shows the Quick Tour in a popup two seconds after it loads. The popup covers the
// screen on a dimmed background; the tour's closeHandler closes it. Nothing in the application
// opens this screen. Main thread only.
#pragma once
#include "Classes/UI/Common/AbstractViewController.h"
#include "Classes/UI/More/About/QuickTourController.h"

class TutorialController : public AbstractViewController {
 public:
  static constexpr double kPopupDelaySeconds = 2.0;
  static constexpr double kBackgroundAlpha = 0.6;

  std::string kind() const override { return "TutorialController"; }

  // The tour shown in the popup; null until the delay has passed.
  Ref<QuickTourController> popupContent;

  void viewDidLoad() override;
  void dismissPopup();
};
