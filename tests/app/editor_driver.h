// A shown main window driven as a user drives it: mouse events on the board
// picture at board coordinates, keys through the window's focus, and short
// ways to build and read the board.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/canvas.h"
#include "app/mineform.h"
#include "model/zk3atom.h"
#include "render/zk3graphics.h"
#include "tests/app/window_fixture.h"

class EditorWindow {
public:
  EditorWindow() : f(w_.start()) {
    f.resize(1100, 760);
    f.show();
    (void)QTest::qWaitForWindowExposed(&f);
    Activate();
    // The pointer starts off the board: a move to where an earlier window's
    // last event was is a real move then.
    QTest::mouseMove(&f, QPoint(1, 1));
    aAllDelete();
    aHistoryClear();
    f.gReconstruct();
  }

  // Focus moves as a user's clicks move it only in the active window (a
  // closed dialog does not give the activation back offscreen).
  void Activate() {
    QApplication::setActiveWindow(&f);
    f.activateWindow();
    if (!QTest::qWaitForWindowActive(&f))
      ADD_FAILURE() << "the main window did not become active";
  }

  // Pixel of a board point at the current zoom. The test helpers take the
  // pixel (0, 0) for "the widget's centre", so the tests avoid the origin.
  static QPoint Px(int32_t x, int32_t y) { return {iNumToPix(x), iNumToPix(y)}; }

  // A move of the pointer. A real window system delivers it a little later,
  // and not at all when it finds the pointer there already: the board gets
  // the move itself when it has not seen it within half a second.
  void Move(int32_t x, int32_t y) {
    const QPoint p = Px(x, y);
    QTest::mouseMove(f.PaintBox, p);
    if (QTest::qWaitFor([p] { return mrX == p.x() && mrY == p.y(); }, 500))
      return;
    QMouseEvent move(QEvent::MouseMove, p, f.PaintBox->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(f.PaintBox, &move);
  }
  void Press(int32_t x, int32_t y, Qt::KeyboardModifiers m = Qt::NoModifier,
             Qt::MouseButton b = Qt::LeftButton) {
    QTest::mousePress(f.PaintBox, b, m, Px(x, y));
  }
  void Release(int32_t x, int32_t y, Qt::KeyboardModifiers m = Qt::NoModifier,
               Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseRelease(f.PaintBox, b, m, Px(x, y));
  }
  // A move to the point, then a press and a release there.
  void Click(int32_t x, int32_t y, Qt::KeyboardModifiers m = Qt::NoModifier,
             Qt::MouseButton b = Qt::LeftButton) {
    Move(x, y);
    Press(x, y, m, b);
    Release(x, y, m, b);
  }
  void Drag(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Qt::KeyboardModifiers m = Qt::NoModifier) {
    Move(x1, y1);
    Press(x1, y1, m);
    QTest::mouseMove(f.PaintBox, Px((x1 + x2) / 2, (y1 + y2) / 2));
    QTest::mouseMove(f.PaintBox, Px(x2, y2));
    Release(x2, y2, m);
  }

  // Brings the pages that hold `w` to the front.
  static void ShowPages(QWidget *w) {
    for (QWidget *c = w; c && c->parentWidget(); c = c->parentWidget())
      if (qobject_cast<QStackedWidget *>(c->parentWidget()))
        if (auto *tabs = qobject_cast<QTabWidget *>(c->parentWidget()->parentWidget()))
          tabs->setCurrentWidget(c);
  }
  // Shows `w` and clicks into it (near its left edge, where a field has its
  // text), as a user does.
  static void ClickInto(QWidget *w) {
    ShowPages(w);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(8, w->height() / 2));
  }

  // A click on the page tab with this caption.
  static void ClickTab(QTabWidget *tabs, const QString &caption) {
    QTabBar *bar = tabs->tabBar();
    for (int i = 0; i < bar->count(); i++)
      if (bar->tabText(i) == caption) {
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
        return;
      }
    ADD_FAILURE() << "no page tab " << caption.toStdString();
  }
  // A click on the menu bar's `menu`, then on its item `item`.
  void ChooseMenu(const QString &menu, const QString &item) {
    QMenuBar *bar = f.menuBar();
    for (QAction *top : bar->actions()) {
      if (top->text() != menu || !top->menu())
        continue;
      QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(top).center());
      QMenu *popup = top->menu();
      if (!QTest::qWaitForWindowExposed(popup)) {
        ADD_FAILURE() << "the menu " << menu.toStdString() << " did not open";
        return;
      }
      for (QAction *a : popup->actions())
        if (a->text() == item) {
          QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(a).center());
          return;
        }
      popup->close();
      break;
    }
    ADD_FAILURE() << "no menu item " << menu.toStdString() << " > " << item.toStdString();
  }

  // Keys go where the user's keys go: to an open popup (it holds the
  // keyboard), else the focused control of the active window (a dialog's
  // while one is up), else the window.
  QWidget *KeyTarget() {
    if (QWidget *popup = QApplication::activePopupWidget())
      return popup;
    QWidget *w = QApplication::focusWidget();
    return w ? w : static_cast<QWidget *>(&f);
  }
  void Key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(KeyTarget(), k, m); }
  void Type(const QString &text) {
    for (QChar c : text)
      QTest::keyClicks(KeyTarget(), QString(c));
  }

  static std::vector<pAtom> Atoms() {
    std::vector<pAtom> v;
    for (pAtom a = aBase; a; a = a->Next)
      v.push_back(a);
    return v;
  }

  TForm1 &form() { return f; }

private:
  WindowFixture w_;

public:
  TForm1 &f;
};
