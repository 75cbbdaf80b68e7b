// The job list `gsAtomList`: one row per atom of the board, in list order,
// with the atom's row text; a ticked row is done or skipped, the current row
// is the atom being milled. A view over a model of texts and marks, so that
// marking one atom costs the same on any board.
#pragma once

#include <QListView>
#include <string>
#include <vector>

class TOperationListModel;

class TJobList : public QListView {
  Q_OBJECT
public:
  explicit TJobList(QWidget *parent = nullptr);
  TOperationListModel *Rows() const { return rows_; }
  int Count() const;
  void Reset(std::vector<std::string> &&texts, std::vector<char> &&checks);
  bool Ticked(int row) const;
  // Sets a mark and repaints only its row.
  void SetTicked(int row, bool on);
  int CurrentRow() const;
  void SetCurrentRow(int row);

private:
  TOperationListModel *rows_;
};
