// The pie-chart row of the history screen: how the tracked time of the period splits over
// activity types (or top-level groups, as the settings say), with a legend hanging under the row,
// the untracked-time toggle and the "Details" button. The history screen makes it once and
// refills it from its statistics on every display; the buttons' actions are wired by whoever
// makes the cell. Slices over 3 % carry the type names, slices of 5 % and more a percentage too.
// A tap highlights a slice and the next tap clears it. The cell is its chart's delegate and
// clears that pointer when it goes. Main thread only.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Classes/Service/CategoryDuration.h"
#include "Classes/Service/LogsStatistics.h"
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "platform/charts/ChartViewDelegate.h"
#include "platform/charts/PieChartView.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Label.h"

class PieChartViewCell : public AbstractGroupedCell, public charts::ChartViewDelegate {
 public:
  explicit PieChartViewCell(const std::string& reuseIdentifier = "");
  ~PieChartViewCell() override;
  std::string kind() const override { return "PieChartViewCell"; }

  Ref<charts::PieChartView> pieChartView;
  Ref<ui::Button> btnShowUnlogged;
  Ref<ui::Button> btnDetails;
  Ref<ui::Label> detailsLabel;
  Ref<ui::View> legendView;
  Ref<LogsStatistics> statistics;
  Ref<CategoryDuration> selectedDuration;

  static double heightWithStatistics(const Ref<LogsStatistics>& statistics);
  // Top-level nodes with groups shown, else one node per type (each with the untracked node last
  // when the statistics show it).
  static std::vector<Ref<CategoryDuration>> smartDurations(const LogsStatistics& statistics);

  void setupWithStatistics(const Ref<LogsStatistics>& statistics);
  void reloadWithStatistics(const Ref<LogsStatistics>& statistics);
  void resetSelected();
  // The names of the node's current types, joined with ", ".
  static std::string titleForTypesDuration(const CategoryDuration& duration);
  // The mean colour of the node's types; black for none.
  static ui::Color colorForCategoryDuration(const CategoryDuration& duration);
  static Ref<ui::View> createLegendView(const LogsStatistics& statistics);
  // The text of one legend entry: names (deleted ones marked) and the formatted duration.
  static std::string legendTextForDuration(const CategoryDuration& duration);

  void chartValueSelected(charts::ChartView& chart, const Ref<charts::ChartEntry>& entry,
                          const charts::ChartHighlight& highlight) override;

 private:
  std::optional<charts::ChartHighlight> lastHighlight_;
};
