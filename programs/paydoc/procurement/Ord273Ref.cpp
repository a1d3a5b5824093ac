/*
 * Implements the list of order items, the lookups between an ОКДП code and its order number, and
 * the two small windows for picking a code. In TFormOkdpSel the fields work on each other: the
 * order number narrows the code choice, and a chosen code brings back its own order number through
 * OkdpOrderOfCode. TFormOkpdSel has the code alone. The choice buttons for codes appear only when
 * KnownTables has found the classifier's table.
 */
#include "Ord273Ref.h"

#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "LogRecAvto.h"
#include "OkdpRef.h"
#include "QueryUtils.h"
#include "ZakWindow.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

// ChooseOkdpCode sets this just before its modal choice and returns it to 0 afterwards. While it
// is not 0, PrepareSelectWindow leaves the opening level alone.
int OkdpOrderPreset = 0;

namespace {

TOrd273Ref* GOrd273 = nullptr;

const bool GRegistered = [] {
  RegisterRefClass<TOrd273Ref>(kOrd273Ref, QStringLiteral("43"),
                               QStringLiteral("Приказ №273. Номенклатура товаров/работ/услуг для нужд заказчиков"));
  return true;
}();

// A labelled editor row of a dialog.
TFldEdit* AddLine(TChildFormAvto* Form, const char* Name, const QString& Label) {
  auto* line = new QWidget(Form);
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(8, 2, 8, 2);
  auto* label = new QLabel(Label, line);
  label->setMinimumWidth(70);
  auto* edit = new TFldEdit(line);
  edit->setObjectName(QString::fromLatin1(Name));
  row->addWidget(label);
  row->addWidget(edit, 1);
  Form->AddControl(line);
  return edit;
}

}  // namespace

TOrd273Ref::TOrd273Ref(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  GridClass = &TGridOrd273::staticMetaObject;
  EditFormClass = &TFormOrd273::staticMetaObject;
  SetAllowDuplicates(false);
}

std::unique_ptr<TTableRec> TOrd273Ref::CreateRecord() {
  return std::make_unique<TLogRecAvto>(QStringLiteral("BuhOrd273"), QStringLiteral("Id"), GetDatabaseName());
}

void TOrd273Ref::DefineFields() {
  TRefClass::DefineFields();
  MapField(RefRoleCode, QStringLiteral("Id"));
  MapField(RefRoleShifr, QStringLiteral("Ord"));
  MapField(RefRoleName, QStringLiteral("Name"));
  MapField(RefRoleDel, QStringLiteral("Del"));
  SetFieldCaption(RefRoleShifr, QStringLiteral("Код"));
  SetAlias(QStringLiteral("Ord273"));
}

// A typed number is resolved to a key only when the caller has none; a given key is never replaced
// by the text.
bool TOrd273Ref::SelectValue(Variant& Key, QString& Text, bool Full, bool Modal) {
  if (!Text.isEmpty() && (Key.IsEmpty() || Key.IsNull() || Key.ToInt() == 0) && FindByShifr(Text, false))
    Key = Record()->FindField(QStringLiteral("Id"))->Value();
  return TRefClass::SelectValue(Key, Text, Full, Modal);
}

TOrd273Ref* Ord273Ref() { return CurrentDatabase()->RefList().GetCachedRef(GOrd273, kOrd273Ref); }

// The result points into the reference's own record, so read the value before the reference moves
// to another row.
const TFldRec* ChooseOrd273(const QString& Text) {
  TOrd273Ref* ref = Ord273Ref();
  Variant key;
  QString text = Text;
  if (!ref || !ref->SelectValue(key, text, false, true)) return nullptr;
  return ref->Record()->FindField(QStringLiteral("Ord"));
}

// A query passed in is closed and its SQL replaced, so it must not be one the caller is still
// reading. With nullptr a local query on the current database is used.
int OkdpOrderOfCode(TAmbQuery* Query, const QString& Code) {
  if (Code.trimmed().isEmpty()) return 0;
  TAmbQuery own;
  TAmbQuery* q = Query;
  if (!q) {
    own.SetDatabaseName(CurrentDatabaseName());
    q = &own;
  }
  q->Close();
  q->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Ord"), QStringLiteral("FROM BuhOKDP"),
                   QStringLiteral("WHERE Shifr=") + SqlStrLiteral(Code.trimmed()),
                   QStringLiteral("AND COALESCE(Del,0)=0")});
  RunQuery(q, true);
  const int order = q->Eof() || q->Fields(0)->IsNull() ? 0 : q->Fields(0)->AsInteger();
  q->Close();
  return order;
}

namespace {
struct TTablesKnown {
  bool Okdp = false, Okpd = false;
};
// The tables are looked up once, at the first call, and the answer holds until the program ends. A
// table created meanwhile is not noticed.
const TTablesKnown& KnownTables() {
  static const TTablesKnown known{TableExists(QStringLiteral("BuhOKDP")), TableExists(QStringLiteral("BuhOKPD"))};
  return known;
}
}  // namespace

bool OkdpTableExists() { return KnownTables().Okdp; }
bool OkpdTableExists() { return KnownTables().Okpd; }

// ==== TGridOrd273 ====

TGridOrd273::TGridOrd273(QWidget* Parent) : TGridSpr(Parent) {}

void TGridOrd273::CheckAction(int& Action, const Variant& Key) {
  TGridSpr::CheckAction(Action, Key);
  if (Action != actAdd || !DataRec) return;
  TAmbQuery q;
  q.SetDatabaseName(Ref()->GetDatabaseName());
  // Deleted rows count too, as there is no condition on Del. Items 3 and 7 propose 8, and an empty
  // table proposes 1.
  q.SQL().Assign({QStringLiteral("SELECT COALESCE(MAX(Ord),0)+1 FROM BuhOrd273")});
  RunQuery(&q, true);
  if (TFldRec* f = DataRec->FindField(QStringLiteral("Ord"))) f->SetAsInteger(q.Fields(0)->AsInteger());
}

// ==== TFormOrd273 ====

TFormOrd273::TFormOrd273(QWidget* Parent) : TFormRef(Parent) { DesignCaption = QStringLiteral("Приказ №273"); }

void TFormOrd273::SetRef(TCustomRef* Ref) {
  // The base clears the copy's deletion mark; here the copy keeps it.
  TFldsRec* rec = GetRecord() ? GetRecord() : (Ref ? Ref->Record() : nullptr);
  TFldRec* del = rec ? rec->FindField(QStringLiteral("Del")) : nullptr;
  // The mark must be read before the base call, which clears it, and is put back afterwards only
  // for a copy.
  const Variant mark = del ? del->Value() : Variant();
  TFormRef::SetRef(Ref);
  if (Mode == actCopy && del) del->SetValue(mark);
}

// ==== TFormOkdpSel ====

TFormOkdpSel::TFormOkdpSel(QWidget* Parent) : TChildFormAvto(Parent) {
  setWindowTitle(QStringLiteral("Выбор ОКДП"));
  DesignCaption = QStringLiteral("Выбор ОКДП");
  Mode = actChange;
  EOKDP = AddLine(this, "EOKDP", QStringLiteral("ОКДП"));
  // Seven characters is the width TOkdpRefClass gives in CodeWidth; the other window uses 12 in
  // the same way.
  EOKDP->setMaxLength(7);
  EOrd = AddLine(this, "EOrd", QStringLiteral("Приказ"));
  if (OkdpTableExists()) {
    EOKDP->SetButtonEditStyle(AmbBESCustom);
    EOKDP->OnButtonClick = [this](QObject*) { RunGuarded([this] { EOKDPButtonClick(); }); };
  }
  EOrd->SetButtonEditStyle(AmbBESCustom);
  EOrd->OnButtonClick = [this](QObject*) { RunGuarded([this] { EOrdButtonClick(); }); };
}

// The code may have been filled in before the window opens, so its order number is looked up on
// showing. When none is found, the order field keeps its text.
void TFormOkdpSel::showEvent(QShowEvent* Event) {
  TChildFormAvto::showEvent(Event);
  if (const int order = OkdpOrderOfCode(nullptr, EOKDP->text())) EOrd->setText(QString::number(order));
}

void TFormOkdpSel::EOKDPButtonClick() {
  QString code;
  if (!ChooseOkdpCode(EOKDP->text().trimmed(), EOrd->text(), code)) return;
  EOKDP->setText(code);
  const int chosen = OkdpOrderOfCode(nullptr, code);
  // The number of the chosen code replaces the one used for narrowing; a code without an order
  // clears the field, so code and order do not disagree.
  EOrd->setText(chosen ? QString::number(chosen) : QString());
}

// A cancelled choice returns nullptr and leaves the field as it was.
void TFormOkdpSel::EOrdButtonClick() {
  if (const TFldRec* ord = ChooseOrd273(EOrd->text().trimmed())) EOrd->setText(ord->GetAsString());
}

// ==== TFormOkpdSel ====

TFormOkpdSel::TFormOkpdSel(QWidget* Parent) : TChildFormAvto(Parent) {
  setWindowTitle(QStringLiteral("Выбор ОКПД"));
  DesignCaption = QStringLiteral("Выбор ОКПД");
  Mode = actChange;
  EOKPD = AddLine(this, "EOKPD", QStringLiteral("ОКПД"));
  EOKPD->setMaxLength(12);
  if (OkpdTableExists()) {
    EOKPD->SetButtonEditStyle(AmbBESCustom);
    EOKPD->OnButtonClick = [this](QObject*) { RunGuarded([this] { EOKPDButtonClick(); }); };
  }
}

// The typed text opens the selection on its row when it is a known code. Without a choice the text
// stays.
void TFormOkpdSel::EOKPDButtonClick() {
  QString code;
  if (ChooseClassifierCode(OkpdRef(), EOKPD->text().trimmed(), code)) EOKPD->setText(code);
}
