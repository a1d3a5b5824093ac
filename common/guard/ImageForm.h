#pragma once
// Pictures of objects: the list of an object's pictures and the window of one picture.
#include "AmbForm.h"
#include "GridTools.h"

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtGui/QImage>

class QComboBox;
class QMenuBar;
class TRepCfg;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class TDateEdit;

// The kind of a picture file by its extension (.bmp 0, .ico 1, .emf 2, .wmf 3, any case); -1
// for any other.
int ImageKindOfFile(const QString& FileName);
// ".bmp", ".ico", ".emf", ".wmf".
QString ImageKindExt(int Kind);
// The size a zoom in percent gives a picture of Natural size.
QSize ZoomedSize(QSize Natural, int Zoom);

// The print configuration "Image" ("Схема объекта") of pictures: its margins place the printed
// picture and bound the page a picture is fitted to. Added at program start when missing.
TRepCfg* RegisterImageConfig();

class TImageForm : public TAmbForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TImageForm(QWidget* Parent = nullptr);

  QPushButton* BtnLoad;
  QPushButton* BtnSaveToFile;
  QComboBox* cbZoom;
  QPushButton* BtnPrint;
  QMenuBar* Menu;
  QScrollArea* Scroll;
  QLabel* Picture;
  TDateEdit* eDate;
  QLineEdit* eComm;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;

  int Mode = 4;
  int ObjKey = 0;
  int ImgKey = 0;
  int Kind = 0;
  int ReadKind = -1;
  bool NewPicture = false;
  QSize Natural;
  QByteArray Bytes;
  // What is shown: the bitmap or icon, or the metafile as the suite or the office program drew it.
  QImage Drawn;

  // Reads the row for Mode (all but add); false with "Ошибка чтения рисунка." when it fails.
  bool Prepare(int AMode, int AObjKey, int AImgKey);
  // Takes the file's bytes as the picture; false with the message for a foreign kind or a file
  // that cannot be read.
  bool LoadFile(const QString& FileName);
  bool SaveFile(const QString& FileName);
  // "по страницe" or a whole number; false with "Необходимо ввести целое число!" otherwise.
  bool ApplyZoom(const QString& Text);
  // The zoom that fits the picture, as printed, into the printer's page less the margins of
  // "Image"; 100 without a picture.
  int FitPageZoom();
  // One page through the preview printer: the picture at the margins of "Image", as large as
  // shown; false without a picture.
  bool PrintPicture();
  // The row written (added, changed or deleted) with its picture in one transaction.
  bool Store();

protected:
  void CloseQuery(bool& CanClose) override;

private:
  // False when bytes there are give no picture; FWhy then holds the reason the clerk can act on
  // (the missing office program), else nothing.
  bool ShowPicture();
  QString FWhy;
  QString FReadComm;
  TDateTime FReadDate;
};

// The picture window of the program prepared for Mode, the object and the picture, shown
// modally; true on OK, with the key of a new picture in ImgKey.
bool ShowObjectImage(int Mode, int ObjKey, int& ImgKey, QWidget* Parent = nullptr);

class TImageGrid : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TImageGrid(QWidget* Parent = nullptr);
  int ObjKey = 0;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  bool ExecuteAction(int Action) override;
};
