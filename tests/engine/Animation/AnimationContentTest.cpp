// The shipped curve files, the curve collection the build packs from them, and the sample
// Animations file, read through the file manager from the build's content tree.
#include <libxml/parser.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Animation/AnimationManager.h"
#include "Animation/CurveManager.h"
#include "Animation/SkeletonNodeLookup.h"
#include "AnimationTestSupport.h"
#include "CurveTestSupport.h"
#include "Graphics/Sprite.h"
#include "IO/FileManager.h"
#include "SceneGraph/Node.h"

using namespace Orvane;

namespace {

// Compile-time path of the build's content tree. It prefixes both the file manager's base path and
// the direct disk reads below, so the two sides of a comparison come from the same tree.
const std::string kContent = ZELVO_BUILD_CONTENT_DIR;

// Reads in binary so that no byte is translated. A path that cannot be opened gives an empty
// string rather than an error, which the callers notice when parsing it yields null.
std::string fileText(const std::string& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class AnimationContentTest : public ::testing::Test {
protected:
  void SetUp() override {
    mContent.addBasePath(kContent, 0);
    // The manager is handed the address of a fixture member, so TearDown has to take it out again
    // before the fixture is destroyed.
    FileManager::getInstancePtr()->addFileHandler(FileManager::DEFAULT_HANDLER_PRIORITY + 1, &mContent);
  }
  void TearDown() override { FileManager::getInstancePtr()->removeFileHandler(&mContent); }
  FileManager::FH_StandardFileSystem mContent;
};

}  // namespace

TEST_F(AnimationContentTest, CollectionHoldsEveryCurveFileExactly) {
  bool loaded = false;
  // Copies the load's result out of the callback. It is read right after the call with no update
  // in between, so the test also demands that the load reports before returning.
  struct Flag {
    bool* loaded;
    void on(void* p) { *loaded = static_cast<CurveManager::CollectionLoadedCallbackParameters*>(p)->result; }
  } flag = {&loaded};
  CurveManager::getManager()->loadCurveCollection(
      "/Zelvo/Curves/curves.bin", SharedPtr<Callback>(new MemberCallback<Flag>(&flag, &Flag::on)));
  ASSERT_TRUE(loaded);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kContent + "/Zelvo/Curves")) {
    // Skips whatever is not a curve source, such as the packed curves.bin in the same directory.
    if (entry.path().extension() != ".xml") continue;
    ++files;
    const std::string name = "/Zelvo/Curves/" + entry.path().filename().string();
    SCOPED_TRACE(name);
    // Parsed straight from the disk text, not through the curve manager, so the packed curve is
    // never compared with itself.
    std::unique_ptr<Curve> fromFile = CurveTest::fromXml(fileText(entry.path().string()));
    ASSERT_NE(fromFile, nullptr);
    ASSERT_GE(fromFile->getKeyCount(), 2u);
    // Checked before getCurve runs, so the entry is known to have been cached by then and not as a
    // result of that call.
    ASSERT_TRUE(CurveManager::getManager()->isCached(name));
    SharedPtr<Curve> packed;
    CurveManager::getManager()->getCurve(&packed, name, SharedPtr<Callback>());
    const float end = fromFile->getLastTime();
    // Samples before time 0 and past the last key as well, to cover the behaviour outside the
    // keys. A curve ending at 1.0 gets about fifty samples, from -0.5 to just short of 2.0, each
    // compared without a tolerance.
    for (float x = -0.5f; x < end + 1.0f; x += 0.05f)
      EXPECT_EQ(packed->evaluate(x), fromFile->evaluate(x)) << x;
  }
  // Keeps the test from passing on a directory where the loop found little or nothing to compare.
  EXPECT_GE(files, 5);
  CurveManager::getManager()->unloadCurveCollection("/Zelvo/Curves/curves.bin");
  EXPECT_FALSE(CurveManager::getManager()->isCached("/Zelvo/Curves/pulse.xml"));
}

TEST_F(AnimationContentTest, SampleAnimationsDriveAPuppet) {
  // Resolves the names used by the animation file to three local nodes. The hand is found both as
  // a node and as a sprite, and any other name gives null.
  struct Puppet : SkeletonNodeLookup {
    Node root{"puppet", 1};
    Node arm{"arm", 2};
    Sprite hand{"hand", Vector2(), 0.0f, Vector2(1, 1), 0};
    Node* getNode(const std::string& name) override {
      if (name == "arm") return &arm;
      return name == "hand" ? &hand : nullptr;
    }
    Sprite* getSprite(const std::string& name) override { return name == "hand" ? &hand : nullptr; }
    PCSNode* getNodeTreeRoot() override { return &root; }
  } puppet;
  for (const char* name : {"open", "closed"}) {
    puppet.hand.addAnimation(SharedPtr<SpriteAnimation>(
        new SpriteAnimation(name, SharedPtr<Texture>(), Vector2(), Vector2(), Vector2(1, 1))));
  }
  const std::string text = fileText(kContent + "/Zelvo/Animations/wave.xml");
  xmlDoc* doc = xmlReadMemory(text.data(), int(text.size()), nullptr, nullptr, XML_PARSE_NONET);
  ASSERT_NE(doc, nullptr);
  AnimationManager manager;
  for (xmlNode* child = xmlDocGetRootElement(doc)->children; child; child = child->next) {
    // The root's children also include the whitespace text between elements, which is no
    // animation.
    if (child->type == XML_ELEMENT_NODE)
      manager.addAnimation(Animation::createAnimationFromXmlNode(child, &puppet));
  }
  // Freed before anything plays, so the animations must not keep pointers into the document.
  xmlFreeDoc(doc);
  ASSERT_NE(manager.getAnimation("wave"), nullptr);
  ASSERT_NE(manager.getAnimation("rest"), nullptr);
  EXPECT_FLOAT_EQ(manager.getAnimation("wave")->getLength(), 1.2f);
  EXPECT_TRUE(manager.getAnimation("rest")->getForceFPS());

  manager.playAnimation("wave", APM_Loop, -1);
  // No update has run yet: starting an animation already applies its state at time 0.
  EXPECT_EQ(puppet.hand.getCurrentAnimation()->getName(), "open");
  manager.update(0.3f);
  EXPECT_NEAR(puppet.arm.getLocalAngle(), 0.5f, 1e-5f);
  EXPECT_NEAR(puppet.hand.getLocalScale().x, 1.075f, 1e-5f);
  manager.update(0.9f);
  EXPECT_EQ(puppet.hand.getCurrentAnimation()->getName(), "closed");
  manager.crossFade("rest", 0.0f, 0.25f, APM_PlayOnce, 0);
  // Half a second exceeds the 0.25 s fade, so this step only ends it and the clock of "rest" stays
  // at 0. The next step brings it to 0.51, and 0.51 * 12 = 6.12 snaps down to 6/12 = 0.5.
  manager.update(0.5f);
  manager.update(0.51f);
  EXPECT_EQ(manager.getCurrentAnimation(), manager.getAnimation("rest"));
  EXPECT_FLOAT_EQ(manager.getCurrentAnimation()->getAppliedTime(), 0.5f) << "snapped to twelfths";
}
