// One parsed XML document and iterators over its elements. The document owns the libxml2 tree;
// iterators are plain positions in it and must not outlive it. Whitespace text between elements
// never shows up in iteration.
#pragma once

#include <libxml/tree.h>

#include <string>

#include "Utilities/Property.h"

namespace Orvane {

class XMLDocument {
public:
  class NamedIterator;

  class Iterator {
  public:
    explicit Iterator(xmlNode* node);
    Iterator& operator=(const Iterator& other) = default;
    Iterator(const Iterator& other) = default;

    std::string getNodeName() const;
    Iterator& operator++();
    Iterator operator++(int);
    Iterator getChildIterator() const;
    NamedIterator getChildNamedIterator(const std::string& name) const;
    // Sets `out` to the attribute's text and returns true; leaves `out` alone when it is absent.
    bool getAttribute(const std::string& name, Property& out) const;

    xmlNode* mCurrentNode;
  };

  class NamedIterator : public Iterator {
  public:
    // Starts at `node` as given; only advancing looks at names.
    NamedIterator(xmlNode* node, const std::string& name);
    NamedIterator& operator++();
    NamedIterator operator++(int);

  private:
    std::string mName;
  };

  class AttributeIterator {
  public:
    explicit AttributeIterator(xmlNode* element);
    std::string getName() const;
    Property getValue() const;
    AttributeIterator& operator++();

    xmlAttr* mCurrentAttribute;
  };

  // The buffer stays the caller's.
  XMLDocument(char* buffer, unsigned long length, const std::string& expectedRootName,
              const std::string& fileName = std::string());
  ~XMLDocument();

  Iterator getRootIterator() const;
  Iterator getIteratorTo(const std::string& name) const;

  xmlDoc* mXMLDocument;

private:
  XMLDocument(const XMLDocument&) = delete;
  XMLDocument& operator=(const XMLDocument&) = delete;

  xmlNode* mRoot;
};

}  // namespace Orvane
