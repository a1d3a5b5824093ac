#pragma once
#include "Currency.h"
#include "FltFlags.h"
#include "GridTools.h"

#include <QtCore/QStringList>
#include <memory>

class QLabel;
class TAmbQuery;
class TXLPointControlItem;
class TFltCou;
class TFltWrpPlace;
class TTextCodec;

// "Неопределённые корреспонденты": writes no condition of its own (the invoice list reads its
// value) and cannot be inverted.
class TFltUnDefExist : public TFltExist {
public:
  explicit TFltUnDefExist(QObject* Owner = nullptr);
  QString BuildSql() override { return QString(); }
};

// The base of the invoice lists. Each refresh fills the per-build work table tmp_TmpBills with
// the filtered invoices and what the list shows of them (correspondent, kind, corrections and
// reversals, rest, VAT, the first entry's accounts, notices), opens the list over it, reads the
// totals from it in one statement and drops it. It also guards the actions on invoices (the
// direction of a new one, read-only corrected and reversed invoices, no delete while notices
// exist), the print menu of the invoice forms and the Excel reports of "BillPoint".
class TGridBilCustom : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBilCustom(QWidget* Parent = nullptr);
  ~TGridBilCustom() override;

  // The work query, on the list's database.
  TAmbQuery* QTemp;
  // The direction chosen from the add button's popup; -1 none.
  int AddDirection = -1;
  // The payment workplaces handed to the invoice edit windows.
  QString PayPlaces;
  bool HasBillFix = false;
  bool HasTaxPay = false;
  bool AskCopies = false;

  TFltSelectValue* FltBilFlgDir = nullptr;
  TFltWrpPlace* FltBilPlace = nullptr;
  TFltCou* FltCou = nullptr;
  TFltExist* FltUnDef = nullptr;

  QMenu* PMAdd;
  QAction* nAddOut;
  QAction* nAddIn;
  QAction* BtnReport = nullptr;
  QMenu* nUtils = nullptr;
  QAction* nExportDbf = nullptr;
  QAction* nExportGisGmp = nullptr;
  QAction* nGisGmpRegister = nullptr;
  // The page of the dBase export's text: windows-1251 here, IBM866 in the stock program.
  const TTextCodec* DbfCodePage;
  QAction* nMultiReport = nullptr;
  QAction* nBilsChg = nullptr;
  QAction* nRenumber = nullptr;
  QAction* nBilCorSet = nullptr;
  QAction* nStorno = nullptr;
  QWidget* PTotal;
  QLabel* EShowCount;
  QLabel* ESumPrc;
  QLabel* ESumPay;
  QLabel* ESumStr;
  QLabel* ESumRest;
  QLabel* ESumTax;

  // The totals of the last refresh.
  int TotalCount = 0;
  Currency TotalSumPrc, TotalSumPay, TotalSumStr, TotalSumRest, TotalSumTax;

  // ---- steps of the list ----
  virtual void GetBillSelectList(QString& Text);
  virtual void GetTempFrom(QString& Text);
  virtual void AddExtraColumns(QStringList& Sql);
  virtual void GetExtraSelect(QString& Text);
  virtual void GetBillFrom(QString& Text);
  virtual void AfterFillTemp() {}
  virtual int GetDirectionFilter();
  virtual void CreateStandardFilters();
  virtual bool IsDirectionUserEditable();
  virtual int GetDefaultBudCode();

  // ---- overrides ----
  void CheckAction(int& Action, const Variant& Key) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  void AfterEditForm(bool Result, int Action) override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void SetupFields(TDataSet* DataSet) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetWhere(QString& Text) override;
  void Reopen() override;
  int Execute() override;

  // Steps 1 to 12 of a refresh: the work table made and filled on QTemp.
  void FillTempTable();
  // The work table's column declarations.
  QStringList TempTableColumns();
  // The popup's choice: runs the add action with Direction.
  void AddWithDirection(int Direction);
  // A print-menu click of report Name, Kind as the menu numbers it.
  void PrintByName(const QString& Name, int Kind);
  // "Мульти-отчет": the report of Point for every marked row (the current one when none is
  // marked), its log shown at the end (unless silent) and returned; the row is kept.
  QStringList RunMultiReport(TXLPointControlItem* Point);
  bool MultiReportLogSilent = false;
  // "Изменение счетов-фактур": the values edited in the current invoice given to every marked
  // invoice (the current one when none is marked) in one statement; the marks are taken off.
  void ChangeMarkedBills();
  // "Перенумерация документов" of the marked invoices (more than one), from the last marked
  // to the first, correction documents left out, in one transaction.
  void RenumberMarkedBills();
  // "Поиск/добавление корреспондентов" for the current invoice when its correspondent is the
  // bill section's placeholder legal entity or individual.
  void SetRealCorrespondent();
  // "Сторно" of the current invoice (not one of the placeholder correspondent). With the
  // corrections table the pair is recorded in the storno's transaction and, when the clerk
  // asks for it, a copy of the reversed invoice or an empty one opens as the correcting
  // document, recorded as the correction's destination once stored.
  void StornoCurrentBill();
  // The current invoice's correspondent is the bill section's placeholder.
  bool HasPlaceholderCorrespondent();
  // The source of finance that the next new invoice takes (0 at start).
  static int& LastSrcFin();

protected:
  // Prints the invoice of the current row by Name and Kind 1 or 2; false stops a batch.
  virtual bool PrintCurrent(const QString& Name, int Kind);

private:
  std::unique_ptr<TAmbQuery> FTemp;
  void ReadTotals();
  // The totals panel; "Суммы выделенного" (ShowTotals) is the framework's totals window.
  void ShowSums();
  void DropTemp();
  bool Has(const char* Column);
};
