// Backups that must not be restored: broken, hostile or foreign files are refused with a clear
// error, and the database stays exactly as it was.
#include "tests/backup/BackupTestSupport.h"

namespace {

// Feeds the restore one bad file at a time and checks the exact error together with an unchanged
// database. A Refusal holds the file's content and the error it must give; the small builders
// below assemble that content around a single defect, and the parameterised test runs every case
// through the same steps. The database is filled first, so a restore that cleared or replaced
// anything would show.
struct Refusal {
  const char* label;
  std::string content;
  std::string domain;
  long code;
  const char* description;
  const char* reasonPart;  // part of the failure reason; "" to skip
};

// A complete backup whose totals agree with its content: one type, one activity, 200 - 100 = 100
// seconds. The XML declaration with its newline is 39 characters long, and the wrong-version case
// cuts off exactly that many to put another in front, so the two must change together.
std::string validBackup() {
  return "<?xml version=\"1.0\" "
         "encoding=\"UTF-8\"?>\n<backup><categories><category><guid>N-1</guid>"
         "<name>New</name><color>1</color><imageGuid>cat_1</imageGuid><logs><log><guid>NL-1</guid>"
         "<comment></comment><intervals><interval><guid>NI-1</guid><from>100</from><to>200</to>"
         "</interval></intervals></log></logs></category></categories><numberOfCategories>1"
         "</numberOfCategories><numberOfLogs>1</numberOfLogs><timeLogged>100</timeLogged>"
         "</backup>\n";
}

std::string withCategories(const std::string& inner) {
  return "<?xml version=\"1.0\"?><backup><categories>" + inner + "</categories></backup>";
}

// Uses the guid as the name too, so a type made here never fails for want of a name.
std::string type(const std::string& guid, const std::string& logs) {
  return "<category><guid>" + guid + "</guid><name>" + guid +
         "</name><color>1</color><imageGuid></imageGuid><logs>" + logs + "</logs></category>";
}

// Times are passed as text so that a case can write values no int64_t argument could carry, such
// as "1e3".
std::string log(const std::string& guid, const std::string& from, const std::string& to) {
  return "<log><guid>" + guid + "</guid><comment></comment><intervals><interval><guid>" + guid +
         "-I</guid><from>" + from + "</from><to>" + to + "</to></interval></intervals></log>";
}

// Wraps one type in depth groups, each adding two levels of elements. With 40 groups the deepest
// element is at level 84, which the parser still reads and the restore refuses; with 200 it is at
// level 404, and the parser itself gives up.
std::string nested(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += "<group><guid>G" + std::to_string(i) + "</guid><name>g</name><children>";
    close = "</children></group>" + close;
  }
  return withCategories(open + type("DEEP", "") + close);
}

class BackupRefusalTest : public BackupTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(BackupRefusalTest, IsRefusedAndLeavesTheDatabaseAsItWas) {
  const Refusal& r = GetParam();
  fillDatabase();
  // A target that really exists for the external entity cases, so they are not refused merely
  // because the file is missing.
  writeFile(Home::documents() + "/secret.txt", "TOP-SECRET");
  const auto before = everything();
  std::string content = r.content;
  // The folder is known only when the test runs, so cases write HOME in its place. Each search
  // starts again from the beginning, so the loop ends only if the folder's own path does not
  // contain HOME.
  for (size_t at = content.find("HOME"); at != std::string::npos; at = content.find("HOME"))
    content.replace(at, 4, Home::documents());
  writeFile(documentsFile("case.znr2bkp"), content);

  Error error;
  EXPECT_FALSE(service().restore("case.znr2bkp", &error));
  EXPECT_EQ(error.domain, r.domain);
  EXPECT_EQ(error.code, r.code);
  EXPECT_EQ(error.description, r.description);
  // Searching for an empty string always succeeds, so a case with "" leaves the reason unchecked.
  EXPECT_NE(error.failureReason.find(r.reasonPart), std::string::npos) << error.failureReason;
  // TypeWithoutName puts a good type before the bad one, so equality here also means that nothing
  // from the part already read stays behind.
  EXPECT_EQ(everything(), before);
  EXPECT_EQ(restoredPosts_, 0);
}

// With this domain, code 5 stands for text that could not be read as XML and code 6 for readable
// XML whose content is refused. A wrong root or a failed save comes with an empty domain and code
// 0 or 1.
const std::string kB = BackupService::kErrorDomain;

// Several cases sit just past a limit: -62135596801 is one second before the year 1, 16777216 is
// one more than the largest 24-bit colour, and the long comment has one character over ten
// million. In SameActivityInTwoTypes both types hold an activity with guid L, and the second
// cannot be saved. Labels become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, BackupRefusalTest,
    ::testing::Values(
        Refusal{"Truncated", validBackup().substr(0, validBackup().size() / 2), kB, 5,
                "Invalid xml", ""},
        Refusal{"Malformed", "<backup><categories></backup>", kB, 5, "Invalid xml", "Line 1"},
        Refusal{"NotXml", "hello", kB, 5, "Invalid xml", ""},
        Refusal{"Empty", "", kB, 5, "Invalid xml", ""},
        Refusal{
            "BillionLaughs",
            "<?xml version=\"1.0\"?><!DOCTYPE backup [<!ENTITY lol \"lol\">"
            "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
            "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">"
            "<!ENTITY lol4 \"&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;\">]>" +
                withCategories(
                    "<category><guid>LOL</guid><name>&lol4;</name><logs></logs></category>"),
            kB, 6, "Restore failed", "entities"},
        Refusal{"ExternalEntity",
                "<?xml version=\"1.0\"?><!DOCTYPE backup [<!ENTITY xxe SYSTEM "
                "\"file://HOME/secret.txt\">]>" +
                    withCategories("<category><guid>X</guid><name>&xxe;</name><logs></logs>"
                                   "</category>"),
                kB, 6, "Restore failed", "entities"},
        Refusal{"ExternalParameterEntity",
                "<?xml version=\"1.0\"?><!DOCTYPE backup [<!ENTITY % p SYSTEM "
                "\"file://HOME/secret.txt\"> %p;]>" +
                    withCategories(type("P", "")),
                kB, 6, "Restore failed", "entities"},
        Refusal{"WrongXmlVersion", "<?xml version=\"1.1\"?>" + validBackup().substr(39), kB, 6,
                "Restore failed", "version"},
        Refusal{"WrongRoot", "<?xml version=\"1.0\"?><plist><dict/></plist>", "", 0, "Wrong xml",
                "must be '<backup>'"},
        Refusal{"EndsBeforeItStarts", withCategories(type("A", log("L", "200", "100"))), kB, 6,
                "Restore failed", "ends before it starts"},
        Refusal{"BeforeTheYearOne", withCategories(type("A", log("L", "-62135596801", "100"))),
                kB, 6, "Restore failed", "outside the years 1 to 9999"},
        // A time near the 64-bit limit would come back as a negative one.
        // Read a piece at a time, the parser keeps no text over 10 MB; the types after it must
        // not be lost while the ones before it are restored as if that were all.
        Refusal{"TextOverTenMegabytes",
                withCategories(type("A", "<log><guid>L</guid><comment>" +
                                             std::string(10'000'001, 'x') + "</comment></log>") +
                               type("B", "")),
                kB, 5, "Invalid xml", "The file is too large to read"},
        Refusal{"TimeNearTheInt64Limit",
                withCategories(type("A", log("L", "1700000000", "9223372036854775807"))), kB, 6,
                "Restore failed", "outside the years 1 to 9999"},
        Refusal{"ColourOutOfRange",
                withCategories("<category><guid>C</guid><name>C</name><color>16777216</color>"
                               "<logs></logs></category>"),
                kB, 6, "Restore failed", "colour"},
        Refusal{"UnreadableTime", withCategories(type("A", log("L", "1e3", "2000"))), kB, 6,
                "Restore failed", "readable"},
        Refusal{"TypeWithoutName",
                withCategories(type("OK", log("L", "1", "2")) +
                               "<category><guid>NONAME</guid><logs></logs></category>"),
                "", 1, "Cannot save category", ""},
        Refusal{"SameActivityInTwoTypes",
                withCategories(type("A", log("L", "1", "2")) + type("B", log("L", "3", "4"))), "",
                1, "Cannot save time log", ""},
        Refusal{"GroupsTooDeep", nested(40), kB, 6, "Restore failed", "nested"},
        // Deeper than the parser reads: said in words, not in the parser's options.
        Refusal{"DeeperThanTheParserReads", nested(200), kB, 5, "Invalid xml",
                "The file is nested too deeply"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
