/*
 * Builds the notice's labels and buttons once when the view loads, then computes their frames by
 * hand on each layout pass. The paragraphs are copied from the root view at load time, while the
 * buttons call whatever root view is in place when tapped. So a replacement root view must be set
 * before the view loads for its texts to show.
 */
#include "Classes/UI/More/About/MigrationNoticeHostingController.h"

#include "platform/foundation/Localization.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/ImageView.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

Ref<ui::Label> paragraph(const std::string& text, double size, bool bold) {
  auto label = std::make_shared<ui::Label>();
  label->text = text;
  label->font = bold ? ui::Font::boldSystemFontOfSize(size) : ui::Font::systemFontOfSize(size);
  // Zero lines means no limit, so the text wraps as far as it needs and the layout measures its
  // height.
  label->textAlignment = ui::TextAlignment::Center;
  label->numberOfLines = 0;
  return label;
}

Ref<ui::Button> actionButton(const std::string& title, std::function<void()> action) {
  auto button = std::make_shared<ui::Button>();
  button->setTitle(title);
  // Bold title-3 (20 pt) in white on the blue, in a rounded rectangle.
  button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Normal);
  button->titleLabel()->font = ui::Font::boldSystemFontOfSize(20);
  button->backgroundColor = ui::Color::fromRGB24(0x007AFF);
  button->cornerRadius = 10;
  button->masksToBounds = true;
  // The action is moved into the handler, so the button owns it for as long as it lives.
  button->addTarget(ui::kTouchUpInside, [action = std::move(action)](ui::Control&) { action(); });
  return button;
}

}  // namespace

void MigrationNoticeHostingController::viewDidLoad() {
  symbolView = std::make_shared<ui::ImageView>(ui::imageNamed("exclamationmark.triangle.fill"));
  view()->addSubview(symbolView);

  const MigrationNoticeView& notice = rootView;
  headingLabel = paragraph(LocalizedString("Warning"), 34, true);
  messageLabel = paragraph(LocalizedString("registration_not_available"), 17, false);
  // Goes through `this` rather than a copy of the root view, so a later replacement is the one
  // that gets the tap.
  upgradeButton =
      actionButton(LocalizedString("Upgrade.action"), [this] { rootView.upgradeTapped(); });
  reasonLabel = paragraph(notice.reason, 15, false);
  contactLabel = paragraph(notice.contact, 15, false);
  contactButton = actionButton(LocalizedString("Contact us"), [this] { rootView.contactTapped(); });
  // The list type is spelled out because labels and buttons are different pointer types and have
  // to be converted to a common view pointer.
  for (const Ref<ui::View>& v : std::initializer_list<Ref<ui::View>>{
           headingLabel, messageLabel, upgradeButton, reasonLabel, contactLabel, contactButton})
    view()->addSubview(v);

  closeButton = std::make_shared<ui::Button>();
  closeButton->setImage(ui::imageNamed("xmark"));
  closeButton->backgroundColor = ui::Color::grayColor();
  closeButton->tintColor = ui::Color::whiteColor();
  // Half of the 28-point side set in viewWillLayoutSubviews; change both together or the shape
  // stops being a circle.
  closeButton->cornerRadius = 14;  // a grey circle
  closeButton->masksToBounds = true;
  closeButton->addTarget(ui::kTouchUpInside, [this](ui::Control&) { rootView.closeTapped(); });
  view()->addSubview(closeButton);
}

void MigrationNoticeHostingController::viewWillLayoutSubviews() {
  // The symbol is the first view made in viewDidLoad, so null means there is nothing to lay out
  // yet.
  if (!symbolView) return;
  const ui::Rect bounds = view()->bounds();
  // Leaves 10 points on each side, matching the x of 10 given to the rows below.
  const double width = bounds.size.width - 20;
  constexpr double kSpacing = 10, kSymbol = 40, kButton = 48;
  // The stack is as tall as its texts need at this width, and stands in the middle of the
  // screen; on a screen too short for it, it starts at the top margin.
  auto textHeight = [&](const Ref<ui::Label>& label) {
    // The 10000 is a height no real text should reach, so only the width limits the wrapping.
    // Rounding up keeps a fraction of a point from cutting off the last line.
    return std::ceil(label->sizeThatFits(ui::Size{width, 10000}).height);
  };
  // Top to bottom order of the stack. The message, reason and contact rows get 20 points beyond
  // their text, which sets them apart from the buttons.
  const std::vector<std::pair<Ref<ui::View>, double>> rows{
      {symbolView, kSymbol},
      {headingLabel, textHeight(headingLabel)},
      {messageLabel, textHeight(messageLabel) + 2 * kSpacing},
      {upgradeButton, kButton},
      {reasonLabel, textHeight(reasonLabel) + 2 * kSpacing},
      {contactLabel, textHeight(contactLabel) + 2 * kSpacing},
      {contactButton, kButton}};
  // Seven rows have six gaps, so the sum starts at 60.
  double total = kSpacing * double(rows.size() - 1);
  for (const auto& row : rows) total += row.second;
  // A 500-point stack on an 800-point screen starts at 150; on a 480-point screen the formula
  // gives -10 and the margin of 10 wins.
  double y = std::max(kSpacing, std::floor((bounds.size.height - total) / 2));
  for (const auto& [v, height] : rows) {
    // The symbol keeps its 40-point square and is centred, at x 140 on a 320-point screen, where
    // the other rows stretch to the full width.
    const bool symbol = v == symbolView;
    v->setFrame(symbol ? ui::Rect(bounds.size.width / 2 - kSymbol / 2, y, kSymbol, kSymbol)
                       : ui::Rect(10, y, width, height));
    y += height + kSpacing;
  }
  // Placed outside the stack, so it stays in the corner whatever the texts measure: on a 320-point
  // screen it spans 276 to 304, 16 points from the edge.
  closeButton->setFrame(ui::Rect(bounds.size.width - 44, 16, 28, 28));
}
