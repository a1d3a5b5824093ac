/*
 * Both references read one table, AgrAPP, and are kept apart by the number AppKind returns, which
 * also picks the caption and goes into new records. AfterCreate turns that number into a permanent
 * condition on the rows. The grid adds the registration date as column and filter, and its
 * CheckAction fills a new or copied record with today's date and a number obtained from the
 * server.
 */
#include "AppRefs.h"

#include "AmbDatabase.h"
#include "AmbDBGrid.h"
#include "AmbQuery.h"
#include "FldRec.h"
#include "DBFlt.h"
#include "FltField.h"
#include "FormApp.h"
#include "RefRegList.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "UsrRights.h"
#include "WindowActions.h"

#include <QtCore/QDate>

// ---- TAppRefClass ----

TAppRefClass::TAppRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  GridClass = &TGridAppRef::staticMetaObject;
  // A registration number belongs to one application of its kind.
  SetAllowDuplicates(false);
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

void TAppRefClass::RegisterRights(TUsrRights& Rights) {
  TRefClass::RegisterRights(Rights);
  // Without such an entry the access level stays as the base class left it.
  if (const TUsrRight* right = Rights.FindRight(QStringLiteral("Справочники"), QStringLiteral("Заявления")))
    SetAccessLevel(right->GetIntValue());
}

TAppFirmRefClass::TAppFirmRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TAppRefClass(List, TableName, Caption) {
  EditFormClass = &TFormAppFirm::staticMetaObject;
}

TAppFlaTRefClass::TAppFlaTRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TAppRefClass(List, TableName, Caption) {
  EditFormClass = &TFormAppFlat::staticMetaObject;
}

void TAppRefClass::AfterCreate() {
  TRefClass::AfterCreate();
  // AppKind is pure virtual, so it can't be called from this class's constructor. Without this
  // condition each reference would list the applications of both kinds.
  AppendAndCond(BaseWhere, QualifyField(Alias(), QStringLiteral("Kind")) + QLatin1Char('=') + SqlIntLiteral(AppKind()));
}

// ---- TGridAppRef ----

TGridAppRef::TGridAppRef(QWidget* Parent) : TGridSpr(Parent) {
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Column->FieldName().compare(QLatin1String("RegNum"), Qt::CaseInsensitive) == 0) Alignment = taRightJustify;
  };
}

QString TGridAppRef::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  AddSelectField(list, QStringLiteral("RegDate"));
  return list;
}

void TGridAppRef::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  AddRefColumn(List, QStringLiteral("RegDate"), 10, true, QStringLiteral("Дата"));
}

void TGridAppRef::SetDefaultOrder(QStringList& List) {
  // Entries already in List belong to the caller; just those the base class appends from this
  // index on are rewritten.
  const int before = int(List.size());
  TGridSpr::SetDefaultOrder(List);
  // Registration numbers sort as numbers: right-aligned text.
  const QString regNum = Ref()->QualifyField(Ref()->Alias(), QStringLiteral("RegNum"));
  // The text after the first semicolon is the sort expression, and the part before it is kept. As
  // plain text "10" sorts before "9"; aligned right to width 10, "9" comes first.
  for (int i = before; i < List.size(); ++i)
    if (List[i].section(QLatin1Char(';'), 1).compare(regNum, Qt::CaseInsensitive) == 0)
      List[i] = List[i].section(QLatin1Char(';'), 0, 0) + QLatin1Char(';') + SqlRightAlignExpr(regNum, 10);
}

void TGridAppRef::EnsureFilterFields() {
  // Read before the base call, which may add fields itself. The date filter is thus added once,
  // however often this method runs.
  const bool fresh = DBFlt()->GetFieldCount() == 0;
  TGridSpr::EnsureFilterFields();
  if (!fresh) return;
  TDBFlt* flt = DBFlt();
  CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, Ref()->QualifyField(Ref()->Alias(), QStringLiteral("RegDate")), QString(),
                 QStringLiteral("Дата"), QStringLiteral("FltRegDate"), FltFieldCount(flt, nullptr));
}

// Action is passed by reference, so it is tested after the base class has had its chance to change
// it.
void TGridAppRef::CheckAction(int& Action, const Variant& Key) {
  TGridSpr::CheckAction(Action, Key);
  auto* ref = dynamic_cast<TAppRefClass*>(RefOrNull());
  if ((Action != actAdd && Action != actCopy) || !DataRec || !ref) return;
  if (Action == actAdd)
    if (TFldRec* f = DataRec->FindField(QStringLiteral("Kind"))) f->SetAsInteger(ref->AppKind());
  // The copy must not carry the key of the application it was made from. Its Kind is left as
  // copied.
  if (Action == actCopy)
    if (TFldRec* f = DataRec->FindField(QStringLiteral("AppKey"))) f->SetValue(Variant());
  // One value serves both the date field and the number request, so the two agree even around
  // midnight.
  const TDateTime today = TDateTime::FromDate(QDate::currentDate());
  if (TFldRec* f = DataRec->FindField(QStringLiteral("RegDate"))) f->SetAsDateTime(today);
  if (TFldRec* f = DataRec->FindField(QStringLiteral("RegNum"))) f->SetAsString(AgrAppNewRegNum(ref->AppKind(), today));
}

// Asks the server routine of the same name for the number; no row gives an empty string.
QString AgrAppNewRegNum(int Kind, TDateTime Date) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT RegNum FROM AgrAppNewRegNum(") + SqlIntLiteral(Kind) + QLatin1Char(',') +
                               SqlDateLiteral(Date) + QLatin1Char(')')});
  const QString num = q.IsEmpty() ? QString() : q.Fields(0)->AsString();
  q.Close();
  return num;
}

// GetCorrespondentKind in CustomAgrTypeRC.cpp maps 205 and 206 to 1 and 2, the values AppKind
// returns here, so the codes must change together.
void RegisterApplicationRefs() {
  RegisterRefClass<TAppFirmRefClass>(205, QStringLiteral("FirmApp"), QStringLiteral("Заявления от юридических лиц"));
  RegisterRefClass<TAppFlaTRefClass>(206, QStringLiteral("FlatApp"), QStringLiteral("Заявления от физических лиц"));
}
