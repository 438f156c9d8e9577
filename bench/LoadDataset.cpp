// Loads a benchmark intervals file into the database of a device home, for measuring whole
// processes on it: zentrel_load_dataset INTERVALS.jsonl HOME
#include <cstdio>

#include "bench/BenchDataset.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s INTERVALS.jsonl HOME\n", argv[0]);
    return 2;
  }
  const bench::BenchDataset data = bench::BenchDataset::loadInto(argv[1], argv[2]);
  if (!data.ok()) {
    std::fprintf(stderr, "%s\n", data.error().c_str());
    return 1;
  }
  std::printf("%zu intervals, %zu types\n", data.intervalCount(), data.types().size());
  return 0;
}
