// Legacy property-list backups: a hand-written file restores with its groups, colours, icons,
// stopped and running activities; a file that breaks a rule changes nothing.
#include "tests/backup/BackupTestSupport.h"

namespace {

// Wraps the two lists in a complete file. Nothing is escaped, so callers pass ready markup and the
// refusal tests can put in broken content. The fixed Date is what HandWrittenFileRestores expects
// as the creation date.
std::string plist(const std::string& categories, const std::string& logs) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\"><dict><key>Date</key><integer>1234567890</integer>"
         "<key>Categories</key><array>" +
         categories + "</array><key>Logs</key><array>" + logs + "</array></dict></plist>\n";
}

std::string entry(const std::string& keys) { return "<dict>" + keys + "</dict>"; }
std::string integer(const char* key, long long v) {
  return std::string("<key>") + key + "</key><integer>" + std::to_string(v) + "</integer>";
}
std::string text(const char* key, const std::string& v) {
  return std::string("<key>") + key + "</key><string>" + v + "</string>";
}
// The text in more lands inside the same dictionary; that is how a test adds is_group,
// category_group_id or cat_order, which are absent otherwise.
std::string type(long long id, const std::string& name, long long pic, long long r, long long g,
                 long long b, const std::string& more = "") {
  return entry(integer("catId", id) + text("name", name) + integer("picId", pic) +
               integer("red", r) + integer("green", g) + integer("blue", b) + more);
}
// An end of 0 stands for an activity still running: the fixture's second one restores with state 1
// and no interval.
std::string activity(long long start, long long end, long long type, const std::string& comment) {
  return entry(integer("startDate", start) + integer("endDate", end) + integer("catId", type) +
               text("comment", comment));
}

// Run sits in group 1, Lost in a group 77 that the file does not have. Colours pack as red * 65536
// + green * 256 + blue, so Sport's 255, 0, 128 becomes 16711808. Picture 5 gives cat_5 and 227
// gives cat_227, but 228 gives cat_1.
const std::string kFixture =
    plist(type(1, "Sport", 5, 255, 0, 128, integer("is_group", 1)) +
              type(2, "Run", 228, 0, 128, 255, integer("category_group_id", 1)) +
              type(3, "Read", 227, 1, 2, 3, integer("cat_order", 4)) +
              type(4, "Lost", 9, 0, 0, 0, integer("category_group_id", 77)),
          activity(1000000000, 1000003600, 2, "morning run") + activity(1000100000, 0, 3, ""));

class LegacyBackupTest : public BackupTest {};

TEST_F(LegacyBackupTest, HandWrittenFileRestores) {
  fillDatabase();
  writeFile(documentsFile("old.znrbkp"), kFixture);

  // The info is read without restoring, so its four categories include Lost, which the restore
  // then drops, leaving three rows.
  Ref<BackupInfo> info = service().backupInfoFromFile("old.znrbkp");
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->oldFormat);
  EXPECT_EQ(info->shortFileName, "old");
  EXPECT_EQ(info->numberOfCategories, 4);
  EXPECT_EQ(info->numberOfLogs, 2);
  EXPECT_EQ(info->createDate.timeIntervalSince1970(), 1234567890.0);
  EXPECT_FALSE(info->timeLogged);

  Error error;
  ASSERT_TRUE(service().restore("old.znrbkp", &error)) << error.failureReason;
  EXPECT_EQ(restoredPosts_, 1);
  // Types by name: group flag, colour, icon, order, parent's name. The entry whose group is
  // not in the file is dropped; goals stay.
  EXPECT_EQ(rows("SELECT c.name, c.is_group, c.color, c.image_guid, c.order_num, "
                 "COALESCE(p.name, '-'), c.sync_status FROM categories c LEFT JOIN categories p "
                 "ON p.guid = c.parent_guid ORDER BY c.name"),
            (std::vector<std::string>{"Read|0|66051|cat_227|4|-|1|", "Run|0|33023|cat_1|0|Sport|1|",
                                      "Sport|1|16711808|cat_5|0|-|1|"}));
  // The finished activity gets one interval that repeats its comment, and no start_date. The
  // running one keeps its start on the log row and has no interval, so the left join yields
  // dashes. Rows without a type would sort last under the tilde. No row from fillDatabase is left.
  EXPECT_EQ(
      rows("SELECT c.name, l.state, COALESCE(l.start_date, '-'), l.comment, "
           "COALESCE(t.start, '-'), COALESCE(t.finish, '-'), COALESCE(t.comment, '-') "
           "FROM logs l LEFT JOIN categories c ON c.guid = l.category_guid LEFT JOIN "
           "time_intervals t ON t.log_guid = l.guid ORDER BY COALESCE(c.name, '~')"),
      (std::vector<std::string>{"Read|1|1000100000||-|-|-|",
                                "Run|0|-|morning run|1000000000|1000003600|morning run|"}));
  // The goal stays although T-WORK, the type it was linked to, is gone.
  EXPECT_EQ(rows("SELECT guid FROM goals"), std::vector<std::string>{"GOAL-1|"});
}

// The label becomes the last part of the test name, so it has to be unique and made of letters,
// digits or underscores. reasonPart is searched for within the failure reason, which leaves the
// rest of the wording free.
struct LegacyRefusal {
  const char* label;
  std::string content;
  const char* reasonPart;
};

class LegacyRefusalTest : public BackupTest, public ::testing::WithParamInterface<LegacyRefusal> {};

// The database is filled first, so a restore that deleted old rows before finding the problem
// would show. everything() also covers deleted rows, sync columns and the schema.
TEST_P(LegacyRefusalTest, ChangesNothingAndSaysWhy) {
  fillDatabase();
  const auto before = everything();
  writeFile(documentsFile("bad.znrbkp"), GetParam().content);
  Error error;
  EXPECT_FALSE(service().restoreOldBackupFromPath(documentsFile("bad.znrbkp"), &error));
  EXPECT_EQ(error.domain, BackupService::kErrorDomain);
  EXPECT_EQ(error.code, BackupService::kErrorRestoreFailed);
  EXPECT_EQ(error.description, "Restore failed");
  EXPECT_NE(error.failureReason.find(GetParam().reasonPart), std::string::npos)
      << error.failureReason;
  EXPECT_EQ(everything(), before);
  EXPECT_EQ(restoredPosts_, 0);
}

// A type that is valid in itself, with id 1. Cases add to it so that the refusal comes from the
// added part.
const std::string kOk = type(1, "A", 1, 0, 0, 0);

// Limits are tried one step outside: red 256 against 255, picId 0, one second before year 1
// (-62135596801) and one second after year 9999 (253402300800). The fixture may hold a type of an
// absent group because no activity uses it; here one does, and the file is refused. In GroupLoop
// types 2 and 3 name each other as parent, and the message lists both ids. The NUL string is given
// its length of 3, since a plain literal would end at the a.
INSTANTIATE_TEST_SUITE_P(
    Files, LegacyRefusalTest,
    ::testing::Values(
        LegacyRefusal{"EmptyName", plist(kOk + type(2, "", 1, 0, 0, 0), ""), "\"name\" is empty"},
        LegacyRefusal{"ColourOutOfRange", plist(type(1, "A", 1, 256, 0, 0), ""), "colour"},
        LegacyRefusal{"MissingCatId", plist(entry(text("name", "A") + integer("red", 1)), ""),
                      "catId"},
        LegacyRefusal{"PicIdBelowOne", plist(type(1, "A", 0, 0, 0, 0), ""), "picId"},
        LegacyRefusal{"DuplicateId", plist(kOk + type(1, "B", 1, 0, 0, 0), ""), "id"},
        LegacyRefusal{"ParentNotAGroup",
                      plist(kOk + type(2, "B", 1, 0, 0, 0, integer("category_group_id", 1)), ""),
                      "not a group"},
        LegacyRefusal{"ActivityWithoutComment",
                      plist(kOk, entry(integer("startDate", 1) + integer("endDate", 2) +
                                       integer("catId", 1))),
                      "missing"},
        LegacyRefusal{"BeforeTheYearOne", plist(kOk, activity(-62135596801, 2, 1, "")), "times"},
        LegacyRefusal{"EndBeforeStart", plist(kOk, activity(500, 100, 1, "")), "times"},
        LegacyRefusal{"TimeBeyondYear9999", plist(kOk, activity(1, 253402300800, 1, "")),
                      "times"},
        // An activity whose type is not restored would be stored without one, which the
        // database refuses: the whole file is refused, whatever kept the type out.
        LegacyRefusal{"UnknownType", plist(kOk, activity(1, 2, 9, "")), "not restored"},
        LegacyRefusal{"TypeOfAMissingGroup",
                      plist(kOk + type(2, "B", 1, 0, 0, 0, integer("category_group_id", 77)),
                            activity(1, 2, 2, "")),
                      "not restored"},
        LegacyRefusal{"GroupLoop",
                      plist(kOk + type(2, "LoopA", 1, 0, 0, 0, integer("is_group", 1) +
                                                                  integer("category_group_id", 3)) +
                                type(3, "LoopB", 1, 0, 0, 0, integer("is_group", 1) +
                                                                integer("category_group_id", 2)) +
                                type(4, "InLoop", 1, 0, 0, 0, integer("category_group_id", 2)),
                            activity(1, 2, 4, "in a loop")),
                      "loop (2, 3)"},
        LegacyRefusal{"NulInAString",
                      plist(kOk, entry(integer("startDate", 1) + integer("endDate", 2) +
                                       integer("catId", 1) + text("comment", std::string("a\0b", 3)))),
                      "readable"},
        LegacyRefusal{"DeepNesting",
                      "<plist version=\"1.0\"><dict><key>Categories</key>" +
                          [] {
                            std::string open, close;
                            // The comma puts both appends in the loop body, so 200000 opening tags
                            // meet as many closing ones. The markup is balanced, which leaves its
                            // depth as the reason to refuse it; a reader making one call per level
                            // would nest 200000 calls.
                            for (int i = 0; i < 200000; ++i) open += "<array>", close += "</array>";
                            return open + close;
                          }() +
                          "</dict></plist>",
                      "readable"},
        LegacyRefusal{"NotADictionary", "<plist version=\"1.0\"><array/></plist>", "no activity"},
        LegacyRefusal{"NoCategories", "<plist version=\"1.0\"><dict/></plist>", "no activity"},
        LegacyRefusal{"NotAPlist", "garbage", "readable"},
        LegacyRefusal{"DeclaresEntities",
                      "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY x SYSTEM "
                      "\"file:///etc/passwd\">]><plist><dict><key>Categories</key><array/>"
                      "</dict></plist>",
                      "entities"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
