// Raises the what's-new sheet of version 1.16.45 (the Today widget) over a screen, once per
// installation: nothing happens when the store already holds the version. The Activities screen
// calls it each time it is about to appear. Main thread only.
#pragma once
#include "Classes/UI/More/About/WhatsNewController.h"

class WhatsNewPresenter {
 public:
  // Built on first use, once per process.
  static const WhatsNewController::Content& content();
  // Whether a sheet was presented.
  static bool presentWhatsNewFrom(ui::ViewController& controller);
};
