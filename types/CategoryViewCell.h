// The row of one activity type or group in the type lists (Types tab, group items, move list,
// archived list, rule picker): icon, name, the archived mark and, for groups, a badge with the
// number of items that are not archived. The reuse identifier may carry a nesting level after its
// first "_", which indents the row from the start. Main thread only.
#pragma once
#include <string>

#include "Classes/Model/LogCategory.h"
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "Classes/UI/Common/PixelPerfectView.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Label.h"

class CategoryViewCell : public AbstractGroupedCell {
 public:
  explicit CategoryViewCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "CategoryViewCell"; }

  Ref<PixelPerfectView> iconImageView;
  Ref<ui::Label> nameLabel;
  Ref<ui::ImageView> imgViewGroupCount;
  Ref<ui::Label> numberOfChildrenLabel;
  Ref<PixelPerfectView> iconArchived;
  bool showChildrenCount = false;
  bool makeLevelMargin = false;

  void setupWithCategory(const Ref<LogCategory>& category);

  // The level a reuse identifier carries (the number after its first "_", else 0).
  static int levelForReuseIdentifier(const std::string& identifier);
  // Indentation per level: 10 points on a phone, 20 elsewhere.
  static double levelStep();
};
