// Page 3 "List": the board as a list of operations, bulk marking and
// grouping.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "app/formbuild.h"
#include "app/mineform.h"
#include "app/operation_list.h"

// The operation list takes the stretch row. Its context menu is custom, and the connect at the end
// opens PopupList where the user clicked.
void TForm1::BuildPageList(FormBuilder &b) {
  b.title("Zoznam úkonov");
  List = new TOperationList(b.host());
  b.place(List, "List", 1);
  List->setContextMenuPolicy(Qt::CustomContextMenu);
  b.row();
  ChNotGroup = b.check("ChNotGroup", "Označovať ako rozdelené", false);

  b.title("Hromadné označenie");
  lSelAll = b.speed("lSelAll", QString(), QString(), style()->standardIcon(QStyle::SP_DialogApplyButton));
  lUnSelAll = b.speed("lUnSelAll", QString(), QString(), style()->standardIcon(QStyle::SP_DialogCancelButton));
  // The bulk-marking category combo sits beside the two mark buttons and starts on index 0,
  // "Všetko".
  lSelector = b.combo("lSelector",
                      {"Všetko", "Horná vrstva", "Spodná vrstva", "Rez", "Obrys", "Popis", "Diery",
                       "Kruhy", "Obdlžníky", "Čiary", "Text", "Komponent"},
                      0);
  b.row();
  chOnlyPosHandler = b.check("chOnlyPosHandler", "Edit súčiastky iba cez úchyt", true);

  b.title("Komponenty");
  lGroupIn = b.button("lGroupIn", "Zlúčiť");
  lGroupOut = b.button("lGroupOut", "Rozdeliť");
  b.stretchRow();
  b.row();

  // The menu and both actions are registered with addComponent under their names, the same as the
  // widgets the builder creates.
  PopupList = new QMenu(this);
  PopupList->setObjectName("PopupList");
  addComponent(PopupList, "PopupList");
  mDel = PopupList->addAction("Zmazať");
  addComponent(mDel, "mDel");
  mMedzi = PopupList->addAction("Označ medzi");
  addComponent(mMedzi, "mMedzi");
  connect(List, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { PopupList->popup(List->viewport()->mapToGlobal(pos)); });
}
