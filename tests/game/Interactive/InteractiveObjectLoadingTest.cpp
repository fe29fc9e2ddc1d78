// Loading an object from its definition file: when the load completes, what each element
// gives, how bad files fail, and that the receiver of the completion may delete the object.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "IO/PlatformManager.h"
#include "InteractiveObjectFixture.h"
#include "TestPaths.h"
#include "Utilities/Logger.h"

using Orvane::PropertyList;
using Orvane::Vector2;
using Zelvo::InteractiveObject;

namespace {

// The tests here complete a load by two routes. load and start go through init and the file
// manager, while prime followed by deliver calls _initFileLoaded directly, so a test can look at
// the object between the read answer and the arrival of its sprites.
class InteractiveObjectLoadingTest : public ZelvoTest::InteractiveObjectTest {
protected:
  // What init does before its read, so that a test can hand over the read answer itself.
  void prime() {
    // An object made earlier by the test is kept, so a test that loops must call make itself to
    // start from a fresh one.
    if (!mObject) make();
    mRecorderHandle = Orvane::SharedPtr<Orvane::Callback>(mRecorder = new ZelvoTest::LoadRecorder());
    mObject->mLoadedCallback = mRecorderHandle;
    // This one stands for the read itself. The answer takes it off the count and a sprite still on
    // its way adds one, so the count is 0 after a file without sprites and 1 after a file with one
    // late sprite.
    mObject->mPendingLoads = 1;
  }

  // Hands the object a read answer as the file manager would.
  void deliver(const std::string& text, int result = 1) {
    // The buffer holds exactly text.size() bytes with no terminating zero, so the parser has to go
    // by the size passed beside it.
    char* buffer = new char[text.size()];
    std::memcpy(buffer, text.data(), text.size());
    Orvane::FileManager::ReadFileCallbackParameters read = {result, kPath,  buffer, text.size(),
                                                            kPath,  "TEST", nullptr};
    mObject->_initFileLoaded(&read);
  }

  // Call this only after a load that gave a sprite. EXPECT_EQ reports a wrong count but does not
  // stop, and front() on an empty list is undefined. ASSERT_EQ cannot be used here, because it
  // needs a function that returns void.
  const InteractiveObject::SpriteInfo& onlySprite() {
    const auto& list = mObject->mSprites.empty() ? mObject->mBackSprites : mObject->mSprites;
    EXPECT_EQ(1u, mObject->mSprites.size() + mObject->mBackSprites.size());
    return list.front();
  }
};

TEST_F(InteractiveObjectLoadingTest, WithoutSpritesTheLoadCompletesInsideTheReadAnswer) {
  prime();
  deliver(object(std::string(kSquare) +
                 "<DefaultProperties><Property name=\"Draggable\" value=\"1\"/></DefaultProperties>"));
  EXPECT_EQ(1, mRecorder->mCalls);
  EXPECT_EQ(1, mRecorder->mResult);
  EXPECT_EQ(mObject.get(), mRecorder->mObject);
  EXPECT_EQ(1, mObject->mInitFinished);
  EXPECT_EQ(0, mObject->mPendingLoads);
  EXPECT_TRUE(mObject->mDraggable);
  EXPECT_TRUE(mObject->mSawRoot);
  ASSERT_EQ(1u, mObject->mShapes.size());
}

TEST_F(InteractiveObjectLoadingTest, ALateSpriteCompletesTheLoadWhenItArrives) {
  // With true the files hold their answers back until answerPending is called. The read answer
  // itself still arrives at once, because deliver bypasses the file manager, so the sprite is the
  // one thing left to wait for.
  useFiles(true);
  prime();
  deliver(object(std::string(kSquare) + sprite("gridSize=\"4 2\"")));
  EXPECT_EQ(0, mRecorder->mCalls);
  EXPECT_EQ(1, mObject->mPendingLoads);
  EXPECT_FALSE(mObject->mSprites[0].loaded);
  mFiles->answerPending();  // the sprite file and its atlas, from the content tree behind
  EXPECT_EQ(1, mRecorder->mCalls);
  EXPECT_EQ(1, mRecorder->mResult);
  EXPECT_EQ(mObject.get(), mRecorder->mObject);
  EXPECT_EQ(1, mObject->mInitFinished);
  EXPECT_EQ(1, mObject->mSpritesArrived);
  EXPECT_TRUE(mObject->mSprites[0].loaded);
}

TEST_F(InteractiveObjectLoadingTest, DrawLayerAndListFollowTheSpriteAttributes) {
  struct Case {
    const char* attributes;
    InteractiveObject::DrawLayer layer;
    bool background;
  };
  // The layer name is matched without regard to case, and an unknown or absent name gives DL_Back.
  // isBackground takes "true" and "YES" but not "1". It picks the list and leaves the layer alone,
  // so a background sprite can still be in DL_Mid.
  const Case cases[] = {
      {"drawLayer=\"FRONT\"", InteractiveObject::DL_Front, false},
      {"drawLayer=\"front\"", InteractiveObject::DL_Front, false},
      {"drawLayer=\"Mid\"", InteractiveObject::DL_Mid, false},
      {"drawLayer=\"back\"", InteractiveObject::DL_Back, false},
      {"drawLayer=\"top\"", InteractiveObject::DL_Back, false},
      {"", InteractiveObject::DL_Back, false},
      {"isBackground=\"1\"", InteractiveObject::DL_Back, false},
      {"isBackground=\"true\" drawLayer=\"mid\"", InteractiveObject::DL_Mid, true},
      {"isBackground=\"YES\"", InteractiveObject::DL_Back, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    // start makes an object only when there is none, so without this call the second case would
    // load into the first case's object and onlySprite would count two sprites.
    make();
    load(object(sprite(std::string("gridSize=\"4 2\" ") + c.attributes)));
    ASSERT_EQ(1, mRecorder->mResult);
    EXPECT_EQ(c.background ? 1u : 0u, mObject->mBackSprites.size());
    EXPECT_EQ(c.layer, onlySprite().layer);
  }
}

TEST_F(InteractiveObjectLoadingTest, ASpriteEndsGridSizeWorldUnitsLarge) {
  make();
  // gridSize is the wanted size in world units, and the scale is that size divided by the frame:
  // 10 / 64 and 5 / 32 both give 0.15625. The angle is written in degrees and kept in radians, so
  // 90 becomes 1.5707963.
  load(object(sprite("pos=\"1 2\" angle=\"90\" gridSize=\"10 5\" visible=\"no\"")));
  ASSERT_EQ(1, mRecorder->mResult);
  const Orvane::Sprite* s = onlySprite().sprite;
  EXPECT_EQ(Vector2(64, 32), s->getCurrentSize());
  EXPECT_FLOAT_EQ(0.15625f, s->getLocalScale().x);
  EXPECT_FLOAT_EQ(0.15625f, s->getLocalScale().y);
  EXPECT_EQ(Vector2(1, 2), s->getLocalPosition());
  EXPECT_NEAR(1.5707963f, s->getLocalAngle(), 1e-6f);
  EXPECT_FALSE(s->isVisible());
  EXPECT_STREQ("IO_Sprite", s->getName());
  EXPECT_EQ(mObject.get(), s->getParent());
}

TEST_F(InteractiveObjectLoadingTest, ASpriteWithoutFramesKeepsItsGridSizeWarnsAndCompletes) {
  // The warning has to pass the severity threshold and stderr has to be captured before the load,
  // or the count of matching lines at the end would be 0.
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
  testing::internal::CaptureStderr();
  make();
  load(object("<Sprites><Sprite filename=\"/Zelvo/Sprites/Objects/none.xml\" gridSize=\"10 5\"/></Sprites>"));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(1, mRecorder->mCalls);
  EXPECT_EQ(1, mRecorder->mResult);
  // With no frame size to divide by, the scale stays at the raw grid size of 10 by 5. A picture
  // that cannot be shown is a warning and not a failed load, hence the result of 1.
  EXPECT_EQ(Vector2(10, 5), onlySprite().sprite->getLocalScale());
  EXPECT_EQ(1u, countLines(log, "has no frame size"));
}

TEST_F(InteractiveObjectLoadingTest, LevelValuesBeatFileDefaultsKeyByKey) {
  make();
  PropertyList level;
  // The level names one of the two keys in the file. VelDamping is therefore 0.5 and not the
  // file's 0.7, while OmegaDamping keeps the file's 0.8. The merged list is also what stays in
  // mProperties.
  level["VelDamping"] = Orvane::Property("0.5");
  load(object("<DefaultProperties><Property name=\"VelDamping\" value=\"0.7\"/>"
              "<Property name=\"OmegaDamping\" value=\"0.8\"/></DefaultProperties>"),
       level);
  ASSERT_EQ(1, mRecorder->mResult);
  EXPECT_FLOAT_EQ(0.5f, mObject->mVelDamping);
  EXPECT_FLOAT_EQ(0.8f, mObject->mOmegaDamping);
  EXPECT_EQ("0.5", mObject->mProperties["VelDamping"].asString());
  EXPECT_EQ("0.8", mObject->mProperties["OmegaDamping"].asString());
}

TEST_F(InteractiveObjectLoadingTest, InitKeepsItsOwnCopyOfTheLevelListUntilTheReadAnswers) {
  useFiles(true);
  make();
  {
    // The list dies with this block, before answerPending delivers the read. Had init kept a
    // reference instead of a copy, applying Draggable later would read a destroyed list.
    PropertyList level;
    level["Draggable"] = Orvane::Property("1");
    mFiles->mFiles[kPath] = object(kSquare);
    start(kPath, level);
  }
  mFiles->answerPending();
  EXPECT_EQ(1, mRecorder->mResult);
  EXPECT_TRUE(mObject->mDraggable);
  EXPECT_EQ(kPath, mObject->mFileName);
}

TEST_F(InteractiveObjectLoadingTest, BadFilesFailWithNothingApplied) {
  struct Case {
    const char* name;
    const char* text;  // null: no such file
    int result;
  };
  // The wrong root holds a good polygon and a good property, so the empty lists checked below show
  // that the root is tested before its children are applied.
  const std::string wrongRoot = object(std::string(kSquare) +
                                           "<DefaultProperties><Property name=\"Draggable\" "
                                           "value=\"1\"/></DefaultProperties>",
                                       "Object");
  // A failed read gives 3, and a file that was read but is not a usable definition gives 4. An
  // empty file exists, so it belongs to the second kind.
  const Case cases[] = {
      {"missing file", nullptr, 3},
      {"wrong root", wrongRoot.c_str(), 4},
      {"not XML", "<InteractiveObject><Shapes>", 4},
      {"empty", "", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make();
    if (c.text) {
      load(c.text);
    } else {
      mFiles->mFiles.erase(kPath);
      start("/Test/missing.hs");
    }
    EXPECT_EQ(1, mRecorder->mCalls);
    EXPECT_EQ(c.result, mRecorder->mResult);
    EXPECT_EQ(mObject.get(), mRecorder->mObject);
    // A failed load still answers its callback exactly once, with the object in the data, but the
    // _initFinished step is skipped. Subclass code placed there can count on a loaded definition.
    EXPECT_EQ(0, mObject->mInitFinished);
    EXPECT_TRUE(mObject->mShapes.empty());
    EXPECT_TRUE(mObject->mProperties.empty());
    EXPECT_FALSE(mObject->mDraggable);
  }
}

TEST_F(InteractiveObjectLoadingTest, OddContentReadsAsZeroOrNothing) {
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
  testing::internal::CaptureStderr();
  make();
  load(
      object("<Shapes><Shape/><Shape><Point/><Point pos=\"x y\"/><Point pos=\"inf 2\"/><Point pos=\"3 nan\"/>"
             "<Line pos=\"9 9\"/></Shape><Point pos=\"5 5\"/></Shapes><Unknown/><!-- note -->"
             "<Sprites><Frame/><Sprite filename=\"/Zelvo/Sprites/Objects/block.xml\" pos=\"a\" angle=\"b\" "
             "gridSize=\"2 2\"/></Sprites>"));
  ASSERT_EQ(1, mRecorder->mResult);
  // An empty Shape still takes a place as an empty polygon. A Line inside a Shape and a Point
  // outside one are skipped.
  ASSERT_EQ(2u, mObject->mShapes.size());
  EXPECT_TRUE(mObject->mShapes[0].empty());
  // Each coordinate is judged by itself: a missing pos and "x y" give (0, 0), "inf 2" keeps its 2
  // and "3 nan" keeps its 3. Text that is no number reads as zero silently, so the two warnings
  // come from inf and nan.
  const std::vector<Vector2> expected = {Vector2(0, 0), Vector2(0, 0), Vector2(0, 2), Vector2(3, 0)};
  EXPECT_EQ(expected, mObject->mShapes[1]);
  ASSERT_EQ(1u, mObject->mSprites.size());
  EXPECT_EQ(Vector2(0, 0), mObject->mSprites[0].sprite->getLocalPosition());
  EXPECT_EQ(0.0f, mObject->mSprites[0].sprite->getLocalAngle());
  EXPECT_EQ(2u, countLines(testing::internal::GetCapturedStderr(), "is not a finite number"));
}

TEST_F(InteractiveObjectLoadingTest, EmptyShapesGiveNoPolygons) {
  make();
  // Polygons come from Shape elements and not from the Shapes around them, so both of these add
  // nothing and the bounding box is never marked valid.
  load(object("<Shapes/><Shapes><Unknown/></Shapes>"));
  ASSERT_EQ(1, mRecorder->mResult);
  EXPECT_TRUE(mObject->mShapes.empty());
  EXPECT_FALSE(mObject->mAABB.valid);
}

// The world deletes an object whose load failed from inside the completion; nothing may touch
// the object after that (AddressSanitizer watches).
TEST_F(InteractiveObjectLoadingTest, TheCompletionReceiverMayDeleteTheObject) {
  struct Case {
    const char* name;
    bool deferred;
    bool exists;
    std::string text;
  };
  const Case cases[] = {
      {"loaded at once", false, true, object(kSquare)},
      {"failed read", false, false, ""},
      {"wrong root", false, true, object(kSquare, "Object")},
      {"late sprite", true, true, object(std::string(kSquare) + sprite("gridSize=\"1 1\""))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    useFiles(c.deferred);
    if (c.exists) mFiles->mFiles[kPath] = c.text;
    // The object is held by a bare pointer and not by mObject, because the recorder deletes it
    // during the completion and a unique_ptr would delete it a second time.
    auto* doomed = new ZelvoTest::CountingObject();
    auto* recorder = new ZelvoTest::LoadRecorder();
    recorder->mDeleteObject = true;
    // This handle keeps the recorder alive after the object has gone, so that mCalls can still be
    // read below.
    const Orvane::SharedPtr<Orvane::Callback> handle(recorder);
    doomed->init(c.exists ? kPath : "/Test/missing.hs", PropertyList(), handle);
    mFiles->answerPending();
    EXPECT_EQ(1, recorder->mCalls);
  }
}

TEST_F(InteractiveObjectLoadingTest, TheObjectGetsItsTwoLoopSounds) {
  // make only constructs the object and loads nothing, so both sounds are fetched during
  // construction.
  make();
  EXPECT_TRUE(mObject->mLoopSound);
  EXPECT_TRUE(mObject->mSecondSound);
  EXPECT_NE(mObject->mLoopSound.get(), mObject->mSecondSound.get());
}

TEST_F(InteractiveObjectLoadingTest, AMissingSoundGroupLeavesOnlyItsSlotEmpty) {
  std::ifstream in(std::string(ZELVO_BUILD_CONTENT_DIR) + "/Zelvo/Audio/sounds.xml");
  std::stringstream text;
  text << in.rdbuf();
  // Group 110 feeds the first slot. It is cut out of the shipped list, and the check that follows
  // stops the test if the pattern no longer matches, since an unchanged list would prove nothing.
  const std::string list =
      std::regex_replace(text.str(), std::regex("<Group id=\"110\"[^>]*>[^<]*<Sound[^>]*>[^<]*</Group>"), "");
  ASSERT_NE(list, text.str());
  // The sound manager must be restarted with the shortened list before make, because the object
  // looks up its sounds as it is constructed.
  ASSERT_TRUE(startSound(list));
  make();
  EXPECT_FALSE(mObject->mLoopSound);
  EXPECT_TRUE(mObject->mSecondSound);
}

class DefaultsRecorder : public Orvane::Callback {
public:
  // The data is cast without a check, so this recorder fits getDefaultProperties and not init,
  // which passes another type. The values are stored in members so that the test can read them
  // after the call.
  void invoke(void* data) override {
    const auto* got = static_cast<InteractiveObject::DefaultPropertiesCallbackData*>(data);
    ++mCalls;
    mFile = got->file;
    mProperties = got->properties;
  }
  int mCalls = 0;
  std::string mFile;
  PropertyList mProperties;
};

TEST_F(InteractiveObjectLoadingTest, DefaultPropertiesMergeEveryDefaultsElement) {
  // Elements are merged in file order with the later value winning: A stays 1, B goes from 2 to 3,
  // and the list ends with two keys.
  mFiles->mFiles["/Test/d.hs"] = object(
      "<DefaultProperties><Property name=\"A\" value=\"1\"/><Property name=\"B\" "
      "value=\"2\"/></DefaultProperties>"
      "<Shapes/><DefaultProperties><Property name=\"B\" value=\"3\"/></DefaultProperties>");
  auto* recorder = new DefaultsRecorder();
  InteractiveObject::getDefaultProperties("/Test/d.hs", Orvane::SharedPtr<Orvane::Callback>(recorder));
  ASSERT_EQ(1, recorder->mCalls);
  EXPECT_EQ("/Test/d.hs", recorder->mFile);
  EXPECT_EQ(2u, recorder->mProperties.size());
  EXPECT_EQ("1", recorder->mProperties["A"].asString());
  EXPECT_EQ("3", recorder->mProperties["B"].asString());
  // The request stays in this static map after its answer, so the test empties the map to keep the
  // entry from reaching later tests.
  EXPECT_EQ(1u, InteractiveObject::mPropertiesCallbacks.count("/Test/d.hs"));
  InteractiveObject::mPropertiesCallbacks.clear();
}

TEST_F(InteractiveObjectLoadingTest, DefaultPropertiesOfATaggedFileAnswerUnderTheRequestedPath) {
  Orvane::PlatformManager* platform = Orvane::PlatformManager::getInstancePtr();
  const unsigned saved = platform->mPlatformFlags;
  platform->mPlatformFlags = Orvane::PlatformManager::kResolutionHigh | Orvane::PlatformManager::kDevicePhone;
  // The file manager does not follow a change of the flags by itself here; its tags are refreshed
  // after the change and again after the flags are put back.
  Orvane::FileManager::getInstancePtr()->updatePlatformTags();
  const std::string tag = platform->getPrioritizedPlatformTags().front();
  ASSERT_FALSE(tag.empty());
  // Only the tagged name exists in the handler, so an answer proves that the tag was resolved,
  // while the callback must still name the path that was asked for.
  mFiles->mFiles["/Test/t" + tag + ".hs"] =
      object("<DefaultProperties><Property name=\"A\" value=\"7\"/></DefaultProperties>");
  auto* recorder = new DefaultsRecorder();
  InteractiveObject::getDefaultProperties("/Test/t.hs", Orvane::SharedPtr<Orvane::Callback>(recorder));
  // The flags are restored before the remaining checks, because a failing ASSERT leaves the
  // function at once and would skip the restore.
  platform->mPlatformFlags = saved;
  Orvane::FileManager::getInstancePtr()->updatePlatformTags();
  ASSERT_EQ(1, recorder->mCalls);
  EXPECT_EQ("/Test/t.hs", recorder->mFile);
  EXPECT_EQ("7", recorder->mProperties["A"].asString());
  InteractiveObject::mPropertiesCallbacks.clear();
}

TEST_F(InteractiveObjectLoadingTest, DefaultPropertiesOfABadFileCallNobody) {
  mFiles->mFiles["/Test/bad.hs"] = object("", "Object");
  auto* recorder = new DefaultsRecorder();
  const Orvane::SharedPtr<Orvane::Callback> handle(recorder);
  // A wrong root and a missing file both end without a call, so someone waiting for defaults gets
  // no sign of failure.
  InteractiveObject::getDefaultProperties("/Test/bad.hs", handle);
  InteractiveObject::getDefaultProperties("/Test/none.hs", handle);
  EXPECT_EQ(0, recorder->mCalls);
  InteractiveObject::mPropertiesCallbacks.clear();
}

// Every shipped object shows each of its pictures at the picture's own proportions, within half
// again: the portal's beam, a tall shaft, was squeezed into one square cell, and the mirror
// stopper's grate bar stretched to a square.
TEST_F(InteractiveObjectLoadingTest, EveryShippedObjectShowsItsPicturesAtTheirProportions) {
  // Pictures drawn out of their proportions on purpose, by file.
  const std::set<std::string> stretched = {
      "path_locking_mid.hs", "path_smooth_mid.hs",  // the editor's track pieces draw a block as a bar
  };
  int sprites = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(ZELVO_BUILD_CONTENT_DIR) + "/Zelvo/Objects")) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".hs" || stretched.count(name) > 0) continue;
    SCOPED_TRACE(name);
    // make constructs the new object before it releases the old one. Dropping the old one first
    // means that no two of these objects exist at the same time.
    mObject.reset();
    make();
    start("/Zelvo/Objects/" + name);
    ASSERT_EQ(1, mRecorder->mResult);
    for (const auto* list : {&mObject->mSprites, &mObject->mBackSprites})
      for (size_t i = 0; i < list->size(); ++i) {
        const Orvane::Sprite* s = (*list)[i].sprite;
        const Vector2 frame = s->getCurrentSize();
        const Vector2 shown = frame * s->getWorldScale();
        // Pictures without a frame or with a scale of zero or below are left out, which also keeps
        // the divisions below from dividing by zero.
        if (frame.x <= 0 || frame.y <= 0 || shown.x <= 0 || shown.y <= 0) continue;
        ++sprites;
        // A 64x32 frame shown 10 by 5 gives 2 / 2 = 1. Shown 5 by 5 it gives 2 / 1 = 2, which is
        // beyond 1.5 and fails. The lower bound is the reciprocal, so squeezing and stretching are
        // judged alike.
        const float squeeze = (frame.x / frame.y) / (shown.x / shown.y);
        EXPECT_TRUE(squeeze <= 1.5f && squeeze >= 1 / 1.5f)
            << "sprite " << i << ": a " << frame.x << "x" << frame.y << " picture shown " << shown.x << "x"
            << shown.y;
      }
  }
  // If no file or sprite were found, the loops would pass without checking anything; this catches
  // that.
  EXPECT_GT(sprites, 0);
}

}  // namespace
