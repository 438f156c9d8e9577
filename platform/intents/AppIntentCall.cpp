#include "platform/intents/AppIntentCall.h"

#include <atomic>

#include "platform/foundation/DispatchQueue.h"

namespace {
std::atomic<int> running{0};
}  // namespace

void AppIntentCall::start(std::function<void()> perform) {
  ++running;
  DispatchQueue::global().async([perform = std::move(perform)] {
    // Counted down however the intent ends, so a driver waiting for it never waits for nothing.
    struct Done {
      ~Done() { --running; }
    } done;
    if (perform) perform();
  });
}

int AppIntentCall::inFlight() { return running.load(); }
