/*
 * Gives the store's destructor its out-of-line definition, with an empty body.
 */
#include "CloudKeyValueStore.h"

namespace Zelvo {

CloudKeyValueStore::~CloudKeyValueStore() {}

}  // namespace Zelvo
