// The canvas of the main window: a paint box inside the scroll box that
// shows the board bitmap.
#pragma once

#include <QWidget>

class TPaintBox : public QWidget {
  Q_OBJECT
public:
  explicit TPaintBox(QWidget *parent = nullptr);
  // Number of paint requests that drew (for tests and benchmarks).
  int drawCount() const { return drawCount_; }
  // Takes one step toward the board bitmap's size (first the width, then
  // the height, as the original canvas does); false while it still had to.
  bool followBitmapSize();

protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  int drawCount_ = 0;
};
