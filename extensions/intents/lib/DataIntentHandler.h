// What the four intent handlers share: their own manager (one connection to the shared database,
// made at creation) and what their last answer was about, for the words the assistant speaks.
// Each confirm and handle step starts afresh. Caller's thread.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/WidgetManager.h"
#include "extensions/intents/lib/IntentsExtensionObject.h"

class DataIntentHandler : public IntentsExtensionObject {
 public:
  DataIntentHandler();

  WidgetManager& widgetManager() { return *widgetManager_; }

  Failure failure() const override { return failure_; }
  std::string failureReason() const override { return widgetManager_->failureReason(); }
  std::optional<std::string> storedTypeName() const override { return storedName_; }
  bool removedAsTooShort() const override { return removedAsTooShort_; }
  std::vector<std::string> othersNotKept() const override;

 protected:
  // Forgets what the last answer was about.
  void begin();
  // Whether the last read failed; then notes why (busy or unreadable).
  bool readFailed();
  // Notes why a change was not stored (busy, or a failed write).
  void writeFailed();
  // After a look-up that found nothing and did not fail: notes NoData when there is no database
  // yet, so the answer does not claim that the named type is unknown.
  void notFound();
  // The stored name of the activity's type, archived types included.
  std::optional<std::string> typeNameOf(const Ref<WidgetActivity>& activity);

  // The stop and pause intents. Confirm: 1 when something runs, else `nothingRunning`, 6 when
  // the read failed. Handle: closes each running activity, latest started first, and answers 4
  // with the stored name of the type of the last one closed (the earliest started), noting whether
  // that one was removed as shorter than the minimum duration. One that
  // another process stopped or removed between the read and the change is not this run's failure:
  // when that leaves nothing closed here, the answer is `nothingRunning`, as it would have been a
  // moment later. 6 when the read or a change failed.
  // The handling of the intent just confirmed (`intent`, the same object) closes the activities
  // its confirmation read: each change reads its activity again in the transaction that writes
  // it, so they are not read twice.
  int64_t confirmRunning(int64_t nothingRunning, const void* intent);
  int64_t closeRunning(int64_t nothingRunning, const void* intent,
                       const std::function<bool(const Ref<WidgetActivity>&)>& close);

  std::unique_ptr<WidgetManager> widgetManager_;
  Failure failure_ = Failure::None;
  std::optional<std::string> storedName_;
  bool removedAsTooShort_ = false;

 private:
  // What the last confirmation found running, and of which intent, until its handling takes it.
  std::optional<std::vector<Ref<WidgetActivity>>> confirmedRunning_;
  const void* confirmedIntent_ = nullptr;
};
