/*
 * Prints or shows chosen statement lines through a report object that lives for one menu choice.
 * The report owns the query and its data source refers to it, so Prepare must come before Execute
 * on the same object.
 */
#include "RepReestr.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "ClrPayGeneration.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SessionSettings.h"
#include "XLReport.h"

#include <QtCore/QHash>
#include <QtWidgets/QMenu>

TRepReestr::TRepReestr(QObject* Owner) : TXLObjectSimple(Owner), QLst(std::make_unique<TAmbQuery>()) {
  Arm = CurArmLabel;
  SetReportName(QStringLiteral("Реестр выписок"));
  QLst->SetDatabaseName(CurrentDatabaseName());
}

// Defined here, where TAmbQuery is a complete type, as the unique_ptr needs for deletion.
TRepReestr::~TRepReestr() = default;

void TRepReestr::Prepare(const QStringList& Ids) {
  QStringList keys;
  for (const QString& id : Ids) keys << ClrPayKeyLiteral(id);
  QLst->Close();
  // With no keys the condition becomes IN (NULL), which is valid SQL and matches no row.
  QLst->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("  *"), QStringLiteral("FROM ClrPay"),
                      QStringLiteral("WHERE ID IN (") + (keys.isEmpty() ? QStringLiteral("NULL") : keys.join(QLatin1Char(','))) +
                          QLatin1Char(')'),
                      QStringLiteral("ORDER BY DocDate, DocNum, DocComm")});
  RunQuery(QLst.get(), true);
  TXLReport* r = Report();
  // Clearing first keeps a repeated call from adding a second "Lst".
  r->DataSources.clear();
  r->AddSource(QLst.get(), QStringLiteral("Lst"), QStringLiteral("Lst"));
}

QAction* AddReestrPrintMenu(QWidget* Owner, const std::function<QStringList()>& Ids) {
  if (!XLReportTablesExist()) return nullptr;
  // Ids is called at the click, so it gives the marks of that moment; kinds 6 and 7 get an empty
  // list.
  QMenu* menu = XLReportKindMenu(
      QStringLiteral("Печать реестра"), Owner, {1, 2, 6, 7},
      [Ids](int Kind) { ReestrPrintAction(Kind, Kind == 1 || Kind == 2 ? Ids() : QStringList()); }, QStringLiteral("nPrnReestr"));
  menu->setObjectName(QStringLiteral("nPrnReestr"));
  return menu->menuAction();
}

void ReestrPrintAction(int Kind, const QStringList& Ids) {
  TRepReestr rep;
  if (!StartXLReportKind(rep, Kind)) return;
  rep.Prepare(Ids);
  rep.Execute(Kind != 2, rep.DialogPrint);
}
