// A named tree of nodes under one root. The graph owns the root and every node still linked below
// it when the graph is destroyed; a node unlinked before then is its remover's to destroy.
#pragma once

#include <string>

#include "SceneGraph/Node.h"

namespace Orvane {

class SceneGraph {
public:
  static constexpr int SCENE_GRAPH_NAME_LENGTH = 28;

  // Root "Root" of kind -1; name "Scene_Graph".
  SceneGraph();
  ~SceneGraph();

  // getNodeFromTree from the root.
  PCSNode* getNodeByName(const std::string& name) const;
  // The name must be shorter than SCENE_GRAPH_NAME_LENGTH.
  void setName(const std::string& name);
  const char* getName() const { return mName; }
  Node* getRoot() const { return mRoot; }

private:
  SceneGraph(const SceneGraph&) = delete;
  SceneGraph& operator=(const SceneGraph&) = delete;

  Node* mRoot;
  char mName[SCENE_GRAPH_NAME_LENGTH];
};

}  // namespace Orvane
