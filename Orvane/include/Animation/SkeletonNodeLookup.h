// What the Animations XML loader needs of a skeleton to bind tracks: its bones and sprites by name
// and its node tree (printed when a name is missing). The skeleton implements it.
#pragma once

#include <string>

namespace Orvane {

class Node;
class PCSNode;
class Sprite;

class SkeletonNodeLookup {
public:
  virtual ~SkeletonNodeLookup() {}
  // The bone of that name, else the sprite of that name, else null.
  virtual Node* getNode(const std::string& name) = 0;
  virtual Sprite* getSprite(const std::string& name) = 0;
  virtual PCSNode* getNodeTreeRoot() = 0;
};

}  // namespace Orvane
