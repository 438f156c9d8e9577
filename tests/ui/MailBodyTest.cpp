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

TEST(MailBodyTest, TheLayoutReachesOnlyAsFarAsTheRoomAndKeepsCellsApart) {
  std::string html = "<h1>Report</h1><table><tr><th>Type</th><th>Duration</th><th>Comment</th></tr>";
  for (int i = 0; i < 50000; ++i)
    html += "<tr><td>Work " + std::to_string(i) + "</td><td>1h 05m</td><td>" +
            std::string(200, 'x') + "</td></tr>\n";
  html += "</table><h2>After</h2>";
  const Rect room(16, 200, 396, 600);
  const std::vector<MailBody::Line> lines = MailBody::layout(html, true, room);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().text, "Report");
  EXPECT_TRUE(lines.front().bold);
  int cells = 0;
  double typeRight = 0, durationLeft = 1e9;
  for (const MailBody::Line& l : lines) {
    EXPECT_GE(l.rect.minY(), room.minY());
    EXPECT_LE(l.rect.maxY(), room.maxY()) << l.text;
    EXPECT_LE(l.rect.maxX(), room.maxX() + 0.5) << l.text;
    EXPECT_NE(l.text, "After");
    if (l.text.rfind("Work ", 0) == 0) {
      ++cells;
      typeRight = std::max(typeRight, l.rect.maxX());
    }
    if (l.text == "1h 05m") durationLeft = std::min(durationLeft, l.rect.minX());
  }
  // A screenful of rows, each cell in its own column.
  EXPECT_GT(cells, 20);
  EXPECT_LT(cells, 40);
  EXPECT_LT(typeRight, durationLeft);

  // A plain body: its lines wrapped, as far as the room goes.
  std::string plain;
  for (int i = 0; i < 100000; ++i) plain += "line " + std::to_string(i) + "\n";
  const auto plainLines = MailBody::layout(plain, false, room);
  ASSERT_FALSE(plainLines.empty());
  EXPECT_EQ(plainLines.front().text, "line 0");
  EXPECT_LE(plainLines.back().rect.maxY(), room.maxY());
  EXPECT_LT(plainLines.size(), 40u);
}

}  // namespace
