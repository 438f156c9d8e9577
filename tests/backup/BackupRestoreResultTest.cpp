// What an XML restore leaves in the database, to the last column: every row of the restored
// tables in insertion (rowid) order, the schema with its indexes, and indexes that agree with
// their tables. The expected rows were taken from the row-by-row restore, so a faster way of
// loading must give the very same file contents.
#include "tests/backup/BackupTestSupport.h"

namespace {

std::string interval(const std::string& guid, int64_t from, int64_t to) {
  return "<interval><guid>" + guid + "</guid><from>" + std::to_string(from) + "</from><to>" +
         std::to_string(to) + "</to></interval>";
}

std::string log(const std::string& guid, const std::string& comment, const std::string& intervals) {
  return "<log><guid>" + guid + "</guid><comment>" + comment + "</comment><intervals>" + intervals +
         "</intervals></log>";
}

std::string type(const std::string& guid, const std::string& name, int color,
                 const std::string& icon, const std::string& logs) {
  return "<category><guid>" + guid + "</guid><name>" + name + "</name><color>" +
         std::to_string(color) + "</color><imageGuid>" + icon + "</imageGuid><logs>" + logs +
         "</logs></category>";
}

std::string group(const std::string& guid, const std::string& name, const std::string& children) {
  return "<group><guid>" + guid + "</guid><name>" + name +
         "</name><color>65280</color><imageGuid>cat_4</imageGuid><children>" + children +
         "</children></group>";
}

// Types at the top and in nested groups; activities in and out of GUID order, a repeated one,
// comments that need escaping; times across the autumn and spring changes of the pinned zone,
// with and without seconds, at both ends of the accepted range.
const std::string kFixture =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<backup><categories>" +
    type("T-WORK", "Work &amp; &lt;Play&gt;", 3368652, "cat_3",
         log("L-B", "second &lt;b&gt;",
             interval("I-B1", 1761438600, 1761442259) + interval("I-B2", 1761442200, 1761445800)) +
             log("L-A", "", interval("I-A1", 1743296399, 1743296401)) +
             log("l-b", "a repeat: dropped", interval("I-X", 100, 200))) +
    group("G-SPORT", "Sport",
          type("T-RUN", "Run", 255, "", log("L-RUN", "", interval("I-R1", 0, 59))) +
              group("G-BALL", "Ball",
                    type("T-TENNIS", "Tennis", 16711680, "cat_9",
                         log("L-T", "long",
                             interval("I-T1", 1700000000, 1700003600) +
                                 interval("I-T2", 1700007201, 1700010802) +
                                 interval("I-T3", 253402300799 - 60, 253402300799))))) +
    type("T-IDLE", "Idle", 0, "", "") +
    "</categories><numberOfCategories>3</numberOfCategories><numberOfLogs>4</numberOfLogs>"
    "<timeLogged>0</timeLogged></backup>\n";

class BackupRestoreResultTest : public BackupTest {};

TEST_F(BackupRestoreResultTest, RestoreWritesTheSameRowsSchemaAndIndexes) {
  setZone("Europe/Berlin");
  fillDatabase();
  const auto goals = rows("SELECT * FROM goals ORDER BY rowid");
  const auto schema = rows("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name");
  writeFile(documentsFile("fixture.znr2bkp"), kFixture);
  Error error;
  ASSERT_TRUE(service().restore("fixture.znr2bkp", &error)) << error.failureReason;

  EXPECT_EQ(rows("SELECT rowid, * FROM categories ORDER BY rowid"),
            (std::vector<std::string>{
                "1|T-WORK|Work & <Play>|3368652|cat_3|0|0|NULL|NULL|1|NULL|0|0|NULL|1772442000|",
                "2|G-SPORT|Sport|65280|cat_4|0|1|NULL|NULL|1|NULL|0|0|NULL|1772442000|",
                "3|T-RUN|Run|255||0|0|G-SPORT|NULL|1|NULL|0|0|NULL|1772442000|",
                "4|G-BALL|Ball|65280|cat_4|0|1|G-SPORT|NULL|1|NULL|0|0|NULL|1772442000|",
                "5|T-TENNIS|Tennis|16711680|cat_9|0|0|G-BALL|NULL|1|NULL|0|0|NULL|1772442000|",
                "6|T-IDLE|Idle|0||0|0|NULL|NULL|1|NULL|0|0|NULL|1772442000|",
            }));
  EXPECT_EQ(rows("SELECT rowid, * FROM logs ORDER BY rowid"),
            (std::vector<std::string>{
                "1|L-B|NULL|0|second <b>|T-WORK|0|NULL|1|NULL|0|0|NULL|1|0|0|NULL|1772442000|",
                "2|L-A|NULL|0||T-WORK|0|NULL|1|NULL|0|0|NULL|1|0|0|NULL|1772442000|",
                "3|L-RUN|NULL|0||T-RUN|0|NULL|1|NULL|0|0|NULL|1|0|0|NULL|1772442000|",
                "4|L-T|NULL|0|long|T-TENNIS|0|NULL|1|NULL|0|0|NULL|1|0|0|NULL|1772442000|",
            }));
  // Minutes are cut in the zone's wall time: the second 02:30 of the autumn change reads as
  // the first.
  EXPECT_EQ(rows("SELECT rowid, * FROM time_intervals ORDER BY rowid"),
            (std::vector<std::string>{
                "1|I-B1|1761438600|1761442259|L-B|NULL|1|NULL|0|T-WORK|second "
                "<b>|1761438600|1761438600|NULL|1772442000|",
                "2|I-B2|1761442200|1761445800|L-B|NULL|1|NULL|0|T-WORK|second "
                "<b>|1761438600|1761445800|NULL|1772442000|",
                "3|I-A1|1743296399|1743296401|L-A|NULL|1|NULL|0|T-WORK||1743296340|1743296400|NULL|"
                "1772442000|",
                "4|I-R1|0|59|L-RUN|NULL|1|NULL|0|T-RUN||0|0|NULL|1772442000|",
                "5|I-T1|1700000000|1700003600|L-T|NULL|1|NULL|0|T-TENNIS|long|1699999980|"
                "1700003580|NULL|1772442000|",
                "6|I-T2|1700007201|1700010802|L-T|NULL|1|NULL|0|T-TENNIS|long|1700007180|"
                "1700010780|NULL|1772442000|",
                "7|I-T3|253402300739|253402300799|L-T|NULL|1|NULL|0|T-TENNIS|long|253402300680|"
                "253402300740|NULL|1772442000|",
            }));
  EXPECT_EQ(rows("SELECT * FROM goals ORDER BY rowid"), goals);
  EXPECT_EQ(rows("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name"), schema);
  EXPECT_EQ(rows("PRAGMA user_version"),
            std::vector<std::string>{std::to_string(DAO::kLastVersion) + "|"});
  EXPECT_EQ(rows("PRAGMA integrity_check"), std::vector<std::string>{"ok|"});
}

}  // namespace
