/*
 * Finds, tints, caches and stores the pictures used for activity types and cell backgrounds. A
 * type's icon is looked up by name, first among the bundled resources or the custom icon folder
 * depending on the length of the name, then in the downloaded packs, and finally replaced by a
 * question mark. Icons are cached by name in the theme's colour and again by type in the type's
 * colour, so a change has to be dropped from the right cache. Saving and deleting custom icons
 * treat a picture and its "@2x" twin as one unit. The caches are used without a lock; only the
 * remembered folder path has one.
 */
#include "Classes/Service/ImageManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Classes/Model/GUID.h"
#include "Classes/UI/Common/UIColorExtension.h"
#include "Classes/UI/Common/UIImageExtension.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/graphics/AssetCatalog.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/DeferredImage.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"
#include "theme/UIImageApplicationTheme.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kQuestionMark = "icon-question.png";
constexpr const char* kWatchFallback = "cat_1.png";
constexpr std::size_t kCellCacheLimit = 512;

std::string lower(std::string s) {
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
  // hence the cast.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Searches from the start again after each removal, so text that closes up into a new match goes
// too: "a.p.pngng" becomes "a.png" and then "a". `what` must not be empty, or the loop would never
// end.
std::string removeAll(std::string s, const std::string& what) {
  for (std::size_t at; (at = s.find(what)) != std::string::npos;) s.erase(at, what.size());
  return s;
}

// 8-4-4-4-12 hexadecimal digits.
bool isPlainGuid(const std::string& s) {
  if (s.size() != 36) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

// "x.png" -> "x@2x.png"; "x" -> "x@2x".
std::string retinaTwin(const std::string& path) {
  if (endsWith(path, ".png")) return path.substr(0, path.size() - 4) + "@2x.png";
  return path + "@2x";
}

// Looks at the entry itself without following it, so a symbolic link does not count as a file.
bool isRegularFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(path, ec));
}

// Reads an icon file as the platform's image loader does: the "@2x" twin at scale 2 when a
// retina image is wanted and the twin exists, else the file itself at scale 1. A pack file may
// be listed without its ".png".
Ref<ui::Image> readIconFile(std::string path, bool retina) {
  if (path.empty()) return nullptr;
  if (!isRegularFile(path) && !endsWith(path, ".png") && isRegularFile(path + ".png"))
    path += ".png";
  // A twin that exists but cannot be decoded falls through to the base file.
  if (retina) {
    std::string twin = retinaTwin(path);
    if (isRegularFile(twin))
      if (auto img = ui::Image::imageWithContentsOfFile(twin, 2.0)) return img;
  }
  if (!isRegularFile(path)) return nullptr;
  return ui::Image::imageWithContentsOfFile(path, 1.0);
}

bool mainScreenIsRetina() { return ui::Screen::mainScreen().scale() >= 2; }

// Writes the bytes to a temporary file beside `path` and renames it into place.
bool writeAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
  // No bytes means there is no picture to write; refusing here keeps an empty file from replacing
  // a good one.
  if (bytes.empty()) return false;
  fs::path target(path);
  // The leading dot keeps customIcons from listing the unfinished file. Lying in the same folder
  // keeps the later rename on one file system, where it replaces the target in one step.
  std::string hidden = ".";
  hidden += target.filename().string();
  hidden += ".XXXXXX";
  std::string tmpl = (target.parent_path() / hidden).string();
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return false;
  bool ok = true;
  // write may take only part of the bytes, so the loop goes on from the offset reached; a call
  // interrupted by a signal is repeated.
  for (std::size_t off = 0; ok && off < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + off, bytes.size() - off);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      off += static_cast<std::size_t>(n);
  }
  // mkstemp creates the file readable by its owner only, so the usual mode is set before the
  // rename. The call stands before "&& ok" here and in the close below, so the descriptor is
  // closed even after a failed write.
  ok = ::fchmod(fd, 0644) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(tmpl.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(tmpl.c_str());
  return ok;
}

Error imageError(const std::string& description) {
  return Error{"", ImageManager::kErrorCode, description, ""};
}

std::string formatKey(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string formatKey(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  char buf[1024];
  int n = std::vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  // vsnprintf returns the length the whole text would have had, or a negative value on failure.
  // Clamping to 0...1023 gives an empty string on failure and the cut text when it was too long.
  return std::string(buf, static_cast<std::size_t>(std::clamp(n, 0, int(sizeof buf) - 1)));
}

}  // namespace

// The instance is created on first use and never deleted. A reset empties it in place, so
// references to it stay valid.
ImageManager& ImageManager::sharedInstance() {
  static ImageManager* instance = [] {
    auto* made = new ImageManager();
    SharedInstances::registerReset([made] { made->reset(); });
    return made;
  }();
  return *instance;
}

// The names run from "cat_1" to "cat_228", without an extension.
ImageManager::ImageManager() {
  applicationIcons_.reserve(228);
  for (int i = 1; i <= 228; ++i) applicationIcons_.push_back("cat_" + std::to_string(i));
  observeCategoryUpdates();
}

// Registers at most once, however often it is called. imageForCategory calls it before each store,
// because reset takes the registration away while the object lives on.
void ImageManager::observeCategoryUpdates() {
  if (observing_) return;
  observing_ = true;
  NotificationCenter::defaultCenter().addObserver(
      kCategoryUpdatedNotification, this, [this](const Notification& note) {
        // Only the icon of the type named in the notification is dropped. A post without a type
        // GUID changes nothing here, so whoever posts one has to clear the cache itself, as
        // deleteImageByGuid does.
        if (!note.userInfo.isDictionary() || !note.userInfo.contains("categoryGuid")) return;
        const Value& guid = note.userInfo["categoryGuid"];
        if (guid.isString()) categoryImageCache_.erase(guid.asString());
      });
}

ImageManager::~ImageManager() { NotificationCenter::defaultCenter().removeObserver(this); }

void ImageManager::reset() {
  categoryImageCache_.clear();
  cellBkgndImageCache_.clear();
  commonImageCache_.clear();
  iconPacks_.reset();
  iconPacksPaths_.reset();
  {
    // The lock is held for this one field only, the same one customImagesPath guards.
    std::lock_guard lock(pathMutex_);
    customImagesPath_.reset();
  }
  // The notification centre forgets every registration in the same reset; the next cached type
  // icon registers again.
  NotificationCenter::defaultCenter().removeObserver(this);
  observing_ = false;
}

std::optional<ui::Color> ImageManager::iconColor() const {
  return ApplicationTheme::currentTheme()->selectIconImageColor;
}

// ---- names and folders ----

bool ImageManager::isCustomIconGuid(const std::string& name) {
  return isPlainGuid(removeAll(name, ".png"));
}

// Returns the icon folder in the app group and remembers it. The first call copies the folder from
// the documents directory if the new one does not exist yet; the old one is left in place. Without
// an old folder nothing is created here, so code that writes icons has to make the folder first.
std::string ImageManager::customImagesPath() {
  std::lock_guard lock(pathMutex_);
  if (customImagesPath_) return *customImagesPath_;
  // A filesystem path, not the text of a URL: escapes such as "%20" must not reach the path.
  std::string legacy = Home::documents() + "/" + kCustomImagesFolder;
  std::string path = Home::appGroup() + "/" + kCustomImagesFolder;
  std::error_code ec;
  if (!fs::exists(path, ec) && fs::is_directory(legacy, ec)) {
    fs::copy(legacy, path, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) ZLOG_ERROR("Error copying files for custom images from old directory to new directory");
  }
  customImagesPath_ = path;
  return path;
}

// An invalid name gives an empty path, which readIconFile takes as no image. Checking before
// joining keeps a name with a slash or ".." from leading out of the folder.
std::string ImageManager::pathForCustomImageGuid(const std::string& name) {
  if (!isValidIconName(name)) return "";
  return customImagesPath() + "/" + name;
}

std::vector<std::string> ImageManager::customIcons() {
  struct Item {
    std::string name;
    fs::file_time_type modified;
  };
  std::vector<Item> items;
  std::error_code ec;
  fs::directory_iterator it(customImagesPath(), ec);
  if (ec) return {};
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return {};
    std::string name = it->path().filename().string();
    // Retina twins go with their base file; dot files are writes in progress.
    if (lower(name).find("@2x") != std::string::npos || startsWith(name, ".")) continue;
    std::error_code attrError;
    auto modified = fs::last_write_time(it->path(), attrError);
    // A file whose date cannot be read, for instance because it has just been removed, is left out
    // and the others are still listed.
    if (attrError) continue;
    items.push_back({name, modified});
  }
  // Newest first; files with the same date are ordered by name, so the list does not depend on the
  // order in which the folder was read.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.modified != b.modified) return a.modified > b.modified;
    return a.name < b.name;
  });
  std::vector<std::string> names;
  for (auto& item : items) names.push_back(std::move(item.name));
  return names;
}

// Reads the pack list once and keeps it sorted by name. An unreadable list is logged and kept as
// an empty one, so it is not read again until the cache is cleared. The reference returned is good
// only until clearCache or reset.
const std::vector<IconPack>& ImageManager::iconPacks() {
  if (iconPacks_) return *iconPacks_;
  std::vector<IconPack> packs;
  std::ifstream in(Localization::resourceDirectory() + "/" + kIconPacksResource, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  Value list;
  Error error;
  if (!in || !PropertyList::readXML(text.str(), &list, &error) || !list.isArray()) {
    ZLOG_ERROR("Cannot read {}: {}", kIconPacksResource, error.description);
  } else {
    for (const Value& item : list.asArray()) {
      if (!item.isDictionary()) continue;
      IconPack pack;
      pack.name = item["name"].asString();
      pack.appleId = item["appleId"].asString();
      if (item["files"].isArray())
        for (const Value& file : item["files"].asArray())
          if (file.isString()) pack.files.push_back(file.asString());
      packs.push_back(std::move(pack));
    }
  }
  std::stable_sort(packs.begin(), packs.end(),
                   [](const IconPack& a, const IconPack& b) { return a.name < b.name; });
  iconPacks_ = std::move(packs);
  return *iconPacks_;
}

std::optional<IconPack> ImageManager::iconPackById(const std::string& appleId) {
  for (const IconPack& pack : iconPacks())
    if (pack.appleId == appleId) return pack;
  return std::nullopt;
}

// Lists the unpacked pack folders, leaving out the "__MACOSX" folders that zip tools add. A
// missing parent folder gives an empty list, which is cached as well.
const std::vector<std::string>& ImageManager::pathsForPacks() {
  if (iconPacksPaths_) return *iconPacksPaths_;
  std::vector<std::string> paths;
  std::error_code ec;
  fs::directory_iterator it(Home::documents() + "/" + kIconPacksFolder, ec);
  if (!ec) {
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) break;
      std::string name = it->path().filename().string();
      std::error_code typeError;
      if (!it->is_directory(typeError) || lower(name).find("macos") != std::string::npos) continue;
      paths.push_back(it->path().string());
    }
  }
  // Directory order is unspecified. Sorting settles which pack wins in imageForGuid when two hold
  // a file of the same name.
  std::sort(paths.begin(), paths.end());
  iconPacksPaths_ = std::move(paths);
  return *iconPacksPaths_;
}

// ---- custom icon files ----

bool ImageManager::saveImage(const Ref<ui::Image>& image, const Ref<ui::Image>& retina,
                             Error* error) {
  std::string folder = customImagesPath();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    if (!fs::create_directory(folder, ec) || ec) {
      // create_directory can return false without an error code when the folder has appeared in
      // the meantime; EEXIST then stands in, so that the error never carries code 0.
      int code = ec ? ec.value() : EEXIST;
      return setError(error, Error{"NSPOSIXErrorDomain", code, std::strerror(code), folder});
    }
  }
  // Both files share one new GUID, which is how the twin is found again from the base name.
  std::string guid = generateGUID();
  std::string small = folder + "/" + guid + ".png";
  if (!image || !writeAtomically(small, image->pngData()))
    return setError(error, imageError("Could not save image"));
  if (!retina || !writeAtomically(folder + "/" + guid + "@2x.png", retina->pngData())) {
    // Half an icon would show up in the picker without its retina file: take it back.
    ::unlink(small.c_str());
    return setError(error, imageError("Could not save retina image"));
  }
  return true;
}

// Removes the base file and its twin. A missing file counts as a failure, yet the other one is
// still tried, and the caches are cleared and the notification posted in either case, since one of
// the two may be gone.
bool ImageManager::deleteImageByGuid(const std::string& name, Error* error) {
  std::string base = removeAll(name, ".png");
  // Only a plain GUID gets past this point, so the paths built below stay inside the icon folder.
  if (!isPlainGuid(base)) return setError(error, imageError("Could not delete image"));
  std::string folder = customImagesPath();
  bool ok = true;
  for (const std::string& file : {base + ".png", base + "@2x.png"}) {
    std::error_code ec;
    if (!fs::remove(folder + "/" + file, ec) || ec) ok = false;
  }
  // Types that used the icon keep its name and show the question mark from now on, on every
  // screen: no cached copy of the picture may outlive its file, and the screens and extensions
  // showing types draw them again.
  std::erase_if(commonImageCache_,
                [&](const auto& entry) { return removeAll(entry.first, ".png") == base; });
  categoryImageCache_.clear();
  // Posted after the caches are emptied, so that an observer redrawing at once cannot get the old
  // picture.
  NotificationCenter::defaultCenter().post(kCategoryUpdatedNotification);
  if (!ok) return setError(error, imageError("Could not delete image"));
  return true;
}

// ---- icons ----

Ref<ui::Image> ImageManager::imageForGuid(const std::optional<std::string>& name) {
  if (!name || !isValidIconName(*name)) {
    ZLOG_ERROR("Image not found: {}", name.value_or("(null)"));
    return nullptr;
  }
  // Cached pictures already carry the theme colour of the time they were loaded. After a change of
  // theme they keep it until clearCommonCache or reset.
  if (auto it = commonImageCache_.find(*name); it != commonImageCache_.end()) return it->second;
  std::optional<ui::Color> color = iconColor();
  Ref<ui::Image> image;
  // Short names are bundled resources, longer ones files in the custom icon folder. Either kind is
  // looked for in the pack folders when this first attempt finds nothing.
  if (name->size() <= kResourceNameLength)
    image = imageNamedX(*name, color);
  else
    image = changeColor(readIconFile(pathForCustomImageGuid(*name), mainScreenIsRetina()), color);
  if (!image) {
    for (const std::string& folder : pathsForPacks()) {
      if (auto found = readIconFile(folder + "/" + *name, mainScreenIsRetina())) {
        image = changeColor(found, color);
        break;
      }
    }
  }
  if (!image) {
    // A miss is not cached, so an icon that arrives later is found on the next call.
    ZLOG_ERROR("Image not found: {}", *name);
    return nullptr;
  }
  commonImageCache_[*name] = image;
  return image;
}

Ref<ui::Image> ImageManager::imageForGuid(const std::optional<std::string>& name,
                                          const ui::Color& color) {
  return changeColor(imageForGuid(name), color);
}

Ref<ui::Image> ImageManager::questionMark(uint64_t rgb) {
  return imageNamedX(kQuestionMark, colorWithRGB(rgb));
}

// Gives the type's icon in the type's colour. The cache holds one entry per type GUID, together
// with the icon name and colour it was drawn for; when either differs from the type's present
// value, the icon is drawn again and replaces the entry. Types without a GUID are drawn on every
// call.
Ref<ui::Image> ImageManager::imageForCategory(const Ref<LogCategory>& type) {
  if (!type) return imageNamedX(kQuestionMark);
  if (type->guid == LogCategory::kUnloggedGuid) return questionMark(type->color);
  // An entry drawn for another icon or colour of the type is stale: a screen may ask before the
  // change's notification has reached this cache.
  if (type->hasGuid())
    if (auto it = categoryImageCache_.find(*type->guid);
        it != categoryImageCache_.end() && it->second.name == type->imageGuid &&
        it->second.color == type->color)
      return it->second.image;
  // A type without an icon takes the question mark directly: nothing is missing.
  Ref<ui::Image> image =
      type->imageGuid && !type->imageGuid->empty() ? imageForGuid(type->imageGuid) : nullptr;
  if (!image) image = imageNamedX(kQuestionMark);
  image = changeColor(image, colorWithRGB(type->color));
  if (image && type->hasGuid()) {
    // The observer has to be in place before the entry is stored, or a change to the type would
    // not remove it.
    observeCategoryUpdates();
    categoryImageCache_[*type->guid] = {type->imageGuid, type->color, image};
  }
  return image;
}

// Works like imageForCategory but always loads at scale 2, whatever the main screen, and caches
// nothing. It does not search the pack folders. An invalid name gives the question mark, while a
// missing picture gives the first application icon.
Ref<ui::Image> ImageManager::watchImageForType(const Ref<LogCategory>& type) {
  if (!type) return nullptr;
  ui::Color color = colorWithRGB(type->color);
  auto tintedResource = [&](const char* resource) {
    return imageWithColor(ui::AssetCatalog::sharedInstance().imageNamed(resource, 2.0), color, 2.0);
  };
  std::string name = type->imageGuid.value_or("");
  if (!name.empty() && !isValidIconName(name)) return tintedResource(kQuestionMark);
  Ref<ui::Image> image;
  // An empty name also takes this branch and ends at the fallback when no such resource exists.
  if (name.size() <= kResourceNameLength) {
    std::string path = ui::AssetCatalog::sharedInstance().pathForResource(name + "@2x", "png");
    if (!path.empty() && isRegularFile(path)) image = ui::Image::imageWithContentsOfFile(path, 2.0);
    if (!image) return tintedResource(kWatchFallback);
    // The colourful packs keep their own colours.
    if (!startsWith(name, "flat") && !startsWith(name, "swift"))
      image = imageWithColor(image, color, 2.0);
  } else {
    image = changeColor(readIconFile(pathForCustomImageGuid(name), true), color);
    if (!image) return tintedResource(kWatchFallback);
  }
  // A picture 120 points wide is reduced to 40, while one of exactly 60 stays as it is.
  if (image && image->size().width > 60) image = imageWithImage(image, 40);
  return image;
}

Ref<ui::Image> ImageManager::imageWithImage(const Ref<ui::Image>& image, float width) {
  if (!image || image->size().width <= 0) return image;
  float factor = width / static_cast<float>(image->size().width);
  // Single precision throughout: 120 x (40 / 120) must come out as 40, not a hair above it,
  // which would add a pixel column.
  ui::Size size{static_cast<float>(image->size().width) * factor,
                static_cast<float>(image->size().height) * factor};
  return ui::paintedFrom(image, size, 1.0, [image, size](ui::Canvas& canvas) {
    canvas.drawImage(*image, ui::Rect(ui::Point{}, size));
  });
}

// The prefix is tested first, so a name beginning with "cat" counts as an application icon even if
// a pack lists it. Pack names have to match exactly, and whatever is left counts as custom,
// including names that exist nowhere.
IconsType ImageManager::iconTypeForGuid(const std::optional<std::string>& name) {
  if (!name || startsWith(*name, "cat")) return IconsType::Application;
  for (const IconPack& pack : iconPacks())
    if (std::find(pack.files.begin(), pack.files.end(), *name) != pack.files.end())
      return IconsType::Pack;
  return IconsType::Custom;
}

// ---- cell backgrounds ----

Ref<ui::Image> ImageManager::cachedCellBackground(const std::string& key, const ui::Rect& frame,
                                                  int position, bool borders, double cornerRadius,
                                                  const std::optional<ui::EdgeInsets>& insets,
                                                  bool selected, const ui::Color& fromColor,
                                                  const ui::Color& toColor) {
  if (auto it = cellBkgndImageCache_.find(key); it != cellBkgndImageCache_.end()) return it->second;
  Ref<ui::Image> drawn = insets ? imageCellBkGndWithRect(frame, position, borders, cornerRadius,
                                                         *insets, selected, fromColor, toColor)
                                : imageCellBkGndWithRect(frame, position, borders, cornerRadius,
                                                         selected, fromColor, toColor);
  if (!drawn) return nullptr;
  // The cap is half the picture's width, so the left and right edges keep their shape while the
  // middle stretches: a width of 320 gives a cap of 160, and 45 gives 23. With insets the drawn
  // picture is measured instead of the frame.
  double width = insets ? drawn->size().width : frame.width();
  Ref<ui::Image> image = drawn->stretchableImageWithLeftCapWidth(std::round(width / 2), 0);
  // Cells ask for a handful of looks; a flood of distinct frames must not grow without end.
  if (cellBkgndImageCache_.size() >= kCellCacheLimit) cellBkgndImageCache_.clear();
  cellBkgndImageCache_[key] = image;
  return image;
}

Ref<ui::Image> ImageManager::cellBackgroundImageWithFrame(const ui::Rect& frame, int position,
                                                          bool borders, double cornerRadius,
                                                          const ui::EdgeInsets& insets,
                                                          bool selected, const ui::Color& fromColor,
                                                          const ui::Color& toColor) {
  // The key has to tell apart the looks that are drawn differently, so a new parameter that
  // affects the drawing belongs in it. The insets form a group of their own between the selection
  // and the colours, which keeps these keys distinct from those of the overload without insets,
  // although both share one cache.
  std::string key = formatKey(
      "%f-%f-%f-%f_%d_%i_%f_%i_%f-%f-%f-%f_%f-%f-%f_%f-%f-%f", frame.x(), frame.y(), frame.width(),
      frame.height(), position, borders ? 1 : 0, cornerRadius, selected ? 1 : 0, insets.top,
      insets.left, insets.bottom, insets.right, redValue(fromColor), greenValue(fromColor),
      blueValue(fromColor), redValue(toColor), greenValue(toColor), blueValue(toColor));
  return cachedCellBackground(key, frame, position, borders, cornerRadius, insets, selected,
                              fromColor, toColor);
}

Ref<ui::Image> ImageManager::cellBackgroundImageWithFrame(const ui::Rect& frame, int position,
                                                          bool borders, double cornerRadius,
                                                          bool selected, const ui::Color& fromColor,
                                                          const ui::Color& toColor) {
  std::string key =
      formatKey("%f-%f-%f-%f_%d_%i_%f_%i_%f-%f-%f_%f-%f-%f", frame.x(), frame.y(), frame.width(),
                frame.height(), position, borders ? 1 : 0, cornerRadius, selected ? 1 : 0,
                redValue(fromColor), greenValue(fromColor), blueValue(fromColor), redValue(toColor),
                greenValue(toColor), blueValue(toColor));
  return cachedCellBackground(key, frame, position, borders, cornerRadius, std::nullopt, selected,
                              fromColor, toColor);
}

// ---- caches ----

void ImageManager::clearCache() {
  categoryImageCache_.clear();
  iconPacks_.reset();
  iconPacksPaths_.reset();
}

// Drops the icons cached by name only; those cached by type remain.
void ImageManager::clearCommonCache() { commonImageCache_.clear(); }
