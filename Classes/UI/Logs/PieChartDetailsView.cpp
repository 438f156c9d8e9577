/*
 * Stacks a picture of the current screen, a dimming layer, a close button and a bottom panel, then
 * moves them between a hidden and a shown state. The constructor leaves the panel below the screen
 * and the dimming fully clear; showAnimated shrinks the picture, raises the panel and dims.
 * setStatistics fills the panel's list and does not depend on that movement. Both the close area
 * and Cancel end in hideAnimated, which puts the views back and takes the overlay off its parent.
 */
#include "Classes/UI/Logs/PieChartDetailsView.h"

#include <algorithm>
#include <cmath>

#include "Classes/Service/StatisticsService.h"
#include "Classes/UI/Common/UIColorExtension.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/ScreenRenderer.h"
#include "platform/uikit/ViewController.h"
#include "platform/uikit/Window.h"
#include "theme/ApplicationTheme.h"

namespace {

// Halves away from zero, as the platform's rounding does.
double roundPoint(double v) { return std::round(v); }

double screenHeight() { return ui::Screen::mainScreen().bounds().height(); }

}  // namespace

// Subviews are added from back to front: the picture, the dimming layer, the close area, then the
// panel. Changing that order would change what covers what and which view gets a tap.
PieChartDetailsView::PieChartDetailsView(ui::Rect frame) : ui::View(frame) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const double W = frame.width(), H = frame.height();
  backgroundColor = colorWithRGB(0x171C1F);

  // Taken while the overlay is still being constructed and has no parent, so the overlay cannot
  // appear in its own picture.
  backView = std::make_shared<ui::ImageView>(screenshot());
  backView->setFrame(bounds());
  backView->autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleBottomMargin;
  addSubview(backView);

  transparentView = std::make_shared<ui::View>(bounds());
  transparentView->autoresizingMask = kAutoresizingFlexibleWidth;
  // The alpha of 0 is the hidden state; showAnimated raises it to 0.3 and hideAnimated returns it
  // to 0.
  transparentView->backgroundColor = ui::Color::colorWithRed(0.2, 0.2, 0.2, 0);
  addSubview(transparentView);

  closeArea = std::make_shared<ui::Button>(ui::ButtonType::Custom,
                                           ui::Rect(0, 0, fullViewRect().width(), 90));
  closeArea->addTarget(ui::kTouchUpInside, [this](ui::Control&) { hideAnimated(); });
  addSubview(closeArea);

  // The top lies at the screen's height, so the panel waits just below the visible area until
  // showAnimated moves it.
  detailsView = std::make_shared<ui::View>(ui::Rect(0, screenHeight(), W, H - 90));
  detailsView->autoresizingMask = kAutoresizingFlexibleWidth;
  detailsView->backgroundColor =
      theme->ios7StyleTheme ? theme->navigationBarColor : theme->tableBackgroundColor;
  addSubview(detailsView);

  Ref<ui::Image> shadow = ui::imageNamed("cm_pieChartDetailsShadow.png");
  const double shadowHeight = shadow ? shadow->size().height : 0;
  auto shadowView = std::make_shared<ui::ImageView>(shadow);
  // The negative y hangs the shadow above the panel's top edge. If the image is not found the
  // height is 0 and nothing shows.
  shadowView->setFrame(ui::Rect(0, -shadowHeight, W, shadowHeight));
  shadowView->autoresizingMask = kAutoresizingFlexibleWidth;
  detailsView->addSubview(shadowView);

  if (!theme->ios7StyleTheme) {
    // The two one-point lines at 48 and 49 end exactly where the list begins, at 50.
    topSeparator1 = std::make_shared<ui::View>(ui::Rect(0, 48, W, 1));
    topSeparator1->backgroundColor = theme->color1ForCategoriesSeparator;
    topSeparator1->autoresizingMask = kAutoresizingFlexibleWidth;
    detailsView->addSubview(topSeparator1);
    topSeparator2 = std::make_shared<ui::View>(ui::Rect(0, 49, W, 1));
    topSeparator2->backgroundColor = theme->color2ForCategoriesSeparator;
    topSeparator2->autoresizingMask = kAutoresizingFlexibleWidth;
    detailsView->addSubview(topSeparator2);
  }

  const ui::Screen& screen = ui::Screen::mainScreen();
  const bool phonePortrait =
      screen.idiom() == ui::UserInterfaceIdiom::Phone && !screen.isLandscape();
  // This sets the list's first height only: for an overlay 800 high the panel is 710, so the list
  // gets 610 on an upright phone and 580 otherwise. showAnimated computes the height again.
  const double bottom = phonePortrait ? 100 : 130;
  tableView = std::make_shared<CategoryStatisticsTableView>(
      ui::Rect(0, 50, W, detailsView->frame().height() - bottom),
      theme->ios7StyleTheme ? ui::TableViewStyle::Plain : ui::TableViewStyle::Grouped);
  tableView->autoresizingMask = kAutoresizingFlexibleWidth;
  tableView->separatorStyle = ui::TableViewSeparatorStyle::None;
  detailsView->addSubview(tableView);

  cancelButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
  cancelButton->backgroundColor = ui::Color::clearColor();
  cancelButton->setTitle(L("Cancel"), ui::ControlState::Normal);
  cancelButton->setTitle(L("Cancel"), ui::ControlState::Highlighted);
  cancelButton->titleLabel()->font = ui::Font::systemFontOfSize(16);
  if (theme->colorForBtnCancel) {
    cancelButton->setTitleColor(*theme->colorForBtnCancel, ui::ControlState::Normal);
    cancelButton->setTitleColor(*theme->colorForBtnCancel, ui::ControlState::Highlighted);
  }
  const ui::Size title = cancelButton->titleLabel()->font.sizeOfText(L("Cancel"));
  // Sized from the translated title, so longer words fit, with 12 points to spare in width.
  cancelButton->setFrame(ui::Rect(10, 14, title.width + 12, title.height));
  cancelButton->addTarget(ui::kTouchUpInside, [this](ui::Control&) { hideAnimated(); });
  detailsView->addSubview(cancelButton);
}

// A null argument leaves the previous list in place. Nodes and total are both set before the
// reload, so the rows are not drawn from one period's nodes and another's total.
void PieChartDetailsView::setStatistics(const Ref<LogsStatistics>& statistics) {
  if (!statistics) return;
  tableView->setCategoryToDurationStatistics(statistics->topLevelDurations());
  tableView->setTotalDuration(StatisticsService::totalDurationForStatistics(*statistics));
  tableView->reloadData();
}

void PieChartDetailsView::showAnimated() {
  const double W = frame().width(), H = frame().height();
  backView->setFrame(ui::Rect(roundPoint(W / 8), roundPoint(H / 32), roundPoint(3 * W / 4),
                              3 * H / 4 - roundPoint(H / 32)));
  const double top = roundPoint(H * 0.28125);
  detailsView->setFrame(ui::Rect(0, top, detailsView->frame().width(), screenHeight() - top));
  // The list was made for the panel's first, taller frame: it now ends at the risen panel's
  // bottom, so that its last rows can be scrolled into sight.
  ui::Rect list = tableView->frame();
  // With a panel of 575 and the list starting at 50 the height becomes 525. The lower bound of 0
  // keeps a very short panel from giving a negative height.
  list.size.height = std::max(0.0, detailsView->frame().height() - list.y());
  tableView->setFrame(list);
  transparentView->backgroundColor = ui::Color::colorWithRed(0.2, 0.2, 0.2, 0.3);
}

void PieChartDetailsView::hideAnimated() {
  detailsView->setFrame(ui::Rect(0, screenHeight(), frame().width(), screenHeight() - 90));
  backView->setFrame(bounds());
  transparentView->backgroundColor = ui::Color::colorWithRed(0.2, 0.2, 0.2, 0);
  // The slide has ended: the overlay goes. Keep it alive until this call returns.
  Ref<ui::View> keep = shared_from_this();
  removeFromSuperview();
}

// Without a key window or a root controller the result is null, and the overlay is built with no
// picture behind the panel.
Ref<ui::Image> PieChartDetailsView::screenshot() {
  ui::Window* window = ui::Application::sharedApplication().keyWindow();
  if (!window || !window->rootViewController) return nullptr;
  // The picture of the application's screen at this moment, its own bars included; the
  // status bar and the island are the device's and stay where they are, outside the picture.
  return ui::ScreenRenderer::snapshotContent(*window);
}

// The screen less 44 points of height, starting at the origin. The constructor takes only the
// width from it, for the close area.
ui::Rect PieChartDetailsView::fullViewRect() {
  const ui::Rect screen = ui::Screen::mainScreen().bounds();
  return ui::Rect(0, 0, screen.width(), screen.height() - 44);
}
