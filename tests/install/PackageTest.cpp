// The Debian package CPack makes of this build with the project's own settings (nothing added on
// its command line): its fields name the project's version, a maintainer and every library and
// font the programs open, its programs are stripped, and unpacked into a scratch folder (not
// installed) its programs run from there on a fresh home, find their resources, and share the
// data; the desktop entry and icon are where menus look, the entry naming the packaged program.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "tests/app/ZentrelRun.h"
#include "tests/support/BinaryRun.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

namespace {

class PackageTest : public ZentrelTest {};

// The version the project declares, read from its build file.
std::string projectVersion() {
  std::smatch m;
  const std::string text = slurp(testpaths::sourceDir() + "/CMakeLists.txt");
  return std::regex_search(text, m, std::regex(R"(project\(\w+ VERSION ([\d.]+))")) ? m[1].str()
                                                                                    : "";
}

// Every font package the README names (`fonts-...`): what a language, the emoji or the icons need.
std::set<std::string> fontsTheReadmeNames() {
  std::set<std::string> fonts;
  const std::string text = slurp(testpaths::sourceDir() + "/README.md");
  const std::regex font("`(fonts-[a-z0-9.+-]+)`");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), font); it != std::sregex_iterator();
       ++it)
    fonts.insert((*it)[1].str());
  return fonts;
}

// The value of one field of `dpkg-deb --info`.
std::string field(const std::string& info, const std::string& name) {
  std::smatch m;
  return std::regex_search(info, m, std::regex("\\n " + name + ": ([^\\n]*)")) ? m[1].str() : "";
}

TEST_F(PackageTest, TheUnpackedPackageRunsFromItsFolder) {
  TempDir build, scratch, elsewhere;
  const std::string cpack = (fs::path(testpaths::cmakeCommand()).parent_path() / "cpack").string();
  ZentrelRun made =
      runCommand(::quoted(cpack) + " -G DEB -B " + ::quoted(build.path()) + " --config " +
                 ::quoted(testpaths::binaryDir() + "/CPackConfig.cmake") + " 2>&1");
  ASSERT_EQ(made.status, 0) << made.out;
  std::string package;
  for (const auto& entry : fs::directory_iterator(build.path()))
    if (entry.path().extension() == ".deb") package = entry.path().string();
  ASSERT_FALSE(package.empty()) << made.out;
  const std::string info = runCommand("dpkg-deb --info " + ::quoted(package)).out;
  EXPECT_EQ(field(info, "Package"), "zentrel") << info;
  // The project's one version, a maintainer of its own, and none of CPack's defaults.
  ASSERT_FALSE(projectVersion().empty());
  EXPECT_EQ(field(info, "Version"), projectVersion()) << info;
  EXPECT_EQ(field(info, "Maintainer"), "Zentrel developers <zentrel@localhost>") << info;
  for (const char* fallback : {"0.1.1", "Humanity", "CPack"})
    EXPECT_EQ(info.find(fallback), std::string::npos) << fallback << "\n" << info;
  EXPECT_NE(fs::path(package).filename().string().find("_" + projectVersion() + "_"),
            std::string::npos)
      << package;
  // The libraries opened at first use are named too: the linker never saw them. So are the fonts
  // the README says the languages, the emoji and the icons need.
  const std::string depends = ", " + field(info, "Depends") + ",";
  std::set<std::string> needed = fontsTheReadmeNames();
  EXPECT_TRUE(needed.count("fonts-noto-core") && needed.count("fonts-noto-cjk")) << "README";
  needed.insert(
      {"fonts-noto-color-emoji", "libsdl2-2.0-0", "libcairo2", "libcurl4", "libsqlite3-0"});
  for (const std::string& name : needed)
    EXPECT_TRUE(std::regex_search(depends, std::regex(", " + name + "[ ,]"))) << name << "\n"
                                                                              << info;
  ASSERT_EQ(runCommand("dpkg-deb -x " + ::quoted(package) + " " + ::quoted(scratch.path())).status,
            0);
  fs::path bin = fs::path(scratch.path()) / "usr/bin";
  fs::path share = fs::path(scratch.path()) / "usr/share";
  // The programs carry neither debug information nor a symbol table.
  for (const char* program : {"zentrel", "kickvane", "tickwell", "dawnpane"}) {
    const ZentrelRun sections = runCommand("readelf -S -W " + ::quoted((bin / program).string()));
    ASSERT_EQ(sections.status, 0) << program;
    EXPECT_EQ(sections.out.find(".debug_"), std::string::npos) << program << sections.out;
    EXPECT_EQ(sections.out.find(" .symtab "), std::string::npos) << program << sections.out;
  }
  // The four programs share one copy of ICU's tables (the system's) instead of carrying it each:
  // stripped, the four together stay small. Measured where they are built as shipped; the
  // sanitizers' programs are many times larger.
  const std::string cache = slurp(testpaths::binaryDir() + "/CMakeCache.txt");
  if (cache.find("CMAKE_BUILD_TYPE:STRING=Release\n") != std::string::npos &&
      cache.find("ZENTREL_SANITIZE:BOOL=ON") == std::string::npos) {
    std::uintmax_t total = 0;
    for (const char* program : {"zentrel", "kickvane", "tickwell", "dawnpane"})
      total += fs::file_size(bin / program);
    EXPECT_LE(total, 60u * 1000 * 1000) << total << " bytes";
  }
  // Who holds the rights, where Debian packages say it: the programs, the linked-in libraries'
  // licences and the icon font's authors, whose glyphs the screenshots show.
  const std::string copyright = slurp((share / "doc/zentrel/copyright").string());
  EXPECT_EQ(copyright.rfind(
                "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
            0u)
      << copyright;
  for (const char* names : {"\nFiles: usr/bin/*\n", "Unicode, Inc.", "\nLicense: MIT\n",
                            "\nLicense: ISC\n", "Material Design Icons"})
    EXPECT_NE(copyright.find(names), std::string::npos) << names;
  // Nothing else is needed beside the programs and their resources: the rest of the package is
  // the copyright file, the menu entry and the icon.
  fs::remove_all(share / "doc");
  for (const auto& entry : fs::recursive_directory_iterator(scratch.path())) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), scratch.path()).string();
    EXPECT_TRUE(relative.rfind("usr/bin/", 0) == 0 ||
                relative.rfind("usr/share/zentrel/", 0) == 0 ||
                relative == "usr/share/applications/zentrel.desktop" ||
                relative == "usr/share/icons/hicolor/scalable/apps/zentrel.svg")
        << relative;
  }
  const std::string entry = slurp((share / "applications/zentrel.desktop").string());
  EXPECT_NE(entry.find("\nExec=/usr/bin/zentrel --window\n"), std::string::npos) << entry;

  // Run from the scratch folder, never through the build or source tree.
  auto run = [&](const std::string& program, const std::string& args) {
    return runCommand("cd " + ::quoted(elsewhere.path()) +
                      " && env -u ZENTREL_RESOURCES ZENTREL_HOME=" + ::quoted(home()) + " " +
                      ::quoted((bin / program).string()) + " " + args + " 2>&1");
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
