#include "platform/foundation/ProcessThreads.h"

#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>
#include <vector>

struct ProcessThreads::Thread::Entry {
  std::string name;
  std::thread thread;
  std::function<void()> stop;
  std::once_flag stopOnce;
  std::atomic<bool> finished{false};
  std::mutex joinMutex;

  void askToStop() {
    std::call_once(stopOnce, [this] {
      if (stop) stop();
    });
  }
  void join() {
    std::lock_guard lock(joinMutex);
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
  }
};

namespace {

using Entry = ProcessThreads::Thread::Entry;

std::atomic<int> gSignal{0};
std::atomic<bool> gEnding{false};
// Readable once the process is ending; nothing ever reads it, so it stays readable. Written by
// the signal handler (a write is safe there) and by endAll.
int gEndPipe[2] = {-1, -1};
std::once_flag gPipeMade;

void makeEndPipe() {
  std::call_once(gPipeMade, [] {
    if (pipe2(gEndPipe, O_CLOEXEC | O_NONBLOCK) != 0) gEndPipe[0] = gEndPipe[1] = -1;
  });
}

void markEnding() {
  gEnding.store(true);
  if (gEndPipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gEndPipe[1], &byte, 1);
  }
}

void onSignal(int signal) {
  int none = 0;
  gSignal.compare_exchange_strong(none, signal);
  markEnding();
}

// Our threads read and write numbers in the C locale, each with a locale of its own: a library
// may switch the process's locale for a moment from another thread (SDL does, to open the input
// method of an X display), and a preference written meanwhile would otherwise hold "1,5".
void keepTheCLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
  if (c) uselocale(c);
}

// Never destroyed: threads may still look at it while the exit handlers run (they never should,
// but a destroyed registry would turn that into a crash of its own).
struct Registry {
  std::mutex mutex;
  std::vector<std::shared_ptr<Entry>> threads;
  std::vector<std::function<void()>> callbacks;
  bool watching = false;
  bool signalled = false;  // the callbacks have run
};

Registry& registry() {
  static Registry* r = new Registry();
  return *r;
}

}  // namespace

void ProcessThreads::Thread::stopAndJoin() {
  if (!entry_) return;
  entry_->askToStop();
  entry_->join();
}

const std::string& ProcessThreads::Thread::name() const { return entry_->name; }

ProcessThreads::Thread ProcessThreads::start(std::string name, std::function<void()> body,
                                             std::function<void()> stop) {
  auto entry = std::make_shared<Entry>();
  entry->name = std::move(name);
  entry->stop = std::move(stop);
  std::vector<std::shared_ptr<Entry>> done;
  {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Threads that have returned are joined here (at once), so the list holds the running ones.
    std::erase_if(r.threads, [&done](const std::shared_ptr<Entry>& e) {
      if (!e->finished.load()) return false;
      done.push_back(e);
      return true;
    });
    entry->thread = std::thread([entry = entry.get(), body = std::move(body)] {
      keepTheCLocale();
      body();
      entry->finished.store(true);
    });
    r.threads.push_back(entry);
  }
  for (const auto& e : done) e->join();
  return Thread(entry);
}

void ProcessThreads::endAll() {
  makeEndPipe();
  markEnding();
  Registry& r = registry();
  for (;;) {
    std::vector<std::shared_ptr<Entry>> threads;
    {
      std::lock_guard lock(r.mutex);
      threads.swap(r.threads);
    }
    if (threads.empty()) return;
    // All are asked first, so they wind down side by side; then each is waited for.
    for (const auto& e : threads) e->askToStop();
    for (const auto& e : threads) e->join();
  }
}

bool ProcessThreads::ending() { return gEnding.load(); }

int ProcessThreads::endSignal() { return gSignal.load(); }

void ProcessThreads::onEndRequested(std::function<void()> callback) {
  makeEndPipe();
  Registry& r = registry();
  bool now = false, watch = false;
  {
    std::lock_guard lock(r.mutex);
    if (r.signalled) {
      now = true;
    } else {
      r.callbacks.push_back(std::move(callback));
      watch = !r.watching;
      r.watching = true;
    }
  }
  if (now) {
    callback();
    return;
  }
  if (!watch || gEndPipe[0] < 0) return;
  // The signal handler may only write to the pipe; this thread does the rest once it is written
  // (and simply returns when the process ends without a signal).
  start("end request", [&r] {
    for (;;) {
      pollfd fd{gEndPipe[0], POLLIN, 0};
      if (::poll(&fd, 1, -1) > 0 || gEnding.load()) break;
    }
    if (gSignal.load() == 0) return;
    std::vector<std::function<void()>> callbacks;
    {
      std::lock_guard lock(r.mutex);
      r.signalled = true;
      callbacks.swap(r.callbacks);
    }
    for (const auto& c : callbacks) c();
  });
}

int ProcessThreads::endDescriptor() {
  makeEndPipe();
  return gEndPipe[0];
}

ProcessThreads::Scope::Scope() {
  keepTheCLocale();
  makeEndPipe();
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted calls go on; a second signal finds the default action and ends the process.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

ProcessThreads::Scope::~Scope() { endAll(); }

int ProcessThreads::Scope::finish(int status) {
  endAll();
  const int signal = endSignal();
  return signal ? 128 + signal : status;
}
