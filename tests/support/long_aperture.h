// A hostile Gerber aperture definition for the reader's tests and benchmark:
// one line whose first field is very long, so that every prefix of it that
// ends before a letter is an aperture code of its own.
#pragma once

#include <cstddef>
#include <string>

// "%ADD10QQ…QC,1.0*%", exactly `length` characters (at least 17). It
// defines D10 (shape "QQ…QC"), D10Q, D10QQ and so on, up to the code of
// all the Qs, whose shape is "C".
inline std::string LongApertureLine(size_t length) {
  const std::string head = "%ADD10", tail = "C,1.0*%";
  return head + std::string(length - head.size() - tail.size(), 'Q') + tail;
}

// The code of LongApertureLine(length) whose shape is "C".
inline std::string LongApertureCircleCode(size_t length) {
  return "D10" + std::string(length - 13, 'Q');
}

// A Gerber file holding only that line besides its head, a selection of the
// code D10 and a flash.
inline std::string LongApertureFile(size_t length) {
  return "G75*\n%MOMM*%\n%FSLAX24Y24*%\n" + LongApertureLine(length) + "\nD10*\nX0Y0D03*\nM02*\n";
}
