// A superview's change of size moves and sizes its subviews by their autoresizing masks, down
// the tree; frames convert to the screen through scrolled superviews; a plain list keeps the
// header of the section at its top edge in sight.
#include "platform/uikit/ScrollView.h"
#include "platform/uikit/TableView.h"
#include "platform/uikit/View.h"
#include "tests/support/ZentrelTest.h"

using namespace ui;

namespace {

class AutoresizingTest : public ZentrelTest {};

TEST_F(AutoresizingTest, SubviewsFollowTheirMasksWhenTheSuperviewGrows) {
  struct Case {
    const char* name;
    int mask;
    Rect after;  // the subview (20, 10, 100, 30) once its 320 x 50 superview is 375 x 60
  };
  const Case cases[] = {
      {"fixed", kAutoresizingNone, Rect(20, 10, 100, 30)},
      {"right-anchored", kAutoresizingFlexibleLeftMargin, Rect(75, 10, 100, 30)},
      {"stretched", kAutoresizingFlexibleWidth, Rect(20, 10, 155, 30)},
      {"left-anchored", kAutoresizingFlexibleRightMargin, Rect(20, 10, 100, 30)},
      // Left margin 20 and right margin 200 share the 55 points in proportion.
      {"both margins", kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleRightMargin,
       Rect(25, 10, 100, 30)},
      {"margin and width", kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleWidth,
       Rect(29.1666666667, 10, 145.8333333333, 30)},
      {"bottom-anchored", kAutoresizingFlexibleTopMargin, Rect(20, 20, 100, 30)},
      {"taller", kAutoresizingFlexibleHeight, Rect(20, 10, 100, 40)},
      {"centred vertically", kAutoresizingFlexibleTopMargin | kAutoresizingFlexibleBottomMargin,
       Rect(20, 15, 100, 30)},
  };
  for (const Case& c : cases) {
    auto parent = std::make_shared<View>(Rect(0, 0, 320, 50));
    auto child = std::make_shared<View>(Rect(20, 10, 100, 30));
    child->autoresizingMask = c.mask;
    parent->addSubview(child);
    parent->setFrame(Rect(0, 0, 375, 60));
    const Rect f = child->frame();
    EXPECT_NEAR(f.x(), c.after.x(), 1e-6) << c.name;
    EXPECT_NEAR(f.y(), c.after.y(), 1e-6) << c.name;
    EXPECT_NEAR(f.width(), c.after.width(), 1e-6) << c.name;
    EXPECT_NEAR(f.height(), c.after.height(), 1e-6) << c.name;
  }
}

TEST_F(AutoresizingTest, ResizingCarriesDownTheTreeAndBackOnShrinking) {
  // A cell's content view stretches; the button in it stays 10 points from the right edge.
  auto cell = std::make_shared<View>(Rect(0, 0, 320, 44));
  auto content = std::make_shared<View>(cell->bounds());
  content->autoresizingMask = kAutoresizingFlexibleSize;
  auto button = std::make_shared<View>(Rect(277, 6, 33, 33));
  button->autoresizingMask = kAutoresizingFlexibleLeftMargin;
  cell->addSubview(content);
  content->addSubview(button);
  for (double width : {375.0, 1024.0, 320.0}) {
    cell->setBounds(Rect(0, 0, width, 44));
    EXPECT_DOUBLE_EQ(button->frame().maxX(), width - 10) << width;
  }
  // A view that does not resize its subviews leaves them alone.
  content->autoresizesSubviews = false;
  cell->setFrame(Rect(0, 0, 400, 44));
  EXPECT_DOUBLE_EQ(button->frame().maxX(), 310);
}

TEST_F(AutoresizingTest, FramesConvertToTheScreenThroughScrolledSuperviews) {
  auto root = std::make_shared<View>(Rect(0, 64, 375, 554));
  auto scroll = std::make_shared<ScrollView>(Rect(0, 10, 375, 500));
  scroll->contentOffset = Point{0, 100};
  auto row = std::make_shared<View>(Rect(0, 150, 375, 44));
  auto label = std::make_shared<View>(Rect(15, 5, 200, 20));
  root->addSubview(scroll);
  scroll->addSubview(row);
  row->addSubview(label);
  EXPECT_EQ(label->convertRect(label->bounds()), Rect(15, 64 + 10 + 150 - 100 + 5, 200, 20));
  EXPECT_EQ(label->convertRect(Rect(1, 1, 2, 2), row.get()), Rect(16, 6, 2, 2));
}

TEST_F(AutoresizingTest, APlainListKeepsTheSectionHeaderAtItsTopEdge) {
  struct Source : TableViewDataSource, TableViewDelegate {
    Ref<View> header = std::make_shared<View>();
    int numberOfRowsInSection(TableView&, int) override { return 24; }
    Ref<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath) override {
      return std::make_shared<TableViewCell>();
    }
    double heightForRowAtIndexPath(TableView&, IndexPath) override { return 40; }
    double heightForHeaderInSection(TableView&, int) override { return 40; }
    Ref<View> viewForHeaderInSection(TableView&, int) override { return header; }
  } source;
  for (TableViewStyle style : {TableViewStyle::Plain, TableViewStyle::Grouped}) {
    TableView table(Rect(0, 0, 375, 400), style);
    table.dataSource = &source;
    table.delegate = &source;
    table.reloadData();
    table.layoutIfNeeded();
    table.scrollToRowAtIndexPath(IndexPath{0, 8});
    table.layoutIfNeeded();
    const double top = table.contentOffset.y;
    ASSERT_GT(top, 0);
    if (style == TableViewStyle::Plain) {
      EXPECT_DOUBLE_EQ(source.header->frame().y(), top);
      EXPECT_EQ(table.subviews().back(), source.header);  // over the rows
    } else {
      EXPECT_DOUBLE_EQ(source.header->frame().y(), 0);
    }
  }
}

}  // namespace
