/*
 * Checks that a scene graph creates its own root, finds nodes by name below it and, when
 * destroyed, deletes what is still linked. Nodes are handed over by linking them under the root
 * and taken back with removeChild().
 */
#include "SceneGraph/SceneGraph.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Orvane::Node;
using Orvane::SceneGraph;

struct SceneGraphCountedNode : Node {
  // The counter must outlive the graph, whose destructor triggers the increments.
  SceneGraphCountedNode(const char* name, int* deaths) : Node(name, -1), mDeaths(deaths) {}
  ~SceneGraphCountedNode() override { ++*mDeaths; }
  int* mDeaths;
};

TEST(SceneGraphTest, StartsWithANamedRoot) {
  SceneGraph graph;
  EXPECT_STREQ(graph.getName(), "Scene_Graph");
  ASSERT_NE(graph.getRoot(), nullptr);
  EXPECT_STREQ(graph.getRoot()->getName(), "Root");
  EXPECT_EQ(graph.getRoot()->getKind(), -1);
  EXPECT_EQ(graph.getNodeByName("Root"), graph.getRoot());
  // The longest accepted name; the death test below shows 28 characters refused.
  graph.setName(std::string(27, 'g'));
  EXPECT_EQ(std::string(graph.getName()), std::string(27, 'g'));
}

TEST(SceneGraphTest, DestroysWhatIsStillLinkedAndNotWhatWasRemoved) {
  int deaths = 0;
  SceneGraphCountedNode* removed = new SceneGraphCountedNode("removed", &deaths);
  {
    SceneGraph graph;
    SceneGraphCountedNode* a = new SceneGraphCountedNode("a", &deaths);
    graph.getRoot()->addChild(a);
    a->addChild(new SceneGraphCountedNode("b", &deaths));
    graph.getRoot()->addChild(new SceneGraphCountedNode("c", &deaths));
    graph.getRoot()->addChild(removed);
    EXPECT_EQ(graph.getNodeByName("b"), a->getFirstChild());
    EXPECT_EQ(graph.getNodeByName("missing"), nullptr);
    EXPECT_EQ(graph.getRoot()->removeChild(removed), removed);
  }
  // a, b and c died with the graph at the end of the inner scope. removed was unlinked before
  // that, so the test still owns it and deletes it itself.
  EXPECT_EQ(deaths, 3);
  delete removed;
}

TEST(SceneGraphDeathTest, A28CharacterNameIsRefused) {
  SceneGraph graph;
  EXPECT_DEATH(graph.setName(std::string(28, 'g')), "SCENE_GRAPH_NAME_LENGTH");
}

}  // namespace
