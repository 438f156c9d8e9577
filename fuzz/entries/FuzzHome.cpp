/*
 * Sets up one temporary home per process and turns its state into text that can be compared. The
 * root path doubles as the flag that the home exists: it is set once, and the exit handler deletes
 * the folder it names. Callers run ensureHome first, then take a dump or listing before and after
 * the input.
 */
#include "fuzz/entries/FuzzHome.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "Classes/Service/DAO.h"
#include "Classes/Service/UserService.h"
#include "platform/foundation/Home.h"
#include "platform/sqlite/Database.h"
#include "platform/sqlite/DatabaseQueue.h"

namespace fs = std::filesystem;

namespace fuzzentry {
namespace {
std::string gRoot;
void removeHome() {
  std::error_code ec;
  if (!gRoot.empty()) fs::remove_all(gRoot, ec);
}
}  // namespace

void ensureHome() {
  if (!gRoot.empty()) return;
  // mkdtemp replaces the six X characters in place, so it needs a writable buffer and leaves the
  // final path in it.
  std::string tmpl = (fs::temp_directory_path() / "zentrel-fuzz-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) std::abort();
  gRoot = tmpl;
  std::atexit(removeHome);
  // The root must be set before the first use of UserService, which composes the database.
  Home::setRoot(gRoot);
  UserService::sharedInstance();  // composes the database and hands it to the services
}

// Without a database the result is empty. The fixed row order makes equal contents give equal
// text: a row with A and a null becomes "A|NULL|".
std::string databaseDump() {
  std::string out;
  Ref<DAO> dao = UserService::sharedInstance().dao();
  if (!dao || !dao->dbQueue()) return out;
  dao->dbQueue()->inDatabase([&](Database& db) {
    for (const char* sql : {"SELECT * FROM categories ORDER BY guid", "SELECT * FROM logs ORDER BY guid",
                            "SELECT * FROM time_intervals ORDER BY guid",
                            "SELECT * FROM goals ORDER BY guid",
                            "SELECT * FROM goal_category ORDER BY goal_guid, category_guid"}) {
      ResultSet rs = db.executeQuery(sql);
      while (rs.next()) {
        for (int i = 0; i < rs.columnCount(); ++i)
          out += (rs.isNull(i) ? std::string("NULL") : rs.stringAt(i).value_or("")) + "|";
        out += "\n";
      }
      out += "--\n";
    }
  });
  return out;
}

void expectDatabaseUnchanged(const std::string& before, const char* what) {
  if (databaseDump() == before) return;
  std::fprintf(stderr, "fuzz: a refused %s changed the database\n", what);
  std::abort();
}

std::string folderListing(const std::string& path) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(path, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    names.push_back(it->path().lexically_relative(path).string());
  // Directory iteration has no specified order, so unsorted listings of the same tree could
  // differ.
  std::sort(names.begin(), names.end());
  std::string out;
  for (const auto& n : names) out += n + "\n";
  return out;
}

}  // namespace fuzzentry
