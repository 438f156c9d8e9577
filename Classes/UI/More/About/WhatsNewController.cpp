/*
 * Lays the sheet out by hand from the content fixed at construction. A running y moves from the
 * title down through the features, each pushing the next one by its measured height, while the
 * button is placed from the bottom edge. Heights are measured once, at load; later width changes
 * only stretch the labels and the button.
 */
#include "Classes/UI/More/About/WhatsNewController.h"

#include <algorithm>
#include <cmath>

#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/ImageView.h"

void WhatsNewController::viewDidLoad() {
  const double width = view()->bounds().size.width;
  double y = 60;
  titleLabel = std::make_shared<ui::Label>(ui::Rect(20, y, width - 40, 41));
  titleLabel->text = LocalizedString(content.titleKey);
  titleLabel->font = ui::Font::boldSystemFontOfSize(34);
  titleLabel->textAlignment = ui::TextAlignment::Center;
  titleLabel->autoresizingMask = kAutoresizingFlexibleWidth;
  view()->addSubview(titleLabel);
  y += 70;
  for (const Feature& feature : content.features) {
    auto symbol = std::make_shared<ui::ImageView>(ui::imageNamed(feature.symbol));
    symbol->setFrame(ui::Rect(20, y, 40, 40));
    symbol->tintColor = ui::Color::colorWithRed(1, 0.584, 0);  // orange
    view()->addSubview(symbol);
    // 72 is the 20 margin, the 40 symbol and a gap of 12; width - 92 leaves 20 free on the right.
    auto title = std::make_shared<ui::Label>(ui::Rect(72, y, width - 92, 22));
    title->text = LocalizedString(feature.titleKey);
    title->font = ui::Font::boldSystemFontOfSize(17);
    title->autoresizingMask = kAutoresizingFlexibleWidth;
    auto subtitle = std::make_shared<ui::Label>(ui::Rect(72, y + 24, width - 92, 60));
    subtitle->text = LocalizedString(feature.subtitleKey);
    // Has to be set before measuring, since a label is limited to one line by default.
    subtitle->numberOfLines = 0;
    // The whole description shows, however many lines the width makes of it.
    const double lines = subtitle->sizeThatFits(ui::Size{width - 92, 1e4}).height;
    subtitle->setFrame(ui::Rect(72, y + 24, width - 92, std::max(60.0, std::ceil(lines))));
    subtitle->autoresizingMask = kAutoresizingFlexibleWidth;
    view()->addSubview(title);
    view()->addSubview(subtitle);
    featureLabels.push_back(title);
    featureLabels.push_back(subtitle);
    // A subtitle 60 high ends at y + 84, and the gap of 16 gives the usual step of 100. One 90
    // high ends at y + 114, so the next feature starts at y + 130.
    y = std::max(y + 100, subtitle->frame().maxY() + 16);
  }
  primaryButton = std::make_shared<ui::Button>();
  primaryButton->setTitle(LocalizedString(content.primaryActionKey));
  primaryButton->setTitleColor(ui::Color::whiteColor());
  primaryButton->backgroundColor = ui::Color::fromRGB24(0x007AFF);
  primaryButton->setFrame(ui::Rect(20, view()->bounds().size.height - 100, width - 40, 50));
  // The flexible top margin keeps the button at its distance from the bottom when the height
  // changes.
  primaryButton->autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleTopMargin;
  primaryButton->addTarget(ui::kTouchUpInside,
                           [this](ui::Control&) { dismissViewControllerAnimated(true); });
  view()->addSubview(primaryButton);
}

void WhatsNewController::viewDidDisappear(bool animated) {
  ui::ViewController::viewDidDisappear(animated);
  WhatsNewVersionStore::save(content.version);
}
