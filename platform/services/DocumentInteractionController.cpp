#include "platform/services/DocumentInteractionController.h"

#include <memory>
#include <mutex>

#include "platform/foundation/SharedInstances.h"

namespace {

struct State {
  std::mutex mutex;
  std::vector<std::string> presented;
};

State& state() {
  static State* s = [] {
    auto* made = new State();
    SharedInstances::registerReset([made] {
      std::lock_guard lock(made->mutex);
      made->presented.clear();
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
  return true;
}

std::vector<std::string> DocumentInteractionController::presentedPaths() {
  std::lock_guard lock(state().mutex);
  return state().presented;
}
