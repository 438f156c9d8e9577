/*
 * Turns one period's statistics into a pie chart with a legend below it. The constructor sets up
 * the chart and two buttons without data; reloadWithStatistics then picks the durations, builds
 * one slice and one colour for each, and replaces the legend. Slices and legend both take their
 * durations from smartDurations and their colours from colorForCategoryDuration, which is what
 * keeps them matched. The chart reports taps back to the cell, which remembers whether a slice is
 * highlighted so that the next reported tap clears it.
 */
#include "Classes/UI/Logs/PieChartViewCell.h"

#include <cmath>

#include "Classes/Model/User.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/UIColorExtension.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "Classes/UI/Logs/CustomFormatter.h"
#include "platform/charts/PieChartDataSet.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"

namespace {

bool phoneIdiom() { return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone; }

std::string upper(std::string text) {
  // Works byte by byte. The cast matters because toupper is undefined for negative values, which a
  // plain char can hold for non-ASCII text.
  for (char& ch : text) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

// Rounds position and size separately to the nearest whole point, so a rectangle can also shrink:
// a width of 99.4 becomes 99.
ui::Rect rounded(ui::Rect r) {
  return ui::Rect(std::round(r.x()), std::round(r.y()), std::round(r.width()),
                  std::round(r.height()));
}

}  // namespace

PieChartViewCell::PieChartViewCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const bool phone = phoneIdiom();
  const double inset = phone ? 0 : 10;
  const ui::Rect content = customContentView()->bounds();

  // On a phone the chart leaves 10 points on each side but is as high as the full content width: a
  // content width of 320 gives 300 by 320. Elsewhere it is a centred square of 500, which starts
  // at x 100 when the content is 700 wide.
  const ui::Rect chartFrame = phone ? ui::Rect(10, 10, content.width() - 20, content.width())
                                    : ui::Rect((content.width() - 500) / 2, 10, 500, 500);
  pieChartView = std::make_shared<charts::PieChartView>(chartFrame);
  // The phone's chart keeps its side margins as the row widens; the tablet's stays centred.
  pieChartView->autoresizingMask = phone ? kAutoresizingFlexibleWidth
                                         : kAutoresizingFlexibleLeftMargin |
                                               kAutoresizingFlexibleRightMargin;
  pieChartView->chartDescription.enabled = false;
  pieChartView->chartDescription.text.clear();
  pieChartView->drawHoleEnabled = true;
  // Both values are fractions of the pie's radius; the translucent ring has to be larger than the
  // hole to be seen around it.
  pieChartView->holeRadiusPercent = 0.15;
  pieChartView->transparentCircleRadiusPercent = 0.2;
  if (theme->cellBackgroundGradientFromColor) {
    pieChartView->holeColor = *theme->cellBackgroundGradientFromColor;
  }
  pieChartView->drawSlicesUnderHoleEnabled = true;
  pieChartView->drawEntryLabelsEnabled = true;
  pieChartView->drawCenterTextEnabled = true;
  pieChartView->highlightPerTapEnabled = true;
  // Makes the chart hand percentages instead of raw durations to the value formatter set in
  // reloadWithStatistics.
  pieChartView->usePercentValuesEnabled = true;
  pieChartView->legend.enabled = false;
  // The chart holds a plain pointer to this cell, which the destructor has to clear.
  pieChartView->delegate = this;
  customContentView()->addSubview(pieChartView);

  // The x position counts from a fixed 270, less the theme's margin and, off the phone, 10 more;
  // the flexible left margin then keeps the button at the right edge as the row widens.
  btnShowUnlogged = std::make_shared<ui::Button>(
      ui::ButtonType::Custom, ui::Rect(270 - theme->cellMargin - inset, 10, 33, 33));
  btnShowUnlogged->autoresizingMask = kAutoresizingFlexibleLeftMargin;
  btnShowUnlogged->setBackgroundImage(theme->imagePieChartUnloggedOff(), ui::ControlState::Normal);
  // The pressed state reuses the off image, so the on image appears only once the button is marked
  // as selected. No action is attached here to this button or the details button.
  btnShowUnlogged->setBackgroundImage(theme->imagePieChartUnloggedOff(),
                                      ui::ControlState::Highlighted);
  btnShowUnlogged->setBackgroundImage(theme->imagePieChartUnloggedOn(), ui::ControlState::Selected);
  customContentView()->addSubview(btnShowUnlogged);

  btnDetails = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect(7, 7, 55, 55));
  Ref<ui::Image> detailsImage = theme->imagePieChartDetailsBtn();
  // The stock image stands in when the theme has none of its own.
  if (!detailsImage) detailsImage = ui::imageNamed("pc_btnDetails.png");
  btnDetails->setBackgroundImage(detailsImage, ui::ControlState::Normal);
  btnDetails->setBackgroundImage(detailsImage, ui::ControlState::Highlighted);
  customContentView()->addSubview(btnDetails);

  // The caption lies over the lower part of the details button, which spans 7 to 62 vertically
  // while the label covers 42 to 56.
  detailsLabel = std::make_shared<ui::Label>(ui::Rect(7, 42, 55, 14));
  detailsLabel->text = upper(L("Details"));
  detailsLabel->textAlignment = ui::TextAlignment::Center;
  detailsLabel->textColor = ui::Color::whiteColor();
  detailsLabel->font = ui::Font::boldSystemFontOfSize(7);
  detailsLabel->shadowOffset = ui::Size{0, 1};
  detailsLabel->backgroundColor = ui::Color::clearColor();
  customContentView()->addSubview(detailsLabel);

  // An empty placeholder; the first reload with statistics replaces it with a real legend.
  legendView = std::make_shared<ui::View>();
  selectionStyle = ui::TableViewCellSelectionStyle::None;
}

PieChartViewCell::~PieChartViewCell() {
  // The chart is held by shared references and may outlive the cell; without this it could report
  // a tap to a destroyed object.
  if (pieChartView) pieChartView->delegate = nullptr;
}

// The height depends on the device alone, not on the statistics. The width limits are exclusive: a
// phone exactly 400 wide gets 380, and one 330 wide gets 320. The legend is placed from this
// value, so a change here moves it too.
double PieChartViewCell::heightWithStatistics(const Ref<LogsStatistics>&) {
  const ui::Screen& screen = ui::Screen::mainScreen();
  if (screen.idiom() != ui::UserInterfaceIdiom::Phone) return screen.isLandscape() ? 540 : 560;
  const double width = screen.bounds().width();
  if (width > 400) return 420;
  if (width > 330) return 380;
  return 320;
}

// Chooses between top-level groups and single activity types by the user's setting; without a user
// it falls back to types. Slices and legend must both go through here, or their entries would no
// longer correspond.
std::vector<Ref<CategoryDuration>> PieChartViewCell::smartDurations(
    const LogsStatistics& statistics) {
  Ref<User> user = UserService::sharedInstance().user();
  if (user && user->pieChartShowGroups) return statistics.topLevelDurations();
  return statistics.activityTypeDurations();
}

void PieChartViewCell::setupWithStatistics(const Ref<LogsStatistics>& s) {
  reloadWithStatistics(s);
}

void PieChartViewCell::resetSelected() { selectedDuration.reset(); }

// Joins the names of the types that can still be found and skips the rest, unlike the legend,
// which also names deleted ones.
std::string PieChartViewCell::titleForTypesDuration(const CategoryDuration& duration) {
  std::string title;
  for (const std::string& guid : duration.categories) {
    Ref<LogCategory> type = CategoryService::sharedInstance().categoryByGUID(guid);
    if (!type) continue;
    if (!title.empty()) title += ", ";
    title += type->name.value_or("");
  }
  return title;
}

// Averages each colour channel over the duration's categories with integer division: 0xFF0000 and
// 0x0000FF give red 127, green 0 and blue 127. The early return for an empty list also avoids
// dividing by zero.
ui::Color PieChartViewCell::colorForCategoryDuration(const CategoryDuration& duration) {
  const size_t n = duration.categories.size();
  if (n == 0) return ui::Color::blackColor();
  uint64_t red = 0, green = 0, blue = 0;
  for (const std::string& guid : duration.categories) {
    Ref<LogCategory> type = CategoryService::sharedInstance().categoryByGUID(guid);
    if (!type) continue;  // counts in n: an unknown type darkens the mean
    red += (type->color >> 16) & 0xFF;
    green += (type->color >> 8) & 0xFF;
    blue += type->color & 0xFF;
  }
  return ui::Color::colorWithRed(double(red / n) / 255.0, double(green / n) / 255.0,
                                 double(blue / n) / 255.0);
}

// Each name starts as the raw identifier and is replaced by the live type's name or, when there is
// no live type, by the deleted one's name with a marker. A type with an empty name therefore shows
// its identifier. The duration follows in brackets with no space before it.
std::string PieChartViewCell::legendTextForDuration(const CategoryDuration& duration) {
  CategoryService& service = CategoryService::sharedInstance();
  std::string names;
  for (const std::string& guid : duration.categories) {
    std::string name = guid;
    if (Ref<LogCategory> type = service.categoryByGUID(guid)) {
      if (type->name && !type->name->empty()) name = *type->name;
    } else if (Ref<LogCategory> deleted = service.anyCategoryByGUID(guid)) {
      if (deleted->name && !deleted->name->empty()) name = *deleted->name + " [DELETED]";
    }
    if (!names.empty()) names += ", ";
    names += name;
  }
  return names + "(" + FormatterService::sharedInstance().formatDuration(duration.duration) + ")";
}

// Places the entries from left to right, starts a new row when one would not fit, then centres
// each row in the legend.
Ref<ui::View> PieChartViewCell::createLegendView(const LogsStatistics& statistics) {
  const ui::Screen& screen = ui::Screen::mainScreen();
  const bool phone = screen.idiom() == ui::UserInterfaceIdiom::Phone;
  const bool landscape = screen.isLandscape();
  const double screenWidth = screen.bounds().width();
  const double fontSize = phone ? 12 : 16;
  const ui::Font font = ui::Font::systemFontOfSize(fontSize);
  const double square = phone ? 5 : 10;
  const double rowHeight = std::floor(fontSize + 4);
  const double maxRowWidth = phone ? screenWidth - 30 : 640;
  const double legendWidth = phone ? screenWidth - 20 : (landscape ? 854 : 680);
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();

  struct Row {
    Ref<ui::View> view = std::make_shared<ui::View>();
    double width = 0;
  };
  // Starting with one row keeps rows.back() valid from the first entry on. With no durations the
  // legend is still one empty row high.
  std::vector<Row> rows(1);
  double x = 0;
  for (const auto& duration : smartDurations(statistics)) {
    const std::string text = legendTextForDuration(*duration);
    const ui::Size textSize = font.sizeOfText(text);
    const double w = textSize.width + square + 2;
    // On a phone 320 wide the limit is 290. With entries of 120 the first starts at 0 and the
    // second at 128, ending at 248; the third would start at 256 and reach 376, so it opens a new
    // row at 0.
    if (x + w > maxRowWidth) {
      rows.emplace_back();
      x = 0;
    }
    Row& row = rows.back();
    auto colour = std::make_shared<ui::View>(
        ui::Rect(x + square, (textSize.height - square) / 2, square, square));
    colour->backgroundColor = colorForCategoryDuration(*duration);
    // The label starts at the same x as the coloured square but is wider than its text by the
    // square plus 2 points. Right alignment pushes the text past the square and leaves a gap of 2
    // points.
    auto label = std::make_shared<ui::Label>(ui::Rect(x + square, 0, w, textSize.height));
    label->text = text;
    label->font = font;
    label->textAlignment = ui::TextAlignment::Right;
    if (theme->logsCellLabelColor) label->textColor = *theme->logsCellLabelColor;
    label->shadowColor = theme->logsCellLabelShadowColor;
    label->shadowOffset = ui::Size{0, 1};
    label->backgroundColor = ui::Color::clearColor();
    row.view->addSubview(colour);
    row.view->addSubview(label);
    row.width += square + w;
    x += w + 8;
  }

  // These positions are provisional: reloadWithStatistics overwrites y after the legend is built.
  // Code that calls this method alone gets the values chosen here.
  double y = 300;
  if (!phone) {
    y = landscape ? 595 : 615;
  } else if (screenWidth > 400) {
    y = 400;
  } else if (screenWidth > 330) {
    y = 360;
  }
  auto legend = std::make_shared<ui::View>(
      rounded(ui::Rect(0, y, legendWidth, double(rows.size()) * rowHeight)));
  for (size_t r = 0; r < rows.size(); ++r) {
    const double width = rows[r].width;
    // A row 200 wide in a legend of 300 starts at 50. On a phone rows are 12 + 4 = 16 apart, so
    // the third one starts at 32.
    rows[r].view->setFrame(
        rounded(ui::Rect(legendWidth / 2 - width / 2, double(r) * rowHeight, width, fontSize)));
    legend->addSubview(rows[r].view);
  }
  return legend;
}

void PieChartViewCell::reloadWithStatistics(const Ref<LogsStatistics>& s) {
  // The period shown before may hold a year of intervals: they are let go once the new frame is
  // on the screen, not while it is being drawn.
  if (statistics != s) AutoreleasePool::autorelease(std::move(statistics));
  // A null argument is stored too, and the method then returns with the chart and legend
  // untouched.
  statistics = s;
  if (!s) return;
  const std::vector<Ref<CategoryDuration>> durations = smartDurations(*s);
  // Summed over the same durations that become slices, so the share tested below is the share of
  // the drawn pie.
  int64_t total = 0;
  for (const auto& d : durations) total += d->duration;

  std::vector<Ref<charts::ChartEntry>> entries;
  std::vector<ui::Color> colors;
  for (size_t i = 0; i < durations.size(); ++i) {
    const CategoryDuration& d = *durations[i];
    std::string label;
    // Only slices above 3 percent carry a title, which keeps narrow ones free of text: with a
    // total of 10000, a duration of 300 gets none and 301 does. The test for a total of at least 1
    // prevents a division by zero.
    if (total >= 1 && double(d.duration) * 100.0 / double(total) > 3) {
      label = titleForTypesDuration(d);
    }
    // An entry and a colour are added in every pass, so colour i belongs to slice i. The entry
    // also carries i, its index in the durations list.
    entries.push_back(
        charts::ChartEntry::pie(double(d.duration), label, Value(static_cast<int64_t>(i))));
    colors.push_back(colorForCategoryDuration(d));
  }
  auto set = std::make_shared<charts::PieChartDataSet>(entries, "");
  set->colors = colors;
  // The percentages read like the slice titles beside them: white, at the titles' size (the
  // chart's own small black values vanish on the darker slices).
  set->valueFont = pieChartView->entryLabelFont;
  set->valueTextColor = pieChartView->entryLabelColor;
  // The value arriving here is already a percentage, because the constructor turned percent values
  // on.
  set->valueFormatter = [](double value, const charts::ChartEntry&) {
    return CustomFormatter::stringFromNumber(value);
  };
  pieChartView->setData(
      std::make_shared<charts::ChartData>(std::vector<Ref<charts::ChartDataSet>>{set}));
  pieChartView->legend.enabled = false;
  // The stored highlight refers to the old slices; forgetting it makes the next tap count as a
  // first selection.
  lastHighlight_.reset();

  // The old legend has to leave the row first, or each reload would add another on top of it.
  if (legendView) legendView->removeFromSuperview();
  legendView = createLegendView(*s);
  // The legend hangs under the row; the row's height does not include it.
  ui::Rect frame = legendView->frame();
  // For a phone 390 wide this gives 380 + 10 = 390 in place of the provisional 360.
  frame.origin.y = heightWithStatistics(s) + 10;
  legendView->setFrame(frame);
  customContentView()->addSubview(legendView);
  pieChartView->centerText.clear();
}

// Alternates between selecting and clearing, whichever slice is tapped: a tap on one slice stores
// its highlight, a tap on another clears the chart rather than moving the highlight, and a third
// selects again.
void PieChartViewCell::chartValueSelected(charts::ChartView& chart, const Ref<charts::ChartEntry>&,
                                          const charts::ChartHighlight& highlight) {
  if (lastHighlight_) {
    lastHighlight_.reset();
    chart.highlightValues({});
  } else {
    lastHighlight_ = highlight;
  }
}
