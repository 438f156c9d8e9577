/*
 * Turns the outcome of the manager's reads and writes into answer codes and into notes that the
 * host picks up afterwards. A confirm step keeps the running activities it read, and the handle
 * step of the same intent object takes them over; any other handling reads them afresh.
 * readFailed() judges the manager's last read, so it has to be called before the next one.
 */
#include "extensions/intents/lib/DataIntentHandler.h"

#include <utility>

#include "platform/foundation/Log.h"
#include "platform/intents/IntentResponse.h"

DataIntentHandler::DataIntentHandler()
    : widgetManager_(std::make_unique<WidgetManager>(WidgetManager::defaultDatabasePath())) {}

void DataIntentHandler::begin() {
  failure_ = Failure::None;
  storedName_.reset();
  removedAsTooShort_ = false;
}

bool DataIntentHandler::readFailed() {
  // A good read leaves failure_ as it was, so a failure noted earlier in the same step is not
  // lost.
  if (!widgetManager_->lastReadFailed()) return false;
  failure_ = widgetManager_->dataBusy() ? Failure::Busy : Failure::Unreadable;
  return true;
}

void DataIntentHandler::writeFailed() {
  failure_ = widgetManager_->dataBusy() ? Failure::Busy : Failure::NotStored;
}

std::vector<std::string> DataIntentHandler::othersNotKept() const {
  std::vector<std::string> names;
  // A guid without a stored name still adds an entry, an empty string, so the list has one entry
  // for each activity removed.
  for (const std::string& guid : widgetManager_->othersRemovedBeforeStart())
    names.push_back(widgetManager_->storedTypeName(guid).value_or(""));
  return names;
}

void DataIntentHandler::notFound() {
  if (failure_ == Failure::None && !widgetManager_->dao().db()) failure_ = Failure::NoData;
}

std::optional<std::string> DataIntentHandler::typeNameOf(const Ref<WidgetActivity>& activity) {
  if (!activity || !activity->categoryGuid) return std::nullopt;
  return widgetManager_->storedTypeName(*activity->categoryGuid);
}

int64_t DataIntentHandler::confirmRunning(int64_t nothingRunning, const void* intent) {
  begin();
  confirmedRunning_.reset();
  auto running = widgetManager_->findRunningActivities();
  if (!running.empty()) {
    confirmedRunning_ = std::move(running);
    confirmedIntent_ = intent;
    return IntentResponse::kCodeReady;
  }
  return readFailed() ? IntentResponse::kCodeFailureRequiringAppLaunch : nothingRunning;
}

int64_t DataIntentHandler::closeRunning(
    int64_t nothingRunning, const void* intent,
    const std::function<bool(const Ref<WidgetActivity>&)>& close) {
  begin();
  // A null intent never matches, even after a confirmation that was given null, and so leads to a
  // fresh read.
  const auto running = confirmedRunning_ && intent && intent == confirmedIntent_
                           ? std::move(*confirmedRunning_)
                           : widgetManager_->findRunningActivities();
  // Needed although the list was moved out: a moved-from optional still holds a value, and a
  // second handling of the same intent would take the emptied list for the running activities.
  confirmedRunning_.reset();
  // A kept list is never empty, so an empty one comes from the read just made, and readFailed()
  // speaks of that read.
  if (running.empty())
    return readFailed() ? IntentResponse::kCodeFailureRequiringAppLaunch : nothingRunning;
  bool closedHere = false, failed = false;
  for (const auto& activity : running) {
    auto name = typeNameOf(activity);
    if (close(activity)) {
      closedHere = true;
      // Each close overwrites the notes of the one before: with A and then B closed, the name and
      // the too-short flag are those of B.
      storedName_ = std::move(name);
      removedAsTooShort_ = widgetManager_->removedAsTooShort();
    } else if (widgetManager_->changedElsewhere()) {
      ZLOG_INFO("Intent: {} was closed elsewhere meanwhile", activity->description());
    } else {
      ZLOG_ERROR("Intent: the change of {} was not stored", activity->description());
      failed = true;
    }
  }
  // One failed change decides the answer, though the rest were still tried: with three running and
  // the second failing, the third is closed too, yet the code is 6 and no type is named.
  if (failed) {
    writeFailed();
    storedName_.reset();
    removedAsTooShort_ = false;
    return IntentResponse::kCodeFailureRequiringAppLaunch;
  }
  if (!closedHere) return nothingRunning;
  return IntentResponse::kCodeSuccess;
}
