// A timer on the main run loop, fired from RunLoop turns on the main thread. Fire dates are on
// Clock. A repeating timer that fell behind fires once and moves on to its next fire date after
// "now", so a long pause does not cause a burst of firings. The run loop holds a scheduled timer
// until invalidate(); the block must not hold a strong reference to its owner's timer field to
// keep the owner alive.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/foundation/Date.h"
#include "platform/foundation/Ref.h"

class Timer : public std::enable_shared_from_this<Timer> {
 public:
  using Block = std::function<void(Timer&)>;

  // Schedules on the main run loop; the first firing is `interval` seconds from now.
  static Ref<Timer> scheduledTimerWithTimeInterval(double interval, bool repeats, Block block);
  static Ref<Timer> scheduledTimerWithTimeInterval(double interval, bool repeats,
                                                   std::function<void()> block);

  // Stops the timer for good and releases the block; safe from inside the block.
  void invalidate();
  bool isValid() const { return valid_; }
  // Fires now without changing the schedule; a non-repeating timer is invalidated.
  void fire();

  Date fireDate() const;
  double timeInterval() const { return interval_; }
  bool repeats() const { return repeats_; }

  // Run-loop side: runs the block and, for a repeating timer, moves the fire date past `now`.
  // Returns whether the timer is still scheduled.
  bool fireAndReschedule(Date now);

  Timer(double interval, bool repeats, Block block, Date fireDate);

 private:
  double interval_;
  bool repeats_;
  std::atomic<bool> valid_{true};
  mutable std::mutex mutex_;
  Ref<Block> block_;
  Date fireDate_;
};
