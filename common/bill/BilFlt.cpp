/*
 * Builds the filter fields and SQL fragments that invoice and payment lists share. The public Add
 * functions supply names, captions and columns, and a few private helpers create the field and
 * append it to the filter or group, so the order of calls is the order of the fields. The
 * correspondent name filters work on expressions over the aliases CorPay and CorRec, so their
 * query must also contain CorPayRecJoinsSql. Direction codes are opposite in the two tables: 0 is
 * outgoing for an invoice and incoming for a payment. Static initialisation registers the field
 * classes and the warehouse reference used here.
 */
#include "BilFlt.h"

#include "BillKinds.h"

#include "CustomRef.h"
#include "DBFlt.h"
#include "Employee.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "GridTools.h"
#include "SprRef.h"
#include "SqlUtils.h"
#include "Workplace.h"

#include <vector>

namespace {

const QString kDirTitle = QStringLiteral("Направление");

// Contains-match: the typed text anywhere in the value, "*" as a wildcard.
constexpr TFltStrOptions kContains = FltOpt(fsoSubMStr);

const std::vector<int> kCorRefs{1, 2, 3};

// The index one past the last field of Group, or of the filter's top level when Group is null;
// with three fields there the new one gets index 3.
int AtEnd(TDBFlt* Flt, TFltField* Group) { return FltFieldCount(Flt, Group); }

// The multi-selection a reference offers by default: the one of its selection table.
bool RefMultiDefault(int Number) {
  const TCustomRef* ref = FindRefByNumber(Number);
  // A reference that is not registered gives false, hence single selection.
  return ref && ref->SelectionTableSupport;
}

TFltSelectValue* AddDirValue(TDBFlt* Flt, TFltField* Group, const QString& Column, const QString& Name,
                             const QStringList& Lines) {
  // The class name in the string decides what is created and the cast does not check it, so the
  // two must be changed together.
  auto* f = static_cast<TFltSelectValue*>(
      CreateFltField(QStringLiteral("TFltSelectValue"), Flt, Group, Column, QString(), kDirTitle, Name, AtEnd(Flt, Group)));
  f->SQLType = vtpInteger;
  f->SetStrings(Lines);
  // Code 0 is preselected, which means outgoing for invoices but incoming for payments.
  f->Value = Variant(std::int64_t(0));
  f->CanInvert = false;
  return f;
}

TFltBits* AddDirBits(TDBFlt* Flt, TFltField* Group, const QString& Column, const QString& Name, const QStringList& Lines) {
  auto* f = static_cast<TFltBits*>(
      CreateFltField(QStringLiteral("TFltBits"), Flt, Group, Column, QString(), kDirTitle, Name, AtEnd(Flt, Group)));
  // Choice lines here are written "caption;number", whereas SetStrings in AddDirValue gets
  // "caption=number".
  f->SetChoiceList(&Lines);
  f->CanInvert = false;
  return f;
}

TFltString* AddContains(TDBFlt* Flt, TFltField* Group, const QString& Name, const QString& Title, const QString& Column) {
  return AddFltString(Flt, Group, AtEnd(Flt, Group), Name, Title, QString(), Column, kContains);
}

TFltIntSimple* AddIntSimple(TDBFlt* Flt, const QString& Name, const QString& Title, const QString& Column) {
  return static_cast<TFltIntSimple*>(
      CreateFltField(QStringLiteral("TFltIntSimple"), Flt, nullptr, Column, QString(), Title, Name, AtEnd(Flt, nullptr)));
}

TFltSelect* AddKindSelect(TDBFlt* Flt, TFltField* Group, const QString& Name, const QString& Title, const QString& Column,
                          int Number) {
  // Whether several entries can be picked follows the reference itself; AddPlace, by contrast,
  // always asks for multi-selection.
  return AddFltSelect(Flt, Group, AtEnd(Flt, Group), Name, Title, QString(), Column, Number, RefMultiDefault(Number));
}

TFltWrpPlace* AddPlace(TDBFlt* Flt, TFltField* Group, const QString& Name, const QString& Column) {
  // The cast relies on the last argument, the class name that GRegistered maps to TFltWrpPlace.
  return static_cast<TFltWrpPlace*>(AddFltSelect(Flt, Group, AtEnd(Flt, Group), Name, QStringLiteral("Рабочие места"),
                                                 QString(), Column, kWorkplaceRef, true, QStringLiteral("TFltWrpPlace")));
}

const bool GRegistered = [] {
  RegisterFltKind(FltRegList(), QStringLiteral("TFltBilFullPay"), QStringLiteral("Неоплаченные"),
                  [](QObject* Owner) -> TFltField* { return new TFltBilFullPay(Owner); });
  // The workplace field by name, for the routines here and for saved forms.
  FltClassRegistry().emplace(QStringLiteral("TFltWrpPlace"),
                             [](QObject* Owner) -> TFltField* { return new TFltWrpPlace(Owner); });
  RegisterRefClass<TSprRef>(kWarehouseRef, QStringLiteral("СКЛАДЫ"), QStringLiteral("Склады"));
  return true;
}();

}  // namespace

// ---- TFltBilFullPay ----

TFltBilFullPay::TFltBilFullPay(QObject* Owner) : TFltBoolean(Owner) {
  Title = QStringLiteral("Неоплаченные");
  Value = true;
  CanInvert = false;
}

QString TFltBilFullPay::BuildSql() {
  // Switched to false, the field gives no condition at all; it does not turn round to show the
  // paid rows.
  if (!Value) return {};
  const QString p = GetPrefix().isEmpty() ? QString() : GetPrefix() + QLatin1Char('.');
  // Missing sums count as 0. The limit 0.009 lies just under 0.01 so that floating-point noise
  // cannot hide a debt of 0.01: 100.00 against 99.99 is kept, 100.00 against 100.00 is not. A row
  // whose SumStr is 0.01 or more either way is left out. arg replaces each %1 with the same
  // prefix.
  return QStringLiteral("COALESCE(%1SumPrc,0)-COALESCE(%1SumPay,0)>=0.009 AND ABS(COALESCE(%1SumStr,0))<0.01").arg(p);
}

// ---- SQL fragments ----

QString BilDirTextSql(const QString& Expr) {
  // A NULL or any code other than 1 reads as outgoing.
  return QStringLiteral("CASE ") + Expr + QStringLiteral(" WHEN 1 THEN 'Вход' ELSE 'Исх.' END");
}

QString PayDirTextSql(const QString& Expr) {
  // The test is on 0 because payments number their directions the other way round; here NULL also
  // reads as outgoing.
  return QStringLiteral("CASE ") + Expr + QStringLiteral(" WHEN 0 THEN 'Вход' ELSE 'Исх.' END");
}

QString CorPayRecJoinsSql(const QString& Prefix) {
  // AllRef is joined twice, once for each side, and matched on reference number and code together,
  // because the same code may occur in several references. Prefix must bring its own dot, as in
  // "b.", whereas TFltBilFullPay adds the dot itself.
  return SqlLeftJoin(QStringLiteral("AllRef CorPay"),
                     QStringLiteral("CorPay.CodeSpr=") + Prefix + QStringLiteral("sprpay AND CorPay.Code=") + Prefix +
                         QStringLiteral("codepay")) +
         QStringLiteral("\r\n") +
         SqlLeftJoin(QStringLiteral("AllRef CorRec"),
                     QStringLiteral("CorRec.CodeSpr=") + Prefix + QStringLiteral("sprrec AND CorRec.Code=") + Prefix +
                         QStringLiteral("coderec"));
}

QString CorNameSql(const QString& Expr) {
  // One expression serves both tables: code 0 is an outgoing invoice or an incoming payment, and
  // in both the other party is the payer. Everything else, NULL included, takes the recipient.
  return QStringLiteral("CASE ") + Expr + QStringLiteral(" WHEN 0 THEN CorPay.Name ELSE CorRec.Name END");
}

QString BilCorNameSql(const QString& Expr) {
  // Agrees with CorNameSql for 0 and 1 but differs for the rest: a NULL direction gives the payer
  // here and the recipient there.
  return QStringLiteral("CASE ") + Expr + QStringLiteral(" WHEN 1 THEN CorRec.Name ELSE CorPay.Name END");
}

// ---- Filter fields ----

TFltSelectValue* AddBilDirFilter(TDBFlt* Flt, TFltField* Group, const QString& Column) {
  return AddDirValue(Flt, Group, Column, QStringLiteral("FltBilFlgDir"),
                     {QStringLiteral("Исходящие=0"), QStringLiteral("Входящие=1")});
}

TFltSelectValue* AddPayDirFilter(TDBFlt* Flt, TFltField* Group, const QString& Column) {
  TFltSelectValue* f = AddDirValue(Flt, Group, Column, QStringLiteral("FltPayFlgDir"),
                                   {QStringLiteral("Входящие=0"), QStringLiteral("Исходящие=1")});
  // The payment list sets the direction itself.
  f->SetIsOn(true);
  // The condition stays switched on and out of the user's hands; until the list sets another value
  // it selects 0, incoming.
  f->SetUsrEdit(false);
  return f;
}

TFltBits* AddBilDirBitsFilter(TDBFlt* Flt, TFltField* Group, const QString& Column) {
  return AddDirBits(Flt, Group, Column, QStringLiteral("FltBilFlgDir"),
                    {QStringLiteral("Исходящие;0"), QStringLiteral("Входящие;1")});
}

TFltBits* AddPayDirBitsFilter(TDBFlt* Flt, TFltField* Group, const QString& Column) {
  return AddDirBits(Flt, Group, Column, QStringLiteral("FltPayFlgDir"),
                    {QStringLiteral("Входящие;0"), QStringLiteral("Исходящие;1")});
}

TFltString* AddBilCorNameFilter(TDBFlt* Flt, const QString& DirExpr) {
  // The filtered column is a CASE expression and not a table column, so the text is matched
  // against whichever party's name the row's direction selects.
  return AddContains(Flt, nullptr, QStringLiteral("FltBilCorName"), QStringLiteral("Корреспондент"), CorNameSql(DirExpr));
}

TFltString* AddPayCorNameFilter(TDBFlt* Flt, const QString& DirExpr) {
  return AddContains(Flt, nullptr, QStringLiteral("FltPayCorName"), QStringLiteral("Корреспондент"), CorNameSql(DirExpr));
}

TFltDate* AddBilDateRegFilter(TDBFlt* Flt, const QString& Column, TFltField* Group) {
  auto* f = static_cast<TFltDate*>(CreateFltField(QStringLiteral("TFltDate"), Flt, Group, Column, QString(),
                                                  QStringLiteral("Дата регистрации"), QStringLiteral("FltDateReg"),
                                                  AtEnd(Flt, Group)));
  // Both ends of the range are switched on from the start, unlike in AddBilDateRegFilter's
  // counterpart AddBilPltDateFilter, which leaves them as created.
  f->SetMinOn(true);
  f->SetMaxOn(true);
  f->Zoomed = true;
  return f;
}

TFltIntSimple* AddMonthFilter(TDBFlt* Flt, const QString& Column) {
  return AddIntSimple(Flt, QStringLiteral("FltMonth"), QStringLiteral("Месяц"), Column);
}

TFltIntSimple* AddYearFilter(TDBFlt* Flt, const QString& Column) {
  return AddIntSimple(Flt, QStringLiteral("FltYear"), QStringLiteral("Год"), Column);
}

TFltSelect* AddBilCodeTypeFilter(TDBFlt* Flt, TFltField* Group, const QString& Column) {
  return AddKindSelect(Flt, Group, QStringLiteral("FltBilCodeType"), QStringLiteral("Тип"), Column, kBillKindRef);
}

TFltSelect* AddPayCodeTypeFilter(TDBFlt* Flt, TFltField* Group, const QString& Column) {
  return AddKindSelect(Flt, Group, QStringLiteral("FltPayCodeType"), QStringLiteral("Тип"), Column, kPayKindRef);
}

TFltWrpPlace* AddBilPlaceFilter(TDBFlt* Flt, TFltField* Group, const QString& Column) {
  return AddPlace(Flt, Group, QStringLiteral("FltBilPlace"), Column);
}

TFltWrpPlace* AddPayPlaceFilter(TDBFlt* Flt, TFltField* Group, const QString& Column) {
  return AddPlace(Flt, Group, QStringLiteral("FltPayPlace"), Column);
}

TFltSelect* AddBilPayerFilter(TDBFlt* Flt, const QString& Prefix) {
  // Prefix goes straight before the column name, so it is either empty or ends with a dot: "b."
  // gives b.SprPay and b.CodePay.
  return AddBilCorSelectFilter(Flt, QStringLiteral("FltCodePay"), QStringLiteral("Плательщик"), Prefix + QStringLiteral("SprPay"),
                               Prefix + QStringLiteral("CodePay"));
}

TFltSelect* AddBilRecipientFilter(TDBFlt* Flt, const QString& Prefix) {
  return AddBilCorSelectFilter(Flt, QStringLiteral("FltCodeRec"), QStringLiteral("Получатель"), Prefix + QStringLiteral("SprRec"),
                               Prefix + QStringLiteral("CodeRec"));
}

TFltSelect* AddBilConsigneeFilter(TDBFlt* Flt, const QString& Prefix) {
  return AddBilCorSelectFilter(Flt, QStringLiteral("FltCodeDst"), QStringLiteral("Грузополучатель"),
                               Prefix + QStringLiteral("SprDst"), Prefix + QStringLiteral("CodeDst"));
}

TFltSelect* AddBilShipperFilter(TDBFlt* Flt, const QString& Prefix) {
  return AddBilCorSelectFilter(Flt, QStringLiteral("FltCodeSrc"), QStringLiteral("Грузоотправитель"),
                               Prefix + QStringLiteral("SprSrc"), Prefix + QStringLiteral("CodeSrc"));
}

TFltSelect* AddBilEmpFilter(TDBFlt* Flt, const QString& Column) {
  return AddKindSelect(Flt, nullptr, QStringLiteral("FltEmpCode"), QStringLiteral("Через кого"), Column, kEmployeeRef);
}

TFltLook* AddBilPayerGroupFilter(TDBFlt* Flt, const QString& Prefix) {
  return AddBilCorGroupFilter(Flt, QStringLiteral("PayGrp"), QStringLiteral("Плательщик"), QStringLiteral("CorPayAdr"),
                              QStringLiteral("CorPayName"), QStringLiteral("SprPay"), QStringLiteral("CodePay"), Prefix);
}

TFltLook* AddBilConsigneeGroupFilter(TDBFlt* Flt, const QString& Prefix) {
  return AddBilCorGroupFilter(Flt, QStringLiteral("DstGrp"), QStringLiteral("Грузополучатель"), QStringLiteral("CorCrgAdr"),
                              QStringLiteral("CorCrgName"), QStringLiteral("SprDst"), QStringLiteral("CodeDst"), Prefix);
}

TFltString* AddBilNumRegFilter(TDBFlt* Flt, const QString& Column) {
  // The number is searched as text, so typing 12 finds 12, 112 and 125 alike.
  return AddContains(Flt, nullptr, QStringLiteral("FltNumReg"), QStringLiteral("Регистрационный №"), Column);
}

TFltString* AddBilNumRecFilter(TDBFlt* Flt, const QString& Column) {
  return AddContains(Flt, nullptr, QStringLiteral("FltNumRec"), QStringLiteral("Приказ на отгрузку"), Column);
}

TFltString* AddPayNumRecFilter(TDBFlt* Flt, const QString& Column) {
  return AddContains(Flt, nullptr, QStringLiteral("FltPayNumRec"), QStringLiteral("№ документа"), Column);
}

TFltString* AddBilNumTrbFilter(TDBFlt* Flt, const QString& Column) {
  return AddContains(Flt, nullptr, QStringLiteral("FltNumTrb"), QStringLiteral("№ счета"), Column);
}

TFltString* AddBilNumDemFilter(TDBFlt* Flt, const QString& Column) {
  return AddContains(Flt, nullptr, QStringLiteral("FltNumDem"), QStringLiteral("№ договора"), Column);
}

TFltString* AddBilCommFilter(TDBFlt* Flt, const QString& Column) {
  return AddContains(Flt, nullptr, QStringLiteral("FltComm"), QStringLiteral("Комментарий"), Column);
}

TFltDate* AddBilPltDateFilter(TDBFlt* Flt, const QString& Column, bool UserEditable) {
  auto* f = static_cast<TFltDate*>(CreateFltField(QStringLiteral("TFltDate"), Flt, nullptr, Column, QString(),
                                                  QStringLiteral("Дата пл.-расч.док-та"), QStringLiteral("FltBilPltDate"),
                                                  AtEnd(Flt, nullptr)));
  // A field closed to the user is still part of the filter, so code can go on setting it.
  if (!UserEditable) f->SetUsrEdit(false);
  return f;
}

TFltString* AddBilPltNumFilter(TDBFlt* Flt, const QString& Column, bool UserEditable) {
  TFltString* f = AddContains(Flt, nullptr, QStringLiteral("FltPltNum"), QStringLiteral("№ пл.-расч.док-та"), Column);
  if (!UserEditable) f->SetUsrEdit(false);
  return f;
}

TFltSelect* AddCorRefSelect(TDBFlt* Filter, TFltField* Parent, int Index, const QString& Name, const QString& Title,
                            const QString& SprColumn, const QString& CodeColumn, bool MultiSelected) {
  // The user can choose among references 1, 2 and 3, and the field starts on the first of them.
  return AddFltSelectMultiRef(Filter, Parent, Index, Name, Title, SprColumn, CodeColumn, kCorRefs, kCorRefs.front(),
                              MultiSelected);
}

TFltSelect* AddBilCorSelectFilter(TDBFlt* Flt, const QString& Name, const QString& Title, const QString& SprColumn,
                                  const QString& CodeColumn) {
  TFltSelect* f = AddCorRefSelect(Flt, nullptr, AtEnd(Flt, nullptr), Name, Title, SprColumn, CodeColumn, true);
  f->Zoomed = true;
  return f;
}

TFltLook* AddBilCorGroupFilter(TDBFlt* Flt, const QString& GroupName, const QString& Title, const QString& AdrColumn,
                               const QString& NameColumn, const QString& SprColumn, const QString& CodeColumn,
                               const QString& Prefix) {
  // The group has no column of its own; the conditions come from the three fields placed inside
  // it.
  auto* group = static_cast<TFltLook*>(
      CreateFltField(QStringLiteral("TFltLook"), Flt, nullptr, QString(), QString(), Title, GroupName, AtEnd(Flt, nullptr)));
  group->Visible = true;
  group->Zoomed = true;
  // "Прочие" (0) keeps the rows typed by hand: no reference number, or 0.
  TFltSelect* code = AddFltSelectMultiRef(Flt, group, 0, QStringLiteral("Flt") + CodeColumn, QStringLiteral("Из справочника"),
                                          Prefix + SprColumn, Prefix + CodeColumn, {1, 2, 3, 0}, 1, true);
  code->Zoomed = true;
  // Prefix is put before the columns but not into the field names, which therefore stay the same
  // for any table alias. For the payer with "b." the field FltCorPayName filters b.CorPayName. The
  // select above is named FltCodePay, the same name AddBilPayerFilter uses.
  AddContains(Flt, group, QStringLiteral("Flt") + NameColumn, QStringLiteral("Наименование"), Prefix + NameColumn);
  AddContains(Flt, group, QStringLiteral("Flt") + AdrColumn, QStringLiteral("Адрес"), Prefix + AdrColumn);
  return group;
}

// ---- Travelling with the filters ----

TCustomRef* WarehouseRef() { return CurrentRefList().RefByNumber(kWarehouseRef); }
