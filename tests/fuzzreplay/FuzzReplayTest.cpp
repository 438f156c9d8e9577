// Every input of the fuzz corpora (the seeds, among them the inputs of past faults) runs through
// the same entry points as the fuzzers: none may crash, hang, or change the database when it is
// refused (the entry points abort on that).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/entries/FuzzEntries.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

namespace {

class FuzzReplayTest : public ::testing::TestWithParam<fuzzentry::Target> {};

TEST_P(FuzzReplayTest, CorpusRunsCleanly) {
  const fs::path dir = fs::path(testpaths::sourceDir()) / "fuzz" / "corpus" / GetParam().name;
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << dir;
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(GetParam().entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, ::testing::ValuesIn(fuzzentry::targets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
