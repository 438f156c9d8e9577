/*
 * Edits a private copy of the user's Twitter settings through rows that read and write that copy
 * directly. The category rule is held beside it and joined to it again in save(), which stores a
 * fresh clone in the user. Saving happens when the screen is about to disappear, including when it
 * pushes one of its own child screens, and when the application goes to the background or
 * terminates. Sign-in runs through a replaceable function and only changes the copy, so its result
 * is also stored by the next save.
 */
#include "Classes/UI/More/About/TwitterSettingsViewController.h"

#include "Classes/Model/CategoryRule.h"
#include "Classes/Model/User.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/More/About/TwitterTemplateSettingsController.h"
#include "Classes/UI/More/Settings/CategoryRulePicker.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/services/SocialClientKit.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/uikit/AlertController.h"

// The default sign-in asks for a user name in an alert; no password is requested here. Being a
// static variable, it can be replaced, and a replacement must report through the completion with
// either an account or an error.
std::function<void(ui::ViewController&, TwitterSettingsViewController::SignInCompletion)>
    TwitterSettingsViewController::signIn = [](ui::ViewController& from, SignInCompletion done) {
      auto alert = ui::AlertController::alertControllerWithTitle(L("Sign in to Twitter"),
                                                                 L("Enter your Twitter user name"),
                                                                 ui::AlertControllerStyle::Alert);
      alert->addTextFieldWithConfigurationHandler(
          [](ui::TextField& field) { field.placeholder = L("User name"); });
      // The alert owns its actions, so a strong reference in the handler below would form a cycle
      // and keep the alert alive.
      std::weak_ptr<ui::AlertController> weak = alert;
      alert->addAction(ui::AlertAction::actionWithTitle(
          L("Cancel"), ui::AlertActionStyle::Cancel, [done](ui::AlertAction&) {
            done(std::nullopt, Error{"SocialClientKit", 1, "Sign-in cancelled", ""});
          }));
      alert->addAction(ui::AlertAction::actionWithTitle(
          L("Sign in"), ui::AlertActionStyle::Default, [done, weak](ui::AlertAction&) {
            Ref<ui::AlertController> shown = weak.lock();
            // A missing alert or text field is treated as an empty input, and an input that yields
            // no user name ends in the error below, before SocialClientKit is called.
            const std::optional<std::string> name = socialUserName(
                shown && !shown->textFields().empty() ? shown->textFields()[0]->text : "");
            if (!name) {
              done(std::nullopt, Error{"SocialClientKit", 2, "Sign-in failed", "No user name"});
              return;
            }
            SocialClientKit::sharedInstance().signIn(*name);
            done(SocialAccount{*name, *name}, std::nullopt);
          }));
      from.presentViewController(alert, true);
    };

TwitterSettingsViewController::TwitterSettingsViewController()
    : SettingsTableController("Twitter", "Settings") {
  Ref<User> user = UserService::sharedInstance().user();
  // A copy: nothing reaches the stored settings before the screen goes.
  twitterSettings = user && user->twitterSettings ? user->twitterSettings->clone()
                                                  : std::make_shared<TwitterSettings>();
  // Kept apart from twitterSettings while the screen is open: the picker replaces only this field,
  // and save() writes it back.
  categoryRule = twitterSettings->twitterCategoriesRule;
  // Leaving the application with the screen open counts as leaving the screen: the edits are
  // kept, as every other settings screen keeps its changes at once.
  for (const char* name :
       {kApplicationDidEnterBackgroundNotification, kApplicationWillTerminateNotification}) {
    NotificationCenter::defaultCenter().addObserver(name, this,
                                                    [this](const Notification&) { save(); });
  }
}

void TwitterSettingsViewController::buildSections() {
  // Builds both template rows from one recipe. The member pointer selects the flag, which is read
  // each time the value is asked for, so a reload is enough to show a change.
  auto opensTemplate = [this](const char* title, int actionType, bool TwitterSettings::*flag) {
    return SettingsRow::valueRow(
        title, [this, flag] { return L((*twitterSettings).*flag ? "On" : "Off"); },
        [this, actionType] {
          auto screen = std::make_shared<TwitterTemplateSettingsController>();
          screen->actionType = actionType;
          // Shares the working copy and does not clone it, so changes the pushed screen makes to
          // it appear in these rows and go out with the next save().
          screen->twitterSettings = twitterSettings;
          pushScreen(screen);
        });
  };
  sections.push_back({opensTemplate("Tweet on start", 0, &TwitterSettings::postOnStart),
                      opensTemplate("Tweet on stop", 1, &TwitterSettings::postOnStop)});

  SettingsRow types = SettingsRow::valueRow(
      "Activity types", [this] { return categoryRule ? categoryRule->title() : std::string(); },
      [this] {
        std::weak_ptr<ui::ViewController> weak = self();
        // The picker's callback holds this screen weakly and does nothing if the screen has gone.
        // A choice updates the field and the table but is not stored until save().
        auto picker = CategoryRulePicker::make(categoryRule, true, [weak](Ref<CategoryRule> rule) {
          auto screen = std::static_pointer_cast<TwitterSettingsViewController>(weak.lock());
          if (!screen) return;
          screen->categoryRule = rule;
          if (screen->tableView) screen->tableView->reloadData();
        });
        // Without a picker the tap has no effect.
        if (!picker) return;
        picker->hidesBottomBarWhenPushed = true;
        pushScreen(picker);
      });
  SettingsRow account = SettingsRow::valueRow(
      "Twitter account",
      [this] {
        return twitterSettings->twitterUserName.empty() ? L("Select account")
                                                        : twitterSettings->twitterUserName;
      },
      [this] { signInTapped(); });
  sections.push_back({SettingsRow::switchRow(
                          "Show tweet sheet", [this] { return twitterSettings->showTweetSheet; },
                          [this](bool on) { twitterSettings->showTweetSheet = on; }),
                      types, account});
}

void TwitterSettingsViewController::viewWillAppear(bool animated) {
  SettingsTableController::viewWillAppear(animated);
  // A pushed screen may have changed the shared settings, so the values are read again on return.
  // Before the table's first load there is nothing to refresh.
  if (tableView && tableView->hasLoaded()) tableView->reloadData();
}

void TwitterSettingsViewController::viewWillDisappear(bool animated) {
  SettingsTableController::viewWillDisappear(animated);
  save();
}

// Can run many times in the life of the screen. Storing a clone keeps the user's object separate
// from the one being edited, so later edits stay private until the next call. With no current user
// nothing is stored, and the edits remain only in the working copy.
void TwitterSettingsViewController::save() {
  twitterSettings->twitterCategoriesRule = categoryRule;
  Ref<User> user = UserService::sharedInstance().user();
  if (!user) return;
  user->twitterSettings = twitterSettings->clone();
  saveUser(user);
}

void TwitterSettingsViewController::signInTapped() {
  if (!signIn) return;
  std::weak_ptr<ui::ViewController> weak = self();
  signIn(*this, [weak](std::optional<SocialAccount> account, std::optional<Error> error) {
    // Cancelling arrives here as an error too, so it is tracked as a sign-in failure, and the
    // settings keep their previous user name.
    if (error || !account) {
      UsageAnalytics::second().track(kSignInFailureEvent);
      return;
    }
    auto screen = std::static_pointer_cast<TwitterSettingsViewController>(weak.lock());
    // A sign-in that finishes after the screen has gone changes no settings but is still tracked
    // as a success below.
    if (screen) {
      screen->twitterSettings->twitterUserName = account->username;
      screen->twitterSettings->useTwitterSDK = true;
      if (screen->tableView) screen->tableView->reloadData();
    }
    UsageAnalytics::second().track(kSignInSuccessEvent);
  });
}
