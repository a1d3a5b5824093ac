#pragma once
#include "ChildFormAvto.h"
#include "WindowActions.h"

#include <QtGui/QImage>
#include <functional>
#include <memory>

class QFileSystemModel;
class QLineEdit;
class QListView;
class QToolBar;
class TTableRec;
class TFldsRec;

// The folder of an order's files: Base/yyyy/mm/NumDoc (the per-user data folder without a base).
QString PlpFolder(const QString& Base, TDateTime DateReg, int NumDoc);
QString PlpFolder(const QString& Base, TFldsRec* Rec);

// A scanner as the files page sees it: its devices and the images of one acquisition.
class TScannerBackend {
public:
  virtual ~TScannerBackend() = default;
  virtual QStringList Sources() = 0;
  // Each acquired image goes to Image; false when the device could not be used.
  virtual bool Acquire(int Source, const std::function<void(const QImage&)>& Image) = 0;
};
// The scanner backend of the machine; null when no scanner library can be loaded. Tests put a
// fake one here.
extern std::function<std::unique_ptr<TScannerBackend>()> CreateScannerBackend;

// The scanner choice: the index of the chosen device, -1 on cancel or without a backend.
int SelectTwainSource();

// "Выбор источника": the devices by name, the first one selected.
class TFormSelectSource : public QDialog {
  Q_OBJECT
public:
  explicit TFormSelectSource(const QStringList& Sources, QWidget* Parent = nullptr);
  class QListWidget* List;
};

// Writes Images as one multi-page TIFF; false when the file cannot be written.
bool WriteMultiPageTiff(const QString& Path, const QList<QImage>& Images);
// The pages of a TIFF file (empty when it cannot be read).
QList<QImage> ReadTiffPages(const QString& Path);
// Folder/Name.tif, or Folder/ДокументN.tif with the first free N when that one is taken.
QString FreeMergeName(const QString& Folder, const QString& Name);
// Folder/Документ_N.tif with the first free N from Start up.
QString FreeScanName(const QString& Folder, int Start);

// "Объединить файлы": the order of the pages, the name and whether the sources go.
class TfFileConcat : public QDialog {
  Q_OBJECT
public:
  explicit TfFileConcat(const QStringList& Files, QWidget* Parent = nullptr);
  class QListWidget* LFiles;
  QLineEdit* EName;
  class QCheckBox* CbDelete;
  QStringList Files() const;
  void MoveUp();
  void MoveDown();
  void RemoveSelected();
};

// "Список файлов": the files of one folder with scanning, merging and deleting.
class TFormFileList : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormFileList(QWidget* Parent = nullptr);
  ~TFormFileList() override;

  QLineEdit* EPath;
  QListView* List;
  QToolBar* TbOperations;
  QToolBar* TbView;
  QAction* BtnScan;
  QAction* BtnConcat;
  QAction* BtnDelete;

  QString Folder() const { return FFolder; }
  void SetFolder(const QString& Path);
  void SetActionSet(const TActionSet& Set);
  // 0 large icons, 1 small icons, 2 list, 3 table.
  int ViewStyle() const { return FViewStyle; }
  void SetViewStyle(int Style);
  void SetSubTypeName(const QString& Name) { FSubType = Name; }
  void SetMode(int Value) override;
  // The file names the list shows, in order.
  QStringList FileNames() const;
  QStringList SelectedFiles() const;
  void SelectFiles(const QStringList& Names);

  void Scan();
  void Concat();
  void DeleteFiles();

private:
  QString SettingsSection() const;
  void UpdateCommands();
  QFileSystemModel* FModel;
  QString FFolder;
  QString FSubType;
  TActionSet FActions;
  int FViewStyle = 0;
  bool FStyleLoaded = false;
};
