// The firmware settings editor: sheet 2 of the machine page. The grid's
// values arrive from the receive pump; edited values are written back one
// line at a time, each waiting for the firmware's answer.
#include <QAction>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "app/busy.h"
#include "app/mineform.h"
#include "machine/jobsender.h"
#include "machine/machinerun.h"
#include "machine/qserial.h"
#include "machine/receivepump.h"
#include "machine/registers.h"

namespace {

// The value last read from the firmware is kept with each value cell, so
// that only values the user changed are written.
constexpr int ReadValueRole = Qt::UserRole + 1;

// Tells the window when a value cell's editor opens.
class TRegDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const override {
    Form1->regListGetEditText(index.row() + 1);
    return QStyledItemDelegate::createEditor(parent, option, index);
  }};

QTableWidgetItem *Cell(int Row, int Col) { return Form1->regList->item(Row - 1, Col); }

std::string CellText(int Row, int Col) {
  QTableWidgetItem *item = Cell(Row, Col);
  return item ? item->text().toStdString() : std::string();
}

bool ValueChanged(int Row) {
  QTableWidgetItem *item = Cell(Row, 1);
  return item && !item->text().isEmpty() && item->text() != item->data(ReadValueRole).toString();
}

// Writes one line and waits for its answer. False when the handler must end
// (stop, lost port, or nothing could be sent).
bool WriteAndWait(TForm1 &f, const std::string &Line) {
  const TLineWait w = SendRunLine(f, Line, false);
  if (w == TLineWait::Refused)
    StreamLog.Refused++;
  return w != TLineWait::Stopped;
}

void ShowWriteResult(int Written) {
  if (const std::string stopped = RunStopText("Zápis nastavení zastavený: "); !stopped.empty())
    Disp(stopped);
  else
    Disp("Zapísané nastavenia: " + std::to_string(Written) +
         ", odmietnuté: " + std::to_string(StreamLog.Refused) + ".");
}

// Every settings line the pump received: the value the firmware holds.
void RegisterValueRead(const std::string &Key, const std::string &Value) {
  if (!Form1)
    return;
  for (int row = 1; row <= RegisterRows; row++)
    if (CellText(row, 0) == Key)
      if (QTableWidgetItem *item = Cell(row, 1))
        item->setData(ReadValueRole, QString::fromStdString(Value));
}

} // namespace

void WireRegisterGrid(TForm1 &f) {
  f.regList->setItemDelegate(new TRegDelegate(f.regList));
  SettingsLineHook = RegisterValueRead;
  QObject::connect(f.regList->itemDelegate(), &QAbstractItemDelegate::closeEditor, &f,
                   [&f] { f.regListEditingDone(); });
  QObject::connect(f.regList, &QTableWidget::currentCellChanged, &f,
                   [&f](int row, int, int, int) { f.regListSelection(row + 1); });
  QObject::connect(f.regShow, &QToolButton::clicked, &f, [&f] { f.regShowClick(); });
  QObject::connect(f.regClose, &QPushButton::clicked, &f, [&f] { f.regCloseClick(); });
  QObject::connect(f.regSave, &QPushButton::clicked, &f, [&f] { f.regSaveClick(); });
  QObject::connect(f.regSetDefault, &QToolButton::clicked, &f, [&f] { f.regSetDefaultClick(); });
}

void TForm1::regShowClick() {
  // "$$" during a job would answer the job's line in flight.
  if (RefuseWhileBusy() || !ReadyForCommand(*this))
    return;
  pcSender->setTabVisible(2, true);
  pcSender->setCurrentIndex(2);
  pcSender->repaint();
  comSend("$$");
  sStatus();
}

void TForm1::regCloseClick() {
  pcSender->setCurrentIndex(0);
  pcSender->setTabVisible(2, false);
  pcSender->repaint();
}

void TForm1::regListSelection(int Row) {
  if (Row >= 1 && Row <= RegisterRows)
    DispTips(RegisterDescription(Row));
}

void TForm1::regListGetEditText(int Row) { regRow = Row; }

void TForm1::regListEditingDone() {
  if (regRow < 1 || regRow > RegisterRows || !mRegSendEdit->isChecked() || !ValueChanged(regRow))
    return;
  if (RefuseWhileBusy())
    return;
  RunBegin(MachineTask::SettingsWrite);
  const std::string line = RegisterWriteLine(CellText(regRow, 0), CellText(regRow, 1));
  const bool answered = RunLinesSafe({line}) && RunGate() && WriteAndWait(*this, line);
  RunEnd(false);
  if (!answered) {
    ShowWriteResult(0);
    return;
  }
  if (StreamLog.Refused > 0)
    ShowWriteResult(0);
  sSend("$$\r"); // read back what the firmware now holds
}

namespace {

// Writes the lines one by one, each waiting for its answer, as one settings
// write; true when every line was answered. Shows how many the firmware took.
bool WriteLines(TForm1 &f, const std::vector<std::string> &Lines) {
  RunBegin(MachineTask::SettingsWrite);
  int written = 0;
  bool going = RunLinesSafe(Lines) && RunGate();
  for (size_t i = 0; i < Lines.size() && going; i++) {
    going = WriteAndWait(f, Lines[i]);
    if (going)
      written++;
  }
  RunEnd(false);
  ShowWriteResult(written - StreamLog.Refused);
  return going;
}

} // namespace

void TForm1::regSaveClick() {
  if (RefuseWhileBusy())
    return;
  std::vector<std::string> lines;
  for (int row = 1; row <= RegisterRows; row++)
    if (ValueChanged(row))
      lines.push_back(RegisterWriteLine(CellText(row, 0), CellText(row, 1)));
  if (WriteLines(*this, lines)) {
    comSend("$$");
    sStatus();
  }
}

void TForm1::regSetDefaultClick() {
  if (RefuseWhileBusy())
    return;
  WriteLines(*this, RegisterPresetLines());
  sStatus();
}
