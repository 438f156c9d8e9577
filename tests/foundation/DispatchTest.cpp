/*
 * Checks the dispatch queues: the main queue runs its blocks when the test turns the run loop,
 * while serial and global queues work on threads of their own. Delayed work is measured against
 * the pinned clock, so tests advance it by hand and then let the loop turn or wait briefly for the
 * other thread. Results that cross threads go through atomics, or are read after a sync or a
 * finished wait.
 */
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ProcessThreads.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/ZentrelTest.h"

class DispatchTest : public ZentrelTest {
 protected:
  // Waits in real time for a condition that another thread makes true.
  static bool eventually(const std::function<bool()>& done) {
    // Gives up after about 2.5 seconds of sleeping, 500 rounds of 5 milliseconds.
    for (int i = 0; i < 500; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Looks once more, as the condition may have come true during the last sleep.
    return done();
  }
};

TEST_F(DispatchTest, MainQueueRunsOnlyWhenTheRunLoopTurnsInOrder) {
  std::vector<int> order;
  DispatchQueue::main().async([&] {
    order.push_back(1);
    DispatchQueue::main().async([&] { order.push_back(3); });  // sent from a block: same turn
  });
  DispatchQueue::main().async([&] { order.push_back(2); });
  EXPECT_TRUE(order.empty());
  // The count includes the block queued while the loop was already running, so one call drains all
  // three.
  EXPECT_EQ(RunLoop::main().runUntilIdle(), 3u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(DispatchTest, WorkFromOtherThreadsReachesTheMainThread) {
  std::atomic<bool> onMain{false};
  std::string label;
  DispatchQueue::global().async([&] {
    EXPECT_FALSE(DispatchQueue::isMainThread());
    EXPECT_EQ(DispatchQueue::currentQueueLabel(), "global");
    DispatchQueue::main().async([&] {
      // Set before onMain, because the wait below ends once onMain is true and the label is read
      // right after.
      label = DispatchQueue::currentQueueLabel();
      onMain = DispatchQueue::isMainThread();
    });
  });
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return onMain.load(); }, 5));
  EXPECT_EQ(label, "main");
}

TEST_F(DispatchTest, DelayedWorkWaitsForThePinnedClock) {
  auto serial = DispatchQueue::createSerial("delayed");
  std::atomic<int> mainRuns{0}, serialRuns{0};
  DispatchQueue::main().asyncAfter(10, [&] { ++mainRuns; });
  serial->asyncAfter(10, [&] { ++serialRuns; });

  Clock::advance(9.5);
  RunLoop::main().runUntilIdle();
  // The serial queue runs in real time on its own thread, so it gets a moment in which a block
  // fired too early would show.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(mainRuns, 0);
  EXPECT_EQ(serialRuns, 0);

  Clock::advance(0.5);  // exactly due
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(mainRuns, 1);
  EXPECT_TRUE(eventually([&] { return serialRuns == 1; }));
}

TEST_F(DispatchTest, SerialQueueKeepsOrderAndSyncWaits) {
  auto queue = DispatchQueue::createSerial("com.zentrel.test");
  std::vector<int> seen;  // touched only on the queue
  for (int i = 0; i < 100; ++i) queue->async([&seen, i] { seen.push_back(i); });
  std::string label;
  // Queued behind the 100 blocks, so its return means they have finished and seen can be read here
  // without a lock.
  queue->sync([&] { label = DispatchQueue::currentQueueLabel(); });
  ASSERT_EQ(seen.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
  EXPECT_EQ(label, "com.zentrel.test");
  EXPECT_FALSE(queue->isCurrent());
}

TEST_F(DispatchTest, SyncOntoTheCurrentQueueFailsInsteadOfDeadlocking) {
  auto queue = DispatchQueue::createSerial("reentrant");
  // The inner call throws, and the outer sync hands the exception on to its caller.
  EXPECT_THROW(queue->sync([&] { queue->sync([] {}); }), std::logic_error);
  EXPECT_THROW(DispatchQueue::main().sync([] {}), std::logic_error);
  // The queue still works afterwards.
  int value = 0;
  queue->sync([&] { value = 7; });
  EXPECT_EQ(value, 7);
}

TEST_F(DispatchTest, SyncOntoMainFromAWorkerRunsInTheLoop) {
  std::atomic<bool> finished{false};
  bool ranOnMain = false;
  DispatchQueue::global().async([&] {
    // The worker blocks here until the main thread turns its loop, which runUntil below does.
    DispatchQueue::main().sync([&] { ranOnMain = DispatchQueue::isMainThread(); });
    finished = true;
  });
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return finished.load(); }, 5));
  EXPECT_TRUE(ranOnMain);
}

TEST_F(DispatchTest, GlobalQueueRunsConcurrently) {
  // Two blocks that each wait for the other can only finish on two threads.
  std::atomic<int> arrived{0};
  std::atomic<int> done{0};
  for (int i = 0; i < 2; ++i) {
    DispatchQueue::global().async([&] {
      ++arrived;
      // On a single thread the first block would give up after about 2 seconds with arrived still
      // at 1, and done could not reach 2.
      for (int spin = 0; spin < 1000 && arrived < 2; ++spin) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      if (arrived == 2) ++done;
    });
  }
  EXPECT_TRUE(eventually([&] { return done == 2; }));
}

TEST_F(DispatchTest, ResetDropsPendingMainWork) {
  int runs = 0;
  DispatchQueue::main().async([&] { ++runs; });
  DispatchQueue::main().asyncAfter(1, [&] { ++runs; });
  RunLoop::main().reset();
  // Goes well past the one-second delay, so the delayed block would run now if reset had kept it.
  Clock::advance(5);
  EXPECT_EQ(RunLoop::main().runUntilIdle(), 0u);
  EXPECT_EQ(runs, 0);
}

// The process owns every queue's thread: stopping one asks it once and waits for the work in
// hand; a serial queue whose last reference goes in its own work stops without waiting for
// itself.
TEST_F(DispatchTest, QueueThreadsStopThroughTheirOwnerWithoutWaitingForThemselves) {
  std::atomic<int> asked{0};
  std::atomic<bool> finished{false};
  std::atomic<bool> stop{false};
  ProcessThreads::Thread worker = ProcessThreads::start(
      "worker",
      [&] {
        while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the work in hand
        finished = true;
      },
      [&] {
        ++asked;
        stop = true;
      });
  // Returns after the thread has ended, so finished is already true despite the 20 milliseconds
  // still to do.
  worker.stopAndJoin();
  EXPECT_TRUE(finished);
  // Stopping again does nothing: the stop request is not sent a second time.
  worker.stopAndJoin();
  EXPECT_EQ(asked, 1);

  auto queue = DispatchQueue::createSerial("last reference inside");
  std::atomic<bool> ran{false};
  auto* raw = queue.get();
  // The block owns the last reference, and the raw pointer is needed because queue is moved from
  // in this same call.
  raw->async([&ran, q = std::move(queue)]() mutable {
    q.reset();  // the last one: the queue stops in its own thread
    ran = true;
  });
  EXPECT_TRUE(eventually([&] { return ran.load(); }));
}
