/*
 * Tree of named nodes linked by parent, first child and next sibling, so a node's children form a
 * singly linked list. addChild and removeChild relink a node and then call _parentChanged on it.
 * Searching, counting and printing walk the links with an explicit stack or queue, while deletion
 * recurses. Nodes given to the deleting functions must come from new.
 */
#include "SceneGraph/PCSNode.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

#include "Utilities/Assert.h"
#include "Utilities/Logger.h"

namespace Orvane {

PCSNode::PCSNode() : mParent(nullptr), mFirstChild(nullptr), mNextSibling(nullptr), mKind(-1) {
  mName[0] = '\0';
}

PCSNode::PCSNode(const std::string& name, int kind)
    : mParent(nullptr), mFirstChild(nullptr), mNextSibling(nullptr), mKind(kind) {
  mName[0] = '\0';
  setName(name);
}

PCSNode::PCSNode(const PCSNode& other)
    : mParent(other.mParent),
      mFirstChild(other.mFirstChild),
      mNextSibling(other.mNextSibling),
      mKind(other.mKind) {
  mName[0] = '\0';
}

PCSNode& PCSNode::operator=(const PCSNode& other) {
  mParent = other.mParent;
  mFirstChild = other.mFirstChild;
  mNextSibling = other.mNextSibling;
  mKind = other.mKind;
  return *this;
}

PCSNode::~PCSNode() {}

// Empty by default; Node's version marks its cached world values dirty.
void PCSNode::_parentChanged() {}

void PCSNode::setName(const std::string& name) {
  // The limit is strict because the terminator needs the last slot.
  ORVANE_ASSERT(name.size() < NODE_NAME_LENGTH, "name.size() < NODE_NAME_LENGTH");
  std::memcpy(mName, name.c_str(), name.size() + 1);
}

// Inserts at the front, so adding A, B and C lists them as C, B, A. The child must first be
// detached from any earlier parent, because its sibling link is overwritten here.
void PCSNode::addChild(PCSNode* child) {
  ORVANE_ASSERT(child != nullptr, "child != nullptr");
  child->mNextSibling = mFirstChild;
  child->mParent = this;
  mFirstChild = child;
  // Called last, so the hook already sees the new parent.
  child->_parentChanged();
}

// Returns the detached child, which the caller must then keep or delete, or null if it is not a
// child of this node. Its own children stay attached to it.
PCSNode* PCSNode::removeChild(PCSNode* child) {
  if (child == nullptr || child->mParent != this) return nullptr;
  if (mFirstChild == child) {
    mFirstChild = child->mNextSibling;
  } else {
    PCSNode* before = mFirstChild;
    while (before != nullptr && before->mNextSibling != child) before = before->mNextSibling;
    if (before == nullptr) return nullptr;
    before->mNextSibling = child->mNextSibling;
  }
  child->mParent = nullptr;
  child->mNextSibling = nullptr;
  child->_parentChanged();
  return child;
}

PCSNode* PCSNode::getNodeFromTree(PCSNode* start, const std::string& name) {
  return _depthFirstNameSearch(start, name);
}

PCSNode* PCSNode::_depthFirstNameSearch(PCSNode* start, const std::string& name) {
  if (start == nullptr) return nullptr;
  std::vector<PCSNode*> stack(1, start);
  while (!stack.empty()) {
    PCSNode* node = stack.back();
    stack.pop_back();
    // Names are stored cut to 47 characters, so longer wanted names compare on that much only.
    const size_t length =
        std::min<size_t>(std::max(std::strlen(node->mName), name.size()), NODE_NAME_LENGTH - 1);
    if (std::strncmp(node->mName, name.c_str(), length) == 0) return node;
    // The sibling is pushed before the child, so the child's subtree is popped and searched first.
    // Siblings of the start node are searched too.
    if (node->mNextSibling) stack.push_back(node->mNextSibling);
    if (node->mFirstChild) stack.push_back(node->mFirstChild);
  }
  return nullptr;
}

void PCSNode::deleteNodeAndChildrenFromTree(PCSNode* node) {
  if (node == nullptr) return;
  // Unlinking first keeps the parent's child list from pointing at a freed node.
  if (node->mParent) node->mParent->removeChild(node);
  _recursiveDelete(node->mFirstChild);
  delete node;
}

// Frees the node's later siblings as well as its subtree, so callers pass a first child. The links
// are followed before the node holding them is deleted.
void PCSNode::_recursiveDelete(PCSNode* node) {
  if (node == nullptr) return;
  _recursiveDelete(node->mFirstChild);
  _recursiveDelete(node->mNextSibling);
  delete node;
}

// Counts the node itself and all its descendants, but not its siblings.
int PCSNode::getTreeSize(PCSNode* node) {
  if (node == nullptr) return 0;
  int count = 0;
  std::deque<PCSNode*> queue(1, node);
  while (!queue.empty()) {
    PCSNode* next = queue.front();
    queue.pop_front();
    ++count;
    for (PCSNode* child = next->mFirstChild; child; child = child->mNextSibling) queue.push_back(child);
  }
  return count;
}

// Prints one line per node, level by level, each naming that node's direct children.
void PCSNode::printTree(PCSNode* node) {
  if (node == nullptr) return;
  std::deque<PCSNode*> queue(1, node);
  while (!queue.empty()) {
    PCSNode* next = queue.front();
    queue.pop_front();
    std::string line = std::string("Node: [") + next->mName + "] Children: ";
    for (PCSNode* child = next->mFirstChild; child; child = child->mNextSibling) {
      line += std::string("Node: [") + child->mName + "], ";
      queue.push_back(child);
    }
    Logger::printf("Orvane", Logger::INFO, "%s\n", line.c_str());
  }
}

}  // namespace Orvane
