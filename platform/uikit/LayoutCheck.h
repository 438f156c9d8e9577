// Looks at a screen as it has just been drawn and names what a person would see laid out wrong:
// a view whose drawing goes past an edge of the area its screen is drawn in (the screen's sides
// and bottom, the bars at its top), so that part of it is cut off, or a text (the bars' titles
// and back buttons too) standing closer than 2 points to the screen's side ("edge"); a view drawing past its
// own frame ("spill", read from its pixels drawn alone); a screen's view reaching under the tab
// bar that the screen is kept above ("tabbar"); a text cut by its frame, an ancestor or the
// screen's edge ("clipped"); a text drawn smaller than its label allows, or shrunk where it does
// not shrink ("shrunk", read from the texts as drawn); two texts drawn over each other
// ("overlap"); an image drawn over a text ("image"); and a text, a navigation bar's title too,
// that does not stand out 3:1 from what lies under it ("contrast", read from the drawn pixels);
// a field being edited whose caret, or the text just before it, is out of sight ("caret"); a text
// view with a line cut or lines out of reach ("clipped"); a list whose last row stays under the
// home indicator or the tab bar even scrolled to its end ("unreachable").
// While the lock screen or the home screen stands in front of the application, only that is
// looked at.
// What a person does not see is left alone: views scrolled partly out of a scrolling view,
// views under an opaque view or an overlay drawn over them or under a dimming a view paints on
// purpose (View::dimmedRects, a hint's), the texts of a navigation bar under the bar of a screen
// presented over it, views that draw nothing (a field
// kept out of sight), empty texts, a text the label ends with its own "…". Main thread only.
#pragma once
#include <string>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace ui {

class Image;
class View;
struct CanvasText;
class Window;

struct LayoutFault {
  std::string kind;  // "edge", "spill", "tabbar", "clipped", "shrunk", "overlap", "image",
                     // "contrast", "caret" or "unreachable"
  std::string what;  // the view(s): class, frame on the screen, text, and the reason
  bool operator==(const LayoutFault&) const = default;
};

class LayoutCheck {
 public:
  // The faults of what the window shows; `shot` is its snapshot (ScreenRenderer::snapshot).
  static std::vector<LayoutFault> check(Window& window, const Image& shot);
  // The faults of a view drawn alone with its top left corner at the origin (an extension's
  // surface); `shot` is that drawing. No tab bar and no status bar lie over it.
  static std::vector<LayoutFault> checkView(View& view, const Image& shot);

  // The same for a picture drawn without views (a widget's), from the texts the canvas noted
  // while drawing it (CanvasTextLog): texts cut, overlapping or faint. No bars lie over it.
  static std::vector<LayoutFault> checkTexts(const std::vector<CanvasText>& texts,
                                             const Image& shot);

  // One "<kind>\t<what>" line per fault, or "no layout faults" (for the shell's check).
  static std::string describe(const std::vector<LayoutFault>& faults);
  // Whether ZENTREL_LAYOUT_FAULTS names a file to record faults in.
  static bool recording();
  // Appends "<png>\t<kind>\t<what>" lines to that file (nothing when it is unset).
  static void record(const std::string& png, const std::vector<LayoutFault>& faults);

  // The strongest contrast ratio (1 to 21) of a rectangle's pixels against its most common
  // colour, its background: how well what is drawn there stands out.
  static double strongestContrast(const Image& shot, Rect band);
};

}  // namespace ui
