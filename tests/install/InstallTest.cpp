// The build installed into a fresh prefix: the executables under bin/, the resources under
// share/zentrel/, and the installed programs finding them from any working folder (never through
// the build or source tree).
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/ZentrelRun.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

namespace {

// Standard output and error together.
ZentrelRun run(const std::string& command) { return runCommand(command + " 2>&1"); }

class InstallTest : public ZentrelTest {
 protected:
  void SetUp() override {
    ZentrelTest::SetUp();
    ZentrelRun install = run("'" + testpaths::cmakeCommand() + "' --install '" +
                             testpaths::binaryDir() + "' --prefix '" + prefix.path() + "'");
    ASSERT_EQ(install.status, 0) << install.out;
  }
  // Runs an installed program with `args` in the working folder `cwd`, on the test's home unless
  // `env` names another.
  ZentrelRun installed(const std::string& program, const std::string& args, const std::string& cwd,
                       const std::string& env = "") {
    return run("cd '" + cwd + "' && env -u ZENTREL_RESOURCES ZENTREL_HOME='" + home() + "' " + env +
               " '" + prefix.path() + "/bin/" + program + "' " + args);
  }
  TempDir prefix;
  TempDir elsewhere;
};

TEST_F(InstallTest, InstalledProgramsFindTheirResourcesFromAnyWorkingFolder) {
  for (const char* program : {"zentrel", "kickvane", "tickwell", "dawnpane"}) {
    const fs::path path = fs::path(prefix.path()) / "bin" / program;
    EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_NE(fs::status(path).permissions() & fs::perms::owner_exec, fs::perms::none) << path;
  }
  const fs::path share = fs::path(prefix.path()) / "share" / "zentrel";
  EXPECT_TRUE(fs::exists(share / "ru.lproj" / "Application.strings"));
  EXPECT_TRUE(fs::exists(share / "Images" / "assets.txt"));
  EXPECT_TRUE(fs::exists(share / "template_html.mustache"));
  // Desktop menus find the entry and the icon; the entry starts the installed program's window.
  const std::string entry =
      slurp(prefix.path() + "/share/applications/zentrel.desktop");
  EXPECT_NE(entry.find("\nExec=" + prefix.path() + "/bin/zentrel --window\n"), std::string::npos)
      << entry;
  EXPECT_NE(entry.find("\nIcon=zentrel\n"), std::string::npos) << entry;
  EXPECT_TRUE(fs::exists(fs::path(prefix.path()) / "share/icons/hicolor/scalable/apps/zentrel.svg"));

  // A screen in Russian, with the activity types' pictures loaded and a screenshot drawn.
  std::ofstream(elsewhere.path() + "/script.txt") << "tab 2\ntab 1\nscreenshot shot.png\nquit\n";
  ZentrelRun russian =
      installed("zentrel", "< script.txt", elsewhere.path(), "ZENTREL_LOCALE=ru_RU");
  ASSERT_EQ(russian.status, 0) << russian.out;
  EXPECT_NE(russian.out.find("[Tabs] *Занятия* #19 | История #20"), std::string::npos)
      << russian.out;
  EXPECT_NE(russian.out.find("[Работа]"), std::string::npos) << russian.out;
  EXPECT_EQ(russian.out.find("Image not found"), std::string::npos) << russian.out;
  EXPECT_GT(fs::file_size(fs::path(elsewhere.path()) / "shot.png"), 0u);

  // The same run without the resources says so: the check above is not vacuous.
  TempDir otherHome;
  ZentrelRun without =
      installed("zentrel", "< script.txt", elsewhere.path(),
                "ZENTREL_HOME='" + otherHome.path() + "' ZENTREL_RESOURCES=/nonexistent");
  EXPECT_NE(without.out.find("Image not found"), std::string::npos) << without.out;

  // An extension, from the same folder, on the same data.
  ZentrelRun start =
      installed("kickvane", "start 'Работа'", elsewhere.path(), "ZENTREL_LOCALE=ru_RU");
  EXPECT_EQ(start.status, 0) << start.out;
  ZentrelRun timeline = installed("tickwell", "timeline", elsewhere.path(), "ZENTREL_LOCALE=ru_RU");
  EXPECT_EQ(timeline.status, 0) << timeline.out;
  EXPECT_NE(timeline.out.find("Работа"), std::string::npos) << timeline.out;
}

}  // namespace
