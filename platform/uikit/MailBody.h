// A mail body as the mail sheet shows it. A plain body is its lines, wrapped at the sheet's
// width. A rich (HTML) body reads as the page would: headings, paragraphs and tables with their
// cells in columns, the page's head (its title and style rules) and its tags left out, character
// references decoded. It knows the elements reports are written with (h1-h6, p, div, br, table,
// tr, th, td and an indent given as padding-left); any other tag only passes its text on.
// A table's columns take their cells' widths as a mail reader gives them, and a cell's text wraps
// within its column. The layout is made once for a width, the whole body in its own coordinates,
// and the sheet draws the part of it that its room shows. Value functions; the main thread.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Geometry.h"

namespace ui {

class MailBody {
 public:
  struct Cell {
    std::string text;
    double indent = 0;  // points before the text (a nested row's padding)
    bool header = false;
  };
  // One piece of an HTML body, in reading order.
  struct Block {
    enum class Kind { Heading, Paragraph, Row, TableEnd };
    Kind kind = Kind::Paragraph;
    int level = 0;           // a heading's level, 1 to 6
    std::string text;        // a heading's or a paragraph's text, spaces collapsed
    std::vector<Cell> cells;  // a row's cells
  };
  // Reads `html`, handing each block to `take` until it answers false or the body ends.
  static void readHTML(std::string_view html, const std::function<bool(const Block&)>& take);
  // `text` with its character references (&amp; &lt; &#39; &#x2F; ...) made characters; an
  // unknown or unfinished one stays as written.
  static std::string decodeEntities(std::string_view text);

  // A line of the laid-out body: a text in its rectangle, or a hairline (empty text).
  struct Line {
    std::string text;
    Rect rect;
    double size = 15;
    bool bold = false;
  };
  // The whole body laid out `width` wide, from its top (0) down.
  static std::vector<Line> layout(const std::string& body, bool html, double width);
  // How tall the laid-out body is.
  static double height(const std::vector<Line>& lines);
  // The lines with the body's top left at `origin`, as far as they lie in `shown`.
  static void draw(Canvas& canvas, const std::vector<Line>& lines, Point origin, const Rect& shown,
                   const Color& ink, const Color& rule);
};

}  // namespace ui
