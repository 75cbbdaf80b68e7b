// Page "Komponent": the component library as a sorted list and as a tree of
// 20 categories, loading a component for placement, its orientation, and
// saving the board as a new library component.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "app/busy.h"
#include "app/component_images.h"
#include "app/formbuild.h"
#include "app/mineform.h"
#include "files/textfile.h"
#include "files/zk3loadsave.h"
#include "files/zk3loadsave_library.h"
#include "render/zk3graphics.h"

namespace {

// A row's component file (the list and the tree keep the real path).
constexpr int PathRole = Qt::UserRole + 1;

// The tree's category nodes by category number; entry 20 stays empty.
QTreeWidgetItem *CmpArray[21] = {};

QString Q(const std::string &s) { return QString::fromStdString(s); }

void ShowCount(size_t Count) { Disp("Načítané " + std::to_string(Count) + " komponenty."); }

// Loads the component file of a row into the window's container (emptied
// first; a row without a file leaves it empty) and selects the component
// tool.
void LoadComponent(TForm1 &f, const QString &path) {
  // The container is emptied even when the path is empty or the file is gone, so clicking a
  // category node or a stale row leaves the component tool with nothing to place.
  adbComponent->AllDelete();
  if (!path.isEmpty() && FileExists(path.toStdString())) {
    std::string error;
    if (!dbLoad(path.toStdString(), *adbComponent, &error))
      Disp(error);
  }
  f.speedSetTool(f.sbComponent);
}

} // namespace

// Rebuilds the sorted list, then the category tree; each half scans the library folder on its own.
void TForm1::cCreateList() {
  cCreateList_1();
  cCreateList_2();
}

void TForm1::cCreateList_1() {
  ComponentList->clear();
  std::vector<TLibraryEntry> entries;
  // An unreadable library leaves the list empty and shows no count.
  if (!ScanComponentLibrary(MyLibDir, entries))
    return;
  for (const TLibraryEntry &e : SortedLibraryRows(entries)) {
    auto *row = new QListWidgetItem(ComponentImage(e.Category), Q(e.Name), ComponentList);
    row->setData(PathRole, Q(e.Path));
  }
  ShowCount(entries.size());
}

void TForm1::cCreateList_2() {
  ComponentTree->clear();
  // clear() deleted the old category nodes, so their pointers are dropped before new ones are
  // stored.
  std::fill(std::begin(CmpArray), std::end(CmpArray), nullptr);
  QComboBox *types = cComponentType->box();
  for (int i = 0; i < types->count(); i++) {
    auto *node = new QTreeWidgetItem(ComponentTree, {types->itemText(i)});
    // A node's category is the combo item's data, not its position; a number outside 0..19 still
    // gets a node, with a null icon, but no components under it.
    const int category = types->itemData(i).toInt();
    node->setIcon(0, ComponentImage(category));
    if (category >= 0 && category < ComponentCategoryCount)
      CmpArray[category] = node;
  }
  std::vector<TLibraryEntry> entries;
  if (!ScanComponentLibrary(MyLibDir, entries))
    return;
  for (const TLibraryEntry &e : entries) {
    // Entries whose category has no node are left out of the tree but are still counted in the
    // message below.
    if (e.Category < 0 || e.Category >= ComponentCategoryCount || !CmpArray[e.Category])
      continue;
    auto *leaf = new QTreeWidgetItem(CmpArray[e.Category], {Q(e.Name)});
    leaf->setIcon(0, ComponentImage(e.Category));
    leaf->setData(0, PathRole, Q(e.Path));
  }
  ShowCount(entries.size());
}

void TForm1::ComponentListClick(QObject *) {
  QListWidgetItem *row = ComponentList->currentItem();
  LoadComponent(*this, row ? row->data(PathRole).toString() : QString());
}

void TForm1::ComponentTreeClick(QObject *) {
  QTreeWidgetItem *node = ComponentTree->currentItem();
  LoadComponent(*this, node ? node->data(0, PathRole).toString() : QString());
}

void TForm1::mSaveToComponentClick(QObject *) {
  if (RefuseWhileBusy())
    return;
  // The tip appears only when the folder was missing and mkdir created it; a failed mkdir still
  // goes on to the save.
  if (!QDir(MyLibDir).exists() && QDir().mkdir(MyLibDir))
    DispTips("Vytvorený adresár komponentov..");
  const std::string name = tCompName->text().toStdString();
  if (name.empty()) {
    PageControl->setCurrentIndex(0);
    tCompName->setFocus();
    DispTips("Zadaj názov komponentu.");
    return;
  }
  if (!ValidComponentName(name)) {
    DispTips("Názov komponentu nie je platný: " + name);
    return;
  }
  // A name R10 gives <MyLibDir>/R10.<MyLibExt>; no check for an existing file is made here.
  const std::string path = std::string(MyLibDir) + "/" + name + "." + MyLibExt;
  const int item = cComponentType->box()->currentIndex();
  // With no type chosen the category falls back to 19; the value is set before dbSave runs.
  sComponentType = item < 0 ? 19 : cComponentType->box()->itemData(item).toInt();
  std::string error;
  if (!dbSave(path, &error)) {
    DispTips(error);
    return;
  }
  DispTips("Komponent bol uložený ako súbor: " + path);
  tCompName->clear();
  // Both views are rebuilt so the new component shows up at once.
  cCreateList();
}

void TForm1::ComponentFlopXChange(QObject *) {
  LoadComponentOrientation(ComponentFlopX->isChecked(), ComponentFlopY->isChecked(),
                           ComponentRotate->isChecked());
  gMouseMove();
}

// Steps through the four quarter turns: (Rotate, FlopX, FlopY) goes
// off-off-off, on-on-off, off-on-on, on-off-on and back.
void TForm1::cComponentRotate() {
  // From off-off-off, Rotate and FlopX turn on, and since Rotate is on the step ends at on-on-off;
  // from there both turn off, Rotate is off, so FlopX flips back on and FlopY turns on, giving
  // off-on-on. Each box that changes fires ComponentFlopXChange through its toggled connection, so
  // the last call sees the final state.
  ComponentRotate->setChecked(!ComponentRotate->isChecked());
  ComponentFlopX->setChecked(!ComponentFlopX->isChecked());
  if (!ComponentRotate->isChecked()) {
    ComponentFlopX->setChecked(!ComponentFlopX->isChecked());
    ComponentFlopY->setChecked(!ComponentFlopY->isChecked());
  }
}

// Each combo item gets its category's picture; each handler receives as Sender the widget that
// fired.
void TForm1::WireComponentLibrary() {
  QComboBox *types = cComponentType->box();
  for (int i = 0; i < types->count(); i++)
    types->setItemIcon(i, ComponentImage(types->itemData(i).toInt()));
  connect(ComponentList, &QListWidget::itemClicked, this, [this] { ComponentListClick(ComponentList); });
  connect(ComponentTree, &QTreeWidget::itemClicked, this, [this] { ComponentTreeClick(ComponentTree); });
  connect(sbSaveComponent, &QPushButton::clicked, this, [this] { mSaveToComponentClick(sbSaveComponent); });
  connect(mSaveToComponent, &QAction::triggered, this, [this] { mSaveToComponentClick(mSaveToComponent); });
  for (QCheckBox *box : {ComponentFlopX, ComponentFlopY, ComponentRotate})
    connect(box, &QCheckBox::toggled, this, [this, box] { ComponentFlopXChange(box); });
}
