// The firmware settings editor over the pseudo-terminal: reading the grid,
// writing one edited value, writing all changed values, the preset.
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "tests/machine/job_fixture.h"

namespace {

constexpr int Row100 = 29, Row101 = 30; // grid rows of $100 and $101

class RegisterTest : public MachineTest {
protected:
  QString Value(int row) const { return f->regList->item(row, 1)->text(); }
  // Reads the grid from the machine.
  void ReadGrid() {
    f->show();
    f->PageControl->setCurrentIndex(7);
    f->regShow->click();
    ASSERT_TRUE(WaitFor([&] { return Value(40) == "200.000"; }));
  }
  // Types a value into a cell the way the user does: the cell's editor
  // opens, takes the text and closes on Enter.
  void Edit(int row, const QString &text) {
    f->regList->setCurrentCell(row, 1);
    f->regList->scrollToItem(f->regList->item(row, 1));
    f->regList->editItem(f->regList->item(row, 1));
    QLineEdit *editor = nullptr;
    for (QLineEdit *e : f->regList->viewport()->findChildren<QLineEdit *>())
      if (e->isVisible())
        editor = e;
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor commits through a queued call
  }
  Lines Writes(size_t from) const {
    Lines out;
    for (const std::string &l : Received(from))
      if (l.rfind("$", 0) == 0)
        out.push_back(l);
    return out;
  }
};

TEST_F(RegisterTest, ShowReadsTheGridAndSelectionShowsTheDescription) {
  ReadGrid();
  EXPECT_TRUE(f->pcSender->isTabVisible(2));
  EXPECT_EQ(f->pcSender->currentIndex(), 2);
  EXPECT_EQ(Received(), (Lines{"$$"}));
  EXPECT_EQ(Value(Row100), "250.000");
  f->regList->setCurrentCell(10, 1);
  EXPECT_TRUE(f->panelText(3).startsWith(QString::fromUtf8("Prehľad v palcoch, (0=mm. 1=palce) ")))
      << f->panelText(3).toStdString();
  f->regClose->click();
  EXPECT_FALSE(f->pcSender->isTabVisible(2));
  EXPECT_EQ(f->pcSender->currentIndex(), 0);
}

TEST_F(RegisterTest, EditedValueIsWrittenOnlyWithTheOptionAndThenReadBack) {
  ReadGrid();
  size_t mark = peer.lineCount();
  Edit(Row100, "800");
  EXPECT_EQ(Value(Row100), "800");
  EXPECT_EQ(Received(mark), Lines{}) << "option off: nothing is written";

  f->mRegSendEdit->setChecked(true);
  Edit(Row101, "640");
  ASSERT_TRUE(WaitFor([&] { return peer.lineCount() >= mark + 2; }));
  EXPECT_EQ(Received(mark), (Lines{"$101=640", "$$"}));
  EXPECT_EQ(peer.setting(101), "640");
  ASSERT_TRUE(WaitFor([&] { return Value(Row100) == "250.000"; }))
      << "the grid shows what the firmware holds";

  // Ending an edit without a change writes nothing.
  mark = peer.lineCount();
  Edit(Row101, "640");
  PumpEvents(20);
  EXPECT_EQ(Received(mark), Lines{});
}

TEST_F(RegisterTest, SaveWritesOnlyChangedRowsInOrderAndCountsRefusals) {
  ReadGrid();
  Edit(Row101, "320");
  Edit(Row100, "800 x");
  peer.setResponder([](const std::string &l) -> std::optional<Lines> {
    if (l.rfind("$101=", 0) == 0)
      return Lines{"error:3"};
    return std::nullopt;
  });
  const size_t mark = peer.lineCount();
  f->regSave->click();
  ASSERT_TRUE(WaitFor([&] { return peer.lineCount() >= mark + 3; }));
  EXPECT_EQ(Received(mark), (Lines{"$100=800 x", "$101=320", "$$"}));
  EXPECT_EQ(Panel0(), "Zapísané nastavenia: 1, odmietnuté: 1.");
  EXPECT_EQ(BusyTask, MachineTask::None);
}

TEST_F(RegisterTest, SaveWithoutAPortStopsInsteadOfWaiting) {
  ReadGrid();
  Edit(Row100, "800");
  f->comConnectClick(nullptr); // disconnect
  ASSERT_FALSE(sIsConnected());
  f->regSave->click();
  EXPECT_EQ(Panel0(), "Zápis nastavení zastavený: Port nie je pripojený.");
  EXPECT_EQ(BusyTask, MachineTask::None);
}

TEST_F(RegisterTest, PresetWritesSevenLinesAndReadsNothing) {
  f->comConnectClick(nullptr);
  f->regSetDefault->click();
  EXPECT_EQ(Received(), (Lines{"$33=0", "$34=0", "$35=0", "$36=0", "$37=0", "$38=100", "$39=1"}));
  // A GRBL 1.1 firmware knows no $33..$39: every line is refused, and said so.
  EXPECT_EQ(Panel0(), "Zapísané nastavenia: 0, odmietnuté: 7.");
}

// The "ok" that ends "$$" can come a while after its last settings line:
// the preset written right after the read waits for it, so each of its
// lines gets its own answer (GRBL 1.1 refuses all seven).
TEST_F(RegisterTest, PresetRightAfterAReadTakesItsOwnAnswers) {
  peer.setSettingsOkDelayMs(300);
  f->comConnectClick(nullptr);
  ASSERT_TRUE(WaitFor([&] { return f->comStatus->toPlainText().contains("GRBL"); })) << "the greeting";
  f->regShow->click();
  f->regSetDefault->click();
  EXPECT_EQ(Panel0(), "Zapísané nastavenia: 0, odmietnuté: 7.");
  EXPECT_EQ(peer.maxInFlight(), 1u);
}

// Stop pressed while nothing runs does not cut the next write short.
TEST_F(RegisterTest, StopPressedWhileIdleDoesNotEndTheNextWrite) {
  ReadGrid();
  f->gsStop->click();
  f->mRegSendEdit->setChecked(true);
  const size_t mark = peer.lineCount();
  Edit(Row100, "800");
  ASSERT_TRUE(WaitFor([&] { return peer.lineCount() >= mark + 2; }));
  EXPECT_EQ(Received(mark), (Lines{"$100=800", "$$"}));
  EXPECT_EQ(peer.setting(100), "800");
  EXPECT_EQ(Panel0().find("Zapísané"), std::string::npos) << Panel0();
}

} // namespace
