// The Debian package CPack makes of this build: unpacked into a scratch folder (not installed),
// its programs run from there on a fresh home, find their resources, and share the data; the
// desktop entry and icon are where menus look, the entry naming the packaged program.
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/ZentrelRun.h"
#include "tests/support/BinaryRun.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

namespace {

class PackageTest : public ZentrelTest {};

TEST_F(PackageTest, TheUnpackedPackageRunsFromItsFolder) {
  TempDir build, scratch, elsewhere;
  const std::string cpack = (fs::path(testpaths::cmakeCommand()).parent_path() / "cpack").string();
  // Stored uncompressed: the test build's programs are large and only unpacked again here.
  ZentrelRun made = runCommand(::quoted(cpack) + " -G DEB -B " + ::quoted(build.path()) +
                               " --config " + ::quoted(testpaths::binaryDir() + "/CPackConfig.cmake") +
                               " -D CPACK_STRIP_FILES=ON -D CPACK_DEBIAN_COMPRESSION_TYPE=none 2>&1");
  ASSERT_EQ(made.status, 0) << made.out;
  std::string package;
  for (const auto& entry : fs::directory_iterator(build.path()))
    if (entry.path().extension() == ".deb") package = entry.path().string();
  ASSERT_FALSE(package.empty()) << made.out;
  const std::string info = runCommand("dpkg-deb --info " + ::quoted(package)).out;
  EXPECT_NE(info.find("Package: zentrel"), std::string::npos) << info;
  // The libraries opened at first use are named too: the linker never saw them.
  for (const char* library : {"libsdl2-2.0-0", "libcairo2", "libcurl4", "libsqlite3-0"})
    EXPECT_NE(info.find(library), std::string::npos) << library << "\n" << info;
  ASSERT_EQ(runCommand("dpkg-deb -x " + ::quoted(package) + " " + ::quoted(scratch.path())).status, 0);
  fs::path bin = fs::path(scratch.path()) / "usr/bin";
  fs::path share = fs::path(scratch.path()) / "usr/share";
  // Nothing else is needed beside the programs and their resources: the rest of the package is
  // the menu entry and the icon.
  fs::remove_all(share / "doc");
  for (const auto& entry : fs::recursive_directory_iterator(scratch.path())) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), scratch.path()).string();
    EXPECT_TRUE(relative.rfind("usr/bin/", 0) == 0 || relative.rfind("usr/share/zentrel/", 0) == 0 ||
                relative == "usr/share/applications/zentrel.desktop" ||
                relative == "usr/share/icons/hicolor/scalable/apps/zentrel.svg")
        << relative;
  }
  const std::string entry = slurp((share / "applications/zentrel.desktop").string());
  EXPECT_NE(entry.find("\nExec=/usr/bin/zentrel --window\n"), std::string::npos) << entry;

  // Run from the scratch folder, never through the build or source tree.
  auto run = [&](const std::string& program, const std::string& args) {
    return runCommand("cd " + ::quoted(elsewhere.path()) + " && env -u ZENTREL_RESOURCES ZENTREL_HOME=" +
                      ::quoted(home()) + " " + ::quoted((bin / program).string()) + " " + args + " 2>&1");
  };
  std::ofstream(elsewhere.path() + "/script.txt") << "tab 2\ntab 1\nscreenshot shot.png\nquit\n";
  ZentrelRun app = run("zentrel", "< script.txt");
  ASSERT_EQ(app.status, 0) << app.out;
  EXPECT_NE(app.out.find("[Work]"), std::string::npos) << app.out;
  EXPECT_EQ(app.out.find("Image not found"), std::string::npos) << app.out;
  EXPECT_GT(fs::file_size(fs::path(elsewhere.path()) / "shot.png"), 0u);
  EXPECT_EQ(run("kickvane", "start Work").status, 0);
  ZentrelRun timeline = run("tickwell", "timeline");
  EXPECT_EQ(timeline.status, 0) << timeline.out;
  EXPECT_NE(timeline.out.find("name=Work"), std::string::npos) << timeline.out;
  ZentrelRun today = run("dawnpane", "< /dev/null");
  EXPECT_NE(today.out.find("Work"), std::string::npos) << today.out;
}

}  // namespace
