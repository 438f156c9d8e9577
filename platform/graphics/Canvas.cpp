/*
 * Draws shapes, images, gradients and text with Cairo into a bitmap the canvas owns, then hands
 * the pixels over as an image. Coordinates are points; the constructor scales Cairo's space once,
 * so drawing code need not know the pixel density. State lives in two stacks that must move
 * together: Cairo's own, and a list of frames holding the blend mode, alpha, colours and pending
 * masks that Cairo does not keep for us. Masks and transparency layers redirect drawing into
 * offscreen groups, which reach the bitmap when their frame ends. Reading pixels or producing an
 * image therefore first closes every open frame.
 */
#include "platform/graphics/Canvas.h"

#include "platform/graphics/TextDrawing.h"
#include "platform/graphics/TextFit.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include "platform/graphics/DrawingLibraries.h"  // last: it renames the calls

namespace ui {

namespace {

// In these operators the source is what is being drawn and the destination is what the canvas
// already holds. Cairo's IN, OUT, DEST_IN and DEST_ATOP also affect the area outside the drawn
// shape, up to the clip, so set a clip before using them.
cairo_operator_t toCairo(BlendMode m) {
  switch (m) {
    case BlendMode::Normal:
      return CAIRO_OPERATOR_OVER;
    case BlendMode::Multiply:
      return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::Screen:
      return CAIRO_OPERATOR_SCREEN;
    case BlendMode::Overlay:
      return CAIRO_OPERATOR_OVERLAY;
    case BlendMode::ColorBurn:
      return CAIRO_OPERATOR_COLOR_BURN;
    case BlendMode::Clear:
      return CAIRO_OPERATOR_CLEAR;
    case BlendMode::Copy:
      return CAIRO_OPERATOR_SOURCE;
    case BlendMode::SourceIn:
      return CAIRO_OPERATOR_IN;
    case BlendMode::SourceOut:
      return CAIRO_OPERATOR_OUT;
    case BlendMode::SourceAtop:
      return CAIRO_OPERATOR_ATOP;
    case BlendMode::DestinationOver:
      return CAIRO_OPERATOR_DEST_OVER;
    case BlendMode::DestinationIn:
      return CAIRO_OPERATOR_DEST_IN;
    case BlendMode::DestinationOut:
      return CAIRO_OPERATOR_DEST_OUT;
    case BlendMode::DestinationAtop:
      return CAIRO_OPERATOR_DEST_ATOP;
  }
  // Reached only by a value outside the enumerators above. Leaving out a default case lets
  // compilers warn when a new mode is not mapped.
  return CAIRO_OPERATOR_OVER;
}

// A Cairo surface reading an image's pixels in place (the image is immutable).
cairo_surface_t* surfaceFor(const Image& img) {
  // Cairo neither copies nor frees these pixels, so the image must outlive every use of the
  // surface. The const_cast is acceptable only while the surface serves as a source and is never
  // drawn to.
  return cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(img.pixels().data())),
      CAIRO_FORMAT_ARGB32, img.pixelWidth(), img.pixelHeight(), img.pixelWidth() * 4);
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

}  // namespace

// The surface points into the pixels vector, so the vector must not be resized or moved while the
// surface exists.
struct Canvas::Impl {
  std::vector<uint32_t> pixels;  // the surface's memory, rows without padding
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  struct Mask {
    Rect rect;
    std::vector<uint32_t> pixels;  // a private copy: the caller's image may go first
    int w, h;
  };
  // What save() records and restore() puts back, plus the masks opened since. A frame marked as a
  // layer also owns a Cairo group and has to be ended by endTransparencyLayer().
  struct Frame {
    bool layer = false;
    std::vector<Mask> masks;
    BlendMode mode = BlendMode::Normal;
    double alpha = 1;
    Color fill, stroke;
  };
  // The base frame is never popped, so frames.back() is valid even without a save() and can hold
  // masks set at the top level.
  std::vector<Frame> frames{Frame{}};
  BlendMode mode = BlendMode::Normal;
};

// Rounds up so that a partly covered pixel still gets room: 10.25 points at scale 2 is 20.5,
// giving 21 pixels. The small subtraction absorbs floating-point noise, so 20.0000000001 stays 20.
// Zero or negative sizes give 1.
int Canvas::pixelsFor(double points, double scale) {
  return std::max(1, int(std::ceil(points * scale - 1e-9)));
}

// A scale of zero or less becomes 1. The bitmap starts fully transparent, and an opaque canvas is
// then painted black.
Canvas::Canvas(Size size, double scale, bool opaque)
    : impl_(std::make_unique<Impl>()), size_(size), scale_(scale > 0 ? scale : 1) {
  int w = pixelsFor(size.width, scale_);
  int h = pixelsFor(size.height, scale_);
  // Rows of 32-bit pixels need no padding, so the bitmap can become an image without a copy.
  impl_->pixels.assign(size_t(w) * h, 0);
  impl_->surface =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(impl_->pixels.data()),
                                          CAIRO_FORMAT_ARGB32, w, h, w * 4);
  impl_->cr = cairo_create(impl_->surface);
  cairo_scale(impl_->cr, scale_, scale_);
  if (opaque) {
    cairo_set_source_rgb(impl_->cr, 0, 0, 0);
    cairo_paint(impl_->cr);
  }
}

// Runs before impl_ is released, so Cairo lets go of the pixel memory while it still exists. Both
// pointers are null after takeImage().
Canvas::~Canvas() {
  if (impl_->cr) cairo_destroy(impl_->cr);
  if (impl_->surface) cairo_surface_destroy(impl_->surface);
}

// Applies the top frame's pending masks to what was drawn since each was set. It must run before
// the matching cairo_restore or layer pop, because the mask groups are nested inside those.
void Canvas::closeFrame() {
  cairo_t* cr = impl_->cr;
  Impl::Frame& f = impl_->frames.back();
  // Groups nest, so the mask set last is the innermost and has to be popped first; its masked
  // result lands in the group of the mask before it.
  for (auto it = f.masks.rbegin(); it != f.masks.rend(); ++it) {
    cairo_pop_group_to_source(cr);
    cairo_surface_t* ms =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(it->pixels.data()),
                                            CAIRO_FORMAT_ARGB32, it->w, it->h, it->w * 4);
    cairo_pattern_t* mp = cairo_pattern_create_for_surface(ms);
    cairo_matrix_t m;
    // A pattern matrix maps user space to mask pixels: move the rectangle's origin to zero, then
    // scale. For a rectangle at x 20, 50 wide, with a 100-pixel mask, user x 45 becomes 25 and
    // then pixel 50. The 1e-9 floor avoids dividing by zero. Popping the group has brought back
    // the transform in force when the mask was set, so the rectangle still means the same place.
    cairo_matrix_init_translate(&m, -it->rect.x(), -it->rect.y());
    cairo_matrix_t sc;
    cairo_matrix_init_scale(&sc, it->w / std::max(it->rect.width(), 1e-9),
                            it->h / std::max(it->rect.height(), 1e-9));
    cairo_matrix_multiply(&m, &m, &sc);
    cairo_pattern_set_matrix(mp, &m);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Paints the popped group through the mask's alpha. Beyond the mask's edges the pattern is
    // transparent, so nothing drawn outside the rectangle survives.
    cairo_mask(cr, mp);
    cairo_restore(cr);
    cairo_pattern_destroy(mp);
    cairo_surface_destroy(ms);
  }
  f.masks.clear();
}

// Each pass pops exactly one frame, since the layer flag picks the call that will accept it; the
// wrong call would return without popping and the loop would never end. The flush makes Cairo
// finish writing before the memory is read directly.
void Canvas::closeAll() {
  while (impl_->frames.size() > 1) {
    if (impl_->frames.back().layer) {
      endTransparencyLayer();
    } else {
      restore();
    }
  }
  closeFrame();
  cairo_surface_flush(impl_->surface);
}

// Closes all open frames, so a call in the middle of drawing drops saved states and later
// restore() calls find nothing to undo. At scale 2, the point 10.5 reads pixel 21. Past the right
// or bottom edge the result is a default RGBA8.
RGBA8 Canvas::pixelAtPoint(double x, double y) {
  closeAll();
  const int px = int(x * scale_), py = int(y * scale_);
  if (px < 0 || py < 0 || px >= cairo_image_surface_get_width(impl_->surface) ||
      py >= cairo_image_surface_get_height(impl_->surface))
    return {};
  const unsigned char* row = cairo_image_surface_get_data(impl_->surface) +
                             size_t(py) * cairo_image_surface_get_stride(impl_->surface);
  uint32_t argb;
  std::memcpy(&argb, row + size_t(px) * 4, 4);
  return Image::fromPremultiplied(argb);
}

// Ends the canvas: the pixels move into the image without a copy, and no drawing or reading may
// follow. The size is read first and the surface destroyed before the move, because it points into
// that memory.
Ref<Image> Canvas::takeImage() {
  closeAll();
  const int w = cairo_image_surface_get_width(impl_->surface);
  const int h = cairo_image_surface_get_height(impl_->surface);
  cairo_destroy(impl_->cr);
  cairo_surface_destroy(impl_->surface);
  impl_->cr = nullptr;
  impl_->surface = nullptr;
  return std::make_shared<Image>(w, h, scale_, std::move(impl_->pixels));
}

// Copies the pixels, so the canvas can be drawn on afterwards, though its open frames have been
// closed. Copying by rows honours whatever stride the surface reports.
Ref<Image> Canvas::makeImage() {
  closeAll();
  int w = cairo_image_surface_get_width(impl_->surface);
  int h = cairo_image_surface_get_height(impl_->surface);
  int stride = cairo_image_surface_get_stride(impl_->surface);
  std::vector<uint32_t> px(size_t(w) * h);
  const unsigned char* data = cairo_image_surface_get_data(impl_->surface);
  for (int y = 0; y < h; ++y)
    std::memcpy(px.data() + size_t(y) * w, data + size_t(y) * stride, size_t(w) * 4);
  return std::make_shared<Image>(w, h, scale_, std::move(px));
}

// Cairo saves its transform, clip, line width and operator; the frame saves the values kept
// outside Cairo.
void Canvas::save() {
  cairo_save(impl_->cr);
  Impl::Frame f;
  f.mode = impl_->mode;
  f.alpha = alpha_;
  f.fill = fill_;
  f.stroke = stroke_;
  impl_->frames.push_back(std::move(f));
}

void Canvas::restore() {
  // An unmatched call does nothing, and a plain restore cannot end a transparency layer, which
  // would leave its group unpopped.
  if (impl_->frames.size() <= 1 || impl_->frames.back().layer) return;
  closeFrame();
  Impl::Frame f = std::move(impl_->frames.back());
  impl_->frames.pop_back();
  cairo_restore(impl_->cr);
  impl_->mode = f.mode;
  alpha_ = f.alpha;
  fill_ = f.fill;
  stroke_ = f.stroke;
}

void Canvas::translate(double dx, double dy) { cairo_translate(impl_->cr, dx, dy); }
void Canvas::scaleBy(double sx, double sy) { cairo_scale(impl_->cr, sx, sy); }
void Canvas::setLineWidth(double w) { cairo_set_line_width(impl_->cr, w); }

// The mode is kept beside Cairo's operator because clipToMask() needs it again for the group it
// opens.
void Canvas::setBlendMode(BlendMode mode) {
  impl_->mode = mode;
  cairo_set_operator(impl_->cr, toCairo(mode));
}

// Called at the moment of painting, so a fill or stroke uses the colour and alpha set by then, not
// those in force when the path was built.
void Canvas::setSource(const Color& c) {
  cairo_t* cr = impl_->cr;
  if (c.space() == Color::Space::Pattern) {
    const auto& img = c.patternImage();
    if (!img) {
      // A pattern colour without an image paints with a transparent source.
      cairo_set_source_rgba(cr, 0, 0, 0, 0);
      return;
    }
    cairo_surface_t* s = surfaceFor(*img);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t m;
    // Maps points to image pixels, so a 40-pixel tile at scale 2 repeats every 20 points.
    cairo_matrix_init_scale(&m, img->scale(), img->scale());
    cairo_pattern_set_matrix(p, &m);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, and the pattern one to the surface, so
    // releasing ours here is correct. The image's pixels are still only borrowed.
    cairo_pattern_destroy(p);
    cairo_surface_destroy(s);
    return;
  }
  double r, g, b, a;
  c.getRed(&r, &g, &b, &a);
  // The colour's alpha and the canvas alpha multiply: 0.5 and 0.5 paint at 0.25.
  cairo_set_source_rgba(cr, clamp01(r), clamp01(g), clamp01(b), clamp01(a) * clamp01(alpha_));
}

void Canvas::beginPath() { cairo_new_path(impl_->cr); }
void Canvas::moveTo(double x, double y) { cairo_move_to(impl_->cr, x, y); }
void Canvas::lineTo(double x, double y) { cairo_line_to(impl_->cr, x, y); }

void Canvas::addArc(double cx, double cy, double r, double start, double end, bool clockwise) {
  // With y pointing down, increasing angles turn clockwise on screen.
  if (clockwise) {
    // From 0 to π/2 this draws the lower right quarter; the other branch covers the remaining
    // three quarters between the same two points.
    cairo_arc(impl_->cr, cx, cy, r, start, end);
  } else {
    cairo_arc_negative(impl_->cr, cx, cy, r, start, end);
  }
}

void Canvas::addRect(const Rect& r) {
  cairo_rectangle(impl_->cr, r.x(), r.y(), r.width(), r.height());
}

// Adds a unit circle under a temporary transform. Cairo stores path points already transformed, so
// the shape survives the restore, and a later stroke keeps an even line width. An empty rectangle
// is skipped because a zero scale would put the context into an error state.
void Canvas::addEllipse(const Rect& r) {
  cairo_t* cr = impl_->cr;
  if (r.isEmpty()) return;
  cairo_save(cr);
  cairo_translate(cr, r.midX(), r.midY());
  cairo_scale(cr, r.width() / 2, r.height() / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void Canvas::addRoundedRect(const Rect& r, double radius, unsigned corners) {
  cairo_t* cr = impl_->cr;
  // The radius is limited to half the shorter side so that neighbouring arcs cannot overlap: 15 on
  // a 100 by 20 rectangle becomes 10. A negative radius becomes 0.
  double rad = std::max(0.0, std::min({radius, r.width() / 2, r.height() / 2}));
  // A corner not asked for gets radius 0, so the straight edges run to the corner itself and its
  // arc is skipped.
  auto rr = [&](unsigned corner) { return (corners & corner) ? rad : 0.0; };
  double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
  cairo_new_sub_path(cr);
  double tl = rr(kCornerTopLeft), tr = rr(kCornerTopRight), br = rr(kCornerBottomRight),
         bl = rr(kCornerBottomLeft);
  cairo_move_to(cr, x0 + tl, y0);
  cairo_line_to(cr, x1 - tr, y0);
  if (tr > 0) cairo_arc(cr, x1 - tr, y0 + tr, tr, -M_PI / 2, 0);
  cairo_line_to(cr, x1, y1 - br);
  if (br > 0) cairo_arc(cr, x1 - br, y1 - br, br, 0, M_PI / 2);
  cairo_line_to(cr, x0 + bl, y1);
  if (bl > 0) cairo_arc(cr, x0 + bl, y1 - bl, bl, M_PI / 2, M_PI);
  cairo_line_to(cr, x0, y0 + tl);
  if (tl > 0) cairo_arc(cr, x0 + tl, y0 + tl, tl, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void Canvas::closePath() { cairo_close_path(impl_->cr); }

void Canvas::fillPath(bool evenOdd) {
  cairo_t* cr = impl_->cr;
  cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  setSource(fill_);
  // Filling consumes the path, so stroking the same outline requires building it again.
  cairo_fill(cr);
}

void Canvas::strokePath() {
  setSource(stroke_);
  cairo_stroke(impl_->cr);
}

void Canvas::fillRect(const Rect& r) {
  beginPath();
  addRect(r);
  fillPath();
}

void Canvas::strokeRect(const Rect& r) {
  beginPath();
  addRect(r);
  strokePath();
}

// The clear operator is set inside a save and restore, so Cairo's operator still agrees with the
// recorded blend mode afterwards.
void Canvas::clearRect(const Rect& r) {
  cairo_t* cr = impl_->cr;
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
  cairo_fill(cr);
  cairo_restore(cr);
}

// Intersects with the clip already in force and consumes the path. A clip can only shrink; bracket
// it with save() and restore() to get the wider one back.
void Canvas::clip(bool evenOdd) {
  cairo_set_fill_rule(impl_->cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  cairo_clip(impl_->cr);
}

void Canvas::clipToRect(const Rect& r) {
  beginPath();
  addRect(r);
  clip();
}

// Nothing is masked yet: drawing from here on goes to an offscreen group, and closeFrame() applies
// the mask when the current frame ends. Without a save() around it, the mask stays in force until
// the canvas is read or turned into an image.
void Canvas::clipToMask(const Rect& r, const Image& mask) {
  cairo_push_group(impl_->cr);
  cairo_set_operator(impl_->cr, toCairo(impl_->mode));
  impl_->frames.back().masks.push_back(
      Impl::Mask{r, mask.pixels(), mask.pixelWidth(), mask.pixelHeight()});
}

// Collects the drawing that follows so that it is blended as one picture, with the mode and alpha
// in force at this call. save() comes first, so the group lies inside the saved state.
void Canvas::beginTransparencyLayer() {
  save();
  impl_->frames.back().layer = true;
  cairo_push_group(impl_->cr);
  cairo_set_operator(impl_->cr, CAIRO_OPERATOR_OVER);
}

void Canvas::endTransparencyLayer() {
  // Ignored unless the top frame is a layer, so plain saves made inside the layer must be restored
  // first.
  if (impl_->frames.size() <= 1 || !impl_->frames.back().layer) return;
  // Masks set inside the layer opened groups within its own, so they must be popped before it.
  closeFrame();
  cairo_pop_group_to_source(impl_->cr);
  Impl::Frame f = std::move(impl_->frames.back());
  impl_->frames.pop_back();
  // The layer is painted with the recorded mode and alpha before cairo_restore brings back the
  // outer operator.
  cairo_set_operator(impl_->cr, toCairo(f.mode));
  cairo_paint_with_alpha(impl_->cr, clamp01(f.alpha));
  cairo_restore(impl_->cr);
  impl_->mode = f.mode;
  alpha_ = f.alpha;
  fill_ = f.fill;
  stroke_ = f.stroke;
}

// src is in image pixels and dst in user space. The clip is needed because the paint below would
// otherwise cover everything, and the empty check also prevents division by zero.
void Canvas::drawImagePart(const Image& image, const Rect& src, const Rect& dst) {
  if (src.isEmpty() || dst.isEmpty()) return;
  cairo_t* cr = impl_->cr;
  cairo_save(cr);
  cairo_rectangle(cr, dst.x(), dst.y(), dst.width(), dst.height());
  cairo_clip(cr);
  cairo_translate(cr, dst.x(), dst.y());
  cairo_scale(cr, dst.width() / src.width(), dst.height() / src.height());
  cairo_surface_t* s = surfaceFor(image);
  cairo_set_source_surface(cr, s, -src.x(), -src.y());
  // Repeats the border pixels outward, so that smoothing at the image's edge does not blend with
  // transparency.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint_with_alpha(cr, clamp01(alpha_));
  cairo_surface_destroy(s);
  cairo_restore(cr);
}

void Canvas::drawImage(const Image& image, const Rect& r) {
  const EdgeInsets& c = image.capInsets();
  double sc = image.scale();
  Size is = image.size();
  // At natural size no part would be stretched, so one draw gives the same picture as nine.
  if (c == EdgeInsets{} || r.size == is) {
    drawImagePart(image, Rect(0, 0, image.pixelWidth(), image.pixelHeight()), r);
    return;
  }
  // Nine parts: columns and rows of the source (points) and of the destination.
  double sx[4] = {0, c.left, is.width - c.right, is.width};
  double sy[4] = {0, c.top, is.height - c.bottom, is.height};
  // Corners keep their size and the middle takes the rest. A 30-point image with side insets of
  // 10, drawn 100 wide from x 0, has source edges 0, 10, 20, 30 and destination edges 0, 10, 90,
  // 100, so the middle 10 points stretch to 80.
  double dx[4] = {r.minX(), r.minX() + c.left, r.maxX() - c.right, r.maxX()};
  double dy[4] = {r.minY(), r.minY() + c.top, r.maxY() - c.bottom, r.maxY()};
  // The parts meet on whole device pixels: two parts that each cover part of one pixel leave it
  // lighter than either, a seam across a stretched button.
  auto snap = [cr = impl_->cr](double& x, double& y) {
    cairo_user_to_device(cr, &x, &y);
    x = std::round(x);
    y = std::round(y);
    cairo_device_to_user(cr, &x, &y);
  };
  // Only the inner edges are snapped; the outer ones stay exactly on the requested rectangle.
  for (int k = 1; k < 3; ++k) snap(dx[k], dy[k]);
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      Rect src(sx[i] * sc, sy[j] * sc, (sx[i + 1] - sx[i]) * sc, (sy[j + 1] - sy[j]) * sc);
      Rect dst(dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]);
      drawImagePart(image, src, dst);
    }
  }
}

void Canvas::drawLinearGradient(const std::vector<Color>& colors,
                                const std::vector<double>& locations, Point start, Point end) {
  if (colors.empty()) return;
  cairo_t* cr = impl_->cr;
  cairo_pattern_t* p = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
  for (size_t i = 0; i < colors.size(); ++i) {
    // Colours without a given location are spread evenly by index: three colours and no locations
    // give 0, 0.5 and 1.
    double loc = i < locations.size() ? locations[i]
                 : colors.size() == 1 ? 0.0
                                      : double(i) / double(colors.size() - 1);
    double r = 0, g = 0, b = 0, a = 1;
    colors[i].getRed(&r, &g, &b, &a);
    cairo_pattern_add_color_stop_rgba(p, loc, clamp01(r), clamp01(g), clamp01(b),
                                      clamp01(a) * clamp01(alpha_));
  }
  cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
  cairo_set_source(cr, p);
  // Fills the whole current clip, with the end colours continuing past both points, so callers
  // clip to the shape first.
  cairo_paint(cr);
  cairo_pattern_destroy(p);
}

// Text is painted in the real face at its font's size, cut where the metric model finds it
// wider than its room (see TextFit), so what is drawn is what layout and checks measure.
namespace {
// The innermost log on this thread; text drawn on another thread is not recorded here.
thread_local CanvasTextLog* textLog = nullptr;
thread_local const void* textOwner = nullptr;
}  // namespace

// Logs nest by remembering the one they replace, and the outer log receives nothing meanwhile.
// They must be destroyed in reverse order on the thread that made them. Owner works the same way
// for the tag stored with each text.
CanvasTextLog::CanvasTextLog() : outer_(textLog) { textLog = this; }
CanvasTextLog::~CanvasTextLog() { textLog = outer_; }

CanvasTextLog::Owner::Owner(const void* owner) : outer_(textOwner) { textOwner = owner; }
CanvasTextLog::Owner::~Owner() { textOwner = outer_; }

void Canvas::drawText(const std::string& text, const Rect& r, const Font& font, const Color& color,
                      TextAlignment alignment, LineBreakMode mode) {
  const bool truncates = mode == LineBreakMode::TruncateHead ||
                         mode == LineBreakMode::TruncateTail ||
                         mode == LineBreakMode::TruncateMiddle;
  const std::string shown = truncates ? truncatedToWidth(text, font, r.width(), mode) : text;
  if (textLog && !shown.empty()) {
    // Converts through the current transform to canvas points, so entries are comparable whatever
    // was translated or scaled. At scale 2, after translating by 5, x 10 is device 30 and is
    // logged as 15. Taking the minimum and absolute value keeps sizes positive under a flipped
    // axis.
    auto toPoints = [&](double x0, double y0, double x1, double y1) {
      cairo_user_to_device(impl_->cr, &x0, &y0);
      cairo_user_to_device(impl_->cr, &x1, &y1);
      return Rect(std::min(x0, x1) / scale_, std::min(y0, y1) / scale_,
                  std::abs(x1 - x0) / scale_, std::abs(y1 - y0) / scale_);
    };
    double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    cairo_clip_extents(impl_->cr, &cx0, &cy0, &cx1, &cy1);
    // A text its drawer ended with "…" was cut on purpose: it asks for the room it is drawn in,
    // however much further the cut had to go. Any other text asks for its whole width.
    const bool cutOnPurpose = text.ends_with("\u2026");
    textLog->texts_.push_back(CanvasText{shown, toPoints(r.minX(), r.minY(), r.maxX(), r.maxY()),
                                         font, alignment, color, toPoints(cx0, cy0, cx1, cy1),
                                         textOwner, font.widthOfText(cutOnPurpose ? shown : text)});
  }
  setSource(color);
  drawTextWithRealFont(impl_->cr, shown, r, font, alignment, truncates);
}

}  // namespace ui
