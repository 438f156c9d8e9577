/*
 * Keeps the title as a localisation key and translates it only when the view loads.
 */
#include "app/lib/PlaceholderScreen.h"

#include "platform/foundation/Localization.h"

PlaceholderScreen::PlaceholderScreen(const std::string& titleKey) : titleKey_(titleKey) {
  hidesBottomBarWhenPushed = false;
}

void PlaceholderScreen::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  setTitle(LocalizedString(titleKey_));
}
