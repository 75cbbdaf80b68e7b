// Keyboard editing: the window sees every key before the focused control
// (through an application-level filter that never swallows a key), the tool
// keys, undo and redo, cursor steps, the text tool's typing and the manual
// jog keys of the machine page; and the wheel zoom over the canvas. What is
// typed into a text field stays with that field (Tab too, which moves on to
// the next one), a page button that changes the board leaves the keys with
// the board, and a completion list that a closed file dialog leaves open
// takes no key.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include "app/busy.h"
#include "app/canvas.h"
#include "app/mineform.h"
#include "model/zk3atom.h"
#include "render/zk3graphics.h"

namespace {

constexpr int PageMachine = 7;
constexpr int SheetManual = 3;

// Hands every key of the main window to its key handlers before the focused
// control gets it. A key that a control ignores travels on to its parents;
// it is handled once, where it is first delivered.
class TKeyWatcher : public QObject {
public:
  explicit TKeyWatcher(TForm1 *form) : QObject(form), form_(form) {}

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    const QEvent::Type t = event->type();
    if ((t != QEvent::KeyPress && t != QEvent::KeyRelease) || !FirstReceiver(watched))
      return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (t == QEvent::KeyRelease) {
      if (!key->isAutoRepeat())
        form_->FormKeyUp(watched, key->key(), key->modifiers());
      return false;
    }
    form_->FormKeyDown(watched, key->key(), key->modifiers());
    const QString text = key->text();
    if (text.size() == 1 && text[0].unicode() < 128)
      form_->FormKeyPress(watched, static_cast<char>(text[0].unicode()));
    return false;
  }

private:
  bool FirstReceiver(QObject *watched) const {
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w->window() != form_)
      return false;
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus->window() == form_)
      return w == focus;
    return w == form_;
  }

  TForm1 *form_;
};

// Wheel steps over the canvas, whole notches only (a touchpad sends parts).
class TWheelWatcher : public QObject {
public:
  explicit TWheelWatcher(TForm1 *form) : QObject(form), form_(form) {}

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() != QEvent::Wheel)
      return false;
    rest_ += static_cast<QWheelEvent *>(event)->angleDelta().y();
    for (; rest_ <= -120; rest_ += 120)
      form_->PaintBoxMouseWheelDown();
    for (; rest_ >= 120; rest_ -= 120)
      form_->PaintBoxMouseWheelUp();
    return false;
  }

private:
  TForm1 *form_;
  int rest_ = 0;
};

// A file dialog's name field offers completions in a list window of its
// own. Qt can leave that list open, or open it again once the folder has
// been read, after the dialog has closed; the list would then take the next
// key from the main window. Such a list is closed as soon as it is seen.
class TStrayListCloser : public QObject {
public:
  explicit TStrayListCloser(QObject *parent) : QObject(parent) {}

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
      return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (w && w->isWindow())
      QTimer::singleShot(0, this, &CloseStrayList); // once the window system is done with it
    return false;
  }

private:
  static void CloseStrayList() {
    QWidget *list = QApplication::activePopupWidget();
    QWidget *owner = list ? list->focusProxy() : nullptr;
    if (owner && !owner->window()->isVisible())
      list->close();
  }
};

bool ManualJogFieldFocused(const TForm1 &f) {
  const QWidget *fields[] = {f.spLength, f.spSpeedXY, f.spSpeedZ,  f.spSpeedM,   f.fdX,          f.fdY,
                             f.fdZ,      f.fdR,       f.spZBegin, f.spZEnd,     f.spZx,         f.spZy,
                             f.spProbeHight, f.spProbeStep};
  for (const QWidget *w : fields)
    if (w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()))
      return true;
  return false;
}

// A control the user types text into has the focus: a line edit (also the
// editor of a table cell), a spin box, a memo or an editable combo box. Its
// Enter, Space, Delete, Backspace and characters are its own then.
bool TextEntryFocused(const TForm1 &f) {
  QWidget *w = QApplication::focusWidget();
  if (!w || w->window() != &f)
    return false;
  if (auto *edit = qobject_cast<QLineEdit *>(w))
    return !edit->isReadOnly();
  if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
    return !spin->isReadOnly();
  if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
    return !memo->isReadOnly();
  if (auto *memo = qobject_cast<QTextEdit *>(w))
    return !memo->isReadOnly();
  if (auto *combo = qobject_cast<QComboBox *>(w))
    return combo->isEditable();
  return false;
}

// The board has the keys when it has the focus, or when no control does
// (every key then goes to the window, which acts on the board).
bool BoardHasKeys(const TForm1 &f) {
  QWidget *w = QApplication::focusWidget();
  return !w || w == f.PaintBox;
}

// Removes the last character (a whole UTF-16 pair when it is one).
void RemoveLastCharacter(QLineEdit *edit) {
  QString t = edit->text();
  if (t.isEmpty())
    return;
  t.chop(t.size() >= 2 && t.back().isLowSurrogate() && t[t.size() - 2].isHighSurrogate() ? 2 : 1);
  edit->setText(t);
}

} // namespace

void TForm1::FormKeyDown(QObject *, int Key, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_Delete && !TextEntryFocused(*this)) {
    if (MyTyp == tText) {
      ECut_Text->clear();
      gMouseMove();
    } else if (MyTyp == tBegin) {
      ListDelete();
    }
  }
  if ((Shift & Qt::AltModifier) && mrX >= 0 && mrY >= 0) {
    const int d = iNumToPix(iGridStep);
    if (Key == Qt::Key_Up && MyY >= iGridStep)
      PaintBoxMouseMove(nullptr, Qt::NoModifier, mrX, mrY - d);
    else if (Key == Qt::Key_Down && MyY <= iHeight - iGridStep)
      PaintBoxMouseMove(nullptr, Qt::NoModifier, mrX, mrY + d);
    else if (Key == Qt::Key_Left && MyX >= iGridStep)
      PaintBoxMouseMove(nullptr, Qt::NoModifier, mrX - d, mrY);
    else if (Key == Qt::Key_Right && MyX <= iWidth - iGridStep)
      PaintBoxMouseMove(nullptr, Qt::NoModifier, mrX + d, mrY);
  }
  // Tab elsewhere only moves the focus on, from field to field.
  if (Key == Qt::Key_Tab && BoardHasKeys(*this))
    MyTyp = tPosHan;
  if (Key == Qt::Key_Z && (Shift & Qt::ControlModifier) && !RefuseWhileBusy()) {
    if (Shift & Qt::ShiftModifier)
      mFoward->trigger();
    else
      mBack->trigger();
  }
  if (MyTyp == tBegin)
    gMouseMove();
  if (PageControl->currentIndex() == PageMachine && pcSender->currentIndex() == SheetManual &&
      !ManualJogFieldFocused(*this)) {
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: spSave->click(); break;
    case Qt::Key_PageUp: spBtnZUp->click(); break;
    case Qt::Key_PageDown: spBtnZDown->click(); break;
    case Qt::Key_Left: spBtnLeft->click(); break;
    case Qt::Key_Up: spBtnUp->click(); break;
    case Qt::Key_Right: spBtnRight->click(); break;
    case Qt::Key_Down: spBtnDown->click(); break;
    default: break;
    }
  }
}

void TForm1::FormKeyUp(QObject *, int, Qt::KeyboardModifiers Shift) {
  ShiftPushed = Shift & Qt::ShiftModifier;
  AltPushed = Shift & Qt::AltModifier;
  CtrlPushed = Shift & Qt::ControlModifier;
  if (MyTyp == tBegin)
    gMouseMove();
}

namespace {

// A left release at the cursor; without a known mouse position there is no
// cursor and nothing happens.
void ReleaseAtCursor(TForm1 &f, QObject *Sender) {
  if (mrX >= 0 && mrY >= 0)
    f.PaintBoxMouseUp(Sender, Qt::LeftButton, Qt::NoModifier, mrX, mrY);
}

// The tool keys, active while keyboard control is on.
QToolButton *TForm1::*ToolKey(char c) {
  switch (c) {
  case 'Q':
  case 'X': return &TForm1::sbUpWay;
  case 'W': return &TForm1::sbUpCircle;
  case 'E': return &TForm1::sbDwWay;
  case 'R': return &TForm1::sbDwCircle;
  case 'A':
  case 'B': return &TForm1::sbLWay;
  case 'S': return &TForm1::sbLCircle;
  case 'D':
  case 'V': return &TForm1::sbMyLabel;
  case 'C': return &TForm1::sbComponent;
  case 'Y':
  case 'Z': return &TForm1::sbMyHole;
  default: return nullptr;
  }
}

} // namespace

void TForm1::FormKeyPress(QObject *Sender, char Key) {
  // The text tool's own field keeps Backspace and the characters typed into
  // it; its Enter places the text and its Esc leaves the tool.
  const bool textToolKey = MyTyp == tText && ECut_Text->hasFocus() && (Key == 13 || Key == 27);
  if ((TextEntryFocused(*this) && !textToolKey) || cncView)
    return;
  if (MyTyp == tText) {
    if (Key == 8)
      RemoveLastCharacter(ECut_Text);
    else if (Key == 13)
      ReleaseAtCursor(*this, Sender);
    else if (Key == 27) {
      MyTyp = tBegin;
      MyLayer = 0;
      ToolsChange(Sender);
    } else if (Key >= 32 && Key <= 126)
      ECut_Text->setText(ECut_Text->text() + QChar(Key));
    else if (Key == 127)
      ECut_Text->clear();
  } else {
    if (Key == 27) {
      if (FromX == -1 || FromY == -1)
        sbEdit->click();
      FromX = FromY = -1;
      if (MyTyp == tBegin && !RefuseWhileBusy()) {
        aSelectAllAtom(false);
        gReconstruct();
      }
    }
    if (mChKeyEn->isChecked()) {
      const char c = Key >= 'a' && Key <= 'z' ? static_cast<char>(Key - 'a' + 'A') : Key;
      if (c == 13)
        ReleaseAtCursor(*this, Sender);
      else if (c == ' ' && MyTyp == tBegin)
        SelectedRotate();
      else if (c == ' ' && MyTyp == tComponent)
        cComponentRotate();
      else if (QToolButton *TForm1::*b = ToolKey(c))
        (this->*b)->click();
    }
  }
  gMouseMove();
}

void TForm1::GiveBoardTheKeys() { PaintBox->setFocus(Qt::OtherFocusReason); }

// A page button that changes the board (or moves its cursor) leaves the
// keys with the board once it has acted, as choosing a tool does: Space and
// Enter then act on the board, and the button is pressed again only by a
// click. A tool button takes no focus itself; it takes the keys from the
// field typed in last all the same.
void TForm1::WireBoardButtonKeys() {
  QAbstractButton *const buttons[] = {
      bCut_FullRect, bCut_GoTo, bCut_PutTo,                                // "Parameter"
      lSelAll, lUnSelAll, lGroupIn, lGroupOut,                             // "List"
      imfOpenFile, imfRefresh, imfOsX, imfOsY,                             // "Import": layer set,
      excOpen, excRefresh, ExcOsX, ExcOsY,                                 // Excellon,
      clpOpen, clpRefresh, clpOsX, clpOsY,                                 // one Gerber file,
      dxfOpen, dxfRefresh, dxfOsX, dxfOsY,                                 // DXF,
      imgOsX, imgOsY, ImgMetod1, ImgMetod2, imgMetod3,                     // picture
  };
  for (QAbstractButton *b : buttons)
    connect(b, &QAbstractButton::clicked, this, [this] { GiveBoardTheKeys(); });
}

void TForm1::WireCanvasEdit() {
  qApp->installEventFilter(new TKeyWatcher(this));
  qApp->installEventFilter(new TStrayListCloser(this));
  ScrollBox->installEventFilter(new TWheelWatcher(this));
}
