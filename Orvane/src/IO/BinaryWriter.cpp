/*
 * Writes little-endian integers and floats one after another into a memory block, in the byte
 * layout that BinaryReader reads back.
 */
#include "IO/BinaryWriter.h"

#include <cstring>

namespace Orvane {

// The block must have room for count more bytes at mOffset.
void BinaryWriter::writeBytes(const void* data, unsigned count) {
  if (count != 0) std::memcpy(mData + mOffset, data, count);
  mOffset += count;
}

void BinaryWriter::writeU8(unsigned value) {
  // Only the low 8 bits are kept: 300 is written as 44.
  const unsigned char byte = static_cast<unsigned char>(value);
  writeBytes(&byte, 1);
}

void BinaryWriter::writeU16(unsigned value) {
  const unsigned char bytes[2] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
  writeBytes(bytes, 2);
}

void BinaryWriter::writeU32(unsigned value) {
  const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                  static_cast<unsigned char>(value >> 16),
                                  static_cast<unsigned char>(value >> 24)};
  writeBytes(bytes, 4);
}

void BinaryWriter::writeF32(float value) {
  unsigned bits = 0;
  // Copies the bit pattern, so the float's exact value survives the round trip.
  std::memcpy(&bits, &value, sizeof(bits));
  writeU32(bits);
}

}  // namespace Orvane
