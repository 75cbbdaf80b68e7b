// The test entry's watch for modal dialogs: one that nobody answers fails
// the test at once (and is rejected, so the test goes on); one that a test
// answers passes unnoticed.
#include <QFileDialog>
#include <QMessageBox>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/support/modal.h"

namespace {

TEST(ModalDialogs, AnUnansweredDialogFailsTheTestAtOnce) {
  EXPECT_NONFATAL_FAILURE(QMessageBox::warning(nullptr, "Tarnfel2", "Nobody answers"),
                          "A modal dialog nobody answers: QMessageBox \"Tarnfel2: Nobody answers\"");
  EXPECT_NONFATAL_FAILURE(QFileDialog(nullptr, "Open").exec(), "QFileDialog");
}

TEST(ModalDialogs, AnAnsweredDialogPasses) {
  auto text = std::make_shared<QString>();
  CloseMessageBox(text);
  QMessageBox::warning(nullptr, "Tarnfel2", "Answered");
  EXPECT_EQ(*text, "Answered");
  AnswerFileDialog("");
  QFileDialog dialog(nullptr, "Open");
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

} // namespace
