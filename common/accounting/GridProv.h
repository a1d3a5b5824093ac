#pragma once
#include "Currency.h"
#include "GridEntryOps.h"

#include <QtGui/QColor>
#include <functional>
#include <memory>

class QLabel;
class TAccGetText;
class TDBFlt;
class TFltBits;
class TFltBoolean;
class TFltDate;
class TFltField;
class TFltSelect;
class TTableIdGetText;

// The action "Доб.операцию": a new operation (several entries of one document) in the operation
// window.
inline constexpr int actAddOperation = 100;

// The operation window ("Операция"), filled by the layer that builds it: shows the operation
// whose first entry Record holds, in Mode (add, change, delete, view, copy); true when it closed
// with OK. Unset, operations cannot be opened from the lists of entries.
extern std::function<bool(int Mode, TFldsRec* Record)> ShowOperationWindowHook;
// "Изменение отмеченных...": the text change of the marked entries of List (the current one when
// none is marked), filled likewise; true when an entry changed (the list has reopened then).
extern std::function<bool(TGridCustomDataSet* List)> ChangeMarkedEntriesHook;

// The one action of the book of entries and of the journal of operations on an entry or an
// operation: new entries in the entry window (repeating until cancel), new operations in the
// operation window; an existing entry of a document with several entries opens in the operation
// window on its first entry. Record is the list's entry record; Row the list's data set on the
// current row (nothing is read from it for add); BudgetLimit the list's budget. Refused actions
// answer false after their message. On success Key is the record's key.
bool RunEntryAction(int Action, TFldsRec* Record, TDataSet* Row, int BudgetLimit, Variant& Key);

// The filter fields the book of entries and the journal of operations share, made in this order:
// the entry date, workplace, user, document date and number, journal, text, the groups "Дебет"
// and "Кредит" (account groups only WithGroups, and only where the chart uses them), sum and
// source table. Their keys are fixed, so saved configurations of all programs agree.
struct TEntryListFilters {
  TFltDate* DateReg = nullptr;
  TFltField* Place = nullptr;
  TFltField* Shuser = nullptr;
  TFltDate* DateDoc = nullptr;
  TFltField* NumDoc = nullptr;
  TFltSelect* Zho = nullptr;
  TFltField* Comm = nullptr;
  TFltField* GrpDeb = nullptr;
  TFltSelect* Deb = nullptr;
  TFltBits* SrcFinDeb = nullptr;
  TFltSelect* DebCBC = nullptr;
  TFltSelect* DebCOSGU = nullptr;
  TFltBoolean* DebTypeSub = nullptr;
  TFltSelect* DebGrp = nullptr;
  TFltField* GrpCre = nullptr;
  TFltSelect* Cre = nullptr;
  TFltBits* SrcFinCre = nullptr;
  TFltSelect* CreCBC = nullptr;
  TFltSelect* CreCOSGU = nullptr;
  TFltBoolean* CreTypeSub = nullptr;
  TFltSelect* CreGrp = nullptr;
  TFltField* Sum = nullptr;
  TFltField* TableId = nullptr;
};
TEntryListFilters AddEntryListFilters(TDBFlt* Flt, bool WithGroups);
// The name of a budget; empty when it is not found.
QString BudgetNameOf(int Code);

// "КНИГА УЧЕТА ХОЗЯЙСТВЕННЫХ ОПЕРАЦИЙ": every entry of the current chart within the filter, the
// budget limit and the centres the user sees. Entries and operations are added, changed, viewed
// and deleted from it; it sums the entries by filter and by account, groups them, and opens the
// document of an entry. The reports of the suite open its subclass TGridProvBySum through
// TGridProvDblClick.
class TGridProv : public TGridEntryOps {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridProv(QWidget* Parent = nullptr);
  ~TGridProv() override;

  // ---- components ----
  QLabel* LAllSumProv;
  QMenu* NSumAll;
  QAction* NAllSum;
  QAction* NAccSum;
  QAction* NSubSum;
  QAction* GrupProv;
  QAction* NBuhGridProvShowSum;
  QMenu* NUtils;
  QAction* NZhoChg;
  QAction* NDoc;

  // ---- filter fields, in the order they are made (the date, debit and credit ones in the base) ----
  TFltField* FltPlace = nullptr;
  TFltField* FltShuser = nullptr;
  TFltDate* FltDateDoc = nullptr;
  TFltField* FltNumDoc = nullptr;
  TFltSelect* FltZho = nullptr;
  TFltField* FltComm = nullptr;
  TFltField* FltGrpDeb = nullptr;
  TFltBits* FltSrcFinDeb = nullptr;
  TFltSelect* FltDebCBC = nullptr;
  TFltSelect* FltDebCOSGU = nullptr;
  TFltBoolean* FltDebTypeSub = nullptr;
  TFltSelect* FltDebGrp = nullptr;
  TFltField* FltGrpCre = nullptr;
  TFltBits* FltSrcFinCre = nullptr;
  TFltSelect* FltCreCBC = nullptr;
  TFltSelect* FltCreCOSGU = nullptr;
  TFltBoolean* FltCreTypeSub = nullptr;
  TFltSelect* FltCreGrp = nullptr;
  TFltField* FltSum = nullptr;
  TFltField* FltTableId = nullptr;
  TFltBoolean* FltColor = nullptr;
  TFltBoolean* FltDifCosgu = nullptr;
  TFltField* FltKeyProv = nullptr;

  // A condition of the drill-down, added to the list's own.
  QString ExtraWhere;

  QString ListCaption() override;
  // Count and sum of the entries of the list's condition, in one statement.
  void FilterTotals(int& Count, Currency& Sum);
  // The show-sum label's text.
  QString ShowSumText();
  // The colour of a cell of the current row ("Deb", "Cre", "DebReg", "CreReg", "ZhoShifr");
  // invalid for none.
  QColor CellColor(const QString& FieldName);
  // FROM BUHPROV Prv with the joins the filter may name: journal, accounts, and the account
  // groups while a group filter writes a condition; with Budget and Log the budget and the
  // change-log joins of the list.
  QStringList FromLines(bool Budget, bool Log);
  // The list's WHERE clause (with its leading WHERE), as the sums and groupings use it.
  QString WhereClause();

  // ---- handlers ----
  void FormCreate();
  void FltSqlValue(TDBFlt* Sender, QString& Value);
  void NAllSumClick();
  void NAccSumClick();
  void NSubSumClick();
  void GrupProvClick();
  void NBuhGridProvShowSumClick();
  void NZhoChgClick();
  void NDocClick();

  // ---- overrides ----
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  void SetupFields(TDataSet* DataSet) override;
  void SetQueryActive(bool Active) override;
  void DoAfterReopen() override;
  int FillLegend() override;
  void FormShow() override;

protected:
  bool CanChangeReg(int Reg) override;
  // Whether the group filter of a side writes a condition (its join is needed then).
  bool GroupJoinNeeded(TFltSelect* Group);
  void DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State);
  // Shows the sums by account (ByAccount) or by analytic account.
  void ShowAccountSums(bool ByAccount, const QString& Caption);

private:
  void RefreshShowSum();
  // Read before the list opens: the connection is busy while the server keeps the rest of a
  // large list for later fetches.
  QString FCaption;
  QString FShowSumText;
  std::unique_ptr<TTableIdGetText> FTableIdText;
  std::unique_ptr<TAccGetText> FDebText;
  std::unique_ptr<TAccGetText> FCreText;
};

// Opens the book of entries as the accounting menu does (the filter asked first).
void ShowBuhProvGrid();

// The book as the selector of entries of the entries pages ("По шаблону" over chosen entries):
// fills SelectEntriesHook.
void InstallEntryBookHooks();
