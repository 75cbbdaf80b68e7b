// The program's start as the program entry makes it: the user's data
// folder becomes the program's own folder (made at the first start, kept
// across starts), and Qt's own dialogs speak Slovak.
#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTranslator>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

#include "app/mineform.h"
#include "app/program.h"
#include "model/zk3atom.h"
#include "tests/support/modal.h"
#include "tests/support/tempdir.h"

namespace fs = std::filesystem;

namespace {

// The user's data folders lie in a folder of the test's own; the current
// folder, the environment and Qt's translations are restored afterwards.
class ProgramStart : public testing::Test {
protected:
  void SetUp() override {
    cwd_ = fs::current_path();
    if (const char *old = std::getenv("XDG_DATA_HOME"))
      oldData_ = old;
    setenv("XDG_DATA_HOME", home_.file("data").c_str(), 1);
  }
  void TearDown() override {
    forms_.Release();
    fs::current_path(cwd_);
    if (oldData_)
      setenv("XDG_DATA_HOME", oldData_->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    for (QTranslator *t : QCoreApplication::instance()->findChildren<QTranslator *>()) {
      QCoreApplication::removeTranslator(t);
      delete t;
    }
  }
  TForm1 &start() {
    forms_ = StartProgram({"tarnfel2"});
    return *forms_.Main;
  }
  fs::path folder() const { return home_.path() / "data" / "Tarnfel2"; }

  TempDir home_;
  fs::path cwd_;
  std::optional<std::string> oldData_;
  TForms forms_;
};

// A first start makes the folder and works in it; what the user leaves
// there (settings, autosaved board, library) is back at the next start.
TEST_F(ProgramStart, TheUsersDataFolderIsTheProgramsFolder) {
  ASSERT_FALSE(fs::exists(folder()));
  TForm1 &f = start();
  ASSERT_TRUE(fs::is_directory(folder()));
  EXPECT_EQ(fs::current_path(), fs::canonical(folder()));
  aAppend(tHole, tCut, 1000, 1000, 0, 0, 100, 0, "");
  f.sDrill->setValue(0.8);
  f.tCompName->setText("R1");
  f.mSaveToComponent->trigger();
  forms_.Release();
  for (const char *name : {"MyWork.tnf", "Tarnfel2.cfg", "TarnLib/R1.tnf"})
    EXPECT_TRUE(fs::is_regular_file(folder() / name)) << name;

  fs::current_path(cwd_);
  TForm1 &again = start();
  ASSERT_NE(aBase, nullptr);
  EXPECT_EQ(aBase->X, 1000);
  EXPECT_DOUBLE_EQ(again.sDrill->value(), 0.8);
  EXPECT_EQ(again.ComponentList->count(), 1);
}

// Qt's translation comes from Debian's qt6-translations-l10n, which the
// set-up script installs; without it the test says so instead of passing.
TEST_F(ProgramStart, QtsOwnDialogsSpeakSlovak) {
  const QString qm = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_sk.qm";
  ASSERT_TRUE(QFileInfo::exists(qm)) << qm.toStdString()
                                     << " is missing: scripts/install-deps.sh installs qt6-translations-l10n";
  TForm1 &f = start();
  QDialogButtonBox box(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("Zrušiť"));
  EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), QString::fromUtf8("Uložiť"));
  // The window's own save dialog, as the user sees it.
  QString title, cancel;
  OnNextModal([&](QWidget *w) {
    title = w->windowTitle();
    if (auto *buttons = w->findChild<QDialogButtonBox *>())
      cancel = buttons->button(QDialogButtonBox::Cancel)->text();
    static_cast<QDialog *>(w)->reject();
  });
  f.mSaveFile->trigger();
  EXPECT_EQ(title, QString::fromUtf8("Uložiť ako"));
  EXPECT_EQ(cancel, QString::fromUtf8("Zrušiť"));
}

} // namespace
