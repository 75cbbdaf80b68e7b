// Answering the modal dialogs a handler opens: the answer is scheduled
// before the handler runs and given as soon as the dialog is up.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// Answers scheduled with OnNextModal that still wait for their dialog.
inline int PendingModalAnswers = 0;

// Runs `act` on the next modal dialog (polling every 10 ms). A dialog that
// does not come within 5 s is not waited for, so a stray answer never
// reaches a later test.
inline void OnNextModal(std::function<void(QWidget *)> act) {
  auto *timer = new QTimer;
  timer->setInterval(10);
  auto ticks = std::make_shared<int>(0);
  PendingModalAnswers++;
  QObject::connect(timer, &QTimer::timeout, [timer, act, ticks] {
    QWidget *w = QApplication::activeModalWidget();
    if (w || ++*ticks > 500) {
      timer->stop();
      timer->deleteLater();
      PendingModalAnswers--;
    }
    if (w)
      act(w);
  });
  timer->start();
}

// Watches every test for a dialog that blocks its caller (shown
// application-modal, as exec() shows it) with no answer scheduled: such a
// dialog would hang the test until ctest's time-out. It fails the test at
// once and rejects the dialog, so the test runs on to its end. A dialog up
// for a whole tick of 50 ms counts as unanswered (answers given by a
// zero-time timer or by OnNextModal come sooner); a window-modal box shown
// alongside the caller blocks nothing and is left alone.
class TModalWatchdog {
public:
  void Start() {
    if (!timer_) {
      timer_ = new QTimer;
      timer_->setInterval(50);
      QObject::connect(timer_, &QTimer::timeout, [this] { Tick(); });
    }
    seen_ = nullptr;
    timer_->start();
  }
  void Stop() {
    if (timer_)
      timer_->stop();
  }

private:
  void Tick() {
    QWidget *w = QApplication::activeModalWidget();
    if (!w || w->windowModality() != Qt::ApplicationModal || PendingModalAnswers > 0) {
      seen_ = nullptr;
      return;
    }
    if (w != seen_) {
      seen_ = w;
      return;
    }
    seen_ = nullptr;
    QString text = w->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(w))
      text += ": " + box->text();
    ADD_FAILURE() << "A modal dialog nobody answers: " << w->metaObject()->className() << " \""
                  << text.toStdString() << "\"";
    if (auto *d = qobject_cast<QDialog *>(w))
      d->reject();
    else
      w->close();
  }

  QTimer *timer_ = nullptr;
  QWidget *seen_ = nullptr;
};

// The next file dialog chooses `path` (or is cancelled when it is empty);
// `seen` gets the dialog's selected filter when asked for.
// `seenName` the name the dialog proposed.
inline void AnswerFileDialog(const std::string &path, QString *seenFilter = nullptr,
                             QString *seenName = nullptr) {
  OnNextModal([path, seenFilter, seenName](QWidget *w) {
    auto *d = qobject_cast<QFileDialog *>(w);
    if (!d) {
      w->close();
      return;
    }
    if (seenFilter)
      *seenFilter = d->selectedNameFilter();
    auto *edit = d->findChild<QLineEdit *>("fileNameEdit");
    if (seenName && edit)
      *seenName = edit->text();
    if (path.empty()) {
      d->reject();
      return;
    }
    // As a user does: the name typed into the name field, then accepted.
    if (edit)
      edit->setText(QString::fromStdString(path));
    QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
  });
}

// The next message box is closed; its text goes to `text`.
inline void CloseMessageBox(std::shared_ptr<QString> text) {
  OnNextModal([text](QWidget *w) {
    if (auto *box = qobject_cast<QMessageBox *>(w))
      *text = box->text();
    w->close();
  });
}
