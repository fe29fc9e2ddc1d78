// Skeleton files: loading through the file manager, building from kept documents, invalid files,
// lookups, transforms, screen space and the local-layer draw order.
#include "Animation/SkeletalAnimation/Skeleton.h"

#include <libxml/parser.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Animation/SkeletalAnimation/Bone.h"
#include "Containers/MemberCallback.h"
#include "Graphics/Sprite.h"
#include "SkeletalTestSupport.h"

using namespace Orvane;

namespace {

// Exercises skeleton loading and building, from requests answered by the fixture's file handler
// and from XML trees already in memory. A request reports through a callback, which the recorder
// below turns into a list the tests can inspect, and the recorder owns the skeletons it lists.
// Most tests write a small skeleton file into the fixture's file table, load it, and check names,
// transforms, layers or animation. The last two skip the file manager and pass parsed documents
// straight to the builder, where the test itself owns the result.
struct LoadRecorder {
  struct Load {
    // Reports on the file read rather than the build: a file that was read but refused gives 1
    // with a null skeleton, while a missing file gives 3.
    int result;
    Skeleton* skeleton;
  };
  std::vector<Load> loads;
  // Entries of failed loads hold null, which delete accepts.
  ~LoadRecorder() {
    for (const Load& load : loads) delete load.skeleton;
  }
  void onLoad(void* p) {
    // The callback interface passes an untyped pointer, so this cast is unchecked and the recorder
    // may only be used for skeleton requests.
    auto* params = static_cast<Skeleton::SkeletonLoadedCallbackParameters*>(p);
    loads.push_back({params->result, params->skeleton});
  }
  // The callback is bound to this recorder by raw pointer, so the recorder has to outlive every
  // request that has not been answered.
  SharedPtr<Callback> callback() {
    return SharedPtr<Callback>(new MemberCallback<LoadRecorder>(this, &LoadRecorder::onLoad));
  }
};

class SkeletonTest : public SkeletalTest::SkeletalFilesTest {
protected:
  // Starts one request and returns its skeleton, or null if the load failed or has not been
  // answered yet. The result stays owned by mLoads, so callers must not delete it. Several tests
  // depend on the fixed placement used here: position (3, 4), angle 0.5 and scale (2, 2).
  Skeleton* load(const std::string& path, const std::string& name = "puppet") {
    mLoads.loads.clear();
    Skeleton::loadSkeletonWithCallback(path, mLoads.callback(), Vector2(3, 4), 0.5f, Vector2(2, 2), name);
    return mLoads.loads.empty() ? nullptr : mLoads.loads.back().skeleton;
  }
  // As a member of the derived fixture it is destroyed, along with the skeletons it still lists,
  // before the members of the base fixture.
  LoadRecorder mLoads;
};

TEST_F(SkeletonTest, BuildsTheTreeAndTakesTheRequestedPlacement) {
  Skeleton* skeleton = load(SkeletalTest::kSkeletonPath, "hero");
  ASSERT_NE(skeleton, nullptr);
  EXPECT_EQ(mLoads.loads[0].result, 1);
  // The requested name replaces the file's own, which is "puppet".
  EXPECT_STREQ(skeleton->getName(), "hero");
  EXPECT_EQ(skeleton->getLocalPosition(), Vector2(3, 4));
  EXPECT_FLOAT_EQ(skeleton->getLocalAngle(), 0.5f);
  EXPECT_EQ(skeleton->getLocalScale(), Vector2(2, 2));
  Bone* root = skeleton->getBone("root");
  // The arm lies 2 along x from the root. The puppet's scale of 2 makes that 4, and after the turn
  // by 0.5 and the shift by 3 its world x is 3 + 4 * 0.8776, about 6.51.
  Bone* arm = skeleton->getBone("arm");
  ASSERT_TRUE(root && arm);
  EXPECT_EQ(root->getParent(), skeleton);
  EXPECT_EQ(arm->getParent(), root);
  EXPECT_EQ(arm->getSkeleton(), skeleton);
  ASSERT_NE(skeleton->getSprite("body"), nullptr);
  EXPECT_EQ(skeleton->getSprite("body")->getParent(), root);
  EXPECT_EQ(skeleton->getAnimationManager()->getAnimations().size(), 4u);
  ASSERT_NE(skeleton->getAnimationManager()->getAnimation("long"), nullptr);
  EXPECT_FLOAT_EQ(skeleton->getAnimationManager()->getAnimation("long")->getLength(), 2.0f);
  // The arm bone moves with the whole puppet.
  EXPECT_NEAR(arm->getWorldPosition().x, 3 + 4 * std::cos(0.5f), 1e-4);
}

TEST_F(SkeletonTest, RequestsForOnePathAreKeyedApartAndEachGetsItsOwnSkeleton) {
  // With this handler requests wait until answerPending, so two for the same path are outstanding
  // together. The tests call the loader directly because load() expects its answer at once.
  useHandler(true);
  mLoads.loads.clear();
  Skeleton::loadSkeletonWithCallback(SkeletalTest::kSkeletonPath, mLoads.callback(), Vector2(1, 0), 0,
                                     Vector2(1, 1), "first");
  Skeleton::loadSkeletonWithCallback(SkeletalTest::kSkeletonPath, mLoads.callback(), Vector2(2, 0), 0,
                                     Vector2(1, 1), "second");
  EXPECT_TRUE(mLoads.loads.empty());
  mFiles->answerPending(true);  // the second request is answered first
  ASSERT_EQ(mLoads.loads.size(), 2u);
  ASSERT_TRUE(mLoads.loads[0].skeleton && mLoads.loads[1].skeleton);
  EXPECT_NE(mLoads.loads[0].skeleton, mLoads.loads[1].skeleton);
  // Name and position must both come from the request being answered; a mix of the two would mean
  // that requests for one path share their parameters.
  EXPECT_STREQ(mLoads.loads[0].skeleton->getName(), "second");
  EXPECT_EQ(mLoads.loads[0].skeleton->getLocalPosition(), Vector2(2, 0));
  EXPECT_STREQ(mLoads.loads[1].skeleton->getName(), "first");
  EXPECT_EQ(mLoads.loads[1].skeleton->getLocalPosition(), Vector2(1, 0));
}

// The rules for a valid file are that bone names are unique, sprite names are unique, no two
// sprites share a local layer, and every sprite sits inside a bone. Breaking one refuses the whole
// skeleton, not just the offending node.
TEST_F(SkeletonTest, AnUnreadableOrInvalidFileYieldsNoSkeleton) {
  struct Case {
    const char* what;
    std::string text;
    int result;
  };
  // An empty text means that no file is stored under the path, which is the only case expecting 3.
  const Case cases[] = {
      {"missing", "", 3},
      {"not a skeleton", "<Sprite/>", 1},
      {"two bones of one name", "<Skeleton name=\"s\"><Bone name=\"b\"/><Bone name=\"b\"/></Skeleton>", 1},
      {"two sprites of one name",
       "<Skeleton name=\"s\"><Bone name=\"b\"><Sprite name=\"x\" relativePath=\"/n\" localLayer=\"1\"/>"
       "<Sprite name=\"x\" relativePath=\"/n\" localLayer=\"2\"/></Bone></Skeleton>",
       1},
      {"two sprites on one layer",
       "<Skeleton name=\"s\"><Bone name=\"b\"><Sprite name=\"x\" relativePath=\"/n\" localLayer=\"1\"/>"
       "<Sprite name=\"y\" relativePath=\"/n\" localLayer=\"1\"/></Bone></Skeleton>",
       1},
      {"a sprite outside a bone",
       "<Skeleton name=\"s\"><Sprite name=\"x\" relativePath=\"/n\" localLayer=\"1\"/></Skeleton>", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = std::string("/Test/Skeletons/") + c.what;
    if (!c.text.empty()) mFiles->mFiles[path] = c.text;
    EXPECT_EQ(load(path), nullptr);
    // A failed load still calls back, exactly once, so a caller waiting for the answer is not left
    // hanging.
    ASSERT_EQ(mLoads.loads.size(), 1u);
    EXPECT_EQ(mLoads.loads[0].result, c.result);
  }
}

TEST_F(SkeletonTest, NamesTooLongForANodeAreCutToFit) {
  const std::string longBone(60, 'b'), longSprite(48, 's'), longRoot(100, 'r');
  const std::string path = "/Test/Skeletons/long names";
  mFiles->mFiles[path] = "<Skeleton name=\"" + longRoot + "\"><Bone name=\"" + longBone + "\"><Sprite name=\"" +
                         longSprite + "\" relativePath=\"/n\" localLayer=\"1\"/></Bone></Skeleton>";
  Skeleton* skeleton = load(path);
  ASSERT_NE(skeleton, nullptr);
  // One character is kept for the terminator. The sprite name is the shortest at 48 characters, so
  // a NODE_NAME_LENGTH of 49 or more would leave it uncut and this test would no longer cover it.
  const size_t room = PCSNode::NODE_NAME_LENGTH - 1;
  // The lookup is keyed by the cut name, the same one the node itself reports.
  Bone* bone = skeleton->getBone(longBone.substr(0, room));
  ASSERT_NE(bone, nullptr);
  EXPECT_EQ(std::string(bone->getName()), longBone.substr(0, room));
  ASSERT_NE(skeleton->getSprite(longSprite.substr(0, room)), nullptr);
  EXPECT_EQ(skeleton->getSprite(longSprite.substr(0, room))->getParent(), bone);
}

TEST_F(SkeletonTest, NodeTransformsAndLookups) {
  mFiles->mFiles["/Test/Skeletons/t"] =
      "<Skeleton name=\"s\"><Bone name=\"twin\" localAngleDeg=\"180\" localAngleRad=\"1\" localScale=\"2 3\">"
      "<Bone name=\"rad\" localAngleRad=\"1\" localPos=\"4 5\"/>"
      "<Sprite name=\"twin\" relativePath=\"/n\" localLayer=\"0\" localAngleDeg=\"90\"/></Bone></Skeleton>";
  Skeleton* skeleton = load("/Test/Skeletons/t");
  ASSERT_NE(skeleton, nullptr);
  // The file gives this bone both 180 degrees and 1 radian; the expected angle is 180 *
  // 0.017453292, about 3.14159.
  EXPECT_FLOAT_EQ(skeleton->getBone("twin")->getLocalAngle(), 180 * 0.017453292f)
      << "degrees win over radians";
  EXPECT_EQ(skeleton->getBone("twin")->getLocalScale(), Vector2(2, 3));
  // Radians apply when no angle in degrees is given.
  EXPECT_FLOAT_EQ(skeleton->getBone("rad")->getLocalAngle(), 1.0f);
  EXPECT_EQ(skeleton->getBone("rad")->getLocalPosition(), Vector2(4, 5));
  // Names need to be unique only among bones or among sprites, so a bone and a sprite can share
  // one. The sprite is then reachable only through getSprite.
  EXPECT_EQ(skeleton->getNode("twin"), skeleton->getBone("twin"))
      << "a bone before a sprite of the same name";
  EXPECT_EQ(skeleton->getNode("rad"), skeleton->getBone("rad"));
  EXPECT_FLOAT_EQ(skeleton->getSprite("twin")->getLocalAngle(), 90 * 0.017453292f);
  EXPECT_EQ(skeleton->getNode("nobody"), nullptr);
  EXPECT_EQ(skeleton->getNodeTreeRoot(), skeleton);
}

TEST_F(SkeletonTest, ScreenSpaceFlipsTheYScaleOnceAndReachesSpritesAndAnimations) {
  Skeleton* skeleton = load(SkeletalTest::kSkeletonPath);
  ASSERT_NE(skeleton, nullptr);
  skeleton->setScreenSpace(true);
  // The repeated call must change nothing: the first turns the y scale from 2 to -2, and a second
  // flip would bring it back to 2.
  skeleton->setScreenSpace(true);
  EXPECT_EQ(skeleton->getLocalScale(), Vector2(2, -2));
  EXPECT_TRUE(skeleton->getSprite("body")->isScreenSpace());
  EXPECT_TRUE(skeleton->getAnimationManager()->getFlip());
  // Only the flags on the skeleton, its sprites and its animation manager are cleared; the scale
  // stays as the first call left it.
  skeleton->setScreenSpace(false);
  EXPECT_EQ(skeleton->getLocalScale(), Vector2(2, -2)) << "turning it off keeps the flip";
  EXPECT_FALSE(skeleton->isScreenSpace());
  EXPECT_FALSE(skeleton->getSprite("body")->isScreenSpace());
  EXPECT_FALSE(skeleton->getAnimationManager()->getFlip());
}

TEST_F(SkeletonTest, LayerAndColourReachEverySprite) {
  mFiles->mFiles["/Test/Skeletons/l"] =
      "<Skeleton name=\"s\"><Bone name=\"b\">"
      "<Sprite name=\"three\" relativePath=\"/n\" localLayer=\"3\"/><Sprite name=\"one\" relativePath=\"/n\" "
      "localLayer=\"1\"/>"
      "<Sprite name=\"two\" relativePath=\"/n\" localLayer=\"2\"/></Bone></Skeleton>";
  Skeleton* skeleton = load("/Test/Skeletons/l");
  ASSERT_NE(skeleton, nullptr);
  std::vector<std::string> order;
  // The file lists the sprites as three, one, two, so the expected order can only come from their
  // local layers.
  for (const auto& entry : skeleton->getSpritesByLayer()) order.push_back(entry.second->getName());
  EXPECT_EQ(order, (std::vector<std::string>{"one", "two", "three"}));
  // The layer set here is shared by all the sprites and is separate from the local layers that
  // order them within the puppet.
  skeleton->setLayer(7);
  skeleton->setColor(Color(10, 20, 30, 40));
  for (const auto& entry : skeleton->getSprites()) {
    EXPECT_EQ(entry.second->getLayer(), 7) << entry.first;
    EXPECT_EQ(entry.second->getTint(), Color(10, 20, 30, 40)) << entry.first;
  }
}

TEST_F(SkeletonTest, UpdatingRunsTheAnimationsOnTheBones) {
  Skeleton* skeleton = load(SkeletalTest::kSkeletonPath);
  ASSERT_NE(skeleton, nullptr);
  ASSERT_TRUE(skeleton->getAnimationManager()->playAnimation("long", APM_PlayOnce, 0));
  // One second into the 2 second animation the arm stands at 0.5. That is the bone's local angle,
  // unrelated to the 0.5 the whole skeleton was loaded with.
  skeleton->update(1.0f);
  EXPECT_NEAR(skeleton->getBone("arm")->getLocalAngle(), 0.5f, 1e-5);
}

// A document parsed once and kept, as a caller that builds many skeletons holds it.
struct KeptDocument {
  // Without a base address or an encoding hint, the parser works from the text alone, and
  // XML_PARSE_NONET forbids network access. Text that cannot be parsed leaves doc null.
  explicit KeptDocument(const std::string& text)
      : doc(xmlReadMemory(text.data(), int(text.size()), nullptr, nullptr, XML_PARSE_NONET)) {}
  // Frees the whole tree, including the node handed out by root(), so that node must not be used
  // after this object is gone.
  ~KeptDocument() { xmlFreeDoc(doc); }
  xmlNode* root() const { return doc != nullptr ? xmlDocGetRootElement(doc) : nullptr; }
  xmlDoc* doc;
};

TEST_F(SkeletonTest, SkeletonsBuiltFromKeptDocumentsReadNothingAndAreIndependent) {
  const KeptDocument skeletonDoc(mFiles->mFiles[SkeletalTest::kSkeletonPath]);
  // Parsed before the entry is erased below; from then on only this tree still holds the
  // animations.
  const KeptDocument animationsDoc(mFiles->mFiles["/Test/Animations/puppet.xml"]);
  // The animations come from the document, not from the file the skeleton names.
  mFiles->mFiles.erase("/Test/Animations/puppet.xml");
  std::unique_ptr<Skeleton> first(Skeleton::createFromXmlNodes(skeletonDoc.root(), animationsDoc.root()));
  // Building again from the same trees works only if the first build left them unchanged.
  std::unique_ptr<Skeleton> second(Skeleton::createFromXmlNodes(skeletonDoc.root(), animationsDoc.root()));
  ASSERT_TRUE(first && second);
  for (Skeleton* skeleton : {first.get(), second.get()}) {
    // No name is requested here, so the one in the document is kept.
    EXPECT_STREQ(skeleton->getName(), "puppet");
    ASSERT_NE(skeleton->getBone("arm"), nullptr);
    EXPECT_EQ(skeleton->getBone("arm")->getParent(), skeleton->getBone("root"));
    EXPECT_EQ(skeleton->getBone("arm")->getLocalPosition(), Vector2(2, 0));
    ASSERT_NE(skeleton->getSprite("body"), nullptr);
    EXPECT_EQ(skeleton->getAnimationManager()->getAnimations().size(), 4u);
  }
  EXPECT_NE(first->getBone("arm"), second->getBone("arm"));
  // Each one's animations move its own bones only.
  ASSERT_TRUE(first->getAnimationManager()->playAnimation("long", APM_PlayOnce, 0));
  first->update(1.0f);
  EXPECT_NEAR(first->getBone("arm")->getLocalAngle(), 0.5f, 1e-5);
  EXPECT_FLOAT_EQ(second->getBone("arm")->getLocalAngle(), 0.0f);
  // Playing on the first skeleton must leave the second with no current animation, which shows
  // that each has its own animation manager.
  EXPECT_EQ(second->getAnimationManager()->getCurrentAnimation(), nullptr);
  ASSERT_TRUE(second->getAnimationManager()->playAnimation("a", APM_PlayOnce, 0));
  second->update(0.25f);
  EXPECT_NEAR(second->getBone("arm")->getLocalAngle(), 0.25f, 1e-5);
  // Updating the second skeleton must not disturb the pose the first one reached earlier.
  EXPECT_NEAR(first->getBone("arm")->getLocalAngle(), 0.5f, 1e-5);
}

TEST_F(SkeletonTest, BuildingFromDocumentsRefusesWhatAFileWouldBeRefusedFor) {
  const KeptDocument skeletonDoc(mFiles->mFiles[SkeletalTest::kSkeletonPath]);
  const KeptDocument duplicate("<Skeleton name=\"s\"><Bone name=\"b\"/><Bone name=\"b\"/></Skeleton>");
  const KeptDocument animationsDoc(mFiles->mFiles["/Test/Animations/puppet.xml"]);
  // The root does contain an Animation element, so it is the kind of the root that gets it
  // refused, not a lack of content.
  const KeptDocument notAnimations("<Curve><Animation name=\"x\"/></Curve>");
  // A missing or invalid skeleton element gives null, whereas unusable animations, tested below,
  // still give a skeleton.
  EXPECT_EQ(Skeleton::createFromXmlNodes(nullptr, animationsDoc.root()), nullptr);
  EXPECT_EQ(Skeleton::createFromXmlNodes(duplicate.root(), animationsDoc.root()), nullptr);
  struct Case {
    const char* what;
    xmlNode* animations;
  };
  const Case cases[] = {{"no animations element", nullptr},
                        {"an element of another kind", notAnimations.root()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<Skeleton> skeleton(Skeleton::createFromXmlNodes(skeletonDoc.root(), c.animations));
    ASSERT_NE(skeleton, nullptr);
    EXPECT_NE(skeleton->getBone("arm"), nullptr);
    // The bones are built as usual and the animation manager exists but is empty, so callers
    // cannot take a non-null skeleton as proof that its animations were read.
    EXPECT_TRUE(skeleton->getAnimationManager()->getAnimations().empty());
  }
}

}  // namespace
