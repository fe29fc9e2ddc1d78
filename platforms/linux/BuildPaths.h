// Where the build put the content tree, for the shell's default and the developer programs. One
// source the build writes names the folder: on the command lines of the files that read it, the
// checkout's folder would make them miss the compiler cache in every fresh clone.
#pragma once

namespace ZelvoBuild {

extern const char* const kContentDir;

}  // namespace ZelvoBuild
