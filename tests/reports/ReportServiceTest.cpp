/*
 * Exports statistics and intervals through ReportService as CSV, XML and HTML and checks the
 * output against totals worked out by hand. The fixture saves activity types and activities
 * through the DAO, clears the service caches after those saves and sets the user's report options,
 * all of which must happen before a report is made. CSV output is read back by a small independent
 * parser, so the tests compare cells rather than raw text, with a few raw searches where the
 * quoting itself matters. XML and HTML are checked by searching the text, and the XML is also
 * parsed with libxml2.
 */
#include <libxml/parser.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/Model/CategoryGroup.h"
#include "Classes/Model/GUID.h"
#include "Classes/Model/TimeLog.h"
#include "Classes/Model/User.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/DAO.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/LogsStatistics.h"
#include "Classes/Service/ReportService.h"
#include "Classes/Service/StatisticsService.h"
#include "Classes/Service/UserService.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Localization.h"
#include "tests/support/ZentrelTest.h"

namespace {
using Rows = std::vector<std::vector<std::string>>;

// A plain reader of the report's CSV: quoted fields with doubled quotes and doubled backslashes.
Rows readCsv(const std::string& text, char sep) {
  Rows rows;
  std::vector<std::string> row;
  std::string field;
  // quoted means the reader is between the quotes. wasQuoted remembers that this field has had its
  // opening quote, so after an empty quoted field a further quote is taken as text and does not
  // open a second one.
  bool quoted = false, wasQuoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // The pair is tested before the closing quote, because the first of two quotes would
      // otherwise end the field. A backslash with no second one after it falls through and is kept
      // as it is.
      if ((c == '"' || c == '\\') && i + 1 < text.size() && text[i + 1] == c) {
        field += c;
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && field.empty() && !wasQuoted) {
      quoted = wasQuoted = true;
    } else if (c == sep) {
      row.push_back(std::move(field));
      // A moved-from string has no specified content, so it is cleared before the next field is
      // built in it.
      field.clear();
      wasQuoted = false;
    } else if (c == '\n') {
      // A line feed gets here just when it is outside quotes. Inside quotes it was added to the
      // field above, which keeps a comment of two lines in one cell.
      row.push_back(std::move(field));
      rows.push_back(std::move(row));
      row.clear();
      field.clear();
      wasQuoted = false;
    } else {
      field += c;
    }
  }
  // A last row without a line feed would not be in the result, so leftover text is reported as a
  // failure instead of being lost.
  EXPECT_TRUE(row.empty() && field.empty()) << "the file ends with a line feed";
  return rows;
}

// Hours may go past 23, so a full day written as "24:00:00" gives 86400. A text that does not
// match fails the test and yields the sum of the parts that were read.
int64_t hms(const std::string& text) {  // "hh:mm:ss"
  int h = 0, m = 0, s = 0;
  EXPECT_EQ(std::sscanf(text.c_str(), "%d:%d:%d", &h, &m, &s), 3) << text;
  return h * 3600 + m * 60 + s;
}

// Rounds to tenths before printing, so that ties go away from zero and are not left to the
// printing. For 8100 of 11700 it gets 692.3, rounds to 692 and prints 69.2. The total must not be
// 0.
std::string percentText(int64_t part, int64_t total) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", std::round(1000.0 * part / total) / 10);
  return buf;
}

Date utc(int day, int hour, int minute = 0) {  // March 2026, the fixture's zone is UTC
  // The constant is the start of 1 March, hence day - 1. It is plain arithmetic, so hours beyond
  // 23 run on into the next day.
  return Date(1772323200.0 + (day - 1) * 86400.0 + hour * 3600.0 + minute * 60.0);
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  // The search goes on one character after each hit, so overlapping matches would be counted too.
  // The tags counted here cannot overlap.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}
}  // namespace

class ReportServiceTest : public ZentrelTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first, since the DAO is taken from the user service. If the check
    // below fails, GoogleTest does not run the test body, so the tests can use dao without testing
    // it.
    ZentrelTest::SetUp();
    dao = UserService::sharedInstance().dao();
    ASSERT_TRUE(dao && dao->isReady());
    dao->setSecondsPrecision(true);
  }

  // Saves a new type and returns its guid, which later calls use as a parent or for activities. A
  // type that is to have children is saved as a group. Failures are reported with EXPECT because
  // ASSERT macros need a function that returns void.
  std::string type(const std::string& name, std::optional<std::string> parent = {},
                   bool group = false) {
    Ref<LogCategory> c =
        group ? std::make_shared<CategoryGroup>() : std::make_shared<LogCategory>();
    c->guid = generateGUID();
    c->name = name;
    c->imageGuid = "cat_1";
    c->parentGuid = std::move(parent);
    EXPECT_TRUE(dao->saveCategory(c));
    // Without this, names and paths could come from a list that was read before this type was
    // saved.
    CategoryService::sharedInstance().cleanCache();
    return *c->guid;
  }

  // Saves one log with a single interval. The type's guid goes into both the log and the interval,
  // so the two must be kept the same.
  void activity(const std::string& typeGuid, Date from, Date to,
                std::optional<std::string> comment = {}) {
    auto log = std::make_shared<TimeLog>();
    log->guid = generateGUID();
    log->setCategoryGuid(typeGuid);
    log->comment = comment;
    auto i = std::make_shared<TimeInterval>();
    i->range = DateRange::dateRangeFrom(from, to);
    i->categoryGuid = typeGuid;
    log->timeIntervals.push_back(i);
    EXPECT_TRUE(dao->saveLog(log));
    LogService::sharedInstance().cleanCache();
  }

  // Changes the current user's report options. In these tests format 5 writes "hh:mm:ss" and
  // format 0 decimal hours. An export reads the options when it runs, so this has to come before
  // it.
  void settings(int csvDurationFormat, bool showGroupPath) {
    Ref<User> user = UserService::sharedInstance().user();
    user->csvDurationFormat = csvDurationFormat;
    user->showGroupPath = showGroupPath;
    UserService::sharedInstance().updateUser(user);
  }

  // Work (Coding 1 h 30 m, Meetings 45 m) and Reading 1 h on 2 March; Reading on 4 March lies
  // outside the day.
  void logDay() {
    // The group is saved first because its guid is the parent of the next two types.
    const std::string work = type("Work", std::nullopt, true);
    const std::string coding = type("Coding", work);
    const std::string meetings = type("Meetings", work);
    const std::string reading = type("Reading");
    // The three activities of the day cover the comment cases: one full of special characters, one
    // with no comment at all and one that starts like a formula.
    activity(coding, utc(2, 9), utc(2, 10, 30), kTrickyComment);
    activity(meetings, utc(2, 11), utc(2, 11, 45));
    activity(reading, utc(2, 20), utc(2, 21), "=HYPERLINK(\"http://x\")");
    activity(reading, utc(4, 10), utc(4, 11));
  }
  // Exactly 86400 seconds long, which the percentages of the other entry rely on.
  Ref<DateRange> day() { return DateRange::dateRangeFrom(utc(2, 0), utc(3, 0)); }

  // Puts a quote, a comma, a line feed, backslashes and a hash sign into one text, each of which
  // makes a CSV field quoted.
  static constexpr const char* kTrickyComment = "He said \"hi\", then\nleft; C:\\tmp\\x #1";
  Ref<DAO> dao;
  ReportService& reports = ReportService::sharedInstance();
};

TEST_F(ReportServiceTest, CsvOfAKnownDayMatchesItsTotals) {
  logDay();
  settings(5, true);  // "hh:mm:ss", hierarchy shown
  const auto csv =
      reports.exportStatistics(StatisticsService::logStatisticsForDateRange(day()), day(), 0);
  ASSERT_TRUE(csv);
  const Rows rows = readCsv(*csv, ',');
  // Independently: 5400 + 2700 + 3600 seconds in the day.
  const int64_t total = 5400 + 2700 + 3600;
  // The rows are a header, three intervals, a second header, four types and the total, which has
  // no percentage cell.
  ASSERT_EQ(rows.size(), 1u + 3 + 1 + 4 + 1) << *csv;
  EXPECT_EQ(rows[0],
            (std::vector<std::string>{"Activity type", "Duration", "From", "To", "Comment"}));
  int64_t intervalSum = 0;
  // The durations are added up and not compared row by row, so this check does not depend on the
  // order of the intervals.
  for (size_t r = 1; r <= 3; ++r) {
    ASSERT_EQ(rows[r].size(), 5u);
    intervalSum += hms(rows[r][1]);
  }
  EXPECT_EQ(intervalSum, total);
  EXPECT_EQ(rows[4], (std::vector<std::string>{"Activity type", "Duration", "Percent"}));
  struct Expected {
    const char* name;
    int64_t seconds;
  };
  // A group is followed by its children, and its time is their sum: 5400 + 2700 = 8100.
  const Expected nodes[] = {
      {"Work", 8100}, {"Work/Coding", 5400}, {"Work/Meetings", 2700}, {"Reading", 3600}};
  for (size_t k = 0; k < 4; ++k) {
    // The first type row has index 5, after 1 header, 3 intervals and 1 header. The top level
    // gives 69.2 and 30.8, together 100, while Coding with 46.2 and Meetings with 23.1 split up
    // Work's share a second time.
    const auto& row = rows[5 + k];
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[0], nodes[k].name);
    EXPECT_EQ(hms(row[1]), nodes[k].seconds) << row[0];
    // A child's percentage refers to the total of the top level.
    EXPECT_EQ(row[2], percentText(nodes[k].seconds, total)) << row[0];
  }
  EXPECT_EQ(rows.back(), (std::vector<std::string>{"Total", "03:15:00"}));
  EXPECT_EQ(hms(rows.back()[1]), total);

  // Without the hierarchy only the top level is listed.
  settings(5, false);
  const auto flat =
      reports.exportStatistics(StatisticsService::logStatisticsForDateRange(day()), day(), 0);
  const Rows flatRows = readCsv(*flat, ',');
  // The three interval rows stay. Just the two child types are gone, so Work still stands for the
  // time of its children.
  ASSERT_EQ(flatRows.size(), 1u + 3 + 1 + 2 + 1);
  EXPECT_EQ(flatRows[5][0], "Work");
  EXPECT_EQ(flatRows[6][0], "Reading");
}

TEST_F(ReportServiceTest, CommentsRoundTripAsText) {
  logDay();
  settings(5, false);
  const auto csv =
      reports.exportStatistics(StatisticsService::logStatisticsForDateRange(day()), day(), 0);
  ASSERT_TRUE(csv);
  std::vector<std::string> comments;
  // Interval rows and their header are the rows with five cells, and the header is told apart by
  // its first cell. Type rows have three cells and the total has two.
  for (const auto& row : readCsv(*csv, ','))
    if (row.size() == 5 && row[0] != "Activity type") comments.push_back(row[4]);
  // A leading "=" would run as a formula: the cell is quoted text behind a single quote.
  std::sort(comments.begin(), comments.end());
  // Sorting makes the order fixed: the empty text comes first, and the single quote sorts before
  // the letter H.
  EXPECT_EQ(comments, (std::vector<std::string>{"", "'=HYPERLINK(\"http://x\")", kTrickyComment}));
  // The reader would return the same cell if the quotes around it were missing, so the quoting is
  // checked in the raw text.
  EXPECT_NE(csv->find("\"'=HYPERLINK(\"\"http://x\"\")\""), std::string::npos);
  EXPECT_NE(csv->find("C:\\\\tmp\\\\x"), std::string::npos);  // backslashes doubled
}

TEST_F(ReportServiceTest, CustomDatePatternNeverWritesAFormula) {
  logDay();
  settings(5, false);
  // Quotes in a date pattern enclose literal text, so a date formats as "=cmd2026". A user's
  // pattern can therefore start a cell with an equals sign just as a comment can.
  UserService::sharedInstance().user()->customCSVFormat = "'=cmd'yyyy";
  const auto csv =
      reports.exportStatistics(StatisticsService::logStatisticsForDateRange(day()), day(), 0);
  ASSERT_TRUE(csv);
  int dated = 0;
  for (const auto& row : readCsv(*csv, ','))
    if (row.size() == 5 && row[0] != "Activity type") {
      EXPECT_EQ(row[2].substr(0, 5), "'=cmd") << *csv;
      EXPECT_EQ(row[3].substr(0, 5), "'=cmd") << *csv;
      ++dated;
    }
  // The checks above sit inside a condition, so without this count they would also pass if no
  // interval row had been found.
  EXPECT_EQ(dated, 3);
  // An equals sign straight after the separator would mean a date cell with neither quotes nor the
  // leading single quote.
  EXPECT_EQ(csv->find(",=cmd"), std::string::npos) << *csv;
}

TEST_F(ReportServiceTest, CsvFieldQuoting) {
  struct Case {
    const char* text;
    // Decides whether a leading =, +, - or @ gets a single quote in front. It is false for numbers
    // the report writes itself, so "-0.5" stays a number.
    bool userText;
    const char* expected;
  };
  const Case cases[] = {
      {"plain", true, "plain"},     {"a,b", true, "\"a,b\""},
      {"#tag", true, "\"#tag\""},   {"say \"x\"", true, "\"say \"\"x\"\"\""},
      {"a\\b", true, "\"a\\\\b\""}, {"line\nbreak", true, "\"line\nbreak\""},
      {"=1+2", true, "\"'=1+2\""},  {"+1", true, "\"'+1\""},
      {"-1", true, "\"'-1\""},      {"@SUM(A1)", true, "\"'@SUM(A1)\""},
      {"-0.5", false, "-0.5"},      {"", true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReportService::csvField(c.text, ",", c.userText), c.expected) << c.text;
  // Quoting depends on the separator that is passed in: the semicolon needs quotes here, as the
  // comma does in "a,b" above.
  EXPECT_EQ(ReportService::csvField("1;5", ";", false), "\"1;5\"");
}

TEST_F(ReportServiceTest, LocaleWithDecimalCommaUsesSemicolons) {
  // Set before the export, because both the decimal sign and the separator follow the current
  // locale.
  Locale::setCurrentLocale(Locale("de_DE"));
  const std::string work = type("Work");
  activity(work, utc(2, 9), utc(2, 10, 30));
  settings(0, false);  // decimal hours
  const auto csv =
      reports.exportStatistics(StatisticsService::logStatisticsForDateRange(day()), day(), 0);
  ASSERT_TRUE(csv);
  EXPECT_EQ(reports.csvSeparator(), ";");
  const Rows rows = readCsv(*csv, ';');
  // 90 minutes are 1.5 hours. The cell holds a comma and needs no quotes, because the separator is
  // now a semicolon.
  EXPECT_EQ(rows[1][1], "1,5");
  EXPECT_EQ(rows.back(), (std::vector<std::string>{"Total", "1,5"}));
  EXPECT_EQ(rows[3], (std::vector<std::string>{"Work", "1,5", "100,0"}));
}

TEST_F(ReportServiceTest, EmptyAndOtherEntries) {
  settings(5, false);
  // With no intervals and no types the report still has both headers and a total of zero.
  const auto empty = reports.exportIntervals({}, {}, day(), 0);
  ASSERT_TRUE(empty);
  EXPECT_EQ(readCsv(*empty, ','), (Rows{{"Activity type", "Duration", "From", "To", "Comment"},
                                        {"Activity type", "Duration", "Percent"},
                                        {"Total", "00:00:00"}}));

  // The other entry is named after the pseudo type, counts toward the total, and at 0 seconds
  // shows "0" in the CSV and 0.0 in the templates.
  const std::string reading = type("Reading");
  activity(reading, utc(2, 20), utc(2, 21));
  auto stats = StatisticsService::logStatisticsForDateRange(day());
  // The other entry takes what the activities leave of the range: 86400 - 3600 = 82800 seconds, or
  // 23:00:00. With it the total is the whole day, so Reading drops from 100 to 4.2 percent and the
  // other entry gets 95.8.
  stats->setShowOther(true);
  stats->setOtherGuid(std::string(LogCategory::kOtherGuid));
  const Rows rows = readCsv(*reports.exportStatistics(stats, day(), 0), ',');
  // There is one interval row for two type rows, since the other entry has no interval of its own.
  ASSERT_EQ(rows.size(), 1u + 1 + 1 + 2 + 1);
  EXPECT_EQ(rows[3], (std::vector<std::string>{"Reading", "01:00:00", percentText(3600, 86400)}));
  EXPECT_EQ(rows[4], (std::vector<std::string>{"Other", "23:00:00", percentText(82800, 86400)}));
  EXPECT_EQ(rows[5], (std::vector<std::string>{"Total", "24:00:00"}));

  // No duration is set on this entry, and the report shows it as 00:00:00.
  auto other = std::make_shared<CategoryDuration>();
  other->categories = {LogCategory::kOtherGuid};
  other->level = 0;
  auto read = std::make_shared<CategoryDuration>();
  read->categories = {reading};
  read->level = 0;
  read->duration = 3600;
  // No intervals are passed, so the two headers are rows 0 and 1, and the entries follow in the
  // order given, with the other one in row 3.
  const Rows zero = readCsv(*reports.exportIntervals({}, {read, other}, day(), 0), ',');
  EXPECT_EQ(zero[3], (std::vector<std::string>{"Other", "00:00:00", "0"}));
  const Value stat = reports.formattedStatistics({read, other}, 3600);
  EXPECT_EQ(stat[1]["percent"].asString(), "0.0");
  EXPECT_EQ(stat[0]["percent"].asString(), "100.0");
  // With a total of 0 there is no share to work out, so the percentage is an empty text.
  EXPECT_EQ(reports.formattedStatistics({other}, 0)[0]["percent"].asString(), "");
}

TEST_F(ReportServiceTest, HtmlAndXmlRenderEscapedValues) {
  logDay();
  // The name is made of characters that are markup in XML and HTML. The comment below adds a
  // template placeholder and a closing tag, which must come out as text and neither be filled in
  // nor end the element.
  const std::string odd = type("<b>&\"");
  activity(odd, utc(2, 22), utc(2, 23), "{{totalDuration}} </interval><x>");
  auto stats = StatisticsService::logStatisticsForDateRange(day());
  FormatterService& f = FormatterService::sharedInstance();
  // The extra hour of the odd type is part of the total. The service's own formatter gives the
  // expected text, so the test does not fix a duration format.
  const std::string total = f.formatDuration(5400 + 2700 + 3600 + 3600);

  const auto xml = reports.exportStatistics(stats, day(), ReportFormatXML);
  ASSERT_TRUE(xml);
  // Without a recover option libxml2 returns null for text that is not well-formed. The flags
  // forbid network access and keep parser messages out of the test output.
  xmlDocPtr doc = xmlReadMemory(xml->data(), static_cast<int>(xml->size()), "report.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  EXPECT_NE(doc, nullptr) << *xml;
  // The caller owns the parsed document. The check before it does not stop the test, so the
  // pointer may be null here.
  if (doc) xmlFreeDoc(doc);
  EXPECT_EQ(count(*xml, "<interval>"), 4u);
  EXPECT_EQ(count(*xml, "<item "), 5u);     // Work, Coding, Meetings, Reading, the odd type
  EXPECT_EQ(count(*xml, "<comment>"), 3u);  // the interval without a comment has none
  EXPECT_NE(xml->find("<total>" + total + "</total>"), std::string::npos);
  EXPECT_NE(xml->find("&lt;b&gt;&amp;&quot;"), std::string::npos);
  EXPECT_NE(xml->find("{{totalDuration}} &lt;/interval&gt;&lt;x&gt;"), std::string::npos);
  EXPECT_NE(xml->find("padding=\"16\""), std::string::npos);  // a child one level down
  EXPECT_NE(xml->find("from=\"" + f.formatDate(utc(2, 0)) + "\""), std::string::npos);

  // 7 stands for a format number with no meaning of its own, which gives HTML as well. The braces
  // turn the constant into an int, because a list in a range loop needs elements of one type.
  for (int format : {int{ReportFormatHTML}, 7}) {
    const auto html = reports.exportStatistics(stats, day(), format);
    ASSERT_TRUE(html);
    // Searching backwards from position 0 can match just at the start, so the result is 0 when the
    // text begins with the doctype.
    EXPECT_EQ(html->rfind("<!DOCTYPE html>", 0), 0u);
    // This also binds the template: a bold tag of its own would fail the test.
    EXPECT_EQ(html->find("<b>"), std::string::npos);
    EXPECT_NE(html->find("&lt;b&gt;&amp;&quot;"), std::string::npos);
    EXPECT_NE(html->find("padding-left: 16px\">Coding"), std::string::npos);
    EXPECT_NE(html->find(total), std::string::npos);
  }
}

TEST_F(ReportServiceTest, NamesOfUnknownAndBrokenTypes) {
  const std::string group = type("Outer", std::nullopt, true);
  const std::string inner = type("Inner", group, true);
  const std::string leaf = type("Leaf", inner);
  EXPECT_EQ(reports.fullNameForCategory(leaf), "Outer/Inner/Leaf");
  // The names are ordered by their text and not by the order of the guids: "Outer" comes before
  // "Outer/Inner/Leaf", and with short names "Leaf" comes before "Outer".
  EXPECT_EQ(reports.nameForCategories({leaf, group}), "Outer+Outer/Inner/Leaf");
  EXPECT_EQ(reports.shortNameForCategories({leaf, group}), "Leaf+Outer");
  EXPECT_EQ(reports.nameForCategory("no-such-guid"), "Unknown");
  EXPECT_EQ(reports.fullNameForCategory("no-such-guid"), "Unknown");

  // Parents that loop or are missing end the path instead of hanging or joining nothing.
  const std::string a = generateGUID(), b = generateGUID();
  // A and B name each other as parent. They are saved directly because the type helper makes up
  // its own guid, and here both guids must be known beforehand.
  for (auto [guid, name, parent] : {std::tuple{a, "A", b}, std::tuple{b, "B", a}}) {
    auto c = std::make_shared<CategoryGroup>();
    c->guid = guid;
    c->name = name;
    c->imageGuid = "cat_1";
    c->parentGuid = parent;
    ASSERT_TRUE(dao->saveCategory(c));
  }
  // The parent guid is new and belongs to no saved type.
  const std::string orphan = type("Orphan", generateGUID());
  CategoryService::sharedInstance().cleanCache();
  // From A the path goes up to B, whose parent is A again. As A is already in the path, it ends
  // there.
  EXPECT_EQ(reports.fullNameForCategory(a), "B/A");
  EXPECT_EQ(reports.fullNameForCategory(orphan), "Orphan");
}

TEST_F(ReportServiceTest, ExportsLeaveNoFilesAndMissingTemplatesGiveNothing) {
  logDay();
  auto stats = StatisticsService::logStatisticsForDateRange(day());
  ASSERT_TRUE(reports.exportStatistics(stats, day(), 0));
  ASSERT_TRUE(reports.exportStatistics(stats, day(), 0));
  // CSV, the format exported just before, must leave no file whose name starts with "report-" in
  // the temporary directory.
  for (const auto& entry : std::filesystem::directory_iterator(Home::tmp()))
    EXPECT_EQ(entry.path().filename().string().rfind("report-", 0), std::string::npos)
        << entry.path();

  TempDir empty;
  // The directory has no templates, so HTML and XML return no value. CSV is built without a
  // template and still works.
  Localization::setResourceDirectory(empty.path());
  EXPECT_FALSE(reports.exportStatistics(stats, day(), ReportFormatHTML));
  EXPECT_FALSE(reports.exportStatistics(stats, day(), ReportFormatXML));
  EXPECT_TRUE(reports.exportStatistics(stats, day(), 0));
  // The directory is a static setting, so the temporary path would otherwise stay in force after
  // the folder's owner goes out of scope.
  Localization::setResourceDirectory("");
}
