/*
 * Exercises ImageManager through its shared instance: finding icons by name, saving and deleting
 * custom ones, tinting them for a category, sizing them for the watch and drawing cell
 * backgrounds. Test images are plain squares, saved through the manager or planted straight into
 * its folders, and results are judged by files on disk, by pixels or by identity. Comparing two
 * image references with EXPECT_EQ asks whether the very same object came back, which is how the
 * tests tell a cached image from one drawn again. Tests that read the log attach a capture logger
 * and remove it afterwards.
 */
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Classes/Model/GUID.h"
#include "Classes/Service/ImageManager.h"
#include "Classes/UI/Common/UIImageExtension.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/graphics/Canvas.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

namespace {

// A filled square of `points` at `scale`.
Ref<ui::Image> square(double points, double scale = 1.0, ui::Color color = ui::Color::redColor()) {
  // The size is in points, so the bitmap has points times scale pixels a side: 30 points at scale
  // 2 give 60 pixels.
  ui::Canvas canvas(ui::Size{points, points}, scale);
  canvas.setFillColor(color);
  canvas.fillRect(ui::Rect(0, 0, points, points));
  return canvas.makeImage();
}

// The colour of the first pixel that is not transparent.
ui::RGBA8 firstInk(const Ref<ui::Image>& image) {
  // Goes row by row from the top and accepts only full alpha, because a half transparent edge
  // pixel may not carry the exact tint. An image without such a pixel gives a default value, which
  // then fails the colour comparison.
  for (int y = 0; y < image->pixelHeight(); ++y)
    for (int x = 0; x < image->pixelWidth(); ++x)
      if (image->pixelAt(x, y).a == 255) return image->pixelAt(x, y);
  return {};
}

// Builds a category in memory with just the fields that the icon lookups here depend on. The GUID
// matters for caching, so tests that need a fresh image pass a GUID of their own.
Ref<LogCategory> type(const std::string& guid, std::optional<std::string> imageGuid,
                      uint64_t color) {
  auto t = std::make_shared<LogCategory>();
  t->guid = guid;
  t->imageGuid = std::move(imageGuid);
  t->color = color;
  return t;
}

class ImageManagerTest : public ZentrelTest {
 protected:
  ImageManager& images() { return ImageManager::sharedInstance(); }
  // Put together by hand and not asked of the manager, so that it can serve as the expected value
  // and does not itself set off the one-time work on the folder.
  std::string customFolder() { return Home::appGroup() + "/custom_images"; }
  std::string packFolder(const std::string& pack) {
    std::string path = Home::documents() + "/icon_packs/" + pack;
    // Does nothing when the folder is already there, so tests may call this again just to get the
    // path.
    fs::create_directories(path);
    return path;
  }
  // Saves a custom icon and returns its name.
  std::string saveCustom(double points = 30) {
    Error error;
    EXPECT_TRUE(images().saveImage(square(points), square(points, 2), &error)) << error.description;
    // saveImage does not hand back the name it chose. The list has the newest icon first, so its
    // front is the one just saved.
    auto icons = images().customIcons();
    return icons.empty() ? "" : icons.front();
  }
};

TEST_F(ImageManagerTest, FindsApplicationCustomAndPackIcons) {
  EXPECT_EQ(images().applicationIcons().size(), 228u);
  EXPECT_EQ(images().applicationIcons().front(), "cat_1");
  EXPECT_EQ(images().applicationIcons().back(), "cat_228");

  Ref<ui::Image> app = images().imageForGuid("cat_5");
  ASSERT_TRUE(app);
  // The same object must come back, not merely an equal picture.
  EXPECT_EQ(images().imageForGuid("cat_5"), app) << "cached by name";

  std::string custom = saveCustom();
  // 36 characters of GUID plus 4 for ".png".
  ASSERT_EQ(custom.size(), 40u);
  Ref<ui::Image> mine = images().imageForGuid(custom);
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->size().width, 30);

  // A pack icon, listed with or without its extension, and a 20-character name that is no
  // resource; a folder named like "macos" is not a pack.
  ASSERT_TRUE(square(30)->writePNG(packFolder("Flat") + "/flat_3.png"));
  ASSERT_TRUE(square(30)->writePNG(packFolder("Flat") + "/abcdefghijklmnopqrst"));
  ASSERT_TRUE(square(30)->writePNG(packFolder("__MACOSX") + "/hidden.png"));
  EXPECT_TRUE(images().imageForGuid("flat_3"));
  EXPECT_TRUE(images().imageForGuid("flat_3.png"));
  EXPECT_TRUE(images().imageForGuid("abcdefghijklmnopqrst"));
  EXPECT_FALSE(images().imageForGuid("hidden.png"));
  // The __MACOSX folder exists next to Flat by now, yet it must not be listed.
  EXPECT_EQ(images().pathsForPacks(), (std::vector<std::string>{packFolder("Flat")}));

  // Attached only now, so that the message can come from no earlier lookup.
  auto log = Log::addCaptureLogger();
  EXPECT_FALSE(images().imageForGuid("no_such_icon"));
  EXPECT_TRUE(log->contains("Image not found: no_such_icon"));
  Log::removeAllLoggers();
}

TEST_F(ImageManagerTest, IconKindsAndPacks) {
  const auto& packs = images().iconPacks();
  ASSERT_GE(packs.size(), 2u);
  // Strictly less, so the packs must be sorted by name and no two may share one.
  for (std::size_t i = 1; i < packs.size(); ++i) EXPECT_LT(packs[i - 1].name, packs[i].name);
  auto flat = images().iconPackById("com.quillmoss.zentrel2.iconpack.flat");
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->name, "Flat");
  EXPECT_FALSE(images().iconPackById("nope"));

  images().clearCache();  // the packs are read again on demand
  EXPECT_EQ(images().iconTypeForGuid("flat_1"), IconsType::Pack);
  EXPECT_EQ(images().iconTypeForGuid("cat_12"), IconsType::Application);
  // A category without an icon name counts as using an application icon.
  EXPECT_EQ(images().iconTypeForGuid(std::nullopt), IconsType::Application);
  // Nothing was saved under this fresh GUID, so the kind has to follow from the form of the name
  // and not from a file.
  EXPECT_EQ(images().iconTypeForGuid(generateGUID() + ".png"), IconsType::Custom);
}

TEST_F(ImageManagerTest, HostileNamesShowTheQuestionMarkAndAreNeverDeleted) {
  // Files that the hostile names would reach if they were joined to the folder.
  fs::create_directories(customFolder());
  std::string guid = generateGUID();
  // For example, "../x.png" joined to the custom folder reaches x.png in the app group. The @2x
  // files are planted too because a deletion goes for both scales.
  const std::vector<std::string> planted = {
      Home::appGroup() + "/x.png", Home::appGroup() + "/x@2x.png",
      Home::appGroup() + "/" + guid + ".png", Home::appGroup() + "/" + guid + "@2x.png"};
  for (const auto& path : planted) ASSERT_TRUE(square(30)->writePNG(path));
  ASSERT_TRUE(square(30)->writePNG(Home::documents() + "/x.png"));
  packFolder("Flat");

  // The reference uses the same green as the categories below, since the question mark is tinted
  // and another colour would give other pixels.
  Ref<ui::Image> question = images().imageForCategory(type("Q", "missing_icon", 0x00FF00));
  for (const std::string& name :
       std::vector<std::string>{"../x", "../x.png", "/etc/passwd", "a\\b", "..", "../" + guid,
                                "../" + guid + ".png", "../../Documents/x.png", "ok\nname", ""}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(images().pathForCustomImageGuid(name).empty());
    EXPECT_FALSE(images().imageForGuid(name));
    // A category GUID of its own for each name keeps an image cached for an earlier name from
    // answering here.
    Ref<ui::Image> shown = images().imageForCategory(type("T-" + name, name, 0x00FF00));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->pixels(), question->pixels());
    EXPECT_TRUE(images().watchImageForType(type("W", name, 0x00FF00)));
    Error error;
    // The deletion must fail with an error and not report success for a file it never looked for.
    // The planted files are checked after the loop, once all names have been tried.
    EXPECT_FALSE(images().deleteImageByGuid(name, &error));
    EXPECT_EQ(error.code, 501);
  }
  for (const auto& path : planted) EXPECT_TRUE(fs::exists(path)) << path;
  EXPECT_TRUE(fs::exists(Home::documents() + "/x.png"));
}

TEST_F(ImageManagerTest, SavingWritesBothScalesNewestFirst) {
  std::string first = saveCustom();
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(fs::exists(customFolder() + "/" + first));
  std::string base = first.substr(0, 36);
  EXPECT_TRUE(fs::exists(customFolder() + "/" + base + "@2x.png"));
  // The retina file holds 30 points at scale 2, hence 60 pixels.
  EXPECT_EQ(
      ui::Image::imageWithContentsOfFile(customFolder() + "/" + base + "@2x.png")->pixelWidth(),
      60);

  // Make the first one older than a second save.
  fs::last_write_time(customFolder() + "/" + first,
                      fs::last_write_time(customFolder() + "/" + first) - std::chrono::hours(1));
  // The hour taken off the first file makes the order certain even where two quick saves would get
  // the same file time.
  std::string second = saveCustom();
  EXPECT_NE(second, first);
  EXPECT_EQ(images().customIcons(), (std::vector<std::string>{second, first}));

  // Retina files are left out in any letter case.
  ASSERT_TRUE(square(30)->writePNG(customFolder() + "/A@2X.png"));
  // The planted file would be a third entry if the retina suffix were matched by exact case.
  EXPECT_EQ(images().customIcons().size(), 2u);
}

TEST_F(ImageManagerTest, AFailedSaveLeavesNoHalfIcon) {
  Error error;
  // The small image is good and only the retina one is missing, so the failure comes when half of
  // the pair may already be on disk.
  EXPECT_FALSE(images().saveImage(square(30), nullptr, &error));
  EXPECT_EQ(error, (Error{"", 501, "Could not save retina image", ""}));
  EXPECT_TRUE(fs::is_empty(customFolder())) << "the small file was taken back";

  EXPECT_FALSE(images().saveImage(nullptr, square(30, 2), &error));
  EXPECT_EQ(error, (Error{"", 501, "Could not save image", ""}));
  EXPECT_TRUE(fs::is_empty(customFolder()));
  EXPECT_TRUE(images().customIcons().empty());

  // The folder cannot be made where a file stands.
  fs::remove_all(customFolder());
  std::ofstream(customFolder()) << "in the way";
  EXPECT_FALSE(images().saveImage(square(30), square(30, 2), &error));
  // 501 is the code for an image that could not be written. Here the folder itself fails, and the
  // caller must be able to tell the two apart.
  EXPECT_NE(error.code, 501);
}

TEST_F(ImageManagerTest, DeleteTriesBothFiles) {
  // The full file name and the bare GUID must both remove the pair.
  for (bool withExtension : {true, false}) {
    std::string name = saveCustom();
    std::string base = name.substr(0, 36);
    Error error;
    EXPECT_TRUE(images().deleteImageByGuid(withExtension ? name : base, &error));
    EXPECT_FALSE(fs::exists(customFolder() + "/" + base + ".png"));
    EXPECT_FALSE(fs::exists(customFolder() + "/" + base + "@2x.png"));
  }

  // Only the retina file is left: the first removal fails, the second still happens.
  std::string name = saveCustom();
  std::string base = name.substr(0, 36);
  fs::remove(customFolder() + "/" + name);
  Error error;
  // The result is false although the retina file does go, so false does not mean that nothing was
  // deleted.
  EXPECT_FALSE(images().deleteImageByGuid(name, &error));
  EXPECT_EQ(error, (Error{"", 501, "Could not delete image", ""}));
  EXPECT_FALSE(fs::exists(customFolder() + "/" + base + "@2x.png"));
}

TEST_F(ImageManagerTest, TheFolderIsWorkedOutOnceAndTakesOverTheLegacyFolder) {
  std::string legacy = Home::documents() + "/custom_images";
  // The legacy folder must be filled before anything asks the manager for its path, because the
  // takeover happens only on the first request.
  fs::create_directories(legacy);
  std::vector<std::string> names;
  for (int i = 0; i < 20; ++i) {
    names.push_back(generateGUID() + ".png");
    ASSERT_TRUE(square(30)->writePNG(legacy + "/" + names.back()));
  }
  auto log = Log::addCaptureLogger();
  // The threads spin on this flag until all eight have been started, so that their first requests
  // overlap as much as possible.
  std::atomic<bool> go{false};
  std::vector<std::string> seen(8);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      // Odd threads ask for the folder directly and even ones take it from the front of an icon
      // path, so both ways in race for the first request. Each thread writes only its own element,
      // which needs no lock.
      seen[i] = i % 2 ? images().customImagesPath()
                      : images().pathForCustomImageGuid(names[0]).substr(0, customFolder().size());
      // Adds image loading to the race, with a different icon for each thread.
      images().watchImageForType(type("W", names[i], 0xFF0000));
    });
  go = true;
  for (auto& t : threads) t.join();
  for (const auto& path : seen) EXPECT_EQ(path, customFolder());
  EXPECT_FALSE(log->contains("Error copying files"));
  Log::removeAllLoggers();
  for (const auto& name : names) EXPECT_TRUE(fs::exists(customFolder() + "/" + name)) << name;

  // Worked out once: a later legacy file is not copied again.
  ASSERT_TRUE(square(30)->writePNG(legacy + "/late.png"));
  // The path is already known, so this call must return without looking at the legacy folder
  // again.
  images().customImagesPath();
  EXPECT_FALSE(fs::exists(customFolder() + "/late.png"));
}

TEST_F(ImageManagerTest, APathWithASpaceIsUsedAsItIs) {
  std::string spaced = home() + "/my home";
  // The new root lies below the test home, and its space must reach the file system as a plain
  // space, not in an escaped form.
  Home::setRoot(spaced);
  std::string name = saveCustom();
  ASSERT_FALSE(name.empty());
  EXPECT_EQ(images().customImagesPath(), spaced + "/group.com.quillmoss.zentrel2/custom_images");
  EXPECT_TRUE(fs::exists(spaced + "/group.com.quillmoss.zentrel2/custom_images/" + name));
  EXPECT_TRUE(images().imageForGuid(name));
}

TEST_F(ImageManagerTest, TypeIconsAreTintedCachedAndDroppedWhenTheTypeChanges) {
  auto work = type("WORK", "cat_5", 0xFF0000);
  auto rest = type("REST", "cat_6", 0x0000FF);
  Ref<ui::Image> red = images().imageForCategory(work);
  Ref<ui::Image> blue = images().imageForCategory(rest);
  ASSERT_TRUE(red && blue);
  EXPECT_EQ(firstInk(red), (ui::RGBA8{255, 0, 0, 255}));
  // Asking again without a change must give the cached object.
  EXPECT_EQ(images().imageForCategory(work), red);

  work->color = 0x00FF00;
  // The dictionary names only WORK, so the image for REST has to survive. The check on blue below
  // would fail if the whole cache were emptied.
  NotificationCenter::defaultCenter().post(kCategoryUpdatedNotification, {},
                                           Value::Dictionary{{"categoryGuid", "WORK"}});
  Ref<ui::Image> green = images().imageForCategory(work);
  EXPECT_NE(green, red);
  EXPECT_EQ(firstInk(green), (ui::RGBA8{0, 255, 0, 255}));
  EXPECT_EQ(images().imageForCategory(rest), blue) << "other types stay cached";
  NotificationCenter::defaultCenter().post(kCategoryUpdatedNotification);  // no GUID: nothing

  // The untracked-time pseudo type and a missing icon show the question mark in their colour.
  auto untracked = LogCategory::unloggedCategory();
  Ref<ui::Image> question = images().imageForCategory(untracked);
  ASSERT_TRUE(question);
  // The expected image is tinted with the category's own colour, so the comparison covers both
  // shape and tint.
  EXPECT_EQ(question->pixels(),
            imageNamedX("icon-question.png", ui::Color::fromRGB24(untracked->color))->pixels());
  // Shaped like an application icon name, but the built-in ones end at 228.
  Ref<ui::Image> missing = images().imageForCategory(type("M", "cat_999", 0xFF0000));
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->pixels(), imageNamedX("icon-question.png", ui::Color::redColor())->pixels());
}

TEST_F(ImageManagerTest, WatchImagesAreAtMostSixtyPointsWide) {
  std::string big = saveCustom(120);
  std::string small = saveCustom(60);
  Ref<ui::Image> fromBig, fromSmall, resource, unknown;
  // The watch session asks on its own queue.
  std::thread([&] {
    fromBig = images().watchImageForType(type("B", big, 0xFF0000));
    fromSmall = images().watchImageForType(type("S", small, 0xFF0000));
    resource = images().watchImageForType(type("R", "cat_7", 0x0000FF));
    unknown = images().watchImageForType(type("U", "nothing_here", 0x0000FF));
  }).join();
  // The thread was joined before this line, so the images it stored through references are
  // complete.
  ASSERT_TRUE(fromBig && fromSmall && resource && unknown);
  // 120 points come out as 40 and not as 60, so an icon over the limit is not simply cut to the
  // limit. Exactly 60 stays as it is, which makes the limit inclusive.
  EXPECT_FLOAT_EQ(fromBig->size().width, 40);
  EXPECT_FLOAT_EQ(fromSmall->size().width, 60);
  EXPECT_EQ(resource->scale(), 2);
  EXPECT_EQ(firstInk(resource), (ui::RGBA8{0, 0, 255, 255}));
  EXPECT_EQ(unknown->scale(), 2);  // the tinted first application icon
  EXPECT_EQ(firstInk(unknown), (ui::RGBA8{0, 0, 255, 255}));

  // The source has 240 pixels a side. The result is 30 points at scale 1, so the scale of the
  // source is not carried over.
  Ref<ui::Image> scaled = ImageManager::imageWithImage(square(120, 2), 30);
  EXPECT_FLOAT_EQ(scaled->size().width, 30);
  EXPECT_EQ(scaled->scale(), 1);
}

TEST_F(ImageManagerTest, CellBackgroundsAreDrawnOncePerLook) {
  ui::Rect frame(0, 0, 15, 44);
  ui::EdgeInsets insets{0, 10, 0, 10};
  auto from = ui::Color::whiteColor(), to = ui::Color::grayColor();
  auto a = images().cellBackgroundImageWithFrame(frame, 1, true, 6, insets, false, from, to);
  // Differs from the first call only in the flag after the insets, which must be enough for a
  // separate image.
  auto b = images().cellBackgroundImageWithFrame(frame, 1, true, 6, insets, true, from, to);
  auto again = images().cellBackgroundImageWithFrame(frame, 1, true, 6, insets, false, from, to);
  ASSERT_TRUE(a && b);
  // Three calls but two entries, because the third repeats the first in full.
  EXPECT_EQ(images().cellBackgroundCacheCount(), 2u);
  EXPECT_NE(a, b);
  EXPECT_EQ(a, again);
  // The frame's 15 points plus 10 for the left and 10 for the right inset.
  EXPECT_FLOAT_EQ(a->size().width, 35);
  EXPECT_EQ(a->capInsets().left, 18);  // half of the drawn 35 points, rounded
  // This overload takes no insets, so it draws at the frame's own width and adds a third entry.
  auto plain = images().cellBackgroundImageWithFrame(frame, 1, true, 6, false, from, to);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->capInsets().left, 8);  // half of the frame's 15 points, rounded
  EXPECT_EQ(images().cellBackgroundCacheCount(), 3u);
  images().clearCache();
  images().clearCommonCache();
  EXPECT_EQ(images().cellBackgroundImageWithFrame(frame, 1, true, 6, false, from, to), plain)
      << "the caches of icons keep their hands off the backgrounds";
}

}  // namespace
