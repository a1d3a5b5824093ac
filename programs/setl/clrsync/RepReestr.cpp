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

TRepReestr::~TRepReestr() = default;

void TRepReestr::Prepare(const QStringList& Ids) {
  QStringList keys;
  for (const QString& id : Ids) keys << ClrPayKeyLiteral(id);
  QLst->Close();
  QLst->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("  *"), QStringLiteral("FROM ClrPay"),
                      QStringLiteral("WHERE ID IN (") + (keys.isEmpty() ? QStringLiteral("NULL") : keys.join(QLatin1Char(','))) +
                          QLatin1Char(')'),
                      QStringLiteral("ORDER BY DocDate, DocNum, DocComm")});
  RunQuery(QLst.get(), true);
  TXLReport* r = Report();
  r->DataSources.clear();
  r->AddSource(QLst.get(), QStringLiteral("Lst"), QStringLiteral("Lst"));
}

QAction* AddReestrPrintMenu(QWidget* Owner, const std::function<QStringList()>& Ids) {
  if (!XLReportTablesExist()) return nullptr;
  auto* menu = new QMenu(QStringLiteral("Печать реестра"), Owner);
  menu->setObjectName(QStringLiteral("nPrnReestr"));
  static const QHash<int, QString> captions{{1, QStringLiteral("Печать")},
                                            {2, QStringLiteral("Просмотр")},
                                            {6, QStringLiteral("Настройка")},
                                            {7, QStringLiteral("Редакция шаблона")}};
  for (int kind : {1, 2, 6, 7}) {
    QAction* a = menu->addAction(captions.value(kind));
    a->setObjectName(QStringLiteral("nPrnReestr") + QString::number(kind));
    QObject::connect(a, &QAction::triggered, Owner, [Ids, kind] {
      ReestrPrintAction(kind, kind == 1 || kind == 2 ? Ids() : QStringList());
    });
  }
  return menu->menuAction();
}

void ReestrPrintAction(int Kind, const QStringList& Ids) {
  TRepReestr rep;
  const bool has = rep.LoadTemplate();
  if (Kind == 1 || Kind == 2) {
    if (!has) {
      ShowMessage(QStringLiteral("Нет шаблона"));
      return;
    }
    rep.Prepare(Ids);
    rep.Execute(Kind != 2, rep.DialogPrint);
  } else if (Kind == 6) {
    rep.EditPrintSettings();
  } else if (Kind == 7) {
    rep.EditTemplate(has ? 2 : 1);
  }
}
