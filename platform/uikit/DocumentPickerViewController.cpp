/*
 * Lists one folder in a table and ends by handing over a chosen file's path, handing over a saved
 * copy's path, or reporting a cancel. showFolder() checks a folder before it becomes folder_,
 * reload() rebuilds entries_ from disk, and the table callbacks read entries_ by row number, so
 * entries_ and the table must change together. The disk is first listed in viewDidLoad() or by an
 * earlier showFolder(). The endings share one order: keep the picker alive, copy the handler,
 * dismiss, then call the handler.
 */
#include "platform/uikit/DocumentPickerViewController.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/foundation/Home.h"
#include "platform/graphics/Canvas.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/TableViewCell.h"

namespace ui {

namespace fs = std::filesystem;

namespace {

// The result keeps its dot, as the lists in extensionsOf() do: "Photo.JPG" gives ".jpg", and a
// name without an extension gives an empty string.
std::string lowerExtension(const std::string& name) {
  std::string ext = fs::path(name).extension().string();
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
  // hence the unsigned char.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return ext;
}

// The file extensions a document type stands for; empty for "anything".
std::vector<std::string> extensionsOf(const std::string& type) {
  if (type == "public.png") return {".png"};
  if (type == "public.jpeg") return {".jpg", ".jpeg"};
  if (type == "public.image") return {".png", ".jpg", ".jpeg", ".gif", ".heic"};
  if (type == "public.zip-archive") return {".zip"};
  if (type == "public.comma-separated-values-text") return {".csv"};
  return {};
}

// A line the picker draws from what it holds when drawn: its title over the list, the folder on
// show at the list's head. The screen's text reads the same from the picker's title and the
// list's section header, so it is not a label of its own.
class DrawnLine : public View {
 public:
  DrawnLine(Rect frame, std::function<std::string()> text, Font font, Color colour,
            TextAlignment alignment, LineBreakMode mode)
      : View(frame), text_(std::move(text)), font_(font), colour_(colour), alignment_(alignment),
        mode_(mode) {}
  std::string kind() const override { return "DrawnLine"; }
  void drawRect(Canvas& canvas, Rect rect) override {
    canvas.drawText(text_(), rect, font_, colour_, alignment_, mode_);
  }

 private:
  // Called at each draw, so a new title or folder shows at the next redraw without being copied
  // here. Whatever it captures has to live as long as this view is drawn.
  std::function<std::string()> text_;
  Font font_;
  Color colour_;
  TextAlignment alignment_;
  LineBreakMode mode_;
};

constexpr double kBarHeight = 44;
constexpr double kBarButtonWidth = 80;

}  // namespace

DocumentPickerViewController::DocumentPickerViewController(std::vector<std::string> types,
                                                           Mode mode)
    : documentTypes(std::move(types)), mode(mode), folder_(Home::documents()) {}

// documentTypes stays empty, which does not matter here: reload() lists files in export mode
// without asking offers().
DocumentPickerViewController::DocumentPickerViewController(std::string exportedPath)
    : mode(Mode::Export), folder_(Home::documents()), exported_(std::move(exportedPath)) {}

DocumentPickerViewController::~DocumentPickerViewController() {
  // The table holds a pointer back to the picker and may be kept by others after it is gone.
  // table_ is null if the view was never loaded.
  if (table_) {
    table_->dataSource = nullptr;
    table_->delegate = nullptr;
  }
}

// One type that extensionsOf() does not know lets every file through, even beside narrower types.
// With "public.jpeg" alone, "a.JPEG" is offered and "a.png" is not.
bool DocumentPickerViewController::offers(const std::string& fileName) const {
  std::string ext = lowerExtension(fileName);
  for (const std::string& type : documentTypes) {
    std::vector<std::string> exts = extensionsOf(type);
    if (exts.empty() || std::find(exts.begin(), exts.end(), ext) != exts.end()) return true;
  }
  return documentTypes.empty();
}

bool DocumentPickerViewController::showFolder(const std::string& path) {
  fs::path p(path);
  // Only "~" and "~/..." mean the home; a name such as "~old" is taken as relative. The min lets
  // "~", one character long, give an empty rest, while "~/Music" gives "Music".
  if (path == "~" || path.rfind("~/", 0) == 0) {
    const char* home = std::getenv("HOME");
    p = fs::path(home ? home : "/") / path.substr(std::min<size_t>(path.size(), 2));
  } else if (p.is_relative()) {
    p = fs::path(folder_) / p;
  }
  std::error_code ec;
  // Resolves "..", so going up from /a/b stores /a and not /a/b/.., and the path does not grow
  // with each step. The error_code forms are used so that a bad path returns false instead of
  // throwing.
  p = fs::weakly_canonical(p, ec);
  if (ec || !fs::is_directory(p, ec)) return false;
  // A folder can exist and still refuse to be listed, so it is opened once as a test. folder_
  // changes only after this, which leaves the present list intact on failure.
  fs::directory_iterator probe(p, ec);
  if (ec) return false;
  folder_ = p.string();
  reload();
  return true;
}

void DocumentPickerViewController::reload() {
  entries_.clear();
  std::error_code ec;
  // The root counts as its own parent, so has_parent_path() is true for "/" as well; the second
  // test is what leaves out the ".." row there.
  if (fs::path(folder_).has_parent_path() && fs::path(folder_) != fs::path(folder_).root_path())
    entries_.push_back(Entry{"..", true});
  std::vector<Entry> found;
  // increment(ec) replaces ++, which would throw on a read error; here an error ends the loop and
  // the entries found so far are shown.
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    // Separate from ec so that one entry whose kind cannot be read is skipped without ending the
    // whole listing.
    std::error_code kind;
    if (it->is_directory(kind)) {
      found.push_back(Entry{name, true});
    } else if (it->is_regular_file(kind) && (mode == Mode::Export || offers(name))) {
      found.push_back(Entry{name, false});
    }
  }
  // Folders come first, then names by byte value, so "Zoo" stands before "apple". The ".." row is
  // not in found and therefore stays at the head.
  std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
    return a.folder != b.folder ? a.folder : a.name < b.name;
  });
  entries_.insert(entries_.end(), found.begin(), found.end());
  // showFolder() may be called before the view is loaded, when there is no table yet;
  // viewDidLoad() then lists the folder again.
  if (table_) table_->reloadData();
}

void DocumentPickerViewController::viewDidLoad() {
  setTitle(mode == Mode::Import ? "Import" : mode == Mode::Open ? "Open" : "Save to Files");
  view()->backgroundColor = Color::whiteColor();
  Rect b = view()->bounds();
  // The bar: Cancel, the title, and Save when saving.
  auto cancelButton = std::make_shared<Button>(ButtonType::System, Rect(0, 0, kBarButtonWidth, kBarHeight));
  cancelButton->setTitle("Cancel", ControlState::Normal);
  cancelButton->addTarget(kTouchUpInside, [this](Control&) { cancel(); });
  view()->addSubview(cancelButton);
  // The title lies between two button widths even when there is no Save, which keeps it centred: a
  // width of 375 leaves 375 - 160 = 215.
  auto titleLine = std::make_shared<DrawnLine>(
      Rect(kBarButtonWidth, 0, std::max(0.0, b.width() - 2 * kBarButtonWidth), kBarHeight),
      [this] { return title(); }, Font::boldSystemFontOfSize(17), Color::blackColor(),
      TextAlignment::Center, LineBreakMode::TruncateTail);
  titleLine->autoresizingMask = kAutoresizingFlexibleWidth;
  view()->addSubview(titleLine);
  if (mode == Mode::Export) {
    auto saveButton = std::make_shared<Button>(
        ButtonType::System, Rect(b.width() - kBarButtonWidth, 0, kBarButtonWidth, kBarHeight));
    saveButton->setTitle("Save", ControlState::Normal);
    // The flexible left margin keeps Save at the right edge when the view changes width.
    saveButton->autoresizingMask = kAutoresizingFlexibleLeftMargin;
    saveButton->addTarget(kTouchUpInside, [this](Control&) { save(); });
    view()->addSubview(saveButton);
  }
  table_ = std::make_shared<TableView>(
      Rect(0, kBarHeight, b.width(), std::max(0.0, b.height() - kBarHeight)));
  table_->autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight;
  table_->sectionHeaderHeight = 28;
  table_->dataSource = this;
  table_->delegate = this;
  view()->addSubview(table_);
  // Comes last because the table has to exist, with its data source set, to take up the entries.
  reload();
}

int DocumentPickerViewController::numberOfRowsInSection(TableView&, int) {
  return int(entries_.size());
}

Ref<TableViewCell> DocumentPickerViewController::cellForRowAtIndexPath(TableView&, IndexPath p) {
  auto cell = std::make_shared<TableViewCell>();
  const Entry& e = entries_[size_t(p.row)];
  // The slash is only for show; the entry keeps the plain name that didSelectRowAtIndexPath()
  // passes to showFolder().
  cell->textLabel()->text = e.folder && e.name != ".." ? e.name + "/" : e.name;
  if (e.folder) cell->accessoryType = TableViewCellAccessoryType::DisclosureIndicator;
  // Saving, the files already there are shown faded: they tell the folder apart, and are not
  // chosen.
  if (!e.folder && mode == Mode::Export) cell->textLabel()->enabled = false;
  return cell;
}

std::optional<std::string> DocumentPickerViewController::titleForHeaderInSection(TableView&, int) {
  return folder_;
}

Ref<View> DocumentPickerViewController::viewForHeaderInSection(TableView& table, int) {
  // The folder on show, its own name kept whole when the path is long.
  auto header = std::make_shared<View>(Rect(0, 0, table.bounds().width(), table.sectionHeaderHeight));
  header->backgroundColor = Color::colorWithWhite(0.94);
  auto folder = std::make_shared<DrawnLine>(
      header->bounds().insetBy(16, 0), [this] { return folder_; }, Font::systemFontOfSize(13),
      Color::colorWithWhite(0.4), TextAlignment::Left, LineBreakMode::TruncateHead);
  folder->autoresizingMask = kAutoresizingFlexibleWidth;
  header->addSubview(folder);
  return header;
}

void DocumentPickerViewController::didSelectRowAtIndexPath(TableView&, IndexPath p) {
  if (p.row < 0 || p.row >= int(entries_.size())) return;
  // A copy, not a reference: showFolder() takes the name by reference and reload() clears entries_
  // while that call is still running.
  Entry e = entries_[size_t(p.row)];
  if (e.folder) {
    showFolder(e.name);
  } else if (mode != Mode::Export) {
    pick((fs::path(folder_) / e.name).string());
  }
}

void DocumentPickerViewController::pick(const std::string& path) {
  // Dismissing may drop the last other reference to the picker, so this one holds it until the
  // handler returns. The handler is copied too, so replacing didPickDocumentAtURL meanwhile does
  // not disturb the call.
  Ref<ViewController> keep = self();
  auto handler = didPickDocumentAtURL;
  dismissViewControllerAnimated(true);
  if (handler) handler(path);
}

bool DocumentPickerViewController::save() {
  if (mode != Mode::Export) return false;
  const fs::path from(exported_);
  // A file of the same name already there is kept: the copy takes the next free name.
  fs::path to = fs::path(folder_) / from.filename();
  std::error_code ec;
  // "Report.pdf" is followed by "Report 2.pdf", then "Report 3.pdf", up to 999. An error from
  // exists() also ends the search, and the copy then decides.
  for (int n = 2; fs::exists(to, ec) && n < 1000; ++n)
    to = fs::path(folder_) / (from.stem().string() + " " + std::to_string(n) +
                              from.extension().string());
  // With copy_options::none an existing target is an error, so a file that appears after the
  // search, or a search that ran out of numbers, does not lead to an overwrite.
  if (!fs::copy_file(from, to, fs::copy_options::none, ec)) {
    // The picker stays, and says why in an alert over it.
    auto alert = AlertController::alertControllerWithTitle(
        "Not saved", ec ? ec.message() : std::string("A file of that name is there already."),
        AlertControllerStyle::Alert);
    alert->addAction(AlertAction::actionWithTitle("OK", AlertActionStyle::Cancel, nullptr));
    presentViewController(alert, true);
    return false;
  }
  Ref<ViewController> keep = self();
  auto handler = didPickDocumentAtURL;
  dismissViewControllerAnimated(true);
  // The handler gets the name really used, which may carry a number the exported file does not
  // have.
  if (handler) handler(to.string());
  return true;
}

// A drag down counts as a cancel, so wasCancelled runs for it too.
void DocumentPickerViewController::dismissByDrag() { cancel(); }

void DocumentPickerViewController::cancel() {
  Ref<ViewController> keep = self();
  auto handler = wasCancelled;
  dismissViewControllerAnimated(true);
  if (handler) handler();
}

}  // namespace ui
