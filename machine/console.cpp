// The console sheet: connection, command line, special-command menu, port
// search, force-continue and the command-line sends of the machine link.
#include "machine/console.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <charconv>

#include "app/busy.h"
#include "app/mineform.h"
#include "machine/linkledger.h"
#include "machine/machinerun.h"
#include "machine/qserial.h"
#include "machine/receivepump.h"

bool ForceOK = false;
void (*ShowSettingsHook)() = nullptr;
bool RestartNotePending = false;
const char *const RestartNote = "Fréza sa reštartovala: jej poloha a nulový bod začínajú odznova. "
                                "Pred ďalšou prácou nastavte nulový bod znova.";

namespace {

QString Q(const std::string &s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString &s) { return s.toUtf8().toStdString(); }

// The link as the sheet shows it (button caption, timer running).
bool LinkShownUp = false;
// When the port was last opened.
QElapsedTimer OpenedClock;

// Every key typed into the command line, and a click into the console,
// reach their handlers through here; the controls still get them.
class ConsoleEvents : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (!Form1)
      return false;
    if (event->type() == QEvent::KeyPress && watched == Form1->comTerminal)
      Form1->comTerminalKeyPress(watched, static_cast<QKeyEvent *>(event)->key());
    else if (event->type() == QEvent::MouseButtonRelease && watched == Form1->comStatus->viewport())
      Form1->comStatusClick(Form1->comStatus);
    return false;
  }
};

// Raw sends of the special-command menu, by item. Real-time bytes go out
// alone: a CR after them would be an empty line that the firmware answers
// with an extra "ok".
struct MenuCommand {
  const char *Item;
  const char *Bytes;
  bool RealTime;
};
const MenuCommand MenuCommands[] = {
    {"comPupupMenu", "\x18", true},  {"MenuItem26", "~", true},
    {"MenuItem27", "!", true},       {"MenuItem28", "\x84", true},
    {"MenuItem29", "\x85", true},    {"MenuItem31", "$#\r", false},
    {"MenuItem32", "$G\r", false},   {"MenuItem33", "$C\r", false},
    {"MenuItem34", "$H\r", false},   {"MenuItem35", "$X\r", false},
    {"MenuItem36", "$I\r", false},   {"MenuItem37", "$N\r", false},
    {"MenuItem38", "$RST=$\r", false}, {"MenuItem39", "$RST=#\r", false},
    {"MenuItem40", "$RST=*\r", false}, {"MenuItem41", "$SLP\r", false},
};

void ShowLink(TForm1 &f, bool up) {
  LinkShownUp = up;
  f.comConnect->setText(QString::fromUtf8(up ? "Odpojiť" : "Pripojiť"));
  f.comConnect->setIcon(f.style()->standardIcon(up ? QStyle::SP_DialogYesButton : QStyle::SP_DialogNoButton));
  if (up) {
    f.StartTimer->start();
    PumpAttach();
  } else {
    f.StartTimer->stop();
    PumpDetach();
  }
}

} // namespace

// ---- Console lines ----

void ConsoleAppend(const std::string &Line) {
  if (Form1)
    Form1->comStatus->appendPlainText(Q(Line));
}

bool ConsoleIsEmpty() { return !Form1 || Form1->comStatus->document()->isEmpty(); }

std::string ConsoleLastLine() {
  return Form1 ? S(Form1->comStatus->document()->lastBlock().text()) : std::string();
}

void ConsoleReplaceLastLine(const std::string &Line) {
  if (!Form1)
    return;
  QTextCursor c(Form1->comStatus->document()->lastBlock());
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  c.insertText(Q(Line));
}

void ConsoleCaretToEnd() {
  if (!Form1)
    return;
  Form1->comStatus->moveCursor(QTextCursor::End);
  Form1->comStatus->ensureCursorVisible();
}

void CheckLinkState() {
  if (!Form1 || !LinkShownUp || sIsConnected())
    return;
  ShowLink(*Form1, false);
  Disp("Spojenie s frézou bolo prerušené.");
  Form1->sStatus();
}

void NoteRestart() {
  RestartNotePending = true;
  ConsoleAppend(RestartNote);
  ConsoleCaretToEnd();
  Disp(RestartNote);
}

// ---- Sends ----

bool TForm1::comSend(const std::string &txt) { return comSend(txt, true, false); }

bool TForm1::comSend(const std::string &txt, bool Send13, bool Send10) {
  if (!sIsConnected()) {
    Disp("Port nie je pripojený.");
    return false;
  }
  const bool sent = sSend(txt + (Send13 ? "\r" : "") + (Send10 ? "\n" : ""));
  if (sIsConnected()) {
    ConsoleAppend("↑ " + txt);
    ConsoleCaretToEnd();
    DispTips("↑ " + txt);
  }
  sStatus();
  CheckLinkState();
  return sent;
}

void TForm1::sStatus() {
  if (!sDbg || sDbg->empty())
    return;
  for (const std::string &line : *sDbg)
    ConsoleAppend(line);
  ConsoleCaretToEnd();
  sDbg->clear();
}

// ---- Connection ----

bool EnsureConnected(TForm1 &f) {
  if (!sIsConnected())
    f.comConnectClick(nullptr);
  return sIsConnected();
}

long long LinkMsSinceOpen() { return OpenedClock.isValid() ? OpenedClock.elapsed() : 1LL << 40; }

void TForm1::comConnectClick(QObject *) {
  if (!sIsConnected()) {
    const std::string speedText = S(comSpeed->currentText());
    int32_t speed = 0;
    const auto [ptr, ec] = std::from_chars(speedText.data(), speedText.data() + speedText.size(), speed);
    if (ec != std::errc() || ptr != speedText.data() + speedText.size() || speed < 0)
      speed = 0;
    const bool up = sConnect(S(comPort->currentText()), speed);
    if (up) {
      // Nothing heard yet (a controller that restarts on open greets a
      // while later); what it owed from before the close stays owed.
      LedgerPortOpened();
      OpenedClock.start();
    }
    ShowLink(*this, up);
  } else {
    sDisconnect();
    ShowLink(*this, false);
  }
  sStatus();
}

void TForm1::comControlClick(QObject *) { pcSender->setCurrentIndex(3); }

void TForm1::comOKClick(QObject *) { ForceOK = true; }

void TForm1::comTerminalKeyPress(QObject *, int Key) {
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
    return;
  // A typed line during a job would take the acknowledgement the job
  // waits for; the special-command menu stays open for hold and reset.
  // The line goes out as typed, also with bytes the firmware acts on.
  const std::string typed = S(comTerminal->text());
  comTerminal->clear();
  if (!RefuseWhileBusy() && ReadyForCommand(*this))
    comSend(typed);
}

void TForm1::comPupupShowClick(QObject *) { ComPupup->popup(QCursor::pos()); }

void TForm1::comPupupMenuClick(QObject *Sender) {
  const QString item = Sender ? Sender->objectName() : QString();
  const MenuCommand *raw = nullptr;
  for (const MenuCommand &c : MenuCommands)
    if (item == c.Item)
      raw = &c;
  const bool realTime = raw && raw->RealTime;
  if (!realTime && RefuseWhileBusy())
    return;
  // The firmware's commands wait for a controller that restarts on open;
  // the AT commands talk to the Bluetooth module itself.
  if (raw || item == "MenuItem30") {
    if (!ReadyForCommand(*this))
      return;
  } else if (!sIsConnected()) {
    comConnectClick(nullptr);
  }
  if (raw) {
    sSend(raw->Bytes);
  } else if (item == "MenuItem30") {
    if (ShowSettingsHook)
      ShowSettingsHook();
    else
      sSend("$$\r");
  } else if (item == "MenuItem46") {
    if (!sIsConnected())
      comConnectClick(nullptr);
    if (sIsConnected())
      comSend("AT", true, true);
  } else if (item == "MenuItem47" || item == "MenuItem48") {
    JdyBaudSwitch(item == "MenuItem47");
  }
  sStatus();
  CheckLinkState();
}

// Switches a JDY-33 Bluetooth serial module to 115200 or 9600 baud: it
// answers AT commands at its current speed, so a failed first connect is
// retried at the other one. Always ends disconnected, with the new speed
// chosen for the next connect.
void TForm1::JdyBaudSwitch(bool To115200) {
  const int from = To115200 ? 0 : 7, to = To115200 ? 7 : 0; // "9600" and "115200"
  ConsoleAppend(To115200 ? " JDY33.BAUD = 115200" : " JDY33.BAUD = 9600");
  if (!sIsConnected()) {
    comSpeed->setCurrentIndex(from);
    if (!sIsConnected())
      comConnectClick(nullptr);
  }
  if (sIsConnected()) {
    comSend(To115200 ? "AT+BAUD8" : "AT+BAUD4", true, true);
    // The module answers within half a second. The wait handles events
    // (other commands refuse meanwhile) and Stop ends it.
    RunBegin(MachineTask::Connecting);
    RunPause(500);
    RunEnd(false);
    StartTimerTimer(nullptr);
  }
  if (sIsConnected())
    comConnectClick(nullptr);
  if (!sIsConnected())
    comSpeed->setCurrentIndex(to);
}

// ---- Port search and the console's own clicks ----

void TForm1::comRefreshClick(QObject *) {
  if (sIsConnected())
    return;
  Disp("Prehľadavám porty..");
  comStatus->clear();
  comPort->clear();
  sRefreshPortList();
  sDbg->clear();
  for (int32_t i = 0; i < sPortLength; i++) {
    comPort->addItem(Q(sPortArray[i]));
    sDbg->push_back("Najdený: " + sPortArray[i]);
  }
  if (sPortLength > 0)
    comPort->setEditText(Q(sPortArray[0]));
  sStatus();
  Disp("Najdené: " + std::to_string(sPortLength));
}

void TForm1::comStatusClick(QObject *) {
  if (!ConsoleIsEmpty())
    DispTips(S(comStatus->textCursor().block().text()));
}

// ---- Wiring, start and end ----

void TForm1::WireMachineLink() {
  comStatus->setMaximumBlockCount(ConsoleLineLimit);
  StartTimer = new QTimer(this);
  StartTimer->setObjectName("StartTimer");
  StartTimer->setInterval(100);
  ShowLink(*this, false);
  connect(StartTimer, &QTimer::timeout, this, [this] { StartTimerTimer(StartTimer); });
  connect(comConnect, &QPushButton::clicked, this, [this] { comConnectClick(comConnect); });
  connect(comRefresh, &QToolButton::clicked, this, [this] { comRefreshClick(comRefresh); });
  connect(comControl, &QToolButton::clicked, this, [this] { comControlClick(comControl); });
  connect(comOK, &QToolButton::clicked, this, [this] { comOKClick(comOK); });
  connect(comPupupShow, &QToolButton::clicked, this, [this] { comPupupShowClick(comPupupShow); });
  for (QAction *a : ComPupup->actions())
    if (!a->isSeparator())
      connect(a, &QAction::triggered, this, [this, a] { comPupupMenuClick(a); });
  auto *events = new ConsoleEvents(this);
  comTerminal->installEventFilter(events);
  comStatus->viewport()->installEventFilter(events);
}

void TForm1::MachineLinkStart() {
  sInit();
  LedgerReset();
  RestartNotePending = false;
  sOnClose = PumpDetach;
  sOnSend = LedgerSent;
}

void TForm1::MachineLinkEnd() {
  if (sIsConnected())
    sDisconnect();
  ShowLink(*this, false);
  sOnClose = nullptr;
  sOnSend = nullptr;
  sFree();
}
