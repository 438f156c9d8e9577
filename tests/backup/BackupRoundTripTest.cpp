// Writing an XML backup and restoring it: the data comes back as the database held it (checked
// with SQL), in one transaction, with goals kept.
#include "Classes/Service/Backup/XMLWriter.h"
#include "platform/foundation/SharedInstances.h"
#include "tests/backup/BackupTestSupport.h"

namespace {

class BackupRoundTripTest : public BackupTest {};

// The backup text is all that passes from the first home to the second, so whatever matches at the
// end came through the XML.
TEST_F(BackupRoundTripTest, RestoreIntoAnEmptyHomeGivesTheSameData) {
  fillDatabase();
  const Snapshot before = carried();
  // fillDatabase saves six activities. L-FRESH has no interval and L-DELETED is marked deleted, so
  // carried() skips both and four are left.
  ASSERT_EQ(before.logs.size(), 4u);  // stopped, paused, running (closed part), planned
  Ref<XMLWriter> writer = service().createXmlBackup2();
  ASSERT_TRUE(writer && !writer->failed());
  const std::string data = writer->data();

  // A second device home with a fresh database (its default types included).
  TempDir other;
  // The shared instances are dropped before the root moves, so the DAO composed by the next
  // UserService call belongs to the new home. Precision and the restore observer were set on the
  // old instances and have to be set again.
  SharedInstances::resetAll();
  Home::setRoot(other.path());
  UserService::sharedInstance();
  dao()->setSecondsPrecision(true);
  observeRestores();
  // Default types must be there before the restore: the later comparison then also shows that they
  // were replaced, not added to.
  ASSERT_GT(rows("SELECT guid FROM categories").size(), 0u);
  Error error;
  ASSERT_TRUE(service().saveXmlBackup("moved", data, &error)) << error.failureReason;

  ASSERT_TRUE(service().restore("moved.znr2bkp", &error))
      << error.description << error.failureReason;
  EXPECT_EQ(carried(), before);
  EXPECT_EQ(restoredPosts_, 1);
  // Every activity comes back stopped, without its running part or plan, marked for the next
  // sync; the activity that had no closed interval is not there.
  EXPECT_EQ(rows("SELECT DISTINCT state, COALESCE(start_date, 'none'), plan_type, sync_status "
                 "FROM logs"),
            std::vector<std::string>{"0|none|0|1|"});
  EXPECT_TRUE(rows("SELECT guid FROM logs WHERE guid IN ('L-FRESH', 'L-DELETED')").empty());
  // The type was saved with no icon and comes back with an empty string, which rows() prints as a
  // lone bar; a NULL would read NULL|. carried() folds the two together and could not tell them
  // apart.
  EXPECT_EQ(rows("SELECT image_guid FROM categories WHERE guid = 'T-NOICON'"),
            std::vector<std::string>{"|"});
}

TEST_F(BackupRoundTripTest, RestoreReplacesTypesAndActivitiesAndKeepsGoals) {
  fillDatabase();
  const Snapshot before = carried();
  const std::string data = service().createXmlBackup2()->data();
  // L-LATER hangs under T-WORK, a type the backup also holds, so the restore has to remove newer
  // activities of surviving types as well as newer types.
  saveType("T-LATER", "Made after the backup");
  saveLog("L-LATER", "T-WORK", 0, {interval(1772500000, 1772500600)});
  ASSERT_NE(carried(), before);

  ASSERT_TRUE(service().saveXmlBackup("b", data, nullptr));
  Error error;
  ASSERT_TRUE(service().restoreBackup(documentsFile("b.znr2bkp"), &error)) << error.failureReason;
  EXPECT_EQ(carried(), before);
  // The link names T-WORK by GUID. The type rows are replaced, so the goal stays tied to its type
  // only if that GUID is kept and the link row survives.
  EXPECT_EQ(rows("SELECT g.guid, l.category_guid FROM goals g JOIN goal_category l ON "
                 "l.goal_guid = g.guid"),
            std::vector<std::string>{"GOAL-1|T-WORK|"});
}

TEST_F(BackupRoundTripTest, WritesTheDocumentedShape) {
  emptyDatabase();
  EXPECT_EQ(service().createXmlBackup2()->data(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<backup><categories></categories>"
            "<numberOfCategories>0</numberOfCategories><numberOfLogs>0</numberOfLogs>"
            "<timeLogged>0</timeLogged></backup>\n");

  saveType("G-EMPTY", "Empty", {}, true, std::nullopt);
  saveType("T-A", "A");
  saveLog("L-A", "T-A", 0, {interval(100, 160), interval(200, 230)});
  CategoryService::sharedInstance().cleanCache();
  const std::string xml = service().createXmlBackup2()->data();
  // 0x3366CC from saveType is 3368652 in decimal. The closing tag straight after the icon shows
  // that a group without children gets no children element.
  EXPECT_NE(xml.find("<group><guid>G-EMPTY</guid><name>Empty</name><color>3368652</color>"
                     "<imageGuid></imageGuid></group>"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<log><guid>L-A</guid><comment></comment><intervals><interval><guid>"),
            std::string::npos);
  EXPECT_NE(xml.find("<from>100</from><to>160</to>"), std::string::npos);
  // The group counts as a category beside T-A, and the time is 60 + 30 = 90 seconds.
  EXPECT_NE(xml.find("<numberOfCategories>2</numberOfCategories><numberOfLogs>1</numberOfLogs>"
                     "<timeLogged>90</timeLogged>"),
            std::string::npos);
}

// 150 activities with 3 intervals make 450 pairs. Row 100 would be the first interval of the 34th
// activity, as 33 * 3 = 99, so a page cut by pairs would part it from its other two.
TEST_F(BackupRoundTripTest, ActivitiesBeyondOnePageAreWrittenWholeAndOnce) {
  emptyDatabase();
  saveType("T-A", "A");
  // 150 activities with 3 intervals each: pages of 100 rows of activity and interval pairs
  // would split activities.
  for (int i = 0; i < 150; ++i) {
    char guid[16];
    std::snprintf(guid, sizeof guid, "L-%03d", i);
    const int64_t base = 1700000000 + i * 10000;
    saveLog(guid, "T-A", 0,
            {interval(base, base + 60), interval(base + 100, base + 160),
             interval(base + 200, base + 260)});
  }
  CategoryService::sharedInstance().cleanCache();
  const std::string xml = service().createXmlBackup2()->data();
  size_t logs = 0;
  for (size_t at = xml.find("<log>"); at != std::string::npos; at = xml.find("<log>", at + 1))
    ++logs;
  EXPECT_EQ(logs, 150u);
  // 150 * 3 * 60 = 27000: an interval lost or written twice would change the sum.
  EXPECT_NE(xml.find("<numberOfLogs>150</numberOfLogs><timeLogged>27000</timeLogged>"),
            std::string::npos);

  const Snapshot before = carried();
  ASSERT_TRUE(service().saveXmlBackup("paged", xml, nullptr));
  ASSERT_TRUE(service().restore("paged.znr2bkp", nullptr));
  EXPECT_EQ(carried(), before);
}

TEST_F(BackupRoundTripTest, TextThatXmlCannotCarryIsReplacedSoTheBackupStillReads) {
  emptyDatabase();
  saveType("T-A", std::string("bad \x01 byte \xff end"));
  saveLog("L-A", "T-A", 0, {interval(100, 160)}, std::string("tab\tcr\rnul-free \x1f"));
  CategoryService::sharedInstance().cleanCache();
  ASSERT_TRUE(service().saveXmlBackup("odd", service().createXmlBackup2()->data(), nullptr));
  Error error;
  ASSERT_TRUE(service().restore("odd.znr2bkp", &error)) << error.failureReason;
  // EF BF BD is U+FFFD, the replacement character, in UTF-8; one stands for each bad byte.
  EXPECT_EQ(rows("SELECT name FROM categories"),
            std::vector<std::string>{"bad \xEF\xBF\xBD byte \xEF\xBF\xBD end|"});
  // Tab and carriage return are allowed in XML and must survive. A conforming parser turns a raw
  // carriage return into a line feed, so this also checks that it is carried in a form that avoids
  // that.
  EXPECT_EQ(rows("SELECT comment FROM logs"),
            std::vector<std::string>{"tab\tcr\rnul-free \xEF\xBF\xBD|"});
}

TEST_F(BackupRoundTripTest, DuplicatesInTheFileFollowTheRules) {
  // Two logs with one GUID in a type: the first wins. Two intervals sharing a GUID, and a type
  // with two guid elements: new identities. Lower-case GUIDs are upper-cased.
  const std::string xml =
      "<?xml version=\"1.0\"?><backup><categories>"
      "<category><guid>t-a</guid><name>A</name><color>255</color><imageGuid>../../x</imageGuid>"
      "<logs><log><guid>l-1</guid><comment>first</comment><intervals>"
      "<interval><guid>i-1</guid><from>100</from><to>200</to></interval>"
      "<interval><guid>i-1</guid><from>300</from><to>400</to></interval></intervals></log>"
      "<log><guid>L-1</guid><comment>second</comment><intervals>"
      "<interval><guid>i-9</guid><from>500</from><to>600</to></interval></intervals></log>"
      "</logs></category>"
      "<category><guid>X</guid><guid>Y</guid><name>B</name><color>1</color><imageGuid>cat_2"
      "</imageGuid><logs></logs></category>"
      "</categories></backup>";
  writeFile(documentsFile("dup.znr2bkp"), xml);
  Error error;
  ASSERT_TRUE(service().restore("dup.znr2bkp", &error)) << error.failureReason;
  EXPECT_EQ(rows("SELECT guid, image_guid FROM categories WHERE name = 'A'"),
            std::vector<std::string>{"T-A||"});
  auto b = rows("SELECT guid FROM categories WHERE name = 'B'");
  ASSERT_EQ(b.size(), 1u);
  // A GUID has 36 characters and rows() adds the bar; X or Y would give 2.
  EXPECT_EQ(b[0].size(), 37u);  // a new GUID, neither X nor Y
  EXPECT_EQ(rows("SELECT guid, comment FROM logs"), std::vector<std::string>{"L-1|first|"});
  auto intervals = rows("SELECT guid, start FROM time_intervals ORDER BY start");
  // The repeated i-1 gives two rows, while i-9 goes with the dropped second activity.
  ASSERT_EQ(intervals.size(), 2u);
  EXPECT_EQ(intervals[0], "I-1|100|");
  EXPECT_NE(intervals[1].substr(0, 4), "I-1|");
}

}  // namespace
