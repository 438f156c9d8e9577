/*
 * Checks the settings store that keeps each suite in an XML property list under the preferences
 * folder: type conversion on reading, stored against registered values, sharing between threads
 * and processes, and recovery from files that cannot be used. Several cases write through one
 * instance, drop it with SharedInstances::resetAll() and read through a new one, so the answer has
 * to come from the file. The fixture collects reported errors in a list; cases that check it after
 * a reset install the observer again. Some cases damage the file directly, which the store must
 * notice at its next access.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/foundation/Home.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

namespace {
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::string> filesStartingWith(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) found.push_back(name);
  }
  return found;
}
}  // namespace

class UserDefaultsTest : public ZentrelTest {
 protected:
  void SetUp() override {
    ZentrelTest::SetUp();
    asNewInstallation();  // these cases count every key they hold
    UserDefaults::setErrorObserver([this](const Error& e) { errors.push_back(e); });
  }
  std::string standardPath() const { return Home::preferences() + "/com.quillmoss.zentrel2.plist"; }

  std::vector<Error> errors;
};

TEST_F(UserDefaultsTest, ValuesPersistAcrossInstancesAndReadAsTheirTypes) {
  auto& d = UserDefaults::standardUserDefaults();
  EXPECT_EQ(d.path(), standardPath());
  // Defaults stay in memory, below the stored values; notifyMinutes is never set here, so it
  // serves to show that they are lost.
  d.registerDefaults({{"notifyMinutes", 30}, {"Theme", "Default"}});
  d.setObject("Dark", "Theme");
  d.setInteger(-7, "int");
  d.setBool(true, "flag");
  d.setDouble(2.75, "real");
  d.setObject("12abc", "numericText");
  d.setObject("YES", "yesText");
  d.setObject(Value::Array{1, "a"}, "list");
  d.setObject(Value::Dictionary{{"k", Date(1772442000)}}, "dict");
  d.setObject("gone", "removed");
  d.removeObjectForKey("removed");
  d.setObject(Value(), "list2");  // null removes, and so stores nothing

  SharedInstances::resetAll();  // a new process would start like this
  UserDefaults::setErrorObserver([this](const Error& e) { errors.push_back(e); });
  // The new instance may sit at the old one's address; that it is new shows in what it lost.
  auto& again = UserDefaults::standardUserDefaults();
  EXPECT_EQ(again.objectForKey("Theme"), Value("Dark"));
  EXPECT_TRUE(again.objectForKey("notifyMinutes").isNull());  // registrations are not stored
  EXPECT_EQ(again.integerForKey("int"), -7);
  EXPECT_EQ(again.stringForKey("int"), "-7");
  EXPECT_TRUE(again.boolForKey("flag"));
  EXPECT_EQ(again.doubleForKey("real"), 2.75);
  // The fraction is cut, so 2.75 gives 2, and of text the leading number counts: 12abc gives 12,
  // and true as a flag.
  EXPECT_EQ(again.integerForKey("real"), 2);
  EXPECT_EQ(again.integerForKey("numericText"), 12);
  EXPECT_TRUE(again.boolForKey("numericText"));
  EXPECT_TRUE(again.boolForKey("yesText"));
  EXPECT_EQ(again.arrayForKey("list"), (Value::Array{1, "a"}));
  // Text is not turned into a list; the wrong type reads as absent.
  EXPECT_EQ(again.arrayForKey("Theme"), std::nullopt);
  EXPECT_EQ(again.dictionaryForKey("dict"), (Value::Dictionary{{"k", Date(1772442000)}}));
  EXPECT_EQ(again.stringForKey("removed"), std::nullopt);
  EXPECT_EQ(again.integerForKey("missing"), 0);
  EXPECT_FALSE(again.boolForKey("missing"));

  again.registerDefaults({{"Theme", "Default"}, {"notifyMinutes", 30}});
  EXPECT_EQ(again.stringForKey("Theme"), "Dark");  // stored beats registered
  EXPECT_EQ(again.integerForKey("notifyMinutes"), 30);
  auto all = again.dictionaryRepresentation();
  // Eight stored keys (Theme, int, flag, real, numericText, yesText, list, dict) and the
  // registered notifyMinutes; Theme, both stored and registered, counts once. The file below holds
  // just the eight.
  EXPECT_EQ(all.size(), 9u);
  EXPECT_EQ(all["notifyMinutes"], Value(30));
  EXPECT_TRUE(errors.empty());

  // The file is a plain XML property list of exactly the stored keys.
  Value onDisk;
  ASSERT_TRUE(PropertyList::readXML(readFile(standardPath()), &onDisk));
  EXPECT_EQ(onDisk.size(), 8u);
  EXPECT_EQ(onDisk["Theme"], Value("Dark"));
}

TEST_F(UserDefaultsTest, SuitesAreSeparateFilesAndBadNamesAreRefused) {
  auto group = UserDefaults::initWithSuiteName(Home::kAppGroup);
  ASSERT_TRUE(group);
  // The same name gives the same instance, so code that opens a suite twice shares its state.
  EXPECT_EQ(group, UserDefaults::initWithSuiteName(Home::kAppGroup));
  EXPECT_EQ(group->path(), Home::preferences() + "/group.com.quillmoss.zentrel2.plist");
  group->setBool(true, "widgetUpdatedActivity");
  EXPECT_TRUE(UserDefaults::standardUserDefaults().objectForKey("widgetUpdatedActivity").isNull());
  EXPECT_EQ(UserDefaults::initWithSuiteName("").get(), &UserDefaults::standardUserDefaults());
  // A suite name becomes part of a file name, so separators, a leading dot and control characters
  // yield null.
  for (const char* bad : {"../escape", "a/b", ".hidden", "tab\there"})
    EXPECT_FALSE(UserDefaults::initWithSuiteName(bad)) << bad;
}

TEST_F(UserDefaultsTest, ValueWithNullInsideIsReportedAndNotStored) {
  auto& d = UserDefaults::standardUserDefaults();
  d.setObject("kept", "key");
  // A null inside a container cannot be stored, and unlike a plain null, which removes the key, it
  // leaves the old value alone and reports a write error.
  d.setObject(Value::Array{1, Value()}, "key");
  EXPECT_EQ(d.objectForKey("key"), Value("kept"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].code, UserDefaults::kWriteError);
}

// Two processes share the app-group suite, as the application and an extension do.
TEST_F(UserDefaultsTest, TwoProcessesWritingDifferentKeysBothSurvive) {
  constexpr int kKeys = 40;
  // Opened before the fork, so both processes start with the same copy in memory; one that wrote
  // back only its own copy would erase the other's keys.
  auto suite = UserDefaults::initWithSuiteName(Home::kAppGroup);
  suite->setObject("before", "shared");
  // Each pipe carries one byte that says its sender has finished writing.
  int toChild[2], toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  auto writeKeys = [&](const std::string& who) {
    for (int i = 0; i < kKeys; ++i) suite->setInteger(i, who + std::to_string(i));
  };
  // Expects 81 keys: 40 from each process and the one set before the fork.
  auto seesAll = [&](const Value::Dictionary& all) {
    for (int i = 0; i < kKeys; ++i)
      for (const char* who : {"parent-", "child-"})
        if (!all.count(who + std::to_string(i))) return false;
    return all.count("shared") == 1;
  };

  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    writeKeys("child-");
    char byte = 1;
    // Sending before waiting, as the parent does too, keeps the two from waiting for each other;
    // the byte received means the parent's keys are written.
    bool ok = write(toParent[1], &byte, 1) == 1 && read(toChild[0], &byte, 1) == 1;
    ok = ok && suite->synchronize() && seesAll(suite->dictionaryRepresentation());
    // _exit ends the child without running the rest of the test program or its exit handlers. The
    // status carries the verdict, as a failed expectation recorded in the child would not reach
    // the parent.
    _exit(ok ? 0 : 1);
  }
  writeKeys("parent-");
  char byte = 1;
  ASSERT_EQ(write(toChild[1], &byte, 1), 1);
  ASSERT_EQ(read(toParent[0], &byte, 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child missed keys";
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);

  // A plain read notices the other process's writes; synchronize() agrees.
  EXPECT_EQ(suite->objectForKey("child-" + std::to_string(kKeys - 1)), Value(kKeys - 1));
  EXPECT_TRUE(seesAll(suite->dictionaryRepresentation()));
  EXPECT_TRUE(suite->synchronize());
  EXPECT_TRUE(seesAll(suite->dictionaryRepresentation()));
  EXPECT_TRUE(errors.empty());
}

TEST_F(UserDefaultsTest, ThreadsWritingDifferentKeysAllSurvive) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 10; ++i)
        UserDefaults::standardUserDefaults().setInteger(
            i, std::to_string(t) + "-" + std::to_string(i));
    });
  for (auto& th : threads) th.join();
  // The new instance reads the file, so the 40 keys (4 threads times 10) are counted as stored and
  // not merely as held in memory.
  SharedInstances::resetAll();
  EXPECT_EQ(UserDefaults::standardUserDefaults().dictionaryRepresentation().size(), 40u);
}

TEST_F(UserDefaultsTest, CorruptFileIsSetAsideAndReported) {
  struct Case {
    const char* name;
    std::string content;
  } cases[] = {
      {"garbage", "this is not a property list"},
      {"truncated", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><integer>1"},
      {"not a dictionary", PropertyList::writeXML(Value::Array{1, 2})},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset comes before the file is replaced and before the first access, so each round loads
    // its own damaged content.
    SharedInstances::resetAll();
    errors.clear();
    UserDefaults::setErrorObserver([this](const Error& e) { errors.push_back(e); });
    // The prefix also takes the set-aside copy of the previous round, which would otherwise spoil
    // the count of one below.
    for (const auto& name : filesStartingWith(Home::preferences(), "com.quillmoss"))
      fs::remove(Home::preferences() + "/" + name);
    writeFile(standardPath(), c.content);

    auto log = Log::addCaptureLogger();
    auto& d = UserDefaults::standardUserDefaults();
    // The truncated case contains a with the value 1; null shows that nothing is taken from a
    // partly readable file.
    EXPECT_TRUE(d.objectForKey("a").isNull());
    EXPECT_TRUE(log->contains("com.quillmoss.zentrel2.plist could not be used and was moved to"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].code, UserDefaults::kCorruptFileError);
    const auto aside =
        filesStartingWith(Home::preferences(), "com.quillmoss.zentrel2.plist.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    // The time stamp comes from the pinned clock, so the same name returns in each round.
    EXPECT_EQ(aside[0], "com.quillmoss.zentrel2.plist.corrupt-20260302-090000");
    EXPECT_EQ(readFile(Home::preferences() + "/" + aside[0]), c.content);  // kept as it was

    d.setObject("fresh", "a");  // the suite goes on with a new file
    Value onDisk;
    ASSERT_TRUE(PropertyList::readXML(readFile(standardPath()), &onDisk));
    EXPECT_EQ(onDisk, Value(Value::Dictionary{{"a", "fresh"}}));
    EXPECT_EQ(errors.size(), 1u);
  }
}

TEST_F(UserDefaultsTest, FileCorruptedUnderARunningSuiteIsSetAsideOnTheNextWrite) {
  auto& d = UserDefaults::standardUserDefaults();
  d.setObject("one", "first");
  writeFile(standardPath(), "<plist>broken");
  // The write has to look at the file again; had it gone by memory alone, the broken text would be
  // overwritten without a trace.
  d.setObject("two", "second");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(filesStartingWith(Home::preferences(), "com.quillmoss.zentrel2.plist.corrupt-").size(),
            1u);
  SharedInstances::resetAll();
  EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("second"), "two");
}

TEST_F(UserDefaultsTest, UnreadableFileIsSetAsideNotEmptied) {
  auto& d = UserDefaults::standardUserDefaults();
  d.setObject("kept", "key");
  SharedInstances::resetAll();
  UserDefaults::setErrorObserver([this](const Error& e) { errors.push_back(e); });
  if (geteuid() == 0) {
    // Root reads any file; a folder in the file's place cannot be read either.
    fs::rename(standardPath(), Home::tmp() + "/saved.plist");
    // The file has moved out, a folder takes its path, and the file then moves into it, so its
    // content can still be found afterwards.
    fs::create_directory(standardPath());
    fs::rename(Home::tmp() + "/saved.plist", standardPath() + "/inside.plist");
  } else {
    chmod(standardPath().c_str(), 0);
  }
  EXPECT_TRUE(UserDefaults::standardUserDefaults().objectForKey("key").isNull());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].code, UserDefaults::kCorruptFileError);
  const auto aside =
      filesStartingWith(Home::preferences(), "com.quillmoss.zentrel2.plist.corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  std::string moved = Home::preferences() + "/" + aside[0];
  if (fs::is_directory(moved)) moved += "/inside.plist";
  // Undoes the mode 0 set above, without which the check below could not read the file.
  chmod(moved.c_str(), 0600);
  EXPECT_NE(readFile(moved).find("kept"), std::string::npos);  // set aside whole, not emptied
  UserDefaults::standardUserDefaults().setObject("new", "key");
  EXPECT_TRUE(fs::is_regular_file(standardPath()));
}
