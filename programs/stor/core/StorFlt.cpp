/*
 * Builds the filter fields that stock lists and statements offer. Thin public functions fix a
 * field's key, caption and column, and a few shared helpers create the field and set up its
 * selection. Person, warehouse and account fields also pass through SetFilterByDefFlag, which
 * locks those that the current document type or card file does not use. The current stock section
 * supplies the preset workplace, the kind of registration number and the list of card files in
 * use.
 */
#include "StorFlt.h"

#include "BilFlt.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "Employee.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "Nomenclature.h"
#include "PrvFilters.h"
#include "StorDef.h"
#include "StorUtils.h"
#include "TableRec.h"
#include "Workplace.h"

#include <atomic>

namespace {

// Runs at load time, before a window can ask for the class by name. AddStorCardDefFilter creates
// its field through this name, so the two strings must stay equal.
const bool GStorFltRegistered = [] {
  FltClassRegistry()[QStringLiteral("TFltStorCardDef")] = [](QObject* Owner) -> TFltField* { return new TFltStorCardDef(Owner); };
  return true;
}();

// The current field count serves as the insertion position, so fields appear in the order in which
// the functions are called.
int AtEnd(TDBFlt* Flt, TFltField* Parent = nullptr) { return FltFieldCount(Flt, Parent); }

// Every text filter made here gets fsoUpCase; Option adds just the way of matching.
TFltString* AddText(TDBFlt* Flt, TFltField* Parent, const QString& Key, const QString& Caption, const QString& FieldName,
                    TFltStrOption Option) {
  return AddFltString(Flt, Parent, AtEnd(Flt, Parent), Key, Caption, QString(), FieldName, FltOpt(fsoUpCase) | FltOpt(Option));
}

// Has to be asked after the field exists, since the answer comes from the field's own reference. A
// field without a reference stays single-select.
bool MultiAllowed(const TFltSelect* F) { return F->Ref() && F->Ref()->SelectionTableSupport; }

// The field joins prefix and column with a dot of its own: callers may pass the alias as "Doc.".
QString AliasOf(const QString& Prefix) { return Prefix.endsWith(QLatin1Char('.')) ? Prefix.chopped(1) : Prefix; }

// ColumnName serves twice: with the alias it names the column in the SQL, and bare it is looked up
// in DefRec. With "ctab." and "sklcode" the field filters on alias ctab, while the flag checked is
// plain "sklcode".
TFltSelect* AddRefSelect(const TFldsRec* DefRec, TDBFlt* Flt, const QString& Key, const QString& ColumnName, const QString& Prefix,
                         const QString& Caption, int SprNum) {
  TFltSelect* f = AddFltSelect(Flt, nullptr, AtEnd(Flt), Key, Caption, AliasOf(Prefix), ColumnName, SprNum, false);
  f->SetMultiSelected(MultiAllowed(f));
  SetFilterByDefFlag(DefRec, f, ColumnName);
  return f;
}

}  // namespace

TFltStorCardDef::TFltStorCardDef(QObject* Owner) : TFltSelect(Owner) {}

// With the inherited condition A and used keys 3,7 on column ctab.defcode the result is "(A) AND
// ctab.defcode IN (3,7)". The brackets keep an OR inside A from bypassing the workplace limit.
// Without a section or used keys the limit becomes 1=0, as an empty IN list would not be valid
// SQL.
QString TFltStorCardDef::GetFixSQL() const {
  QString sql = TFltSelect::GetFixSQL();
  const TStorSection* s = FindStorSection();
  const QString keys = s ? const_cast<TStorSection*>(s)->CardDefs().UsedKeyList() : QString();
  const QString own = keys.isEmpty() ? QStringLiteral("1=0") : GetQualifiedColumn() + QStringLiteral(" IN (") + keys + QLatin1Char(')');
  if (sql.trimmed().isEmpty()) return own;
  return QLatin1Char('(') + sql + QStringLiteral(") AND ") + own;
}

bool StorDefColumnUsable(const TFldsRec* DefRec, const QString& ColumnName) { return DefUsesAttr(DefRec, ColumnName); }

// Enabling does not switch the filter on. A field turned off for one type therefore stays off when
// a type that uses the column comes back, until something else switches it on.
void SetFilterByDefFlag(const TFldsRec* DefRec, TFltField* Field, const QString& ColumnName) {
  if (!Field) return;
  if (StorDefColumnUsable(DefRec, ColumnName)) {
    Field->SetUsrEdit(true);
    Field->CanRestored = true;
    return;
  }
  Field->SetUsrEdit(false);
  Field->CanRestored = false;
  Field->SetIsOn(false);
}

QString StorPlaceColumn(const QString& FieldName) { return QStringLiteral("Раб.место;") + FieldName + QStringLiteral(";10"); }

// ---- correspondents ----

TFltSelect* AddStorCorrFilter(TDBFlt* Flt, const QString& Caption, const QString& CodeColumn, const QString& SprColumn,
                              const QString& Prefix, bool MultiSelected) {
  // Prefix is joined as it stands, so here it must bring its own dot: "Doc." gives Doc.CodeSrc,
  // while "Doc" would give DocCodeSrc. The key leaves the prefix out and is FltCodeSrc in both
  // cases.
  TFltSelect* f = AddFltSelectMultiRef(Flt, nullptr, AtEnd(Flt), QStringLiteral("Flt") + CodeColumn, Caption, Prefix + SprColumn,
                                       Prefix + CodeColumn, {1, 2, 3}, 1, MultiSelected);
  f->Zoomed = true;
  return f;
}

TFltSelect* AddStorSrcFilter(TDBFlt* Flt, const QString& Prefix) {
  return AddStorCorrFilter(Flt, QStringLiteral("Отправитель"), QStringLiteral("CodeSrc"), QStringLiteral("SprSrc"), Prefix, true);
}
TFltSelect* AddStorDstFilter(TDBFlt* Flt, const QString& Prefix) {
  return AddStorCorrFilter(Flt, QStringLiteral("Получатель"), QStringLiteral("CodeDst"), QStringLiteral("SprDst"), Prefix, true);
}
TFltSelect* AddStorPayFilter(TDBFlt* Flt, const QString& Prefix) {
  return AddStorCorrFilter(Flt, QStringLiteral("Плательщик"), QStringLiteral("CodePay"), QStringLiteral("SprPay"), Prefix, true);
}
TFltSelect* AddStorRecFilter(TDBFlt* Flt, const QString& Prefix) {
  return AddStorCorrFilter(Flt, QStringLiteral("Пол.платежа"), QStringLiteral("CodeRec"), QStringLiteral("SprRec"), Prefix, true);
}
TFltSelect* AddStorMedFilter(TDBFlt* Flt, const QString& Prefix) {
  TFltSelect* f =
      AddStorCorrFilter(Flt, QStringLiteral("Посредник"), QStringLiteral("MedCode"), QStringLiteral("MedSpr"), Prefix, true);
  // The helper builds its key from the column, which would give FltMedCode. The object name is set
  // afterwards to follow the word order of the other correspondents, such as FltCodeSrc, so
  // lookups by object name must use FltCodeMed.
  f->setObjectName(QStringLiteral("FltCodeMed"));
  return f;
}

// ---- document header ----

TFltSelect* AddStorPlaceFilter(TDBFlt* Flt, const QString& FieldName) {
  TFltSelect* f = AddFltSelect(Flt, nullptr, AtEnd(Flt), QStringLiteral("FltWrp"), QStringLiteral("Рабочее место"), QString(), FieldName,
                               kWorkplaceRef, false);
  f->ByShifr = true;
  const TStorSection* s = FindStorSection();
  const QString place = s ? s->GetPlace() : QString();
  // Without a section or a current workplace the field is still returned, just with no preset
  // value.
  if (place.isEmpty()) return f;
  // FindByShifr also positions the reference on the found record; the name and code below are read
  // from that record, so the search must come first.
  if (TCustomRef* ref = f->Ref(); ref && ref->FindByShifr(place, false)) {
    const QString name = ref->GetFieldValue(RefRoleName).ToString().trimmed();
    // A reference that has no code column is filtered by the workplace code itself. For place "05"
    // named "Main" the text shown is "(05)Main".
    const Variant code = ref->FieldName(RefRoleCode).isEmpty() ? Variant(place) : ref->GetFieldValue(RefRoleCode);
    f->SetValueWithText(code, QLatin1Char('(') + place + QLatin1Char(')') + name);
  }
  return f;
}

TFltString* AddStorDocTypeFilter(TDBFlt* Flt, const QString& FieldName) {
  return AddText(Flt, nullptr, QStringLiteral("FltDocType"), QStringLiteral("Тип документа"), FieldName, fsoSubMStr);
}

TFltField* AddStorDocDateFilter(TDBFlt* Flt, const QString& FieldName) {
  // The cast is unchecked and relies on the class registered as TFltDate deriving from
  // TFltNumeric. Both bounds are switched on, so the field starts as a from-to range.
  auto* f = static_cast<TFltNumeric*>(CreateFltField(QStringLiteral("TFltDate"), Flt, nullptr, FieldName, QString(),
                                                     QStringLiteral("Дата документа"), QStringLiteral("FltDocDateReg"), AtEnd(Flt)));
  f->SetMinOn(true);
  f->SetMaxOn(true);
  f->Zoomed = true;
  return f;
}

TFltField* AddStorDocNumFilter(TDBFlt* Flt, const QString& FieldName) {
  TStorSection* s = FindStorSection();
  // Without a section the number is treated as text. Both branches use the key FltDocNumReg, but
  // the field classes differ, which is why the function returns the common base.
  if (!s || s->NumRegIsString())
    return AddText(Flt, nullptr, QStringLiteral("FltDocNumReg"), QStringLiteral("Рег.номер"), FieldName, fsoSubLStr);
  return CreateFltField(QStringLiteral("TFltInteger"), Flt, nullptr, FieldName, QString(), QStringLiteral("Рег.номер"),
                        QStringLiteral("FltDocNumReg"), AtEnd(Flt));
}

// ---- account, person, warehouse ----

TFltSelect* AddStorAccFilter(const TFldsRec* DefRec, TDBFlt* Flt, const QString& Key, const QString& ColumnName, const QString& Prefix,
                             const QString& Caption) {
  // Unlike AddRefSelect, this passes no reference number: AddAccountFilter picks the reference.
  // The multi-select setting is then replaced by what that reference supports.
  TFltSelect* f = AddAccountFilter(Flt, nullptr, -1, Key, Caption, AliasOf(Prefix), ColumnName, true);
  f->SetMultiSelected(MultiAllowed(f));
  SetFilterByDefFlag(DefRec, f, ColumnName);
  return f;
}

TFltSelect* AddStorRspFilter(const TFldsRec* DefRec, TDBFlt* Flt, const QString& Key, const QString& ColumnName, const QString& Prefix,
                             const QString& Caption) {
  return AddRefSelect(DefRec, Flt, Key, ColumnName, Prefix, Caption, kMolRef);
}

TFltSelect* AddStorSklFilter(const TFldsRec* DefRec, TDBFlt* Flt, const QString& Key, const QString& ColumnName, const QString& Prefix,
                             const QString& Caption) {
  return AddRefSelect(DefRec, Flt, Key, ColumnName, Prefix, Caption, kWarehouseRef);
}

// From here on Prefix comes before ColumnName, while the general functions above take ColumnName
// first. Both are strings, so the compiler will not notice a swap.
TFltSelect* AddStorAccountFilter(const TFldsRec* DefRec, TDBFlt* Flt, const QString& Prefix, const QString& ColumnName) {
  return AddStorAccFilter(DefRec, Flt, QStringLiteral("FltAccount"), ColumnName, Prefix, QStringLiteral("Бал.счет"));
}
TFltSelect* AddStorAccDstFilter(const TFldsRec* DefRec, TDBFlt* Flt, const QString& Prefix, const QString& ColumnName) {
  return AddStorAccFilter(DefRec, Flt, QStringLiteral("FltAccDst"), ColumnName, Prefix, QStringLiteral("Дебет"));
}
TFltSelect* AddStorAccSrcFilter(const TFldsRec* DefRec, TDBFlt* Flt, const QString& Prefix, const QString& ColumnName) {
  return AddStorAccFilter(DefRec, Flt, QStringLiteral("FltAccSrc"), ColumnName, Prefix, QStringLiteral("Кредит"));
}
// The person filters have separate keys for the single, issuing and receiving person, so one
// filter set can hold both sides of a movement. The warehouse filters below follow the same
// scheme.
TFltSelect* AddStorRspCodeFilter(const TFldsRec* DefRec, TDBFlt* Flt, const QString& Prefix, const QString& ColumnName) {
  return AddStorRspFilter(DefRec, Flt, QStringLiteral("FltRspCode"), ColumnName, Prefix, QStringLiteral("Подотчетник"));
}
TFltSelect* AddStorRspSrcFilter(const TFldsRec* DefRec, TDBFlt* Flt, const QString& Prefix, const QString& ColumnName) {
  return AddStorRspFilter(DefRec, Flt, QStringLiteral("FltRspSrc"), ColumnName, Prefix, QStringLiteral("Выдал"));
}
TFltSelect* AddStorRspDstFilter(const TFldsRec* DefRec, TDBFlt* Flt, const QString& Prefix, const QString& ColumnName) {
  return AddStorRspFilter(DefRec, Flt, QStringLiteral("FltRspDst"), ColumnName, Prefix, QStringLiteral("Принял"));
}
TFltSelect* AddStorSklCodeFilter(const TFldsRec* DefRec, TDBFlt* Flt, const QString& Prefix, const QString& ColumnName) {
  return AddStorSklFilter(DefRec, Flt, QStringLiteral("FltSklCode"), ColumnName, Prefix, QStringLiteral("Склад"));
}
TFltSelect* AddStorSklSrcFilter(const TFldsRec* DefRec, TDBFlt* Flt, const QString& Prefix, const QString& ColumnName) {
  return AddStorSklFilter(DefRec, Flt, QStringLiteral("FltSklSrc"), ColumnName, Prefix, QStringLiteral("Со склада"));
}
TFltSelect* AddStorSklDstFilter(const TFldsRec* DefRec, TDBFlt* Flt, const QString& Prefix, const QString& ColumnName) {
  return AddStorSklFilter(DefRec, Flt, QStringLiteral("FltSklDst"), ColumnName, Prefix, QStringLiteral("На склад"));
}

// ---- nomenclature and card files ----

TFltSelect* AddStorNomListFilter(TDBFlt* Flt, const QString& FieldName, TFltField* Parent) {
  // Parent is given both to the field and to the position count, so a nested field is placed among
  // its siblings and not by the top-level count.
  TFltSelect* f = AddFltSelect(Flt, Parent, AtEnd(Flt, Parent), QStringLiteral("FltNomCode"), QStringLiteral("Номенкл.по списку"),
                               QString(), FieldName, kNomenclatureRef, false);
  f->SetMultiSelected(MultiAllowed(f));
  return f;
}

// Codes and classifiers are matched from their beginning (fsoSubLStr); the name filter uses
// fsoSubMStr instead.
TFltString* AddStorNomShifrFilter(TDBFlt* Flt, const QString& FieldName) {
  return AddText(Flt, nullptr, QStringLiteral("FltNomShifr"), QStringLiteral("Шифр номенклатуры"), FieldName, fsoSubLStr);
}
TFltString* AddStorNomNameFilter(TDBFlt* Flt, const QString& FieldName) {
  return AddText(Flt, nullptr, QStringLiteral("FltNomName"), QStringLiteral("Наименование номенклатуры"), FieldName, fsoSubMStr);
}
TFltString* AddStorNomClassFilter(TDBFlt* Flt, const QString& FieldName) {
  return AddText(Flt, nullptr, QStringLiteral("FltNomClassifier"), QStringLiteral("Классификатор номенклатуры"), FieldName,
                 fsoSubLStr);
}

TFltStorCardDef* AddStorCardDefFilter(TDBFlt* Flt, const QString& FieldName) {
  // The class name in the last argument makes the registry build a TFltStorCardDef. The
  // static_cast depends on it: with another name the pointer would have the wrong type.
  auto* f = static_cast<TFltStorCardDef*>(AddFltSelect(Flt, nullptr, AtEnd(Flt), QStringLiteral("FltCardDef"),
                                                       QStringLiteral("Картотеки"), QString(), FieldName, kStorCardDefRef, false,
                                                       QStringLiteral("TFltStorCardDef")));
  f->SetMultiSelected(MultiAllowed(f));
  return f;
}

// The columns are written with the aliases ctab and Nom, so the statement's query must use exactly
// these. Only the card file, person, warehouse and account fields are handed back; the item
// filters stay reachable through Flt.
TStorCardFilters AddStorCardFilters(const TFldsRec* DefRec, TDBFlt* Flt) {
  TStorCardFilters f;
  f.DefCode = AddStorCardDefFilter(Flt, QStringLiteral("ctab.defcode"));
  AddStorNomListFilter(Flt, QStringLiteral("ctab.NomCode"));
  AddStorNomShifrFilter(Flt, QStringLiteral("Nom.Shifr"));
  AddStorNomNameFilter(Flt, QStringLiteral("Nom.Name"));
  AddStorNomClassFilter(Flt, QStringLiteral("Nom.Classifier"));
  f.RspCode = AddStorRspCodeFilter(DefRec, Flt, QStringLiteral("ctab."), QStringLiteral("rspcode"));
  f.SklCode = AddStorSklCodeFilter(DefRec, Flt, QStringLiteral("ctab."), QStringLiteral("sklcode"));
  f.Account = AddStorAccountFilter(DefRec, Flt, QStringLiteral("ctab."), QStringLiteral("account"));
  return f;
}

void FixStorCardFile(TFltField* DefCode, int Code, TFltField* OwnCou, TFltField* Cou) {
  // A null field or one that is not a select is skipped, and the centres below are still copied.
  // Clearing CanRestored matters as much as locking the edit, because a saved configuration could
  // otherwise replace the fixed card file.
  if (auto* def = qobject_cast<TFltSelect*>(DefCode)) {
    def->SetMultiSelected(false);
    def->SetValue(Variant(Code));
    def->SetIsOn(true);
    def->SetUsrEdit(false);
    def->CanRestored = false;
  }
  if (Cou && OwnCou) {
    QStringList state;
    // The centres are copied once, through the saved form of the filter; later changes in Cou do
    // not reach OwnCou. When SaveToStrings returns false, OwnCou keeps its state.
    if (Cou->SaveToStrings(&state)) {
      bool partial = false;
      OwnCou->LoadFromStrings(state, partial);
    }
  }
}

// Trimming lets callers test the result with isEmpty(). A switched-on field can also give an empty
// text when its own SQL is blank.
QString OnFieldCondition(TFltField* F) {
  if (!F || !F->GetIsOn()) return {};
  return F->BuildSql().trimmed();
}

// One counter serves all prefixes and is raised before use: a first call with "a" gives a1, and a
// following one with "b" gives b2. It is atomic, so calls from several threads get different
// numbers.
QString StorWorkTableName(const QString& Prefix) {
  static std::atomic<int> n{0};
  return Prefix + QString::number(++n);
}
