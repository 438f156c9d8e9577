/*
 * Keeps subscriptions in a property list on disk, with no copy in memory: each query reads the
 * file, and a save reads it, changes the list and writes it all back. The public calls take mutex_
 * around this work, and read() expects it to be held already. Entries keep their place in the list
 * when they are replaced.
 */
#include "platform/cloudkit/CloudDatabase.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/foundation/Home.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Value.h"

namespace fs = std::filesystem;

// Never deleted, so it stays usable while other static objects are destroyed at exit.
CloudDatabase& CloudDatabase::privateDatabase() {
  static CloudDatabase* database = new CloudDatabase();
  return *database;
}

std::string CloudDatabase::storePath() {
  return (fs::path(Home::library()) / "CloudKit" / "subscriptions.plist").string();
}

std::vector<CloudSubscription> CloudDatabase::read() const {
  std::vector<CloudSubscription> out;
  std::ifstream in(storePath(), std::ios::binary);
  // A missing file, text that does not parse and a root that is not an array all count as no
  // subscriptions.
  if (!in) return out;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Value root;
  if (!PropertyList::readXML(text, &root) || !root.isArray()) return out;
  for (const auto& entry : root.asArray()) {
    if (!entry["subscriptionID"].isString() || !entry["recordType"].isString()) continue;
    CloudSubscription s;
    s.subscriptionID = entry["subscriptionID"].asString();
    s.recordType = entry["recordType"].asString();
    s.firesOnRecordCreation = entry["firesOnRecordCreation"].asBool();
    s.contentAvailable = entry["contentAvailable"].asBool();
    out.push_back(std::move(s));
  }
  return out;
}

bool CloudDatabase::saveSubscription(const CloudSubscription& subscription, Error* error) {
  // Held from the read to the rename, so that two saves in this process cannot overwrite each
  // other's change.
  std::lock_guard lock(mutex_);
  std::vector<CloudSubscription> all = read();
  bool replaced = false;
  for (auto& s : all)
    if (s.subscriptionID == subscription.subscriptionID) {
      s = subscription;
      replaced = true;
    }
  if (!replaced) all.push_back(subscription);

  Value::Array list;
  for (const auto& s : all)
    list.push_back(Value(Value::Dictionary{{"subscriptionID", s.subscriptionID},
                                           {"recordType", s.recordType},
                                           {"firesOnRecordCreation", s.firesOnRecordCreation},
                                           {"contentAvailable", s.contentAvailable}}));
  const std::string text = PropertyList::writeXML(Value(list), error);
  const fs::path path = storePath();
  // Written beside the target and renamed over it, so a failed write leaves the previous file in
  // place.
  const fs::path temporary = path.string() + ".tmp";
  std::error_code ec;
  // The result is not checked here; without the directory the stream below fails to open and the
  // flush reports it.
  fs::create_directories(path.parent_path(), ec);
  {
    // The inner block closes the stream before the file is renamed.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      if (error) *error = Error{"CKErrorDomain", 15, "The subscription could not be stored.", ""};
      return false;
    }
  }
  fs::rename(temporary, path, ec);
  if (ec) {
    if (error) *error = Error{"CKErrorDomain", 15, "The subscription could not be stored.", ec.message()};
    return false;
  }
  return true;
}

std::vector<CloudSubscription> CloudDatabase::subscriptions() const {
  std::lock_guard lock(mutex_);
  return read();
}

bool CloudDatabase::hasSubscription(const std::string& subscriptionID) const {
  // subscriptions() takes the lock itself, and the mutex is not recursive, so this must not be
  // called with mutex_ held.
  for (const auto& s : subscriptions())
    if (s.subscriptionID == subscriptionID) return true;
  return false;
}
