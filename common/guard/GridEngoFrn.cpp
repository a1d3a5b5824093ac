/*
 * Lists the frontiers of guarded objects, edits one in a modal window and holds the keys of a
 * frontier on a page of that window. The list prepares a record for the chosen action, hands it to
 * the window and, after OK, reopens itself on the saved row. Two codes travel with the record: the
 * action picked in the list, which sets captions and visible rows, and the form mode, which sets
 * how the record is edited. Removing a frontier reuses the copy action and fills the end date of
 * the existing row. The list runs either for one owning object or standalone over all objects,
 * with different columns and SQL.
 */
#include "GridEngoFrn.h"

#include "AmbDatabase.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "EngFormControls.h"
#include "FltFlags.h"
#include "FltString.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GridEngAgrObj.h"
#include "GridEngoClu.h"
#include "GridEngObj.h"
#include "IniRec.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <memory>

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

}  // namespace

// An empty name falls back to the current database; the list passes the database of its own query,
// so record and list work on the same data.
TEngObjFrnRec::TEngObjFrnRec(const QString& DatabaseName) {
  SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  SetRecName(QStringLiteral("EngObjFrn"));
  Reopen();
  SetPrimaryFields(QStringLiteral("FrnKey"));
}

// Turns the FrnCode of the "Default" settings record into a name from the reference table. Gives
// an empty string when the record is absent, the code is 0 or no row has that code.
QString DefaultFrontierName() {
  TFldsRec* defaults = SettingsRecords().FindRecord(QStringLiteral("Default"));
  const int code = defaults ? FieldIntOf(defaults, QStringLiteral("FrnCode")) : 0;
  if (!code) return QString();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT name FROM reference WHERE code=") + SqlIntLiteral(code)});
  return q.IsEmpty() ? QString() : q.Fields(0)->AsString();
}

// ---- TformEngFrn ----

TformEngFrn::TformEngFrn(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("formEngFrn"));
  DesignCaption = U("Рубеж");
  FitToButtons = true;
  pMain = new QWidget(this);
  pMain->setObjectName(QStringLiteral("pMain"));
  auto* l = new QVBoxLayout(pMain);
  l->setContentsMargins(0, 0, 0, 0);
  eNumber = EngFieldEdit(pMain, "eNumber", "Number", 80);
  eNumber->Required = true;
  eName = EngFieldEdit(pMain, "eName", "name", 0);
  eComm = EngFieldEdit(pMain, "eComm", "Comm", 0);
  l->addWidget(EngControlRow(pMain, "pNumber", {{"№", eNumber}}));
  l->addWidget(EngControlRow(pMain, "pName", {{"Наименование", eName}}));
  l->addWidget(EngControlRow(pMain, "pComm", {{"Примечания", eComm}}));
  AddControl(pMain);
  eBegDate = EngDateEdit(this, "eBegDate", "BegDate");
  btnAgr = new QPushButton(U("..."));
  btnAgr->setObjectName(QStringLiteral("btnAgr"));
  pBeg = EngControlRow(this, "pBeg", {{"Установлен", eBegDate}, {"", btnAgr}});
  // Cancelling the choice, picking a zero key, or a contract without a signing date leaves the
  // date already in the editor as it was.
  connect(btnAgr, &QPushButton::clicked, this, [this] {
    // The install date from the signing of a contract object of the frontier's object.
    TFldsRec* rec = GetRecord();
    const int obj = FieldIntOf(rec, QStringLiteral("ObjCode"));
    if (!obj) return;
    TGridEngAgrObj list(this);
    list.setWindowFlag(Qt::Dialog);
    list.Linked = true;
    list.MasterKey = obj;
    list.SetActions(MakeActionSet({actView, actSelect}));
    Variant key;
    if (!list.ExecuteSelect(key) || key.ToInt() == 0) return;
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&q, true, {QStringLiteral("SELECT h.SgnDate FROM AgrObj o JOIN AgrHdr h ON h.AgrKey=o.AgrCode WHERE o.ObjKey=") +
                             SqlIntLiteral(key.ToInt())});
    if (!q.IsEmpty() && !q.Fields(0)->IsNull()) eBegDate->SetDate(q.Fields(0)->AsDateTime());
  });
  AddControl(pBeg);
  eEndDate = EngDateEdit(this, "eEndDate", "EndDate");
  pEnd = EngControlRow(this, "pEnd", {{"Рубеж снят", eEndDate}});
  AddControl(pEnd);
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  PageKeys = Pages->AddPage(U("Ключи"), QStringLiteral("PageKeys"));
  AddControl(Pages, 1);
  SetPageControl(Pages);
  resize(760, 420);
}

// ListAction has to be set before this runs, since caption, rows and focus depend on it. A removal
// comes as ListAction actCopy with Mode actChange, so neither value alone tells it from an
// ordinary edit.
void TformEngFrn::SetRecord(TFldsRec* Rec) {
  TChildFormAvto::SetRecord(Rec);
  if (ListAction == actAdd) DesignCaption = U("Рубеж(установка)");
  else if (ListAction == actCopy) DesignCaption = U("Рубеж(снятие)");
  else DesignCaption = U("Рубеж");
  const bool readOnly = Mode == actDelete || Mode == actView;
  pMain->setEnabled(!readOnly);
  pBeg->setEnabled(!readOnly);
  // On removal the install date is hidden together with its contract button, and the focus goes to
  // the end date instead of the name.
  pBeg->setVisible(ListAction != actCopy);
  pEnd->setVisible(Mode != actAdd);
  btnAgr->setVisible(Mode == actAdd || Mode == actChange || Mode == actCopy);
  (ListAction == actCopy ? static_cast<QWidget*>(eEndDate) : eName)->setFocus();
}

TFormClass TformEngFrn::GetPageFormClass(int Index) {
  if (Pages->widget(Index) == PageKeys) return TFormClass::Of<TGridEngoClu>();
  return TFormClass();
}

// The key page gets no key field names; other pages keep the inherited ones.
void TformEngFrn::GetPageKeyFields(int Index, QString& Names) {
  if (Pages->widget(Index) == PageKeys) Names.clear();
  else TChildFormAvto::GetPageKeyFields(Index, Names);
}

// ---- TgridEngoFrn ----

TgridEngoFrn::TgridEngoFrn(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("gridEngoFrn"));
  setWindowTitle(U("Список рубежей"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("EngObjFrn");
  KeyFields = QStringLiteral("FrnKey");
  EditFormClass = TFormClass::Of<TformEngFrn>();
  SetStoreColumns(true);
  // The aliases frn here and o in the filters below must match those in BuildQuery.
  DefaultOrder = QStringLiteral("frn.BegDate, frn.name, frn.number");
  EnsureDBFlt(this);
  auto* flt = static_cast<TDBFlt*>(Flt);
  flt->Title = U("Фильтр Рубежей");
  // Evaluated anew for each field, so each goes after those already present, however many the
  // optional address hook has added.
  const auto atEnd = [flt] { return FltFieldCount(flt, nullptr); };
  auto* kind = static_cast<TFltBits*>(CreateFltField(QStringLiteral("TFltBits"), flt, nullptr, QStringLiteral("o.Kind"), QString(), U("Тип"),
                                                      QStringLiteral("FltKind"), atEnd()));
  const QStringList kinds{U("Объекты;1"), U("Квартиры;2")};
  kind->SetChoiceList(&kinds);
  AddFltString(flt, nullptr, atEnd(), QStringLiteral("FltObj"), U("Объект"), QString(), QStringLiteral("o.Name"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  if (EngObjHooks::AddAddressFilter) EngObjHooks::AddAddressFilter(flt, atEnd(), QStringLiteral("o"));
  CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("frn.BegDate"), QString(), U("Установка"), QStringLiteral("FltBegDate"),
                 atEnd());
  CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("frn.EndDate"), QString(), U("Снятие"), QStringLiteral("FltEndDate"),
                 atEnd());
  // Tests the same column as the removal date filter, but only for being NULL or not, so removed
  // frontiers can be picked without giving a date.
  auto* removed = static_cast<TFltExist*>(CreateFltField(QStringLiteral("TFltExist"), flt, nullptr, QStringLiteral("frn.EndDate"), QString(),
                                                         U("Снятые"), QStringLiteral("FltRemoved"), atEnd()));
  removed->ByNull = true;
  BtnAdd->setText(U("Установить"));
  // The copy command stands for removal here: ExecuteAction never duplicates a row for actCopy.
  BtnCopy->setText(U("Снять"));
  // The zoom buttons affect both the column set and the SQL, so columns are rebuilt along with the
  // reopening.
  pTop = EngZoomBar(this, PanelGrid, BtnZoomIn, BtnZoomOut, [this] {
    SetRebuildColumns(true);
    ReopenAtCurrentRow();
  });
  BtnFilter->setVisible(false);
  BtnRefresh->setVisible(false);
  BtnSort->setVisible(false);
  SetActions(MakeActionSet({actChange, actDelete, actView, actCopy, actFilter, actSort}));
  CollectActions();
  resize(760, 360);
}

TFldsRec* TgridEngoFrn::CreateRecord() { return new TEngObjFrnRec(qSelect->DatabaseName()); }

void TgridEngoFrn::GetColumns(QStringList& List) {
  List.clear();
  List << U("№ рубежа;frn.number;9") << U("Рубеж;Frn.Name;15");
  if (Embedded()) {
    List << U("Установ.;BegDate;10");
    // With BtnZoomOut checked the query returns only rows whose EndDate is NULL, so the column
    // matters only in the detailed view.
    if (BtnZoomIn->isChecked()) List << U("Снят;EndDate;10");
    List << U("Примечания;Comm;20");
  } else {
    List << U("Объект;obj;30") << U("Установ.;BegDate;10") << U("Снят;EndDate;10") << U("Улица;StrName;20") << U("Дом;BldNum;4")
         << U("Кв.;AprNum;4") << U("Примечания;Comm;20");
  }
}

// The owner is read again from MasterRecord on every build; without one, ObjCode and ObjKind keep
// their earlier values.
void TgridEngoFrn::BuildQuery() {
  TGridTools::BuildQuery();
  if (MasterRecord) {
    ObjCode = FieldIntOf(MasterRecord, QStringLiteral("ObjKey"));
    ObjKind = FieldIntOf(MasterRecord, QStringLiteral("Kind"));
  }
  pTop->setVisible(Embedded());
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  QStringList sql{QStringLiteral("SELECT frn.FrnKey, frn.ObjCode, frn.Number, frn.Name, frn.BegDate, frn.Comm, frn.EndDate")};
  // For object 15 with BtnZoomOut checked the conditions read "WHERE frn.ObjCode=15 AND
  // frn.EndDate IS NULL". The filter clause is not added here, as its fields may use alias o,
  // which this branch doesn't join.
  if (Embedded()) {
    sql << QStringLiteral("FROM EngObjFrn frn WHERE frn.ObjCode=") + SqlIntLiteral(ObjCode);
    if (BtnZoomOut->isChecked()) sql << QStringLiteral("AND frn.EndDate IS NULL");
  } else {
    // The leading comma continues the select list begun above. Outer joins keep frontiers whose
    // object or street has no matching row.
    sql << QStringLiteral(", o.Name AS obj, s.name AS StrName, o.BldNum, o.AprNum FROM EngObjFrn frn LEFT OUTER JOIN EngObj o ON o.ObjKey=frn.ObjCode"
                          " LEFT OUTER JOIN reference s ON s.code=o.StrCode")
        << where;
  }
  sql << order;
  qSelect->SQL().Assign(sql);
}

// Rec is edited in place and must outlive the modal window. Returns false, with the list
// untouched, unless the window closes with OK.
bool TgridEngoFrn::Open(int Action, TEngObjFrnRec& Rec, int FormMode) {
  std::unique_ptr<TformEngFrn> form(new TformEngFrn(this));
  form->ListAction = Action;
  form->SetModeAndRecord(FormMode, &Rec);
  if (form->ShowModal() != mrOk) return false;
  Reopen();
  // The key is taken from Rec after the window closes, so a newly added row can be found too. A
  // frontier just removed may be absent from the reopened list if it shows only those still
  // installed.
  if (GetDataSet()->Active()) GetDataSet()->Locate(QStringLiteral("FrnKey"), Rec.FieldByName(QStringLiteral("FrnKey"))->GetAsInteger(), 0);
  DoDataChanged();
  return true;
}

bool TgridEngoFrn::ExecuteAction(int Action) {
  TEngObjFrnRec rec(qSelect->DatabaseName());
  if (Action == actAdd) {
    rec.ClearValues();
    SetFieldOf(&rec, QStringLiteral("ObjCode"), Variant(ObjCode));
    SetFieldOf(&rec, QStringLiteral("BegDate"), Variant(TDateTime::Today()));
    // Kind 2 is an apartment, as in the type filter; only there is the default name offered.
    if (ObjKind == 2) SetFieldOf(&rec, QStringLiteral("Name"), Variant(DefaultFrontierName()));
    return Open(actAdd, rec, actAdd);
  }
  if (Action == actCopy) {
    // "Снять": a frontier is removed once.
    const int key = CurrentKey().ToInt();
    if (!key || !rec.ReadByKey(Variant(key))) return false;
    Variant end;
    rec.FieldByName(QStringLiteral("EndDate"))->GetValue(end);
    // NULL and 0 both mean not yet removed; any other end date refuses the action before a window
    // opens.
    if (!end.IsNull() && end.ToDouble() != 0) return false;
    SetFieldOf(&rec, QStringLiteral("EndDate"), Variant(TDateTime::Today()));
    // Mode actChange makes the window edit the row just read, while actCopy gives it the removal
    // look.
    return Open(actCopy, rec, actChange);
  }
  return TGridTools::ExecuteAction(Action);
}
