// The text callbacks of a chart: a value formatter writes the value drawn at an entry, an axis
// formatter writes the label at one axis value. Plain std::function values, so a screen can keep
// one (a marker keeps the x axis's) and call it itself. The helpers build the usual ones.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace charts {

class ChartEntry;
class ChartAxis;

// The value to write (a percentage for a pie in percent mode) and the entry it belongs to.
using ValueFormatter = std::function<std::string(double value, const ChartEntry& entry)>;
// The axis value to label and the axis asking.
using AxisValueFormatter = std::function<std::string(double value, const ChartAxis& axis)>;

// Labels by slot: the value rounded to the nearest whole number picks the label; a value with no
// label gives an empty text.
AxisValueFormatter indexAxisValueFormatter(std::vector<std::string> labels);
// A plain number with at most `maxFractionDigits` fraction digits, trailing zeros dropped.
AxisValueFormatter numberAxisValueFormatter(int maxFractionDigits);
// Adapts a number-to-text function (a number formatter's) to a value formatter.
ValueFormatter numberValueFormatter(std::function<std::string(double)> format);
// What a chart writes when the screen sets nothing: one fraction digit.
std::string defaultValueText(double value);

}  // namespace charts
