// The application's private cloud database as a local stand-in: it keeps the query subscriptions
// saved to it in the device home ("Library/CloudKit/subscriptions.plist"), so what was saved on
// one start is still there on the next. Nothing leaves the machine and no push is ever sent.
// Thread-safe.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"

struct CloudSubscription {
  std::string subscriptionID;
  std::string recordType;
  bool firesOnRecordCreation = true;
  bool contentAvailable = true;  // a silent push
  bool operator==(const CloudSubscription&) const = default;
};

class CloudDatabase {
 public:
  static CloudDatabase& privateDatabase();

  // Saves the subscription, replacing one of the same id. False with *error when the store
  // cannot be written.
  bool saveSubscription(const CloudSubscription& subscription, Error* error);
  // Every stored subscription, in the order they were first saved.
  std::vector<CloudSubscription> subscriptions() const;
  bool hasSubscription(const std::string& subscriptionID) const;

 private:
  CloudDatabase() = default;
  static std::string storePath();
  std::vector<CloudSubscription> read() const;

  mutable std::mutex mutex_;
};
