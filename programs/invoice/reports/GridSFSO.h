#pragma once
#include "GridTools.h"

#include <QtCore/QHash>
#include <functional>
#include <memory>

class TAmbDBGrid;
class TAmbQuery;
class TFltBits;
class TFltBoolean;
class TFltCou;
class TFltDate;
class TFltField;
class TFltSelect;
class TFltSelectValue;
class TFltWrpPlace;
class TFormDataSet;

// A new invoice list for the statements' drill-down; the invoice program fills it at start-up.
extern std::function<TFormDataSet*()> NewStatementBillListHook;

// "Сальдо-оборотная ведомость": invoices set against payments for a period, per row of the
// chosen cut (documents, days, correspondents, correspondents with their documents or entries,
// INN) the opening saldo, the debit and credit turnovers (split by document type and side on
// request), the closing saldo and a total row, optionally followed by a breakdown by centre.
// Outgoing invoices and payments made are the debit side. Each build makes its working tables on
// the window's connection and drops them on every path; the list keeps the rows it read.
class TGridSFSO : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridSFSO(QWidget* Parent = nullptr);
  ~TGridSFSO() override;

  enum TCut { cutDocs = 0, cutDays = 1, cutCorr = 2, cutCorrDocs = 3, cutCorrEntries = 5, cutInn = 7 };

  TFltDate* FltDateReg = nullptr;
  TFltField* FltBil = nullptr;
  TFltBits* FltBilFlgDir = nullptr;
  TFltSelect* FltBilCodeType = nullptr;
  TFltWrpPlace* FltBilPlace = nullptr;
  TFltField* FltPay = nullptr;
  TFltBits* FltPayFlgDir = nullptr;
  TFltSelect* FltPayCodeType = nullptr;
  TFltWrpPlace* FltPayPlace = nullptr;
  TFltSelect* FltCodePay = nullptr;
  TFltBoolean* FltDetailTypeDoc = nullptr;
  TFltSelectValue* FltDetail = nullptr;
  TFltBits* FltSrcFin = nullptr;
  TFltCou* FltCou = nullptr;
  TFltBoolean* FltCouDetail = nullptr;

  // The working tables of one build.
  static QStringList WorkTables();
  // The main window's opening: on creation both kinds' direction from the section's bill
  // direction, every time the section's workplaces.
  void ApplySectionFilters(bool Created);

  // Whether direction Side of invoices (IsBill) or payments is ticked, whatever the field's switch.
  bool DirectionChecked(int Side, bool IsBill) const;
  // Either direction of the kind ticked; a kind with neither contributes nothing.
  bool KindUsed(bool IsBill) const;
  // The condition of one kind (alias Bil or Pay) for the directions asked for, without WHERE.
  QString DocCondition(bool Dir0, bool Dir1, bool IsBill);
  // The cut of the filter (2 when unreadable).
  virtual int Cut() const;
  bool Analytics() const;
  bool CouBreakdown() const;
  // The period of the filter.
  TDateTime DateBeg() const;
  TDateTime DateEnd() const;

  bool EditFilter() override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  void AfterReopen() override;
  void GetColumns(QStringList& List) override;
  void GetSortFields(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  // The invoices and payments behind the amount under the cursor, in the documents viewer.
  void GridDblClick() override;
  // The lists GridDblClick would show for the current cell (either may be null); the caller owns them.
  void MakeDrillLists(std::unique_ptr<TFormDataSet>& Bills, std::unique_ptr<TFormDataSet>& Pays);

protected:
  virtual void Build(TAmbQuery* Q);
  // Every working table a build may leave behind on failure.
  virtual QStringList BuildTables() const { return WorkTables(); }
  void FillDocuments(TAmbQuery* Q);
  // The analytic columns, on the second work query.
  void FillTypes();
  void CreateReport(TAmbQuery* Q);
  // Opening saldo per row (Key "corr", "inn") or per centre ("reg") into the rows of RowNo.
  void OpeningSaldo(TAmbQuery* Q, const QString& Key, int RowNo);
  // Both sides' turnovers of the rows that RowWhere picks; each key is "document column|row column".
  void SideSums(int Side, QStringList& Names, QStringList& Sums) const;
  void Turnovers(TAmbQuery* Q, const QStringList& Keys, const QString& RowWhere, bool Totals);
  void SingleCorrespondentRows(TAmbQuery* Q);
  void DocumentRows(TAmbQuery* Q);
  void EntryRows(TAmbQuery* Q);
  // The centre breakdown: its heading row HeadNo, one row RowNo per centre.
  void CouRows(TAmbQuery* Q, int HeadNo = 10, int RowNo = 11);
  static QString TotalSql(const QStringList& Columns);
  void Total(TAmbQuery* Q, const QStringList& Columns);
  virtual QString FinalOrder() const;
  // The report table's columns as the list reads them.
  virtual QString ListColumns() const { return QStringLiteral("Tmp.*"); }
  // The sort component's items of one default list, in their order; the list itself when none is in use.
  QString OrderPart(const QString& Default) const;
  QString Period(bool Lower) const;

  // The grid's columns are rebuilt once at the end of the scope, not for every field whose
  // label, format, width or visibility changes within it.
  class TColumnsUpdate {
  public:
    explicit TColumnsUpdate(TAmbDBGrid* Grid);
    ~TColumnsUpdate();
    TColumnsUpdate(const TColumnsUpdate&) = delete;
    TColumnsUpdate& operator=(const TColumnsUpdate&) = delete;

  private:
    TAmbDBGrid* FGrid;
  };

  std::unique_ptr<TAmbQuery> QTmp;
  std::unique_ptr<TAmbQuery> QTmp2;
  bool FBuilding = false;
  bool FBillHasEmp = false;
  bool FPayHasEmp = false;
  int FBuiltCut = cutCorr;
  // The analytic columns of the last build: name, side, type code, label.
  struct TTypeColumn {
    QString Name;
    int Side = 0;
    int CodeType = 0;
    QString Label;
  };
  QList<TTypeColumn> FTypes;
};
