/*
 * The view creates and owns its model of row texts and tick marks as a child. Every row accessor
 * checks the row against Count first, so an out-of-range row reads as unticked and changes
 * nothing.
 */
#include "machine/joblist.h"

#include "app/operation_list.h"

TJobList::TJobList(QWidget *parent) : QListView(parent), rows_(new TOperationListModel(this)) {
  setModel(rows_);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

int TJobList::Count() const { return rows_->Count(); }

void TJobList::Reset(std::vector<std::string> &&texts, std::vector<char> &&checks) {
  rows_->Reset(std::move(texts), std::move(checks));
}

bool TJobList::Ticked(int row) const { return row >= 0 && row < Count() && rows_->Checked(row); }

void TJobList::SetTicked(int row, bool on) {
  // An out-of-range row or an unchanged mark returns before any repaint.
  if (row < 0 || row >= Count() || rows_->Checked(row) == on)
    return;
  rows_->SetCheckedQuietly(row, on);
  update(rows_->index(row));
}

int TJobList::CurrentRow() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.row() : -1;
}

void TJobList::SetCurrentRow(int row) {
  // An out-of-range row clears the current row (invalid index) rather than keeping the old one.
  setCurrentIndex(row >= 0 && row < Count() ? rows_->index(row) : QModelIndex());
}
