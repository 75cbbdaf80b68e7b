// Mouse editing on the board picture of the shown window: paths, holes with
// their mounting-hole twin, rounded rectangles, turned texts, picking and
// dragging, cycling through coincident ends, rectangle selection, the
// reference-point pick, the Import page and the wheel; with their undo steps.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "app/editor_tools.h"
#include "render/zk3graphics_bitmap.h"
#include "tests/app/editor_driver.h"

namespace {

struct Seg {
  int32_t x, y, tx, ty;
  bool operator==(const Seg &) const = default;
};

std::vector<Seg> Segments() {
  std::vector<Seg> v;
  for (pAtom a : EditorWindow::Atoms())
    v.push_back({a->X, a->Y, a->ToX, a->ToY});
  return v;
}

void PrintTo(const Seg &s, std::ostream *os) {
  *os << "(" << s.x << "," << s.y << ")->(" << s.tx << "," << s.ty << ")";
}

TEST(CanvasPath, ClicksAddSegmentsShiftClosesAndCtrlEnds) {
  EditorWindow e;
  e.f.sbUpWay->click();
  ASSERT_EQ(MyTyp, tWay);
  ASSERT_EQ(MyLayer, tCopper);

  e.Click(1000, 1000); // starts the path, makes nothing
  EXPECT_TRUE(EditorWindow::Atoms().empty());
  e.Click(2000, 1000);
  e.Click(2000, 2000);
  e.Click(3000, 3000, Qt::ShiftModifier); // closes to the first point
  EXPECT_EQ(Segments(), (std::vector<Seg>{{1000, 1000, 2000, 1000}, {2000, 1000, 2000, 2000},
                                          {2000, 2000, 1000, 1000}}));
  EXPECT_EQ(FromX, -1);
  EXPECT_EQ(aBaseIndex, 3); // one undo step per segment
  for (pAtom a : EditorWindow::Atoms()) {
    EXPECT_EQ(a->Typ, tWay);
    EXPECT_EQ(a->Layer, tCopper);
    EXPECT_EQ(a->R, 0);
  }

  e.Click(500, 500);
  e.Click(1500, 500, Qt::ControlModifier); // a segment to the cursor, then the end
  EXPECT_EQ(Segments().back(), (Seg{500, 500, 1500, 500}));
  EXPECT_EQ(FromX, -1);

  e.Click(500, 3000, Qt::ShiftModifier); // a first click with Shift: nothing
  e.Click(600, 3000, Qt::ControlModifier);
  EXPECT_EQ(Segments().size(), 4u);
  EXPECT_EQ(FromX, -1);

  e.Click(700, 3000);
  e.Click(1000, 3000, Qt::NoModifier, Qt::RightButton); // ends, adds nothing
  EXPECT_EQ(FromX, -1);
  EXPECT_EQ(Segments().size(), 4u);

  aGoBack();
  EXPECT_EQ(Segments().size(), 3u);
  aGoFoward();
  EXPECT_EQ(Segments().back(), (Seg{500, 500, 1500, 500}));
}

TEST(CanvasPath, EnterStartsAtTheLastPressNotAtTheCursor) {
  EditorWindow e;
  e.f.sbUpWay->click();
  e.Drag(1000, 1500, 2500, 1500); // press point (1000,1500), released elsewhere
  e.Click(2500, 1500, Qt::ControlModifier);
  ASSERT_EQ(Segments(), (std::vector<Seg>{{1000, 1500, 2500, 1500}}));
  e.Move(3000, 2000);
  e.Key(Qt::Key_Return); // no path: the path starts at the last press
  EXPECT_EQ(FromX, 2500);
  EXPECT_EQ(FromY, 1500);
  e.Key(Qt::Key_Return); // now a segment to the cursor
  EXPECT_EQ(Segments().back(), (Seg{2500, 1500, 3000, 2000}));
}

TEST(CanvasHoles, MountingHoleTwinFollowsTheSecondSidesMirror) {
  EditorWindow e;
  e.f.bHole_Mirror->click();
  ASSERT_EQ(MyTyp, tHole);
  ASSERT_EQ(MyLayer, tCut);
  ASSERT_TRUE(e.f.mHole_Mirror->isChecked());
  e.f.chFlopX->setChecked(true); // the sides are mirrored differently in X only
  e.f.chBFlopX->setChecked(false);
  e.f.chFlopY->setChecked(e.f.chBFlopY->isChecked());
  e.Click(1000, 1500);
  EXPECT_EQ(Segments(), (std::vector<Seg>{{1000, 1500, 0, 0}, {5000, 1500, 0, 0}}));
  EXPECT_EQ(EditorWindow::Atoms()[1]->R, 100);
  EXPECT_EQ(aBaseIndex, 2);

  e.f.chBFlopX->setChecked(true); // both pairs agree: the twin is the hole itself
  e.Click(2000, 2000);
  EXPECT_EQ(Segments().size(), 4u);
  EXPECT_EQ(Segments()[2], Segments()[3]);
  aGoBack();
  EXPECT_EQ(Segments().size(), 3u);
  aGoFoward();
  EXPECT_EQ(Segments().size(), 4u);

  e.f.sbMyHole->click(); // any tool change ends the mode
  EXPECT_FALSE(e.f.mHole_Mirror->isChecked());
}

TEST(CanvasShapes, RoundedRectangleFromPressToRelease) {
  EditorWindow e;
  e.f.sbMyConture->click();
  e.Drag(1000, 1000, 3000, 2000);
  ASSERT_EQ(Segments(), (std::vector<Seg>{{1000, 1000, 3000, 2000}}));
  EXPECT_EQ(EditorWindow::Atoms()[0]->Typ, tRectangle);
  EXPECT_EQ(EditorWindow::Atoms()[0]->Layer, tContour);
  EXPECT_EQ(EditorWindow::Atoms()[0]->R, 500);
  EXPECT_DOUBLE_EQ(e.f.sCut_ToX->value(), 30.0); // the release point
  EXPECT_DOUBLE_EQ(e.f.sCut_FromY->value(), 10.0);
  aGoBack();
  EXPECT_TRUE(Segments().empty());
  aGoFoward();
  EXPECT_EQ(Segments(), (std::vector<Seg>{{1000, 1000, 3000, 2000}}));
}

TEST(CanvasShapes, TextTypedAndTurnedByRightClicks) {
  EditorWindow e;
  e.f.sbMyLabel->click();
  ASSERT_EQ(MyTyp, tText);
  e.Type("Qa1"); // letters never switch tools in the text tool
  EXPECT_EQ(MyTyp, tText);
  EXPECT_EQ(e.f.ECut_Text->text(), "Qa1");
  e.Key(Qt::Key_Backspace);
  e.Click(2000, 2000, Qt::NoModifier, Qt::RightButton);
  e.Click(2000, 2000, Qt::NoModifier, Qt::RightButton);
  e.Click(2000, 2000);
  ASSERT_EQ(EditorWindow::Atoms().size(), 1u);
  pAtom t = EditorWindow::Atoms()[0];
  EXPECT_EQ(t->Typ, tText);
  EXPECT_EQ(t->Layer, tMarker);
  EXPECT_EQ(t->R, 2);
  EXPECT_EQ(t->Name, "Qa");
  aGoBack();
  EXPECT_TRUE(EditorWindow::Atoms().empty());
  aGoFoward();
  ASSERT_EQ(EditorWindow::Atoms().size(), 1u);
  EXPECT_EQ(EditorWindow::Atoms()[0]->R, 2);
  e.Key(Qt::Key_Escape);
  EXPECT_EQ(MyTyp, tBegin);
  EXPECT_EQ(MyLayer, 0);
}

TEST(CanvasShapes, BackspaceRemovesAWholeCharacter) {
  EditorWindow e;
  e.f.sbMyLabel->click();
  e.f.ECut_Text->setText(QString::fromUtf8("Ač😀"));
  e.Key(Qt::Key_Backspace);
  EXPECT_EQ(e.f.ECut_Text->text(), QString::fromUtf8("Ač"));
  e.Key(Qt::Key_Backspace);
  EXPECT_EQ(e.f.ECut_Text->text(), "A");
}

class CanvasMouseTool : public testing::Test {
protected:
  void SetUp() override {
    a_ = aAppend(tWay, tCopper, 1000, 1000, 2000, 1000, 0, 0, "");
    b_ = aAppend(tWay, tCopper, 2000, 1000, 3000, 2000, 0, 0, "");
    e_.f.gReconstruct();
  }
  EditorWindow e_;
  pAtom a_ = nullptr, b_ = nullptr;
};

TEST_F(CanvasMouseTool, DragsAPickedPointAndUndoRestoresIt) {
  e_.Drag(3000, 2000, 3500, 2500);
  EXPECT_EQ(Segments()[1], (Seg{2000, 1000, 3500, 2500}));
  EXPECT_EQ(Segments()[0], (Seg{1000, 1000, 2000, 1000}));
  EXPECT_EQ(aBaseIndex, 1);
  aGoBack();
  EXPECT_EQ(Segments()[1], (Seg{2000, 1000, 3000, 2000}));
  aGoFoward();
  EXPECT_EQ(Segments()[1], (Seg{2000, 1000, 3500, 2500}));
}

TEST_F(CanvasMouseTool, DragsASegmentByItsBody) {
  e_.Drag(1500, 1000, 1500, 1500);
  EXPECT_EQ(Segments()[0], (Seg{1000, 1500, 2000, 1500}));
  EXPECT_EQ(Segments()[1], (Seg{2000, 1000, 3000, 2000}));
  aGoBack();
  EXPECT_EQ(Segments()[0], (Seg{1000, 1000, 2000, 1000}));
  aGoFoward();
  EXPECT_EQ(Segments()[0], (Seg{1000, 1500, 2000, 1500}));
}

TEST_F(CanvasMouseTool, ShiftCyclesThroughCoincidentEnds) {
  ooIndex = 0;
  e_.Click(2000, 1000, Qt::ShiftModifier);
  EXPECT_TRUE(a_->Select);
  EXPECT_FALSE(b_->Select);
  e_.Click(2000, 1000, Qt::ShiftModifier);
  EXPECT_FALSE(a_->Select);
  EXPECT_TRUE(b_->Select);
  e_.Click(2000, 1000); // without Shift both ends are taken
  EXPECT_TRUE(a_->Select && b_->Select);
}

TEST_F(CanvasMouseTool, RightPressTurnsTheSelectionAboutTheMouse) {
  e_.Click(1500, 1000); // selects the first segment
  e_.Click(1000, 1000, Qt::NoModifier, Qt::RightButton);
  pAtom a = EditorWindow::Atoms()[0];
  EXPECT_EQ(a->X, 1000);
  EXPECT_EQ(a->Y, 1000);
  EXPECT_TRUE(a->ToX == 1000 && a->ToY != 1000) << a->ToX << "," << a->ToY;
  aGoBack();
  EXPECT_EQ(Segments()[0], (Seg{1000, 1000, 2000, 1000}));
}

TEST_F(CanvasMouseTool, DeleteKeyDeletesTheCheckedAtomsWithAnUndoStep) {
  e_.Click(1500, 1000);
  ASSERT_TRUE(a_->Select);
  e_.f.leCopper->setFocus(); // a control that is no text field
  ASSERT_TRUE(e_.f.leCopper->hasFocus());
  e_.Key(Qt::Key_Delete);
  EXPECT_EQ(Segments(), (std::vector<Seg>{{2000, 1000, 3000, 2000}}));
  aGoBack();
  EXPECT_EQ(Segments().size(), 2u);
}

TEST_F(CanvasMouseTool, TabMakesTheToolNeutral) {
  e_.Key(Qt::Key_Tab);
  EXPECT_EQ(MyTyp, tPosHan);
  e_.Click(1500, 1000);
  EXPECT_FALSE(a_->Select);
  EXPECT_EQ(aBaseIndex, 0);
}

TEST(CanvasSelect, RectanglesSelectAndAddToTheSelection) {
  EditorWindow e;
  pAtom h1 = aAppend(tHole, tCut, 1000, 1000, 0, 0, 100, 0, "");
  pAtom h2 = aAppend(tHole, tCut, 2000, 2000, 0, 0, 100, 0, "");
  pAtom h3 = aAppend(tHole, tCut, 4000, 3000, 0, 0, 100, 0, "");
  e.f.mSetTo254->trigger();
  ASSERT_EQ(MyTyp, tSelect);
  e.Drag(500, 500, 2500, 2500, Qt::ShiftModifier);
  EXPECT_TRUE(h1->Select && h2->Select);
  EXPECT_FALSE(h3->Select);
  e.Drag(3500, 2500, 4500, 3500, Qt::ControlModifier);
  EXPECT_TRUE(h1->Select && h2->Select && h3->Select);
  e.Click(1000, 1000); // a plain click takes what lies within a cursor step
  EXPECT_TRUE(h1->Select);
  EXPECT_FALSE(h2->Select || h3->Select);
  EXPECT_EQ(aBaseIndex, 0);
}

TEST(CanvasPick, ReferencePointIsWrittenAndThePickCannotGetStuck) {
  EditorWindow e;
  e.f.sbUpCircle->click();
  e.f.btnOffsetMouse->click();
  e.f.btnOffsetMouse->click(); // twice: the copper layer is still the one to return to
  EXPECT_EQ(MyLayer, tOffset);
  e.Click(1500, 1000);
  EXPECT_EQ(iOffsetX, 1500);
  EXPECT_EQ(iOffsetY, 1000);
  EXPECT_EQ(MyLayer, tCopper);
  EXPECT_TRUE(EditorWindow::Atoms().empty());
  EXPECT_EQ(e.f.panelText(0), QString::fromUtf8("Súradnice uložené"));
}

TEST(CanvasImport, PressSelectsTheShownSheetsGroupAndDragsIt) {
  EditorWindow e;
  pAtom dxf = aAppend(tWay, tCopper, 1000, 1000, 2000, 1000, 0, gDxf, "");
  pAtom other = aAppend(tHole, tCut, 3000, 3000, 0, 0, 100, 0, "");
  e.f.PageControl->setCurrentIndex(8);
  e.f.pcImport->setCurrentIndex(3);
  e.f.sbUpCircle->click();
  e.f.PageControl->setCurrentIndex(8);
  e.Drag(4000, 3500, 4500, 3500);
  EXPECT_EQ(MyTyp, tBegin);
  EXPECT_EQ(dxf->X, 1500);
  EXPECT_EQ(dxf->ToX, 2500);
  EXPECT_EQ(other->X, 3000);
  EXPECT_FALSE(dxf->Select || other->Select);
  EXPECT_EQ(aBaseIndex, 1);
}

TEST(CanvasWheel, ZoomsAndScalesThePanOnlyWhenTheZoomChanges) {
  EditorWindow e;
  ShiftX = 10;
  ShiftY = -6;
  const auto wheel = [&](int dy) {
    QWheelEvent ev(QPointF(50, 50), e.f.PaintBox->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, dy),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(e.f.ScrollBox, &ev); // the wheel handlers belong to the scroll box
  };
  wheel(-120);
  EXPECT_EQ(ZoomIndex, 3);
  EXPECT_EQ(ShiftX, 20);
  wheel(-60);
  EXPECT_EQ(ZoomIndex, 3); // half a notch is not a step yet
  wheel(-60);
  EXPECT_EQ(ZoomIndex, 4);
  EXPECT_EQ(ShiftX, 40);
  wheel(-120); // at the limit the pan stays
  EXPECT_EQ(ShiftX, 40);
  EXPECT_EQ(ShiftY, -24);
  wheel(120);
  EXPECT_EQ(ZoomIndex, 3);
  EXPECT_EQ(ShiftY, -12);
  for (int i = 0; i < 3; i++)
    wheel(120);
  EXPECT_EQ(ZoomIndex, 0);
}

} // namespace

namespace {

// A drag step redraws the visible part of the board picture only; that part
// is the same as a picture drawn whole, at every zoom.
TEST(CanvasDrag, StepRedrawsTheVisiblePartExactly) {
  EditorWindow e;
  for (int zoom : {2, 4}) {
    while (ZoomIndex < zoom)
      ChangeZoom(false);
    aAllDelete();
    aAppend(tWay, tCopper, 1000, 1000, 2000, 1000, 0, 0, "");
    aAppend(tCircle, tBackCp, 1500, 1200, 0, 0, 600, 0, "");
    aAppend(tText, tMarker, 1400, 900, 0, 0, 1, 0, "Label");
    aAppend(tRectangle, tContour, 500, 500, 2500, 2000, 300, 0, "");
    e.f.gReconstruct();
    e.Move(1000, 1000);
    e.Press(1000, 1000, Qt::ControlModifier); // moves the selection
    e.f.PaintBoxMouseMove(nullptr, Qt::NoModifier, iNumToPix(1500), iNumToPix(1500));
    const QRect visible = e.f.PaintBox->visibleRegion().boundingRect();
    ASSERT_FALSE(visible.isEmpty());
    const QImage partial = MyBitmap.copy(visible);
    RebuildBitmap();
    EXPECT_TRUE(partial == MyBitmap.copy(visible)) << zoom;
    e.Release(1500, 1500, Qt::ControlModifier);
  }
}

} // namespace

namespace {

// Alt with the button held pans the picture by the mouse's way from the
// press, also right after a zoom under the resting mouse.
TEST(CanvasPan, AltDragMovesThePictureByTheMouseWay) {
  EditorWindow e;
  e.Move(2000, 2000);
  QWheelEvent ev(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QApplication::sendEvent(e.f.ScrollBox, &ev);
  ASSERT_EQ(ZoomIndex, 3);
  const QPoint at(300, 200);
  QTest::mousePress(e.f.PaintBox, Qt::LeftButton, Qt::AltModifier, at);
  const int x0 = ShiftX, y0 = ShiftY;
  const QPoint box = e.f.PaintBox->pos();
  // The keyboard still holds Alt from the press (a test move would carry
  // no modifiers): the move handler is called as the canvas calls it.
  e.f.PaintBoxMouseMove(e.f.PaintBox, Qt::AltModifier, at.x() + 12, at.y() + 7);
  EXPECT_EQ(ShiftX, x0 + 12);
  EXPECT_EQ(ShiftY, y0 + 7);
  EXPECT_EQ(e.f.PaintBox->pos(), box + QPoint(12, 7));
  QTest::mouseRelease(e.f.PaintBox, Qt::LeftButton, Qt::AltModifier, at + QPoint(12, 7));
  QTest::mousePress(e.f.PaintBox, Qt::MiddleButton, Qt::NoModifier, at);
  EXPECT_EQ(ShiftX, 0);
  EXPECT_EQ(ShiftY, 0);
  QTest::mouseRelease(e.f.PaintBox, Qt::MiddleButton, Qt::NoModifier, at);
}

} // namespace
