// One device home per fuzzing process, with the composed services on its database, and a dump
// of the data tables to tell whether an input changed them.
#pragma once
#include <string>

namespace fuzzentry {

// Creates the home and the database on first use; removed when the process ends.
void ensureHome();
// Every row of the data tables (types, activities, intervals, goals and their links), in order.
std::string databaseDump();
// Aborts with `what` when `before` and the current dump differ.
void expectDatabaseUnchanged(const std::string& before, const char* what);
// The names of the files under the folder, sorted, one a line.
std::string folderListing(const std::string& path);

}  // namespace fuzzentry
