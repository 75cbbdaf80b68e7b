// The check lists of the import sheets and the sheets' number conversion.
#include "import/importlist.h"

#include <QFileDialog>
#include <QListView>
#include <QMessageBox>

#include "app/mineform.h"
#include "files/textfile.h"
#include "import/import_units.h"

void TCheckListModel::setItems(std::vector<std::string> texts) {
  beginResetModel();
  // The texts are moved in, and every new item starts checked. The reset tells attached views to
  // forget their old rows.
  texts_ = std::move(texts);
  checked_.assign(texts_.size(), true);
  endResetModel();
}

bool TCheckListModel::isChecked(int64_t row) const {
  // A row outside the list reads as unchecked, so callers need no range check of their own.
  return row >= 0 && row < static_cast<int64_t>(checked_.size()) && checked_[static_cast<size_t>(row)];
}

int TCheckListModel::rowCount(const QModelIndex &parent) const {
  // The list is flat: any valid parent has no children.
  return parent.isValid() ? 0 : static_cast<int>(texts_.size());
}

QVariant TCheckListModel::data(const QModelIndex &index, int role) const {
  // Rows past the end give an empty value, and so does any role other than display and check
  // state.
  if (!index.isValid() || index.row() >= rowCount())
    return {};
  const size_t row = static_cast<size_t>(index.row());
  if (role == Qt::DisplayRole)
    return QString::fromStdString(texts_[row]);
  if (role == Qt::CheckStateRole)
    return checked_[row] ? Qt::Checked : Qt::Unchecked;
  return {};
}

bool TCheckListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (!index.isValid() || index.row() >= rowCount() || role != Qt::CheckStateRole)
    return false;
  // Any value other than Qt::Checked unchecks. The signal names only the check-state role, so
  // views redraw just the box.
  checked_[static_cast<size_t>(index.row())] = value.toInt() == Qt::Checked;
  emit dataChanged(index, index, {Qt::CheckStateRole});
  return true;
}

Qt::ItemFlags TCheckListModel::flags(const QModelIndex &index) const {
  if (!index.isValid())
    return Qt::NoItemFlags;
  // Editing is not among the flags, so the user can tick an item but cannot change its text.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

TCheckListModel *AttachCheckList(QListView *view, std::function<void()> selectionChange,
                                 std::function<void()> click) {
  // The model is owned by the view and is freed with it.
  auto *model = new TCheckListModel(view);
  view->setModel(model);
  view->setUniformItemSizes(true);
  // The selection model exists only after setModel, so this connection must follow it. An invalid
  // current index, as after a reset, does not call selectionChange.
  QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, view,
                   [selectionChange](const QModelIndex &current) {
                     if (current.isValid())
                       selectionChange();
                   });
  // Unlike currentChanged, this fires on every click, even a second click on the current item.
  QObject::connect(view, &QListView::clicked, view, [click] { click(); });
  return model;
}

QFileDialog *MakeOpenDialog(TForm1 &f, const char *name, const QStringList &filters) {
  auto *d = new QFileDialog(&f);
  d->setObjectName(name);
  d->setFileMode(QFileDialog::ExistingFile);
  d->setNameFilters(filters);
  return d;
}

std::string CurrentItemText(QListView *view) {
  const QModelIndex i = view->currentIndex();
  // An empty string is returned when no item is current.
  return i.isValid() ? i.data().toString().toStdString() : std::string();
}

bool ReadImportFile(const std::string &FileName, std::vector<std::string> &lines) {
  std::string error;
  std::vector<std::string> read;
  int64_t longLine = 0;
  // The lines are read into a local vector and moved out only on success, so `lines` keeps its old
  // content when the read fails. A line that is too long is reported in the status; any other
  // failure is shown in a warning box.
  if (!ReadTextLines(FileName, read, &error, imMaxLineLength, &longLine)) {
    if (longLine > 0)
      Disp(imLongLineText(longLine));
    else
      QMessageBox::warning(Form1, "Tarnfel2", QString::fromStdString(error));
    return false;
  }
  lines = std::move(read);
  return true;
}

std::string DialogFileName(QFileDialog *dialog) {
  const QStringList files = dialog->selectedFiles();
  // An empty string is returned when no file was selected.
  return files.isEmpty() ? std::string() : files.first().toStdString();
}
