// The process's event bus. Components post named notifications; observers registered for a name
// are called synchronously, on the posting thread, in the order they registered.
// An observer may remove itself or others during delivery: a removed observer is not called
// afterwards, even for the notification being delivered; one added during delivery first hears the
// next post. Thread-safe; blocks run without any lock held.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Notification.h"
#include "platform/foundation/Value.h"

class NotificationCenter {
 public:
  using Block = std::function<void(const Notification&)>;

  // Identifies one registration; the empty token identifies none.
  class Token {
   public:
    Token() = default;
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const Token&) const = default;

   private:
    friend class NotificationCenter;
    explicit Token(uint64_t id) : id_(id) {}
    uint64_t id_ = 0;
  };

  static NotificationCenter& defaultCenter();

  // `owner` (may be null) lets the owner drop all its registrations at once, e.g. when it goes.
  Token addObserver(const std::string& name, const void* owner, Block block);
  Token addObserver(const std::string& name, Block block) {
    return addObserver(name, nullptr, std::move(block));
  }
  void removeObserver(Token token);
  void removeObserver(const void* owner);
  void removeObserver(const void* owner, const std::string& name);

  void post(const std::string& name, std::any object = {}, const Value& userInfo = Value());
  void post(const Notification& notification);

  // Drops every registration (tests start clean).
  void removeAllObservers();
  std::size_t observerCount(const std::string& name) const;

 private:
  struct Entry {
    uint64_t id;
    std::string name;
    const void* owner;
    std::shared_ptr<Block> block;
  };
  bool isRegistered(uint64_t id) const;

  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
};
