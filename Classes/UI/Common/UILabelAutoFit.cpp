/*
 * Measures the text in the label's own font, so text and font must be set first.
 */
#include "Classes/UI/Common/UILabelAutoFit.h"

void resizeToFitWithAlignment(ui::Label& label, int alignment) {
  double w = label.font.widthOfText(label.text);
  ui::Rect f = label.frame();
  // With x 10, width 100 and text 60 wide, alignment 2 gives x 50, and the right edge stays at
  // 110.
  double x = alignment == 2 ? f.x() + f.width() - w : f.x();
  label.setFrame(ui::Rect(x, f.y(), w, f.height()));
}
