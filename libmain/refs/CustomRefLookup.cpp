// Resolving typed codes and names to rows of a reference, and the searches behind it.
#include "AmbError.h"
#include "AmbQuery.h"
#include "CustomRef.h"
#include "MTable.h"
#include "Prompter.h"
#include "QueryCount.h"
#include "SqlUtils.h"
#include "StrUtils.h"

namespace {

const QChar kStar = QLatin1Char('*');

// A name is found anywhere in the name column: stars on the sides that have none.
QString WrapStars(const QString& Text) {
  // A text that already has a star on one side gains only the other: "iva" becomes "*iva*" and
  // "iv*" becomes "*iv*". An empty text ends up as a single "*", because the star put in front
  // also satisfies the check at the end.
  QString t = Text;
  if (!t.startsWith(kStar)) t.prepend(kStar);
  if (!t.endsWith(kStar)) t.append(kStar);
  return t;
}

QStringList QueryFrom(const QString& Table, const QString& Alias) {
  // Returned as a one-element list so that callers can append it straight to their SQL lines. The
  // alias follows the table name only when the reference has one.
  return {QStringLiteral("FROM ") + Table + (Alias.isEmpty() ? QString() : QLatin1Char(' ') + Alias)};
}

}  // namespace

// ---- search conditions ----

void TCustomRef::GetSearchCondition(bool ByShifr, const QString& Text, QString& Where, bool Exact,
                                    bool IncludeDeleted) const {
  // The parameter hides the member of the same name, so everything here builds the caller's
  // string; the member can take part only through GetWhere() further down.
  Where.clear();
  const QString a = GetAliasPrefix();
  const QString del = FieldName(RefRoleDel);
  // A null del counts as zero here, so rows that never had the mark set are live.
  if (!IncludeDeleted && !del.isEmpty()) AppendAndCond(Where, QStringLiteral("COALESCE(") + a + del + QStringLiteral(",0)=0"));
  // The old server compared the type text ignoring case; rows keep the case they were typed in.
  const QString type = FieldName(RefRoleType);
  // With a type column mapped, only rows whose type equals this reference's FName qualify, so the
  // name set through SetIniSection also decides which rows are found.
  if (!type.isEmpty())
    AppendAndCond(Where, QStringLiteral("(upper(") + a + type + QStringLiteral(")=upper(") + SqlStrLiteral(FName) + QStringLiteral("))"));
  const bool byCode = ByShifr && !FieldName(RefRoleShifr).isEmpty();
  if (byCode && NumericShifr) {
    bool ok = false;
    const int n = Text.trimmed().toInt(&ok);
    // An integer column is compared as a number and not as text, so a typed " 007 " finds shifr 7.
    if (ok) AppendAndCond(Where, QStringLiteral("(") + a + FieldName(RefRoleShifr) + QLatin1Char('=') + SqlIntLiteral(n) + QLatin1Char(')'));
  } else {
    // A search by shifr on a reference without that column falls back to the name column. Exact
    // changes one argument of the match below: the separator is empty instead of a comma, while
    // the percent signs are passed either way.
    const QString column = FieldName(byCode ? RefRoleShifr : RefRoleName);
    const QString percent = QStringLiteral("%");
    AppendAndCond(Where, SqlMatchListCond(FAlias, column, Text, Exact ? QString() : QStringLiteral(","), percent,
                                          percent, false, false, 0));
  }
  // Both fragments come from virtual methods, so a subclass can narrow every search built on this
  // condition by overriding them.
  AppendAndCond(Where, GetWhere());
  AppendAndCond(Where, GetBaseWhere());
}

// ---- searches ----

int TCustomRef::FindByText(const QString& Text, bool IncludeDeleted) {
  return SearchRows(Text, IncludeDeleted, true, false);
}

int TCustomRef::FindByTextOrdered(const QString& Text, bool IncludeDeleted) {
  return SearchRows(Text, IncludeDeleted, false, true);
}

// Returns how many rows matched but loads only the first, so a caller that needs an unambiguous
// hit must compare the count with 1. With no match the record stays cleared.
int TCustomRef::SearchRows(const QString& Text, bool IncludeDeleted, bool ByCode, bool Ordered) {
  if (!FRecord) return 0;
  // Cleared before the empty-text check, so that no path after this point leaves the values of an
  // earlier row in the record.
  FRecord->ClearValues();
  if (Text.isEmpty()) return 0;
  QStringList columns;
  // Two roles may share a column, for example code and shifr; the case-insensitive check then
  // selects it once. Roles without a column are left out.
  for (const QString& role : {RefRoleCode, RefRoleType, RefRoleShifr, RefRoleName, RefRoleDel}) {
    const QString c = QualifyField(FAlias, FieldName(role));
    if (!c.isEmpty() && !columns.contains(c, Qt::CaseInsensitive)) columns << c;
  }
  QStringList lines{QStringLiteral("SELECT ") + columns.join(QLatin1Char(','))};
  lines << QueryFrom(GetTableName(), FAlias);
  QString where;
  GetSearchCondition(ByCode, Text, where, false, IncludeDeleted);
  if (!where.isEmpty()) lines << QStringLiteral("WHERE ") + where;
  if (Ordered) {
    // Live rows first (a null del is live), then by name; nulls first as the old server sorted.
    QStringList order;
    for (const QString& role : {RefRoleDel, RefRoleName}) {
      const QString c = QualifyField(FAlias, FieldName(role));
      if (!c.isEmpty()) order << c + QStringLiteral(" NULLS FIRST");
    }
    if (!order.isEmpty()) lines << QStringLiteral("ORDER BY ") + order.join(QLatin1Char(','));
  }
  // The search runs on a query of its own and leaves the one returned by GetQuery() alone.
  TAmbQuery query;
  query.SetDatabaseName(GetDatabaseName());
  query.SQL().Assign(lines);
  if (Ordered) {
    RunQuery(&query, true);
  } else if (!TryRunQuery(&query, true)) {
    return 0;  // shown; counts as no rows
  }
  const int count = query.RecordCount();
  if (count > 0) {
    query.First();
    FRecord->LoadFromDataSet(query);
  }
  query.Close();
  return count;
}

bool TCustomRef::ReadByCode(const Variant& Key) {
  if (!FRecord) return false;
  FRecord->ClearValues();
  TFldRec* code = FieldByRole(RefRoleCode);
  // The record has been cleared by now, so an empty key returns false with no old row left behind.
  if (!code || RefKeyIsEmpty(Key)) return false;
  code->SetValue(Key);
  return FRecord->Read();
}

// Works in two steps: a query finds the key of a matching row, then ReadByCode loads the whole
// record by that key. Without a key column, only a lookup by shifr is possible.
bool TCustomRef::FindRecord(const QString& Text, bool ByName, bool Exact, bool IncludeDeleted) {
  if (!FRecord) return false;
  const QString code = FieldName(RefRoleCode);
  if (code.isEmpty()) {
    // No key to read by: the record looks itself up by its code.
    TFldRec* shifr = FieldByRole(RefRoleShifr);
    if (ByName || !shifr) return false;
    FRecord->ClearValues();
    shifr->SetAsString(Text);
    return FRecord->Read();
  }
  TAmbQuery* query = GetQuery();
  // This query is shared with the record, so a result still open from earlier use is closed before
  // new SQL is set.
  query->Close();
  QStringList lines{QStringLiteral("SELECT ") + QualifyField(FAlias, code)};
  lines << QueryFrom(GetTableName(), FAlias);
  QString where;
  // Only an inexact name search is widened: "ann" is looked for as "*ann*". Codes and exact names
  // go in as typed.
  GetSearchCondition(!ByName, ByName && !Exact ? WrapStars(Text) : Text, where, Exact, IncludeDeleted);
  if (!where.isEmpty()) lines << QStringLiteral("WHERE ") + where;
  const QString del = FieldName(RefRoleDel);
  // When deleted rows are included, a live match must come first, because outside typing the first
  // row is the one taken.
  if (!del.isEmpty()) lines << QStringLiteral("ORDER BY ") + QualifyField(FAlias, del) + QStringLiteral(" NULLS FIRST");
  RunQueryLines(query, true, lines);
  Variant key;
  bool usable = false;
  if (Typing) {
    // While the user types, an ambiguous text must not silently pick a row, so exactly one match
    // is required. Otherwise any match will do and the first one wins.
    usable = query->RecordCount() == 1;
  } else {
    usable = !query->IsEmpty();
  }
  if (usable) {
    query->First();
    key = query->Fields(0)->Value();
  }
  // The record reads through the same query.
  query->Close();
  return usable && ReadByCode(key);
}

bool TCustomRef::FindByShifr(const QString& Text, bool IncludeDeleted) {
  bool found = FindRecord(Text, false, true, IncludeDeleted);
  // The search condition may match more loosely than plain equality, so the loaded row's code is
  // compared with the text again. Without a shifr field this second check is skipped.
  if (found && HasShifrField()) found = CodeText().compare(Text, Qt::CaseInsensitive) == 0;
  return found;
}

// Leaves Query open for the caller to walk and close. Column 0 is the matched text; column 1 is
// the key and exists only when the reference has a code column, so callers must check that before
// reading it.
void TCustomRef::OpenDistinctQuery(TAmbQuery& Query, const QString& Pattern, bool IncludeDeleted, bool ByName) {
  const QString column = FieldName(ByName ? RefRoleName : RefRoleShifr);
  QString select = QStringLiteral("SELECT DISTINCT ") + QualifyField(FAlias, column);
  const QString code = FieldName(RefRoleCode);
  // With the key in the select list, DISTINCT works on the pair: two rows with the same name but
  // different keys both come back.
  if (!code.isEmpty()) select += QLatin1Char(',') + QualifyField(FAlias, code);
  QStringList lines{select};
  lines << QueryFrom(GetTableName(), FAlias);
  QString where;
  GetSearchCondition(!ByName, ByName ? WrapStars(Pattern) : Pattern, where, false, IncludeDeleted);
  if (!where.isEmpty()) lines << QStringLiteral("WHERE ") + where;
  lines << QStringLiteral("ORDER BY 1");
  Query.Close();
  Query.SetDatabaseName(GetDatabaseName());
  RunQueryLines(&Query, true, lines);
}

// ---- duplicates ----

bool TCustomRef::DuplicateExists(const TFldsRec* Rec) {
  // Answers false without asking the database when duplicates are allowed or there is nothing to
  // compare.
  if (!Rec || GetAllowDuplicates() || !FRecord) return false;
  // The shifr identifies a row when there is one; otherwise the name must be unique.
  QString column = FieldName(RefRoleShifr);
  if (column.isEmpty()) column = FieldName(RefRoleName);
  if (column.isEmpty()) return false;
  const TFldRec* value = Rec->FindField(column);
  // COUNT(column) never counts a null, so a record without a value has no duplicate.
  if (!value || value->IsNull()) return false;
  const QString a = GetAliasPrefix();
  const QString qualified = a + column;
  QStringList lines{QStringLiteral("SELECT"), QStringLiteral("COUNT(") + qualified + QLatin1Char(')')};
  lines << QueryFrom(GetTableName(), FAlias);
  // Codes and names typed by users are the same ignoring case, as on the old server.
  if (IsStringFieldType(value->DataType()))
    lines << QStringLiteral("WHERE upper(") + qualified + QStringLiteral(")=upper(") + value->SqlLiteral() + QLatin1Char(')');
  else
    lines << QStringLiteral("WHERE ") + qualified + QLatin1Char('=') + value->SqlLiteral();
  const QString type = FieldName(RefRoleType);
  if (!type.isEmpty())
    lines << QStringLiteral("AND upper(") + a + type + QStringLiteral(")=upper(") + SqlStrLiteral(FName) + QLatin1Char(')');
  const QString code = FieldName(RefRoleCode);
  // Keeps a stored row from being reported as its own duplicate when it is saved again. If the
  // checked column is itself the key, this condition would exclude the very rows being looked for,
  // so it is left out.
  if (!code.isEmpty() && code.compare(column, Qt::CaseInsensitive) != 0) {
    // A new row has no key yet: every stored row differs from it.
    const TFldRec* key = Rec->FindField(code);
    const QString literal = key ? key->SqlLiteral() : QStringLiteral("NULL");
    lines << QStringLiteral("AND ") + a + code + QStringLiteral(" IS DISTINCT FROM ") + literal;
  }
  const QString del = FieldName(RefRoleDel);
  if (!del.isEmpty()) lines << QStringLiteral("AND ") + a + del + QStringLiteral("=0");
  // GetWhere() is not applied here, so a condition that a caller set for one operation cannot hide
  // an existing duplicate.
  const QString base = GetBaseWhere();
  if (!base.isEmpty()) lines << QStringLiteral("AND ") + base;
  return CountsAny(GetQuery(), lines);
}

// ---- selection tables ----

void TCustomRef::PrepareSelectionTable(TMTable* DataSet) {
  // An active table is left as it is, with its structure and rows, so repeated calls do no harm to
  // a selection in progress.
  if (!DataSet || DataSet->Active()) return;
  DataSet->FieldDefs().Clear();
  DataSet->DestroyFields();
  const TFldRec* shifr = FieldByRole(RefRoleShifr);
  for (const QString& role : {RefRoleCode, RefRoleShifr, RefRoleName, RefRoleFlgGrp, RefRolePath}) {
    const TFldRec* f = FieldByRole(role);
    // Roles mapped to the same column share one field; the first role in the list creates it and
    // decides its visibility and width.
    if (!f || DataSet->FindField(f->FieldName())) continue;
    TField* field = f->CreateField(*DataSet);
    if (!field) field = DataSet->CreateField(f->FieldName(), f->DataType());
    field->SetDisplayLabel(f->DisplayLabel());
    // The key column is shown only when it is also the shifr, that is, when both roles lead to the
    // same field record; a separate key stays hidden.
    if (role == RefRoleCode) field->SetVisible(f == shifr);
    else if (role == RefRoleName || role == RefRolePath) field->SetDisplayWidth(30);
    else if (role == RefRoleFlgGrp) field->SetDisplayWidth(3);
  }
  DataSet->Open();
}

void TCustomRef::AppendRecordTo(TDataSet* DataSet) {
  if (!DataSet || !FRecord) return;
  const QString name = FieldName(RefRoleName);
  DataSet->Append();
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    TField* f = DataSet->Fields(i);
    // The name goes through GetFieldValue, and so through GetNameText(), because a subclass may
    // compose it instead of storing it. Other fields are copied by matching column name, and those
    // the record lacks are not set.
    if (!name.isEmpty() && f->FieldName().compare(name, Qt::CaseInsensitive) == 0) {
      f->SetValue(GetFieldValue(RefRoleName));
    } else if (const TFldRec* r = FRecord->FindField(f->FieldName())) {
      f->SetValue(r->IsNull() ? Variant::Null() : r->Value());
    }
  }
  DataSet->Post();
}

void TCustomRef::TakeSelection(TDataSet* DataSet, bool ByName, QString& Name, QString& Text, Variant& Key) const {
  // The results are reset first, so a closed or empty table yields the empty key and empty texts.
  Key = GetEmptyCode();
  Text.clear();
  Name.clear();
  if (!DataSet || !DataSet->Active()) return;
  const auto value = [DataSet](const QString& column) {
    const TField* f = column.isEmpty() ? nullptr : DataSet->FindField(column);
    return f ? f->Value() : Variant::Null();
  };
  const QString code = FieldName(RefRoleCode);
  // Without a shifr field the key column supplies the text.
  const QString shifr = HasShifrField() ? FieldName(RefRoleShifr) : code;
  const QString name = FieldName(RefRoleName);
  const int count = DataSet->RecordCount();
  if (count == 1) {
    DataSet->First();
    Key = value(code);
    Text = value(shifr).ToString();
    Name = value(name).ToString();
  } else if (count > 1) {
    // Several rows cannot be expressed by one key, so Key stays empty and only the searched side
    // is filled: rows with codes A1 and B2 give Text "A1,B2" and no Name. The bookmark puts the
    // cursor back after the walk.
    DataSet->DisableControls();
    const TBookmark mark = DataSet->GetBookmark();
    DataSet->First();
    while (!DataSet->Eof()) {
      if (ByName) AppendDelimited(Name, QStringLiteral(","), value(name).ToString());
      else AppendDelimited(Text, QStringLiteral(","), value(shifr).ToString());
      DataSet->Next();
    }
    if (!mark.isEmpty()) DataSet->GotoBookmark(mark);
    DataSet->EnableControls();
  }
}

bool TCustomRef::SelectMultiple(bool, TMTable*, QString&) {
  throw EAmbError(QStringLiteral("Множественный выбор не поддерживается"));
}

// ---- selection ----

// No window here: the reference classes open their list window.
bool TCustomRef::SelectInWindow(Variant&, QString&, TMTable*, bool, bool, bool, QString&) { return false; }

bool TCustomRef::SelectValue(Variant& Key, QString& Text, bool Full, bool Modal) {
  QString name;
  // The name chosen in the window is dropped here; a caller that needs it calls SelectInWindow
  // directly.
  return SelectInWindow(Key, Text, nullptr, false, Full, Modal, name);
}

bool TCustomRef::SelectCode(Variant& Key) {
  QString text;
  return SelectValue(Key, text, false, true);
}

bool TCustomRef::LookupText(bool ByName, bool Required, bool AcceptPattern, bool ShowWindow, Variant& Key,
                            QString& Text, QString& Name, void* CallbackData, const TRefLookupCallback& Callback) {
  return ResolveText(Key, Text, Name, ByName, ShowWindow, Required, AcceptPattern, false, nullptr, true, CallbackData,
                     Callback);
}

bool TCustomRef::ResolveText(Variant& Key, QString& Text, QString& Name, bool ByName, bool ShowWindow, bool Required,
                             bool AcceptPattern, bool AppendSelection, TMTable* SelectionTable, bool IncludeDeleted,
                             void* CallbackData, const TRefLookupCallback& Callback) {
  // Stages 3 to 5 try to settle the text without the user and set result; whatever they leave
  // false goes to the window in stage 6. Stage 7 then fills the outputs from the chosen row.
  if (!FRecord) return false;
  // 1. Starting state.
  const QString oldText = Text, oldName = Name;
  if (Key.IsEmpty()) Key = GetEmptyCode();
  const Variant oldKey = Key;
  // Without a shifr field there is no code to type, so the name becomes the searched side whatever
  // the caller asked for.
  if (!HasShifrField()) ByName = true;
  TMTable* table = UsesSelectionTable(SelectionTable) ? SelectionTable : nullptr;
  if (table) {
    PrepareSelectionTable(table);
    // PrepareSelectionTable is virtual, so an override may return with the table still closed.
    if (!table->Active()) table->Open();
  }
  // These are references to the caller's strings: trimming or clearing them below changes Text and
  // Name directly.
  QString& search = ByName ? Name : Text;
  QString& other = ByName ? Text : Name;
  Variant work = Key;
  FRecord->ClearValues();

  // 2. Unchanged text keeps its key; edited text is resolved afresh.
  const bool keep = !search.isEmpty() && !search.contains(kStar) && !RefKeyIsEmpty(Key) && ReadByCode(Key) &&
                    (ByName ? GetNameText() : CodeText()).compare(search, Qt::CaseInsensitive) == 0;
  // If code A1 with its key is edited to B2, the old key no longer fits the text and must not be
  // carried into the result.
  if (!keep) work = GetEmptyCode();

  bool result = false;
  if (ShowWindow) {
    // 3. The window opens positioned on the first match.
    if (RefKeyIsEmpty(work) && !search.isEmpty()) {
      // Deleted rows count here, and several matches are fine, since the row only positions the
      // window. result stays false, which leads on to stage 6.
      const int count = ByName ? FindByTextOrdered(WrapStars(search), true) : FindByText(search, true);
      if (count > 0) work = GetFieldValue(RefRoleCode);
      else FRecord->ClearValues();
    }
  } else if (table) {
    // 4. Several values into the selection table.
    Key = GetEmptyCode();
    other.clear();
    search = search.trimmed();
    table->DeleteAllRecords();
    if (search.isEmpty()) {
      result = !Required;
    } else {
      // Each part is resolved on its own: "A1, B*" adds the row found for A1 and then every row
      // that the pattern B* matches.
      for (const QString& part : search.split(QLatin1Char(','))) {
        const QString token = part.trimmed();
        if (token.contains(kStar)) {
          TAmbQuery distinct;
          OpenDistinctQuery(distinct, token, IncludeDeleted, ByName);
          const bool withCode = !FieldName(RefRoleCode).isEmpty();
          for (distinct.First(); !distinct.Eof(); distinct.Next()) {
            // Without a key column the row is looked up again by its text, since the query then
            // has no second column.
            const bool found = withCode ? ReadByCode(distinct.Fields(1)->Value())
                                        : FindRecord(distinct.Fields(0)->AsString(), ByName, false, IncludeDeleted);
            if (found) AppendRecordTo(table);
          }
          distinct.Close();
        } else if (FindRecord(token, ByName, false, true)) {
          AppendRecordTo(table);
        }
      }
      // A typed text without a pattern must lead to exactly one row. Otherwise the caller's texts
      // are restored, because they were trimmed and cleared above, and the window opens.
      if (!search.contains(kStar) && Typing && table->RecordCount() != 1) {
        Text = oldText;
        Name = oldName;
      } else {
        table->First();
        result = true;
      }
    }
  } else if (search.contains(kStar)) {
    // 5. A pattern stays a pattern when the caller takes one.
    if (AcceptPattern) return true;
  } else if (!search.isEmpty()) {
    bool single = false;
    if (RefKeyIsEmpty(work)) {
      // Unlike the search in stage 3, this one skips deleted rows, because its result can be
      // accepted without the user seeing it.
      const int count = ByName ? FindByTextOrdered(WrapStars(search), false) : FindByText(search, false);
      if (count == 1) {
        // A reference without a key column has no value to put into work, so this flag alone
        // records that one row was found.
        single = true;
        if (!FieldName(RefRoleCode).isEmpty()) work = GetFieldValue(RefRoleCode);
      } else {
        FRecord->ClearValues();
      }
    }
    // AcceptPattern also lets plain text through that matched no row or several; Key then stays
    // empty and stage 7 deals with the text.
    result = (single && FieldName(RefRoleCode).isEmpty()) || AcceptPattern || !RefKeyIsEmpty(work);
  } else {
    // Clearing an optional field is a valid answer; a required one sends the user to the window.
    result = !Required;
  }

  if (!result) {
    // 6. The selection window decides.
    if (RefKeyIsEmpty(work)) work = oldKey;
    if (!PendingQuestion.isEmpty()) {
      const QString question = PendingQuestion;
      // Cleared before asking, so the question appears once even when the answer is no.
      PendingQuestion.clear();
      if (!AskYesNo(question, QString(), true)) return false;
    }
    // If the current row is marked deleted, the window is asked for all rows, as it could not
    // otherwise show the row it should open on.
    const bool full = !RefKeyIsEmpty(work) && GetFieldValue(RefRoleDel).ToInt() != 0;
    if (table) result = SelectInWindow(work, Text, table, AppendSelection, full, true, Name);
    else if (ByName) result = SelectInWindow(work, Text, nullptr, false, full, true, Name);
    else result = SelectValue(work, Text, full, true);
    if (!result) return false;
  }

  // 7. Key, code and name of the chosen row.
  if (table) {
    // After a pattern the searched side keeps the pattern itself instead of a list of the rows it
    // matched.
    if (!search.contains(kStar)) TakeSelection(table, ByName, Name, Text, Key);
  } else {
    Key = work;
    if (RefKeyIsEmpty(Key) && !search.isEmpty()) {
      const QString text = search;
      if (FindRecord(text, ByName, false, true)) {
        Text = CodeText();
        Name = GetNameText();
      } else {
        // Nothing matches the accepted text: it stays as typed with an empty key, and the opposite
        // side is cleared so that it cannot describe another row.
        FRecord->ClearValues();
        other.clear();
      }
    } else if (!RefKeyIsEmpty(Key) && ReadByCode(Key)) {
      Text = CodeText();
      Name = GetNameText();
    }
  }
  // Reached only with a positive result. An accepted pattern, a declined question and a cancelled
  // window have all returned earlier, so the callback does not run for them.
  if (Callback) {
    try {
      Callback(CallbackData, FRecord.get());
    } catch (...) {
      // The caller's follow-up must not undo a made choice.
    }
  }
  return result;
}
