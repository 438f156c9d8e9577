#include <filesystem>

#include "platform/foundation/FileRead.h"
#include "platform/foundation/FileWrite.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

class FileWriteTest : public ZentrelTest {};

// A replaced file holds the new text whole, its folders are made, and nothing is left beside it;
// a write that cannot be made leaves what was there.
TEST_F(FileWriteTest, ReplacesWholeMakesFoldersAndLeavesTheOldFileOnFailure) {
  const std::string folder = home() + "/System/deeper";
  const std::string path = folder + "/store.json";
  std::string read;
  ASSERT_TRUE(filewrite::replaceFile(path, "[1,2,3]"));
  ASSERT_TRUE(fileread::readFile(path, &read));
  EXPECT_EQ(read, "[1,2,3]");
  ASSERT_TRUE(filewrite::replaceFile(path, "[]"));
  ASSERT_TRUE(fileread::readFile(path, &read));
  EXPECT_EQ(read, "[]");
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
  EXPECT_EQ(entries, 1u);

  // The target is a folder: the rename fails, the folder stays and no temporary file is left.
  fs::create_directories(folder + "/taken");
  EXPECT_FALSE(filewrite::replaceFile(folder + "/taken", "text"));
  EXPECT_TRUE(fs::is_directory(folder + "/taken"));
  entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
  EXPECT_EQ(entries, 2u);
}
