// The FlatCam DXF sheet driven through its controls in the main window.
#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "files/textfile.h"
#include "model/zk3atom.h"
#include "tests/import/board_atoms.h"
#include "render/zk3graphics.h"
#include "tests/app/window_fixture.h"

namespace {

std::vector<const tAtom *> Segments() { return GroupAtoms(gDxf); }

// Each segment becomes "Layer:X,Y-ToX,ToY/R " in list order. The rectangle's first edge from (0,0)
// to (40,0) mm reads "100:0,0-4000,0/20 ", so coordinates come out in hundredths of a millimetre.
std::string Texts() {
  std::string s;
  for (const tAtom *a : Segments())
    s += std::to_string(a->Layer) + ":" + std::to_string(a->X) + "," + std::to_string(a->Y) + "-" +
         std::to_string(a->ToX) + "," + std::to_string(a->ToY) + "/" + std::to_string(a->R) + " ";
  return s;
}

// An LWPOLYLINE on layer `layer` through millimetre points.
std::vector<std::string> Lw(const std::string &layer, const std::vector<std::string> &xy) {
  // Group code 90 carries the vertex count, xy.size()/2. The loop's i + 1 < size test drops an odd
  // trailing value, so eight strings give four vertices.
  std::vector<std::string> l = {"  0", "LWPOLYLINE", "  8", layer, " 90", std::to_string(xy.size() / 2)};
  for (size_t i = 0; i + 1 < xy.size(); i += 2)
    l.insert(l.end(), {" 10", xy[i], " 20", xy[i + 1]});
  return l;
}

// Joins the parts in the order given, so section markers can wrap entity lines.
std::vector<std::string> Cat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto &p : parts)
    all.insert(all.end(), p.begin(), p.end());
  return all;
}

class DxfSheet : public testing::Test {
protected:
  void SetUp() override { f_ = &w_.start(); }
  std::string write(const std::vector<std::string> &lines) {
    // ++files_ gives every write a new name (drawing1.dxf, drawing2.dxf, …), so a second file in
    // one test never overwrites the first.
    const std::string path = (w_.dir().path() / ("drawing" + std::to_string(++files_) + ".dxf")).string();
    EXPECT_TRUE(WriteTextLines(path, lines));
    return path;
  }
  // Opens `path` through the open button, confirming the dialog. The dialog
  // is made afresh for each file so that it lists the new file.
  void open(const std::string &path) {
    // The timer is queued before the click, so it fires inside the dialog's own event loop. It
    // points the dialog at the file's folder, selects the file and accepts.
    QTimer::singleShot(0, f_->OpenDXF, [this, path] {
      f_->OpenDXF->setDirectory(QString::fromStdString(std::filesystem::path(path).parent_path().string()));
      f_->OpenDXF->selectFile(QString::fromStdString(path));
      static_cast<QDialog *>(f_->OpenDXF)->accept();
    });
    f_->dxfOpen->click();
  }
  QString item(int row) { return f_->dxfList->model()->index(row, 0).data().toString(); }
  QString panel(int i) { return f_->panelText(i); }

  WindowFixture w_;
  TForm1 *f_ = nullptr;
  int files_ = 0;
};

// A four-vertex LWPOLYLINE of 40 by 25 mm. The expectations show it building three edges, and the
// status counts "3 zo 4".
const std::vector<std::string> Rectangle = Lw("0", {"0", "0", "40", "0", "40", "25", "0", "25"});

TEST_F(DxfSheet, RectangleExampleWithFittedSize) {
  f_->dxfSetSize->setChecked(true);
  // The import must add exactly one undo step on top of this index.
  const int undo = aBaseIndex;
  open(write(Cat({{"0", "SECTION", "2", "ENTITIES"}, Rectangle, {"0", "ENDSEC", "0", "EOF"}})));
  ASSERT_EQ(f_->dxfList->model()->rowCount(), 1);
  EXPECT_EQ(item(0), "1. Polygon L:0 V:4");
  EXPECT_EQ(f_->dxfList->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
  // R 20 matches the 0.2 mm drill value checked below.
  EXPECT_EQ(Texts(), "100:0,0-4000,0/20 100:4000,0-4000,2500/20 100:4000,2500-0,2500/20 ");
  EXPECT_EQ(panel(0), QString::fromUtf8("Načítaných 3 zo 4 položiek"));
  // The fitted size is one millimetre more than the drawing's 40 by 25 in each direction.
  EXPECT_DOUBLE_EQ(f_->sWidth->value(), 41);
  EXPECT_DOUBLE_EQ(f_->sHeight->value(), 26);
  EXPECT_DOUBLE_EQ(f_->sDrill->value(), 0.2);
  EXPECT_EQ(aBaseIndex, undo + 1);
  // A rebuild replaces the group; undo brings the earlier build back.
  f_->dxfLCooper->setText("1");
  f_->dxfRefresh->click();
  // The rebuild swaps the segments in place, same count, now on layer 0, and aGoBack restores
  // layer 100.
  EXPECT_EQ(Segments().size(), 3u);
  EXPECT_EQ(Segments()[0]->Layer, 0);
  ASSERT_TRUE(aGoBack());
  EXPECT_EQ(Segments()[0]->Layer, 100);
  EXPECT_EQ(Segments().size(), 3u);
}

TEST_F(DxfSheet, CheckMarksSelectionAndTips) {
  open(write(Cat({Rectangle, {"0", "LINE", "10", "90", "20", "90"}, Lw("16", {"50", "50", "60", "60"})})));
  ASSERT_EQ(f_->dxfList->model()->rowCount(), 2);
  EXPECT_EQ(Segments().size(), 4u);
  QAbstractItemModel *m = f_->dxfList->model();
  m->setData(m->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
  // Unchecking alone leaves the group as it was. Selecting a row on the next line rebuilds it, and
  // then only the layer-16 polyline remains.
  EXPECT_EQ(Segments().size(), 4u); // takes effect at the next rebuild
  f_->dxfList->setCurrentIndex(m->index(1, 0));
  EXPECT_EQ(Texts(), "101:5000,5000-6000,6000/20 ");
  EXPECT_EQ(panel(0), QString::fromUtf8("Načítaných 1 zo 2 položiek"));
  // A click copies the item's text into panel 3 as a tip.
  f_->dxfListClick(f_->dxfList);
  EXPECT_TRUE(panel(3).startsWith("2. Polygon L:16 V:2"));
}

TEST_F(DxfSheet, HeaderWidthIntoTheFieldsWhenAsked) {
  const std::vector<std::string> poly = {"0",  "POLYLINE", "8",  "0", "40", "0.5", "0",  "VERTEX", "10",
                                         "0",  "20",       "0",  "0", "VERTEX", "10", "10", "20", "0",
                                         "0",  "SEQEND"};
  // A POLYLINE whose header sets width 0.5, followed by a plain LWPOLYLINE.
  const std::string path = write(Cat({poly, Lw("0", {"0", "5", "10", "5"})}));
  open(path);
  EXPECT_EQ(Texts(), "100:0,0-1000,0/50 100:0,500-1000,500/50 ");
  EXPECT_DOUBLE_EQ(f_->dxfWidth->value(), 0.2);
  EXPECT_DOUBLE_EQ(f_->sDrill->value(), 0.2);
  // Only with this box checked does the header width 0.5 reach the width and drill fields. Before
  // that, both keep 0.2.
  f_->dxfChangeWidth->setChecked(true);
  f_->dxfRefresh->click();
  EXPECT_DOUBLE_EQ(f_->dxfWidth->value(), 0.5);
  EXPECT_DOUBLE_EQ(f_->sDrill->value(), 0.5);
}

TEST_F(DxfSheet, RebuildBeforeAnyOpenAndZeroWidth) {
  // A leftover DXF atom: a refresh with no file opened clears it in one undo step. With width 0,
  // the drill field falls to its minimum.
  aAppend(tWay, tCopper, 0, 0, 100, 0, 0, gDxf, "");
  f_->dxfWidth->setValue(0);
  const int undo = aBaseIndex;
  f_->dxfRefresh->click();
  EXPECT_TRUE(Segments().empty());
  EXPECT_EQ(aBaseIndex, undo + 1);
  EXPECT_EQ(panel(0), QString::fromUtf8("Načítaných 0 zo 0 položiek"));
  EXPECT_DOUBLE_EQ(f_->sDrill->value(), f_->sDrill->minimum());
}

TEST_F(DxfSheet, NegativeDrawingKeepsTheBoardSize) {
  f_->dxfSetSize->setChecked(true);
  f_->sWidth->setValue(70);
  // A drawing lying wholly at negative coordinates must not change the board width, even with
  // fitting on.
  open(write(Lw("0", {"-5", "-5", "-1", "-1"})));
  EXPECT_EQ(Segments().size(), 1u);
  EXPECT_DOUBLE_EQ(f_->sWidth->value(), 70);
}

TEST_F(DxfSheet, MenuCommandAndMirrors) {
  const std::string path = write(Rectangle);
  // Unlike open(), this only selects the file. The menu path must find it on its own.
  QTimer::singleShot(0, f_->OpenDXF, [this, path] {
    f_->OpenDXF->selectFile(QString::fromStdString(path));
    static_cast<QDialog *>(f_->OpenDXF)->accept();
  });
  f_->mDXF->trigger();
  EXPECT_TRUE(f_->PageControl->currentWidget()->isAncestorOf(f_->pcImport));
  EXPECT_EQ(f_->pcImport->currentIndex(), 3);
  ASSERT_EQ(Segments().size(), 3u);
  aAppend(tHole, tCut, 100, 100, 0, 0, 80, gExc, "");
  f_->sHeight->setValue(30);
  // Mirroring uses the 30 mm height, so the first segment's Y of 0 becomes 3000.
  f_->dxfOsX->click();
  EXPECT_EQ(Segments()[0]->Y, 3000);
  // The hole was appended last, so it is found at the list's end.
  pAtom hole = aBase;
  while (hole->Next)
    hole = hole->Next;
  EXPECT_EQ(hole->Y, 100); // the Excellon hole stays
}

// The fixture drawings: closed board outlines come out closed.
TEST_F(DxfSheet, FixtureOutlinesClosed) {
  open(std::string(TF_TEST_DATA) + "/dxf-pcbtoolsext/ref_dxf_metric.dxf");
  const int rows = f_->dxfList->model()->rowCount();
  ASSERT_EQ(rows, 3);
  const auto segs = Segments();
  ASSERT_FALSE(segs.empty());
  // Every chain ends where it began: each end point is some segment's start.
  for (const tAtom *a : segs) {
    bool joined = false;
    for (const tAtom *b : segs)
      joined |= b->X == a->ToX && b->Y == a->ToY;
    EXPECT_TRUE(joined) << a->ToX << "," << a->ToY;
  }
}

} // namespace
