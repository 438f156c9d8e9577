// Editing mode as a table draws it: the delete control at the left of the rows that may be
// deleted (their content moved right of it), the reorder control at the right of the rows that
// move and show it, the accessory gone meanwhile; all of it gone again when editing ends. A
// disabled label is drawn faded.
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/ScreenRenderer.h"
#include "platform/uikit/TableView.h"
#include "tests/support/ZentrelTest.h"

using namespace ui;

namespace {

// Row 0 may be deleted and moved, row 1 only moved, row 2 neither.
class Rows : public TableViewDataSource, public TableViewDelegate {
 public:
  int numberOfRowsInSection(TableView&, int) override { return 3; }
  Ref<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath p) override {
    auto cell = std::make_shared<TableViewCell>();
    cell->textLabel()->text = "Row " + std::to_string(p.row);
    cell->accessoryType = TableViewCellAccessoryType::DisclosureIndicator;
    cell->showsReorderControl = true;
    return cell;
  }
  bool canEditRowAtIndexPath(TableView&, IndexPath p) override { return p.row == 0; }
  bool canMoveRowAtIndexPath(TableView&, IndexPath p) override { return p.row < 2; }
  void moveRowAtIndexPath(TableView&, IndexPath, IndexPath) override {}
};

class TableEditingTest : public ZentrelTest {};

TEST_F(TableEditingTest, EachRowShowsTheEditingControlsItsDataSourceAllows) {
  Rows rows;
  auto table = std::make_shared<TableView>(Rect(0, 0, 320, 200));
  table->backgroundColor = Color::whiteColor();
  table->dataSource = &rows;
  table->delegate = &rows;
  table->reloadData();
  auto cellAt = [&](int row) {
    Ref<TableViewCell> cell = table->cellForRowAtIndexPath(IndexPath{0, row});
    cell->layoutIfNeeded();
    return cell;
  };
  auto picture = [&] {
    table->layoutIfNeeded();
    return ScreenRenderer::snapshotView(*table);
  };
  // Red is the delete control's disc (above the white bar across its middle).
  auto redAt = [](const Image& shot, double x, double y) {
    const RGBA8 p = shot.pixelAtPoint(x, y);
    return p.r > 200 && p.g < 100 && p.b < 100;
  };
  EXPECT_FALSE(cellAt(0)->editingControl());
  const double plainX = cellAt(0)->contentView()->frame().minX();

  table->setEditing(true);
  struct Expected {
    bool deletes, moves;
  };
  const Expected expected[] = {{true, true}, {false, true}, {false, false}};
  Ref<Image> shot = picture();
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    Ref<TableViewCell> cell = cellAt(row);
    EXPECT_EQ(bool(cell->editingControl()), expected[row].deletes);
    EXPECT_EQ(bool(cell->reorderControl()), expected[row].moves);
    EXPECT_EQ(cell->contentView()->frame().minX(), expected[row].deletes ? plainX + 38 : plainX);
    const double midY = 44 * row + 22;
    EXPECT_EQ(redAt(*shot, 19, midY - 6), expected[row].deletes);
    // The grip's middle bar where the chevron was; no chevron while editing.
    const RGBA8 grip = shot->pixelAtPoint(320 - 19 - 8, midY);
    EXPECT_EQ(grip.r < 200, expected[row].moves) << int(grip.r);
  }

  table->setEditing(false);
  shot = picture();
  EXPECT_FALSE(cellAt(0)->editingControl());
  EXPECT_FALSE(cellAt(0)->reorderControl());
  EXPECT_EQ(cellAt(0)->contentView()->frame().minX(), plainX);
  EXPECT_FALSE(redAt(*shot, 19, 22 - 6));
}

TEST_F(TableEditingTest, ADisabledLabelIsDrawnFaded) {
  auto drawn = [](bool enabled) {
    Label label(Rect(0, 0, 60, 30));
    label.text = "\u2588\u2588\u2588";  // solid blocks: the text's colour fills their middle
    label.textColor = Color::blackColor();
    label.backgroundColor = Color::whiteColor();
    label.enabled = enabled;
    Canvas c(Size{60, 30}, 1);
    label.render(c);
    return c.makeImage()->pixelAtPoint(6, 15).r;
  };
  EXPECT_LT(drawn(true), 40);
  EXPECT_GT(drawn(false), 120);
}

}  // namespace
