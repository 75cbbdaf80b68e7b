// Answering the modal dialogs a handler opens: the answer is scheduled
// before the handler runs and given as soon as the dialog is up.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

// Runs `act` on the next modal dialog (polling every 10 ms).
inline void OnNextModal(std::function<void(QWidget *)> act) {
  auto *timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (QWidget *w = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      act(w);
    }
  });
  timer->start();
}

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
