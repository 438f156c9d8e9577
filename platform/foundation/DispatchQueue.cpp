#include "platform/foundation/DispatchQueue.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/ProcessThreads.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SharedInstances.h"

namespace {
constexpr int kGlobalThreads = 3;
// How often the delay thread looks at the clock: a pinned clock moves without notice.
constexpr double kDelayPoll = 0.01;

// Static initialisation runs on the thread that runs main().
const std::thread::id kMainThreadId = std::this_thread::get_id();

thread_local const DispatchQueue::Impl* tCurrent = nullptr;

// Sets the calling thread's current queue for a scope.
class CurrentScope {
 public:
  explicit CurrentScope(const DispatchQueue::Impl* q) : saved_(tCurrent) { tCurrent = q; }
  ~CurrentScope() { tCurrent = saved_; }

 private:
  const DispatchQueue::Impl* saved_;
};
}  // namespace

struct DispatchQueue::Impl : std::enable_shared_from_this<Impl> {
  Impl(std::string l, Kind k) : label(std::move(l)), kind(k) {}

  const std::string label;
  const Kind kind;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Block> pending;
  int running = 0;  // blocks taken from `pending` and not finished yet
  std::condition_variable idle;
  bool stopping = false;
  std::vector<ProcessThreads::Thread> threads;

  void start(int count) {
    for (int i = 0; i < count; ++i) {
      // The thread keeps the queue until it has drained it; the process's end asks it to stop.
      std::weak_ptr<Impl> weak = weak_from_this();
      threads.push_back(ProcessThreads::start(
          label, [self = shared_from_this()] { self->work(); },
          [weak] {
            if (auto self = weak.lock()) self->requestStop();
          }));
    }
  }

  void work() {
    CurrentScope scope(this);
    for (;;) {
      Block block;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return stopping || !pending.empty(); });
        if (pending.empty()) return;  // stopping and drained
        block = std::move(pending.front());
        pending.pop_front();
        ++running;
      }
      block();
      block = nullptr;  // what it captured goes before the queue counts as idle
      {
        std::lock_guard lock(mutex);
        --running;
      }
      idle.notify_all();
    }
  }

  void waitUntilIdle() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return (pending.empty() && running == 0) || stopping; });
  }

  // False when the queue has stopped and the block was dropped.
  bool enqueue(Block block) {
    if (kind == Kind::Main) {
      RunLoop::main().perform(std::move(block));
      return true;
    }
    {
      std::lock_guard lock(mutex);
      if (stopping) return false;
      pending.push_back(std::move(block));
    }
    wake.notify_one();
    return true;
  }

  // The threads finish the work already sent, then return.
  void requestStop() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    idle.notify_all();
  }

  void stop() {
    requestStop();
    // On the queue's own thread (its last reference went there) this only asks.
    for (auto& t : threads) t.stopAndJoin();
  }

  void dropPending() {
    std::deque<Block> dropped;
    std::lock_guard lock(mutex);
    dropped.swap(pending);
  }
};

namespace {
// Holds delayed work for the queues other than main until the clock reaches its time. The main
// queue's delayed work lives in the run loop, which checks the clock in every turn.
class DelayThread {
 public:
  static DelayThread& shared() {
    // Never destroyed; its thread runs until the process ends.
    static DelayThread* d = [] {
      auto* made = new DelayThread();
      SharedInstances::registerReset([made] { made->clear(); });
      return made;
    }();
    return *d;
  }

  void add(Date due, std::shared_ptr<DispatchQueue::Impl> queue, DispatchQueue::Block block) {
    {
      std::lock_guard lock(mutex_);
      items_.emplace(Key{due.timeIntervalSince1970(), seq_++},
                     Item{std::move(queue), std::move(block)});
      if (!started_) {
        started_ = true;
        ProcessThreads::start("delayed work", [this] { loop(); }, [this] { stop(); });
      }
    }
    wake_.notify_all();
  }

  void clear() {
    std::map<Key, Item> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(items_);
  }

  // Work not yet due is dropped, as a queue's is when it goes.
  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
  }

 private:
  using Key = std::pair<double, unsigned long long>;
  struct Item {
    std::shared_ptr<DispatchQueue::Impl> queue;
    DispatchQueue::Block block;
  };

  void loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      const double now = Clock::now().timeIntervalSince1970();
      while (!items_.empty() && items_.begin()->first.first <= now) {
        Item item = std::move(items_.begin()->second);
        items_.erase(items_.begin());
        lock.unlock();
        item.queue->enqueue(std::move(item.block));
        item = Item{};
        lock.lock();
      }
      double wait = kDelayPoll;
      if (!items_.empty() && !Clock::isPinned()) {
        wait = std::max(0.0, std::min(0.5, items_.begin()->first.first - now));
      }
      if (items_.empty()) {
        wake_.wait(lock, [this] { return stopping_ || !items_.empty(); });
      } else {
        wake_.wait_for(lock, std::chrono::duration<double>(wait));
      }
    }
    std::map<Key, Item> dropped;
    dropped.swap(items_);
    lock.unlock();
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::map<Key, Item> items_;
  unsigned long long seq_ = 0;
  bool started_ = false;
  bool stopping_ = false;
};
}  // namespace

DispatchQueue::DispatchQueue(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

DispatchQueue::~DispatchQueue() {
  if (impl_ && impl_->kind == Kind::Serial) impl_->stop();
}

DispatchQueue& DispatchQueue::main() {
  static DispatchQueue* q = new DispatchQueue(std::make_shared<Impl>("main", Kind::Main));
  return *q;
}

DispatchQueue& DispatchQueue::global() {
  // Never destroyed: its threads run until the process ends (ProcessThreads).
  static DispatchQueue* q = [] {
    auto impl = std::make_shared<Impl>("global", Kind::Concurrent);
    impl->start(kGlobalThreads);
    SharedInstances::registerReset([impl] { impl->dropPending(); });
    return new DispatchQueue(impl);
  }();
  return *q;
}

Ref<DispatchQueue> DispatchQueue::createSerial(const std::string& label) {
  auto impl = std::make_shared<Impl>(label, Kind::Serial);
  impl->start(1);
  return Ref<DispatchQueue>(new DispatchQueue(impl));
}

const std::string& DispatchQueue::label() const { return impl_->label; }
DispatchQueue::Kind DispatchQueue::kind() const { return impl_->kind; }

void DispatchQueue::async(Block block) { impl_->enqueue(std::move(block)); }

void DispatchQueue::waitUntilIdle() {
  if (impl_->kind == Kind::Main || isCurrent()) return;
  impl_->waitUntilIdle();
}

void DispatchQueue::asyncAfter(double seconds, Block block) {
  const Date due = Clock::now().dateByAddingTimeInterval(seconds);
  if (impl_->kind == Kind::Main) {
    RunLoop::main().performAt(due, std::move(block));
  } else {
    DelayThread::shared().add(due, impl_, std::move(block));
  }
}

bool DispatchQueue::isCurrent() const {
  if (impl_->kind == Kind::Main) return isMainThread();
  return tCurrent == impl_.get();
}

void DispatchQueue::sync(const Block& block) {
  if (impl_->kind == Kind::Concurrent) {
    CurrentScope scope(impl_.get());
    block();
    return;
  }
  if (isCurrent()) {
    throw std::logic_error("DispatchQueue::sync onto the current queue \"" + impl_->label +
                           "\" would deadlock");
  }
  std::mutex doneMutex;
  std::condition_variable doneWake;
  bool done = false;
  std::exception_ptr failure;
  const bool sent = impl_->enqueue([&] {
    try {
      block();
    } catch (...) {
      failure = std::current_exception();
    }
    {
      std::lock_guard lock(doneMutex);
      done = true;
    }
    doneWake.notify_all();
  });
  if (!sent) {
    // The queue has stopped (the process is ending): the caller still gets its work done.
    CurrentScope scope(impl_.get());
    block();
    return;
  }
  std::unique_lock lock(doneMutex);
  doneWake.wait(lock, [&] { return done; });
  if (failure) std::rethrow_exception(failure);
}

bool DispatchQueue::isMainThread() { return std::this_thread::get_id() == kMainThreadId; }

std::string DispatchQueue::currentQueueLabel() {
  if (tCurrent) return tCurrent->label;
  if (isMainThread()) return main().label();
  return "";
}
