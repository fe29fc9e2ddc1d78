// Every shipped layout as the loader builds it, at every screen size the game runs at: nothing that
// shows has zero area, lies off the screen or off its dialogue's panel, no two tappable widgets
// overlap, and no text a layout names is missing from any language of the text table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "Containers/MemberCallback.h"
#include "GLTestSupport.h"
#include "settings/GameSettings.h"
#include "Graphics/BitmapFont.h"
#include "Graphics/FontManager.h"
#include "Graphics/GUI/WidgetHelper.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_Toggle.h"
#include "Graphics/Textures/TextureManager.h"
#include "LayoutCheck.h"
#include "LitLamp.h"
#include "settings/ScreenSettings.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/UTF8Helper.h"

namespace {

struct ScreenSize {
  const char* name;
  int width;
  int height;
};

// The phone, the tall phone and the tablet, in points.
const ScreenSize kScreenSizes[] = {{"phone", 320, 480}, {"tallPhone", 320, 568}, {"tablet", 768, 1024}};

// Widgets that break a rule on purpose, by layout and id range.
struct LayoutException {
  const char* layout;
  int firstId;
  int lastId;
  const char* rule;
  const char* why;
};

const LayoutException kExceptions[] = {
    // The panel waits below the screen and slides up by its own height, the version text with it.
    {"SN_DebugMenu.xml", 400, 500, "off screen", "slide-in panel"},
    {"SN_DebugMenu_Version.xml", 400, 500, "off screen", "slide-in panel"},
    // The tool panel's second and third rows lie a page step above the screen; paging brings them in.
    {"SN_Editor.xml", 20, 32, "off screen", "paged tool rows"},
    // The title and its glows stand above their place and drop in after the first load.
    {"SN_MainMenu_christmas.xml", 62, 100, "off screen", "drops in"},
    {"SN_MainMenu_LowLevel_christmas.xml", 100, 100, "off screen", "drops in"},
    {"SN_MainMenu_christmas.xml", 62, 100, "text cut at the edge", "drops in"},
    {"SN_MainMenu_LowLevel_christmas.xml", 100, 100, "text cut at the edge", "drops in"},
    // The row templates stand under the title until the screen has cloned its rows and hidden them.
    {"SN_Languages.xml", 11, 11, "picture over text", "row templates"},
    // The explanations beside the switches are wrapped into their boxes by the screen.
    {"SN_SettingsProfile.xml", 133, 143, "text cut at the edge", "wrapped when shown"},
    {"SN_SettingsProfile.xml", 133, 143, "text under a button", "wrapped when shown"},
    // The pager's rectangle reaches above the screen; only its part on the screen takes fingers.
    {"SN_WorldSelect_christmas.xml", 100, 100, "off screen", "pager"},
    {"SN_WorldSelect_Vroon.xml", 100, 100, "off screen", "pager"},
    // Templates the screen clones per chapter or storyline card and then hides: they share a place.
    {"SN_WorldSelect_christmas.xml", 1000, 10000, "overlaps", "card templates"},
    {"SN_WorldSelect_Vroon.xml", 1000, 10000, "overlaps", "card templates"},
    {"SN_Hub_christmas.xml", 1000, 3500, "overlaps", "card templates"},
    // The developer's test buttons, which the screen hides as soon as the layout has loaded.
    {"SN_MainMenu_christmas.xml", 220, 221, "caption too small", "hidden by the screen"},
    {"SN_MainMenu_LowLevel_christmas.xml", 220, 221, "caption too small", "hidden by the screen"},
};

bool excepted(const std::string& layout, const ZelvoTools::LayoutFault& fault) {
  for (const LayoutException& exception : kExceptions)
    if (layout == exception.layout && fault.rule == exception.rule && fault.id >= exception.firstId &&
        fault.id <= exception.lastId)
      return true;
  return false;
}

std::vector<std::string> shippedLayouts() {
  std::vector<std::string> layouts;
  const std::string data = std::string(ZELVO_BUILD_CONTENT_DIR) + "/Zelvo/Data";
  for (const char* folder : {"", "/Notifications"}) {
    for (const auto& entry : std::filesystem::directory_iterator(data + folder)) {
      const std::string name = entry.path().filename().string();
      const bool screen = name.compare(0, 3, "SN_") == 0 || *folder != '\0';
      if (screen && entry.path().extension() == ".xml")
        layouts.push_back(std::string("/Zelvo/Data") + folder + "/" + name);
    }
  }
  std::sort(layouts.begin(), layouts.end());
  return layouts;
}

struct Loaded {
  int code = 0;
  void onLoaded(void* result) { code = *static_cast<int*>(result); }
};

class ShippedLayoutsTest : public ::testing::TestWithParam<std::tuple<std::string, ScreenSize>> {
protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_NE(ZelvoTest::freshTestContext(64, 64, error), nullptr) << error;
    sSeverity = Orvane::Logger::mMinimalSeverityToLog;
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
    sTexts = Orvane::TextManager::mDictionary;
    sLanguage = Orvane::TextManager::mCurrentLanguage;
    // Only the shipped table's languages, as the game loads them.
    Orvane::TextManager::mDictionary.clear();
    Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
    if (!textures->mErrorTexture) textures->_createErrorTexture();
    // With the fonts, so that the captions are fitted and measured as the game draws them.
    sContent.setUp(ZELVO_BUILD_CONTENT_DIR, true);
  }
  static void TearDownTestSuite() {
    sContent.undo();
    Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
    while (!textures->mLoadedAtlases.empty())
      textures->unloadTextureAtlas(textures->mLoadedAtlases.begin()->first);
    textures->mTextures.clear();
    textures->mPendingSubtextures.clear();
    textures->mTextureToAtlas.clear();
    textures->mErrorTexture = Orvane::SharedPtr<Orvane::Texture>();
    Orvane::TextManager::mDictionary = sTexts;
    Orvane::TextManager::mCurrentLanguage = sLanguage;
    Orvane::Logger::mMinimalSeverityToLog = sSeverity;
  }
  void SetUp() override {
    std::string error;
    ASSERT_NE(ZelvoTest::freshTestContext(64, 64, error), nullptr) << error;
    mScreen = Orvane::ScreenCoord::sScreenSize;
    mDesign = Orvane::ScreenCoord::sDesignRes;
    mResConvert = Orvane::ScreenCoord::sResConvert;
    mRealConvert = Orvane::ScreenCoord::sRealScreenConvert;
    mRealSize = Orvane::ScreenCoord::sRealScreenSize;
  }
  void TearDown() override {
    Orvane::ScreenCoord::sScreenSize = mScreen;
    Orvane::ScreenCoord::sDesignRes = mDesign;
    Orvane::ScreenCoord::sResConvert = mResConvert;
    Orvane::ScreenCoord::sRealScreenConvert = mRealConvert;
    Orvane::ScreenCoord::sRealScreenSize = mRealSize;
    Orvane::TextManager::mCurrentLanguage = sLanguage;
  }

  // Builds the layout into the manager at the manager's size, as a screen of that size does; the
  // loader's result.
  static int load(const std::string& layout, Orvane::WidgetManager& manager) {
    Orvane::ScreenCoord::setMetrics(manager.mScreenSize, 160 / 25.4f);
    Loaded loaded;
    Orvane::WidgetHelper::loadWidgetsXML(
        layout, &manager,
        Orvane::SharedPtr<Orvane::Callback>(new Orvane::MemberCallback<Loaded>(&loaded, &Loaded::onLoaded)));
    return loaded.code;
  }

  // The faults of the layout at that size in that language, each as "id rule ...".
  static std::vector<std::string> faultsOf(const std::string& layout, const ScreenSize& size,
                                           Orvane::Language language) {
    Orvane::TextManager::mCurrentLanguage = language;
    const Orvane::Vector2 screen(static_cast<float>(size.width), static_cast<float>(size.height));
    Orvane::WidgetManager manager(nullptr, screen);
    const int code = load(layout, manager);
    std::vector<std::string> faults;
    if (code != Orvane::WidgetHelper::LR_BUILT) faults.push_back("did not load: " + std::to_string(code));
    const std::string name = std::filesystem::path(layout).filename().string();
    for (const ZelvoTools::LayoutFault& fault : ZelvoTools::checkLayout(manager, screen))
      if (!excepted(name, fault)) faults.push_back(ZelvoTools::describeFault(fault));
    manager.clearAndDestroyAllWidgets();
    return faults;
  }

  static std::string listed(const std::vector<std::string>& faults) {
    std::string all;
    for (const std::string& fault : faults) all += fault + "\n";
    return all;
  }

  static ZelvoTools::LayoutContent sContent;
  static std::map<Orvane::Language, std::map<std::string, std::string>> sTexts;
  static Orvane::Language sLanguage;
  static int sSeverity;
  Orvane::Vector2 mScreen, mDesign, mResConvert, mRealConvert, mRealSize;
};

ZelvoTools::LayoutContent ShippedLayoutsTest::sContent;
std::map<Orvane::Language, std::map<std::string, std::string>> ShippedLayoutsTest::sTexts;
Orvane::Language ShippedLayoutsTest::sLanguage = Orvane::ENGLISH_NTSC;
int ShippedLayoutsTest::sSeverity = 0;

TEST_P(ShippedLayoutsTest, ShowsEveryWidgetWhereAFingerAndAnEyeFindIt) {
  const std::string& layout = std::get<0>(GetParam());
  const ScreenSize& size = std::get<1>(GetParam());
  ASSERT_GE(Orvane::TextManager::mDictionary.size(), 3u) << "the text table's languages";
  for (const auto& table : Orvane::TextManager::mDictionary) {
    SCOPED_TRACE(Orvane::TextManager::languageToString(table.first));
    const std::vector<std::string> faults = faultsOf(layout, size, table.first);
    EXPECT_TRUE(faults.empty()) << layout << " at " << size.width << "x" << size.height << ":\n"
                                << listed(faults);
  }
}

// The achievement banner shows above every screen, at rest across the top of it: what lies under
// it there cannot be read while it stays. The screens that earn achievements put no counter there
// (the results screen's coins count up as the banner arrives), and those that earn one as they
// open, as the credits do, keep all their texts clear of it, their titles too.
TEST_F(ShippedLayoutsTest, TheBannerCoversNoCounterAndNoTextOfAScreenThatEarnsIt) {
  const std::vector<std::string> opening = {"/Zelvo/Data/SN_Credits.xml", "/Zelvo/Data/SN_Victory_christmas.xml",
                                            "/Zelvo/Data/SN_Victory_Bonus.xml", "/Zelvo/Data/SN_Victory_Weekly.xml"};
  std::vector<std::string> earning = opening;
  for (const char* layout : {"SN_Game.xml", "SN_Game_Bonus.xml", "SN_Game_vroon.xml", "SN_Challenges.xml",
                             "SN_MainMenu_christmas.xml", "SN_MainMenu_LowLevel_christmas.xml",
                             "SN_SettingsReset.xml", "SN_Achievements.xml"})
    earning.push_back(std::string("/Zelvo/Data/") + layout);
  const struct {
    const char* what;
    std::vector<std::string> layouts;
    bool figuresOnly;
  } rows[] = {
      {"a banner over a counter", earning, true},
      {"a banner over the text of a screen that earns an achievement as it opens", opening, false},
  };
  for (const auto& row : rows) {
    for (const ScreenSize& size : kScreenSizes) {
      const Orvane::Vector2 screen(static_cast<float>(size.width), static_cast<float>(size.height));
      Orvane::WidgetManager banner(nullptr, screen);
      ASSERT_EQ(load("/Zelvo/Data/Notifications/Standard_Notification.xml", banner), Orvane::WidgetHelper::LR_BUILT);
      for (const std::string& layout : row.layouts) {
        SCOPED_TRACE(std::string(row.what) + ": " + layout + " " + size.name);
        Orvane::WidgetManager manager(nullptr, screen);
        ASSERT_EQ(load(layout, manager), Orvane::WidgetHelper::LR_BUILT);
        for (const ZelvoTools::LayoutFault& fault : ZelvoTools::coverFaults(banner, manager, row.figuresOnly))
          ADD_FAILURE() << ZelvoTools::describeFault(fault);
        manager.clearAndDestroyAllWidgets();
      }
      banner.clearAndDestroyAllWidgets();
    }
  }
}

// The pause menu's information buttons show the icon of their kind's row, as the power-up
// overlay's do, never a blank grey square. The price beside them is marked with the
// row's coin, as the overlays mark it, not with a star. A locked row is marked with the padlock the
// power-up overlay shows, not a dark square over the icon.
TEST_F(ShippedLayoutsTest, ThePauseMenuShowsEachPowerUpsIconAndCoin) {
  std::ifstream data(std::string(ZELVO_BUILD_CONTENT_DIR) + "/Zelvo/Data/data.sql");
  const std::string sql((std::istreambuf_iterator<char>(data)), std::istreambuf_iterator<char>());
  const std::regex row("\\(([1-4]), [01], '([^']+)', 'PT_[^']*', '[^']*', '([^']+)'");
  Orvane::WidgetManager manager(nullptr, Orvane::Vector2(320, 480));
  ASSERT_EQ(load("/Zelvo/Data/SN_MenuOverlay.xml", manager), Orvane::WidgetHelper::LR_BUILT);
  int kinds = 0;
  for (auto it = std::sregex_iterator(sql.begin(), sql.end(), row); it != std::sregex_iterator();
       ++it, ++kinds) {
    const int kind = std::stoi((*it)[1].str());
    SCOPED_TRACE(kind);
    const auto* button = static_cast<Orvane::Widget_PushButton*>(manager.getWidget(9 * kind + 591));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->mTexture);
    EXPECT_EQ(button->mTexture->getFileName(), "/Zelvo/Textures/" + (*it)[2].str());
    const auto* price = static_cast<Orvane::Widget_Label*>(manager.getWidget(9 * kind + 593));
    ASSERT_NE(price, nullptr);
    ASSERT_TRUE(price->mBGTexture);
    EXPECT_EQ(price->mBGTexture->getFileName(), "/Zelvo/Textures/" + (*it)[3].str());
    const auto* lock = static_cast<Orvane::Widget_Label*>(manager.getWidget(9 * kind + 598));
    ASSERT_NE(lock, nullptr);
    ASSERT_TRUE(lock->mBGTexture);
    EXPECT_EQ(lock->mBGTexture->getFileName(), "/Zelvo/Textures/UI/padlock.png");
  }
  EXPECT_EQ(kinds, 4);
  manager.clearAndDestroyAllWidgets();
}

// The hints' and power-ups' second entry to their description shows the information sign in both
// storylines: it was an empty picture frame beside the name.
TEST_F(ShippedLayoutsTest, TheOverlaysSecondEntryToADescriptionShowsTheInformationSign) {
  const struct {
    const char* layout;
    std::vector<int> ids;
  } overlays[] = {
      {"/Zelvo/Data/SN_HintsOverlay.xml", {1100}},
      {"/Zelvo/Data/SN_HintsOverlay_vroon.xml", {1100}},
      {"/Zelvo/Data/SN_PowerUpOverlay.xml", {1101, 1102, 1103}},
      {"/Zelvo/Data/SN_PowerUpOverlay_vroon.xml", {1101, 1102, 1103}},
  };
  const Orvane::SharedPtr<Orvane::Texture> error = Orvane::TextureManager::getManager()->mErrorTexture;
  for (const auto& overlay : overlays) {
    Orvane::WidgetManager manager(nullptr, Orvane::Vector2(320, 480));
    ASSERT_EQ(load(overlay.layout, manager), Orvane::WidgetHelper::LR_BUILT) << overlay.layout;
    for (int id : overlay.ids) {
      SCOPED_TRACE(std::string(overlay.layout) + " " + std::to_string(id));
      const auto* button = static_cast<Orvane::Widget_PushButton*>(manager.getWidget(id));
      ASSERT_NE(button, nullptr);
      ASSERT_EQ(button->mWidgetType, Orvane::WT_PUSH_BUTTON);
      for (const Orvane::SharedPtr<Orvane::Texture>& look : {button->mTexture, button->mHilightTexture}) {
        ASSERT_TRUE(look);
        EXPECT_EQ(look->getFileName(), "/Zelvo/Textures/UI/info.png");
        EXPECT_NE(look.get(), error.get()) << "no such picture";
      }
    }
    manager.clearAndDestroyAllWidgets();
  }
}

// A switch with a caption on each side (on beside its right end, off beside its left) lights its
// lamp, where its picture shows one, at the end of the caption in force: the editor browser's
// play switch had its lamp lit beside EDIT while it played.
TEST_F(ShippedLayoutsTest, ASwitchLightsItsLampBesideTheCaptionInForce) {
  int switches = 0;
  for (const std::string& layout : shippedLayouts()) {
    Orvane::WidgetManager manager(nullptr, Orvane::Vector2(320, 480));
    if (load(layout, manager) != Orvane::WidgetHelper::LR_BUILT) continue;
    for (Orvane::Widget* widget = manager._firstWidget(); widget != nullptr;
         widget = manager._nextWidget(widget)) {
      if (widget->mWidgetType != Orvane::WT_TOGGLE) continue;
      const auto* toggle = static_cast<Orvane::Widget_Toggle*>(widget);
      if (toggle->mAlign != Orvane::Widget_Toggle::TA_LEFT_RIGHT || !toggle->mTextureOn ||
          !toggle->mTextureOff)
        continue;
      ++switches;
      for (bool on : {true, false}) {
        SCOPED_TRACE(layout + " switch " + widget->getName() + (on ? " on" : " off"));
        const std::string picture = (on ? toggle->mTextureOn : toggle->mTextureOff)->getFileName();
        const ZelvoTest::LampSpan lamp = ZelvoTest::litLampOf(picture);
        ASSERT_TRUE(lamp.read) << picture;
        if (!lamp.lit) continue;
        if (on) {
          EXPECT_GT(lamp.left, 0.5f) << picture;
        } else {
          EXPECT_LT(lamp.right, 0.5f) << picture;
        }
      }
    }
    manager.clearAndDestroyAllWidgets();
  }
  EXPECT_GT(switches, 0);
}

// A dialogue's, the pause menu's and the results' panel is the picture painted for a panel of their
// size, as the selling overlays' is: the small panel stretched to the screen's width drew a blurred,
// thick rim, plainest where a dialogue opens over the crisp rim of an overlay.
TEST_F(ShippedLayoutsTest, LargePanelsAreNotStretchedFromTheSmallOne) {
  const struct {
    const char* layout;
    int panel;
  } cases[] = {{"/Zelvo/Data/SN_Dialogue.xml", 20},          {"/Zelvo/Data/SN_MenuOverlay.xml", 20},
               {"/Zelvo/Data/SN_HintsOverlay.xml", 11},      {"/Zelvo/Data/SN_PowerUpOverlay.xml", 11},
               {"/Zelvo/Data/SN_Victory_christmas.xml", 20}, {"/Zelvo/Data/SN_Victory_Bonus.xml", 20},
               {"/Zelvo/Data/SN_Victory_Weekly.xml", 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    Orvane::WidgetManager manager(nullptr, Orvane::Vector2(320, 480));
    ASSERT_EQ(load(c.layout, manager), Orvane::WidgetHelper::LR_BUILT);
    const auto* panel = static_cast<Orvane::Widget_Label*>(manager.getWidget(c.panel));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->mBGTexture);
    const int* pixels = panel->mBGTexture->mTextureSize;
    ASSERT_GT(pixels[0], 0);
    ASSERT_GT(pixels[1], 0);
    EXPECT_LE(panel->getSize().x, 2.0f * float(pixels[0])) << panel->mBGTexture->getFileName();
    EXPECT_LE(panel->getSize().y, 2.0f * float(pixels[1])) << panel->mBGTexture->getFileName();
    manager.clearAndDestroyAllWidgets();
  }
}

// The level's Power-ups and Hints captions fit a phone's button at a size that can be read: the
// room the button leaves its caption, per character, at scale 1 (a caption of nine characters
// shrunk to fit 45 pixels square stands a few pixels high).
TEST_F(ShippedLayoutsTest, TheLevelsButtonCaptionsHaveRoomToBeRead) {
  const float kPixelsPerCharacter = 6;
  for (const char* layout :
       {"/Zelvo/Data/SN_Game.xml", "/Zelvo/Data/SN_Game_Bonus.xml", "/Zelvo/Data/SN_Game_vroon.xml"}) {
    SCOPED_TRACE(layout);
    Orvane::WidgetManager manager(nullptr, Orvane::Vector2(320, 480));
    ASSERT_EQ(load(layout, manager), Orvane::WidgetHelper::LR_BUILT);
    for (int id : {500, 501}) {
      const auto* button = static_cast<Orvane::Widget_PushButton*>(manager.getWidget(id));
      ASSERT_NE(button, nullptr);
      ASSERT_FALSE(button->mText.empty());
      const float room = button->getSize().x - button->mEdgePaddingH;
      EXPECT_GE(room / static_cast<float>(button->mText.size()), kPixelsPerCharacter)
          << id << " \"" << button->mText << "\" in " << button->getSize().x << " pixels";
    }
    manager.clearAndDestroyAllWidgets();
  }
}

// Every caption a shown button of a layout carries, in every language, is drawn tall enough to be
// read on the phone: the results' "Share this level" was shrunk into its small button to letters
// four pixels high.
TEST_F(ShippedLayoutsTest, EveryButtonsCaptionCanBeReadOnThePhone) {
  const float kLowestCaption = 8;
  for (const std::string& layout : shippedLayouts())
    for (const auto& table : Orvane::TextManager::mDictionary) {
      Orvane::TextManager::mCurrentLanguage = table.first;
      Orvane::WidgetManager manager(nullptr, Orvane::Vector2(320, 480));
      if (load(layout, manager) != Orvane::WidgetHelper::LR_BUILT) continue;
      for (Orvane::Widget* widget = manager._firstWidget(); widget != nullptr;
           widget = manager._nextWidget(widget)) {
        if (!widget->mVisible || widget->mWidgetType != Orvane::WT_PUSH_BUTTON) continue;
        const auto* button = static_cast<Orvane::Widget_PushButton*>(widget);
        if (button->mFont == nullptr || button->mText.empty()) continue;
        const float height = button->mFont->measureString(button->mText, 1).y * button->mFontScale;
        const ZelvoTools::LayoutFault fault{"caption too small", std::atoi(widget->getName()), -1, ""};
        if (excepted(std::filesystem::path(layout).filename().string(), fault)) continue;
        EXPECT_GE(height, kLowestCaption) << layout << " " << widget->getName() << " \"" << button->mText
                                          << "\" in " << Orvane::TextManager::languageToString(table.first);
      }
      manager.clearAndDestroyAllWidgets();
    }
}

// Every level layout offers the restart button (whose press also hands out the free hint when the
// hints are owned) in the row of the pause button, where a finger meets it before the level's
// own fingers: hidden, a level could only be restarted from the results screen.
TEST_F(ShippedLayoutsTest, EveryLevelOffersRestartBesideThePauseButton) {
  for (const char* layout :
       {"/Zelvo/Data/SN_Game.xml", "/Zelvo/Data/SN_Game_Bonus.xml", "/Zelvo/Data/SN_Game_vroon.xml"}) {
    for (const ScreenSize& size : kScreenSizes) {
      SCOPED_TRACE(std::string(layout) + " " + size.name);
      Orvane::WidgetManager manager(
          nullptr, Orvane::Vector2(static_cast<float>(size.width), static_cast<float>(size.height)));
      ASSERT_EQ(load(layout, manager), Orvane::WidgetHelper::LR_BUILT);
      const auto* restart = static_cast<Orvane::Widget_PushButton*>(manager.getWidget(210));
      const Orvane::Widget* pause = manager.getWidget(200);
      const Orvane::Widget* catcher = manager.getWidget(220);
      ASSERT_NE(restart, nullptr);
      ASSERT_NE(pause, nullptr);
      ASSERT_NE(catcher, nullptr);
      EXPECT_EQ(restart->mWidgetType, Orvane::WT_PUSH_BUTTON);
      EXPECT_TRUE(restart->mVisible);
      EXPECT_TRUE(restart->mEnabled);
      EXPECT_FALSE(restart->mText.empty());
      EXPECT_GT(restart->getLayer(), catcher->getLayer());
      const float rowTop = pause->getWorldPosition().y - pause->getSize().y / 2;
      const float rowBottom = pause->getWorldPosition().y + pause->getSize().y / 2;
      EXPECT_GE(restart->getWorldPosition().y, rowTop);
      EXPECT_LE(restart->getWorldPosition().y, rowBottom);
      manager.clearAndDestroyAllWidgets();
    }
  }
}

// The code points of a UTF-8 text, line breaks and tabs left out.
std::vector<unsigned> codePointsOf(const std::string& text) {
  std::vector<unsigned> codes;
  for (size_t i = 0; i < text.size();) {
    const int n = std::max(1, Orvane::UTF8Helper::getNumCodeBytes(static_cast<unsigned char>(text[i])));
    if (i + n > text.size()) break;
    const unsigned code =
        Orvane::UTF8Helper::decimalForUTF8Bytes(reinterpret_cast<const unsigned char*>(text.data() + i), n);
    if (code != '\n' && code != '\r' && code != '\t') codes.push_back(code);
    i += n;
  }
  return codes;
}

// Every character of every text of a language's table has a glyph in both fonts the game loads
// for that language, and so has the sign the settings put before the language's name: a missing
// glyph draws as a question mark (in the Chinese settings too, where English shows an airplane).
TEST_F(ShippedLayoutsTest, EveryTextsCharactersHaveGlyphsInTheFontsOfItsLanguage) {
  const std::string airplane = "\xE2\x9C\x88";
  Orvane::FontManager* fonts = Orvane::FontManager::getInstancePtr();
  for (const auto& table : Orvane::TextManager::mDictionary) {
    SCOPED_TRACE(Orvane::TextManager::languageToString(table.first));
    Orvane::TextManager::mCurrentLanguage = table.first;
    Zelvo::GameSettings::reloadGameFonts();
    for (const char* name : {"normal", "outlined"}) {
      const Orvane::BitmapFont* font = fonts->getFont(name);
      ASSERT_NE(font, nullptr) << name;
      ASSERT_FALSE(font->mGlyphs.empty()) << name;
      std::map<unsigned, std::string> missing;  // code point, the first text that uses it
      auto check = [&](const std::string& id, const std::string& text) {
        for (unsigned code : codePointsOf(text))
          if (font->mGlyphs.count(code) == 0 && missing.count(code) == 0) missing[code] = id;
      };
      for (const auto& entry : table.second) check(entry.first, entry.second);
      check("the language name's sign", airplane);
      std::string listed;
      for (const auto& gap : missing) {
        char code[16];
        std::snprintf(code, sizeof(code), " U+%04X", gap.first);
        listed += code + (" (" + gap.second + ")");
      }
      EXPECT_TRUE(missing.empty()) << font->mFaceName << " (" << name << ") lacks" << listed;
    }
  }
  // Back to the fonts the layout checks measure with.
  fonts->removeAllFonts();
  fonts->addFont("normal", "/Zelvo/Fonts/Bloc-42.fnt");
  fonts->addFont("outlined", "/Zelvo/Fonts/Bloc-42-outline.fnt");
}

// A dialogue as the game shows it: the header and the body with the longest texts it is opened
// with, the body wrapped into its box, and the picture and buttons of its kind shown. What a person
// met there: the picture over the description, the description's last line behind OK.
TEST_F(ShippedLayoutsTest, ADialogueShowsItsLongestTextsClearOfItsPictureAndButtons) {
  const struct {
    const char* what;
    const char* layout;
    const char* headers;
    const char* bodies;
    std::vector<int> shown;
  } rows[] = {
      {"a found collectible", "/Zelvo/Data/SN_Dialogue_Collectible.xml", "NAME_col_.*", "PERSONALITY_col_.*",
       {100, 110, 120, 320}},
      {"an earned achievement", "/Zelvo/Data/SN_Dialogue_Collectible.xml", "ACH_[A-Z0-9_]+[A-Z0-9]",
       "ACH_.*_DONE", {100, 110, 120, 320}},
      {"an achievement still to earn", "/Zelvo/Data/SN_Dialogue_AchDes.xml", "ACH_[A-Z0-9_]+[A-Z0-9]",
       "ACH_.*_PRE", {100, 110, 320}},
      {"a power-up described", "/Zelvo/Data/SN_Dialogue_PowerupInfo.xml", "PT_.*_NAME", "PT_.*_DESC",
       {100, 110, 120, 320}},
  };
  // Made once: a pattern built for every key of every table was most of the test's time.
  const std::regex stagePattern("_(PRE|DONE|FB)$");
  for (const auto& row : rows) {
    const std::regex headers(row.headers), bodies(row.bodies);
    for (const ScreenSize& size : kScreenSizes) {
      for (const auto& table : Orvane::TextManager::mDictionary) {
        SCOPED_TRACE(std::string(row.what) + " " + size.name + " " +
                     Orvane::TextManager::languageToString(table.first));
        Orvane::TextManager::mCurrentLanguage = table.first;
        std::string header, body;
        for (const auto& entry : table.second) {
          const bool stage = std::regex_search(entry.first, stagePattern);
          if (!stage && std::regex_match(entry.first, headers) && entry.second.size() > header.size())
            header = entry.second;
          if (std::regex_match(entry.first, bodies) && entry.second.size() > body.size()) body = entry.second;
        }
        ASSERT_FALSE(header.empty());
        ASSERT_FALSE(body.empty());
        const Orvane::Vector2 screen(static_cast<float>(size.width), static_cast<float>(size.height));
        Orvane::WidgetManager manager(nullptr, screen);
        ASSERT_EQ(load(row.layout, manager), Orvane::WidgetHelper::LR_BUILT);
        for (int id : row.shown) {
          Orvane::Widget* widget = manager.getWidget(id);
          ASSERT_NE(widget, nullptr) << id;
          widget->mVisible = true;
        }
        static_cast<Orvane::Widget_Label*>(manager.getWidget(100))->setText(header);
        auto* bodyLabel = static_cast<Orvane::Widget_Label*>(manager.getWidget(110));
        bodyLabel->setText(body);
        Zelvo::ScreenSettings::wrapTextInLabel(bodyLabel, 1.0f);
        for (const ZelvoTools::LayoutFault& fault : ZelvoTools::checkLayout(manager, screen))
          ADD_FAILURE() << ZelvoTools::describeFault(fault) << "\n  header \"" << header << "\"\n  body \""
                        << bodyLabel->mText << "\"";
        manager.clearAndDestroyAllWidgets();
      }
    }
  }
}

// The chapter select's pager shows a strip of the next and the previous page at the screen's
// edges: a page's name, its locked text and the stars it still needs, with the longest of each,
// stay off the screen there rather than showing their first or last letters cut by the edge.
TEST_F(ShippedLayoutsTest, AChaptersTextsOnTheNeighbouringPagesAreNotCutByTheEdge) {
  // The pager steps by this share of its width, the screen's.
  const float kPageStep = 0.7f;
  const std::regex subtitles("LP_.*_SUBTITLE");
  for (const char* layout : {"/Zelvo/Data/SN_WorldSelect_christmas.xml", "/Zelvo/Data/SN_WorldSelect_Vroon.xml"}) {
    for (const ScreenSize& size : kScreenSizes) {
      for (const auto& table : Orvane::TextManager::mDictionary) {
        SCOPED_TRACE(std::string(layout) + " " + size.name + " " +
                     Orvane::TextManager::languageToString(table.first));
        Orvane::TextManager::mCurrentLanguage = table.first;
        std::string name, stars = table.second.count("NUMBER_STARS") ? table.second.at("NUMBER_STARS") : "";
        for (const auto& entry : table.second)
          if (std::regex_match(entry.first, subtitles) && entry.second.size() > name.size())
            name = entry.second;
        const auto at = stars.find("%d");
        if (at != std::string::npos) stars.replace(at, 2, "99");
        const std::pair<int, std::string> texts[] = {
            {3000, name}, {4000, Orvane::TextManager::getString("LP_LOCKED")}, {5000, stars}};
        const Orvane::Vector2 screen(static_cast<float>(size.width), static_cast<float>(size.height));
        for (float side : {-1.0f, 1.0f}) {
          Orvane::WidgetManager manager(nullptr, screen);
          ASSERT_EQ(load(layout, manager), Orvane::WidgetHelper::LR_BUILT);
          for (const auto& text : texts) {
            auto* label = static_cast<Orvane::Widget_Label*>(manager.getWidget(text.first));
            ASSERT_NE(label, nullptr) << text.first;
            label->setText(text.second);
            if (text.first == 4000) Zelvo::ScreenSettings::wrapTextInLabel(label, 1.0f);
            label->setLocalPosition(label->getLocalPosition() + Orvane::Vector2(side * kPageStep * screen.x, 0));
            label->_setTextTopLeft();
          }
          for (const ZelvoTools::LayoutFault& fault : ZelvoTools::checkLayout(manager, screen))
            if (fault.rule == "text cut at the edge")
              ADD_FAILURE() << ZelvoTools::describeFault(fault) << " on the page to the "
                            << (side > 0 ? "right" : "left");
          manager.clearAndDestroyAllWidgets();
        }
      }
    }
  }
}

// The tutorial's pointing hand is the same hand art in the level and over it in the overlays, on
// their Use and OK buttons too: never an empty picture frame.
TEST_F(ShippedLayoutsTest, TheTutorialsHandIsAHandEverywhere) {
  const std::pair<const char*, int> hands[] = {{"/Zelvo/Data/SN_Game.xml", 291},
                                               {"/Zelvo/Data/SN_HintsOverlay.xml", 4000},
                                               {"/Zelvo/Data/SN_PowerUpOverlay.xml", 5000}};
  for (const auto& hand : hands) {
    SCOPED_TRACE(hand.first);
    Orvane::WidgetManager manager(nullptr, Orvane::Vector2(320, 480));
    ASSERT_EQ(load(hand.first, manager), Orvane::WidgetHelper::LR_BUILT);
    const Orvane::Widget* widget = manager.getWidget(hand.second);
    ASSERT_NE(widget, nullptr);
    ASSERT_EQ(widget->mWidgetType, Orvane::WT_LABEL);
    const auto& art = static_cast<const Orvane::Widget_Label*>(widget)->mBGTexture;
    ASSERT_TRUE(art);
    EXPECT_EQ(art->getFileName(), "/Zelvo/Textures/UI/hand.png");
    manager.clearAndDestroyAllWidgets();
  }
}

// The pause menu's title names the level ("2-1: Burn the Dam"): every level's title, in every
// language, stays on the card and off the panel's rim and corners, where it stood on the frame.
TEST_F(ShippedLayoutsTest, ThePauseMenusTitleStaysOnItsCard) {
  const std::regex levelName("^[ZV]([0-9]+-[A-Z0-9]+)$");
  for (const char* layout : {"/Zelvo/Data/SN_MenuOverlay.xml", "/Zelvo/Data/SN_MenuOverlay_vroon.xml",
                             "/Zelvo/Data/SN_MenuOverlay_Weekly.xml"}) {
    for (const ScreenSize& size : kScreenSizes) {
      SCOPED_TRACE(std::string(layout) + " " + size.name);
      Orvane::WidgetManager manager(
          nullptr, Orvane::Vector2(static_cast<float>(size.width), static_cast<float>(size.height)));
      ASSERT_EQ(load(layout, manager), Orvane::WidgetHelper::LR_BUILT);
      auto* title = static_cast<Orvane::Widget_Label*>(manager.getWidget(100));
      ASSERT_NE(title, nullptr);
      int titles = 0;
      for (const auto& table : Orvane::TextManager::mDictionary) {
        for (const auto& entry : table.second) {
          std::smatch match;
          if (!std::regex_match(entry.first, match, levelName) || entry.second.empty()) continue;
          ++titles;
          title->setText(match[1].str() + ": " + entry.second);
          for (const ZelvoTools::LayoutFault& fault : ZelvoTools::checkLayout(manager, manager.mScreenSize))
            EXPECT_FALSE(fault.id == 100) << title->mText << ": " << ZelvoTools::describeFault(fault);
        }
      }
      EXPECT_GT(titles, 0) << "no level names in the text table";
      manager.clearAndDestroyAllWidgets();
    }
  }
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<std::string, ScreenSize>>& info) {
  std::string name =
      std::filesystem::path(std::get<0>(info.param)).stem().string() + "_" + std::get<1>(info.param).name;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryLayoutAndScreen, ShippedLayoutsTest,
                         ::testing::Combine(::testing::ValuesIn(shippedLayouts()),
                                            ::testing::ValuesIn(kScreenSizes)),
                         caseName);

}  // namespace
