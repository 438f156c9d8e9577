#include "platform/foundation/Timer.h"

#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

namespace {
// A zero or negative interval would make a repeating timer fire in every turn.
constexpr double kMinimumInterval = 0.0001;
}  // namespace

Timer::Timer(double interval, bool repeats, Block block, Date fireDate)
    : interval_(std::max(interval, kMinimumInterval)),
      repeats_(repeats),
      block_(std::make_shared<Block>(std::move(block))),
      fireDate_(fireDate) {}

Ref<Timer> Timer::scheduledTimerWithTimeInterval(double interval, bool repeats, Block block) {
  const double step = std::max(interval, kMinimumInterval);
  auto timer = std::make_shared<Timer>(interval, repeats, std::move(block),
                                       Clock::now().dateByAddingTimeInterval(step));
  RunLoop::main().addTimer(timer);
  return timer;
}

Ref<Timer> Timer::scheduledTimerWithTimeInterval(double interval, bool repeats,
                                                 std::function<void()> block) {
  return scheduledTimerWithTimeInterval(interval, repeats,
                                        Block([block = std::move(block)](Timer&) { block(); }));
}

void Timer::invalidate() {
  if (!valid_.exchange(false)) return;
  Ref<Block> released;
  {
    std::lock_guard lock(mutex_);
    released = std::move(block_);
  }
  RunLoop::main().removeTimer(this);
  // `released` goes here; if the block is running, the caller's copy keeps it alive.
}

Date Timer::fireDate() const {
  std::lock_guard lock(mutex_);
  return fireDate_;
}

void Timer::fire() {
  if (!valid_) return;
  Ref<Block> block;
  {
    std::lock_guard lock(mutex_);
    block = block_;
  }
  auto self = shared_from_this();  // the block may drop the last outside reference
  if (block && *block) (*block)(*this);
  if (!repeats_) invalidate();
}

bool Timer::fireAndReschedule(Date now) {
  if (!valid_) return false;
  auto self = shared_from_this();
  Ref<Block> block;
  {
    std::lock_guard lock(mutex_);
    block = block_;
  }
  if (block && *block) (*block)(*this);
  if (!repeats_) {
    valid_ = false;
    std::lock_guard lock(mutex_);
    block_.reset();
    return false;
  }
  if (!valid_) return false;
  std::lock_guard lock(mutex_);
  // The next fire date on the timer's own grid that lies after `now`.
  const double behind = now.timeIntervalSince1970() - fireDate_.timeIntervalSince1970();
  const double steps = behind < 0 ? 1 : std::floor(behind / interval_) + 1;
  fireDate_ = fireDate_.dateByAddingTimeInterval(steps * interval_);
  return true;
}
