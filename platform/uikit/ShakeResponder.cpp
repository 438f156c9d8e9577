/*
 * Keeps one responder for the whole process, held weakly so that it does not keep its screen
 * alive, and calls its action on a shake.
 */
#include "platform/uikit/ShakeResponder.h"

#include <memory>

#include "platform/foundation/SharedInstances.h"
#include "platform/uikit/ViewController.h"

namespace ui {

namespace {

struct Responder {
  std::weak_ptr<ViewController> screen;
  std::function<void()> motionEnded;
};

Responder& current() {
  static auto* r = [] {
    auto* made = new Responder();
    SharedInstances::registerReset([made] { *made = Responder(); });
    return made;
  }();
  return *r;
}

}  // namespace

void ShakeResponder::become(ViewController& screen, std::function<void()> motionEnded) {
  current() = Responder{screen.weak_from_this(), std::move(motionEnded)};
}

void ShakeResponder::resign(ViewController& screen) {
  // A screen that was already replaced resigns without removing its successor.
  if (current().screen.lock().get() == &screen) current() = Responder();
}

bool ShakeResponder::shake() {
  Ref<ViewController> screen = current().screen.lock();
  if (!screen || !screen->isVisible() || !current().motionEnded) return false;
  // Copied first, because the action may itself call become or resign.
  auto action = current().motionEnded;
  action();
  return true;
}

}  // namespace ui
