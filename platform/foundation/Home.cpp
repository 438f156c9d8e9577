/*
 * Resolves the data folder and its subfolders, making a missing one when it is asked for. The
 * folder accessors go through sub(), which builds on root(). root() settles gRoot from the
 * environment and keeps it until setRoot() changes it, so a later change of the environment has no
 * effect while gRoot is set. The accessors report no creation error; ensure() is the call that
 * checks the outcome.
 */
#include "platform/foundation/Home.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::mutex gMutex;
std::string gRoot;

std::string defaultRoot() {
  if (const char* env = std::getenv("ZENTREL_HOME"); env && *env) return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/zentrel";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share/zentrel";
}

std::string sub(const std::string& name) {
  std::string path = Home::root() + "/" + name;
  std::error_code ec;
  // The mode is set just after creation; a folder that already exists keeps the mode it has.
  if (!fs::exists(path, ec)) {
    fs::create_directories(path, ec);
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  return path;
}
}  // namespace

std::string Home::root() {
  std::string root;
  {
    std::lock_guard lock(gMutex);
    if (gRoot.empty()) gRoot = defaultRoot();
    // Copied under the lock so that the file system calls below run without holding it.
    root = gRoot;
  }
  std::error_code ec;
  if (!fs::exists(root, ec)) {
    fs::create_directories(root, ec);
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  return root;
}

void Home::setRoot(const std::string& path) {
  std::lock_guard lock(gMutex);
  gRoot = path;
}

std::string Home::documents() { return sub("Documents"); }
std::string Home::library() { return sub("Library"); }
std::string Home::preferences() { return sub("Library/Preferences"); }
std::string Home::tmp() { return sub("tmp"); }
std::string Home::keychain() { return sub("Keychain"); }

std::string Home::containerForApplicationGroup(const std::string& group) {
  if (group != kAppGroup) return "";
  return sub(group);
}

bool Home::ensure(std::string* error) {
  documents();
  library();
  preferences();
  tmp();
  keychain();
  appGroup();
  std::error_code ec;
  bool ok = fs::is_directory(documents(), ec) && fs::is_directory(appGroup(), ec);
  if (!ok && error) *error = "cannot create the folders under " + root();
  return ok;
}

std::string Home::resources() {
  if (const char* env = std::getenv("ZENTREL_RESOURCES"); env && *env) return env;
  // The executable does not move while it runs: its folder is looked up once.
  static const std::string installed = [] {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // /usr/bin/tool gives /usr/share/zentrel; a failed lookup gives "", which is then kept for the
    // life of the process.
    return ec ? std::string() : (exe.parent_path().parent_path() / "share" / "zentrel").string();
  }();
  return installed;
}
