// The one test entry: GUI tests run offscreen, also during test discovery,
// which starts the binary without the test environment, unless
// QT_QPA_PLATFORM names another platform (xcb under xvfb-run tries them with
// a real X server); a modal dialog nobody answers fails its test at once
// instead of hanging it.
#include <cstdlib>

#include <gtest/gtest.h>

#ifdef TF_TEST_WITH_QAPP
#include <QApplication>
#include <QLocale>

#include "tests/support/modal.h"

namespace {

class TModalListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo &) override { watchdog_.Start(); }
  void OnTestEnd(const testing::TestInfo &) override { watchdog_.Stop(); }
  TModalWatchdog watchdog_;
};

} // namespace
#endif

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing::InitGoogleTest(&argc, argv);
#ifdef TF_TEST_WITH_QAPP
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale::c());
  testing::UnitTest::GetInstance()->listeners().Append(new TModalListener);
#endif
  return RUN_ALL_TESTS();
}
