/*
 * Keeps one shared holder of the view being edited and the callback that ends its editing. take()
 * asks the earlier view to resign before replacing it, and resignWithin() forces the issue by
 * releasing a view that stays. Each change of holder is passed on to the keyboard, which reads
 * current().
 */
#include "platform/uikit/FirstResponder.h"

#include <memory>

#include "platform/foundation/SharedInstances.h"
#include "platform/uikit/Keyboard.h"

namespace ui {

namespace {

struct Holder {
  std::weak_ptr<View> view;
  // Kept for comparing addresses; current() hands it out only while the weak pointer is alive.
  View* raw = nullptr;
  std::function<bool()> resign;
};

Holder& holder() {
  static auto* h = [] {
    auto* made = new Holder();
    SharedInstances::registerReset([made] { *made = Holder(); });
    return made;
  }();
  return *h;
}

}  // namespace

bool FirstResponder::take(View& view, std::function<bool()> resign) {
  Holder& h = holder();
  if (h.raw && h.raw != &view && !h.view.expired()) {
    // A copy, because the callback may call release(), which overwrites the holder.
    auto previous = h.resign;
    if (previous && !previous()) return false;
  }
  h = Holder{view.weak_from_this(), &view, std::move(resign)};
  Keyboard::editingChanged();
  return true;
}

void FirstResponder::release(View& view) {
  if (holder().raw != &view) return;
  holder() = Holder();
  Keyboard::editingChanged();
}

void FirstResponder::resignWithin(View& root) {
  View* editing = current();
  if (!editing || (editing != &root && !editing->isDescendantOf(&root))) return;
  auto resign = holder().resign;
  if (resign) resign();
  // Whatever the view answered, it is off the screen now.
  if (current() == editing) release(*editing);
}

View* FirstResponder::current() {
  Holder& h = holder();
  return h.view.expired() ? nullptr : h.raw;
}

}  // namespace ui
