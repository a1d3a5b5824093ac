/*
 * Keeps the list of privileges granted on one contract and the form for a single grant. Adding
 * starts with the choice of a privilege: ReadRecordForAction fills the new record with it and the
 * contract key, or calls the action off. The per cent is not part of the grant; the list joins it
 * in and the form looks it up by the chosen key.
 */
#include "GridPriv.h"

#include "AgrRef.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "CustomRef.h"
#include "DisplayFormats.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

std::function<bool(Variant& Key)> TGridPriv::ChoosePrivilege;

namespace {

QString Col(const char* Title, const char* Field, int Width) {
  return QString::fromUtf8(Title) + QLatin1Char(';') + QLatin1String(Field) + QLatin1Char(';') + QString::number(Width);
}

}  // namespace

TGridPriv::TGridPriv(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridPriv"));
  DesignCaption = QStringLiteral("Список льгот");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("AgrPrvlg");
  KeyFields = QStringLiteral("prvkey");
  SetMasterField(QStringLiteral("AgrKey"));
  SetStoreColumns(true);
  // The prefix is the alias of privilege in BuildQuery, so the two must change together.
  DefaultOrder = QStringLiteral("s.name");
  EditFormClass = TFormClass::Of<TFormAgrPriv>();
  CollectActions();
}

int TGridPriv::MasterKey() { return MasterRecord ? FieldIntOf(MasterRecord, QStringLiteral("AgrKey")) : 0; }

void TGridPriv::GetColumns(QStringList& List) {
  List.clear();
  List << Col("Льгота", "name", 30) << Col("Процент", "prc", 8) << Col("Документ", "docnum", 20);
}

void TGridPriv::BuildQuery() {
  TGridToolBar::BuildQuery();
  QString order;
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT s.prc, s.name, d.prvkey, d.docnum FROM agrprvlg d"),
                         QStringLiteral("LEFT OUTER JOIN privilege s ON s.keypriv=d.prvcode"),
                         QStringLiteral("WHERE d.agrcode=") + SqlIntLiteral(MasterKey()), order});
}

TFldsRec* TGridPriv::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  // release() hands the record over, so the caller has to free it; Owner plays no part.
  return CreateTableRec(qSelect->DatabaseName(), QStringLiteral("AgrPrvlg"), QStringLiteral("Prvkey"), QStringLiteral("Prvkey")).release();
}

void TGridPriv::ReadRecordForAction(int& Action, const Variant& Key) {
  TGridToolBar::ReadRecordForAction(Action, Key);
  if (Action != actAdd || !DataRec) return;
  Variant chosen;
  // The default selection is put in at first use and, being static, then serves every grid of this
  // class.
  if (!ChoosePrivilege) {
    ChoosePrivilege = [](Variant& K) {
      TCustomRef* ref = PrivilegeRef();
      return ref && ref->SelectCode(K);
    };
  }
  // A cancelled or empty choice changes the caller's Action to actNone, so no grant without a
  // privilege is begun.
  if (!ChoosePrivilege(chosen) || chosen.IsNull() || chosen.IsEmpty()) {
    Action = actNone;
    return;
  }
  // BuildQuery selects by agrcode, so without this key the new row would not show under its
  // contract.
  SetFieldOf(DataRec, QStringLiteral("AgrCode"), Variant(std::int64_t(MasterKey())));
  SetFieldOf(DataRec, QStringLiteral("PrvCode"), chosen);
}

TFormAgrPriv::TFormAgrPriv(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormAgrPriv"));
  DesignCaption = QStringLiteral("Льгота");
  setWindowTitle(DesignCaption);
  auto* w = new QWidget(this);
  auto* g = new QGridLayout(w);
  EPrvCode = NewFldRefLookup(w, QStringLiteral("EPrvCode"), QStringLiteral("PrvCode"), 70, 200);
  EPrvCode->SetSysNo(kPrivilegeRef);
  // Picking another privilege changes the key without a new BindControls, so the per cent is
  // looked up again here.
  EPrvCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ShowPercent(); };
  g->addWidget(new QLabel(QStringLiteral("Наименование"), w), 0, 0);
  g->addWidget(EPrvCode, 0, 1);
  // The lookup's name field is found by object name among the children of w, and is placed only if
  // there is one.
  if (auto* name = w->findChild<QWidget*>(QStringLiteral("EPrvCodeName"))) g->addWidget(name, 0, 2);
  EPrc = new QLineEdit(w);
  EPrc->setObjectName(QStringLiteral("EPrc"));
  // The per cent belongs to the reference and is not bound to the record, so it can only be read
  // here.
  EPrc->setReadOnly(true);
  EPrc->setMaximumWidth(70);
  g->addWidget(new QLabel(QStringLiteral("Процент"), w), 1, 0);
  g->addWidget(EPrc, 1, 1);
  EDocNum = new TFldEdit(w);
  EDocNum->setObjectName(QStringLiteral("EDocNum"));
  EDocNum->SetFieldName(QStringLiteral("docnum"));
  g->addWidget(new QLabel(QStringLiteral("Документ"), w), 2, 0);
  g->addWidget(EDocNum, 2, 1, 1, 2);
  g->setColumnStretch(2, 1);
  AddControl(w);
}

void TFormAgrPriv::BindControls() {
  // The base class binds the key field first; ShowPercent reads its value.
  TChildFormAvto::BindControls();
  ShowPercent();
}

void TFormAgrPriv::ShowPercent() {
  const Variant key = EPrvCode->GetKeyValue();
  // Cleared before the checks, so that an empty key or an unknown privilege does not leave the
  // previous per cent standing.
  EPrc->clear();
  if (key.IsNull() || key.IsEmpty()) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT prc FROM privilege WHERE keypriv=") + SqlIntLiteral(key.ToInt())});
  // A null per cent stays blank instead of showing as 0; a value of 50 shows as "50", without
  // decimals.
  if (!q.IsEmpty() && !q.Fields(0)->IsNull()) EPrc->setText(FormatFloat(QStringLiteral("#0.##"), q.Fields(0)->AsFloat()));
  q.Close();
}
