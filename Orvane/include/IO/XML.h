// Static helpers over raw libxml2 element nodes, used by every content loader.
#pragma once

#include <libxml/tree.h>

#include <string>

#include "Utilities/PropertyList.h"

namespace Orvane {

class XML {
public:
  // The root element when the buffer parses and its root is named `expectedRootName`; else null
  // (and `doc` null: nothing is left to free). The error line names `fileName`.
  static xmlNode* loadDocMemory(char* buffer, unsigned long length, std::string expectedRootName,
                                xmlDoc*& doc, const std::string& fileName = std::string());
  // First descendant of `node` named `name`, depth-first in document order; `node` itself is not compared.
  static xmlNode* getNode(xmlNode* node, const std::string& name);
  static bool parseBool(xmlNode* element, const char* attribute);
  static float parseAspectRatio(xmlNode* element, const char* attribute);
  // Reads the "Property" children (attributes "name" and "value") into the list.
  static void parsePropertyList(xmlNode* element, PropertyList& list);
  static void newPropertyList(xmlNode* parent, const PropertyList& list, std::string elementName);

private:
  friend class XMLDocument;
  // The attribute's text, false when the element has no such attribute.
  static bool getAttributeString(xmlNode* element, const char* attribute, std::string& out);
};

}  // namespace Orvane
