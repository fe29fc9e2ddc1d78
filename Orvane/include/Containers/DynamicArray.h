// A growable array of plain values (curve keys, segment durations, easing functions). Appending past
// the capacity doubles it. Elements can be read straight from a binary file as their little-endian
// bytes; the count is checked against the bytes present before anything is allocated.
#pragma once

#include <cstring>
#include <type_traits>

#include "IO/BinaryReader.h"
#include "Utilities/Assert.h"

namespace Orvane {

template <typename T>
class DynamicArray {
  static_assert(std::is_trivially_copyable<T>::value, "DynamicArray holds plain values");

public:
  explicit DynamicArray(unsigned capacity = 4) : mSize(0), mCapacity(0), mData(nullptr) { reserve(capacity); }

  // A u32 count, then that many elements. A count the buffer cannot hold fails the reader and leaves
  // the array empty.
  explicit DynamicArray(BinaryReader& reader) : mSize(0), mCapacity(0), mData(nullptr) {
    unsigned count = 0;
    if (reader.readU32(count)) readElements(reader, count);
  }

  ~DynamicArray() { delete[] mData; }

  DynamicArray(const DynamicArray&) = delete;
  DynamicArray& operator=(const DynamicArray&) = delete;

  // Appends count elements stored back to back.
  bool readElements(BinaryReader& reader, unsigned count) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "elements are read as little-endian bytes");
    if (!reader.canRead(uint64_t(count) * sizeof(T))) {
      reader.fail();
      return false;
    }
    reserve(mSize + count);
    const bool ok = reader.readBytes(mData + mSize, unsigned(count * sizeof(T)));
    if (ok) mSize += count;
    return ok;
  }

  void add(const T& value) {
    if (mSize == mCapacity) reserve(mCapacity == 0 ? 4 : mCapacity * 2);
    mData[mSize++] = value;
  }

  // New elements are value-initialised (zeros).
  void resize(unsigned size) {
    reserve(size);
    for (unsigned i = mSize; i < size; ++i) mData[i] = T();
    mSize = size;
  }

  void reserve(unsigned capacity) {
    if (capacity <= mCapacity) return;
    T* data = new T[capacity]();
    if (mSize != 0) std::memcpy(static_cast<void*>(data), mData, mSize * sizeof(T));
    delete[] mData;
    mData = data;
    mCapacity = capacity;
  }

  T& operator[](unsigned n) {
    ORVANE_ASSERT(mData, "mData");
    ORVANE_ASSERT(n < mSize, "n < mSize");
    return mData[n];
  }
  const T& operator[](unsigned n) const {
    ORVANE_ASSERT(mData, "mData");
    ORVANE_ASSERT(n < mSize, "n < mSize");
    return mData[n];
  }

  unsigned size() const { return mSize; }
  unsigned capacity() const { return mCapacity; }

private:
  unsigned mSize;
  unsigned mCapacity;
  T* mData;
};

}  // namespace Orvane
