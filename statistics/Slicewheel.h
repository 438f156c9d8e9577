// A self-drawn pie chart: one slice per value of its data source, starting at the top and turning
// clockwise, each with its share in percent and up to two lines of activity-type names, over a
// white disc. Every chart reloads when any pie view is laid out ("ReloadNotificaiton"); the chart
// itself starts no animation. The data source and delegate are weak. Main thread only.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/uikit/View.h"
#include "statistics/PieView.h"
#include "statistics/SliceLayer.h"

class Slicewheel : public ui::View {
 public:
  class DataSource {
   public:
    virtual ~DataSource() = default;
    virtual int numberOfSlicesInPieChart(Slicewheel& chart) = 0;
    virtual double valueForSliceAtIndex(Slicewheel& chart, int index) = 0;
    // Absent: the chart's own colour for the index.
    virtual std::optional<ui::Color> colorForSliceAtIndex(Slicewheel&, int) { return std::nullopt; }
    // Absent: the slice keeps the names it had.
    virtual std::optional<std::vector<std::string>> textArrayForSliceAtIndex(Slicewheel&, int) {
      return std::nullopt;
    }
  };
  // Kept for the owner; the chart calls nothing on it.
  class Delegate {
   public:
    virtual ~Delegate() = default;
  };

  explicit Slicewheel(ui::Rect frame);
  ~Slicewheel() override;
  std::string kind() const override { return "Slicewheel"; }

  std::weak_ptr<DataSource> dataSource;
  std::weak_ptr<Delegate> delegate;
  double startPieAngle;  // radians; the top
  double animationSpeed = 0.5;
  ui::Point pieCenter;  // in the pie view
  double pieRadius = 0;
  bool showLabel = true;
  ui::Font labelValueFont;
  std::optional<ui::Font> labelCategoryName1Font, labelCategoryName2Font;
  double labelRadius = 0;
  double selectedSliceStroke = 3;
  double selectedSliceOffsetRadius = 0;
  Ref<SliceLayer> borderSlice, patternSlice;

  bool showPercentage() const { return showPercentage_; }
  const Ref<PieView>& pieView() const { return pieView_; }
  // The slices after the last reload, in slice order.
  std::vector<Ref<SliceLayer>> sliceLayers() const;
  int selectedSliceIndex() const { return selectedSliceIndex_; }
  int reloadCount() const { return reloadCount_; }

  void reloadData();
  void setPieCenter(ui::Point center);
  void setPieRadius(double radius);
  void setPieBackgroundColor(const ui::Color& color);
  void setShowPercentage(bool show);
  void layoutSubviews() override;

  // The colour of a slice whose data source gives none.
  static ui::Color defaultColorForSliceAtIndex(int index);
  // "%0.0f%%" of the share.
  static std::string percentText(double percentage);

 private:
  Ref<SliceLayer> createSliceLayer();
  void updateLabelForLayer(SliceLayer& layer, double value);
  // Whether the texts fit the slice's arc at the label radius.
  bool textFits(const SliceLayer& layer) const;
  void updateDisc();

  bool showPercentage_ = true;
  int selectedSliceIndex_ = -1;
  Ref<PieView> pieView_;
  bool reloading_ = false;
  int reloadCount_ = 0;
};
