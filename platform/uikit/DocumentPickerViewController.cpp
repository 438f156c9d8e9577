#include "platform/uikit/DocumentPickerViewController.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/foundation/Home.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/TableViewCell.h"

namespace ui {

namespace fs = std::filesystem;

namespace {

std::string lowerExtension(const std::string& name) {
  std::string ext = fs::path(name).extension().string();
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

}  // namespace

DocumentPickerViewController::DocumentPickerViewController(std::vector<std::string> types,
                                                           Mode mode)
    : documentTypes(std::move(types)), mode(mode), folder_(Home::documents()) {}

DocumentPickerViewController::DocumentPickerViewController(std::string exportedPath)
    : mode(Mode::Export), folder_(Home::documents()), exported_(std::move(exportedPath)) {}

DocumentPickerViewController::~DocumentPickerViewController() {
  if (table_) {
    table_->dataSource = nullptr;
    table_->delegate = nullptr;
  }
}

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
  if (path == "~" || path.rfind("~/", 0) == 0) {
    const char* home = std::getenv("HOME");
    p = fs::path(home ? home : "/") / path.substr(std::min<size_t>(path.size(), 2));
  } else if (p.is_relative()) {
    p = fs::path(folder_) / p;
  }
  std::error_code ec;
  p = fs::weakly_canonical(p, ec);
  if (ec || !fs::is_directory(p, ec)) return false;
  fs::directory_iterator probe(p, ec);
  if (ec) return false;
  folder_ = p.string();
  reload();
  return true;
}

void DocumentPickerViewController::reload() {
  entries_.clear();
  std::error_code ec;
  if (fs::path(folder_).has_parent_path() && fs::path(folder_) != fs::path(folder_).root_path())
    entries_.push_back(Entry{"..", true});
  std::vector<Entry> found;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code kind;
    if (it->is_directory(kind)) {
      found.push_back(Entry{name, true});
    } else if (mode != Mode::Export && it->is_regular_file(kind) && offers(name)) {
      found.push_back(Entry{name, false});
    }
  }
  std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
    return a.folder != b.folder ? a.folder : a.name < b.name;
  });
  entries_.insert(entries_.end(), found.begin(), found.end());
  if (table_) table_->reloadData();
}

void DocumentPickerViewController::viewDidLoad() {
  setTitle(mode == Mode::Import ? "Import" : mode == Mode::Open ? "Open" : "Save to Files");
  auto cancelButton = std::make_shared<Button>(ButtonType::System, Rect(0, 0, 80, 44));
  cancelButton->setTitle("Cancel", ControlState::Normal);
  cancelButton->addTarget(kTouchUpInside, [this](Control&) { cancel(); });
  view()->addSubview(cancelButton);
  Rect b = view()->bounds();
  if (mode == Mode::Export) {
    auto saveButton = std::make_shared<Button>(ButtonType::System, Rect(b.width() - 80, 0, 80, 44));
    saveButton->setTitle("Save", ControlState::Normal);
    saveButton->autoresizingMask = kAutoresizingFlexibleLeftMargin;
    saveButton->addTarget(kTouchUpInside, [this](Control&) { save(); });
    view()->addSubview(saveButton);
  }
  table_ = std::make_shared<TableView>(Rect(0, 44, b.width(), std::max(0.0, b.height() - 44)));
  table_->dataSource = this;
  table_->delegate = this;
  view()->addSubview(table_);
  reload();
}

int DocumentPickerViewController::numberOfRowsInSection(TableView&, int) {
  return int(entries_.size());
}

Ref<TableViewCell> DocumentPickerViewController::cellForRowAtIndexPath(TableView&, IndexPath p) {
  auto cell = std::make_shared<TableViewCell>();
  const Entry& e = entries_[size_t(p.row)];
  cell->textLabel()->text = e.folder && e.name != ".." ? e.name + "/" : e.name;
  if (e.folder) cell->accessoryType = TableViewCellAccessoryType::DisclosureIndicator;
  return cell;
}

std::optional<std::string> DocumentPickerViewController::titleForHeaderInSection(TableView&, int) {
  return folder_;
}

void DocumentPickerViewController::didSelectRowAtIndexPath(TableView&, IndexPath p) {
  if (p.row < 0 || p.row >= int(entries_.size())) return;
  Entry e = entries_[size_t(p.row)];
  if (e.folder) {
    showFolder(e.name);
  } else {
    pick((fs::path(folder_) / e.name).string());
  }
}

void DocumentPickerViewController::pick(const std::string& path) {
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
  for (int n = 2; fs::exists(to, ec) && n < 1000; ++n)
    to = fs::path(folder_) / (from.stem().string() + " " + std::to_string(n) +
                              from.extension().string());
  if (!fs::copy_file(from, to, fs::copy_options::none, ec)) {
    setTitle("Not saved: " + (ec ? ec.message() : std::string("the file is there")));
    return false;
  }
  Ref<ViewController> keep = self();
  auto handler = didPickDocumentAtURL;
  dismissViewControllerAnimated(true);
  if (handler) handler(to.string());
  return true;
}

void DocumentPickerViewController::cancel() {
  Ref<ViewController> keep = self();
  auto handler = wasCancelled;
  dismissViewControllerAnimated(true);
  if (handler) handler();
}

}  // namespace ui
