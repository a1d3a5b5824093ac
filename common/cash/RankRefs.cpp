/*
 * Defines three reference lists (ranks, services, worker categories) whose rows carry a user code,
 * together with their list, edit windows and link pages. The references are registered during
 * static initialization; each one names the grid and the edit window used for it. A code is
 * checked for uniqueness when the edit window validates, and again when the database refuses the
 * write. The rank and category windows each host a link grid on page 0, and both grids work on the
 * same TblToTbl rows, seen from opposite ends. A link grid needs Setup before its query is built.
 */
#include "RankRefs.h"

#include "AmbDatabase.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "CheckUniq.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "Prompter.h"
#include "QueryException.h"
#include "RefFormRows.h"
#include "RefRegList.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QLabel>

namespace {

// The lambda runs during static initialization, so the classes are registered as a side effect of
// loading; the constant exists only to trigger that.
const bool GRankRefsRegistered = [] {
  RegisterRefClass<TRankRef>(kRankRef, QStringLiteral("Rank"), QStringLiteral("Звания"));
  RegisterRefClass<TRankTypeRef>(kRankTypeRef, QStringLiteral("RankType"), QStringLiteral("Службы"));
  RegisterRefClass<TKatRefClass>(kKatRef, QStringLiteral("kateg"), QStringLiteral("Категории работников"));
  return true;
}();

const QString kUsrCode = QStringLiteral("UsrCode");

// 23505 is PostgreSQL's SQLSTATE for a unique violation.
bool IsUniqueViolation(const EQueryException& E) { return E.SqlState() == QLatin1String("23505"); }

// Null record, missing field, SQL null and blanks all give an empty text, which callers take as
// "no code"; " 12 " gives "12".
QString UsrCodeText(TFldsRec* Rec) {
  const TFldRec* f = Rec ? Rec->FindField(kUsrCode) : nullptr;
  return f && !f->IsNull() ? f->GetAsString().trimmed() : QString();
}

}  // namespace

// ---- references ----

TRefWithUC::TRefWithUC(TRefListClass* List, const QString& TableName, const QString& Caption) : TRefClass(List, TableName, Caption) {
  SetAlias(QStringLiteral("Ruc"));
}

// The record is opened on RefWithC with Code as its key, whatever TableName the constructor
// received.
std::unique_ptr<TTableRec> TRefWithUC::CreateRecord() {
  return CreateTableRec(GetDatabaseName(), QStringLiteral("RefWithC"), QStringLiteral("Code"), QStringLiteral("Code"));
}

// Type holds the reference's number, not its name, so the type role stays unmapped and the
// number is the base condition.
void TRefWithUC::DefineFields() {
  for (const QString& role : {RefRoleShifr, RefRoleName, RefRoleDel}) MapField(role, role);
}

// Adds the reference number to the inherited condition: for the categories it is Type=212, for the
// ranks Type=257. Without it one reference would list the rows of the others.
QString TRefWithUC::GetBaseWhere() const {
  QString where = TRefClass::GetBaseWhere();
  AppendAndCond(where, GetAliasPrefix() + QStringLiteral("Type=") + SqlIntLiteral(GetNumber()));
  return where;
}

TRefUserCode::TRefUserCode(TRefListClass* List, const QString& TableName, const QString& Caption) : TRefWithUC(List, TableName, Caption) {
  // Windows are given as meta-objects, and Qt can construct from those only through a Q_INVOKABLE
  // constructor, so the window classes must keep theirs.
  GridClass = &TGridRefUserCode::staticMetaObject;
  EditFormClass = &TFormRefUserCode::staticMetaObject;
}

void TRefUserCode::DefineFields() {
  TRefWithUC::DefineFields();
  MapField(kUsrCode, kUsrCode);
}

TRankRef::TRankRef(TRefListClass* List, const QString& TableName, const QString& Caption) : TRefUserCode(List, TableName, Caption) {
  SetAlias(QStringLiteral("Rnk"));
  // Runs after the base constructor and so replaces its edit window; the grid set there stays in
  // use.
  EditFormClass = &TFormRank::staticMetaObject;
}

TRankTypeRef::TRankTypeRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefUserCode(List, TableName, Caption) {
  SetAlias(QStringLiteral("Rnt"));
}

TKatRefClass::TKatRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefUserCode(List, TableName, Caption) {
  SetAlias(QStringLiteral("Kat"));
  EditFormClass = &TFormKat::staticMetaObject;
}

QString TKatRefClass::GetBaseWhere() const {
  QString where = TRefUserCode::GetBaseWhere();
  // The condition is added only when the record really has FlgGrp, so a table without that column
  // still gives valid SQL. COALESCE keeps the rows where the flag is NULL: NULL<>'*' is not true
  // in SQL and would drop them.
  if (Record() && Record()->FindField(QStringLiteral("FlgGrp")))
    AppendAndCond(where, QStringLiteral("COALESCE(") + GetAliasPrefix() + QStringLiteral("FlgGrp,'')<>'*'"));
  return where;
}

// The larger of the two levels wins, so the result never falls below the default level: an own
// level of 0 with a default of 1 gives 1.
int TKatRefClass::GetAccessLevel() const { return qMax(TRefUserCode::GetAccessLevel(), GetDefaultAccessLevel()); }

// ---- list ----

TGridRefUserCode::TGridRefUserCode(QWidget* Parent) : TGridSpr(Parent) {}

void TGridRefUserCode::SetRef(TCustomRef* Ref) {
  TGridSpr::SetRef(Ref);
  // One grid class serves several references, so the number ("255", "257") becomes the subtype
  // that tells their windows apart.
  if (Ref) SetFormSubType(QString::number(Ref->GetNumber()));
}

// The column and the sort line below refer to usrcode, so the field has to be in the select list.
QString TGridRefUserCode::GetSelectFields() { return TGridSpr::GetSelectFields() + QLatin1Char(',') + Ref()->GetAliasPrefix() + QStringLiteral("usrcode"); }

void TGridRefUserCode::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  List << QStringLiteral("Код;usrcode;10");
}

void TGridRefUserCode::GetDefaultSortFields(QStringList& List) {
  TGridSpr::GetDefaultSortFields(List);
  const QString line = QStringLiteral("Код;usrcode");
  // The inherited list may already hold this line; the test keeps it from being sorted on twice.
  if (!List.contains(line)) List << line;
}

void TGridRefUserCode::CheckAction(int& Action, const Variant& Key) {
  TGridSpr::CheckAction(Action, Key);
  // The inherited check takes Action by reference and may change it, so the test comes after that
  // call and looks at the final value.
  if (Action != actAdd || !DataRec || !Ref()) return;
  // A new row gets its reference number here. Left without it, the row would not meet the Type
  // condition of GetBaseWhere and would not show in its own list.
  if (TFldRec* f = DataRec->FindField(QStringLiteral("Type"))) f->SetAsInteger(Ref()->GetNumber());
}

// ---- edit window ----

QString UserCodeTakenText(const QString& Code) { return QStringLiteral("Код ") + Code + QStringLiteral(" уже задействован"); }

TFormRefUserCode::TFormRefUserCode(QWidget* Parent) : TFormRef(Parent) {
  eUsrCode = AddRefFormEdit(this, QStringLiteral("Код"), QStringLiteral("eUsrCode"), kUsrCode, &lUsrCode);
  eUsrCode->IsNumeric = true;
}

// The shifr is unique within the reference, not across the shared table.
bool TFormRefUserCode::HasDuplicate() {
  auto* rec = dynamic_cast<TTableRec*>(GetRecord());
  // Without a table record, or in a reference that does not use the shifr, there is nothing to
  // compare, and the answer is "no duplicate".
  if (!rec || !Ref() || !Ref()->UsesShifr()) return false;
  const TFldRec* shifr = rec->FindField(Ref()->FieldName(RefRoleShifr));
  // An empty shifr is not compared, so several rows may go without one.
  if (!shifr || shifr->GetAsString().trimmed().isEmpty()) return false;
  // The pair is compared: shifr 5 under Type 212 does not clash with shifr 5 under Type 257.
  return !TCheckUniq::IsUnique(rec, rec->PrimaryFields(), QStringLiteral("Shifr;Type"));
}

bool TFormRefUserCode::ValidateRecord() {
  if (!TFormRef::ValidateRecord()) return false;
  // Outside the edit modes nothing will be written, so the code check is skipped.
  if (!IsEditMode(Mode)) return true;
  auto* rec = dynamic_cast<TTableRec*>(GetRecord());
  // The user code is optional; only a filled one has to be unique.
  if (!rec || UsrCodeText(rec).isEmpty()) return true;
  if (!TCheckUniq::IsUnique(rec, rec->PrimaryFields(), QStringLiteral("usrcode;type"))) {
    ShowMessage(UserCodeTakenText(UsrCodeText(rec)));
    // Returning the focus to the code lets the user correct it at once; false stops the save.
    eUsrCode->setFocus();
    return false;
  }
  return true;
}

// The check above reads before the save; the index refuses a code another workstation took
// in between, with the same words.
bool TFormRefUserCode::WriteRecord(TFldsRec* Rec, bool Insert) {
  auto* rec = dynamic_cast<TTableRec*>(Rec);
  // The base methods are called by qualified name. A plain virtual call would come back through
  // the overrides below into WriteRecord and never end.
  if (!rec) return Insert ? TFormRef::InsertRecord(Rec) : TFormRef::UpdateRecord(Rec);
  try {
    // The raising variants are used because the handler needs the SQLSTATE to tell a taken code
    // from other failures.
    return Insert ? rec->InsertRaising() : rec->UpdateRaising();
  } catch (const EQueryException& e) {
    // Other query errors are shown as they are. Both branches report failure with false;
    // exceptions of another type pass through to the caller.
    if (!IsUniqueViolation(e)) {
      ShowQueryError(e);
      return false;
    }
    ShowMessage(UserCodeTakenText(UsrCodeText(Rec)));
    eUsrCode->setFocus();
    return false;
  }
}

bool TFormRefUserCode::InsertRecord(TFldsRec* Rec) { return WriteRecord(Rec, true); }
bool TFormRefUserCode::UpdateRecord(TFldsRec* Rec) { return WriteRecord(Rec, false); }

// ---- links ----

TGridTTTRef::TGridTTTRef(QWidget* Parent) : TGridTools(Parent) {
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // PrpCode is the alias BuildQuery gives to the key of the shown row, so the current key is the
  // key of the linked row, not of the link. The alias and this name must change together.
  KeyFields = QStringLiteral("PrpCode");
  SetStoreColumns(true);
  TActionSet actions;
  actions.set(size_t(actAdd));
  actions.set(size_t(actDelete));
  SetActions(actions);
  // The page is seen by whoever sees the row it belongs to.
  actions.set(size_t(actView));
  // The view action is added after SetActions, so it counts among the rights but not among the
  // actions handed over there.
  SetRights(actions);
}

TGridTTTRef::~TGridTTTRef() = default;

// Fixes the direction of the links. With a SourceNumber the grid lists source rows linked to a
// destination master; with 0 the master is the source, and SourceTable names its table.
// DefaultOrder is set here, so a caller that wants another order must assign it afterwards, as
// both windows do.
void TGridTTTRef::Setup(const QString& SourceTable, int LinkedNumber, int SourceNumber) {
  SrcTable = SourceTable;
  LinkedRef = LinkedNumber ? FindRefByNumber(LinkedNumber) : nullptr;
  SrcRef = SourceNumber ? FindRefByNumber(SourceNumber) : nullptr;
  // LinkedRef is required in both directions; once it is known, ShownRef cannot return null below.
  if (!LinkedRef) throw EAmbError(QStringLiteral("Справочник не определен"));
  TCustomRef* shown = ShownRef();
  if (shown->HasShifrField()) SetFormSubType(QStringLiteral("Shifr"));
  // A reference without a name field is ordered by the key alias instead.
  DefaultOrder = shown->FieldName(RefRoleName).isEmpty() ? QStringLiteral("PrpCode") : QStringLiteral("Prp.") + shown->FieldName(RefRoleName);
}

// The shown reference is the one opposite the master row: the source when there is one, otherwise
// the destination.
TCustomRef* TGridTTTRef::ShownRef() const { return SrcRef ? SrcRef : LinkedRef; }

int TGridTTTRef::MasterKey() {
  Variant key;
  GetMasterKey(key);
  // 0 stands for "no master row yet"; AddLink and ExecuteAction rely on that.
  return key.IsNull() || key.IsEmpty() ? 0 : key.ToInt();
}

QString TGridTTTRef::SrcTableName() const { return SrcRef ? SrcRef->GetTableName() : SrcTable; }
QString TGridTTTRef::DstTableName() const { return LinkedRef ? LinkedRef->GetTableName() : QString(); }

void TGridTTTRef::BuildQuery() {
  TGridTools::BuildQuery();
  if (!LinkedRef) throw EAmbError(QStringLiteral("Справочник не определен"));
  TCustomRef* shown = ShownRef();
  QString order;
  GetOrderByClause(order);
  QString fields = QStringLiteral("Prp.") + shown->GetCodeFieldName() + QStringLiteral(" PrpCode");
  if (shown->HasShifrField()) fields += QStringLiteral(",Prp.") + shown->FieldName(RefRoleShifr) + QStringLiteral(" PrpShifr");
  fields += QStringLiteral(",Prp.") + shown->FieldName(RefRoleName) + QStringLiteral(" PrpName");
  const QString m = SqlIntLiteral(MasterKey());
  const QString code = QStringLiteral("Prp.") + shown->GetCodeFieldName();
  // Table names are stored in lower case.
  const QString where = SrcRef ? QStringLiteral("Tbl.SrcTbl=") + SqlStrLiteral(SrcTableName().toLower()) + QStringLiteral(" AND Tbl.SrcId=") +
                                     code + QStringLiteral(" AND Tbl.DstTbl=") + SqlStrLiteral(DstTableName().toLower()) +
                                     QStringLiteral(" AND Tbl.DstId=") + m
                               : QStringLiteral("Tbl.SrcTbl=") + SqlStrLiteral(SrcTableName().toLower()) + QStringLiteral(" AND Tbl.SrcId=") + m +
                                     QStringLiteral(" AND Tbl.DstTbl=") + SqlStrLiteral(DstTableName().toLower()) +
                                     QStringLiteral(" AND Tbl.DstId=") + code;
  qSelect->SQL().Assign({QStringLiteral("SELECT ") + fields, QStringLiteral("FROM ") + shown->GetTableName() + QStringLiteral(" Prp, TblToTbl Tbl"),
                         QStringLiteral("WHERE ") + where, order});
}

void TGridTTTRef::GetColumns(QStringList& List) {
  TCustomRef* shown = ShownRef();
  // Before Setup there is no reference to describe, so no columns are added.
  if (!shown) return;
  if (shown->HasShifrField()) List << shown->GetFieldCaption(RefRoleShifr) + QStringLiteral(";PrpShifr;10");
  List << shown->GetNameCaption() + QStringLiteral(";PrpName;30");
}

void TGridTTTRef::WriteLink(int SrcId, int DstId) {
  const QString cond = QStringLiteral("SrcTbl=") + SqlStrLiteral(SrcTableName().toLower()) + QStringLiteral(" AND SrcId=") + SqlIntLiteral(SrcId) +
                       QStringLiteral(" AND DstTbl=") + SqlStrLiteral(DstTableName().toLower()) + QStringLiteral(" AND DstId=") +
                       SqlIntLiteral(DstId);
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // The test and the insert are one statement, so adding an existing link simply inserts no row
  // and raises no error. The names are lowered exactly as in BuildQuery and the delete; otherwise
  // the comparisons would miss the row.
  q.SQL().Assign({QStringLiteral("INSERT INTO TblToTbl (SrcTbl,SrcId,DstTbl,DstId) SELECT ") + SqlStrLiteral(SrcTableName().toLower()) +
                  QLatin1Char(',') + SqlIntLiteral(SrcId) + QLatin1Char(',') + SqlStrLiteral(DstTableName().toLower()) + QLatin1Char(',') +
                  SqlIntLiteral(DstId) + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM TblToTbl WHERE ") + cond + QLatin1Char(')')});
  RunQuery(&q, false);
}

void TGridTTTRef::AddLink(int Key) {
  if (Key == 0 || MasterKey() == 0) return;
  // The picked row goes to the end opposite the master. Picking category 7 for rank 5 and picking
  // rank 5 for category 7 both write SrcId=5, DstId=7.
  if (SrcRef) WriteLink(Key, MasterKey());
  else WriteLink(MasterKey(), Key);
  LocateKey(Variant(Key));
  Reopen();
}

void TGridTTTRef::DeleteCurrentLink() {
  if (!HasRecords()) return;
  Variant key;
  GetCurrentKey(key);
  const int row = key.IsNull() || key.IsEmpty() ? 0 : key.ToInt();
  if (row == 0) return;
  if (!AskYesNo(QStringLiteral("Удалить позицию?"), QStringLiteral("Удаление"), true)) return;
  // The same swap of ends as in AddLink. Only the TblToTbl row is deleted; the rank and the
  // category themselves stay.
  const int src = SrcRef ? row : MasterKey();
  const int dst = SrcRef ? MasterKey() : row;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  q.SQL().Assign({QStringLiteral("DELETE FROM TblToTbl WHERE SrcTbl=") + SqlStrLiteral(SrcTableName().toLower()) + QStringLiteral(" AND SrcId=") +
                  SqlIntLiteral(src) + QStringLiteral(" AND DstTbl=") + SqlStrLiteral(DstTableName().toLower()) + QStringLiteral(" AND DstId=") +
                  SqlIntLiteral(dst)});
  RunQuery(&q, false);
  Reopen();
}

bool TGridTTTRef::ExecuteAction(int Action) {
  if (Action != actAdd && Action != actDelete) return TGridTools::ExecuteAction(Action);
  BeforeCommand();
  if (Action == actDelete) {
    DeleteCurrentLink();
    // True means the action was handled, also when the user answered "no" to the question.
    return true;
  }
  // A new master row has no key to link to, so it is saved first; if that fails, no link is
  // offered.
  if (MasterKey() == 0 && !SaveMaster()) return false;
  TCustomRef* pick = ShownRef();
  Variant key;
  QString text, name;
  if (!pick->SelectInWindow(key, text, nullptr, false, false, true, name)) return false;
  // A choice without a key becomes 0, which AddLink ignores.
  AddLink(key.IsNull() || key.IsEmpty() ? 0 : key.ToInt());
  return true;
}

// Both subclasses add no behaviour, only a class of their own for each page; the direction comes
// from Setup.
TGridRankKat::TGridRankKat(QWidget* Parent) : TGridTTTRef(Parent) {}
TGridKatRank::TGridKatRank(QWidget* Parent) : TGridTTTRef(Parent) {}

// ---- ranks and categories ----

TFormRank::TFormRank(QWidget* Parent) : TFormRefUserCode(Parent) {
  DesignCaption = QStringLiteral("Звание");
  setWindowTitle(DesignCaption);
  auto* pages = new TAmbPageControl(this);
  pages->setObjectName(QStringLiteral("Pages"));
  pages->AddPage(QStringLiteral("Категории"), QStringLiteral("PageKat"));
  AddControl(pages, 1);
  // Index 0 is the page added above; GetPageFormClass and Links() rely on the same index.
  AutoOpenPages << 0;
  resize(520, 420);
}

TFormClass TFormRank::GetPageFormClass(int Index) { return Index == 0 ? TFormClass::Of<TGridRankKat>() : TFormClass(); }

void TFormRank::InitPageForm(TAmbForm* Form, int Index) {
  TFormRefUserCode::InitPageForm(Form, Index);
  if (auto* grid = qobject_cast<TGridTTTRef*>(Form)) {
    // The rank is the source and the categories (212) are the destination, so the table name alone
    // describes the master's side.
    grid->Setup(Ref() ? Ref()->GetTableName() : QStringLiteral("RefWithC"), kKatRef);
    grid->DefaultOrder = QStringLiteral("Prp.UsrCode");
  }
}

TFormKat::TFormKat(QWidget* Parent) : TFormRefUserCode(Parent) {
  DesignCaption = QStringLiteral("Категория работников");
  setWindowTitle(DesignCaption);
  auto* pages = new TAmbPageControl(this);
  pages->setObjectName(QStringLiteral("Pages"));
  pages->AddPage(QStringLiteral("Звания"), QStringLiteral("PageRank"));
  AddControl(pages, 1);
  AutoOpenPages << 0;
  resize(520, 420);
}

TFormClass TFormKat::GetPageFormClass(int Index) { return Index == 0 ? TFormClass::Of<TGridKatRank>() : TFormClass(); }

void TFormKat::InitPageForm(TAmbForm* Form, int Index) {
  TFormRefUserCode::InitPageForm(Form, Index);
  if (auto* grid = qobject_cast<TGridTTTRef*>(Form)) {
    // The category is the destination here too, so its own reference is passed as the linked one
    // and the ranks (257) as the source. The table name stays empty because SrcTableName takes it
    // from the source reference.
    grid->Setup(QString(), Ref() ? Ref()->GetNumber() : kKatRef, kRankRef);
    grid->DefaultOrder = QStringLiteral("Prp.UsrCode");
  }
}
