#include "platform/uikit/SystemSheet.h"

#include <algorithm>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/WrappedText.h"
#include "platform/services/Bundle.h"
#include "platform/services/DocumentInteractionController.h"
#include "platform/services/MailComposer.h"
#include "platform/services/SocialClientKit.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/DocumentPickerViewController.h"
#include "platform/uikit/MailBody.h"
#include "platform/uikit/ScreenLayout.h"
#include "platform/uikit/WebPage.h"
#include "platform/uikit/Window.h"

namespace ui {

namespace {

constexpr double kBarHeight = 52;  // a sheet's own bar: its buttons and title
constexpr double kRowHeight = 44;  // a header field's row, an options-menu button

Color tint() { return Color::colorWithRed(0, 122 / 255.0, 1); }
Color dimming() { return Color::colorWithWhite(0, 0.4); }
Color secondary() { return Color::colorWithWhite(0.55); }
Color separator() { return Color::colorWithWhite(0.8); }
Font buttonFont(bool bold) {
  return bold ? Font::boldSystemFontOfSize(17) : Font::systemFontOfSize(17);
}

// The shown message's body laid out at a width: made again only for another message or width.
const std::vector<MailBody::Line>& bodyLines(const std::shared_ptr<const MailMessage>& m,
                                             double width) {
  struct Laid {
    std::shared_ptr<const MailMessage> message;
    double width = -1;
    std::vector<MailBody::Line> lines;
  };
  static Laid laid;
  if (laid.message != m || laid.width != width) {
    laid.lines = m ? MailBody::layout(m->body, m->bodyIsHTML, width) : std::vector<MailBody::Line>{};
    laid.message = m;
    laid.width = width;
  }
  return laid.lines;
}

// How far the shown message's body is scrolled: from its top for each new message.
double& bodyOffset(const std::shared_ptr<const MailMessage>& m) {
  static std::shared_ptr<const MailMessage> scrolled;
  static double offset = 0;
  if (scrolled != m) {
    scrolled = m;
    offset = 0;
  }
  return offset;
}

// Where the mail sheet shows the message's body: below its header fields and attachments.
Rect mailBodyRoom(const Rect& sheet, const MailMessage& m) {
  const double y = sheet.minY() + kBarHeight + 3 * kRowHeight + 12 +
                   double(m.attachments.size()) * kRowHeight;
  return Rect(sheet.minX() + 16, y, sheet.width() - 32, std::max(0.0, sheet.maxY() - y - 10));
}

// Moves the body `dy` points further down (up when negative), within its ends; false when it is
// there already.
bool scrollBody(const Rect& room, double dy) {
  const auto shown = MailComposer::presented();
  if (!shown) return false;
  double& offset = bodyOffset(shown);
  const double end =
      std::max(0.0, MailBody::height(bodyLines(shown, room.width())) - room.height());
  const double to = std::clamp(offset + dy, 0.0, end);
  if (to == offset) return false;
  offset = to;
  return true;
}

std::string fileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// A button's title in its rectangle: centred, or to the side it stands at.
void drawButton(Canvas& c, const SystemSheet::Button& b, TextAlignment alignment) {
  const Color ink = b.destructive ? Color::colorWithRed(1, 59 / 255.0, 48 / 255.0) : tint();
  c.drawText(b.title, b.rect, buttonFont(b.bold), ink, alignment);
}

void fillRounded(Canvas& c, const Rect& r, double radius, const Color& colour) {
  c.beginPath();
  c.addRoundedRect(r, radius);
  c.setFillColor(colour);
  c.fillPath();
}

void hairline(Canvas& c, double x, double y, double width) {
  c.setFillColor(separator());
  c.fillRect(Rect(x, y, width, 0.5));
}

// The mail composer: its bar (Cancel, the subject, Send), the header fields, the attachments and
// the body, as the person checks them before sending.
void drawMail(Canvas& c, const SystemSheet& s) {
  const auto shown = MailComposer::presented();
  const MailMessage empty;
  const MailMessage& m = shown ? *shown : empty;
  const Rect& sheet = s.panel;
  fillRounded(c, sheet, 10, Color::whiteColor());
  drawButton(c, s.buttons[0], TextAlignment::Left);
  drawButton(c, s.buttons[1], TextAlignment::Right);
  const Rect bar(sheet.minX(), sheet.minY(), sheet.width(), kBarHeight);
  const std::string title = m.subject.empty() ? "New Message" : m.subject;
  const double side = std::max(s.buttons[0].rect.maxX(), sheet.maxX() - s.buttons[1].rect.minX());
  c.drawText(title, Rect(bar.minX() + side, bar.minY(), bar.width() - 2 * side, bar.height()),
             Font::boldSystemFontOfSize(17), Color::blackColor(), TextAlignment::Center);
  Font fieldFont = Font::systemFontOfSize(15);
  double y = bar.maxY();
  auto field = [&](const std::string& name, const std::string& value) {
    hairline(c, sheet.minX() + 16, y, sheet.width() - 16);
    double w = fieldFont.widthOfText(name);
    c.drawText(name, Rect(sheet.minX() + 16, y, w, kRowHeight), fieldFont, secondary());
    c.drawText(value, Rect(sheet.minX() + 22 + w, y, sheet.width() - 38 - w, kRowHeight),
               fieldFont, Color::blackColor());
    y += kRowHeight;
  };
  std::string to;
  for (const auto& r : m.toRecipients) to += (to.empty() ? "" : ", ") + r;
  field("To:", to);
  field("Cc/Bcc:", "");
  field("Subject:", m.subject);
  hairline(c, sheet.minX() + 16, y, sheet.width() - 16);
  y += 12;
  const Rect room = mailBodyRoom(sheet, m);
  for (const auto& a : m.attachments) {
    // An attachment: a document symbol with its name.
    Rect icon(room.minX(), y + 4, 24, 30);
    c.setStrokeColor(secondary());
    c.setLineWidth(1);
    c.strokeRect(icon);
    c.drawText(a.fileName, Rect(icon.maxX() + 10, y, room.width() - 34, 38), fieldFont,
               Color::blackColor());
    y += kRowHeight;
  }
  // The body is laid out once for the message and drawn where it is scrolled to.
  MailBody::draw(c, bodyLines(shown, room.width()), Point{room.minX(), room.minY() - bodyOffset(shown)},
                 room, Color::blackColor(), separator());
}

// The post composer: a card with Cancel and Post over the text to be posted.
void drawPost(Canvas& c, const SystemSheet& s) {
  const Rect& card = s.panel;
  fillRounded(c, card, 13, Color::colorWithWhite(0.97));
  drawButton(c, s.buttons[0], TextAlignment::Left);
  drawButton(c, s.buttons[1], TextAlignment::Right);
  hairline(c, card.minX(), card.minY() + kBarHeight, card.width());
  const std::string text = SocialClientKit::sharedInstance().composerText().value_or("");
  Rect body = Rect(card.minX(), card.minY() + kBarHeight, card.width(), card.height() - kBarHeight)
                  .insetBy(16, 12);
  Font font = Font::systemFontOfSize(17);
  double h = std::min(body.height(), font.sizeOfText(text, body.width()).height);
  drawWrappedText(c, text, Rect(body.minX(), body.minY(), body.width(), h), font,
                  Color::blackColor(), TextAlignment::Left);
}

// A file's options menu: a card naming the file over its one option, above the cancel button, at
// the bottom.
void drawShare(Canvas& c, const SystemSheet& s, const std::string& path) {
  const Rect& card = s.panel;
  const Rect& cancel = s.buttons[0].rect;
  const SystemSheet::Button& save = s.buttons[1];
  fillRounded(c, Rect(card.minX(), card.minY(), card.width(), cancel.minY() - 8 - card.minY()), 13,
              Color::colorWithWhite(0.97, 0.98));
  hairline(c, card.minX(), save.rect.minY(), card.width());
  drawButton(c, save, TextAlignment::Center);
  Rect icon(card.minX() + 16, card.minY() + 14, 26, 32);
  c.setFillColor(Color::whiteColor());
  c.fillRect(icon);
  c.setStrokeColor(secondary());
  c.setLineWidth(1);
  c.strokeRect(icon);
  const double textX = icon.maxX() + 12;
  c.drawText(fileName(path), Rect(textX, card.minY() + 10, card.maxX() - 16 - textX, 22),
             Font::boldSystemFontOfSize(15), Color::blackColor());
  c.drawText("Document", Rect(textX, card.minY() + 32, card.maxX() - 16 - textX, 18),
             Font::systemFontOfSize(13), secondary());
  fillRounded(c, cancel, 13, Color::whiteColor());
  drawButton(c, s.buttons[0], TextAlignment::Center);
}

// The question about the draft: its choices on one card, separated by hairlines, and Cancel on
// a card of its own below, as an action sheet.
void drawDraft(Canvas& c, const SystemSheet& s) {
  const Rect& cancel = s.buttons.back().rect;
  const Rect choices(s.panel.minX(), s.panel.minY(), s.panel.width(),
                     cancel.minY() - 8 - s.panel.minY());
  fillRounded(c, choices, 13, Color::colorWithWhite(0.97, 0.98));
  for (size_t i = 0; i + 1 < s.buttons.size(); ++i) {
    if (i > 0) hairline(c, choices.minX(), s.buttons[i].rect.minY(), choices.width());
    drawButton(c, s.buttons[i], TextAlignment::Center);
  }
  fillRounded(c, cancel, 13, Color::whiteColor());
  drawButton(c, s.buttons.back(), TextAlignment::Center);
}

// The browser in front of the application: a bar with the way back and the address, and the page,
// which stays empty as there is no network.
void drawWeb(Canvas& c, const SystemSheet& s, const std::string& url) {
  const Rect& page = s.panel;
  c.setFillColor(Color::whiteColor());
  c.fillRect(page);
  const Rect& back = s.buttons[0].rect;
  const Rect bar(page.minX(), back.minY(), page.width(), back.height());
  c.setFillColor(Color::colorWithWhite(0.96));
  c.fillRect(Rect(page.minX(), page.minY(), page.width(), bar.maxY() - page.minY()));
  hairline(c, bar.minX(), bar.maxY(), bar.width());
  // The back chevron, then the application's name.
  c.setStrokeColor(tint());
  c.setLineWidth(2.5);
  c.beginPath();
  c.moveTo(back.minX() + 9, back.midY() - 8);
  c.lineTo(back.minX() + 2, back.midY());
  c.lineTo(back.minX() + 9, back.midY() + 8);
  c.strokePath();
  c.drawText(s.buttons[0].title, Rect(back.minX() + 14, back.minY(), back.width() - 14, back.height()),
             buttonFont(false), tint());
  Rect address(back.maxX() + 8, bar.minY() + 8, bar.maxX() - 12 - back.maxX() - 8, bar.height() - 16);
  fillRounded(c, address, 8, Color::colorWithWhite(0.88));
  c.drawText(url, address.insetBy(10, 0), Font::systemFontOfSize(15), Color::blackColor(),
             TextAlignment::Center);
  Rect note(page.minX() + 24, bar.maxY() + 40, page.width() - 48, 0);
  Font font = Font::systemFontOfSize(15);
  const std::string text = "This page is not shown here: nothing is fetched from the network.\n" + url;
  double h = font.sizeOfText(text, note.width()).height;
  drawWrappedText(c, text, Rect(note.minX(), note.minY(), note.width(), h), font, secondary(),
                  TextAlignment::Center);
}

// The document picker over the screen on show, saving a copy of the file at `path`.
bool presentSavePicker(const std::string& path) {
  Window* window = Application::sharedApplication().keyWindow();
  ViewController* top = window ? window->rootViewController.get() : nullptr;
  while (top && top->presentedViewController()) top = top->presentedViewController().get();
  if (!top) return false;
  auto picker = std::make_shared<DocumentPickerViewController>(path);
  picker->modalPresentationStyle = ModalPresentationStyle::FormSheet;
  top->presentViewController(picker, true);
  return true;
}

}  // namespace

bool SystemSheet::anyOnShow() {
  return MailComposer::isPresenting() || SocialClientKit::sharedInstance().composerText() ||
         DocumentInteractionController::menuOnShow() || WebPage::onShow();
}

std::vector<SystemSheet> SystemSheet::onShow(Rect bounds, double statusBar) {
  std::vector<SystemSheet> out;
  const double w = bounds.width();
  // The sheets that cover the screen (mail, the browser) sit below the status bar; the others
  // at the phone's widths wherever the screen is wider.
  const double cardWidth = std::min(w - 16, 420.0);
  const double cardX = bounds.midX() - cardWidth / 2;
  if (MailComposer::isPresenting()) {
    SystemSheet s;
    s.kind = Kind::Mail;
    s.panel = Rect(bounds.minX(), bounds.minY() + statusBar + 10, w, bounds.height() - statusBar - 10);
    const Rect bar(s.panel.minX(), s.panel.minY(), w, kBarHeight);
    s.buttons.push_back({"Cancel", Rect(bar.minX() + 16, bar.minY(), 80, bar.height()),
                         [] { return MailComposer::cancel(); }});
    s.buttons.push_back({"Send", Rect(bar.maxX() - 96, bar.minY(), 80, bar.height()),
                         [] { return MailComposer::finish(MailComposeResult::Sent); }, true});
    // The message below the bar moves under a drag or the wheel, its body scrolling.
    const auto shown = MailComposer::presented();
    const Rect room = mailBodyRoom(s.panel, shown ? *shown : MailMessage{});
    s.scrollArea = Rect(s.panel.minX(), bar.maxY(), w, s.panel.maxY() - bar.maxY());
    s.scroll = [room](double dy) { return scrollBody(room, dy); };
    out.push_back(std::move(s));
  }
  if (MailComposer::draftQuestionOnShow()) {
    // Over the mail sheet; a touch beside it goes back to writing.
    SystemSheet s;
    s.kind = Kind::Draft;
    const double rowH = 57;
    const Rect cancel(cardX, bounds.maxY() - ScreenLayout::sheetBottomMargin() - rowH, cardWidth, rowH);
    const double top = cancel.minY() - 8 - 2 * rowH;
    s.panel = Rect(cardX, top, cardWidth, cancel.maxY() - top);
    s.buttons.push_back({"Delete Draft", Rect(cardX, top, cardWidth, rowH),
                         [] { return MailComposer::finish(MailComposeResult::Cancelled); }, false,
                         true});
    s.buttons.push_back({"Save Draft", Rect(cardX, top + rowH, cardWidth, rowH),
                         [] { return MailComposer::finish(MailComposeResult::Saved); }});
    s.buttons.push_back({"Cancel", cancel, [] { return MailComposer::keepWriting(); }, true});
    s.outside = [] { return MailComposer::keepWriting(); };
    out.push_back(std::move(s));
  }
  if (SocialClientKit::sharedInstance().composerText()) {
    SystemSheet s;
    s.kind = Kind::Post;
    s.panel = Rect(cardX, bounds.minY() + statusBar + 44, cardWidth, 240);
    const Rect bar(s.panel.minX(), s.panel.minY(), s.panel.width(), kBarHeight);
    s.buttons.push_back({"Cancel", Rect(bar.minX() + 16, bar.minY(), 80, bar.height()),
                         [] { return SocialClientKit::sharedInstance().finishComposer(false); }});
    s.buttons.push_back({"Post", Rect(bar.maxX() - 96, bar.minY(), 80, bar.height()),
                         [] { return SocialClientKit::sharedInstance().finishComposer(true); },
                         true});
    out.push_back(std::move(s));
  }
  if (auto menu = DocumentInteractionController::menuOnShow()) {
    SystemSheet s;
    s.kind = Kind::Share;
    const double rowH = 57, headerH = 60;
    const Rect cancel(cardX, bounds.maxY() - ScreenLayout::sheetBottomMargin() - rowH, cardWidth,
                      rowH);
    const Rect save(cardX, cancel.minY() - 8 - rowH, cardWidth, rowH);
    s.panel = Rect(cardX, save.minY() - headerH, cardWidth, headerH + rowH + 8 + rowH);
    auto close = [menu] {
      menu->dismissMenu();
      return true;
    };
    s.buttons.push_back({"Cancel", cancel, close, true});
    // The one option: a copy of the file in a folder the person picks.
    s.buttons.push_back({"Save to Files", save, [menu] {
                           menu->dismissMenu();
                           return presentSavePicker(menu->path());
                         }});
    s.outside = close;
    out.push_back(std::move(s));
  }
  if (WebPage::onShow()) {
    SystemSheet s;
    s.kind = Kind::Web;
    s.panel = bounds;
    const std::string back = Bundle::displayName();
    const double backW = 14 + Font::systemFontOfSize(17).widthOfText(back) + 4;
    s.buttons.push_back({back, Rect(bounds.minX() + 8, bounds.minY() + statusBar, backW, 50),
                         [] { return WebPage::close(); }});
    out.push_back(std::move(s));
  }
  return out;
}

void SystemSheet::draw(Canvas& c, Rect bounds) const {
  c.save();
  switch (kind) {
    case Kind::Mail:
      c.setFillColor(dimming());
      c.fillRect(bounds);
      drawMail(c, *this);
      break;
    case Kind::Post:
      c.setFillColor(dimming());
      c.fillRect(bounds);
      drawPost(c, *this);
      break;
    case Kind::Share:
      c.setFillColor(dimming());
      c.fillRect(bounds);
      if (auto menu = DocumentInteractionController::menuOnShow()) drawShare(c, *this, menu->path());
      break;
    case Kind::Web:
      drawWeb(c, *this, WebPage::onShow().value_or(""));
      break;
    case Kind::Draft:
      c.setFillColor(dimming());
      c.fillRect(bounds);
      drawDraft(c, *this);
      break;
  }
  c.restore();
}

const SystemSheet::Button* SystemSheet::buttonAt(Point p) const {
  for (const Button& b : buttons)
    if (b.rect.contains(p)) return &b;
  return nullptr;
}

}  // namespace ui
