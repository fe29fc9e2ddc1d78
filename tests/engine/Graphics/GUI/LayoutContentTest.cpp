// Every screen layout the game ships loads from the build's content tree, with the widget ids and
// kinds the screens look up, and its art comes from the interface atlas.
#include <gtest/gtest.h>

#include <memory>

#include "GLTestSupport.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/Textures/Texture2D.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FH_ZipFileSystem.h"
#include "LayoutTestSupport.h"

namespace {

using namespace LayoutTest;
using Orvane::FileManager;

// Gives each test the built content as the game's files: loose files through the default handler,
// textures from a zip pack, and the interface atlas loaded. File manager, texture manager and
// screen size are global, so TearDown undoes each of these.
class LayoutContentTest : public ZelvoTest::HeadlessGLTest {
protected:
  void SetUp() override {
    ZelvoTest::HeadlessGLTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // here before going on.
    if (HasFatalFailure()) return;
    mScreenSize = Orvane::ScreenCoord::sScreenSize;
    // The same size that Target gives its widget manager.
    Orvane::ScreenCoord::sScreenSize = Orvane::Vector2(320, 480);
    FileManager* files = FileManager::getInstancePtr();
    // Registered under 1, the key that TearDown erases.
    files->mDefaultHandler->addBasePath(ZELVO_BUILD_CONTENT_DIR, 1);
    mPack.reset(new FileManager::FH_ZipFileSystem(std::string(ZELVO_BUILD_CONTENT_DIR) + "/Zelvo/orvtex.bin",
                                                  "/Zelvo/Textures/"));
    // One above the default handler's priority. The file manager gets a plain pointer, and the
    // fixture keeps ownership of the pack.
    files->addFileHandler(FileManager::DEFAULT_HANDLER_PRIORITY + 1, mPack.get());
    // Comes last, because the atlas is read through the file sources set up above. The empty
    // callback means that nobody is told the result.
    Orvane::TextureManager::getManager()->loadTextureAtlas("/Zelvo/Textures/ui_atlas.imagelist",
                                                           Orvane::SharedPtr<Orvane::Callback>());
  }
  void TearDown() override {
    FileManager* files = FileManager::getInstancePtr();
    // Has to happen before the fixture is destroyed, since mPack then deletes the handler and the
    // file manager would keep a dangling pointer.
    files->removeFileHandler(mPack.get());
    files->mDefaultHandler->mBasePaths.erase(1);
    Orvane::TextureManager::getManager()->unloadTextureAtlas("/Zelvo/Textures/ui_atlas.imagelist");
    Orvane::ScreenCoord::sScreenSize = mScreenSize;
    ZelvoTest::HeadlessGLTest::TearDown();
  }

  std::unique_ptr<FileManager::FH_ZipFileSystem> mPack;
  Orvane::Vector2 mScreenSize;
};

// A widget id that a layout must contain, and the kind of widget it must be. Further widgets in a
// layout are not reported.
struct Expected {
  int id;
  Orvane::WidgetType type;
};

// Shared by all the dialogue variants, so an id added here must exist in each of those files.
const std::vector<Expected> kDialogueIds = {
    {20, Orvane::WT_LABEL},        {100, Orvane::WT_LABEL},       {110, Orvane::WT_LABEL},
    {120, Orvane::WT_LABEL},       {300, Orvane::WT_PUSH_BUTTON}, {310, Orvane::WT_PUSH_BUTTON},
    {320, Orvane::WT_PUSH_BUTTON},
};
const std::vector<Expected> kMenuBackgroundIds = {{1, Orvane::WT_LABEL}, {2, Orvane::WT_LABEL}};
const std::vector<Expected> kCoverIds = {{1, Orvane::WT_LABEL}, {2, Orvane::WT_LABEL}};
const std::vector<Expected> kScrollFrameIds = {
    {200, Orvane::WT_LABEL}, {210, Orvane::WT_LABEL}, {211, Orvane::WT_LABEL}, {212, Orvane::WT_LABEL},
    {213, Orvane::WT_LABEL}, {220, Orvane::WT_LABEL}, {221, Orvane::WT_LABEL},
};

// The list layout contains the whole scroll frame plus its own widgets: 7 + 16 = 23 ids. Building
// on a copy keeps a change to the frame in step for both.
std::vector<Expected> scrollListIds() {
  std::vector<Expected> ids = kScrollFrameIds;
  const std::vector<Expected> more = {
      {300, Orvane::WT_PUSH_BUTTON}, {301, Orvane::WT_PUSH_BUTTON}, {700, Orvane::WT_PUSH_BUTTON},
      {750, Orvane::WT_LABEL},       {900, Orvane::WT_GROUP},       {1000, Orvane::WT_PUSH_BUTTON},
      {1500, Orvane::WT_LABEL},      {2000, Orvane::WT_LABEL},      {2500, Orvane::WT_LABEL},
      {3000, Orvane::WT_LABEL},      {3500, Orvane::WT_LABEL},      {4000, Orvane::WT_LABEL},
      {4500, Orvane::WT_LABEL},      {5000, Orvane::WT_LABEL},      {6000, Orvane::WT_PUSH_BUTTON},
      {7100, Orvane::WT_LABEL},
  };
  ids.insert(ids.end(), more.begin(), more.end());
  return ids;
}

TEST_F(LayoutContentTest, EveryShippedLayoutLoadsWithItsIds) {
  const struct {
    const char* file;
    std::vector<Expected> ids;
  } layouts[] = {
      {"/Zelvo/Data/SN_Dialogue.xml", kDialogueIds},
      {"/Zelvo/Data/SN_Dialogue_Collectible.xml", kDialogueIds},
      {"/Zelvo/Data/SN_Dialogue_Rate.xml", kDialogueIds},
      {"/Zelvo/Data/SN_Dialogue_NoMoney.xml", kDialogueIds},
      {"/Zelvo/Data/SN_Dialogue_PowerupInfo.xml", kDialogueIds},
      {"/Zelvo/Data/SN_Dialogue_UseHints.xml", kDialogueIds},
      {"/Zelvo/Data/SN_Dialogue_UsePowerup.xml", kDialogueIds},
      {"/Zelvo/Data/SN_Dialogue_AchDes.xml", kDialogueIds},
      {"/Zelvo/Data/SN_Dialogue_OutApp.xml", kDialogueIds},
      {"/Zelvo/Data/SN_MenuBackground.xml", kMenuBackgroundIds},
      {"/Zelvo/Data/SN_MenuBackground_vroon.xml", kMenuBackgroundIds},
      {"/Zelvo/Data/SN_GameTransition.xml", kCoverIds},
      {"/Zelvo/Data/SN_GameTransition_vroon.xml", kCoverIds},
      {"/Zelvo/Data/SN_ScrollGroup_Transition.xml", kScrollFrameIds},
      {"/Zelvo/Data/SN_ScrollGroup_Transition_vroon.xml", kScrollFrameIds},
      {"/Zelvo/Data/SN_ScrollGroup_List.xml", scrollListIds()},
      {"/Zelvo/Data/Notifications/Standard_Notification.xml", {{0, Orvane::WT_LABEL}, {2, Orvane::WT_LABEL}}},
      {"/Zelvo/Data/Notifications/HD_Assets_notification.xml",
       {{0, Orvane::WT_LABEL},
        {1, Orvane::WT_LABEL},
        {2, Orvane::WT_LABEL},
        {3, Orvane::WT_PUSH_BUTTON},
        {4, Orvane::WT_PUSH_BUTTON},
        {5, Orvane::WT_PROGRESS_BAR},
        {6, Orvane::WT_LABEL},
        {10, Orvane::WT_GROUP}}},
  };
  for (const auto& layout : layouts) {
    // A new target for each layout, so a widget left from the previous file can't stand in for a
    // missing one.
    Target target;
    target.load(layout.file);
    // Exactly one report with the value 1, and it must have arrived by the time load returns. A
    // failure here ends the whole test, so later layouts go unchecked.
    ASSERT_EQ(target.results, std::vector<int>{1}) << layout.file;
    for (const Expected& e : layout.ids) {
      Orvane::Widget* widget = target.manager.getWidget(e.id);
      // Must stop the test, as the next lines read through the pointer.
      ASSERT_NE(widget, nullptr) << layout.file << " " << e.id;
      EXPECT_EQ(widget->mWidgetType, static_cast<unsigned>(e.type)) << layout.file << " " << e.id;
      // Catches a widget that exists but whose width came out as zero.
      EXPECT_GT(widget->mBaseSize.x, 0) << layout.file << " " << e.id;
    }
  }
}

// The dialogue variants build on one base: its prototypes and textures reach every variant.
TEST_F(LayoutContentTest, DialogueButtonsComeFromTheSharedPrototypeAndTheAtlas) {
  Target target;
  target.load("/Zelvo/Data/SN_Dialogue_Rate.xml");
  // The lookup is an unchecked static_cast. The test above confirms that 300 and 320 are push
  // buttons in this file.
  auto* later = target.widget<Orvane::Widget_PushButton>(320);
  auto* yes = target.widget<Orvane::Widget_PushButton>(300);
  ASSERT_NE(later, nullptr);
  ASSERT_NE(yes, nullptr);
  ASSERT_TRUE(later->mTexture);
  // A subtexture is a region of an atlas, so this fails if the button's picture was loaded as a
  // texture of its own.
  EXPECT_EQ(later->mTexture->mType, Orvane::TT_SUBTEXTURE);
  // Both buttons take their picture from the one prototype.
  EXPECT_EQ(later->mTexture, yes->mTexture);
  // The button starts hidden, yet its texture, size and position are already set.
  EXPECT_FALSE(later->mVisible);
  // Only the ratio is fixed, so 100 x 40 would pass as well as 50 x 20.
  EXPECT_FLOAT_EQ(later->mBaseSize.x / later->mBaseSize.y, 2.5f);
  // Moved by the variant: below yes and no.
  EXPECT_GT(later->getLocalPosition().y, yes->getLocalPosition().y);
  EXPECT_EQ(target.widget<Orvane::Widget_Label>(20)->mBGTexture->mType, Orvane::TT_SUBTEXTURE);
}

}  // namespace
