// The phone's session with its paired watch, with the watch played by a local counterpart: the
// watch's state (paired, application installed, complication shown, reachable) is set by tests,
// everything the phone sends is recorded, and the counterpart's verbs deliver messages and
// application contexts to the phone's delegate synchronously. Nothing leaves the process.
//
// One default session per process (absent when unsupported); forgotten on a SharedInstances
// reset. Thread-safe; the delegate is not owned and is called without a lock held.
#pragma once
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Ref.h"
#include "platform/foundation/Value.h"
#include "platform/watch/WatchSessionDelegate.h"

class WatchSession {
 public:
  enum ActivationState { NotActivated = 0, Inactive = 1, Activated = 2 };

  static bool isSupported();
  static void setSupported(bool supported);   // tests; on by default
  static Ref<WatchSession> defaultSession();  // empty when unsupported

  void setDelegate(WatchSessionDelegate* delegate);
  void activate();
  int activationState() const;
  int activationCount() const;

  // The watch's state.
  bool isPaired = true;
  bool isWatchAppInstalled = true;
  bool isComplicationEnabled = false;
  bool isReachable = false;
  long remainingComplicationUserInfoTransfers = 50;

  // Phone -> watch.
  // The counterpart answers through its reply handler, or fails with an error when the watch is
  // not reachable or the handler gives null.
  void sendMessage(const Value& message, std::function<void(const Value&)> replyHandler,
                   std::function<void(const Error&)> errorHandler);
  Value applicationContext() const;
  bool updateApplicationContext(const Value& context, Error* error);
  void transferCurrentComplicationUserInfo(const Value& userInfo);
  std::vector<Value> outstandingUserInfoTransfers() const;
  void cancelOutstandingUserInfoTransfers();

  // The counterpart.
  void setCounterpartReplyHandler(std::function<Value(const Value&)> handler);
  // Receives each application context the phone sets, as the watch app does when it runs.
  void setCounterpartContextHandler(std::function<void(const Value&)> handler);
  std::vector<Value> sentMessages() const;
  std::vector<Value> complicationTransfers() const;  // every transfer made, cancelled or not
  void failNextApplicationContextUpdate(Error error);
  // The watch sends a message and waits for the phone's reply (null when none came).
  Value counterpartSendMessage(const Value& message);
  void counterpartUpdateApplicationContext(const Value& context);
  // The watch took the oldest outstanding transfer.
  void counterpartFinishUserInfoTransfer();
  // The phone's link to the watch went away (e.g. another watch was chosen).
  void counterpartDeactivate();

 private:
  mutable std::mutex mutex_;
  WatchSessionDelegate* delegate_ = nullptr;
  int state_ = NotActivated;
  int activations_ = 0;
  Value context_;
  std::vector<Value> outstanding_, transfers_, sent_;
  std::function<Value(const Value&)> counterpartReply_;
  std::function<void(const Value&)> counterpartContext_;
  std::optional<Error> contextFailure_;
};
