// The controls as a person sees and turns them: switches, sliders, segments and wheels paint
// only inside their frames; the date wheels show the rows around the choice and turn by a tap, a
// drag and the scroll wheel through the touch path; the keyboard stands at the bottom while a
// field is edited (letters, or the number pad), its keys type, it posts its notifications, and
// the field being edited shows its insertion point.
#include <functional>

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/DatePicker.h"
#include "platform/uikit/Keyboard.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/PickerView.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/ScreenRenderer.h"
#include "platform/uikit/SegmentedControl.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/Switch.h"
#include "platform/uikit/TextField.h"
#include "platform/uikit/TextView.h"
#include "platform/uikit/TouchPath.h"
#include "platform/uikit/Window.h"
#include "tests/support/ZentrelTest.h"

using namespace ui;

namespace {

Point mid(const Rect& r) { return Point{r.midX(), r.midY()}; }

bool isBackground(RGBA8 p) { return p.r == 255 && p.g == 0 && p.b == 255; }

// How many pixels of `picture` (a magenta view holding one control at `frame`) differ from
// magenta outside the frame.
int paintedOutside(const Image& picture, const Rect& frame, double scale) {
  int outside = 0;
  for (int y = 0; y < picture.pixelHeight(); ++y)
    for (int x = 0; x < picture.pixelWidth(); ++x) {
      const Point p{(x + 0.5) / scale, (y + 0.5) / scale};
      if (!frame.contains(p) && !isBackground(picture.pixelAt(x, y))) ++outside;
    }
  return outside;
}

class ControlsTest : public ZentrelTest {};

TEST_F(ControlsTest, ControlsPaintOnlyInsideTheFramesTheyWereGiven) {
  const double scale = Screen::mainScreen().scale();
  struct Case {
    const char* name;
    std::function<Ref<View>(Rect)> make;
  };
  const std::vector<Case> cases = {
      {"switch", [](Rect f) {
         auto s = std::make_shared<Switch>(f);
         s->setOn(true);
         return s;
       }},
      {"slider", [](Rect f) {
         auto s = std::make_shared<Slider>(f);
         s->setValue(1);
         return s;
       }},
      {"segments", [](Rect f) {
         auto s = std::make_shared<SegmentedControl>(std::vector<std::string>{"Day", "Week", "Month"});
         s->setFrame(f);
         s->selectedSegmentIndex = 0;
         return s;
       }},
      {"wheel", [](Rect f) {
         auto p = std::make_shared<PickerView>(f);
         p->numberOfComponents = [](PickerView&) { return 2; };
         p->numberOfRowsInComponent = [](PickerView&, int) { return 400; };
         p->titleForRow = [](PickerView&, int row, int) { return std::to_string(row) + " min"; };
         p->reloadAllComponents();
         p->selectRow(200, 0);
         p->selectRow(200, 1);
         return p;
       }},
      {"date wheels", [](Rect f) { return std::make_shared<DatePicker>(f); }},
  };
  // Frames narrower, shorter and wider than the controls' own sizes.
  for (const Rect frame : {Rect(10, 10, 51, 31), Rect(10, 10, 60, 18), Rect(10, 10, 300, 120),
                           Rect(10, 10, 390, 152)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(int(frame.width())) + "x" +
                   std::to_string(int(frame.height())));
      auto host = std::make_shared<View>(Rect(0, 0, frame.maxX() + 10, frame.maxY() + 10));
      host->backgroundColor = Color::colorWithRed(1, 0, 1);
      Ref<View> control = c.make(frame);
      host->addSubview(control);
      Ref<Image> picture = ScreenRenderer::snapshotView(*host);
      EXPECT_EQ(paintedOutside(*picture, frame, scale), 0);
    }
  }
}

// A screen holding one date picker under a navigation bar.
class PickerScreen : public ViewController {
 public:
  Ref<DatePicker> picker;
  std::vector<::Date> changes;
  void loadView() override {
    auto root = std::make_shared<View>(Screen::mainScreen().bounds());
    picker = std::make_shared<DatePicker>(Rect(0, 200, 375, 216));
    picker->timeZoneName = "UTC";
    picker->addTarget(kValueChanged, [this](Control&) { changes.push_back(picker->date); });
    root->addSubview(picker);
    setView(root);
  }
};

class DateWheelsTest : public ZentrelTest {
 protected:
  void SetUp() override {
    ZentrelTest::SetUp();
    window = std::make_shared<Window>(Screen::mainScreen().bounds());
    screen = std::make_shared<PickerScreen>();
    window->rootViewController = std::make_shared<NavigationController>(screen);
    window->makeKeyAndVisible();
    Application::sharedApplication().runUntilIdle();
  }
  // The wheels' rows around the choice, as "above | chosen | below" per wheel.
  std::string rows(DatePicker& p) {
    std::string out;
    for (int w = 0; w < p.wheelCount(); ++w)
      out += (w ? " / " : "") + p.wheelTitle(w, -1) + " | " + p.wheelTitle(w, 0) + " | " +
             p.wheelTitle(w, 1);
    return out;
  }
  std::string shown(::Date d) {
    DateFormatter f("yyyy-MM-dd HH:mm");
    f.setTimeZone(TimeZone::UTC());
    return f.stringFromDate(d);
  }
  std::shared_ptr<Window> window;
  Ref<PickerScreen> screen;
};

TEST_F(DateWheelsTest, EachModeShowsItsWheelsWithTheRowsAroundTheChoice) {
  DatePicker& p = *screen->picker;
  p.date = ::Date(1772442000);  // Monday 2 March 2026, 09:00 UTC
  p.datePickerMode = DatePickerMode::Date;
  EXPECT_EQ(rows(p), "February | March | April / 1 | 2 | 3 / 2025 | 2026 | 2027");
  p.datePickerMode = DatePickerMode::Time;
  EXPECT_EQ(rows(p), "8 | 9 | 10 / 59 | 00 | 01 /  | AM | PM");  // nothing comes before AM
  p.datePickerMode = DatePickerMode::DateAndTime;
  EXPECT_EQ(rows(p).substr(0, 31), "Sun, Mar 1 | Mon, Mar 2 | Tue, ");
  p.datePickerMode = DatePickerMode::CountDownTimer;
  p.countDownDuration = 3600 + 5 * 60;
  p.minuteInterval = 5;
  EXPECT_EQ(rows(p), "0 hours | 1 hour | 2 hours / 0 min | 5 min | 10 min");
  // At a limit the wheels show no row beyond it (months and days go round within it).
  p.datePickerMode = DatePickerMode::Date;
  p.minuteInterval = 1;
  p.minimumDate = ::Date(0);
  p.maximumDate = ::Date(253402300799);
  p.date = ::Date(253402300740);  // 9999-12-31 23:59 UTC
  EXPECT_EQ(rows(p), "November | December | January / 30 | 31 | 1 / 9998 | 9999 | ");
  p.date = ::Date(0);
  EXPECT_EQ(rows(p), "December | January | February / 31 | 1 | 2 /  | 1970 | 1971");
}

TEST_F(DateWheelsTest, WheelsTurnByRowsWithinTheirRangeAndTheLimits) {
  DatePicker& p = *screen->picker;
  p.date = ::Date(1772442000);  // 2026-03-02 09:00
  struct Turn {
    DatePickerMode mode;
    int wheel, steps;
    const char* expected;
  };
  const std::vector<Turn> turns = {
      {DatePickerMode::Date, 0, -3, "2026-12-02 09:00"},  // months go round within the year
      {DatePickerMode::Date, 1, 30, "2026-12-01 09:00"},  // days go round within the month
      {DatePickerMode::Date, 2, 1, "2027-12-01 09:00"},
      {DatePickerMode::Time, 0, 4, "2027-12-01 01:00"},  // hours go round within the half day
      {DatePickerMode::Time, 2, 5, "2027-12-01 13:00"},  // AM/PM stops at PM
      {DatePickerMode::Time, 1, -1, "2027-12-01 13:59"},  // minutes go round within the hour
      {DatePickerMode::DateAndTime, 0, 31, "2028-01-01 13:59"},  // days run on across months
  };
  for (const Turn& t : turns) {
    p.datePickerMode = t.mode;
    EXPECT_TRUE(p.turn(t.wheel, t.steps));
    EXPECT_EQ(shown(p.date), t.expected);
  }
  // A day the new month lacks becomes its last; the limits hold the date.
  p.datePickerMode = DatePickerMode::Date;
  p.date = ::Date(1769860800);  // 2026-01-31 12:00
  EXPECT_TRUE(p.turn(0, 1));
  EXPECT_EQ(shown(p.date), "2026-02-28 12:00");
  p.maximumDate = ::Date(1772442000);
  EXPECT_TRUE(p.turn(2, 1));
  EXPECT_EQ(shown(p.date), "2026-03-02 09:00");
  p.userInteractionEnabled = false;
  EXPECT_FALSE(p.turn(0, 1));
  EXPECT_EQ(screen->changes.size(), 9u);
}

TEST_F(DateWheelsTest, ATapADragAndTheScrollWheelTurnTheWheelUnderThem) {
  DatePicker& p = *screen->picker;
  p.datePickerMode = DatePickerMode::Date;
  p.date = ::Date(1772442000);  // 2026-03-02 09:00
  TouchPath touches(*window);
  Rect frame = *touches.frameOf(p);
  const Rect day = p.wheelFrame(1, p.bounds()), year = p.wheelFrame(2, p.bounds());
  const double x = frame.minX() + day.midX(), band = frame.midY();
  // The finger goes up two rows: the later days come to the band.
  EXPECT_TRUE(touches.drag(Point{x, band + 40}, Point{x, band + 40 - 2 * PickerView::kRowHeight}));
  EXPECT_EQ(shown(p.date), "2026-03-04 09:00");
  // The row under a tap comes to the band.
  EXPECT_TRUE(touches.tap(Point{x, band - PickerView::kRowHeight}));
  EXPECT_EQ(shown(p.date), "2026-03-03 09:00");
  // The scroll wheel turns by one row each notch.
  EXPECT_TRUE(touches.scroll(Point{frame.minX() + year.midX(), band}, 30));
  EXPECT_TRUE(touches.scroll(Point{frame.minX() + year.midX(), band}, 30));
  EXPECT_EQ(shown(p.date), "2028-03-03 09:00");
  // While dragged, the wheel's rows follow the finger; they settle when it lifts.
  EXPECT_TRUE(touches.touchBegan(Point{x, band}));
  EXPECT_TRUE(touches.touchMoved(Point{x, band + 20}));
  Ref<Image> moving = ScreenRenderer::snapshot(*window);
  EXPECT_TRUE(touches.touchMoved(Point{x, band + PickerView::kRowHeight}));
  EXPECT_TRUE(touches.touchEnded(Point{x, band + PickerView::kRowHeight}));
  EXPECT_EQ(shown(p.date), "2028-03-02 09:00");
  Ref<Image> settled = ScreenRenderer::snapshot(*window);
  int differing = 0;
  for (double y = frame.minY(); y < frame.maxY(); y += 1)
    for (double px = frame.minX() + day.minX(); px < frame.minX() + day.maxX(); px += 1) {
      RGBA8 a = moving->pixelAtPoint(px, y), b = settled->pixelAtPoint(px, y);
      differing += a.r != b.r || a.g != b.g || a.b != b.b;
    }
  EXPECT_GT(differing, 0);
  EXPECT_EQ(screen->changes.size(), 5u);
}

// A screen with a name field, a passcode field asking for digits and a text view whose
// accessory view stands on the keyboard.
class FieldsScreen : public ViewController {
 public:
  Ref<TextField> name, code;
  Ref<TextView> notes;
  Ref<View> accessory;
  void loadView() override {
    auto root = std::make_shared<View>(Screen::mainScreen().bounds());
    root->backgroundColor = Color::whiteColor();
    name = std::make_shared<TextField>(Rect(20, 20, 200, 31));
    code = std::make_shared<TextField>(Rect(20, 60, 200, 31));
    code->keyboardType = KeyboardType::NumberPad;
    notes = std::make_shared<TextView>(Rect(20, 100, 300, 100));
    accessory = std::make_shared<View>(Rect(0, 0, 320, 74));
    accessory->backgroundColor = Color::colorWithRed(0, 1, 0);
    notes->inputAccessoryView = accessory;
    for (Ref<View> v : std::vector<Ref<View>>{name, code, notes}) root->addSubview(v);
    setView(root);
  }
};

class OnScreenKeyboardTest : public ZentrelTest {
 protected:
  void SetUp() override {
    ZentrelTest::SetUp();
    window = std::make_shared<Window>(Screen::mainScreen().bounds());
    screen = std::make_shared<FieldsScreen>();
    window->rootViewController = std::make_shared<NavigationController>(screen);
    window->makeKeyAndVisible();
    Application& app = Application::sharedApplication();
    app.setKeyWindow(window.get());
    app.runUntilIdle();
    for (const char* name : {kKeyboardWillShowNotification, kKeyboardDidShowNotification,
                             kKeyboardWillHideNotification, kKeyboardDidHideNotification})
      NotificationCenter::defaultCenter().addObserver(name, this, [this, name](const Notification& n) {
        const Value& f = n.userInfo["UIKeyboardFrameEndUserInfoKey"];
        const std::string what(name);  // "UIKeyboard" + what + "Notification"
        heard.push_back(what.substr(10, what.size() - 22) + " " + std::to_string(int(f["y"].asReal())) +
                        " " + std::to_string(int(f["height"].asReal())) + " " +
                        std::to_string(n.userInfo["UIKeyboardAnimationDurationUserInfoKey"].asReal())
                            .substr(0, 4));
      });
  }
  void TearDown() override {
    NotificationCenter::defaultCenter().removeObserver(this);
    Application::sharedApplication().setKeyWindow(nullptr);
    ZentrelTest::TearDown();
  }
  // The middle of the key with `label`.
  std::optional<Point> key(const std::string& label) {
    for (const Keyboard::Key& k : Keyboard::keys())
      if (k.label == label) return mid(k.rect);
    return std::nullopt;
  }
  std::shared_ptr<Window> window;
  Ref<FieldsScreen> screen;
  std::vector<std::string> heard;
};

TEST_F(OnScreenKeyboardTest, TheKeyboardStandsAtTheBottomWhileAFieldIsEditedAndItsKeysType) {
  TouchPath touches(*window);
  EXPECT_FALSE(Keyboard::frame());
  EXPECT_TRUE(touches.tap(mid(*touches.frameOf(*screen->name))));
  EXPECT_EQ(Keyboard::frame(), Rect(0, 667 - 216, 375, 216));
  EXPECT_TRUE(heard.empty());  // once the touch's event is over, as on the device
  Application::sharedApplication().runUntilIdle();
  EXPECT_EQ(heard, (std::vector<std::string>{"WillShow 451 216 0.25", "DidShow 451 216 0.25"}));
  // Touched keys type; shift gives one capital; delete takes one back.
  for (const char* label : {"\u21E7", "H", "i", "x", "\u232B", "space"})
    EXPECT_TRUE(touches.tap(*key(label))) << label;
  EXPECT_EQ(screen->name->text, "Hi ");
  EXPECT_FALSE(touches.tap(Point{1, 667 - 2}));  // between the keys
  // The picture shows the keys and the caret after the text.
  Ref<Image> picture = ScreenRenderer::snapshot(*window);
  RGBA8 keyboard = picture->pixelAtPoint(2, 667 - 100);
  EXPECT_EQ(keyboard.r, 209);
  EXPECT_EQ(keyboard.b, 217);
  const Rect field = *touches.frameOf(*screen->name);
  const double caretX = field.minX() + 6 + screen->name->font.widthOfText("Hi ");
  RGBA8 caret = picture->pixelAtPoint(caretX + 1, field.midY());  // the middle of its 2 points
  EXPECT_EQ(caret.r, 0);
  EXPECT_EQ(caret.b, 255);
  // A field of a dark theme asks for the dark keys.
  screen->name->keyboardAppearance = KeyboardAppearance::Dark;
  EXPECT_LT(ScreenRenderer::snapshot(*window)->pixelAtPoint(2, 667 - 100).r, 60);

  // A field asking for digits gets the number pad, moving from field to field keeps the
  // keyboard up without a notification.
  EXPECT_TRUE(touches.tap(mid(*touches.frameOf(*screen->code))));
  EXPECT_TRUE(Keyboard::isNumberPad());
  EXPECT_TRUE(touches.tap(*key("4")));
  EXPECT_TRUE(touches.tap(*key("2")));
  EXPECT_EQ(screen->code->text, "42");
  EXPECT_FALSE(key("q"));
  Application::sharedApplication().runUntilIdle();
  EXPECT_EQ(heard.size(), 2u);

  // The text view's accessory view stands right on the keys, and the frame includes it.
  EXPECT_TRUE(screen->notes->becomeFirstResponder());
  Application::sharedApplication().runUntilIdle();
  EXPECT_EQ(screen->accessory->frame(), Rect(0, 667 - 216 - 74, 375, 74));
  EXPECT_EQ(heard.back(), "DidShow 377 290 0.25");
  picture = ScreenRenderer::snapshot(*window);
  RGBA8 accessory = picture->pixelAtPoint(100, 667 - 216 - 30);
  EXPECT_EQ(accessory.g, 255);
  EXPECT_EQ(accessory.r, 0);
  EXPECT_TRUE(touches.tap(*key("return")));
  EXPECT_TRUE(touches.tap(*key("a")));
  EXPECT_EQ(screen->notes->text, "\na");

  // Editing ends: the keyboard goes.
  EXPECT_TRUE(screen->notes->resignFirstResponder());
  EXPECT_FALSE(Keyboard::frame());
  Application::sharedApplication().runUntilIdle();
  EXPECT_EQ(heard.back(), "DidHide 377 290 0.25");
}

// The "123" key turns the letters to digits and punctuation, "#+=" to the other symbols and
// "ABC" back: an address is typed by touch alone. Editing anew starts on the letters.
TEST_F(OnScreenKeyboardTest, TheDigitAndSymbolLayersTypeWhatTheLettersCannot) {
  TouchPath touches(*window);
  ASSERT_TRUE(touches.tap(mid(*touches.frameOf(*screen->name))));
  for (const char* label : {"a", "n", "123", "2", "@", "ABC", "x", "123", ".", "#+=", "_", "#",
                            "123", "9", "ABC", "i", "o"})
    ASSERT_TRUE(touches.tap(*key(label))) << label;
  EXPECT_EQ(screen->name->text, "an2@x._#9io");
  // Every key of each layer lies on the keyboard, apart from the others.
  auto overlap = [](const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
  };
  for (const char* layer : {"ABC", "123", "#+="}) {
    if (key(layer)) {
      ASSERT_TRUE(touches.tap(*key(layer))) << layer;
    }
    const auto keys = Keyboard::keys();
    for (size_t i = 0; i < keys.size(); ++i) {
      EXPECT_TRUE(Keyboard::frame()->contains(keys[i].rect.origin)) << keys[i].label;
      for (size_t j = i + 1; j < keys.size(); ++j)
        EXPECT_FALSE(overlap(keys[i].rect, keys[j].rect)) << keys[i].label << " " << keys[j].label;
    }
  }
  ASSERT_TRUE(screen->name->resignFirstResponder());
  ASSERT_TRUE(screen->name->becomeFirstResponder());
  EXPECT_TRUE(key("q"));
}

// A screen presented with a field being edited takes the keyboard with it when it is dismissed:
// the next picture shows no keys.
TEST_F(OnScreenKeyboardTest, ADismissedScreenTakesItsKeyboardAlong) {
  auto presented = std::make_shared<FieldsScreen>();
  auto nav = std::make_shared<NavigationController>(presented);
  screen->presentViewController(nav, false);
  presented->view();  // loaded: its fields exist
  ASSERT_TRUE(presented->code->becomeFirstResponder());
  ASSERT_TRUE(Keyboard::isNumberPad());
  nav->dismissViewControllerAnimated(true);
  EXPECT_FALSE(Keyboard::frame());
  EXPECT_EQ(ScreenRenderer::snapshot(*window)->pixelAtPoint(2, 667 - 100).r, 255);
}

TEST_F(OnScreenKeyboardTest, TheKeyboardsHeightFollowsTheDevice) {
  struct Device {
    Size size;
    UserInterfaceIdiom idiom;
    double bottomInset, height;
  };
  for (const Device& d : {Device{{375, 667}, UserInterfaceIdiom::Phone, 0, 216},
                          Device{{390, 844}, UserInterfaceIdiom::Phone, 34, 291},
                          Device{{768, 1024}, UserInterfaceIdiom::Pad, 0, 264}}) {
    Screen::mainScreen().configure(d.size, 2, d.idiom);
    ASSERT_EQ(window->safeAreaInsets().bottom, d.bottomInset);
    EXPECT_TRUE(screen->name->becomeFirstResponder());
    EXPECT_EQ(Keyboard::frame(), Rect(0, d.size.height - d.height, d.size.width, d.height));
    // The letters fill the top 216 points of a phone's keyboard, the tablet's 264.
    double lowest = 0;
    for (const Keyboard::Key& k : Keyboard::keys()) lowest = std::max(lowest, k.rect.maxY());
    EXPECT_LE(lowest, d.size.height - d.height + (d.idiom == UserInterfaceIdiom::Pad ? 264 : 216));
    EXPECT_GT(lowest, d.size.height - d.height + (d.idiom == UserInterfaceIdiom::Pad ? 240 : 200));
  }
}

}  // namespace
