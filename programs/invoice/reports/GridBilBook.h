#pragma once
#include "Currency.h"
#include "GridTools.h"

#include <array>
#include <memory>
#include <optional>

class QLabel;
class TAmbQuery;
class TFltPeriodSimple;
class TFltSelect;
class TFltSelectValue;
class TFltWrpPlace;
class TFltCou;
class TPrBookXls;

// "Книга продаж" / "Книга покупок": the VAT book of a period. The book table #Book is written
// straight from the VAT split of the invoices or of their payment allocations once per
// confirmed filter; sorting, refreshing and the reports read it again, so deleting a row from
// the book only takes it out of #Book until the filter changes. It carries the window's own
// suffix, so two book windows on one connection keep their own, and it is dropped when the
// window closes.
class TGridBilBook : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBilBook(QWidget* Parent = nullptr);
  ~TGridBilBook() override;

  // 0 the sales book (outgoing invoices), 1 the purchase book (incoming ones).
  void SetDirection(int Direction);
  int Direction() const;
  // Set by the main menu's item: "по отгрузке" (true) or "по реализации" (false).
  bool ByShipmentFlag = true;
  // The book goes by invoices (true) or by payment allocations.
  bool ByShipment() const;
  // The name of the book table on the server (tmp_book_<n>).
  QString BookTable() const;
  // "#Book_<n>": the name the tax-office writers take.
  QString BookName() const;
  bool Built() const { return FBuilt; }

  // The book condition: the filter, the budget and the accounting centre.
  void GetWhere(QString& Text) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetSortFields(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;
  void UpdateCommands() override;
  bool RunEditForm(int Action, Variant& Key) override;
  bool EditFilter() override;
  int Execute() override;

  // The period of the filter: the first day of its start month, the last of its end month.
  TDateTime PeriodBegin() const;
  TDateTime PeriodEnd() const;
  // " за Март 2024г." or " за период с января 2024г. по Март 2024г." after the title (the
  // nominative month names as the session sets them).
  QString PeriodCaption() const;

  // ---- handlers ----
  void BtnByTypeClick();
  void nToXmlClick();
  // "Печать книги": the band form of the book in the window's order.
  void nPrintBookClick();

  // ---- controls ----
  QAction* BtnByType;
  QAction* nToXml;
  QAction* nXLReport;
  QAction* nPrintBook;
  // The Excel books under "Печать".
  TPrBookXls* PrBookXls = nullptr;
  QWidget* PTotals;
  // TSumAll, TSumAll18, TNDS18, TSumAll10, TNDS10, TSumAll0, TSumAll20, TNDS20, TSumFree.
  QLabel* LTotals[9];

  // ---- filter fields ----
  TFltSelectValue* FltFlgDir = nullptr;
  TFltPeriodSimple* FltBegPer = nullptr;
  TFltPeriodSimple* FltEndPer = nullptr;
  TFltSelect* Fltcodepay = nullptr;
  TFltSelect* FltCodeType = nullptr;
  TFltWrpPlace* FltPlace = nullptr;
  TFltCou* FltCou = nullptr;

protected:
  void closeEvent(QCloseEvent* Event) override;

private:
  void FormCreate();
  void PeriodSqlValue(bool Begin, QString& Value);
  // The totals panel from the totals read with the book table.
  void ReadTotals();
  void ClearTotals();
  void DropTables();
  void BindReportPoint();
  QString KeyColumn() const;
  QString CodVidOperExpr() const;

  std::unique_ptr<TAmbQuery> QTmp;
  // The rows of the last report by invoice types, kept while its window may show them.
  std::unique_ptr<TAmbQuery> ByTypeReport;
  int FSuffix;
  bool FBuilt = false;
  bool FHasCodVidOper = false;
  bool FHasBillFix = false;
  int FRebuiltId = 0;
  // The book table's totals, read when it was made.
  std::array<std::optional<Currency>, 9> FTotals;
};
