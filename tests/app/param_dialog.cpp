// The parameter dialog on one atom: what it shows, what OK, Apply and
// Storno write, and an atom that leaves the board while the dialog is open.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "app/busy.h"
#include "app/zk3paramform.h"
#include "model/zk3atom.h"
#include "tests/app/window_fixture.h"

namespace {

class ParamDialog : public testing::Test {
protected:
  WindowFixture w;
  TForm1 *f = nullptr;
  void SetUp() override { f = &w.start(); }
};

TEST_F(ParamDialog, ShowsMillimetresAndStoresBoardUnits) {
  pAtom hole = aAppend(tHole, tCut, 1000, 2000, 0, 0, 300, 0, "h");
  Form3->EditAtom(hole);
  EXPECT_TRUE(Form3->isVisible());
  EXPECT_EQ(Form3->fseR->text(), "3.00");
  EXPECT_EQ(Form3->cbType->currentText(), "Diera");
  EXPECT_EQ(Form3->cbLayer->currentText(), "Rez");
  EXPECT_FALSE(Form3->cbType->isEnabled());
  Form3->fseR->setValue(2.5);
  Form3->btnOK->click();
  EXPECT_EQ(hole->R, 250);
  EXPECT_EQ(hole->X, 1000);
  EXPECT_FALSE(Form3->isVisible());
}

// Fields the user did not touch are not written back, so values outside the
// fields' limits survive.
TEST_F(ParamDialog, UntouchedFieldsKeepValuesBeyondTheLimits) {
  pAtom a = aAppend(tWay, tCopper, -500, 700, 1500, 700, 0, gExc, "");
  Form3->EditAtom(a);
  EXPECT_EQ(Form3->fseX->value(), 0.0);
  EXPECT_EQ(Form3->seG->value(), 32000);
  Form3->fseY->setValue(9.0);
  Form3->btnApply->click();
  EXPECT_EQ(a->X, -500);
  EXPECT_EQ(a->Group, gExc);
  EXPECT_EQ(a->Y, 900);
  EXPECT_TRUE(Form3->isVisible());
  // A field the user changes is written, clamped by the field.
  Form3->fseX->setValue(20000);
  Form3->btnApply->click();
  EXPECT_EQ(a->X, 1000000);
}

TEST_F(ParamDialog, ApplyThenStornoRestoresTheAtom) {
  pAtom a = aAppend(tText, tMarker, 100, 200, 0, 0, 1, 4, "label");
  a->Select = true;
  Form3->EditAtom(a);
  EXPECT_EQ(Form3->fseR->text(), "0.01");
  Form3->fseX->setValue(5);
  Form3->eText->setText("changed");
  Form3->seG->setValue(9);
  Form3->btnApply->click();
  EXPECT_EQ(a->X, 500);
  EXPECT_EQ(a->Name, "changed");
  Form3->btnStorno->click();
  EXPECT_EQ(a->X, 100);
  EXPECT_EQ(a->Group, 4);
  EXPECT_EQ(a->Name, "label");
  EXPECT_TRUE(a->Select);
  EXPECT_EQ(aBase, a); // still in its place
  EXPECT_FALSE(Form3->isVisible());
}

TEST_F(ParamDialog, KindAndLayerChangeOnlyInDebugMode) {
  pAtom a = aAppend(tCircle, tCopper, 100, 100, 0, 0, 200, 0, "");
  Form3->EditAtom(a);
  Form3->cbType->setCurrentIndex(0);
  Form3->cbLayer->setCurrentIndex(2);
  Form3->btnApply->click();
  EXPECT_EQ(a->Typ, tCircle);
  EXPECT_EQ(a->Layer, tCopper);
  Form3->chDbg->setChecked(true);
  EXPECT_TRUE(Form3->cbType->isEnabled() && Form3->cbLayer->isEnabled());
  Form3->btnApply->click();
  EXPECT_EQ(a->Typ, tHole);
  EXPECT_EQ(a->Layer, tCut);
  Form3->chDbg->setChecked(false);

  // The contour of the second side has no entry: nothing is selected, and
  // nothing is written even in debug mode.
  pAtom b = aAppend(tWay, tBContour, 0, 0, 100, 100, 0, 0, "");
  Form3->EditAtom(b);
  EXPECT_EQ(Form3->cbLayer->currentIndex(), -1);
  Form3->chDbg->setChecked(true);
  Form3->btnOK->click();
  EXPECT_EQ(b->Layer, tBContour);
  Form3->chDbg->setChecked(false);
}

TEST_F(ParamDialog, TextIsCutToFiftyBytesAtACharacterBoundary) {
  pAtom a = aAppend(tText, tMarker, 0, 0, 0, 0, 0, 0, "");
  Form3->EditAtom(a);
  Form3->eText->setText(QString(49, 'x') + QString::fromUtf8("ščť"));
  Form3->btnOK->click();
  EXPECT_EQ(a->Name, std::string(49, 'x'));
}

// The atom leaves the board (deleted, or replaced by an undo) while the
// dialog is open: OK, Apply and Storno leave the board alone and the dialog
// closes with a message.
TEST_F(ParamDialog, AnAtomThatLeftTheBoardIsNotTouched) {
  pAtom a = aAppend(tHole, tCut, 100, 100, 0, 0, 80, 0, "");
  aAppend(tHole, tCut, 300, 300, 0, 0, 80, 0, "");
  Form3->EditAtom(a);
  aDeleteWhere([a](const tAtom &x) { return &x == a; });
  pAtom reuse = aAppend(tHole, tCut, 700, 700, 0, 0, 80, 0, ""); // may reuse the memory
  Form3->fseX->setValue(20);
  Form3->btnApply->click();
  EXPECT_FALSE(Form3->isVisible());
  EXPECT_EQ(f->panelText(3).trimmed(), QString::fromUtf8("Upravovaný prvok už nie je na doske."));
  EXPECT_EQ(reuse->X, 700);
  Form3->btnOK->click(); // nothing is being edited any more
  EXPECT_EQ(reuse->X, 700);

  pAtom b = aBase;
  aPush();
  Form3->EditAtom(b);
  Form3->fseX->setValue(40);
  Form3->btnApply->click();
  EXPECT_EQ(b->X, 4000);
  f->mBack->trigger(); // the board is a stored copy now
  Form3->btnStorno->click();
  EXPECT_EQ(aBase->X, 300);
  EXPECT_EQ(f->panelText(3).trimmed(), QString::fromUtf8("Upravovaný prvok už nie je na doske."));
}

TEST_F(ParamDialog, RefusesWhileTheMachineWorks) {
  pAtom a = aAppend(tHole, tCut, 100, 100, 0, 0, 80, 0, "");
  Form3->EditAtom(a);
  Form3->fseX->setValue(5);
  BusyTask = MachineTask::Job;
  Form3->btnOK->click();
  Form3->btnStorno->click();
  BusyTask = MachineTask::None;
  EXPECT_EQ(a->X, 100);
  Form3->btnOK->click();
  EXPECT_EQ(a->X, 500);
}

TEST_F(ParamDialog, NoAtomNoDialog) {
  Form3->EditAtom(nullptr);
  EXPECT_FALSE(Form3->isVisible());
  Form3->btnOK->click();
  Form3->btnStorno->click();
  EXPECT_EQ(aBase, nullptr);
}

} // namespace
