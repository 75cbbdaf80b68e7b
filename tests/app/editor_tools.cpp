// Editor tools: the per-layer parameter sets behind the "Parameter" page,
// layer and kind buttons with their pushed look, presets, layer visibility,
// the machine page, and the settings restored at start-up reaching the view
// and the generator.
#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/editor_tools.h"
#include "files/textfile.h"
#include "gcode/zk3gcode.h"
#include "tests/app/editor_driver.h"

namespace {

TEST(ParameterSets, EachLayerKeepsItsOwnValues) {
  EditorWindow e;
  TForm1 &f = e.f;
  f.sbCupper->click();
  ASSERT_EQ(MyLayer, tCopper);
  EXPECT_EQ(f.LCut_LayerLabel->text(), QString::fromUtf8("Vrstva: MEĎ (spodok)"));
  f.sCut_Hole->setValue(0.8);
  f.sCut_Circle->setValue(2.5);
  EXPECT_EQ(MyParameter[1].Hole, 80);
  f.sbCut->click();
  EXPECT_EQ(f.LCut_LayerLabel->text(), "REZ");
  EXPECT_DOUBLE_EQ(f.sCut_Hole->value(), 1.0); // the cut layer's own set
  f.sCut_Hole->setValue(3.2);
  f.sbCupper->click();
  EXPECT_DOUBLE_EQ(f.sCut_Hole->value(), 0.8);
  EXPECT_DOUBLE_EQ(f.sCut_Circle->value(), 2.5);
  EXPECT_EQ(MyParameter[3].Hole, 320);

  f.chCut_LayerParameter->setChecked(true); // one shared set for all layers
  EXPECT_EQ(GetParameterIndex(tCopper), 0);
  EXPECT_EQ(GetParameterIndex(tContour), 0);
  f.sCut_Hole->setValue(1.5);
  f.sbCut->click();
  EXPECT_DOUBLE_EQ(f.sCut_Hole->value(), 1.5);
}

TEST(ParameterSets, PresetDrawsWithTheStoredSetUntilThePageIsEdited) {
  EditorWindow e;
  TForm1 &f = e.f;
  f.sbCupper->click();
  f.sCut_Hole->setValue(0.6); // shown on the page while layer 100 is current
  for (QDoubleSpinBox *s : {f.sCut_FromX, f.sCut_FromY, f.sCut_ToX, f.sCut_ToY})
    s->setValue(10);
  f.sbMyHole->click();        // hole on layer 110: the page keeps its values
  EXPECT_DOUBLE_EQ(f.sCut_Hole->value(), 0.6);
  EXPECT_EQ(CurrentParameter().Hole, 100);
  e.Click(1000, 1000); // the coordinate fields keep their values: no page edit
  EXPECT_EQ(EditorWindow::Atoms().back()->R, 100);
  f.sCut_Circle->setValue(4); // any edit copies the whole page into set 3
  EXPECT_EQ(MyParameter[3].Hole, 60);
  EXPECT_EQ(MyParameter[3].Circle, 400);
  e.Click(2000, 1000); // the press writes the start point: the page is stored
  EXPECT_EQ(EditorWindow::Atoms().back()->R, 60);
}

TEST(ToolButtons, PushedLookFollowsToolAndLayer) {
  EditorWindow e;
  TForm1 &f = e.f;
  f.sbUpWay->click();
  EXPECT_TRUE(f.sbUpWay->isChecked());
  EXPECT_TRUE(f.sbCupper->isChecked() && f.bCut_Cooper->isChecked());
  EXPECT_TRUE(f.sbWay->isChecked() && f.bCut_Way->isChecked());
  EXPECT_FALSE(f.sbUpCircle->isChecked() || f.sbEdit->isChecked() || f.sbBackCp->isChecked());
  EXPECT_FALSE(f.sbText->isEnabled() || f.ECut_Text->isEnabled());

  f.sbCircle->click(); // a kind button keeps the layer
  EXPECT_EQ(MyTyp, tCircle);
  EXPECT_TRUE(f.sbUpCircle->isChecked());
  EXPECT_FALSE(f.sbUpWay->isChecked());

  f.sbMyLabel->click();
  EXPECT_TRUE(f.sbText->isEnabled() && f.sbMyLabel->isChecked());
  f.sbCut->click(); // the text tool on another layer is the hole tool
  EXPECT_EQ(MyTyp, tHole);
  EXPECT_EQ(MyLayer, tCut);
  EXPECT_TRUE(f.sbMyHole->isChecked());

  f.bCut_BackSide->click();
  EXPECT_EQ(MyTyp, tWay);
  EXPECT_EQ(MyLayer, tBContour);
  EXPECT_TRUE(f.sbContour->isChecked() && f.bCut_Contour->isChecked() && f.sbWay->isChecked());

  f.msbEdit->trigger();
  EXPECT_EQ(MyTyp, tBegin);
  EXPECT_TRUE(f.sbEdit->isChecked());
  EXPECT_EQ(f.PageControl->currentIndex(), 3);
  f.mSetTo254->trigger();
  EXPECT_EQ(MyTyp, tSelect);
  EXPECT_EQ(f.panelText(3), "Meranie       ");
}

TEST(ToolButtons, ToolChangeEndsThePathAndDeselects) {
  EditorWindow e;
  pAtom h = aAppend(tHole, tCut, 1000, 1000, 0, 0, 100, 0, "");
  h->Select = true;
  e.f.sbUpWay->click();
  e.Click(500, 500);
  ASSERT_NE(FromX, -1);
  e.f.sbBackCp->click();
  EXPECT_EQ(FromX, -1);
  EXPECT_FALSE(h->Select);
  EXPECT_EQ(e.f.panelText(2), QString::fromUtf8("Horná strana medi"));
}

TEST(LayerVisibility, TheLayerBeingDrawnOnCannotBeHidden) {
  EditorWindow e;
  e.f.sbUpWay->click();
  e.f.leCopper->setChecked(false);
  EXPECT_TRUE(e.f.leCopper->isChecked());
  EXPECT_TRUE(elCopper);
  e.f.leBackCp->setChecked(false);
  EXPECT_FALSE(elBackCp);
  e.f.sbDwCircle->click(); // the preset shows its layer again
  EXPECT_TRUE(e.f.leBackCp->isChecked());
  EXPECT_TRUE(elBackCp);
}

TEST(MachinePage, EnteringAndLeavingLeavesNoTool) {
  EditorWindow e;
  TForm1 &f = e.f;
  f.sbUpWay->click();
  f.mFreza->trigger();
  EXPECT_EQ(f.PageControl->currentIndex(), 7);
  EXPECT_TRUE(cncView);
  EXPECT_EQ(MyTyp, tCncView);
  f.PageControl->setCurrentIndex(0);
  EXPECT_FALSE(cncView);
  EXPECT_EQ(MyTyp, tCncView);
  e.Click(1000, 1000);
  EXPECT_TRUE(EditorWindow::Atoms().empty());

  f.PageControl->setCurrentIndex(7); // a preset on the machine page leaves a usable tool
  f.sbUpCircle->click();
  EXPECT_EQ(f.PageControl->currentIndex(), 1);
  EXPECT_EQ(MyTyp, tCircle);
  EXPECT_EQ(MyLayer, tCopper);
  e.Click(1000, 1000);
  EXPECT_EQ(EditorWindow::Atoms().size(), 1u);
}

TEST(MachinePage, WhileAJobStreamsThePageStays) {
  EditorWindow e;
  e.f.PageControl->setCurrentIndex(7);
  sRunning = true;
  e.f.PageControl->setCurrentIndex(2);
  EXPECT_EQ(e.f.PageControl->currentIndex(), 7);
  sRunning = false;
}

TEST(StartUp, RestoredSettingsReachTheViewAndTheGenerator) {
  WindowFixture w;
  {
    TForm1 &f = w.start();
    f.sGridStep->setValue(2.54);
    f.sCursorStep->setValue(1.27);
    f.sDrill->setValue(0.8);
    f.leMarker->setChecked(false);
    f.sCut_Hole->setValue(0.7);
    w.close();
  }
  // The file as the user may have edited it: the back copper switched off.
  std::string cfg = ReadBytes(w.dir().file("Tarnfel2.cfg"));
  const std::string on = " { leBackCp }\r\nOn\r\n";
  ASSERT_NE(cfg.find(on), std::string::npos);
  cfg.replace(cfg.find(on), on.size(), " { leBackCp }\r\nOff\r\n");
  WriteBytes(w.dir().file("Tarnfel2.cfg"), cfg);

  TForm1 &f = w.start();
  EXPECT_EQ(iGridStep, 254);
  EXPECT_EQ(iCursorStep, 127);
  EXPECT_EQ(iDrill, 80);
  EXPECT_TRUE(elCopper);
  EXPECT_FALSE(elBackCp);
  EXPECT_FALSE(elMarker);
  EXPECT_EQ(MyParameter[0].Hole, 70); // the shared set, current while restoring
  EXPECT_EQ(MyParameter[1].Hole, 100);
  EXPECT_EQ(MyTyp, tBegin);
  EXPECT_EQ(MyLayer, tNone);
  EXPECT_TRUE(f.sbEdit->isChecked());
  EXPECT_EQ(f.panelText(0), ""); // no confirmation messages while restoring
}

} // namespace
