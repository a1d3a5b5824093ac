/*
 * Lists the rows of ConvShz, optionally narrowed to one branch and one code type, and joins each
 * row's centre code to the reference of that type for its cipher and name. ShowCodeMapping sets
 * region and type on a local list before running it, because the join, the conditions and the edit
 * form all depend on those two values. Adding, copying and deleting are switched off in the
 * constructor.
 */
#include "GridConv.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "CardArchiveImport.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "FormConv.h"
#include "GridTemplate.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

TGridConv::TGridConv(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridConv"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  qSelect->SetParamCheck(false);
  TableName = QStringLiteral("ConvShz");
  KeyFields = QStringLiteral("ID");
  GridTemplate->Version = 3;
  SetStoreColumns(true);
  TActionSet actions;
  GetActions(actions);
  for (int a : {actAdd, actDelete, actSelect, actCopy, actFilter, actSort, actRefresh}) actions.reset(a);
  SetActions(actions);
  CollectActions();
  resize(1180, 420);
}

void TGridConv::SetTypeCode(int TypeCode) {
  // An unchanged type is skipped only while a reference is held. With FRef null the lookup runs
  // again, so a first call with 0, which equals the initial FTypeCode, still reaches CodeTypeRef.
  if (TypeCode == FTypeCode && FRef) return;
  FTypeCode = TypeCode;
  FRef = CodeTypeRef(TypeCode);
}

void TGridConv::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Филиал;cv.Reg;10") << QStringLiteral("Код в филиале;cv.Code;20") << QStringLiteral("Шифр в филиале;cv.Acc;20")
       << QStringLiteral("Наименование в филиале;cv.Name;20") << QStringLiteral("Шифр в центре;bnShifr;20")
       << QStringLiteral("Код в центре;cv.NewCode;20") << QStringLiteral("Наименование в центре;bnName;20");
}

void TGridConv::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  QStringList sql = {QStringLiteral("SELECT"), QStringLiteral("cv.ID,cv.Reg,cv.Acc,cv.name,cv.Code,cv.NewCode,")};
  // Both branches deliver bnshifr and bnName, as NULL where there is no reference or no cipher
  // field, because GetColumns lists these two columns whatever the type.
  if (FRef) {
    const QString shifr = FRef->FieldName(RefRoleShifr);
    sql << (shifr.isEmpty() ? QStringLiteral("NULL") : FRef->QualifyField(QStringLiteral("Ref"), shifr)) + QStringLiteral(" bnshifr,")
        << FRef->QualifiedName(QStringLiteral("Ref")) + QStringLiteral(" bnName") << QStringLiteral("FROM ConvShz cv")
        << FRef->GetJoin(QStringLiteral("Ref"), QStringLiteral("cv.NewCode"));
  } else {
    sql << QStringLiteral("NULL bnshifr,") << QStringLiteral("NULL bnName") << QStringLiteral("FROM ConvShz cv");
  }
  sql << where << order;
  qSelect->SQL().Assign(sql);
}

void TGridConv::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  auto add = [&Text](const QString& Cond) { Text += (Text.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ")) + Cond; };
  // A type of 0 adds no condition. For branch 5, when that is not the head centre, and type 2, an
  // empty Text becomes "Cv.Reg=5 AND Cv.TypeCode=2".
  if (FRegion != HeadCouNo()) add(QStringLiteral("Cv.Reg=") + SqlIntLiteral(FRegion));
  if (FTypeCode > 0) add(QStringLiteral("Cv.TypeCode=") + SqlIntLiteral(FTypeCode));
}

TFldsRec* TGridConv::CreateRecordFor(QObject*) {
  return CreateTableRec(qSelect->DatabaseName(), QStringLiteral("ConvShz"), QStringLiteral("Id"), QString()).release();
}

TFormClass TGridConv::GetEditFormClass(int) { return TFormClass::Of<TFormConv>(); }

bool TGridConv::SetupEditForm(int Action, TAmbForm* Form) {
  if (auto* f = qobject_cast<TFormConv*>(Form)) f->SetTypeCode(FTypeCode);
  return TGridTools::SetupEditForm(Action, Form);
}

void ShowCodeMapping(int Region, int TypeCode) {
  TGridConv list;
  list.SetRegion(Region);
  list.SetTypeCode(TypeCode);
  list.setWindowTitle(CodeTypeCaption(TypeCode));
  list.Execute();
}
