/*
 * Checks the tree structure under the scene nodes: linking, removal, search by name, size,
 * deletion, printing and copying. Children form a singly linked list that starts at the parent's
 * first child and runs through next-sibling pointers. addChild() puts a node at the front, so the
 * newest child comes first, and the search and print results expected here depend on that order.
 */
#include "SceneGraph/PCSNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utilities/Logger.h"

namespace {

using Orvane::PCSNode;

// Counts destructions so that ownership walks can be checked without leaks or double frees.
struct CountedNode : PCSNode {
  // The counter is written from the destructor, so it must outlive the node.
  CountedNode(const std::string& name, int* deaths) : PCSNode(name, -1), mDeaths(deaths) {}
  ~CountedNode() override { ++*mDeaths; }
  int* mDeaths;
};

// Follows the real links from the first child on, so a lost or misplaced sibling shows up as a
// wrong list.
std::vector<std::string> childNames(const PCSNode& parent) {
  std::vector<std::string> names;
  for (PCSNode* c = parent.getFirstChild(); c; c = c->getNextSibling()) names.push_back(c->getName());
  return names;
}

TEST(PCSNodeTest, ChildrenAreListedNewestFirst) {
  PCSNode parent("P", -1), a("A", -1), b("B", -1), c("C", -1);
  parent.addChild(&a);
  parent.addChild(&b);
  parent.addChild(&c);
  EXPECT_EQ(childNames(parent), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(a.getParent(), &parent);
  // The first child added ends up last, so nothing follows it.
  EXPECT_EQ(a.getNextSibling(), nullptr);
}

TEST(PCSNodeTest, RemoveChildKeepsTheOrderOfTheOthers) {
  struct Case {
    const char* removed;
    std::vector<std::string> left;
  };
  // With the list C, B, A these remove the head, the middle and the tail. The head case has to
  // move the parent's first-child pointer, the others the link of the sibling before.
  const Case cases[] = {{"C", {"B", "A"}}, {"B", {"C", "A"}}, {"A", {"C", "B"}}};
  for (const Case& k : cases) {
    PCSNode parent("P", -1), a("A", -1), b("B", -1), c("C", -1), grandchild("G", -1);
    parent.addChild(&a);
    parent.addChild(&b);
    parent.addChild(&c);
    PCSNode* target = PCSNode::getNodeFromTree(&parent, k.removed);
    target->addChild(&grandchild);
    EXPECT_EQ(parent.removeChild(target), target) << k.removed;
    EXPECT_EQ(childNames(parent), k.left) << k.removed;
    // Both links are cleared; a sibling pointer left behind would still lead into the old parent's
    // list.
    EXPECT_EQ(target->getParent(), nullptr);
    EXPECT_EQ(target->getNextSibling(), nullptr);
    EXPECT_EQ(target->getFirstChild(), &grandchild) << "a removed child keeps its children";
  }
}

TEST(PCSNodeTest, RemovingANodeThatIsNotAChildChangesNothing) {
  PCSNode parent("P", -1), other("O", -1), a("A", -1), stranger("S", -1);
  parent.addChild(&a);
  other.addChild(&stranger);
  // The stranger has a parent, but not this one, so the call returns null and leaves the other
  // tree linked as it was.
  EXPECT_EQ(parent.removeChild(&stranger), nullptr);
  EXPECT_EQ(parent.removeChild(nullptr), nullptr);
  EXPECT_EQ(stranger.getParent(), &other);
  EXPECT_EQ(childNames(parent), (std::vector<std::string>{"A"}));
}

TEST(PCSNodeTest, NamesUpTo47CharactersAreKept) {
  // The limit is strict: 47 is the longest length below NODE_NAME_LENGTH, and 48 is refused in the
  // next test.
  const std::string name(47, 'n');
  PCSNode node(name, 3);
  EXPECT_EQ(std::string(node.getName()), name);
  EXPECT_EQ(node.getKind(), 3);
  node.setName("short");
  EXPECT_STREQ(node.getName(), "short");
}

TEST(PCSNodeDeathTest, A48CharacterNameIsRefused) {
  PCSNode node;
  // EXPECT_DEATH runs the statement in a separate process and matches the text against its error
  // output. The pattern is a regular expression, so the parentheses are escaped.
  EXPECT_DEATH(node.setName(std::string(48, 'n')), "name.size\\(\\) < NODE_NAME_LENGTH");
}

class NameSearchTest : public testing::Test {
protected:
  // root > {first > {deep}, second > {twin}}, and root has a following sibling "next" > {far}.
  void SetUp() override {
    // The newest child comes first, so next is added before root to end up following it, and
    // second before first for the same reason.
    holder.addChild(&next);
    holder.addChild(&root);
    next.addChild(&far);
    root.addChild(&second);
    root.addChild(&first);
    first.addChild(&deep);
    second.addChild(&twin);
  }
  PCSNode holder{"holder", -1}, root{"root", -1}, first{"first", -1}, second{"second", -1};
  // deep and twin share the name "twin", so the result of a search shows which one was reached
  // first.
  PCSNode deep{"twin", -1}, twin{"twin", -1}, next{"next", -1}, far{"far", -1};
};

TEST_F(NameSearchTest, FindsInPreOrderChildBeforeSibling) {
  EXPECT_EQ(PCSNode::getNodeFromTree(&root, "root"), &root);
  // first and its child deep are visited before second, so deep hides twin. Starting at second
  // finds twin instead.
  EXPECT_EQ(PCSNode::getNodeFromTree(&root, "twin"), &deep);
  EXPECT_EQ(PCSNode::getNodeFromTree(&second, "twin"), &twin);
}

TEST_F(NameSearchTest, AlsoSearchesTheFollowingSiblingsOfTheStart) {
  // The path runs from root to its sibling next and then down to far. A match can therefore lie
  // outside the subtree of the start node.
  EXPECT_EQ(PCSNode::getNodeFromTree(&root, "far"), &far);
  EXPECT_EQ(PCSNode::getNodeFromTree(&first, "second"), &second);
  EXPECT_EQ(PCSNode::getNodeFromTree(&second, "first"), nullptr) << "earlier siblings are not searched";
  EXPECT_EQ(PCSNode::getNodeFromTree(&root, "holder"), nullptr) << "nor the parent";
}

// A shorter and a longer form of "first" both fail, and a null start gives null instead of being
// followed.
TEST_F(NameSearchTest, ComparesWholeNamesNotPrefixes) {
  EXPECT_EQ(PCSNode::getNodeFromTree(&root, "fir"), nullptr);
  EXPECT_EQ(PCSNode::getNodeFromTree(&root, "firstly"), nullptr);
  EXPECT_EQ(PCSNode::getNodeFromTree(&root, ""), nullptr);
  EXPECT_EQ(PCSNode::getNodeFromTree(nullptr, "root"), nullptr);
}

TEST(PCSNodeTest, NamesAgreeingInTheir47FirstCharactersMatch) {
  const std::string stored(47, 'x');
  PCSNode root("root", -1), node(stored, -1);
  root.addChild(&node);
  // The 49-character query matches a stored name of 47 because nothing past the 47th character is
  // compared. The query below differs at exactly that character and fails.
  EXPECT_EQ(PCSNode::getNodeFromTree(&root, stored + "yz"), &node);
  EXPECT_EQ(PCSNode::getNodeFromTree(&root, std::string(46, 'x') + "y"), nullptr);
}

TEST(PCSNodeTest, TreeSizeCountsTheNodeAndEverythingBelow) {
  PCSNode root("r", -1), a("a", -1), b("b", -1), c("c", -1), sibling("s", -1), holder("h", -1);
  EXPECT_EQ(PCSNode::getTreeSize(&root), 1);
  holder.addChild(&sibling);
  holder.addChild(&root);
  root.addChild(&a);
  root.addChild(&b);
  b.addChild(&c);
  // root, a, b and c make 4. Unlike the name search, the count does not go on to the siblings of
  // the start; from holder, sibling and holder itself bring it to 6.
  EXPECT_EQ(PCSNode::getTreeSize(&root), 4) << "following siblings are not part of the subtree";
  EXPECT_EQ(PCSNode::getTreeSize(&holder), 6);
}

TEST(PCSNodeTest, DeletingASubtreeUnlinksItAndDestroysEveryNodeBelow) {
  int deaths = 0;
  PCSNode parent("parent", -1);
  // These nodes must come from new, because deleteNodeAndChildrenFromTree() deletes them.
  CountedNode* keep = new CountedNode("keep", &deaths);
  CountedNode* doomed = new CountedNode("doomed", &deaths);
  parent.addChild(keep);
  parent.addChild(doomed);
  CountedNode* a = new CountedNode("a", &deaths);
  doomed->addChild(a);
  doomed->addChild(new CountedNode("b", &deaths));
  a->addChild(new CountedNode("c", &deaths));

  PCSNode::deleteNodeAndChildrenFromTree(doomed);
  // doomed, a, b and c. doomed heads the child list, so it must be unlinked for the parent not to
  // point at freed memory.
  EXPECT_EQ(deaths, 4);
  EXPECT_EQ(childNames(parent), (std::vector<std::string>{"keep"}));
  PCSNode::deleteNodeAndChildrenFromTree(keep);
  EXPECT_EQ(deaths, 5);
  EXPECT_EQ(parent.getFirstChild(), nullptr);
}

TEST(PCSNodeTest, PrintTreeWritesOneLinePerNodeBreadthFirst) {
  const int saved = Orvane::Logger::mMinimalSeverityToLog;
  // The threshold is static and shared with other tests, so it is saved above and put back after
  // the capture. At 0 it lets the INFO lines through.
  Orvane::Logger::mMinimalSeverityToLog = 0;
  PCSNode root("root", -1), a("a", -1), b("b", -1), c("c", -1);
  root.addChild(&a);
  root.addChild(&b);
  a.addChild(&c);
  testing::internal::CaptureStderr();
  PCSNode::printTree(&root);
  const std::string out = testing::internal::GetCapturedStderr();
  Orvane::Logger::mMinimalSeverityToLog = saved;
  // b comes before a because it was added later, and c follows as it lies one level below. The
  // separator is also written after the last child.
  EXPECT_EQ(out,
            "[Orvane] INFO:Node: [root] Children: Node: [b], Node: [a], \n"
            "[Orvane] INFO:Node: [b] Children: \n"
            "[Orvane] INFO:Node: [a] Children: Node: [c], \n"
            "[Orvane] INFO:Node: [c] Children: \n");
}

TEST(PCSNodeTest, CopiesTakeLinksAndKindButNotTheName) {
  PCSNode parent("parent", -1), child("child", 7);
  parent.addChild(&child);
  PCSNode copy(child);
  EXPECT_STREQ(copy.getName(), "");
  EXPECT_EQ(copy.getParent(), &parent);
  EXPECT_EQ(copy.getKind(), 7);
  EXPECT_EQ(childNames(parent), (std::vector<std::string>{"child"})) << "the copy is in no child list";
  // removeChild() looks in the parent's list, where the copy does not appear, so its parent
  // pointer alone does not make it a child.
  EXPECT_EQ(parent.removeChild(&copy), nullptr);
  PCSNode assigned("mine", 1);
  assigned = child;
  EXPECT_STREQ(assigned.getName(), "mine");
  EXPECT_EQ(assigned.getKind(), 7);
}

}  // namespace
