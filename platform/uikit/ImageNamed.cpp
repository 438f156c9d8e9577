/*
 * Looks a name up in the shared asset catalog at the main screen's scale.
 */
#include "platform/uikit/ImageNamed.h"

#include "platform/graphics/AssetCatalog.h"
#include "platform/uikit/Screen.h"

namespace ui {

Ref<Image> imageNamed(const std::string& name) {
  return AssetCatalog::sharedInstance().imageNamed(name, Screen::mainScreen().scale());
}

}  // namespace ui
