/*
 * Holds registrations in one vector, in registration order, guarded by a mutex that is not
 * recursive. Posting copies the matching entries under the lock, releases it, and then calls each
 * block after checking that its id is still registered. Blocks can therefore post, add or remove
 * observers without deadlock. The removal methods likewise let go of blocks only after unlocking,
 * since destroying a block may run destructors of whatever it captured.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

#include "platform/foundation/SharedInstances.h"

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter* center = [] {
    auto* c = new NotificationCenter();  // never destroyed: observers may post at exit
    SharedInstances::registerReset([c] { c->removeAllObservers(); });
    return c;
  }();
  return *center;
}

NotificationCenter::Token NotificationCenter::addObserver(const std::string& name,
                                                          const void* owner, Block block) {
  std::lock_guard lock(mutex_);
  // Ids start at 1 and are not reused, so 0 can mean the empty token and a stale token cannot hit
  // a later registration.
  const uint64_t id = nextId_++;
  entries_.push_back(Entry{id, name, owner, std::make_shared<Block>(std::move(block))});
  return Token(id);
}

void NotificationCenter::removeObserver(Token token) {
  if (!token) return;
  // Declared before the lock guard on purpose: locals are destroyed in reverse order, so the mutex
  // is free by the time the block dies.
  std::vector<Entry> removed;  // blocks are released outside the lock
  std::lock_guard lock(mutex_);
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.id == token.id_; });
  if (it != entries_.end()) {
    removed.push_back(std::move(*it));
    entries_.erase(it);
  }
}

void NotificationCenter::removeObserver(const void* owner) {
  if (!owner) return;  // null is "no owner", not a way to remove every anonymous observer
  std::vector<Entry> removed;
  std::lock_guard lock(mutex_);
  // A stable partition keeps the remaining observers in registration order, which is their
  // delivery order.
  auto it = std::stable_partition(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.owner != owner; });
  std::move(it, entries_.end(), std::back_inserter(removed));
  entries_.erase(it, entries_.end());
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
  if (!owner) return;
  std::vector<Entry> removed;
  std::lock_guard lock(mutex_);
  auto it = std::stable_partition(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.owner != owner || e.name != name;
  });
  std::move(it, entries_.end(), std::back_inserter(removed));
  entries_.erase(it, entries_.end());
}

void NotificationCenter::removeAllObservers() {
  std::vector<Entry> removed;
  std::lock_guard lock(mutex_);
  removed.swap(entries_);
}

bool NotificationCenter::isRegistered(uint64_t id) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return std::count_if(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.name == name; });
}

void NotificationCenter::post(const std::string& name, std::any object, const Value& userInfo) {
  post(Notification{name, std::move(object), userInfo});
}

void NotificationCenter::post(const Notification& notification) {
  // The shared pointer keeps a block alive while it runs, even if it removes its own registration.
  std::vector<std::pair<uint64_t, std::shared_ptr<Block>>> targets;
  {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_) {
      if (e.name == notification.name) targets.emplace_back(e.id, e.block);
    }
  }
  for (const auto& [id, block] : targets) {
    // An observer removed by an earlier one in this delivery is not called any more.
    if (!isRegistered(id)) continue;
    // An empty std::function may be registered; calling it would throw, so it is skipped.
    if (*block) (*block)(notification);
  }
}
