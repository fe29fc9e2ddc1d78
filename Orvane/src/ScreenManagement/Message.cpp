/*
 * Builds a message from a category, an id and, when given, a list of properties.
 */
#include "ScreenManagement/Message.h"

namespace Orvane {

Message::Message(MessageCategory category, int id) : mCategory(category), mId(id) {}

Message::Message(MessageCategory category, int id, const PropertyList& properties)
    : mCategory(category), mId(id), mProperties(properties) {}

Message::~Message() {}

}  // namespace Orvane
