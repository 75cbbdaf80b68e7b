// The main window started as the program starts, talking over a real
// pseudo-terminal to the GRBL-like peer. Handlers that stream run inside the
// test's call (they pump events while they wait); actions during a stream
// are scheduled with During().
#pragma once

#include <gtest/gtest.h>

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
    f = &win.start();
    f->comPort->setEditText(QString::fromStdString(peer.device()));
    f->mProbeMsg->setChecked(false);
    f->mAutoBreakLine->setChecked(false);
  }
  void TearDown() override {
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

  GrblPeer peer;
  WindowFixture win;
  TForm1 *f = nullptr;
};
