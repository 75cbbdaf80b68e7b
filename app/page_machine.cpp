// Page 7 "Fréza": the machine link in the sheets of `pcSender`: console,
// job, firmware settings (tab hidden until opened), manual control with
// face milling and probing, and the parameters of the partial starts.
#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "app/formbuild.h"
#include "app/mineform.h"
#include "machine/joblist.h"
#include "machine/registers.h"

namespace {

// Shared by the XY and Z feed combos. XY starts on index 9 ("8000") and Z on index 2 ("50").
const QStringList FeedItems = {"10", "20", "50", "100", "200", "500", "1000", "2000", "4000", "8000"};

// A caption of exactly "-" yields a separator instead of a captioned action. Either way, the
// action is registered under `name`, so the separator gets a component name too (MenuItem45).
QAction *MenuItem(TForm1 &f, QMenu *menu, const char *name, const QString &caption) {
  QAction *a = caption == "-" ? menu->addSeparator() : menu->addAction(caption);
  f.addComponent(a, QString::fromUtf8(name));
  return a;
}

// The special-command menu of the console, in menu order.
void BuildComPupup(TForm1 &f) {
  // Each entry pairs a component name with a caption. Entries are added top to bottom, so this
  // table's order is the menu order.
  static const char *const Items[][2] = {
      {"comPupupMenu", "Ctrl + C"},
      {"MenuItem26", "Obnoviť [~]"},
      {"MenuItem27", "Zastavenie [!]"},
      {"MenuItem28", "Bezpečtnostné dvere [0x84]"},
      {"MenuItem29", "Zrušiť krokovanie JOG [0x85]"},
      {"MenuItem30", "Zobraziť nastavenia Grbl [$$]"},
      {"MenuItem31", "Zobraziť parametre GCode [$#]"},
      {"MenuItem32", "Zobraziť stav analyzátora GCode [$G]"},
      {"MenuItem33", "Prepnite režim kontroly Gcode [$C]"},
      {"MenuItem34", "Spustite cyklus navádzania [$H]"},
      {"MenuItem35", "Stav zámku Alarm [$X]"},
      {"MenuItem36", "Zobraziť informácie o zostave [$I]"},
      {"MenuItem37", "Zobraziť uložený štartovací kód [$N]"},
      {"MenuItem38", "Obnoví predvolené nastavenia Grbl [$RST=$]"},
      {"MenuItem39", "Vymaže odchýlky G54-G59 WCS a pozície G28/30 uložené v EEPROM [$RST=#]"},
      {"MenuItem40", "Vymazať a načítať všetky údaje z EEPROM [$RST=*]"},
      {"MenuItem41", "Povoliť režim spánku [$SLP]"},
      {"MenuItem45", "-"},
      {"MenuItem46", "Príkaz AT - kontrola"},
      {"MenuItem47", "Príkaz AT - Rýchlosť na 115200"},
      {"MenuItem48", "Príkaz AT - Rýchlosť na 9600"},
  };
  f.ComPupup = new QMenu(&f);
  f.ComPupup->setObjectName("ComPupup");
  f.addComponent(f.ComPupup, "ComPupup");
  for (const auto &item : Items) {
    QAction *a = MenuItem(f, f.ComPupup, item[0], QString::fromUtf8(item[1]));
    // The match is on the component name. Only that first entry's action is kept in a member; the
    // rest are kept only through addComponent.
    if (QString(item[0]) == "comPupupMenu")
      f.comPupupMenu = a;
  }
}

// Unlike Glyph on the import page, this passes a tooltip hint along with the icon.
QToolButton *Icon(FormBuilder &b, const char *name, const QString &hint, const QIcon &icon) {
  return b.speed(name, QString(), hint, icon);
}

} // namespace

// Sheets are added in tab order: 0 console, 1 job, 2 register, 3 manual, 4 partial. Both
// setTabVisible(2, false) and setCurrentIndex(0) depend on this order, so a sheet inserted earlier
// would move index 2 onto another tab.
void TForm1::BuildPageMachine(FormBuilder &b) {
  pcSender = b.pages("pcSender");

  // Sheet 0: console. The connection rows stand on top; the controls are
  // created in component order and put into their rows.
  {
    FormBuilder s(*this, b.sheet(pcSender, "tsConsole", "Fréza", false));
    s.row();
    QLabel *portLabel = s.label("Port");
    portLabel->setMinimumWidth(55);
    // The port and speed labels share a minimum width of 55, so the two combos start at the same
    // x.
    QHBoxLayout *portRow = s.mark();
    s.row();
    s.label("Rýchlosť")->setMinimumWidth(55);
    QHBoxLayout *speedRow = s.mark();
    s.row();
    s.label("Status");
    QHBoxLayout *statusRow = s.mark();
    s.row();
    QHBoxLayout *memoRow = s.mark();
    s.row();
    s.label("Terminál");
    s.row();
    QHBoxLayout *terminalRow = s.mark();
    s.row();
    QHBoxLayout *startRow = s.mark();

    // Second pass. The rows are filled in component order (memo, terminal, status, port, speed,
    // start), which differs from their visual order.
    s.resume(memoRow);
    comStatus = s.memo("comStatus");
    // Both scroll bars are always shown, whatever length the status text has.
    comStatus->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    comStatus->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    s.resume(terminalRow);
    comTerminal = s.edit("comTerminal", QString());
    comTerminal->setContextMenuPolicy(Qt::CustomContextMenu);
    comPupupShow = Icon(s, "comPupupShow", "Odoslať špeciálny príkaz (znak)", ToolIcon("!", 0x0000C0));
    comOK = Icon(s, "comOK", "Pri zaseknutí pokračuj ďalej.", ToolIcon("OK", 0x008000));
    s.resume(statusRow);
    s.stretchRow();
    comMonitor = s.check("comMonitor", "Monitor", false);
    s.resume(portRow);
    // Index -1 selects no list entry, so the text set by setEditText is what first shows.
    comPort = s.combo("comPort", {"/dev/ttyS0", "/dev/ttyUSB0", "/dev/rfcomm0", "/dev/ttyACM0", "/dev/ttyAMA0"},
                      -1, true);
    comPort->setEditText("COM1");
    comRefresh = Icon(s, "comRefresh", "Obnoviť zoznam dostupných portov", ToolIcon("refresh", 0x404040));
    s.resume(speedRow);
    // Index 7 is "115200".
    comSpeed = s.combo("comSpeed", {"9600", "1200", "2400", "4800", "19200", "38400", "57600", "115200"}, 7);
    s.label("Baud");
    comConnect = s.button("comConnect", "Pripojiť");
    s.resume(startRow);
    comControl = Icon(s, "comControl", "Ručné ovládanie frézy", ToolIcon("arrowup", 0x404040));
    regShow = Icon(s, "regShow", "Register GRBL", ToolIcon("$", 0x404040));
    fsProbe = Icon(s, "fsProbe", "Nástroj na PCB pomocou sond", ToolIcon("Z", 0x0000C0));
    s.stretchRow();
    fsStart = Icon(s, "fsStart", "Spustiť frézovanie", ToolIcon("start", 0x008000));
    fsStartWay = Icon(s, "fsStartWay", "Spustiť frézovanie - iba frezovanie drážok", ToolIcon("way", 0x008000));
    fsStartDrill = Icon(s, "fsStartDrill", "Spustiť frézovanie - iba vŕtanie dier", ToolIcon("hole", 0x800080));
    fsStartCut = Icon(s, "fsStartCut", "Spustiť frézovanie - iba rezanie a veľké diery", ToolIcon("cut", 0x800080));
    // Must run after comTerminal is created and before the connect, because the lambda reads
    // ComPupup. A line edit is not a scroll area, so the lambda maps through comTerminal itself,
    // not a viewport.
    BuildComPupup(*this);
    connect(comTerminal, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ComPupup->popup(comTerminal->mapToGlobal(pos)); });
  }

  // Sheet 1: the job.
  {
    FormBuilder s(*this, b.sheet(pcSender, "tsJob", "Štart", false));
    s.row();
    s.label("Komponent");
    s.row();
    // The job list opens cncPopup from a custom context request, mapped through its viewport the
    // same way as the operation list.
    gsAtomList = new TJobList(s.host());
    s.place(gsAtomList, "gsAtomList", 1);
    gsAtomList->setContextMenuPolicy(Qt::CustomContextMenu);
    s.row();
    s.label("gCode");
    s.row();
    gsCodeList = s.checkList("gsCodeList");
    s.row();
    // The third argument becomes the tooltip; gsStartCh has no caption, so it shows only its icon.
    gsStart = s.button("gsStart", "Štart", "Štart - všetko");
    gsStartCh = s.button("gsStartCh", QString(), "Štart - vynecha označené");
    gsStartCh->setIcon(ToolIcon("start", 0x808080));
    gsStop = s.button("gsStop", "Stop", "Zastaviť. (Fréza má voped načítane inštrukcie v pamäti)");
    gsInvertBtn = Icon(s, "gsInvertBtn", "Invertovať výber", ToolIcon("refresh", 0x404040));
    s.row();
    comBack = s.check("comBack", "Druhá strana", false);
    comBack->setToolTip("Vyfrézovať iba druhú stranu dosky");

    cncPopup = new QMenu(this);
    cncPopup->setObjectName("cncPopup");
    addComponent(cncPopup, "cncPopup");
    // All four entries are also kept in members, unlike the console menu, which keeps only its
    // first.
    MenuItem49 = MenuItem(*this, cncPopup, "MenuItem49", "Všetko");
    MenuItem50 = MenuItem(*this, cncPopup, "MenuItem50", "Cestičky");
    MenuItem51 = MenuItem(*this, cncPopup, "MenuItem51", "Diery (na vŕtvanie)");
    MenuItem52 = MenuItem(*this, cncPopup, "MenuItem52", "Výrez a frezovaná diera");
    connect(gsAtomList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { cncPopup->popup(gsAtomList->viewport()->mapToGlobal(pos)); });
  }

  // Sheet 2: firmware settings; its tab shows only when it is opened.
  {
    FormBuilder s(*this, b.sheet(pcSender, "tsRegister", "Register", false));
    s.row();
    // Has RegisterRows rows with two columns. Column 0 shows RegisterTable[r].Key with
    // ItemIsEditable cleared, so keys can't be edited. Column 1 gets an empty item per row, so
    // every value cell already holds an item.
    regList = new QTableWidget(RegisterRows, 2, s.host());
    regList->setHorizontalHeaderLabels({"Kľúč", "Hodnota"});
    regList->verticalHeader()->setVisible(false);
    regList->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < RegisterRows; r++) {
      auto *key = new QTableWidgetItem(QString::number(RegisterTable[r].Key));
      key->setFlags(key->flags() & ~Qt::ItemIsEditable);
      regList->setItem(r, 0, key);
      regList->setItem(r, 1, new QTableWidgetItem(QString()));
    }
    s.place(regList, "regList", 1);
    s.row();
    regClose = s.button("regClose", "Zatvor");
    regSave = s.button("regSave", "Uložiť");
    regSetDefault = Icon(s, "regSetDefault", "Prednastavenie 3018 pro", ToolIcon("3018", 0x404040));
    s.stretchRow();
    // Index 2 is this sheet because it is the third one added; the tab stays hidden until it is
    // shown again.
    pcSender->setTabVisible(2, false);
  }

  BuildPageMachineManual(b);
  BuildPageMachinePartial(b);
  pcSender->setCurrentIndex(0);
  b.row();
}

// Sheet 3 "Ruč": jogging, spindle, zeroing, face milling and probing.
void TForm1::BuildPageMachineManual(FormBuilder &b) {
  // The manual sheet ends with a finish call, like the other sheets built with the last argument
  // true.
  FormBuilder s(*this, b.sheet(pcSender, "tsManual", "Ruč", true));
  s.row();
  s.label("Krok posuvu [mm]");
  spLength = s.combo("spLength", {"0.1", "0.2", "0.5", "1", "2", "5", "10", "20", "50"}, 0);
  s.row();
  spMotorEnable = s.check("spMotorEnable", "Motor - otáčky motora", false);
  // The motor row is marked here and filled after the feed rows, so spSpeedM (start index 2, "40")
  // shares the row with the motor check box.
  QHBoxLayout *motorRow = s.mark();
  s.title("Rýchlosť posuvu [mm/s]");
  s.label("X, Y:");
  spSpeedXY = s.combo("spSpeedXY", FeedItems, 9);
  s.label("Z:");
  spSpeedZ = s.combo("spSpeedZ", FeedItems, 2);
  s.resume(motorRow);
  spSpeedM = s.combo("spSpeedM", {"10", "20", "40", "80", "100", "200", "500", "1000", "2000"}, 2);

  // Jog buttons as a cross for X and Y, and a column for Z.
  s.space();
  s.row();
  s.label("X,Y")->setFixedWidth(30);
  // The cross is aligned only by these fixed pixel gaps: 30, 60, 34, 26, 64 and 80, plus the fixed
  // label widths of 30 and 16. Changing a button's size or one gap shifts the arms of the cross.
  s.mark()->addSpacing(30);
  spBtnUp = Icon(s, "spBtnUp", QString(), ToolIcon("arrowup", 0x404040));
  s.mark()->addSpacing(60);
  s.label("Z")->setFixedWidth(16);
  spBtnZUp = Icon(s, "spBtnZUp", QString(), ToolIcon("arrowup", 0x800000));
  s.stretchRow();
  s.row();
  s.mark()->addSpacing(34);
  spBtnLeft = Icon(s, "spBtnLeft", QString(), ToolIcon("arrowleft", 0x404040));
  s.mark()->addSpacing(26);
  spBtnRight = Icon(s, "spBtnRight", QString(), ToolIcon("arrowright", 0x404040));
  s.stretchRow();
  s.row();
  s.mark()->addSpacing(64);
  spBtnDown = Icon(s, "spBtnDown", QString(), ToolIcon("arrowdown", 0x404040));
  s.mark()->addSpacing(80);
  spBtnZDown = Icon(s, "spBtnZDown", QString(), ToolIcon("arrowdown", 0x800000));
  s.stretchRow();
  s.row();
  spSave = s.button("spSave", "Hotovo (Ulož XYZ)", "Uložiť pozíciu ako výhodziu");
  s.row();
  spSaveXY = s.button("spSaveXY", "Ulož XY");
  spSaveZ = s.button("spSaveZ", "Ulož Z");

  s.title("Vyčisti plochu frézou");
  s.label("Rozmer X");
  // The face-milling size spans -NoLimit to NoLimit on both axes and starts at 100.
  fdX = s.floatSpin("fdX", -NoLimit, NoLimit, 100);
  s.label("mm");
  s.row();
  s.label("Rozmer Y");
  fdY = s.floatSpin("fdY", -NoLimit, NoLimit, 100);
  s.label("mm");
  s.row();
  s.label("Hĺbka");
  // The depth ranges from -100 to 100 and starts at -1; the tool size starts at 1 within 0 to 100.
  fdZ = s.floatSpin("fdZ", -100, 100, -1, 0.1);
  s.label("mm");
  s.row();
  s.label("Hrúbka frézy");
  fdR = s.floatSpin("fdR", 0, 100, 1, 0.1);
  s.label("mm");
  s.row();
  fdStart = s.button("fdStart", "Štart - Vyčisti plochu");

  s.space();
  s.row();
  // The four Z offsets are laid out by their corner labels: "0,Y" and "X,Y" on the top row, "0,0"
  // and "X,0" below. Each ranges from -20 to 20 and starts at 0.
  spOffsetZEnable = s.check("spOffsetZEnable", "Používať odchylky osy Z", false);
  s.row();
  s.label("0,Y");
  spZy = s.floatSpin("spZy", -20, 20, 0, 0.01);
  s.label("X,Y");
  spZEnd = s.floatSpin("spZEnd", -20, 20, 0, 0.01);
  s.label("mm");
  s.row();
  s.label("0,0");
  spZBegin = s.floatSpin("spZBegin", -20, 20, 0, 0.01);
  s.label("X,0");
  spZx = s.floatSpin("spZx", -20, 20, 0, 0.01);
  s.label("mm");
  s.row();
  s.label("↕");
  // The probe height starts at 2 within 0 to 20; the probe step starts at 10 within 10 to 1000.
  spProbeHight = s.floatSpin("spProbeHight", 0, 20, 2, 0.1);
  s.label("↔");
  spProbeStep = s.floatSpin("spProbeStep", 10, 1000, 10);
  s.label("mm");
  s.row();
  sbProbe = s.button("sbProbe", "Vykonaj meranie");
  spProbeMulti = Icon(s, "spProbeMulti", "Multi meranie - Viac bodov", ToolIcon("#", 0x0000C0));
  s.stretchRow();
  s.finish();
}

// Sheet 4: tool diameter, depth and feed of the partial starts. Each group
// is a check box followed by the feed, diameter and depth rows.
void TForm1::BuildPageMachinePartial(FormBuilder &b) {
  // The first pass builds four marked rows per group, with group 0 for grooves, 1 for drilling and
  // 2 for cutting. The rows are then filled out of order: first the check boxes and the groove
  // diameter and depth, then the other diameters and depths, and the feeds last. Moving a resume
  // call changes only component order.
  FormBuilder s(*this, b.sheet(pcSender, "tsPartial", "Parametre", true));
  struct Group {
    QHBoxLayout *check, *feed, *diameter, *depth;
  } g[3];
  for (Group &grp : g) {
    s.row();
    grp.check = s.mark();
    s.row();
    s.label("Posuv");
    grp.feed = s.mark();
    s.row();
    s.label("Priemer");
    grp.diameter = s.mark();
    s.row();
    s.label("Hĺbka");
    grp.depth = s.mark();
    s.space();
  }
  s.resume(g[0].check);
  fsCupperEn = s.check("fsCupperEn", "Parametre pre drážky", false);
  s.resume(g[0].diameter);
  // Every diameter spans -NoLimit to NoLimit and starts at 1.
  fsCupperD = s.floatSpin("fsCupperD", -NoLimit, NoLimit, 1, 0.1);
  s.label("mm");
  s.resume(g[0].depth);
  // The depths start at -0.4 for grooves and at -2 for drilling and cutting, each within -100 to
  // 100.
  fsCupperZ = s.floatSpin("fsCupperZ", -100, 100, -0.4, 0.1);
  s.label("mm");
  s.resume(g[1].check);
  fsDrillEn = s.check("fsDrillEn", "Parametre pre vŕtanie", false);
  s.resume(g[2].check);
  fsCutEn = s.check("fsCutEn", "Parametre pre frézu", false);
  s.resume(g[1].diameter);
  fsDrillD = s.floatSpin("fsDrillD", -NoLimit, NoLimit, 1, 0.1);
  s.label("mm");
  s.resume(g[1].depth);
  fsDrillZ = s.floatSpin("fsDrillZ", -100, 100, -2, 0.1);
  s.label("mm");
  s.resume(g[2].diameter);
  fsCutD = s.floatSpin("fsCutD", -NoLimit, NoLimit, 1, 0.1);
  s.label("mm");
  s.resume(g[2].depth);
  fsCutZ = s.floatSpin("fsCutZ", -100, 100, -2, 0.1);
  s.label("mm");
  s.resume(g[0].feed);
  // Each feed accepts -1000000 to 1000000 and starts at 50, in the mm/min shown by the label.
  fsCupperS = s.intSpin("fsCupperS", -1000000, 1000000, 50);
  s.label("mm/min");
  s.resume(g[1].feed);
  fsDrillS = s.intSpin("fsDrillS", -1000000, 1000000, 50);
  s.label("mm/min");
  s.resume(g[2].feed);
  fsCutS = s.intSpin("fsCutS", -1000000, 1000000, 50);
  s.label("mm/min");
  s.finish();
}
