// The application's named images: the resource image of a name at the main screen's scale, or
// nothing for a name the resources do not have. Images of a name are shared. Main thread.
#pragma once
#include <string>

#include "platform/graphics/Image.h"

namespace ui {

Ref<Image> imageNamed(const std::string& name);

}  // namespace ui
