// Fitting a label's width to its text on one line. Main thread.
#pragma once
#include "platform/uikit/Label.h"

// The frame gets the text's width; x stays, except for alignment 2 (right), which keeps the right
// edge.
void resizeToFitWithAlignment(ui::Label& label, int alignment);
