#pragma once
#include "AmbDateTime.h"
#include "Currency.h"
#include "GridTools.h"
#include "TempTableBuild.h"

#include <QtGui/QColor>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class TAmbQuery;
class TFltBoolean;
class TFltCou;
class TFltDate;
class TFltSelectValue;
class TFltWrpPlace;
class TTableRec;

// "Платежи": the list of payments. Each opening builds the temporary table #TmpPays from the
// filter (so that the list shows the rest, the storno as displayed, totals with tax, the advance
// sums and the entry counts), reads the totals under the grid from it, opens the list over it
// and drops it. Its record actions add, change, view and copy payments in the payment window;
// "Сторно" reverses a payment and "Разноска" opens its allocations. A copy is stored at once,
// with the entries of the source payment's open period, in one transaction.
// The groups ticked in the dialog of the change of marked payments.
struct TPaysChgTicks {
  bool SrcFin = false;
  bool CodeType = false;
  bool Place = false;
  bool FinCor = false;
  bool CargoCor = false;
  bool Crucial = false;
};
// The dialog of that change: edits Rec and answers OK with the ticks. The program that owns the
// dialog fills it at start-up; without it the item does nothing.
extern std::function<bool(QWidget* Owner, TFldsRec* Rec, TPaysChgTicks& Ticks)> PaysChgDialogHook;

class TGridPay : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPay(QWidget* Parent = nullptr);
  ~TGridPay() override;

  // Comma list of the invoice workplaces that payments may be allocated to.
  QString PlaceText;

  // ---- controls ----
  QLabel* LTotals;
  QAction* BtnStorno;
  QAction* BtnPZach;
  QAction* BtnLSP;
  QMenu* NPMAddIn;
  QAction* NIncoming;
  QAction* NOutgoing;
  QAction* NBud;
  QAction* NProvColor;
  QMenu* NUtils;
  QAction* NChgSel;
  QAction* nDoPay;
  QAction* nDelLsp;
  QAction* nDelSel;
  QAction* NSwapDir = nullptr;
  QAction* NFirmCorrect;
  QAction* NFlatCorrect;
  QAction* nSetCOU;
  QAction* NGisGmp = nullptr;

  // ---- filter fields ----
  TFltSelectValue* FltFlgDir = nullptr;
  TFltDate* FltDateReg = nullptr;
  TFltWrpPlace* FltPlace = nullptr;
  TFltSelectValue* FltAvsPay = nullptr;
  TFltBoolean* FltPayFullPay = nullptr;
  TFltCou* FltCou = nullptr;

  // ---- virtual operations (overridden by the lists built on this one) ----
  virtual void GetFromTable(QString& Text);
  virtual void CreateFilters();
  // The direction filter's value, −1 when it is off.
  virtual int GetDirection();

  // Sets the direction filter: 0 or 1 switches it on with that value, anything else off.
  void SetDirection(int Direction);

  // Totals of the last build.
  int TotalCount() const { return FCount; }
  Currency TotalSumPrc() const { return FSumPrc; }
  Currency TotalSumPay() const { return FSumPay; }
  Currency TotalSumRest() const { return FSumRest; }
  Currency TotalTaxPaySum() const { return FTaxPaySum; }
  // The steps of a build: the temporary table from the filter, then its totals into the panel.
  void BuildTmpPays(TAmbQuery* Query);
  void ReadTotals(TAmbQuery* Query);
  // The colour a cell of the current row is painted with; invalid for the usual colours.
  QColor CellColor(const QString& FieldName);
  bool ProvColorOn() const { return FProvColor; }

  // ---- overrides ----
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void GetWhere(QString& Text) override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void AddColumn(QStringList& List, const QString& Title, const QString& FieldName) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;
  void CheckAction(int& Action, const Variant& Key) override;
  TAmbForm* CreateEditForm(int Action) override;
  void AfterEditForm(bool Result, int Action) override;
  void UpdateCommands() override;
  void FormShow() override;

  // ---- handlers ----
  void BtnStornoClick();
  void BtnPZachClick();
  void BtnLSPClick();
  void NPMAddInClick(int Direction);
  void NBudClick();
  void NProvColorClick();
  // Operations on the marked payments (the current one when none is marked). Each payment ends
  // either done or untouched; a payment whose figures moved since the list was read is skipped.
  void NChgSelClick();
  void nDoPayClick();
  void nDelLspClick();
  void nDelSelClick();
  // Kind 1 merges legal entities, 2 individuals.
  void BtnFirmCorrectClick(int Kind);
  void nSetCOUClick();
  void NSwapDirClick();
  // The centre "Установка ЦОУ" sets, asked in "Смена ЦОУ"; 0 when cancelled.
  virtual int AskCouNo();
  // Payments skipped by the last operation because another user changed them meanwhile.
  int SkippedCount() const { return FSkipped; }

  // The date a new payment is registered at, and the source of finance it takes, for the
  // whole process.
  static TDateTime NextPayDate();
  static void ResetProcessState();

private:
  void FltSqlValue(QString& Value);
  void EnsureRecord();
  // The current row's payment read into the list's record, its key in Key; null, after saying
  // so, when there is no row or it cannot be read.
  TTableRec* ReadCurrentPayment(Variant& Key);
  void DrawCell(class TAmbDBGrid* G, int Col, int Row, class QPainter* P, const QRect& R, unsigned State);
  QString AdvanceCondition() const;
  // Marks the current row when nothing is marked; answers whether it did.
  bool MarkCurrentIfNone();
  // Walks the marks from the last with the controls off; Keep answers whether a row stays
  // marked. Returns to the start row.
  void WalkMarks(const std::function<bool()>& Keep);
  void AfterChange(const Variant& Key);
  // With two rows or more marked: the keys of the marked payments whose Field is zero, only
  // those left marked, the current key in Current and the skipped count started over. False
  // with fewer marks.
  bool MarkedWithZero(const char* Field, QList<int>& Keys, Variant& Current);
  void BuildUtilsMenu();
  int FSkipped = 0;

  std::unique_ptr<TAmbQuery> QTmp;
  std::unique_ptr<TFldsRec> FOwnRec;
  int FAddDirection = -1;
  // The payment the current copy is made of.
  int FCopySource = 0;
  TTempTableBuild FTmpBuild;
  bool FHasCrucial = false;
  bool FHasEmpCode = false;
  bool FHasTax = false;
  bool FProvColor = false;
  int FCount = 0;
  Currency FSumPrc, FSumPay, FSumRest, FTaxPaySum;
};

// Opens the payment list of the main window for Direction (0 incoming, 1 outgoing, anything
// else both): one window per process, asked its filter when new.
void ShowPaymentList(int Direction);
