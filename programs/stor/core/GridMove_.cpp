/*
 * Shows the movement documents of table MfMoveDoc with FlgDir=3 as a list from which one can be
 * selected. The constructor sets the table, key, default order and user filter. BuildQuery joins
 * the fixed condition, the optional budget, the current chart and that filter into one WHERE.
 */
#include "GridMove_.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhSql.h"
#include "DBFlt.h"
#include "FltField.h"
#include "FltString.h"
#include "SqlUtils.h"

TGridMove_::TGridMove_(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridMove_"));
  DesignCaption = QStringLiteral("Документы движения");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("MfMoveDoc");
  KeyFields = QStringLiteral("i_key");
  DefaultOrder = QStringLiteral("Md.i_Key");
  SetStoreColumns(true);
  TDBFlt* flt = EnsureDBFlt(this);
  const QString md = QStringLiteral("Md");
  // FltFieldCount as the position appends each field after those already there, so the order of
  // these calls is the order in the filter.
  CreateFltField(QStringLiteral("TFltPeriod"), flt, nullptr, QStringLiteral("DocMY"), md, QStringLiteral("Период документа"),
                 QStringLiteral("FltDocMY"), FltFieldCount(flt, nullptr));
  CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("DocDate"), md, QStringLiteral("Дата документа"),
                 QStringLiteral("FltDocDate"), FltFieldCount(flt, nullptr));
  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltDocNum"), QStringLiteral("№ Документа"), md,
               QStringLiteral("DocNum"), FltOpt(fsoSubMStr) | FltOpt(fsoUpCase));
  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltComm"), QStringLiteral("Комментарий"), md,
               QStringLiteral("Comm"), FltOpt(fsoSubMStr) | FltOpt(fsoUpCase));
  SetActions(MakeActionSet({actSelect, actFilter, actSort}));
  CollectActions();
  resize(900, 420);
}

void TGridMove_::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhere(where);
  GetOrderByClause(order);
  QString cond = QStringLiteral("Md.FlgDir=3");
  // BudCode 0 means no budget limit; a caller that wants one sets it before the query is built.
  if (BudCode != 0) AppendAndCond(cond, QStringLiteral("Md.BudCode=") + SqlIntLiteral(BudCode));
  AppendAndCond(cond, PlanIdCondSql(QStringLiteral("Md.Plan_Id")));
  // The parentheses keep an OR inside the user's filter from escaping the fixed conditions: with a
  // filter "A OR B" the text ends in "AND (A OR B)".
  if (!where.trimmed().isEmpty()) AppendAndCond(cond, QLatin1Char('(') + where + QLatin1Char(')'));
  // The joins are outer, so a document without a correspondent, budget or type name still gives a
  // row.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("  Md.*,"), QStringLiteral("  Al.Name CorName, Doc.Name DocName"),
                         QStringLiteral(",Bud.Name BudName, Md.BudCode"), QStringLiteral("FROM MfMoveDoc Md"),
                         QStringLiteral("LEFT OUTER JOIN AllRef Al ON Al.CodeSpr = Md.DbOrgSpr AND Al.Code = Md.DbOrgCode"),
                         QStringLiteral("LEFT OUTER JOIN BuhSrcFin Bud ON Bud.Id = Md.BudCode"),
                         QStringLiteral("LEFT OUTER JOIN reference doc ON doc.code = Md.MTCode"), QStringLiteral("WHERE ") + cond, order});
}

void TGridMove_::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Тип;DocName;12") << QStringLiteral("№ документа;Md.DocNum;14") << QStringLiteral("Период документа;Md.DocMY;10")
       << QStringLiteral("Дата;Md.DocDate;10") << QStringLiteral("Корреспондент;CorName;50") << QStringLiteral("Комментарий;Md.Comm;50")
       << QStringLiteral("Раб.место;Md.Place;8") << QStringLiteral("Бюджет;BudName;15");
}
