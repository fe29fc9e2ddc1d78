// Review of the generated pictures: a labelled contact sheet of every picture written, and the
// content check that a picture a player sees is drawn rather than blocked in.
#pragma once

#include <string>
#include <vector>

namespace ZelvoTools {

// Lays out every picture recorded while the textures were written, each labelled with its file
// (an atlas's pictures as "atlas:picture"), on one PNG; with words in `only`, just the pictures
// whose names hold one of them, drawn larger.
bool writeContactSheet(const std::string& path, const std::vector<std::string>& only);

// Reads every PNG and WebP in `folder` (and each region its ImageLists name) and reports on
// stderr each picture that is one flat fill or shows fewer than a dozen colours, unless it is
// flat by design, each effect picture not premultiplied, and each numbered series (names that
// differ only in their last number, in one folder or one atlas) with two frames of one picture.
// Returns the number of such faults, or -1 when the folder cannot be read.
int checkContent(const std::string& folder);

// Whether a picture of that file name (or "atlas:picture") is flat by design, and why.
const char* flatByDesign(const std::string& name);

}  // namespace ZelvoTools
