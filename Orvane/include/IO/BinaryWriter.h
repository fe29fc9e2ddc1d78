// The writing twin of BinaryReader: little-endian numbers appended at a cursor in a buffer the caller
// has sized (the curve writers size it with getWriteSize).
#pragma once

namespace Orvane {

class BinaryWriter {
public:
  explicit BinaryWriter(char* data) : mData(data), mOffset(0) {}

  void writeU8(unsigned value);
  void writeU16(unsigned value);
  void writeU32(unsigned value);
  void writeF32(float value);
  void writeBytes(const void* data, unsigned count);

  unsigned offset() const { return mOffset; }

private:
  char* mData;
  unsigned mOffset;
};

}  // namespace Orvane
