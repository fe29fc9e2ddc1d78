// The editor object picker over definitions served from memory and a listing the test answers as
// the shell does: which definitions get a thumbnail, the row layout, hit tests in path order,
// scrolling with its damping, and leaving.
#include "screens/editor/Screen_EditorObjectSelect.h"

#include <filesystem>
#include <string>
#include <vector>

#include "game/GameMessages.h"
#include "world/objects/InteractiveObject.h"
#include "ScreenFixture.h"
#include "ScreenManagement/BroadcastManager.h"
#include "game/ScreenTypes.h"

namespace ZelvoTest {
namespace {

using Zelvo::Screen_EditorObjectSelect;

// A square definition of the half width, with an optional default property line.
std::string square(float half, const std::string& property = "") {
  // The text of the number gets its minus sign in front by hand, so half must be positive. A half
  // of 5 gives corners at -5.000000 and 5.000000, listed in order round the square.
  const std::string h = std::to_string(half);
  return "<InteractiveObject><Shapes><Shape><Point pos=\"-" + h + " -" + h + "\"/><Point pos=\"-" + h + " " +
         h + "\"/><Point pos=\"" + h + " " + h + "\"/><Point pos=\"" + h + " -" + h +
         "\"/></Shape></Shapes><DefaultProperties>" + property + "</DefaultProperties></InteractiveObject>";
}

// Answers a listing request at once with the names a test has set and keeps the request for
// inspection. The names must be in place before the picker is pushed.
class ObjectListingShell : public Orvane::MessageReceiver {
public:
  ObjectListingShell() : MessageReceiver(16) {}
  bool messageRx(const Orvane::Message& message) override {
    if (message.mId != Zelvo::MSG_DEV_LIST_FILES) return false;
    mRequest = message.mProperties;
    ZelvoTest::answerFilesListed(mNames);
    return true;
  }
  std::vector<std::string> mNames;
  Orvane::PropertyList mRequest;
};

class EditorObjectSelectTest : public ScreenTest {
protected:
  // Stores the definition in the in-memory files under the folder that also starts the thumbnail
  // keys, so paths() and box() can find it by the same name.
  void serve(const std::string& name, const std::string& xml) {
    mFiles->mFiles["/Zelvo/Objects/" + name] = xml;
  }
  // Sets the answer first and pushes second, because the listing is requested while the screen
  // opens. May return null if the picker did not open.
  Screen_EditorObjectSelect* open(const std::vector<std::string>& names) {
    mShell.mNames = names;
    push({Zelvo::ST_EditorObjectSelect});
    frame();
    return picker();
  }
  Screen_EditorObjectSelect* picker() {
    return screen<Screen_EditorObjectSelect>(Zelvo::ST_EditorObjectSelect);
  }
  // Keeps the iteration order of the thumbnails, so a comparison with a list checks the order as
  // well as the names.
  std::vector<std::string> paths() {
    std::vector<std::string> out;
    for (const auto& entry : picker()->mThumbnails) out.push_back(entry.first);
    return out;
  }
  // Takes the bare file name and adds the folder. The definition must have received a thumbnail.
  Orvane::AABB box(const std::string& name) {
    return picker()->mThumbnails.at("/Zelvo/Objects/" + name)->mAABB;
  }
  // Feeds an event straight into the picker as its canvas would. The value is a pixel position for
  // a tap, kind 3, and a distance in pixels for a drag, kind 2.
  void canvasEvent(int kind, Orvane::Vector2 value) {
    Orvane::Widget::WidgetActionRet ret = {};
    ret.int1 = kind;
    ret.float1 = value.x;
    ret.float2 = value.y;
    picker()->handleEvent(Screen_EditorObjectSelect::W_Canvas, ret, nullptr);
  }

  ObjectListingShell mShell;
};

TEST_F(EditorObjectSelectTest, AsksForTheObjectFolderAndSkipsHiddenOrBrokenDefinitions) {
  serve("plain.hs", square(1));
  serve("hidden.hs", square(1, "<Property name=\"IgnoreInEditorObjectSelect\" value=\"1\"/>"));
  // The same property with value 0 must not hide the definition: its value counts, not its
  // presence.
  serve("shown.hs", square(1, "<Property name=\"IgnoreInEditorObjectSelect\" value=\"0\"/>"));
  serve("shapeless.hs", "<InteractiveObject/>");
  // The first name comes with its folder and the others bare, yet both forms must end up under the
  // same key prefix. Of the rest, one has no shapes, one is listed but not served, and the last is
  // a directory entry.
  Screen_EditorObjectSelect* screen =
      open({"/Content/Zelvo/Objects/plain.hs", "hidden.hs", "shown.hs", "shapeless.hs", "missing.hs", ".."});
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(mShell.mRequest["dir"].asString(), "/Content/Zelvo/Objects");
  EXPECT_EQ(mShell.mRequest["extension"].asString(), "hs");
  EXPECT_EQ(paths(), (std::vector<std::string>{"/Zelvo/Objects/plain.hs", "/Zelvo/Objects/shown.hs"}));
  EXPECT_FLOAT_EQ(screen->mCameraSize.x, 64.0f);
  // The width is fixed at 64 units and the height follows the screen's proportions, so a unit is
  // equally long on both axes.
  EXPECT_FLOAT_EQ(screen->mCameraSize.y, 64.0f * kHeight / kWidth);
}

// The 64-unit view's left edge is -32 and its top 48.
TEST_F(EditorObjectSelectTest, ThumbnailsFillRowsFourUnitsApartAndWrap) {
  // Five boxes 10 wide and one 16 wide, which is enough to fill one row and start a second with
  // boxes of different height.
  std::vector<std::string> names;
  for (const char* name : {"a.hs", "b.hs", "c.hs", "d.hs", "e.hs"}) {
    serve(name, square(5));
    names.push_back(name);
  }
  serve("f.hs", square(8));
  names.push_back("f.hs");
  ASSERT_NE(open(names), nullptr);
  struct Case {
    const char* name;
    float left;
    float bottom;
  };
  // The first box starts at -32 + 4 = -28, and each later one 10 + 4 = 14 further right. A fifth
  // would span 28 to 38, past the right edge at 32, so it wraps. In the second row the tops line
  // up: 12 + 10 = 22 for e.hs and 6 + 16 = 22 for f.hs.
  const Case cases[] = {
      {"a.hs", -28, 30}, {"b.hs", -14, 30}, {"c.hs", 0, 30},
      {"d.hs", 14, 30},  {"e.hs", -28, 12}, {"f.hs", -14, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Orvane::AABB placed = box(c.name);
    EXPECT_NEAR(placed.min.x, c.left, 1e-4f);
    EXPECT_NEAR(placed.min.y, c.bottom, 1e-4f);
  }
  EXPECT_NEAR(box("e.hs").max.y, 22, 1e-4f) << "a row's first box sits 4 below the row before";
}

TEST_F(EditorObjectSelectTest, HitsGoToTheFirstPathThatHoldsThePoint) {
  // Served and listed with b before a, so that a hit on a shows that the path decides and not the
  // order of the listing.
  serve("b.hs", square(5));
  serve("a.hs", square(5));
  ASSERT_NE(open({"b.hs", "a.hs"}), nullptr);
  Screen_EditorObjectSelect* screen = picker();
  // Puts both boxes at the origin by hand. No frame runs before the hit tests, so the world shape
  // is refreshed explicitly after each move.
  for (auto& entry : screen->mThumbnails) {
    entry.second->setLocalPosition(Orvane::Vector2(0, 0));
    entry.second->_updateGlobalShape(true);
  }
  struct Case {
    Orvane::Vector2 point;
    const char* hit;
  };
  screen->mThumbnails.at("/Zelvo/Objects/b.hs")->setLocalPosition(Orvane::Vector2(4, 0));
  screen->mThumbnails.at("/Zelvo/Objects/b.hs")->_updateGlobalShape(true);
  // In x, a covers -5 to 5 and b covers -1 to 9. The point at 2 lies in both and goes to a, the
  // one at 8 lies only in b, and the one at -6 in neither, which null stands for.
  const Case cases[] = {{{2, 0}, "/Zelvo/Objects/a.hs"}, {{8, 0}, "/Zelvo/Objects/b.hs"}, {{-6, 0}, nullptr}};
  for (const Case& c : cases) {
    const auto hit = screen->_thumbnailAt(c.point);
    if (c.hit == nullptr)
      EXPECT_EQ(hit, screen->mThumbnails.end());
    else
      EXPECT_EQ(hit->first, c.hit);
  }
  // From pixels: the screen centre is the camera position.
  EXPECT_EQ(screen->_worldPoint(Orvane::Vector2(kWidth / 2.0f, kHeight / 2.0f)), screen->mCameraPosition);
  // Pixel (0, 0) is the top left corner: half of the 64 units to the left of the camera and half
  // the view height above it.
  EXPECT_EQ(screen->_worldPoint(Orvane::Vector2(0, 0)),
            screen->mCameraPosition + Orvane::Vector2(-32, screen->mCameraSize.y / 2));
}

TEST_F(EditorObjectSelectTest, ATapOnEmptySpaceKeepsThePickerOpen) {
  serve("a.hs", square(5));
  ASSERT_NE(open({"a.hs"}), nullptr);
  // The bottom right pixel is far from the single thumbnail, which sits at the upper left.
  canvasEvent(3, Orvane::Vector2(kWidth - 1.0f, kHeight - 1.0f));
  frame();
  EXPECT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_EditorObjectSelect});
}

TEST_F(EditorObjectSelectTest, ADragKeepsScrollingVerticallyAndSlowsUntilAFingerComesDown) {
  serve("a.hs", square(5));
  Screen_EditorObjectSelect* screen = open({"a.hs"});
  ASSERT_NE(screen, nullptr);
  const Orvane::Vector2 start = screen->mCameraPosition;
  // A drag of an eighth of the screen height. The 7 pixels sideways are there to be ignored.
  canvasEvent(2, Orvane::Vector2(7, kHeight / 8.0f));
  // The same eighth, measured in world units of the view.
  const float first = screen->mCameraSize.y / 8;
  EXPECT_FLOAT_EQ(screen->mScrollVelocity.y, first);
  frame();
  frame();
  // Each frame moves the camera by the current speed and then keeps 95 percent of it. With a first
  // step of 1, two frames move 1 + 0.95 = 1.95 and leave a speed of 0.9025.
  EXPECT_NEAR(screen->mCameraPosition.y, start.y + first + first * 0.95f, 1e-4f);
  EXPECT_FLOAT_EQ(screen->mCameraPosition.x, start.x) << "scrolling is vertical only";
  EXPECT_NEAR(screen->mScrollVelocity.y, first * 0.95f * 0.95f, 1e-4f);
  screen->touchDown(1, Orvane::Vector2(0.5f, 0.5f));
  EXPECT_EQ(screen->mScrollVelocity, Orvane::Vector2(0, 0));
}

TEST_F(EditorObjectSelectTest, BackClosesOnceAndTheThumbnailsGo) {
  serve("a.hs", square(5));
  // A screen below the picker makes a second pop visible: it would take the probe off the stack
  // too.
  push({kProbe});
  mShell.mNames = {"a.hs"};
  push({Zelvo::ST_EditorObjectSelect});
  ASSERT_NE(picker(), nullptr);
  picker()->backKeyPressed();
  // Pressed again before any frame has committed the first pop.
  picker()->backKeyPressed();
  frame();
  EXPECT_EQ(stackNames(), std::vector<unsigned int>{kProbe}) << "one pop for two presses";
}

}  // namespace
}  // namespace ZelvoTest

namespace ZelvoTest {

// Every definition the palette gives a picture of its own is one the object folder holds, and so
// is the sprite or texture of its picture.
TEST(EditorObjectSelectPreviews, NameFilesTheContentHas) {
  // These paths are checked on disk in the built content folder, not in the in-memory files used
  // by the tests above.
  const std::string content = ZELVO_BUILD_CONTENT_DIR;
  const std::vector<Zelvo::Screen_EditorObjectSelect::Preview> previews =
      Zelvo::Screen_EditorObjectSelect::previews();
  // With an empty list the loop below would pass without checking anything.
  ASSERT_FALSE(previews.empty());
  for (const Zelvo::Screen_EditorObjectSelect::Preview& preview : previews) {
    SCOPED_TRACE(preview.definition);
    EXPECT_TRUE(std::filesystem::is_regular_file(content + preview.definition));
    // A sprite file takes precedence, and the texture counts only when there is none. One of the
    // two must be set, and the assert stops the test before a null pointer is appended to a
    // string.
    const char* picture = preview.spriteFile != nullptr ? preview.spriteFile : preview.texture;
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(std::filesystem::is_regular_file(content + picture)) << picture;
  }
}

}  // namespace ZelvoTest
