// Any bytes as an Animations file: every "Animation" child is read against a small skeleton, added
// to a manager, then played, cross-faded and stepped. No content root is registered here, so the
// curve files the input names are never found and their tracks keep the placeholder.
#include <libxml/parser.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Animation/AnimationManager.h"
#include "Animation/SkeletonNodeLookup.h"
#include "Graphics/Sprite.h"
#include "SceneGraph/Node.h"
#include "Utilities/Logger.h"

namespace {

// Stands in for a loaded skeleton: lookups know just "arm" and "hand", and other names give null.
// The hand sprite is found by name but is not a child of the root.
class Skeleton : public Orvane::SkeletonNodeLookup {
public:
  Skeleton()
      : mRoot("root", 1),
        mBone("arm", 2),
        mSprite("hand", Orvane::Vector2(), 0.0f, Orvane::Vector2(1, 1), 0) {
    mSprite.addAnimation(Orvane::SharedPtr<Orvane::SpriteAnimation>(
        new Orvane::SpriteAnimation("open", Orvane::SharedPtr<Orvane::Texture>(), Orvane::Vector2(),
                                    Orvane::Vector2(), Orvane::Vector2(1, 1))));
    mRoot.addChild(&mBone);
  }
  // Members are destroyed in reverse order, so mBone goes before mRoot; detaching it here keeps
  // the root from listing a destroyed child.
  ~Skeleton() override { mRoot.removeChild(&mBone); }
  Orvane::Node* getNode(const std::string& name) override {
    if (name == "arm") return &mBone;
    return name == "hand" ? &mSprite : nullptr;
  }
  Orvane::Sprite* getSprite(const std::string& name) override { return name == "hand" ? &mSprite : nullptr; }
  Orvane::PCSNode* getNodeTreeRoot() override { return &mRoot; }

private:
  Orvane::Node mRoot;
  Orvane::Node mBone;
  Orvane::Sprite mSprite;
};

bool isElement(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A static initialiser, so stdout is redirected on the first input only and stays so for the
  // run.
  static bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
  (void)quiet;
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
  xmlDoc* doc = xmlReadMemory(reinterpret_cast<const char*>(data), static_cast<int>(size), nullptr, nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  // Malformed input yields no document, since recovery is not asked for.
  if (doc == nullptr) return 0;
  // Must be declared before the manager: it is then destroyed after it, outliving the animations
  // read against its nodes.
  Skeleton skeleton;
  Orvane::AnimationManager manager;
  std::vector<std::string> names;
  xmlNode* root = xmlDocGetRootElement(doc);
  for (xmlNode* child = root ? root->children : nullptr; child != nullptr; child = child->next) {
    if (!isElement(child, "Animation")) continue;
    Orvane::Animation* animation = Orvane::Animation::createAnimationFromXmlNode(child, &skeleton);
    if (animation == nullptr) continue;
    names.push_back(animation->getName());
    animation->addMarker(0.1f, 1);
    manager.addAnimation(animation);
  }
  // From here on only the copied names and the manager's animations are used, so neither may point
  // into the document.
  xmlFreeDoc(doc);
  for (size_t i = 0; i < names.size(); ++i) {
    // i % 3 cycles the playback mode through 0, 1 and 2, so the fourth name gets 0 again.
    manager.playAnimation(names[i], 0.05f, static_cast<Orvane::AnimationPlaybackMode>(i % 3), 1);
    manager.update(0.3f);
    // For i = 0 this fades the first animation into itself; later rounds go from names[i] back to
    // it.
    manager.crossFade(names[0], 0.0f, 0.2f, Orvane::APM_PingPong, 2);
    for (int step = 0; step < 4; ++step) manager.update(0.15f);
  }
  return 0;
}
