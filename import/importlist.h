// What the Excellon and DXF sheets share: their check lists, held as models
// over the data (a drill file has thousands of positions, a DXF drawing
// thousands of polylines), and reading the file.
#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>


class QListView;
class TForm1;

// A check list: one text and one check mark per item.
class TCheckListModel : public QAbstractListModel {
  Q_OBJECT
public:
  using QAbstractListModel::QAbstractListModel;
  // Replaces the items; every item starts checked.
  void setItems(std::vector<std::string> texts);
  // Check mark of item `row`; false beyond the last item.
  bool isChecked(int64_t row) const;
  std::vector<bool> checks() const { return checked_; }
  const std::string &text(int row) const { return texts_[static_cast<size_t>(row)]; }

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role) override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
  std::vector<std::string> texts_;
  std::vector<bool> checked_;
};

// Gives `view` a check list model and returns it. A change of the selected
// item runs `selectionChange`, a click on an item `click`.
TCheckListModel *AttachCheckList(QListView *view, std::function<void()> selectionChange,
                                 std::function<void()> click);

// A sheet's open dialog for existing files, under its design name.
class QFileDialog *MakeOpenDialog(TForm1 &f, const char *name, const QStringList &filters);

// Text of the view's current item, or empty when none is selected.
std::string CurrentItemText(QListView *view);

// Reads an import file's lines; a read error is shown in a message box, a
// line longer than imMaxLineLength on the status bar, and `lines` stay as
// they were.
bool ReadImportFile(const std::string &FileName, std::vector<std::string> &lines);

// The file a sheet's open dialog holds (chosen by the user or put there by
// the layer set); empty when none.
std::string DialogFileName(class QFileDialog *dialog);

// Puts the file the Excellon open reads when the layer set calls it into
// OpenExc.
void excSetFileName(TForm1 &f, const std::string &FileName);

// Each sheet's wiring (called by TForm1::WireImportSheets).
void WireExcellonSheet(TForm1 &f);
void WireDxfSheet(TForm1 &f);
