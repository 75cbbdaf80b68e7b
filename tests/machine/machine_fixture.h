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
#include "app/mineform.h"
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

// Machine work that goes on far longer than any test's does is the program
// waiting for ever. The guard fails the test, then presses Stop and the
// continue button twice every quarter second and at last closes every wait
// (as the closing window does), so that the test ends in seconds instead of
// hanging the suite.
class TRunHangGuard {
public:
  static constexpr int LimitMs = 15000;
  TRunHangGuard() { QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); }); }
  void Start(TForm1 *Form) {
    form_ = Form;
    busy_.invalidate();
    timer_.start(250);
  }
  void Stop() {
    timer_.stop();
    Release();
  }

private:
  void Release() {
    if (closing_)
      WindowClosing = false;
    closing_ = false;
  }
  void Tick() {
    if (!MachineWorks()) {
      busy_.invalidate();
      Release();
      return;
    }
    if (!busy_.isValid())
      busy_.start();
    if (busy_.elapsed() < LimitMs)
      return;
    if (!fired_)
      ADD_FAILURE() << "machine work went on for over " << LimitMs / 1000
                    << " s, the program waits for ever: " << form_->panelText(0).toStdString();
    fired_ = true;
    form_->gsStop->click();
    form_->comOK->click();
    form_->comOK->click();
    if (busy_.elapsed() >= LimitMs + 3000)
      closing_ = WindowClosing = true;
  }
  TForm1 *form_ = nullptr;
  QTimer timer_;
  QElapsedTimer busy_;
  bool fired_ = false, closing_ = false;
};

class MachineLink : public testing::Test {
protected:
  void SetUp() override {
    start();
    hangGuard_.Start(f_);
  }
  void TearDown() override {
    hangGuard_.Stop();
    sPortCandidates = sDefaultPortCandidates();
  }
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
  TRunHangGuard hangGuard_;
};
