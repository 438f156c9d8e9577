// Removes, in one step, every tracked interval of a chosen run of whole days and of chosen
// activity types. The user picks the days and the type rule, taps "Bulk Delete" and confirms the
// number of entries. The removal runs on a global queue behind the progress overlay; an activity
// that loses its last interval goes with it (a running one keeps its running part). An interval
// that reaches outside the chosen days keeps its outside part (both parts when it spans the whole
// period): only time inside the days is removed. Once done, "LogAddedNotificaiton" is posted once
// on the main queue, whatever the outcome, and a failure is shown.
//
// Only the "all types" rule means every type: a list rule that selects no current type matches
// nothing and the button is off. The range and rule live only in the screen. The type rule picker
// belongs to the type screens, which install its maker; without one that row opens nothing.
// Main thread only, except the removal itself.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Classes/Model/CategoryRule.h"
#include "Classes/Model/DateRange.h"
#include "Classes/Model/TimeInterval.h"
#include "Classes/UI/Common/AbstractViewController.h"
#include "platform/foundation/Error.h"

class BulkDeleteController : public AbstractViewController {
 public:
  using RuleHandler = std::function<void(const Ref<CategoryRule>&)>;
  // The rule picker showing `rule`, calling the handler with the new rule (it pops itself).
  using RulePickerMaker =
      std::function<Ref<ui::ViewController>(const Ref<CategoryRule>& rule, RuleHandler update)>;
  static void setRulePickerMaker(RulePickerMaker maker);

  BulkDeleteController() = default;
  std::string kind() const override { return "BulkDeleteController"; }

  Ref<DateRange> reportDateRange;
  Ref<CategoryRule> categoryRule;

  void viewDidLoad() override;
  void onBulkDelete();

  // The stored intervals the rule's types have in the range (overlapping it); none for a list
  // rule that selects no current type.
  static std::vector<Ref<TimeInterval>> intervalsToDelete(const Ref<DateRange>& range,
                                                          const CategoryRule& rule);
  // Removes the part of each interval inside [range start, range end + 1 s): whole intervals
  // through the activity service (their activities go when left empty), outside parts kept.
  // Any thread; posts nothing.
  static bool deleteIntervals(const std::vector<Ref<TimeInterval>>& intervals,
                              const DateRange& range, const std::optional<std::string>& by,
                              Error* error);
  bool canDelete() const;

  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int numberOfRowsInSection(ui::TableView&, int section) override { return section == 0 ? 2 : 1; }
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) override;
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

 private:
  void selectRange();
  void selectTypes();
};
