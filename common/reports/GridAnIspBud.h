#pragma once
#include "AmbDateTime.h"
#include "GridPrint.h"

#include <QtCore/QList>
#include <functional>
#include <QtGui/QColor>

class QPainter;
class QRect;
class TAmbDBGrid;
class TAmbDBGridView;
class TAmbQuery;

// "Анализ использования бюджета": for every CBC and COSGU of the chart, the cash expense beside
// the expenses accrued, explained by notices, movements, money of the past period, write-offs
// through income, transfers into fixed assets, the cash balance and the balances of the
// accounts linked to the pair. Built on the server into a temporary table, shown at levels 1
// (lines) and 2 (grand total).
// Shows the two entry lists of a drill-down; tests look at the prepared lists instead.
extern std::function<void(class TGridProvDblClick* Top, class TGridProvDblClick* Bottom, const QString& Caption)> AnIspBudDrillHook;

// What both budget-use reports, the centre's and the consolidated one, are as list windows:
// "Анализ использования бюджета" on the accounting database, printed the standard way, with
// kept and rebuilt columns and only the filter command.
void PresetAnIspBudList(TGridPrint& List);

class TGridAnIspBud : public TGridPrint {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridAnIspBud(QWidget* Parent = nullptr);
  ~TGridAnIspBud() override;

  TDateTime DateBeg;
  TDateTime DateEnd;
  QList<int> SrcFinSet{1};
  int CouNo = 0;
  bool ByBranch = false;
  // 0 open centres, 1 closed ones, 2 all.
  int IsClose = 0;

  class TprAnIspBud* PrAnIspBud = nullptr;
  QAction* NAnIspBudReport = nullptr;

  bool EditFilter() override;
  // The report item is offered only for budget money over all centres.
  bool ReportAllowed() const { return SrcFinSet == QList<int>{1} && CouNo == 0; }
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;
  void RebuildColumns() override;
  void GridDblClick() override;
  // Fills one list of the drill-down; with no account and no extra condition it stays empty.
  void PrepareDrillDownList(class TGridProvDblClick* List, bool DebitSide, const QString& DebitAccount, const QString& CreditAccount,
                            const QString& Extra);
  int FillLegend() override;

  // The look of a line: background (invalid for the grid's own) and strike-out; later rules win.
  struct TLineLook {
    QColor Back;
    bool StrikeOut = false;
  };
  static TLineLook LineLook(const QString& Cgs, bool ChkNonZero, bool NotIt, bool CbcOld);
  TLineLook CurrentLineLook();
  // What the analysis and its summary share: the code columns' texts (parts of the CBC, "Всего"
  // on the total line), the header of wrapping titles with the code columns fixed, and a cell
  // painted in its line's look.
  static void SetupLineFields(TDataSet* DataSet);
  static void SetLineHeader(TAmbDBGridView* G);
  static void DrawLineCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State, const TLineLook& Look);
  // The short names of the two notifying bodies in titles and legend.
  static QString NotifierName3() { return QStringLiteral("Минфина"); }
  static QString NotifierName7() { return QStringLiteral("ФОМС"); }

  // Fills the work table; the caller drops it.
  void BuildTable(TAmbQuery* Query);
  static QStringList WorkTables();
  // The sums every line and the total carry, in the order the lines are added up.
  static const QStringList& ValueColumns();
  // ((A.Path = Account) OR A.Path = Account + '.' + A.Shifr): the account or a direct sub-account.
  static QString AccountAndChildrenCondSql(const QString& Alias, const QString& Account);
  // True when CosguStr, a comma list, names Cosgu as a whole item; an empty code never matches.
  static QString CosguInListSql(const QString& Cosgu, const QString& CosguStr);

private:
  void DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State);
  static QString TurnoverCond(const QString& DebAcc, const QString& CreAcc, const QString& Extra);
  // These append their statements to Sql, sent together by the caller.
  void AddTurnoverRows(QStringList& Sql, const QString& Side, const QList<std::pair<QString, QString>>& Columns);
  void AddCashOpeningRows(QStringList& Sql, const QString& Account);
  // Sends Sql, then the balances of the linked accounts, then Rest, in as few round trips as
  // the balance run allows.
  void AddLinkedBalances(TAmbQuery* Query, QStringList Sql, const QStringList& Rest);
  QString FSrcCond;
  QString FStateCond;
  bool FHasLinks = false;
};
