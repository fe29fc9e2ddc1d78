// A flat two-dimensional array with one element per grid cell; cell (x, y) is element
// x + y * mWidth. The grid owns its array; owners index it directly. Resizing drops the contents.
#pragma once

#include <cstddef>

#include "Utilities/Assert.h"

namespace Zelvo {

template <typename T>
class IndexGrid {
public:
  IndexGrid(int width, int height) : mWidth(0), mHeight(0), mArray(nullptr) { resize(width, height); }
  ~IndexGrid() { delete[] mArray; }

  // Fresh elements as the constructor makes them: plain records zero-filled, containers empty.
  // A size of zero or less on either axis leaves the grid empty (0 x 0).
  void resize(int width, int height) {
    delete[] mArray;
    mArray = nullptr;
    const bool empty = width <= 0 || height <= 0;
    mWidth = empty ? 0 : width;
    mHeight = empty ? 0 : height;
    if (!empty) mArray = new T[size()]();
  }

  size_t size() const { return size_t(mWidth) * size_t(mHeight); }

  T& operator[](size_t index) {
    ORVANE_ASSERT(index < size(), "index < size()");
    return mArray[index];
  }
  const T& operator[](size_t index) const {
    ORVANE_ASSERT(index < size(), "index < size()");
    return mArray[index];
  }

  int mWidth;
  int mHeight;
  T* mArray;

private:
  IndexGrid(const IndexGrid&) = delete;
  IndexGrid& operator=(const IndexGrid&) = delete;
};

}  // namespace Zelvo
