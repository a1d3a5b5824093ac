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

QString TableColumnAs(const QString& Expr, const QString& Type, const char* Name) {
  return QStringLiteral("CAST(%1 AS %2) %3").arg(Expr, Type, QLatin1String(Name));
}
