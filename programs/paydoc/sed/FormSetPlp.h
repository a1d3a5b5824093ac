#pragma once
#include "ChildFormAvto.h"
#include "GridDBGridView.h"
#include "SedBooks.h"

#include <functional>
#include <memory>

class TAmbDBGrid;
class TMTable;
class TTreeSedLst;

// The order chosen by hand lives in the payment orders list of the library above, run as a
// selector with the row's sum and accounts preset; it fills this when it loads. True with the
// order's key, its name as the list shows it, and its payer and recipient.
namespace SetPlpHooks {
extern std::function<bool(const TSedPlpRow& Row, int& Key, QString& Name, int& CodePay, int& CodeRec)> ChooseOrder;
}  // namespace SetPlpHooks

// The proposal grid of "Генерация/Привязка ПП" over the dialog's in-memory table: one row per
// document, the proposed order and the correspondent switches editable, the row's look by its
// result.
class TGridSetPlp : public TGridDBGridView {
  Q_OBJECT
public:
  explicit TGridSetPlp(QWidget* Parent = nullptr);

  TMTable* Table = nullptr;
  int Scope = 1;
  TTreeSedLst* Source = nullptr;

  void GetColumns(QStringList& List) override;
  void RebuildColumnsIfNeeded() override;
  void SetQueryActive(bool Active) override;

  // The current row's order removed (the cell emptied): nothing linked or generated for it.
  void ClearOrder();
  // The order chosen by hand for the current row.
  void ChooseOrder();
  // Flips Change_Pay or Change_Rec of the current row.
  void FlipChange(const QString& Field);

private:
  void DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State);
  QString CurrentField() const;
};

// "Генерация/Привязка ПП": ties the outgoing documents of a received day to the payment orders
// they confirm, or generates them.
class TFormSetPlp : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormSetPlp(QWidget* Parent = nullptr);
  ~TFormSetPlp() override;

  TGridSetPlp* _TGrid;
  std::unique_ptr<TMTable> mtPay;

  // The scope (1 current, 2 selected, 3 all eligible) and the tree the rows come from; opens the
  // grid on the proposal.
  void Setup(int Scope, TTreeSedLst* Source);
  bool ValidateRecord() override;
  void GetOkCaption(QString& Text) override;
};
