#pragma once
#include "FltString.h"
#include "GridTools.h"
#include "UsrRights.h"
#include "XLObject.h"

#include <QtCore/QString>
#include <utility>
#include <vector>

class QAction;
class QMenu;

// The actions the right "Excel отчеты" under RightsPath grants (the default set without it).
TActionSet GetXLReportRights(const QString& RightsPath);
// The same for a right already found; null gives the default set.
TActionSet XLReportRightsOf(const TUsrRight* Right);

// The folder name a report is exported under: word characters, the blank and
// ! # $ % & ( ) * + , - . < = > ? @ [ ] { | } kept, anything else "_", trimmed.
QString XLReportFolderName(const QString& Name);

// Imports every definition found in Folder and its subfolders, report by report; stops at the
// first failure ("Ошибка импортирования"). LastID gets the last imported report.
bool ImportXLReportTree(const QString& Folder, int& LastID);
// Exports the reports (ID, Name) into subfolders of Folder named after them; stops at the
// first failure.
bool ExportXLReports(const QString& Folder, const std::vector<std::pair<int, QString>>& Reports);

// "Текст запроса": the text inside the report's queries or its scripts, case ignored.
class TFltXLBody : public TFltString {
  Q_OBJECT
public:
  explicit TFltXLBody(QObject* Owner = nullptr);
  QString BuildSql() override;
};

// "Excel отчеты": the definitions of the running program.
class TXLReportGrid : public TGridTools {
  Q_OBJECT
public:
  explicit TXLReportGrid(QWidget* Parent = nullptr);
  ~TXLReportGrid() override;

  QString LastMultiDir;
  // The column a search starts on.
  QString LocateField;
  QMenu* nUtils = nullptr;
  QAction* nMultiImport = nullptr;
  QAction* nMultiExport = nullptr;
  TFltXLBody* FltBody = nullptr;

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  void ApplyRights() override;
  void UpdateCommands() override;

  void MultiImport();
  void MultiExport();

protected:
  // A new or copied row carries the workstation and the user; a copy takes its source's lists.
  bool SetupEditForm(int Action, TAmbForm* Form) override;

private:
  std::unique_ptr<TXLHdrRec> FHdrRec;
  bool FUserList = false;
  bool FVersion = false;
  bool FAutoMode = false;
};

// Switch of the automatic-call service: reports marked for it are listed by every program.
extern bool XLReportAutoCall;

// Opens the list, found or made in the window registry under MainForm, when the tables are
// there and the user may view it; else hides Control (with "Нет прав на просмотр" when the
// right is missing). Modeless and CloseAction (a TCloseAction, 0 the default) go to the window
// before it shows; a modal list returns when it closes.
TXLReportGrid* OpenXLReportList(QObject* Control, QWidget* MainForm, const QString& RightsPath, bool Modeless = true,
                                quint8 CloseAction = 0);
