/*
 * Merges duplicate rows of a reference into one receiver row. SetRef prepares a temporary table of
 * candidate keys, reads the dependent columns and creates two lists: the source rows and, joined
 * to that table, the candidates. A search fills the table from the current source row, the user
 * picks a receiver and marks the rows to merge, and the merge dialog copies chosen field values
 * into the receiver. Then each marked row has its references moved to the receiver, is removed and
 * is logged, in a transaction of its own. The receiver's key lives in FSelRec with its GuidID
 * beside it, and ClearOnReopen decides whether they outlast the next reopening of the candidate
 * list.
 */
#include "CorrectRef.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFldRefLookup.h"
#include "AmbIniFile.h"
#include "ShellSettings.h"
#include "AmbQuery.h"
#include "AmbVersion.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "GridMessage.h"
#include "GridSpr.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RefClass.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kSrcWidth = QStringLiteral("SrcWidth");
constexpr int kDefaultSrcWidth = 300;

// Each helper makes its own query on the reference's database. A temporary table is visible only
// to the session that created it, so all the queries on the candidate table must share that
// session.
std::unique_ptr<TAmbQuery> RefQuery(const TCustomRef& Ref) {
  auto q = std::make_unique<TAmbQuery>();
  q->SetDatabaseName(Ref.GetDatabaseName());
  return q;
}

QString CodeColumn(const TCustomRef& Ref) { return Ref.FieldName(RefRoleCode); }

// The reference's own database is asked first, then the current one; with neither, the user code
// is 0.
int UserCodeOf(const TCustomRef& Ref) {
  auto* db = dynamic_cast<TAmbDatabase*>(Ref.GetDatabase());
  if (!db) db = CurrentDatabase();
  return db ? db->GetUserCode() : 0;
}

// Puts a list window into a panel, filling it.
void PlaceIn(QWidget* Window, QWidget* Panel) {
  // The Qt::Widget flag makes the former window an ordinary child of the panel. The right panel
  // already has a layout, with the receiver's line on top, so the list goes below that line; the
  // left panel gets a new layout.
  Window->setParent(Panel, Qt::Widget);
  QLayout* layout = Panel->layout();
  if (!layout) {
    layout = new QVBoxLayout(Panel);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  layout->addWidget(Window);
}

QAction* AddToolButton(TGridCustomDataSet* Window, const char* Name, const QString& Caption, const QString& Hint,
                       int Image) {
  QAction* a = Window->ButtonBar->addAction(Caption);
  a->setObjectName(QLatin1String(Name));
  a->setToolTip(Hint);
  SetControlTag(a, 2000);
  DMBmp->AssignItemImage(a, Image, true);
  return a;
}

}  // namespace

// ---- statements ----

QString CandidateTableName(const TCustomRef& Ref) { return TempTableName(QStringLiteral("#TmpID") + Ref.GetTableName()); }

// The session may still hold the table from an earlier window, so it is dropped first. The pg_temp
// prefix limits the drop to temporary tables: a permanent one of the same name stays.
void CreateCandidateTable(TCustomRef& Ref) {
  const QString table = CandidateTableName(Ref);
  auto q = RefQuery(Ref);
  RunQueryLines(q.get(), false, {QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + table});
  RunQueryLines(q.get(), false, {QStringLiteral("CREATE TEMP TABLE ") + table + QStringLiteral(" (ID INTEGER NULL)")});
  // Unnamed: index names are shared by every session's temporary schema.
  RunQueryLines(q.get(), false, {QStringLiteral("CREATE INDEX ON ") + table + QStringLiteral(" (ID)")});
}

void DropCandidateTable(TCustomRef& Ref) {
  auto q = RefQuery(Ref);
  DropTableQuiet(q.get(), CandidateTableName(Ref));
}

// Replaces all the candidates. Where must bring its own WHERE keyword; when blank, every row of
// the reference becomes a candidate. In PostgreSQL TRUNCATE is transactional, so if the insert
// fails and the transaction is rolled back, the former candidates are still there.
void FillCandidates(TCustomRef& Ref, const QString& Where) {
  const QString table = CandidateTableName(Ref);
  auto q = RefQuery(Ref);
  RunInTransaction(q.get(), [&] {
    RunQueryLines(q.get(), false, {QStringLiteral("TRUNCATE TABLE ") + table});
    QStringList sql{QStringLiteral("INSERT INTO ") + table + QStringLiteral("(ID)"), QStringLiteral("SELECT"),
                    QStringLiteral("  ") + CodeColumn(Ref), QStringLiteral("FROM ") + Ref.GetTableName()};
    if (!Where.trimmed().isEmpty()) sql << Where;
    RunQueryLines(q.get(), false, sql);
  });
}

// Keys 5, empty and 7 give "VALUES (5),(7)". Empty keys must stay out: a NULL in the table would
// make the "NOT IN" condition of the selection window match no row at all.
void AddCandidates(TCustomRef& Ref, const std::vector<Variant>& Keys) {
  QStringList rows;
  for (const Variant& k : Keys)
    if (!RefKeyIsEmpty(k)) rows << QLatin1Char('(') + SqlVarLiteral(k) + QLatin1Char(')');
  if (rows.isEmpty()) return;
  auto q = RefQuery(Ref);
  RunQueryLines(q.get(), false, {QStringLiteral("INSERT INTO ") + CandidateTableName(Ref) + QStringLiteral("(ID)"),
                                 QStringLiteral("VALUES ") + rows.join(QLatin1Char(','))});
}

void RemoveCandidate(TCustomRef& Ref, const Variant& Key) {
  if (RefKeyIsEmpty(Key)) return;
  auto q = RefQuery(Ref);
  RunQueryLines(q.get(), false, {QStringLiteral("DELETE FROM ") + CandidateTableName(Ref), QStringLiteral("WHERE ID = ") + SqlVarLiteral(Key)});
}

// Dependencies that cannot be used in this database are filtered out before the copy; only the
// table, the column and the extra condition are taken over.
std::vector<TDependItem> ReadMergeDependencies(TCustomRef& Ref) {
  std::vector<TDependItem> result;
  for (const TRefDependItem& item : UsableRefDependItems(ReadRefDependItems(Ref, false), Ref.GetDatabaseName())) {
    TDependItem d;
    d.DstTbl = item.DstTbl;
    d.DstCol = item.DstCol;
    d.DstWhere = item.DstWhere;
    result.push_back(d);
  }
  return result;
}

// Builds the log row that links the removed row to its receiver. Empty keys and GuidIDs are
// written as NULL, and the cast to uuid gives both the text literal and the NULL the column's
// type.
QString TablesLinkInsertSql(const TCustomRef& Ref, const QString& SrcTable, const Variant& SrcKey, const Variant& SrcGuid,
                            const QString& DstTable, const Variant& DstKey, const Variant& DstGuid) {
  const int user = UserCodeOf(Ref);
  return QStringLiteral("INSERT INTO AmbTablesLink (Arm, SrcTBL, SrcCode, SrcID, DstTBL, DstCode, DstID, UserID, RegDate) "
                        "SELECT ") +
         SqlStrLiteral(GetProductName()) + QLatin1Char(',') + SqlStrLiteral(SrcTable) + QLatin1Char(',') +
         SqlVarLiteralOrNull(SrcKey) + QLatin1Char(',') + SqlVarLiteralOrNull(SrcGuid) + QStringLiteral("::uuid,") +
         SqlStrLiteral(DstTable) + QLatin1Char(',') + SqlVarLiteralOrNull(DstKey) + QLatin1Char(',') +
         SqlVarLiteralOrNull(DstGuid) + QStringLiteral("::uuid,") + SqlIntLiteral(user) + QStringLiteral(",LOCALTIMESTAMP");
}

// With a deletion mark the row stays in the table and gets the mark 2; without one it is deleted
// for good.
QString RefRowRemovalSql(TCustomRef& Ref, const Variant& Key) {
  const QString where = QStringLiteral(" WHERE ") + CodeColumn(Ref) + QStringLiteral(" = ") + SqlVarLiteral(Key);
  if (Ref.HasDelField())
    return QStringLiteral("UPDATE ") + Ref.GetTableName() + QStringLiteral(" SET ") + Ref.FieldName(RefRoleDel) +
           QStringLiteral("=2") + where;
  return QStringLiteral("DELETE FROM ") + Ref.GetTableName() + where;
}

// Key must differ from ReceiverKey, or the receiver itself would be removed; BtnDoClick sees to
// that by unmarking it.
void MergeRefRow(TCustomRef& Ref, const std::vector<TDependItem>& Depends, const Variant& Key, const Variant& Guid,
                 const Variant& ReceiverKey, const Variant& ReceiverGuid) {
  if (RefKeyIsEmpty(Key) || RefKeyIsEmpty(ReceiverKey)) return;
  std::vector<TRefDependItem> items(Depends.begin(), Depends.end());
  auto q = RefQuery(Ref);
  RunInTransaction(q.get(), [&] {
    // The dependent rows move to the receiver first. Removing the row earlier would leave them
    // pointing at a missing key or make a foreign key refuse the delete. One transaction holds all
    // three steps, so a row is not removed without its log entry.
    RepointRefKey(*q, items, Key, ReceiverKey);
    RunQueryLines(q.get(), false, {RefRowRemovalSql(Ref, Key)});
    RunQueryLines(q.get(), false, {TablesLinkInsertSql(Ref, Ref.GetTableName(), Key, Guid, Ref.GetTableName(), ReceiverKey, ReceiverGuid)});
  });
}

// Each pair is a column and the key of the row that supplies its value. For Phone from row 12 into
// receiver 7 the table is joined to itself: Dst.Phone = Src.Phone, where Dst is 7 and Src is 12.
// This must run before the merge, while the source rows still exist.
void CopyMergeFields(TCustomRef& Ref, const Variant& ReceiverKey, const std::vector<std::pair<QString, Variant>>& Sources) {
  if (Sources.empty() || RefKeyIsEmpty(ReceiverKey)) return;
  const QString table = Ref.GetTableName();
  const QString code = CodeColumn(Ref);
  auto q = RefQuery(Ref);
  RunInTransaction(q.get(), [&] {
    for (const auto& [column, source] : Sources) {
      if (RefKeyIsEmpty(source)) continue;
      // The column names come from the dialog's own list, checked against the record.
      if (!Ref.Record() || !Ref.Record()->FindField(column)) continue;
      RunQueryLines(q.get(), false, {QStringLiteral("UPDATE ") + table + QStringLiteral(" Dst SET"),
                                     QStringLiteral("  ") + column + QStringLiteral(" = Src.") + column,
                                     QStringLiteral("FROM ") + table + QStringLiteral(" Src"),
                                     QStringLiteral("WHERE Dst.") + code + QLatin1Char('=') + SqlVarLiteral(ReceiverKey) + QStringLiteral(" AND"),
                                     QStringLiteral("      Src.") + code + QLatin1Char('=') + SqlVarLiteral(source)});
    }
  });
}

// Null stands for four cases: an empty key, a record without GuidID, no such row and an empty
// value. The callers need not tell them apart.
Variant RefRowGuid(TCustomRef& Ref, const Variant& Key) {
  if (RefKeyIsEmpty(Key) || !Ref.Record() || !Ref.Record()->FindField(QStringLiteral("GuidID"))) return Variant::Null();
  auto q = RefQuery(Ref);
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT GuidID FROM ") + Ref.GetTableName(),
                                QStringLiteral("WHERE ") + CodeColumn(Ref) + QStringLiteral(" = ") + SqlVarLiteral(Key)});
  if (q->Eof() || q->Fields(0)->IsNull()) return Variant::Null();
  return q->Fields(0)->Value();
}

// Marked rows win over the current one; the current row is returned only if nothing is marked and
// CurrentWhenNone is set. A closed or empty list, or one without the key field, gives no keys.
std::vector<Variant> ListWindowKeys(TGridCustomDataSet* List, const QString& KeyField, bool CurrentWhenNone) {
  std::vector<Variant> keys;
  TDataSet* ds = List ? List->GetDataSet() : nullptr;
  if (!ds || !ds->Active() || ds->IsEmpty()) return keys;
  TField* key = ds->FindField(KeyField);
  if (!key) return keys;
  TAmbDBGrid* grid = List->DataGrid();
  const int marked = grid ? grid->SelectedRows().Count() : 0;
  if (marked > 0) {
    // The key field reads the current record, so the cursor has to visit each marked row; the
    // bookmark then puts it back where the user left it.
    const TBookmark at = ds->GetBookmark();
    for (int i = 0; i < marked; ++i) {
      ds->GotoBookmark(grid->SelectedRows().Items(i));
      keys.push_back(key->Value());
    }
    ds->GotoBookmark(at);
  } else if (CurrentWhenNone) {
    keys.push_back(key->Value());
  }
  return keys;
}

// Keys 5, empty and 7 give "5,7". If all of them are empty the text is empty too, which an IN list
// cannot take.
QString KeyListText(const std::vector<Variant>& Keys) {
  QStringList parts;
  for (const Variant& k : Keys)
    if (!RefKeyIsEmpty(k)) parts << SqlVarLiteral(k);
  return parts.join(QLatin1Char(','));
}

// "3, x,,7" gives "3,7". The numbers are written anew from their parsed values, so only digits,
// signs and commas reach the IN condition.
QString IntegerKeyList(const QString& Keys) {
  QStringList parts;
  for (const QString& item : Keys.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const qint64 n = item.trimmed().toLongLong(&ok);
    if (ok) parts << QString::number(n);
  }
  return parts.join(QLatin1Char(','));
}

// The test looks at the reference's record, not at the database, so it costs no query and can be
// repeated for each column.
bool RefHasColumn(const TCustomRef* Ref, const char* Column) {
  return Ref && Ref->Record() && Ref->Record()->FindField(QLatin1String(Column));
}

// A missing field reads as 0, the same as an unticked criterion; for NameOpt, 0 is the first match
// option.
int CriterionValue(const TFldsRec* Criteria, const char* Column) {
  const TFldRec* f = Criteria ? Criteria->FindField(QLatin1String(Column)) : nullptr;
  return f ? f->GetAsInteger() : 0;
}

QString RowColumnText(const TFldsRec& Row, const char* Column) {
  const TFldRec* f = Row.FindField(QLatin1String(Column));
  return f ? f->GetAsString() : QString();
}

// A failure of the check itself, for example with no connection, also counts as "not there".
bool CorrectionTablesExist() {
  try {
    return TableExists(QStringLiteral("AmbDepend")) && TableExists(QStringLiteral("AmbTablesLink"));
  } catch (const std::exception&) {
    return false;
  }
}

// ---- the correction window ----

TFormCorrectRef::TFormCorrectRef(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormCorrectRef"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Сведение справочника");
  setWindowTitle(DesignCaption);
  // A record with the one field SelCode holds the receiver. The lookup edits it through the same
  // field name, so both must agree.
  FSelRec.SetRecName(QStringLiteral("SelCode"));
  FSelRec.DeclareFields({"SelCode INT"});
  Criteria.SetRecName(QStringLiteral("Criteria"));

  pSplit = new QSplitter(Qt::Horizontal, this);
  pSplit->setObjectName(QStringLiteral("pSplit"));
  pSrc = new QWidget(pSplit);
  pSrc->setObjectName(QStringLiteral("pSrc"));
  pDst = new QWidget(pSplit);
  pDst->setObjectName(QStringLiteral("pDst"));
  auto* dst = new QVBoxLayout(pDst);
  dst->setContentsMargins(0, 0, 0, 0);
  pSel = new QWidget(pDst);
  pSel->setObjectName(QStringLiteral("pSel"));
  auto* sel = new QHBoxLayout(pSel);
  sel->setContentsMargins(4, 2, 4, 2);
  LSelCode = new QLabel(QStringLiteral("Приемник"), pSel);
  eSelCode = new TAmbFldRefLookup(pSel);
  eSelCode->setObjectName(QStringLiteral("eSelCode"));
  eSelCode->SetFieldName(QStringLiteral("SelCode"));
  // A receiver typed or chosen in the lookup does not pass through SetReceiver, so its GuidID is
  // refreshed here.
  eSelCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { eSelCodeUpdateRecord(); };
  BtnDo = new QToolButton(pSel);
  BtnDo->setObjectName(QStringLiteral("BtnDo"));
  BtnDo->setText(QStringLiteral("Объединить"));
  BtnDo->setToolTip(QStringLiteral("Объединить записи"));
  connect(BtnDo, &QToolButton::clicked, this, [this] {
    // BtnDoClick throws again after a failed merge; this is where its message is shown, while
    // EAbort passes silently.
    try {
      BtnDoClick();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
      ShowMessage(QString::fromUtf8(e.what()));
    }
  });
  sel->addWidget(LSelCode);
  sel->addWidget(eSelCode, 1);
  sel->addWidget(BtnDo);
  dst->addWidget(pSel);
  pSplit->addWidget(pSrc);
  pSplit->addWidget(pDst);
  AddControl(pSplit, 1);
  BtnOk->setVisible(false);
  resize(1000, 560);
}

TFormCorrectRef::~TFormCorrectRef() {
  // The lists and the lookup go before the records they are bound to.
  delete pSplit;
  pSplit = nullptr;
  // An exception must not leave a destructor, so a failed drop is ignored; PostgreSQL removes the
  // table anyway when the session ends.
  if (Ref) {
    try {
      DropCandidateTable(*Ref);
    } catch (...) {
    }
  }
}

// To be called before the window is shown. The order matters: HasGuid and the candidate table are
// ready before the lists that use them are created, and the record is bound last, when the lookup
// already knows its reference.
void TFormCorrectRef::SetRef(TCustomRef* ARef) {
  Ref = ARef;
  HasGuid = Ref->Record() && Ref->Record()->FindField(QStringLiteral("GuidID"));
  eSelCode->SetupForRef(Ref, 120, LSelCode, true, 4);
  CodeField = CodeColumn(*Ref);
  CandidateTable = CandidateTableName(*Ref);
  // The candidate table must exist before the embedded lists first open.
  CreateCandidateTable(*Ref);
  Depends = ReadMergeDependencies(*Ref);
  CreateSourceList();
  CreateCandidateList();
  DeclareCriteria();
  SetModeAndRecord(actChange, &FSelRec);
}

// A null class means a window without this list, so the other methods test SourceList before using
// it. newInstance returns null when the class has no invokable constructor with these arguments,
// and that ends in the exception.
void TFormCorrectRef::CreateSourceList() {
  const QMetaObject* cls = GetGridClass(true);
  if (!cls) return;
  auto* list = qobject_cast<TGridSpr*>(cls->newInstance(Q_ARG(QWidget*, pSrc)));
  if (!list) throw EAmbError(QStringLiteral("Не задан список справочника"));
  PlaceIn(list, pSrc);
  // Source rows can only be viewed, filtered and sorted here, not edited.
  list->SetActions(MakeActionSet({actView, actFilter, actSort}));
  list->SetRef(Ref);
  list->SetSubType(QStringLiteral("Src") + Ref->GetTableName());
  QAction* find = AddToolButton(list, "BtnFind", QStringLiteral("Поиск"), QStringLiteral("Поиск похожих записей"), 13);
  // First on the bar, where a narrow list still shows it.
  if (!list->ButtonBar->actions().isEmpty() && list->ButtonBar->actions().first() != find)
    list->ButtonBar->insertAction(list->ButtonBar->actions().first(), find);
  connect(find, &QAction::triggered, this, [this] {
    try {
      FindSimilar();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
      ShowMessage(QString::fromUtf8(e.what()));
    }
  });
  SourceList = list;
}

void TFormCorrectRef::CreateCandidateList() {
  const QMetaObject* cls = GetGridClass(false);
  if (!cls) return;
  auto* list = qobject_cast<TGridRefDst*>(cls->newInstance(Q_ARG(QWidget*, pDst)));
  if (!list) throw EAmbError(QStringLiteral("Не задан список кандидатов"));
  PlaceIn(list, pDst);
  // Owner is set before SetRef and before the list first opens, because a derived list reads
  // HasGuid from it while building its query.
  list->Owner = this;
  list->SetActions(MakeActionSet({actAdd, actDelete, actView, actSelect, actSort}));
  list->SetRef(Ref);
  list->OnSelect = [this](QObject*) { CandidateSelected(); };
  // Each reopening of the list passes through CandidatesReopened, which by default drops the
  // receiver.
  list->OnAfterReopen = [this](QObject*) { CandidatesReopened(); };
  CandidateList = list;
}

Variant TFormCorrectRef::ReceiverKey() const { return FSelRec.FieldByName(QStringLiteral("SelCode"))->Value(); }

// Keeps three things in step: the lookup's display, the key in FSelRec and the cached GuidID. An
// empty key clears all three.
void TFormCorrectRef::SetReceiver(const Variant& Key) {
  eSelCode->SetKeyValue(RefKeyIsEmpty(Key) ? Variant::Null() : Key);
  if (RefKeyIsEmpty(Key))
    FSelRec.FieldByName(QStringLiteral("SelCode"))->Clear();
  else
    FSelRec.FieldByName(QStringLiteral("SelCode"))->SetValue(Key);
  ReceiverGuid = (HasGuid && Ref) ? RefRowGuid(*Ref, Key) : Variant::Null();
}

// Loads the current source row into the record of the shared reference, where the search condition
// reads it. The former contents of that record are lost.
bool TFormCorrectRef::ReadSourceRow() {
  TDataSet* ds = SourceList ? SourceList->GetDataSet() : nullptr;
  if (!ds || ds->IsEmpty()) return false;
  return Ref->ReadByCode(SourceList->CurrentKey());
}

void TFormCorrectRef::FormShow() {
  // The keys are handed over before the list is executed below, so its first query is already
  // limited to them. A list without TRefSourceCodes ignores them.
  if (auto* src = dynamic_cast<TRefSourceCodes*>(SourceList.data())) src->ShowSourceCodes(SourceCodes);
  TChildFormAvto::FormShow();
  // Only "Выход" closes the window.
  BtnOk->setVisible(false);
  // The base part runs at each showing; the width and the first opening of the lists come only
  // once.
  if (FShown || !Ref) return;
  FShown = true;
  TAmbIniFile* usr = ShellUserSettingsFile();
  const int width = usr ? usr->ReadInteger(ClassNameWithoutT(this), kSrcWidth, kDefaultSrcWidth) : kDefaultSrcWidth;
  // The candidate side gets the rest of the width but asks for at least 300: a window of 1000 with
  // 300 on the left asks for 300 and 700, one of 500 for 300 and 300.
  pSplit->setSizes({width, std::max(300, this->width() - width)});
  if (SourceList) SourceList->Execute();
  if (CandidateList) CandidateList->Execute();
}

void TFormCorrectRef::FormClose(TCloseAction& Action) {
  if (SourceList) SourceList->SetQueryActive(false);
  if (CandidateList) CandidateList->SetQueryActive(false);
  TAmbIniFile* usr = ShellUserSettingsFile();
  // The width is stored only if the window was really shown and laid out; the sizes before that
  // are not the user's choice.
  if (usr && FShown && !pSplit->sizes().isEmpty())
    usr->WriteIntegerUnlessDefault(ClassNameWithoutT(this), kSrcWidth, pSplit->sizes().first(), kDefaultSrcWidth);
  // After a merge the caller must re-read its list: the window answers OK however it closes.
  if (Merged) SetModalResult(mrOk);
  TChildFormAvto::FormClose(Action);
}

// The receiver is cleared before the dialog, so it stays cleared even if the search is cancelled.
// Criteria belongs to the window, so the next search starts from the last accepted choice.
void TFormCorrectRef::FindSimilar() {
  if (!SourceList || !SourceList->HasRecords()) return;
  SetReceiver(Variant::Null());
  std::unique_ptr<TChildFormAvto> find(CreateFindForm());
  if (!find) return;
  find->SetModeAndRecord(actChange, &Criteria);
  if (find->ShowModal() != mrOk) return;
  QString where;
  // The condition is built only after OK, when the dialog has written its choice into Criteria.
  GetFindCondition(where);
  FillCandidates(*Ref, where);
  if (CandidateList) CandidateList->Reopen();
}

// The next reopening, whatever causes it, keeps the receiver just chosen.
void TFormCorrectRef::CandidateSelected() {
  if (!CandidateList) return;
  const Variant key = CandidateList->CurrentKey();
  SetReceiver(key);
  ClearOnReopen = false;
}

// The flag works once: a caller that sets it to false keeps the receiver through a single
// reopening, after which clearing is the rule again. So it has to be set anew before each Reopen
// that should spare the receiver.
void TFormCorrectRef::CandidatesReopened() {
  if (ClearOnReopen) SetReceiver(Variant::Null());
  ClearOnReopen = true;
}

void TFormCorrectRef::eSelCodeUpdateRecord() {
  const Variant key = ReceiverKey();
  ReceiverGuid = (HasGuid && Ref) ? RefRowGuid(*Ref, key) : Variant::Null();
}

// Checks the receiver and the marks, lets the merge dialog copy the fields, then merges the marked
// rows one by one. The dialog's copy is committed before the first row is merged, so it stands
// even if the merging fails.
void TFormCorrectRef::BtnDoClick() {
  if (!CandidateList || !CandidateList->HasRecords()) return;
  const Variant receiver = ReceiverKey();
  if (RefKeyIsEmpty(receiver)) {
    ShowMessage(QStringLiteral("Установите приемника"));
    eSelCode->setFocus();
    return;
  }
  // The receiver is never merged into itself.
  if (TAmbDBGrid* grid = CandidateList->DataGrid()) {
    TDataSet* ds = CandidateList->GetDataSet();
    const TBookmark at = ds->GetBookmark();
    // The loop runs backwards, because removing a mark shifts the ones after it. Keys are compared
    // as SQL text.
    for (int i = grid->SelectedRows().Count() - 1; i >= 0; --i) {
      const TBookmark mark = grid->SelectedRows().Items(i);
      ds->GotoBookmark(mark);
      if (SqlVarLiteral(ds->FieldByName(CodeField)->Value()) == SqlVarLiteral(receiver)) grid->SelectedRows().Remove(mark);
    }
    ds->GotoBookmark(at);
  }
  // Only marked rows are merged; the current row does not count as marked. With the receiver alone
  // marked, the list is empty by now and the message below appears.
  const std::vector<Variant> keys = ListWindowKeys(CandidateList, CodeField, false);
  if (keys.empty()) {
    ShowMessage(QStringLiteral("Необходимо отметить хотя бы одну запись для объединения"));
    if (CandidateList->DataGrid()) CandidateList->DataGrid()->setFocus();
    return;
  }
  std::unique_ptr<TFormMergeRef> merge(CreateMergeForm());
  if (!merge) throw EAmbError(QStringLiteral("Не задано окно объединения"));
  merge->SetRef(Ref);
  QStringList shifr;
  {
    TDataSet* ds = CandidateList->GetDataSet();
    const QString shifrField = Ref->FieldName(RefRoleShifr);
    for (const Variant& k : keys) {
      // The column heading is the row's code text, or the key itself if the reference has no such
      // field or the row is not found. One text is added per key, since the dialog pairs both
      // lists by position.
      QString text = SqlVarLiteral(k);
      if (!shifrField.isEmpty() && ds->Locate(CodeField, k, {}))
        if (TField* f = ds->FindField(shifrField)) text = f->AsString().trimmed();
      shifr << text;
    }
  }
  merge->SetCandidateList(keys, shifr);
  // Comes after SetRef and SetCandidateList: it reads the values of all the rows at once and needs
  // the keys.
  merge->SetReceiver(receiver);
  if (merge->ShowModal() != mrOk) return;
  // The dialog is destroyed before the progress window opens.
  merge.reset();

  TGridMessage::Start(QStringLiteral("Объединение справочника"), true, true, false);
  bool completed = false;
  try {
    for (const Variant& key : keys) {
      QString name;
      TDataSet* ds = CandidateList->GetDataSet();
      if (ds->Locate(CodeField, key, {}))
        if (TField* f = ds->FindField(CandidateList->NameField)) name = f->AsString().trimmed();
      TGridMessage::AddLine(QStringLiteral("(Код: ") + SqlVarLiteral(key) + QStringLiteral(") ") + name);
      // The GuidID is read before MergeOne, which may delete the row. Each call is its own
      // transaction, so the rows merged before a failure stay merged.
      MergeOne(key, HasGuid ? RefRowGuid(*Ref, key) : Variant::Null());
    }
    completed = true;
  } catch (...) {
    if (GridMessage) {
      TGridMessage::AddLine(QString::number(keys.size()) + QStringLiteral(" записей успешно объединено"));
      TGridMessage::Finish();
    }
    // Earlier rows may have been merged already, so both lists are read again, with the receiver
    // kept, before the error goes on to the button's handler.
    ClearOnReopen = false;
    if (CandidateList) CandidateList->Reopen();
    if (SourceList) SourceList->Reopen();
    throw;
  }
  TGridMessage::AddLine(QString::number(keys.size()) + QStringLiteral(" записей успешно объединено"));
  TGridMessage::Finish();
  // From here on FormClose answers OK, which tells the caller to read its list again.
  if (completed) Merged = true;
  ClearOnReopen = false;
  if (SourceList) {
    // The source list moves to the receiver, since the row it stood on may be among those just
    // merged.
    SourceList->StoredKey = receiver;
    SourceList->LocateKey(receiver);
    SourceList->Reopen();
  }
  if (CandidateList) {
    CandidateList->LocateKey(receiver);
    CandidateList->Reopen();
  }
}

// The receiver comes from FSelRec at each call, so it must not change while the loop in BtnDoClick
// runs.
void TFormCorrectRef::MergeOne(const Variant& Key, const Variant& Guid) {
  MergeRefRow(*Ref, Depends, Key, Guid, ReceiverKey(), ReceiverGuid);
}

// ---- the source list ----

void TRefSourceCodes::AddCodesFilter() {
  TDBFlt* flt = FList->DBFlt();
  TCustomRef* ref = FList->Ref();
  FltCodes = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, ref->FieldName(RefRoleCode), ref->Alias(),
                                                      QStringLiteral("Внешней список"), QStringLiteral("FltCodes"), FltFieldCount(flt, nullptr)));
  // The filter field is only a switch: it writes no SQL, and AppendCodesCond adds the condition
  // instead.
  FltCodes->ToSQL = false;
  FltCodes->CanRestored = false;
  FltCodes->SetIsOn(false);
}

// The filter fields may not exist yet, so they are created first; FltCodes stays null in a list
// that does not call AddCodesFilter. If no integer is left in the text, the filter is switched off
// and the list is not limited.
void TRefSourceCodes::SetSourceCodes(const QString& AKeys) {
  Keys = IntegerKeyList(AKeys);
  FList->EnsureFilterFields();
  if (!FltCodes) return;
  FltCodes->SetIsOn(!Keys.isEmpty());
  if (Keys.isEmpty()) FltCodes->SetUsrEdit(false);
}

void TRefSourceCodes::ShowSourceCodes(const QString& AKeys) {
  SetSourceCodes(AKeys);
  if (FUtils) FUtils->menuAction()->setVisible(false);
  // The list may have opened with its window already: the keys take effect now.
  if (FList->IsDataSetActive()) FList->Reopen();
}

// With keys 3 and 7 it adds "Code IN (3,7)" under the reference's own alias and column name.
// Switching the filter off lifts the limit, but the keys are kept.
void TRefSourceCodes::AppendCodesCond(QString& Text) const {
  if (!FltCodes || !FltCodes->GetIsOn() || Keys.isEmpty()) return;
  TCustomRef* ref = FList->Ref();
  AppendAndCond(Text, ref->GetAliasPrefix() + ref->FieldName(RefRoleCode) + QStringLiteral(" IN (") + Keys + QLatin1Char(')'));
}

// ---- the search criteria dialog ----

TFormFindRef::TFormFindRef(QWidget* Parent) : TChildFormAvto(Parent) { WritesRecord = false; }

TFormFindRef::~TFormFindRef() = default;

// The buttons get the ids 0 to 3 in the order of the captions. That number is stored in the
// criteria and chooses the pattern of the name condition, so the order must not change.
QButtonGroup* TFormFindRef::AddMatchOptions(QWidget* Box) {
  auto* l = new QVBoxLayout(Box);
  auto* group = new QButtonGroup(this);
  int i = 0;
  for (const char* t : {"Слева", "Справа", "Подстрока", "Равенство"}) {
    auto* r = new QRadioButton(QString::fromUtf8(t), Box);
    l->addWidget(r);
    group->addButton(r, i++);
  }
  return group;
}

// Does nothing without a record or when the record lacks the column, so a dialog may offer more
// criteria than the record declares.
void TFormFindRef::SetCriterion(const char* Column, int Value) {
  TFldsRec* rec = GetRecord();
  if (TFldRec* f = rec ? rec->FindField(QLatin1String(Column)) : nullptr) f->SetAsInteger(Value);
}

// Returns false so that ValidateRecord can pass the result straight on.
bool TFormFindRef::NoCriterion(QWidget* Control) {
  ShowMessage(QStringLiteral("Необходимо задействовать один из критериев"));
  Control->setFocus();
  return false;
}

// ---- the candidate list ----

TGridRefDst::TGridRefDst(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridRefDst"));
  SetStoreColumns(true);
  SetAutoSave(true);
  // The button may be absent, so it is tested before its texts are changed.
  if (BtnSelect) {
    BtnSelect->setText(QStringLiteral("Установить"));
    BtnSelect->setToolTip(QStringLiteral("Установить приемника (Enter)"));
  }
}

TGridRefDst::~TGridRefDst() = default;

void TGridRefDst::SetRef(TCustomRef* ARef) {
  Ref = ARef;
  CandidateTable = CandidateTableName(*Ref);
  // If the reference names no name field, "Name" is assumed; the columns, the default order and
  // the progress lines all rely on NameField.
  NameField = Ref->FieldName(RefRoleName);
  if (NameField.isEmpty()) NameField = QStringLiteral("Name");
  SetRecord(Ref->Record());
  KeyFields = Ref->FieldName(RefRoleCode);
  setWindowTitle(Ref->GetCaption());
}

// The code comes first as the key. If the code text is the same column as the code, it is not
// selected twice.
void TGridRefDst::GetSelectList(QString& List) {
  QStringList parts;
  const QString alias = Ref->GetAliasPrefix();
  parts << alias + Ref->FieldName(RefRoleCode);
  if (Ref->HasShifrField() &&
      Ref->FieldName(RefRoleShifr).compare(Ref->FieldName(RefRoleCode), Qt::CaseInsensitive) != 0)
    parts << alias + Ref->FieldName(RefRoleShifr);
  parts << Ref->NameSelectExpr(QString(), alias);
  List = parts.join(QLatin1Char(','));
}

// Adds a line "title;field;width", with ";v" for a hidden column. A text field of size 255 gets
// width 30, one of 9 keeps 9, and a field of another type gets 10. A field missing from the record
// or already listed, in any letter case, is passed over.
void TGridRefDst::AddFieldColumn(QStringList& Columns, const QString& Field, bool Visible, const QString& Title) {
  const TFldRec* f = Ref && Ref->Record() ? Ref->Record()->FindField(Field) : nullptr;
  if (!f) return;
  int width = 10;
  if (const auto* s = dynamic_cast<const TFldString*>(f)) width = s->Size();
  width = std::min(width, 30);
  QString line = Title + QLatin1Char(';') + Field + QLatin1Char(';') + QString::number(width);
  if (!Visible) line += QStringLiteral(";v");
  for (const QString& c : Columns)
    if (c.section(QLatin1Char(';'), 1, 1).compare(Field, Qt::CaseInsensitive) == 0) return;
  Columns << line;
}

void TGridRefDst::GetColumns(QStringList& List) {
  List.clear();
  if (!Ref) return;
  if (Ref->HasShifrField())
    List << Ref->GetFieldCaption(RefRoleShifr) + QLatin1Char(';') + Ref->FieldName(RefRoleShifr) + QStringLiteral(";10");
  List << Ref->GetNameCaption() + QLatin1Char(';') + NameField + QStringLiteral(";40");
}

// The base's statement is replaced. The inner join with the temporary table limits the list to
// candidates, and without a chosen sort the rows are ordered by name.
void TGridRefDst::BuildQuery() {
  TGridTools::BuildQuery();
  if (!Ref) return;
  QString select;
  GetSelectList(select);
  const QString alias = Ref->Alias();
  QStringList sql{QStringLiteral("SELECT"), QStringLiteral("  ") + select,
                  QStringLiteral("FROM ") + Ref->GetTableName() + QLatin1Char(' ') + alias,
                  QStringLiteral("JOIN ") + CandidateTable + QStringLiteral(" Tmp ON Tmp.ID = ") + Ref->GetAliasPrefix() +
                      Ref->FieldName(RefRoleCode)};
  AddJoins(sql);
  QString order;
  GetOrderByClause(order);
  if (order.isEmpty()) order = QStringLiteral("ORDER BY ") + NameField;
  sql << order;
  qSelect->SQL().Assign(sql);
}

void TGridRefDst::CheckAction(int& Action, const Variant& Key) {
  (void)Key;
  // The candidate list writes nothing through the edit window of its base.
  if (Action != actView) Action = actNone;
}

// The four actions treated here work on the temporary table or the receiver, and the reference's
// rows stay as they are; the rest go to the base.
bool TGridRefDst::ExecuteAction(int Action) {
  if (!Ref) return TGridTools::ExecuteAction(Action);
  if (Action == actAdd) {
    std::unique_ptr<TGridSpr> select(CreateSelectWindow());
    if (!select) return false;
    // The selection window works on the same reference object, so its condition is changed only
    // for the time of the choice and put back on the normal path and on an exception alike.
    const QString saved = Ref->Where;
    Ref->Where = saved;
    // Rows that are already candidates are not offered. A key added twice would appear twice in
    // the joined list.
    AppendAndCond(Ref->Where, Ref->GetAliasPrefix() + Ref->FieldName(RefRoleCode) + QStringLiteral(" NOT IN (SELECT ID FROM ") +
                                 CandidateTable + QLatin1Char(')'));
    std::vector<Variant> keys;
    try {
      select->SetRef(Ref);
      select->SetSubType(QStringLiteral("Dst") + Ref->GetTableName());
      Variant key;
      if (select->ExecuteSelect(key)) {
        // Marked rows are taken if there are some, otherwise the single row that was chosen.
        keys = ListWindowKeys(select.get(), Ref->FieldName(RefRoleCode), false);
        if (keys.empty()) keys.push_back(key);
      }
    } catch (...) {
      Ref->Where = saved;
      throw;
    }
    Ref->Where = saved;
    if (keys.empty()) return false;
    AddCandidates(*Ref, keys);
    Reopen();
    return true;
  }
  if (Action == actDelete) {
    if (!HasRecords()) return false;
    if (!AskYesNo(QStringLiteral("Удалить запись?"), QStringLiteral("Удаление"), true)) return false;
    // Only the key leaves the candidate table; the row of the reference is untouched.
    RemoveCandidate(*Ref, CurrentKey());
    Reopen();
    return true;
  }
  if (Action == actView) {
    if (!HasRecords()) return false;
    if (!Ref->ReadByCode(CurrentKey())) return false;
    EditRefRecord(Ref, actView, Ref->Record());
    return false;
  }
  if (Action == actSelect) {
    if (!HasRecords()) return false;
    DoOnSelect();
    return false;
  }
  return TGridTools::ExecuteAction(Action);
}

// The reference's own list class is preferred, with the general one as a fallback. If it cannot be
// created the result is null, and the caller then adds nothing.
TGridSpr* TGridRefDst::CreateSelectWindow() {
  const QMetaObject* cls = Ref ? Ref->GetGridClass() : nullptr;
  if (!cls) cls = &TGridSpr::staticMetaObject;
  return qobject_cast<TGridSpr*>(cls->newInstance(Q_ARG(QWidget*, nullptr)));
}

// ---- the field-merge dialog ----

TFormMergeRef::TFormMergeRef(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormMergeRef"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Объединение");
  setWindowTitle(DesignCaption);
  FSelRec.SetRecName(QStringLiteral("SelCode"));
  FSelRec.DeclareFields({"SelCode INT"});
  pMonth = new QWidget(this);
  pMonth->setObjectName(QStringLiteral("pMonth"));
  auto* top = new QHBoxLayout(pMonth);
  top->setContentsMargins(4, 4, 4, 4);
  auto* label = new QLabel(QStringLiteral("Приемник"), pMonth);
  eSelCode = new TAmbFldRefLookup(pMonth);
  eSelCode->setObjectName(QStringLiteral("eSelCode"));
  eSelCode->SetFieldName(QStringLiteral("SelCode"));
  top->addWidget(label);
  top->addWidget(eSelCode, 1);
  pGrid = new QWidget(this);
  pGrid->setObjectName(QStringLiteral("pGrid"));
  auto* gl = new QVBoxLayout(pGrid);
  gl->setContentsMargins(0, 0, 0, 0);
  Grid = new QTableWidget(pGrid);
  Grid->setObjectName(QStringLiteral("Grid"));
  // The table stays locked until SetReceiver has filled it.
  Grid->setEnabled(false);
  Grid->setWordWrap(true);
  Grid->verticalHeader()->setVisible(false);
  Grid->horizontalHeader()->setSectionsMovable(false);
  Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  Grid->setSelectionMode(QAbstractItemView::NoSelection);
  gl->addWidget(Grid);
  connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
    // Filling the table sets check states, which sends this same signal; the flag keeps those from
    // being taken for the user's clicks.
    if (FFilling || !Item) return;
    SetCheck(Item->row(), Item->column(), Item->checkState() == Qt::Checked);
  });
  AddControl(pMonth);
  AddControl(pGrid, 1);
  resize(760, 480);
}

TFormMergeRef::~TFormMergeRef() {
  // The lookup is bound to FSelRec. Members are destroyed before Qt deletes the child widgets, so
  // the panel with the lookup has to go first.
  delete pMonth;
  pMonth = nullptr;
}

void TFormMergeRef::SetRef(TCustomRef* ARef) {
  Ref = ARef;
  CodeField = CodeColumn(*Ref);
  eSelCode->SetupForRef(Ref, 120, nullptr, true, 4);
}

// Both lists go by position: text i is the heading of key i.
void TFormMergeRef::SetCandidateList(const std::vector<Variant>& Keys, const QStringList& ShifrTexts) {
  FKeys = Keys;
  FShifr = ShifrTexts;
}

// To be called last, after SetRef and SetCandidateList. The receiver is fixed from here on, so its
// lookup is locked and the table of fields is opened.
void TFormMergeRef::SetReceiver(const Variant& Key) {
  FReceiver = Key;
  FSelRec.FieldByName(QStringLiteral("SelCode"))->SetValue(Key);
  SetModeAndRecord(actChange, &FSelRec);
  Captions.clear();
  GetFieldCaptions(Captions);
  Fill();
  eSelCode->setEnabled(false);
  Grid->setEnabled(true);
}

// Band 0 is the receiver, and band n is candidate n-1. A band out of range reads as empty text,
// but the row must exist.
QString TFormMergeRef::RowValue(int Row, int Band) const { return FRows.at(size_t(Row)).Values.value(Band); }

void TFormMergeRef::Fill() {
  FRows.clear();
  QStringList columns;
  QStringList captions;
  for (const QString& line : Captions) {
    const QString column = line.section(QLatin1Char('='), 0, 0).trimmed();
    // Columns that the record does not have are dropped, so the SELECT below names only known
    // ones.
    if (column.isEmpty() || !Ref->Record() || !Ref->Record()->FindField(column)) continue;
    columns << column;
    const QString caption = line.section(QLatin1Char('='), 1);
    captions << (caption.isEmpty() ? column : caption);
  }
  if (!columns.isEmpty()) {
    auto q = RefQuery(*Ref);
    // The receiver is read in the same query as the candidates; its place in the list does not
    // matter, because values are looked up by key.
    std::vector<Variant> all = FKeys;
    all.push_back(FReceiver);
    RunQueryLines(q.get(), true, {QStringLiteral("SELECT"), QStringLiteral("  ") + CodeField + QLatin1Char(',') + columns.join(QLatin1Char(',')),
                                  QStringLiteral("FROM ") + Ref->GetTableName(),
                                  QStringLiteral("WHERE ") + CodeField + QStringLiteral(" IN (") + KeyListText(all) + QLatin1Char(')')});
    // Values by key, then by column.
    std::vector<std::pair<QString, QStringList>> rows;
    for (q->First(); !q->Eof(); q->Next()) {
      QStringList values;
      // Field 0 is the key, so the values start at 1 and line up with the columns.
      for (int i = 1; i < q->FieldCount(); ++i) values << q->Fields(i)->AsString();
      rows.push_back({SqlVarLiteral(q->Fields(0)->Value()), values});
    }
    // The server may return the rows in any order, so they are found by key. A row that is gone
    // gives an empty list, shown as blank values.
    auto valuesOf = [&](const Variant& Key) -> QStringList {
      const QString k = SqlVarLiteral(Key);
      for (const auto& r : rows)
        if (r.first == k) return r.second;
      return {};
    };
    std::vector<QStringList> bands{valuesOf(FReceiver)};
    for (const Variant& k : FKeys) bands.push_back(valuesOf(k));
    // The data is turned round here: the query has one row per record, the dialog one row per
    // field with a value for each band.
    for (int c = 0; c < columns.size(); ++c) {
      TRow row;
      row.Field = columns.at(c);
      row.Caption = captions.at(c);
      for (const QStringList& b : bands) row.Values << b.value(c);
      FRows.push_back(row);
    }
  }
  ShowRows();
}

// Rebuilds the whole table from FRows, which holds the real state; the check marks and the
// highlighted cell only reflect Source.
void TFormMergeRef::ShowRows() {
  FFilling = true;
  Grid->clear();
  Grid->setColumnCount(BandCount());
  Grid->setRowCount(RowCount());
  QStringList headers{QStringLiteral("Приемник")};
  for (int i = 0; i < int(FKeys.size()); ++i) headers << FShifr.value(i);
  Grid->setHorizontalHeaderLabels(headers);
  const QColor info = QPalette().color(QPalette::ToolTipBase);
  for (int r = 0; r < RowCount(); ++r) {
    const TRow& row = FRows.at(size_t(r));
    for (int b = 0; b < BandCount(); ++b) {
      auto* item = new QTableWidgetItem(row.Caption + QLatin1Char('\n') + row.Values.value(b));
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      item->setCheckState(row.Source == b ? Qt::Checked : Qt::Unchecked);
      if (row.Source == b) item->setBackground(info);
      Grid->setItem(r, b, item);
    }
  }
  Grid->resizeRowsToContents();
  for (int b = 0; b < BandCount(); ++b) Grid->setColumnWidth(b, 220);
  FFilling = false;
}

// Works like a set of radio buttons for each row. With source 2, ticking band 1 makes it 1, and
// clearing band 2 falls back to 0. Clearing band 0 leaves the receiver as source, and the redraw
// ticks it again.
void TFormMergeRef::SetCheck(int Row, int Band, bool Checked) {
  if (Row < 0 || Row >= RowCount() || Band < 0 || Band >= BandCount()) return;
  TRow& row = FRows[size_t(Row)];
  if (Checked)
    row.Source = Band;
  else if (Band == 0 || row.Source == Band)
    row.Source = 0;  // every column keeps exactly one source: the receiver by default
  ShowRows();
}

// The answer counts the receiver too: three candidates ask about 4 records. Refusing changes
// nothing.
bool TFormMergeRef::SaveRecord(int SaveMode, TFldsRec* Rec) {
  (void)SaveMode;
  (void)Rec;
  if (!AskYesNo(QStringLiteral("Объединить ") + QString::number(FKeys.size() + 1) + QStringLiteral(" записей в одну?"),
                QStringLiteral("Корректировка"), true))
    return false;
  std::vector<std::pair<QString, Variant>> sources;
  // Source 2 is the second candidate, FKeys[1]. Source 0 is the receiver, which already has the
  // value, so nothing is copied for it.
  for (const TRow& row : FRows)
    if (row.Source > 0) sources.push_back({row.Field, FKeys.at(size_t(row.Source - 1))});
  CopyMergeFields(*Ref, FReceiver, sources);
  return true;
}
