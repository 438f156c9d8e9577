#include "Classes/UI/More/About/MigrationNoticeHostingController.h"

#include "platform/foundation/Localization.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/ImageView.h"

namespace {

Ref<ui::Label> paragraph(const std::string& text, double size, bool bold) {
  auto label = std::make_shared<ui::Label>();
  label->text = text;
  label->font = bold ? ui::Font::boldSystemFontOfSize(size) : ui::Font::systemFontOfSize(size);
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
  button->addTarget(ui::kTouchUpInside, [action = std::move(action)](ui::Control&) { action(); });
  return button;
}

}  // namespace

void MigrationNoticeHostingController::viewDidLoad() {
  const ui::Rect bounds = view()->bounds();
  const double width = bounds.size.width - 20;
  double y = 10;
  auto stack = [&](const Ref<ui::View>& v, double height) {
    v->setFrame(ui::Rect(10, y, width, height));
    view()->addSubview(v);
    y += height + 10;
  };
  auto symbol = std::make_shared<ui::ImageView>(ui::imageNamed("exclamationmark.triangle.fill"));
  symbol->setFrame(ui::Rect(bounds.size.width / 2 - 20, y, 40, 40));
  view()->addSubview(symbol);
  y += 50;

  const MigrationNoticeView& notice = rootView;
  headingLabel = paragraph(LocalizedString("Warning"), 34, true);
  stack(headingLabel, 41);
  messageLabel = paragraph(LocalizedString("registration_not_available"), 17, false);
  stack(messageLabel, 60);
  upgradeButton =
      actionButton(LocalizedString("Upgrade.action"), [this] { rootView.upgradeTapped(); });
  stack(upgradeButton, 48);
  reasonLabel = paragraph(notice.reason, 15, false);
  stack(reasonLabel, 60);
  contactLabel = paragraph(notice.contact, 15, false);
  stack(contactLabel, 60);
  contactButton = actionButton(LocalizedString("Contact us"), [this] { rootView.contactTapped(); });
  stack(contactButton, 48);

  closeButton = std::make_shared<ui::Button>();
  closeButton->setImage(ui::imageNamed("xmark"));
  closeButton->backgroundColor = ui::Color::grayColor();
  closeButton->tintColor = ui::Color::whiteColor();
  closeButton->setFrame(ui::Rect(bounds.size.width - 44, 16, 28, 28));
  closeButton->cornerRadius = 14;  // a grey circle
  closeButton->masksToBounds = true;
  closeButton->addTarget(ui::kTouchUpInside, [this](ui::Control&) { rootView.closeTapped(); });
  view()->addSubview(closeButton);
}
