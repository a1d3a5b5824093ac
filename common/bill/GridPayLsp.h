#pragma once
#include "GridTools.h"

#include <memory>

class TFldsRec;

// The allocation test of a payment: something remains to allocate, in the payment's own sign,
// beyond the tolerance of 0.009. False without a payment.
bool CanAddAllocation(TFldsRec* Pay);

// Whether a new allocation list makes its entries on "Генер.проводок": the invoice program alone
// sets it; elsewhere the command only saves the payment and reads the list again.
extern bool PayAllocationsMakeEntries;

// "Разноска платежа": the allocations of one payment (its master record) to invoices. New
// allocations come from the payment's unallocated invoices; a delete takes the allocation's
// entries with it. Action 13 ("Генер.проводок") rebuilds the entries of the allocations from the
// kind rules and shows the payment's entries by account pair; where GenerateEntries is off (the
// programs other than invoice) it only saves the payment and reads the list again.
class TGridPayLsp : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPayLsp(QWidget* Parent = nullptr);
  ~TGridPayLsp() override;

  // Comma list of workplace codes passed on to the window of unallocated invoices.
  QString PlaceText;
  bool GenerateEntries = PayAllocationsMakeEntries;
  // Set whenever a record action succeeded; the payment list reads it after the window closed.
  bool Changed = false;

  bool CanAddAllocation();

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void SetMasterRecord(TFldsRec* Rec) override;
  bool RunEditForm(int Action, Variant& Key) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  void DoDataChanged() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  bool ExecuteAction(int Action) override;

private:
  int PayKey();
  std::unique_ptr<TFldsRec> FRec;
};

// "Проводки по документу": the entries of a payment, of its tax and of its allocations summed
// by debit and credit account. The master key is the payment's key. With RowsTable set it is
// "Итого проводок" of a posting list instead: the entry rows (no=1) of that list's table summed
// by account pair, with the comment of one entry of the pair.
class TGridProvSum_ : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridProvSum_(QWidget* Parent = nullptr);

  // The temporary table of the posting list (columns no, deb, cre, comm and the sum column), and
  // how much of one entry's comment a pair shows.
  QString RowsTable;
  QString RowsSumColumn = QStringLiteral("sumall");
  int RowsCommChars = 70;
  void SetRowsTable(const QString& Table, const QString& SumColumn = QStringLiteral("sumall"), int CommChars = 70);

  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void BuildQuery() override;
  void SetQueryActive(bool Active) override;
};
