// The "Select icon" screen: the application's icons, the user's icons or the icon packs (one
// section per pack), switched by a segmented header, as a grid of buttons. A tap hands the icon's
// identifier to the handler and closes the screen; a long press on a user icon offers to delete
// it; the add button imports a PNG with transparency through the document picker and the crop
// screen. Main thread only.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Classes/Service/IconPack.h"
#include "Classes/UI/Common/AbstractViewController.h"
#include "Classes/UI/Common/HeaderSegmentedView.h"
#include "types/SelectIconCell.h"

class IconsViewController : public AbstractViewController,
                            public SelectIconCellDelegate,
                            public HeaderSegmentedViewDelegate {
 public:
  using HandlerBlock = std::function<void(const std::string& guid)>;
  // The pack that bundles every other pack; it is not listed.
  static constexpr const char* kAllPacksId = "com.quillmoss.zentrel2.all_packs";
  // Imported files larger than these are refused before they are decoded.
  static constexpr long kMaxImportBytes = 8L * 1024 * 1024;
  static constexpr int kMaxImportSide = 4096;

  IconsViewController() = default;
  std::string kind() const override { return "IconsViewController"; }

  int iconsType = 0;  // 0 application icons, 1 the user's icons, 2 icon packs
  HandlerBlock handlerBlock;
  std::vector<IconPack> iconPacks;
  Ref<HeaderSegmentedView> headerSegmentedView;
  ui::InterfaceOrientation toOrientation = ui::InterfaceOrientation::Portrait;

  int itemsPerRow() override;
  void didSelectIcon(const std::string& guid) override;
  void didDeleteIcon(const std::string& guid) override;
  void didSelectItemAtIndex(unsigned long index) override;
  void reload();
  void preparePacksAndReload();
  void onAdd();
  void documentPickerDidPickDocumentAtURL(const std::string& path);
  void onCancel() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration);

  int numberOfSectionsInTableView(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int section) override;
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
  Ref<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;

  // The identifiers a section lists for the current source.
  std::vector<std::string> iconsForSection(int section);

 private:
  void showOpenError(const std::string& message);
};
