/*
 * Supplies the filter fields for lists of accounting entries and turns some of them into SQL. The
 * adders create a field by its class name through the shared registry and then set its starting
 * state, so the names registered here must match those the adders pass. Rights are applied while
 * the fields are added: a user limited to their own workplace or entries gets that field switched
 * on and locked. Several fields draw their choices and conditions from the current accounting
 * section and fall silent without one.
 */
#include "PrvFilters.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhRefs.h"
#include "BuhRights.h"
#include "BuhSection.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "FltNumeric.h"
#include "QueryUtils.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "TableIds.h"
#include "Workplace.h"

#include <QtCore/QRegularExpression>
#include <memory>

namespace {

// Table and column names come from the code that builds a filter, never from a user; anything
// else is refused before it could reach a statement.
QString Ident(const QString& Name) {
  // "Prv" passes, while "p.Deb", a name with a space and an empty name are refused. An alias and a
  // column must therefore be given separately and joined by the caller.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!plain.match(Name).hasMatch()) throw EBuhException(QStringLiteral("Неверное имя в запросе: ") + Name);
  return Name;
}

// The cast is unchecked: ClassName must be registered for T or a class derived from it.
template <class T>
T* Make(const char* ClassName, TDBFlt* Flt, TFltField* Parent, int Pos, const QString& FieldName, const QString& Prefix,
        const QString& Title, const QString& Key) {
  // A negative Pos appends: after three fields in the same parent, -1 becomes 3.
  const int at = Pos < 0 ? FltFieldCount(Flt, Parent) : Pos;
  return static_cast<T*>(CreateFltField(QString::fromLatin1(ClassName), Flt, Parent, FieldName, Prefix, Title, Key, at));
}

void CommaToPoint(QChar& Key) {
  if (Key == QLatin1Char(',')) Key = QLatin1Char('.');
}

// A field without a reference is limited to a single choice, as several chosen rows need the
// reference's selection table.
bool MultiAllowed(TFltSelect* F) { return F->Ref() && F->Ref()->SelectionTableSupport; }

// The constant exists for its initializer, which runs at program start and puts the classes into
// the registry before a window can ask for them by name.
const bool GPrvFiltersRegistered = [] {
  auto& classes = FltClassRegistry();
  classes[QStringLiteral("TFltPrvShuser")] = [](QObject* Owner) -> TFltField* { return new TFltPrvShuser(Owner); };
  classes[QStringLiteral("TFltPrvTableId")] = [](QObject* Owner) -> TFltField* { return new TFltPrvTableId(Owner); };
  classes[QStringLiteral("TFltAccSelect")] = [](QObject* Owner) -> TFltField* { return new TFltAccSelect(Owner); };
  classes[QStringLiteral("TFltAccGrpSelect")] = [](QObject* Owner) -> TFltField* { return new TFltAccGrpSelect(Owner); };
  return true;
}();

}  // namespace

// ---- the author ----

TFltPrvShuser::TFltPrvShuser(QObject* Owner) : TFltString(Owner) {
  SetOptions(0);
  // The field starts with the current user's login, so switching it on at once narrows the list to
  // their own entries.
  Value = CurrentLoginName();
}

void TFltPrvShuser::DoBeforeDropDown() {
  // The list is read anew at each drop-down because the date filter may have changed since the
  // last one. Without DateFilter no query is made, and with it Table must hold a plain table name.
  if (DateFilter) FillUserChoiceList(this, DateFilter, Table);
  TFltString::DoBeforeDropDown();
}

void FillUserChoiceList(TFltField* StrFilter, TFltField* DateFilter, const QString& Table) {
  const QString prefix = StrFilter->GetPrefix();
  // An alias "p" becomes "p." and an empty one stays empty. Ident checks it here, before it is
  // also used bare in the FROM line.
  const QString dotted = prefix.isEmpty() ? QString() : Ident(prefix) + QLatin1Char('.');
  QString cond;
  if (DateFilter && DateFilter->GetIsOn()) {
    // The date field speaks of the same rows under the string field's alias.
    const QString own = DateFilter->GetPrefix();
    // The date field's alias is only borrowed. It is put back on success and on failure alike, or
    // the window's own query would later be built with the wrong alias.
    DateFilter->SetPrefix(prefix);
    try {
      cond = DateFilter->GetSql();
    } catch (...) {
      DateFilter->SetPrefix(own);
      throw;
    }
    DateFilter->SetPrefix(own);
  }
  const QString plan = dotted + QStringLiteral("Plan_Id=") + SqlStrLiteral(CurrentPlanId());
  // The brackets keep an OR inside the date condition from slipping past the chart of accounts: "a
  // OR b" becomes "(a OR b) AND Plan_Id=...".
  cond = cond.isEmpty() ? plan : QLatin1Char('(') + cond + QStringLiteral(") AND ") + plan;
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), true,
                {QStringLiteral("SELECT DISTINCT ") + dotted + Ident(StrFilter->FieldName),
                 QStringLiteral("FROM ") + Ident(Table) + (prefix.isEmpty() ? QString() : QLatin1Char(' ') + prefix),
                 QStringLiteral("WHERE ") + cond, QStringLiteral("ORDER BY 1")});
  QStringList values;
  for (q->First(); !q->Eof(); q->Next()) values << q->Fields(0)->AsString().trimmed();
  q->Close();
  StrFilter->SetChoiceList(&values);
}

// ---- the source ----

TFltPrvTableId::TFltPrvTableId(QObject* Owner) : TFltBits(Owner) {
  AsList = true;
  QStringList lines;
  if (TBuhSection* s = BuhSection()) {
    // Sources are registered on first need; the zero check keeps a second filter from registering
    // them again.
    if (s->TableIdCount() == 0) s->RegisterTableIds();
    // The number after the semicolon is the source's position in the section's list, so the third
    // one reads "Caption;2". BuildSql uses it to find the TableId, which means the order must not
    // change while the filter lives.
    for (int i = 0; i < s->TableIdCount(); ++i) lines << s->TableIds(i)->Caption + QLatin1Char(';') + QString::number(i);
  }
  SetChoiceList(&lines);
}

QString TFltPrvTableId::BuildSql() {
  TBuhSection* s = BuhSection();
  QStringList ids;
  for (int i = 0; i < GetItemCount(); ++i) {
    const TItem& item = GetItem(i);
    // A code outside the section's current list is skipped instead of being used as an index.
    if (!item.Checked || !s || item.Code < 0 || item.Code >= s->TableIdCount()) continue;
    ids << SqlStrLiteral(s->TableIds(item.Code)->TableId.toLower());
  }
  // With nothing usable checked there is no condition at all, since "IN ()" is not valid SQL. One
  // source gives an equality, two or more an IN list.
  if (ids.isEmpty()) return {};
  if (ids.size() == 1) return FieldName + QLatin1Char('=') + ids.first();
  return FieldName + QStringLiteral(" IN (") + ids.join(QLatin1Char(',')) + QLatin1Char(')');
}

// ---- accounts and account groups ----

TFltAccSelect::TFltAccSelect(QObject* Owner) : TFltSelect(Owner) {}

// The key is changed in place, so a decimal comma from the numeric keypad enters the account as a
// point; other keys pass unchanged.
void TFltAccSelect::KeyPress(QChar& Key) { CommaToPoint(Key); }

TFltAccGrpSelect::TFltAccGrpSelect(QObject* Owner) : TFltSelect(Owner) {}

void TFltAccGrpSelect::KeyPress(QChar& Key) { CommaToPoint(Key); }

QString TFltAccGrpSelect::BuildSql() {
  TBuhSection* s = BuhSection();
  // A section without account groups gets no condition, even if the field is switched on.
  if (!s || !s->UsesAccountGroups()) return {};
  return TFltSelect::BuildSql();
}

// ---- the adders ----

TFltDate* AddPrvDateRegFilter(TDBFlt* Flt, const QString& FieldName) {
  auto* f = Make<TFltDate>("TFltDate", Flt, nullptr, -1, FieldName, QString(), QStringLiteral("Дата регистрации"),
                           QStringLiteral("FltPrvDateReg"));
  // Both bounds are prepared but the field itself ends switched off, so turning it on gives a
  // range closed at both ends. SetIsOn comes last to settle the state whatever the bounds did to
  // it.
  f->SetMinOn(true);
  f->SetMaxOn(true);
  f->SetIsOn(false);
  f->Zoomed = true;
  return f;
}

TFltDate* AddPrvDateDocFilter(TDBFlt* Flt, const QString& FieldName) {
  auto* f = Make<TFltDate>("TFltDate", Flt, nullptr, -1, FieldName, QString(), QStringLiteral("Дата документа"),
                           QStringLiteral("FltPrvDateDoc"));
  // Unlike the registration date, this field starts with both bounds open, and its own switch is
  // not set here.
  f->SetMinOn(false);
  f->SetMaxOn(false);
  f->Zoomed = true;
  return f;
}

TFltPrvTableId* AddPrvTableIdFilter(TDBFlt* Flt, const QString& FieldName) {
  auto* f = Make<TFltPrvTableId>("TFltPrvTableId", Flt, nullptr, -1, FieldName, QString(), QStringLiteral("Источник"),
                                 QStringLiteral("FltPrvTableId"));
  f->SetIsOn(false);
  return f;
}

TFltReal* AddPrvSumFilter(TDBFlt* Flt, const QString& FieldName) {
  auto* f = Make<TFltReal>("TFltReal", Flt, nullptr, -1, FieldName, QString(), QStringLiteral("Сумма проводки"),
                           QStringLiteral("FltPrvSum"));
  f->SetIsOn(false);
  return f;
}

TFltString* AddPrvNumDocFilter(TDBFlt* Flt, const QString& FieldName) {
  auto* f = Make<TFltString>("TFltString", Flt, nullptr, -1, FieldName, QString(), QStringLiteral("Номер документа"),
                             QStringLiteral("FltPrvNumDoc"));
  f->SetOptions(FltOpt(fsoUpCase) | FltOpt(fsoSubLStr) | FltOpt(fsoAstAsLike));
  f->SetIsOn(false);
  return f;
}

TFltString* AddPrvCommFilter(TDBFlt* Flt, const QString& FieldName) {
  auto* f = Make<TFltString>("TFltString", Flt, nullptr, -1, FieldName, QString(), QStringLiteral("Содержание операции"),
                             QStringLiteral("FltPrvComm"));
  // The only difference in matching from the document number is fsoSubMStr in place of fsoSubLStr.
  f->SetOptions(FltOpt(fsoUpCase) | FltOpt(fsoSubMStr) | FltOpt(fsoAstAsLike));
  f->SetIsOn(false);
  return f;
}

TFltSelect* AddPrvPlaceFilter(TDBFlt* Flt, const QString& FieldName) {
  TFltSelect* f = AddWorkplaceFilter(Flt, FieldName);
  f->SetIsOn(false);
  const QString place = CurrentPlace();
  if (place.isEmpty()) return f;
  // The current workplace becomes the value only when the reference knows it, because its name is
  // needed for the displayed text.
  if (TCustomRef* ref = WorkplaceRef(); ref && ref->FindByShifr(place, false)) {
    const QString name = ref->GetFieldValue(RefRoleName).ToString().trimmed();
    // A reference without a separate code column identifies a workplace by the place itself.
    Variant code = ref->FieldName(RefRoleCode).isEmpty() ? Variant(place) : ref->GetFieldValue(RefRoleCode);
    f->SetValueWithText(code, f->MakeDisplayText(place, name));
  }
  const TBuhRights* rights = BuhRights();
  // A user without the right to other workplaces gets the filter switched on and closed to
  // changes.
  if (rights && !rights->OtherPlaces) {
    f->SetIsOn(true);
    f->UsrReadOnly = true;
  }
  return f;
}

TFltPrvShuser* AddPrvUserFilter(TDBFlt* Flt, const QString& FieldName) {
  auto* f = Make<TFltPrvShuser>("TFltPrvShuser", Flt, nullptr, -1, FieldName, QString(), QStringLiteral("Пользователь"),
                                QStringLiteral("FltPrvShuser"));
  f->Value = CurrentLoginName();
  f->SetIsOn(false);
  const TBuhRights* rights = BuhRights();
  // Without the right to other users the field is locked on the current login. Otherwise it stays
  // off and open to choice; its list is filled from the entries only once the caller has set
  // DateFilter, which this adder leaves alone.
  if (!f->Value.isEmpty() && rights && !rights->OtherUsers) {
    f->SetIsOn(true);
    f->UsrReadOnly = true;
  } else {
    f->ButtonAlways = true;
  }
  return f;
}

TFltSelect* AddPrvZhoFilter(TDBFlt* Flt, const QString& FieldName, TFltField* Group) {
  TFltSelect* f = AddFltSelect(Flt, Group, FltFieldCount(Flt, Group), QStringLiteral("FltPrvZho"), ZhoNumCaption(), QString(),
                               FieldName, kBuhZhoRef, false);
  // Multiple choice is settled after creation because it depends on the reference the new field
  // has been given.
  f->SetMultiSelected(MultiAllowed(f));
  f->SetIsOn(false);
  return f;
}

TFltAccSelect* AddAccountFilter(TDBFlt* Flt, TFltField* Group, int Pos, const QString& Key, const QString& Caption,
                                const QString& Prefix, const QString& FieldName, bool MultiSelected) {
  // The class name in the last argument is what makes the cast valid; the two must be changed
  // together.
  auto* f = static_cast<TFltAccSelect*>(AddFltSelect(Flt, Group, Pos < 0 ? FltFieldCount(Flt, Group) : Pos, Key, Caption, Prefix,
                                                     FieldName, kBuhPlanRef, MultiSelected, QStringLiteral("TFltAccSelect")));
  f->ByShifr = true;
  f->LeftAsterisk = AccLikePrefix();
  f->RightAsterisk = AccLikeSuffix();
  f->SetIsOn(false);
  return f;
}

TFltAccGrpSelect* AddAccGrpFilterEx(TDBFlt* Flt, TFltField* Group, int Pos, const QString& Key, const QString& Caption,
                                    const QString& Prefix, const QString& FieldName, bool MultiSelected) {
  TBuhSection* s = BuhSection();
  // Returns null when the section keeps no account groups, so a caller must test the result before
  // using it.
  if (!s || !s->UsesAccountGroups()) return nullptr;
  auto* f = static_cast<TFltAccGrpSelect*>(AddFltSelect(Flt, Group, Pos < 0 ? FltFieldCount(Flt, Group) : Pos, Key, Caption, Prefix,
                                                        FieldName, kBuhGrpRef, MultiSelected, QStringLiteral("TFltAccGrpSelect")));
  f->ByShifr = true;
  f->LeftAsterisk = AccLikePrefix();
  f->RightAsterisk = AccLikeSuffix();
  f->SetIsOn(false);
  return f;
}

void AddAccGrpFilter(TDBFlt* Flt, int Pos, const QString& FieldName) {
  TBuhGrpRefClass* ref = BuhGrpRef();
  // Multiple choice is decided before creation here, from the group reference itself; a missing
  // reference means a single choice. The null result of a section without groups needs no
  // handling, as nothing is done with the field afterwards.
  AddAccGrpFilterEx(Flt, nullptr, Pos, QStringLiteral("FltAccGrp"), QStringLiteral("Группа счетов"), QString(), FieldName,
                    ref && ref->SelectionTableSupport);
}

TFltSelect* AddCosguFilter(TDBFlt* Flt, TFltField* Group, const QString& Key, const QString& FieldName) {
  TFltSelect* f = AddFltSelect(Flt, Group, FltFieldCount(Flt, Group), Key, QStringLiteral("КОСГУ"), QString(), FieldName,
                               kBuhCosguRef, false);
  f->ByShifr = true;
  f->SetMultiSelected(MultiAllowed(f));
  f->SetIsOn(false);
  return f;
}

TFltSelect* AddAccCbcFilter(TDBFlt* Flt, TFltField* Group, const QString& FieldName, const QString& Key, const QString& Caption) {
  // AddCbcFilter takes the caption before the key, the reverse of this function's own order; both
  // are strings, so a swap would compile unnoticed.
  TFltSelect* f = AddCbcFilter(Flt, Group, FieldName, Caption, Key);
  f->SetIsOn(false);
  return f;
}

QString BaseAccountSide(const QString& Base, TFltField* Deb, TFltField* Cre) {
  const auto account = [](TFltField* Field) {
    // A filter that is switched off or is not a selection counts as having no account.
    auto* s = dynamic_cast<TFltSelect*>(Field);
    return s && s->GetIsOn() ? s->GetValueShifr().trimmed() : QString();
  };
  // An empty Base has to leave first: it would equal the empty text of a switched-off filter and
  // wrongly name a side.
  if (Base.isEmpty()) return {};
  // The answer is the side opposite the base account: with Base "50" chosen in the debit filter
  // the result is "cre". Debit is tested first, so "50" on both sides also gives "cre". The
  // comparison is exact, so a sub-account of "50" does not match and yields an empty string.
  if (account(Deb) == Base) return QStringLiteral("cre");
  if (account(Cre) == Base) return QStringLiteral("deb");
  return {};
}
