#pragma once
#include "ChildFormAvto.h"
#include "Prompter.h"  // SelectFileName: the open and save dialogs go through the prompter

#include <QtCore/QObject>
#include <QtCore/QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class TAmbSplitter;

// The folder window: the typed folder on top, the folder list (the way up from the root and
// the subfolders of the folder shown) on the left, the folder's files on the right, and a
// button that makes a new folder.
class TFormSelectDir : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormSelectDir(QWidget* Parent = nullptr);

  // Shows Path (made absolute against the process's folder); a folder that cannot be entered
  // shows the process's folder instead. An empty Path changes nothing.
  void SetDirectory(const QString& Path);
  // Acts only on a change: the typed folder becomes read-only without editing.
  void SetEditable(bool Flag);
  QString GetDirectory() const;
  // The folder the lists show.
  QString ListedDirectory() const { return FDir; }

  bool CheckBeforeSave() override;

  bool AllowEdit = false;
  bool AskCreate = false;

  QFrame* Panel1;
  QLabel* Label1;
  QLineEdit* DirEdit;
  QWidget* PMain;
  QWidget* PLeft;
  QLabel* Label3;
  QListWidget* DirList;
  TAmbSplitter* AmbSplitter1;
  QWidget* PRight;
  QLabel* Label4;
  QListWidget* FileList;
  QPushButton* BtnNewFolder;

  void DirListChange();
  void BtnNewFolderClick();

protected:
  void FormResize() override;
  void resizeEvent(QResizeEvent* Event) override;

private:
  // The folder list for FDir: the way up from the root, then the subfolders.
  void FillDirList();
  void DirListActivated(QListWidgetItem* Item);

  QString FDir;
};

// Runs the folder window; true with Dir holding the chosen folder. Options: 1 the folder may be
// typed, 2 the chosen folder is made (with its parents) after OK, 4 a typed folder that does
// not exist is asked about ("Создать папку?") before OK (with 1).
bool SelectFolder(QString& Dir, int Options, const QString& Title);

// Holds a folder between runs of the folder window.
class TAmbBrowseForFolder : public QObject {
  Q_OBJECT
public:
  explicit TAmbBrowseForFolder(QObject* Owner = nullptr) : QObject(Owner) {}
  QString Directory;
  virtual bool Execute();
};

// There are no short names here: the path comes back as it is.
QString ShortPathIfBlank(const QString& Path);
// One "/" between them unless Dir already ends with one; Name alone for an empty Dir.
QString JoinDirAndName(const QString& Dir, const QString& Name);
// A new empty file in the temporary folder named 1, 2, 3 ... followed by Ext, made
// exclusively so that two callers never get the same name; its full path.
QString MakeTempFileName(const QString& Ext);
