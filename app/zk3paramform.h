// The parameter dialog: shows and edits one atom of the board (coordinates,
// R, group, text and, in debug mode, kind and layer). It stays on top of the
// main window without blocking it and keeps a copy of the atom as it was
// opened, which "Storno" puts back.
#pragma once

#include <QDialog>

#include "model/zk3atom.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The atom being edited and its copy from when the dialog was opened
// (Typ 255 marks the copy empty).
extern pAtom sAtom;
extern tAtom aMem;

class TForm3 : public QDialog {
  Q_OBJECT
public:
  explicit TForm3(QWidget *parent = nullptr);

  // Fills the dialog with the atom's values and shows it; no atom, no dialog.
  void EditAtom(pAtom Atom);

  void btnOKClick();
  void btnApplyClick();
  void btnStornoClick();
  void chDbgChange();

  QComboBox *cbType, *cbLayer;
  QSpinBox *seG;
  QDoubleSpinBox *fseX, *fseY, *fseToX, *fseToY, *fseR;
  QLineEdit *eText;
  QPushButton *btnStorno, *btnOK, *btnApply;
  QCheckBox *chDbg;

private:
  // Writes the fields the user changed into the atom; false (and the dialog
  // closes with a message) when the atom is no longer on the board.
  bool WriteBack();
  bool AtomOnBoard() const;
  void Forget(const char *why);
  void RememberShown();

  // What the fields showed when filled or last written, to tell which ones
  // the user changed.
  struct Shown {
    int type = -1, layer = -1, group = 0;
    double x = 0, y = 0, toX = 0, toY = 0, r = 0;
    QString text;
  } shown_;
};

extern TForm3 *Form3;
