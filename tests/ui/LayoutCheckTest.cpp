// The layout check names each kind of fault on a small screen that shows it (a view past any of
// its edges, a bar's title lost on its bar among them), and stays quiet where a person sees
// nothing wrong (the application hidden behind the home screen too): rows scrolled partly away, texts under an opaque view or an
// alert, a label ending its own lines with "…", frames that overlap while their texts do not,
// a disabled control's grey title, a bare container wider than the screen, a view that draws
// nothing kept out of sight, an icon's background image under a whole text.
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/graphics/Canvas.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/LayoutCheck.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/ScreenRenderer.h"
#include "platform/uikit/ScrollView.h"
#include "platform/uikit/Shell.h"
#include "platform/uikit/TabBarController.h"
#include "platform/uikit/TextField.h"
#include "platform/uikit/TextView.h"
#include "platform/uikit/Window.h"
#include "tests/support/ZentrelTest.h"

using namespace ui;

namespace {

// Builds small view trees, canvases and a tabbed window, draws each to an image, hands tree and
// image to the layout check and compares the kinds of fault it returns with an expected string.
// Two table-driven tests make a fresh white surface for each case, so no fault carries over to the
// next. The tab screen tests share a window set up with one fault already on it, which must show,
// vanish or be joined by others as the screen changes. The picture always has to be taken after
// the last change to the views, since the check reads both together.
class LayoutCheckTest : public ZentrelTest {};

Ref<Label> label(const std::string& text, Rect frame) {
  auto l = std::make_shared<Label>(frame);
  l->text = text;
  return l;
}

// A view with a background paints something, so its frame can be at fault; a plain View without a
// colour is used below where the container itself must not count.
Ref<View> box(Rect frame, Color colour) {
  auto v = std::make_shared<View>(frame);
  v->backgroundColor = colour;
  return v;
}

// A label that draws its text at half size whatever it asks, as a renderer that shrinks every
// long text would.
class HalfSizeLabel : public Label {
 public:
  using Label::Label;
  // The size used here comes from neither the label's shrink settings nor its width, so the check
  // can only notice it from what was really drawn. A factor of one half lies below the 0.8 that
  // one case permits and below the full size that the other requires.
  void drawRect(Canvas& canvas, Rect rect) override {
    canvas.drawText(text, rect, font.fontWithSize(font.pointSize() / 2), textColor);
  }
};

// A view that paints a disc wider than its frame, as a control drawn at its own size would.
class WideDisc : public View {
 public:
  using View::View;
  void drawRect(Canvas& canvas, Rect rect) override {
    canvas.beginPath();
    // A negative inset widens: 8 points more on each side make a view 40 points wide paint a disc
    // 56 points wide, while the frame the check reads stays at 40.
    canvas.addEllipse(rect.insetBy(-8, 0));
    canvas.setFillColor(Color::redColor());
    canvas.fillPath();
  }
};

// Makes a solid blue square image of the given side, in points, shown centred at its own size. A
// side larger than the frame therefore sticks out evenly: 14 in a frame of 10 gives 2 points on
// each side.
Ref<ImageView> picture(Rect frame, double side) {
  auto v = std::make_shared<ImageView>(frame);
  Canvas c(Size{side, side}, 2);
  c.setFillColor(Color::blueColor());
  c.fillRect(Rect(0, 0, side, side));
  v->image = c.makeImage();
  v->contentMode = ContentMode::Center;
  return v;
}

// Joins the kinds with single spaces in the order the check returned them, so a test compares
// order and number as well as kind. No faults give an empty string, which is what the cases for
// good layouts expect.
std::string kinds(const std::vector<LayoutFault>& faults) {
  std::string out;
  for (const LayoutFault& f : faults) out += (out.empty() ? "" : " ") + f.kind;
  return out;
}

TEST_F(LayoutCheckTest, EachKindOfFaultIsNamedAndWhatLooksRightIsNot) {
  struct Case {
    const char* name;
    std::function<void(View&)> build;  // onto a white 320 x 200 surface
    // An exact match is wanted, so a case fails on an extra fault as well as on a missing one.
    // Each layout must show its own fault and nothing else.
    const char* expected;              // the kinds found, in order
  };
  const Case cases[] = {
      {"a box past the right edge",
       [](View& root) { root.addSubview(box(Rect(290, 10, 40, 40), Color::redColor())); }, "edge"},
      {"a one-line text wider than its frame",
       [](View& root) { root.addSubview(label("Everything this week", Rect(10, 10, 60, 21))); },
       "clipped"},
      {"wrapped lines the frame has no height for",
       [](View& root) {
         auto l = label("Every line of this text is wanted and more", Rect(10, 10, 100, 21));
         // Zero lines means no limit, so the label wants every wrapped line while its frame is
         // only 21 points high. The label further down that is limited to two lines cuts its text
         // by its own choice and is not named.
         l->numberOfLines = 0;
         root.addSubview(l);
       },
       "clipped"},
      {"a text cut by a clipping container",
       [](View& root) {
         auto holder = std::make_shared<View>(Rect(10, 10, 100, 40));
         holder->clipsToBounds = true;
         // The label starts at 80 in a holder 100 wide, so only its first 20 points show. Its
         // frame ends at 190 on the surface, well inside 320, which leaves the holder's clipping
         // as the only cause.
         holder->addSubview(label("Total", Rect(80, 10, 100, 21)));
         root.addSubview(holder);
       },
       "clipped"},
      {"a text sticking out at the side of a list that scrolls only up and down",
       [](View& root) {
         auto list = std::make_shared<ScrollView>(Rect(0, 50, 320, 100));
         list->clipsToBounds = true;
         // The content is as wide as the list, so there is no sideways scrolling that could bring
         // in the label's ends at -100 and 420. The height of 400 against 100 lets it scroll up
         // and down, which does not help a text cut at the side.
         list->contentSize = Size{320, 400};
         list->addSubview(label("Change period, touch + to start an activity or pick one",
                                Rect(-100, 10, 520, 21)));
         root.addSubview(list);
       },
       "clipped"},
      {"two texts over each other",
       [](View& root) {
         root.addSubview(label("Work", Rect(10, 10, 100, 21)));
         root.addSubview(label("Read", Rect(20, 15, 100, 21)));
       },
       "overlap"},
      {"a faint text",
       [](View& root) {
         auto l = label("Faint", Rect(10, 10, 100, 21));
         // The same grey is given to the disabled button's title further down, where it must pass.
         // The two cases together pin down that being disabled, not the shade, makes the
         // difference.
         l->textColor = Color::colorWithWhite(0.85);
         root.addSubview(l);
       },
       "contrast"},
      {"a button title wider than the button",
       [](View& root) {
         auto b = std::make_shared<Button>(ButtonType::System, Rect(10, 10, 40, 30));
         b->setTitle("Start the activity");
         root.addSubview(b);
       },
       "clipped"},
      {"a label drawn smaller than it shrinks",
       [](View& root) {
         auto l = std::make_shared<HalfSizeLabel>(Rect(10, 10, 120, 21));
         l->text = "Everything this week";
         l->adjustsFontSizeToFitWidth = true;
         // Half size is less than the 0.8 the label allows, so shrinking is permitted here but not
         // this far.
         l->minimumScaleFactor = 0.8;
         root.addSubview(l);
       },
       "shrunk"},
      {"a label drawn smaller though it does not shrink",
       [](View& root) {
         auto l = std::make_shared<HalfSizeLabel>(Rect(10, 10, 200, 21));
         l->text = "Work";
         root.addSubview(l);
       },
       "shrunk"},
      {"a view drawing past its frame",
       [](View& root) { root.addSubview(std::make_shared<WideDisc>(Rect(100, 50, 40, 30))); },
       "spill"},
      {"a text stuck to the surface's right edge",
       [](View& root) {
         // The frame ends at 240 + 80 = 320, exactly on the surface's edge and not past it. Right
         // alignment puts the last digit against that edge, so touching it is enough to be named.
         auto l = label("21:25", Rect(240, 10, 80, 21));
         l->textAlignment = TextAlignment::Right;
         root.addSubview(l);
       },
       "edge"},
      {"an icon drawn over the first letters of a text",
       [](View& root) {
         root.addSubview(label("02:00 per day", Rect(10, 20, 150, 21)));
         // The image of 14 centred in the frame of 10 covers 2 to 16 across and 22 to 36 down. It
         // leaves its frame, hence spill, and it covers the text from its start at 10 up to 16,
         // hence image.
         root.addSubview(picture(Rect(4, 24, 10, 10), 14));
       },
       "spill image"},

      // What must not be named.
      {"a field that draws nothing kept 1 x 1 past the left edge",
       [](View& root) {
         // The field lies wholly off the surface, from -10 to -9. A frame out there is no fault by
         // itself when nothing is painted in it, unlike the red box of the first case.
         auto field = std::make_shared<TextField>(Rect(-10, 54, 1, 1));
         root.addSubview(field);
       },
       ""},
      {"a background image under a whole text, cut to its view",
       [](View& root) {
         auto background = picture(Rect(0, 0, 200, 60), 200);
         // Centred in a height of 60, the image of 200 would reach 70 points above and below the
         // view. Clipping cuts that off; the case after this one leaves clipping out and expects
         // spill.
         background->clipsToBounds = true;
         root.addSubview(background);
         auto l = label("On its background", Rect(10, 20, 150, 21));
         // White would not show on the white surface, so this text can be read only against the
         // blue image. It lies wholly inside the image, unlike the text whose first letters alone
         // are covered.
         l->textColor = Color::whiteColor();
         root.addSubview(l);
       },
       ""},
      {"an image larger than its view that does not clip",
       [](View& root) { root.addSubview(picture(Rect(0, 0, 200, 60), 200)); }, "spill"},
      {"an empty text over another",
       [](View& root) {
         root.addSubview(label("Work", Rect(10, 10, 100, 21)));
         root.addSubview(label("", Rect(10, 10, 100, 21)));
       },
       ""},
      {"a text under an opaque panel",
       [](View& root) {
         root.addSubview(label("Under", Rect(10, 10, 100, 21)));
         // The panel has to be added after the first label to lie over it. Both labels have the
         // same place on the surface, so without the opaque panel between them they would be two
         // texts over each other.
         auto panel = box(Rect(0, 0, 320, 100), Color::whiteColor());
         panel->addSubview(label("Over", Rect(10, 10, 100, 21)));
         root.addSubview(panel);
       },
       ""},
      {"a label ending its own last line",
       [](View& root) {
         auto l = label("Every line of this text is not wanted, only two of them are", Rect(10, 10, 100, 42));
         l->numberOfLines = 2;
         root.addSubview(l);
       },
       ""},
      {"rows scrolled partly out and content scrolled past the edge",
       [](View& root) {
         auto scroll = std::make_shared<ScrollView>(Rect(0, 50, 320, 100));
         // An offset of 30 moves the row from 20 to 41 up to -10 to 11 inside the scroll view, so
         // its upper part is scrolled out at the top. The box beside it runs from 300 to 500, past
         // the right edge.
         scroll->contentOffset = Point{0, 30};
         scroll->addSubview(label("Half a row", Rect(10, 20, 200, 21)));
         scroll->addSubview(box(Rect(300, 60, 200, 40), Color::redColor()));
         root.addSubview(scroll);
       },
       ""},
      {"overlapping frames whose texts stand apart",
       [](View& root) {
         root.addSubview(label("Left", Rect(10, 10, 300, 21)));
         auto right = label("Right", Rect(10, 10, 300, 21));
         // The frames are identical, and only the alignment keeps the words at opposite ends of
         // the 300 points. The check must therefore compare where the texts are drawn, not their
         // frames.
         right->textAlignment = TextAlignment::Right;
         root.addSubview(right);
       },
       ""},
      {"a disabled button's grey title",
       [](View& root) {
         auto b = std::make_shared<Button>(ButtonType::System, Rect(10, 10, 100, 30));
         b->setTitle("Send");
         b->setTitleColor(Color::colorWithWhite(0.85));
         b->enabled = false;
         root.addSubview(b);
       },
       ""},
      {"a bare container wider than the surface",
       [](View& root) {
         // The container reaches from -20 to 380 but has no background. Its label stands at 10 to
         // 110 on the surface, so all that can be seen is inside.
         auto wide = std::make_shared<View>(Rect(-20, 0, 400, 60));
         wide->addSubview(label("Inside", Rect(30, 10, 100, 21)));
         root.addSubview(wide);
       },
       ""},
      {"a text that shrinks to fit as it asks",
       [](View& root) {
         auto l = label("Everything this week", Rect(10, 10, 120, 21));
         l->adjustsFontSizeToFitWidth = true;
         l->minimumScaleFactor = 0.6;
         root.addSubview(l);
       },
       ""},
  };
  for (const Case& c : cases) {
    auto root = box(Rect(0, 0, 320, 200), Color::whiteColor());
    c.build(*root);
    Ref<Image> shot = ScreenRenderer::snapshotView(*root);
    const std::vector<LayoutFault> faults = LayoutCheck::checkView(*root, *shot);
    // An expectation that does not stop the test lets the remaining cases run after a failure, and
    // the name tells which one it was.
    EXPECT_EQ(kinds(faults), c.expected) << c.name << "\n" << LayoutCheck::describe(faults);
  }
}

TEST_F(LayoutCheckTest, APictureDrawnWithoutViewsIsCheckedFromTheTextsItsCanvasDrew) {
  // The log is never handed to the canvas, so it has to exist before the first text is drawn to
  // gather them all. It takes the place of the view tree for pictures drawn directly.
  CanvasTextLog log;
  Canvas c(Size{200, 100}, 2);
  c.setFillColor(Color::whiteColor());
  c.fillRect(Rect(0, 0, 200, 100));
  const Font font = Font::systemFontOfSize(15);
  c.drawText("Work", Rect(10, 10, 100, 20), font, Color::blackColor());
  c.save();
  c.translate(0, 5);  // where the canvas was moved to counts
  c.drawText("Read", Rect(20, 10, 100, 20), font, Color::blackColor());
  c.restore();
  c.drawText("From 09:00 until the evening", Rect(10, 60, 60, 20), font, Color::blackColor());
  // Also wider than its room of 40, but the text already ends with the sign of a cut, so the
  // caller shortened it and it must not add a second clipped.
  c.drawText("Cut on purpose…", Rect(10, 80, 40, 20), font, Color::blackColor());
  const std::vector<LayoutFault> faults = LayoutCheck::checkTexts(log.texts(), *c.makeImage());
  EXPECT_EQ(kinds(faults), "clipped overlap") << LayoutCheck::describe(faults);
  // Stops here unless there are two faults, because the next line reads the second one. The Read
  // text was drawn at 20,10 and moved down by 5, which is why it is looked for at 20,15.
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_NE(faults[1].what.find("text 20,15 100x20 \"Read\""), std::string::npos)
      << faults[1].what;
}

// A field that draws its text cut to its room with "…" while it is edited, the caret after it.
class CutField : public TextField {
 public:
  using TextField::TextField;
  void drawRect(Canvas& canvas, Rect rect) override {
    // Leaves 200 - 12 = 188 points for a text far longer than that, so its end, where the caret
    // belongs, is not drawn.
    canvas.drawText(text, rect.insetBy(6, 0), font, textColor);
  }
};

// A text view that draws its text on one line cut with "…".
class OneLineTextView : public TextView {
 public:
  using TextView::TextView;
  void drawRect(Canvas& canvas, Rect rect) override {
    canvas.drawText(text, Rect(4, 4, rect.width() - 8, font.lineHeight()), font, textColor);
  }
};

TEST_F(LayoutCheckTest, AnEditedFieldOrATextViewDrawnCutIsNamed) {
  const std::string longText =
      "a.very.long.email.address.for.testing@example-company-domain.com and more words to wrap";
  struct Case {
    const char* name;
    std::function<Ref<View>()> make;  // placed on a white 320 x 200 surface
    bool edit;                        // made the first responder
    const char* expected;
  };
  const Case cases[] = {
      {"an edited field drawn cut before its caret",
       [] { return std::make_shared<CutField>(Rect(10, 10, 200, 31)); }, true, "caret"},
      {"a text view drawing a line cut",
       [] { return std::make_shared<OneLineTextView>(Rect(10, 50, 200, 100)); }, false, "clipped"},
      {"a text view with more lines than its height that does not scroll",
       [] {
         auto view = std::make_shared<TextView>(Rect(10, 50, 200, 30));
         // With scrolling off, the lines below the 30 points of height can't be reached by any
         // means. The last case has the same text in a view that keeps its scrolling and is not
         // named.
         view->scrollEnabled = false;
         return view;
       },
       false, "clipped"},
      // What must not be named.
      {"an edited field with a long text", [] { return std::make_shared<TextField>(Rect(10, 10, 200, 31)); },
       true, ""},
      {"the same field once editing ends",
       [] { return std::make_shared<TextField>(Rect(10, 10, 200, 31)); }, false, ""},
      {"an edited text view with more lines than its height",
       [] { return std::make_shared<TextView>(Rect(10, 50, 200, 40)); }, true, ""},
  };
  for (const Case& c : cases) {
    auto root = box(Rect(0, 0, 320, 200), Color::whiteColor());
    Ref<View> view = c.make();
    root->addSubview(view);
    // One of the two casts succeeds for each case in the table. A case making some other kind of
    // view would leave both null, and starting the edit below would then go through a null
    // pointer.
    auto* field = dynamic_cast<TextField*>(view.get());
    auto* text = dynamic_cast<TextView*>(view.get());
    if (field) field->text = longText;
    if (text) text->text = longText;
    // The text is set and laid out before editing starts, and the picture is taken while editing
    // lasts, so that the caret's state is part of what is judged.
    root->layoutIfNeeded();
    if (c.edit) {
      ASSERT_TRUE(field ? field->becomeFirstResponder() : text->becomeFirstResponder());
    }
    Ref<Image> shot = ScreenRenderer::snapshotView(*root);
    const std::vector<LayoutFault> faults = LayoutCheck::checkView(*root, *shot);
    EXPECT_EQ(kinds(faults), c.expected) << c.name << "\n" << LayoutCheck::describe(faults);
    // Ends the edit only after the check, so that the next case does not begin with this view
    // still being edited.
    if (field) field->resignFirstResponder();
    if (text) text->resignFirstResponder();
  }
}

// A tab's screen with a box reaching under the tab bar, at the small phone's size.
class TabScreenTest : public LayoutCheckTest {
 protected:
  // Shows the window and lets the application settle before reading the height of the screen's
  // view, since the box is placed from it. The box starts 20 points above that view's bottom and
  // ends 40 below it, which gives every test here one tabbar fault to begin with. The label is
  // well placed and adds none.
  void SetUp() override {
    LayoutCheckTest::SetUp();
    window = std::make_shared<Window>(Screen::mainScreen().bounds());
    screen = std::make_shared<ViewController>();
    auto nav = std::make_shared<NavigationController>(screen);
    nav->tabBarItem().title = "One";
    auto other = std::make_shared<ViewController>();
    other->tabBarItem().title = "Two";
    tabs = std::make_shared<TabBarController>();
    tabs->setViewControllers({nav, other});
    window->rootViewController = tabs;
    window->makeKeyAndVisible();
    Application::sharedApplication().runUntilIdle();
    screen->view()->backgroundColor = Color::whiteColor();
    const double height = screen->view()->bounds().height();
    screen->view()->addSubview(box(Rect(10, height - 20, 100, 60), Color::redColor()));
    screen->view()->addSubview(label("Today", Rect(150, 100, 100, 21)));
    window->layoutIfNeeded();
  }
  // Lets pending work finish before drawing, so that the image and the views describe the same
  // moment. Call it again after each change; an earlier result says nothing about the new state.
  std::vector<LayoutFault> check() {
    Application::sharedApplication().runUntilIdle();
    return LayoutCheck::check(*window, *ScreenRenderer::snapshot(*window));
  }
  std::shared_ptr<Window> window;
  Ref<ViewController> screen;
  Ref<TabBarController> tabs;
};

TEST_F(TabScreenTest, AViewUnderTheTabBarIsNamedUntilAnAlertCoversTheScreen) {
  std::vector<LayoutFault> faults = check();
  ASSERT_EQ(kinds(faults), "tabbar") << LayoutCheck::describe(faults);
  EXPECT_NE(faults[0].what.find("View 10,"), std::string::npos) << faults[0].what;

  auto alert = AlertController::alertControllerWithTitle("Delete?", "It goes for good.",
                                                         AlertControllerStyle::Alert);
  alert->addAction(AlertAction::actionWithTitle("OK", AlertActionStyle::Default, nullptr));
  // Presented without animation, so the next check already finds the alert in place over the box.
  tabs->presentViewController(alert, false, nullptr);
  EXPECT_EQ(kinds(check()), "");
}

TEST_F(TabScreenTest, AViewCutAtTheBottomOrUnderTheBarIsNamed) {
  auto sheet = std::make_shared<ViewController>();
  tabs->presentViewController(std::make_shared<NavigationController>(sheet), false, nullptr);
  Application::sharedApplication().runUntilIdle();
  sheet->view()->backgroundColor = Color::whiteColor();
  const double height = sheet->view()->bounds().height();
  // Runs from 100 points above the bottom of the sheet's view to 116 below it, at the full width
  // of 320. The tab screen's own box is now covered by the sheet and must not appear beside it.
  auto wheel = box(Rect(0, height - 100, 320, 216), Color::redColor());
  sheet->view()->addSubview(wheel);
  std::vector<LayoutFault> faults = check();
  ASSERT_EQ(kinds(faults), "edge") << LayoutCheck::describe(faults);
  EXPECT_NE(faults[0].what.find("past the bottom edge"), std::string::npos) << faults[0].what;
  // Moving the same view shows that the bottom fault goes when its cause does. From -20 to 20, its
  // upper half is now above the top of the sheet's view.
  wheel->setFrame(Rect(10, -20, 40, 40));
  faults = check();
  ASSERT_EQ(kinds(faults), "edge") << LayoutCheck::describe(faults);
  EXPECT_NE(faults[0].what.find("past the top edge"), std::string::npos) << faults[0].what;
}

TEST_F(TabScreenTest, ANavigationTitleThatDoesNotStandOutFromItsBarIsNamed) {
  screen->setTitle("Settings");
  // The cast holds because SetUp puts the navigation controller first in the tabs; changing that
  // order would make it wrong.
  auto& bar = static_cast<NavigationController&>(*tabs->viewControllers()[0]).navigationBar;
  bar.barTintColor = Color::colorWithWhite(0.97);
  bar.titleTextColor = Color::blackColor();
  // The black title is the control: with it only the box from SetUp is named, so the contrast
  // fault that follows comes from the title's colour alone.
  EXPECT_EQ(kinds(check()), "tabbar");
  bar.titleTextColor = Color::whiteColor();  // an older theme's title on the system's light bar
  const std::vector<LayoutFault> faults = check();
  ASSERT_EQ(kinds(faults), "tabbar contrast") << LayoutCheck::describe(faults);
  // The tabbar fault comes first, so the title's is at index 1. The search text stops after 1.0,
  // which lets more digits follow.
  EXPECT_NE(faults[1].what.find("\"Settings\": contrast 1.0"), std::string::npos) << faults[1].what;

  // A screen presented over it with a bar of its own hides that title; its own title is judged.
  auto sheet = std::make_shared<ViewController>();
  auto sheetNav = std::make_shared<NavigationController>(sheet);
  sheetNav->navigationBar.barTintColor = Color::colorWithWhite(0.97);
  tabs->presentViewController(sheetNav, false, nullptr);
  Application::sharedApplication().runUntilIdle();
  sheet->view()->backgroundColor = Color::whiteColor();
  // The white title and the box are both still there underneath, unchanged; they are left out
  // because the presented screen covers them.
  EXPECT_EQ(kinds(check()), "") << LayoutCheck::describe(check());
  sheet->setTitle("Synchronization");
  sheetNav->navigationBar.titleTextColor = Color::whiteColor();
  const std::vector<LayoutFault> over = check();
  ASSERT_EQ(kinds(over), "contrast") << LayoutCheck::describe(over);
  EXPECT_NE(over[0].what.find("\"Synchronization\""), std::string::npos) << over[0].what;
}

TEST_F(TabScreenTest, BehindTheHomeScreenTheHiddenApplicationIsNotChecked) {
  // Makes sure there is a fault to find while the application is in front. Without it, the empty
  // result below could pass for the wrong reason.
  ASSERT_EQ(kinds(check()), "tabbar");
  Application::sharedApplication().enterBackground();
  const std::vector<LayoutFault> faults = check();
  EXPECT_EQ(kinds(faults), "") << LayoutCheck::describe(faults);
}

TEST_F(TabScreenTest, TheShellChecksByHandAndRecordsEachScreenshotsFaults) {
  const std::string file = home() + "/faults.txt";
  // Set before the shell is made and removed after it has run, so that tests later in the same
  // process do not write to this file.
  setenv("ZENTREL_LAYOUT_FAULTS", file.c_str(), 1);
  Shell shell(*window);
  std::istringstream in("check\nscreenshot " + home() + "/one.png\nscreenshot " + home() +
                        "/two.png\n");
  std::ostringstream out;
  shell.run(in, out);
  unsetenv("ZENTREL_LAYOUT_FAULTS");
  EXPECT_NE(out.str().find("tabbar\tView 10,"), std::string::npos) << out.str();
  std::ifstream recorded(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(recorded, line);) lines.push_back(line);
  // Three commands ran but only two lines are expected: the check by hand prints its faults, and
  // each screenshot adds its own to the file without replacing the earlier ones.
  ASSERT_EQ(lines.size(), 2u);
  // Finding the text at position 0 makes this a test of how the line begins: the screenshot's
  // path, a tab, the kind, a tab and then the description.
  EXPECT_EQ(lines[0].rfind(home() + "/one.png\ttabbar\tView 10,", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind(home() + "/two.png\ttabbar\t", 0), 0u) << lines[1];
}

}  // namespace
