// Queues of work: the main queue (drained by the main RunLoop on the main thread), one global
// concurrent queue on a small thread pool, and serial queues each on their own thread.
// Delayed work (asyncAfter) becomes due when Clock::now() passes its time, so tests with a pinned
// clock decide when it runs. sync() onto the queue the caller is running on would deadlock; it
// throws std::logic_error instead. All members are thread-safe.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Ref.h"

class DispatchQueue {
 public:
  using Block = std::function<void()>;
  enum class Kind { Main, Concurrent, Serial };

  static DispatchQueue& main();
  static DispatchQueue& global();
  // A new serial queue with its own thread. The queue finishes the work already sent to it when
  // it is destroyed; delayed work that is not yet due is dropped.
  static Ref<DispatchQueue> createSerial(const std::string& label);

  ~DispatchQueue();
  DispatchQueue(const DispatchQueue&) = delete;
  DispatchQueue& operator=(const DispatchQueue&) = delete;

  const std::string& label() const;
  Kind kind() const;

  void async(Block block);
  // Runs `block` on the queue and waits for it; an exception thrown by the block reaches the
  // caller. On the global queue the block runs on the calling thread.
  void sync(const Block& block);
  void asyncAfter(double seconds, Block block);

  // Waits until the work sent so far has run (nothing pending, nothing running), as a process
  // does before it quits with writes in flight. Not for the main queue, nor from the queue's own
  // work.
  void waitUntilIdle();

  // Whether the calling thread is running this queue's work.
  bool isCurrent() const;

  static bool isMainThread();
  // The label of the queue whose work the calling thread runs ("" for a thread of no queue).
  static std::string currentQueueLabel();

  struct Impl;

 private:
  explicit DispatchQueue(std::shared_ptr<Impl> impl);
  std::shared_ptr<Impl> impl_;
};
