#pragma once
#include "Currency.h"
#include "GridTools.h"

class QLabel;

// The totals of a card's movements: rows, in and out quantities and sums.
struct TDocCardTotals {
  int Count = 0;
  Quantity CntIn, CntOut;
  Currency SumIn, SumOut;
};
// " Записей : n Кол-во : in - out = rest Сумма : in - out = rest".
QString DocCardTotalsText(const TDocCardTotals& Totals);

// "Движение по картотеке": every document line that takes from one card (out columns) or puts
// onto it (in columns); a line from the card to itself is one row with both. Always a detail
// list of a card: master field "keycard". A row opens its document.
class TGridDocCard : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridDocCard(QWidget* Parent = nullptr);
  ~TGridDocCard() override;

  QLabel* LTotals = nullptr;
  // Sums over every row the list's condition gives, not over the rows fetched.
  TDocCardTotals Totals();

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  TAmbForm* CreateEditForm(int Action) override;
  bool ShowEditForm(int Action, TAmbForm* Form) override;
  void SetupFields(TDataSet* DataSet) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void AddColumn(QStringList& List, const QString& Title, const QString& FieldName) override;
  void DoAfterReopen() override;

private:
  int CardKey();
  // The rows of the card as one derived table "T".
  QString RowsSql();
  QString WhereSql();
};
