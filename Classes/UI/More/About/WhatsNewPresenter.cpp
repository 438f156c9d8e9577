/*
 * Joins the fixed sheet content to the store: the content's own version is looked up, and the
 * sheet goes up only when no entry matches.
 */
#include "Classes/UI/More/About/WhatsNewPresenter.h"

const WhatsNewController::Content& WhatsNewPresenter::content() {
  static const WhatsNewController::Content value{
      {1, 16, 45},
      "whatsnew.title",
      {{"exclamationmark.circle.fill", "whatsnew.today_widget.title",
        "whatsnew.today_widget.description"}},
      "whatsnew.continue"};
  return value;
}

bool WhatsNewPresenter::presentWhatsNewFrom(ui::ViewController& controller) {
  // The sheet itself stores the version when it disappears.
  if (WhatsNewVersionStore::hasPresented(content().version)) return false;
  controller.presentViewController(std::make_shared<WhatsNewController>(content()), true);
  return true;
}
