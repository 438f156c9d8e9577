/*
 * Keeps one map from lower-cased GUID to the bits of the kinds holding it, so a GUID shared by two
 * kinds is one entry. read() comes first because it empties the map; add() then sets further bits.
 */
#include "Classes/Service/StoredGuids.h"

#include "platform/sqlite/Database.h"

namespace {
std::string lower(std::string s) {
  // The cast matters: std::tolower is undefined for negative char values.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
uint8_t bit(StoredGuids::Kind kind) { return static_cast<uint8_t>(1u << kind); }
}  // namespace

const char* StoredGuids::tableOf(Kind kind) {
  static const char* const tables[] = {"categories", "logs", "time_intervals", "goals"};
  return tables[kind];
}

bool StoredGuids::read(Database& db) {
  kinds_.clear();
  const uint64_t failuresBefore = db.failureCount();
  for (Kind kind : {Types, Activities, Intervals, Goals}) {
    ResultSet rs = db.executeQuery(std::string("SELECT guid FROM ") + tableOf(kind));
    if (!rs.valid()) return false;
    while (rs.next())
      if (auto guid = rs.stringAt(0)) kinds_[lower(std::move(*guid))] |= bit(kind);
  }
  // A failure counted while stepping through rows also fails the read; the map may then be partly
  // filled.
  return db.failureCount() == failuresBefore;
}

uint8_t StoredGuids::kindsOf(const std::string& guid) const {
  auto it = kinds_.find(lower(guid));
  return it == kinds_.end() ? 0 : it->second;
}

bool StoredGuids::holds(Kind kind, const std::string& guid) const {
  return (kindsOf(guid) & bit(kind)) != 0;
}

void StoredGuids::add(Kind kind, const std::string& guid) { kinds_[lower(guid)] |= bit(kind); }

// Example: Types and Goals give 1 | 8 = 9, so the answer is true for Intervals and false for
// Goals.
bool StoredGuids::heldOnlyByOtherKinds(Kind kind, const std::string& guid) const {
  const uint8_t kinds = kindsOf(guid);
  return kinds != 0 && (kinds & bit(kind)) == 0;
}
