#pragma once
#include "AmbVariant.h"
#include "DataCollection.h"
#include "LogRecCustom.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>
#include <vector>

class TDBFlt;
class TDataSet;
class TFltField;

// The header row of an Excel report definition; its change columns are stamped on every write.
class TXLHdrRec : public TLogRecCustom {
public:
  explicit TXLHdrRec(const QString& DatabaseName = QString());
};

// Rows of the query and filter trees; made only while a definition is saved.
class TXLQueryRec : public TTableRec {
public:
  explicit TXLQueryRec(const QString& DatabaseName = QString());
};
class TXLFltRec : public TTableRec {
public:
  explicit TXLFltRec(const QString& DatabaseName = QString());
};

// One row of a definition's query, filter or parameter list. ID is the row's identifier while
// loaded (or a new number), SavedID what the row got when last saved.
class TXLTreeItem : public TDataItem {
public:
  int ID = 0;
  int ParentID = 0;
  int SavedID = 0;
  int Ord = 0;
  QStringList Lines;
};

class TXLQueryItem : public TXLTreeItem {
public:
  QString RangeName;
  QString MasterAlias;
  QString MacroBefore;
  QString MacroAfter;
  bool Disabled = false;
  void LoadFromFields(const std::vector<TField*>& Fields) override;
};

class TXLFltItem : public TXLTreeItem {
public:
  QString Title;
  QString FieldName;
  int FltType = 0;
  bool ToSql = true;
  bool Required = false;
  QString RegSection;
  QString RegName;
  QString Points;
  QStringList DropDownSQL;
  TFltField* Field = nullptr;  // owned by the collection's filter
  void LoadFromFields(const std::vector<TField*>& Fields) override;
};

class TXLParamItem : public TXLTreeItem {
public:
  int ParType = 0;  // 0 string, 1 date, 2 integer, 3 float, 4 boolean
  QString DefValue;
  QString FltName;
  bool Required = false;
  Variant Value;
  void LoadFromFields(const std::vector<TField*>& Fields) override;
  // Value from DefValue by ParType; a text that is no value of the type leaves it empty.
  void MakeValue();
};

// One collection of a definition, in row order. Save writes it whole inside the caller's
// transaction, so a failure leaves the stored definition as it was.
class TXLTreeData : public TDataCollection {
public:
  explicit TXLTreeData(const QString& TableName, TItemFactory ItemClass);

  int HdrCode = 0;
  const QString& TableName() const { return FTableName; }
  TXLTreeItem* Item(int Index) const { return static_cast<TXLTreeItem*>(Items(Index)); }

  void PrepareQuery() override;
  virtual TXLTreeItem* AddItem();
  virtual TXLTreeItem* FindById(int ID) const;
  virtual TXLTreeItem* FindByOrd(int Ord) const;
  virtual TXLTreeItem* ItemByName(const QString& Name) const;
  virtual QString UniqueName(const QString& Base) const;
  virtual bool IsReservedName(const QString& Name) const;
  virtual bool Save();

  // The items in save order: Ord 0, 1, 2 ... (an Ord no item carries is skipped).
  std::vector<TXLTreeItem*> SaveOrder() const;

protected:
  // Writes one item as a new row and answers its new identifier.
  virtual int InsertItem(TXLTreeItem* Item, int Ord, int ParentSavedID);

private:
  QString FTableName;
  TItemFactory FFactory;
};

class TXLQueryData : public TXLTreeData {
public:
  TXLQueryData();
  TXLQueryItem* Query(int Index) const { return static_cast<TXLQueryItem*>(Items(Index)); }

protected:
  int InsertItem(TXLTreeItem* Item, int Ord, int ParentSavedID) override;
};

class TXLFltData : public TXLTreeData {
public:
  TXLFltData();
  ~TXLFltData() override;
  TXLFltItem* Flt(int Index) const { return static_cast<TXLFltItem*>(Items(Index)); }
  TDBFlt* Filter() const { return FFilter.get(); }
  // The loaded rows carried Points.
  bool PointsColumn = false;

  void PrepareQuery() override;
  bool Load() override;
  // Empty when every required field is on; else "Поле "<title>" должно быть включено".
  QString CheckRequiredField() const;
  // Copies the live field's name, title, ToSql and option lines back into the item.
  void CollectFieldSettings(TXLFltItem* Item) const;

protected:
  int InsertItem(TXLTreeItem* Item, int Ord, int ParentSavedID) override;

private:
  void MakeField(TXLFltItem* Item);
  std::unique_ptr<TDBFlt> FFilter;
};

class TXLParamData : public TXLTreeData {
public:
  TXLParamData();
  TXLParamItem* Param(int Index) const { return static_cast<TXLParamItem*>(Items(Index)); }
  bool Load() override;
  bool Save() override;
};

// One Excel report definition in memory: the header, the queries, the filter and the
// parameters, with the run settings that a print point hands over.
class TXLObject : public QObject {
  Q_OBJECT
public:
  explicit TXLObject(QObject* Owner = nullptr);
  ~TXLObject() override;

  int ReportID = 0;
  // Made on first use, on the current database.
  TXLHdrRec& Hdr();
  TXLQueryData Queries;
  TXLFltData Filters;
  TXLParamData Params;
  QString LastDir;

  // Run settings of the last print-point run.
  bool PrintReport = false;
  bool PrintDialog = false;
  bool SeparateExcel = false;
  int Copies = 1;
  QString PointID;
  QString PointCaption;

  void SetHdrCode(int ID);
  // The three collections in order; false at the first that fails.
  bool LoadDefinition();
  // The three collections in one transaction; false (and nothing changed) when any fails.
  bool SaveDefinition();

  // LastDir into the user settings file ("XLReportSection", "LastDir").
  void SaveLastDir();

  // The definition as the five table files in Folder (asked for when it is no folder).
  bool ExportDefinition(int ReportID, const QString& Folder = QString());
  // A definition from such files, as report ReportID (0: a new one or a duplicate's); the
  // identifier written into NewID and answered, 0 when nothing was imported.
  int ImportDefinition(int ReportID, int& NewID, const QString& Folder = QString());
  // Column of the file's current row into the database row of Rec; false (and the message
  // shown) when the file lacks it or it is no binary column.
  static bool CopyHeaderBlob(TXLHdrRec& Rec, const TDataSet& File, const QString& Column);

private:
  friend TXLObject* XLObject();
  std::unique_ptr<TXLHdrRec> FHdr;
  bool FGlobal = false;
};

// The one definition object of the program, made on first use.
TXLObject* XLObject();
void FreeXLObject();

// The header table is there (asked once per session).
bool XLReportTablesExist();
void ResetXLReportTablesExist();

// The option lines of a filter row; false when the field's own state lines fail.
bool WriteFltOptions(TFltField* Field, QStringList& Lines);
bool ReadFltOptions(TFltField* Field, const QStringList& Lines);

// Where report files go by default.
QString DefaultReportDir();

// Switches a program may set at start.
namespace XLReportSwitches {
extern bool CheckAccess;         // reports offered through TblToTbl links only
extern bool UsePointsColumn;     // XLReportFlt.Points is read and written
extern bool ReplaceOnImport;     // a duplicate report is replaced without asking
extern bool SeparateByDefault;   // each report in its own office session
extern bool ReportsInCurrentDir; // DefaultReportDir is the current folder
extern bool EmployeeNames;       // the editor's access list names users from the employee table
extern bool HideAccessPage;      // the editor's page "Доступы" is not shown
}  // namespace XLReportSwitches

// The class name of filter kind Code (0..17), empty outside.
QString XLFltClassName(int Code);
// The 28 names of the template functions.
const QStringList& XLTemplateFunctionNames();

class TAmbQuery;
// Runs Lines on Q's connection with $n parameters bound (never written into the text); reads a
// result when Open is set or the last line returns rows (... RETURNING).
void XLExec(TAmbQuery& Q, const QStringList& Lines, const std::vector<Variant>& Params = {}, bool Open = false);
