// The benchmark dataset: reads the neutral intervals file (one stopped activity with one interval
// per line; the first tag names the activity type, the annotation is the comment) into a fresh
// device home and database, once per process.
//
// The file comes from the environment variable ZENTREL_BENCH_DATA. The home is a temporary
// folder removed at exit; the clock is pinned just after the last interval and the zone is UTC,
// so that "now" relative periods (this week, this month) fall inside the data.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"

namespace bench {

struct DatasetInterval {
  int64_t start = 0;  // Unix seconds
  int64_t end = 0;
  std::vector<std::string> tags;
  std::optional<std::string> annotation;
};

// Parses one file; false and *error on a missing file or a malformed line.
bool readIntervals(const std::string& path, std::vector<DatasetInterval>& out, std::string* error);

class BenchDataset {
 public:
  // Built on first use from ZENTREL_BENCH_DATA; check ok() before measuring.
  static BenchDataset& shared();

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  size_t intervalCount() const { return intervalCount_; }
  Date firstStart() const { return firstStart_; }
  Date lastEnd() const { return lastEnd_; }
  // Activity type GUIDs by name.
  const std::map<std::string, std::string>& types() const { return types_; }

  // Loads the intervals file into the database of the device home at `home` (made when absent),
  // which stays. Returns the loaded dataset; check ok().
  static BenchDataset loadInto(const std::string& path, const std::string& home);

 private:
  BenchDataset() = default;
  void build(const std::string& path, const std::string& home);

  std::string error_;
  std::string home_;
  size_t intervalCount_ = 0;
  Date firstStart_, lastEnd_;
  std::map<std::string, std::string> types_;
};

}  // namespace bench
