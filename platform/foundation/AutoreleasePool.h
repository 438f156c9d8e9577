// Releases put off to the end of the event being handled, as the device's run loop drains its
// autorelease pool after each event. A screen popped or dismissed by its own button's action, or
// a control removed by its own action, stays alive until that action has returned, so the code
// still running in it never touches freed memory.
// A Scope marks one event (a touch, a command, a run-loop block); scopes nest, and what
// autorelease() was given is released when the outermost scope of the thread ends. Outside any
// scope an object is released at once. Per thread.
#pragma once
#include <cstddef>
#include <memory>

class AutoreleasePool {
 public:
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

  // Keeps `object` alive until the end of the current event.
  static void autorelease(std::shared_ptr<const void> object);
  // Whether an event is being handled on this thread.
  static bool inEvent();
  // Objects waiting for the end of the event.
  static std::size_t pendingCount();
};
