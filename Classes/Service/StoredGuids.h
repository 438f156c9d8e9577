// The GUIDs of the four synced tables (types, activities, intervals, goals), lower-cased, read
// once when a sync's download is stored and kept up to date as its rows are inserted: matching a
// downloaded row is then one hash look-up instead of a scan of its table (GUIDs are compared
// without regard to case, and an index on guid cannot serve LOWER(guid)). Also tells a row whose
// GUID a stored record of another kind holds. Used inside one write transaction on the DAO's
// queue; owned by the store that reads it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

class Database;

class StoredGuids {
 public:
  enum Kind { Types = 0, Activities, Intervals, Goals };

  // Reads every stored GUID (deleted rows included). False when a read failed: a failed read is
  // not "nothing stored".
  bool read(Database& db);
  bool holds(Kind kind, const std::string& guid) const;
  void add(Kind kind, const std::string& guid);
  // Whether records of other kinds hold the GUID and none of this kind does.
  bool heldOnlyByOtherKinds(Kind kind, const std::string& guid) const;
  size_t size() const { return kinds_.size(); }

  static const char* tableOf(Kind kind);

 private:
  uint8_t kindsOf(const std::string& guid) const;
  // Each GUID with one bit per kind that holds it.
  std::unordered_map<std::string, uint8_t> kinds_;
};
