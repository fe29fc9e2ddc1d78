/*
 * Forwards the caller's data to the stored function, if one is set.
 */
#include "Containers/Callback.h"

namespace Orvane {

Callback::~Callback() {}

void Callback::invoke(void* data) {
  if (mFunction) mFunction(data);
}

}  // namespace Orvane
