#include "GridChange.h"

#include "AmbQuery.h"
#include "BuhGetText.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "DataSet.h"
#include "GridProv.h"
#include "GridTemplate.h"
#include "WindowActions.h"

#include <QtWidgets/QToolBar>

TGridChange::TGridChange(QWidget* Parent) : TGridTools(Parent) {
  setWindowTitle(QStringLiteral("Группированные проводки"));
  qSelect->SetDatabaseName(BuhDatabaseName());
  GridTemplate->Version = 1;
  SetStoreColumns(true);
  SetActions(TActionSet());
  SetRights(MakeActionSet({actView}));
  ButtonBar->setVisible(false);
  CollectActions();
  resize(900, 480);
}

TGridChange::~TGridChange() = default;

void TGridChange::Setup(TGridProv* Book) {
  FFrom = Book->FromLines(true, false);
  FWhere = Book->WhereClause();
}

void TGridChange::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Дата док.;Prv.DateDoc;10") << QStringLiteral("№ док-та;Prv.NumDoc;10") << AccountColumn(QStringLiteral("Дебет"), QStringLiteral("Prv.Deb"))
       << AccountColumn(QStringLiteral("Кредит"), QStringLiteral("Prv.Cre")) << QStringLiteral("Сумма;Prv.SumPrv;14") << ZhoNumCaption() + QStringLiteral(";ZhoShifr;8")
       << QStringLiteral("Бюджет;BudName;15") << QStringLiteral("Дебет ЦОУ;Prv.DebReg;12") << QStringLiteral("Кредит ЦОУ;Prv.CreReg;12")
       << QStringLiteral("Добавил ЦОУ;Prv.Reg;12");
}

void TGridChange::BuildQuery() {
  TGridTools::BuildQuery();
  QStringList sql{QStringLiteral("SELECT"), QStringLiteral("Prv.DateDoc,Prv.NumDoc,Prv.Deb,Prv.Cre,"), QStringLiteral("Zho.Shifr ZhoShifr"),
                  QStringLiteral(",Prv.DebCBC,Prv.DebCOSGU,Deb.SrcFin DebSrcFin"), QStringLiteral(",Prv.CreCBC,Prv.CreCOSGU,Cre.SrcFin CreSrcFin"),
                  QStringLiteral(",Bud.Name BudName, SUM(Prv.SumPrv) SumPrv"), QStringLiteral(",Prv.DebReg,Prv.CreReg,Prv.Reg")};
  sql << FFrom << FWhere
      << QStringLiteral("GROUP BY Prv.DateDoc,Prv.NumDoc,Prv.Deb,Prv.Cre,") << QStringLiteral("Zho.Shifr")
      << QStringLiteral(",Prv.DebCBC,Prv.DebCOSGU,Deb.SrcFin") << QStringLiteral(",Prv.CreCBC,Prv.CreCOSGU,Cre.SrcFin") << QStringLiteral(",Bud.Name")
      << QStringLiteral(",Prv.DebReg,Prv.CreReg,Prv.Reg") << QStringLiteral("HAVING SUM(Prv.SumPrv)<>0")
      << QStringLiteral("ORDER BY Prv.DateDoc NULLS FIRST,Prv.NumDoc NULLS FIRST");
  qSelect->SQL().Assign(sql);
}

void TGridChange::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  FDebText = TAccGetText::ForSide(DataSet, "Deb");
  FCreText = TAccGetText::ForSide(DataSet, "Cre");
  for (const char* name : {"Reg", "DebReg", "CreReg"})
    if (TField* f = DataSet->FindField(QLatin1String(name)))
      ShowCouNumberText(f);
}
