// The receive pump and the dispatch of received lines: status reports move
// the machine cursor and fill the status panels, settings lines fill the
// settings grid, probe reports drive the probing steps, plain replies are
// explained, echoed in the console and collected in the reply list.
#include "machine/receivepump.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QPlainTextEdit>
#include <QSocketNotifier>
#include <QTableWidget>
#include <QTimer>

#include "app/canvas.h"
#include "app/mineform.h"
#include "machine/console.h"
#include "machine/grblreplies.h"
#include "machine/linkledger.h"
#include "machine/qserial.h"
#include "render/zk3graphics.h"
#include "render/zk3graphics_bitmap.h"

void (*SettingsLineHook)(const std::string &Key, const std::string &Value) = nullptr;
bool (*ProbeReportHook)(double X, double Y, double Z, int Contact) = nullptr;

namespace {

QString Q(const std::string &s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The machine's position drawn over the board picture: a see-through layer
// on the canvas that repaints with it, so the board bitmap stays untouched.
class MachineCursor : public QWidget {
public:
  explicit MachineCursor(QWidget *canvas) : QWidget(canvas) {
    setObjectName("MachineCursor");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    canvas->installEventFilter(this);
    setGeometry(canvas->rect());
  }
  QPoint Pixel;

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    DrawCursor(p, Pixel.x(), Pixel.y());
  }
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == parent() && event->type() == QEvent::Resize)
      setGeometry(parentWidget()->rect());
    return false;
  }
};

QPointer<MachineCursor> Cursor;
QElapsedTimer LastQuery; // when the last status query went out
QPointer<QSocketNotifier> Notifier;
bool Pumping = false; // a pump run is in progress (hooks may pump events)

void ShowMachineCursor(double X, double Y) {
  if (!Form1)
    return;
  if (!Cursor)
    Cursor = new MachineCursor(Form1->PaintBox);
  Cursor->Pixel = QPoint(iNumToPix(SpinToiNum(X)), iNumToPix(SpinToiNum(Y)));
  Cursor->show();
  Cursor->raise();
  Form1->PaintBoxPaint(nullptr);
  Cursor->update();
}

bool OptionOn(QAction *item) { return item && item->isChecked(); }

// The cursor and the Z panel show where the tool is over the board: the
// work position (a machine position less the last work offset reported).
void StatusReport(const std::string &L, TMachineLine m) {
  if (m.HasState)
    LedgerStatus(m.StateWithSub);
  if (m.HasWco)
    LedgerWorkOffset(m.Wco);
  LedgerWorkPosition(m);
  if (m.HasState)
    Form1->setPanelText(1, Q("Fréza: " + m.State), false);
  if (m.HasXY)
    ShowMachineCursor(m.X, m.Y);
  if (m.HasZ)
    Form1->setPanelText(2, Q("Z: " + m.ZText), false);
  if (OptionOn(Form1->mgsRepEn))
    ConsoleAppend("↓ " + L);
}

void SettingsLine(const std::string &L, const TMachineLine &m) {
  QTableWidget *grid = Form1->regList;
  const QString key = Q(m.Key);
  for (int r = 0; r < grid->rowCount(); r++) {
    QTableWidgetItem *k = grid->item(r, 0);
    if (k && k->text() == key) {
      if (QTableWidgetItem *v = grid->item(r, 1))
        v->setText(Q(m.Value));
      else
        grid->setItem(r, 1, new QTableWidgetItem(Q(m.Value)));
    }
  }
  if (SettingsLineHook)
    SettingsLineHook(m.Key, m.Value);
  if (OptionOn(Form1->mgsStrEn))
    ConsoleAppend("↓ " + L);
}

// A probe report is in machine coordinates; the cursor shows it over the
// board. The probing run takes the report (and advances its step); panel 0
// announces it unless the run says it is no measurement of its own.
void ProbeReport(const std::string &L, const TMachineLine &m) {
  if (m.ProbeValid) {
    Form1->setPanelText(1, Q("XY: " + m.XText + " ; " + m.YText), false);
    Form1->setPanelText(2, Q("Z: " + m.ZText), false);
    TMachineLine over = m; // machine coordinates, whatever the status reports use
    over.MachinePos = true;
    LedgerWorkPosition(over);
    ShowMachineCursor(over.X, over.Y);
    if (!ProbeReportHook || ProbeReportHook(m.X, m.Y, m.Z, m.Contact))
      Disp("Prijaté dáta zo sondy. (" + m.ProbeName + ")");
  }
  if (OptionOn(Form1->mgsRepEn))
    ConsoleAppend("↓ " + L);
}

// The acknowledgement mark: "↑ command" becomes "√ command" when the
// firmware's "ok" follows it, and the "ok" then needs no line of its own.
void PlainReply(const std::string &Received) {
  const std::string L = comErrMessage(Received);
  const uint32_t restarts = Link.Restarts;
  LedgerReceived(L);
  if (L != "OK" || ConsoleIsEmpty() || OptionOn(Form1->mgsOKEn)) {
    ConsoleAppend("↓ " + L);
  } else {
    std::string last = ConsoleLastLine();
    if (!last.empty()) {
      if (last.rfind("↑", 0) == 0) {
        last.replace(0, 3, "√");
        ConsoleReplaceLastLine(last);
      }
      const unsigned char first = static_cast<unsigned char>(last[0]);
      if (first > 20 && first < 100)
        ConsoleAppend("↓ " + L);
    }
  }
  ConsoleCaretToEnd();
  DispTips("↓ " + L);
  if (IsReply(L) && sReadList)
    sReadList->push_back(L);
  if (Link.Restarts != restarts)
    NoteRestart();
}

// Takes every complete line out of the ring and dispatches it.
void PumpLines() {
  if (Pumping || !sIsConnected())
    return;
  Pumping = true;
  if (Notifier)
    Notifier->setEnabled(false);
  if (sQuery()) {
    while (!sEOB) {
      const std::string line = sRead('\r');
      if (!line.empty())
        DispatchMachineLine(line);
    }
  }
  Pumping = false;
  if (Notifier && sIsConnected())
    Notifier->setEnabled(true);
  CheckLinkState();
}

} // namespace

void DispatchMachineLine(const std::string &L) {
  if (!Form1 || L.empty())
    return;
  const TMachineLine m = ClassifyLine(L);
  switch (m.Kind) {
  case TLineKind::Status: StatusReport(L, m); break;
  case TLineKind::Setting: SettingsLine(L, m); break;
  case TLineKind::Probe: ProbeReport(L, m); break;
  case TLineKind::Plain: PlainReply(L); break;
  }
}

// The 100 ms tick: every eleventh run asks for a status report while the
// Monitor box is ticked, then reads what arrived. The descriptor's watcher
// reads without counting, so a busy line does not hurry the status query.
void TForm1::StartTimerTimer(QObject *Sender) {
  const bool tick = Sender == StartTimer;
  if (tick)
    StartTimer->stop();
  if (tick || Sender == nullptr) {
    sTimerCnt++;
    if (sTimerCnt > 10) {
      sTimerCnt = 0;
      // A run that asked a moment ago has just had its report.
      if (sIsConnected() && comMonitor->isChecked() && MsSinceStatusQuery() >= StatusPollMs)
        StatusQuery();
    }
  }
  PumpLines();
  CheckLinkState();
  if (tick && sIsConnected())
    StartTimer->start();
}

void StatusQuery() {
  sSend("?"); // a real-time byte: alone, never with a CR
  LastQuery.start();
}

long long MsSinceStatusQuery() { return LastQuery.isValid() ? LastQuery.elapsed() : 1LL << 40; }

void PumpAttach() {
  PumpDetach();
  const int fd = sDescriptor();
  if (fd < 0 || !Form1)
    return;
  Notifier = new QSocketNotifier(fd, QSocketNotifier::Read, Form1);
  QObject::connect(Notifier, &QSocketNotifier::activated, Form1,
                   [n = Notifier.data()] { Form1->StartTimerTimer(n); });
}

void PumpDetach() {
  if (Notifier) {
    // It may be the sender of the signal being handled: let it go later.
    Notifier->setEnabled(false);
    Notifier->deleteLater();
    Notifier = nullptr;
  }
  HideMachineCursor();
}

std::optional<QPoint> MachineCursorPixel() {
  if (!Cursor || Cursor->isHidden())
    return std::nullopt;
  return Cursor->Pixel;
}

void HideMachineCursor() {
  if (Cursor)
    Cursor->hide();
}
