// One row of the type grid: `itemsPerRow` buttons side by side, each showing a type, a group
// (with its member count) or the back button out of a group. The row does not decide what a tap
// means: it reports the tapped button's grid position to its delegate. Used by the Activities
// screen and the type picker grid. The delegate is not owned and outlives the row (it is the
// screen whose table holds the row). Main thread only.
#pragma once
#include <string>
#include <vector>

#include "Classes/Model/LogCategory.h"
#include "Classes/UI/Activity/SelectCategoryButton.h"
#include "Classes/UI/Activity/SelectCategoryViewCellDelegate.h"
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "platform/uikit/IndexPath.h"

class SelectCategoryViewCell : public AbstractGroupedCell {
 public:
  explicit SelectCategoryViewCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "SelectCategoryViewCell"; }

  // 80 on tablets, 65 otherwise.
  static double buttonHeight();
  double buttonWidthWithItemsPerRow(unsigned itemsPerRow) const;

  // Fills the row. An empty Ref among the items stands for the back button; a CategoryGroup
  // shows its count of members that are not archived. Buttons past the items stay cleared.
  void setupWithCategories(const std::vector<Ref<LogCategory>>& items, ui::IndexPath indexPath);
  // Makes, trims or extends the buttons to exactly `n`.
  void updateButtonsWithItemsPerRow(unsigned n);
  Ref<SelectCategoryButton> getButtonWithWidth(double width, double height, int index);
  void buttonPressed(SelectCategoryButton& sender);
  void layoutSubviews() override;

  SelectCategoryViewCellDelegate* delegate = nullptr;
  std::vector<Ref<SelectCategoryButton>> buttons;
  ui::IndexPath indexPath;
};
