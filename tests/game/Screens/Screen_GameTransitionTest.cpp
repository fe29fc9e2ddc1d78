// The demo cover: it counts only transition-free updates, unloads the menus once on the third,
// blanks afterwards, ignores the back key, and survives a broken layout and its own sound teardown.
#include "screens/ingame/Screen_GameTransition.h"

#include <string>
#include <vector>

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/Textures/TextureManager.h"
#include "ScreenFixture.h"
#include "game/ScreenTypes.h"
#include "Text/TextManager.h"
#include "Utilities/ScreenCoord.h"

namespace ZelvoTest {
namespace {

using Zelvo::Screen_GameTransition;

// The fixture puts in place what the cover is meant to unload, the menu character and the menu
// atlases, and gives the tests small probes to see what is still there. Both live in managers
// reached through global accessors, so they outlast a single screen.
class CoverTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The atlases below are bare entries in the texture manager's table, a name mapped to a file
    // name. One of the six listed is left out on purpose, so the unloading also meets an atlas
    // that is not there.
    Orvane::CharacterManager::getInstancePtr()->createSkeletonActorWithID(
        Screen_GameTransition::kMenuCharacterId);
    // Every menu atlas but the in-game particles counts as loaded.
    for (const char* atlas : Screen_GameTransition::kMenuAtlases)
      if (std::string(atlas) != "/Zelvo/Textures/particles_in_game.imagelist")
        Orvane::TextureManager::getManager()->mLoadedAtlases[atlas] = std::string(atlas) + ".png";
  }
  // Some tests end with everything still loaded and others with everything gone, so this clears up
  // either way. Erasing an absent key does nothing, and the character may already have been
  // removed by the cover.
  void TearDown() override {
    Orvane::CharacterManager::getInstancePtr()->removeSkeletonActorWithID(
        Screen_GameTransition::kMenuCharacterId);
    for (const char* atlas : Screen_GameTransition::kMenuAtlases)
      Orvane::TextureManager::getManager()->mLoadedAtlases.erase(atlas);
    ScreenTest::TearDown();
  }
  // Each listed name adds 0 or 1, so the count is 5 after SetUp, one short of the six listed, and
  // 0 once the cover has unloaded.
  static int atlasesLoaded() {
    int count = 0;
    for (const char* atlas : Screen_GameTransition::kMenuAtlases)
      count += static_cast<int>(Orvane::TextureManager::getManager()->mLoadedAtlases.count(atlas));
    return count;
  }
  static bool characterThere() {
    return Orvane::CharacterManager::getInstancePtr()->getSkeletonActorWithID(
               Screen_GameTransition::kMenuCharacterId) != nullptr;
  }
  // Steps four bytes per pixel and compares the first three; the fourth is ignored, so black
  // counts as blank whatever its value.
  static bool blank(const Image& image) {
    for (size_t i = 0; i < image.pixels.size(); i += 4)
      if (image.pixels[i] != 0 || image.pixels[i + 1] != 0 || image.pixels[i + 2] != 0) return false;
    return true;
  }
  // Looked up anew on every call rather than kept, as the cover can come and go during a test; the
  // fade test relies on null until it is there.
  Screen_GameTransition* cover() { return screen<Screen_GameTransition>(Zelvo::ST_GameTransition); }
};

// The value matters as well as the key: a later test passes 2 and expects nothing to be unloaded.
Orvane::PropertyList unloading() {
  Orvane::PropertyList list;
  list.setValueForKey("UnloadCharacters", Orvane::Property(1));
  return list;
}

TEST_F(CoverTest, UnderAFadeItCountsAfterwardsAndUnloadsOnceOnTheThirdUpdate) {
  // Listens from before the first push, so a message sent too early, during the fade, would be
  // counted too.
  MessageLog done(Zelvo::MSG_LEVEL_TRANSITION_DONE);
  push({kProbe});
  // The pop and the push are committed together, so a single fade leads from the probe screen to
  // the cover.
  Orvane::ScreenManager::popAllScreens();
  Orvane::ScreenManager::pushScreen(Zelvo::ST_GameTransition, unloading());
  Orvane::ScreenManager::commitScreenChanges(1, 0.5f, Orvane::PropertyList());
  int framesUnderTheFade = 0;
  // The limit of 300 frames makes a fade that never ends fail the checks below instead of hanging
  // the test.
  for (int i = 0; i < 300 && Orvane::ScreenManager::isTransitioning(); ++i) {
    frame();
    if (cover() == nullptr) continue;
    ++framesUnderTheFade;
    EXPECT_EQ(cover()->mStepCounter, 0);
  }
  // Without at least one frame seen under the fade, the zero checks in the loop would have proved
  // nothing.
  ASSERT_GT(framesUnderTheFade, 0) << "the cover came in while the fade ran";
  ASSERT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_GameTransition});
  EXPECT_FALSE(blank(drawFrame())) << "the layout shows";

  // Drawing does not count as an update: the drawFrame above leaves the counter at 0, so the first
  // frame here brings it to 1. Nothing may be unloaded at 1 or 2.
  for (int step = 1; step <= 2; ++step) {
    frame();
    EXPECT_EQ(cover()->mStepCounter, step);
    EXPECT_EQ(done.mCount, 0);
    EXPECT_TRUE(characterThere());
    EXPECT_EQ(atlasesLoaded(), 5);
  }
  EXPECT_FALSE(blank(drawFrame()));
  frame();
  EXPECT_EQ(cover()->mStepCounter, 3);
  EXPECT_EQ(done.mCount, 1);
  EXPECT_FALSE(characterThere());
  EXPECT_EQ(atlasesLoaded(), 0) << "the missing atlas stopped none of the others";
  EXPECT_FALSE(manager()->isInitialized()) << "the sound manager was torn down";
  EXPECT_TRUE(blank(drawFrame()));
  // The counter stops at 3, so further frames neither unload again nor send a second message.
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(done.mCount, 1);
  EXPECT_EQ(cover()->mStepCounter, 3);

  // Later frames and focus sounds reach a fresh, empty sound manager.
  Orvane::Widget_PushButton button(1, Orvane::Vector2(10, 10), Orvane::Vector2(10, 10));
  cover()->handleFocus(&button, Orvane::FE_DOWN);
  cover()->handleFocus(&button, Orvane::FE_UP);
  Orvane::SoundManager::getInstancePtr()->update(1.0f / 60);
  EXPECT_FALSE(Orvane::SoundManager::getInstancePtr()->isMusicPlaying());
}

TEST_F(CoverTest, TheMenuAtlasesAreUnloadedInTheirListedOrder) {
  const std::vector<std::string> listed = {"/Zelvo/Textures/objects.imagelist",
                                           "/Zelvo/Textures/particles_confetti.imagelist",
                                           "/Zelvo/Textures/particles_in_game.imagelist",
                                           "/Zelvo/Textures/particles_menus.imagelist",
                                           "/Zelvo/Textures/gnomes.imagelist",
                                           "/Zelvo/Textures/gnomes_evil.imagelist"};
  // Built as strings so that the text is compared, not the pointers. The whole sequence must
  // match, so an added, dropped or moved atlas fails here.
  EXPECT_EQ(std::vector<std::string>(std::begin(Screen_GameTransition::kMenuAtlases),
                                     std::end(Screen_GameTransition::kMenuAtlases)),
            listed);
}

TEST_F(CoverTest, WithoutTheKeyNothingIsUnloadedAndItStillBlanks) {
  MessageLog done(Zelvo::MSG_LEVEL_TRANSITION_DONE);
  Orvane::PropertyList other;
  other.setValueForKey("UnloadCharacters", Orvane::Property(2));
  // Two ways of not asking: no key at all, and the key with a value other than 1.
  for (const Orvane::PropertyList& list : {Orvane::PropertyList(), other}) {
    push({Zelvo::ST_GameTransition}, list);
    for (int i = 0; i < 4; ++i) {
      // Set again before each frame, so every update up to and past the third has a back key to
      // ignore.
      Orvane::ScreenManager::mBackKeyPressed = true;  // ignored
      frame();
    }
    EXPECT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_GameTransition});
    EXPECT_EQ(cover()->mStepCounter, 3);
    EXPECT_TRUE(blank(drawFrame()));
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
  // Checked after the loop, so these hold for both lists together: neither run sent the message or
  // unloaded anything.
  EXPECT_EQ(done.mCount, 0);
  EXPECT_TRUE(characterThere());
  EXPECT_EQ(atlasesLoaded(), 5);
  EXPECT_TRUE(manager()->isInitialized());
}

TEST_F(CoverTest, ABrokenLayoutLeavesTheCoverUpWithoutWidgets) {
  // The text breaks off inside a tag, so it cannot be parsed. It has to be served before the push,
  // which is when the layout is asked for.
  serveLayout("/Zelvo/Data/SN_GameTransition.xml", "<Widgets><Widget type=");
  push({Zelvo::ST_GameTransition}, unloading());
  EXPECT_EQ(cover()->mWidgetMgr->getWidget(1), nullptr);
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_GameTransition});
  EXPECT_FALSE(characterThere()) << "the unloading does not need the layout";
}

TEST_F(CoverTest, WithoutTheMenuCharacterTheRestIsStillUnloaded) {
  MessageLog done(Zelvo::MSG_LEVEL_TRANSITION_DONE);
  // Takes away the character SetUp made, so the unloading finds none and must still go on to the
  // atlases, the sound manager and the message.
  Orvane::CharacterManager::getInstancePtr()->removeSkeletonActorWithID(
      Screen_GameTransition::kMenuCharacterId);
  push({Zelvo::ST_GameTransition}, unloading());
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(atlasesLoaded(), 0);
  EXPECT_FALSE(manager()->isInitialized());
  EXPECT_EQ(done.mCount, 1);
}

TEST_F(CoverTest, TheSecondStorylineLoadsItsOwnLayout) {
  Zelvo::GameSettings::currentStoryline = ZC::SL_VROON;
  // Widget 7 is the mark of this served layout: finding it shows which file the cover read.
  serveLayout("/Zelvo/Data/SN_GameTransition_vroon.xml",
              "<Widgets><Widget type=\"WT_LABEL\" id=\"7\" pos=\"0.5 0.5\" size=\"1 1\"/></Widgets>");
  push({Zelvo::ST_GameTransition});
  EXPECT_NE(cover()->mWidgetMgr->getWidget(7), nullptr);
}

// The cover is a loading screen, not an empty panel: each storyline's cover shows its own picture
// and the loading caption, outlined and in the loading colour, at four fifths of the height.
TEST_F(CoverTest, EachStorylinesCoverShowsItsPictureAndTheLoadingCaption) {
  const struct {
    int storyline;
    const char* picture;
  } cases[] = {{ZC::SL_ZELVO, "/Zelvo/Textures/hub_main_zelvo.png"}, {ZC::SL_VROON, "/Zelvo/Textures/hub_main_vroon.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.storyline);
    Zelvo::GameSettings::currentStoryline = c.storyline;
    push({Zelvo::ST_GameTransition});
    Orvane::WidgetManager* widgets = cover()->mWidgetMgr;
    bool pictured = false;
    // The picture is searched for among all widgets, by its texture's file name, so the test does
    // not depend on its id.
    for (Orvane::Widget* w = widgets->_firstWidget(); w != nullptr; w = widgets->_nextWidget(w)) {
      // The type is checked before the cast; any other widget gives null and is passed over below.
      const auto* label = w->mWidgetType == Orvane::WT_LABEL ? static_cast<Orvane::Widget_Label*>(w) : nullptr;
      pictured = pictured || (label != nullptr && w->mVisible && label->mBGTexture &&
                              label->mBGTexture->getFileName() == c.picture);
    }
    EXPECT_TRUE(pictured);
    auto* caption = static_cast<Orvane::Widget_Label*>(widgets->getWidget(2));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->mText, Orvane::TextManager::getString("LOADING"));
    EXPECT_EQ(caption->mFontName, "outlined");
    EXPECT_EQ(caption->mTextColor.r, 34);
    EXPECT_EQ(caption->mTextColor.g, 124);
    EXPECT_EQ(caption->mTextColor.b, 158);
    // Measured in screen units: on a screen 480 high the caption belongs at 384, give or take 1.
    EXPECT_NEAR(caption->getWorldPosition().y, 0.8f * Orvane::ScreenCoord::sScreenSize.y, 1.0f);
    // The cover is taken down before the next storyline, so the next push builds a new one that
    // chooses its layout afresh.
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
}

}  // namespace
}  // namespace ZelvoTest
