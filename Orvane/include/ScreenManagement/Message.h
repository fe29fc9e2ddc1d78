// A broadcast message: a category bit set that picks its receivers, an id that gives its
// meaning within the category, and a property list as payload.
#pragma once

#include "Utilities/PropertyList.h"

namespace Orvane {

// A message reaches a receiver when the two category sets share a bit.
typedef unsigned int MessageCategory;

class Message {
public:
  Message(MessageCategory category, int id);
  Message(MessageCategory category, int id, const PropertyList& properties);
  virtual ~Message();

  MessageCategory mCategory;
  int mId;
  PropertyList mProperties;
};

}  // namespace Orvane
