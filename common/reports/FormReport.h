#pragma once
#include "ChildFormAvto.h"
#include "GroupReport.h"

#include <memory>

class QShowEvent;
class TAmbPageControl;
class TAmbQuery;
class TDBFlt;
class TFltForm;
class TQGrpEdtForm;

// The parameters window of a grouped report: the report's filter on one page, the grouping
// layout of its result on the other. "Выполнить" builds the report query, runs it and shows the
// result in a query grid; the window stays open for the next run. It edits no record: nothing
// is ever written and closing never asks to save.
class TFormReport : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormReport(QWidget* Parent = nullptr);
  ~TFormReport() override;

  TAmbPageControl* PageControl1;
  QWidget* PgFlt;
  QWidget* pFlt;
  QWidget* PgGrp;
  QWidget* Panel1;
  std::unique_ptr<TAmbQuery> Query;
  TDBFlt* flt;
  TQGroups Groups;

  TFltForm* FilterForm() const { return FFltForm; }
  TQGrpEdtForm* GroupEditor() const { return FGrpEdtForm; }

  // PrepareQuery, then ShowResult; the query is closed afterwards, also after a failure.
  virtual void RunReport();
  // The result's title: the window's caption; the grouping's report id names stored layouts,
  // not a title, and stands in only for a window without a caption.
  virtual void GetReportId(QString& Text);
  // Writes the report's SQL into Query; empty here.
  virtual void BuildQuery();
  // Closes Query, builds it, opens it (as a "GO" script when Groups.IsGo) and formats the
  // grouping's fields. Descendants that fill temporary tables first call this last.
  virtual void PrepareQuery();
  // The filter's condition without the keyword; empty when no field is on.
  virtual void GetWhere(QString& Text);
  virtual void ShowResult();
  // GetWhere with "WHERE " in front, or empty.
  void GetWhereClause(QString& Text);
  // Runs Fill on a query of its own, then PrepareQuery of this class; the work table Table is
  // dropped afterwards whatever happened.
  void PrepareOverWorkTable(const QStringList& Fill, const QString& Table);
  // The grouping's statement over its base table, nothing before it.
  void BuildGroupedQuery();

  void UpdateButtons() override;
  bool ValidateRecord() override;
  void GetModeName(QString& Text) override;
  void GetOkCaption(QString& Text) override;
  void SetModeAndRecord(int NewMode, TFldsRec* Rec) override;
  void FormShow() override;

private:
  TFltForm* FFltForm;
  TQGrpEdtForm* FGrpEdtForm;
};
