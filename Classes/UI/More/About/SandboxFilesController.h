// A developer's file browser over Application Support, Documents and the app-group container.
// Nothing in the application opens it. Main thread only.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/TableView.h"
#include "platform/uikit/ViewController.h"

class SandboxFilesController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
 public:
  struct FileItem {
    std::string name;
    std::string path;
    bool directory = false;
  };

  std::string kind() const override { return "SandboxFilesController"; }

  // The directory shown; absent for the root list.
  std::optional<std::string> path;
  std::vector<FileItem> contents;
  Ref<ui::TableView> tableView;

  void viewDidLoad() override;
  // The entries of the directory (no recursion); an unreadable directory lists as empty and an
  // entry that vanished before it was checked is left out.
  static std::vector<FileItem> loadPath(const std::string& directory);

  int numberOfRowsInSection(ui::TableView&, int) override { return int(contents.size()); }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;
};
