// The artwork of a theme's portrait navigation bar on this device. Free function; main thread.
#pragma once
#include "platform/foundation/Ref.h"
#include "platform/graphics/Image.h"

class ApplicationTheme;

// The theme's navigationBarImage, or on a notched phone its navigationBarImageX. An older theme
// without notched artwork is filled there with the colour its usual artwork shows (as large as
// that artwork), so its bar and its light titles look as on the other phones instead of standing
// on the system's light bar. Empty when the theme has no such artwork.
Ref<ui::Image> portraitNavigationBarImage(const ApplicationTheme& theme);
