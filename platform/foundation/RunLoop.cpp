#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/Timer.h"

namespace {
// Upper bound for one wait of run()/runFor(): a pinned clock may be moved by another thread
// without telling the loop, and the system clock may jump.
constexpr double kMaxWaitPinned = 0.01;
constexpr double kMaxWait = 0.5;

// A delayed block or a timer, ordered by due time and then by scheduling order.
struct Scheduled {
  RunLoop::Block block;
  Ref<Timer> timer;
};
using ScheduleKey = std::pair<double, unsigned long long>;
}  // namespace

struct RunLoop::State {
  mutable std::mutex mutex;
  std::condition_variable wake;
  std::deque<Block> pending;
  std::map<ScheduleKey, Scheduled> schedule;
  unsigned long long nextSeq = 0;
  bool stopRequested = false;
  // Called under its own lock, so that once setWaker has replaced it no call of the old one is
  // still running (a window's waker reaches into the window, which goes right after).
  std::mutex wakerMutex;
  std::function<void()> waker;

  void wakeUp() {
    wake.notify_all();
    std::lock_guard lock(wakerMutex);
    if (waker) waker();
  }

  void schedule_(Date due, Scheduled item) {
    schedule.emplace(ScheduleKey{due.timeIntervalSince1970(), nextSeq++}, std::move(item));
  }
};

RunLoop::RunLoop() : s_(std::make_unique<State>()) {}

RunLoop& RunLoop::main() {
  // Never destroyed: worker threads may still send work to the main queue at exit.
  static RunLoop* loop = [] {
    auto* l = new RunLoop();
    SharedInstances::registerReset([l] { l->reset(); });
    return l;
  }();
  return *loop;
}

void RunLoop::perform(Block block) {
  {
    std::lock_guard lock(s_->mutex);
    s_->pending.push_back(std::move(block));
  }
  s_->wakeUp();
}

void RunLoop::performAt(Date due, Block block) {
  {
    std::lock_guard lock(s_->mutex);
    s_->schedule_(due, Scheduled{std::move(block), nullptr});
  }
  s_->wakeUp();
}

void RunLoop::addTimer(const Ref<Timer>& timer) {
  if (!timer || !timer->isValid()) return;
  {
    std::lock_guard lock(s_->mutex);
    s_->schedule_(timer->fireDate(), Scheduled{nullptr, timer});
  }
  s_->wakeUp();
}

void RunLoop::removeTimer(const Timer* timer) {
  Ref<Timer> released;  // released outside the lock: its block may own anything
  std::lock_guard lock(s_->mutex);
  for (auto it = s_->schedule.begin(); it != s_->schedule.end(); ++it) {
    if (it->second.timer.get() == timer) {
      released = std::move(it->second.timer);
      s_->schedule.erase(it);
      break;
    }
  }
}

std::size_t RunLoop::runUntilIdle() {
  std::size_t ran = 0;
  for (;;) {
    std::deque<Block> batch;
    {
      std::lock_guard lock(s_->mutex);
      batch.swap(s_->pending);
    }
    for (auto& block : batch) {
      AutoreleasePool::Scope event;
      block();
      ++ran;
    }
    // One due item at a time, so that work it sends runs before the next due item.
    Scheduled due;
    {
      std::lock_guard lock(s_->mutex);
      const double now = Clock::now().timeIntervalSince1970();
      auto it = s_->schedule.begin();
      if (it != s_->schedule.end() && it->first.first <= now) {
        due = std::move(it->second);
        s_->schedule.erase(it);
      } else if (batch.empty() && s_->pending.empty()) {
        break;
      }
    }
    // Each block and timer firing is one event: what it releases goes when it has returned.
    if (due.timer) {
      AutoreleasePool::Scope event;
      if (due.timer->fireAndReschedule(Clock::now())) addTimer(due.timer);
      ++ran;
    } else if (due.block) {
      AutoreleasePool::Scope event;
      due.block();
      ++ran;
    }
  }
  return ran;
}

bool RunLoop::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + duration_cast<steady_clock::duration>(
                                                  duration<double>(std::max(0.0, timeoutSeconds)));
  {
    std::lock_guard lock(s_->mutex);
    s_->stopRequested = false;
  }
  for (;;) {
    runUntilIdle();
    if (done && done()) return true;
    std::unique_lock lock(s_->mutex);
    if (s_->stopRequested) return done ? done() : false;
    const auto now = steady_clock::now();
    if (now >= deadline) return done ? done() : false;
    if (!s_->pending.empty()) continue;
    double wait = Clock::isPinned() ? kMaxWaitPinned : kMaxWait;
    if (!s_->schedule.empty()) {
      const double untilDue =
          s_->schedule.begin()->first.first - Clock::now().timeIntervalSince1970();
      wait = std::clamp(untilDue, 0.0, wait);
    }
    const auto until =
        std::min(deadline, now + duration_cast<steady_clock::duration>(duration<double>(wait)));
    s_->wake.wait_until(lock, until, [this] { return !s_->pending.empty() || s_->stopRequested; });
  }
}

void RunLoop::runFor(double seconds) { runUntil(nullptr, seconds); }

void RunLoop::run() {
  // Effectively forever; stop() ends it.
  runUntil(nullptr, 1e9);
}

void RunLoop::stop() {
  {
    std::lock_guard lock(s_->mutex);
    s_->stopRequested = true;
  }
  s_->wakeUp();
}

void RunLoop::reset() {
  std::deque<Block> pending;
  std::map<ScheduleKey, Scheduled> schedule;
  {
    std::lock_guard lock(s_->mutex);
    pending.swap(s_->pending);
    schedule.swap(s_->schedule);
    s_->stopRequested = false;
  }
  for (auto& [key, item] : schedule) {
    if (item.timer) item.timer->invalidate();
  }
}

double RunLoop::secondsUntilWork(double ceiling) const {
  std::lock_guard lock(s_->mutex);
  if (!s_->pending.empty()) return 0;
  if (s_->schedule.empty()) return ceiling;
  const double untilDue = s_->schedule.begin()->first.first - Clock::now().timeIntervalSince1970();
  return std::clamp(untilDue, 0.0, ceiling);
}

void RunLoop::setWaker(std::function<void()> waker) {
  std::lock_guard lock(s_->wakerMutex);
  s_->waker = std::move(waker);
}

std::size_t RunLoop::pendingCount() const {
  std::lock_guard lock(s_->mutex);
  return s_->pending.size() + s_->schedule.size();
}
