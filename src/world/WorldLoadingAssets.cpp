/*
 * Fetches the textures, curves and portal emitter a level draws with, and lists its star seeds as
 * powerups. World::loadLevelPart2 drives it: the material buffers and effect sets come first, then
 * the textures and curves, then the emitter for one storyline, and last the loading check and the
 * powerups. Each texture list is filled by a short-lived TextureListLoader, which empties the list
 * and then appends in a fixed sequence. That sequence matters because the effect textures are
 * picked by their index in the list.
 */
#include <cmath>
#include <cstdio>

#include "Animation/CurveManager.h"
#include "settings/GameSettings.h"
#include "Graphics/Sprite.h"
#include "Graphics/Textures/TextureManager.h"
#include "world/objects/InteractiveObject.h"
#include "Utilities/ScreenCoord.h"
#include "world/World.h"

namespace Zelvo {

namespace {

// A numbered run "<stem><n>.png" for n = first..last; a single file when last is 0.
struct TextureRun {
  // The whole path with its extension when last is 0, otherwise only the part before the number.
  const char* stem;
  int first;
  // Inclusive. As 0 marks a single file, a numbered run cannot end at 0.
  int last;
};

// addRuns recognises the spray run by comparing this pointer, not the text, so the table has to
// name the constant; an equal literal written there might not be swapped for the sludge stem.
const char* const kSprayStem = "/Zelvo/Textures/part_spray_";
const char* const kSludgeSprayStem = "/Zelvo/Textures/part_spray_sludge_";

// Indices 0..104 in order; the spray run (37-46) follows the storyline. The last runs supply the
// coal smoke (105, 106), the emitter drops (107-109) and the icicle effects (110-112), which the
// step draws from the same list.
const TextureRun kEffectTextures[] = {
    {"/Zelvo/Textures/part_dig_", 1, 13},
    {"/Zelvo/Textures/part_rock_", 1, 10},
    {"/Zelvo/Textures/part_pipe_", 1, 9},
    {"/Zelvo/Textures/part_exit.png", 0, 0},
    {"/Zelvo/Textures/part_explode_", 1, 3},
    {"/Zelvo/Textures/part_smoke_white.png", 0, 0},
    {kSprayStem, 1, 10},
    {"/Zelvo/Textures/gnome_hud_skull_2.png", 0, 0},
    {"/Zelvo/Textures/part_sludge_gnome_dead.png", 0, 0},
    {"/Zelvo/Textures/part_gnome_dead_circle.png", 0, 0},
    {"/Zelvo/Textures/part_gnome_dead_spiral.png", 0, 0},
    {"/Zelvo/Textures/obj_pulse.png", 0, 0},
    {"/Zelvo/Textures/part_smoke.png", 0, 0},
    {"/Zelvo/Textures/part_smoke_2.png", 0, 0},
    {"/Zelvo/Textures/part_frost_", 1, 5},
    {"/Zelvo/Textures/part_ice_shard_", 1, 2},
    {"/Zelvo/Textures/part_frost_2.png", 0, 0},
    {"/Zelvo/Textures/part_cold_bubble_2.png", 0, 0},
    {"/Zelvo/Textures/part_smoke_white.png", 0, 0},
    {"/Zelvo/Textures/part_hot_bubble_2.png", 0, 0},
    {"/Zelvo/Textures/part_smoke_2.png", 0, 0},
    {"/Zelvo/Textures/part_cold_bubble_2.png", 0, 0},
    {"/Zelvo/Textures/part_smoke_2.png", 0, 0},
    {"/Zelvo/Textures/part_hot_bubble_2.png", 0, 0},
    {"/Zelvo/Textures/part_sparkle_", 1, 3},
    {"/Zelvo/Textures/part_steam_", 1, 4},
    {"/Zelvo/Textures/bell_lightRing.png", 0, 0},
    {"/Zelvo/Textures/bell_lightStar.png", 0, 0},
    {"/Zelvo/Textures/part_Grow_light_", 1, 5},
    {"/Zelvo/Textures/part_black2red_", 1, 3},
    {"/Zelvo/Textures/part_cold_bubble_", 1, 5},
    {"/Zelvo/Textures/part_purple2black_", 1, 3},
    {"/Zelvo/Textures/leaf_0", 1, 3},
    {"/Zelvo/Textures/part_blue2purple_", 1, 3},
    {"/Zelvo/Textures/fall_leaf_", 1, 5},
    {"/Zelvo/Textures/part_coal_smoke_", 1, 2},
    {"/Zelvo/Textures/part_drop_", 1, 3},
    {"/Zelvo/Textures/part_icicle_drop_big.png", 0, 0},
    {"/Zelvo/Textures/part_icicle_drop.png", 0, 0},
    {"/Zelvo/Textures/part_icicle_glint.png", 0, 0},
};

// Fills a texture list in name order. Every level asks for some hundred and thirty names, so
// they are put together in one buffer rather than as strings of their own.
class TextureListLoader {
public:
  // Keeps a reference to the list, so a loader must not outlive it; the callers use a temporary
  // that is gone at the end of the statement.
  explicit TextureListLoader(std::vector<Orvane::SharedPtr<Orvane::Texture> >& list)
      : mList(list), mTextures(Orvane::TextureManager::getManager()) {
    // Emptied first, so loading another level replaces the textures instead of shifting every
    // index by appending.
    mList.clear();
  }

  void add(const char* name) {
    mName.assign(name);
    _take();
  }

  // "<stem><n>.png" for n = first, first + step, .. last; below 10 with a leading 0 if asked.
  void addNumbered(const char* stem, int first, int last, int step, bool twoDigits) {
    // step must be positive. The test keeps an empty range out of the size_t conversion: first 5
    // and last 1 would give -3, which turns into a huge reserve request.
    if (first <= last) mList.reserve(mList.size() + size_t((last - first) / step + 1));
    for (int n = first; n <= last; n += step) {
      mName.assign(stem);
      if (twoDigits && n < 10) mName += '0';
      // The longest 32-bit int has 11 characters; with ".png" and the terminator that is exactly
      // 16.
      char digits[16];
      std::snprintf(digits, sizeof(digits), "%d.png", n);
      mName += digits;
      _take();
    }
  }

  void addRuns(const TextureRun* runs, size_t count, bool sludge) {
    // A first pass counts the names so that the list grows once: the effect table comes to 113,
    // and the reserve calls in addNumbered then find enough room.
    size_t names = 0;
    for (size_t r = 0; r < count; ++r)
      names += runs[r].last == 0 ? 1 : size_t(runs[r].last - runs[r].first + 1);
    mList.reserve(mList.size() + names);
    for (size_t r = 0; r < count; ++r) {
      const TextureRun& run = runs[r];
      if (run.last == 0)
        add(run.stem);
      else
        addNumbered(sludge && run.stem == kSprayStem ? kSludgeSprayStem : run.stem, run.first, run.last, 1,
                    false);
    }
  }

private:
  // Appends whatever the manager returns for mName without testing it, so each name takes up one
  // place and later indices stay put.
  void _take() {
    mList.push_back(mTextures->getTexture(mName, Orvane::SharedPtr<Orvane::Callback>(),
                                          Orvane::FileManager::PP_TryPlatformTags, false));
  }

  std::vector<Orvane::SharedPtr<Orvane::Texture> >& mList;
  Orvane::TextureManager* mTextures;
  std::string mName;
};

}  // namespace

// Can run again for a further level: the steps shown here free or clear what they filled before.
// _initPowerups reads mObjects, so the level's objects must exist by then.
void World::loadLevelPart2() {
  _initializeMaterialVBOs();
  _initDiggingAndEffectSets();
  _loadEffectTextures();
  Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
  const Orvane::SharedPtr<Orvane::Callback> none;
  mPortalBackTexture = textures->getTexture("/Textures/portal_back_v3_01.png", none,
                                            Orvane::FileManager::PP_TryPlatformTags, false);
  mPortalFrontTexture = textures->getTexture("/Textures/portal_front_v3_01.png", none,
                                             Orvane::FileManager::PP_TryPlatformTags, false);
  TextureListLoader(mLeafTextures).addNumbered("/Zelvo/Textures/leaf_", 1, 3, 1, true);
  TextureListLoader(mBurntWoodTextures).addNumbered("/Zelvo/Textures/wood_black_", 1, 6, 1, true);
  // Even numbers only: 02, 04 and so on to 14, which makes seven frames. _addAlgaeDot falls back
  // to the same seven when it picks a frame before this list is filled.
  TextureListLoader(mFireTextures).addNumbered("/Zelvo/Textures/fire_ani_", 2, 14, 2, true);
  TextureListLoader(mFireColorTextures).add("/Zelvo/Textures/fire_color_test.png");
  _loadCurves();
  mRibbonTexture = textures->getTexture("/Zelvo/Textures/particle_wind_ribbon_4.webp", none,
                                        Orvane::FileManager::PP_TryPlatformTags, false);
  if (GameSettings::currentStoryline == ZC::SL_VROON) _createPortalEmitter();
  _levelDoneLoadingCheck();
  _initPowerups();
}

void World::_loadEffectTextures() {
  // Both spray sets have ten pictures, so they fill the same indices and code that draws from the
  // list need not know the storyline.
  const bool sludge = GameSettings::currentStoryline == ZC::SL_VROON;
  TextureListLoader(mEffectTextures)
      .addRuns(kEffectTextures, sizeof(kEffectTextures) / sizeof(kEffectTextures[0]), sludge);
}

void World::_loadCurves() {
  Orvane::CurveManager* curves = Orvane::CurveManager::getManager();
  curves->getCurve(&mBounceCurve, "/Zelvo/Curves/zero_to_one_with_bounce.xml",
                   Orvane::SharedPtr<Orvane::Callback>());
  // Made once and reused by later loads. It carries a plain pointer to this World, so it must not
  // be called after the World is gone.
  if (!mRockingCurveReceiver)
    mRockingCurveReceiver = Orvane::SharedPtr<Orvane::MemberCallback<World> >(
        new Orvane::MemberCallback<World>(this, &World::_gotRockingCurve));
  curves->getCurve(&mRockingCurve, "/Zelvo/Curves/rocking_curve.xml",
                   Orvane::static_pointer_cast<Orvane::Callback>(mRockingCurveReceiver));
}

// Set on arrival: until then the member holds the shared placeholder, which must stay as it is.
void World::_gotRockingCurve(void* data) {
  const auto* got = static_cast<Orvane::CurveManager::CurveLoadedCallbackParameters*>(data);
  if (got->curve && got->curve != Orvane::CurveManager::getManager()->getPlaceholder())
    got->curve->setPostLoop(Orvane::CLT_Cycle);
}

void World::_createPortalEmitter() {
  // Frees the emitter of an earlier load; deleting a null pointer does nothing, but the member
  // must be null or valid on the first call.
  delete mPortalEmitter;
  mPortalEmitter = new Orvane::ParticleEmitter(0);
  mPortalEmitter->loadFromXML("/Zelvo/Emitters/VroonPortal.emitter", Orvane::SharedPtr<Orvane::Callback>());
  const Orvane::Vector2& screen = Orvane::ScreenCoord::sScreenSize;
  const Orvane::Vector2& design = Orvane::ScreenCoord::sDesignRes;
  const float designLength = std::sqrt(design.x * design.x + design.y * design.y);
  // One factor for both axes, the ratio of the screen diagonals, so the effect keeps its
  // proportions. A design size of 300 x 400 on a 600 x 800 screen gives 1000 / 500 = 2; a design
  // size of zero gives 1 instead of a division by zero.
  const float k =
      designLength > 0 ? std::sqrt(screen.x * screen.x + screen.y * screen.y) / designLength : 1.0f;
  mPortalEmitter->setLocalScale(Orvane::Vector2(k, k));
  // Without a door sprite the emitter is still made, only no animation events are received.
  if (Orvane::Sprite* door = getPortalDoorSprite()) {
    mPortalDoorReceiver = Orvane::SharedPtr<Orvane::MemberCallback<World> >(
        new Orvane::MemberCallback<World>(this, &World::_portalDoorAnimCallback));
    door->setEventCallback(Orvane::static_pointer_cast<Orvane::Callback>(mPortalDoorReceiver));
  }
}

void World::_initPowerups() {
  mPowerups.clear();
  // Entries are made only for the objects present now; one added to mObjects later gets none from
  // here.
  for (InteractiveObject* object : mObjects)
    if (object->mType == IOT_StarSeed)
      mPowerups.push_back({object, 0.2f, -1.0f, false, 0, false, nullptr, false});
}

}  // namespace Zelvo
