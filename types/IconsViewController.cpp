/*
 * Shows the icons of one source as a grid of table rows and imports new ones from PNG files.
 * iconsType selects the source (0 application, 1 custom, 2 packs) and, with toOrientation, decides
 * the sections, rows and slices, so a change to either is followed by a reload. Picking an icon
 * calls handlerBlock and pops the screen. An import is checked from its raw bytes first, and only
 * an image with transparency is decoded and passed on to the crop screen.
 */
#include "types/IconsViewController.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "Classes/Service/ImageManager.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/UIViewResizable.h"
#include "platform/foundation/ErrorExtension.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/graphics/Image.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/NavigationController.h"
#include "theme/ApplicationTheme.h"
#include "theme/UILabelApplicationTheme.h"
#include "types/DocumentPickerViewController.h"
#include "types/PhotoCropViewController.h"

namespace {
bool pad() { return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Pad; }

struct PngInfo {
  uint32_t width = 0, height = 0;
  bool alpha = false;  // an alpha channel, or transparency for its palette or grey
};

// Reads four bytes, most significant first, as PNG stores its numbers: 00 00 02 00 is 512. The
// caller makes sure that at + 4 does not pass the end.
uint32_t be32(const std::vector<uint8_t>& d, size_t at) {
  return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 |
         uint32_t(d[at + 3]);
}

// The header of a PNG file's bytes; nothing when they are not a PNG.
std::optional<PngInfo> pngInfo(const std::vector<uint8_t>& data) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 33 bytes are the signature (8) and a whole IHDR chunk: length 4, type 4, data 13, checksum 4.
  // This keeps the fixed offsets below in range.
  if (data.size() < 33 || !std::equal(kSignature, kSignature + 8, data.begin())) return std::nullopt;
  if (std::string(data.begin() + 12, data.begin() + 16) != "IHDR") return std::nullopt;
  PngInfo info;
  info.width = be32(data, 16);
  info.height = be32(data, 20);
  const uint8_t colorType = data[25];
  // Colour types 4 (grey) and 6 (RGB) carry an alpha channel; the others can only be transparent
  // through a tRNS chunk.
  info.alpha = colorType == 4 || colorType == 6;
  // Walk the chunks before the image data for a transparency chunk.
  size_t at = 8;
  while (!info.alpha && at + 8 <= data.size()) {
    const uint32_t length = be32(data, at);
    const std::string type(data.begin() + long(at) + 4, data.begin() + long(at) + 8);
    if (type == "tRNS") info.alpha = true;
    if (type == "IDAT" || type == "IEND") break;
    // A chunk is its data plus 12 bytes for length, type and checksum, so the walk goes from 8 to
    // 33 after IHDR. The sum is made in 64 bits so that a huge length cannot wrap round, and a
    // chunk running past the end stops the walk.
    if (uint64_t(at) + 12 + length > data.size()) break;
    at += 12 + size_t(length);
  }
  return info;
}
}  // namespace

void IconsViewController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  setTitle(L("Select icon"));
  navigationItem().title = title();
  headerSegmentedView = std::make_shared<HeaderSegmentedView>(
      ui::Rect(0, 0, 320, 62), std::vector<std::string>{L("Default"), L("User"), L("Packs")});
  headerSegmentedView->setHeaderOffset(heightForHeaderInSection(*tableView, 0));
  // Selected before the delegate is set, so showing the initial tab does not call back into
  // didSelectItemAtIndex(). iconsType must therefore be set before the view loads.
  headerSegmentedView->setSelectedIndex(iconsType);
  headerSegmentedView->segmentedCtrlDelegate = this;
  tableView->tableHeaderView = headerSegmentedView;
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::backButtonOptionallyWithTitle(L("Back"), [this] { onCancel(); });
  navigationItem().rightBarButtonItems = NavBarItemFactory::addButtonWithTarget([this] { onAdd(); });
  // Icons added to the folder while the application was away show up.
  NotificationCenter::defaultCenter().addObserver(kApplicationDidBecomeActiveNotification, this,
                                                  [this](const Notification&) { reload(); });
}

void IconsViewController::viewWillAppear(bool animated) {
  AbstractViewController::viewWillAppear(animated);
  // Taken from the screen's shape because no rotation is announced when the screen first appears;
  // without it itemsPerRow() could use a stale orientation.
  toOrientation = ui::Screen::mainScreen().bounds().width() > ui::Screen::mainScreen().bounds().height()
                      ? ui::InterfaceOrientation::LandscapeLeft
                      : ui::InterfaceOrientation::Portrait;
  reload();
}

void IconsViewController::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                           double duration) {
  AbstractViewController::willRotateToInterfaceOrientation(orientation, duration);
  // Stored before the reload, since the row count and the slices are worked out again from the new
  // orientation.
  toOrientation = orientation;
  tableView->reloadData();
}

int IconsViewController::itemsPerRow() {
  if (!pad()) return 6;
  return toOrientation == ui::InterfaceOrientation::Portrait ||
                 toOrientation == ui::InterfaceOrientation::PortraitUpsideDown
             ? 9
             : 12;
}

void IconsViewController::didSelectItemAtIndex(unsigned long index) {
  iconsType = int(index);
  reload();
}

void IconsViewController::reload() {
  // Packs are kept in iconPacks and have to be fetched again before the table asks for them; the
  // other two sources are read from the image manager on each call.
  if (iconsType == 2) {
    preparePacksAndReload();
  } else if (tableView) {
    tableView->reloadData();
  }
}

void IconsViewController::preparePacksAndReload() {
  iconPacks.clear();
  for (const IconPack& pack : ImageManager::sharedInstance().iconPacks()) {
    // The kAllPacksId entry is left out, so it gets no section of its own.
    if (pack.appleId != kAllPacksId) iconPacks.push_back(pack);
  }
  if (tableView) tableView->reloadData();
}

std::vector<std::string> IconsViewController::iconsForSection(int section) {
  ImageManager& images = ImageManager::sharedInstance();
  switch (iconsType) {
    case 1:
      return images.customIcons();
    case 2:
      // A section outside the list gives no icons instead of reading past iconPacks.
      return section >= 0 && size_t(section) < iconPacks.size() ? iconPacks[size_t(section)].files
                                                                : std::vector<std::string>{};
    default:
      return images.applicationIcons();
  }
}

int IconsViewController::numberOfSectionsInTableView(ui::TableView&) {
  return iconsType == 2 ? int(iconPacks.size()) : 1;
}

int IconsViewController::numberOfRowsInSection(ui::TableView&, int section) {
  const size_t n = iconsForSection(section).size();
  const size_t per = size_t(itemsPerRow());
  // Rounds up so that a part-filled last row counts: 20 icons at 9 per row give 28 / 9 = 3 rows.
  return int((n + per - 1) / per);
}

double IconsViewController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return pad() ? 67 : 50;
}

Ref<ui::View> IconsViewController::viewForHeaderInSection(ui::TableView&, int section) {
  if (iconsType != 2 || size_t(section) >= iconPacks.size()) {
    auto empty = std::make_shared<ui::View>();
    empty->backgroundColor = ui::Color::clearColor();
    return empty;
  }
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  Ref<ui::View> header = UIViewResizable::headerViewWithFrame(ui::Rect(0, 0, 320, 20));
  header->backgroundColor = theme->tableBackgroundColor;
  Ref<ui::Label> label = headerLabelWithFrame(ui::Rect(20, 5, 300, 15));
  label->text = iconPacks[size_t(section)].name;
  label->textColor = theme->logsCellDayHeaderColor.value_or(ui::Color::blackColor());
  label->font = ui::Font::boldSystemFontOfSize(16);
  label->backgroundColor = ui::Color::clearColor();
  header->addSubview(label);
  return header;
}

Ref<ui::TableViewCell> IconsViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                  ui::IndexPath path) {
  auto cell =
      std::make_shared<SelectIconCell>(themedIdentifierForIdentifier("IconCellId", table, path));
  cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
  cell->delegate = this;
  const std::vector<std::string> all = iconsForSection(path.section);
  const size_t per = size_t(itemsPerRow());
  // Row 2 of 20 icons at 9 per row takes 18 up to 20. Both ends are clamped, so a row beyond a
  // list that has shrunk since the count comes out empty.
  const size_t from = std::min(size_t(path.row) * per, all.size());
  const size_t to = std::min(from + per, all.size());
  cell->setIcons(std::vector<std::string>(all.begin() + long(from), all.begin() + long(to)));
  cell->prepareForTableView(table, path);
  return cell;
}

void IconsViewController::didSelectIcon(const std::string& guid) {
  // The handler or the pop may release this screen, so it is held until both are done. The handler
  // runs first, and the editor has the new icon before it reappears.
  Ref<ui::ViewController> keep = self();
  if (handlerBlock) handlerBlock(guid);
  if (ui::NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void IconsViewController::didDeleteIcon(const std::string& guid) {
  // Only custom icons can be deleted; a request from the other tabs is ignored.
  if (iconsType != 1) return;
  auto alert = ui::AlertController::alertControllerWithTitle(
      L("Warning"), L("Are you sure you want to delete selected icon?"),
      ui::AlertControllerStyle::Alert);
  alert->addAction(
      ui::AlertAction::actionWithTitle(L("Cancel"), ui::AlertActionStyle::Cancel, nullptr));
  alert->addAction(ui::AlertAction::actionWithTitle(
      L("Delete"), ui::AlertActionStyle::Destructive, [this, guid](ui::AlertAction&) {
        Error error;
        if (ImageManager::sharedInstance().deleteImageByGuid(guid, &error)) {
          tableView->reloadData();
        } else {
          showAlertView(error);
        }
      }));
  presentViewController(alert, true);
}

void IconsViewController::onAdd() {
  auto picker = std::make_shared<DocumentPickerViewController>(
      std::vector<std::string>{"public.png"}, DocumentPickerViewController::Mode::Import);
  picker->modalPresentationStyle = ui::ModalPresentationStyle::FormSheet;
  picker->didPickDocumentAtURL = [this](const std::string& path) {
    documentPickerDidPickDocumentAtURL(path);
  };
  presentViewController(picker, true);
}

void IconsViewController::showOpenError(const std::string& message) {
  auto alert = ui::AlertController::alertControllerWithTitle(L("Error openning image"), message,
                                                             ui::AlertControllerStyle::Alert);
  alert->addAction(
      ui::AlertAction::actionWithTitle(L("Ok"), ui::AlertActionStyle::Cancel, nullptr));
  presentViewController(alert, true);
}

void IconsViewController::documentPickerDidPickDocumentAtURL(const std::string& path) {
  // The header is read before anything is decoded, so a huge file is refused cheaply.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // Opening at the end makes tellg() the file size. A file that cannot be opened gives -1, leaves
  // data empty and ends in the transparency message below.
  const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
  if (size > kMaxImportBytes) {
    showOpenError(L("The image is too large"));
    return;
  }
  std::vector<uint8_t> data;
  if (size > 0) {
    in.seekg(0);
    data.resize(size_t(size));
    in.read(reinterpret_cast<char*>(data.data()), size);
    // A short read is treated as no data, so a partly read file is never parsed.
    if (!in) data.clear();
  }
  std::optional<PngInfo> info = pngInfo(data);
  // A small compressed file can still declare enormous sides, so these are checked apart from the
  // byte size and before the decoder allocates pixels.
  if (info && (info->width > uint32_t(kMaxImportSide) || info->height > uint32_t(kMaxImportSide))) {
    showOpenError(L("The image is too large"));
    return;
  }
  // Not a PNG, no transparency and a failed decode all leave image null and share one message.
  Ref<ui::Image> image = info && info->alpha ? ui::Image::imageWithData(data) : nullptr;
  if (!image || image->pixelWidth() == 0 || image->pixelHeight() == 0) {
    showOpenError(L("The image should contain transparency"));
    return;
  }
  auto crop = std::make_shared<PhotoCropViewController>();
  crop->image = image;
  if (ui::NavigationController* nav = navigationController()) nav->pushViewController(crop, true);
}

void IconsViewController::onCancel() {
  AbstractViewController::onCancel();
  // Runs when the screen is left with Back; didSelectIcon() pops without coming through here, so
  // the cache is kept then.
  ImageManager::sharedInstance().clearCommonCache();
}
