/*
 * Keeps a shared list of long-press entries, each tied to its view by a weak pointer. minimumFor()
 * and press() look up the nearest entry, walking from the touched view up through its superviews.
 */
#include "platform/uikit/GestureRecognizer.h"

#include <algorithm>
#include <vector>

#include "platform/foundation/SharedInstances.h"

namespace ui {

namespace {

struct Entry {
  std::weak_ptr<View> view;
  double minimum = 0.5;
  std::function<void(View&)> action;
};

std::vector<Entry>& entries() {
  static auto* list = [] {
    auto* made = new std::vector<Entry>();
    SharedInstances::registerReset([made] { made->clear(); });
    return made;
  }();
  // Recognisers of views that are gone go with them.
  list->erase(std::remove_if(list->begin(), list->end(), [](const Entry& e) { return e.view.expired(); }),
              list->end());
  return *list;
}

// The result points into the shared vector, so it lasts only until the list next changes. Of
// several entries on one view, the first attached wins.
const Entry* nearest(View& view) {
  auto& list = entries();
  for (View* v = &view; v; v = v->superview()) {
    for (const Entry& e : list) {
      if (auto held = e.view.lock(); held.get() == v) return &e;
    }
  }
  return nullptr;
}

}  // namespace

void LongPressGestureRecognizer::attach(View& view, double minimumPressDuration,
                                        std::function<void(View&)> action) {
  entries().push_back(Entry{view.weak_from_this(), minimumPressDuration, std::move(action)});
}

std::optional<double> LongPressGestureRecognizer::minimumFor(View& view) {
  const Entry* e = nearest(view);
  return e ? std::optional<double>(e->minimum) : std::nullopt;
}

bool LongPressGestureRecognizer::press(View& view, std::optional<double> seconds) {
  if (!view.userInteractionEnabled || view.isHiddenInHierarchy()) return false;
  const Entry* e = nearest(view);
  // Only the nearest entry counts: with a minimum of 0.5, a hold of 0.4 fails without trying views
  // further up.
  if (!e || seconds.value_or(e->minimum) < e->minimum) return false;
  Ref<View> keep = view.shared_from_this();  // the action may take the view off the screen
  // A copy, as the action may attach recognisers and so move the entry.
  auto action = e->action;
  action(view);
  return true;
}

}  // namespace ui
