/*
 * Presenting a menu appends the path to a process-wide list and makes that controller the one on
 * show. Visibility is split in two: each controller has its own flag, while the shared state,
 * behind a mutex, names the last presenter. menuOnShow() needs both to agree.
 */
#include "platform/services/DocumentInteractionController.h"

#include <memory>
#include <mutex>

#include "platform/foundation/SharedInstances.h"

namespace {

struct State {
  std::mutex mutex;
  std::vector<std::string> presented;
  // Weak, so the recorder does not keep a controller alive once its screen lets go; menuOnShow()
  // then answers null.
  std::weak_ptr<DocumentInteractionController> onShow;
};

State& state() {
  static State* s = [] {
    auto* made = new State();
    SharedInstances::registerReset([made] {
      std::lock_guard lock(made->mutex);
      made->presented.clear();
      made->onShow.reset();
    });
    return made;
  }();
  return *s;
}

}  // namespace

Ref<DocumentInteractionController> DocumentInteractionController::interactionControllerWithPath(
    const std::string& path) {
  return std::make_shared<DocumentInteractionController>(path);
}

bool DocumentInteractionController::presentOptionsMenu(bool animated) {
  (void)animated;
  menuVisible_ = true;
  std::lock_guard lock(state().mutex);
  state().presented.push_back(path_);
  state().onShow = weak_from_this();
  return true;
}

void DocumentInteractionController::dismissMenu() {
  menuVisible_ = false;
  std::lock_guard lock(state().mutex);
  // Only the controller on show clears the slot: if B presented after A, dismissing A leaves B's
  // menu on show.
  if (state().onShow.lock().get() == this) state().onShow.reset();
}

Ref<DocumentInteractionController> DocumentInteractionController::menuOnShow() {
  std::lock_guard lock(state().mutex);
  auto shown = state().onShow.lock();
  return shown && shown->menuVisible_ ? shown : nullptr;
}

std::vector<std::string> DocumentInteractionController::presentedPaths() {
  std::lock_guard lock(state().mutex);
  return state().presented;
}
