#include "AppRefs.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "FldRec.h"
#include "RefRegList.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtCore/QDate>

// ---- TAppRefClass ----

TAppRefClass::TAppRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  GridClass = &TGridAppRef::staticMetaObject;
}

std::unique_ptr<TTableRec> TAppRefClass::CreateRecord() {
  return CreateTableRec(GetDatabaseName(), QStringLiteral("AgrAPP"), QStringLiteral("AppKey"), QStringLiteral("AppKey"));
}

void TAppRefClass::DefineFields() {
  MapField(RefRoleCode, QStringLiteral("AppKey"));
  MapField(RefRoleShifr, QStringLiteral("RegNum"));
  MapField(RefRoleName, QStringLiteral("name"));
  SetFieldCaption(RefRoleShifr, QStringLiteral("Рег.№"));
  SetFieldCaption(RefRoleName, AppKind() == 1 ? QStringLiteral("Организация") : QStringLiteral("Ф.И.О."));
  SetAlias(QStringLiteral("app"));
}

void TAppRefClass::AfterCreate() {
  TRefClass::AfterCreate();
  AppendAndCond(BaseWhere, QualifyField(Alias(), QStringLiteral("Kind")) + QLatin1Char('=') + SqlIntLiteral(AppKind()));
}

// ---- TGridAppRef ----

TGridAppRef::TGridAppRef(QWidget* Parent) : TGridSpr(Parent) {}

QString TGridAppRef::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  AddSelectField(list, QStringLiteral("RegDate"));
  return list;
}

void TGridAppRef::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  AddRefColumn(List, QStringLiteral("RegDate"), 10, true, QStringLiteral("Дата"));
}

void TGridAppRef::CheckAction(int& Action, const Variant& Key) {
  TGridSpr::CheckAction(Action, Key);
  auto* ref = dynamic_cast<TAppRefClass*>(RefOrNull());
  if ((Action != actAdd && Action != actCopy) || !DataRec || !ref) return;
  if (Action == actAdd)
    if (TFldRec* f = DataRec->FindField(QStringLiteral("Kind"))) f->SetAsInteger(ref->AppKind());
  if (Action == actCopy)
    if (TFldRec* f = DataRec->FindField(QStringLiteral("AppKey"))) f->SetValue(Variant());
  const TDateTime today = TDateTime::FromDate(QDate::currentDate());
  if (TFldRec* f = DataRec->FindField(QStringLiteral("RegDate"))) f->SetAsDateTime(today);
  if (TFldRec* f = DataRec->FindField(QStringLiteral("RegNum"))) f->SetAsString(AgrAppNewRegNum(ref->AppKind(), today));
}

QString AgrAppNewRegNum(int Kind, TDateTime Date) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT RegNum FROM AgrAppNewRegNum(") + SqlIntLiteral(Kind) + QLatin1Char(',') +
                               SqlDateLiteral(Date) + QLatin1Char(')')});
  const QString num = q.IsEmpty() ? QString() : q.Fields(0)->AsString();
  q.Close();
  return num;
}

void RegisterApplicationRefs() {
  RegisterRefClass<TAppFirmRefClass>(205, QStringLiteral("FirmApp"), QStringLiteral("Заявления от юридических лиц"));
  RegisterRefClass<TAppFlaTRefClass>(206, QStringLiteral("FlatApp"), QStringLiteral("Заявления от физических лиц"));
}
