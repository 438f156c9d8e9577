/*
 * Checks how the main run loop runs timers and queued work that has come due. In most cases time
 * is the pinned clock: a case advances it, then turns the loop, and nothing fires until both have
 * happened. Due work can thus be late by as much as the clock jumped, which the cases use to test
 * catching up and ordering.
 */
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "tests/support/ZentrelTest.h"

class RunLoopTest : public ZentrelTest {
 protected:
  // Advances the pinned clock by `step` seconds `times` times, turning the loop after each step.
  static void tick(int times, double step = 1.0) {
    for (int i = 0; i < times; ++i) {
      // The loop has to turn after each step, since a repeating timer that is behind fires once
      // and skips the rest; one step of five seconds would give one firing, not five.
      Clock::advance(step);
      RunLoop::main().runUntilIdle();
    }
  }
};

TEST_F(RunLoopTest, RepeatingTimerFiresOncePerIntervalOfTheClock) {
  int fired = 0;
  auto timer = Timer::scheduledTimerWithTimeInterval(1.0, true, [&] { ++fired; });
  EXPECT_EQ(timer->fireDate(), Date(kPinnedNow + 1));
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(fired, 0);
  tick(5);
  EXPECT_EQ(fired, 5);
  tick(4, 0.5);  // two more whole seconds
  EXPECT_EQ(fired, 7);
  timer->invalidate();
  tick(3);
  EXPECT_EQ(fired, 7);
  EXPECT_FALSE(timer->isValid());
}

TEST_F(RunLoopTest, TimerThatFellBehindFiresOnceAndStaysOnItsGrid) {
  int fired = 0;
  auto timer = Timer::scheduledTimerWithTimeInterval(1.0, true, [&] { ++fired; });
  Clock::advance(10.5);
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(fired, 1);
  // The ten missed firings, at 1 to 10, collapse into one, and the next stays on the whole second:
  // 11, not 10.5 + 1.
  EXPECT_EQ(timer->fireDate(), Date(kPinnedNow + 11));
  tick(1, 0.5);
  EXPECT_EQ(fired, 2);
  timer->invalidate();
}

TEST_F(RunLoopTest, OneShotTimerFiresOnceAndInvalidatesItself) {
  int fired = 0;
  auto timer = Timer::scheduledTimerWithTimeInterval(3.0, false, [&] { ++fired; });
  tick(2);
  EXPECT_EQ(fired, 0);
  tick(5);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer->isValid());
  EXPECT_EQ(RunLoop::main().pendingCount(), 0u);
}

TEST_F(RunLoopTest, TimerCanInvalidateItselfFromItsBlock) {
  int fired = 0;
  std::weak_ptr<Timer> weak;
  {
    auto timer = Timer::scheduledTimerWithTimeInterval(1.0, true, [&](Timer& t) {
      if (++fired == 3) t.invalidate();
    });
    weak = timer;
  }
  EXPECT_FALSE(weak.expired());  // the run loop keeps a scheduled timer
  tick(6);
  EXPECT_EQ(fired, 3);
  EXPECT_TRUE(weak.expired());  // and lets it go once invalidated
}

TEST_F(RunLoopTest, DueWorkRunsInTimeOrderWithWorkItSends) {
  std::vector<std::string> order;
  DispatchQueue::main().asyncAfter(2, [&] { order.push_back("after 2"); });
  DispatchQueue::main().asyncAfter(1, [&] {
    order.push_back("after 1");
    // Sent when the clock already reads 3, yet it runs ahead of the timer due at 1.5 and the block
    // due at 2.
    DispatchQueue::main().async([&] { order.push_back("sent by after 1"); });
  });
  auto timer = Timer::scheduledTimerWithTimeInterval(1.5, false, [&] { order.push_back("timer"); });
  Clock::advance(3);
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(order, (std::vector<std::string>{"after 1", "sent by after 1", "timer", "after 2"}));
}

TEST_F(RunLoopTest, RunUntilStopsOnPredicateStopOrTimeout) {
  // The delay and the timeout below need time that passes by itself.
  Clock::unpin();
  int runs = 0;
  DispatchQueue::main().asyncAfter(0.05, [&] { ++runs; });
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return runs == 1; }, 5));
  DispatchQueue::main().async([] { RunLoop::main().stop(); });
  RunLoop::main().run();  // returns because of stop()
  EXPECT_FALSE(RunLoop::main().runUntil([] { return false; }, 0.02));
}
