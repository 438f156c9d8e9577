#include "platform/graphics/AssetCatalog.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/foundation/Home.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/DeferredImage.h"
#include "platform/graphics/IconFont.h"

namespace fs = std::filesystem;

namespace ui {

namespace {

struct Entry {
  double width = 30, height = 30;
  std::string style = "icon";
  uint32_t glyph = 0;  // a code point of the icon font, 0 for the placeholder shape
};

// FNV-1a, so the same name always looks the same.
uint32_t hashName(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

std::string stripName(std::string name, double* scale) {
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
    name.resize(name.size() - 4);
  if (name.size() > 3 && name.compare(name.size() - 3, 3, "@2x") == 0) {
    name.resize(name.size() - 3);
    if (scale) *scale = 2;
  }
  return name;
}

Ref<Image> drawPlaceholder(const std::string& name, const Entry& e, double scale) {
  uint32_t h = hashName(name);
  Color tone = Color::colorWithHue((h % 360) / 360.0, 0.55, 0.75);
  Canvas c(Size{e.width, e.height}, scale);
  Rect all(0, 0, e.width, e.height);
  const std::string& s = e.style;
  if (s == "bar") {
    c.drawLinearGradient({tone, Color::colorWithHue((h % 360) / 360.0, 0.55, 0.45)}, {},
                         Point{0, 0}, Point{0, e.height});
  } else if (s == "shadow") {
    c.drawLinearGradient({Color::colorWithWhite(0, 0.5), Color::colorWithWhite(0, 0)}, {},
                         Point{0, 0}, Point{0, e.height});
  } else if (s == "pattern") {
    c.setFillColor(Color::colorWithWhite(0.2));
    c.fillRect(all);
    c.setFillColor(Color::colorWithWhite(0.25));
    c.fillRect(Rect(0, 0, e.width / 2, e.height / 2));
    c.fillRect(Rect(e.width / 2, e.height / 2, e.width / 2, e.height / 2));
  } else if (s == "button" || s == "cell") {
    c.beginPath();
    c.addRoundedRect(all.insetBy(0.5, 0.5), s == "cell" ? 8 : 5);
    c.setFillColor(tone);
    c.fillPath();
  } else if (s == "shot") {
    c.setFillColor(Color::colorWithWhite(0.95));
    c.fillRect(all);
    c.setFillColor(tone);
    c.fillRect(Rect(0, 0, e.width, e.height / 8));
  } else {
    // A tintable shape: a disc, a square or a diamond by name, with a hole to show the alpha.
    double m = std::min(e.width, e.height);
    Rect box((e.width - m) / 2 + m * 0.1, (e.height - m) / 2 + m * 0.1, m * 0.8, m * 0.8);
    c.beginPath();
    switch (h % 3) {
      case 0:
        c.addEllipse(box);
        break;
      case 1:
        c.addRoundedRect(box, m * 0.15);
        break;
      default:
        c.moveTo(box.midX(), box.minY());
        c.lineTo(box.maxX(), box.midY());
        c.lineTo(box.midX(), box.maxY());
        c.lineTo(box.minX(), box.midY());
        c.closePath();
    }
    c.addEllipse(Rect(box.midX() - m * 0.1, box.midY() - m * 0.1, m * 0.2, m * 0.2));
    c.setFillColor(Color::blackColor());
    c.fillPath(true);
  }
  return c.makeImage();
}

}  // namespace

struct AssetCatalog::State {
  std::mutex mu;
  bool loaded = false;
  std::string dirOverride;
  std::string dir;
  std::map<std::string, Entry> entries;
  std::map<std::pair<std::string, double>, Ref<Image>> images;

  void load() {
    if (loaded) return;
    loaded = true;
    dir = dirOverride.empty() ? Home::resources() : dirOverride;
    std::ifstream in(fs::path(dir) / "Images" / "assets.txt");
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream ls(line);
      std::string pattern;
      Entry e;
      if (!(ls >> pattern >> e.width >> e.height >> e.style)) continue;
      for (const std::string& name : expandPattern(pattern)) {
        entries[stripName(name, nullptr)] = e;
      }
    }
    // Artwork from the icon font for names the manifest knows; the font itself opens later.
    std::ifstream glyphs(fs::path(dir) / "Images" / "glyphs.txt");
    while (std::getline(glyphs, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream ls(line);
      std::string pattern, hex;
      if (!(ls >> pattern >> hex)) continue;
      const uint32_t codepoint = uint32_t(std::strtoul(hex.c_str(), nullptr, 16));
      for (const std::string& name : expandPattern(pattern)) {
        if (auto it = entries.find(stripName(name, nullptr)); it != entries.end())
          it->second.glyph = codepoint;
      }
    }
  }
};

AssetCatalog& AssetCatalog::sharedInstance() {
  static AssetCatalog* catalog = [] {
    auto* c = new AssetCatalog();
    SharedInstances::registerReset([c] {
      State& s = c->state();
      std::lock_guard lock(s.mu);
      s.images.clear();
    });
    return c;
  }();
  return *catalog;
}

AssetCatalog::State& AssetCatalog::state() {
  static State s;
  return s;
}

void AssetCatalog::setResourceDirectory(const std::string& path) {
  State& s = state();
  std::lock_guard lock(s.mu);
  s.dirOverride = path;
  s.loaded = false;
  s.entries.clear();
  s.images.clear();
}

std::string AssetCatalog::resourceDirectory() {
  State& s = state();
  std::lock_guard lock(s.mu);
  s.load();
  return s.dir;
}

std::vector<std::string> AssetCatalog::expandPattern(const std::string& pattern) {
  size_t open = pattern.find('{');
  if (open == std::string::npos) return {pattern};
  size_t close = pattern.find('}', open);
  if (close == std::string::npos) return {pattern};
  std::string head = pattern.substr(0, open), body = pattern.substr(open + 1, close - open - 1);
  std::vector<std::string> tails = expandPattern(pattern.substr(close + 1));
  std::vector<std::string> choices;
  if (size_t dots = body.find(".."); dots != std::string::npos) {
    int from = std::atoi(body.substr(0, dots).c_str()),
        to = std::atoi(body.substr(dots + 2).c_str());
    for (int i = from; i <= to; ++i) choices.push_back(std::to_string(i));
  } else {
    std::string part;
    std::istringstream bs(body + ",");
    while (std::getline(bs, part, ',')) choices.push_back(part);
  }
  std::vector<std::string> out;
  for (const auto& c : choices) {
    for (const auto& t : tails) out.push_back(head + c + t);
  }
  return out;
}

Ref<Image> AssetCatalog::imageNamed(const std::string& rawName, double scale) {
  double s2 = scale > 0 ? scale : 1;
  std::string name = stripName(rawName, &s2);
  State& s = state();
  std::lock_guard lock(s.mu);
  s.load();
  auto it = s.entries.find(name);
  if (it == s.entries.end() || name.empty()) return nullptr;
  auto key = std::make_pair(name, s2);
  if (auto hit = s.images.find(key); hit != s.images.end()) return hit->second;
  Ref<Image> img;
  fs::path images = fs::path(s.dir) / "Images";
  if (s2 >= 2) img = Image::imageWithContentsOfFile((images / (name + "@2x.png")).string(), 2);
  if (!img) img = Image::imageWithContentsOfFile((images / (name + ".png")).string(), 1);
  if (!img && it->second.glyph) {
    // Drawn when first shown, so that starting never waits for the font; without the font the
    // placeholder shape stands in.
    const Entry e = it->second;
    img = deferredImage(
        Canvas::pixelsFor(e.width, s2), Canvas::pixelsFor(e.height, s2), s2, [name, e, s2] {
          std::vector<uint32_t> px = iconfont::drawGlyph(e.glyph, Size{e.width, e.height}, s2);
          return px.empty() ? drawPlaceholder(name, e, s2)->pixels() : px;
        });
  }
  if (!img) {
    // The stand-in shape is drawn when first shown too: making it opens the drawing library.
    const Entry e = it->second;
    img = deferredImage(Canvas::pixelsFor(e.width, s2), Canvas::pixelsFor(e.height, s2), s2,
                        [name, e, s2] { return drawPlaceholder(name, e, s2)->pixels(); });
  }
  s.images[key] = img;
  return img;
}

std::string AssetCatalog::nameOf(const Image& image) {
  State& s = state();
  std::lock_guard lock(s.mu);
  for (const auto& [key, img] : s.images) {
    if (img.get() == &image) return key.first;
  }
  return "";
}

bool AssetCatalog::contains(const std::string& rawName) {
  std::string name = stripName(rawName, nullptr);
  State& s = state();
  std::lock_guard lock(s.mu);
  s.load();
  return s.entries.count(name) > 0;
}

std::vector<std::string> AssetCatalog::names() {
  State& s = state();
  std::lock_guard lock(s.mu);
  s.load();
  std::vector<std::string> out;
  for (const auto& [n, e] : s.entries) out.push_back(n);
  return out;
}

std::string AssetCatalog::pathForResource(const std::string& rawName, const std::string& type) {
  if (type != "png" && type != ".png") return "";
  double scale = 1;
  std::string name = stripName(rawName, &scale);
  if (!contains(name)) return "";
  std::string file = name + (scale >= 2 ? "@2x.png" : ".png");
  fs::path checkedIn = fs::path(resourceDirectory()) / "Images" / file;
  if (fs::exists(checkedIn)) return checkedIn.string();
  // Placeholders are written once into the device home's temporary folder.
  fs::path dir = fs::path(Home::tmp()) / "Assets";
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::path out = dir / file;
  if (!fs::exists(out)) {
    Ref<Image> img = imageNamed(rawName, scale);
    if (!img) return "";
    fs::path tmp = dir / (file + "." + std::to_string(getpid()) + ".tmp");
    if (!img->writePNG(tmp.string())) return "";
    fs::rename(tmp, out, ec);
    if (ec) return "";
  }
  return out.string();
}

}  // namespace ui
