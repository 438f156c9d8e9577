/*
 * Hands each screen library a maker for the screens that it opens but does not itself know.
 * install stores these makers in registries and static hooks, and a screen is built when its maker
 * is called. Most makers create a new controller, set the fields it needs and return it as a plain
 * view controller, so the calling library never sees the concrete type. Two small local classes
 * act as their own delegates to turn delegate calls into handler calls.
 */
#include "app/wiring/ScreenWiring.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

#include "Classes/UI/Activity/ActivitiesController.h"
#include "Classes/UI/Logs/BulkDeleteController.h"
#include "Classes/UI/Logs/CategoryHistoryController.h"
#include "Classes/UI/Logs/ChooseCategoryViewController.h"
#include "Classes/UI/Logs/StandardHistoryModeViews.h"
#include "Classes/UI/More/About/AboutScreens.h"
#include "Classes/UI/More/About/WhatsNewPresenter.h"
#include "Classes/UI/More/Settings/CategoryRulePicker.h"
#include "Classes/UI/More/Settings/MoreScreenFactory.h"
#include "Classes/UI/More/Settings/PinLatchViewController.h"
#include "Classes/UI/More/Settings/PinLatchViewControllerDelegate.h"
#include "Classes/UI/More/Sync/SyncScreens.h"
#include "app/lib/AppPasscodeLock.h"
#include "platform/services/Device.h"
#include "statistics/StatisticsScreens.h"
#include "types/CategoriesController.h"
#include "types/CategoriesRuleViewController.h"
#include "types/CategoryDetailsController.h"
#include "types/EditCategoryController.h"
#include "types/SelectCategoryListView.h"

namespace {

// The type grid offered by the type chooser: hands a tapped plain type to the chooser.
class ChooserGrid : public SelectCategoryListView, public SelectCategoryViewDelegate {
 public:
  ChooserGrid(ui::Rect frame, ChooseCategoryViewController::ChooseHandler handler)
      : SelectCategoryListView(frame), handler_(std::move(handler)) {
    // The grid is its own delegate through a plain pointer, which adds no ownership cycle. The
    // object must stay where it was built, since a copy would still point to the first one.
    selectCategoryDelegate = this;
  }
  void didSelectCategory(SelectCategoryListView&, const Ref<LogCategory>& category) override {
    if (handler_) handler_(category);
  }

 private:
  ChooseCategoryViewController::ChooseHandler handler_;
};

// The lock screen shown on activation: the entry screen in enter mode, its own delegate, so the
// report of a correct entry lives exactly as long as the screen that makes it.
class LockScreen : public PinLatchViewController, public PinLatchViewControllerDelegate {
 public:
  // Mode and delegate are set during construction, so the screen is complete before anyone can
  // present it.
  explicit LockScreen(std::function<void()> onCorrect) : onCorrect_(std::move(onCorrect)) {
    mode = kModeEnter;
    delegate = this;
  }
  void didPasscodeEnteredCorrectly(PinLatchViewController&) override {
    if (onCorrect_) onCorrect_();
  }

 private:
  std::function<void()> onCorrect_;
};

// Shared by both rule hooks below. They differ in hideArchived, which one passes on from its
// caller and the other fixes at false, and in how the update handler is made.
Ref<ui::ViewController> rulePicker(const Ref<CategoryRule>& rule, bool hideArchived,
                                   std::function<void(const Ref<CategoryRule>&)> update) {
  auto picker = std::make_shared<CategoriesRuleViewController>();
  picker->categoryRule = rule;
  picker->hideArchived = hideArchived;
  picker->updateHandler = std::move(update);
  return picker;
}

}  // namespace

void ScreenWiring::install() {
  // The string is the key under which the maker is stored, so it has to match the name used to ask
  // for the screen.
  MoreScreenFactory::registerScreen("SyncController", [] { return makeSyncController(); });
  MoreScreenFactory::registerScreen("BackupsController", [] { return makeBackupsController(); });
  MoreScreenFactory::registerScreen("BulkDeleteController",
                                    [] { return std::make_shared<BulkDeleteController>(); });
  MoreScreenFactory::registerScreen("CategoriesController",
                                    [] { return std::make_shared<CategoriesController>(); });
  StatisticsScreens::registerScreens();
  registerAboutScreens();
  StandardHistoryModeViews::install();
  // The sheet exists from system version 15 on.
  ActivitiesController::whatsNewPresenter() = [](ui::ViewController& screen) {
    // atoi reads only the leading number: "15.4.1" gives 15 and shows the sheet, "9.3" gives 9 and
    // does not. Comparing the strings would put "9.3" after "15". Text without a leading number
    // gives 0, so nothing is shown.
    if (std::atoi(Device::systemVersion().c_str()) >= 15)
      WhatsNewPresenter::presentWhatsNewFrom(screen);
  };
  AppPasscodeLock::setEntryScreenMaker([](std::function<void()> onCorrect) {
    // Every request gets a new screen with its own handler, so no entry state carries over from an
    // earlier lock.
    return Ref<ui::ViewController>(std::make_shared<LockScreen>(std::move(onCorrect)));
  });

  CategoryRulePicker::setFactory(
      [](const Ref<CategoryRule>& rule, bool hideArchived, CategoryRulePicker::SaveHandler onSave) {
        // The handler is tested when a rule is chosen, so a caller may pass an empty one.
        return rulePicker(rule, hideArchived, [onSave](const Ref<CategoryRule>& chosen) {
          if (onSave) onSave(chosen);
        });
      });
  BulkDeleteController::setRulePickerMaker(
      [](const Ref<CategoryRule>& rule, BulkDeleteController::RuleHandler update) {
        // Archived types keep their history, so a bulk delete can choose them.
        return rulePicker(rule, false, std::move(update));
      });
  CategoryDetailsController::historyScreenFactory() = [](const Ref<LogCategory>& category) {
    auto screen = std::make_shared<CategoryHistoryController>();
    screen->category = category;
    return Ref<ui::ViewController>(screen);
  };
  ChooseCategoryViewController::setGridMaker(
      [](ui::Rect frame, ChooseCategoryViewController::ChooseHandler handler) {
        auto grid = std::make_shared<ChooserGrid>(frame, std::move(handler));
        ChooseCategoryViewController::Grid result;
        result.view = grid;
        // The update callback holds the grid weakly, while result.view holds it strongly. Whoever
        // keeps only the callback does not keep the grid alive, and calling it after the grid is
        // gone does nothing.
        std::weak_ptr<ChooserGrid> weak = grid;
        result.updateCategories = [weak] {
          if (auto g = weak.lock()) g->updateCategories();
        };
        return result;
      });
  ChooseCategoryViewController::setNewTypeEditorMaker([] {
    // The flag is set before the editor is handed over, because the caller receives a plain view
    // controller and cannot set it.
    auto editor = std::make_shared<EditCategoryController>();
    editor->quickAdd = true;
    return Ref<ui::ViewController>(editor);
  });
}
