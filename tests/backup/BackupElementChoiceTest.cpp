// Which elements of a backup a restore takes each value from, when a file holds more, fewer or
// other elements than a written backup: read from the file element by element, and read from a
// document parsed whole, the restore must take the same ones and leave the same rows.
#include "Classes/Service/Backup/XMLDocument.h"
#include "tests/backup/BackupTestSupport.h"

namespace {

// Restores one awkward backup twice, first from a file and then from the same text parsed into an
// XMLDocument, and demands equal rows from both. The text below repeats, misplaces and leaves out
// elements, with guids and names that show which one was taken. Only the file's result is compared
// with rows written out here; the second result is compared with the first.
const char* const kQuirks = R"(<?xml version="1.0"?>
<backup>
  <!-- a comment before the types -->
  <categories>
    <category>
      <name>First <b>bold</b> name</name>
      <name>Second name</name>
      <logs>
        <log>
          <comment>  spaced <i>and</i> nested  </comment>
          <guid>L-1</guid>
          <guid>L-IGNORED</guid>
          <intervals>
            <interval><to>200</to><from>100</from><guid>I-1</guid><from>999</from></interval>
            <interval><guid>I-2</guid><from>150</from><to>160</to><note>x</note></interval>
          </intervals>
          <intervals><interval><guid>I-SECOND</guid><from>1</from><to>2</to></interval></intervals>
        </log>
        <note><log><guid>L-NOT-A-CHILD</guid></log></note>
        <log><guid>L-2</guid><comment/></log>
        <log><guid>L-3</guid></log>
      </logs>
      <logs><log><guid>L-SECOND-LOGS</guid></log></logs>
      <guid>T-A</guid>
      <color>255</color>
      <color>not read</color>
    </category>
    <anything><guid>T-ODD</guid><name>Odd</name><color>1</color></anything>
    <group>
      <guid>G-1</guid>
      <name>Group</name>
      <logs><log><guid>L-HIDDEN</guid></log></logs>
      <children><category><guid>T-EARLIER</guid><name>Earlier</name></category></children>
      <children>
        <note>not a type</note>
        <category>
          <guid>T-B</guid><name>B</name>
          <logs><log><guid>L-B</guid><intervals>
            <interval><guid>I-B</guid><from>300</from><to>400</to></interval>
          </intervals></log></logs>
        </category>
        <group><guid>G-2</guid><name>Inner</name><children/></group>
      </children>
    </group>
    <category>
      <guid>T-C</guid><name>Logs then children</name>
      <logs><log><guid>L-GONE</guid></log></logs>
      <children/>
    </category>
  </categories>
  <categories><category><guid>T-SECOND-LIST</guid><name>Never</name></category></categories>
</backup>
)";

class BackupElementChoiceTest : public BackupTest {
 protected:
  struct Rows {
    std::vector<std::string> types, logs, intervals;
    bool operator==(const Rows&) const = default;
  };
  // Reads every row, even one marked deleted, in rowid order, so a different order of storing also
  // makes two results unequal. A missing value reads NULL, which keeps it apart from an empty one.
  static Rows restored() {
    return {rows("SELECT guid, name, color, image_guid, is_group, parent_guid FROM categories "
                 "ORDER BY rowid"),
            rows("SELECT guid, category_guid, comment FROM logs ORDER BY rowid"),
            rows("SELECT guid, log_guid, start, finish, comment FROM time_intervals ORDER BY "
                 "rowid")};
  }
};

TEST_F(BackupElementChoiceTest, TakesTheSameElementsFromTheFileAsFromTheWholeDocument) {
  writeFile(documentsFile("quirks.znr2bkp"), kQuirks);
  Error error;
  ASSERT_TRUE(service().restore("quirks.znr2bkp", &error)) << error.failureReason;
  const Rows fromFile = restored();
  // The first guid, name and colour win, so the unreadable second colour of T-A does no harm, but
  // the later children list wins: T-B is here and T-EARLIER is not. T-ODD shows that a top-level
  // element of another name is still read as a type, and a missing colour becomes 0.
  EXPECT_EQ(fromFile.types, (std::vector<std::string>{
                                "T-A|First bold name|255|NULL|0|NULL|",
                                "T-ODD|Odd|1|NULL|0|NULL|",
                                "G-1|Group|0|NULL|1|NULL|",
                                "T-B|B|0|NULL|0|G-1|",
                                "G-2|Inner|0|NULL|1|G-1|",
                                "T-C|Logs then children|0|NULL|0|NULL|",
                            }));
  // L-1 belongs to T-A although that guid stands after the logs in the text. An empty comment
  // element gives an empty comment (L-2), an absent one gives NULL (L-3). Logs beside a children
  // element are not kept, even when that list is empty as in T-C.
  EXPECT_EQ(fromFile.logs, (std::vector<std::string>{
                               "L-1|T-A|  spaced and nested  |",
                               "L-2|T-A||",
                               "L-3|T-A|NULL|",
                               "L-B|T-B|NULL|",
                           }));
  // A stretch takes the comment of its activity. I-1 starts at 100, its first from, not at 999,
  // and nothing comes from the second intervals list.
  EXPECT_EQ(fromFile.intervals, (std::vector<std::string>{
                                    "I-1|L-1|100|200|  spaced and nested  |",
                                    "I-2|L-1|150|160|  spaced and nested  |",
                                    "I-B|L-B|300|400|NULL|",
                                }));

  Ref<XMLDocument> whole = XMLDocument::parse(kQuirks);
  ASSERT_TRUE(whole);
  // This runs on top of the first restore's rows, so adding to them instead of replacing them
  // would fail the comparison below.
  ASSERT_TRUE(service().restoreBackupFromXMLDocument(*whole, &error)) << error.failureReason;
  EXPECT_EQ(restored(), fromFile);
}

}  // namespace
