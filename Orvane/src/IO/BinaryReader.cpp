/*
 * Reads little-endian integers and floats one after another from a memory block that the caller
 * keeps alive. The typed reads all go through readBytes, which zeroes the output on failure.
 */
#include "IO/BinaryReader.h"

#include <cstring>

namespace Orvane {

BinaryReader::BinaryReader(const char* data, unsigned size)
    : mData(data), mSize(data ? size : 0), mOffset(0), mFailed(false) {}

bool BinaryReader::readBytes(void* out, unsigned count) {
  if (!canRead(count)) {
    // The flag stays set through later successful reads, so a caller can read a whole record and
    // check once. The offset does not move on failure.
    mFailed = true;
    std::memset(out, 0, count);
    return false;
  }
  if (count != 0) std::memcpy(out, mData + mOffset, count);
  mOffset += count;
  return true;
}

bool BinaryReader::skip(unsigned count) {
  if (!canRead(count)) {
    mFailed = true;
    return false;
  }
  mOffset += count;
  return true;
}

bool BinaryReader::readU8(unsigned& out) {
  unsigned char byte = 0;
  const bool ok = readBytes(&byte, 1);
  out = byte;
  return ok;
}

bool BinaryReader::readU16(unsigned& out) {
  unsigned char bytes[2] = {0, 0};
  const bool ok = readBytes(bytes, 2);
  // Built by shifts, so the host's byte order does not matter: bytes 0x34 0x12 give 0x1234.
  out = unsigned(bytes[0]) | (unsigned(bytes[1]) << 8);
  return ok;
}

bool BinaryReader::readU32(unsigned& out) {
  unsigned char bytes[4] = {0, 0, 0, 0};
  const bool ok = readBytes(bytes, 4);
  out = unsigned(bytes[0]) | (unsigned(bytes[1]) << 8) | (unsigned(bytes[2]) << 16) |
        (unsigned(bytes[3]) << 24);
  return ok;
}

bool BinaryReader::readF32(float& out) {
  unsigned bits = 0;
  const bool ok = readU32(bits);
  std::memcpy(&out, &bits, sizeof(out));
  return ok;
}

}  // namespace Orvane
