/*
 * Defines the interface's virtual destructor, so implementations can be destroyed through it.
 */
#include "player/CloudKeyValueStore.h"

namespace Zelvo {

CloudKeyValueStore::~CloudKeyValueStore() {}

}  // namespace Zelvo
