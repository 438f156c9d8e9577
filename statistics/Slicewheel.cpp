/*
 * Builds the slices of a pie chart from a data source and leaves their drawing to the pie view it
 * owns. A layout pass sets the radius, the centre and the label radius, and reloadData reads all
 * three, so a new geometry reaches the slices with the next reload. The reload turns values into
 * shares and angles, writes the text lines and hands the finished list to the pie view. Slice
 * records are reused by index from one reload to the next, so what a data source leaves out
 * carries over.
 */
#include "statistics/Slicewheel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"

namespace {

bool phone() { return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone; }

// A text layer without a font of its own draws in the layer default.
const ui::Font kDefaultTextFont = ui::Font::systemFontOfSize(36);

double largerSide(const ui::Size& s) { return std::max(s.width, s.height); }

}  // namespace

// Angles run clockwise from the +x axis, so 1.5 pi, three quarters of a turn, points to the top.
Slicewheel::Slicewheel(ui::Rect frame) : ui::View(frame), startPieAngle(1.5 * std::numbers::pi) {
  const ui::Size size = frame.size;
  pieView_ = std::make_shared<PieView>(ui::Rect(0, 0, size.width, size.height));
  pieView_->hostFrame = pieView_->frame();
  addSubview(pieView_);
  pieCenter = ui::Point{size.width / 2, size.height / 2};
  pieRadius = std::min(size.width, size.height) / 2;
  // On a phone the share is set at a tenth of the whole-point radius, but at least 5: a radius of
  // 137.5 truncates to 137 and gives 13.7 points.
  labelValueFont =
      ui::Font::boldSystemFontOfSize(phone() ? std::max(std::trunc(pieRadius) / 10, 5.0) : 20);
  labelRadius = pieRadius / 2;
  selectedSliceOffsetRadius = std::max(pieRadius / 10, 10.0);
  NotificationCenter::defaultCenter().addObserver(kReloadNotification, this,
                                                  [this](const Notification&) { reloadData(); });
}

// The observer block holds a plain this, so it must be gone before the chart is.
Slicewheel::~Slicewheel() { NotificationCenter::defaultCenter().removeObserver(this); }

std::vector<Ref<SliceLayer>> Slicewheel::sliceLayers() const { return pieView_->sliceLayers; }

ui::Color Slicewheel::defaultColorForSliceAtIndex(int index) {
  // Eight neighbours share a hue and grow in saturation from 0.3 to 1.0, then the hue moves on by
  // 0.05. Index 9 gets hue 0.07 and saturation 0.4; the colours repeat after 160 slices.
  const double hue = double((index / 8) % 20) / 20.0 + 0.02;
  const double saturation = double(index % 8 + 3) / 10.0;
  return ui::Color::colorWithHue(hue, saturation, 0.91, 1);
}

std::string Slicewheel::percentText(double percentage) {
  char text[32];
  std::snprintf(text, sizeof text, "%0.0f%%", percentage * 100);
  return text;
}

// The argument is in the chart's coordinates and moves the pie view; the stored pieCenter is in
// the pie view's own, so it comes from the view's size and not from the argument.
void Slicewheel::setPieCenter(ui::Point center) {
  pieView_->setCenter(center);
  pieCenter = ui::Point{pieView_->frame().width() / 2, pieView_->frame().height() / 2};
}

// Resizes the pie view around its present centre. pieCenter keeps its old value here, so
// setPieCenter has to follow, as it does in layoutSubviews.
void Slicewheel::setPieRadius(double radius) {
  pieRadius = radius;
  const ui::Point center = pieView_->center();
  pieView_->setFrame(ui::Rect(center.x - radius, center.y - radius, 2 * radius, 2 * radius));
  pieView_->cornerRadius = radius;
}

void Slicewheel::setPieBackgroundColor(const ui::Color& color) {
  pieView_->backgroundColor = color;
}

void Slicewheel::layoutSubviews() {
  const double width = frame().width();
  // A width of 320 gives radius 160, centre (160, 190) and label radius 105.6; from 520 points on
  // the radius stays at 260. The pie's top edge is 30 points down.
  const double radius = std::min(width / 2, 260.0);
  setPieRadius(radius);
  setPieCenter(ui::Point{width / 2, radius + 30});
  labelRadius = radius * 0.66;
}

void Slicewheel::updateDisc() {
  const double b = ApplicationTheme::currentTheme()->isBlackNew() ? 0 : (phone() ? 6 : 10);
  // The disc reaches b / 2 beyond the pie on each side: radius 100 with b 10 gives a square from
  // -5 to 205.
  const ui::Rect path(-b / 2, -b / 2, 2 * pieRadius + b, 2 * pieRadius + b);
  if (pieView_->disc && pieView_->disc->name == "circle") {
    pieView_->disc->path = path;
    pieView_->disc->shadowPath = path;
    return;
  }
  PieView::DiscLayer disc;
  disc.path = path;
  disc.shadowPath = path;
  disc.shadowRadius = phone() ? 2 : 4;
  disc.shadowOpacity = 0.5;
  pieView_->disc = disc;
}

// Makes the three text lines that the other methods index as 0 to 2 without a check. Their sizes
// and positions are placeholders until reloadData sets them.
Ref<SliceLayer> Slicewheel::createSliceLayer() {
  auto layer = std::make_shared<SliceLayer>();
  const double scale = ui::Screen::mainScreen().scale();
  const ui::Font fonts[3] = {labelValueFont, labelCategoryName1Font.value_or(kDefaultTextFont),
                             labelCategoryName2Font.value_or(kDefaultTextFont)};
  const double drops[3] = {0, 15, 20};
  for (int i = 0; i < 3; ++i) {
    SliceLayer::TextLayer text;
    text.font = fonts[i];
    text.rasterizationScale = scale;
    text.contentsScale = scale;
    text.size = text.font.sizeOfText("0");
    text.position = ui::Point{pieCenter.x + labelRadius, pieCenter.y + drops[i]};
    layer->textLayers.push_back(text);
  }
  return layer;
}

bool Slicewheel::textFits(const SliceLayer& layer) const {
  const double arc = labelRadius * 2 * std::numbers::pi * layer.percentage;
  const double needed =
      std::max(largerSide(layer.textLayers[0].size), largerSide(layer.textLayers[1].size));
  return arc >= needed;
}

// Reads the layer's percentage, categories and isTextHidden, so the caller sets these first.
void Slicewheel::updateLabelForLayer(SliceLayer& layer, double value) {
  const bool p = phone();
  const bool small = layer.percentage < (p ? 0.17 : 0.07);
  layer.labelInterval = small ? (p ? 12 : 16) : (p ? 16 : 26);
  const ui::Font fonts[3] = {labelValueFont, labelCategoryName1Font.value_or(kDefaultTextFont),
                             labelCategoryName2Font.value_or(kDefaultTextFont)};

  std::string texts[3];
  texts[0] = showPercentage_ ? percentText(layer.percentage) : "";
  const std::vector<std::string>& names = layer.categories;
  if (names.size() == 1) {
    texts[1] = names[0];
  } else if (names.size() == 2) {
    texts[1] = names[0] + ",";
    texts[2] = names[1];
  } else if (names.size() >= 3) {
    texts[1] = names[0];
    texts[2] = names[1] + "..";
  }

  for (int i = 0; i < 3; ++i) {
    SliceLayer::TextLayer& text = layer.textLayers[size_t(i)];
    // Sized from the chart's fonts and not from the line's current one; otherwise a small slice
    // would lose another 6 points at each reload.
    text.font = fonts[i].fontWithSize(small ? fonts[i].pointSize() - 6 : fonts[i].pointSize());
    text.string = texts[i];
    text.sizeToText();
    text.shadowPath = ui::Rect(ui::Point{}, text.size);
  }
  if (texts[2].empty()) layer.textLayers[2].shadowPath.reset();

  // textFits measures the sizes set in the loop above, so visibility is decided last. Temporary
  // hiding works on the opacity and is independent of it.
  layer.shouldTemporaryHideText(layer.isTextHidden);
  layer.shouldDisplayText(textFits(layer) && value > 0);
}

void Slicewheel::reloadData() {
  // The lock keeps the source alive for the whole reload. With no source the present slices stay
  // as they are.
  Ref<DataSource> source = dataSource.lock();
  // A reload never starts another, whatever the data source or a layout does meanwhile.
  if (!source || reloading_) return;
  reloading_ = true;
  ++reloadCount_;
  updateDisc();

  const int n = std::max(0, source->numberOfSlicesInPieChart(*this));
  std::vector<double> values(size_t(n), 0);
  // A share needs the total, so the values are all read before the first slice is made.
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    values[size_t(i)] = source->valueForSliceAtIndex(*this, i);
    sum += values[size_t(i)];
  }

  std::vector<Ref<SliceLayer>> existing = pieView_->sliceLayers;
  std::stable_sort(
      existing.begin(), existing.end(),
      [](const Ref<SliceLayer>& a, const Ref<SliceLayer>& b) { return a->index < b->index; });
  std::vector<Ref<SliceLayer>> slices;
  double start = startPieAngle;
  for (int i = 0; i < n; ++i) {
    Ref<SliceLayer> layer = size_t(i) < existing.size() ? existing[size_t(i)] : createSliceLayer();
    layer->index = i;
    const double value = values[size_t(i)];
    // A value of 1 in a total of 4 gives a quarter turn and a share of 0.25. A total of 0 gives
    // empty wedges instead of a division by zero.
    const double angle = sum > 0 ? value / sum * 2 * std::numbers::pi : 0;
    layer->value = value;
    layer->percentage = sum > 0 ? value / sum : 0;
    layer->fillColor =
        source->colorForSliceAtIndex(*this, i).value_or(defaultColorForSliceAtIndex(i));
    // An empty list reads as no names.
    if (auto names = source->textArrayForSliceAtIndex(*this, i)) layer->categories = *names;
    layer->isTextHidden = false;
    updateLabelForLayer(*layer, value);

    layer->center = pieCenter;
    layer->radius = pieRadius;
    layer->startAngle = start;
    layer->endAngle = start + angle;
    start += angle;

    // The texts hang on the wedge's bisector, the first line at the label radius and the others
    // below it by the label interval.
    const double middle = (layer->startAngle + layer->endAngle) / 2;
    const ui::Point first{pieCenter.x + labelRadius * std::cos(middle),
                          pieCenter.y + labelRadius * std::sin(middle)};
    layer->originalTextPoints.clear();
    for (int line = 0; line < 3; ++line) {
      const ui::Point point{first.x, first.y + line * layer->labelInterval};
      layer->originalTextPoints.push_back(point);
      SliceLayer::TextLayer& text = layer->textLayers[size_t(line)];
      // Whole points, so the text is drawn sharp.
      const double x = std::round(point.x - text.size.width / 2);
      const double y = std::round(point.y - text.size.height / 2);
      text.size = ui::Size{std::round(text.size.width), std::round(text.size.height)};
      // The centre may fall on a half point so that the edges do not: a text 41.4 wide around x
      // 100 gets left edge 79, width 41 and centre 99.5.
      text.position = ui::Point{x + text.size.width / 2, y + text.size.height / 2};
    }
    slices.push_back(layer);
  }
  // Slices beyond the new count drop out here; until now the pie view still held the previous
  // list.
  pieView_->sliceLayers = slices;
  reloading_ = false;
}

// Rewrites the share and the first name on the existing slices without asking the data source.
// Both lines are sized before textFits compares them with the arc; a share that does not fit is
// emptied, not hidden.
void Slicewheel::setShowPercentage(bool show) {
  showPercentage_ = show;
  for (const Ref<SliceLayer>& layer : pieView_->sliceLayers) {
    SliceLayer::TextLayer& value = layer->textLayers[0];
    if (!showLabel) {
      value.hidden = true;
      continue;
    }
    value.hidden = false;
    SliceLayer::TextLayer& name = layer->textLayers[1];
    name.string = layer->categories.empty() ? "" : layer->categories.front();
    name.font = labelCategoryName1Font.value_or(kDefaultTextFont);
    name.sizeToText();
    value.string = show ? percentText(layer->percentage) : "";
    value.sizeToText();
    if (!textFits(*layer)) value.string.clear();
  }
}
