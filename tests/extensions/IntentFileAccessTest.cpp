// A voice command costs what its storage costs: a run of `kickvane` (and of `tickwell intent`)
// opens each file of the home and each resource at most once, and reads no string table but the
// one its answer comes from. Seen from outside the process, by the system calls `strace` records.
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/extensions/ExtensionTestSupport.h"
#include "tests/support/TestPaths.h"

namespace {

class IntentFileAccessTest : public ExtensionTest {
 protected:
  // The lines strace records of the given system calls (with the paths of the descriptors) in
  // one run of the program.
  std::vector<std::string> traced(const std::string& program, const std::string& args,
                                  const std::string& calls, std::string* out) {
    TempDir dir;
    const std::string trace = dir.path() + "/trace.txt";
    // The leak check cannot run under a tracer; the other tests run it.
    BinaryRun run = runShell("env ASAN_OPTIONS=detect_leaks=0 ZENTREL_HOME=" + quoted(home()) +
                             " strace -f -qq -y -e trace=" + calls + " -o " + quoted(trace) + " " +
                             quoted(testpaths::binaryDir() + "/extensions/" + program) + " " +
                             args + " 2>&1");
    *out = run.out;
    EXPECT_NE(run.status, -1) << run.out;
    std::vector<std::string> lines;
    std::istringstream text(slurp(trace));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    EXPECT_FALSE(lines.empty()) << "strace recorded nothing for " << program << " " << args;
    return lines;
  }

  // How many times the program opened each file of the home or of its resources, by path.
  std::map<std::string, int> opens(const std::string& program, const std::string& args,
                                   std::string* out) {
    std::map<std::string, int> counts;
    static const std::regex call(R"re((?:open|openat|openat2|creat)\((?:[^,"]*, )?"([^"]*)")re");
    for (const auto& line : traced(program, args, "open,openat,openat2,creat", out)) {
      std::smatch m;
      if (!std::regex_search(line, m, call)) continue;
      const std::string path = m[1];
      if (path.rfind(home(), 0) == 0 || path.find("/share/zentrel/") != std::string::npos)
        ++counts[path];
    }
    EXPECT_FALSE(counts.empty()) << "no file of the home was opened";
    return counts;
  }
};

TEST_F(IntentFileAccessTest, EachFileOnceAndOnlyTheAnsweringStringTable) {
  auto read = newType("Read");
  auto work = newType("Work");
  appStart(work);
  auto guidOf = [&](const std::string& type) {
    for (const auto& a : manager().findActivities())
      if (a->categoryGuid == type) return a->guid.value_or("");
    return std::string();
  };
  const struct {
    const char* program;
    std::string args;
    const char* answer;
  } cases[] = {
      {"kickvane", "start Read", "Read started."},  // pauses Work: reads the start rule
      {"kickvane", "pause", "Read paused."},
      {"kickvane", "resume Read", "Read resumed."},
      {"kickvane", "stop", "Read stopped."},
      {"kickvane", "start 'No such type'", "There is no activity type named No such type."},
  };
  for (const auto& c : cases) {
    std::string out;
    const auto counts = opens(c.program, c.args, &out);
    EXPECT_NE(out.find(c.answer), std::string::npos) << c.args << ": " << out;
    for (const auto& [path, times] : counts) {
      EXPECT_EQ(times, 1) << c.args << ": " << path << " opened " << times << " times";
      if (path.find(".strings") != std::string::npos) {
        EXPECT_NE(path.find("/en.lproj/Extensions.strings"), std::string::npos)
            << c.args << ": read a string table it does not answer from: " << path;
      }
    }
  }
  // The widget's buttons: a stop by the activity's id.
  appStart(read);
  std::string out;
  for (const auto& [path, times] : opens("tickwell", "intent stop " + guidOf(*read->guid), &out)) {
    EXPECT_EQ(times, 1) << path << " opened " << times << " times\n" << out;
    if (path.find(".strings") != std::string::npos) {
      EXPECT_NE(path.find("/en.lproj/Extensions.strings"), std::string::npos) << path;
    }
  }
}

// A run that leaves every setting as it found it brings no settings file to the disk: only the
// database's own syncs remain. The first change sets the flag that tells the application the
// data changed; the runs after it find the flag set.
TEST_F(IntentFileAccessTest, ARunThatChangesNoSettingSyncsOnlyTheDatabase) {
  newType("Work");
  ASSERT_EQ(runBinary("kickvane", "start Work").status, 0);
  std::string out;
  const auto syncs = traced("kickvane", "stop", "fsync,fdatasync", &out);
  EXPECT_NE(out.find("Work stopped."), std::string::npos) << out;
  bool database = false;
  for (const auto& line : syncs) {
    database = database || line.find("database.sqlite") != std::string::npos;
    EXPECT_EQ(line.find(".plist"), std::string::npos) << "a settings file was synced: " << line;
  }
  EXPECT_TRUE(database) << "the change was not brought to the disk";
}

// The standard C++ streams (std::cout and its kin) build the library's locale at every start,
// about half a millisecond: a header that brings them into any file of the data core would put
// that into every voice command.
TEST_F(IntentFileAccessTest, TheIntentProgramLinksNoStandardStreams) {
  const BinaryRun run = runShell("nm -C " + quoted(testpaths::binaryDir() + "/extensions/kickvane") +
                                 " | grep -c 'std::ios_base::Init::Init()'");
  EXPECT_EQ(run.out, "0\n") << "kickvane constructs the standard streams at start";
}

}  // namespace
