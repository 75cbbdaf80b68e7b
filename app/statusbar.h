// The four-panel status bar of the main window.
#pragma once

#include <QString>
#include <QWidget>

class TStatusBar : public QWidget {
  Q_OBJECT
public:
  static constexpr int PanelCount = 4;
  explicit TStatusBar(QWidget *parent = nullptr);

  QString panel(int index) const { return texts_[index]; }
  void setPanel(int index, const QString &text);
  // Width of a panel in design pixels; the last one takes what is left.
  static int panelWidth(int index);

signals:
  // Every text a panel is given, also one that stays for a moment only.
  void panelChanged(int index, const QString &text);

protected:
  void paintEvent(QPaintEvent *event) override;
  QSize sizeHint() const override;

private:
  QRect panelRect(int index) const;
  QString texts_[PanelCount];
};
