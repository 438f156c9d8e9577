// Base of the extensions' light records over the shared database: the row's GUID and the
// bookkeeping the writes stamp on it. Records are snapshots; nothing refreshes them. Not
// thread-safe: one owner at a time.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

class WidgetModel {
 public:
  // Exact class of a record; equality never treats a subclass as its base.
  enum class Kind { Model, Type, Group, Activity, Interval };

  virtual ~WidgetModel() = default;
  virtual Kind kind() const { return Kind::Model; }
  // Same object, or the same exact class with the fields the class compares equal.
  virtual bool isEqual(const WidgetModel& other) const { return this == &other; }

  std::optional<std::string> guid;
  int64_t revision = 0;   // no reader or writer of the extension layer fills it
  int64_t updatedOn = 0;  // whole Unix seconds of the write being prepared; 0 when read
};

// Exact string equality where an absent value equals nothing, not even another absent one.
inline bool equalPresent(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  return a && b && *a == *b;
}
