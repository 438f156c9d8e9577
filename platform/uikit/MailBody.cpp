/*
 * Turns a mail body into positioned lines of text and draws the ones in view. For a rich body,
 * layout() has readHTML() scan the markup once and hand over blocks in reading order. Headings and
 * paragraphs are wrapped at once, while rows are gathered until their table ends, because the
 * column widths depend on all of them. A running y carries the position down from block to block.
 * The resulting lines are in the body's own coordinates, so height() and draw() need only them and
 * no markup. A line with empty text stands for a rule, so text without content must never be added
 * as a line.
 */
#include "platform/uikit/MailBody.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "platform/graphics/Font.h"
#include "platform/graphics/TextFit.h"

namespace ui {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f'; }

// Runs of white space as one space, none at either end, as a page shows its text.
std::string collapsed(std::string_view raw) {
  // A space is only remembered here and written before the next visible character, which is what
  // drops leading and trailing runs: " a \n b " gives "a b".
  std::string out;
  bool space = false;
  for (char c : raw) {
    if (isSpace(c)) {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast matters: tolower() is undefined for a negative char, and bytes of UTF-8 text can be
  // negative.
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Writes a code point as one to four UTF-8 bytes, six bits in each byte after the first: 0xA0
// becomes C2 A0 and 0x20AC becomes E2 82 AC. The caller has already refused surrogates and values
// above 0x10FFFF.
void appendUtf8(std::string& out, unsigned long cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// The points of a "padding-left: 20px" in a style attribute; 0 without one.
double paddingLeft(std::string_view tag) {
  const std::string t = lower(tag);
  const size_t at = t.find("padding-left");
  if (at == std::string::npos) return 0;
  size_t i = t.find(':', at);
  if (i == std::string::npos) return 0;
  // strtod() skips the space after the colon and stops at the unit, so " 20px" reads as 20. It
  // needs the terminated copy in t, which a string_view does not promise.
  const double value = std::strtod(t.c_str() + i + 1, nullptr);
  // Negative, zero and very large indents count as none, so that a cell's text is not pushed out
  // of its column.
  return value > 0 && value < 400 ? value : 0;
}

MailBody::Block block(MailBody::Block::Kind kind, int level = 0, std::string text = {}) {
  MailBody::Block b;
  b.kind = kind;
  b.level = level;
  b.text = std::move(text);
  return b;
}

}  // namespace

// Goes through the text once and never reads its own output again, so "&amp;lt;" becomes "&lt;"
// and not "<". Names are matched in lower case only.
std::string MailBody::decodeEntities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t end = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
    // The longest numeric form needed, "&#x10FFFF;", has its semicolon 9 places after the
    // ampersand. A semicolon further off than 10 belongs to other text, and the ampersand stays as
    // it is.
    if (end == std::string_view::npos || end - i > 10) {
      out += text[i];
      continue;
    }
    const std::string_view name = text.substr(i + 1, end - i - 1);
    // Zero means not recognised, for names and numbers alike.
    unsigned long cp = 0;
    if (!name.empty() && name[0] == '#') {
      const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
      const std::string digits(name.substr(hex ? 2 : 1));
      char* stop = nullptr;
      cp = digits.empty() ? 0 : std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
      // The empty case is tested first because stop is still null then. A character left over at
      // stop, as in "&#12x;", refuses the whole reference, as do surrogates, which have no UTF-8
      // form.
      if (digits.empty() || *stop || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0;
    } else if (name == "amp") {
      cp = '&';
    } else if (name == "lt") {
      cp = '<';
    } else if (name == "gt") {
      cp = '>';
    } else if (name == "quot") {
      cp = '"';
    } else if (name == "apos") {
      cp = '\'';
    } else if (name == "nbsp") {
      cp = 0xA0;
    }
    // Only the ampersand is copied here; the following turns of the loop copy the rest of the
    // reference as written.
    if (cp == 0) {
      out += text[i];
      continue;
    }
    appendUtf8(out, cp);
    // Moves to the semicolon, and the loop's own step then passes it.
    i = end;
  }
  return out;
}

// A single pass with little state: text gathers characters until a tag closes the piece they
// belong to, and inRow and inCell decide whether that piece is a cell or a heading or paragraph.
// Missing end tags are tolerated, since opening the next cell, row or block closes the one before.
void MailBody::readHTML(std::string_view html, const std::function<bool(const Block&)>& take) {
  std::string text;  // the text of the open heading, paragraph or cell, as written
  int heading = 0;
  bool inRow = false, inCell = false;
  Block row = block(Block::Kind::Row);
  Cell cell;
  bool going = true;
  auto emit = [&](Block b) {
    // Once take answers false nothing more is handed over, not even by the closing calls after the
    // loop.
    if (going) going = take(b);
  };
  auto endCell = [&] {
    if (!inCell) return;
    // White space is collapsed before decoding, so a space written as a reference, such as
    // "&#32;", survives.
    cell.text = decodeEntities(collapsed(text));
    row.cells.push_back(std::move(cell));
    // Starts the next cell from defaults, so that a header flag or an indent does not carry over.
    cell = Cell();
    text.clear();
    inCell = false;
  };
  auto endRow = [&] {
    // Closes a cell whose end tag was left out, so it still joins its row.
    endCell();
    if (inRow && !row.cells.empty()) emit(row);
    row = block(Block::Kind::Row);
    inRow = false;
  };
  // The heading or paragraph open now ends.
  auto endText = [&] {
    // Inside a row the text belongs to a cell, so a p or div there ends nothing.
    if (inCell || inRow) return;
    std::string shown = decodeEntities(collapsed(text));
    text.clear();
    if (shown.empty()) {
      heading = 0;
      return;
    }
    Block b = block(heading ? Block::Kind::Heading : Block::Kind::Paragraph, heading, std::move(shown));
    heading = 0;
    emit(std::move(b));
  };
  size_t i = 0;
  while (going && i < html.size()) {
    if (html[i] != '<') {
      const size_t next = std::min(html.find('<', i), html.size());
      // Text in a row but between its cells is dropped; it is mostly the markup's line breaks.
      if (inCell || !inRow) text.append(html.substr(i, next - i));
      i = next;
      continue;
    }
    // Comments are skipped before tags are looked for, since a comment may itself contain ">" or
    // whole tags.
    if (html.substr(i, 4) == "<!--") {
      const size_t end = html.find("-->", i + 4);
      i = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    const size_t close = html.find('>', i);
    // A tag that never closes ends the reading, and the rest of the body is left out.
    if (close == std::string_view::npos) break;
    const std::string_view tag = html.substr(i + 1, close - i - 1);
    i = close + 1;
    const bool ending = !tag.empty() && tag[0] == '/';
    size_t n = ending ? 1 : 0;
    while (n < tag.size() && std::isalnum(static_cast<unsigned char>(tag[n]))) ++n;
    // The name ends at the first character that is not a letter or digit, so "br/" reads as "br"
    // and "/TD" as an ending "td". A doctype gives an empty name and matches nothing.
    const std::string name = lower(tag.substr(ending ? 1 : 0, n - (ending ? 1 : 0)));
    if (!ending && (name == "head" || name == "style" || name == "script" || name == "title")) {
      // Not shown: skipped to its end tag, whatever it holds.
      const std::string lowered = lower(html.substr(i));
      // Searched in a lowered copy so that "</STYLE>" is found too. Lowering works byte for byte,
      // so the offset holds in html as well.
      const size_t end = lowered.find("</" + name);
      i = end == std::string::npos ? html.size() : html.find('>', i + end);
      i = i == std::string_view::npos ? html.size() : i + 1;
      continue;
    }
    if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') {
      endText();
      // The level is set after endText(), which ends the text before this heading and resets the
      // level.
      if (!ending) heading = name[1] - '0';
    } else if (name == "p" || name == "div" || name == "br" || name == "li" || name == "body") {
      endText();
    } else if (name == "table") {
      endText();
      endRow();
      if (ending) emit(block(Block::Kind::TableEnd));
    } else if (name == "tr") {
      endRow();
      inRow = !ending;
    } else if (name == "td" || name == "th") {
      endCell();
      // A cell outside a row is not opened, and its text is read as ordinary text.
      if (!ending && inRow) {
        inCell = true;
        cell.header = name == "th";
        cell.indent = paddingLeft(tag);
        text.clear();
      }
    }
  }
  // The row has to end first, because endText() does nothing while one is open.
  endRow();
  endText();
}

namespace {

constexpr double kTextSize = 15, kCellSize = 13;
constexpr double kCellGap = 10;  // between two columns

Font fontOf(double size, bool bold) {
  return bold ? Font::boldSystemFontOfSize(size) : Font::systemFontOfSize(size);
}

// Wrapped lines of a text at `size` from `y` down, as wide as the room; `y` moves past them.
void wrap(std::vector<MailBody::Line>& out, const std::string& text, double size, bool bold,
          double width, double& y) {
  const Font font = fontOf(size, bold);
  const double h = font.lineHeight();
  for (const std::string& line : font.wrappedLines(text, width)) {
    out.push_back({line, Rect(0, y, width, h), size, bold});
    y += h;
  }
}

// The widest word of a text: a column narrower than this cuts the word.
double widestWord(const std::string& text, const Font& font) {
  double widest = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find(' ', start), text.size());
    if (end > start) widest = std::max(widest, font.widthOfText(text.substr(start, end - start)));
    start = end + 1;
  }
  return widest;
}

// The columns' widths, as a mail reader sizes a table to its content: each column as wide as its
// widest cell when they all fit; otherwise each keeps at least its widest word and the room left
// goes to the columns by how much more their cells would take; when even the words do not fit,
// the columns share the room by their words' widths, and words wider than their column break.
std::vector<double> columnWidths(const std::vector<MailBody::Block>& rows, double width) {
  size_t columns = 0;
  for (const auto& r : rows) columns = std::max(columns, r.cells.size());
  std::vector<double> widest(columns, 0);
  for (const auto& r : rows)
    for (size_t c = 0; c < r.cells.size(); ++c) {
      const MailBody::Cell& cell = r.cells[c];
      widest[c] = std::max(widest[c], cell.indent + fontOf(kCellSize, cell.header).widthOfText(cell.text));
    }
  // Room without the gaps, and at least 1 so that the shares below stay positive.
  const double avail = std::max(1.0, width - kCellGap * double(columns ? columns - 1 : 0));
  double wanted = 0;
  for (double w : widest) wanted += w;
  if (wanted <= avail) return widest;
  std::vector<double> least(columns, 0);
  for (const auto& r : rows)
    for (size_t c = 0; c < r.cells.size(); ++c) {
      const MailBody::Cell& cell = r.cells[c];
      least[c] = std::max(least[c], cell.indent + widestWord(cell.text, fontOf(kCellSize, cell.header)));
    }
  double needed = 0;
  for (double w : least) needed += w;
  std::vector<double> out(columns, 0);
  for (size_t c = 0; c < columns; ++c) {
    // For 200 points of room, columns wanting 100 and 300 with widest words of 50 and 100 have 50
    // points to spare, shared 50 to 200: they get 60 and 140. If the words alone need 100 and 300,
    // they shrink to 50 and 150. In the second branch wanted is above avail and needed below it,
    // so the divisor is positive.
    if (needed >= avail) out[c] = needed > 0 ? least[c] * avail / needed : avail / double(columns);
    else out[c] = least[c] + (widest[c] - least[c]) * (avail - needed) / (wanted - needed);
  }
  return out;
}

// Rows of one table in columns, each row as tall as its tallest cell, the cells' text wrapped
// within their column.
void table(std::vector<MailBody::Line>& out, const std::vector<MailBody::Block>& rows,
           double width, double& y) {
  const std::vector<double> widths = columnWidths(rows, width);
  if (widths.empty()) return;
  // The regular face's height serves header cells too, which keeps the lines of neighbouring cells
  // level.
  const double lineH = Font::systemFontOfSize(kCellSize).lineHeight();
  for (const auto& r : rows) {
    double x = 0;
    size_t tallest = 1;
    for (size_t c = 0; c < r.cells.size(); ++c) {
      const MailBody::Cell& cell = r.cells[c];
      const Font font = fontOf(kCellSize, cell.header);
      // An indent as wide as the column still leaves a positive width to wrap in.
      const double w = std::max(1.0, widths[c] - cell.indent);
      // An empty cell adds no line, since draw() would paint it as a rule, but its column still
      // takes its width.
      if (!cell.text.empty()) {
        const std::string text = asOneLine(cell.text);
        const std::vector<std::string> lines =
            font.widthOfText(text) <= w ? std::vector<std::string>{text} : font.wrappedLines(text, w);
        for (size_t i = 0; i < lines.size(); ++i)
          out.push_back({lines[i], Rect(x + cell.indent, y + 3 + double(i) * lineH, w, lineH),
                         kCellSize, cell.header});
        tallest = std::max(tallest, lines.size());
      }
      x += widths[c] + kCellGap;
    }
    // The 6 points are the 3 above the first line and 3 below the last; the rule lies in the
    // bottom half point.
    y += double(tallest) * lineH + 6;
    out.push_back({"", Rect(0, y - 0.5, width, 0.5), 0, false});
  }
}

}  // namespace

std::vector<MailBody::Line> MailBody::layout(const std::string& body, bool html, double width) {
  std::vector<Line> out;
  double y = 0;
  if (!html) {
    const double blank = Font::systemFontOfSize(kTextSize).lineHeight();
    // The bound includes the end of the body, so the part after a final newline counts as a line
    // as well, though an empty one only moves y.
    for (size_t start = 0; start <= body.size();) {
      size_t end = body.find('\n', start);
      if (end == std::string::npos) end = body.size();
      const std::string line = body.substr(start, end - start);
      if (line.empty()) y += blank;
      else wrap(out, line, kTextSize, false, width, y);
      start = end + 1;
    }
    return out;
  }
  std::vector<Block> rows;
  auto endTable = [&] {
    // Called before every heading and paragraph too, so it must add no gap when no rows are
    // waiting.
    if (rows.empty()) return;
    table(out, rows, width, y);
    rows.clear();
    y += 16;
  };
  readHTML(body, [&](const Block& b) {
    switch (b.kind) {
      case Block::Kind::Row:
        rows.push_back(b);
        break;
      case Block::Kind::TableEnd:
        endTable();
        break;
      case Block::Kind::Heading:
        endTable();
        // A heading at the very top gets no space above it.
        if (y > 0) y += 10;
        wrap(out, b.text, b.level <= 1 ? 22 : b.level == 2 ? 18 : 16, true, width, y);
        y += 6;
        break;
      case Block::Kind::Paragraph:
        endTable();
        wrap(out, b.text, kTextSize, false, width, y);
        y += 8;
        break;
    }
    return true;
  });
  // Lays out a table that the body ends without closing.
  endTable();
  return out;
}

// Counts to the lowest line's bottom edge, so spacing after the last block is left out; without
// lines it is 0.
double MailBody::height(const std::vector<Line>& lines) {
  double bottom = 0;
  for (const Line& l : lines) bottom = std::max(bottom, l.rect.maxY());
  return bottom;
}

void MailBody::draw(Canvas& c, const std::vector<Line>& lines, Point origin, const Rect& shown,
                    const Color& ink, const Color& rule) {
  c.save();
  // Rows half in view are still drawn whole, and the clip cuts them.
  c.clipToRect(shown);
  // Only the lines the room shows: a long body holds many thousands.
  const double top = shown.minY() - origin.y, bottom = shown.maxY() - origin.y;
  for (const Line& l : lines) {
    // With the room from 20 to 420 and the origin at -80, the body's part from 100 to 500 is
    // shown, and lines that only touch those edges are skipped.
    if (l.rect.maxY() <= top || l.rect.minY() >= bottom) continue;
    const Rect at(l.rect.minX() + origin.x, l.rect.minY() + origin.y, l.rect.width(), l.rect.height());
    if (l.text.empty()) {
      c.setFillColor(rule);
      c.fillRect(at);
      continue;
    }
    c.drawText(l.text, at, fontOf(l.size, l.bold), ink);
  }
  c.restore();
}

}  // namespace ui
