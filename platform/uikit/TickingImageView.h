// An image view whose picture counts the time (a running timer): the picture and the words a
// reader of the screen gets are made for the current second whenever it is drawn at a new one.
// Whoever shows the pictures learns from drawCount() whether a picture showed one, and then
// draws it again each second while it stays on show. Main thread only.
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
  TickingImageView(Picture picture, Words words);
  std::string kind() const override { return "TickingImageView"; }

  // Makes the picture and the words for the second `now` falls in, unless they are for it.
  void refresh(Date now);
  void drawRect(Canvas& canvas, Rect rect) override;

  // How many times views of this kind were drawn in this process.
  static unsigned long drawCount();

 private:
  Picture picture_;
  Words words_;
  long long second_ = 0;
  bool made_ = false;
};

}  // namespace ui
