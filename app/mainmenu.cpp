// The main menu: file commands, editing, the G-code presets, the machine
// page, the options (check-mark items kept in the settings file) and help.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/mainmenu.h"
#include "app/mineform.h"

// The web address also appears in the caption of the first help item.
const char *const HelpWebAddress = "https://www.example.com/tarnfel2";
const char *const HelpVideoAddress = "https://www.example.com/tarnfel2/video";

namespace {

// Adds one item ("-" makes a separator) under its design name.
QAction *Item(TForm1 &f, QMenu *menu, const char *name, const QString &caption, bool checkable = false,
              bool checked = false) {
  // The caption alone decides a separator; checkable and checked are ignored for it.
  QAction *a = nullptr;
  if (caption == "-") {
    a = menu->addSeparator(); // a separator carries no text
  } else {
    a = menu->addAction(caption);
    a->setCheckable(checkable);
    a->setChecked(checked);
  }
  // Every item, separator included, joins the form's component list under its design name, so the
  // N-numbered separators keep that list in menu order.
  f.addComponent(a, QString::fromUtf8(name));
  return a;
}

// The title action comes back through the reference, so the caller keeps it in a form field and it
// is registered like any item.
QMenu *TopMenu(TForm1 &f, const char *name, const QString &caption, QAction *&action) {
  QMenu *m = f.menuBar()->addMenu(caption);
  action = m->menuAction();
  f.addComponent(action, QString::fromUtf8(name));
  return m;
}

} // namespace

// Each Item or TopMenu call appends to the component list that the language and settings files are
// applied to, so inserting an item here shifts every entry registered after it.
void TForm1::BuildMainMenu() {
  menuBar()->setObjectName("MainMenu");

  QMenu *file = TopMenu(*this, "mFile", "Súbor", mFile);
  mNewFile = Item(*this, file, "mNewFile", "Nový súbor");
  mOpenFile = Item(*this, file, "mOpenFile", "Otvoriť súbor");
  mSaveMyFile = Item(*this, file, "mSaveMyFile", "Uložiť súbor");
  mSaveFile = Item(*this, file, "mSaveFile", "Uložiť súbor ako");
  Item(*this, file, "N1", "-");
  mSaveToComponent = Item(*this, file, "mSaveToComponent", "Uložiť komponent");
  Item(*this, file, "N2", "-");
  mSaveGCode = Item(*this, file, "mSaveGCode", "Uložiť gCode");
  mSaveAll = Item(*this, file, "mSaveAll", "Uložiť všetko");
  Item(*this, file, "N3", "-");
  mImport = Item(*this, file, "mImport", "Importovať");
  mGER = Item(*this, file, "mGER", "Import GERBER");
  mExc = Item(*this, file, "mExc", "Import Excellon");
  mDXF = Item(*this, file, "mDXF", "Import FlatCamDXF");
  mImg = Item(*this, file, "mImg", "Import Obrázku");
  Item(*this, file, "N4", "-");
  mOpenImage = Item(*this, file, "mOpenImage", "Otvor obrázok");

  QMenu *edit = TopMenu(*this, "mEdit", "Edit", mEdit);
  mBack = Item(*this, edit, "mBack", "Späť [Ctrl+Z]");
  mFoward = Item(*this, edit, "mFoward", "Dopredu [Ctrl+Shift+Z]");
  Item(*this, edit, "N5", "-");
  msbEdit = Item(*this, edit, "msbEdit", "Editovať");
  mSetTo254 = Item(*this, edit, "mSetTo254", "Označiť");
  Item(*this, edit, "N6", "-");
  mFlopX = Item(*this, edit, "mFlopX", "Prevrať cez os X");
  mFlopY = Item(*this, edit, "mFlopY", "Prevrať komponent cez os Y");
  Item(*this, edit, "N7", "-");
  mAutoSize = Item(*this, edit, "mAutoSize", "Prispôsob rozmery");
  mBrakeLine = Item(*this, edit, "mBrakeLine", "Rozdeliť dlhé trasy");
  Item(*this, edit, "N8", "-");
  // The last two arguments make a check item and its starting state: mChKeyEn starts checked,
  // mHole_Mirror unchecked.
  mChKeyEn = Item(*this, edit, "mChKeyEn", "Ovladanie klávesnicou", true, true);
  mHole_Mirror = Item(*this, edit, "mHole_Mirror", "Režim uchytavcích dier", true, false);
  Item(*this, edit, "N9", "-");
  mOptimalize = Item(*this, edit, "mOptimalize", "Optimalizovať");

  QMenu *translator = TopMenu(*this, "mPrekladac", "Prekladač", mPrekladac);
  mCreateGCode = Item(*this, translator, "mCreateGCode", "Vytvor gCode");
  Item(*this, translator, "N10", "-");
  mSetGRBL = Item(*this, translator, "mSetGRBL", "Nastav prekladač GRBL");
  mSetProxxon = Item(*this, translator, "mSetProxxon", "Nastav prekladač PROXXON");

  // A menu title that is itself a command.
  mFreza = menuBar()->addAction("Frézovanie");
  // Added straight to the menu bar without TopMenu, so it is registered by hand.
  addComponent(mFreza, "mFreza");

  QMenu *options = TopMenu(*this, "mOptions", "Nastavenia", mOptions);
  // Only mProbeMsg and mAutoBreakLine start checked; the others stay off unless the loaded
  // settings change them.
  mOptimalizeEn = Item(*this, options, "mOptimalizeEn", "Prekladač: Automatická optimalizacia", true, false);
  mRegSendEdit = Item(*this, options, "mRegSendEdit", "Freza.Register: Odoslať editovanú položku", true, false);
  mgsOKEn = Item(*this, options, "mgsOKEn", "Freza.Status: Zobrazovať OK", true, false);
  mgsStrEn = Item(*this, options, "mgsStrEn", "Freza.Status: Zobrazovať hodnoty $", true, false);
  mgsRepEn = Item(*this, options, "mgsRepEn", "Freza.Status: Zobrazovať report <>", true, false);
  mgsDisConn = Item(*this, options, "mgsDisConn", "Freza: Odpojiť port po dokončení", true, false);
  mgsStopCmd = Item(*this, options, "mgsStopCmd", "Freza: Pri stlačení STOP odoslať !", true, false);
  mProbeMsg = Item(*this, options, "mProbeMsg", "Freza.Sonda: Upozorniť pred meraním", true, true);
  mAutoBreakLine = Item(*this, options, "mAutoBreakLine", "Freza.Sonda: Pri Multi-meraní rozdeliť cesty", true, true);
  mgsLesonPort = Item(*this, options, "mgsLesonPort", "Port: Vyhľadať porty po štarte", true, false);

  QMenu *help = TopMenu(*this, "mHelp", "Pomocník", mHelp);
  // The web item's caption is the address itself plus a hint, while the video item shows only a
  // caption.
  mHTML = Item(*this, help, "mHTML", QString(HelpWebAddress) + " (Kopíruj adresu)");
  mVideo = Item(*this, help, "mVideo", "Video návod (Kopíruj adresu)");
  Item(*this, help, "N11", "-");
  // The submenu is made with addMenu directly, so its title action is fetched and registered by
  // hand as mMyName.
  QMenu *about = help->addMenu("O programe");
  mMyName = about->menuAction();
  addComponent(mMyName, "mMyName");
  mAuthor = Item(*this, about, "mAuthor", "Autor: Tarnfel2");
  mContact = Item(*this, about, "mContact", "Kontakt: www.example.com");
  mVersion = Item(*this, about, "mVersion", "Tarnfel2 verzia 2.0");
  // The author, contact and version lines are information only and cannot be triggered;
  // mCreateLNG, added after them, stays active.
  for (QAction *a : {mAuthor, mContact, mVersion})
    a->setEnabled(false);
  mCreateLNG = Item(*this, about, "mCreateLNG", "Vytvor súbor LNG");
}
