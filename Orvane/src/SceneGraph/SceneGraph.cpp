/*
 * Owns a tree whose root is made in the constructor. Destruction deletes the root and everything
 * still attached, so attached nodes must come from new and not be deleted separately.
 */
#include "SceneGraph/SceneGraph.h"

#include <cstring>

#include "Utilities/Assert.h"

namespace Orvane {

SceneGraph::SceneGraph() : mRoot(new Node("Root", -1)) {
  setName("Scene_Graph");
}

SceneGraph::~SceneGraph() {
  PCSNode::deleteNodeAndChildrenFromTree(mRoot);
}

PCSNode* SceneGraph::getNodeByName(const std::string& name) const {
  return PCSNode::getNodeFromTree(mRoot, name);
}

void SceneGraph::setName(const std::string& name) {
  ORVANE_ASSERT(name.size() < SCENE_GRAPH_NAME_LENGTH, "name.size() < SCENE_GRAPH_NAME_LENGTH");
  std::memcpy(mName, name.c_str(), name.size() + 1);
}

}  // namespace Orvane
