// The main run loop. It runs, on the main thread, the blocks sent to the main queue, delayed
// main-queue work and timers. Due times are read from Clock, so a test with a pinned clock decides
// when delayed work and timers become due: advance the clock, then runUntilIdle(). The application
// runs it with run() until stop(). Scheduling is thread-safe; the running calls belong to the main
// thread. The loop keeps its timers alive until they are invalidated.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>

#include "platform/foundation/Date.h"
#include "platform/foundation/Ref.h"

class Timer;

class RunLoop {
 public:
  using Block = std::function<void()>;

  static RunLoop& main();

  // Runs `block` in a later turn of the loop, in the order of sending.
  void perform(Block block);
  // Runs `block` once Clock::now() has reached `due`.
  void performAt(Date due, Block block);
  // Schedules a timer at its fire date; the loop holds it until it is invalidated.
  void addTimer(const Ref<Timer>& timer);
  void removeTimer(const Timer* timer);

  // Runs everything that is due now, including work that the run blocks send, until nothing is
  // left. Returns how many blocks and timer firings ran.
  std::size_t runUntilIdle();
  // Runs the loop for `seconds` of real time.
  void runFor(double seconds);
  // Runs the loop until `done` returns true (checked after every turn) or `timeoutSeconds` of
  // real time have passed; returns the last result of `done`.
  bool runUntil(const std::function<bool()>& done, double timeoutSeconds);
  // Runs until stop() is called (from any thread or from a block on the loop).
  void run();
  void stop();

  // Real seconds until the loop has work: 0 when blocks wait, else the time until the first delayed
  // block or timer is due, never more than `ceiling`. For a loop that waits on something else
  // too (a window's events) and must come back in time for its own work.
  double secondsUntilWork(double ceiling) const;
  // Called, from the thread that sends it, whenever work is sent to the loop, so that such a
  // loop can end its other wait. Empty to remove it.
  void setWaker(std::function<void()> waker);

  // Drops all pending work and timers (tests start clean).
  void reset();

  // The number of pending blocks plus scheduled timers and delayed blocks.
  std::size_t pendingCount() const;

 private:
  RunLoop();
  struct State;
  std::unique_ptr<State> s_;
};
