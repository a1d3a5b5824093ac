/*
 * Registers the references of the estimates module and implements them: attributes, contract types
 * and the types of estimate and act texts. Registration runs during static initialisation, and the
 * accessor functions later fetch cached objects by number. The text types share one base class
 * that differs by area and finds, creates or tidies the type of a correspondent kind under a lock.
 * Attributes are bits of a 32-bit mask: the grid hands out bit numbers to new ones, and two list
 * functions turn a mask into check boxes and back.
 */
#include "SmRefs.h"

#include "AmbDatabase.h"
#include "AmbHooks.h"
#include "AmbQuery.h"
#include "Firm.h"
#include "SmSectionBlock.h"
#include "SprRef.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QListWidget>
#include <libpq-fe.h>

namespace {

// Cache slots for the accessor functions below, each passed to GetCachedRef together with its
// reference number.
struct TSmRefState {
  TCustomRef* Type = nullptr;
  TSmCntTypeRef* CntType = nullptr;
  TSmSmetaWTypeRef* SmetaText = nullptr;
  TSmActWTypeRef* ActText = nullptr;
};

TSmRefState& State() {
  static TSmRefState s;
  return s;
}

void AddRecCode(TCustomAgrTypeRC& Ref) {
  // Read when the parameters are loaded, so another current firm takes effect at the next
  // ReloadParams.
  Ref.ExtraQueryValues << QStringLiteral("RecCode=") + SqlIntLiteral(CurrentFirmCode());
}

// A failure rolls back the caller-less transaction it ran in.
struct TOwnTransaction {
  TAmbVirtualDatabase* Db;
  bool Own = false;
  bool Done = false;
  explicit TOwnTransaction(TAmbQuery& Q) : Db(Q.Connection()) {
    if (Db && !Db->Connected()) Db->Open();
    // Pending work is finished before the status is asked for, since a connection with a command
    // still running does not report PQTRANS_IDLE.
    if (Db) Db->FinishPending();
    // Own is set only on an idle connection. Inside a caller's transaction no BEGIN, COMMIT or
    // ROLLBACK is sent, and the outcome stays with the caller.
    Own = Db && Db->Handle() && PQtransactionStatus(Db->Handle()) == PQTRANS_IDLE;
    if (Own) RunQueryLines(&Q, false, {QStringLiteral("BEGIN;")});
  }
  void Commit(TAmbQuery& Q) {
    if (Own) RunQueryLines(&Q, false, {QStringLiteral("COMMIT;")});
    // Set after COMMIT, so that a COMMIT that throws still leads to the rollback in the
    // destructor.
    Done = true;
  }
  // Covers early returns and exceptions alike. PQexec reports an error in its result and does not
  // throw, which matters here because the destructor may run while an exception unwinds the stack.
  ~TOwnTransaction() {
    if (Own && !Done && Db->Handle() && PQstatus(Db->Handle()) == CONNECTION_OK && PQtransactionStatus(Db->Handle()) != PQTRANS_IDLE)
      PQclear(PQexec(Db->Handle(), "ROLLBACK"));
  }
};

// Gives the keys in ascending order, so front() is the lowest. WithTemplates keeps the types that
// have at least one AgrMaket row. Q is closed before and after, which lets the caller go on using
// the same query.
QList<int> TypeKeys(TAmbQuery& Q, int Area, int Kind, bool WithTemplates) {
  QStringList sql{QStringLiteral("SELECT KeyAgrType FROM AgrType"), QStringLiteral("WHERE Agr_id=") + SqlIntLiteral(Area),
                  QStringLiteral("  AND Kind=") + SqlIntLiteral(Kind)};
  if (WithTemplates) sql << QStringLiteral("AND Exists (SELECT * FROM AgrMaket") << QStringLiteral("WHERE AgrTypeCode=KeyAgrType)");
  sql << QStringLiteral("ORDER BY KeyAgrType");
  Q.Close();
  RunQueryLines(&Q, true, sql);
  QList<int> keys;
  for (Q.First(); !Q.Eof(); Q.Next()) keys << Q.Fields(0)->AsInteger();
  Q.Close();
  return keys;
}

const bool GRegistered = [] {
  TRefRegList& reg = RefRegList();
  const struct {
    int Number;
    const char* Table;
    const char* Caption;
  } items[] = {{kSmTypeRef, "SMTYPE", "Типы смет"},
               {kSmPrzRef, "SmPrz", "Признаки"},
               {kSmCntTypeRef, "SmCntType", "Типы договоров (сметы)"},
               {kSmSmetaWTypeRef, "SmWSmeta", "Типы текстов смет"},
               {kSmActWTypeRef, "SmWAct", "Типы текстов актов"}};
  // A number that is already registered keeps its table and caption; the class is set below in
  // either case.
  for (const auto& i : items)
    if (!reg.FindByNumber(i.Number)) reg.Register(i.Number, QString::fromUtf8(i.Table), QString::fromUtf8(i.Caption));
  reg.SetRefClass(RefClassOf<TSprRef>(), kSmTypeRef);
  reg.SetRefClass(RefClassOf<TPrzRef>(), kSmPrzRef);
  reg.SetRefClass(RefClassOf<TSmCntTypeRef>(), kSmCntTypeRef);
  reg.SetRefClass(RefClassOf<TSmSmetaWTypeRef>(), kSmSmetaWTypeRef);
  reg.SetRefClass(RefClassOf<TSmActWTypeRef>(), kSmActWTypeRef);
  return true;
}();

}  // namespace

// ---- attributes ----

TPrzRef::TPrzRef(TRefListClass* List, const QString& TableName, const QString& Caption) : TRefClass(List, TableName, Caption) {}

std::unique_ptr<TTableRec> TPrzRef::CreateRecord() {
  return CreateTableRec(GetDatabaseName(), QStringLiteral("SmPrz"), QStringLiteral("KeyPrz"), QStringLiteral("KeyPrz"));
}

void TPrzRef::DefineFields() {
  MapField(RefRoleCode, QStringLiteral("KeyPrz"));
  MapField(RefRoleShifr, QStringLiteral("shifr"));
  MapField(RefRoleName, QStringLiteral("name"));
  SetAlias(QStringLiteral("Ref"));
  GridClass = &TGridPrz::staticMetaObject;
}

TGridPrz::TGridPrz(QWidget* Parent) : TGridSpr(Parent) {}

QString TGridPrz::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  // The column added in GetColumns shows this field, so the two have to change together.
  AppendDelimited(list, QStringLiteral(","), Ref()->GetAliasPrefix() + QStringLiteral("BitNum"));
  return list;
}

void TGridPrz::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  List << QStringLiteral("Бит;BitNum;8");
}

void TGridPrz::GetWhere(QString& Text) {
  TGridSpr::GetWhere(Text);
  // Hides the attributes that are not the users' own. FillAttributeList has no such condition and
  // offers them too.
  AppendAndCond(Text, QStringLiteral("UserPrz=1"));
}

int TGridPrz::NextFreeBit(const QString& DatabaseName) {
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName);
  // DISTINCT and the order are both needed, because the loop below expects each number once and
  // rising.
  RunQueryLines(&q, true, {QStringLiteral("SELECT DISTINCT BitNum FROM SmPrz"), QStringLiteral("WHERE UserPrz = 1"), QStringLiteral("ORDER BY BitNum")});
  int n = 16;
  // Walks up while the numbers run without a gap. With 16, 17 and 19 taken, n goes to 17 and 18,
  // then 19 differs from 18 and 18 is returned. An empty result gives 16, and 16 to 31 all taken
  // give 32.
  for (q.First(); !q.Eof() && q.Fields(0)->AsInteger() == n && n <= 32; q.Next()) ++n;
  q.Close();
  return std::min(n, 32);
}

void TGridPrz::CheckAction(int& Action, const Variant& Key) {
  TGridSpr::CheckAction(Action, Key);
  // The base class may have changed the action, so it is tested only after its call.
  if (Action != actAdd || !DataRec) return;
  const int bit = NextFreeBit(Ref()->GetDatabaseName());
  // The mask has bits 0 to 31, so 32 means no room: the message is shown and action 0 takes the
  // place of adding.
  if (bit >= 32) {
    Action = 0;
    AmbHooks::Message(QStringLiteral("Справочник содержит максимальное кол-во признаков"));
    return;
  }
  if (TFldRec* f = DataRec->FindField(QStringLiteral("BitNum"))) f->SetAsInteger(bit);
  if (TFldRec* f = DataRec->FindField(QStringLiteral("UserPrz"))) f->SetAsInteger(1);
}

// ---- contract types ----

TSmCntTypeRef::TSmCntTypeRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TCustomAgrTypeRC(List, TableName, Caption) {
  // The same area number that TSmCntRec uses to delete a contract's texts.
  AgrId = 1;
  ReloadParams();
}

void TSmCntTypeRef::ReloadParams() {
  TCustomAgrTypeRC::ReloadParams();
  AddRecCode(*this);
}

bool TSmCntTypeRef::LoadAgreementType() {
  // The type comes from the contract being worked on. Without a contract record or its TypeCode
  // the code stays a null Variant, and the read is tried with that.
  const TFldRec* f = AgreementRecord ? AgreementRecord->FindField(QStringLiteral("TypeCode")) : nullptr;
  Variant code;
  if (f) f->GetValue(code);
  TTableRec* rec = Record();
  if (!rec) return false;
  rec->FieldByName(QStringLiteral("KeyAgrType"))->SetValue(code);
  return rec->Read();
}

int TSmCntTypeRef::GetDocumentCount() {
  TAmbQuery q;
  q.SetDatabaseName(GetDatabaseName());
  // Counts the contracts that use the current type.
  RunQueryLines(&q, true, {QStringLiteral("Select Count(*) from SmCnt"), QStringLiteral("Where TypeCode=") + SqlIntLiteral(CurrentCode())});
  const int n = q.IsEmpty() ? 0 : q.Fields(0)->AsInteger();
  q.Close();
  return n;
}

// ---- text types ----

TSmCustomWTypeRef::TSmCustomWTypeRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TCustomAgrTypeRC(List, TableName, Caption) {
  TypeByKind = true;
}

void TSmCustomWTypeRef::ReloadParams() {
  TCustomAgrTypeRC::ReloadParams();
  AddRecCode(*this);
}

// Kind 0 stands for the correspondent's own kind. With no type found, kinds 1 and 2 get a new one
// and any other kind fails. With several, one that can be spared is deleted. The record is read at
// the end only if exactly one type is left.
bool TSmCustomWTypeRef::LoadTypeByKind(int Kind) {
  const int k = Kind != 0 ? Kind : GetCorrespondentKind();
  TAmbQuery q;
  q.SetDatabaseName(GetDatabaseName());
  int key = 0;
  try {
    // One workstation at a time looks for, makes and tidies the type of an area and kind: two
    // first texts opened at once would otherwise both make one.
    TOwnTransaction tr(q);
    // Parameter parsing is on just for the lock statement with its :lockkey; the later statements
    // are built from literals and run with it off.
    q.SetParamCheck(true);
    q.SQL().Assign({QStringLiteral("SELECT AmbSerialize(:lockkey)")});
    // Area 6 and kind 1 give "amb agrtype 6 1", so each pair of area and kind has a key of its
    // own.
    q.SetParamValue(QStringLiteral("lockkey"), Variant(QStringLiteral("amb agrtype %1 %2").arg(AgrId).arg(k)));
    RunQuery(&q, false);
    q.SetParamCheck(false);
    QList<int> keys = TypeKeys(q, AgrId, k, false);
    bool failed = false;
    if (keys.isEmpty()) {
      if (k == 1 || k == 2) {
        const QString name = GetTemplatesCaption() + (k == 1 ? QStringLiteral(" для юридических лиц") : QStringLiteral(" для физических лиц"));
        RunQueryLines(&q, false,
                      {QStringLiteral("INSERT INTO AgrType"), QStringLiteral(" (Shifr,Name,Kind,Agr_ID,DefMktCode,Only1Obj) Values"),
                       QStringLiteral("(%1,%2,%3,%4,0,0)")
                           .arg(SqlStrLiteral(k == 1 ? QStringLiteral("ЮЛ") : QStringLiteral("ФЛ")), SqlStrLiteral(name), SqlIntLiteral(k),
                                SqlIntLiteral(AgrId))});
      } else {
        failed = true;
      }
    } else if (keys.size() > 1) {
      // Types that have templates are spared. Of keys 4 and 9, with templates only under 9, type 4
      // is dropped; with templates under neither, the lowest, 4, goes; with templates under both,
      // drop stays 0 and the call fails.
      const QList<int> used = TypeKeys(q, AgrId, k, true);
      int drop = 0;
      if (used.isEmpty())
        drop = keys.front();
      else if (used.size() == 1)
        for (int c : keys)
          if (c != used.front()) {
            drop = c;
            break;
          }
      if (drop == 0) {
        failed = true;
      } else {
        RunQueryLines(&q, false,
                      {QStringLiteral("DELETE FROM AgrType"), QStringLiteral("WHERE Agr_id=") + SqlIntLiteral(AgrId),
                       QStringLiteral("  AND Kind=") + SqlIntLiteral(k), QStringLiteral("  AND KeyAgrType=") + SqlIntLiteral(drop)});
      }
    }
    if (failed) {
      AmbHooks::Message(QStringLiteral("Ошибка чтения из справочника типов"));
      // Leaves before Commit, so a transaction begun here is rolled back by the destructor of tr.
      return false;
    }
    // Read again inside the transaction, because the INSERT does not return the key it made and a
    // delete has changed the list.
    keys = TypeKeys(q, AgrId, k, false);
    tr.Commit(q);
    if (keys.size() != 1) return false;
    key = keys.front();
  } catch (const EAmbError& e) {
    q.SetParamCheck(false);
    ShowQueryError(e);
    return false;
  }
  return ReadByCode(Variant(key));
}

bool TSmCustomWTypeRef::ResolveText(Variant& Key, QString& Text, QString& Name, bool ByName, bool ShowWindow, bool Required,
                                    bool AcceptPattern, bool AppendSelection, TMTable* SelectionTable, bool IncludeDeleted,
                                    void* CallbackData, const TRefLookupCallback& Callback) {
  (void)Text, (void)Name, (void)ByName, (void)ShowWindow, (void)Required, (void)AcceptPattern, (void)AppendSelection;
  (void)SelectionTable, (void)IncludeDeleted, (void)CallbackData, (void)Callback;
  // Key is written only when the type was loaded and EditRefRecord returned true; Text and Name
  // stay as the caller passed them.
  if (!LoadTypeByKind(1) || !Record() || !EditRefRecord(this, 5, Record())) return false;
  Key = Variant(CurrentCode());
  return true;
}

TSmSmetaWTypeRef::TSmSmetaWTypeRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TSmCustomWTypeRef(List, TableName, Caption) {
  // The base constructor does not load the parameters, so each derived class does it once its area
  // is set.
  AgrId = 6;
  ReloadParams();
}

TSmActWTypeRef::TSmActWTypeRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TSmCustomWTypeRef(List, TableName, Caption) {
  AgrId = 7;
  ReloadParams();
}

TCustomRef* EstimateTypeRef() { return CurrentDatabase()->RefList().GetCachedRef(State().Type, kSmTypeRef); }
TSmCntTypeRef* SmContractTypeRef() { return CurrentDatabase()->RefList().GetCachedRef(State().CntType, kSmCntTypeRef); }
TSmSmetaWTypeRef* EstimateTextTypeRef() { return CurrentDatabase()->RefList().GetCachedRef(State().SmetaText, kSmSmetaWTypeRef); }
TSmActWTypeRef* ActTextTypeRef() { return CurrentDatabase()->RefList().GetCachedRef(State().ActText, kSmActWTypeRef); }

bool TSmCustomWTypeRef::InsertParamMarker(const QString& Name) {
  if (Name.compare(QStringLiteral("Шаблон раздела"), Qt::CaseInsensitive) == 0) return PutSectionTemplateBlock();
  return TCustomAgrTypeRC::InsertParamMarker(Name);
}

void FillAttributeList(QListWidget* List, const QString& Database, quint32 Prz) {
  List->clear();
  TAmbQuery q;
  q.SetDatabaseName(Database);
  RunQueryLines(&q, true, {QStringLiteral("SELECT Name,BitNum FROM SmPrz ORDER BY BitNum")});
  for (q.First(); !q.Eof(); q.Next()) {
    auto* item = new QListWidgetItem(q.Fields(0)->AsString().trimmed(), List);
    const int bit = q.Fields(1)->AsInteger();
    item->setData(Qt::UserRole, bit);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // The cast and the remainder keep the shift within 0 to 31, as shifting a 32-bit value further
    // is undefined. Bit 17 tests the mask 131072. CheckedAttributes uses the same formula, so a
    // mask survives the way through the list.
    item->setCheckState(Prz & (1u << (unsigned(bit) % 32)) ? Qt::Checked : Qt::Unchecked);
  }
  q.Close();
}

quint32 CheckedAttributes(const QListWidget* List) {
  // Built from the items alone: a bit that has no item in List comes back as 0, whatever the mask
  // passed to FillAttributeList held.
  quint32 prz = 0;
  for (int i = 0; i < List->count(); ++i)
    if (List->item(i)->checkState() == Qt::Checked) prz |= 1u << (unsigned(List->item(i)->data(Qt::UserRole).toInt()) % 32);
  return prz;
}
