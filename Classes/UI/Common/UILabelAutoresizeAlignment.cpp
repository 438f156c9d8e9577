/*
 * Resizes a label through its centre and bounds instead of its frame.
 */
#include "Classes/UI/Common/UILabelAutoresizeAlignment.h"

#include <algorithm>

void alignWithStyle(ui::Label& label, int style, double maxWidth) {
  double w = label.font.widthOfText(label.text);
  ui::Rect f = label.frame();
  if (w == f.width()) return;
  double n = std::min(w, maxWidth);
  ui::Point c = label.center();
  // For a non-zero style, a label from 0 to 100 with n 60 moves its centre from 50 to 70 and then
  // spans 40 to 100.
  c.x += style != 0 ? (f.width() - n) / 2 : n / 2;
  label.setCenter(c);
  label.setBounds(ui::Rect(0, 0, n, f.height()));
}
