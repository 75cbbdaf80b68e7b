// Page 2 "Komponent": the component library as a list and as a tree, and
// the orientation of the component being placed.
#include <QCheckBox>
#include <QListWidget>
#include <QTabWidget>
#include <QTreeWidget>

#include "app/formbuild.h"
#include "app/mineform.h"

// Each library view gets its own sheet of one tab control and is placed with stretch 1. The three
// orientation check boxes follow below the tabs, one per row, and all start unchecked.
void TForm1::BuildPageComponent(FormBuilder &b) {
  b.title("Zoznam komponentov");
  PageControlComponent = b.pages("PageControlComponent");
  {
    FormBuilder list(*this, b.sheet(PageControlComponent, "tsComponentList", "List", false));
    ComponentList = new QListWidget(list.host());
    ComponentList->setIconSize(QSize(25, 25));
    list.place(ComponentList, "ComponentList", 1);
  }
  {
    FormBuilder tree(*this, b.sheet(PageControlComponent, "tsComponentTree", "Strom", false));
    ComponentTree = new QTreeWidget(tree.host());
    ComponentTree->setHeaderHidden(true);
    ComponentTree->setIconSize(QSize(25, 25));
    ComponentTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree.place(ComponentTree, "ComponentTree", 1);
  }
  // Index 1 is the second sheet added, so the page opens on the tree, not the list.
  PageControlComponent->setCurrentIndex(1);
  b.row();
  ComponentFlopY = b.check("ComponentFlopY", "Preklopiť cez os Y", false);
  b.row();
  ComponentRotate = b.check("ComponentRotate", "Otočiť o 90°", false);
  b.row();
  ComponentFlopX = b.check("ComponentFlopX", "Preklopiť cez os X", false);
  b.row();
}
