// A shown main window driven as a user drives it: mouse events on the board
// picture at board coordinates, keys through the window's focus, and short
// ways to build and read the board.
#pragma once

#include <QApplication>
#include <QTest>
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
    if (QWidget *focus = QApplication::focusWidget())
      focus->clearFocus();
    aAllDelete();
    aHistoryClear();
    f.gReconstruct();
  }

  // Pixel of a board point at the current zoom. The test helpers take the
  // pixel (0, 0) for "the widget's centre", so the tests avoid the origin.
  static QPoint Px(int32_t x, int32_t y) { return {iNumToPix(x), iNumToPix(y)}; }

  void Move(int32_t x, int32_t y) { QTest::mouseMove(f.PaintBox, Px(x, y)); }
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

  // Keys go where the user's keys go: to the focused control, else the window.
  QWidget *KeyTarget() {
    QWidget *w = QApplication::focusWidget();
    return w && w->window() == &f ? w : static_cast<QWidget *>(&f);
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
