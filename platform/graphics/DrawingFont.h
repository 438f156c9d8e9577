// The one description of the face text is drawn in, shared by the text painter and the program
// that measures that face for the layout's width table (scripts/fontmetrics), so layout and
// drawing cannot drift apart. Constants only.
#pragma once

namespace ui::drawingfont {

// The installed sans-serif families in order of preference; fontconfig falls back to the later
// ones per character (other scripts, symbols).
inline constexpr const char* kFamilies = "DejaVu Sans,Noto Sans,sans-serif";

// The weights the width table holds (a "Medium" name draws the regular face: the families have
// no medium cut), selected by the screens' font names.
enum class Weight { Regular, Bold, Light };
inline constexpr int kWeightCount = 3;

}  // namespace ui::drawingfont
