// What the phone side of the watch link hears from its session. Calls come on the session's
// thread (the caller of the counterpart's verbs here). Defaults do nothing.
#pragma once
#include <functional>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

class WatchSession;

class WatchSessionDelegate {
 public:
  using Reply = std::function<void(const Value&)>;
  virtual ~WatchSessionDelegate() = default;
  virtual void activationDidComplete(WatchSession&, int /*state*/, const Error* /*error*/) {}
  virtual void sessionDidBecomeInactive(WatchSession&) {}
  virtual void sessionDidDeactivate(WatchSession&) {}
  virtual void sessionReachabilityDidChange(WatchSession&) {}
  virtual void sessionWatchStateDidChange(WatchSession&) {}
  virtual void didReceiveMessage(WatchSession&, const Value& /*message*/, const Reply& reply) {
    reply(Value(Value::Dictionary{}));
  }
  virtual void didReceiveApplicationContext(WatchSession&, const Value& /*context*/) {}
  virtual void didFinishUserInfoTransfer(WatchSession&, const Value& /*userInfo*/,
                                         const Error* /*error*/) {}
};
