/*
 * Tells from a UTF-8 lead byte how long its sequence is, and joins such a sequence into one code
 * point.
 */
#include "Utilities/UTF8Helper.h"

namespace Orvane {

int UTF8Helper::getNumCodeBytes(unsigned int leadByte) {
  if (leadByte <= 0x7F) return 1;
  if (leadByte >= 0xC0 && leadByte <= 0xDF) return 2;
  if (leadByte >= 0xE0 && leadByte <= 0xEF) return 3;
  if (leadByte >= 0xF0 && leadByte <= 0xF7) return 4;
  return 0;
}

// The caller must supply count readable bytes. E2 82 AC with count 3 gives 0x2000 | 0x80 | 0x2C =
// 0x20AC.
unsigned int UTF8Helper::decimalForUTF8Bytes(const unsigned char* bytes, int count) {
  if (!bytes) return 0;
  switch (count) {
    case 1:
      return bytes[0];
    case 2:
      return ((bytes[0] & 0x1Fu) << 6) | (bytes[1] & 0x3Fu);
    case 3:
      return ((bytes[0] & 0x0Fu) << 12) | ((bytes[1] & 0x3Fu) << 6) | (bytes[2] & 0x3Fu);
    case 4:
      return ((bytes[0] & 0x07u) << 18) | ((bytes[1] & 0x3Fu) << 12) | ((bytes[2] & 0x3Fu) << 6) |
             (bytes[3] & 0x3Fu);
    default:
      return 0;
  }
}

}  // namespace Orvane
