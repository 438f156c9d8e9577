// The name row of the type details: the icon and the name; a tap opens the editor. The backup
// details screen uses it with a title and no icon. Main thread only.
#pragma once
#include "Classes/Model/LogCategory.h"
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "Classes/UI/Common/PixelPerfectView.h"
#include "platform/uikit/Label.h"

class CategoryEditCell : public AbstractGroupedCell {
 public:
  explicit CategoryEditCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "CategoryEditCell"; }

  Ref<ui::Label> lblName;
  Ref<PixelPerfectView> imgViewIcon;
  Ref<ui::Label> lblEdit;

  void setupWithCategory(const Ref<LogCategory>& category);
  void setupWithTitle(const std::string& title);
};
