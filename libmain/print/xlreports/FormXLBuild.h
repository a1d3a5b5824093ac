#pragma once
#include "AmbDateTime.h"
#include "ChildFormAvto.h"

#include <QtCore/QStringList>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;
class QTreeWidget;
class TAmbFldUpDown;
class TAmbPageControl;
class TFldCheckBox;
class TFldEdit;
class TOleContainer;
class TXLObjectSimple;

// The edit window of one Excel report definition: the header row with its template, scripts
// and icon above, the queries, filter, parameters, print points and access list on pages below.
// A save writes all of it in one transaction.
class TFormXLBuild : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormXLBuild(QWidget* Parent = nullptr);
  ~TFormXLBuild() override;

  QWidget* pTop;
  QLabel* lName;
  TFldEdit* eName;
  QLabel* lActiveSheet;
  TFldEdit* eActiveSheet;
  QLabel* lMacroBefore;
  TFldEdit* eMacroBefore;
  QLabel* lMacroAfter;
  TFldEdit* eMacroAfter;
  QLabel* lComm;
  TFldEdit* eComm;
  QLabel* lVersion;
  TAmbFldUpDown* EVersion;
  TFldCheckBox* eCSVMode;
  QLabel* lQueryBefore;
  QLineEdit* eQueryBefore;
  QToolButton* BtnQueryBefore;
  QLabel* lQueryAfter;
  QLineEdit* eQueryAfter;
  QToolButton* BtnQueryAfter;
  QLabel* lIco;
  QWidget* pIco;
  QLabel* IcoImage;
  QToolButton* BtnIcoClear;
  QLabel* lUserComm;
  QWidget* pButtons;
  QPushButton* BtnBrowse;
  QPushButton* BtnTemplate;
  QPushButton* BtnImport;
  QPushButton* BtnExport;
  TOleContainer* XLContainer;
  TAmbPageControl* Pages;
  QWidget* pgQuery;
  QWidget* pgFlt;
  QWidget* pgParam;
  QWidget* pgPoint;
  QWidget* pgDost;
  QToolBar* DostBar;
  QAction* BtnSetAll;
  QAction* BtnClearAll;
  QTreeWidget* Grid;

  QStringList QueryBefore;
  QStringList QueryAfter;
  // The filter's additional condition, edited on the filter page.
  QStringList FixFltWhere;
  QString LastDir;
  // The icon bytes as stored (empty: none) and whether they are to be written.
  QByteArray Picture;
  bool PictureChanged = false;
  // A copy takes the sub-lists and access rows of this definition.
  int CopyFromID = 0;

  void BindControls() override;
  void ApplyModeToControls() override;
  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  bool CheckBeforeSave() override;
  bool ValidateRecord() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  int ResolveMode(int RequestedMode, TFldsRec* Rec) override;
  void FormShow() override;

  void eQueryBeforeButtonClick();
  void eQueryAfterButtonClick();
  void BtnBrowseClick();
  void BtnTemplateClick();
  void BtnImportClick();
  void BtnExportClick();
  void IcoImageClick();
  // The icon from a picture file; false (with the size message) when it is no 16 × 16 picture.
  bool LoadIcon(const QString& FileName);
  void BtnIcoClearClick();
  void SetAllAccess(bool Checked);
  void FillAccess();
  // The users checked in "Доступы".
  QList<int> CheckedUsers() const;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  int Key() const;
  void ShowScriptLine(QLineEdit* Edit, const QStringList& Lines);
  void WriteAccess(int ID);
  bool FDefinitionLoaded = false;
  int FLoadedKey = 0;
  bool FPictureColumn = false;
  bool FVersionColumn = false;
  bool FCSVColumn = false;
};

// The same window reduced to a simple report's template.
class TFormXLReportSimple : public TFormXLBuild {
  Q_OBJECT
public:
  explicit TFormXLReportSimple(QWidget* Parent = nullptr);
};

// The picture file the user picks for an icon; tests answer it here.
extern std::function<QString(QWidget* Parent)> XLChooseIconHook;
// The date and user text of the last change; a program with the suite's users fills it.
extern std::function<QString(int UserCode, TDateTime Date)> XLDateAndUserTextHook;
