/*
 * Carries messages between the phone application and its watch inside one process. What the
 * application sends goes to the counterpart handlers, and what the counterpart calls send goes to
 * the delegate, on the caller's thread. Methods that call out copy the delegate or handler under
 * the mutex and release it first, so the code they call can use the session again without blocking
 * on it.
 */
#include "platform/watch/WatchSession.h"

#include <atomic>

#include "platform/foundation/SharedInstances.h"

namespace {
std::atomic<bool> gSupported{true};
std::mutex gMutex;
Ref<WatchSession> gSession;
}  // namespace

bool WatchSession::isSupported() { return gSupported; }
void WatchSession::setSupported(bool supported) { gSupported = supported; }

// Made on first request and then shared. A reset drops it and restores support, so the next call
// makes a new session, while holders of the old one keep theirs. While support is off the answer
// is null, even if a session exists.
Ref<WatchSession> WatchSession::defaultSession() {
  static std::once_flag once;
  std::call_once(once, [] {
    SharedInstances::registerReset([] {
      std::lock_guard lock(gMutex);
      gSession.reset();
      gSupported = true;
    });
  });
  if (!gSupported) return nullptr;
  std::lock_guard lock(gMutex);
  if (!gSession) gSession = std::make_shared<WatchSession>();
  return gSession;
}

// The session does not own the delegate, which has to stay alive until it is replaced and calls
// already under way have ended.
void WatchSession::setDelegate(WatchSessionDelegate* delegate) {
  std::lock_guard lock(mutex_);
  delegate_ = delegate;
}

// Each call counts and tells the delegate, even if the session is already activated.
void WatchSession::activate() {
  WatchSessionDelegate* d;
  {
    std::lock_guard lock(mutex_);
    state_ = Activated;
    ++activations_;
    d = delegate_;
  }
  if (d) d->activationDidComplete(*this, Activated, nullptr);
}

int WatchSession::activationState() const {
  std::lock_guard lock(mutex_);
  return state_;
}

int WatchSession::activationCount() const {
  std::lock_guard lock(mutex_);
  return activations_;
}

void WatchSession::sendMessage(const Value& message, std::function<void(const Value&)> replyHandler,
                               std::function<void(const Error&)> errorHandler) {
  std::function<Value(const Value&)> counterpart;
  {
    std::lock_guard lock(mutex_);
    // Recorded before reachability is looked at, so sentMessages() also lists messages that
    // failed.
    sent_.push_back(message);
    counterpart = counterpartReply_;
  }
  Value reply = isReachable && counterpart ? counterpart(message) : Value();
  // A null reply from the counterpart is treated just like an unreachable watch, so at most one of
  // the two handlers runs.
  if (reply.isNull()) {
    if (errorHandler) errorHandler(Error{"WatchSession", 7007, "Watch not reachable", ""});
    return;
  }
  if (replyHandler) replyHandler(reply);
}

Value WatchSession::applicationContext() const {
  std::lock_guard lock(mutex_);
  return context_;
}

bool WatchSession::updateApplicationContext(const Value& context, Error* error) {
  std::function<void(const Value&)> counterpart;
  {
    std::lock_guard lock(mutex_);
    // A prepared failure is used up by one update: the stored context stays as it was, the
    // counterpart hears nothing, and the next update goes through.
    if (contextFailure_) {
      if (error) *error = *contextFailure_;
      contextFailure_.reset();
      return false;
    }
    context_ = context;
    counterpart = counterpartContext_;
  }
  if (counterpart) counterpart(context);
  return true;
}

void WatchSession::transferCurrentComplicationUserInfo(const Value& userInfo) {
  std::lock_guard lock(mutex_);
  // Kept in two lists: outstanding_ shrinks when a transfer finishes or is cancelled, while
  // transfers_ keeps the record of what was handed over.
  outstanding_.push_back(userInfo);
  transfers_.push_back(userInfo);
  if (remainingComplicationUserInfoTransfers > 0) --remainingComplicationUserInfoTransfers;
}

std::vector<Value> WatchSession::outstandingUserInfoTransfers() const {
  std::lock_guard lock(mutex_);
  return outstanding_;
}

void WatchSession::cancelOutstandingUserInfoTransfers() {
  std::lock_guard lock(mutex_);
  outstanding_.clear();
}

void WatchSession::setCounterpartReplyHandler(std::function<Value(const Value&)> handler) {
  std::lock_guard lock(mutex_);
  counterpartReply_ = std::move(handler);
}

void WatchSession::setCounterpartContextHandler(std::function<void(const Value&)> handler) {
  std::lock_guard lock(mutex_);
  counterpartContext_ = std::move(handler);
}

std::vector<Value> WatchSession::sentMessages() const {
  std::lock_guard lock(mutex_);
  return sent_;
}

std::vector<Value> WatchSession::complicationTransfers() const {
  std::lock_guard lock(mutex_);
  return transfers_;
}

void WatchSession::failNextApplicationContextUpdate(Error error) {
  std::lock_guard lock(mutex_);
  contextFailure_ = std::move(error);
}

Value WatchSession::counterpartSendMessage(const Value& message) {
  WatchSessionDelegate* d;
  {
    std::lock_guard lock(mutex_);
    d = delegate_;
  }
  Value reply;
  // The delegate must reply before it returns, because the callback writes to a local of this
  // call. With no delegate or no reply, the result is null.
  if (d) d->didReceiveMessage(*this, message, [&reply](const Value& r) { reply = r; });
  return reply;
}

void WatchSession::counterpartUpdateApplicationContext(const Value& context) {
  WatchSessionDelegate* d;
  {
    std::lock_guard lock(mutex_);
    d = delegate_;
  }
  if (d) d->didReceiveApplicationContext(*this, context);
}

// Finishes the oldest outstanding transfer, so they complete in the order they were queued; with
// none waiting, the delegate is not called.
void WatchSession::counterpartFinishUserInfoTransfer() {
  WatchSessionDelegate* d;
  Value info;
  {
    std::lock_guard lock(mutex_);
    if (outstanding_.empty()) return;
    info = outstanding_.front();
    outstanding_.erase(outstanding_.begin());
    d = delegate_;
  }
  if (d) d->didFinishUserInfoTransfer(*this, info, nullptr);
}

void WatchSession::counterpartDeactivate() {
  WatchSessionDelegate* d;
  {
    std::lock_guard lock(mutex_);
    state_ = NotActivated;
    d = delegate_;
  }
  if (d) {
    // The delegate hears inactive before deactivated, and by then activationState() already gives
    // NotActivated.
    d->sessionDidBecomeInactive(*this);
    d->sessionDidDeactivate(*this);
  }
}
