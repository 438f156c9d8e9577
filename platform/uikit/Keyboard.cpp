/*
 * Lays out, draws and answers the on-screen keys for whichever field or text view is first
 * responder. Little is stored: frame() and keys() are worked out afresh on each call from the
 * edited view, the screen and the shared state, so drawing and touches agree on where a key is.
 * press() finds the key under a point and either edits the text or changes shift and layer.
 * editingChanged() is the entry for a change of first responder and posts the show and hide
 * notifications later, from the main queue.
 */
#include "platform/uikit/Keyboard.h"

#include <algorithm>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/graphics/Canvas.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/FirstResponder.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/TextField.h"
#include "platform/uikit/TextView.h"
#include "platform/uikit/Window.h"

namespace ui {

namespace {

// The first responder as a field or a text view (at most one is set).
struct Editing {
  TextField* field = nullptr;
  TextView* textView = nullptr;
};

// Both pointers are null when nothing is being edited or the first responder is some other kind of
// view, so callers must test them before use.
Editing editing() {
  View* view = FirstResponder::current();
  return Editing{dynamic_cast<TextField*>(view), dynamic_cast<TextView*>(view)};
}

// What the keys remember between touches, and the frame the last notification announced.
// The letters, the digits and punctuation ("123"), the other symbols ("#+=").
enum class Layer { Letters, Numbers, Symbols };

struct State {
  bool shifted = false;
  Layer layer = Layer::Letters;
  // True while a check is queued on the main queue, so that several changes in one turn share a
  // single check.
  bool syncPending = false;
  // Empty means the keyboard was last announced as hidden, or has not been announced yet.
  std::optional<Rect> announced;
  unsigned generation = 0;  // a reset forgets the notifications still queued
};

State& state() {
  static auto* s = [] {
    auto* made = new State();
    SharedInstances::registerReset([made] {
      // The counter has to outlive the reset. A block queued under generation 3 then finds 4 and
      // returns, instead of clearing the fresh state's syncPending.
      const unsigned next = made->generation + 1;
      *made = State();
      made->generation = next;
    });
    return made;
  }();
  return *s;
}

// The keys of the digits' and the symbols' layers, row by row (UTF-8, one key a character).
const std::vector<std::string>& layerRow(Layer layer, int row) {
  // The first index is the layer (digits, then symbols), the second the row. Letters have no table
  // here and would get the digits, so keys() asks only on the other two layers.
  static const std::vector<std::string> rows[2][3] = {
      {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"},
       {"-", "/", ":", ";", "(", ")", "$", "&", "@", "\""},
       {".", ",", "?", "!", "'"}},
      {{"[", "]", "{", "}", "#", "%", "^", "*", "+", "="},
       {"_", "\\", "|", "~", "<", ">", "\u20AC", "\u00A3", "\u00A5", "\u2022"},
       {".", ",", "?", "!", "'"}}};
  return rows[layer == Layer::Symbols ? 1 : 0][row];
}

// The screen's bottom safe-area inset: a notched phone keeps its home-indicator strip there.
double bottomSafeInset() { return Screen::mainScreen().safeAreaInsets().bottom; }

Value frameValue(const Rect& r) {
  return Value(Value::Dictionary{{"x", Value(r.x())},
                                 {"y", Value(r.y())},
                                 {"width", Value(r.width())},
                                 {"height", Value(r.height())}});
}

// Both notifications go out back to back, without waiting for the animation time they carry. When
// hiding, the frame is the one the keyboard is leaving.
void announce(const char* will, const char* did, const Rect& frame) {
  Value info(Value::Dictionary{{"UIKeyboardFrameEndUserInfoKey", frameValue(frame)},
                               {"UIKeyboardAnimationDurationUserInfoKey",
                                Value(Keyboard::kAnimationDuration)}});
  NotificationCenter::defaultCenter().post(will, {}, info);
  NotificationCenter::defaultCenter().post(did, {}, info);
}

// Indexed by the digit itself, so the two empty entries at the front belong to 0 and 1.
const char* const kPadLetters[] = {"",    "",    "ABC",  "DEF", "GHI",
                                   "JKL", "MNO", "PQRS", "TUV", "WXYZ"};

// The colours of the light and the dark keys.
struct Look {
  Color background, key, special, lip, ink;
};

Look lookOf(bool dark) {
  if (dark)
    return {Color::colorWithWhite(0.17), Color::colorWithWhite(0.42), Color::colorWithWhite(0.28),
            Color::colorWithWhite(0.08), Color::whiteColor()};
  return {Color::colorWithRed(209 / 255.0, 212 / 255.0, 217 / 255.0), Color::whiteColor(),
          Color::colorWithRed(171 / 255.0, 176 / 255.0, 186 / 255.0), Color::colorWithWhite(0.53),
          Color::blackColor()};
}

bool darkKeys() {
  Editing e = editing();
  KeyboardAppearance a = e.field      ? e.field->keyboardAppearance
                         : e.textView ? e.textView->keyboardAppearance
                                      : KeyboardAppearance::Default;
  return a == KeyboardAppearance::Dark;
}

}  // namespace

bool Keyboard::type(const std::string& text) {
  Editing e = editing();
  if (e.field) return e.field->typeText(text);
  if (e.textView) return e.textView->typeText(text);
  return false;
}

bool Keyboard::backspace() {
  Editing e = editing();
  if (e.field) return e.field->deleteBackward();
  if (e.textView) return e.textView->deleteBackward();
  return false;
}

// A field decides for itself what return does, and the press counts as handled whatever comes of
// it; a text view simply gets a line break.
bool Keyboard::pressReturn() {
  Editing e = editing();
  if (e.field) {
    e.field->pressReturn();
    return true;
  }
  if (e.textView) return e.textView->typeText("\n");
  return false;
}

// Steps back over one whole UTF-8 character. For "a" followed by the three-byte euro sign the size
// is 4, bytes 3 and 2 are continuations and byte 1 starts the sign, so the result is 1. Empty text
// gives 0.
std::size_t Keyboard::lastCharacterStart(const std::string& text) {
  std::size_t at = text.size();
  while (at > 0) {
    --at;
    // Continuation bytes of a UTF-8 sequence are 10xxxxxx.
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) break;
  }
  return at;
}

double Keyboard::height() {
  if (Screen::mainScreen().idiom() == UserInterfaceIdiom::Pad) return 264;
  // The keys take 216 points either way; the other 75 lie below them, over the bottom inset.
  return bottomSafeInset() > 0 ? 291 : 216;
}

// A hidden view may still be first responder, but gives null here, which takes the whole keyboard
// down with it.
View* Keyboard::editedView() {
  Editing e = editing();
  View* v = e.field ? static_cast<View*>(e.field) : e.textView;
  return v && !v->isHiddenInHierarchy() ? v : nullptr;
}

View* Keyboard::accessoryView() {
  Editing e = editing();
  // Past this check one of the two pointers is set, which the next line relies on when there is no
  // field.
  if (!editedView()) return nullptr;
  View* accessory = e.field ? e.field->inputAccessoryView.get() : e.textView->inputAccessoryView.get();
  return accessory && !accessory->hidden ? accessory : nullptr;
}

// Asking for the frame also places the accessory view. On a screen 852 high with 291 points of
// keyboard and a 44-point accessory, the keys start at 561, the accessory at 517, and the frame is
// 335 high.
std::optional<Rect> Keyboard::frame() {
  if (!editedView()) return std::nullopt;
  const Rect screen = Screen::mainScreen().bounds();
  const double keysTop = screen.maxY() - height();
  double top = keysTop;
  if (View* accessory = accessoryView()) {
    // The accessory spans the keyboard's width, standing on the keys.
    const double h = accessory->frame().height();
    Rect placed(screen.minX(), keysTop - h, screen.width(), h);
    // Set only when it differs, as keys() and draw() come through here again and again.
    if (accessory->frame() != placed) accessory->setFrame(placed);
    top -= h;
  }
  return Rect(screen.minX(), top, screen.width(), screen.maxY() - top);
}

std::string Keyboard::returnKeyTitle() {
  Editing e = editing();
  // Only a field's return key type is read; a text view gets the plain "return".
  switch (e.field ? e.field->returnKeyType : ReturnKeyType::Default) {
    case ReturnKeyType::Go:
      return "Go";
    case ReturnKeyType::Join:
      return "Join";
    case ReturnKeyType::Next:
      return "Next";
    case ReturnKeyType::Done:
      return "Done";
    case ReturnKeyType::Default:
      break;
  }
  return "return";
}

bool Keyboard::isNumberPad() {
  Editing e = editing();
  if (!e.field) return false;
  switch (e.field->keyboardType) {
    case KeyboardType::NumberPad:
    case KeyboardType::PhonePad:
    case KeyboardType::DecimalPad:
      return true;
    default:
      return false;
  }
}

std::vector<Keyboard::Key> Keyboard::keys() {
  std::vector<Key> keys;
  if (!frame()) return keys;
  const Rect screen = Screen::mainScreen().bounds();
  const bool pad = Screen::mainScreen().idiom() == UserInterfaceIdiom::Pad;
  // The keys fill the phone's 216 points (the tablet's 264); a notched phone keeps the rest.
  const double area = pad ? 264 : 216;
  // This is the top of the keys, not of frame(), which starts higher when there is an accessory.
  const double top = screen.maxY() - height(), width = screen.width();
  auto add = [&keys](Key::Kind kind, std::string text, std::string label, Rect r) {
    keys.push_back(Key{kind, std::move(text), std::move(label), "", r});
  };
  if (isNumberPad()) {
    // At a width of 390 a key is (390 - 24) / 3 = 122 wide and (216 - 30) / 4 = 46.5 high. Digit 5
    // falls in row 1, column 1, so its left edge is at 6 + 128 = 134.
    const double gap = 6, keyW = (width - 4 * gap) / 3, keyH = (area - 5 * gap) / 4;
    auto cell = [&](int row, int col) {
      return Rect(gap + col * (keyW + gap), top + gap + row * (keyH + gap), keyW, keyH);
    };
    for (int digit = 1; digit <= 9; ++digit) {
      add(Key::Kind::Character, std::to_string(digit), std::to_string(digit),
          cell((digit - 1) / 3, (digit - 1) % 3));
      keys.back().subtitle = kPadLetters[digit];
    }
    Editing e = editing();
    // On the other number pads the bottom left cell stays empty, and a touch there finds no key.
    if (e.field && e.field->keyboardType == KeyboardType::DecimalPad)
      add(Key::Kind::Character, ".", ".", cell(3, 0));
    add(Key::Kind::Character, "0", "0", cell(3, 1));
    add(Key::Kind::Delete, "", "\u232B", cell(3, 2));
    return keys;
  }
  const State& s = state();
  const double side = 3, gap = 6, rowGap = pad ? 10 : 12, topPad = 10;
  // Ten keys and nine gaps fill a row: at a width of 390 a key is (390 - 6 - 54) / 10 = 33 wide.
  // On a phone its height is (216 - 10 - 4 - 36) / 4 = 41.5.
  const double keyW = (width - 2 * side - 9 * gap) / 10;
  const double keyH = (area - topPad - 4 - 3 * rowGap) / 4;
  auto rowY = [&](int row) { return top + topPad + row * (keyH + rowGap); };
  // A row of character keys `w` wide, centred between `left` and `right`.
  auto row = [&](const std::vector<std::string>& texts, int r, double w, double left,
                 double right) {
    // Nine 33-point letters with eight gaps take 345 points, so on a 390-point screen that row
    // starts at 22.5.
    const double n = double(texts.size());
    double x = left + (right - left - (n * w + (n - 1) * gap)) / 2;
    for (const std::string& text : texts) {
      add(Key::Kind::Character, text, text, Rect(x, rowY(r), w, keyH));
      x += w + gap;
    }
  };
  const double wide = keyW * 1.3;
  if (s.layer == Layer::Letters) {
    const char* const rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    for (int r = 0; r < 3; ++r) {
      std::vector<std::string> texts;
      for (const char* ch = rows[r]; *ch; ++ch)
        texts.emplace_back(1, s.shifted ? char(*ch - 'a' + 'A') : *ch);
      row(texts, r, keyW, 0, width);
    }
    add(Key::Kind::Shift, "", "\u21E7", Rect(side, rowY(2), wide, keyH));
  } else {
    row(layerRow(s.layer, 0), 0, keyW, 0, width);
    row(layerRow(s.layer, 1), 1, keyW, 0, width);
    // The punctuation between the two wide keys, on wider keys.
    const double left = side + wide + gap, right = width - side - wide - gap;
    const double n = double(layerRow(s.layer, 2).size());
    // The keys grow to 1.4 letter widths unless the space is too small for them with a gap at both
    // ends. At a width of 390 the space is 286.2, which allows 50.04 for each of five keys, so the
    // 46.2 limit applies.
    row(layerRow(s.layer, 2), 2, std::min(keyW * 1.4, (right - left - (n + 1) * gap) / n), left,
        right);
    // The text of a layer key names the layer it leads to, and press() reads it back.
    const char* other = s.layer == Layer::Numbers ? "#+=" : "123";
    add(Key::Kind::Layer, other, other, Rect(side, rowY(2), wide, keyH));
  }
  add(Key::Kind::Delete, "", "\u232B", Rect(width - side - wide, rowY(2), wide, keyH));
  const double returnW = keyW * 2.4, layerW = keyW * 1.3;
  const char* layer = s.layer == Layer::Letters ? "123" : "ABC";
  add(Key::Kind::Layer, layer, layer, Rect(side, rowY(3), layerW, keyH));
  // Space takes whatever the layer and return keys leave: 249.9 points at a width of 390.
  add(Key::Kind::Space, " ", "space",
      Rect(side + layerW + gap, rowY(3), width - 2 * side - layerW - returnW - 2 * gap, keyH));
  add(Key::Kind::Return, "", returnKeyTitle(), Rect(width - side - returnW, rowY(3), returnW, keyH));
  return keys;
}

bool Keyboard::press(Point at) {
  // The loop runs over a list made before the touch, and each kind of key returns at once, so
  // changing the state here cannot disturb it. A point in a gap between keys matches nothing and
  // gives false.
  for (const Key& key : keys()) {
    if (!key.rect.contains(at)) continue;
    State& s = state();
    switch (key.kind) {
      case Key::Kind::Character: {
        const bool typed = type(key.text);
        // Shift goes off even when the view did not take the character. Space and delete leave it
        // as it was.
        s.shifted = false;  // one capital, as the shift key gives
        return typed;
      }
      case Key::Kind::Shift:
        s.shifted = !s.shifted;
        return true;
      case Key::Kind::Layer:
        // "ABC" has no test of its own and ends up as the letters.
        s.layer = key.text == "123" ? Layer::Numbers
                  : key.text == "#+=" ? Layer::Symbols
                                      : Layer::Letters;
        s.shifted = false;
        return true;
      case Key::Kind::Delete:
        return backspace();
      case Key::Kind::Return:
        return pressReturn();
      case Key::Kind::Space:
        return type(key.text);
    }
  }
  return false;
}

void Keyboard::draw(Canvas& c) {
  auto f = frame();
  if (!f) return;
  const Rect screen = Screen::mainScreen().bounds();
  const double top = screen.maxY() - height();
  const Look look = lookOf(darkKeys());
  c.save();
  c.setFillColor(look.background);
  // Starts at the keys, so the strip behind an accessory view is not filled.
  c.fillRect(Rect(f->minX(), top, f->width(), screen.maxY() - top));
  const bool numbers = isNumberPad();
  for (const Key& key : keys()) {
    const bool special = key.kind == Key::Kind::Shift || key.kind == Key::Kind::Delete ||
                         key.kind == Key::Kind::Return || key.kind == Key::Kind::Layer;
    // A key is a rounded cap with a darker lip under it.
    c.beginPath();
    c.addRoundedRect(key.rect.offsetBy(0, 1), 5);
    c.setFillColor(look.lip);
    c.fillPath();
    c.beginPath();
    c.addRoundedRect(key.rect, 5);
    // An active shift key takes the colour of the character keys, which sets it apart from the
    // other special keys.
    const bool lit = key.kind == Key::Kind::Shift && state().shifted;
    c.setFillColor(special && !lit ? look.special : look.key);
    c.fillPath();
    const bool word = key.kind == Key::Kind::Return || key.kind == Key::Kind::Space ||
                      key.kind == Key::Kind::Layer;
    Font font = Font::systemFontOfSize(word ? 16 : numbers ? 25 : 22);
    Rect label = key.rect;
    // The decimal pad's point comes through here too, with an empty subtitle.
    if (numbers && key.kind == Key::Kind::Character) {
      // Digits stand above their letters, in line whether a key has letters or not.
      label = Rect(key.rect.minX(), key.rect.minY() + 2, key.rect.width(), key.rect.height() * 0.6);
      c.drawText(key.subtitle,
                 Rect(key.rect.minX(), label.maxY() - 4, key.rect.width(), key.rect.height() * 0.3),
                 Font::boldSystemFontOfSize(10), look.ink, TextAlignment::Center);
    }
    c.drawText(key.label, label, font, look.ink, TextAlignment::Center);
  }
  c.restore();
  if (View* accessory = accessoryView()) {
    c.save();
    // The accessory's frame is in screen coordinates, so the canvas moves to its corner before it
    // draws itself.
    c.translate(accessory->frame().minX(), accessory->frame().minY());
    accessory->layoutIfNeeded();
    accessory->render(c);
    c.restore();
  }
}

void Keyboard::drawCaret(Canvas& canvas, Point top, double height) {
  // The canvas state is not saved here, so this fill colour stays set for whatever is drawn next.
  canvas.setFillColor(Color::colorWithRed(0, 122 / 255.0, 1));
  canvas.fillRect(Rect(top.x, top.y, kCaretWidth, height));
}

// Shift and layer are reset at once, but the notifications wait for the main queue. When one field
// hands over to another in the same turn, only the final frame is compared, and an unchanged frame
// posts nothing. A new height, as from an accessory view, is announced as another show.
void Keyboard::editingChanged() {
  State& s = state();
  if (!editedView()) {
    // The next editing starts on the letters.
    s.shifted = false;
    s.layer = Layer::Letters;
  }
  if (s.syncPending) return;
  s.syncPending = true;
  const unsigned generation = s.generation;
  DispatchQueue::main().async([generation] {
    State& now = state();
    if (now.generation != generation) return;
    // Cleared before posting, so that an observer which changes the editing can queue a check of
    // its own.
    now.syncPending = false;
    std::optional<Rect> current = frame();
    if (current == now.announced) return;
    std::optional<Rect> before = now.announced;
    // Stored before posting for the same reason; the old value is copied first because hiding
    // still needs it.
    now.announced = current;
    if (current) {
      announce(kKeyboardWillShowNotification, kKeyboardDidShowNotification, *current);
    } else {
      // The old frame is present here: the two values differ and the current one is empty.
      announce(kKeyboardWillHideNotification, kKeyboardDidHideNotification, *before);
    }
  });
}

}  // namespace ui
