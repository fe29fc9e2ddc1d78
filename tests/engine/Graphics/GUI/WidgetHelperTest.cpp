// The layout loader: chains of base files, create or update by id, prototypes, results, sizes and
// placement, and the inputs that must not break it.
#include "Graphics/GUI/WidgetHelper.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <fstream>

#include "GLTestSupport.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "LayoutTestSupport.h"
#include "ScopedRestore.h"
#include "Utilities/Logger.h"

namespace {

using namespace LayoutTest;
using Orvane::Vector2;
using Orvane::Widget;
using Orvane::Widget_Label;
using Orvane::Widget_PushButton;
using Orvane::WidgetHelper;

// Default construction of the base fixture answers reads at once, so a test can check the results
// straight after load returns. The deferred fixture further down passes true instead and has to
// call answerPending first.
class WidgetHelperTest : public LayoutFixture {};

// The reads the handler was asked for that name files it serves, in order.
std::vector<std::string> servedReads(const ZelvoTest::DeferredFileHandler& files) {
  // Names that were asked for but are not served are dropped, so an expected list holds real reads
  // only. Repeats are kept, because a file that is read twice must show up twice.
  std::vector<std::string> out;
  for (const std::string& name : files.mAsked)
    if (files.mFiles.count(name) != 0) out.push_back(name);
  return out;
}

TEST_F(WidgetHelperTest, AChainIsBuiltFromItsDeepestBaseUpIntoOneManager) {
  // Label 10 gets its place and size here and nowhere else in the chain, so finding them later
  // proves that the element in A.xml updated this widget instead of replacing it.
  file("/C.xml",
       "<Widget type=\"WT_LABEL\" id=\"10\" textNT=\"from C\" pos=\"0 0 10 20\" size=\"0 0 40 30\"/>"
       "<Widget type=\"WT_PUSH_BUTTON\" id=\"11\" textNT=\"button\"/>");
  // The last argument holds attributes for the root element, which is where a layout names its
  // base file.
  file("/B.xml", "<WidgetPrototype name=\"wide\" type=\"WT_LABEL\" size=\"0 0 200 10\" textNT=\"proto\"/>",
       "baseLayoutFile=\"/C.xml\"");
  // Each element tests one rule: 10 updates a label of C, 11 clashes with C's push button, 12 is
  // created from B's prototype and then repeated, and the last two have no id.
  file("/A.xml",
       "<Widget type=\"WT_LABEL\" id=\"10\" textNT=\"from A\"/>"
       "<Widget type=\"WT_LABEL\" id=\"11\" textNT=\"not a label\"/>"
       "<Widget type=\"WT_LABEL\" id=\"12\" prototype=\"wide\" priority=\"3\"/>"
       "<Widget type=\"WT_LABEL\" id=\"12\" textNT=\"second\" priority=\"7\"/>"
       "<Widget type=\"WT_LABEL\" textNT=\"anon\"/><Widget type=\"WT_LABEL\" textNT=\"anon\"/>",
       "baseLayoutFile=\"/B.xml\"");
  Target target;
  testing::internal::CaptureStderr();
  target.load("/A.xml");
  const std::string printed = testing::internal::GetCapturedStderr();

  // Three files are built, but the callback runs once, for the file that was requested.
  EXPECT_EQ(target.results, std::vector<int>{1});
  // Every file is read twice: once on the way down to find its base, then again on the way back up
  // to build it. C is the deepest, so its two reads are adjacent.
  EXPECT_EQ(servedReads(mFiles),
            (std::vector<std::string>{"/A.xml", "/B.xml", "/C.xml", "/C.xml", "/B.xml", "/A.xml"}));
  // Updated, not created again: its place and size stay C's.
  Widget_Label* label = target.widget<Widget_Label>(10);
  EXPECT_EQ(target.countOf(10, 10), 1);
  EXPECT_EQ(label->mText, "from A");
  EXPECT_EQ(label->getLocalPosition(), Vector2(10, 20));
  EXPECT_EQ(label->mBaseSize, Vector2(40, 30));
  // Another type may not take over an id.
  EXPECT_NE(printed.find("Error: trying to override a widget using a different widget type!!"),
            std::string::npos);
  // An assertion, because the next line reads the widget as a push button and must not run on
  // another type.
  ASSERT_EQ(target.manager.getWidget(11)->mWidgetType, static_cast<unsigned>(Orvane::WT_PUSH_BUTTON));
  EXPECT_EQ(target.widget<Widget_PushButton>(11)->mText, "button");
  // A prototype of a base file serves the files above it; a repeated id updates the first widget.
  Widget_Label* twelve = target.widget<Widget_Label>(12);
  EXPECT_EQ(target.countOf(12, 10), 1);
  EXPECT_EQ(twelve->mText, "second");
  // Neither element for id 12 gives a size, so 200 x 10 can only come from the prototype in B.xml.
  EXPECT_EQ(twelve->mBaseSize, Vector2(200, 10));
  // The priority is taken when the widget is created: the second element's 7 leaves the first
  // one's 3 in place, although its text was applied.
  EXPECT_EQ(twelve->getKind(), 3);
  // The name is made from the id and not taken over from the prototype, which is called "wide".
  EXPECT_STREQ(twelve->getName(), "12");
  // Without an id every element is a widget of its own.
  EXPECT_EQ(target.countOf(-1, 10), 2);
  // The entry of a finished load has to go, since a file that still has one is refused when it is
  // requested again.
  EXPECT_TRUE(WidgetHelper::mCallbackMap.empty());
}

TEST_F(WidgetHelperTest, TheResultDescribesTheRequestedFileOnly) {
  file("/empty.xml", "");
  file("/missingBase.xml", "<Widget type=\"WT_LABEL\" id=\"5\"/>", "baseLayoutFile=\"/nowhere.xml\"");
  file("/badBase.xml", "<Widget type=\"WT_LABEL\" id=\"5\"/>", "baseLayoutFile=\"/notxml.xml\"");
  // Stored directly, because file() wraps its text in a root element and these three contents need
  // a broken, a different or no root.
  mFiles.mFiles["/notxml.xml"] = "this is not xml <";
  mFiles.mFiles["/otherRoot.xml"] = "<Layout><Widget type=\"WT_LABEL\" id=\"5\"/></Layout>";
  mFiles.mFiles["/noRoot.xml"] = "";
  // 1 means that the requested file itself was read and parsed, 3 that it was not found, 4 that it
  // has no usable Widgets root. A missing or malformed base leaves the result at 1, and the
  // widgets of the requested file are still built.
  const struct {
    const char* file;
    int result;
    bool widget5;
  } cases[] = {
      {"/empty.xml", 1, false},   {"/missingBase.xml", 1, true}, {"/badBase.xml", 1, true},
      {"/nowhere.xml", 3, false}, {"/notxml.xml", 4, false},     {"/otherRoot.xml", 4, false},
      {"/noRoot.xml", 4, false},
  };
  for (const auto& c : cases) {
    // A new manager for each case, so widget 5 from an earlier case cannot satisfy a later one.
    Target target;
    testing::internal::CaptureStderr();
    target.load(c.file);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(target.results, std::vector<int>{c.result}) << c.file;
    EXPECT_EQ(target.manager.getWidget(5) != nullptr, c.widget5) << c.file;
  }
}

TEST_F(WidgetHelperTest, ACycleOrAnOverlongChainEndsWithAnErrorAndBuildsWhatItRead) {
  file("/A.xml", "<Widget type=\"WT_LABEL\" id=\"1\"/>", "baseLayoutFile=\"/B.xml\"");
  file("/B.xml", "<Widget type=\"WT_LABEL\" id=\"2\"/>", "baseLayoutFile=\"/A.xml\"");
  // F0 names F1 as its base, F1 names F2 and so on, with widget ids 100 to 119. Twenty files are
  // more than the limit of 16, so the limit ends the walk before the chain runs out.
  for (int i = 0; i < 20; ++i) {
    file("/F" + std::to_string(i) + ".xml",
         "<Widget type=\"WT_LABEL\" id=\"" + std::to_string(100 + i) + "\"/>",
         "baseLayoutFile=\"/F" + std::to_string(i + 1) + ".xml\"");
  }
  Target cycle;
  testing::internal::CaptureStderr();
  cycle.load("/A.xml");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("comes back to /A.xml"), std::string::npos);
  // The cycle is cut where it would return to A.xml, and both files read until then are built, so
  // the load still reports success.
  EXPECT_EQ(cycle.results, std::vector<int>{1});
  EXPECT_NE(cycle.manager.getWidget(1), nullptr);
  EXPECT_NE(cycle.manager.getWidget(2), nullptr);

  Target longChain;
  testing::internal::CaptureStderr();
  longChain.load("/F0.xml");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("passes 16 files"), std::string::npos);
  EXPECT_EQ(longChain.results, std::vector<int>{1});
  // Sixteen files are F0 to F15, so the last widget is 100 + 15 = 115, and F16 with its 116 is
  // left out.
  EXPECT_NE(longChain.manager.getWidget(115), nullptr);
  EXPECT_EQ(longChain.manager.getWidget(116), nullptr);
  EXPECT_EQ(longChain.manager.getHighestId(), 115);
}

TEST_F(WidgetHelperTest, ARequestForAFileStillPendingIsRefused) {
  file("/A.xml", "<Widget type=\"WT_LABEL\" id=\"1\"/>");
  Target target;
  std::string printed;
  int inner = 0;
  // A local struct cannot use the variables of the enclosing function, so it gets pointers to
  // them. They stay valid because the callback runs before loadWidgetsXML returns.
  struct Again : Orvane::Callback {
    Target* target;
    int* inner;
    void invoke(void* result) override {
      target->results.push_back(*static_cast<int*>(result));
      ++*inner;
      // While the callback runs, /A.xml still counts as pending, so this request is turned down.
      // If it were accepted, the new callback would add a second result.
      WidgetHelper::loadWidgetsXML("/A.xml", &target->manager, target->callback());
    }
  };
  Again* again = new Again();
  again->target = &target;
  again->inner = &inner;
  // The log level is global, so it is put back when the test ends, even after a failed assertion.
  ZelvoTest::ScopedRestore<int> severity{Orvane::Logger::mMinimalSeverityToLog};
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
  testing::internal::CaptureStderr();
  WidgetHelper::loadWidgetsXML("/A.xml", &target.manager, Orvane::SharedPtr<Orvane::Callback>(again));
  printed = testing::internal::GetCapturedStderr();
  // The refused request calls no callback: there is one call and one result in total.
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(target.results, std::vector<int>{1});
  EXPECT_NE(printed.find("Already trying to load widget file: /A.xml\n"), std::string::npos);
  // The refused request leaves no entry of its own behind either.
  EXPECT_TRUE(WidgetHelper::mCallbackMap.empty());
}

class DeferredWidgetHelperTest : public LayoutFixture {
protected:
  // With true, reads wait until answerPending is called, which lets two loads be in flight at
  // once.
  DeferredWidgetHelperTest() : LayoutFixture(true) {}
};

// Two chains whose reads interleave each build into their own manager with their own prototypes.
TEST_F(DeferredWidgetHelperTest, TwoLoadsInFlightKeepTheirChainsApart) {
  // Both base files call their prototype "p" but give it different texts. If the loads shared
  // their prototypes, one of the labels would show the other's letter.
  file("/baseX.xml", "<WidgetPrototype name=\"p\" type=\"WT_LABEL\" textNT=\"X\"/>");
  file("/X.xml", "<Widget type=\"WT_LABEL\" id=\"1\" prototype=\"p\"/>", "baseLayoutFile=\"/baseX.xml\"");
  file("/baseY.xml",
       "<WidgetPrototype name=\"p\" type=\"WT_LABEL\" textNT=\"Y\"/><Widget type=\"WT_LABEL\" id=\"9\"/>");
  file("/Y.xml", "<Widget type=\"WT_LABEL\" id=\"2\" prototype=\"p\"/>", "baseLayoutFile=\"/baseY.xml\"");
  Target x;
  Target y;
  x.load("/X.xml");
  y.load("/Y.xml");
  // One entry for each requested file; the base files have not been asked for yet.
  EXPECT_EQ(WidgetHelper::mCallbackMap.size(), 2u);
  // This one call carries both loads to their end, including the reads of the base files that only
  // follow from the first answers.
  mFiles.answerPending();
  EXPECT_EQ(x.results, std::vector<int>{1});
  EXPECT_EQ(y.results, std::vector<int>{1});
  ASSERT_NE(x.manager.getWidget(1), nullptr);
  ASSERT_NE(y.manager.getWidget(2), nullptr);
  EXPECT_EQ(x.widget<Widget_Label>(1)->mText, "X");
  EXPECT_EQ(y.widget<Widget_Label>(2)->mText, "Y");
  EXPECT_EQ(x.manager.getWidget(2), nullptr);
  // Widget 9 is defined in baseY.xml only, so finding it here would mean that a base file was
  // built into the wrong manager.
  EXPECT_EQ(x.manager.getWidget(9), nullptr);
  EXPECT_NE(y.manager.getWidget(9), nullptr);
  EXPECT_TRUE(WidgetHelper::mCallbackMap.empty());
}

// Sizes and positions, for a new widget on the 320 x 480 screen at 10 pixels per millimetre.
TEST_F(WidgetHelperTest, SizeAndPlacement) {
  // Four numbers are two fractions of the screen followed by two pixel amounts: size "0.5 0.25 2
  // 4" gives 0.5 * 320 + 2 = 162 by 0.25 * 480 + 4 = 124. A forced aspect keeps the width and
  // derives the height, 160 to 80 for 2:1, unless the basis is Y, where 0.2 * 480 = 96 gives a
  // width of 192. Millimetres replace both the size and the aspect: 3 * 10 by 2 * 10.
  const struct {
    const char* name;
    std::string attributes;
    // The local position is the widget's centre. Justified to 0 0, a 100 x 50 widget therefore
    // sits at (50, 25); justified to 1 1 it sits at (270, 455), and a pos of -5 then moves it to
    // 265.
    Vector2 centre;
    Vector2 size;
  } cases[] = {
      {"pos of fractions", "pos=\"0.5 0.5\"", Vector2(160, 240), Vector2(0, 0)},
      {"pos of pixels", "pos=\"0 0 10 20\"", Vector2(10, 20), Vector2(0, 0)},
      {"three numbers: x pixels only", "pos=\"0 0 10\"", Vector2(10, 0), Vector2(0, 0)},
      {"size", "size=\"0.5 0.25 2 4\"", Vector2(0, 0), Vector2(162, 124)},
      {"forceAspect 2:1", "size=\"0.5 0.2\" forceAspect=\"2:1\"", Vector2(0, 0), Vector2(160, 80)},
      {"forceAspect 2:1 on Y", "size=\"0.5 0.2\" forceAspect=\"2:1\" aspectBasis=\"Y\"", Vector2(0, 0),
       Vector2(192, 96)},
      {"keepAspect false: square", "size=\"0 0 60 20\" keepAspect=\"false\"", Vector2(0, 0), Vector2(60, 60)},
      {"sizeMM wins", "size=\"0.5 0.5\" sizeMM=\"3 2\" forceAspect=\"1:1\"", Vector2(0, 0), Vector2(30, 20)},
      {"justifyWidget 0 0", "size=\"0 0 100 50\" justifyWidget=\"0 0\"", Vector2(50, 25), Vector2(100, 50)},
      {"justifyWidget 1 1 then pos", "size=\"0 0 100 50\" justifyWidget=\"1 1\" pos=\"0 0 -5 0\"",
       Vector2(265, 455), Vector2(100, 50)},
      {"a ratio of 0 keeps the size", "size=\"0 0 60 20\" forceAspect=\"1:0\"", Vector2(0, 0),
       Vector2(60, 20)},
      {"numbers that are not finite", "pos=\"nan inf 10 20\" size=\"abc 0.5\"", Vector2(10, 20),
       Vector2(0, 0)},
  };
  for (const auto& c : cases) {
    // Each case serves the same name with new content, so the file must be read afresh on every
    // load.
    file("/place.xml", "<Widget type=\"WT_LABEL\" id=\"1\" " + c.attributes + "/>");
    Target target;
    target.load("/place.xml");
    ASSERT_EQ(target.results, std::vector<int>{1}) << c.name;
    Widget* widget = target.manager.getWidget(1);
    ASSERT_NE(widget, nullptr) << c.name;
    EXPECT_EQ(widget->getLocalPosition(), c.centre) << c.name;
    EXPECT_EQ(widget->mBaseSize, c.size) << c.name;
  }
}

TEST_F(WidgetHelperTest, PlacementByParent) {
  // This parent covers 80 to 120 across and 190 to 210 down; the child is 20 x 10. The expected
  // centres follow from these numbers.
  const char* const parent = "<Widget type=\"WT_LABEL\" id=\"1\" pos=\"0 0 100 200\" size=\"0 0 40 20\"/>";
  // The size offset adds the whole parent: 100 + 40 and 200 + 20. Lining up adds both half widths,
  // 20 + 10. The fraction is measured from the parent's top left corner, so "1 0" is 80 + 40 and
  // 190. Justifying to the corner puts the child's own corner there: 80 + 10 and 190 + 5.
  const struct {
    const char* name;
    std::string attributes;
    Vector2 centre;
  } cases[] = {
      {"on its parent", "", Vector2(100, 200)},
      {"offset by the parent's size", "parentSizeOffsetX=\"true\" parentSizeOffsetY=\"yes\"",
       Vector2(140, 220)},
      {"lined up beside it", "parentLineUpX=\"true\"", Vector2(100 + 30, 200)},
      {"at a fraction of it", "posByParentSize=\"1 0\"", Vector2(120, 190)},
      {"justified to its corner", "justifyWidgetByParent=\"0 0\"", Vector2(90, 195)},
      {"justified to the screen wins", "justifyWidgetByParent=\"0 0\" justifyWidget=\"0 0\"", Vector2(10, 5)},
  };
  for (const auto& c : cases) {
    // The parent comes first in the file, because a parent is looked up among the widgets already
    // loaded.
    file("/child.xml", std::string(parent) +
                           "<Widget type=\"WT_LABEL\" id=\"2\" parent=\"1\" size=\"0 0 20 10\" " +
                           c.attributes + "/>");
    Target target;
    target.load("/child.xml");
    ASSERT_NE(target.manager.getWidget(2), nullptr) << c.name;
    EXPECT_EQ(target.manager.getWidget(2)->getLocalPosition(), c.centre) << c.name;
  }
}

TEST_F(WidgetHelperTest, PrototypesGiveEverythingTheElementDoesNotSay) {
  // "derived" is built on "base" and replaces only its text. The second "base" has another type
  // and must not displace the first, which widgets 2 and 3 then refer to.
  file("/proto.xml",
       "<WidgetPrototype name=\"base\" type=\"WT_LABEL\" pos=\"0 0 30 40\" size=\"0 0 80 20\" textNT=\"p\" "
       "layer=\"4\" visible=\"no\"/>"
       "<WidgetPrototype name=\"derived\" type=\"WT_LABEL\" prototype=\"base\" textNT=\"d\"/>"
       "<WidgetPrototype name=\"base\" type=\"WT_PUSH_BUTTON\" textNT=\"other\"/>"
       "<Widget type=\"WT_LABEL\" id=\"1\" prototype=\"derived\" justifyWidget=\"0 0\"/>"
       "<Widget type=\"WT_LABEL\" id=\"2\" prototype=\"base\" size=\"0 0 10 10\" visible=\"yes\"/>"
       "<Widget type=\"WT_PUSH_BUTTON\" id=\"3\" prototype=\"base\" pos=\"0 0 1 2\"/>");
  Target target;
  testing::internal::CaptureStderr();
  target.load("/proto.xml");
  const std::string logged = testing::internal::GetCapturedStderr();
  Widget_Label* one = target.widget<Widget_Label>(1);
  Widget_Label* two = target.widget<Widget_Label>(2);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  // The prototype's position stays under justifyWidget, as no pos is given.
  EXPECT_EQ(one->getLocalPosition(), Vector2(30, 40));
  // Size, layer and visibility reach widget 1 through two steps, from "base" by way of "derived".
  EXPECT_EQ(one->mBaseSize, Vector2(80, 20));
  EXPECT_EQ(one->mText, "d");
  EXPECT_EQ(one->getLayer(), 4);
  EXPECT_FALSE(one->mVisible);
  EXPECT_STREQ(one->getName(), "1");
  // Attributes on the element win over those of the prototype, here for the size and the
  // visibility.
  EXPECT_EQ(two->mBaseSize, Vector2(10, 10));
  EXPECT_TRUE(two->mVisible);
  // The name reused with another type kept the label prototype, so the button could not use it.
  EXPECT_NE(logged.find("Prototype base is already a widget of type 10"), std::string::npos);
  EXPECT_EQ(one->mText, "d");
  EXPECT_NE(logged.find("widget and its prototype are different types: 3 is 1, prototype is 10"),
            std::string::npos);
  Widget_PushButton* three = target.widget<Widget_PushButton>(3);
  ASSERT_NE(three, nullptr);
  // Neither "p" nor "other" arrives: a prototype of the wrong type is ignored as a whole, while
  // the element's own attributes still apply.
  EXPECT_EQ(three->mText, "");
  EXPECT_EQ(three->getLocalPosition(), Vector2(1, 2));
}

TEST_F(WidgetHelperTest, CommonAttributesAndBadValues) {
  // Out of range numbers, a parent that does not exist, unknown or missing types, wrong letter
  // case and an id that is no number, all in one file: each bad element must leave the others
  // intact.
  file("/common.xml",
       "<Widget type=\"WT_LABEL\" id=\"1\" priority=\"-4\" layer=\"-2\" visible=\"1\" enabled=\"false\" "
       "orientation=\"LANDSCAPE_UP\" size=\"0 0 40 20\"/>"
       "<Widget type=\"WT_LABEL\" id=\"2\" layer=\"2147483647\" priority=\"99999999999\"/>"
       "<Widget type=\"WT_LABEL\" id=\"3\" parent=\"77\" pos=\"0 0 5 5\"/>"
       "<Widget type=\"WT_NOTHING\" id=\"4\"/><Widget id=\"5\"/><Widget type=\"WT_MANIPULATOR\" id=\"6\"/>"
       "<Widget type=\"wt_label\" id=\"7\"/><widget type=\"WT_LABEL\" id=\"8\"/>"
       "<Widget type=\"WT_LABEL\" id=\"abc\"/>");
  Target target;
  ZelvoTest::ScopedRestore<int> severity{Orvane::Logger::mMinimalSeverityToLog};
  // The message about the missing parent is checked below, so warnings have to be printed.
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
  testing::internal::CaptureStderr();
  target.load("/common.xml");
  const std::string printed = testing::internal::GetCapturedStderr();
  ASSERT_EQ(target.results, std::vector<int>{1});
  Widget* one = target.manager.getWidget(1);
  ASSERT_NE(one, nullptr);
  // A negative priority ends up as 0, and a layer of -2 as 1.
  EXPECT_EQ(one->getKind(), 0);
  EXPECT_EQ(one->getLayer(), 1);
  // "1" does not count as true for visible, whereas "yes" does in the prototype test.
  EXPECT_FALSE(one->mVisible);
  EXPECT_FALSE(one->mEnabled);
  EXPECT_EQ(one->mOrientation, Orvane::WO_LANDSCAPE_UP);
  // The rectangle turned with the orientation.
  EXPECT_FLOAT_EQ(one->mAABB.max.x - one->mAABB.min.x, 20);
  Widget* two = target.manager.getWidget(2);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->getLayer(), INT_MAX);
  // The count equals the highest layer and not one more, which would overflow an int here.
  EXPECT_EQ(target.manager.getLayerCount(), INT_MAX);
  // 99999999999 does not fit an int, and the priority becomes 0 instead of a truncated number.
  EXPECT_EQ(two->getKind(), 0);
  EXPECT_NE(printed.find("Parent with id [77] has not yet been loaded."), std::string::npos);
  // A widget whose parent is missing is still created and placed as if it had none.
  EXPECT_EQ(target.manager.getWidget(3)->getLocalPosition(), Vector2(5, 5));
  // In order: an unknown type, no type, a type the loader does not create, a type in lower case
  // and an element name in lower case. Both names are case sensitive.
  for (int skipped : {4, 5, 6, 7, 8}) EXPECT_EQ(target.manager.getWidget(skipped), nullptr) << skipped;
  // An id that is no number reads 0.
  EXPECT_NE(target.manager.getWidget(0), nullptr);
}

// Names from a layout go through the file manager, which keeps them inside its roots.
TEST(WidgetHelperPaths, BaseFilesOutsideTheContentRootsAreNotRead) {
  const std::string dir = ZelvoTest::testOutputDir();
  const std::string root = dir + "/root";
  ASSERT_EQ(mkdir(root.c_str(), 0755), 0);
  const std::string outside = "<Widgets><Widget type=\"WT_LABEL\" id=\"66\"/></Widgets>";
  // The temporary stream is closed at the end of the statement, so the file is complete before
  // anything reads it.
  std::ofstream(dir + "/outside.xml") << outside;
  // Both paths lead to the same existing file. If either were read, widget 66 would appear.
  const struct {
    const char* name;
    std::string base;
  } cases[] = {
      {"climbing out", "/../outside.xml"},
      {"absolute outside every root", dir + "/outside.xml"},
  };
  Orvane::FileManager::FH_StandardFileSystem* standard =
      Orvane::FileManager::getInstancePtr()->mDefaultHandler;
  // 7 is the key under which the root is registered; the same key removes it at the end, so the
  // shared file handler does not carry it into other tests.
  standard->addBasePath(root, 7);
  for (const auto& c : cases) {
    std::ofstream(root + "/a.xml") << "<Widgets baseLayoutFile=\"" << c.base
                                   << "\"><Widget type=\"WT_LABEL\" id=\"1\"/></Widgets>";
    Target target;
    target.load("/a.xml");
    // A base that is refused counts like a missing one: the requested file still loads.
    EXPECT_EQ(target.results, std::vector<int>{1}) << c.name;
    EXPECT_NE(target.manager.getWidget(1), nullptr) << c.name;
    EXPECT_EQ(target.manager.getWidget(66), nullptr) << c.name;
  }
  standard->mBasePaths.erase(7);
}

}  // namespace
