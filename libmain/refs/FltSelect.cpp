/*
 * Implements the filter field whose value is one or several rows of a reference, and turns that
 * choice into SQL, a description and state lines. A value arrives by code, by shifr, as typed text
 * or from a dialog, and these paths meet in SetCodeAndText, which stores code and text, sets the
 * switches and notifies. In multiple mode the rows may also sit in the FMulti table, which
 * BuildSql then reads instead of SelectedCode. Where the user may also choose the reference,
 * sub-value 0 is the reference and sub-value 1 the row in it. Changing the reference clears the
 * value, so the reference must be set first.
 */
#include "FltSelect.h"
#include "AmbFormat.h"
#include "AmbContainers.h"
#include "AmbMultiSelect.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "TableRec.h"

namespace {

QString Bit(bool B) { return B ? QStringLiteral("1") : QStringLiteral("0"); }
// Plays two parts in BuildSql: the wildcard in typed text, and the mark of a group row in the flag
// column.
const QString kStar = QStringLiteral("*");

// Puts the reference's typing flag and extra condition back, whatever happens.
class TRefStateGuard {
public:
  // Reads Ref at once, so it must not be null; it has to be created before the reference is
  // changed, or it would save the changed state.
  explicit TRefStateGuard(TCustomRef* Ref) : FRef(Ref), FTyping(Ref->Typing), FWhere(Ref->Where) {}
  ~TRefStateGuard() {
    FRef->Typing = FTyping;
    FRef->Where = FWhere;
  }
  TRefStateGuard(const TRefStateGuard&) = delete;
  TRefStateGuard& operator=(const TRefStateGuard&) = delete;

private:
  TCustomRef* FRef;
  bool FTyping;
  QString FWhere;
};

// A state line's value of a table column by the column's type.
QString FieldStateText(const TField* F) {
  // Null and types not handled below both give an empty text. FieldStateValue must accept whatever
  // is written here, so the branches of the two functions have to change together.
  if (F->IsNull()) return {};
  const TFieldType t = F->DataType();
  if (IsStringFieldType(t) || t == ftGuid) return F->Value().ToString();
  if (IsIntegerFieldType(t) || t == ftLargeint || t == ftAutoInc) return QString::number(F->Value().ToInt64());
  if (IsFloatFieldType(t)) return FloatToStrDotGeneral(F->Value().ToDouble());
  // Tested before the date branch, so a time column is written as a time whatever IsDateFieldType
  // says of ftTime.
  if (t == ftTime) return FormatTimeHms(F->Value().ToDateTime());
  if (IsDateFieldType(t)) return DateToStrDmy(F->Value().ToDateTime());
  return {};
}

// The value of a "Record" line for a column; EConvertError when the text is no such value.
Variant FieldStateValue(const TField* F, const QString& Text) {
  const TFieldType t = F->DataType();
  // Null and an empty string are saved alike as an empty text. On reading, text and GUID columns
  // get the empty string and the other types get Null, as an empty text is no number or date.
  if (Text.isEmpty() && !(IsStringFieldType(t) || t == ftGuid)) return Variant::Null();
  if (IsStringFieldType(t) || t == ftGuid) return Variant(Text);
  if (IsIntegerFieldType(t) || t == ftLargeint || t == ftAutoInc) {
    return Variant(std::int64_t(StateInt64(Text)));
  }
  if (IsFloatFieldType(t)) return Variant(ParseFloatDot(Text));
  if (t == ftTime) return Variant(ParseTimeHms(Text));
  if (IsDateFieldType(t)) return Variant(ParseDateDmy(Text));
  return Variant(Text);
}

}  // namespace

// Read once in the constructor, so a change reaches only the fields created afterwards.
bool FltSelectZoomedDefault = false;

TFltSelect::TFltSelect(QObject* Owner) : TFltField(Owner) {
  FValueReadOnly = true;
  Zoomed = FltSelectZoomedDefault;
}

TFltSelect::~TFltSelect() = default;

// ---- Reference and reference choice ----

void TFltSelect::SetSprNum(int Number) {
  if (Number == FSprNum) return;
  FSprNum = Number;
  // Only positive numbers name a reference; 0, -1 and -2 leave FRef null. It is set before
  // RefChanged, because ClearValue picks the type of the empty key by the new reference's code
  // column.
  FRef = Number > 0 ? FindRefByNumber(Number) : nullptr;
  // The open table was prepared for the previous reference, so it is closed and PrepareTable opens
  // it anew when a value is next set.
  if (FMulti && FMulti->Active()) FMulti->Close();
  RefChanged();
}

void TFltSelect::RefChanged() {
  ClearValue();
  // The new reference has no chosen row yet. The field itself may stay on, and BuildSql then
  // filters by the reference number alone.
  if (HasRefChoice()) CodeIsOn = false;
  // Number -1 is the choice line that means no filtering, so picking it switches the field off.
  if (FSprNum == -1) FIsOn = false;
  if (VarFltSelectByNameFromRef && FRef) ByName = !FRef->FilterByShifr();
  SelectChoiceLine();
  DoChange();
}

void TFltSelect::ChangeSprNum(int Number) {
  SetSprNum(Number);
  SelectChoiceLine();
}

void TFltSelect::SelectChoiceLine() {
  // Stays -1 when no line has the current number, and GetValueText(0) is then empty. If two lines
  // share a number, the first one wins.
  FChoiceIndex = -1;
  for (size_t i = 0; i < FChoices.size(); ++i)
    if (FChoices[i].second == FSprNum) {
      FChoiceIndex = int(i);
      return;
    }
}

std::vector<std::pair<QString, int>> TFltSelect::ParseDefSpr(const QStringList& Lines) const {
  std::vector<std::pair<QString, int>> r;
  for (const QString& line : Lines) {
    // The last semicolon separates the number, so a caption may contain semicolons itself:
    // "A;B;12" gives the caption "A;B" and the number 12.
    const qsizetype semi = line.lastIndexOf(QLatin1Char(';'));
    if (semi < 0) throw EFltError(QStringLiteral("Неверный формат строки. Должно быть:\"название;код\""));
    bool ok = false;
    const int n = line.mid(semi + 1).trimmed().toInt(&ok);
    if (!ok) throw EFltError(QStringLiteral("Неверно задан код справочника"));
    r.emplace_back(line.left(semi), n);
  }
  return r;
}

void TFltSelect::SetDefSpr(const QStringList* Strings) {
  if (!Strings) {
    FDefSpr.clear();
    FChoices.clear();
    ChoiceList.clear();
  } else {
    // Parsed before anything is replaced: a bad line throws here and leaves the previous choice
    // lines as they were.
    auto parsed = ParseDefSpr(*Strings);
    ChoiceList.clear();
    for (const auto& c : parsed) ChoiceList << c.first;
    FChoices = std::move(parsed);
    FDefSpr = *Strings;
  }
  FCanExpand = !FDefSpr.isEmpty();
  SelectChoiceLine();
}

void TFltSelect::SetRefNumbers(const std::vector<int>& Numbers) {
  QStringList lines;
  for (int n : Numbers) {
    // Number 0 becomes a line with the number -2, which BuildSql turns into a test for rows whose
    // reference number is 0 or NULL.
    if (n == 0) {
      lines << QStringLiteral("Прочие;-2");
      continue;
    }
    QString table, caption;
    // A number for which no table and caption are found is left out without an error, so the list
    // can be shorter than the input.
    if (GetRefTableAndCaption(n, table, caption)) lines << caption + QLatin1Char(';') + QString::number(n);
  }
  SetDefSpr(&lines);
  if (!FChoices.empty()) ChangeSprNum(FChoices.front().second);
}

void TFltSelect::SetRefChoiceLines(const QStringList& Lines) {
  // Blank lines are dropped first, since ParseDefSpr throws on a line without a semicolon.
  QStringList lines;
  for (const QString& l : Lines)
    if (!l.trimmed().isEmpty()) lines << l.trimmed();
  SetDefSpr(&lines);
  if (!FChoices.empty()) {
    ChangeSprNum(FChoices.front().second);
    FChoiceIndex = 0;
  }
}

void TFltSelect::SetRefNumbersText(const QString& Text) {
  QStringList lines;
  for (const QString& item : Text.split(QLatin1Char(','))) {
    const QString t = item.trimmed();
    if (t.isEmpty()) continue;
    // Unlike in SetRefNumbers, a 0 is not turned into the -2 line here.
    const int n = StateInt(t);
    QString table, caption;
    if (GetRefTableAndCaption(n, table, caption)) lines << caption + QLatin1Char(';') + QString::number(n);
  }
  SetRefChoiceLines(lines);
}

void TFltSelect::SetMultiSelected(bool Value) {
  // An existing table is kept together with its rows; switching the mode off destroys it. It is
  // created before FMultiSelected is set, so that flag implies a table.
  if (Value && !FMulti) FMulti = std::make_unique<TAmbMultiSelect>();
  if (!Value) FMulti.reset();
  FMultiSelected = Value;
  SetTitle(Title);
}

void TFltSelect::SetTitle(const QString& Value) {
  // Trailing dots are stripped before three are added, so repeated calls do not pile them up:
  // "Товар..." stays the same in multiple mode and becomes "Товар" in single mode.
  QString t = Value;
  while (t.endsWith(QLatin1Char('.'))) t.chop(1);
  if (FMultiSelected) t += QStringLiteral("...");
  Title = t;
}

// ---- Value ----

bool TFltSelect::StringKeys() const {
  // GUID codes are ruled out separately, because they must not get the upper() comparison that
  // BuildSql uses for text keys.
  const TFldRec* code = FRef ? FRef->FieldByRole(RefRoleCode) : nullptr;
  return code && code->DataType() != ftGuid && IsStringFieldType(code->DataType());
}

bool TFltSelect::CodeIsGuid() const {
  const TFldRec* code = FRef ? FRef->FieldByRole(RefRoleCode) : nullptr;
  return code && code->DataType() == ftGuid;
}

// The type of this key matters as much as its value: EmptyKeyCond writes it into the SQL, and
// LoadFromStrings reads a saved code as text when this key is a string.
Variant TFltSelect::EmptyCode() const {
  const TFldRec* code = FRef ? FRef->FieldByRole(RefRoleCode) : nullptr;
  if (!code) return Variant(0);
  if (code->DataType() == ftGuid) return Variant::Null();
  if (IsStringFieldType(code->DataType())) return Variant(QString());
  return Variant(0);
}

bool TFltSelect::ShowsShifr() const { return !ByName && FRef && FRef->HasShifrField(); }

QString TFltSelect::MakeDisplayText(const QString& Shifr, const QString& Name) const {
  return ShowsShifr() ? JoinParenPrefix(Shifr, Name) : Name;
}

// The reverse of MakeDisplayText, under the same ShowsShifr condition. SelectedName holds just the
// joined text, so GetValueShifr depends on the two staying in step.
void TFltSelect::SplitDisplayText(const QString& Text, QString& Shifr, QString& Name) const {
  if (ShowsShifr()) {
    SplitParenPrefix(Text, Shifr, Name);
  } else {
    Shifr.clear();
    Name = Text;
  }
}

QString TFltSelect::GetValueShifr() const {
  QString shifr, name;
  SplitDisplayText(SelectedName, shifr, name);
  return shifr;
}

// Multiple mode alone is not enough: the reference must also work through a selection table.
// Otherwise ChooseFromReference hands the choice to SelectMultiple.
bool TFltSelect::MultiTableInUse() const { return FMultiSelected && FRef && FRef->UsesSelectionTable(FMulti.get()); }

bool TFltSelect::PathUsable() const {
  // ByShifr excludes the path, as BuildSql then compares the shifr text and returns before it
  // reaches the group rows.
  return FMultiSelected && !ByShifr && FRef && !FRef->FieldName(RefRolePath).isEmpty();
}

bool TFltSelect::HasSelectionTable() const { return FMultiSelected && FMulti && FMulti->Active(); }

void TFltSelect::PrepareTable() {
  // A table that is already open is left alone, so its rows survive; callers that want a fresh
  // selection delete the records themselves.
  if (MultiTableInUse() && !FMulti->Active()) FRef->PrepareSelectionTable(FMulti.get());
}

void TFltSelect::ClearValue() {
  // Touches neither the switches nor the listeners; the caller has to set the on state and call
  // DoChange.
  SelectedCode = EmptyCode();
  SelectedName.clear();
  if (FMulti && FMulti->Active()) FMulti->Close();
}

void TFltSelect::SetCodeAndText(const Variant& Code, const QString& Text) {
  // The type is compared too, so a key that changes only its type is still stored. While the user
  // is typing the shortcut is skipped, and the change is announced even for an equal value.
  if (!FTyping && Code == SelectedCode && Code.VarType() == SelectedCode.VarType() && Text == SelectedName) return;
  SelectedCode = Code;
  SelectedName = Text;
  // Text without a key also switches the field on: a typed text that found no row still has to
  // filter. Only when both are empty does the field go off.
  if (!RefKeyIsEmpty(Code) || !Text.isEmpty()) {
    EnsureOn(true, 0);
    if (HasRefChoice()) EnsureOn(true, 1);
  } else {
    FIsOn = false;
  }
  if (OnDisplay) OnDisplay(this, SelectedCode, SelectedName);
  DoChange();
}

void TFltSelect::SetValue(const Variant& Code) {
  PrepareTable();
  if (MultiTableInUse()) FMulti->DeleteAllRecords();
  Variant key = EmptyCode();
  QString shifr, name;
  if (!RefKeyIsEmpty(Code)) {
    if (FRef) {
      // A code that is not found leaves the key empty, so SetCodeAndText switches the field off. A
      // found key is read back from the row rather than taken from the argument. Without a
      // reference the code is kept as given, with an empty text.
      if (FRef->ReadByCode(Code)) {
        key = FRef->GetFieldValue(RefRoleCode);
        if (FRef->HasShifrField()) shifr = FRef->GetFieldValue(RefRoleShifr).ToString();
        name = FRef->GetFieldValue(RefRoleName).ToString();
        if (MultiTableInUse()) FRef->AppendRecordTo(FMulti.get());
      }
    } else {
      key = Code;
    }
  }
  SetCodeAndText(key, RefKeyIsEmpty(key) ? QString() : MakeDisplayText(shifr, name));
}

void TFltSelect::SetValueWithText(const Variant& Code, const QString& Text) {
  if (Text.isEmpty()) {
    SetValue(Code);
    return;
  }
  PrepareTable();
  // The row is built from the arguments without reading the reference. Just code, shifr and name
  // are put in, and a column the table lacks is passed over.
  if (MultiTableInUse()) {
    FMulti->DeleteAllRecords();
    QString shifr, name;
    SplitDisplayText(Text, shifr, name);
    FMulti->Append();
    const auto put = [&](const QString& Role, const Variant& V) {
      const QString column = FRef->FieldName(Role);
      if (TField* f = column.isEmpty() ? nullptr : FMulti->FindField(column)) f->SetValue(V);
    };
    put(RefRoleCode, Code);
    if (FRef->HasShifrField()) put(RefRoleShifr, Variant(shifr));
    put(RefRoleName, Variant(name));
    FMulti->Post();
  }
  SetCodeAndText(Code, Text);
}

void TFltSelect::SetValueByShifr(const QString& Shifr) {
  PrepareTable();
  if (MultiTableInUse()) FMulti->DeleteAllRecords();
  Variant key = EmptyCode();
  QString text;
  if (!Shifr.isEmpty() && FRef) {
    // If the shifr is not found, key and text stay empty and the field goes off.
    if (FRef->FindByShifr(Shifr, true)) {
      key = FRef->GetFieldValue(RefRoleCode);
      text = MakeDisplayText(Shifr, FRef->GetFieldValue(RefRoleName).ToString());
      if (MultiTableInUse()) FRef->AppendRecordTo(FMulti.get());
    }
  } else if (!FRef) {
    // Without a reference the shifr is kept as plain text under code 0; a non-empty text is enough
    // for SetCodeAndText to switch the field on.
    key = Variant(0);
    text = Shifr;
  }
  SetCodeAndText(key, text);
}

void TFltSelect::TakeSelectionFromTable(TDataSet* DataSet) {
  if (!FRef) return;
  QString name, text;
  Variant key;
  // A reference without shifr lists its rows by name.
  FRef->TakeSelection(DataSet, ByName || !FRef->HasShifrField(), name, text, key);
  SetCodeAndText(key, MakeDisplayText(text, name));
}

bool TFltSelect::SelectValue(bool ASelect, const QString& Text, bool Silent) {
  Variant code = SelectedCode;
  QString text = Text;
  bool ok = false;
  if (OnSelect) {
    ok = OnSelect(this, ASelect, code, text);
  } else {
    ok = ChooseFromReference(ASelect, code, Silent, text);
    // A silent call reports the outcome but does not store the code and text, which are local
    // copies up to here.
    if (Silent) return ok;
  }
  // A cancelled dialog and a typed text that was not resolved both keep the old value. A failed
  // lookup is stored only when there was neither a dialog nor typing, that is, ASelect and FTyping
  // are both false.
  if ((!ASelect || ok) && (!FTyping || ok)) SetCodeAndText(code, text);
  return ok;
}

bool TFltSelect::ChooseValue(int, Variant& Code, QString& Text) { return ChooseFromReference(true, Code, false, Text); }

bool TFltSelect::ChooseFromReference(bool ASelect, Variant& Code, bool Silent, QString& Text) {
  (void)Silent;
  if (!FRef) return false;
  TRefStateGuard guard(FRef);
  FRef->Typing = FTyping;
  // The field's extra condition narrows the reference for this one choice. The guard made above
  // puts the old condition and flag back, also when a lookup throws.
  QString where = FRef->GetWhere();
  AppendAndCond(where, GetExtraText());
  FRef->Where = where;
  PrepareTable();
  TAmbMultiSelect* table = FMulti.get();
  if (!FMultiSelected || FRef->UsesSelectionTable(table)) {
    QString shifr, name;
    SplitDisplayText(Text, shifr, name);
    // A typed shifr may be a comma list with wildcards, such as "10,12*". The reference is
    // narrowed with the same settings BuildSql uses, so that the lookup and the final filter agree
    // on the match.
    if (!ASelect && ByShifr && !ByName && !shifr.isEmpty()) {
      QString w = FRef->Where;
      AppendAndCond(w, SqlMatchListCond(QString(), FRef->QualifyField(FRef->Alias(), FRef->FieldName(RefRoleShifr)),
                                        shifr, QStringLiteral(","), LeftAsterisk, RightAsterisk, LeftAsteriskAdd,
                                        RightAsteriskAdd, 0));
      FRef->Where = w;
    }
    bool ok = false;
    if (FMultiSelected)
      ok = FRef->ResolveText(Code, shifr, name, ByName, ASelect, false, true, false, table, true);
    else
      ok = FRef->LookupText(ByName, false, ByShifr, ASelect, Code, shifr, name);
    // The text is replaced only on success, so after a failure the caller still has what was
    // typed.
    if (ok) Text = MakeDisplayText(shifr, name);
    return ok;
  }
  return FRef->SelectMultiple(ASelect, table, Text);
}

// ---- TFltField ----

bool TFltSelect::GetValueOn(int Index) const {
  // The row switch counts only while the field is on. CodeIsOn itself survives switching the field
  // off, so it takes effect again when the field comes back on.
  if (Index == 1) return CodeIsOn && FIsOn;
  return Index == 0 && FIsOn;
}

QString TFltSelect::GetValueTitle(int Index) const {
  if (Index == 1) return Visible ? QStringLiteral("Значение") : Title;
  return TFltField::GetValueTitle(Index);
}

QString TFltSelect::GetValueText(int Index) const {
  if (Index == 1) return SelectedName;
  if (Index != 0) return {};
  if (HasRefChoice())
    return FChoiceIndex >= 0 && FChoiceIndex < int(FChoices.size()) ? FChoices[size_t(FChoiceIndex)].first : QString();
  return SelectedName;
}

void TFltSelect::SetValueOn(int Index, bool On) {
  if (Index == 1) {
    CodeIsOn = On;
    // Switching the row on brings the field on as well, but switching it off leaves the field on,
    // filtering by reference number only.
    if (On) FIsOn = true;
    DoChange();
    return;
  }
  TFltField::SetValueOn(Index, On);
}

void TFltSelect::SetIsOn(bool On) {
  // Number 0 with a choice list means that no reference has been taken yet, so the first line
  // becomes the default.
  if (On && HasRefChoice() && FSprNum == 0) ChangeSprNum(FChoices.front().second);
  if (On == FIsOn) return;
  FIsOn = On;
  DoChange();
}

void TFltSelect::SetValueText(int Index, const QString& Text) {
  if (Index == 0 && HasRefChoice()) {
    // A text that matches no line falls back to the first line.
    int line = 0;
    for (size_t i = 0; i < FChoices.size(); ++i)
      if (FChoices[i].first == Text) {
        line = int(i);
        break;
      }
    ChangeSprNum(FChoices[size_t(line)].second);
    // ChangeSprNum looks the line up by number and stops at the first match. With lines "A;5" and
    // "B;5", picking B would end at index 0; this puts it back to 1.
    FChoiceIndex = line;
    // RefChanged already does this for a new number, but it does not run when the number was -1
    // before.
    if (FSprNum == -1) SetIsOn(false);
    return;
  }
  if (Text == SelectedName) return;
  if (!Text.isEmpty()) {
    // Tells SelectValue to keep the old value if the text cannot be resolved. It is reset on the
    // exception path too, or later calls would be handled as typing.
    FTyping = true;
    try {
      SelectValue(false, Text, false);
    } catch (...) {
      FTyping = false;
      throw;
    }
    FTyping = false;
    return;
  }
  ClearValue();
  if (HasRefChoice()) SetValueOn(1, false);
  else SetIsOn(false);
  // ClearValue does not notify, and SetIsOn returns early when the field is already off, so the
  // cleared text is announced here.
  DoChange();
}

void TFltSelect::FillDropDown(int, const QPoint&, const QString& Text) {
  if (HasRefChoice() && FSprNum == -1) return;
  SelectValue(true, Text, false);
}

QString TFltSelect::CompareColumn() const {
  if (!FRef) return {};
  // An explicit RefFieldName wins over the code column. Without either, the column the user sees
  // is compared: shifr if it is shown, otherwise the name.
  if (!RefFieldName.isEmpty()) return RefFieldName;
  QString k = FRef->FieldName(RefRoleCode);
  if (k.isEmpty()) k = ShowsShifr() ? FRef->FieldName(RefRoleShifr) : FRef->FieldName(RefRoleName);
  return k;
}

QString TFltSelect::EmptyKeyCond(const QString& F) const {
  const Variant empty = EmptyCode();
  // NULL equals nothing: a GUID column without a row is tested for NULL itself.
  if (empty.IsNull()) return F + QStringLiteral(" IS NULL");
  const QString e = SqlVarLiteral(empty);
  // With IsNull set, NULL counts as empty as well: for a numeric key "(COALESCE(F,0)=0)" instead
  // of "(F=0)".
  if (IsNull) return QStringLiteral("(COALESCE(") + F + QLatin1Char(',') + e + QStringLiteral(")=") + e + QLatin1Char(')');
  return QLatin1Char('(') + F + QLatin1Char('=') + e + QLatin1Char(')');
}

QString TFltSelect::BuildSql() {
  const QString f = GetQualifiedColumn();
  // The shifr is matched straight against the column, without codes or table rows. This branch
  // returns before the reference number condition is built.
  if (ByShifr) {
    const QString p = GetValueShifr();
    if (!p.isEmpty())
      return SqlMatchListCond(QString(), f, p, QStringLiteral(","), LeftAsterisk, RightAsterisk, LeftAsteriskAdd,
                              RightAsteriskAdd, 0);
    return IsNull ? QStringLiteral("(COALESCE(") + f + QStringLiteral(",'')='')") : QLatin1Char('(') + f + QStringLiteral("='')");
  }
  QString cond;
  // For number 7 and column T.N this gives "(COALESCE(T.N,0)=7)". For -2 it compares with 0, which
  // catches the rows that name no reference.
  if (!FldSprNum.isEmpty()) {
    QString c = GetPrefix();
    AppendDelimited(c, QStringLiteral("."), FldSprNum);
    cond = FSprNum == -2 ? QStringLiteral("(COALESCE(") + c + QStringLiteral(",0)=0)")
                         : QStringLiteral("(COALESCE(") + c + QStringLiteral(",0)=") + SqlIntLiteral(FSprNum) + QLatin1Char(')');
  }
  // With the row switched off, the condition on the reference number stands alone.
  if (HasRefChoice() && !GetValueOn(1)) return cond;
  const QString k = CompareColumn();
  QString row;
  if (FMultiSelected) {
    // A closed table counts as zero rows, so after ClearValue the empty-selection branch below
    // applies.
    const int rows = MultiTableInUse() && FMulti->Active() ? FMulti->RecordCount() : 0;
    if (rows == 0) {
      // A pattern that found no row keeps no row, not the rows without a key.
      if (GetValueShifr().contains(kStar) || (!ShowsShifr() && SelectedName.contains(kStar))) row = QStringLiteral("1=0");
      else if (!k.isEmpty()) row = EmptyKeyCond(f);
      else row = IsNull ? QStringLiteral("(COALESCE(") + f + QStringLiteral(",0)=0)") : QLatin1Char('(') + f + QStringLiteral("=0)");
    } else if (!k.isEmpty() && FMulti->FindField(k)) {
      const TField* key = FMulti->FindField(k);
      const QString table = FRef->GetTableName();
      const QString pathCol = FRef->FieldName(RefRolePath), flgCol = FRef->FieldName(RefRoleFlgGrp);
      const QString shifrCol = FRef->FieldName(RefRoleShifr);
      const TField* path = pathCol.isEmpty() ? nullptr : FMulti->FindField(pathCol);
      const TField* flg = flgCol.isEmpty() ? nullptr : FMulti->FindField(flgCol);
      const TField* shifr = shifrCol.isEmpty() ? nullptr : FMulti->FindField(shifrCol);
      const bool byPath = ByPath && PathUsable() && path && flg;
      QStringList values, tests;
      FMulti->DisableControls();
      // The loop moves the table's cursor, so the position is saved and the bound controls are
      // held still until it is back.
      const TBookmark mark = FMulti->GetBookmark();
      for (FMulti->First(); !FMulti->Eof(); FMulti->Next()) {
        values << SqlVarLiteral(key->Value());
        if (byPath && flg->AsString().trimmed() == kStar) {
          // The group's own full path, taken literally: "_", "%" and "\" in codes are no wildcards.
          const QString full = path->AsString() + (shifr ? shifr->AsString() : QString()) + QLatin1Char('\\');
          tests << QLatin1Char('(') + SqlLikeCond(table + QLatin1Char('.') + pathCol, SqlLikeEscape(full, TLikeMode::Literal) + QLatin1Char('%')) + QLatin1Char(')');
        }
      }
      if (!mark.isEmpty()) FMulti->GotoBookmark(mark);
      FMulti->EnableControls();
      // Text keys compare ignoring case, as the old server did.
      const bool text = StringKeys();
      const auto up = [text](const QString& X) { return text ? QStringLiteral("upper(") + X + QLatin1Char(')') : X; };
      for (QString& v : values) v = up(v);
      // A single key 5 gives "F=5"; keys 5 and 7 give "F IN (5,7)".
      const QString eq = values.size() == 1 ? up(f) + QLatin1Char('=') + values.front()
                                            : up(f) + QStringLiteral(" IN (") + values.join(QLatin1Char(',')) + QLatin1Char(')');
      if (tests.isEmpty()) {
        row = eq;
      } else {
        // The subquery finds what lies below the marked groups. The equality part is still needed
        // for the chosen rows themselves, as a group's own path stops before its own shifr.
        const QString sub = up(f) + QStringLiteral(" IN (SELECT DISTINCT ") + up(table + QLatin1Char('.') + k) +
                            QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") + tests.join(QStringLiteral(" OR ")) +
                            QLatin1Char(')');
        row = QStringLiteral("((") + eq + QStringLiteral(") OR (") + sub + QStringLiteral("))");
      }
    }
  } else if (VarIsEmptyOrZero(SelectedCode)) {
    row = EmptyKeyCond(f);
  } else if (StringKeys()) {
    row = QStringLiteral("(upper(") + f + QStringLiteral(")=upper(") + SqlVarLiteral(SelectedCode) + QStringLiteral("))");
  } else {
    row = QLatin1Char('(') + f + QLatin1Char('=') + SqlVarLiteral(SelectedCode) + QLatin1Char(')');
  }
  AppendAndCond(cond, row);
  return cond;
}

QString TFltSelect::DescribeValue() const {
  QStringList parts;
  if (GetValueOn(0)) parts << GetValueText(0);
  // Without a reference choice sub-value 0 already is the selected text, so this part is added
  // only with a choice, as in "Товары:Болт".
  if (HasRefChoice() && GetValueOn(1)) parts << GetValueText(1);
  const QString text = parts.join(QLatin1Char(':'));
  return FInverted ? QStringLiteral("исключая ") + text : text;
}

// ---- State lines ----

bool TFltSelect::SaveToStrings(QStringList* Strings) const {
  if (!TFltField::SaveToStrings(Strings)) return false;
  *Strings << QStringLiteral("CodeIsOn=") + Bit(CodeIsOn) << QStringLiteral("IsOn=") + Bit(FIsOn)
           << QStringLiteral("SprNum=") + QString::number(FSprNum)
           << QStringLiteral("SelectedCode=") + (SelectedCode.IsEmptyOrNull() ? QString() : SelectedCode.ToString())
           << QStringLiteral("SelectedName=") + SelectedName << QStringLiteral("ByPath=") + Bit(ByPath);
  // Written only in this mode, so LoadFromStrings does not count their absence as a partial load.
  if (ByShifr)
    *Strings << QStringLiteral("LeftAsterisk=") + LeftAsterisk << QStringLiteral("RightAsterisk=") + RightAsterisk
             << QStringLiteral("LeftAsteriskAdd=") + Bit(LeftAsteriskAdd)
             << QStringLiteral("RightAsteriskAdd=") + Bit(RightAsteriskAdd);
  if (MultiTableInUse()) {
    // Written even when it is 0, because the loader learns from this line how many rows to look
    // for.
    const int count = FMulti->Active() ? FMulti->RecordCount() : 0;
    *Strings << QStringLiteral("RecordCount=") + QString::number(count);
    if (count > 0) {
      const TBookmark mark = FMulti->GetBookmark();
      int n = 0;
      for (FMulti->First(); !FMulti->Eof(); FMulti->Next(), ++n)
        for (int i = 0; i < FMulti->FieldCount(); ++i) {
          // Rows are numbered from 0: the value 15 of column K in the first row is saved as
          // "Record0_K=15", and LoadFromStrings builds the same key.
          const TField* f = FMulti->Fields(i);
          *Strings << QStringLiteral("Record%1_%2=").arg(n).arg(f->FieldName()) + FieldStateText(f);
        }
      if (!mark.isEmpty()) FMulti->GotoBookmark(mark);
    }
  }
  return true;
}

bool TFltSelect::LoadFromStrings(const QStringList& Strings, bool& Partial) {
  QString v;
  int saved = 0;
  if (FindStringsValue(&Strings, QStringLiteral("SprNum"), v)) saved = StateInt(v);
  else Partial = true;
  if (HasRefChoice())
    for (const auto& c : FChoices)
      if (c.second == saved) {
        // The saved reference is taken over only if it is among the current choices; it must be in
        // place before the code is read, since its column type decides how the code is parsed.
        ChangeSprNum(saved);
        break;
      }
  // A state saved for another reference is refused before any of its value is read, as its codes
  // would mean other rows here. With an OnSelect handler the value need not come from a reference,
  // so loading goes on.
  if (!OnSelect && (saved == 0 || saved != FSprNum)) return false;

  if (FindStringsValue(&Strings, QStringLiteral("LeftAsterisk"), v)) LeftAsterisk = v;
  if (FindStringsValue(&Strings, QStringLiteral("RightAsterisk"), v)) RightAsterisk = v;
  if (FindStringsValue(&Strings, QStringLiteral("LeftAsteriskAdd"), v)) LeftAsteriskAdd = StateInt(v) != 0;
  if (FindStringsValue(&Strings, QStringLiteral("RightAsteriskAdd"), v)) RightAsteriskAdd = StateInt(v) != 0;
  Variant code = EmptyCode();
  if (FindStringsValue(&Strings, QStringLiteral("SelectedCode"), v)) {
    if (CodeIsGuid()) {
      // "0" is accepted as an empty GUID, besides the empty text.
      code = v.isEmpty() || v == QStringLiteral("0") ? Variant::Null() : Variant(v);
    } else if (!v.isEmpty()) {
      const Variant empty = EmptyCode();
      if (empty.IsStringType()) {
        code = Variant(v);
      } else {
        const qint64 n = StateInt64(v);
        // The key takes the narrower type if it fits: 15 becomes an int, 3000000000 a 64-bit
        // value. SetCodeAndText compares types, so an int key should come back as an int.
        code = n >= INT32_MIN && n <= INT32_MAX ? Variant(int(n)) : Variant(std::int64_t(n));
      }
    }
  } else {
    Partial = true;
  }
  QString name;
  if (FindStringsValue(&Strings, QStringLiteral("SelectedName"), v)) name = v;
  else Partial = true;
  if (FindStringsValue(&Strings, QStringLiteral("ByPath"), v)) {
    // Where the user may not change the setting or the path cannot be used, the saved line is
    // ignored without marking the load as partial.
    if (UsrByPath && PathUsable()) ByPath = StateInt(v) != 0;
  } else {
    Partial = true;
  }

  if (MultiTableInUse()) {
    PrepareTable();
    FMulti->DeleteAllRecords();
    int count = 0;
    if (FindStringsValue(&Strings, QStringLiteral("RecordCount"), v)) count = StateInt(v);
    for (int n = 0; n < count; ++n) {
      FMulti->Append();
      bool ok = true;
      for (int i = 0; i < FMulti->FieldCount() && ok; ++i) {
        TField* f = FMulti->Fields(i);
        QString text;
        if (!FindStringsValue(&Strings, QStringLiteral("Record%1_%2").arg(n).arg(f->FieldName()), text)) continue;
        try {
          f->SetValue(FieldStateValue(f, text));
        } catch (const EAmbError&) {
          // One unreadable value drops its whole row through Cancel; the other rows are still
          // loaded.
          ok = false;
        }
      }
      if (ok) FMulti->Post();
      else FMulti->Cancel();
    }
    FMulti->First();
    TakeSelectionFromTable(FMulti.get());
    // The call above derives code and text from the table and sends the notifications; the saved
    // pair then replaces them.
    SelectedCode = code;
    SelectedName = name;
  } else {
    SelectedCode = code;
    SelectedName = name;
    // SetCodeAndText is bypassed here, so that the switches are not derived from the value; its
    // notifications are therefore made by hand.
    if (OnDisplay) OnDisplay(this, SelectedCode, SelectedName);
    DoChange();
  }
  // The switches come after the value, because changing the reference and taking the selection
  // both alter them.
  if (FindStringsValue(&Strings, QStringLiteral("CodeIsOn"), v)) CodeIsOn = StateInt(v) != 0;
  if (FindStringsValue(&Strings, QStringLiteral("IsOn"), v)) FIsOn = StateInt(v) != 0;
  else Partial = true;
  LoadBaseKeys(Strings, Partial);
  DoChange();
  return true;
}

// ---- Creation ----

TFltSelect* AddFltSelect(TDBFlt* Filter, TFltField* Parent, int Index, const QString& Name, const QString& Title,
                         const QString& Prefix, const QString& FieldName, int SprNum, bool MultiSelected,
                         const QString& FieldClass) {
  TFltField* made = CreateFltField(FieldClass.isEmpty() ? QStringLiteral("TFltSelect") : FieldClass, Filter, Parent,
                                   FieldName, Prefix, Title, Name, Index);
  auto* f = qobject_cast<TFltSelect*>(made);
  if (!f) {
    // An object of another class is of no use to the caller, so it is destroyed before the
    // exception leaves.
    delete made;
    throw EFltError(QStringLiteral("Class %1 is no reference field").arg(FieldClass));
  }
  // Must precede SetMultiSelected, whose argument asks the reference whether it supports a
  // selection table.
  f->SetSprNum(SprNum);
  // Several rows only where the reference keeps a choice of several: over any other a typed
  // value would be refused as a multiple choice.
  f->SetMultiSelected(MultiSelected && (!f->Ref() || f->Ref()->SelectionTableSupport));
  return f;
}

TFltSelect* AddFltSelectMultiRef(TDBFlt* Filter, TFltField* Parent, int Index, const QString& Name,
                                 const QString& Title, const QString& FldSprNum, const QString& FieldName,
                                 const std::vector<int>& Numbers, int SprNum, bool MultiSelected) {
  TFltSelect* f = AddFltSelect(Filter, Parent, Index, Name, Title, QString(), FieldName, SprNum, MultiSelected);
  f->FldSprNum = FldSprNum;
  f->SetRefNumbers(Numbers);
  // SetRefNumbers has already chosen the first reference; a non-zero SprNum replaces that, and 0
  // keeps it.
  if (SprNum != 0) f->ChangeSprNum(SprNum);
  return f;
}
