/*
 * Manages the agreement types of one area, AgrId, together with their parameters and the values an
 * agreement stores for them. LoadAgreementType puts the record on the type named by
 * AgreementRecord, and CurrentCode then tells the parameter methods which type to work with.
 * LoadDocQueryText fetches a query and ApplyQueryParams writes values into its variables. AgrId,
 * CorrespondentKind and AgreementRecord are shared by these steps and have to be set before them.
 * The grid shows and adds types within the same area.
 */
#include "CustomAgrTypeRC.h"

#include "AgrRecords.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "FldRec.h"
#include "FltField.h"
#include "FltFlags.h"
#include "ParReplaceForm.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "WParList.h"
#include "WindowActions.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <algorithm>

// ---- TCustomAgrTypeRC ----

TCustomAgrTypeRC::TCustomAgrTypeRC(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  GridClass = &TCustomGridAgrType::staticMetaObject;
}

// Defined here, where WParList.h makes the type held by FParamList complete for deletion.
TCustomAgrTypeRC::~TCustomAgrTypeRC() = default;

std::unique_ptr<TTableRec> TCustomAgrTypeRC::CreateRecord() {
  auto rec = std::make_unique<TWTypeRec>(GetDatabaseName());
  // LoadDocQueryText relies on this flag to avoid naming a column that the AgrBody table of this
  // database lacks.
  BodyHasKind = ColumnExists(rec->DatabaseName(), QStringLiteral("AgrBody"), QStringLiteral("Kind"));
  return rec;
}

void TCustomAgrTypeRC::DefineFields() {
  // Agreements name their type by KeyAgrType, not by the row's identity.
  MapField(RefRoleCode, QStringLiteral("KeyAgrType"));
  MapField(RefRoleShifr, QStringLiteral("shifr"));
  MapField(RefRoleName, QStringLiteral("name"));
  SetFieldCaption(RefRoleName, QStringLiteral("Название"));
}

// Keeps a lookup by code or name within the area, with the same condition as the grid's GetWhere.
// A row with a null Agr_id counts as area 0.
void TCustomAgrTypeRC::GetSearchCondition(bool ByShifr, const QString& Text, QString& Where, bool Exact,
                                          bool IncludeDeleted) const {
  TRefClass::GetSearchCondition(ByShifr, Text, Where, Exact, IncludeDeleted);
  AppendAndCond(Where, QStringLiteral(" COALESCE(") + GetAliasPrefix() + QStringLiteral("Agr_id,0)=") + SqlIntLiteral(AgrId));
}

// The list is made on first use and takes AgrId at that moment, so AgrId must be set before the
// first call; a later change does not reach the list.
TWParList* TCustomAgrTypeRC::ParamList() {
  if (!FParamList) {
    FParamList = std::make_unique<TWParList>(GetDatabaseName());
    FParamList->AgrId = AgrId;
  }
  return FParamList.get();
}

// Returns 0 when there is no record, no such field or a null value.
int TCustomAgrTypeRC::CurrentCode() const {
  const TFldRec* f = Record() ? Record()->FindField(QStringLiteral("KeyAgrType")) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

int TCustomAgrTypeRC::CurrentKind() const {
  const TFldRec* f = Record() ? Record()->FindField(QStringLiteral("Kind")) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

void TCustomAgrTypeRC::ReloadParams() {
  // Unlike AgrId, the kind is handed over again at each reload, so a changed CorrespondentKind
  // takes effect here.
  ParamList()->Kind = CorrespondentKind;
  ParamList()->Load();
}

void TCustomAgrTypeRC::ReloadTypeParams() {
  ParamList()->DeleteKind(-1);
  ParamList()->LoadTypeParams(CurrentCode());
}

// Translates the reference number in CorSpr into a kind: 205 gives 1, 206 gives 2, and another
// number is returned unchanged. No agreement or a null field gives 0.
int TCustomAgrTypeRC::GetCorrespondentKind() {
  const TFldRec* f = AgreementRecord ? AgreementRecord->FindField(QStringLiteral("CorSpr")) : nullptr;
  if (!f || f->IsNull()) return 0;
  // The applicant references of firms and of persons.
  switch (const int n = f->GetAsInteger()) {
    case 205: return 1;
    case 206: return 2;
    default: return n;
  }
}

// Removes the first match and reports whether there was one. A name listed twice therefore
// succeeds twice and fails the third time.
bool TCustomAgrTypeRC::TakeTemplateParam(const QString& Name) {
  for (int i = 0; i < TemplateParams.size(); ++i)
    if (TemplateParams[i].compare(Name, Qt::CaseInsensitive) == 0) {
      TemplateParams.removeAt(i);
      return true;
    }
  return false;
}

void TCustomAgrTypeRC::GetAgreementKey(Variant& V) const {
  // Cleared first, so a caller without an agreement gets an empty value and not its old one.
  V = Variant();
  if (!AgreementRecord) return;
  QString key;
  if (const auto* rec = dynamic_cast<const TTableRec*>(AgreementRecord)) key = rec->PrimaryFields();
  // A key of several fields, such as "A,B", can't be looked up as one name; it falls back to the
  // record's first field, as does a record that is no TTableRec.
  const TFldRec* f = key.isEmpty() || key.contains(QLatin1Char(',')) ? nullptr : AgreementRecord->FindField(key);
  if (!f && AgreementRecord->FieldCount() > 0) f = AgreementRecord->GetField(0);
  if (f) f->GetValue(V);
}

// The leading blank lets the text follow a table name directly. Key 15 in area 3 gives " WHERE
// AgrCode=15 AND Agr_Id=3".
QString TCustomAgrTypeRC::ParValueWhere() const {
  Variant key;
  GetAgreementKey(key);
  return QStringLiteral(" WHERE AgrCode=") + SqlVarLiteral(key) + QStringLiteral(" AND Agr_Id=") + SqlIntLiteral(AgrId);
}

void TCustomAgrTypeRC::AddParValueQuery(TAmbQuery* Query) {
  Query->SQL().Add(QStringLiteral("SELECT ParName, ParValue FROM AgrParValue") + ParValueWhere());
}

void TCustomAgrTypeRC::AddDocParamsQuery(TAmbQuery* Query) {
  Query->SQL().Add(QStringLiteral("SELECT * FROM AgrDefPar"));
  Query->SQL().Add(QStringLiteral("WHERE COALESCE(AgrId,0)=") + SqlIntLiteral(AgrId));
  Query->SQL().Add(QStringLiteral("ORDER BY Name"));
}

// The record stays where it stands and success is reported.
bool TCustomAgrTypeRC::LoadTypeByKind(int Kind) {
  (void)Kind;
  return true;
}

// Without an agreement or its type field, ReadByCode receives an empty value and its answer is
// returned.
bool TCustomAgrTypeRC::LoadAgreementType() {
  if (TypeByKind) return LoadTypeByKind(0);
  const TFldRec* f = AgreementRecord ? AgreementRecord->FindField(GetTypeCodeFieldName()) : nullptr;
  Variant code;
  if (f) f->GetValue(code);
  return ReadByCode(code);
}

// The marker goes to the clipboard, not into a document. False means an unknown name or no
// clipboard.
bool TCustomAgrTypeRC::InsertParamMarker(const QString& Name) {
  const int i = ParamList()->IndexOfName(Name);
  if (i < 0) return false;
  if (QClipboard* clip = QGuiApplication::clipboard()) {
    clip->setText(ParamList()->GetMarker(i));
    return true;
  }
  return false;
}

// Sql is assigned only when a row is found; after a failed or empty query the caller's text
// remains.
void TCustomAgrTypeRC::LoadDocQueryText(QString& Sql) {
  TAmbQuery q;
  q.SetDatabaseName(GetDatabaseName());
  QStringList lines{QStringLiteral("SELECT"), QStringLiteral("Body"), QStringLiteral("FROM AgrBody"),
                    QStringLiteral("WHERE AgrID=") + SqlIntLiteral(AgrId), QStringLiteral("AND COALESCE(ParName,'')=''")};
  // A negative CorrespondentKind takes the common rows alone. With kind 2, rows of kinds 0 and 2
  // qualify, and the descending order puts 2 first, which matters because just the first row is
  // read.
  if (BodyHasKind) {
    if (CorrespondentKind < 0)
      lines << QStringLiteral("AND COALESCE(Kind,0)=0");
    else
      lines << QStringLiteral("AND COALESCE(Kind,0) IN (0,") + SqlIntLiteral(CorrespondentKind) + QLatin1Char(')');
    // A query written for the kind wins over the common one.
    lines << QStringLiteral("ORDER BY Kind DESC");
  }
  q.SQL().Assign(lines);
  if (!TryRunQuery(&q, true)) return;
  if (!q.IsEmpty()) Sql = q.Fields(0)->AsString().trimmed();
  q.Close();
}

bool TCustomAgrTypeRC::ApplyQueryParams(TAmbQuery* Query) {
  // Switches ParamCheck off on each way out, the early returns included.
  struct TOff {
    TAmbQuery* Q;
    ~TOff() { Q->SetParamCheck(false); }
  } off{Query};
  Query->SetParamCheck(true);
  // Changes the text while ParamCheck is on, before ParamCount is read.
  if (Query->SQL().Count() > 0) Query->SQL().Add(QString());
  if (Query->ParamCount() == 0) return true;
  QStringList lines = Query->SQL().Lines();
  for (int i = 0; i < Query->ParamCount(); ++i) {
    const QString name = Query->ParamAt(i).Name;
    QString value;
    bool found = false;
    // These values take precedence over the agreement's fields. The split is at the first "=", so
    // "a=b=c" gives b=c for a. The value enters the query as it stands and must already be valid
    // SQL, quotes included.
    for (const QString& pair : ExtraQueryValues) {
      const qsizetype eq = pair.indexOf(QLatin1Char('='));
      if (eq > 0 && pair.left(eq).compare(name, Qt::CaseInsensitive) == 0) {
        value = pair.mid(eq + 1);
        found = true;
        break;
      }
    }
    if (!found)
      if (const TFldRec* f = AgreementRecord ? AgreementRecord->FindField(name) : nullptr) {
        f->GetSqlLiteral(value);
        found = true;
      }
    if (!found) {
      ShowMessage(name + QStringLiteral(": неверное имя переменной в запрос на заполнение параметров"));
      // The substitutions made so far are in the local copy, so the query keeps its variables.
      return false;
    }
    ReplaceInLines(lines, QLatin1Char(':') + name, value, true, true);
  }
  // Off before the new text is assigned, so that a colon inside a substituted value, as in
  // '10:30', is not taken for a parameter.
  Query->SetParamCheck(false);
  Query->SQL().Assign(lines);
  return true;
}

// Without KeepValues all stored values are replaced by the type's defaults. With it, if A and B
// are stored and the type has B and C, then A is deleted, B keeps its value and C is added with
// its default.
void TCustomAgrTypeRC::RefillParValues(bool KeepValues) {
  // Must come first: CurrentCode below reads the type from the record this call loads.
  LoadAgreementType();
  Variant k;
  GetAgreementKey(k);
  const QString key = SqlVarLiteral(k), area = SqlIntLiteral(AgrId), code = SqlIntLiteral(CurrentCode());
  QStringList lines{QStringLiteral("DELETE FROM AgrParValue"), QStringLiteral("WHERE AgrCode=") + key,
                    QStringLiteral("AND Agr_Id=") + area};
  if (KeepValues)
    lines << QStringLiteral("AND ParName NOT IN (SELECT Name FROM AgrParm") << QStringLiteral("WHERE AgrTypeCode=") + code + QLatin1Char(')');
  // Ends the delete statement after whichever line came last, with or without the extra condition.
  lines.last() += QLatin1Char(';');
  lines << QStringLiteral("INSERT INTO AgrParValue(") << QStringLiteral("AgrCode,ParName,ParComm,ParValue,Agr_Id")
        << QStringLiteral(") SELECT") << key + QStringLiteral(",Name,Comm,DefValue,") + area << QStringLiteral("FROM AgrParm")
        << QStringLiteral("WHERE AgrTypeCode=") + code;
  if (KeepValues)
    lines << QStringLiteral("AND Name NOT IN (SELECT ParName FROM AgrParValue") << QStringLiteral("WHERE AgrCode=") + key
          << QStringLiteral("AND Agr_Id=") + area + QLatin1Char(')');
  lines.last() += QLatin1Char(';');
  RunRecordBatch(*Record(), lines);
}

// The check box decides whether existing values are kept; leaving the dialog otherwise than by OK
// changes nothing.
bool TCustomAgrTypeRC::AskRefillParValues(const QString& Prefix) {
  TParReplaceForm form;
  form.setWindowTitle(GetParamsCaption());
  form.lMsg->setText(Prefix + form.lMsg->text());
  if (form.ShowModal() != mrOk) return false;
  RefillParValues(form.SaveCheckBox->isChecked());
  return true;
}

// Copies within the current area and deletes nothing, so rows already stored under ToKey stay
// beside the copied ones.
void TCustomAgrTypeRC::CopyParValues(const Variant& FromKey, const Variant& ToKey) {
  TAmbQuery* q = GetQuery();
  q->Close();
  RunQueryLines(q, false,
                {QStringLiteral("INSERT INTO AgrParValue("), QStringLiteral("AgrCode,ParName,ParComm,ParValue,Agr_ID"),
                 QStringLiteral(") SELECT"), SqlVarLiteral(ToKey) + QStringLiteral(",ParName,ParComm,ParValue,Agr_ID"),
                 QStringLiteral("FROM AgrParValue"), QStringLiteral("WHERE AgrCode=") + SqlVarLiteral(FromKey),
                 QStringLiteral("AND Agr_Id=") + SqlIntLiteral(AgrId)});
}

void TCustomAgrTypeRC::SaveTemplateParamNames(const QStringList& Names, int MktCode) {
  // An empty list leaves the stored references untouched, as the delete is skipped too.
  if (Names.isEmpty()) return;
  // Delete and inserts in one transaction: a template left without references would take
  // every parameter.
  const QString mkt = SqlIntLiteral(MktCode);
  QStringList lines{QStringLiteral("DELETE FROM ParRefs"), QStringLiteral("WHERE MktCode=") + mkt + QLatin1Char(';')};
  for (const QString& name : Names) {
    // Names beginning with "_" end areas; they are no parameters.
    if (name.startsWith(QLatin1Char('_'))) continue;
    lines << QStringLiteral("INSERT INTO ParRefs") << QStringLiteral("(ParName,MktCode) VALUES")
          << QLatin1Char('(') + SqlStrLiteral(name) + QLatin1Char(',') + mkt + QStringLiteral(");");
  }
  RunRecordBatch(*Record(), lines);
}

// Drops the caption's first word but keeps the blank, so the result can be joined to another word:
// "Типы договоров" gives " договоров". A caption of one word gives an empty string.
QString TCustomAgrTypeRC::CaptionSuffix() const {
  const QString caption = GetCaption();
  const qsizetype blank = caption.indexOf(QLatin1Char(' '));
  if (blank < 0 || blank + 1 >= caption.size()) return QString();
  return caption.mid(blank);
}

// ---- TCustomGridAgrType ----

TCustomGridAgrType::TCustomGridAgrType(QWidget* Parent) : TGridSpr(Parent) {}

// Null when the grid has no reference or one of another class, which is why callers test it.
TCustomAgrTypeRC* TCustomGridAgrType::TypeRef() const { return dynamic_cast<TCustomAgrTypeRC*>(RefOrNull()); }

QString TCustomGridAgrType::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  const QString prefix = Ref()->GetAliasPrefix();
  // The selected Kind is display text, not the number; kinds other than 1 and 2 show as empty.
  AppendDelimited(list, QStringLiteral(","),
                  QStringLiteral("CASE COALESCE(") + prefix +
                      QStringLiteral("Kind,0) WHEN 1 THEN 'Юр.лица' WHEN 2 THEN 'Физ.Лица' ELSE NULL END AS Kind"));
  return list;
}

void TCustomGridAgrType::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  if (TCustomAgrTypeRC* ref = TypeRef(); ref && ref->CorrespondentKind < 0) List << QStringLiteral("Вид;Kind;10");
}

namespace {

// Null unless EnsureFilterFields has created the field, which it does just for a negative
// CorrespondentKind.
TFltSelectValue* KindFilter(TGridSpr* Grid) {
  TDBFlt* flt = Grid->DBFlt();
  return flt ? qobject_cast<TFltSelectValue*>(flt->FindFieldByName(QStringLiteral("Kind"), QStringLiteral("TFltSelectValue"))) : nullptr;
}

}  // namespace

void TCustomGridAgrType::GetWhere(QString& Text) {
  // "Все" stands for every kind, not for rows of kind 0, which no type has.
  if (TFltSelectValue* kind = KindFilter(this); kind && kind->GetIsOn() && kind->Value.ToInt() == 0) kind->SetIsOn(false);
  // Called after the "Все" choice is switched off, so that the base class builds its condition
  // from the corrected filter.
  TGridSpr::GetWhere(Text);
  if (TCustomAgrTypeRC* ref = TypeRef())
    AppendAndCond(Text, QStringLiteral("COALESCE(") + ref->GetAliasPrefix() + QStringLiteral("Agr_id,0)=") + SqlIntLiteral(ref->AgrId));
}

// Gives a new type the grid's area, without which GetWhere would not list it, and a kind. A fixed
// CorrespondentKind wins, then an active filter, then 1; with the filter on "Физ. лицо" the new
// type gets 2.
void TCustomGridAgrType::CheckAction(int& Action, const Variant& Key) {
  TGridSpr::CheckAction(Action, Key);
  TCustomAgrTypeRC* ref = TypeRef();
  if (Action != actAdd || !DataRec || !ref) return;
  if (TFldRec* f = DataRec->FindField(QStringLiteral("Agr_Id"))) f->SetAsInteger(ref->AgrId);
  int kind = 1;
  if (ref->CorrespondentKind >= 0)
    kind = ref->CorrespondentKind;
  else if (TFltSelectValue* k = KindFilter(this); k && k->GetIsOn())
    kind = k->Value.ToInt();
  if (TFldRec* f = DataRec->FindField(QStringLiteral("Kind"))) f->SetAsInteger(kind);
}

void TCustomGridAgrType::EnsureFilterFields() {
  // Taken before the base class adds its own fields; otherwise the kind filter would never be
  // created.
  const bool fresh = DBFlt()->GetFieldCount() == 0;
  TGridSpr::EnsureFilterFields();
  TCustomAgrTypeRC* ref = TypeRef();
  if (!fresh || !ref || ref->CorrespondentKind >= 0) return;
  // The cast holds because the class name passed here is the type cast to; KindFilter searches by
  // the same field and class names.
  auto* f = static_cast<TFltSelectValue*>(CreateFltField(QStringLiteral("TFltSelectValue"), DBFlt(), nullptr, QStringLiteral("Kind"),
                                                         ref->Alias(), QStringLiteral("Тип корреспондента"), QStringLiteral("Kind"),
                                                         DBFlt()->GetFieldCount()));
  f->SQLType = vtpInteger;
  // The number after "=" is the choice's value. GetWhere depends on 0 standing for "Все", and 1
  // and 2 match the kinds named in GetSelectFields.
  f->SetStrings({QStringLiteral("Все=0"), QStringLiteral("Юрид. лицо=1"), QStringLiteral("Физ. лицо=2")});
}

// Editing works on the reference's own record, the one CurrentCode and CurrentKind read.
TTableRec* TCustomGridAgrType::GetEditRecord() { return Ref()->Record(); }
