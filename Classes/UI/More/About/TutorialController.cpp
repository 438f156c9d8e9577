/*
 * Presents the tour once, after a delay counted from loading. The delayed block and the tour's
 * closeHandler hold this screen weakly, so neither keeps it alive, and popupContent records which
 * presented controller is ours.
 */
#include "Classes/UI/More/About/TutorialController.h"

#include "platform/foundation/DispatchQueue.h"

void TutorialController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  std::weak_ptr<ui::ViewController> weak = self();
  DispatchQueue::main().asyncAfter(kPopupDelaySeconds, [weak] {
    auto screen = std::static_pointer_cast<TutorialController>(weak.lock());
    if (!screen) return;
    auto tour = std::make_shared<QuickTourController>();
    tour->closeHandler = [weak] {
      if (auto s = std::static_pointer_cast<TutorialController>(weak.lock())) s->dismissPopup();
    };
    tour->modalPresentationStyle = ui::ModalPresentationStyle::OverCurrentContext;
    screen->popupContent = tour;
    screen->presentViewController(tour, true);
  });
}

void TutorialController::dismissPopup() {
  // The identity check leaves another presented controller alone. A second call finds popupContent
  // null and dismisses nothing.
  if (presentedViewController() && presentedViewController() == popupContent)
    dismissViewControllerAnimated(true);
  popupContent.reset();
}
