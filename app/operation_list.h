// The operation list: a model over the board list (one row per atom, in list
// order, with the atom's row text and a check mark) and its view.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <string>
#include <vector>

#include "model/zk3atom.h"

// Row text of an atom in the operation list and the job list.
std::string ComponentName(pAtom Atom);

// Rows as of the last rebuild: texts and check marks. The model holds no
// atom pointers, so a board changed since the rebuild is never read through
// it; the handlers pair row i with the i-th atom.
class TOperationListModel : public QAbstractListModel {
  Q_OBJECT
public:
  using QAbstractListModel::QAbstractListModel;
  int rowCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role) override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;

  void Reset(std::vector<std::string> &&texts, std::vector<char> &&checks);
  int Count() const { return static_cast<int>(texts_.size()); }
  bool Checked(int row) const { return checks_[static_cast<size_t>(row)] != 0; }
  // Sets check marks from code (no toggle signal); rows beyond `checks`
  // keep theirs.
  void SetChecked(int row, bool checked);
  void SetChecks(const std::vector<char> &checks);
  // Sets one mark without telling the views: a list view told of a changed
  // row lays every row out again. The caller repaints the row.
  void SetCheckedQuietly(int row, bool checked) { checks_[static_cast<size_t>(row)] = checked; }
  const std::string &Text(int row) const { return texts_[static_cast<size_t>(row)]; }
  // True once after the user toggled a check mark.
  bool TakeToggled();

signals:
  void CheckToggled();

private:
  std::vector<std::string> texts_;
  std::vector<char> checks_;
  bool toggled_ = false;
};

// The list control `List`: a check list with single selection whose mouse
// handlers toggle the rows swept with the button held.
class TOperationList : public QListView {
  Q_OBJECT
public:
  explicit TOperationList(QWidget *parent = nullptr);
  TOperationListModel *Rows() const { return rows_; }
  // The highlighted row, -1 when none.
  int CurrentRow() const;
  void SetCurrentRow(int row);

protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  TOperationListModel *rows_;
};
