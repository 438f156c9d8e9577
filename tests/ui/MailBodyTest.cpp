// The mail sheet's body: an HTML report reads as the page would (headings, paragraphs, table rows
// with their cells apart, references decoded, the head and its style rules left out), and the
// layout reaches only as far as the sheet shows, however long the body.
#include "platform/uikit/MailBody.h"

#include <string>
#include <vector>

#include "tests/support/ZentrelTest.h"

using namespace ui;

namespace {

// The blocks of a body as text: "h1 Title", "p text", "row a | b", "end".
std::vector<std::string> read(const std::string& html) {
  std::vector<std::string> out;
  MailBody::readHTML(html, [&out](const MailBody::Block& b) {
    switch (b.kind) {
      case MailBody::Block::Kind::Heading:
        out.push_back("h" + std::to_string(b.level) + " " + b.text);
        break;
      case MailBody::Block::Kind::Paragraph:
        out.push_back("p " + b.text);
        break;
      case MailBody::Block::Kind::Row: {
        std::string row = "row";
        for (size_t i = 0; i < b.cells.size(); ++i)
          row += (i ? " | " : " ") + std::string(b.cells[i].header ? "*" : "") + b.cells[i].text +
                 (b.cells[i].indent > 0 ? "@" + std::to_string(int(b.cells[i].indent)) : "");
        out.push_back(row);
        break;
      }
      case MailBody::Block::Kind::TableEnd:
        out.push_back("end");
        break;
    }
    return true;
  });
  return out;
}

TEST(MailBodyTest, AnHtmlBodyReadsAsThePage) {
  struct Case {
    const char* html;
    std::vector<std::string> blocks;
  };
  const Case cases[] = {
      // The report's own shape: the head (title, style rules) is not text.
      {"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Report</title>\n<style>\nbody { "
       "font-family: -apple-system; }\n</style>\n</head>\n<body>\n<h1>Dec 1 \xE2\x80\x93 Dec 18</h1>\n"
       "<h2>Activities</h2>\n<table class=\"intervals\">\n<tr><th>Activity type</th><th>Duration</th>"
       "</tr>\n<tr><td>Food &amp; focus</td><td class=\"number\">&lt; 1m</td></tr>\n</table>\n"
       "</body></html>",
       {"h1 Dec 1 \xE2\x80\x93 Dec 18", "h2 Activities", "row *Activity type | *Duration",
        "row Food & focus | < 1m", "end"}},
      // A nested row's indent, an empty cell kept in its column, white space collapsed.
      {"<table><tr><td style=\"padding-left: 20px\">  Sub\n type </td><td></td><td>1h</td></tr>"
       "</table>",
       {"row Sub type@20 |  | 1h", "end"}},
      // Paragraphs and line breaks end a text; comments and unknown tags pass their text on.
      {"One <b>bold</b><!-- not <p>shown</p> --> word<br>Two<p>Three</p>",
       {"p One bold word", "p Two", "p Three"}},
      // Upper-case tags; a row left open is ended by the next one and by the table's end.
      {"<TABLE><TR><TD>a<TR><TD>b</TABLE>", {"row a", "row b", "end"}},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.html), c.blocks) << c.html;
}

TEST(MailBodyTest, CharacterReferencesAreDecoded) {
  const std::pair<const char*, const char*> cases[] = {
      {"&lt;b&gt; &amp; &quot;q&quot; &#39;s&#39; &apos;", "<b> & \"q\" 's' '"},
      {"&#x2F;&#47;&#x1F3AF;", "//\xF0\x9F\x8E\xAF"},
      {"a&nbsp;b", "a\xC2\xA0" "b"},
      // Unknown, unfinished or out of range: left as written.
      {"&bogus; & x &#xD800; &#; &lt", "&bogus; & x &#xD800; &#; &lt"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(MailBody::decodeEntities(in), out) << in;
}

// The whole body is laid out, as a mail reader's page: a table's columns as wide as their
// content allows, every cell's text whole, wrapped within its column where the room is short,
// each row as tall as its tallest cell; what follows the table comes after its last row.
TEST(MailBodyTest, TheLayoutHoldsTheWholeBodyWithEveryCellWrappedWithinItsColumn) {
  std::string html = "<h1>Report</h1><table><tr><th>Activity type</th><th>Duration</th>"
                     "<th>From</th><th>To</th><th>Comment</th></tr>";
  const int rows = 2000;
  for (int i = 0; i < rows; ++i)
    html += "<tr><td>Work " + std::to_string(i) + "</td><td>1h 05m</td><td>Dec 31 09:41 PM</td>"
            "<td>Dec 31 10:46 PM</td><td>ticket 12" + std::to_string(i) +
            " reviewed with the whole team over a long call</td></tr>\n";
  html += "</table><h2>Activity types</h2>";
  const double width = 361;
  const std::vector<MailBody::Line> lines = MailBody::layout(html, true, width);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().text, "Report");
  EXPECT_TRUE(lines.front().bold);
  struct Column {
    double left = 1e9, right = 0;
  };
  Column from, to, comment;
  int works = 0;
  std::string lastWords;
  double lastRow = 0;
  for (const MailBody::Line& l : lines) {
    EXPECT_GE(l.rect.minX(), 0) << l.text;
    EXPECT_LE(l.rect.maxX(), width + 0.5) << l.text;
    EXPECT_EQ(l.text.find("\xE2\x80\xA6"), std::string::npos) << l.text;  // nothing cut with "…"
    auto widen = [&l](Column& c) {
      c.left = std::min(c.left, l.rect.minX());
      c.right = std::max(c.right, l.rect.maxX());
    };
    if (l.text == "1h 05m") ++works;
    if (l.text.find("09:41") != std::string::npos) widen(from);
    if (l.text.find("10:46") != std::string::npos) widen(to);
    if (l.text.rfind("ticket", 0) == 0) widen(comment);
    if (l.text.find("call") != std::string::npos) lastRow = std::max(lastRow, l.rect.maxY());
    if (l.text == "Activity types") lastWords = l.text;
  }
  EXPECT_EQ(works, rows);
  // The times read whole, each in its own column.
  EXPECT_LE(from.right, to.left);
  EXPECT_LE(to.right, comment.left);
  EXPECT_EQ(lastWords, "Activity types");
  EXPECT_GT(MailBody::height(lines), lastRow);
  EXPECT_EQ(lines.back().text, "Activity types");

  // A plain body: every line of it, wrapped.
  std::string plain;
  for (int i = 0; i < 1000; ++i) plain += "line " + std::to_string(i) + "\n";
  const auto plainLines = MailBody::layout(plain, false, width);
  ASSERT_EQ(plainLines.size(), 1000u);
  EXPECT_EQ(plainLines.back().text, "line 999");
  EXPECT_DOUBLE_EQ(MailBody::height(plainLines), plainLines.back().rect.maxY());
}

}  // namespace
