// One HTTP request under way (see HttpClient): it can be cancelled, which completes it with the
// -999 error, and waited for. Thread-safe.
#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>

class HttpTask {
 public:
  void cancel() { cancelled_ = true; }
  bool isCancelled() const { return cancelled_; }
  // Blocks until the completion has run (or was handed to its queue); false on timeout.
  bool wait(double timeoutSeconds = 60) const;

  // Transfer side.
  void markFinished();

 private:
  std::atomic<bool> cancelled_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  bool finished_ = false;
};
