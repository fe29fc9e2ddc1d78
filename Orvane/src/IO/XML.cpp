/*
 * Wraps libxml2 for loading a document from memory, finding nodes, and reading or writing
 * attributes and property lists. loadDocMemory hands back both the root and the document that owns
 * it, and the other functions work on nodes inside such a tree without taking ownership. Absent
 * attributes are reported by a false or zero result, not by an error.
 */
#include "IO/XML.h"

#include <libxml/parser.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include "Utilities/Logger.h"

namespace Orvane {

namespace {

const xmlChar* xmlText(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

bool nameIs(const xmlNode* node, const char* name) {
  return node->name != nullptr && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

std::string shownName(const std::string& fileName) {
  return fileName.empty() ? std::string("(a buffer with no file name)") : fileName;
}

// libxml2's own reason with its line, or what is plainly wrong with the bytes.
std::string parseFailure(const char* buffer, unsigned long length) {
  // These two cases come first because the parser may have been skipped for them, which leaves no
  // libxml2 error to quote.
  if (buffer == nullptr || length == 0) return "the file is empty";
  if (length > static_cast<unsigned long>(INT_MAX)) return "the file is too large";
  const xmlError* error = xmlGetLastError();
  if (error == nullptr || error->message == nullptr) return "it holds no element";
  std::string reason = error->message;
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
  return "line " + std::to_string(error->line) + ": " + reason;
}

}  // namespace

// On success the caller owns doc and must free it; the returned root lives inside it. On failure
// both are null and the reason is logged.
xmlNode* XML::loadDocMemory(char* buffer, unsigned long length, std::string expectedRootName, xmlDoc*& doc,
                            const std::string& fileName) {
  doc = nullptr;
  // Content is untrusted: no network, and libxml2's own error chatter stays quiet (one line below).
  xmlDoc* parsed = nullptr;
  // Without the reset, parseFailure could quote an error left over from an earlier document.
  xmlResetLastError();
  // xmlReadMemory takes its size as an int, so a longer buffer would be cut by the cast.
  if (buffer != nullptr && length <= static_cast<unsigned long>(INT_MAX)) {
    parsed = xmlReadMemory(buffer, static_cast<int>(length), nullptr, nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  }
  xmlNode* root = parsed != nullptr ? xmlDocGetRootElement(parsed) : nullptr;
  if (root == nullptr) {
    Logger::printf("Orvane", Logger::ERROR, "ERROR! no root element in XML %s: %s\n", shownName(fileName).c_str(),
                   parseFailure(buffer, length).c_str());
  } else if (!nameIs(root, expectedRootName.c_str())) {
    // Logged before the document is freed, because root->name belongs to it.
    Logger::printf("Orvane", Logger::ERROR, "ERROR! Xml file root(%s) does not match '%s' in XML %s\n",
                   reinterpret_cast<const char*>(root->name), expectedRootName.c_str(),
                   shownName(fileName).c_str());
    root = nullptr;
  }
  if (root == nullptr) {
    if (parsed != nullptr) xmlFreeDoc(parsed);
    return nullptr;
  }
  doc = parsed;
  return root;
}

// Searches below node, not node itself, in document order. In a tree where a holds b and d, and b
// holds c, the order is b, c, d: after c the walk climbs to b and takes its sibling.
xmlNode* XML::getNode(xmlNode* node, const std::string& name) {
  if (node == nullptr) return nullptr;
  // Iterative walk: documents from content may nest deeper than the stack should.
  xmlNode* current = node->children;
  while (current != nullptr) {
    if (nameIs(current, name.c_str())) return current;
    // The children of an entity reference point to the entity's declaration, whose parents are not
    // this branch, so climbing back from there would leave the subtree.
    if (current->children != nullptr && current->type != XML_ENTITY_REF_NODE) {
      current = current->children;
      continue;
    }
    while (current != nullptr && current != node && current->next == nullptr) current = current->parent;
    // Arriving back at node means that the whole subtree has been searched.
    if (current == nullptr || current == node) return nullptr;
    current = current->next;
  }
  return nullptr;
}

// An empty attribute gives true and empty text; an absent one gives false and leaves out
// untouched. xmlGetProp returns a copy that has to be freed here.
bool XML::getAttributeString(xmlNode* element, const char* attribute, std::string& out) {
  if (element == nullptr || attribute == nullptr) return false;
  xmlChar* value = xmlGetProp(element, xmlText(attribute));
  if (value == nullptr) return false;
  out = reinterpret_cast<const char*>(value);
  xmlFree(value);
  return true;
}

// Only the six listed spellings count as true, so "1" reads as false, the same as a missing
// attribute.
bool XML::parseBool(xmlNode* element, const char* attribute) {
  std::string value;
  if (!getAttributeString(element, attribute, value)) return false;
  static const char* const kTrue[] = {"true", "True", "TRUE", "yes", "Yes", "YES"};
  for (const char* text : kTrue) {
    if (value == text) return true;
  }
  return false;
}

// Accepts a pair or a plain number: "16:9" gives about 1.78 and "1.5" gives 1.5. Zero stands for a
// missing or unreadable value.
float XML::parseAspectRatio(xmlNode* element, const char* attribute) {
  std::string value;
  if (!getAttributeString(element, attribute, value)) return 0.0f;
  if (value.find(':') != std::string::npos) {
    int width = 1;
    int height = 1;
    std::sscanf(value.c_str(), "%d:%d", &width, &height);
    // A zero height would make the ratio infinite; treat it as unreadable.
    if (height == 0) return 0.0f;
    return static_cast<float>(width) / static_cast<float>(height);
  }
  float ratio = 0.0f;
  if (std::sscanf(value.c_str(), "%f", &ratio) != 1) return 0.0f;
  return ratio;
}

// Looks at direct children only, so nested lists are not merged into this one.
void XML::parsePropertyList(xmlNode* element, PropertyList& list) {
  if (element == nullptr) return;
  for (xmlNode* child = element->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE || !nameIs(child, "Property")) continue;
    // Without a name there is no key to store; a missing value reads as empty text.
    std::string name;
    if (!getAttributeString(child, "name", name)) continue;
    std::string value;
    getAttributeString(child, "value", value);
    list.setValueForKey(name, Property(value));
  }
}

// Writes the shape that parsePropertyList reads back: one holder element with a Property child per
// entry. The new nodes belong to the parent's tree. A failed allocation stops the writing and
// keeps what was already added.
void XML::newPropertyList(xmlNode* parent, const PropertyList& list, std::string elementName) {
  if (parent == nullptr) return;
  xmlNode* holder = xmlNewChild(parent, nullptr, xmlText(elementName.c_str()), nullptr);
  if (holder == nullptr) return;
  for (const auto& entry : list) {
    xmlNode* property = xmlNewChild(holder, nullptr, xmlText("Property"), nullptr);
    if (property == nullptr) return;
    xmlNewProp(property, xmlText("name"), xmlText(entry.first.c_str()));
    xmlNewProp(property, xmlText("value"), xmlText(entry.second.asString().c_str()));
  }
}

}  // namespace Orvane
