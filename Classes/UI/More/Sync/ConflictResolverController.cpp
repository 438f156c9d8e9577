/*
 * Lists the open conflicts in sections by kind and records a chosen version for each. viewDidLoad
 * sorts the conflicts of syncResult into lists, so syncResult must be set before the view loads.
 * The lists share the conflict objects with syncResult: a choice made in a row or at the top is
 * written to resolvedSyncObject, the cells read it back when the table reloads, and onContinue
 * hands the same result to the delegate once no conflict is left without a choice.
 */
#include "Classes/UI/More/Sync/ConflictResolverController.h"

#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/More/Sync/ConflictActivityCell.h"
#include "Classes/UI/More/Sync/ConflictGoalCell.h"
#include "Classes/UI/More/Sync/ConflictIntervalCell.h"
#include "Classes/UI/More/Sync/ConflictTypeCell.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/NavigationController.h"
#include "theme/ApplicationTheme.h"

namespace {
constexpr double kControlHeight = 36;

// The side a segment stands for: 0 this device's version, 1 the server's.
const Ref<SyncObject>& side(const SyncMergeConflict& c, int segment) {
  // Every index but 0 gives the server's version, so callers must deal with "no segment"
  // themselves. The reference points into the conflict and lasts only as long as it does.
  return segment == 0 ? c.clientObject : c.serverObject;
}
}  // namespace

void ConflictResolverController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  setTitle(L("Conflicts"));
  tableView->separatorStyle = ui::TableViewSeparatorStyle::None;
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();

  // Read before the table moves, as the control's width and the table's new frame both come from
  // it. A table 480 high at y 0 ends up 444 high at y 36, below the control.
  const ui::Rect full = tableView->frame();
  resolutionControl =
      std::make_shared<ui::SegmentedControl>(std::vector<std::string>{L("Local"), L("Remote")});
  resolutionControl->setFrame(ui::Rect(0, 0, full.width(), kControlHeight));
  resolutionControl->tintColor = theme->logsCellLabelColor;
  // The handler reaches the control through the screen; capturing the Ref itself would make the
  // control own itself and never be freed.
  resolutionControl->addTarget(ui::kValueChanged, [this](ui::Control&) {
    resolutionControlSelected(resolutionControl->selectedSegmentIndex);
  });
  auto container = std::make_shared<ui::View>(resolutionControl->frame());
  resolutionControl->autoresizingMask = ui::kAutoresizingFlexibleWidth;
  container->autoresizingMask = ui::kAutoresizingFlexibleWidth;
  // The titles take the rows' text colour, so they stand on the table's background.
  container->backgroundColor = theme->tableBackgroundColor;
  container->addSubview(resolutionControl);
  view()->addSubview(container);
  tableView->setFrame(
      ui::Rect(full.x(), full.y() + kControlHeight, full.width(), full.height() - kControlHeight));

  if (syncResult) {
    for (const auto& [guid, conflict] : syncResult->conflicts) {
      conflicts.push_back(conflict);
      if (!conflict->clientObject) continue;
      // The kind of this device's version decides the section; types and their groups share one.
      switch (conflict->clientObject->kind()) {
        case ModelKind::LogCategory:
        case ModelKind::CategoryGroup:
          typeConflicts.push_back(conflict);
          break;
        case ModelKind::TimeLog:
          activityConflicts.push_back(conflict);
          break;
        case ModelKind::TimeInterval:
          intervalConflicts.push_back(conflict);
          break;
        case ModelKind::Goal:
          goalConflicts.push_back(conflict);
          break;
        default:
          break;
      }
    }
  }
  // The order here is the order of the sections. Empty kinds are skipped, and values and
  // headerTitles grow together, so one section number fits both: with only activities and goals
  // open, section 0 is "Activities" and section 1 is "Goals".
  const std::pair<const Conflicts*, const char*> kinds[] = {{&typeConflicts, "Activity types"},
                                                            {&activityConflicts, "Activities"},
                                                            {&intervalConflicts, "Intervals"},
                                                            {&goalConflicts, "Goals"}};
  for (const auto& [list, title] : kinds) {
    if (list->empty()) continue;
    values.push_back(*list);
    headerTitles.push_back(L(title));
  }

  navigationItem().leftBarButtonItems =
      NavBarItemFactory::backButtonOptionallyWithTitle(L("Cancel"), [this] { onCancel(); });
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::blueButtonWithTitle(L("Continue"), [this] { onContinue(); });
  tableView->reloadData();
}

Ref<ui::TableViewCell> ConflictResolverController::cellForRowAtIndexPath(ui::TableView&,
                                                                         ui::IndexPath path) {
  // Each call builds a new cell, so no text or tick from another conflict can linger in it.
  // setupWithConflict restores the choice from the conflict.
  const Ref<SyncMergeConflict>& conflict = values[size_t(path.section)][size_t(path.row)];
  const Conflicts* list = sectionOf(conflict);
  Ref<ConflictCell> cell;
  if (list == &typeConflicts) {
    cell = std::make_shared<ConflictTypeCell>();
  } else if (list == &activityConflicts) {
    cell = std::make_shared<ConflictActivityCell>();
  } else if (list == &intervalConflicts) {
    cell = std::make_shared<ConflictIntervalCell>();
  } else {
    cell = std::make_shared<ConflictGoalCell>();
  }
  cell->delegate = this;
  cell->setupWithConflict(conflict);
  return cell;
}

// Finds the kind of a conflict by looking for the same object in the four lists, and returns the
// address of the list so that callers can compare it with the members. The section number alone
// would not do, since empty kinds have no section.
const ConflictResolverController::Conflicts* ConflictResolverController::sectionOf(
    const Ref<SyncMergeConflict>& any) const {
  for (const Conflicts* list :
       {&typeConflicts, &activityConflicts, &intervalConflicts, &goalConflicts}) {
    for (const auto& c : *list)
      if (c == any) return list;
  }
  return nullptr;
}

double ConflictResolverController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  const Conflicts* list = sectionOf(values[size_t(path.section)][size_t(path.row)]);
  if (list == &typeConflicts) return ConflictTypeCell::kHeight;
  if (list == &activityConflicts) return ConflictActivityCell::kHeight;
  if (list == &intervalConflicts) return ConflictIntervalCell::kHeight;
  if (list == &goalConflicts) return ConflictGoalCell::height();
  return 44;
}

Ref<ui::View> ConflictResolverController::viewForHeaderInSection(ui::TableView& table,
                                                                 int section) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const double width = std::max(320.0, table.frame().width());
  auto header = std::make_shared<ui::View>(ui::Rect(0, 0, width, 24));
  header->autoresizingMask = ui::kAutoresizingFlexibleWidth;
  header->backgroundColor = theme->syncHeaderBkgndColor;
  // The underline takes the last point of the 24 that heightForHeaderInSection reserves. The label
  // covers the whole header, so its clear background is what lets the line show.
  auto line = std::make_shared<ui::View>(ui::Rect(0, 23, width, 1));
  line->autoresizingMask = ui::kAutoresizingFlexibleWidth;
  line->backgroundColor = theme->syncHeaderUnderlineColor;
  header->addSubview(line);
  auto label = std::make_shared<ui::Label>(ui::Rect(0, 0, width, 24));
  label->autoresizingMask = ui::kAutoresizingFlexibleWidth;
  label->text = headerTitles[size_t(section)];
  label->font = ui::Font::boldSystemFontOfSize(16);
  label->textAlignment = ui::TextAlignment::Center;
  label->textColor = theme->logsCellCategoryNameColor.value_or(ui::Color::blackColor());
  label->shadowColor = theme->logsCellLabelShadowColor;
  label->backgroundColor = ui::Color::clearColor();
  header->addSubview(label);
  return header;
}

// Puts every listed conflict on one side, replacing choices made row by row. The full reload is
// needed because each row's tick and shading are read from its conflict when its cell is built.
void ConflictResolverController::resolutionControlSelected(int segment) {
  for (const auto& list : values)
    for (const auto& c : list) c->resolvedSyncObject = side(*c, segment == 0 ? 0 : 1);
  tableView->reloadData();
}

void ConflictResolverController::didSelectSegment(int segment, ConflictCell& cell) {
  std::optional<ui::IndexPath> path = tableView->indexPathForCell(cell);
  // The table gives no path for a cell it does not currently show, and a negative segment means
  // that no side is chosen.
  if (!path || segment < 0) return;
  const Ref<SyncMergeConflict>& conflict = values[size_t(path->section)][size_t(path->row)];
  conflict->resolvedSyncObject = side(*conflict, segment);
  // The top control shows a side only while all listed conflicts are on it. If two of three are on
  // the server's side, choosing it for the third selects "Remote" at the top; moving one back to
  // this device clears it.
  resolutionControl->selectedSegmentIndex = ui::SegmentedControl::kNoSegment;
  bool allOnThatSide = true;
  // The null check comes first because an unresolved conflict with no version on this side would
  // otherwise match, null being equal to null.
  for (const auto& list : values)
    for (const auto& c : list)
      if (!c->resolvedSyncObject || c->resolvedSyncObject != side(*c, segment))
        allOnThatSide = false;
  if (allOnThatSide) resolutionControl->selectedSegmentIndex = segment;
  tableView->reloadRowsAtIndexPaths({*path});
}

void ConflictResolverController::onContinue() {
  // The first conflict without a choice stops everything: the alert shows, the screen stays and
  // the delegate hears nothing.
  for (const auto& c : conflicts) {
    if (!c->resolvedSyncObject) {
      showAlertTitle(L("Cannot continue"), L("Resolve all conflicts first"));
      return;
    }
  }
  // Keep this screen alive through the pop: the delegate may outlive it, the result too.
  Ref<ui::ViewController> keep = shared_from_this();
  // The delegate is held weakly; if it is gone, the screen still closes but the result goes
  // nowhere.
  if (auto d = delegate.lock()) d->didResolveConflicts(syncResult);
  if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
