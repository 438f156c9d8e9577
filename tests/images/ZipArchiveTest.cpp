/*
 * Tests ZipArchive on real files: writeZip makes an archive, the archive is opened, unpacked into
 * a target folder, and the folder is then read back. Opening and unpacking are separate steps, and
 * one object may go through them again with a new file. Refusals are checked by error code and by
 * the absence of written files, since a bad archive must be turned down whole and not halfway
 * through. The last test needs no files and checks the rule for entry names directly.
 */
#include <filesystem>
#include <fstream>

#include "platform/zip/ZipArchive.h"
#include "tests/images/TestZip.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

namespace {

// Paths are relative to the root and sorted, and folders count as entries too. The root must
// exist, because this form of the iterator throws otherwise.
std::vector<std::string> listTree(const std::string& root) {
  std::vector<std::string> out;
  for (auto& e : fs::recursive_directory_iterator(root))
    out.push_back(fs::relative(e.path(), root).string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string readText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ZipArchiveTest : public ZentrelTest {
 protected:
  void SetUp() override {
    ZentrelTest::SetUp();
    zip_ = home() + "/in.zip";
    // Two levels below the home, so an entry that climbs one or two levels still lands where the
    // test can look for it.
    target_ = home() + "/out/target";
    fs::create_directories(target_);
  }
  std::string zip_, target_;
};

TEST_F(ZipArchiveTest, UnpacksFilesAndFoldersAndListsTheFiles) {
  ASSERT_TRUE(
      writeZip(zip_, {{"a.png", "AAA"}, {"sub/", "", S_IFDIR | 0755}, {"sub/b.png", "BB"}}));
  ZipArchive zip;
  ASSERT_TRUE(zip.unzipOpenFile(zip_));
  Error error;
  ASSERT_TRUE(zip.unzipFileTo(target_, true, &error)) << error.description;
  EXPECT_EQ(readText(target_ + "/a.png"), "AAA");
  EXPECT_EQ(readText(target_ + "/sub/b.png"), "BB");
  // The folder entry "sub/" is created on disk but not listed, as the list holds files only.
  EXPECT_EQ(zip.unzippedFiles(), (std::vector<std::string>{"a.png", "sub/b.png"}));

  // Files of the same names are replaced.
  ASSERT_TRUE(writeZip(zip_, {{"a.png", "NEW"}}));
  // The same object is opened again and must work from the new contents of the file.
  ASSERT_TRUE(zip.unzipOpenFile(zip_));
  ASSERT_TRUE(zip.unzipFileTo(target_, true));
  EXPECT_EQ(readText(target_ + "/a.png"), "NEW");
}

TEST_F(ZipArchiveTest, AFileThatIsNoArchiveDoesNotOpen) {
  std::ofstream(zip_) << "just some text";
  ZipArchive zip;
  EXPECT_FALSE(zip.unzipOpenFile(zip_));
  EXPECT_FALSE(zip.unzipOpenFile(home() + "/missing.zip"));
  // Neither open succeeded, so there is nothing to unpack and the call must fail instead of
  // reporting an empty success.
  EXPECT_FALSE(zip.unzipFileTo(target_, true));
}

TEST_F(ZipArchiveTest, HostileArchivesAreRefusedWholeAndWriteNothing) {
  struct Case {
    const char* what;
    ZipItem bad;
  };
  const Case cases[] = {
      {"climbs out", {"../escaped.png", "x"}},
      {"climbs out from a folder", {"sub/../../escaped.png", "x"}},
      {"absolute", {"/tmp/zentrel-absolute-escape.png", "x"}},
      {"drive letter", {"C:/escaped.png", "x"}},
      {"backslash", {"sub\\..\\..\\escaped.png", "x"}},
      {"symlink", {"link.png", "/etc/passwd", S_IFLNK | 0777}},
      {"fifo", {"pipe", "", S_IFIFO | 0644}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A good entry first: it must not be written either.
    ASSERT_TRUE(writeZip(zip_, {{"good.png", "ok"}, c.bad, {"after.png", "ok"}}));
    ZipArchive zip;
    ASSERT_TRUE(zip.unzipOpenFile(zip_));
    Error error;
    EXPECT_FALSE(zip.unzipFileTo(target_, true, &error));
    EXPECT_EQ(error.code, ZipArchive::kUnsafeEntry);
    // The listing starts one level above the target, so its single entry is the target itself.
    // That also shows a file that climbed one level.
    EXPECT_TRUE(listTree(home() + "/out").size() == 1) << "only the empty target folder";
    EXPECT_FALSE(fs::exists(home() + "/out/escaped.png"));
    EXPECT_FALSE(fs::exists(home() + "/escaped.png"));
    EXPECT_FALSE(fs::exists("/tmp/zentrel-absolute-escape.png"));
    // The good entry must not be reported either, although it came before the bad one.
    EXPECT_TRUE(zip.unzippedFiles().empty());
  }
}

TEST_F(ZipArchiveTest, LimitsOnEntriesAndBytes) {
  std::vector<ZipItem> items;
  // Five files of five bytes each, 25 bytes in all, which the limits below are set around.
  for (int i = 0; i < 5; ++i) items.push_back({"f" + std::to_string(i) + ".png", "12345"});
  ASSERT_TRUE(writeZip(zip_, items));

  // Four entries allowed against five present, with a byte limit far out of reach, so only the
  // count can fail.
  ZipArchive fewEntries(ZipArchive::Limits{4, 1 << 20});
  ASSERT_TRUE(fewEntries.unzipOpenFile(zip_));
  Error error;
  EXPECT_FALSE(fewEntries.unzipFileTo(target_, true, &error));
  EXPECT_EQ(error.code, ZipArchive::kTooManyEntries);

  ZipArchive fewBytes(ZipArchive::Limits{100, 24});  // 25 bytes inflated
  ASSERT_TRUE(fewBytes.unzipOpenFile(zip_));
  EXPECT_FALSE(fewBytes.unzipFileTo(target_, true, &error));
  EXPECT_EQ(error.code, ZipArchive::kTooLarge);
  // The first four files, 20 bytes, would have fitted, but none of them may remain after the
  // refusal.
  EXPECT_TRUE(fs::is_empty(target_));

  // Both limits are met exactly, which shows that they are inclusive.
  ZipArchive exact(ZipArchive::Limits{5, 25});
  ASSERT_TRUE(exact.unzipOpenFile(zip_));
  EXPECT_TRUE(exact.unzipFileTo(target_, true));
  EXPECT_EQ(exact.unzippedFiles().size(), 5u);
}

TEST_F(ZipArchiveTest, ALinkPlantedInTheTargetIsNotFollowed) {
  std::string outside = home() + "/outside.txt";
  std::ofstream(outside) << "keep";
  // Writing through this link would change the file outside the target, and the linked folder
  // below would do the same for anything unpacked into it.
  fs::create_symlink(outside, target_ + "/a.png");
  fs::create_directories(home() + "/elsewhere");
  fs::create_directory_symlink(home() + "/elsewhere", target_ + "/dir");

  ASSERT_TRUE(writeZip(zip_, {{"a.png", "new"}}));
  ZipArchive zip;
  ASSERT_TRUE(zip.unzipOpenFile(zip_));
  ASSERT_TRUE(zip.unzipFileTo(target_, true));
  EXPECT_EQ(readText(outside), "keep");
  // A link in the place of the file is replaced by a real file, so the unpacking succeeds and the
  // outside text stays.
  EXPECT_FALSE(fs::is_symlink(target_ + "/a.png"));
  EXPECT_EQ(readText(target_ + "/a.png"), "new");

  ASSERT_TRUE(writeZip(zip_, {{"dir/b.png", "new"}}));
  ASSERT_TRUE(zip.unzipOpenFile(zip_));
  // A link in the place of a parent folder is different: the entry is refused and not written
  // through it.
  EXPECT_FALSE(zip.unzipFileTo(target_, true));
  EXPECT_TRUE(fs::is_empty(home() + "/elsewhere"));
}

TEST(ZipArchiveNames, SafeEntryNames) {
  // Two dots inside a longer name are harmless, because only a whole path component of ".."
  // climbs.
  for (const char* ok : {"a.png", "dir/a.png", "./a.png", "a..b.png", "dir/"})
    EXPECT_TRUE(ZipArchive::isSafeEntryName(ok)) << ok;
  // "a/../../b" goes down one level and up two, so it ends outside. "." and "./" are refused
  // because they name nothing below the target, whereas "./a.png" above does.
  for (const char* bad : {"", "/a.png", "../a.png", "a/../../b", "..", "a\\b", "C:x", ".", "./"})
    EXPECT_FALSE(ZipArchive::isSafeEntryName(bad)) << bad;
}

}  // namespace
