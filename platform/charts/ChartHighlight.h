// Which entry a chart highlights: its part (a combined chart's bar or line data, else 0), data set
// and entry index, its values, and the point in the chart's bounds where a marker points.
// Value type; main thread only.
#pragma once
#include "platform/graphics/Geometry.h"

namespace charts {

struct ChartHighlight {
  double x = 0, y = 0;
  int dataIndex = 0;
  int dataSetIndex = 0;
  int entryIndex = 0;
  ui::Point drawPoint;

  // The same entry; the drawing point follows from it.
  bool sameEntry(const ChartHighlight& o) const {
    return dataIndex == o.dataIndex && dataSetIndex == o.dataSetIndex && entryIndex == o.entryIndex;
  }
};

}  // namespace charts
