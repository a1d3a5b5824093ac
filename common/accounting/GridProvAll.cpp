/*
 * Shows one total for each pair of debit and credit accounts, summed by the server from a table
 * that the opener names. SourceTable is read when the query is built, so it has to be set before
 * the list opens.
 */
#include "GridProvAll.h"

#include "BuhGetText.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "WindowActions.h"

TGridProvAll_::TGridProvAll_(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridProvAll_"));
  setWindowTitle(QStringLiteral("Итого проводок"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  SetStoreColumns(true);
  SetActions(MakeActionSet({actSort}));
  CollectActions();
  resize(420, 300);
}

void TGridProvAll_::SetDatabaseName(const QString& Name) { qSelect->SetDatabaseName(Name); }

void TGridProvAll_::GetColumns(QStringList& List) {
  List.clear();
  List << AccountColumn(QStringLiteral("Дебет"), QStringLiteral("deb")) << AccountColumn(QStringLiteral("Кредит"), QStringLiteral("cre"))
       << QStringLiteral("Сумма;SumPrv;14");
}

void TGridProvAll_::SetupFields(TDataSet* DataSet) {
  TGridToolBar::SetupFields(DataSet);
  // A computed sum has no money type of its own to be shown by.
  if (TField* f = DataSet ? DataSet->FindField(QStringLiteral("SumPrv")) : nullptr) {
    QString format;
    GetMoneyFormat(format);
    f->SetDisplayFormat(format);
  }
}

void TGridProvAll_::BuildQuery() {
  TGridToolBar::BuildQuery();
  // Rows 60/51 with 100 and 50 come out as one row of 150; rows whose IsPrv is not 1 stay out of
  // the sums.
  qSelect->SQL().Assign({QStringLiteral("SELECT deb,cre,SUM(SumPrv) SumPrv"), QStringLiteral("FROM ") + SourceTable,
                         QStringLiteral("WHERE IsPrv=1"), QStringLiteral("GROUP BY deb,cre"), QStringLiteral("ORDER BY deb,cre")});
}
