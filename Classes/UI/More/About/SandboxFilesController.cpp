/*
 * Browses directories one level per screen. viewDidLoad fills contents once, from path or with
 * three fixed roots, and the table callbacks look rows up in it by index. Choosing a directory
 * pushes another instance of the same class with its own path, so the depth lives in the
 * navigation stack and not in this object.
 */
#include "Classes/UI/More/About/SandboxFilesController.h"

#include <filesystem>

#include "platform/foundation/Home.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/TableViewCell.h"

namespace fs = std::filesystem;

void SandboxFilesController::viewDidLoad() {
  tableView = std::make_shared<ui::TableView>(view()->bounds());
  tableView->dataSource = this;
  tableView->delegate = this;
  view()->addSubview(tableView);
  if (path) {
    contents = loadPath(*path);
  } else {
    contents = {{"Application Support", Home::library() + "/Application Support", true},
                {"Documents", Home::documents(), true},
                {"Container", Home::appGroup(), true}};
  }
  tableView->reloadData();
}

std::vector<SandboxFilesController::FileItem> SandboxFilesController::loadPath(
    const std::string& directory) {
  std::vector<FileItem> items;
  std::error_code ec;
  fs::directory_iterator it(directory, ec);
  // The error_code overloads report failures without throwing; an error while stepping ends the
  // loop and keeps the entries gathered so far.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::string full = (fs::path(directory) / name).string();
    std::error_code statError;
    // status follows symbolic links, so a link to a directory can be opened like one and a
    // dangling link is skipped.
    const fs::file_status status = fs::status(full, statError);
    if (statError || !fs::exists(status)) continue;
    items.push_back({name, full, fs::is_directory(status)});
  }
  return items;
}

Ref<ui::TableViewCell> SandboxFilesController::cellForRowAtIndexPath(ui::TableView&,
                                                                     ui::IndexPath indexPath) {
  auto cell = std::make_shared<ui::TableViewCell>();
  cell->textLabel()->text = contents[size_t(indexPath.row)].name;
  return cell;
}

void SandboxFilesController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  const FileItem& item = contents[size_t(indexPath.row)];
  if (!item.directory || !navigationController()) return;
  auto next = std::make_shared<SandboxFilesController>();
  // Set before the push, because viewDidLoad reads path only once.
  next->path = item.path;
  navigationController()->pushViewController(next, true);
}
