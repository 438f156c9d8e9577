// A drawing context over a new bitmap of a given size in points and a scale (pixels per point),
// backed by Cairo: paths, rounded rectangles, arcs, fills and strokes, linear gradients, clipping
// (to paths and to image masks), transparency layers, blend modes, images (stretched by their cap
// insets) and text (in the real face, at the size and cut the Font metric model decides).
// Coordinates are points, origin at the top left.
// One canvas belongs to one thread at a time.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Ref.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

namespace ui {

enum class BlendMode {
  Normal,
  Multiply,
  Screen,
  Overlay,
  ColorBurn,
  Clear,
  Copy,
  SourceIn,
  SourceOut,
  SourceAtop,
  DestinationOver,
  DestinationIn,
  DestinationOut,
  DestinationAtop,
};

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

// How a text too long for its room is cut: at a word or a character onto the next line (a line
// of its own: cut at the room's side), at the room's side, or with "…" for its head, its tail or
// its middle.
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

// Which corners a rounded rectangle rounds (bit set).
enum RectCorner : unsigned {
  kCornerTopLeft = 1,
  kCornerTopRight = 2,
  kCornerBottomLeft = 4,
  kCornerBottomRight = 8,
  kCornerAll = 15,
};

// A line of text as a canvas drew it: the text as drawn (cut, with its "…") and the width the
// whole text would take, the room it was given and the part of the canvas its clip left (both in the canvas's points, wherever the
// canvas had been moved to), its font, alignment and colour, and who drew it (see Owner).
struct CanvasText {
  std::string text;
  Rect room;
  Font font;
  TextAlignment alignment = TextAlignment::Left;
  Color color;
  Rect clip;
  const void* owner = nullptr;
  double wantedWidth = 0;  // how wide the whole text asked to be drawn is
};

// While one lives, every canvas of this thread notes the lines of text it draws: what a check
// of a picture reads to find its texts as they were drawn. They nest.
class CanvasTextLog {
 public:
  CanvasTextLog();
  ~CanvasTextLog();
  CanvasTextLog(const CanvasTextLog&) = delete;
  CanvasTextLog& operator=(const CanvasTextLog&) = delete;
  const std::vector<CanvasText>& texts() const { return texts_; }

  // While one lives, the texts this thread draws are noted as drawn by `owner` (a view drawing
  // itself); they nest.
  class Owner {
   public:
    explicit Owner(const void* owner);
    ~Owner();
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

   private:
    const void* outer_;
  };

 private:
  friend class Canvas;
  std::vector<CanvasText> texts_;
  CanvasTextLog* outer_;
};

class Canvas {
 public:
  Canvas(Size size, double scale, bool opaque = false);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  Size size() const { return size_; }
  double scale() const { return scale_; }
  // The pixels a canvas has across `points` at `scale` (at least one).
  static int pixelsFor(double points, double scale);
  // The drawn bitmap; closes any open layers and masks first. The canvas stays usable.
  Ref<Image> makeImage();
  // The same, handing the canvas's own pixels over instead of copying them: the canvas's last
  // act (it is only destroyed afterwards).
  Ref<Image> takeImage();
  // One pixel of what is drawn so far, at a point of the canvas (layers closed as by makeImage):
  // reading a few needs no copy of the whole bitmap.
  RGBA8 pixelAtPoint(double x, double y);

  void save();
  void restore();
  void translate(double dx, double dy);
  void scaleBy(double sx, double sy);

  void setFillColor(const Color& c) { fill_ = c; }
  void setStrokeColor(const Color& c) { stroke_ = c; }
  void setLineWidth(double w);
  void setAlpha(double a) { alpha_ = a; }
  void setBlendMode(BlendMode mode);
  // Shadows are accepted and ignored: nothing measures them.
  void setShadow(Size, double, const Color&) {}

  // Paths (the current path is consumed by fill, stroke and clip).
  void beginPath();
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  // Angles in radians; clockwise in screen terms (y down) when `clockwise`.
  void addArc(double cx, double cy, double r, double start, double end, bool clockwise);
  void addRect(const Rect& r);
  void addEllipse(const Rect& r);
  void addRoundedRect(const Rect& r, double radius, unsigned corners = kCornerAll);
  void closePath();
  void fillPath(bool evenOdd = false);
  void strokePath();

  void fillRect(const Rect& r);
  void strokeRect(const Rect& r);
  void clearRect(const Rect& r);

  void clip(bool evenOdd = false);
  void clipToRect(const Rect& r);
  // Everything drawn until the matching restore() shows only where the image (stretched over
  // the rectangle) is opaque.
  void clipToMask(const Rect& r, const Image& mask);

  void beginTransparencyLayer();
  void endTransparencyLayer();

  // Draws the image over the rectangle with the current blend mode and alpha; an image with cap
  // insets is stretched in nine parts (corners kept, edges and middle stretched).
  void drawImage(const Image& image, const Rect& r);
  // Fills the current clip with a linear gradient; colours are spread evenly when `locations` is
  // empty. The gradient extends past its ends.
  void drawLinearGradient(const std::vector<Color>& colors, const std::vector<double>& locations,
                          Point start, Point end);
  // One line of text in the rectangle at the font's size, vertically centred; a text wider than
  // the rectangle is cut as `mode` says (with "…" unless it clips or wraps: then at the sides).
  void drawText(const std::string& text, const Rect& r, const Font& font, const Color& color,
                TextAlignment alignment = TextAlignment::Left,
                LineBreakMode mode = LineBreakMode::TruncateTail);

 private:
  struct Impl;
  void setSource(const Color& c);
  void drawImagePart(const Image& image, const Rect& srcPx, const Rect& dst);
  void closeFrame();
  // Ends open layers and masks and flushes the surface, so its bytes are what was drawn.
  void closeAll();

  std::unique_ptr<Impl> impl_;
  Size size_;
  double scale_;
  Color fill_ = Color::blackColor();
  Color stroke_ = Color::blackColor();
  double alpha_ = 1;
};

}  // namespace ui
