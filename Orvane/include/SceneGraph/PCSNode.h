// The tree under every positioned thing: a named node with parent, first-child and next-sibling links.
// The links own nothing; whoever creates a node decides who destroys it, and destroying a node neither
// unlinks it nor touches its children (deleteNodeAndChildrenFromTree does both).
#pragma once

#include <string>

namespace Orvane {

class PCSNode {
public:
  static constexpr int NODE_NAME_LENGTH = 48;

  // Kind -1, empty name.
  PCSNode();
  PCSNode(const std::string& name, int kind);
  // Copies the links and the kind, not the name: the copy starts unnamed and is in no child list.
  PCSNode(const PCSNode& other);
  // Copies the links and the kind; this node keeps its name.
  PCSNode& operator=(const PCSNode& other);
  virtual ~PCSNode();

  // The name must be shorter than NODE_NAME_LENGTH.
  void setName(const std::string& name);

  // Links child at the head of the child list, so children run from the newest to the oldest.
  void addChild(PCSNode* child);
  // Null and no change when child is not a child of this node; the child keeps its own children.
  PCSNode* removeChild(PCSNode* child);

  // Pre-order depth first over start's subtree and over start's following siblings and theirs.
  static PCSNode* getNodeFromTree(PCSNode* start, const std::string& name);
  static void deleteNodeAndChildrenFromTree(PCSNode* node);
  static int getTreeSize(PCSNode* node);
  static void printTree(PCSNode* node);

  PCSNode* getParent() const { return mParent; }
  PCSNode* getFirstChild() const { return mFirstChild; }
  PCSNode* getNextSibling() const { return mNextSibling; }
  int getKind() const { return mKind; }
  void setKind(int kind) { mKind = kind; }
  const char* getName() const { return mName; }

protected:
  // Called on a node after it was linked under a parent or unlinked from one.
  virtual void _parentChanged();

private:
  static PCSNode* _depthFirstNameSearch(PCSNode* start, const std::string& name);
  static void _recursiveDelete(PCSNode* node);

  PCSNode* mParent;
  PCSNode* mFirstChild;
  PCSNode* mNextSibling;
  int mKind;
  char mName[NODE_NAME_LENGTH];
};

}  // namespace Orvane
