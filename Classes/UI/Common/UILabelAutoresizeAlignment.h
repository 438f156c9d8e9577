// Narrowing a label to its text up to a maximum width while keeping one edge. Main thread.
#pragma once
#include "platform/uikit/Label.h"

// Nothing when the text is as wide as the label. Otherwise the new width is min(text width,
// maxWidth); style 0 moves the centre right by half the new width, any other style by half the
// lost width (so the right edge stays); the height is kept.
void alignWithStyle(ui::Label& label, int style, double maxWidth);
