// Backups handed to the shipped `zentrel` as another application hands them over ("open
// file://…"), and the backup screens' file failures, driven as a person does.
#include <filesystem>
#include <fstream>

#include "tests/app/ZentrelRun.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kBackup =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><backup><categories><category><guid>"
    "BBBBBBBB-0000-0000-0000-000000000001</guid><name>Imported</name><color>255</color>"
    "<imageGuid>cat_3</imageGuid><logs></logs></category></categories><numberOfCategories>1"
    "</numberOfCategories><numberOfLogs>0</numberOfLogs><timeLogged>0</timeLogged></backup>";

class ReceivedBackupTest : public ZentrelTest {
 protected:
  void SetUp() override {
    ZentrelTest::SetUp();
    ASSERT_EQ(runZentrel(home(), "tap Continue\nquit\n").status, 0);
    std::ofstream(outside.path() + "/good.znr2bkp") << kBackup;
    std::ofstream(outside.path() + "/trunc.znr2bkp") << std::string(kBackup).substr(0, 100);
  }
  std::string inbox() const { return home() + "/Documents/Inbox"; }
  size_t inboxFiles() const {
    std::error_code ec;
    size_t n = 0;
    for (fs::directory_iterator it(inbox(), ec), end; !ec && it != end; it.increment(ec)) ++n;
    return n;
  }
  std::string openLine(const std::string& name) const {
    return "open file://" + outside.path() + "/" + name;
  }
  TempDir outside;
};

// The application comes to the front with the file and asks at once; a refused file says why.
TEST_F(ReceivedBackupTest, AReceivedBackupIsQuestionedAtOnceOrRefusedWithAReason) {
  std::ofstream(outside.path() + "/huge.znr2bkp").close();
  fs::resize_file(outside.path() + "/huge.znr2bkp", std::uintmax_t{300} << 20);
  struct Case {
    std::string file, shows;
  };
  const Case cases[] = {
      {"huge.znr2bkp", "[Alert] Restore failed\n  The file is too large to be a backup"},
      {"missing.znr2bkp", "[Alert] Could not read backup\n  No such file or directory"},
      {"good.znr2bkp", "Restore will delete old data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ZentrelRun run = runZentrel(home(), openLine(c.file) + "\nquit\n");
    EXPECT_EQ(run.status, 0);
    const std::string answer = run.after(openLine(c.file));
    EXPECT_NE(answer.find(c.shows), std::string::npos) << answer;
    EXPECT_EQ(answer.find("did not take"), std::string::npos) << answer;
  }
  // The question left unanswered kept its copy until this start, which removes it.
  EXPECT_EQ(inboxFiles(), 1u);
  ASSERT_EQ(runZentrel(home(), "show\nquit\n").status, 0);
  EXPECT_EQ(inboxFiles(), 0u);
}

// The copy in the inbox goes whatever the answer and whatever the outcome.
TEST_F(ReceivedBackupTest, TheInboxCopyGoesWhenTheRestoreIsDeclinedFailsOrSucceeds) {
  struct Case {
    std::string file, answer, result;
  };
  const Case cases[] = {
      {"good.znr2bkp", "Cancel", ""},
      {"trunc.znr2bkp", "Restore", "[Alert] Invalid xml"},
      {"good.znr2bkp", "Restore", "[Alert] Restore complete"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " " + c.answer);
    ZentrelRun run =
        runZentrel(home(), openLine(c.file) + "\nalert " + c.answer + "\nsleep 2\nshow\nquit\n");
    EXPECT_EQ(run.status, 0);
    if (!c.result.empty()) {
      EXPECT_NE(run.after("sleep 2").find(c.result), std::string::npos) << run.out;
    }
    EXPECT_EQ(inboxFiles(), 0u) << run.out;
  }
  EXPECT_TRUE(fs::exists(outside.path() + "/good.znr2bkp"));  // the person's own file stays
  EXPECT_NE(runZentrel(home(), "tab 4\nquit\n").out.find("Imported"), std::string::npos);
}

// A backup whose file went after its details opened is not mailed empty; a rename onto a name
// that is taken says so under the editor's own title.
TEST_F(ReceivedBackupTest, BackupScreensSayWhyAFileCannotBeMailedOrRenamed) {
  const std::string docs = home() + "/Documents";
  fs::copy_file(outside.path() + "/good.znr2bkp", docs + "/vanish.znr2bkp");
  fs::copy_file(outside.path() + "/good.znr2bkp", docs + "/mine.znr2bkp");
  fs::copy_file(outside.path() + "/good.znr2bkp", docs + "/taken.znr2bkp");
  const std::string script = "tab 5\ntap Backup/Restore\ntap vanish.znr2bkp\n";
  // The file goes once the details show (a loaded machine may take seconds to get there).
  const std::string transcript = outside.path() + "/transcript.txt";
  const std::string command =
      "(printf '" + script + "'; for i in $(seq 1200); do grep -q 'Send by email' '" +
      transcript + "' && break; sleep 0.1; done; rm '" + docs +
      "/vanish.znr2bkp'; printf 'tap Send by email\\nquit\\n') | ZENTREL_HOME='" + home() +
      "' '" + testpaths::binaryDir() + "/app/zentrel' >'" + transcript +
      "' 2>/dev/null; status=$?; cat '" + transcript + "'; exit $status";
  ZentrelRun mailed = runCommand(command);
  EXPECT_EQ(mailed.status, 0);
  const std::string mail = mailed.after("tap Send by email");
  EXPECT_NE(mail.find("[Alert] Could not read backup\n  No such file or directory"),
            std::string::npos)
      << mailed.out;
  EXPECT_EQ(mail.find("[Mail]"), std::string::npos) << mail;

  ZentrelRun renamed = runZentrel(home(),
                                  "tab 5\ntap Backup/Restore\ntap mine.znr2bkp\ntap #2\n"
                                  "type #4 taken\ntap Save\nquit\n");
  const std::string refused = renamed.after("tap Save");
  EXPECT_NE(refused.find("[Alert] Could not rename backup\n  Backup with such name already exists"),
            std::string::npos)
      << renamed.out;
  EXPECT_TRUE(fs::exists(docs + "/mine.znr2bkp"));
}

}  // namespace

// The backup screens' file failures speak the person's language like every other alert.
TEST_F(ReceivedBackupTest, FileFailuresAreSaidInThePersonsLanguage) {
  const std::string docs = home() + "/Documents";
  fs::copy_file(outside.path() + "/good.znr2bkp", docs + "/mine.znr2bkp");
  fs::copy_file(outside.path() + "/good.znr2bkp", docs + "/taken.znr2bkp");
  fs::create_directory(outside.path() + "/folder.znr2bkp");
  ZentrelRun run = runZentrel(home(),
                              openLine("missing.znr2bkp") + "\nalert Закрыть\n" +
                                  openLine("folder.znr2bkp") +
                                  "\nalert Закрыть\ntab 5\ntap #4\ntap mine.znr2bkp\ntap #2\n"
                                  "type #4 taken\ntap #2\nquit\n",
                              "", "ZENTREL_LOCALE=ru");
  EXPECT_EQ(run.status, 0);
  const std::string read = "[Alert] Не удалось прочитать резервную копию\n";
  EXPECT_NE(run.after(openLine("missing.znr2bkp")).find(read), std::string::npos) << run.out;
  EXPECT_NE(run.after(openLine("folder.znr2bkp")).find(read), std::string::npos) << run.out;
  EXPECT_NE(run.after("tap #2", 2).find("[Alert] Не удалось переименовать резервную копию\n"),
            std::string::npos)
      << run.out;
}
