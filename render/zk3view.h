// Picture viewer: a small second window that shows a traced picture or any
// picture file the user opens, kept above the main window unless the user
// switches that off. Closing it only hides it.
#pragma once

#include <string>

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>

class QAction;
class QFileDialog;
class QMenuBar;
class QStatusBar;

// Picture box: shows its picture stretched to the box, or at its own size
// and centred while stretching is off.
class TViewerImage : public QWidget {
  Q_OBJECT
public:
  explicit TViewerImage(QWidget *parent = nullptr);
  void SetPicture(const QImage &img);
  const QImage &Picture() const { return picture_; }
  bool Stretch = true;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QImage picture_;
};

class TForm2 : public QMainWindow {
  Q_OBJECT
public:
  // MainForm is the main window, whose size decides whether a picture handed
  // over by OpenPicture fits the viewer to its own size.
  explicit TForm2(QWidget *MainForm = nullptr);

  // Shows a copy of img; a picture smaller than the main window gets a
  // viewer of its own size.
  void OpenPicture(const QImage &img);
  // Loads a picture file into the picture box; false, with a message, when
  // the file is missing or cannot be read as a picture.
  bool OpenPictureFile(const std::string &FileName);

  void MenuItem1Click(); // open a picture file through the dialog
  void MenuItem2Click(); // stay-on-top switch, after the item toggled its mark

  TViewerImage *Image1 = nullptr;
  QStatusBar *StatusBar1 = nullptr;
  QMenuBar *MainMenu1 = nullptr;
  QAction *MenuItem1 = nullptr;
  QAction *MenuItem2 = nullptr;
  QFileDialog *OpenPictureDialog1 = nullptr;

private:
  void ShowLoadError(const std::string &FileName);
  QPointer<QWidget> mainForm_;
};

extern TForm2 *Form2;
