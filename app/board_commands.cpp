// Board commands of the "Projekt" and "Parameter" pages and the Edit menu:
// tool diameter and grid fields, the grid presets, the full-board contour,
// placing from typed coordinates, fitting the board size to its content and
// splitting long paths.
#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>

#include "app/busy.h"
#include "app/editor_tools.h"
#include "app/mineform.h"
#include "gcode/zk3gcode.h"
#include "model/zk3atom.h"
#include "render/zk3graphics.h"

void TForm1::sDrillChange() {
  SetgCodeDrill(sDrill->value());
  if (!Restoring())
    Disp("Zmena rozmeru frézy: " + iNumToStr(iDrill) + "mm");
}

void TForm1::sGridStepChange() {
  LoadStepsFromSpinEdit(sGridStep->value(), sCursorStep->value());
  if (!Restoring())
    DispXY("Zmena krokovania", iGridStep, iCursorStep);
  RepairPosHan();
  RebuildPaintBox();
}

void TForm1::btn1mmClick() {
  sGridStep->setValue(1.0);
  sCursorStep->setValue(0.5);
}

void TForm1::Btn254Click() {
  sGridStep->setValue(2.54);
  sCursorStep->setValue(1.27);
}

void TForm1::bCut_FullRectClick() {
  if (RefuseWhileBusy())
    return;
  aPush();
  aAppend(tRectangle, tContour, 0, 0, iWidth, iHeight, CurrentParameter().Rectangle, 0, "");
  if (chCut_RectAndHole->isChecked() && iWidth > 100 && iHeight > 100) {
    const int32_t xs[4] = {500, iWidth - 500, iWidth - 500, 500};
    const int32_t ys[4] = {500, 500, iHeight - 500, iHeight - 500};
    for (int i = 0; i < 4; i++)
      aAppend(tHole, tCut, xs[i], ys[i], 0, 0, 300, 0, "");
    for (int i = 0; i < 4; i++)
      aAppend(tCircle, tCopper, xs[i], ys[i], 0, 0, 600, 0, "");
  }
  CreateList();
  RebuildPaintBox();
}

void TForm1::bCut_GoToClick() {
  PaintBoxMouseMove(nullptr, Qt::NoModifier, iNumToPix(SpinToiNum(sCut_FromX->value())),
                    iNumToPix(SpinToiNum(sCut_FromY->value())));
}

// The end point is read before the press, which writes the start fields.
void TForm1::bCut_PutToClick() {
  if (RefuseWhileBusy())
    return;
  const int fromX = iNumToPix(SpinToiNum(sCut_FromX->value()));
  const int fromY = iNumToPix(SpinToiNum(sCut_FromY->value()));
  const int toX = iNumToPix(SpinToiNum(sCut_ToX->value()));
  const int toY = iNumToPix(SpinToiNum(sCut_ToY->value()));
  PaintBoxMouseDown(nullptr, Qt::LeftButton, Qt::NoModifier, fromX, fromY);
  PaintBoxMouseUp(nullptr, Qt::LeftButton, Qt::NoModifier, toX, toY);
}

void TForm1::mAutoSizeClick() { AutoSetSize(); }

void TForm1::mBrakeLineClick() { BrakeLine(SpinToiNum(spProbeStep->value())); }

namespace {

// An atom lies beyond the largest board when a coordinate its kind uses
// does: holes, circles and texts use only their point, so a leftover end
// point never removes them.
bool BeyondBoard(const tAtom &a) {
  const bool onePoint = a.Typ == tHole || a.Typ == tCircle || a.Typ == tText;
  return a.X > MaximumX || a.Y > MaximumY ||
         (!onePoint && (a.ToX > MaximumX || a.ToY > MaximumY));
}

// The box the fit sizes the board by: holes and circles with a margin of
// their diameter R about the centre, and both ends of line segments.
void ContentBounds(int64_t &Xmin, int64_t &Ymin, int64_t &Xmax, int64_t &Ymax) {
  Xmin = Ymin = 3200000;
  Xmax = Ymax = 0;
  const auto take = [&](int64_t x, int64_t y) {
    Xmin = std::min(Xmin, x);
    Ymin = std::min(Ymin, y);
    Xmax = std::max(Xmax, x);
    Ymax = std::max(Ymax, y);
  };
  for (pAtom a = aBase; a; a = a->Next) {
    if (a->Typ == tHole || a->Typ == tCircle) {
      take(int64_t(a->X) - a->R, int64_t(a->Y) - a->R);
      take(int64_t(a->X) + a->R, int64_t(a->Y) + a->R);
    } else if (a->Typ == tWay) {
      take(a->X, a->Y);
      take(a->ToX, a->ToY);
    }
  }
}

} // namespace

// Atoms beyond the largest board are removed through the board model, so
// the list's tail stays right. A fit that removes or moves anything can be
// undone in one step.
void TForm1::AutoSetSize() {
  if (RefuseWhileBusy())
    return;
  bool beyond = false;
  for (pAtom a = aBase; a && !beyond; a = a->Next)
    beyond = BeyondBoard(*a);
  if (beyond) {
    aPush();
    aDeleteWhere(BeyondBoard);
  }
  int64_t Xmin, Ymin, Xmax, Ymax;
  ContentBounds(Xmin, Ymin, Xmax, Ymax);
  if ((Xmin < 0 || Ymin < 0) && !beyond)
    aPush();
  // A minimum below the 32-bit range (only from broken files) moves as far
  // as a 32-bit shift can.
  if (Xmin < 0)
    aMoveAllAtom(static_cast<int32_t>(std::min<int64_t>(-Xmin, INT32_MAX)), 0);
  if (Ymin < 0)
    aMoveAllAtom(0, static_cast<int32_t>(std::min<int64_t>(-Ymin, INT32_MAX)));
  if (Xmin < Xmax && Ymin < Ymax) {
    sWidth->setValue((std::llabs(Xmin) + Xmax) / 100.0);
    sHeight->setValue((std::llabs(Ymin) + Ymax) / 100.0);
  }
  gReconstruct();
}

namespace {

// The point at which a segment longer than Length on an axis is cut: the
// longer-than-Length X axis takes the full step, else the Y axis.
void SplitPoint(const tAtom &a, int64_t Length, int32_t &px, int32_t &py) {
  const int64_t dx = int64_t(a.ToX) - a.X, dy = int64_t(a.ToY) - a.Y;
  const auto toward = [](int64_t from, int64_t d, int64_t step) {
    return static_cast<int32_t>(d < 0 ? from - step : from + step);
  };
  if (dx == 0) {
    px = a.X;
    py = toward(a.Y, dy, Length);
  } else if (dy == 0) {
    py = a.Y;
    px = toward(a.X, dx, Length);
  } else if (std::llabs(dx) > Length) {
    const int64_t i = std::llabs(dy) * Length / std::llabs(dx);
    px = toward(a.X, dx, Length);
    py = toward(a.Y, dy, i);
  } else {
    const int64_t i = std::llabs(dx) * Length / std::llabs(dy);
    py = toward(a.Y, dy, Length);
    px = toward(a.X, dx, i);
  }
}

} // namespace

// A length of 0 or less would never finish splitting: nothing is done.
void TForm1::BrakeLine(int32_t Length) {
  if (Length <= 0 || RefuseWhileBusy())
    return;
  Disp("Rozdelujem cesty na dĺžku " + iNumToStr(Length) + "mm..");
  for (pAtom a = aBase; a; a = a->Next) {
    if (a->Typ != tWay)
      continue;
    if (std::llabs(int64_t(a->ToX) - a->X) <= Length && std::llabs(int64_t(a->ToY) - a->Y) <= Length)
      continue;
    int32_t px = 0, py = 0;
    SplitPoint(*a, Length, px, py);
    pAtom copy = aInsertNewCopy(a);
    copy->X = px;
    copy->Y = py;
    a->ToX = px;
    a->ToY = py;
  }
  gReconstruct();
  Disp("Hotovo.");
}

void TForm1::WireBoardCommands() {
  auto spin = qOverload<double>(&QDoubleSpinBox::valueChanged);
  connect(sDrill, spin, this, [this] { sDrillChange(); });
  connect(sGridStep, spin, this, [this] { sGridStepChange(); });
  connect(sCursorStep, spin, this, [this] { sGridStepChange(); });
  connect(btn1mm, &QPushButton::clicked, this, [this] { btn1mmClick(); });
  connect(Btn254, &QPushButton::clicked, this, [this] { Btn254Click(); });
  connect(bCut_FullRect, &QPushButton::clicked, this, [this] { bCut_FullRectClick(); });
  connect(bCut_GoTo, &QToolButton::clicked, this, [this] { bCut_GoToClick(); });
  connect(bCut_PutTo, &QToolButton::clicked, this, [this] { bCut_PutToClick(); });
  connect(mAutoSize, &QAction::triggered, this, [this] { mAutoSizeClick(); });
  connect(mBrakeLine, &QAction::triggered, this, [this] { mBrakeLineClick(); });
}
