#pragma once
#include "GridBilCustom.h"

// The bills linked to one source document through BillRefs. A bill added or copied here is
// linked to the document, a deleted one loses its link; "Отсоединить" removes the link of
// the current bill and keeps the bill.
class TGridBilRefs : public TGridBilCustom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBilRefs(QWidget* Parent = nullptr);

  // The source document: its table (lower case) and key.
  QString TblId;
  int DocKey = 0;
  QAction* BtnDisconnect;

  virtual void InsertBillRef(int KeyBill);
  virtual void DeleteBillRef(int KeyBill);

  void GetBillFrom(QString& Text) override;
  void AfterEditForm(bool Result, int Action) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void BtnDisconnectClick();

protected:
  int CurrentBill();
};

// The bills of one stock document, with the making of a bill from the document.
class TGridBilRefsByStorDoc : public TGridBilRefs {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBilRefsByStorDoc(QWidget* Parent = nullptr);

  QAction* BtnMakeBill;

  // Binds the list to the document and titles it.
  void SetDocument(int Key);
  void InsertBillRef(int KeyBill) override;
  void DeleteBillRef(int KeyBill) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  // The new bill's header prefilled from the document, its contents written with it.
  void BtnMakeBillClick();
  // Outgoing when the document's type issues from a card file, else incoming.
  int DocDirection();
};

// The stock program's bill journal with the number, date and type of each bill's document.
class TGridStorBil : public TGridBilCustom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridStorBil(QWidget* Parent = nullptr);

  void GetBillSelectList(QString& Text) override;
  void AddExtraColumns(QStringList& Sql) override;
  void GetColumns(QStringList& List) override;
};

// The invoices no stock document is linked to, as the chooser of "Доб.по СФ".
class TGridBilNotRefs : public TGridStorBil {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBilNotRefs(QWidget* Parent = nullptr);
  void GetWhere(QString& Text) override;
};

// Opens (or shows again) the bills of stock document DocKey; the stock bill journal; the
// payments list on the section's places.
TGridBilRefsByStorDoc* OpenStorDocBills(int DocKey);
TGridStorBil* OpenStorBills();
void OpenStorPays();
