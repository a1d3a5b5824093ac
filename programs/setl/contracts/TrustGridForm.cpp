/*
 * Lists and edits the people attached to a contract, in two kinds that share the table AgrTrust
 * and differ by TrsKind. Some columns may be absent from a database, so their presence is looked
 * up once and cached; the grid's columns, its SELECT and the edit form all consult that cache and
 * therefore agree. The master record's AgrKey serves as AgrCode both in the row filter and in new
 * records.
 */
#include "TrustGridForm.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "RefPopup.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <optional>

namespace {

// An empty optional means the table has not been examined yet, which differs from examined with no
// optional columns found.
std::optional<TTrustColumns>& Found() {
  static std::optional<TTrustColumns> f;
  return f;
}

// Joins a column description as title;field;width, for example "Примечание;Comm;30".
QString Col(const char* Title, const char* Field, int Width) {
  return QString::fromUtf8(Title) + QLatin1Char(';') + QLatin1String(Field) + QLatin1Char(';') + QString::number(Width);
}

std::unique_ptr<TTableRec> TrustRec(const QString& Database) {
  return CreateTableRec(Database, QStringLiteral("AgrTrust"), QStringLiteral("KeyTrs"), QStringLiteral("KeyTrs"));
}

const QString kAddressHint = QStringLiteral("Правая кнопка мыши - выбор из справочника ");

}  // namespace

// The cached answer is not tied to a database name: after a switch to another database it stays in
// force until ResetTrustColumns. The returned reference should not be kept across that reset.
const TTrustColumns& TrustColumns() {
  if (!Found()) {
    const auto rec = TrustRec(CurrentDatabaseName());
    TTrustColumns c;
    c.RegAddress = rec->FindField(QStringLiteral("RegAddress"));
    c.MobilePhone = rec->FindField(QStringLiteral("MobilePhone"));
    c.Relate = rec->FindField(QStringLiteral("Relate"));
    Found() = c;
  }
  return *Found();
}

void ResetTrustColumns() { Found().reset(); }

TTrustGridForm::TTrustGridForm(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("TrustGridForm"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("AgrTrust");
  KeyFields = QStringLiteral("KeyTrs");
  SetMasterField(QStringLiteral("AgrKey"));
  SetStoreColumns(true);
  DefaultOrder = QStringLiteral("name");
  EditFormClass = TFormClass::Of<TTrustForm>();
  CollectActions();
  SetKind(1);
}

// BuildQuery, GetColumns and new records read FKind, so set the kind before the list is opened.
void TTrustGridForm::SetKind(int Kind) {
  FKind = Kind;
  DesignCaption = Kind == 1 ? QStringLiteral("Члены семьи") : QStringLiteral("Доверенные лица");
  setWindowTitle(DesignCaption);
  SetSubType(QString::number(Kind));
}

// Without a master record the key is 0, and the list is filtered by AgrCode 0.
int TTrustGridForm::MasterKey() { return MasterRecord ? FieldIntOf(MasterRecord, QStringLiteral("AgrKey")) : 0; }

void TTrustGridForm::GetColumns(QStringList& List) {
  const TTrustColumns& c = TrustColumns();
  List.clear();
  List << Col("Фамилия, Имя, Отчество", "Name", 50) << Col("Адрес фактический", "Address", 50);
  if (c.RegAddress) List << Col("Адрес регистрационный", "RegAddress", 20);
  List << Col("Дом.телефон", "HomePhone", 15) << Col("Раб.телефон", "WorkPhone", 15);
  if (c.MobilePhone) List << Col("Моб.телефон", "MobilePhone", 15);
  List << Col("Примечание", "Comm", 30);
  // Kinship is a column for family members only, although the query selects the field for both
  // kinds.
  if (c.Relate && FKind == 1) List << Col("Степень родства", "Relate", 15);
}

void TTrustGridForm::BuildQuery() {
  // The base class runs first because the statement is replaced as a whole below. For contract 25
  // and kind 2 the filter asks for AgrCode 25 and TrsKind 2.
  TGridToolBar::BuildQuery();
  const TTrustColumns& c = TrustColumns();
  QString fields = QStringLiteral("SELECT KeyTrs, Name, Address, HomePhone, WorkPhone");
  if (c.RegAddress) fields += QStringLiteral(", RegAddress");
  if (c.MobilePhone) fields += QStringLiteral(", MobilePhone");
  if (c.Relate) fields += QStringLiteral(", Relate");
  fields += QStringLiteral(", Comm FROM AgrTrust");
  QString order;
  GetOrderByClause(order);
  qSelect->SQL().Assign({fields,
                         QStringLiteral("WHERE AgrCode=") + SqlIntLiteral(MasterKey()) + QStringLiteral(" AND TrsKind=") +
                             SqlIntLiteral(FKind),
                         order});
}

// Sorting is added to whatever set the caller passes, working on a copy because the argument is
// const.
void TTrustGridForm::SetActions(const TActionSet& Set) {
  TActionSet set = Set;
  set.set(size_t(actSort));
  TGridToolBar::SetActions(set);
}

// release hands the record over as a plain pointer, so the caller becomes responsible for deleting
// it.
TFldsRec* TTrustGridForm::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return TrustRec(qSelect->DatabaseName()).release();
}

// A new record gets the same contract and kind the query filters by; without them the saved row
// would not appear in this list. Action goes to the base class by reference, so it is tested only
// after that call.
void TTrustGridForm::ReadRecordForAction(int& Action, const Variant& Key) {
  TGridToolBar::ReadRecordForAction(Action, Key);
  if (Action != actAdd || !DataRec) return;
  SetFieldOf(DataRec, QStringLiteral("AgrCode"), Variant(std::int64_t(MasterKey())));
  SetFieldOf(DataRec, QStringLiteral("TrsKind"), Variant(std::int64_t(FKind)));
}

// A form of another class passes through unchanged, since the cast then gives null.
bool TTrustGridForm::SetupEditForm(int Action, TAmbForm* Form) {
  if (auto* f = qobject_cast<TTrustForm*>(Form)) f->SetKind(FKind);
  return TGridToolBar::SetupEditForm(Action, Form);
}

TTrustForm::TTrustForm(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("TrustForm"));
  auto* w = new QWidget(this);
  auto* v = new QVBoxLayout(w);
  v->setContentsMargins(4, 4, 4, 4);
  // Makes one captioned row and returns its editor. Line receives the whole row, so that hiding it
  // takes the caption away too; rows appear in the order of the calls.
  const auto line = [&](const char* Caption, const char* Name, const char* Field, QWidget** Line = nullptr) {
    auto* l = new QWidget(w);
    auto* h = new QHBoxLayout(l);
    h->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QString::fromUtf8(Caption), l);
    label->setMinimumWidth(130);
    auto* e = new TFldEdit(l);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    h->addWidget(label);
    h->addWidget(e, 1);
    v->addWidget(l);
    if (Line) *Line = l;
    return e;
  };
  EName = line("ФИО", "EName", "Name");
  EMobilePhone = line("Моб. телефон", "EMobilePhone", "MobilePhone", &FMobileLine);
  EHomePhone = line("Дом. телефон", "EHomePhone", "HomePhone");
  EWorkPhone = line("Раб. телефон", "EWorkPhone", "WorkPhone");
  EComm = line("Примечание", "EComm", "Comm");
  EAddress = line("Адрес фактический", "EAddress", "Address");
  ERegAddress = line("Адрес регистрацион.", "ERegAddress", "RegAddress", &FRegLine);
  ERelate = line("Степень родства", "ERelate", "Relate", &PRelate);
  PRelate->setObjectName(QStringLiteral("PRelate"));
  for (TFldEdit* e : {EAddress, ERegAddress}) {
    e->setToolTip(kAddressHint);
    AttachAddressMenu(e);
  }
  AddControl(w);
  SetKind(1);
}

// Affects the caption alone; whether the kinship row shows is decided in BindControls from the
// record's TrsKind.
void TTrustForm::SetKind(int Kind) {
  DesignCaption = Kind == 1 ? QStringLiteral("Члены семьи") : QStringLiteral("Доверенные лица");
  setWindowTitle(DesignCaption);
}

void TTrustForm::BindControls() {
  const TTrustColumns& c = TrustColumns();
  TFldsRec* rec = GetRecord();
  // A box whose column the table lacks is neither bound nor shown.
  if (!c.MobilePhone) EMobilePhone->SetFieldName(QString());
  if (!c.RegAddress) ERegAddress->SetFieldName(QString());
  if (!c.Relate) ERelate->SetFieldName(QString());
  // Field names have to be cleared before this call, while the rows can be hidden after it.
  TChildFormAvto::BindControls();
  FMobileLine->setVisible(c.MobilePhone);
  FRegLine->setVisible(c.RegAddress);
  // Kinship needs the column, a record and TrsKind 1; with no record the row is hidden.
  PRelate->setVisible(c.Relate && rec && FieldIntOf(rec, QStringLiteral("TrsKind")) == 1);
}
