#include "machine/facemill.h"

#include <algorithm>

#include "render/zk3graphics.h"

std::string FaceProgram(int32_t R, int32_t Xmax, int32_t Ymax, int32_t D,
                        std::vector<std::string> &Lines) {
  Lines.clear();
  if (Xmax <= 0 || Ymax <= 0)
    return "Rozmer plochy musí byť väčší ako 0.";
  if (R <= 0)
    return "Hrúbka frézy musí byť väčšia ako 0.";
  if ((int64_t{Ymax} + R - 1) / R > FaceMaxPasses)
    return "Príliš veľa prechodov: zväčšite hrúbku frézy.";

  // Perimeter: plunge where the tool stands, then round the rectangle.
  Lines.push_back("G01 Z" + iNumToStr(D));
  Lines.push_back("G01 X" + iNumToStr(Xmax));
  Lines.push_back("G01 Y" + iNumToStr(Ymax));
  Lines.push_back("G01 X0");
  Lines.push_back("G01 Y0");
  // Passes at Y = R, 2R, ... while below Ymax, alternately to Xmax and back;
  // at least one.
  int64_t y = R;
  int32_t x = 0;
  do {
    Lines.push_back("G01 Y" + iNumToStr(static_cast<int32_t>(y)));
    x = x == 0 ? Xmax : 0;
    Lines.push_back("G01 X" + iNumToStr(x));
    y += R;
  } while (y < Ymax);
  // Out of the cut before the rapid back across the blank.
  Lines.push_back("G00 Z" + iNumToStr(std::max(D, 0)));
  Lines.push_back("G00 X0 Y0");
  return {};
}
