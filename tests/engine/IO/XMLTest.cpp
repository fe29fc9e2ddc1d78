/*
 * Checks reading XML from memory, walking the resulting tree, and turning attributes into values
 * and property lists. Text goes into an XMLDocument, whose iterators wrap libxml2 nodes; the XML
 * helpers work on those raw nodes directly. A document that cannot be used has a null
 * mXMLDocument, and an iterator that has run out has a null mCurrentNode, so the tests check these
 * before going further. The nodes belong to the document, so it has to stay alive while they are
 * used.
 */
#include "IO/XMLDocument.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <algorithm>

#include <string>
#include <vector>

#include "IO/XML.h"
#include "Utilities/PropertyList.h"

namespace {

using Orvane::Property;
using Orvane::PropertyList;
using Orvane::XML;
using Orvane::XMLDocument;

struct Parsed {
  std::string out, err;
  bool loaded;
};

// Parses and reports what was printed on each stream, as one loader would see it.
Parsed parse(std::string text, const std::string& root) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // Declared outside the block so that the result survives the document, which is destroyed while
  // both streams are still captured.
  bool loaded;
  {
    // Empty text is passed as a null pointer with size 0. Otherwise the parser gets a writable
    // pointer into this function's own copy of the string.
    XMLDocument doc(text.empty() ? nullptr : &text[0], text.size(), root, "/Zelvo/Data/broken.xml");
    loaded = doc.mXMLDocument != nullptr;
  }
  Parsed parsed;
  parsed.out = ::testing::internal::GetCapturedStdout();
  parsed.err = ::testing::internal::GetCapturedStderr();
  parsed.loaded = loaded;
  return parsed;
}

// Takes the iterator by value, so walking to the end leaves the caller's position unchanged.
std::vector<std::string> names(XMLDocument::Iterator it) {
  std::vector<std::string> result;
  for (; it.mCurrentNode != nullptr; ++it) result.push_back(it.getNodeName());
  return result;
}

// A root with the wrong name counts as bad input just like broken markup: the document is dropped
// and one line names the file. The comparison is case-sensitive, so "animations" is refused where
// "Animations" is wanted.
TEST(XMLDocument, BadInputIsOneLineAndAnEmptyDocument) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "ERROR! no root element in XML /Zelvo/Data/broken.xml: the file is empty\n"},
      {"not xml at all",
       "ERROR! no root element in XML /Zelvo/Data/broken.xml: line 1: Start tag expected, '<' not found\n"},
      {"<Animations><a></b></Animations>",
       "ERROR! no root element in XML /Zelvo/Data/broken.xml: line 1: Opening and ending tag mismatch: a line 1 "
       "and b\n"},
      {"<Animations>",
       "ERROR! no root element in XML /Zelvo/Data/broken.xml: line 1: Premature end of data in tag Animations "
       "line 1\n"},
      {"<?xml version=\"1.0\"?>",
       "ERROR! no root element in XML /Zelvo/Data/broken.xml: line 1: Start tag expected, '<' not found\n"},
      {"\x01\xff\xfe<<", "ERROR! no root element in XML /Zelvo/Data/broken.xml: line 1: "},
      {"<Sprite name=\"x\"><Frame/></Sprite>",
       "ERROR! Xml file root(Sprite) does not match 'Animations' in XML /Zelvo/Data/broken.xml\n"},
      {"<animations/>",
       "ERROR! Xml file root(animations) does not match 'Animations' in XML /Zelvo/Data/broken.xml\n"},
  };
  for (const auto& c : cases) {
    const Parsed parsed = parse(c.first, "Animations");
    EXPECT_FALSE(parsed.loaded) << c.first;
    const std::string expected = std::string("[Orvane] ERROR:") + c.second;
    // libxml2's reason for bytes that are no text at all is its own; the file is named all the same.
    if (expected.back() == '\n')
      EXPECT_EQ(parsed.err, expected) << c.first;
    else
      EXPECT_EQ(parsed.err.substr(0, expected.size()), expected) << c.first;
    // Exactly one line break means that the parser's own messages do not also reach the stream.
    EXPECT_EQ(std::count(parsed.err.begin(), parsed.err.end(), '\n'), 1) << parsed.err;
    EXPECT_EQ(parsed.out, "") << c.first;
  }
  const Parsed good = parse("<Animations/>", "Animations");
  EXPECT_TRUE(good.loaded);
  EXPECT_EQ(good.out, "");
}

// The line breaks and indentation between elements are text nodes in libxml2 and are skipped. A
// comment stays in the sequence under the node name "comment", so code that walks all children has
// to expect it.
TEST(XMLDocument, IterationSkipsWhitespaceButNotComments) {
  std::string text =
      "<Root>\n  <A id=\"1\"/>\n  <B/>\n  <!-- note -->\n  <A id=\"2\">\n    <C/>\n  </A>\n  <D/>\n</Root>\n";
  XMLDocument doc(&text[0], text.size(), "Root");
  ASSERT_NE(doc.mXMLDocument, nullptr);
  XMLDocument::Iterator root = doc.getRootIterator();
  EXPECT_EQ(root.getNodeName(), "Root");
  EXPECT_EQ(names(root.getChildIterator()), (std::vector<std::string>{"A", "B", "comment", "A", "D"}));

  // Stops only at children with this name: the step from id 1 to id 2 passes over B and the
  // comment. Each landing place is still an ordinary node with its own attributes and children.
  XMLDocument::NamedIterator named = root.getChildNamedIterator("A");
  Property id;
  ASSERT_TRUE(named.getAttribute("id", id));
  EXPECT_EQ(id.asInt(), 1);
  named++;
  ASSERT_NE(named.mCurrentNode, nullptr);
  ASSERT_TRUE(named.getAttribute("id", id));
  EXPECT_EQ(id.asInt(), 2);
  EXPECT_EQ(names(named.getChildIterator()), std::vector<std::string>{"C"});
  ++named;
  EXPECT_EQ(named.mCurrentNode, nullptr);
  named++;  // at the end: nothing happens
  EXPECT_EQ(named.mCurrentNode, nullptr);
  EXPECT_EQ(root.getChildNamedIterator("Z").mCurrentNode, nullptr);

  XMLDocument::Iterator last = root.getChildIterator();
  // There are five children, so the fifth step moves past D to the end; the extra step afterwards
  // must change nothing.
  for (int i = 0; i < 5; ++i) last++;
  EXPECT_EQ(last.mCurrentNode, nullptr);
  last++;
  EXPECT_EQ(last.mCurrentNode, nullptr);
}

// A missing attribute returns false and leaves the caller's value in place, so a default can be
// set beforehand. A present but empty one, like c, counts as found.
TEST(XMLDocument, AttributesReadAsTextAndAbsentOnesLeaveTheOutputAlone) {
  std::string text = "<Root a=\"1.5\" b=\"x &amp; y\" c=\"\"/>";
  XMLDocument doc(&text[0], text.size(), "Root");
  ASSERT_NE(doc.mXMLDocument, nullptr);
  XMLDocument::Iterator root = doc.getRootIterator();
  Property out(std::string("kept"));
  EXPECT_FALSE(root.getAttribute("missing", out));
  EXPECT_EQ(out.asString(), "kept");
  EXPECT_TRUE(root.getAttribute("a", out));
  // Values are stored as text and converted only when asked, so "1.5" is a string until asFloat()
  // is called.
  EXPECT_EQ(out.getType(), Property::PT_String);
  EXPECT_FLOAT_EQ(out.asFloat(), 1.5f);

  std::vector<std::pair<std::string, std::string>> seen;
  for (XMLDocument::AttributeIterator it(root.mCurrentNode); it.mCurrentAttribute != nullptr; ++it)
    seen.push_back({it.getName(), it.getValue().asString()});
  EXPECT_EQ(seen,
            (std::vector<std::pair<std::string, std::string>>{{"a", "1.5"}, {"b", "x & y"}, {"c", ""}}));
}

// The search starts below the root, so asking for "Root" gives the inner element of that name. For
// "Target" the one inside A and B wins over the shallower one, because A's subtree is finished
// before its next sibling is looked at.
TEST(XMLDocument, GetIteratorToFindsDescendantsAtAnyDepthButNotTheRoot) {
  std::string text = "<Root><A><B><Target n=\"deep\"/></B></A><Target n=\"shallow\"/><Root/></Root>";
  XMLDocument doc(&text[0], text.size(), "Root");
  ASSERT_NE(doc.mXMLDocument, nullptr);
  Property n;
  ASSERT_TRUE(doc.getIteratorTo("Target").getAttribute("n", n));
  EXPECT_EQ(n.asString(), "deep");  // depth first, in document order
  XMLDocument::Iterator inner = doc.getIteratorTo("Root");
  ASSERT_NE(inner.mCurrentNode, nullptr);
  EXPECT_NE(inner.mCurrentNode, doc.getRootIterator().mCurrentNode);
  EXPECT_EQ(doc.getIteratorTo("Nowhere").mCurrentNode, nullptr);
  EXPECT_EQ(XML::getNode(doc.getIteratorTo("B").mCurrentNode, "A"), nullptr);  // never climbs out
}

// Only the three spellings of "true" and of "yes" shown here count as true; "1", a trailing space
// and a missing attribute give false.
TEST(XML, ParseBoolAndAspectRatioTables) {
  std::string text =
      "<R t1=\"true\" t2=\"True\" t3=\"TRUE\" t4=\"yes\" t5=\"Yes\" t6=\"YES\" f1=\"yES\" f2=\"1\" f3=\"\" "
      "f4=\"true \""
      " r1=\"16:9\" r2=\"0.75\" r3=\"abc\" r4=\"4:\" r5=\":3\" r6=\"16:0\" r7=\"3:4\" r8=\"2.5x\"/>";
  XMLDocument doc(&text[0], text.size(), "R");
  ASSERT_NE(doc.mXMLDocument, nullptr);
  xmlNode* r = doc.getRootIterator().mCurrentNode;
  for (const char* name : {"t1", "t2", "t3", "t4", "t5", "t6"}) EXPECT_TRUE(XML::parseBool(r, name)) << name;
  for (const char* name : {"f1", "f2", "f3", "f4", "missing"}) EXPECT_FALSE(XML::parseBool(r, name)) << name;
  // A ratio is the first number divided by the second: "16:9" gives about 1.778. With nothing
  // after the colon the first number stands, so "4:" gives 4, while a zero divisor gives 0 instead
  // of infinity. Text after a leading number is ignored, so "2.5x" gives 2.5.
  const std::pair<const char*, float> ratios[] = {{"r1", 16.0f / 9.0f}, {"r2", 0.75f}, {"r3", 0.0f},
                                                  {"r4", 4.0f},         {"r5", 1.0f},  {"r6", 0.0f},
                                                  {"r7", 0.75f},        {"r8", 2.5f}};
  for (const auto& c : ratios) EXPECT_FLOAT_EQ(XML::parseAspectRatio(r, c.first), c.second) << c.first;
  EXPECT_FLOAT_EQ(XML::parseAspectRatio(r, "r1"), 1.7777778f);
}

// Only direct children called Property are read, so Other and the one inside Group are left out.
// An entry without a name is skipped, and one without a value becomes an empty string.
TEST(XML, PropertyListsReadLaterDuplicatesOverEarlierOnes) {
  std::string text =
      "<Object>"
      "<Property name=\"speed\" value=\"1\"/><Other name=\"speed\" value=\"9\"/>"
      "<Property name=\"speed\" value=\"2\"/><Property value=\"orphan\"/><Property name=\"flag\"/>"
      "<Group><Property name=\"nested\" value=\"no\"/></Group>"
      "</Object>";
  XMLDocument doc(&text[0], text.size(), "Object");
  ASSERT_NE(doc.mXMLDocument, nullptr);
  PropertyList list;
  list["before"] = Property(std::string("stays"));
  XML::parsePropertyList(doc.getRootIterator().mCurrentNode, list);
  // The three are "speed", "flag" and "before": parsing adds to the list it is given and does not
  // clear it.
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(list["speed"].asString(), "2");
  EXPECT_EQ(list["flag"].asString(), "");
  EXPECT_EQ(list["before"].asString(), "stays");
  EXPECT_FALSE(list.keyExists("nested"));
}

TEST(XML, PropertyListWrittenAsXMLReadsBackTheSame) {
  PropertyList list;
  list["b"] = Property(3);
  // Quotes, the ampersand and angle brackets have to be escaped on writing and restored on reading
  // for this value to survive.
  list["a"] = Property(std::string("x \"quoted\" & <tagged>"));
  list["c"] = Property(0.325f);
  xmlDoc* out = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  xmlNode* root = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("Root"));
  // From here on the document owns the root node, so freeing the document below frees the node as
  // well.
  xmlDocSetRootElement(out, root);
  XML::newPropertyList(root, list, "Settings");
  xmlChar* dumped = nullptr;
  int size = 0;
  xmlDocDumpMemory(out, &dumped, &size);
  // The text is copied with its explicit size before libxml2's buffer is released; xmlFree() is
  // the matching call for memory the library allocated.
  std::string text(reinterpret_cast<char*>(dumped), static_cast<size_t>(size));
  xmlFree(dumped);
  xmlFreeDoc(out);

  // The entries were added as b, a, c but are written as a, b, c.
  EXPECT_LT(text.find("name=\"a\""), text.find("name=\"b\""));  // the list's key order
  EXPECT_LT(text.find("name=\"b\""), text.find("name=\"c\""));
  XMLDocument doc(&text[0], text.size(), "Root");
  ASSERT_NE(doc.mXMLDocument, nullptr);
  XMLDocument::Iterator settings = doc.getIteratorTo("Settings");
  ASSERT_NE(settings.mCurrentNode, nullptr);
  PropertyList back;
  XML::parsePropertyList(settings.mCurrentNode, back);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back["a"].asString(), list["a"].asString());
  EXPECT_EQ(back["b"].asInt(), 3);
  // The number has been through text and back, so it is compared with a float tolerance rather
  // than exactly.
  EXPECT_FLOAT_EQ(back["c"].asFloat(), 0.325f);
}

}  // namespace
