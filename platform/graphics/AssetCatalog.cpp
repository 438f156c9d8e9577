#include "platform/graphics/AssetCatalog.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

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
  // The artwork's own colours, 0xRRGGBBAA, in the order its style reads them (see assets.txt);
  // none for the placeholder look.
  std::vector<uint32_t> colours;
  uint32_t glyph = 0;  // a code point of the icon font, 0 for the placeholder shape

  uint32_t colour(size_t i, uint32_t otherwise) const {
    return i < colours.size() ? colours[i] : otherwise;
  }
};

// "RRGGBB" or "RRGGBBAA" as 0xRRGGBBAA; false for anything else.
// The words of a manifest line before its comment, split at spaces and tabs (a stream per line
// would cost more than the rest of reading the manifest).
std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  size_t at = 0;
  const size_t n = line.size();
  while (true) {
    while (at < n && blank(line[at])) ++at;
    // A word that starts with '#' opens the line's comment.
    if (at == n || line[at] == '#') return words;
    size_t end = at;
    while (end < n && !blank(line[end])) ++end;
    words.push_back(line.substr(at, end - at));
    at = end;
  }
}

bool parseNumber(std::string_view word, double* value) {
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), *value);
  return ec == std::errc() && end == word.data() + word.size();
}

bool parseColour(const std::string& hex, uint32_t* rgba) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  const uint32_t v = uint32_t(std::strtoul(hex.c_str(), nullptr, 16));
  *rgba = hex.size() == 6 ? (v << 8) | 0xFF : v;
  return true;
}

// What a person sees for an entry: a glyph of the icon font, artwork drawn from the entry's
// colours, or the placeholder look of a style whose colours the manifest does not give.
const char* sourceOf(const Entry& e) {
  if (e.style == "icon" || e.style == "mark") return e.glyph ? "glyph" : "placeholder";
  return e.colours.empty() ? "placeholder" : "drawn";
}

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

// Glyph pixels (black on transparency, premultiplied) in another colour.
std::vector<uint32_t> inked(std::vector<uint32_t> px, uint32_t rgba) {
  const uint32_t r = rgba >> 24, g = (rgba >> 16) & 0xFF, b = (rgba >> 8) & 0xFF, a = rgba & 0xFF;
  if (r == 0 && g == 0 && b == 0 && a == 0xFF) return px;
  for (uint32_t& p : px) {
    const uint32_t cover = (p >> 24) * a / 255;
    p = (cover << 24) | ((r * cover / 255) << 16) | ((g * cover / 255) << 8) | (b * cover / 255);
  }
  return px;
}

// The glyph of an entry in `ink`, `box` points square, as an image to draw; null without the font.
Ref<Image> glyphImage(uint32_t glyph, double box, double scale, uint32_t ink) {
  std::vector<uint32_t> px = iconfont::drawGlyph(glyph, Size{box, box}, scale);
  if (px.empty()) return nullptr;
  const int side = Canvas::pixelsFor(box, scale);
  return std::make_shared<Image>(side, side, scale, inked(std::move(px), ink));
}

Ref<Image> drawPlaceholder(const std::string& name, const Entry& e, double scale);

// Artwork of the non-icon styles from the entry's colours (assets.txt says which colour is
// which); the glyph, when the entry has one, drawn over it in the ink colour.
Ref<Image> drawArtwork(const std::string& name, const Entry& e, double scale) {
  if (e.colours.empty()) return drawPlaceholder(name, e, scale);
  Canvas c(Size{e.width, e.height}, scale);
  const Rect all(0, 0, e.width, e.height);
  const Color fill = Color::fromRGBA32(e.colours[0]);
  const std::string& s = e.style;
  uint32_t ink = 0x000000FF;
  double box = std::min(e.width, e.height) * 0.8;
  Point centre{e.width / 2, e.height / 2};
  if (s == "bar") {
    // A plain colour, stretched to whatever width the bar has.
    c.setFillColor(fill);
    c.fillRect(all);
  } else if (s == "shadow") {
    c.drawLinearGradient({fill, Color::fromRGBA32(e.colours[0] & 0xFFFFFF00)}, {}, Point{0, 0},
                         Point{0, e.height});
  } else if (s == "pattern") {
    c.setFillColor(fill);
    c.fillRect(all);
    c.setFillColor(Color::fromRGBA32(e.colour(1, e.colours[0])));
    c.fillRect(Rect(0, 0, e.width / 2, e.height / 2));
    c.fillRect(Rect(e.width / 2, e.height / 2, e.width / 2, e.height / 2));
  } else if (s == "cell") {
    // A flat cell with its separator line along the bottom.
    c.setFillColor(fill);
    c.fillRect(all);
    c.setFillColor(Color::fromRGBA32(e.colour(1, e.colours[0])));
    c.fillRect(Rect(0, e.height - 1, e.width, 1));
  } else if (s == "button") {
    // Fill, border, then the glyph's ink.
    c.beginPath();
    c.addRoundedRect(all.insetBy(0.5, 0.5), std::min(5.0, e.height / 2));
    c.setFillColor(fill);
    c.fillPath();
    if (e.colours.size() > 1) {
      c.beginPath();
      c.addRoundedRect(all.insetBy(0.5, 0.5), std::min(5.0, e.height / 2));
      c.setStrokeColor(Color::fromRGBA32(e.colours[1]));
      c.setLineWidth(1);
      c.strokePath();
    }
    ink = e.colour(2, 0xFFFFFFFF);
    box = std::min(e.width, e.height) * 0.75;
  } else if (s == "disc") {
    // Room below the glyph for a label the screen lays over it.
    c.beginPath();
    c.addEllipse(all.insetBy(0.5, 0.5));
    c.setFillColor(fill);
    c.fillPath();
    ink = e.colour(1, 0xFFFFFFFF);
    box = std::min(e.width, e.height) * 0.5;
    centre.y = e.height * 0.4;
  } else if (s == "bracket") {
    // A top-left corner mark whose corner is the image's centre, in the first colour edged
    // by the second so it reads on light and dark alike; turned, it marks the other corners.
    const double arm = std::min(e.width, e.height) / 2 - 1, t = 3, edge = 1;
    const Point v = centre;
    c.setFillColor(Color::fromRGBA32(e.colour(1, 0xFFFFFFFF)));
    c.fillRect(Rect(v.x - t / 2 - edge, v.y - t / 2 - edge, arm + t / 2 + edge, t + 2 * edge));
    c.fillRect(Rect(v.x - t / 2 - edge, v.y - t / 2 - edge, t + 2 * edge, arm + t / 2 + edge));
    c.setFillColor(fill);
    c.fillRect(Rect(v.x - t / 2, v.y - t / 2, arm + t / 2 - edge, t));
    c.fillRect(Rect(v.x - t / 2, v.y - t / 2, t, arm + t / 2 - edge));
  } else if (s == "corner") {
    // The part of a disc centred on the top right corner that lies in the image.
    const double r = std::min(e.width, e.height);
    c.beginPath();
    c.addEllipse(Rect(e.width - r, -r, 2 * r, 2 * r));
    c.setFillColor(fill);
    c.fillPath();
    if (e.colours.size() > 1) {
      // An outline, for a fill close to the cell's own colour.
      c.beginPath();
      c.addEllipse(Rect(e.width - r + 0.5, -r + 0.5, 2 * r - 1, 2 * r - 1));
      c.setStrokeColor(Color::fromRGBA32(e.colours[1]));
      c.setLineWidth(1);
      c.strokePath();
    }
  } else if (s == "appicon") {
    // An application's icon: the rounded square of the home screen, the glyph large on it.
    c.beginPath();
    c.addRoundedRect(all, std::min(e.width, e.height) * 0.225);
    c.setFillColor(fill);
    c.fillPath();
    ink = e.colour(1, 0xFFFFFFFF);
    box = std::min(e.width, e.height) * 0.66;
  } else if (s == "frame") {
    c.beginPath();
    c.addRoundedRect(all.insetBy(0.5, 0.5), std::min(e.width, e.height) / 10);
    c.setStrokeColor(fill);
    c.setLineWidth(1);
    c.strokePath();
  } else if (s == "shot") {
    // A small picture of a screen: its page, a bar in the accent colour, the subject's glyph.
    c.setFillColor(fill);
    c.fillRect(all);
    c.setFillColor(Color::fromRGBA32(e.colour(1, 0x000000FF)));
    c.fillRect(Rect(0, 0, e.width, e.height / 8));
    ink = e.colour(1, 0x000000FF);
    box = e.width * 0.6;
    centre.y = e.height / 8 + (e.height * 7 / 8) / 2;
  } else {
    return drawPlaceholder(name, e, scale);
  }
  if (e.glyph) {
    if (Ref<Image> glyph = glyphImage(e.glyph, box, scale, ink))
      c.drawImage(*glyph, Rect(centre.x - box / 2, centre.y - box / 2, box, box));
  }
  return c.makeImage();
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

// Appends "name<TAB>source" to the file that ZENTREL_IMAGE_REQUESTS names, once per name and
// process: what a person would see for each image a screen asked for. Lets a scripted run through
// the shipped programs list every image it touched. Appends are whole lines, so processes that
// share the file do not mix their lines.
void recordRequest(std::map<std::string, bool>& seen, const std::string& name, const char* source) {
  static const char* path = std::getenv("ZENTREL_IMAGE_REQUESTS");
  if (!path || !*path || !seen.emplace(name, true).second) return;
  const std::string line = name + "\t" + source + "\n";
  int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  [[maybe_unused]] ssize_t n = ::write(fd, line.data(), line.size());
  ::close(fd);
}

}  // namespace

struct AssetCatalog::State {
  std::mutex mu;
  bool loaded = false;
  std::string dirOverride;
  std::string dir;
  std::map<std::string, Entry> entries;
  std::map<std::pair<std::string, double>, Ref<Image>> images;
  std::map<std::string, bool> recorded;

  void load() {
    if (loaded) return;
    loaded = true;
    dir = dirOverride.empty() ? Home::resources() : dirOverride;
    std::ifstream in(fs::path(dir) / "Images" / "assets.txt");
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      const std::vector<std::string_view> words = wordsOf(line);
      Entry e;
      if (words.size() < 4 || !parseNumber(words[1], &e.width) ||
          !parseNumber(words[2], &e.height))
        continue;
      e.style = std::string(words[3]);
      for (size_t i = 4; i < words.size(); ++i) {
        uint32_t rgba = 0;
        if (parseColour(std::string(words[i]), &rgba)) e.colours.push_back(rgba);
      }
      for (const std::string& name : expandPattern(std::string(words[0]))) {
        entries[stripName(name, nullptr)] = e;
      }
    }
    // Artwork from the icon font for names the manifest knows; the font itself opens later.
    std::ifstream glyphs(fs::path(dir) / "Images" / "glyphs.txt");
    while (std::getline(glyphs, line)) {
      if (line.empty() || line[0] == '#') continue;
      const std::vector<std::string_view> words = wordsOf(line);
      if (words.size() < 2) continue;
      const uint32_t codepoint = uint32_t(std::strtoul(std::string(words[1]).c_str(), nullptr, 16));
      for (const std::string& name : expandPattern(std::string(words[0]))) {
        if (auto it = entries.find(stripName(name, nullptr)); it != entries.end())
          it->second.glyph = codepoint;
        // A name the font draws that the size table does not list is a 30-point icon.
        else
          entries[stripName(name, nullptr)].glyph = codepoint;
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
    // Every piece between commas, an empty last one included ("{a,b,}" is a, b and nothing).
    for (size_t at = 0;;) {
      const size_t comma = body.find(',', at);
      choices.push_back(body.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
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
  if (it == s.entries.end() || name.empty()) {
    recordRequest(s.recorded, name, "missing");
    return nullptr;
  }
  auto key = std::make_pair(name, s2);
  if (auto hit = s.images.find(key); hit != s.images.end()) return hit->second;
  Ref<Image> img;
  fs::path images = fs::path(s.dir) / "Images";
  if (s2 >= 2) img = Image::imageWithContentsOfFile((images / (name + "@2x.png")).string(), 2);
  if (!img) img = Image::imageWithContentsOfFile((images / (name + ".png")).string(), 1);
  recordRequest(s.recorded, name, img ? "png" : sourceOf(it->second));
  if (!img && it->second.glyph && (it->second.style == "icon" || it->second.style == "mark")) {
    // Drawn when first shown, so that starting never waits for the font; without the font the
    // placeholder shape stands in.
    const Entry e = it->second;
    img = deferredImage(
        Canvas::pixelsFor(e.width, s2), Canvas::pixelsFor(e.height, s2), s2, [name, e, s2] {
          std::vector<uint32_t> px =
              iconfont::drawGlyph(e.glyph, Size{e.width, e.height}, s2, e.style == "mark");
          return px.empty() ? drawPlaceholder(name, e, s2)->pixels()
                            : inked(std::move(px), e.colour(0, 0x000000FF));
        });
  }
  if (!img) {
    // Drawn artwork is made when first shown too: making it opens the drawing library.
    const Entry e = it->second;
    img = deferredImage(Canvas::pixelsFor(e.width, s2), Canvas::pixelsFor(e.height, s2), s2,
                        [name, e, s2] { return drawArtwork(name, e, s2)->pixels(); });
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

std::string AssetCatalog::artwork(const std::string& rawName) {
  const std::string name = stripName(rawName, nullptr);
  State& s = state();
  std::lock_guard lock(s.mu);
  s.load();
  auto it = s.entries.find(name);
  if (it == s.entries.end() || name.empty()) return "missing";
  const fs::path images = fs::path(s.dir) / "Images";
  if (fs::exists(images / (name + ".png")) || fs::exists(images / (name + "@2x.png"))) return "png";
  return sourceOf(it->second);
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
