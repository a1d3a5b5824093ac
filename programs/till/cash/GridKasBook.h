#pragma once
#include "AmbDateTime.h"
#include "Currency.h"
#include "EditorsFwd.h"
#include "GridTools.h"

#include <QtWidgets/QDialog>
#include <memory>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QComboBox;
class TAmbQuery;

// The opening, receipts and expenses of the cash desk split into the budget and the
// extra-budgetary pair, with the counts of receipt and expense orders.
struct TKasTotals {
  int InCount = 0;
  int OutCount = 0;
  Currency BegBud, PriBud, RasBud, BegNo, PriNo, RasNo;
  Currency EndBud() const { return BegBud + PriBud - RasBud; }
  Currency EndNo() const { return BegNo + PriNo - RasNo; }
};

// The labels of the totals under a cash list ("По бюджету", "По внебюджетным средствам").
class TKasTotalsPanel : public QWidget {
  Q_OBJECT
public:
  explicit TKasTotalsPanel(QWidget* Parent);
  QLabel *LBegBud, *LPriBud, *LRasBud, *LEndBud, *LBegNo, *LPriNo, *LRasNo, *LEndNo, *LEndAll;
  QLabel *LInCount, *LOutCount, *LAllCount;
  QLabel *LBegTitle, *LSumTitle, *LEndTitle;
  QGridLayout* Layout;
  void Show(const TKasTotals& T);
};

// "Отчет кассира": every movement of the cash desk in the period with its correspondent
// account, split into budget and extra-budgetary columns, and the opening and closing balance.
class TGridKasBook : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridKasBook(QWidget* Parent = nullptr);
  ~TGridKasBook() override;

  TDateTime DateBeg;
  TDateTime DateEnd;
  TKasTotals Totals;
  TKasTotalsPanel* PTotals;
  QLineEdit* EPageNo;

  QAction* NKasBook = nullptr;
  QAction* BtnPrintRep = nullptr;

  void UpdateCaption();
  // "KasBook": 1 print, 2 preview, 6 the configuration.
  void Print(int Kind);

  bool EditFilter() override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetDefaultSortFields(QStringList& List) override;
  void GetOrderBy(QString& Text) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;

private:
  // The rows of the period: one per entry of an order, or one for an order without entries.
  QString RowsSql() const;
  // Their FROM and WHERE.
  QString RowsFromSql() const;
  // The counts, the period's totals and the opening, into Totals.
  void ReadTotals(TAmbQuery* Q);
  std::unique_ptr<TAmbQuery> QTmp;
};

// "Фильтр" of the cashier's report and the saldo-turnover statement: the period, the sources,
// the state, fund orders and the centre. "Применить" makes the values the program's own.
class TFormFltKasBook : public QDialog {
  Q_OBJECT
public:
  explicit TFormFltKasBook(QWidget* Parent = nullptr);

  TDateEdit* EDateBeg;
  TDateEdit* EDateEnd;
  QCheckBox* ESrcFin1;
  QCheckBox* ESrcFin2;
  QCheckBox* ESrcFin3;
  QRadioButton* EStatAny;
  QRadioButton* EStatPre;
  QRadioButton* EStatPosted;
  QCheckBox* EFondStat;
  QCheckBox* EWithReg;
  QComboBox* ERegCode;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;

  // The dialog with the period and the program's values; true with them applied.
  bool Run(TDateTime& DateBeg, TDateTime& DateEnd);
  bool Apply();
};
