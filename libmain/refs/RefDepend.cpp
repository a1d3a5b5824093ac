/*
 * Finds, lists, repoints and deletes reference rows with the help of AmbDepend, whose rows name a
 * table, a column and an optional condition under which a reference's key is stored there.
 * ReadRefDependItems turns them into the items that the usage list, the search for unused rows and
 * the replacement work from. That search needs its temporary table created, filled and dropped in
 * this order, which UnusedRefKeys sees to. Deletion first checks for usage and then writes a mark;
 * replacement moves the referring keys and marks the old record in one transaction.
 */
#include "RefDepend.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "CustomRef.h"
#include "FormReplaceSpr.h"
#include "MessageForm.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RecSource.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "gridStrings.h"

#include <memory>

namespace {

// CreateTempTable gets this name without its "#"; SQL text uses what TempTableName makes of it.
const QString kDependTable = QStringLiteral("#RefDepend");

// A name from the catalogue as SQL: each dotted part quoted.
QString QuoteName(const QString& Name) {
  // Quoting the whole name would turn "a.b" into one identifier with a dot in it; part by part,
  // the dot still separates schema and table.
  QStringList parts;
  for (const QString& p : Name.trimmed().split(QLatin1Char('.'))) parts << QuoteSqlIdent(p.trimmed(), 0);
  return parts.join(QLatin1Char('.'));
}

// The caller owns the query. The methods below each make their own and still share the temporary
// table, because all of them use the reference's database name.
std::unique_ptr<TAmbQuery> RefQuery(const TCustomRef& Ref) {
  auto q = std::make_unique<TAmbQuery>();
  q->SetDatabaseName(Ref.GetDatabaseName());
  return q;
}

// Runs a statement that gives no rows; Open below is its counterpart for a SELECT, and the flag
// passed to RunQuery is the difference.
void Exec(TAmbQuery& Q, const QStringList& Lines) {
  Q.Close();
  Q.SQL().Assign(Lines);
  RunQuery(&Q, false);
}

void Open(TAmbQuery& Q, const QStringList& Lines) {
  Q.Close();
  Q.SQL().Assign(Lines);
  RunQuery(&Q, true);
}

// The condition of the catalogue rows of the reference's table and key column. Names are
// compared ignoring case: the catalogue is filled by hand.
QString CatalogueWhere(const TCustomRef& Ref, bool WithColumn) {
  QString w = QStringLiteral("WHERE upper(SrcTbl)=upper(") + SqlStrLiteral(Ref.GetTableName()) + QLatin1Char(')');
  if (WithColumn)
    w += QStringLiteral(" AND upper(SrcCol)=upper(") + SqlStrLiteral(Ref.FieldName(RefRoleCode)) + QLatin1Char(')');
  return w;
}

// Gives null both when the reference has no code column and when Rec does not hold it, so callers
// need a single test.
TFldRec* KeyField(const TCustomRef& Ref, const TFldsRec& Rec) {
  const QString col = Ref.FieldName(RefRoleCode);
  return col.isEmpty() ? nullptr : Rec.FindField(col);
}

// Sets the thread's record-error switch for a scope, so that a failed write raises.
class TRaiseRecordErrors {
public:
  TRaiseRecordErrors() : FOld(RaiseRecordErrors) { RaiseRecordErrors = true; }
  // Puts back the former value rather than false, so scopes can nest, and does so when an
  // exception leaves the scope too.
  ~TRaiseRecordErrors() { RaiseRecordErrors = FOld; }

private:
  bool FOld;
};

class TProgress {
public:
  TProgress(bool Show, int Max) : FShow(Show) {
    if (FShow) {
      ShowProgressForm(Max);
      if (MessageForm) MessageForm->CanBreak = false;
    }
  }
  // Runs on an exception as well, so a failed replacement does not leave the progress form open.
  ~TProgress() {
    if (FShow) CloseProgressForm();
  }
  void Step(int Value) {
    if (FShow && MessageForm) MessageForm->SetProgress(Value);
  }

private:
  bool FShow;
};

}  // namespace

// ---- the catalogue on TCustomRef ----

bool TCustomRef::HasDependTable() const {
  // The answer is kept, so the database is asked once for each reference object. An ordinary error
  // counts as no table, while EAbort goes on to the caller.
  if (!FDependTableChecked) {
    FDependTableChecked = true;
    try {
      FDependTableExists = TableExists(QStringLiteral("AmbDepend"), GetDatabaseName());
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception&) {
      FDependTableExists = false;
    }
  }
  return FDependTableExists;
}

bool TCustomRef::HasDependencies() const {
  if (!FDependenciesChecked) {
    FDependenciesChecked = true;
    FHasDependencies = false;
    if (HasDependTable() && !GetTableName().isEmpty()) {
      auto q = RefQuery(*this);
      // Only the table name is matched here. A reference can therefore have dependencies while
      // ReadRefDependItems, when it also matches the key column, returns nothing.
      Open(*q, {QStringLiteral("SELECT 1"), QStringLiteral("FROM AmbDepend"), CatalogueWhere(*this, false),
                QStringLiteral("LIMIT 1")});
      FHasDependencies = !q->Eof();
    }
  }
  return FHasDependencies;
}

bool TCustomRef::CreateDependTable() {
  if (!HasDependencies()) return false;
  // The current record is needed only for the type of its key field, not for its value.
  const TFldRec* key = Record() ? KeyField(*this, *Record()) : nullptr;
  if (!key) return false;
  QString type;
  // The Id column must be comparable with the referring columns: a GUID key gives UUID, an integer
  // of any width gives BIGINT. Other key types are refused, and UnusedRefKeys then returns an
  // empty list.
  if (key->DataType() == ftGuid) type = QStringLiteral("UUID");
  else if (IsIntegerFieldType(key->DataType())) type = QStringLiteral("BIGINT");
  else return false;
  // Nn counts catalogue rows: an integer, so that any number of rows fits.
  const QString table =
      CreateTempTable(kDependTable.mid(1), {QStringLiteral("Nn INTEGER NULL,"), QStringLiteral("Id ") + type + QStringLiteral(" NULL")},
                      GetDatabaseName());
  if (table.isEmpty()) return false;
  auto q = RefQuery(*this);
  // Filling the table joins on Id again and again: once for each item after the first, and once
  // against the reference itself.
  Exec(*q, {QStringLiteral("CREATE INDEX ON ") + table + QStringLiteral("(Id)")});
  return true;
}

void TCustomRef::DropDependTable() {
  auto q = RefQuery(*this);
  DropTableQuiet(q.get(), kDependTable);
}

// Gathers the used keys under the item number Nn, then turns the table round to hold the unused
// ones. Say item 0 refers to 5 and 7, and item 1 to 7 and 9: the table holds 5 under 0, and 7 and
// 9 under 1. With reference keys 5, 7, 9 and 11, the last step adds 11 under 2 and deletes the
// rest. UsedOnly stops before that step.
void TCustomRef::FillDependTable(bool UsedOnly) {
  const QString tmp = TempTableName(kDependTable);
  const std::vector<TRefDependItem> items = ReadRefDependItems(*this);
  auto q = RefQuery(*this);
  int n = 0;
  for (const TRefDependItem& item : items) {
    try {
      QStringList sql{QStringLiteral("INSERT INTO ") + tmp + QStringLiteral("(Nn,Id)"),
                      QStringLiteral("SELECT DISTINCT ") + QString::number(n) + QLatin1Char(',') + QuoteName(item.DstCol),
                      QStringLiteral("FROM ") + QuoteName(item.DstTbl)};
      if (!item.DstWhere.trimmed().isEmpty()) sql << QStringLiteral("WHERE (") + item.DstWhere + QLatin1Char(')');
      Exec(*q, sql);
      // Drops keys that earlier items already brought in, so that each used key stays once, under
      // the latest item that has it. The first item has nothing to be compared with.
      if (n > 0)
        Exec(*q, {QStringLiteral("DELETE FROM ") + tmp + QStringLiteral(" Dst USING ") + tmp + QStringLiteral(" Src"),
                  QStringLiteral("WHERE Dst.Id=Src.Id"), QStringLiteral("AND Src.Nn=") + QString::number(n),
                  QStringLiteral("AND Dst.Nn<>") + QString::number(n)});
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception&) {
      // A catalogue row naming what this database lacks is passed over.
    }
    // Counts a failed item too, so no two items share a number and the final n is above every
    // number used.
    ++n;
  }
  if (UsedOnly) return;
  const QString m = QString::number(n);
  const QString key = QuoteName(FieldName(RefRoleCode));
  // The outer join finds no partner for a key that nothing refers to, and those keys go in under
  // the new number m. A null key finds no partner either, so it is added as well.
  Exec(*q, {QStringLiteral("INSERT INTO ") + tmp + QStringLiteral("(Nn,Id)"),
            QStringLiteral("SELECT DISTINCT ") + m + QStringLiteral(",Src.") + key,
            QStringLiteral("FROM ") + QuoteName(GetTableName()) + QStringLiteral(" Src"),
            QStringLiteral("LEFT OUTER JOIN ") + tmp + QStringLiteral(" Dst ON Dst.Id=Src.") + key,
            QStringLiteral("WHERE Dst.Id IS NULL")});
  // Must follow the insert, which needs the used keys to join against.
  Exec(*q, {QStringLiteral("DELETE FROM ") + tmp, QStringLiteral("WHERE Nn<>") + m});
}

// ---- catalogue rows and usage ----

std::vector<TRefDependItem> ReadRefDependItems(TCustomRef& Ref, bool MatchColumn) {
  std::vector<TRefDependItem> items;
  // Without a code column there is nothing that other tables could refer to, so the list is empty.
  if (!Ref.HasDependencies() || Ref.FieldName(RefRoleCode).isEmpty()) return items;
  auto q = RefQuery(Ref);
  // The fixed order gives the usage list a stable sequence.
  Open(*q, {QStringLiteral("SELECT DstTbl,DstCol,DstWhere"), QStringLiteral("FROM AmbDepend"), CatalogueWhere(Ref, MatchColumn),
            QStringLiteral("ORDER BY DstTbl,DstCol,DstWhere")});
  for (q->First(); !q->Eof(); q->Next())
    items.push_back({q->Fields(0)->AsString().trimmed(), q->Fields(1)->AsString().trimmed(), q->Fields(2)->AsString().trimmed()});
  return items;
}

QStringList RefUsageLines(TCustomRef& Ref, const TFldsRec& Rec, bool FirstOnly) {
  QStringList lines;
  const TFldRec* key = KeyField(Ref, Rec);
  // A null key would match every row holding none (the session rewrites "= NULL").
  if (!key || key->IsNull()) return lines;
  // The key goes into the SQL as a literal, made once and used for every item.
  const QString literal = SqlVarLiteral(key->Value());
  auto q = RefQuery(Ref);
  for (const TRefDependItem& item : ReadRefDependItems(Ref)) {
    try {
      const TDefRec* def = DefRecList().Find(item.DstTbl);
      QString tableCaption = item.DstTbl, columnCaption = item.DstCol;
      // The brackets keep an OR inside the catalogue's condition from escaping the key comparison.
      const QString extra = item.DstWhere.isEmpty() ? QString() : QStringLiteral(" AND (") + item.DstWhere + QLatin1Char(')');
      q->Close();
      // A table with a description is opened through it and shown under its captions; another one
      // is read with a plain SELECT and shown under its raw names. FirstOnly limits either to one
      // row for each item.
      if (def) {
        tableCaption = def->GetCaption();
        if (const TDefFld* f = def->FindField(item.DstCol)) columnCaption = f->GetCaption();
        def->OpenRows(*q, FirstOnly ? 1 : 0, QStringLiteral("Hdr.") + QuoteName(item.DstCol) + QLatin1Char('=') + literal + extra);
      } else {
        QStringList sql{QStringLiteral("SELECT *"), QStringLiteral("FROM ") + QuoteName(item.DstTbl),
                        QStringLiteral("WHERE ") + QuoteName(item.DstCol) + QLatin1Char('=') + literal + extra};
        if (FirstOnly) sql << QStringLiteral("LIMIT 1");
        Open(*q, sql);
      }
      QStringList rows;
      for (q->First(); !q->Eof(); q->Next()) {
        QStringList parts;
        for (int i = 0; i < q->FieldCount(); ++i) {
          const TField* f = q->Fields(i);
          if (!f->Visible()) continue;
          const QString text = f->DisplayText();
          if (text.isEmpty()) continue;
          const QString label = f->DisplayLabel().trimmed();
          // Fields become "label text" pairs, so a row reads like "Code 12, Name Bolt"; hidden and
          // empty fields are left out.
          parts << (label.isEmpty() ? text : label + QLatin1Char(' ') + text);
        }
        // A row with nothing to show still adds an empty line, so its table gets a header and the
        // record counts as used.
        rows << parts.join(QStringLiteral(", "));
      }
      q->Close();
      if (rows.isEmpty()) continue;
      QString header = QStringLiteral("***** ") + tableCaption + QLatin1Char('.') + columnCaption;
      // Adds the raw names when a caption differs from them, ignoring case, as in "*****
      // Orders.Client (Docs.ClientId)".
      if (tableCaption.compare(item.DstTbl, Qt::CaseInsensitive) != 0 ||
          columnCaption.compare(item.DstCol, Qt::CaseInsensitive) != 0)
        header += QStringLiteral(" (") + item.DstTbl + QLatin1Char('.') + item.DstCol + QLatin1Char(')');
      lines << header << rows;
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception&) {
      // A catalogue row this database cannot answer lists nothing.
    }
  }
  return lines;
}

// False means one thing only: the search ran and listed no usage. True covers a shown list, but
// also a null argument and a reference without dependencies, so a caller must not read it as proof
// of use.
bool ShowUsage(TCustomRef* Ref, TFldsRec* Rec, bool FirstOnly) {
  if (!Ref || !Rec) return true;
  if (!Ref->HasDependencies()) {
    ShowMessage(QStringLiteral("Нет зависимостей справочника!"));
    return true;
  }
  const QStringList lines = RefUsageLines(*Ref, *Rec, FirstOnly);
  if (lines.isEmpty()) return false;
  int index = -1;
  // The chosen index is dropped; the list is only there to be read.
  SelectFromStringList(QStringLiteral("Запись используется"), lines, false, index);
  return true;
}

void ShowRowUsage(TCustomRef& Ref, TFldsRec& Rec, bool FirstOnly) {
  if (!ShowUsage(&Ref, &Rec, FirstOnly)) ShowMessage(QStringLiteral("Использование записи не найдено"));
}

// ---- unused rows ----

std::vector<Variant> UnusedRefKeys(TCustomRef& Ref) {
  std::vector<Variant> keys;
  if (!Ref.CreateDependTable()) return keys;
  // Drops the temporary table on every way out, an exception from the filling included. It is
  // declared after the creation succeeded, so a refused creation drops nothing.
  struct TDrop {
    TCustomRef& Ref;
    ~TDrop() { Ref.DropDependTable(); }
  } drop{Ref};
  Ref.FillDependTable(false);
  auto q = RefQuery(Ref);
  Open(*q, {QStringLiteral("SELECT Id"), QStringLiteral("FROM ") + TempTableName(kDependTable)});
  // Keys are copied out before the table goes. Null ones, which the outer join lets through, are
  // skipped because they name no row.
  for (q->First(); !q->Eof(); q->Next())
    if (!q->Fields(0)->IsNull()) keys.push_back(q->Fields(0)->Value());
  q->Close();
  return keys;
}

void MarkUnusedRows(TCustomRef& Ref, TDataSet& List, const QString& KeyField, const std::function<void()>& SelectCurrent) {
  // The parameter KeyField hides the function of the same name here: it is the list's column to
  // search by.
  if (!List.Active() || !List.FindField(KeyField)) return;
  const std::vector<Variant> keys = UnusedRefKeys(Ref);
  if (keys.empty()) return;
  List.DisableControls();
  // Locate moves the list's cursor, so the place is remembered and restored on both ways out. An
  // unused key that the list does not show is simply not found and passed over.
  const TBookmark mark = List.GetBookmark();
  try {
    for (const Variant& key : keys)
      if (List.Locate(KeyField, key, {}) && SelectCurrent) SelectCurrent();
  } catch (...) {
    // Without this the list would stay on a foreign row with its controls disabled after an error
    // in SelectCurrent.
    List.GotoBookmark(mark);
    List.EnableControls();
    throw;
  }
  List.GotoBookmark(mark);
  List.EnableControls();
}

// ---- deletion for good ----

bool DestroyRefRecord(TCustomRef& Ref, TTableRec& Rec) {
  if (ShowUsage(&Ref, &Rec, true)) return false;
  TFldRec* del = Rec.FindField(Ref.FieldName(RefRoleDel));
  if (!del) return false;
  del->SetValue(Variant(2));
  // Runs after the mark is set and before the update, so whatever it changes in Rec is written
  // along with the mark.
  Ref.BeforeWrite(&Rec, 3);
  TRaiseRecordErrors raise;
  return Rec.Update();
}

TDestroyOutcome DestroyMarkedRows(TCustomRef& Ref, TTableRec& Rec, const TDestroyRowsSteps& Steps) {
  if (!AskYesNo(QStringLiteral("Отмеченные записи будут удалены навсегда!!! Удалять?"), QString(), false))
    return TDestroyOutcome::Cancelled;
  // With nothing selected the current record is the target. If it cannot be reloaded the outcome
  // is Finished, not a refusal.
  if (!Steps.SelectedCount || Steps.SelectedCount() == 0) {
    if (Steps.ReloadCurrentRecord && !Steps.ReloadCurrentRecord()) return TDestroyOutcome::Finished;
    return DestroyRefRecord(Ref, Rec) ? TDestroyOutcome::Finished : TDestroyOutcome::CurrentRefused;
  }
  // Ends when the selection is empty or a row is refused, so every pass relies on UnselectCurrent
  // to shrink the count. If the second of three rows is refused, the first is already marked, the
  // other two stay selected and the outcome is Stopped.
  while (Steps.SelectedCount() > 0) {
    if (Steps.MakeFirstSelectedCurrent) Steps.MakeFirstSelectedCurrent();
    const bool readable = !Steps.ReloadCurrentRecord || Steps.ReloadCurrentRecord();
    if (readable && !DestroyRefRecord(Ref, Rec)) return TDestroyOutcome::Stopped;
    // An unreadable row is passed over: it leaves the selection as a deleted one does.
    if (Steps.UnselectCurrent) Steps.UnselectCurrent();
    if (Steps.ProcessMessages) Steps.ProcessMessages();
  }
  return TDestroyOutcome::Finished;
}

// ---- replacement ----

std::vector<TRefDependItem> UsableRefDependItems(const std::vector<TRefDependItem>& Items, const QString& DatabaseName) {
  std::vector<TRefDependItem> usable;
  for (const TRefDependItem& item : Items) {
    bool exists = false;
    try {
      // Asked before any update runs, because a failing statement inside the replacement's
      // transaction would break off the whole of it. A check that raises an ordinary error counts
      // as a missing column.
      exists = !item.DstTbl.isEmpty() && !item.DstCol.isEmpty() && ColumnExists(DatabaseName, item.DstTbl, item.DstCol);
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception&) {
    }
    if (exists) usable.push_back(item);
  }
  return usable;
}

// Starts no transaction itself: run outside one, an error halfway would leave some tables on the
// new key and others on the old. Step, if given, is called after each table's update.
void RepointRefKey(TAmbQuery& Q, const std::vector<TRefDependItem>& Items, const Variant& OldKey, const Variant& NewKey,
                   const std::function<void()>& Step) {
  const QString oldLiteral = SqlVarLiteral(OldKey);
  const QString newLiteral = SqlVarLiteral(NewKey);
  for (const TRefDependItem& item : Items) {
    const QString col = QuoteName(item.DstCol);
    QStringList sql{QStringLiteral("UPDATE ") + QuoteName(item.DstTbl) + QStringLiteral(" SET"),
                    col + QStringLiteral(" = ") + newLiteral, QStringLiteral("WHERE ") + col + QLatin1Char('=') + oldLiteral};
    // The catalogue's condition in brackets: an OR in it must not reach other rows.
    if (!item.DstWhere.trimmed().isEmpty()) sql << QStringLiteral("AND (") + item.DstWhere + QLatin1Char(')');
    Exec(Q, sql);
    if (Step) Step();
  }
}

bool ReplaceRefKey(TCustomRef& Ref, TTableRec& Rec, const Variant& OldKey, const Variant& NewKey, bool ShowProgress) {
  // An empty old key would reach every row without a key, an empty new one would clear keys.
  if (RefKeyIsEmpty(OldKey) || RefKeyIsEmpty(NewKey)) return false;
  const QString oldLiteral = SqlVarLiteral(OldKey);
  const QString newLiteral = SqlVarLiteral(NewKey);
  // The keys are compared in the form in which they go into the SQL.
  if (oldLiteral == newLiteral) {
    ShowMessage(QStringLiteral("Запись на саму себя не меняем"));
    return false;
  }
  // Everything runs on the record's connection, so that the BEGIN covers the record's own
  // write too; a catalogue row whose table or column this database lacks is left out.
  const QString dbName = Rec.DatabaseName().isEmpty() ? Ref.GetDatabaseName() : Rec.DatabaseName();
  const std::vector<TRefDependItem> items = UsableRefDependItems(ReadRefDependItems(Ref), dbName);
  TProgress progress(ShowProgress, static_cast<int>(items.size()) + 2);
  TAmbQuery q;
  q.SetDatabaseName(dbName);
  // The referring rows move first, then the old record is marked. An error in either part leaves
  // through RunInTransaction, so that both stand or fall together.
  RunInTransaction(&q, [&] {
    int step = 0;
    RepointRefKey(q, items, OldKey, NewKey, [&] { progress.Step(++step); });
    {
      TRaiseRecordErrors raise;
      // Reads the old record anew, so the mark lands on the row of OldKey whatever Rec held
      // before.
      if (!Rec.ReadByKey(OldKey)) throw EAmbError(QStringLiteral("Запись не найдена!"));
      // A reference without a deletion column still has its keys moved; its old record just stays
      // unmarked.
      if (TFldRec* del = Rec.FindField(Ref.FieldName(RefRoleDel))) {
        del->SetValue(Variant(2));
        if (!Rec.Update()) throw EAmbError(QStringLiteral("Запись не найдена!"));
      }
    }
    progress.Step(++step);
  });
  return true;
}

bool RunReplaceInAllTables(TCustomRef& Ref, TTableRec& Rec, const std::function<bool()>& ReloadCurrentRecord,
                           QWidget* Parent) {
  // These outlive the inner block, so the dialog is gone before the replacement and its progress
  // form begin.
  Variant oldKey, newKey;
  QString oldText;
  {
    std::unique_ptr<TFormReplaceSpr> form(new TFormReplaceSpr(Parent));
    // The record is reloaded before its key is read, so the dialog is set up with the key now
    // stored; a failed reload ends the call.
    if (ReloadCurrentRecord && !ReloadCurrentRecord()) return false;
    const TFldRec* key = KeyField(Ref, Rec);
    if (!key) return false;
    oldKey = key->Value();
    form->Setup(Ref, oldKey);
    if (form->ShowModal() != mrOk) return false;
    newKey = form->NewKey();
    oldText = form->OldCodeText();
    // ReplaceRefKey makes this check too, but here it spares the user a confirmation that could
    // lead nowhere.
    if (SqlVarLiteral(oldKey) == SqlVarLiteral(newKey)) {
      ShowMessage(QStringLiteral("Запись на саму себя не меняем"));
      return false;
    }
    if (!AskYesNo(QStringLiteral("Запись для ") + oldText +
                      QStringLiteral(" удалится навсегда, вы уверены, что хотите заменить ее?"),
                  QString(), false))
      return false;
  }
  // Empty keys are not tested above; ReplaceRefKey refuses them and answers false.
  return ReplaceRefKey(Ref, Rec, oldKey, newKey, true);
}
