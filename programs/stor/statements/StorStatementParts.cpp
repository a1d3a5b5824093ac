/*
 * Shared steps of the statement windows: a window is started with its caption and query, finished
 * with its grouping, and later run. RunStorStatement expects the script that fills the base table
 * to be in Form.Query already.
 */
#include "StorStatementParts.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "FormReport.h"

QString WithBudgetName(const QString& Caption) {
  return CurrentBudCode() != 0 ? Caption + QStringLiteral(" (") + CurrentBudName() + QLatin1Char(')') : Caption;
}

void StartStorStatement(TFormReport& Form, const QString& Caption) {
  const QString caption = WithBudgetName(Caption);
  Form.setWindowTitle(caption);
  Form.DesignCaption = caption;
  Form.Query->SetDatabaseName(CurrentDatabaseName());
  Form.Query->SetName(QStringLiteral("QVed"));
}

void FinishStorStatement(TFormReport& Form, const QString& BaseTable, const QString& ReportId, bool CanAutoRead) {
  Form.Groups.BaseTable = BaseTable;
  Form.Groups.IsGo = true;
  Form.Groups.ShowSums = true;
  Form.Groups.CanAutoRead = CanAutoRead;
  Form.Groups.SetReportId(ReportId);
  Form.SetModeAndRecord(actView, nullptr);
}

// Fields are recognised by a case-insensitive part of the field name, so a prefixed name
// containing "cost" is made numeric too.
void LoadStorCardGroups(TFormReport& Form, const QStringList& Lines) {
  Form.Groups.GrpFields().LoadFromStrings(Lines);
  for (int i = 0; i < Form.Groups.GrpFields().Count(); ++i) {
    TQGrouped* g = Form.Groups.GrpFields().Items(i);
    if (g->FieldName.contains(QLatin1String("cost"), Qt::CaseInsensitive) || g->FieldName.contains(QLatin1String("edpac"), Qt::CaseInsensitive))
      g->IsString = false;
  }
}

void RunStorStatement(TFormReport& Form) {
  // BuildQuery must come before the run, and FormatFields after it, since it works on the result's
  // fields.
  Form.Groups.BuildQuery(*Form.Query);
  RunQueryScript(Form.Query.get(), true);
  Form.Groups.FormatFields(*Form.Query);
}

QString TableColumnAs(const QString& Expr, const QString& Type, const char* Name) {
  // All three texts are substituted in one pass, so a "%1" inside Expr stays as it is.
  return QStringLiteral("CAST(%1 AS %2) %3").arg(Expr, Type, QLatin1String(Name));
}
