#include "platform/foundation/AutoreleasePool.h"

#include <utility>
#include <vector>

namespace {
struct Pool {
  int depth = 0;
  std::vector<std::shared_ptr<const void>> objects;
};
thread_local Pool pool;
}  // namespace

AutoreleasePool::Scope::Scope() { ++pool.depth; }

AutoreleasePool::Scope::~Scope() {
  if (pool.depth > 1) {
    --pool.depth;
    return;
  }
  // Released while still inside the event: a destructor that puts off another release adds to
  // the pool, and that object goes in the next round.
  while (!pool.objects.empty()) {
    std::vector<std::shared_ptr<const void>> batch;
    batch.swap(pool.objects);
    batch.clear();
  }
  pool.depth = 0;
}

void AutoreleasePool::autorelease(std::shared_ptr<const void> object) {
  if (!object || pool.depth == 0) return;
  pool.objects.push_back(std::move(object));
}

bool AutoreleasePool::inEvent() { return pool.depth > 0; }

std::size_t AutoreleasePool::pendingCount() { return pool.objects.size(); }
