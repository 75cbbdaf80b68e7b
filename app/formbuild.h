// Building the main window's controls: each helper creates one control with
// its design name, caption, default and limits, places it on the current row
// of a page and registers it in the window's component order.
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QWidget>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class TForm1;

// Spin edits without limits still need a range in Qt.
constexpr double NoLimit = 1.0e6;

// The extended combo box: a combo box with a picture per item. It is a kind
// of its own (not a plain combo box), so it wraps its inner box.
class TComboBoxEx : public QWidget {
  Q_OBJECT
public:
  explicit TComboBoxEx(QWidget *parent = nullptr);
  QComboBox *box() const { return box_; }

private:
  QComboBox *box_;
};

// An image control: shows its picture stretched to the control.
class TImage : public QWidget {
  Q_OBJECT
public:
  explicit TImage(QWidget *parent = nullptr);
  void setPicture(const QImage &picture);
  const QImage &picture() const { return picture_; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QImage picture_;
};

// Lays controls out in rows on one page (or sheet) and registers them.
class FormBuilder {
public:
  // Builds into `host`, which gets a vertical layout.
  FormBuilder(TForm1 &form, QWidget *host);

  TForm1 &form() { return form_; }
  QWidget *host() const { return host_; }

  // A new row; controls added next go side by side on it.
  void row();
  // The current row, to come back to it later with resume(): controls can
  // then be created in component order while they stand where they belong.
  QHBoxLayout *mark();
  void resume(QHBoxLayout *row) { row_ = row; }
  void space(int pixels = 6);
  void stretchRow();
  // Ends the page: the rows keep to the top.
  void finish();

  QLabel *label(const QString &caption);
  QLabel *title(const QString &caption); // bold, on a row of its own
  QDoubleSpinBox *floatSpin(const char *name, double min, double max, double value,
                            double step = 1.0, int decimals = 2);
  QSpinBox *intSpin(const char *name, int min, int max, int value, int step = 1);
  QCheckBox *check(const char *name, const QString &caption, bool checked);
  QLineEdit *edit(const char *name, const QString &text);
  QComboBox *combo(const char *name, const QStringList &items, int index, bool editable = false);
  QPlainTextEdit *memo(const char *name);
  QPushButton *button(const char *name, const QString &caption, const QString &hint = {});
  QToolButton *speed(const char *name, const QString &caption, const QString &hint = {},
                     const QIcon &icon = {});
  QListWidget *checkList(const char *name);
  // Any other control: placed with a stretch factor and registered.
  QWidget *place(QWidget *w, const char *name, int stretch = 0);

  // A page control in the current row; its sheets are filled with their own
  // builders.
  QTabWidget *pages(const char *name);
  QWidget *sheet(QTabWidget *pages, const char *name, const QString &caption, bool scroll = true) {
    return makeSheet(form_, pages, name, caption, scroll);
  }
  // A sheet of a page control; returns the widget to build its controls in
  // (inside a vertical scroll area when `scroll`).
  static QWidget *makeSheet(TForm1 &form, QTabWidget *pages, const char *name, const QString &caption,
                            bool scroll);

private:
  QHBoxLayout *currentRow();

  TForm1 &form_;
  QWidget *host_;
  QVBoxLayout *column_;
  QHBoxLayout *row_ = nullptr;
};

// Icons drawn in code for the tool buttons.
QIcon ToolIcon(const QString &shape, unsigned color);
