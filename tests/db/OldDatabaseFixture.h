// Builds database files as older versions of the application left them: the schema of any
// version from 1 to 24, written with that version's own SQL (independent of the DAO's migration
// code, so a test compares the two), and an empty data set for the test to fill.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/sqlite/Database.h"

namespace oldfixture {

// Creates `path` with the tables and indexes of `version` and that user_version.
std::unique_ptr<Database> buildAtVersion(const std::string& path, int version);

// The columns every table has at version 24, in file order.
struct TableColumns {
  std::string table;
  std::vector<std::string> columns;
};
const std::vector<TableColumns>& finalColumns();
const std::vector<std::string>& finalIndexes();

// Whole file bytes (to show that a file was left untouched).
std::string fileBytes(const std::string& path);

}  // namespace oldfixture
