/*
 * Records rows as text before a synchronisation and later tells whether a row still reads the
 * same. take gathers the GUIDs to watch from the server's set and the local tables, then fills in
 * a fingerprint for each; unchanged builds the fingerprint anew and compares. Both sides use the
 * same function, so a change to the text format affects them alike.
 */
#include "Classes/Service/Sync/SyncRowSnapshot.h"

#include "Classes/Service/DAO.h"
#include "Classes/Service/Sync/SyncChanges.h"
#include "platform/foundation/Log.h"
#include "platform/sqlite/Database.h"

namespace {

// Indexed by Kind, so the order must follow the enum.
const char* const kTables[] = {"categories", "logs", "time_intervals", "goals"};

// Every column as text, NULL told apart from the empty text.
std::string rowText(ResultSet& rs) {
  std::string text;
  for (int i = 0; i < rs.columnCount(); ++i) {
    if (rs.isNull(i)) {
      text += "\x01N";
    } else {
      text += '\x01';
      text += rs.stringAt(i).value_or("");
    }
  }
  return text;
}

// The links live in a table of their own, so a changed link would not show in the goal's row. The
// fixed order gives equal sets of links equal text.
std::string goalLinks(const std::string& guid, Database& db) {
  std::string text = "\x02";
  ResultSet rs = db.executeQuery(
      "SELECT category_guid FROM goal_category WHERE goal_guid = ? ORDER BY category_guid", {guid});
  while (rs.next()) text += rs.stringAt(0).value_or("") + "\x01";
  return text;
}

template <class T>
void addServerGuids(std::map<std::string, std::optional<std::string>>& rows,
                    const std::vector<Ref<T>>& list) {
  for (const auto& row : list) {
    // emplace keeps an existing entry, so a GUID listed twice is recorded once.
    if (row && row->guid) rows.emplace(*row->guid, std::nullopt);
  }
}

}  // namespace

std::optional<std::string> SyncRowSnapshot::fingerprint(Kind kind, const std::string& guid,
                                                        Database& db) {
  ResultSet rs =
      db.executeQuery(std::string("SELECT * FROM ") + kTables[kind] + " WHERE guid = ?", {guid});
  if (!rs.next()) return std::nullopt;
  std::string text = rowText(rs);
  rs.close();
  if (kind == Goals) text += goalLinks(guid, db);
  return text;
}

Ref<SyncRowSnapshot> SyncRowSnapshot::take(DAO& dao, int64_t revision, const SyncChanges& server,
                                           Error* error) {
  auto snapshot = std::make_shared<SyncRowSnapshot>();
  // The server's rows first, as missing; the reads below fill in what is stored.
  addServerGuids(snapshot->rows_[Types], server.categories);
  addServerGuids(snapshot->rows_[Activities], server.logs);
  addServerGuids(snapshot->rows_[Intervals], server.timeIntervals);
  addServerGuids(snapshot->rows_[Goals], server.goals);
  // Through the DAO's transaction, which tells a busy file apart from other failures.
  bool read = dao.write("Reading the local rows before syncing", [&](Database& db, bool&) {
    // The count is compared after the reads, because a failed query would otherwise look like a
    // row that is missing.
    const uint64_t failuresBefore = db.failureCount();
    for (int kind = Types; kind <= Goals; ++kind) {
      auto& rows = snapshot->rows_[kind];
      ResultSet rs = db.executeQuery(std::string("SELECT guid FROM ") + kTables[kind] +
                                         " WHERE sync_status = 1 OR revision > ?",
                                     {revision});
      while (rs.next()) {
        if (auto guid = rs.stringAt(0)) rows.emplace(*guid, std::nullopt);
      }
      rs.close();
      // Covers the server's GUIDs as well as the local ones just added. A GUID with no stored row
      // keeps nullopt.
      for (auto& [guid, text] : rows) text = fingerprint(static_cast<Kind>(kind), guid, db);
    }
    // A row that could not be read is not "missing".
    return db.failureCount() == failuresBefore;
  }, error);
  if (!read) {
    ZLOG_ERROR("Could not read the local rows before syncing");
    return nullptr;
  }
  return snapshot;
}

bool SyncRowSnapshot::unchanged(Kind kind, const std::string& guid, Database& db) const {
  auto it = rows_[kind].find(guid);
  if (it == rows_[kind].end()) return false;
  // Two empty optionals compare equal, so a row missing then and now is unchanged, while one
  // inserted or deleted since differs.
  return fingerprint(kind, guid, db) == it->second;
}

size_t SyncRowSnapshot::size() const {
  return rows_[Types].size() + rows_[Activities].size() + rows_[Intervals].size() +
         rows_[Goals].size();
}
