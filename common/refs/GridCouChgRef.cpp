/*
 * Shows rows sent by other centres beside their local matches and lets the user link or copy them.
 * The query reads the staging table as Old and joins the reference's own table as New through
 * NewCouId, which holds the match. ExecuteAction sends a change to ChangeLink and an add to
 * CopyRow or CopyMarked; both ways end in SetLink, which writes NewCouId, and the list is then
 * reopened. RunCouChgRef opens the window with a given centre in force and restores the former one
 * afterwards.
 */
#include "GridCouChgRef.h"

#include "AmbDBGrid.h"
#include "AmbQuery.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "RefClass.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

TGridCouChgRef::TGridCouChgRef(QWidget* Parent) : TGridSpr(Parent) { KeepSort = true; }

QString TGridCouChgRef::StageTable() const {
  // For a reference stored in table Firm this gives CouFirm; without a reference it gives an empty
  // name.
  return RefOrNull() ? QStringLiteral("Cou") + RefOrNull()->GetTableName() : QString();
}

void TGridCouChgRef::SetRef(TCustomRef* Ref) {
  TGridSpr::SetRef(Ref);
  if (!Ref) return;
  setWindowTitle(Ref->GetCaption() + QStringLiteral(" (Сведение)"));
  // The rows listed are the sent ones: the reference's own record actions would read and write
  // the local row that happens to bear a sent key. Matching and adding are given by the caller.
  SetActions(Actions & ~RecordActionSet());
}

QString TGridCouChgRef::GetSelectFields() {
  TCustomRef* ref = Ref();
  const QString key = ref->FieldName(RefRoleCode), name = ref->FieldName(RefRoleName),
                shifr = ref->FieldName(RefRoleShifr);
  QString list = QStringLiteral("Old.Cou,Old.") + key + QStringLiteral(" OldKey,Old.NewCouId,");
  // The code column is left out when the reference has none or when it is the key column itself.
  // GetColumns repeats this test, so a change here is needed there too.
  if (!shifr.isEmpty() && shifr.compare(key, Qt::CaseInsensitive) != 0) list += QStringLiteral("Old.") + shifr + QStringLiteral(" OldShifr,");
  // COALESCE makes NULL and an empty name equal. A row not yet matched has no New name, so any
  // sent name that is not empty is flagged with '*'.
  list += QStringLiteral("Old.") + name + QStringLiteral(" OldName,New.") + name + QStringLiteral(" NewName,") +
          QStringLiteral("CASE WHEN COALESCE(Old.") + name + QStringLiteral(",'')<>COALESCE(New.") + name +
          QStringLiteral(",'') THEN '*' ELSE ' ' END NotEqual");
  if (ref->Record() && ref->Record()->FindField(QStringLiteral("Reg"))) list += QStringLiteral(",New.Reg");
  return list;
}

QString TGridCouChgRef::GetFromClause() { return StageTable() + QStringLiteral(" Old"); }

void TGridCouChgRef::AddJoins(QStringList& Sql) {
  // A left join keeps the rows that have no match yet; their New columns come back as NULL.
  TCustomRef* ref = Ref();
  Sql << QStringLiteral("LEFT JOIN ") + ref->GetTableName() + QStringLiteral(" New ON Old.NewCouId=New.") +
             ref->FieldName(RefRoleCode);
}

void TGridCouChgRef::GetWhere(QString& Text) {
  TCustomRef* ref = Ref();
  // The text is assigned, not appended to, and the base method is not called, so conditions passed
  // in are dropped. The centre is the one RunCouChgRef put in force.
  Text = QStringLiteral("Old.Cou=") + SqlIntLiteral(OwnCouNo());
  const QString table = ref->GetTableName();
  const QString type = ref->FieldName(RefRoleType);
  // In these two tables the type column holds the reference's name, so without this condition rows
  // of other references would be listed as well.
  if (!type.isEmpty() && (table.compare(QLatin1String("Reference"), Qt::CaseInsensitive) == 0 ||
                          table.compare(QLatin1String("RefWithC"), Qt::CaseInsensitive) == 0))
    AppendAndCond(Text, QStringLiteral("Old.") + type + QLatin1Char('=') + SqlStrLiteral(ref->GetName()));
}

void TGridCouChgRef::GetColumns(QStringList& List) {
  TCustomRef* ref = Ref();
  List.clear();
  List << QStringLiteral("ЦОУ;Old.Cou;10") << QStringLiteral("Код;OldKey;10");
  const QString shifr = ref->FieldName(RefRoleShifr);
  if (!shifr.isEmpty() && shifr.compare(ref->FieldName(RefRoleCode), Qt::CaseInsensitive) != 0)
    List << ref->GetFieldCaption(RefRoleShifr) + QStringLiteral(";OldShifr;12");
  List << QStringLiteral("Наименование;OldName;40") << QStringLiteral("Своё наименование;NewName;40")
       << QStringLiteral("Разные;NotEqual;7");
  if (ref->Record() && ref->Record()->FindField(QStringLiteral("Reg"))) List << QStringLiteral("Нов.ЦОУ;New.Reg;10");
}

void TGridCouChgRef::SetupKeyField() {
  SetVariantKey(false);
  // This is the alias given in GetSelectFields, and SetDefaultOrder sorts by it too; renaming it
  // means changing all these places.
  KeyFields = QStringLiteral("OldKey");
}

void TGridCouChgRef::SetDefaultOrder(QStringList& List) { List = QStringList{QStringLiteral("OldKey")}; }

bool TGridCouChgRef::SetLink(int OldKey, int Cou, const Variant& NewKey) {
  TAmbQuery q;
  q.SetDatabaseName(Ref()->GetDatabaseName());
  q.SQL().Assign({QStringLiteral("UPDATE ") + StageTable() + QStringLiteral(" Dst SET"),
                  QStringLiteral("NewCouId=") + SqlVarLiteralOrNull(NewKey),
                  QStringLiteral("WHERE Dst.") + Ref()->FieldName(RefRoleCode) + QLatin1Char('=') + SqlIntLiteral(OldKey),
                  QStringLiteral("AND Dst.Cou=") + SqlIntLiteral(Cou)});
  RunQuery(&q, false);
  return true;
}

bool TGridCouChgRef::ChangeLink() {
  TDataSet* ds = GetDataSet();
  if (!ds || ds->Eof()) return false;
  // The selection window starts from the current match, if there is one.
  Variant key = ds->FieldByName(QStringLiteral("NewCouId"))->Value();
  QString text;
  const bool chosen = Ref()->SelectValue(key, text, false, true);
  // The selection window took the focus with it: the list gets it back, so its keys work again.
  activateWindow();
  if (TAmbDBGrid* grid = DataGrid()) grid->setFocus();
  // Cancelling or choosing an empty key leaves the existing match as it was.
  if (!chosen || RefKeyIsEmpty(key)) return false;
  return SetLink(ds->FieldByName(QStringLiteral("OldKey"))->AsInteger(), ds->FieldByName(QStringLiteral("Cou"))->AsInteger(),
                 key);
}

bool TGridCouChgRef::CopyRow(int OldKey, int Cou, bool WithWindow) {
  TCustomRef* ref = Ref();
  const QString key = ref->FieldName(RefRoleCode);
  TAmbQuery q;
  q.SetDatabaseName(ref->GetDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("*"), QStringLiteral("FROM ") + StageTable(),
                  QStringLiteral("WHERE ") + key + QLatin1Char('=') + SqlIntLiteral(OldKey),
                  QStringLiteral("AND Cou=") + SqlIntLiteral(Cou)});
  RunQuery(&q, true);
  if (q.Eof()) return false;
  std::unique_ptr<TTableRec> rec = ref->CreateRecord();
  rec->ClearValues();
  // Values are copied by field name. A local field that the staging table lacks stays cleared, and
  // staged columns unknown to the local record, if any, are ignored.
  for (TFldRec* f : rec->Fields())
    if (TField* src = q.FindField(f->FieldName())) f->SetValue(src->Value());
  q.Close();
  for (const char* cleared : {"keysbd", "SbdCode", "subdiv"})
    if (TFldRec* f = rec->FindField(QLatin1String(cleared))) f->Clear();
  // The sent key must not be carried into the local table, where the same number may belong to
  // another row.
  if (TFldRec* k = rec->FindField(key)) k->Clear();
  // Overrides whatever Reg was copied, so the new row records the centre it was sent by.
  if (TFldRec* reg = rec->FindField(QStringLiteral("Reg"))) reg->SetAsInteger(Cou);
  if (TFldRec* path = rec->FindField(QStringLiteral("Path"))) path->SetAsString(QStringLiteral("\\"));
  if (TFldRec* del = rec->FindField(ref->FieldName(RefRoleDel))) del->SetAsInteger(0);
  const bool stored = WithWindow ? EditRefRecord(ref, actAdd, rec.get()) : rec->Insert();
  if (!stored) return false;
  // Read only after the row is stored, since the key was cleared above; this value becomes the
  // match in the staging table.
  const Variant newKey = rec->FieldByName(key)->Value();
  if (RefKeyIsEmpty(newKey)) return false;
  return SetLink(OldKey, Cou, newKey);
}

bool TGridCouChgRef::CopyMarked() {
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!ds || !grid) return false;
  struct TRow {
    int OldKey, Cou;
  };
  // The rows are gathered first and copied after the walk is over, so the position is restored
  // before anything is inserted. Rows that already have a match are skipped, which keeps them from
  // being added a second time.
  std::vector<TRow> rows;
  const TBookmark at = ds->GetBookmark();
  for (ds->First(); !ds->Eof(); ds->Next())
    if (grid->SelectedRows().Contains(ds->GetBookmark()) && RefKeyIsEmpty(ds->FieldByName(QStringLiteral("NewCouId"))->Value()))
      rows.push_back({ds->FieldByName(QStringLiteral("OldKey"))->AsInteger(), ds->FieldByName(QStringLiteral("Cou"))->AsInteger()});
  ds->GotoBookmark(at);
  // Copying ends at the first failure and leaves later rows untried. If no marked row needed
  // copying, the result is true.
  for (const TRow& r : rows)
    if (!CopyRow(r.OldKey, r.Cou, false)) return false;
  return true;
}

bool TGridCouChgRef::ExecuteAction(int Action) {
  bool done = false;
  if (Action == actChange) {
    done = ChangeLink();
  } else if (Action == actAdd) {
    TDataSet* ds = GetDataSet();
    // Marked rows take precedence over the current one and are added without a window: with three
    // marked and one of them already matched, two are copied. With nothing marked, the current row
    // goes through the add window.
    if (MarkedCount() > 0)
      done = CopyMarked();
    else if (ds && !ds->Eof())
      done = CopyRow(ds->FieldByName(QStringLiteral("OldKey"))->AsInteger(), ds->FieldByName(QStringLiteral("Cou"))->AsInteger(),
                     true);
  } else {
    return TGridSpr::ExecuteAction(Action);
  }
  // The list is reopened even when the action failed or was cancelled, because a batch may have
  // stored some rows before it stopped.
  Reopen();
  return done;
}

void RunCouChgRef(TCustomRef* Ref, int Cou, std::initializer_list<int> Actions) {
  TCouSection* section = CouSection();
  const int saved = section ? section->CouNo : 0;
  if (section) section->CouNo = Cou;
  try {
    TGridCouChgRef window;
    window.SetRef(Ref);
    // Has to follow SetRef, which takes the record actions away; this is how a caller gives change
    // and add back. An empty list keeps the reduced set.
    if (Actions.size() > 0) window.SetActions(MakeActionSet(Actions));
    window.ShowModal();
  } catch (...) {
    // The centre is shared by code outside this window, so it is restored on an exception too.
    if (section) section->CouNo = saved;
    throw;
  }
  if (section) section->CouNo = saved;
}
