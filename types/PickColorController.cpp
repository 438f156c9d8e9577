/*
 * Hosts a single colour row and reports the colour held by its patch, both on each change and
 * again on Save.
 */
#include "types/PickColorController.h"

#include "Classes/UI/Common/NavBarItemFactory.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/NavigationController.h"

void PickColorController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  tableView->scrollEnabled = false;
  pickColorCell = std::make_shared<PickColorCell>("", color);
  pickColorCell->handlerBlock = [this](const ui::Color&) {
    if (handlerBlock && pickColorCell->colorPatch->backgroundColor) {
      handlerBlock(*pickColorCell->colorPatch->backgroundColor);
    }
  };
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::backButtonOptionallyWithTitle(L("Back"), [this] { onCancel(); });
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::blueButtonWithTitle(L("Save"), [this] { onSave(); });
}

// The patch ends at 350 + 30 = 380 points, so a phone row takes 400; on a pad it is hidden and 360
// clears the slider, which ends at 330.
double PickColorController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Pad ? 360 : 400;
}

void PickColorController::onSave() {
  // The handler or the pop may drop the last other reference to this screen, so it holds itself
  // until the method ends.
  Ref<ui::ViewController> keep = self();
  if (handlerBlock && pickColorCell && pickColorCell->colorPatch->backgroundColor) {
    handlerBlock(*pickColorCell->colorPatch->backgroundColor);
  }
  if (ui::NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}
