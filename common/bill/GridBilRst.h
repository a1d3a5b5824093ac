#pragma once
#include "AmbDateTime.h"
#include "Currency.h"
#include "GridTools.h"

#include <functional>

class QLabel;
class TFldsRec;

// Asks a sum within Limit starting from Value (TFormMaxSum unless a test replaces it); true
// with the new value when a different one was confirmed.
extern std::function<bool(Currency& Value, Currency Limit)> AskMaxSumHook;

// Two sums have the same sign; a zero goes with either.
bool SameSign(Currency A, Currency B);

// The selection windows that allocate payments to bills: a working table of the documents that
// fit the master document, sums marked against its rows, three totals, and "Выбрать" that
// writes one allocation per marked row. The working table lives for one run of the window.
class TGridRstCustom : public TGridToolBar {
  Q_OBJECT
public:
  explicit TGridRstCustom(QWidget* Parent = nullptr);
  ~TGridRstCustom() override;

  // The bill or the payment the window allocates for.
  TFldsRec* Master = nullptr;
  // Comma list of the allowed places; empty allows all.
  QString PlaceText;
  Currency Total;
  Currency Marked;
  Currency Rest;
  QLabel* LSum;
  QLabel* LMark;
  QLabel* LRest;

  // Builds and fills the working table; false, after the message, when nothing fits.
  bool Prepare();
  // The window's working table.
  QString TempTable() const { return FTemp; }
  // Action 2: a sum marked against the current row.
  void MarkRow();
  // Double click: the row's whole remainder, as far as the rest allows.
  void AllocateWhole();
  // "Выбрать": the marked rows become allocations; true when at least one was written.
  bool Allocate();
  // The current row fails the advance check.
  virtual bool AdvanceRefused() = 0;
  // The same for a row of the grid as drawn.
  bool AdvanceRefusedAt(int Row);

  void BuildQuery() override;
  bool ExecuteAction(int Action) override;
  int KeyToAction(int Key, Qt::KeyboardModifiers Shift) override;
  void GridDblClick() override;
  void AfterReopen() override;
  void RefreshActionControls() override;

protected:
  virtual void CreateTempTable(QStringList& Sql) = 0;
  virtual void FillTempTable(QStringList& Sql) = 0;
  virtual QString ListSql() = 0;
  virtual QString EmptyMessage() = 0;
  // Bill, payment and date of the allocation of the current row.
  virtual void RowAllocation(int& KeyBill, int& KeyPay, TDateTime& DatePay) = 0;
  int MasterInt(const char* Field) const;
  Currency MasterRest() const;
  // The side of the master that documents must share: receiver for a non-zero direction.
  QString SideCondition(const QString& Prefix) const;
  Currency RowMoney(const char* Field);
  void UpdateTotals();
  void DropTempTable();
  // The message of a refused row, once per check.
  bool CheckAdvance();

private:
  void MoveMark(int KeyTmp, Currency Delta);
  QString FTemp;
};

// "Неразнесенные  платежи": the unallocated payments that fit one bill.
class TGridBilRst : public TGridRstCustom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBilRst(QWidget* Parent = nullptr);
  void GetColumns(QStringList& List) override;
  bool AdvanceRefused() override;

protected:
  void CreateTempTable(QStringList& Sql) override;
  void FillTempTable(QStringList& Sql) override;
  QString ListSql() override;
  QString EmptyMessage() override;
  void RowAllocation(int& KeyBill, int& KeyPay, TDateTime& DatePay) override;
};

// "Неоплаченные счета" (or "Сторнирование платежа" for a negative payment): the bills that fit
// one payment.
class TGridPayRst : public TGridRstCustom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPayRst(QWidget* Parent = nullptr);
  void GetColumns(QStringList& List) override;
  bool AdvanceRefused() override;
  // The payment's latest advance invoice date (0: none).
  TDateTime AvansDate;

protected:
  void CreateTempTable(QStringList& Sql) override;
  void FillTempTable(QStringList& Sql) override;
  QString ListSql() override;
  QString EmptyMessage() override;
  void RowAllocation(int& KeyBill, int& KeyPay, TDateTime& DatePay) override;
};

// The unallocated payments of Bill in a modal window; true when allocations were made.
bool ShowBillRestWindow(TFldsRec* Bill, const QString& Places);
// The unallocated bills of Pay (or, for a negative payment, the paid ones) in a modal window;
// true when allocations were made.
bool ShowPayRestWindow(TFldsRec* Pay, const QString& Places);
