// Page 8 "Import": the five sheets of `pcImport` (tabs on the left): the
// Gerber layer set with the shared unit and mirror controls, Excellon, the
// single Gerber file, FlatCam DXF and pictures.
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

#include "app/formbuild.h"
#include "app/mineform.h"

namespace {

// Builds a tool button with no caption and no hint, showing only the icon ToolIcon makes from
// `shape` with the fixed argument 0x404040. The import sheets use it for their open, refresh and
// mirror buttons.
QToolButton *Glyph(FormBuilder &b, const char *name, const QString &shape) {
  return b.speed(name, QString(), QString(), ToolIcon(shape, 0x404040));
}

} // namespace

// The five sheets are added in this order, so tab index 0 is the Gerber sheet that
// setCurrentIndex(0) opens. Each builder calls b.sheet on pcImport and fills its sheet through its
// own FormBuilder.
void TForm1::BuildPageImport(FormBuilder &b) {
  pcImport = b.pages("pcImport");
  // West puts the tab labels down the left side of the pages.
  pcImport->setTabPosition(QTabWidget::West);
  BuildSheetGerber(b);
  BuildSheetExcellon(b);
  BuildSheetClipper(b);
  BuildSheetDxf(b);
  BuildSheetPicture(b);
  pcImport->setCurrentIndex(0);
  b.row();
}

// The sheet is laid out in two passes. The first opens eight marked rows with their hint labels,
// then the unit and mirror controls. The second goes back to the marked rows with resume and puts
// one check box into each. This makes the component order autosize, GTL, GBL, GTO, DRL, auto flop,
// DRH, MIL, which differs from the visual order.
void TForm1::BuildSheetGerber(FormBuilder &b) {
  FormBuilder s(*this, b.sheet(pcImport, "tsGerber", "GERBER", true));
  s.row();
  imfOpenFile = s.button("imfOpenFile", "Otvor súbor");
  imfOpenFile->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  imfRefresh = Glyph(s, "imfRefresh", "refresh");
  // Refresh starts disabled; nothing in this builder enables it.
  imfRefresh->setEnabled(false);
  s.stretchRow();
  // Rows in their visual order; the boxes are created below in component
  // order.
  QHBoxLayout *rows[8];
  // One hint per row. Rows 0 to 3 get a file-extension line under their box, while rows 4 to 7
  // have nullptr and get none.
  const char *const below[8] = {"Súbory: .GTL, .cmp", "Súbory: .GBL, .sol", "Súbory: .GTO .plc",
                                "Súbory: .DRL, .dpv", nullptr, nullptr, nullptr, nullptr};
  // The row is marked right after it is opened, so rows[i] keeps pointing at box i's row even
  // though hint rows are interleaved. For example, when i = 0 the marked row is followed by a row
  // holding "Súbory: .GTL, .cmp".
  for (int i = 0; i < 8; i++) {
    s.row();
    rows[i] = s.mark();
    if (below[i]) {
      s.row();
      s.label(QString("      ") + below[i]);
    }
    // Rows 6 and 7 (autosize and auto flop) get a multi-line explanation instead of an extension
    // hint.
    if (i == 6) {
      s.row();
      s.label("- Posuv pri záporných\n   hodnotách,\n- Vymaže hodnoty mimo\n   rozsah,\n"
              "- Nastavý rozmer tak,\n   aby boli viditeľné \n   všetky načítané časti.");
    }
    if (i == 7) {
      s.row();
      s.label("- Pohľad z vrchu.\n   Načitané súbory sú\n   so zpodnej strany.");
    }
  }
  s.title("Jednotky rozmeru");
  imInch = s.check("imInch", "Súbor je v Inch", false);
  s.row();
  im1000 = s.check("im1000", "Tisícina", false);
  s.row();
  imbMM = s.button("imbMM", "mm");
  imbInch = s.button("imbInch", "inch");
  imbMic = s.button("imbMic", "mic");
  imbMil = s.button("imbMil", "mil");
  // Lowers each unit button's minimum width to 20 pixels, so the four can share one row.
  for (QPushButton *u : {imbMM, imbInch, imbMic, imbMil})
    u->setMinimumWidth(20);
  s.title("Preklopiť");
  imfOsX = s.button("imfOsX", "OsX");
  imfOsY = s.button("imfOsY", "OsY");
  s.stretchRow();

  // Second pass. The order of these resume/check pairs sets only component order; the row passed
  // to resume sets where the box shows.
  s.resume(rows[6]);
  imfAutosize = s.check("imfAutosize", "Prispôsobiť rozmer", true);
  s.resume(rows[0]);
  // GTL, GTO and MIL start unchecked; GBL, DRL, autosize, auto flop and DRH start checked.
  imfGTL = s.check("imfGTL", "Horná vrstva medi", false);
  s.resume(rows[1]);
  imfGBL = s.check("imfGBL", "Dolná vrstva medi", true);
  s.resume(rows[2]);
  imfGTO = s.check("imfGTO", "Horný popis", false);
  s.resume(rows[3]);
  imfDRL = s.check("imfDRL", "Diery, pady", true);
  s.resume(rows[7]);
  infAutoFlop = s.check("infAutoFlop", "Správne pretočiť", true);
  s.resume(rows[4]);
  imfDRH = s.check("imfDRH", "Súbor: .drh", true);
  s.resume(rows[5]);
  imfMIL = s.check("imfMIL", "Frézovanie .mil", false);
  s.finish();
}

// Built with the last sheet argument false and, like the other such sheets in these builders, ends
// without a finish call.
void TForm1::BuildSheetExcellon(FormBuilder &b) {
  FormBuilder s(*this, b.sheet(pcImport, "tsExcellon", "Excellon", false));
  s.row();
  excOpen = Glyph(s, "excOpen", "open");
  excRefresh = Glyph(s, "excRefresh", "refresh");
  ExcOsX = Glyph(s, "ExcOsX", "mirrorx");
  ExcOsY = Glyph(s, "ExcOsY", "mirrory");
  s.stretchRow();
  s.row();
  excList = new QListView(s.host());
  s.place(excList, "excList", 1);
  s.row();
  s.label("Počet desatinných miest:\n - 33 - 3 desatínne miesta\n - 24 - 4 desatínne miesta\n"
          " - 26 - 6 desatínne miesta");
  s.row();
  // The range is 0 to 6 and the start value is 6.
  excExponent = s.intSpin("excExponent", 0, 6, 6);
  s.stretchRow();
  s.row();
  excAppend = s.check("excAppend", "Doplniť z iného súboru", false);
  s.row();
}

void TForm1::BuildSheetClipper(FormBuilder &b) {
  FormBuilder s(*this, b.sheet(pcImport, "tsClipper", "Clipper", true));
  s.title("GERBER");
  clpOpen = Glyph(s, "clpOpen", "open");
  clpRefresh = Glyph(s, "clpRefresh", "refresh");
  clpOsX = Glyph(s, "clpOsX", "mirrorx");
  clpOsY = Glyph(s, "clpOsY", "mirrory");
  s.stretchRow();
  s.row();
  s.label("Vrstva");
  // Starts on index 0, "Meď - Dole"; its item order matches the four "Použitý Clipper" boxes
  // below.
  clpLayer = s.combo("clpLayer", {"Meď - Dole", "Meď - Hore", "Popis", "Frézovanie"}, 0);
  s.row();
  s.label(" Fréza Ø");
  clpDrill = s.floatSpin("clpDrill", 0, 10, 0.1, 0.1);
  s.label("mm");
  s.row();
  clpDrillEnable = s.check("clpDrillEnable", "Povoliť odsadenie", true);
  s.row();
  s.label("Kompenzácia chyby, ktorá\nvzniká pri zaokruhlovaní.\nHodnota:");
  s.row();
  // The value is counted in the 0.01 mm unit shown by the label beside it, so the default 3 means
  // 0.03 mm.
  clpErrorComp = s.intSpin("clpErrorComp", 0, 1000, 3);
  s.label("[0.01 mm]");
  s.stretchRow();
  s.row();
  clpSetSize = s.check("clpSetSize", "Prestaviť veľkosť", false);
  s.row();
  s.label("Počet vrcholov kruhu\nHodnota:");
  s.row();
  // The vertex count stays between 8 and 180 and starts at 64.
  clpCircleSteps = s.intSpin("clpCircleSteps", 8, 180, 64);
  s.stretchRow();
  s.title("Použitý Clipper");
  // The defaults follow the union text below: the two copper layers start with union on, while the
  // text and milling layers start off.
  clpLayer_1 = s.check("clpLayer_1", "Spodná vrstva", true);
  s.row();
  clpLayer_2 = s.check("clpLayer_2", "Horná vrstva", true);
  s.row();
  clpLayer_3 = s.check("clpLayer_3", "Popis", false);
  s.row();
  clpLayer_4 = s.check("clpLayer_4", "Frézovanie", false);
  s.row();
  s.label("Clipper.Union:\n- je metóda pre\n  zoskupenie objektov.\n  (Opracovanie medi)\n"
          "Vo vypnutom stave:\n- Údaje sa prekovertujú\n  vo forme liniek.\n  (Popis, frézovanie)");
  s.space(12);
  s.row();
  s.label("Polygóny: knižnica Clipper\n(Angus Johnson, Boost licencia)");
  s.finish();
}

// Like the Gerber sheet, this marks rows first and fills them afterwards. Here that covers the
// set-size, X/Y size, step, change-width and width rows.
void TForm1::BuildSheetDxf(FormBuilder &b) {
  FormBuilder s(*this, b.sheet(pcImport, "tsDxf", "FlatCam DXF", true));
  s.row();
  dxfOpen = Glyph(s, "dxfOpen", "open");
  dxfRefresh = Glyph(s, "dxfRefresh", "refresh");
  dxfOsX = Glyph(s, "dxfOsX", "mirrorx");
  dxfOsY = Glyph(s, "dxfOsY", "mirrory");
  s.stretchRow();
  s.row();
  dxfList = new QListView(s.host());
  s.place(dxfList, "dxfList", 1);
  dxfList->setMinimumHeight(120);

  s.title("Priradenie vrstiev (L)");
  // These parallel arrays are read with the same index. Entry i gives one field's component name,
  // caption, default text and member pointer; for example, i = 2 creates dxfLCut captioned "Rez:"
  // with the text "46".
  const char *const names[5] = {"dxfLCooper", "dxfLBackCp", "dxfLCut", "dxfLContour", "dxfLMarker"};
  const char *const captions[5] = {"Spodná:", "Vrchná:", "Rez:", "Kontúra:", "Popis:"};
  const char *const texts[5] = {"0, 1", "16", "46", "20", "48"};
  // The member pointers let the loop store each created edit straight into its field.
  QLineEdit **fields[5] = {&dxfLCooper, &dxfLBackCp, &dxfLCut, &dxfLContour, &dxfLMarker};
  for (int i = 0; i < 5; i++) {
    s.row();
    // Gives all five captions the same minimum width of 60.
    s.label(captions[i])->setMinimumWidth(60);
    *fields[i] = s.edit(names[i], texts[i]);
  }

  s.space();
  s.row();
  QHBoxLayout *setSizeRow = s.mark();
  s.row();
  s.label("X+");
  QHBoxLayout *sizeXRow = s.mark();
  s.label("Y+");
  // dxfSizeY gets a fresh layout nested into the X row with stretch 1, after the "Y+" label. That
  // way it can be filled through resume before dxfSizeX exists.
  QHBoxLayout *sizeYRow = new QHBoxLayout;
  sizeXRow->addLayout(sizeYRow, 1);
  s.title("Kvalita načítania");
  s.label("Krok:");
  QHBoxLayout *stepRow = s.mark();
  s.row();
  QHBoxLayout *changeRow = s.mark();
  s.row();
  s.label("Hrúbka");
  QHBoxLayout *widthRow = s.mark();

  s.resume(setSizeRow);
  dxfSetSize = s.check("dxfSetSize", "Prestaviť veľkosť", false);
  s.resume(sizeYRow);
  dxfSizeY = s.floatSpin("dxfSizeY", 0, 200, 1);
  s.label("mm");
  s.resume(sizeXRow);
  // dxfSizeX is built by hand so it can go in at index 1, ahead of the "Y+" label and the nested Y
  // layout, even though it is created after dxfSizeY. The C locale makes the decimal separator a
  // point. addComponent registers the box under its name.
  sizeXRow->insertWidget(1, dxfSizeX = new QDoubleSpinBox(s.host()), 1);
  dxfSizeX->setLocale(QLocale::c());
  dxfSizeX->setDecimals(2);
  dxfSizeX->setRange(0, 200);
  dxfSizeX->setValue(1);
  addComponent(dxfSizeX, "dxfSizeX");
  s.resume(widthRow);
  dxfWidth = s.floatSpin("dxfWidth", 0, 200, 0.2, 0.1);
  s.label("mm");
  s.resume(stepRow);
  dxfStep = s.floatSpin("dxfStep", 0, 200, 0.01, 0.01);
  s.label("mm");
  s.resume(changeRow);
  dxfChangeWidth = s.check("dxfChangeWidth", "Načítať hrúbku čiary", false);
  s.finish();
}

void TForm1::BuildSheetPicture(FormBuilder &b) {
  FormBuilder s(*this, b.sheet(pcImport, "tsPicture", "Obrázok", true));
  s.row();
  imgOpen = Glyph(s, "imgOpen", "open");
  imgOsX = Glyph(s, "imgOsX", "mirrorx");
  imgOsY = Glyph(s, "imgOsY", "mirrory");
  s.label("PNG");
  s.stretchRow();
  s.row();
  // The picture gets a minimum height of 140 and stretch 1, so it takes the sheet's spare height.
  imgPicture = new TImage(s.host());
  imgPicture->setMinimumHeight(140);
  s.place(imgPicture, "imgPicture", 1);
  s.row();
  imgInvert = s.check("imgInvert", "Inverzne (meď - biela)", false);
  s.row();
  ImgMetod2 = s.button("ImgMetod2", "Kontúra");
  // The halt button sits between the two method buttons, "Kontúra" and "Stred".
  imgHalt = s.speed("imgHalt", QString(), QString(), ToolIcon("stop", 0x0000C0));
  ImgMetod1 = s.button("ImgMetod1", "Stred");
  s.stretchRow();
  s.row();
  imgMetod3 = s.button("imgMetod3", "Iba konvertovať");
  s.stretchRow();
  s.row();
  s.label("Rozlíšenie")->setMinimumWidth(70);
  // The resolution ranges from 1 to 2000 and starts at 254.
  imgDPI = s.intSpin("imgDPI", 1, 2000, 254);
  s.label("DPI");
  s.row();
  s.label(" Fréza Ø")->setMinimumWidth(70);
  imgDrill = s.floatSpin("imgDrill", 0.01, 10, 0.3, 0.1);
  s.label("mm");
  s.row();
  imgCleaner = s.check("imgCleaner", "Korekcia vyhladenia", false);
  s.row();
  s.label("Rozdeliť")->setMinimumWidth(70);
  imgMaxLength = s.floatSpin("imgMaxLength", 1, 10000, 10, 10);
  s.label("mm");
  s.row();
  s.label("Vrstva")->setMinimumWidth(70);
  // Its five items follow the same layer order as the DXF assignment captions: bottom copper, top
  // copper, cut, contour, text.
  imgLayer = s.combo("imgLayer", {"Meď (spodná)", "Meď (vrchná)", "Rez", "Kontúra", "Popis"}, 0);
  s.row();
  imgSetSize = s.check("imgSetSize", "Použiť rozmery obrázka", true);
  s.finish();
}
