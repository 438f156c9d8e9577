// An image view whose picture counts the time (a running timer): the picture and the words a
// reader of the screen gets are made for the current second whenever it is drawn at a new one.
// A timer's seconds turn at its start's fraction of a second, not at the wall clock's: the view
// is told that phase, and whoever shows the pictures learns from nextChange() when what it drew
// shows a new second, and draws it again then. Main thread only.
#pragma once
#include <functional>
#include <string>

#include "platform/foundation/Date.h"
#include "platform/uikit/ImageView.h"

namespace ui {

class TickingImageView : public ImageView {
 public:
  using Picture = std::function<Ref<Image>(Date now)>;
  using Words = std::function<std::string(Date now)>;
  // `phase`: the fraction of a second (0 to 1) past each whole second at which the count turns,
  // the fraction of the time it counts from.
  TickingImageView(Picture picture, Words words, double phase = 0);
  std::string kind() const override { return "TickingImageView"; }

  // Makes the picture and the words for the second `now` falls in, unless they are for it.
  void refresh(Date now);
  void drawRect(Canvas& canvas, Rect rect) override;

  // How many times views of this kind were drawn in this process.
  static unsigned long drawCount();
  // The earliest time (seconds since 1970) at which a view drawn since forgetNextChange() shows
  // a new second; infinity when none was drawn.
  static double nextChange();
  static void forgetNextChange();
  // The phase of a count from `reference`: its fraction of a second.
  static double phaseOf(Date reference);

 private:
  Picture picture_;
  Words words_;
  double phase_ = 0;
  long long second_ = 0;
  bool made_ = false;
};

}  // namespace ui
