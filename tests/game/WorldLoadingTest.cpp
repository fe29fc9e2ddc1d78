// Level loading: the meta file, object creation, names, places, the pending-load count, failed
// objects, parents, region velocities, the second half of loading and the analytics report.
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "world/objects/FluidConverter.h"
#include "world/objects/InteractiveObject.h"
#include "world/objects/Spout.h"
#include "LoadDump.h"
#include "ScreenManagement/MessageReceiver.h"
#include "WorldLevelFixture.h"

namespace ZelvoTest {

namespace {

const char* const kImage = "/TestLevels/blank64.png";
const char* const kMeta = "/TestLevels/blank64.xml";
const char* const kBlock = "/Zelvo/Objects/block.hs";

// Attributes go straight behind the tag name, so callers pass them with a leading space, as in "
// name=\"a\""; an empty string gives a plain <Object>. None of these helpers escapes its input, so
// names and values must not hold quotes or angle brackets.
std::string object(const std::string& attributes, const std::string& children) {
  return "<Object" + attributes + ">" + children + "</Object>";
}

std::string props(const std::string& inner) {
  return "<Properties>" + inner + "</Properties>";
}

std::string prop(const std::string& name, const std::string& value) {
  return "<Property name=\"" + name + "\" value=\"" + value + "\"/>";
}

// The root has to be <Objects>: a file with the same content under <Level> makes no objects, as a
// case of MetaFilesMakeTheirObjects shows.
std::string meta(const std::string& body) {
  return "<?xml version=\"1.0\"?><Objects>" + body + "</Objects>";
}

class CountCalls : public Orvane::Callback {
public:
  void invoke(void*) override { ++mCalls; }
  int mCalls = 0;
};

// Constructing a recorder is all a test does to receive messages, so it must exist before the load
// whose events it is to see. The property lists are copied, so they can be read after the message
// is gone.
class AnalyticsRecorder : public Orvane::MessageReceiver {
public:
  AnalyticsRecorder() : MessageReceiver(16) {}
  bool messageRx(const Orvane::Message& message) override {
    if (message.mId == Zelvo::MSG_ANALYTICS_EVENT) mEvents.push_back(message.mProperties);
    return false;
  }
  std::vector<Orvane::PropertyList> mEvents;
};

}  // namespace

class WorldLoadingTest : public WorldLevelTest {
protected:
  // The storyline is a static that outlives a test, and one test here changes it, so it is set for
  // each. The image is listed by hand because load() below calls loadLevel directly and not
  // loadPath, which would list it for TearDown.
  void SetUp() override {
    WorldLevelTest::SetUp();
    Zelvo::GameSettings::currentStoryline = ZC::SL_ZELVO;
    mFiles->mFiles[kImage] = fixtureBytes("blank64");
    mImages.push_back(kImage);
  }

  // Loads blank64 with the given meta text (none when empty: the meta file is missing).
  Zelvo::World& load(const std::string& metaText, bool noCollectibles = false) {
    // An empty text writes nothing, so a meta file served earlier in the same test stays in place.
    // A test that wants the file missing after another load has to erase kMeta first.
    if (!metaText.empty()) mFiles->mFiles[kMeta] = metaText;
    build();
    // Set between build() and loadLevel, because the flag decides which objects the load makes.
    mWorld->mNoCollectibles = noCollectibles;
    // The SharedPtr handed to loadLevel owns the counter, and mCount is only a bare pointer to it.
    // Read it before the next load, which puts a new counter in its place.
    mCount = new CountCalls();
    mWorld->loadLevel(kImage, kMeta, Orvane::SharedPtr<Orvane::Callback>(mCount));
    return *mWorld;
  }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    // The names come in the order of mObjects, which follows the file; objects that failed to load
    // are no longer among them.
    for (Zelvo::InteractiveObject* o : mWorld->mObjects) out.push_back(o->getName());
    return out;
  }

  CountCalls* mCount = nullptr;
};

// An unnamed object takes its place among the objects made, counted from 0, as its name. After
// "0", "a" and "b" the fourth is therefore "3", while a skipped collectible uses up no number and
// the object behind it is still "0".
TEST_F(WorldLoadingTest, MetaFilesMakeTheirObjects) {
  const std::string block = prop("Filename", kBlock);
  struct Case {
    const char* what;
    std::string text;
    bool noCollectibles;
    std::vector<std::string> names;
    std::vector<int> types;
  };
  // The type numbers tell which kind a keyword made: 1 is a plain object, and also what the
  // unknown keyword "bucket" gives. Keywords match without regard to case, as "GRATE",
  // "BloatleVacuum" and "portalspout" show.
  const Case cases[] = {
      {"unnamed objects are numbered",
       meta(object("", props(block)) + object(" name=\"a\"", props(block)) +
            object(" name=\"b\"", props(block)) + object("", props(block))),
       false,
       {"0", "a", "b", "3"},
       {1, 1, 1, 1}},
      {"duplicate names are kept",
       meta(object(" name=\"x\"", props(block)) + object(" name=\"x\"", props(block))),
       false,
       {"x", "x"},
       {1, 1}},
      {"keywords in any case make their kind, unknown ones plain objects",
       meta(object(" name=\"g\"", props(block + prop("Type", "GRATE"))) +
            object(" name=\"k\"", props(block + prop("Type", "bucket"))) +
            object(" name=\"v\"", props(block + prop("Type", "BloatleVacuum")))),
       false,
       {"g", "k", "v"},
       {20, 1, 22}},
      {"spouts of both keywords carry one code; converters their own",
       meta(object(" name=\"s\"", props(block + prop("Type", "Spout"))) +
            object(" name=\"p\"", props(block + prop("Type", "portalspout"))) +
            object(" name=\"f\"", props(block + prop("Type", "FluidConverter")))),
       false,
       {"s", "p", "f"},
       {11, 11, 7}},
      {"a collectible is skipped without collectibles",
       meta(object(" name=\"c\"", props(block + prop("Type", "Collectible"))) + object("", props(block))),
       true,
       {"0"},
       {1}},
      {"another root is no object list",
       "<?xml version=\"1.0\"?><Level>" + object("", props(block)) + "</Level>",
       false,
       {},
       {}},
      {"not XML", "Objects <Object>", false, {}, {}},
      {"missing", "", false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // load() leaves the served file alone when the text is empty, so without this the "missing"
    // case would read the meta file of the case before it.
    mFiles->mFiles.erase(kMeta);
    Zelvo::World& world = load(c.text, c.noCollectibles);
    EXPECT_EQ(names(), c.names);
    std::vector<int> types;
    for (Zelvo::InteractiveObject* o : world.mObjects) types.push_back(o->mType);
    EXPECT_EQ(types, c.types);
    // These checks hold for the broken, missing and foreign files too: a level without objects
    // still finishes, with no load pending and exactly one call back.
    EXPECT_EQ(world.mPendingLoads, 0);
    EXPECT_EQ(mCount->mCalls, 1);
    EXPECT_TRUE(world.mLevelLoaded);
  }
}

// The limit itself is allowed: 1024 * 1024 = 1048576 bytes load, one byte more does not.
TEST_F(WorldLoadingTest, MetaFilesOverOneMegabyteAreRefused) {
  const size_t limit = 1024 * 1024;
  const std::string body = meta(object(" name=\"kept\"", props(prop("Filename", kBlock))));
  for (size_t size : {limit, limit + 1}) {
    SCOPED_TRACE(size);
    // A comment pads the same object list to the size under test.
    const std::string padded = body + "<!--" + std::string(size - body.size() - 7, ' ') + "-->";
    // The 7 taken off above is the length of the comment's own marks, 4 for its start and 3 for
    // its end. This check guards that sum, as a padding off by one would test the wrong side of
    // the limit.
    ASSERT_EQ(padded.size(), size);
    Zelvo::World& world = load(padded);
    // A refused file leaves a level without objects, not a failed load, so the callback still
    // comes once.
    EXPECT_EQ(names(), size > limit ? std::vector<std::string>{} : std::vector<std::string>{"kept"});
    EXPECT_EQ(mCount->mCalls, 1);
    EXPECT_EQ(world.mPendingLoads, 0);
  }
}

// The cut drops the last 13 of the 60 characters. Names that differ only after their 47th
// character thus become the same name.
TEST_F(WorldLoadingTest, LongNamesAreCutTo47Characters) {
  const std::string longName(60, 'n');
  load(meta(object(" name=\"" + longName + "\"", props(prop("Filename", kBlock)))));
  ASSERT_EQ(names().size(), 1u);
  EXPECT_EQ(names()[0], std::string(47, 'n'));
}

TEST_F(WorldLoadingTest, PlacesObjectsByEitherLocationTheLaterWinning) {
  // Angles are written in degrees and kept in radians, so 90 is read back as 1.5707963.
  const std::string file = props(prop("Filename", kBlock) + prop("Angle", "90"));
  Zelvo::World& world = load(meta(
      object(" name=\"grid\"", "<GridLocation value=\"2,3\"/>" + file) +
      object(" name=\"both\"", "<GridLocation value=\"2,3\"/><AbsoluteLocation value=\"1.5 -2\"/>" + file) +
      object(" name=\"bad\"", "<AbsoluteLocation value=\"nan inf\"/>" +
                                  props(prop("Filename", kBlock) + prop("Angle", "inf")))));
  ASSERT_EQ(world.mObjects.size(), 3u);
  // A grid location puts the object on the centre of its cell, so the expected point is asked of
  // the grid itself.
  const Orvane::Vector2 cell = world.mGrid->getCellPos(Zelvo::GridCell(2, 3));
  EXPECT_FLOAT_EQ(world.mObjects[0]->getWorldPosition().x, cell.x);
  EXPECT_FLOAT_EQ(world.mObjects[0]->getWorldPosition().y, cell.y);
  EXPECT_NEAR(world.mObjects[0]->getLocalAngle(), 1.5707963f, 1e-5);
  // The absolute location stands second in the file and replaces the cell's centre. It is two
  // numbers split by a space, where the grid location has a comma.
  EXPECT_FLOAT_EQ(world.mObjects[1]->getWorldPosition().x, 1.5f);
  EXPECT_FLOAT_EQ(world.mObjects[1]->getWorldPosition().y, -2.0f);
  // Numbers that are not finite are not taken over: location and angle keep 0 instead of passing a
  // NaN or an infinity on to the transform.
  EXPECT_FLOAT_EQ(world.mObjects[2]->getWorldPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(world.mObjects[2]->getWorldPosition().y, 0.0f);
  EXPECT_FLOAT_EQ(world.mObjects[2]->getLocalAngle(), 0.0f);
}

TEST_F(WorldLoadingTest, StarFilesSwapPerTokenPair) {
  const std::string star = "/Zelvo/Objects/star.hs", steam = "/Zelvo/Objects/star_steam.hs";
  struct Case {
    bool steamGnomes, flipped;
    std::string from, to;
  };
  // The steam flag turns a plain star into a steam star, and the flipped flag then swaps the two
  // kinds. With both set a star goes to steam and back to star, while a steam star stays steam and
  // is swapped to star. Files that are not stars, such as the block, keep their name.
  const Case cases[] = {
      {false, false, star, star},  {true, false, star, steam},   {false, true, star, steam},
      {false, true, steam, star},  {true, true, star, star},     {true, true, steam, star},
      {true, false, steam, steam}, {true, true, kBlock, kBlock},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from + (c.steamGnomes ? " steam" : "") + (c.flipped ? " flipped" : ""));
    mFiles->mFiles[kMeta] = meta(object("", props(prop("Filename", c.from))));
    build();
    // The flags are set directly on the built world, before the load, as file names are chosen
    // while the objects are made.
    mWorld->mSteamGnomes = c.steamGnomes;
    mWorld->mFlippedGnomes = c.flipped;
    mWorld->loadLevel(kImage, kMeta, Orvane::SharedPtr<Orvane::Callback>());
    // The stars have no definition here: the file name shows in the removed list.
    ASSERT_EQ(mWorld->mRemovedObjects.size() + mWorld->mObjects.size(), 1u);
    // A removed object leaves a pair whose second part is the file name, so the name after the
    // swap can be read whether or not the file was found.
    const std::string file =
        mWorld->mObjects.empty() ? mWorld->mRemovedObjects[0].second : mWorld->mObjects[0]->mFileName;
    EXPECT_EQ(file, c.to);
  }
}

TEST_F(WorldLoadingTest, ObjectsThatAllFailStillCallBackOnce) {
  // The three fail for different reasons: no such file, a path that climbs with "..", and a path
  // outside the game's folders. All three must be counted off in the same way.
  const std::string body = meta(object(" name=\"a\"", props(prop("Filename", "/Zelvo/Objects/none.hs"))) +
                                object(" name=\"b\"", props(prop("Filename", "/Zelvo/Objects/../x.hs"))) +
                                object(" name=\"c\"", props(prop("Filename", "/etc/passwd"))));
  // With deferred files the answers arrive only in answerPending(), after loadLevel has returned.
  // A count that reached zero too early, or a call back for each failure, would show as a number
  // other than 1.
  for (bool deferred : {false, true}) {
    SCOPED_TRACE(deferred ? "deferred" : "synchronous");
    useFiles(deferred);
    // Served again because the image that SetUp stored is not counted on once useFiles has been
    // called.
    mFiles->mFiles[kImage] = fixtureBytes("blank64");
    Zelvo::World& world = load(body);
    // One round of answers can bring new requests, as the objects are known only once the meta
    // file is read, so the loop goes on until none are left. The limit of 10 keeps a load that
    // never settles from hanging the test.
    for (int i = 0; i < 10 && mFiles->pendingCount() > 0; ++i) mFiles->answerPending();
    EXPECT_TRUE(world.mObjects.empty());
    EXPECT_EQ(world.mRemovedObjects.size(), 3u);
    EXPECT_EQ(mCount->mCalls, 1);
    EXPECT_EQ(world.mPendingLoads, 0);
    // Freed where nothing uses them any more; a second call finds nothing to free.
    world._deleteFailedObjects();
    world._deleteFailedObjects();
  }
}

TEST_F(WorldLoadingTest, AFailedObjectLeavesTheOthersAndTheirParents) {
  Zelvo::World& world = load(
      meta(object(" name=\"p\"", props(prop("Filename", kBlock))) +
           object(" name=\"gone\"", props(prop("Filename", "/Zelvo/Objects/none.hs") + prop("Parent", "p"))) +
           object(" name=\"q\"", props(prop("Filename", kBlock)))));
  EXPECT_EQ(names(), (std::vector<std::string>{"p", "q"}));
  // A parent holds its children twice, in mChildren and in the node tree walked below. A failed
  // child must be gone from both, or the parent would still point to an object that gets freed.
  EXPECT_TRUE(world.mObjects[0]->mChildren.empty());
  for (Orvane::PCSNode* n = world.mObjects[0]->getFirstChild(); n; n = n->getNextSibling())
    EXPECT_STRNE(n->getName(), "gone");
  EXPECT_EQ(mCount->mCalls, 1);
}

// A child is written in world coordinates and must stay there when it is hung on its parent, so
// its local transform is worked out from the parent's. The last four objects cover links that
// cannot be made as written.
TEST_F(WorldLoadingTest, ParentsKeepTheChildsWorldTransform) {
  Zelvo::World& world =
      load(meta(object(" name=\"parent\"", "<AbsoluteLocation value=\"2 1\"/>" +
                                               props(prop("Filename", kBlock) + prop("Angle", "90"))) +
                object(" name=\"child\"",
                       "<AbsoluteLocation value=\"2 4\"/>" +
                           props(prop("Filename", kBlock) + prop("Angle", "30") + prop("Parent", "parent"))) +
                object(" name=\"self\"", props(prop("Filename", kBlock) + prop("Parent", "self"))) +
                object(" name=\"a\"", props(prop("Filename", kBlock) + prop("Parent", "b"))) +
                object(" name=\"b\"", props(prop("Filename", kBlock) + prop("Parent", "a"))) +
                object(" name=\"orphan\"", props(prop("Filename", kBlock) + prop("Parent", "nobody")))));
  ASSERT_EQ(world.mObjects.size(), 6u);
  Zelvo::InteractiveObject* parent = world.mObjects[0];
  Zelvo::InteractiveObject* child = world.mObjects[1];
  ASSERT_EQ(child->getParent(), parent);
  EXPECT_EQ(parent->getFirstChild(), child);
  EXPECT_NEAR(child->getWorldPosition().x, 2.0f, 1e-4);
  EXPECT_NEAR(child->getWorldPosition().y, 4.0f, 1e-4);
  // The child keeps its own 30 degrees and does not add the parent's 90, which leaves a local
  // angle of -60.
  EXPECT_NEAR(child->getWorldAngle(), 30 * 0.017453292f, 1e-4);
  // Both objects have a scale of kCellSize; without dividing the parent's out, the child would
  // shrink to its square.
  EXPECT_NEAR(child->getWorldScale().x, kCellSize, 1e-5);
  // (0, 3) from the parent, turned back by its quarter turn and divided by its scale.
  EXPECT_NEAR(child->getLocalPosition().x, 3.0f / kCellSize, 1e-4);
  // Turning (0, 3) back by 90 degrees gives (3, 0), so nothing is left on y.
  EXPECT_NEAR(child->getLocalPosition().y, 0.0f, 1e-4);
  EXPECT_EQ(world.mObjects[2]->getParent(), nullptr);
  // Parents are linked in file order: a is hung on b first, and b on a would then close a ring, so
  // b stays without a parent. An object that names itself or an unknown name has none either.
  EXPECT_EQ(world.mObjects[3]->getParent(), world.mObjects[4]);
  EXPECT_EQ(world.mObjects[4]->getParent(), nullptr);
  EXPECT_EQ(world.mObjects[5]->getParent(), nullptr);
}

TEST_F(WorldLoadingTest, RegionsStartTheirFluidMoving) {
  // Water painted straight into the fluids before the meta file is read would need an image;
  // instead the region covers particles added by the test between grid and meta file.
  mFiles->mFiles[kMeta] =
      meta("<Region tlCell=\"0,0\" brCell=\"9,9\">" + props(prop("InitialVelocity", "6 -3")) + "</Region>" +
           "<Region tlCell=\"0,0\" brCell=\"9,9\">" +
           props(prop("FluidType", "oil") + prop("InitialVelocity", "nan 1")) + "</Region>");
  // The first load has no particles in it. It builds the grid and the fluids, and the test then
  // adds particles and reads the meta file a second time.
  build();
  mWorld->loadLevel(kImage, kMeta, Orvane::SharedPtr<Orvane::Callback>());
  Zelvo::World& world = *mWorld;
  // Cell (4, 4) lies between the region's corners (0, 0) and (9, 9), cell (20, 20) outside them.
  const Orvane::Vector2 inside = world.mGrid->getCellPos(Zelvo::GridCell(4, 4));
  const Orvane::Vector2 outside = world.mGrid->getCellPos(Zelvo::GridCell(20, 20));
  const int a = world.mFluids->addParticle(ZC::FT_WATER, 1, inside, 0);
  const int b = world.mFluids->addParticle(ZC::FT_WATER, 1, outside, 0);
  const int c = world.mFluids->addParticle(ZC::FT_OIL, 1, inside, 0);
  ASSERT_GE(a, 0);
  // Emptied because loadLevelMetaFile adds the regions again; without this the list would hold
  // four.
  world.mRegions.clear();
  world.loadLevelMetaFile();
  ASSERT_EQ(world.mRegions.size(), 2u);
  Orvane::FluidParticleSet* water = world.mFluids->getParticlesForFluid(ZC::FT_WATER);
  const Orvane::FluidParticle& pa = water->mParticles[size_t(a)];
  // A particle's speed is the way from its previous position to its present one in a step of 1/60,
  // so the region sets it moving by shifting the previous one back: 6 / 60 = 0.1 in x, and -3 / 60
  // = -0.05 in y, taken off as + 0.05.
  EXPECT_NEAR(pa.mPreviousPosition.x, inside.x - 6.0f / 60, 1e-5);
  EXPECT_NEAR(pa.mPreviousPosition.y, inside.y + 3.0f / 60, 1e-5);
  EXPECT_EQ(water->mParticles[size_t(b)].mPreviousPosition.x, outside.x);
  const Orvane::FluidParticle& pc = world.mFluids->getParticlesForFluid(ZC::FT_OIL)->mParticles[size_t(c)];
  // The oil stays at rest for two reasons: the first region names no fluid and so covers only
  // water, and the oil region's speed holds a NaN and is dropped whole.
  EXPECT_EQ(pc.mPreviousPosition.x, inside.x);
}

// The value "2" makes no bonus level, so the test is for 1 and not for anything but zero. The
// properties stand directly under the root, outside any object, and other keys such as LevelTag
// are kept beside it.
TEST_F(WorldLoadingTest, BonusLevelIsExactlyOne) {
  for (const char* value : {"1", "2", "0"}) {
    SCOPED_TRACE(value);
    Zelvo::World& world = load(meta(props(prop("BonusLevel", value) + prop("LevelTag", "cave"))));
    EXPECT_EQ(world.mIsBonusLevel, std::string(value) == "1");
    ASSERT_NE(world.mLevelProperties.getValueForKey("LevelTag"), nullptr);
  }
}

TEST_F(WorldLoadingTest, EffectTexturesFollowTheStoryline) {
  struct Case {
    int storyline;
    int index;
    const char* name;
  };
  // Each group of files fills a fixed run of indexes while its file names count from 1: index 12
  // is part_dig_13, and the spray run that starts at 37 reaches number 10 at 46. The other
  // storyline swaps files within the run and moves no index, so effects can use the same numbers
  // in both.
  const Case cases[] = {
      {ZC::SL_ZELVO, 0, "/Zelvo/Textures/part_dig_1.png"},
      {ZC::SL_ZELVO, 12, "/Zelvo/Textures/part_dig_13.png"},
      {ZC::SL_ZELVO, 37, "/Zelvo/Textures/part_spray_1.png"},
      {ZC::SL_VROON, 37, "/Zelvo/Textures/part_spray_sludge_1.png"},
      {ZC::SL_VROON, 46, "/Zelvo/Textures/part_spray_sludge_10.png"},
      {ZC::SL_ZELVO, 61, "/Zelvo/Textures/part_frost_2.png"},
      {ZC::SL_ZELVO, 104, "/Zelvo/Textures/fall_leaf_5.png"},
      {ZC::SL_ZELVO, 105, "/Zelvo/Textures/part_coal_smoke_1.png"},
      {ZC::SL_ZELVO, 107, "/Zelvo/Textures/part_drop_1.png"},
      {ZC::SL_ZELVO, 112, "/Zelvo/Textures/part_icicle_glint.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Zelvo::GameSettings::currentStoryline = c.storyline;
    Zelvo::World& world = load(meta(""));
    // Index 112, the last in the table of cases, is also the last of the 113 textures.
    ASSERT_EQ(world.mEffectTextures.size(), 113u);
    ASSERT_TRUE(world.mEffectTextures[size_t(c.index)]);
    EXPECT_EQ(world.mEffectTextures[size_t(c.index)]->getFileName(), c.name);
    // A texture that fails to load may still be a valid pointer, to the shared error texture, so
    // the check for null above is not enough.
    EXPECT_NE(world.mEffectTextures[size_t(c.index)],
              Orvane::TextureManager::getManager()->getErrorTexture());
    EXPECT_EQ(world.mPortalEmitter != nullptr, c.storyline == ZC::SL_VROON);
  }
  // The checks below look at the world of the last case, which was loaded under this storyline.
  Zelvo::GameSettings::currentStoryline = ZC::SL_ZELVO;
  EXPECT_EQ(mWorld->mFireTextures.size(), 7u);
  // The fire frames start with file 02, so here the number in the name is not the index plus 1.
  EXPECT_EQ(mWorld->mFireTextures[0]->getFileName(), "/Zelvo/Textures/fire_ani_02.png");
  EXPECT_EQ(mWorld->mBurntWoodTextures.size(), 6u);
  ASSERT_TRUE(mWorld->mRockingCurve);
  EXPECT_EQ(mWorld->mRockingCurve->getPostLoop(), Orvane::CLT_Cycle);
  EXPECT_NE(mWorld->mPortalBackTexture, Orvane::TextureManager::getManager()->getErrorTexture());
}

TEST_F(WorldLoadingTest, OnlyTheShortFormReportsTheStart) {
  AnalyticsRecorder recorder;
  Zelvo::GameSettings::currentLevelPackIndex = 2;
  Zelvo::GameSettings::currentLevelIndex = 4;
  // This goes through the form with a meta path, which must send no report.
  load(meta(""));
  EXPECT_TRUE(recorder.mEvents.empty());
  build();
  mWorld->loadLevel(kImage, Orvane::SharedPtr<Orvane::Callback>());
  ASSERT_EQ(recorder.mEvents.size(), 1u);
  const Orvane::PropertyList& event = recorder.mEvents[0];
  EXPECT_EQ(event.getValueForKey("method")->asString(), "game_action");
  // Both indexes count from 0 and are reported from 1: pack 2 becomes "3", sent as text, and level
  // 4 becomes 5, sent as a number.
  EXPECT_EQ(event.getValueForKey("context")->asString(), "3");
  EXPECT_EQ(event.getValueForKey("action")->asString(), "game_start");
  EXPECT_EQ(event.getValueForKey("level")->asInt(), 5);
}

TEST_F(WorldLoadingTest, PowerupsOnePerStarSeed) {
  Zelvo::World& world =
      load(meta(object("", props(prop("Filename", kBlock))) + object("", props(prop("Filename", kBlock)))));
  // The type is changed by hand after the load and _initPowerups called directly, so the test
  // needs no star seed file. The first object stays a plain block and must get no entry.
  world.mObjects[1]->mType = Zelvo::IOT_StarSeed;
  world._initPowerups();
  ASSERT_EQ(world.mPowerups.size(), 1u);
  EXPECT_EQ(world.mPowerups[0].seed, world.mObjects[1]);
  EXPECT_FLOAT_EQ(world.mPowerups[0].rate, 0.2f);
  EXPECT_FLOAT_EQ(world.mPowerups[0].timer, -1.0f);
  EXPECT_FALSE(world.mPowerups[0].active);
  EXPECT_EQ(world.mPowerups[0].fan, nullptr);
}

TEST_F(WorldLoadingTest, DumpListsWhatTheLoadMade) {
  // The region stands before the objects in the file and yet comes after them in the dump, whose
  // sections have an order of their own.
  load(meta(
      "<Region tlCell=\"1,2\" brCell=\"3,4\">" + props(prop("InitialVelocity", "0.5 0")) + "</Region>" +
      object(" name=\"block\"", "<AbsoluteLocation value=\"1 2\"/>" +
                                    props(prop("Filename", kBlock) + prop("ConnectedObject0", "nobody"))) +
      object(" name=\"lost\"", props(prop("Filename", "/Zelvo/Objects/none.hs")))));
  std::ostringstream out;
  // The text is compared whole, so a change to spacing, decimals or section order fails here. The
  // object that failed is not in the count of 1 but still gets a line, a link to an unknown name
  // is shown as missing, and a region that names no fluid is listed as water.
  ZelvoTools::writeLoadDump(*mWorld, mCount->mCalls, out);
  EXPECT_EQ(out.str(),
            "objects 1\n"
            "  block type=1 file=/Zelvo/Objects/block.hs pos=1.000 2.000 loaded\n"
            "  lost file=/Zelvo/Objects/none.hs removed\n"
            "links\n"
            "  block ConnectedObject0 -> nobody (missing)\n"
            "doors 0\n"
            "regions 1\n"
            "  1,2 3,4 fluid=water velocity=0.500 0.000\n"
            "callbacks 1\n");
}

// Spout links, goal registration, converter links and the fluid tables a loaded level starts with.
namespace {

std::string spoutObject(const std::string& name, const std::string& file, const std::string& extra) {
  return object(" name=\"" + name + "\"",
                props(prop("Type", "spout") + prop("Filename", "/Zelvo/Objects/" + file) + extra));
}

}  // namespace

TEST_F(WorldLoadingTest, SpoutLinksRegisterTheSpoutBesideTheGoal) {
  // a links to b and, with no goal of its own, to c.
  struct Case {
    const char* what;
    bool sourceGoal, targetGoal;
    const char* registered;
  } cases[] = {{"to a goal", false, true, "a"},
               {"from a goal", true, false, "bc"},
               {"both goals", true, true, "ac"},
               {"no goal", false, false, ""}};
  // For each link the spout beside the goal is listed: the source if the target is a goal, else
  // the target if the source is one. With goals on both a and b, the link to b lists a and the
  // link to c lists c, hence "ac".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Zelvo::World& world = load(meta(
        spoutObject("a", "relay_spout.hs",
                    prop("Goal", c.sourceGoal ? "1" : "0") + prop("ConnectedSpout0", "b") +
                        prop("ConnectedSpoutProbability0", "0.25") + prop("ConnectedSpout1", "block") +
                        prop("ConnectedSpout2", "c")) +
        spoutObject("b", "open_spout.hs", prop("Goal", c.targetGoal ? "1" : "0")) +
        spoutObject("c", "open_spout.hs", "") + object(" name=\"block\"", props(prop("Filename", kBlock)))));
    // Objects keep the order of the file, so the first three are the spouts a, b and c, and the
    // casts below must not reach the block behind them.
    ASSERT_EQ(4u, world.mObjects.size());
    Zelvo::Spout* spouts[3];
    for (int i = 0; i < 3; ++i) spouts[i] = static_cast<Zelvo::Spout*>(world.mObjects[size_t(i)]);
    // The link to the block is dropped as it is no spout, and the links on either side of it close
    // up.
    EXPECT_EQ((std::vector<Zelvo::Spout*>{spouts[1], spouts[2]}), spouts[0]->mConnectedSpouts);
    // Shares are ranges in hundredths laid end to end: 0.25 gives b 0 to 24, and c, which has no
    // probability set, starts at 25 and gets a full 100 on top, up to 125.
    EXPECT_EQ((std::vector<std::pair<int, int> >{{0, 24}, {25, 125}}), spouts[0]->mShareRanges);
    std::vector<Zelvo::Spout*> expected;
    for (const char* name = c.registered; *name; ++name) expected.push_back(spouts[*name - 'a']);
    EXPECT_EQ(expected, world.mGoalLinkedSpouts);
    if (expected.empty()) continue;
    // A spout that goes leaves the list.
    expected[0]->mFlaggedForRemoval = true;
    world.update(Zelvo::GameSettings::PhysicsUpdateRate);
    // The spout is gone from the world after the update, so its pointer is taken out of the
    // expected list too; what is left is compared by address only.
    expected.erase(expected.begin());
    EXPECT_EQ(expected, world.mGoalLinkedSpouts);
    EXPECT_EQ(3u, world.mObjects.size());
  }
}

TEST_F(WorldLoadingTest, ConvertersLinkToSpoutsAndMarkTheFluidsTheyGive) {
  Zelvo::World& world =
      load(meta(spoutObject("s", "open_spout.hs", prop("ConnectedConverter", "conv")) +
                spoutObject("t", "open_spout.hs", prop("ConnectedConverter", "block")) +
                object(" name=\"conv\"", props(prop("Type", "fluidconverter") +
                                               prop("Filename", "/Zelvo/Objects/converter_dynamic.hs") +
                                               prop("FluidType0", "oil") + prop("FluidType1", "toxicwater") +
                                               prop("StartingFluidType", "toxicwater"))) +
                object(" name=\"block\"", props(prop("Filename", kBlock)))));
  ASSERT_EQ(4u, world.mObjects.size());
  auto* s = static_cast<Zelvo::Spout*>(world.mObjects[0]);
  auto* t = static_cast<Zelvo::Spout*>(world.mObjects[1]);
  EXPECT_EQ(world.mObjects[2], s->mConverter);
  EXPECT_EQ(nullptr, t->mConverter);
  // Toxic water is index 3 and oil index 4, the two types the converter lists. It marks both, not
  // just the one it starts with.
  const bool producible[ZC::NUM_FLUID_TYPES] = {false, false, false, true, true, false};
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) EXPECT_EQ(producible[f], world.mProducibleFluids[f]) << f;
  // The spout pours what the converter gives; a removed converter leaves water again.
  EXPECT_EQ(ZC::FT_TOXICWATER, s->emittedFluid(ZC::FT_WATER));
  world.mObjects[2]->mFlaggedForRemoval = true;
  // The update takes the flagged converter out of the world. The spout's pointer must be cleared
  // in the same step, or emittedFluid would ask an object that is gone.
  world.update(Zelvo::GameSettings::PhysicsUpdateRate);
  EXPECT_EQ(nullptr, s->mConverter);
  EXPECT_EQ(ZC::FT_WATER, s->emittedFluid(ZC::FT_WATER));
}

// An open spout counts as endless when it has no NumberParticles, so the steam with its 9 is not
// marked. A touch spout marks only the touch table, and a drain marks neither, whatever fluid it
// names.
TEST_F(WorldLoadingTest, LoadedSpoutsMarkTheTouchAndEndlessFluids) {
  Zelvo::World& world = load(
      meta(spoutObject("touch", "touch_spout.hs", prop("FluidType", "toxicwater")) +
           spoutObject("endless", "open_spout.hs", prop("FluidType", "oil")) +
           spoutObject("finite", "open_spout.hs", prop("FluidType", "steam") + prop("NumberParticles", "9")) +
           spoutObject("drain", "basic_drain.hs", prop("FluidType", "blackooze"))));
  ASSERT_EQ(4u, world.mObjects.size());
  const bool touch[ZC::NUM_FLUID_TYPES] = {false, false, false, true, false, false};
  const bool endless[ZC::NUM_FLUID_TYPES] = {false, false, false, false, true, false};
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) {
    EXPECT_EQ(touch[f], world.mTouchSpoutFluids[f]) << f;
    EXPECT_EQ(endless[f], world.mEndlessSpoutFluids[f]) << f;
  }
}

TEST_F(WorldLoadingTest, DrainsAndBrokenPipesCutTheirMouthFree) {
  // Served under the same path in place of the blank image, which has to happen before the first
  // load of this test.
  mFiles->mFiles[kImage] = fixtureBytes("dig");
  std::ifstream block(std::string(ZELVO_BUILD_CONTENT_DIR) + kBlock, std::ios::binary);
  // The pipe is given the block's own definition, so it is the file name alone that gets a mouth
  // cut for it.
  mFiles->mFiles["/Zelvo/Objects/broken_pipe.hs"] =
      std::string((std::istreambuf_iterator<char>(block)), std::istreambuf_iterator<char>());
  std::vector<int> before;
  const Zelvo::World& plain = load(meta(""));
  // Copied from a load without objects, as plain is replaced by the first case. The later
  // comparison then shows only what the object changed.
  for (size_t i = 0; i < plain.mCells->size(); ++i) before.push_back((*plain.mCells)[i].material);
  const struct {
    const char* name;
    std::string object;
    bool cut;
    // The mouth lies this way from the object, twice the length of its world scale away.
    Orvane::Vector2 ahead;
  } cases[] = {
      {"drain", spoutObject("d", "basic_drain.hs", ""), true, Orvane::Vector2(0, 1)},
      {"drain turned", spoutObject("d", "basic_drain.hs", prop("Angle", "90")), true, Orvane::Vector2(-1, 0)},
      {"drain told not to", spoutObject("d", "basic_drain.hs", prop("NoCutHole", "1")), false, {}},
      {"broken pipe", object(" name=\"p\"", props(prop("Filename", "/Zelvo/Objects/broken_pipe.hs"))), true,
       Orvane::Vector2(0, 1)},
      {"open spout", spoutObject("s", "open_spout.hs", ""), false, {}},
  };
  const float r = float(ZC::DRAIN_CUT_RADIUS);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The location is put right behind the opening tag, found by the first '>', so names in the
    // cases must not hold that character.
    const std::string placed = c.object.substr(0, c.object.find('>') + 1) +
                               "<GridLocation value=\"80,60\"/>" + c.object.substr(c.object.find('>') + 1);
    Zelvo::World& world = load(meta(placed));
    ASSERT_EQ(1u, world.mObjects.size());
    const Zelvo::InteractiveObject& o = *world.mObjects[0];
    // The mouth lies along the object's own up direction, which is why the drain turned by 90
    // degrees has it at (-1, 0): a quarter turn takes (0, 1) there.
    const Orvane::Vector2 mouth = o.getWorldPosition() + c.ahead * (2.0f * o.getWorldScale().length());
    int cleared = 0;
    for (int y = 0; y < world.mCells->mHeight; ++y) {
      for (int x = 0; x < world.mCells->mWidth; ++x) {
        const size_t i = size_t(x) + size_t(y) * size_t(world.mCells->mWidth);
        const float d = world.mGrid->getCellPos(Zelvo::GridCell(x, y)).distance(mouth);
        // Cells within a thousandth of the circle's edge are left out, as rounding could put them
        // on either side.
        if (std::fabs(d - r) < 1e-3f) continue;
        const int was = before[i];
        // Only dirt, wood and algae give way. Rock, ice and the other materials must survive even
        // in the middle of the circle.
        const bool cuttable = was == ZC::MT_DIRT || was == ZC::MT_WOOD || was == ZC::MT_ALGAE;
        const int expected = c.cut && d < r && cuttable ? int(ZC::MT_EMPTY) : was;
        ASSERT_EQ(expected, int((*world.mCells)[i].material)) << x << "," << y;
        cleared += expected != was ? 1 : 0;
      }
    }
    // Without this a mouth over ground that has nothing to cut would pass the loop unnoticed. The
    // count must be above zero for each object that cuts, and stays zero for the others.
    EXPECT_EQ(c.cut, cleared > 0);
  }
}

}  // namespace ZelvoTest
