// A main window started as the program starts it, with the GRBL-like peer
// on a pseudo-terminal typed into the port box.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/busy.h"
#include "machine/qserial.h"
#include "tests/app/window_fixture.h"
#include "tests/support/grblpeer.h"

// Handles window events until `done` holds or `ms` pass; true when it held.
template <class Pred> bool PumpUntil(Pred done, int ms = 3000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms)
      return false;
    PumpEvents(5);
  }
  return true;
}

class MachineLink : public testing::Test {
protected:
  void SetUp() override { start(); }
  void TearDown() override { sPortCandidates = sDefaultPortCandidates(); }
  TForm1 &start() {
    f_ = &window_.start();
    f_->comPort->setEditText(QString::fromStdString(peer_.device()));
    return *f_;
  }
  void connectPort() {
    f_->comConnect->click();
    ASSERT_TRUE(sIsConnected());
  }
  QStringList console() const {
    const QString text = f_->comStatus->toPlainText();
    return text.isEmpty() ? QStringList() : text.split('\n');
  }
  QString lastConsoleLine() const { return console().value(console().size() - 1); }
  QString panel(int i) const { return f_->panelText(i); }
  // Waits until the reply list holds `n` lines.
  bool replies(size_t n, int ms = 3000) {
    return PumpUntil([&] { return sReadList && sReadList->size() >= n; }, ms);
  }
  QAction *menuItem(const char *name) const {
    for (QObject *o : f_->Components)
      if (o->objectName() == name)
        return qobject_cast<QAction *>(o);
    return nullptr;
  }
  static QString U(const char *utf8) { return QString::fromUtf8(utf8); }

  GrblPeer peer_;
  WindowFixture window_;
  TForm1 *f_ = nullptr;
};
