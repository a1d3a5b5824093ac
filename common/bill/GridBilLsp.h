#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"

#include <memory>

class QGroupBox;
class TBilRec;
class TPayRec;

// "Оплата требования": the allocations of one bill (its master record), with the state of each
// payment before the allocation's date; new allocations come from the bill's unallocated
// payments.
class TGridBilLsp : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBilLsp(QWidget* Parent = nullptr);

  // Comma list of the places whose payments may be allocated.
  QString PlaceText;
  // A page of the bill window: the window reads the bill again itself.
  bool Embedded = false;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void SetQueryActive(bool Active) override;
  void GetColumns(QStringList& List) override;
  void SetMasterRecord(TFldsRec* Rec) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  bool ExecuteAction(int Action) override;
  void DoDataChanged() override;

  // "Добавить оплату" may run.
  bool CanAddPayment();

private:
  int BillInt(const char* Field) const;
  std::unique_ptr<TFldsRec> FRec;
};

// "Запись разнесения оплаты": one allocation, its bill and its payment shown beside it.
class TFormLsp : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormLsp(QWidget* Parent = nullptr);
  ~TFormLsp() override;

  QGroupBox* PBill;
  QGroupBox* PPay;

  void BindControls() override;
  void AcceptFieldControl(QWidget* Control, bool& Accept) override;
  void ApplyModeToControls() override;

private:
  std::unique_ptr<TBilRec> FBill;
  std::unique_ptr<TPayRec> FPay;
};
