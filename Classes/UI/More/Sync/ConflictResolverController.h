// The conflicts a manual synchronisation left open, grouped by kind (types, activities,
// intervals, goals): the person picks this device's or the server's version per row, or one side
// for all at the top, and continues; the result then goes to the delegate, which uploads it.
// Cancelling uploads and stores nothing. The choices live in the conflicts of `syncResult`.
// Main thread only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Classes/Service/Sync/SyncResult.h"
#include "Classes/UI/Common/AbstractViewController.h"
#include "Classes/UI/More/Sync/ConflictCellDelegate.h"
#include "Classes/UI/More/Sync/ConflictResolverControllerDelegate.h"
#include "platform/uikit/SegmentedControl.h"

class ConflictResolverController : public AbstractViewController, public ConflictCellDelegate {
 public:
  using Conflicts = std::vector<Ref<SyncMergeConflict>>;

  ConflictResolverController() : AbstractViewController(ui::TableViewStyle::Plain) {}
  std::string kind() const override { return "ConflictResolverController"; }

  Ref<SyncResult> syncResult;
  std::weak_ptr<ConflictResolverControllerDelegate> delegate;
  Conflicts conflicts;
  Conflicts typeConflicts, activityConflicts, intervalConflicts, goalConflicts;
  std::vector<Conflicts> values;
  std::vector<std::string> headerTitles;
  Ref<ui::SegmentedControl> resolutionControl;

  void viewDidLoad() override;
  int numberOfSectionsInTableView(ui::TableView&) override { return int(headerTitles.size()); }
  int numberOfRowsInSection(ui::TableView&, int section) override {
    return int(values[size_t(section)].size());
  }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) override;
  double heightForHeaderInSection(ui::TableView&, int) override { return 24; }
  double heightForFooterInSection(ui::TableView&, int) override { return 0; }
  Ref<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;

  void resolutionControlSelected(int segment);
  void didSelectSegment(int segment, ConflictCell& cell) override;
  void onContinue();

 private:
  const Conflicts* sectionOf(const Ref<SyncMergeConflict>& any) const;
};
