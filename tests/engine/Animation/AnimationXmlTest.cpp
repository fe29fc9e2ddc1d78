// Animations read from an "Animation" element, bound to a skeleton's nodes by name.
#include <libxml/parser.h>

#include <memory>

#include "Animation/Animation.h"
#include "Animation/SkeletonNodeLookup.h"
#include "AnimationTestSupport.h"
#include "DeferredFileHandler.h"
#include "Graphics/Sprite.h"
#include "SceneGraph/Node.h"

using namespace Orvane;

namespace {

// A skeleton stand-in: one bone with one sprite below it.
class FakeSkeleton : public SkeletonNodeLookup {
public:
  FakeSkeleton() : mRoot("skeleton", 1), mBone("arm", 2), mSprite("hand", Vector2(), 0.0f, Vector2(1, 1), 0) {
    mRoot.addChild(&mBone);
    mBone.addChild(&mSprite);
  }
  // The nodes are members and not heap objects, so the tree is taken apart, innermost child first,
  // before any of them is destroyed.
  ~FakeSkeleton() override {
    mBone.removeChild(&mSprite);
    mRoot.removeChild(&mBone);
  }
  // The sprite is found here too, since a node track may move it like any other node; getSprite()
  // knows only "hand". Unknown names give null.
  Node* getNode(const std::string& name) override {
    if (name == "arm") return &mBone;
    return name == "hand" ? &mSprite : nullptr;
  }
  Sprite* getSprite(const std::string& name) override { return name == "hand" ? &mSprite : nullptr; }
  PCSNode* getNodeTreeRoot() override { return &mRoot; }

  Node mRoot;
  Node mBone;
  Sprite mSprite;
};

class AnimationXmlTest : public ::testing::Test {
protected:
  void SetUp() override { FileManager::getInstancePtr()->addFileHandler(10, &mFiles); }
  void TearDown() override { FileManager::getInstancePtr()->removeFileHandler(&mFiles); }

  // Text that cannot be parsed gives a null document and so a null element. The document is freed
  // before the animation is returned, so the animation must not keep pointers into it.
  std::unique_ptr<Animation> load(const std::string& xml) {
    xmlDoc* doc = xmlReadMemory(xml.data(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    std::unique_ptr<Animation> animation(
        Animation::createAnimationFromXmlNode(doc ? xmlDocGetRootElement(doc) : nullptr, &mSkeleton));
    if (doc) xmlFreeDoc(doc);
    return animation;
  }
  // Registers a straight line from v0 at position 0 to v1 at length, to be called before the load
  // that names it.
  void curveFile(const std::string& name, float v0, float v1, float length) {
    mFiles.mFiles[name] = "<Curve type=\"linear\"><Keys><Key position=\"0\" value=\"" + std::to_string(v0) +
                          "\"/><Key position=\"" + std::to_string(length) + "\" value=\"" +
                          std::to_string(v1) + "\"/></Keys></Curve>";
  }

  // Answers reads at once, so the curves have arrived and the lengths are final when load()
  // returns.
  ZelvoTest::DeferredFileHandler mFiles{false, "MEMORY"};
  FakeSkeleton mSkeleton;
};

}  // namespace

TEST_F(AnimationXmlTest, TracksBindByNameAndCurvesSetTheLength) {
  // The curves end at 2, 1 and 2.5, and the last event of "hand" is at 3, which decides the
  // length. The event at 9 belongs to a sprite the skeleton lacks, so it must not count.
  curveFile("/Zelvo/Curves/AnimXml/x.xml", 0, 4, 2);
  curveFile("/Zelvo/Curves/AnimXml/y.xml", 1, 1, 1);
  curveFile("/Zelvo/Curves/AnimXml/angle.xml", 0, 1, 2.5f);
  std::unique_ptr<Animation> animation = load(
      "<Animation name=\"wave\" fps=\"12\" forceFPS=\"true\">"
      "<NodeAnimationTrack node=\"arm\" posXRelCurvePath=\"/Zelvo/Curves/AnimXml/x.xml\" "
      "posYRelCurvePath=\"/Zelvo/Curves/AnimXml/y.xml\" "
      "angleRelCurvePath=\"/Zelvo/Curves/AnimXml/angle.xml\"/>"
      "<NodeAnimationTrack node=\"leg\" angleRelCurvePath=\"/Zelvo/Curves/AnimXml/angle.xml\"/>"
      "<SpriteAnimationTrack sprite=\"hand\">"
      "<SpriteAnimationEvent time=\"0\" animationName=\"open\" loops=\"true\"/>"
      "<SpriteAnimationEvent time=\"3\" playOffset=\"0.5\" animationName=\"shut\" singleFrame=\"yes\"/>"
      "<Other/></SpriteAnimationTrack>"
      "<SpriteAnimationTrack sprite=\"foot\"><SpriteAnimationEvent time=\"9\" animationName=\"x\"/>"
      "</SpriteAnimationTrack>"
      "<Markers/></Animation>");
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->getName(), "wave");
  EXPECT_EQ(animation->getFps(), 12.0f);
  EXPECT_TRUE(animation->getForceFPS());
  ASSERT_EQ(animation->getNodeTracks().size(), 1u) << "a node the skeleton lacks is left out";
  EXPECT_EQ(animation->getNodeTracks()[0]->getNode(), &mSkeleton.mBone);
  EXPECT_EQ(animation->getNodeTracks()[0]->getFlags(),
            unsigned(NodeAnimationTrack::NC_Position | NodeAnimationTrack::NC_Angle));
  ASSERT_EQ(animation->getSpriteTracks().size(), 1u) << "a sprite the skeleton lacks is left out";
  EXPECT_EQ(animation->getLength(), 3.0f) << "the later of the curves' ends and the last sprite event";

  // Without snapping, the applied time is the clock's own 1.0.
  animation->setForceFPS(false);
  animation->play(APM_PlayOnce, 0.0f, 0, ABM_Override);
  animation->update(1.0f, 1.0f, false);
  // Halfway along its length of 2 the x curve gives 2, and y is flat at 1. The angle is 1 / 2.5 =
  // 0.4.
  EXPECT_EQ(mSkeleton.mBone.getLocalPosition(), Vector2(2, 1));
  EXPECT_FLOAT_EQ(mSkeleton.mBone.getLocalAngle(), 0.4f);
}

TEST_F(AnimationXmlTest, OnlyAnimationElements) {
  // Another element name gives no animation at all, while an Animation element without attributes
  // or tracks gives an empty one with default values.
  EXPECT_EQ(load("<Animations/>"), nullptr);
  std::unique_ptr<Animation> bare = load("<Animation/>");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->getName(), "");
  EXPECT_EQ(bare->getFps(), 0.0f);
  EXPECT_FALSE(bare->getForceFPS());
  EXPECT_EQ(bare->getLength(), 0.0f);
}
