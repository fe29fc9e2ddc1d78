// A bounds-checked cursor over a byte buffer of little-endian numbers. Every read is checked against
// the bytes left; the first read that does not fit marks the reader failed, and from then on every
// read fails and yields zeros, so a loader can read a whole record and test failed() once.
#pragma once

#include <cstdint>

namespace Orvane {

class BinaryReader {
public:
  // The buffer stays the caller's and must outlive the reader.
  BinaryReader(const char* data, unsigned size);

  bool readU8(unsigned& out);
  bool readU16(unsigned& out);
  bool readU32(unsigned& out);
  bool readF32(float& out);
  bool readBytes(void* out, unsigned count);
  bool skip(unsigned count);

  // True when count more bytes are there; count may be a product that overflows 32 bits.
  bool canRead(uint64_t count) const { return !mFailed && count <= remaining(); }
  void fail() { mFailed = true; }
  bool failed() const { return mFailed; }
  unsigned offset() const { return mOffset; }
  unsigned remaining() const { return mSize - mOffset; }
  bool atEnd() const { return mOffset == mSize; }
  const char* current() const { return mData + mOffset; }

private:
  const char* mData;
  unsigned mSize;
  unsigned mOffset;
  bool mFailed;
};

}  // namespace Orvane
