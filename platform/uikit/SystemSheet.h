// The system's sheets in front of the application while one is on show: the mail composer (and
// the question its Cancel asks about the draft), the post composer, a file's options menu and the browser an outside address opens in (the
// address and a way back to the application; nothing is fetched). Each says where it is drawn and
// where its buttons are, so the renderer draws them, the touch path presses them by point and the
// text dump lists them, all from the same rectangles. A touch on a sheet that meets none of its
// buttons does nothing, except a touch beside the options menu, which closes it as the phone
// does; a drag or the wheel over the mail sheet's message scrolls its body. Made afresh for each picture or touch. Main thread only.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace ui {

class Canvas;

class SystemSheet {
 public:
  // Draft: the question the mail sheet's Cancel asks (delete the draft, save it, or go on).
  enum class Kind { Mail, Post, Share, Web, Draft };
  struct Button {
    std::string title;
    Rect rect;
    std::function<bool()> press;
    bool bold = false;
    bool destructive = false;  // drawn red
  };

  Kind kind = Kind::Mail;
  Rect panel;  // the sheet's own surface
  std::vector<Button> buttons;
  // What a touch beside the panel does; none: nothing.
  std::function<bool()> outside;
  // Where a drag or the wheel moves what the sheet shows (empty: nowhere), and the move: `dy`
  // points further down (up when negative); false when it is at that end already.
  Rect scrollArea;
  std::function<bool(double dy)> scroll;

  // The sheets on show over a screen of `bounds` under a status bar `statusBar` points tall, in
  // the order they are drawn (the last lies on top and takes the touches).
  static std::vector<SystemSheet> onShow(Rect bounds, double statusBar);
  static bool anyOnShow();

  void draw(Canvas& canvas, Rect bounds) const;
  // The button under a point of the screen, if any.
  const Button* buttonAt(Point p) const;
};

}  // namespace ui
