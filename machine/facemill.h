// The face program: a perimeter pass and back-and-forth passes that clear a
// rectangle from the origin to a given depth (widget-free).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Most passes one program may hold (a 1 m area at a 0.01 mm step).
constexpr int32_t FaceMaxPasses = 100000;

// Builds the program for an area of Xmax x Ymax at depth D with the cutter
// width R between passes, all in board units. Returns an empty string and
// fills Lines, or the reason why the values are refused (a width, length or
// cutter width of 0 or less, or too many passes); Lines is then empty.
std::string FaceProgram(int32_t R, int32_t Xmax, int32_t Ymax, int32_t D,
                        std::vector<std::string> &Lines);
