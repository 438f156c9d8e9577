/*
 * Builds one view per entry of a fixed page list and hands them to an IntroductionView that does
 * the paging. The container is made when the view loads, but the pages wait until the screen
 * appears, when the visible area is measured. They are rebuilt on each appearance, so the tour
 * then starts again from its first page. Page layout depends on the container's size, which must
 * therefore be set before the pages are made.
 */
#include "Classes/UI/More/About/QuickTourController.h"

#include <algorithm>
#include <cmath>

#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/foundation/Localization.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"

// Built on the first call and shared afterwards. The titles and texts are localisation keys,
// translated only when the pages are made, so the list itself doesn't depend on the language.
const std::vector<QuickTourController::Page>& QuickTourController::pages() {
  // Two entries share this text, one for each chart picture.
  static const char* kChartsText =
      "You can view data in form of calendar or pie chart and change date range";
  static const std::vector<Page> list{
      {"Start activity", "screenshot_start.png", "Press on icon to start activity"},
      {"Stop/pause activity", "screenshot_stop.png",
       "Press on stop/pause buttons to stop or pause activity"},
      {"View history", "screenshot_history.png", "You can view your data on History tab"},
      {"Charts", "screenshot_pie.png", kChartsText},
      {"Charts", "screenshot_calendar.png", kChartsText},
      {"Types", "screenshot_types.png",
       "To create custom activity type, press on \"+\" on \"Types\" tab"},
      {"Goals", "screenshot_goals.png", "Create goals to set a limit or reach a target"},
      {"Goal statistics", "screenshot_goal_details.png",
       "Goal details screen shows goal statistics for previous periods"},
      {"Reports", "screenshot_export.png",
       "You can create reports based on different parameters and then export them to CSV"}};
  return list;
}

void QuickTourController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  UsageAnalytics::second().track("quickTourView");
  setTitle(LocalizedString("Quick Tour"));
  view()->backgroundColor = ui::Color::whiteColor();
  contentView = std::make_shared<ui::View>(view()->bounds());
  contentView->autoresizingMask = kAutoresizingFlexibleSize;  // pinned to every edge
  view()->addSubview(contentView);
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::backButtonWithTitle(LocalizedString("More"), *this);
}

void QuickTourController::viewDidAppear(bool animated) {
  AbstractViewController::viewDidAppear(animated);
  // The pages fill what the person sees of the screen, between the bars, so each picture and
  // the dots below it stay in sight.
  const ui::Rect visible = fullViewRect();
  // Takes the smaller height, so the container never reaches past this screen's own view even if
  // the visible area is reported as taller.
  contentView->setFrame(ui::Rect(0, 0, view()->bounds().width(),
                                 std::min(view()->bounds().height(), visible.height())));
  std::vector<Ref<ui::View>> views;
  // Must follow the new container frame, since pageWithTitle lays out each page from contentView's
  // bounds.
  for (const Page& page : pages())
    views.push_back(
        pageWithTitle(LocalizedString(page.title), page.image, LocalizedString(page.text)));
  ui::Rect frame = contentView->bounds();
  // The introduction is 20 points shorter than the container the pages were laid out for. With a
  // 600-point container it is 580 high, which puts the dots' centre at 555, just below the
  // pictures' end at 550.
  frame.size.height -= 20;
  // One introduction at a time: the previous one goes before the new one starts at page one.
  if (introductionView) introductionView->removeFromSuperview();
  introductionView = std::make_shared<IntroductionView>(frame, std::move(views));
  // Swiping past the last page then does nothing; otherwise the introduction would remove itself
  // and leave an empty screen behind.
  introductionView->swipeToExit = false;
  introductionView->pageControlY = 25;
  introductionView->skipButtonHidden = true;
  introductionView->pageIndicatorTintColor = ui::Color::lightGrayColor();
  introductionView->currentPageIndicatorTintColor = ui::Color::grayColor();
  // Comes last because the dots' position and colours are applied inside this call; values set
  // later would have no effect.
  introductionView->showInView(contentView);
}

// Stacks title, description and picture from the top down, each placed from the bottom of the one
// before, so a taller description pushes the picture down. The result is a detached view that the
// caller has to add somewhere.
Ref<ui::View> QuickTourController::pageWithTitle(const std::string& title,
                                                 const std::string& imageName,
                                                 const std::string& description) {
  auto theme = ApplicationTheme::currentTheme();
  // Black stands in when the theme leaves this colour unset.
  const ui::Color color = theme->logsCellLabelDurationColor.value_or(ui::Color::blackColor());
  // Falls back to the whole view when called before viewDidLoad has made the container.
  const ui::Rect bounds = contentView ? contentView->bounds() : view()->bounds();
  auto page = std::make_shared<ui::View>(bounds);
  const double width = bounds.size.width;

  auto titleLabel = std::make_shared<ui::Label>(ui::Rect(0, 20, width, 34));
  titleLabel->text = title;
  titleLabel->textAlignment = ui::TextAlignment::Center;
  titleLabel->font = ui::Font::systemFontOfSize(30);
  titleLabel->textColor = color;
  page->addSubview(titleLabel);

  // The title ends at 54, so this starts at 64 and normally ends at 114, which puts the picture at
  // 124.
  auto descriptionLabel =
      std::make_shared<ui::Label>(ui::Rect(15, titleLabel->frame().maxY() + 10, width - 30, 50));
  descriptionLabel->text = description;
  descriptionLabel->textAlignment = ui::TextAlignment::Center;
  descriptionLabel->numberOfLines = 0;
  descriptionLabel->font = ui::Font::systemFontOfSize(18);
  descriptionLabel->textColor = color;
  // Two lines fit the 50 points; a text that needs more on a narrow screen takes them from the
  // picture below rather than losing its end.
  const double needed = std::ceil(descriptionLabel->sizeThatFits(ui::Size{width - 30, 0}).height);
  // A text needing 72 points makes the label end at 136 and the picture start at 146. Shorter
  // texts keep the full 50, so pictures line up from page to page.
  if (needed > 50) {
    ui::Rect f = descriptionLabel->frame();
    descriptionLabel->setFrame(ui::Rect(f.minX(), f.minY(), f.width(), needed));
  }
  page->addSubview(descriptionLabel);

  // A missing picture leaves the page with its title and text only.
  if (auto image = ui::imageNamed(imageName)) {
    const double top = descriptionLabel->frame().maxY() + 10;
    auto imageView = std::make_shared<ui::ImageView>(image);
    // Keeps 50 points free at the bottom for the dots: on a 600-point page with the picture at 124
    // it is 426 high. The lower bound of zero stops a long text on a short screen from giving a
    // negative height.
    imageView->setFrame(
        ui::Rect(15, top, width - 30, std::max(0.0, bounds.size.height - 50 - top)));
    // Fits the whole screenshot inside the frame without distorting it, leaving empty space where
    // the proportions differ.
    imageView->contentMode = ui::ContentMode::ScaleAspectFit;
    page->addSubview(imageView);
  }
  return page;
}

// A tablet gets a fixed square; other devices get nearly the whole screen, so 390 by 844 becomes
// 380 by 824.
ui::Size QuickTourController::sizeForPopup() const {
  const ui::Screen& screen = ui::Screen::mainScreen();
  if (screen.idiom() == ui::UserInterfaceIdiom::Pad) return ui::Size{500, 500};
  const ui::Rect b = screen.bounds();
  return ui::Size{b.size.width - 10, b.size.height - 20};
}
