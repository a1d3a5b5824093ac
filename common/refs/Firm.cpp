/*
 * Provides the legal entities' reference, the process's current legal entity, and the checks and
 * small queries built on them. One shared state holds the current code, the cached reference and
 * the outcome of a detection step. FirmRef obtains the reference first and then triggers
 * detection, which restores the saved code and looks for the bank table. Restoring can call
 * FirmRef again through TFirmAttr, and the Detecting flag ends that loop. Making a code current
 * also exchanges signatory names between the entity's row and the workstation.
 */
#include "Firm.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "FormFrm.h"
#include "GridFirm.h"
#include "GridSpr.h"
#include "GridTreePath.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RefRegList.h"
#include "SqlUtils.h"

namespace {

struct TFirmState {
  int CurrentCode = 0;
  bool Detected = false;
  // True while DetectFirmRefTables is at work; a nested call sees it and returns at once instead
  // of recursing without end.
  bool Detecting = false;
  // Final only once Detected is true; until then it reads false.
  bool BankExists = false;
  TCustomRef* Ref = nullptr;
};

TFirmState& State() {
  static TFirmState state;
  return state;
}

const QString kBoot = QStringLiteral("boot");
const QString kCurFirmCode = QStringLiteral("CurFirmCode");

}  // namespace

// ---- record and reference ----

TFirmRec::TFirmRec() : TFirmRec(QString()) {}

TFirmRec::TFirmRec(const QString& DatabaseName) {
  SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  SetRecName(QStringLiteral("Firm"));
  Reopen();
  SetKeyFields(QStringLiteral("code"), QStringLiteral("code"));
}

bool TFirmRec::DoInsert() {
  // Set right before the insert, so it overrides whatever del value the caller left in the record.
  if (TFldRec* del = FindField(QStringLiteral("del"))) del->SetAsInteger(0);
  return TTableRec::DoInsert();
}

TFirmRefClass::TFirmRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TGrpRefClass(List, TableName, Caption) {
  EditFormClass = &TFormFrm::staticMetaObject;
  GridClass = &TGridFirm::staticMetaObject;
  // Filters over correspondents take several rows.
  SelectionTableSupport = true;
}

std::unique_ptr<TTableRec> TFirmRefClass::CreateRecord() { return std::make_unique<TFirmRec>(GetDatabaseName()); }

void TFirmRefClass::DefineFields() {
  TGrpRefClass::DefineFields();
  MapField(RefRoleShifr, QStringLiteral("shifr"));
  MapField(RefRoleDel, QStringLiteral("del"));
  MapField(RefRoleName, QStringLiteral("name"));
  SetAlias(QStringLiteral("Frm"));
  TreePanelClass = &TGridTreePath::staticMetaObject;
}

// The detection runs once the reference is made: loading the current entity reads through it.
TCustomRef* FirmRef() {
  TCustomRef* ref = CurrentDatabase()->RefList().GetCachedRef(State().Ref, kFirmRef);
  DetectFirmRefTables();
  return ref;
}

// ---- current legal entity ----

int CurrentFirmCode() { return State().CurrentCode; }

const TTableRec* CurrentFirmRecord() {
  TCustomRef* ref = FirmRef();
  // This moves the shared cached reference to the row. The returned record belongs to that
  // reference, and its contents last only until something else reads through it.
  if (!ref || CurrentFirmCode() == 0 || !ref->ReadByCode(Variant(CurrentFirmCode()))) return nullptr;
  return ref->Record();
}

void SetCurrentFirmCode(int Code) {
  TFirmState& s = State();
  // Setting the same code again does not reload the names, even if the row was edited meanwhile.
  if (Code == s.CurrentCode) return;
  // Stored before the names are loaded, so the code stays current even when there is no
  // workstation or Load finds no row.
  s.CurrentCode = Code;
  TCustomArm* arm = CurrentArm();
  if (Code == 0 || !arm) return;
  TFirmAttr attr;
  // Seeding the object with the workstation's names is what lets Load write them into empty
  // columns. Post, BuhDol and KasFIO stay empty here, so this path never fills those columns in
  // the table.
  attr.FIO = arm->HeadName;
  attr.BuhFIO = arm->ChiefAccName;
  if (!attr.Load(Code)) return;
  if (attr.HasFIO && !attr.FIO.isEmpty()) arm->HeadName = attr.FIO;
  if (attr.HasBuhFIO && !attr.BuhFIO.isEmpty()) arm->ChiefAccName = attr.BuhFIO;
}

bool LoadCurrentFirmCode() {
  TAmbSqlIniFile* store = SettingsStore();
  // Without a store the text is empty, and toInt turns empty or non-numeric text into 0, which
  // stands for no current entity.
  const QString text = store ? store->ReadString(kBoot, kCurFirmCode, QStringLiteral("0")) : QString();
  SetCurrentFirmCode(text.trimmed().toInt());
  return CurrentFirmCode() != 0;
}

void SaveCurrentFirmCode() {
  if (TAmbSqlIniFile* store = SettingsStore()) store->WriteString(kBoot, kCurFirmCode, QString::number(CurrentFirmCode()));
}

void DetectFirmRefTables() {
  TFirmState& s = State();
  if (s.Detected || s.Detecting) return;
  s.Detecting = true;
  try {
    // A code that was set before detection wins over the saved one.
    if (s.CurrentCode == 0) LoadCurrentFirmCode();
    std::vector<bool> found(1);
    TablesExists({QStringLiteral("AmbBank")}, found);
    s.BankExists = found.at(0);
    s.Detected = true;
  } catch (const std::exception&) {
    // Tried again on the next call; the bank features stay off meanwhile.
  }
  // Reset after success and after a caught failure alike; left true, it would turn later calls
  // into no-ops and prevent the retry.
  s.Detecting = false;
}

bool BankTableExists() {
  DetectFirmRefTables();
  return State().BankExists;
}

QString FirmKindText(int Kind) {
  switch (Kind) {
    case 0: return QStringLiteral("Юр.лицо");
    case 1: return QStringLiteral("ПБОЮЛ");
    case 2: return QStringLiteral("Частное лицо");
    default: return {};
  }
}

int RefInnWidth(TCustomRef* Ref) {
  // A missing reference, record or column gives width 0, and so does a column that is not a string
  // field.
  const TFldRec* inn = Ref && Ref->Record() ? Ref->Record()->FindField(QStringLiteral("Inn")) : nullptr;
  const auto* text = dynamic_cast<const TFldString*>(inn);
  return text ? text->Size() : 0;
}

QString InnColumnDecl(TCustomRef* Ref, const QString& ColumnName) {
  // For example, a width of 12 and the name Inn give "Inn VARCHAR(12) NULL", so a column declared
  // this way is as wide as the reference's own.
  return ColumnName + QStringLiteral(" VARCHAR(") + QString::number(RefInnWidth(Ref)) + QStringLiteral(") NULL");
}

// ---- signatories ----

bool TFirmAttr::Load(int ACode) {
  Code = ACode;
  TCustomRef* ref = FirmRef();
  const TTableRec* rec = ref->Record();
  struct TColumn {
    const char* Name;
    QString* Value;
    bool* Has;
  };
  const TColumn columns[] = {{"Post", &Post, &HasPost},
                             {"FIO", &FIO, &HasFIO},
                             {"BuhDol", &BuhDol, &HasBuhDol},
                             {"BuhFIO", &BuhFIO, &HasBuhFIO},
                             {"KasFIO", &KasFIO, &HasKasFIO}};
  // The Has flags describe the table, not the row, so they are filled even for code 0, where the
  // method then returns false.
  for (const TColumn& c : columns) *c.Has = rec->FindField(QLatin1String(c.Name)) != nullptr;
  if (Code == 0) return false;
  const QString table = ref->GetTableName();
  const QString key = ref->FieldName(RefRoleCode);
  TAmbQuery q;
  q.SetDatabaseName(ref->GetDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("*"), QStringLiteral("FROM ") + table,
                  QStringLiteral("WHERE ") + key + QLatin1Char('=') + SqlIntLiteral(Code)});
  RunQuery(&q, true);
  if (q.Eof()) return false;
  QStringList set;
  for (const TColumn& c : columns) {
    if (!*c.Has) continue;
    const QString value = q.FieldByName(QLatin1String(c.Name))->AsString();
    // A value in the row wins and replaces the object's. Otherwise the object's value, if it has
    // one, is queued for the UPDATE: with FIO empty in the row and "A" in the object, the set gets
    // FIO='A'; with both empty nothing is written.
    if (!value.isEmpty())
      *c.Value = value;
    else if (!c.Value->isEmpty())
      set << QLatin1String(c.Name) + QLatin1Char('=') + SqlStrLiteral(*c.Value);
  }
  // Closed first because the same query object carries the UPDATE.
  q.Close();
  if (!set.isEmpty()) {
    q.SQL().Assign({QStringLiteral("UPDATE ") + table + QStringLiteral(" SET"), set.join(QLatin1Char(',')),
                    QStringLiteral("WHERE ") + key + QLatin1Char('=') + SqlIntLiteral(Code)});
    RunQuery(&q, false);
  }
  return true;
}

// ---- INN + KPP duplicates ----

int FirmInnKppUsed(const TFldsRec* Record) {
  TCustomRef* ref = FirmRef();
  const QString key = ref->FieldName(RefRoleCode);
  // A null record or a missing column becomes the word NULL, which keeps the statement valid.
  auto literal = [Record](const QString& Name) {
    QString text = QStringLiteral("NULL");
    if (const TFldRec* f = Record ? Record->FindField(Name) : nullptr) f->GetSqlLiteral(text);
    return text;
  };
  TAmbQuery q;
  q.SetDatabaseName(ref->GetDatabaseName());
  // NULLIF folds '' into NULL, and IS NOT DISTINCT FROM treats two NULLs as equal, which a plain =
  // would not. The last condition leaves out the record's own row, so saving an unchanged entity
  // does not count itself.
  q.SQL().Assign({QStringLiteral("SELECT COUNT(*) FROM ") + ref->GetTableName(),
                  QStringLiteral("WHERE NULLIF(Inn,'') IS NOT DISTINCT FROM NULLIF(") + literal(QStringLiteral("Inn")) +
                      QStringLiteral(",'') AND NULLIF(KPP,'') IS NOT DISTINCT FROM NULLIF(") +
                      literal(QStringLiteral("KPP")) + QStringLiteral(",'')"),
                  QStringLiteral("  AND ") + key + QStringLiteral(" IS DISTINCT FROM ") + literal(key)});
  RunQuery(&q, true);
  const int count = q.Eof() ? 0 : q.Fields(0)->AsInteger();
  q.Close();
  return count;
}

bool ConfirmFirmInnKpp(const TFldsRec* Record) {
  if (FirmInnKppUsed(Record) == 0) return true;
  // The answer is inverted because the question offers to correct the pair: Yes returns false, and
  // No returns true and lets the duplicate through.
  return !AskYesNo(QStringLiteral("Пара \"ИНН\"+\"КПП\" уже задействована у других юр.лиц\r\nЖелаете исправить?"),
                   QStringLiteral("Дублирование"), true);
}

QString FirmNameOf(int Code) {
  if (Code == 0) return {};
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // Reads the table directly rather than through FirmRef, so the shared record keeps its position
  // and no detection is triggered.
  RunQueryLines(&q, true, {QStringLiteral("SELECT Name FROM Firm WHERE Code=") + SqlIntLiteral(Code)});
  const QString name = q.IsEmpty() ? QString() : q.Fields(0)->AsString().trimmed();
  q.Close();
  return name;
}

// Only the cached pointer is dropped; the reference object is not deleted here.
void ResetFirmState() { State() = TFirmState(); }

namespace {

const bool GFirmRegistered = [] {
  RegisterRefClass<TFirmRefClass>(kFirmRef, QStringLiteral("Firm"), QStringLiteral("Юридические лица"));
  return true;
}();

}  // namespace
