#include "platform/desktop/MouseTouches.h"

namespace ui {

void MouseTouches::handle(const WindowInput&) { (void)window_; }

}  // namespace ui
