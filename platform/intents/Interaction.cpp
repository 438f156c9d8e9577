/*
 * Appends a copy of each donated interaction to one mutex-guarded list for the process and hands
 * out copies of it.
 */
#include "platform/intents/Interaction.h"

#include <mutex>

#include "platform/foundation/SharedInstances.h"

namespace {
struct Donations {
  std::mutex mutex;
  std::vector<Interaction> list;
};
Donations& donations() {
  // Allocated once and never deleted, so the reset handler's pointer stays valid.
  static Donations* d = [] {
    auto* made = new Donations();
    SharedInstances::registerReset([made] {
      std::lock_guard lock(made->mutex);
      made->list.clear();
    });
    return made;
  }();
  return *d;
}
}  // namespace

void Interaction::donateInteraction(const std::function<void(const Error*)>& completion) const {
  {
    auto& d = donations();
    std::lock_guard lock(d.mutex);
    d.list.push_back(*this);
  }
  // Runs outside the lock, so a completion may itself donate.
  if (completion) completion(nullptr);
}

std::vector<Interaction> Interaction::donatedInteractions() {
  auto& d = donations();
  std::lock_guard lock(d.mutex);
  return d.list;
}
