// The main window started as the program starts, talking over a real
// pseudo-terminal to the GRBL-like peer. Handlers that stream run inside the
// test's call (they pump events while they wait); actions during a stream
// are scheduled with During().
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "app/busy.h"
#include "app/operation_list.h"
#include "app/statusbar.h"
#include "machine/joblist.h"
#include "machine/qserial.h"
#include "model/zk3atom.h"
#include "tests/app/window_fixture.h"
#include "tests/machine/machine_fixture.h"
#include "tests/support/grblpeer.h"

using Lines = std::vector<std::string>;

class MachineTest : public testing::Test {
protected:
  void SetUp() override {
    // Like most controllers, the peer restarts when the port opens: what
    // comes before its greeting is lost. (A controller that does not
    // restart is the other configuration: peer.setGreetOnOpen(false).)
    peer.setGreetOnOpen(true, RestartMs, true);
    f = &win.start();
    f->comPort->setEditText(QString::fromStdString(peer.device()));
    f->mProbeMsg->setChecked(false);
    f->mAutoBreakLine->setChecked(false);
    hangGuard.Start(f);
  }
  void TearDown() override {
    hangGuard.Stop();
    if (sIsConnected())
      f->comConnectClick(nullptr);
    BusyTask = MachineTask::None;
  }

  // Runs `action` once, from the event loop, as soon as `when` holds while
  // `start` runs (a stream pumps events while it waits for replies).
  void During(const std::function<bool()> &when, const std::function<void()> &action,
              const std::function<void()> &start) {
    QTimer t;
    bool done = false;
    t.setInterval(2);
    QObject::connect(&t, &QTimer::timeout, [&] {
      if (!done && when()) {
        done = true;
        action();
      }
    });
    t.start();
    start();
    t.stop();
  }

  // Runs each action once, in order, as soon as its condition holds while
  // `start` runs.
  void DuringEach(const std::vector<std::pair<std::function<bool()>, std::function<void()>>> &steps,
                  const std::function<void()> &start) {
    QTimer t;
    size_t next = 0;
    t.setInterval(2);
    QObject::connect(&t, &QTimer::timeout, [&] {
      if (next < steps.size() && steps[next].first()) {
        next++;
        steps[next - 1].second();
      }
    });
    t.start();
    start();
    t.stop();
  }

  // Clicks `button` if the program still waits `ms` after it was set, and
  // every `ms` after that: a test whose program needed it has failed (see
  // `fired`), and ends instead of hanging.
  struct Watchdog {
    Watchdog(QAbstractButton *button, int ms) {
      QObject::connect(&timer, &QTimer::timeout, [this, button] {
        fired = true;
        button->click();
      });
      timer.start(ms);
    }
    QTimer timer;
    bool fired = false;
  };

  // Every text status panel 0 was given while it watched, in order.
  struct PanelLog {
    explicit PanelLog(TForm1 *form) {
      link = QObject::connect(form->StatusBar, &TStatusBar::panelChanged, [this](int index, const QString &text) {
        if (index == 0)
          seen.push_back(text.toStdString());
      });
    }
    ~PanelLog() { QObject::disconnect(link); }
    bool Saw(const std::string &part) const {
      for (const std::string &s : seen)
        if (s.find(part) != std::string::npos)
          return true;
      return false;
    }
    QMetaObject::Connection link;
    std::vector<std::string> seen;
  };

  static bool WaitFor(const std::function<bool()> &cond, int ms = 3000) { return PumpUntil(cond, ms); }

  // The lines the peer received from the n-th on.
  Lines Received(size_t from = 0) const {
    Lines all = peer.lines();
    return Lines(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
  }

  static std::vector<bool> Ticks(TJobList *l) {
    std::vector<bool> out;
    for (int i = 0; i < l->Count(); i++)
      out.push_back(l->Ticked(i));
    return out;
  }
  static Lines Texts(TJobList *l) {
    Lines out;
    for (int i = 0; i < l->Count(); i++)
      out.push_back(l->Rows()->Text(i));
    return out;
  }
  static std::vector<bool> Ticks(QListWidget *l) {
    std::vector<bool> out;
    for (int i = 0; i < l->count(); i++)
      out.push_back(l->item(i)->checkState() == Qt::Checked);
    return out;
  }
  static Lines Texts(QListWidget *l) {
    Lines out;
    for (int i = 0; i < l->count(); i++)
      out.push_back(l->item(i)->text().toStdString());
    return out;
  }
  std::string Panel0() const { return f->panelText(0).toStdString(); }
  // The real-time commands the peer received, without the status queries
  // ("?") every run asks before its first line.
  std::string Commands() const {
    std::string out;
    for (const char c : peer.realtime())
      if (c != '?')
        out += c;
    return out;
  }

  // A board of `n` copper traces: a job of several motion lines each, so
  // that the peer's planner fills.
  void Traces(int n) {
    aAllDelete();
    for (int i = 0; i < n; i++)
      aAppend(tWay, tCopper, 100, 100 + 50 * i, 2000, 100 + 50 * i, 0, 0, "");
    f->comCreateList();
  }
  // A job of `n` traces between a header that sets the feed and a trailer.
  void SimpleJob(int n) {
    f->mPrecode->setPlainText("G21\nG90\nF300");
    f->mPostcode->setPlainText("G00 Z5");
    Traces(n);
  }
  // Every atom of the board marked done.
  bool AllDone() const {
    for (pAtom a = aBase; a; a = a->Next)
      if (!a->Select)
        return false;
    return true;
  }
  QAction *MenuItem(const char *name) const {
    for (QObject *o : f->Components)
      if (o->objectName() == name)
        return qobject_cast<QAction *>(o);
    return nullptr;
  }

  static constexpr int RestartMs = 150; // from the open to the greeting (a real board: 1-2 s)
  GrblPeer peer;
  WindowFixture win;
  TForm1 *f = nullptr;
  TRunHangGuard hangGuard;
};
