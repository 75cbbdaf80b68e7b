// The one test entry: GUI tests run offscreen, also during test discovery,
// which starts the binary without the test environment.
#include <cstdlib>

#include <gtest/gtest.h>

#ifdef TF_TEST_WITH_QAPP
#include <QApplication>
#include <QLocale>
#endif

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testing::InitGoogleTest(&argc, argv);
#ifdef TF_TEST_WITH_QAPP
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale::c());
#endif
  return RUN_ALL_TESTS();
}
