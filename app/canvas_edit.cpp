// Mouse editing on the board picture: what a press, a move and a release do
// with the current tool and layer, the live preview drawn over the board
// picture, panning and the wheel zoom.
#include <QAction>
#include <QCursor>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QPainter>
#include <QTabWidget>
#include <functional>

#include "app/busy.h"
#include "app/canvas.h"
#include "app/editor_tools.h"
#include "app/mineform.h"
#include "gcode/zk3vectors.h"
#include "model/zk3atom.h"
#include "render/zk3graphics.h"
#include "render/zk3graphics_bitmap.h"
#include "render/zk3graphics_component.h"

namespace {

constexpr int PageImport = 8;

// Snapped point of the last left press (board units; it follows every drag
// step of the mouse tool) and the same point in pixels.
int32_t MemX = 0, MemY = 0;
int32_t PixX = 0, PixY = 0;
// Anchor of panning: the raw position of the last move that did not pan.
int32_t ScrbX = 0, ScrbY = 0;

// What the last move draws over the board picture: the cursor and the
// preview, kept until the next move.
std::function<void(QPainter &)> Overlay;

// Shift, Alt and Ctrl as the keyboard holds them now (the event's own state
// can be older than the user's hand).
void ReadLiveModifiers() {
  const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
  ShiftPushed = m & Qt::ShiftModifier;
  AltPushed = m & Qt::AltModifier;
  CtrlPushed = m & Qt::ControlModifier;
}

double Mm(int32_t units) { return units / 100.0; }

QPen Pen(uint32_t colour, int width) { return QPen(TColorToQColor(colour), width); }

void Ring(QPainter &p, uint32_t colour, int width, int x, int y, int r) {
  p.setPen(Pen(colour, width));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPoint(x, y), r, r);
}

// Import group of the sheet shown on the Import page; 0 for the Gerber sheet.
int32_t ShownImportGroup(const TForm1 &f) {
  switch (f.pcImport->currentIndex()) {
  case 1: return gExc;
  case 2:
    switch (f.clpLayer->currentIndex()) {
    case 1: return gClpB;
    case 2: return gClpM;
    case 3: return gClpF;
    default: return gClpC;
    }
  case 3: return gDxf;
  case 4: return gImg;
  default: return 0;
  }
}

} // namespace

// The twin of a mounting hole: where the second side's mirroring puts the
// same point.
static void TwinPoint(const TForm1 &f, int32_t &x, int32_t &y) {
  x = f.chBFlopX->isChecked() != f.chFlopX->isChecked() ? iWidth - MyX : MyX;
  y = f.chBFlopY->isChecked() != f.chFlopY->isChecked() ? iHeight - MyY : MyY;
}

// The press point is the mouse position and the anchor of a pan that may
// follow, also when the picture changed under a resting mouse (a zoom).
void TForm1::PaintBoxMouseDown(QObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y) {
  ReadLiveModifiers();
  ScrbX = mrX = X;
  ScrbY = mrY = Y;
  if (Button == Qt::MiddleButton) {
    ShiftX = ShiftY = 0;
    RebuildPaintBox();
    return;
  }
  if (cncView || (Button != Qt::LeftButton && Button != Qt::RightButton) || RefuseWhileBusy())
    return;
  if (Button == Qt::RightButton) {
    FromX = FromY = -1;
    if (MyTyp == tText) {
      aTxt = aTxt >= 0 && aTxt < 3 ? aTxt + 1 : 0;
      gMouseMove();
    } else if (MyTyp == tBegin) {
      SelectedRotate();
    } else if (MyTyp == tComponent) {
      cComponentRotate();
    }
    return;
  }
  PixX = xCursorStep(X, PaintBox->width());
  PixY = yCursorStep(Y, PaintBox->height());
  MemX = MyX;
  MemY = MyY;
  sCut_FromX->setValue(Mm(MemX));
  sCut_FromY->setValue(Mm(MemY));
  MousePushed = true;
  const bool import = PageControl->currentIndex() == PageImport;
  if (import)
    MyTyp = tBegin;
  if (MyTyp != tBegin)
    return;
  if (import) {
    EditType = asWay;
    if (const int32_t g = ShownImportGroup(*this))
      aSelectGroup(g, true);
    else
      aSelectAllAtom(false);
  } else {
    EditType = aSearchComponentInAtom(MyX, MyY, ShiftPushed, CtrlPushed, true, !ChNotGroup->isChecked(),
                                      chOnlyPosHandler->isChecked(), leCopper->isChecked(),
                                      leBackCp->isChecked(), leMarker->isChecked());
    if (CtrlPushed)
      EditType = asWay;
  }
  if (EditType != asNone)
    aPush();
  gRebuild();
  ReCheckList();
}

// One drag step: only the visible part of the board picture is redrawn;
// the release rebuilds the whole picture.
static void DragStep(TForm1 &f) {
  aReMoveComponentInAtom(MemX, MemY, MyX, MyY, EditType);
  f.RepairPosHan();
  MemX = MyX;
  MemY = MyY;
  RebuildBitmapRect(f.PaintBox->visibleRegion().boundingRect());
}

void TForm1::PaintBoxMouseMove(QObject *, Qt::KeyboardModifiers, int X, int Y) {
  ReadLiveModifiers();
  if (AltPushed && MousePushed) {
    ShiftX += X - ScrbX;
    ShiftY += Y - ScrbY;
    PaintBox->move((ScrollBox->width() - PaintBox->width()) / 2 + ShiftX,
                   (ScrollBox->height() - PaintBox->height()) / 2 + ShiftY);
    return;
  }
  ScrbX = mrX = X;
  ScrbY = mrY = Y;
  X = xCursorStep(X, PaintBox->width());
  Y = yCursorStep(Y, PaintBox->height());
  if (qvIsVaild())
    DispTips("Z: " + iNumToStr(qvsGetZ(MyX, MyY)) + "mm");

  std::function<void(QPainter &)> preview;
  const TParameterList &P = CurrentParameter();
  const int32_t x = MyX, y = MyY;
  if (MyLayer == tOffset) {
    preview = [X, Y](QPainter &p) { Ring(p, 0x0000FF, 1, X, Y, 10); };
  } else {
    switch (MyTyp) {
    case tHole: {
      const bool twin = mHole_Mirror->isChecked();
      int32_t tx = 0, ty = 0;
      TwinPoint(*this, tx, ty);
      preview = [x, y, tx, ty, twin, R = P.Hole](QPainter &p) {
        AddToCanvas(p, Color_Mouse, tHole, MyLayer, x, y, 0, 0, R, "");
        if (twin)
          AddToCanvas(p, Color_Mouse, tHole, MyLayer, tx, ty, 0, 0, R, "");
      };
      break;
    }
    case tCircle:
      preview = [x, y, R = P.Circle](QPainter &p) { AddToCanvas(p, Color_Mouse, tCircle, MyLayer, x, y, 0, 0, R, ""); };
      break;
    case tRectangle:
      if (MousePushed)
        preview = [x, y, mx = MemX, my = MemY, R = P.Rectangle](QPainter &p) {
          AddToCanvas(p, Color_Mouse, tRectangle, MyLayer, mx, my, x, y, R, "");
        };
      break;
    case tText:
      preview = [x, y, t = aTxt, name = P.Text](QPainter &p) {
        AddToCanvas(p, Color_Mouse, tText, MyLayer, x, y, 0, 0, t, name);
      };
      break;
    case tComponent:
      preview = [x, y](QPainter &p) { dbDrawToCanvas(p, adbComponent, true, x, y); };
      break;
    case tWay:
      if (FromX != -1 && FromY != -1)
        preview = [x, y, fx = FromX, fy = FromY](QPainter &p) {
          AddToCanvas(p, Color_Mouse, tWay, MyLayer, fx, fy, x, y, 0, "");
        };
      break;
    case tBegin:
      if (MousePushed && EditType != asNone) {
        DragStep(*this);
      } else {
        EditType = aSearchComponentInAtom(MyX, MyY, ShiftPushed, CtrlPushed, false, !ChNotGroup->isChecked(),
                                          chOnlyPosHandler->isChecked(), leCopper->isChecked(),
                                          leBackCp->isChecked(), leMarker->isChecked());
        if (EditType != asNone) {
          const uint32_t colour = EditType == asPoint ? 0x0000FF : 0xFF0000;
          preview = [X, Y, colour](QPainter &p) {
            Ring(p, colour, 3, X, Y, 10);
            Ring(p, 0x000000, 3, X, Y, 15);
          };
          DispTips(EditType == asPoint ? "Bod" : "Objekt");
        }
      }
      break;
    case tSelect: {
      const int d = iNumToPix(iCursorStep);
      const bool shift = ShiftPushed, ctrl = CtrlPushed, pushed = MousePushed;
      preview = [X, Y, d, shift, ctrl, pushed, px = PixX, py = PixY](QPainter &p) {
        p.setBrush(Qt::NoBrush);
        if (!shift && !ctrl) {
          p.setPen(Pen(0x800080, 1));
          p.drawRect(QRect(QPoint(X - d, Y - d), QPoint(X + d, Y + d)));
        }
        if (pushed && (shift || ctrl)) {
          p.setPen(Pen(shift ? 0xFF0000 : 0x008000, 1));
          p.drawRect(QRect(QPoint(px, py), QPoint(X, Y)).normalized());
        }
      };
      break;
    }
    default:
      break;
    }
  }
  Overlay = [X, Y, preview](QPainter &p) {
    DrawCursor(p, X, Y);
    if (preview)
      preview(p);
    DrawCursor(p, X, Y);
  };
  DispPosition("Pozícia: ", MyX, MyY, MemX, MemY);
  if (PaintBox->isVisible())
    PaintBox->update(PaintBox->visibleRegion().boundingRect());
}

void TForm1::PaintBoxOverlay(QPainter &Canvas) {
  if (Overlay)
    Overlay(Canvas);
}

namespace {

// The atom of the current tool through the one routine that takes an undo
// snapshot first.
void pbmAppend(TForm1 &f, int32_t X, int32_t Y, int32_t ToX, int32_t ToY, int32_t R,
               const std::string &Name = {}) {
  aPush();
  aAppend(MyTyp, MyLayer, X, Y, ToX, ToY, R, 0, Name);
  f.gReconstruct();
}

void ReleasePath(TForm1 &f, Qt::KeyboardModifiers Shift) {
  const bool ends = Shift & (Qt::ShiftModifier | Qt::ControlModifier);
  if (FromX == -1 || FromY == -1) {
    FromX = TForm1::BeginX = MemX;
    FromY = TForm1::BeginY = MemY;
  } else {
    const bool close = Shift & Qt::ShiftModifier;
    const int32_t fx = FromX, fy = FromY;
    FromX = MyX;
    FromY = MyY;
    pbmAppend(f, fx, fy, close ? TForm1::BeginX : MyX, close ? TForm1::BeginY : MyY, 0);
  }
  if (ends)
    FromX = FromY = -1;
}

} // namespace

void TForm1::PaintBoxMouseUp(QObject *, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
  ReadLiveModifiers();
  xCursorStep(X, PaintBox->width());
  yCursorStep(Y, PaintBox->height());
  if (Button != Qt::LeftButton || cncView)
    return;
  MousePushed = false;
  if (RefuseWhileBusy())
    return;
  sCut_ToX->setValue(Mm(MyX));
  sCut_ToY->setValue(Mm(MyY));
  EditType = asNone;
  if (MyLayer == tOffset) {
    sOffsetX->setValue(Mm(MyX));
    sOffsetY->setValue(Mm(MyY));
    btnOffsetExit();
    return;
  }
  const TParameterList P = CurrentParameter();
  switch (MyTyp) {
  case tHole: {
    const bool twin = mHole_Mirror->isChecked();
    int32_t tx = 0, ty = 0;
    TwinPoint(*this, tx, ty);
    pbmAppend(*this, MyX, MyY, 0, 0, P.Hole);
    if (twin)
      pbmAppend(*this, tx, ty, 0, 0, P.Hole);
    break;
  }
  case tCircle: pbmAppend(*this, MyX, MyY, 0, 0, P.Circle); break;
  case tRectangle: pbmAppend(*this, MemX, MemY, MyX, MyY, P.Rectangle); break;
  case tText: pbmAppend(*this, MyX, MyY, 0, 0, aTxt, P.Text); break;
  case tWay: ReleasePath(*this, Shift); break;
  case tComponent:
    aPush();
    aAppendComponent(adbComponent, MyX, MyY);
    gReconstruct();
    break;
  case tBegin:
    if (PageControl->currentIndex() == PageImport)
      aSelectAllAtom(false);
    gRebuild();
    ReCheckList();
    break;
  case tSelect:
    if (!ShiftPushed && !CtrlPushed)
      aSelectInRage(MyX - iCursorStep, MyY - iCursorStep, MyX + iCursorStep, MyY + iCursorStep, true, true);
    if (ShiftPushed)
      aSelectInRage(MyX, MyY, MemX, MemY, true, true);
    if (CtrlPushed)
      aSelectInRage(MyX, MyY, MemX, MemY, true, false);
    gRebuild();
    ReCheckList();
    break;
  default:
    break;
  }
}

namespace {

// After a zoom the picture has moved under a resting mouse: the cursor is
// drawn where the mouse really is, not at its place in the old picture.
void FollowMouseAfterZoom(TForm1 &f) {
  f.RebuildPaintBox();
  const QPoint at = f.PaintBox->mapFromGlobal(QCursor::pos());
  if (f.PaintBox->isVisible() && f.PaintBox->rect().contains(at)) {
    mrX = ScrbX = at.x();
    mrY = ScrbY = at.y();
  }
  f.gMouseMove();
}

} // namespace

// The pan offset follows the zoom only when the zoom really changed: at a
// limit the picture stays where it is.
void TForm1::PaintBoxMouseWheelDown() {
  const int32_t before = ZoomIndex;
  ChangeZoom(false);
  if (ZoomIndex != before) {
    ShiftX *= 2;
    ShiftY *= 2;
  }
  FollowMouseAfterZoom(*this);
}

void TForm1::PaintBoxMouseWheelUp() {
  const int32_t before = ZoomIndex;
  ChangeZoom(true);
  if (ZoomIndex != before) {
    ShiftX /= 2;
    ShiftY /= 2;
  }
  FollowMouseAfterZoom(*this);
}
