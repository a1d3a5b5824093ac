/*
 * Limits the employee and MOL references to the staff of the workstation's own centre. Each
 * reference creates an eventer for its lookup fields; SetControl decides what the eventer will be
 * asked for, and GetLookupWhere then supplies the restriction on Reg. Head centres also get Reg as
 * a drop-down column, which AdjustSqlClause has to add to the SELECT.
 */
#include "EmpCou.h"

#include "AmbFldRefLookup.h"
#include "CouSection.h"
#include "FormEmpCou.h"
#include "GridEmpCou.h"
#include "SqlUtils.h"

#include <QtWidgets/QLabel>

namespace {

bool HeadWorkstation() { return OwnCouNo() == HeadCouNo(); }

TCustomRef* LookupRef(QObject* Control) {
  auto* lookup = qobject_cast<TAmbFldRefLookupCustom*>(Control);
  return lookup ? lookup->Ref() : nullptr;
}

}  // namespace

// The base class runs first, so the centre's grid and form replace whatever it set.
void TEmpCouRef::DefineFields() {
  TEmpRefClass::DefineFields();
  GridClass = &TGridEmpCou::staticMetaObject;
  EditFormClass = &TFormEmpCou::staticMetaObject;
}

QObject* TEmpCouRef::CreateFieldEventer(QObject* Owner) { return new TAmbFldEmpCouEventer(Owner); }

TMolCouRef::TMolCouRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TEmpCouRef(List, TableName, Caption) {
  IsMol = true;
}

QString TMolCouRef::GetListCaption() const {
  QString table, caption;
  // The list carries the employee reference's registered caption, with a fixed text if that
  // reference is not registered.
  if (GetRefTableAndCaption(kEmployeeRef, table, caption)) return caption;
  return QStringLiteral("Сотрудники");
}

QObject* TMolCouRef::CreateFieldEventer(QObject* Owner) { return new TAmbFldMolCouEventer(Owner); }

// With prefix "e.", own centre 5 gives e.Reg=5, 20 gives e.Reg BETWEEN 1 AND 20, and 100 gives no
// condition. Null Reg values match neither form.
QString EmpCouCondition(const QString& AliasPrefix) {
  const int own = OwnCouNo();
  if (own == kHeadBodyCou) return {};
  if (own == kCityHeadCou)
    return AliasPrefix + QStringLiteral("Reg BETWEEN ") + SqlIntLiteral(1) + QStringLiteral(" AND ") +
           SqlIntLiteral(kCityHeadCou);
  return AliasPrefix + QStringLiteral("Reg=") + SqlIntLiteral(own);
}

void TAmbFldEmpCouEventer::SetControl(QObject* Control) {
  TAmbFldEmpEventer::SetControl(Control);
  AskLookupWhere = true;
  AskSqlClause = HeadWorkstation();
  if (auto* lookup = qobject_cast<TAmbFldRefLookupCustom*>(Control); lookup && AskSqlClause)
    if (!lookup->DropDownFieldNames.startsWith(QStringLiteral("Reg;"), Qt::CaseInsensitive))
      lookup->DropDownFieldNames = QStringLiteral("Reg;") + lookup->DropDownFieldNames;
}

void TAmbFldEmpCouEventer::AdjustSqlClause(const QString& Clause, QString& Sql) {
  TCustomRef* ref = LookupRef(Control());
  // An empty column list is left alone, since adding to it would start the list with a comma.
  if (ref && Clause == QLatin1String("SELECT") && !Sql.isEmpty()) Sql += QLatin1Char(',') + ref->GetAliasPrefix() + QStringLiteral("Reg");
}

void TAmbFldEmpCouEventer::GetLookupWhere(QString& Text) {
  TCustomRef* ref = LookupRef(Control());
  Text = ref ? EmpCouCondition(ref->GetAliasPrefix()) : QString();
}

void TAmbFldMolCouEventer::SetControl(QObject* Control) {
  TAmbFldEmpCouEventer::SetControl(Control);
  if (auto* lookup = qobject_cast<TAmbFldRefLookupCustom*>(Control))
    if (auto* label = qobject_cast<QLabel*>(lookup->LabelControl())) label->setText(MolCaption());
}

void TAmbFldMolCouEventer::GetLookupWhere(QString& Text) {
  TAmbFldEmpCouEventer::GetLookupWhere(Text);
  // The MOL condition narrows the centre's one and does not replace it; for the head body it
  // stands alone.
  AppendAndCond(Text, MolLookupCondition(LookupRef(Control())));
}

namespace {

// The centre layer takes references 3 and 23 over once the plain classes are registered.
const bool GEmpCouBound = [] {
  // Calling this explicitly fixes the order whatever the order of static initialization between
  // source files.
  RegisterEmployeeRefs();
  RegisterRefClass<TEmpCouRef>(kEmployeeRef, QStringLiteral("Employee"), QStringLiteral("Сотрудники"));
  RegisterRefClass<TMolCouRef>(kMolRef, QStringLiteral("MOL"), QStringLiteral("Материально-ответственные лица"));
  return true;
}();

}  // namespace
