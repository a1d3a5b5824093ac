#pragma once
#include "FormReport.h"
#include "GridTools.h"

#include <QtCore/QStringList>

class TAmbQuery;
class TDBFlt;
class TFltCou;
class TFltField;

// The budget obligations set against the exported payment orders paid under them: for each line
// of the current version of an obligation (by code and COSGU) the payments whose code (taken
// from the order's latest notice) is the line's. Built in the connection's temporary tables
// tmp_Tmp, tmp_Uved and tmp_Last, dropped on every path.

// #Uved: the latest notice of each notified payment order.
void CreateNoticeTable(TAmbQuery* Query);
void DropNoticeTable(TAmbQuery* Query);
// Every payment row (IsBO=0) of Table takes the code and sum of its order's latest notice (by
// date, then the highest id); #Uved keeps one row per notified order. Table is one of the
// report's own temporary tables.
void ApplyLatestNotices(TAmbQuery* Query, const QString& Table);

// The filter fields both reports share, written into their steps by kind.
struct TBOReportFilter {
  TFltField* DateBO = nullptr;
  TFltField* DateBOOFK = nullptr;
  TFltField* DateCnt = nullptr;  // grid report only
  TFltField* DateReg = nullptr;
  TFltField* DateExec = nullptr;
  TFltField* BoFrm = nullptr;
  TFltField* CBCP = nullptr;
  TFltField* CBCB = nullptr;
  TFltCou* Cou = nullptr;

  void Create(TDBFlt* Filter, bool GridReport);
  // Selection of obligations, condition on payment orders, condition on the current versions'
  // lines (all without the keyword).
  QString ObligationCondition() const;
  QString PaymentCondition() const;
  QString LineCondition() const;
};

// Steps of the working table tmp_Tmp: obligations with their current versions, payments of
// their chains under the current version with their notices, and the current versions' lines.
// GroupReport adds the grouping attributes.
QStringList BOChainSql(const TBOReportFilter& Filter, bool GroupReport, bool WithBPName);
// The grid report's display table tmp_Last, from tmp_Tmp.
QStringList BOGridLastSql(bool DropLonely);
// tmp_Last's rows with MinId, the first row of each obligation.
QString BOGridFirstRowsSql();
// Runs the whole build of tmp_Tmp (and for the grid report tmp_Last) on Query's connection;
// on failure every table is dropped before the error goes on.
void BuildBOTables(TAmbQuery* Query, const TBOReportFilter& Filter, bool GroupReport);
void DropBOTables(const QString& DatabaseName);

// "Отчет по бюджетным обязательствам": the grouped report over tmp_Tmp.
class TFormRepBOPlp : public TFormReport {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormRepBOPlp(QWidget* Parent = nullptr);
  TBOReportFilter Filter;
  void BuildQuery() override;
  void PrepareQuery() override;
};

// "Отчет по бюджетным обязательствам" as a list: an obligation's lines with the payments that
// match them, a line with one payment showing it on the line itself.
class TGridRepBO : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRepBO(QWidget* Parent = nullptr);
  TBOReportFilter Filter;
  void PrepareQuery() override;
  void Reopen() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;

private:
  void DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State);
};

// The grouped report as paydoc's menu opens it: view mode, modal.
void ShowRepBOPlp(QWidget* Owner);
