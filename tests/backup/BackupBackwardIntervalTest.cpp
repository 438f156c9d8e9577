// Backups made from data that earlier builds wrote with stretches ending just before they began:
// such a stretch (at most 2 s early) comes back as zero length and marked for upload instead of
// refusing the whole file; a worse one still refuses it, naming the activity's type and date.
#include "Classes/Service/FormatterService.h"
#include "tests/backup/BackupTestSupport.h"

namespace {

class BackupBackwardIntervalTest : public BackupTest {
 protected:
  static std::string backup(const std::string& logs) {
    return "<?xml version=\"1.0\"?><backup><categories><category><guid>T-1</guid><name>Work"
           "</name><color>1</color><imageGuid>cat_1</imageGuid><logs>" +
           logs + "</logs></category></categories></backup>";
  }
  static std::string log(const std::string& guid, int64_t from, int64_t to) {
    return "<log><guid>" + guid + "</guid><comment></comment><intervals><interval><guid>" + guid +
           "-I</guid><from>" + std::to_string(from) + "</from><to>" + std::to_string(to) +
           "</to></interval></intervals></log>";
  }
};

TEST_F(BackupBackwardIntervalTest, StretchesTheRaceWroteComeBackAsZeroLength) {
  writeFile(documentsFile("race.znr2bkp"),
            backup(log("A", 1772442001, 1772442000) + log("B", 1772442102, 1772442100) +
                   log("C", 1772442200, 1772442260)));
  Error error;
  ASSERT_TRUE(service().restore("race.znr2bkp", &error)) << error.failureReason;
  EXPECT_EQ(
      rows("SELECT guid, start, finish, sync_status FROM time_intervals ORDER BY guid"),
      (std::vector<std::string>{"A-I|1772442001|1772442001|1|", "B-I|1772442102|1772442102|1|",
                                "C-I|1772442200|1772442260|1|"}));
}

TEST_F(BackupBackwardIntervalTest, AWorseOneRefusesTheFileNamingTypeAndDate) {
  fillDatabase();
  const auto before = everything();
  const std::string guid = "C90BF1D7-3CD7-4795-81EC-2E1ED5CFAC66";
  writeFile(documentsFile("bad.znr2bkp"),
            backup(log("A", 1772442001, 1772442000) + log(guid, 1772445600, 1772445500)));
  Error error;
  EXPECT_FALSE(service().restore("bad.znr2bkp", &error));
  const std::string when = FormatterService::sharedInstance().formatDateTime(Date(1772445600));
  EXPECT_NE(error.failureReason.find("ends before it starts"), std::string::npos)
      << error.failureReason;
  EXPECT_NE(error.failureReason.find("(Work, " + when + ")"), std::string::npos)
      << error.failureReason;
  EXPECT_EQ(error.failureReason.find(guid), std::string::npos) << error.failureReason;
  EXPECT_EQ(everything(), before);
}

}  // namespace
