/*
 * Shows the debtors' statement straight from ClrDebRep, with the centre filter as its single
 * filter field. The centre choice does not pass through the usual filter SQL: GetWhere mutes the
 * field, collects the base condition and then adds the one CouCondition writes, and BuildQuery
 * puts the result into the select.
 */
#include "GridClrDbCor.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "SqlUtils.h"
#include "WindowActions.h"

TGridClrDbCor::TGridClrDbCor(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridClrDbCor"));
  setWindowTitle(QStringLiteral("Ведомость по дебиторам"));
  auto* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр ведомости по дебиторам");
  FltCou = AddCouFilter(flt, QStringLiteral("RegionCode"));
  if (FltCou) {
    // The statement starts with all centres until the user turns the filter on.
    FltCou->SetIsOn(false);
  }
  qSelect->SetDatabaseName(CurrentDatabaseName());
  qSelect->SetParamCheck(false);
  SetStoreColumns(true);
  AskFilter = true;
  SetActions(MakeActionSet({actFilter}));
  SetRights(MakeActionSet({actView, actFilter}));
  // Overrides the alignment of the centre column alone; the other columns keep the value passed
  // in.
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Column->FieldName().compare(QStringLiteral("RegionCode"), Qt::CaseInsensitive) == 0) Alignment = taLeftJustify;
  };
  CollectActions();
  resize(1000, 480);
}

void TGridClrDbCor::GetColumns(QStringList& List) {
  List << QStringLiteral("ЦОУ;RegionCode;12") << QStringLiteral("Шифр;Shifr;10") << QStringLiteral("Корреспондент;Name;10")
       << QStringLiteral("ИНН;INN;10") << QStringLiteral("Телефон;Phone;15") << QStringLiteral("Дог.Телефон;CntPhone;15")
       << QStringLiteral("Сальдо на начало года;SumBeg;12") << QStringLiteral("Выставлено;SumPrc;12")
       << QStringLiteral("Оплачено;SumPay;12") << QStringLiteral("Начислено;SumAgr;12")
       << QStringLiteral("Последний платеж;LastPay;10") << QStringLiteral("Остаток;SumRest;12");
}

void TGridClrDbCor::GetWhere(QString& Text) {
  Text.clear();
  if (FltCou) {
    // The bit filter writes no SQL itself here: its choice goes through the centre restriction.
    const bool on = FltCou->GetIsOn();
    FltCou->SetIsOn(false);
    TGridTools::GetWhere(Text);
    // The user's setting has to be back before CouCondition, which is handed this same field. Left
    // off, the filter would also appear switched off in its window.
    FltCou->SetIsOn(on);
  } else {
    TGridTools::GetWhere(Text);
  }
  QString cou;
  CouCondition(QString(), 0, FltCou, cou, QStringLiteral("RegionCode"));
  if (!cou.trimmed().isEmpty()) AppendAndCond(Text, cou);
}

void TGridClrDbCor::BuildQuery() {
  TGridTools::BuildQuery();
  QString where;
  GetWhereClause(where);
  // The order is fixed by centre and Ord, so GetOrderByClause is not consulted here.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("  *"), QStringLiteral("FROM ClrDebRep"), where,
                         QStringLiteral("ORDER BY RegionCode, Ord")});
}

void TGridClrDbCor::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  // The column holds the centre's code from the view; ShowCouNumberText changes how the field is
  // displayed, not the query.
  if (TField* f = DataSet->FindField(QStringLiteral("RegionCode")))
    ShowCouNumberText(f);
}
