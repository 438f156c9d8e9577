/*
 * Shows the chosen activity type as a name and a tinted icon beside a disclosure arrow, or a
 * prompt when there is none. The constructor adds the icon view to the base row,
 * setupWithActivityType fills it, and layout moves the name clear of the icon.
 */
#include "Classes/UI/Logs/SelectActivityCell.h"

#include "Classes/Service/ImageManager.h"
#include "Classes/UI/Common/UIColorExtension.h"
#include "Classes/UI/Common/UIImageExtension.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/foundation/Localization.h"

SelectActivityCell::SelectActivityCell(const std::string& reuseIdentifier)
    : DefaultViewCell(reuseIdentifier) {
  const double h = contentView()->bounds().height();
  // The icon is centred vertically and ends at 317; its flexible left margin keeps its distance
  // from the right edge as the row widens.
  iconImageView = std::make_shared<PixelPerfectView>(ui::Rect(275, (h - 42) / 2, 42, 42));
  iconImageView->autoresizingMask = kAutoresizingFlexibleLeftMargin |
                                    kAutoresizingFlexibleTopMargin |
                                    kAutoresizingFlexibleBottomMargin;
  contentView()->addSubview(iconImageView);
  setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
}

void SelectActivityCell::setupWithActivityType(const Ref<LogCategory>& type) {
  // Both branches set icon, name and title, so nothing of an earlier type remains when the row is
  // set up again.
  if (type) {
    Ref<ui::Image> icon = ImageManager::sharedInstance().imageForGuid(type->imageGuid);
    iconImageView->setImage(icon ? changeColor(icon, colorWithRGB(type->color)) : nullptr);
    detailLabel->text = type->name.value_or("");
    titleLabel->text = L("Type");
  } else {
    iconImageView->setImage(nullptr);
    detailLabel->text.clear();
    titleLabel->text = L("Select activity type");
  }
}

void SelectActivityCell::layoutSubviews() {
  DefaultViewCell::layoutSubviews();
  // The base row puts the name at the right edge on every layout; here it ends 35 points further
  // left, where the type's icon does not cover it.
  detailLabel->setFrame(detailLabel->frame().offsetBy(-35, 0));
}
