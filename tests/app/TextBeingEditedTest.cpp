// Text being edited, read through the real `zentrel` in its pictures: a field keeps its caret and
// the characters just typed in sight by scrolling its text sideways and shows its start again
// once editing ends; a text view breaks its text over lines, scrolls when they are more than its
// height and keeps the caret's line in sight. The layout check finds neither drawn cut.
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/uikit/LayoutCheck.h"
#include "tests/app/PrintedFrames.h"
#include "tests/app/WhereFrame.h"
#include "tests/app/ZentrelRun.h"
#include "tests/support/ZentrelTest.h"

namespace {

class TextBeingEditedTest : public ZentrelTest {
 protected:
  // The picture at `file`, read at one pixel per point.
  Ref<ui::Image> picture(const std::string& file, double width) {
    Ref<ui::Image> at = ui::Image::imageWithContentsOfFile(file);
    if (!at) return nullptr;
    return ui::Image::imageWithContentsOfFile(file, at->pixelWidth() / width);
  }
  std::string shot(const std::string& name) { return home() + "/" + name + ".png"; }
};

// Whether two pictures show the same in `r` (in points).
bool sameIn(const ui::Image& a, const ui::Image& b, const ui::Rect& r) {
  for (int y = int(r.minY() * a.scale()); y < int(r.maxY() * a.scale()); ++y)
    for (int x = int(r.minX() * a.scale()); x < int(r.maxX() * a.scale()); ++x) {
      const ui::RGBA8 p = a.pixelAt(x, y), q = b.pixelAt(x, y);
      if (p.r != q.r || p.g != q.g || p.b != q.b) return false;
    }
  return true;
}

// Whether something is written in `r`: a text stands out from its background there.
bool written(const ui::Image& shot, const ui::Rect& r) {
  return ui::LayoutCheck::strongestContrast(shot, r) >= 3;
}

TEST_F(TextBeingEditedTest, AFieldFollowsItsCaretAndShowsItsStartOnceEditingEnds) {
  const std::string address = "a.very.long.email.address.for.testing@example-company-domain.";
  ZentrelRun r = runZentrel(
      home(),
      "tab 5\ntap Synchronization\ntap Sign in\ntype #3 " + address + "com\nwhere #3\nscreenshot " +
          shot("com") + "\ncheck\ntap #4\nscreenshot " + shot("com-ended") + "\ntype #3 " +
          address + "org\nscreenshot " + shot("org") + "\ntap #4\nscreenshot " +
          shot("org-ended") + "\ncheck\nquit\n",
      "", "ZENTREL_SCREEN=375x812");
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(r.out.find("\n? "), std::string::npos) << r.out;
  const WhereFrame field = whereFrame(r.after("where #3"));
  ASSERT_GT(field.width, 100) << r.out;
  Ref<ui::Image> com = picture(shot("com"), 375), org = picture(shot("org"), 375),
                 comEnded = picture(shot("com-ended"), 375),
                 orgEnded = picture(shot("org-ended"), 375);
  ASSERT_TRUE(com && org && comEnded && orgEnded);
  const ui::Rect whole(field.x, field.y, field.width, field.height);
  // While the field is edited the end of what is typed is in sight: a last word typed
  // differently reads differently.
  EXPECT_FALSE(sameIn(*com, *org, ui::Rect(field.maxX() - 40, field.y, 40, field.height)));
  // Once editing ends the field shows its start, cut before the end: the two read the same,
  // and not as they did while the end was in sight.
  EXPECT_TRUE(sameIn(*comEnded, *orgEnded, whole));
  EXPECT_FALSE(sameIn(*com, *comEnded, whole));
  EXPECT_TRUE(written(*comEnded, ui::Rect(field.x + 6, field.y, 30, field.height)));
  for (int n : {1, 2})
    EXPECT_EQ(r.after("check", n).find("caret"), std::string::npos) << r.after("check", n);
}

TEST_F(TextBeingEditedTest, ATextViewWrapsScrollsAndKeepsTheCaretLineInSight) {
  const std::string words =
      "This is a much longer template that should wrap onto several lines because a tweet can "
      "be long: %activity% for %duration% with %comment% at %time%";
  std::string many;
  for (int i = 0; i < 12; ++i) many += words + " ";
  ZentrelRun r = runZentrel(
      home(),
      "tab 5\ntap Settings\ntap Twitter\ntap Tweet on stop\ntap #4\ntype " + words +
          "\nframes\nscreenshot " + shot("wrapped") + "\ncheck\ntype " + many +
          "alpha\nscreenshot " + shot("alpha") + "\ntype " + many + "omega\nscreenshot " +
          shot("omega") + "\ncheck\nwheel @200,200 -100000\nscreenshot " + shot("top") +
          "\nquit\n",
      "", "ZENTREL_SCREEN=393x852");
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(r.out.find("\n? "), std::string::npos) << r.out;
  const std::vector<Placed> views = parseFrames(r.after("frames"));
  const Placed* text = nullptr;
  for (const Placed& p : views)
    if (p.kind == "TextView") text = &p;
  ASSERT_TRUE(text) << r.after("frames");
  Ref<ui::Image> wrapped = picture(shot("wrapped"), 393), alpha = picture(shot("alpha"), 393),
                 omega = picture(shot("omega"), 393), top = picture(shot("top"), 393);
  ASSERT_TRUE(wrapped && alpha && omega && top);
  // The template's words stand on a second and a third line.
  const double line = 16 * 1.2;
  for (int n : {1, 2})
    EXPECT_TRUE(written(*wrapped, ui::Rect(text->x + 4, text->y + 4 + n * line, 200, line)))
        << "line " << n + 1;
  // Many more lines than the view holds: the last word typed, where the caret is, is in sight;
  // scrolled back up, the first line shows as it did.
  const ui::Rect view(text->x, text->y, text->width, text->height);
  EXPECT_FALSE(sameIn(*alpha, *omega, view));
  EXPECT_FALSE(sameIn(*alpha, *top, view));
  EXPECT_TRUE(sameIn(*wrapped, *top, ui::Rect(text->x, text->y, text->width, 4 + line)));
  for (int n : {1, 2})
    EXPECT_EQ(r.after("check", n).find("TextView"), std::string::npos) << r.after("check", n);
}

}  // namespace
