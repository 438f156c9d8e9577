/*
 * Runs zipped icons through IconArchiveImporter and compares the returned result with what is on
 * disk afterwards. Each test writes its own archive or plain file at the same path inside the test
 * home. The fixture puts two files in the custom icon folder beforehand, so one sorted listing
 * shows additions and losses alike. Refused and unrecognised input goes through a shared check
 * that this folder is unchanged and no staging folder remains. The successful import also asks
 * ImageManager for its icons, since that is where a new one has to appear.
 */
#include <filesystem>
#include <fstream>

#include "Classes/Service/IconArchiveImporter.h"
#include "Classes/Service/ImageManager.h"
#include "Classes/UI/Common/NSStringValidateGuid.h"
#include "platform/foundation/Home.h"
#include "tests/images/TestZip.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

namespace {

// Sorted because directory iteration has no fixed order. With the error code, a folder that cannot
// be opened gives an empty list instead of an exception.
std::vector<std::string> listFolder(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string readText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class IconArchiveImporterTest : public ZentrelTest {
 protected:
  void SetUp() override {
    ZentrelTest::SetUp();
    zip_ = home() + "/Icons.zip";
    folder_ = ImageManager::sharedInstance().customImagesPath();
    fs::create_directories(folder_);
    // An icon and a stray file that were there before: never visited.
    std::ofstream(folder_ + "/old.png") << "old";
    std::ofstream(folder_ + "/notes.txt") << "notes";
  }
  // Nothing new in the custom icon folder and no staging folder left behind.
  void expectNothingWritten() {
    EXPECT_EQ(listFolder(folder_), (std::vector<std::string>{"notes.txt", "old.png"}));
    for (const auto& name : listFolder(Home::tmp()))
      EXPECT_EQ(name.find("icon-import"), std::string::npos) << name;
    // An entry named ../evil.png, joined to the custom icon folder, would land here, one level up.
    EXPECT_FALSE(fs::exists(Home::appGroup() + "/evil.png"));
    EXPECT_FALSE(fs::exists(home() + "/evil.png"));
  }
  std::string zip_, folder_;
};

TEST_F(IconArchiveImporterTest, AGoodArchiveLandsInTheCustomFolderUnderGuidNames) {
  std::string kept = "0A1B2C3D-0000-4000-8000-00000000ABCD.png";
  // Of these eight entries only three end up as files: the icon, its retina partner and the PNG
  // that already has a GUID name. The nested PNG is skipped just like the text file and the system
  // junk.
  ASSERT_TRUE(writeZip(zip_, {{"icon.png", "small"},
                              {"icon@2x.png", "retina"},
                              {".DS_Store", "junk"},
                              {"__MACOSX/", "", S_IFDIR | 0755},
                              {"__MACOSX/._icon.png", "junk"},
                              {"pack/inner.png", "nested"},
                              {"readme.txt", "text"},
                              {kept, "mine"}}));
  EXPECT_TRUE(IconArchiveImporter::isArchive(zip_));
  std::vector<std::string> names;
  Error error;
  ASSERT_EQ(IconArchiveImporter::importArchive(zip_, &names, &error),
            IconArchiveImporter::Result::Imported)
      << error.description;
  // The retina file is written but not reported, so three files give two names.
  ASSERT_EQ(names.size(), 2u);
  std::string icon = names[0];
  // A GUID has 36 characters and ".png" adds 4.
  ASSERT_EQ(icon.size(), 40u);
  std::string base = icon.substr(0, 36);
  EXPECT_TRUE(isGuid(base));
  EXPECT_EQ(names[1], kept);
  EXPECT_EQ(readText(folder_ + "/" + icon), "small");
  // Both scales must get the same new GUID, or the retina file would lose its partner.
  EXPECT_EQ(readText(folder_ + "/" + base + "@2x.png"), "retina");
  EXPECT_EQ(readText(folder_ + "/" + kept), "mine");
  std::vector<std::string> expected = {kept, base + "@2x.png", icon, "notes.txt", "old.png"};
  // The new GUID differs from run to run, so its place in the sorted listing is not known in
  // advance.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listFolder(folder_), expected);
  for (const auto& name : listFolder(Home::tmp()))
    EXPECT_EQ(name.find("icon-import"), std::string::npos) << "staging removed";

  ImageManager::sharedInstance().clearCache();
  auto icons = ImageManager::sharedInstance().customIcons();
  EXPECT_NE(std::find(icons.begin(), icons.end(), icon), icons.end());
}

TEST_F(IconArchiveImporterTest, HostileArchivesAreRefusedAndWriteNothing) {
  const std::vector<std::vector<ZipItem>> archives = {
      {{"good.png", "x"}, {"../evil.png", "x"}},
      {{"good.png", "x"}, {"../../../evil.png", "x"}},
      {{"good.png", "x"}, {"/tmp/zentrel-import-evil.png", "x"}},
      {{"good.png", "x"}, {"evil.png", "/etc/passwd", S_IFLNK | 0777}},
  };
  for (const auto& items : archives) {
    // The second entry is the bad one in each archive; the good one before it must not be written
    // either.
    SCOPED_TRACE(items[1].name);
    ASSERT_TRUE(writeZip(zip_, items));
    Error error;
    EXPECT_EQ(IconArchiveImporter::importArchive(zip_, nullptr, &error),
              IconArchiveImporter::Result::Failed);
    EXPECT_EQ(error.code, ZipArchive::kUnsafeEntry);
    expectNothingWritten();
    EXPECT_FALSE(fs::exists("/tmp/zentrel-import-evil.png"));
  }

  std::vector<ZipItem> many;
  // Six entries of one byte each exceed the limit of 5 entries but stay far below 1000 bytes, so
  // only the entry count can be the cause of the refusal.
  for (int i = 0; i < 6; ++i) {
    std::string name = "i";  // appended, not summed: the optimiser misjudges the sum's length
    name += std::to_string(i);
    many.push_back({name + ".png", "x"});
  }
  ASSERT_TRUE(writeZip(zip_, many));
  Error error;
  EXPECT_EQ(IconArchiveImporter::importArchive(zip_, nullptr, &error, ZipArchive::Limits{5, 1000}),
            IconArchiveImporter::Result::Failed);
  EXPECT_EQ(error.code, ZipArchive::kTooManyEntries);
  expectNothingWritten();
}

TEST_F(IconArchiveImporterTest, AFileThatIsNoArchiveIsLeftAlone) {
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // importer reads it.
  std::ofstream(zip_) << "not a zip";
  EXPECT_FALSE(IconArchiveImporter::isArchive(zip_));
  EXPECT_EQ(IconArchiveImporter::importArchive(zip_), IconArchiveImporter::Result::NotAnArchive);
  expectNothingWritten();
}

}  // namespace
