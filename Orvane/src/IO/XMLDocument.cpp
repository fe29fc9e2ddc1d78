/*
 * Owns a parsed XML document and offers iterators over its nodes and attributes. The constructor
 * loads the tree through XML::loadDocMemory, and the destructor frees it. Iterators are bare
 * pointers into that tree, so they must not outlive the document; a null pointer marks the end,
 * and stepping or reading there is harmless. A document that failed to load simply gives iterators
 * already at their end.
 */
#include "IO/XMLDocument.h"

#include <libxml/parser.h>
#include <libxml/xmlmemory.h>

#include <cstring>

#include "IO/XML.h"

namespace Orvane {

namespace {

bool nodeNamed(const xmlNode* node, const char* name) {
  return node->name != nullptr && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// From `node` on (itself included), the first sibling not named "text".
xmlNode* skipText(xmlNode* node) {
  while (node != nullptr && nodeNamed(node, "text")) node = node->next;
  return node;
}

xmlNode* firstNamed(xmlNode* node, const std::string& name) {
  while (node != nullptr && !nodeNamed(node, name.c_str())) node = node->next;
  return node;
}

}  // namespace

XMLDocument::Iterator::Iterator(xmlNode* node) : mCurrentNode(node) {}

std::string XMLDocument::Iterator::getNodeName() const {
  if (mCurrentNode == nullptr || mCurrentNode->name == nullptr) return std::string();
  return reinterpret_cast<const char*>(mCurrentNode->name);
}

// Skips text nodes, so the line breaks between elements are not visited; comment nodes still are.
XMLDocument::Iterator& XMLDocument::Iterator::operator++() {
  if (mCurrentNode != nullptr) mCurrentNode = skipText(mCurrentNode->next);
  return *this;
}

XMLDocument::Iterator XMLDocument::Iterator::operator++(int) {
  Iterator before = *this;
  ++*this;
  return before;
}

// A childless node and an iterator at its end both give an iterator at its end.
XMLDocument::Iterator XMLDocument::Iterator::getChildIterator() const {
  return Iterator(mCurrentNode != nullptr ? skipText(mCurrentNode->children) : nullptr);
}

// Looks at direct children only. The name is kept in the iterator so that ++ can go on to the next
// match.
XMLDocument::NamedIterator XMLDocument::Iterator::getChildNamedIterator(const std::string& name) const {
  return NamedIterator(mCurrentNode != nullptr ? firstNamed(mCurrentNode->children, name) : nullptr, name);
}

// On failure out keeps its former value, so a caller may preset a default.
bool XMLDocument::Iterator::getAttribute(const std::string& name, Property& out) const {
  std::string value;
  if (mCurrentNode == nullptr || !XML::getAttributeString(mCurrentNode, name.c_str(), value)) return false;
  out = Property(value);
  return true;
}

XMLDocument::NamedIterator::NamedIterator(xmlNode* node, const std::string& name)
    : Iterator(node), mName(name) {}

XMLDocument::NamedIterator& XMLDocument::NamedIterator::operator++() {
  if (mCurrentNode != nullptr) mCurrentNode = firstNamed(mCurrentNode->next, mName);
  return *this;
}

XMLDocument::NamedIterator XMLDocument::NamedIterator::operator++(int) {
  NamedIterator before = *this;
  ++*this;
  return before;
}

// The properties field is read from element nodes only, as other libxml2 node kinds do not keep
// attributes there.
XMLDocument::AttributeIterator::AttributeIterator(xmlNode* element)
    : mCurrentAttribute(element != nullptr && element->type == XML_ELEMENT_NODE ? element->properties
                                                                                : nullptr) {}

std::string XMLDocument::AttributeIterator::getName() const {
  if (mCurrentAttribute == nullptr || mCurrentAttribute->name == nullptr) return std::string();
  return reinterpret_cast<const char*>(mCurrentAttribute->name);
}

Property XMLDocument::AttributeIterator::getValue() const {
  if (mCurrentAttribute == nullptr) return Property(std::string());
  // The cast works because xmlAttr begins with the same common fields as xmlNode. The text
  // returned is a copy, freed below once it has been taken into a string.
  xmlChar* text = xmlNodeGetContent(reinterpret_cast<xmlNode*>(mCurrentAttribute));
  const std::string value = text != nullptr ? reinterpret_cast<const char*>(text) : "";
  xmlFree(text);
  return Property(value);
}

XMLDocument::AttributeIterator& XMLDocument::AttributeIterator::operator++() {
  if (mCurrentAttribute != nullptr) mCurrentAttribute = mCurrentAttribute->next;
  return *this;
}

XMLDocument::XMLDocument(char* buffer, unsigned long length, const std::string& expectedRootName,
                         const std::string& fileName)
    : mXMLDocument(nullptr), mRoot(nullptr) {
  // A failed load leaves mXMLDocument null, which tells the destructor that there is nothing to
  // free.
  mRoot = XML::loadDocMemory(buffer, length, expectedRootName, mXMLDocument, fileName);
}

XMLDocument::~XMLDocument() {
  if (mXMLDocument == nullptr) return;
  xmlFreeDoc(mXMLDocument);
  xmlCleanupMemory();
}

XMLDocument::Iterator XMLDocument::getRootIterator() const {
  return Iterator(mRoot);
}

// The search covers any depth below the root but not the root itself; no match gives an iterator
// at its end.
XMLDocument::Iterator XMLDocument::getIteratorTo(const std::string& name) const {
  return Iterator(XML::getNode(mRoot, name));
}

}  // namespace Orvane
