// A table longer than its bounds makes cells only for the rows on show and reuses those that
// scroll away; the shell scrolls it, says how many rows there are, and still reaches any row by
// its text. On a phone with a home indicator a list reaching over it scrolls its last row out
// from under it, and the layout check names one that cannot.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/uikit/LayoutCheck.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/ScreenRenderer.h"
#include "platform/uikit/ScreenDump.h"
#include "platform/uikit/Shell.h"
#include "platform/uikit/TableView.h"
#include "platform/uikit/Window.h"
#include "tests/support/ZentrelTest.h"

using namespace ui;

namespace {

int gLiveCells = 0;
int gMostLiveCells = 0;

// Counts the cells alive at once.
class CountedCell : public TableViewCell {
 public:
  CountedCell() : TableViewCell(TableViewCellStyle::Default, "Row") {
    gMostLiveCells = std::max(gMostLiveCells, ++gLiveCells);
  }
  ~CountedCell() override { --gLiveCells; }
};

class LongListScreen : public ViewController, TableViewDataSource, TableViewDelegate {
 public:
  explicit LongListScreen(int rows) : rows_(rows) { setTitle("Long"); }
  Ref<TableView> table;
  int made = 0, reused = 0;
  std::vector<int> selected;

  void loadView() override {
    table = std::make_shared<TableView>(Rect(0, 0, 375, 440));  // ten rows of 44 points
    table->dataSource = this;
    table->delegate = this;
    setView(table);
  }
  int numberOfRowsInSection(TableView&, int) override { return rows_; }
  Ref<TableViewCell> cellForRowAtIndexPath(TableView& t, IndexPath p) override {
    Ref<TableViewCell> cell = t.dequeueReusableCellWithIdentifier("Row");
    if (cell) {
      ++reused;
    } else {
      cell = std::make_shared<CountedCell>();
      ++made;
    }
    cell->textLabel()->text = "Row " + std::to_string(p.row + 1);
    return cell;
  }
  void didSelectRowAtIndexPath(TableView&, IndexPath p) override { selected.push_back(p.row); }

 private:
  int rows_;
};

// Many short sections under header views of their own, as a day-by-day history shows.
class DaysScreen : public ViewController, TableViewDataSource, TableViewDelegate {
 public:
  explicit DaysScreen(int days) : days_(days) {}
  Ref<TableView> table;
  std::vector<Ref<View>> headers;

  void loadView() override {
    table = std::make_shared<TableView>(Rect(0, 0, 375, 440));
    table->dataSource = this;
    table->delegate = this;
    setView(table);
  }
  int numberOfSectionsInTableView(TableView&) override { return days_; }
  int numberOfRowsInSection(TableView&, int) override { return 3; }
  Ref<TableViewCell> cellForRowAtIndexPath(TableView& t, IndexPath) override {
    Ref<TableViewCell> cell = t.dequeueReusableCellWithIdentifier("Row");
    return cell ? cell : std::make_shared<TableViewCell>(TableViewCellStyle::Default, "Row");
  }
  double heightForHeaderInSection(TableView&, int) override { return 30; }
  Ref<View> viewForHeaderInSection(TableView&, int section) override {
    if (size_t(section) >= headers.size()) headers.resize(size_t(section) + 1);
    return headers[size_t(section)] = std::make_shared<View>(Rect(0, 0, 320, 30));
  }

 private:
  int days_;
};

class LongTableTest : public ZentrelTest {
 protected:
  void show(int rows) {
    gLiveCells = gMostLiveCells = 0;
    screen = std::make_shared<LongListScreen>(rows);
    window = std::make_shared<Window>(Screen::mainScreen().bounds());
    window->rootViewController = std::make_shared<NavigationController>(screen);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
  }
  std::string session(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    Shell shell(*window);
    shell.echo = true;
    shell.run(in, out);
    return out.str();
  }
  // How many rows of 44 points reach into the table's bounds scrolled to `offset`.
  size_t onShow(double offset) const {
    const double h = screen->table->frame().height();
    return size_t(std::ceil((offset + h) / 44) - std::floor(offset / 44));
  }
  std::shared_ptr<LongListScreen> screen;
  std::shared_ptr<Window> window;
};

TEST_F(LongTableTest, OnlyTheRowsOnShowHaveCellsAndScrollingReusesThem) {
  show(5000);
  TableView& t = *screen->table;
  EXPECT_EQ(t.numberOfRowsInSection(0), 5000);
  const int n = int(onShow(0));
  ASSERT_GT(n, 5);
  ASSERT_LT(n, 30);
  EXPECT_EQ(t.visibleCells().size(), size_t(n));
  EXPECT_TRUE(t.cellForRowAtIndexPath({0, n - 1}));
  EXPECT_FALSE(t.cellForRowAtIndexPath({0, n}));  // out of sight: no cell, as on the platform
  EXPECT_EQ(t.rectForRowAtIndexPath({0, 4000}).y(), 4000 * 44);

  for (int row = 10; row <= 500; row += 10) t.scrollTo(Point{0, row * 44.0});
  EXPECT_EQ(t.visibleCells().size(), onShow(500 * 44.0));
  EXPECT_EQ(t.cellForRowAtIndexPath({0, 500})->textLabel()->text, "Row 501");
  EXPECT_LE(screen->made, 2 * n + 10);
  EXPECT_GE(screen->reused, 400);
  EXPECT_LE(gMostLiveCells, 2 * n + 64);

  // A row partly in sight counts as on show.
  t.scrollTo(Point{0, 22});
  EXPECT_EQ(t.visibleCells().size(), onShow(22));
}

TEST_F(LongTableTest, TheShellShowsTheRowsOnShowScrollsAndReachesAnyRow) {
  show(3000);
  const std::string n = std::to_string(onShow(0));
  std::string out = session(
      "show\n"
      "scroll down\n"
      "scroll to 1500\n"
      "scroll bottom\n"
      "scroll top\n"
      "tap Row 2750\n"
      "scroll sideways\n"
      "scroll to 3001\n");
  EXPECT_NE(out.find("> show\n[Nav] \"Long\" |\n"
                     "(rows 1-" +
                     n +
                     " of 3000 on show: scroll up, down or to a row)\n"
                     "-- --\n"
                     "  #1 Row 1\n"),
            std::string::npos)
      << out;
  // Each scroll shows where it went: a screenful on, a row at the top, the end.
  EXPECT_GT(out.find(" Row " + n + "\n", out.find("> show")), out.find("> show"));
  EXPECT_GT(out.find(" Row " + std::to_string(onShow(0) + 1) + "\n"), out.find("> scroll down"));
  EXPECT_NE(out.find("(rows 1500-"), std::string::npos) << out;
  EXPECT_NE(out.find("  #1 Row 1500\n"), std::string::npos) << out;
  EXPECT_NE(out.find("-3000 of 3000 on show"), std::string::npos) << out;
  // A row out of sight is found by its text, scrolled into view and tapped.
  EXPECT_EQ(screen->selected, std::vector<int>{2749});
  EXPECT_NE(out.find("Row 2750 (selected)"), std::string::npos) << out;
  // Looking it up made the rows one at a time: never more than a screenful and the spares.
  EXPECT_LE(gMostLiveCells, 2 * int(onShow(0)) + 64);
  EXPECT_NE(out.find("? scroll up, down, top, bottom or to <n>"), std::string::npos) << out;
  EXPECT_NE(out.find("? no row 3001 of 3000"), std::string::npos) << out;
}

TEST_F(LongTableTest, OnlyTheHeadersOfSectionsOnShowAreSubviews) {
  auto days = std::make_shared<DaysScreen>(2000);
  window = std::make_shared<Window>(Screen::mainScreen().bounds());
  window->rootViewController = std::make_shared<NavigationController>(days);
  window->makeKeyAndVisible();
  window->layoutIfNeeded();
  TableView& t = *days->table;
  const double day = 30 + 3 * 44;
  auto attached = [&](int section) { return days->headers[size_t(section)]->superview() == &t; };
  auto attachedCount = [&] {
    return std::count_if(days->headers.begin(), days->headers.end(),
                         [&](const Ref<View>& h) { return h->superview() == &t; });
  };
  ASSERT_EQ(days->headers.size(), 2000u);
  EXPECT_NEAR(t.contentSize.height, 2000 * day, 1e-6);
  // A screenful reaches into a few days: their headers, and no others.
  const long onShow = long(std::ceil(t.frame().height() / day)) + 1;
  ASSERT_LT(onShow, 10);
  EXPECT_TRUE(attached(0));
  EXPECT_FALSE(attached(int(onShow)));
  EXPECT_LE(attachedCount(), onShow);
  EXPECT_LE(t.subviews().size(), size_t(onShow) + t.visibleCells().size());

  // Scrolled into the middle of day 1500, its header is pinned to the top; day 0's has gone.
  t.scrollTo(Point{0, 1500 * day + 50});
  EXPECT_TRUE(attached(1500));
  EXPECT_FALSE(attached(0));
  EXPECT_EQ(days->headers[1500]->frame().y(), 1500 * day + 50);
  EXPECT_LE(attachedCount(), onShow);

  // A reload lets every old header go, and places the new ones the same way.
  const std::vector<Ref<View>> before = days->headers;
  t.reloadData();
  EXPECT_TRUE(std::none_of(before.begin(), before.end(),
                           [&](const Ref<View>& h) { return h->superview() == &t; }));
  EXPECT_LE(attachedCount(), onShow);
  EXPECT_TRUE(attached(1500));
  EXPECT_LE(t.subviews().size(), size_t(onShow) + t.visibleCells().size());
}

TEST_F(LongTableTest, AShortTableShowsEveryRowAndHasNothingToScroll) {
  show(4);
  std::string out = session("scroll down\n");
  EXPECT_EQ(out.find("(rows"), std::string::npos) << out;
  EXPECT_NE(out.find("  #4 Row 4\n"), std::string::npos) << out;
  EXPECT_NE(out.find("? nothing to scroll: every row is on show"), std::string::npos) << out;
}

// At 375 x 812 the list, from under the navigation bar to the screen's bottom edge, lies over
// the home indicator's 34 points: a drag, the shell's scroll and a row scrolled into view all
// stop with the last row above the indicator, and nothing is named. A list that cannot scroll
// leaves its last row under it, which the check names.
TEST_F(LongTableTest, TheLastRowComesOutFromUnderTheHomeIndicator) {
  ASSERT_TRUE(Screen::mainScreen().configure("375x812"));
  show(40);
  TableView& t = *screen->table;
  const Rect onScreen = t.convertRect(t.bounds());
  ASSERT_DOUBLE_EQ(onScreen.maxY(), 812);
  EXPECT_DOUBLE_EQ(t.adjustedContentInset().bottom, 34);
  const double end = 40 * 44 + 34 - t.frame().height();
  EXPECT_DOUBLE_EQ(t.maximumContentOffset().y, end);
  session("scroll bottom\n");
  EXPECT_DOUBLE_EQ(t.contentOffset.y, end);
  t.scrollTo(Point{0, 0});
  t.scrollRowToVisible({0, 39});
  EXPECT_DOUBLE_EQ(t.contentOffset.y, end);
  auto check = [&] { return LayoutCheck::check(*window, *ScreenRenderer::snapshot(*window)); };
  std::vector<LayoutFault> faults = check();
  EXPECT_TRUE(std::none_of(faults.begin(), faults.end(),
                           [](const LayoutFault& f) { return f.kind == "unreachable"; }))
      << LayoutCheck::describe(faults);

  t.scrollTo(Point{0, 0});
  t.scrollEnabled = false;
  faults = check();
  ASSERT_FALSE(faults.empty());
  EXPECT_EQ(faults.back().kind, "unreachable") << LayoutCheck::describe(faults);
  EXPECT_NE(faults.back().what.find("under the home indicator from 778"), std::string::npos)
      << faults.back().what;
}

}  // namespace
