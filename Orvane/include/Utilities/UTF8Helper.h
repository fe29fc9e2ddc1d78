// Walking UTF-8 text one code point at a time, as the bitmap fonts measure and draw it. Continuation
// bytes are taken as they are: the caller decides how many bytes it has.
#pragma once

namespace Orvane {

class UTF8Helper {
public:
  // Length of the sequence a lead byte starts; 0 for a continuation byte or 0xF8-0xFF.
  static int getNumCodeBytes(unsigned int leadByte);
  // Code point of one sequence of count (1..4) bytes; 0 for any other count or no bytes.
  static unsigned int decimalForUTF8Bytes(const unsigned char* bytes, int count);
};

}  // namespace Orvane
