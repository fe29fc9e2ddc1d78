// The frame number painted into a test movie's pictures: a 4 by 4 grid of cells, white for a
// set bit (bit 0 top left, row by row), black for a clear one. Big cells survive lossy coding and
// scaling, so a player's output says which frame it shows.
#pragma once

#include <cstdint>

namespace ZelvoMovieGen {

const int kBlockColumns = 4;
const int kBlockRows = 4;

// Paints the grid into an 8-bit luma plane.
void paintFrameNumber(int number, uint8_t* luma, int width, int height, int stride);
// Reads the grid from RGBA pixels; bottomUp for GL read-backs. -1 when a cell is neither.
int readFrameNumber(const uint8_t* rgba, int width, int height, bool bottomUp);

}  // namespace ZelvoMovieGen
