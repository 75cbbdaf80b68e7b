// Atom translation (holes, circles, segments, rounded rectangles) and the
// whole-board programs of the bottom and the top side, with the begin and
// end steps a job generated atom by atom uses.
#include <cstdlib>
#include <utility>

#include "gcode/zk3gcode.h"
#include "render/zk3graphics.h"

namespace {

void FeedTo(int64_t X, int64_t Y) {
  GoToX = gcSaturate(X);
  GoToY = gcSaturate(Y);
  gcGoToXY();
}

// A full circle from the current point around the point i to its right.
void FullCircle(int32_t i) {
  gcEmit({"G02 X", xNumToStr(GoToX), " Y", yNumToStr(GoToY), " I", rxNumToStr(i), " J0"});
}

// A quarter arc of a rectangle corner to (X, Y); the centre offset is given
// by the I and J text, already mirrored.
void CornerArc(int64_t X, int64_t Y, const std::string &IJ) {
  GoToX = gcSaturate(X);
  GoToY = gcSaturate(Y);
  gcEmit(
      {G2, " X", xNumToStr(GoToX), " Y", yNumToStr(GoToY), " Z", iNumToStr(gcGetGoToZPos()), IJ});
  gcToCurrent(true);
}

// A holding tab: up to copper depth, feed to (X, Y), back down to the
// layer's depth.
void Tab(uint8_t Layer, int64_t X, int64_t Y) {
  gcZToCopper();
  gcZIsCopper();
  FeedTo(X, Y);
  gcZToCut();
  gcLayerToZ(Layer);
}

int32_t Toward(int32_t From, int32_t To) {
  return gcSaturate(int64_t{From} + (From < To ? Cut_ContoureWidth : -Cut_ContoureWidth));
}

void Hole(int32_t X, int32_t Y, int32_t R) {
  GoToX = X;
  GoToY = Y;
  gcMove();
  if (iDrill >= R)
    return;
  const int32_t i = gcSaturate((int64_t{R} - iDrill) / 2);
  FeedTo(int64_t{X} - i, Y);
  FullCircle(i);
}

void Circle(int32_t X, int32_t Y, int32_t R) {
  const int32_t i = R / 2;
  GoToX = gcSaturate(int64_t{X} - i);
  GoToY = Y;
  gcMove();
  FullCircle(i);
}

void Segment(uint8_t Layer, int32_t X, int32_t Y, int32_t ToX, int32_t ToY) {
  GoToX = X;
  GoToY = Y;
  gcMove();
  if (Layer == tContour) {
    if (Y == ToY && std::llabs(int64_t{ToX} - X) > Min_ContoureWidth)
      Tab(Layer, Toward(GoToX, ToX), GoToY);
    if (X == ToX && std::llabs(int64_t{ToY} - Y) > Min_ContoureWidth)
      Tab(Layer, GoToX, Toward(GoToY, ToY));
  }
  FeedTo(ToX, ToY);
}

// Counter-clockwise from the bottom edge in machine coordinates; tabs on
// the bottom and top edges of a wide enough outline.
void Rectangle(uint8_t Layer, int64_t X, int64_t Y, int64_t ToX, int64_t ToY, int64_t R) {
  if (X > ToX)
    std::swap(X, ToX);
  if (Y > ToY)
    std::swap(Y, ToY);
  const bool tabs = Layer == tContour && ToX - X - 2 * R > Min_ContoureWidth;
  const int32_t r = gcSaturate(R);
  GoToX = gcSaturate(X + R);
  GoToY = gcSaturate(Y);
  gcMove();
  if (tabs)
    Tab(Layer, X + R + Cut_ContoureWidth, Y);
  FeedTo(ToX - R, Y);
  CornerArc(ToX, Y + R, " I0 J" + ryNumToStr(r));
  FeedTo(ToX, ToY - R);
  CornerArc(ToX - R, ToY, " I" + rxNumToStr(gcSaturate(-R)) + " J0");
  if (tabs)
    Tab(Layer, ToX - R - Cut_ContoureWidth, ToY);
  FeedTo(X + R, ToY);
  CornerArc(X, ToY - R, " I0 J" + ryNumToStr(gcSaturate(-R)));
  FeedTo(X, Y + R);
  CornerArc(X + R, Y, " I" + rxNumToStr(r) + " J0");
}

bool Milled(uint8_t Layer) {
  return Layer == tCut || Layer == tCopper || Layer == tContour || Layer == tBackCp;
}

void GoToBeginPoint() {
  CurrentX = BeginX;
  CurrentY = BeginY;
  CurrentZ = BeginZ;
}

void SwitchToBackSide() {
  b_FlopX = FlopX;
  b_FlopY = FlopY;
  SetgCodeFlopXY(BFlopX, BFlopY);
}

const char *const BeginComment = "; --- Begin of generate gCode ---";
const char *const EndComment = "; --- End of generate gCode ---";

} // namespace

void AddTogCode(uint8_t Typ, uint8_t Layer, int32_t X, int32_t Y, int32_t ToX, int32_t ToY,
                int32_t R) {
  if (!Milled(Layer))
    return;
  gcLayerToZ(Layer);
  switch (Typ) {
  case tHole:
    Hole(X, Y, R);
    break;
  case tCircle:
    Circle(X, Y, R);
    break;
  case tWay:
    Segment(Layer, X, Y, ToX, ToY);
    break;
  case tRectangle:
    Rectangle(Layer, X, Y, ToX, ToY, R);
    break;
  default:
    break;
  }
}

void AddTogCode(pAtom Atm) {
  if (!Atm || Atm->Layer == tBackCp || Atm->Layer == tBContour)
    return;
  AddTogCode(Atm->Typ, Atm->Layer, Atm->X, Atm->Y, Atm->ToX, Atm->ToY, Atm->R);
}

// The top side: its copper and its own outline (cut as an outline, with
// tabs), the cut layer and the bottom outline when enabled, and the holes of
// the cut layer alone when only drilling is enabled.
void AddBackLayerTogCode(pAtom Atm) {
  if (!Atm)
    return;
  uint8_t Layer = Atm->Layer;
  if (Layer == tBContour)
    Layer = tContour;
  else if (Layer == tCut)
    Layer = (BEnCut || (BEnDrill && Atm->Typ == tHole)) ? tCut : 0;
  else if (Layer == tContour)
    Layer = BEnContour ? tContour : 0;
  else if (Layer != tBackCp)
    Layer = 0;
  if (Layer)
    AddTogCode(Atm->Typ, Layer, Atm->X, Atm->Y, Atm->ToX, Atm->ToY, Atm->R);
}

void gCode_GoToBegin() { GoToBeginPoint(); }

void gCode_GotoEnd() {
  GoToX = EndX;
  GoToY = EndY;
  GoToZ = EndZ;
  gcMove();
}

void gCode_GoToBackBegin() {
  SwitchToBackSide();
  GoToBeginPoint();
}

void gCode_GotoBackEnd() {
  gCode_GotoEnd();
  SetgCodeFlopXY(b_FlopX, b_FlopY);
}

// Everything but the outline first, in list order, then the outline, so the
// board stays in the blank until all holes and tracks are done.
void DrawToGcode() {
  gCodeText.push_back(BeginComment);
  GoToBeginPoint();
  aFirst();
  do {
    if (Atom && Atom->Layer != tContour)
      AddTogCode(Atom);
  } while (aNext());
  aFirst();
  do {
    if (Atom && Atom->Layer == tContour)
      AddTogCode(Atom);
  } while (aNext());
  gCode_GotoEnd();
  gCodeText.push_back(EndComment);
}

void DrawBackSideToGcode() {
  SwitchToBackSide();
  gCodeText.push_back(BeginComment);
  GoToBeginPoint();
  aFirst();
  do {
    if (Atom)
      AddBackLayerTogCode(Atom);
  } while (aNext());
  gCode_GotoEnd();
  gCodeText.push_back(EndComment);
  SetgCodeFlopXY(b_FlopX, b_FlopY);
}
