#pragma once
#include "GridPrint.h"
#include "GridTools.h"

class TAmbQuery;
class TDBFlt;
class TFltBoolean;
class TFltField;
class TFltSelect;

// A column of the expense report: an analytics code with its article.
struct TVFinColumn {
  int PrgCode = 0;
  QString PrgName;
  int AnlCode = 0;
  QString AnlName;
};

// An article of the income and collapsed expense reports.
struct TInFinArticle {
  int Id = 0;
  QString Shifr;
  QString Name;
};

inline constexpr int kVFinMaxColumns = 250;

// Builds the expense report's working table tmp_VFin on Query's connection for the documents
// that match BaseWhere (over Hdr and Prg): a row per department of ClrRegion, a total row, a
// Sum_<code> column per analytics code and an Itog_<article> column per article. Raises the
// "too many columns" message (nothing made) above 250 codes.
QList<TVFinColumn> BuildVFinTable(TAmbQuery& Query, const QString& BaseWhere);
// Builds tmp_InFin: per department (Expense) or per date (income), the total and An_<i> per
// article, and the total row.
QList<TInFinArticle> BuildInFinTable(TAmbQuery& Query, const QString& BaseWhere, bool Expense);
void DropFinTable(TAmbQuery& Query, const QString& Table);

// The caption words of the report filters: period, budget and cash office.
QString FinCaptionTail(TFltField* Date, TFltBoolean* NeBud, TFltBoolean* Kass);

// The organisation's short name in the report captions (setting "Fund"/"OrgShortName").
QString FundOrgShortName();

// The common filter of the three reports.
class TFinRepFilter {
public:
  void Create(TDBFlt* Filter, const QString& DateName);
  TFltField* FltDate = nullptr;
  TFltSelect* FltParCode = nullptr;
  TFltBoolean* FltIsNeBud = nullptr;
  TFltBoolean* FltIsKass = nullptr;
};

// The expense report by departments and analytics codes.
class TGridVFinRep : public TGridPrint {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridVFinRep(QWidget* Parent = nullptr);
  TFinRepFilter Filters;
  QList<TVFinColumn> Columns;
  // The grid has shown the report's own columns once.
  bool ColumnsBuilt = false;
  QString BaseCaption;
  QString DateCondition;

  void PrepareQuery() override;
  void BuildQuery() override;
  void Reopen() override;
  void GetColumns(QStringList& List) override;
  void RebuildColumnsIfNeeded() override;
  void GridDblClick() override;
  void BeforePrintGrid() override;
  QString BaseWhere();
};

// The income report (by dates) and the collapsed expense report (by departments).
class TGridInFinRep : public TGridPrint {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridInFinRep(QWidget* Parent = nullptr);
  TFinRepFilter Filters;
  QList<TInFinArticle> Articles;
  QString BaseCaption;
  bool Expense() const { return FExpense; }
  void SetMode(bool Expense);

  void PrepareQuery() override;
  void BuildQuery() override;
  void Reopen() override;
  void GetColumns(QStringList& List) override;
  void RebuildColumnsIfNeeded() override;
  void BeforePrintGrid() override;
  QString BaseWhere();

private:
  bool FExpense = true;
};

// The lines of one department and analytics code behind a cell of the expense report.
class TVFinDblClick : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TVFinDblClick(QWidget* Parent = nullptr);
  int Reg = 0;
  int SubCode = 0;
  QString DateCondition;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
};
