// The main menu's first load: the stage list, the driver that runs one stage step per frame, the
// stages themselves and the database answers they wait for.
#include <string>

#include "Animation/CurveManager.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Containers/Callback.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/Sprite.h"
#include "Graphics/Textures/TextureManager.h"
#include "ScreenManagement/Message.h"
#include "game/ScreenTypes.h"
#include "screens/NotificationSingleton.h"
#include "screens/menus/Screen_MainMenu.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/Logger.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {

const char* const kScreenMainMenuFirstLoadTag = "ZDL";
const char* const kAchievementsTable = "Achievements";
const char* const kAchievementImages = "/Zelvo/Textures/Achievements/";
const char* const kGelriderCurves = "/Zelvo/Curves/gelrider.bin";
// The stage whose every call also runs a layout pass.
const int kAtlasStage = 1;
// The stage that replaces the fonts the layout's widgets point at.
const int kFontStage = 6;

// The cast is unchecked: stages must be invoked with a LoadStepParams, as _runLoadStep does.
Screen_MainMenu::LoadStepParams* stepParams(void* params) {
  return static_cast<Screen_MainMenu::LoadStepParams*>(params);
}

// The stages that finish in one call: one progress unit, done.
void finishAtOnce(void* params) {
  // The step arrives holding the running total, not zero, so a stage adds to progress and must not
  // assign it.
  Screen_MainMenu::LoadStepParams* step = stepParams(params);
  step->progress += 1;
  step->done = true;
}

// The returned pointer is dropped on purpose: the call is made for its effect, as the actor stays
// with the character manager and is found again by id.
void loadActor(void* params, int id) {
  Screen_MainMenu::actorFor(id);
  finishAtOnce(params);
}

}  // namespace

// _atlasLoaded compares these paths with the reported atlas name, so they must match it exactly.
// The flag asks for the texture itself as soon as its atlas is in; only the particles set it.
const Screen_MainMenu::AtlasToLoad Screen_MainMenu::mAtlasesToLoad[] = {
    {"/Zelvo/Textures/ui_packselect.imagelist", false}, {"/Zelvo/Textures/ui_character.imagelist", false},
    {"/Zelvo/Textures/story.imagelist", false},         {"/Zelvo/Textures/credits.imagelist", false},
    {"/Zelvo/Textures/gnomes.imagelist", false},        {"/Zelvo/Textures/gnomes_evil.imagelist", false},
    {"/Zelvo/Textures/objects.imagelist", false},       {"/Zelvo/Textures/particles_in_game.imagelist", true},
    {"/Zelvo/Textures/upsell.imagelist", false},        {"/Zelvo/Textures/vine.imagelist", false},
    {"/Zelvo/Textures/fire_ani.imagelist", false},      {"/Zelvo/Textures/ui_dialogue.imagelist", false},
    {"/Zelvo/Textures/collectibles.imagelist", false},  {"/Zelvo/Textures/achievements.imagelist", false},
    {"/Zelvo/Textures/tutorial_hint.imagelist", false}, {"/Zelvo/Textures/ui_hint.imagelist", false},
    {"/Zelvo/Textures/wood_black.imagelist", false},
};
const int Screen_MainMenu::mAtlasesToLoadCount =
    static_cast<int>(sizeof(Screen_MainMenu::mAtlasesToLoad) / sizeof(Screen_MainMenu::mAtlasesToLoad[0]));
// The stages are static functions that receive nothing but their step, so what they must remember
// between frames lives in statics. This one is the index of the next atlas to load.
int Screen_MainMenu::mCurrentAtlas = 0;
// Counts down: messageRx stores the number of upgrade steps and _updateDatabase takes one off per
// call.
int Screen_MainMenu::mNumUpdateSteps = 0;
bool Screen_MainMenu::mGotNumUpdateSteps = false;

void Screen_MainMenu::loadPropertyList(const Orvane::PropertyList& list) {
  // Only the key's presence matters; its value is not read.
  if (list.keyExists("FirstLoad")) {
    mIsFirstLoad = true;
    mFirstLoadWidgets = true;
    mLoaded = false;
    mCurrentAtlas = 0;
    mLoadProgress = 0;
    // The stages must already be queued here, since their number is part of the total: 17 atlases
    // and 8 stages give 25. Upgrade steps are added when their count arrives.
    mLoadProgressTotal = mAtlasesToLoadCount + static_cast<int>(mLoadSteps.size());
    return;
  }
  // A menu opened without the load lays itself out at once, also as the first menu of a process.
  mFirstLoadWidgets = false;
  if (list.keyExists("ReloadAtlases")) {
    Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
    // An empty callback, so reloads do not pass through _atlasLoaded.
    const Orvane::SharedPtr<Orvane::Callback> none;
    textures->reloadTextureAtlas("/Zelvo/Textures/ui_atlas.imagelist", none);
    textures->reloadTextureAtlas("/Zelvo/Textures/ui_atlas_ingame.imagelist", none);
    for (int i = 0; i < mAtlasesToLoadCount; ++i) textures->reloadTextureAtlas(mAtlasesToLoad[i].path, none);
    GameSettings::reloadFluidTextures();
  }
  mLoaded = true;
}

// The order is fixed by more than the stages' own needs: kAtlasStage and kFontStage are positions
// in this list, so inserting or moving a stage means adjusting them. The list is appended to and
// not cleared first, so this runs once per screen.
void Screen_MainMenu::_queueLoadSteps() {
  mCurrentLoadStep = 0;
  for (Orvane::Callback::Function stage :
       {&Screen_MainMenu::_updateDatabase, &Screen_MainMenu::_loadAtlases, &Screen_MainMenu::_loadBrellow,
        &Screen_MainMenu::_loadGrimbo, &Screen_MainMenu::_loadAchievementsFromDB,
        &Screen_MainMenu::_loadAchievements, &Screen_MainMenu::_loadFonts,
        &Screen_MainMenu::_loadFluidTextures})
    mLoadSteps.push_back(Orvane::SharedPtr<Orvane::Callback>(new Orvane::Callback(stage)));
  // Kept before the first stage runs, because the database answer may then replace the current
  // language with the player's stored choice.
  GameSettings::systemLanguage = Orvane::TextManager::mCurrentLanguage;
}

// Invokes the current stage once and stays on it until it reports done, so a stage with much to do
// spreads it over several frames. Past the last stage the guard makes the call do nothing.
void Screen_MainMenu::_runLoadStep() {
  static bool ifSended = false;
  if (mCurrentLoadStep < 0 || mCurrentLoadStep >= static_cast<int>(mLoadSteps.size())) return;
  LoadStepParams step = {mLoadProgress, false};
  // Copied because mCurrentLoadStep may move on below, while the font test still has to ask about
  // the stage that just ran.
  const int stage = mCurrentLoadStep;
  mLoadSteps[stage]->invoke(&step);
  mLoadProgress = step.progress;
  if (stage == kAtlasStage) {
    // Static, so the message goes out once per process and not once per atlas or per menu.
    if (!ifSended) {
      ifSended = true;
      _sendScreenShown(false);
    }
    // Repeated after every atlas call, 17 times with the present table. The flag below falls after
    // the first pass, so the later ones are no longer treated as the first layout.
    _buildUI();
    mFirstLoadWidgets = false;
  }
  // The layout is drawn again before the load ends.
  if (stage == kFontStage) mWidgetMgr->reloadFonts();
  if (step.done) {
    mCurrentLoadStep += 1;
    // Reached once, on the call that ends the atlas stage, because the index rises only when a
    // stage is done.
    if (mCurrentLoadStep == kAtlasStage + 1) {
      _initBrellow();
      _initGrimbo();
    }
    if (mCurrentLoadStep == static_cast<int>(mLoadSteps.size())) _finishLoading();
  }
  _updateProgressBar();
}

// Runs once, when the index reaches the end of the list. It starts the scenery, hides the bar and
// marks the screen loaded, which also lets the back key work.
void Screen_MainMenu::_finishLoading() {
  if (mEarthquakeSprite != nullptr) {
    mEarthquakeSprite->setVisible(true);
    // A sprite without its quake would keep the layout up for good: the drop then starts at once.
    if (!mEarthquakeSprite->playAnimation("START")) mQuakeTriggered = true;
    Orvane::SoundManager::getInstancePtr()->playSoundFromGroup(kEarthquakeSoundGroup, 1.0f, 1.0f);
  }
  if (mVolcanoActor != nullptr) mVolcanoActor->playAnimation("Scene_1", 0, Orvane::APM_PlayOnce, -1, true);
  if (Orvane::Widget* bar = mWidgetMgr->getWidget(W_Progress)) bar->mVisible = false;
  // On low-memory devices the drop is set up here, from no offset to mDropDistance in 0.8 seconds.
  if (lowMemoryDevice())
    mDropIn =
        DropAnimation{Orvane::Vector2(0, 0), Orvane::Vector2(0, mDropDistance), 0, kLowMemoryDropDuration};
  mLoaded = true;
  _goEnter();
  _send(MSG_SYNC_PLAYER_DATA);
  GameSettings::loadEvilMinionAtlases();
}

void Screen_MainMenu::_updateProgressBar() {
  Orvane::Widget* widget = mWidgetMgr->getWidget(W_Progress);
  // The type is tested before the cast, since the layout decides what kind of widget carries this
  // id.
  if (widget == nullptr || widget->mWidgetType != Orvane::WT_PROGRESS_BAR) return;
  // A total of zero shows an empty bar instead of dividing by it, and the result is held to the
  // range 0 to 1. At 5 of 25 units the bar stands at 0.2.
  float share = mLoadProgressTotal != 0 ? static_cast<float>(mLoadProgress) / mLoadProgressTotal : 0.0f;
  if (!(share > 0)) share = 0;
  static_cast<Orvane::Widget_ProgressBar*>(widget)->updateValue(share > 1 ? 1.0f : share);
}

// Each call does one of three things: ask for the step count, run one step, or close the stage.
// With 3 steps, three calls run them at counts 3, 2 and 1, and the next call, finding 0, sends the
// closing messages and reports done.
void Screen_MainMenu::_updateDatabase(void* params) {
  LoadStepParams* step = stepParams(params);
  if (!mGotNumUpdateSteps) {
    _send(MSG_QUERY_DB_UPDATE_STEPS);
    return;
  }
  if (mNumUpdateSteps > 0) {
    _send(MSG_RUN_DB_UPDATE_STEP);
    mNumUpdateSteps -= 1;
    step->progress += 1;
    return;
  }
  _send(MSG_VERIFY_DB_KEY);
  _send(MSG_INIT_CONTENT_DOWNLOADS);
  // messageRx answers this one with _onDatabaseUpdateDone, which reads the preferred language; it
  // therefore has to follow the last upgrade step.
  _send(MSG_DB_UPDATE_DONE);
  step->done = true;
  _send(MSG_REGISTER_CLOUD_NOTIFICATIONS);
}

void Screen_MainMenu::_loadAtlases(void* params) {
  LoadStepParams* step = stepParams(params);
  if (mCurrentAtlas < mAtlasesToLoadCount) {
    Orvane::TextureManager::getManager()->loadTextureAtlas(
        mAtlasesToLoad[mCurrentAtlas].path,
        Orvane::SharedPtr<Orvane::Callback>(new Orvane::Callback(&Screen_MainMenu::_atlasLoaded)));
    mCurrentAtlas += 1;
  }
  step->progress += 1;
  // Tested after the index has moved, so the call that requests the last atlas also ends the stage
  // without spending an extra frame.
  step->done = mCurrentAtlas >= mAtlasesToLoadCount;
}

void Screen_MainMenu::_atlasLoaded(void* params) {
  auto* loaded = static_cast<Orvane::TextureManager::AtlasLoadedCallbackParameters*>(params);
  // A failed load brings no texture and is passed over; the stage's progress does not depend on
  // this callback.
  if (loaded == nullptr || !loaded->texture) return;
  for (int i = 0; i < mAtlasesToLoadCount; ++i) {
    if (mAtlasesToLoad[i].path != loaded->atlasName) continue;
    if (mAtlasesToLoad[i].loadTextureNow)
      Orvane::TextureManager::getManager()->getTexture(loaded->texture->getFileName(),
                                                       Orvane::SharedPtr<Orvane::Callback>(),
                                                       Orvane::FileManager::PP_TryPlatformTags, false);
    return;
  }
}

void Screen_MainMenu::_loadBrellow(void* params) {
  loadActor(params, A_Brellow);
}

void Screen_MainMenu::_loadGrimbo(void* params) {
  loadActor(params, A_Grimbo);
}

void Screen_MainMenu::_loadAchievementsFromDB(void* params) {
  Orvane::Logger::printf(kScreenMainMenuFirstLoadTag, Orvane::Logger::DEBUG, "Loading Achievements\n");
  Orvane::AchievementManager* achievements = Orvane::AchievementManager::getInstancePtr();
  // Set first, so that the path is in place when the table is read.
  achievements->mTextureBasePath = kAchievementImages;
  achievements->loadAchievements(ZC::GAME_DB_ID, kAchievementsTable);
  finishAtOnce(params);
}

void Screen_MainMenu::_loadAchievements(void* params) {
  NotificationSingleton::getInstancePtr()->installOverlay();
  finishAtOnce(params);
}

void Screen_MainMenu::_loadFonts(void* params) {
  GameSettings::reloadGameFonts();
  finishAtOnce(params);
}

void Screen_MainMenu::_loadFluidTextures(void* params) {
  GameSettings::loadFluidTextures();
  Orvane::CurveManager::getManager()->loadCurveCollection(kGelriderCurves,
                                                          Orvane::SharedPtr<Orvane::Callback>());
  finishAtOnce(params);
}

// Applies the stored language during a first load only. A missing row, a value of -1 or a text
// that names no known language leaves the current one, and an unchanged language sends no message.
void Screen_MainMenu::_onDatabaseUpdateDone() {
  if (!mIsFirstLoad) return;
  int value = 0;
  std::string text;
  if (!playerDataEvent("PreferredLanguage", value, &text) || value == -1) return;
  Orvane::Language language = Orvane::TextManager::mCurrentLanguage;
  if (!Orvane::TextManager::stringToLanguage(text, language)) return;
  if (language == Orvane::TextManager::mCurrentLanguage) return;
  Orvane::TextManager::mCurrentLanguage = language;
  _send(MSG_LANGUAGE_CHANGED);
}

}  // namespace Zelvo
