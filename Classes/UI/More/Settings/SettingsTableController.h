// The base of the settings screens: a grouped table of SettingsRow sections that a subclass
// declares once in buildSections(), a titled back button, and the helpers every settings screen
// uses (open a single-choice list, save the settings object, announce a changed setting).
// Screens keep no settings of their own: rows read the current User when drawn and every change
// is saved at once. Main thread only.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Classes/UI/Common/AbstractViewController.h"
#include "Classes/UI/More/Settings/SettingsRow.h"

class SettingsTableController : public AbstractViewController {
 public:
  SettingsTableController(std::string titleKey, std::string backTitleKey);
  std::string kind() const override { return "SettingsTableController"; }

  std::vector<std::vector<SettingsRow>> sections;

  void viewDidLoad() override;
  int numberOfSectionsInTableView(ui::TableView&) override { return int(sections.size()); }
  int numberOfRowsInSection(ui::TableView&, int section) override;
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                               ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;

  // Where the row with the title key is; nothing when no row has it.
  std::optional<ui::IndexPath> indexPathForTitle(const std::string& titleKey) const;
  // The back button again (after a theme change, for instance).
  void setupBackButton();

  // Writes the settings object and drops the cached one.
  static void saveUser(const Ref<User>& user);
  // "GlobalSettingsChangedNotification", no object, no user info.
  static void postSettingsChanged();
  // The template with its first "%d" replaced by the number.
  static std::string formatNumber(const std::string& templ, long long number);
  // The index of the value in the list, or -1.
  template <class T>
  static int indexOf(const std::vector<T>& list, const T& value) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == value) return int(i);
    return -1;
  }

 protected:
  // Fills `sections`; called once, before the table first loads.
  virtual void buildSections() = 0;
  // Pushes the single-choice list. The texts are shown as given (translate them first); an empty
  // title shows none. The handler runs only when another row than the ticked one is chosen.
  void pushChoice(const std::string& title, std::vector<std::string> values,
                  std::vector<std::string> descriptions, int ticked,
                  std::function<void(int)> handler);
  void pushScreen(const Ref<ui::ViewController>& screen);
  void reloadRow(int section, int row);

  std::string backTitleKey_;
};
