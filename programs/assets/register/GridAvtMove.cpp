/*
 * Keeps the register of vehicle trips with their fuel norms and trailers. TGridAvtMove lists the
 * trips and opens TFormAvtMove on one; TGridAvtNorm lists the norms and is also the picker inside
 * SelectFuelNorm. In the trip form the editors write to Record and their update handlers derive
 * the rest: a new vehicle brings its norm, and quantity, price and sum follow one another.
 * Vehicle, date and driver together identify a trip and its trailers, so they are checked for
 * duplicates and locked while TGridPricep, the form's page, has rows. That page saves the trip
 * before it changes a trailer.
 */
#include "GridAvtMove.h"

#include "AssetRefNumbers.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "AvtMoves.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "Employee.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "MfRight.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The current count is passed as the new filter's place, so filters stand in the order of the
// calls. The result has the base type: a caller that casts it must give the matching class name in
// Class.
TFltField* Add(TDBFlt* Flt, const char* Class, const QString& Column, const char* Title, const char* Name) {
  return CreateFltField(QLatin1String(Class), Flt, nullptr, Column, QString(), QString::fromUtf8(Title), QLatin1String(Name),
                        FltFieldCount(Flt, nullptr));
}

// A missing record, a missing field and a null all read as 0, so the callers treat 0 as "not set"
// for vehicle, driver, norm and row key alike.
int IntField(const TFldsRec* Rec, const QString& Name) {
  const TFldRec* f = Rec ? Rec->FindField(Name) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

// The make filter of the vehicle lists: one make of reference 156.
TFltSelect* AddVehicleMakeFilter(TDBFlt* Flt, const QString& Column) {
  return AddFltSelect(Flt, nullptr, FltFieldCount(Flt, nullptr), QStringLiteral("FltAvType"),
                      QStringLiteral("Марка автомобиля"), QString(), Column, kAvTypeRefNo, false);
}

QLabel* Caption(const QString& Text, QWidget* Owner) { return new QLabel(Text, Owner); }

TFldEdit* NewEdit(QWidget* Owner, const char* Name, const char* Field, QLabel* Label, int Width = 100) {
  auto* e = new TFldEdit(Owner);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  e->SetLabelControl(Label);
  e->setFixedWidth(Width);
  return e;
}

// Fills one grid row: label in column 0, code editor in column 1, name label across columns 2 to
// 4. The name label is called after the editor, so "EAvt" gives "EAvtName", and the editor shows
// the chosen entry's name in it.
TAmbFldRefLookup* NewLookup(QWidget* Owner, const char* Name, const char* Field, QLabel* Label, QGridLayout* G, int Row) {
  auto* l = new TAmbFldRefLookup(Owner);
  l->setObjectName(QLatin1String(Name));
  l->SetFieldName(QLatin1String(Field));
  l->SetLabelControl(Label);
  l->setFixedWidth(100);
  auto* name = new TAmbLabel(Owner);
  name->setObjectName(QLatin1String(Name) + QStringLiteral("Name"));
  name->SetBevelInner(bvLowered);
  name->setMinimumWidth(200);
  l->SetDisplayControl(name);
  G->addWidget(Label, Row, 0);
  G->addWidget(l, Row, 1);
  G->addWidget(name, Row, 2, 1, 3);
  return l;
}

// The label is handed to SetupForRef, so its text is kept and put back to hold the form's own
// wording. When the reference is not found the lookup stays unbound.
void BindRef(TAmbFldRefLookup* Lookup, int Number, QLabel* Label) {
  if (TCustomRef* ref = FindRefByNumber(Number)) {
    const QString caption = Label->text();
    Lookup->SetupForRef(ref, 100, Label, true, 4);
    Label->setText(caption);
  }
}

}  // namespace

// While this is empty the list runs as a dialog. A function set here answers instead and must
// leave the list open on the wanted row, because SelectFuelNorm reads the norm from there.
std::function<bool(TGridAvtNorm* List)> SelectFuelNormHook;
// Replaces the card reference dialog when set. Key comes in as the current trailer for a change
// and empty for an addition, and must go out as the chosen card.
std::function<bool(Variant& Key)> TGridPricep::ChooseTrailer;
std::function<bool()> TGridPricep::ConfirmDelete;

// ---- TGridAvtNorm ----

TGridAvtNorm::TGridAvtNorm(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridAvtNorm"));
  setWindowTitle(QStringLiteral("Нормы расхода топлива"));
  EditFormClass = TFormClass::Of<TFormAvtNorm>();
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("avtnorm");
  KeyFields = QStringLiteral("keyavn");
  // Both names are aliases given in BuildQuery, which GetColumns uses too; renaming one there
  // means changing it here as well.
  DefaultOrder = QStringLiteral("typename, gname");
  SetAutoSave(true);
  SetStoreColumns(true);
  std::vector<int> codes;
  // Each group of actions depends on its own right, and without a rights object none of them is
  // offered. Filter and sort are added below regardless, since they change no data.
  if (AssetsRights && AssetsRights->CanFuelNorms(0)) codes.push_back(actView);
  if (AssetsRights && AssetsRights->CanFuelNorms(1)) codes.insert(codes.end(), {actAdd, actCopy});
  if (AssetsRights && AssetsRights->CanFuelNorms(2)) codes.push_back(actChange);
  if (AssetsRights && AssetsRights->CanFuelNorms(3)) codes.push_back(actDelete);
  TActionSet set;
  for (int c : codes) set.set(size_t(c));
  set.set(size_t(actFilter));
  set.set(size_t(actSort));
  SetActions(set);
  auto* flt = EnsureDBFlt(this);
  FltAvType = AddVehicleMakeFilter(flt, QStringLiteral("n.AvType"));
}

TFldsRec* TGridAvtNorm::CreateRecordFor(QObject*) { return new TAvtNormRec(qSelect->DatabaseName()); }

void TGridAvtNorm::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Марка;typename;15") << QStringLiteral("Эксп.группа;gname;15") << QStringLiteral("Летняя;scnt;12")
       << QStringLiteral("Зимняя;wcnt;12") << QStringLiteral("нормы на;divid;12") << QStringLiteral(" ;ntname;3");
}

// The outer joins keep a norm in the list when its make or group is no longer in the reference;
// its name is then null. A normtype other than 0 or 1 gives a null unit.
void TGridAvtNorm::BuildQuery() {
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT n.avtype,n.nomcode,n.normtype,n.divid,n.avgrp,n.keyavn,"),
                         QStringLiteral("n.avn_id,n.scnt,n.wcnt,r.name typename,g.name gname,"),
                         QStringLiteral("CASE n.normtype WHEN 0 THEN 'км' WHEN 1 THEN 'чс' END ntname"),
                         QStringLiteral("FROM avtnorm n"), QStringLiteral("LEFT OUTER JOIN reference r ON r.code=n.avtype"),
                         QStringLiteral("LEFT OUTER JOIN reference g ON g.code=n.avgrp"), where, order});
}

// Returns true only with a norm read from the row the list was left on. The list is a local
// object, so the values are copied into Norm before it goes.
bool SelectFuelNorm(int Make, const QString& MakeName, TFuelNorm& Norm) {
  TGridAvtNorm list;
  list.SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actSelect, actCopy, actFilter, actSort}));
  if (list.FltAvType) {
    // Set before the list runs, so that it opens narrowed to the given make.
    list.FltAvType->SelectedCode = Variant(Make);
    list.FltAvType->SelectedName = MakeName;
    list.FltAvType->SetIsOn(true);
  }
  Variant key;
  const bool chosen = SelectFuelNormHook ? SelectFuelNormHook(&list) : list.ExecuteSelect(key);
  if (!chosen) return false;
  TDataSet* q = list.qSelect;
  if (!q || !q->Active() || q->IsEmpty()) return false;
  // An error while reading a field counts as "nothing chosen". Norm may be partly filled by then,
  // so a caller may use it only after true.
  try {
    Norm.Key = q->FieldByName(QStringLiteral("keyavn"))->AsInteger();
    Norm.GroupName = q->FieldByName(QStringLiteral("gname"))->AsString();
    Norm.MakeName = q->FieldByName(QStringLiteral("typename"))->AsString();
    Norm.Summer = q->FieldByName(QStringLiteral("scnt"))->AsFloat();
    Norm.Winter = q->FieldByName(QStringLiteral("wcnt"))->AsFloat();
    Norm.Divisor = q->FieldByName(QStringLiteral("divid"))->AsFloat();
  } catch (const EAmbError&) {
    return false;
  }
  return true;
}

// ---- TFormAvtNorm ----

TFormAvtNorm::TFormAvtNorm(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormAvtNorm"));
  DesignCaption = QStringLiteral("Норма расхода горючего");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  auto* g = new QGridLayout(PMain);
  FTypeLabel = Caption(QStringLiteral("Марка"), PMain);
  FGrpLabel = Caption(QStringLiteral("Экспл.группа"), PMain);
  EAvType = NewLookup(PMain, "EAvType", "AvType", FTypeLabel, g, 0);
  EAvGrp = NewLookup(PMain, "EAvGrp", "AvGrp", FGrpLabel, g, 1);
  auto* lDiv = Caption(QStringLiteral("Нормы на"), PMain);
  EDivid = NewEdit(PMain, "EDivid", "divid", lDiv);
  CbNormType = new QComboBox(PMain);
  CbNormType->setObjectName(QStringLiteral("CbNormType"));
  // The item index is the stored normtype: 0 for "км" and 1 for "чс", the same pairs as in the
  // CASE of TGridAvtNorm::BuildQuery. Reordering the items would change the meaning of stored
  // rows.
  CbNormType->addItems({QStringLiteral("км"), QStringLiteral("чс")});
  auto* lS = Caption(QStringLiteral("Летняя"), PMain);
  EScnt = NewEdit(PMain, "EScnt", "scnt", lS);
  auto* lW = Caption(QStringLiteral("Зимняя"), PMain);
  EWcnt = NewEdit(PMain, "EWcnt", "wcnt", lW);
  g->addWidget(lDiv, 2, 0);
  g->addWidget(EDivid, 2, 1);
  g->addWidget(CbNormType, 2, 2);
  g->addWidget(lS, 3, 0);
  g->addWidget(EScnt, 3, 1);
  g->addWidget(lW, 4, 0);
  g->addWidget(EWcnt, 4, 1);
  AddControl(PMain);
  resize(460, 0);
}

TFormAvtNorm::~TFormAvtNorm() {
  delete PMain;
  PMain = nullptr;
}

void TFormAvtNorm::RecordChanged() {
  TChildFormAvto::RecordChanged();
  // The references are bound with the first record; later records reuse the binding, so this part
  // runs once per form.
  if (FRefsBound) return;
  FRefsBound = true;
  BindRef(EAvType, kAvTypeRefNo, FTypeLabel);
  BindRef(EAvGrp, kAvGroupRefNo, FGrpLabel);
}

void TFormAvtNorm::BindControls() {
  TChildFormAvto::BindControls();
  // The combo box is no field editor, so it is filled here and read back in CheckBeforeSave. Null
  // and unknown values show as "км".
  if (Record) CbNormType->setCurrentIndex(IntField(Record, QStringLiteral("normtype")) == 1 ? 1 : 0);
}

bool TFormAvtNorm::CheckBeforeSave() {
  // Copied before the base check, so that the check and the save after it see the chosen unit.
  if (Record) Record->FieldByName(QStringLiteral("normtype"))->SetAsInteger(CbNormType->currentIndex());
  return TChildFormAvto::CheckBeforeSave();
}

// ---- TGridAvtMove ----

TGridAvtMove::TGridAvtMove(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridAvtMove"));
  setWindowTitle(QStringLiteral("Пробег автотранспорта"));
  EditFormClass = TFormClass::Of<TFormAvtMove>();
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("avtmoves");
  KeyFields = QStringLiteral("i_key");
  // The prefixes here and in the filters below are the table aliases of BuildQuery: t is the trip,
  // f the vehicle's card.
  DefaultOrder = QStringLiteral("f.gosnum,t.docdate");
  SetAutoSave(true);
  SetStoreColumns(true);
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actSort}));

  auto* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр регистрации пробегов");
  FltPeriod = static_cast<TFltDate*>(Add(flt, "TFltDate", QStringLiteral("t.docdate"), "Период пробега", "FltPeriod"));
  // The list opens on the whole previous month. On 15 March 2024 this gives 15 February, the lower
  // bound becomes 1 February, and one month forward less one day gives 29 February as the upper
  // bound.
  const QDate first = QDate::currentDate().addMonths(-1);
  const QDate from(first.year(), first.month(), 1);
  FltPeriod->SetMinValue(TDateTime::FromDate(from).Value());
  FltPeriod->SetMaxValue(TDateTime::FromDate(from.addMonths(1).addDays(-1)).Value());
  FltPeriod->SetIsOn(true);
  FltPeriod->SetValueOn(1, true);
  FltRsp = AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltRsp"), QStringLiteral("Водитель"), QString(),
                        QStringLiteral("t.rspcode"), kEmployeeRefNo, false);
  FltAvt = AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltAvt"), QStringLiteral("Автомобиль"), QString(),
                        QStringLiteral("t.avtcode"), kCardRefNo, false);
  Add(flt, "TFltString", QStringLiteral("f.Shifr"), "Инвентарный номер", "FltShifr");
  AddMolFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("F.CodeEmp"), QStringLiteral("FltCodeEmp"))
      ->SetTitle(QStringLiteral("Мат.-отв.лицо"));
  Add(flt, "TFltDate", QStringLiteral("f.MnfDate"), "Дата выпуска", "FltMnfDate");
  Add(flt, "TFltDate", QStringLiteral("f.BegDate"), "Дата покупки", "FltBegDate");
  Add(flt, "TFltString", QStringLiteral("f.TPSer"), "Серия тех.паспорта", "FltTPSer");
  Add(flt, "TFltString", QStringLiteral("f.TpNum"), "№ Тех.паспорта", "FltTpNum");
  AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltCardAvType"), QStringLiteral("Марка автомобиля"),
               QString(), QStringLiteral("f.AvType"), kAvTypeRefNo, true);
  AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltAvGrp"), QStringLiteral("Эксплутационная группа"),
               QString(), QStringLiteral("f.AvGrp"), kAvGroupRefNo, true);
  Add(flt, "TFltString", QStringLiteral("f.GosNum"), "Госномер", "FltGosNum");
  Add(flt, "TFltReal", QStringLiteral("f.MoveCnt"), "Пробег от последнего капремонта", "FltMoveCnt");
  Add(flt, "TFltDate", QStringLiteral("f.MvDate"), "Дата капремонта", "FltMvDate");
  Add(flt, "TFltReal", QStringLiteral("f.SpdCnt"), "Показания спидометра", "FltSpdCnt");
  Add(flt, "TFltDate", QStringLiteral("f.SpDate"), "Дата спидометра", "FltSpDate");
  AddSubdivisionFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("f.SbdCode"), QStringLiteral("FltSbdCode"));
  Add(flt, "TFltBoolean", QStringLiteral("f.Del"), "Учет прекращен", "FltDel");
}

TFldsRec* TGridAvtMove::CreateRecordFor(QObject*) { return new TAvtMoveRec(qSelect->DatabaseName()); }

// Gives a new trip its starting values after the base class has prepared DataRec: the date, and
// whatever vehicle and driver the list is filtered by. Other actions pass through untouched.
void TGridAvtMove::CheckAction(int& Action, const Variant& Key) {
  TGridToolBar::CheckAction(Action, Key);
  if (Action != actAdd || !DataRec) return;
  QDate date = QDate::currentDate();
  // Only a period of a single day names a date: from 5 March to 5 March a new trip gets 5 March,
  // while a whole month leaves today's date. Both bounds must be switched on, and the cast to int
  // drops the time of day.
  if (FltPeriod && FltPeriod->GetIsOn() && FltPeriod->GetValueOn(0) && FltPeriod->GetValueOn(1) &&
      int(FltPeriod->MinValue()) == int(FltPeriod->MaxValue()) && FltPeriod->MinValue() != 0)
    date = TDateTime(FltPeriod->MinValue()).ToDate();
  DataRec->FieldByName(QStringLiteral("docdate"))->SetAsDateTime(TDateTime::FromDate(date));
  // An active filter without a chosen code leaves the field as it is.
  if (FltAvt && FltAvt->GetIsOn() && !RefKeyIsEmpty(FltAvt->SelectedCode))
    DataRec->FieldByName(QStringLiteral("avtcode"))->SetAsInteger(FltAvt->SelectedCode.ToInt());
  if (FltRsp && FltRsp->GetIsOn() && !RefKeyIsEmpty(FltRsp->SelectedCode))
    DataRec->FieldByName(QStringLiteral("rspcode"))->SetAsInteger(FltRsp->SelectedCode.ToInt());
}

void TGridAvtMove::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Гос.№;gosnum;8") << QStringLiteral("Марка;typename;15") << QStringLiteral("Водитель;ename;30")
       << QStringLiteral("Дата;docdate;10") << QStringLiteral("Пробег;cnt;12") << QStringLiteral("Кол-во горючего;petrcnt;12")
       << QStringLiteral("Сумма;docsum;12");
}

// Outer joins keep a trip visible when its card, make or driver is not found. The codespr
// condition belongs to the join: moved to WHERE it would drop the trips without a matching driver.
void TGridAvtMove::BuildQuery() {
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT t.i_key,t.avtcode,t.docdate,t.cnt,t.rspcode,"),
                         QStringLiteral("t.docsum, t.petrcnt, f.gosnum,avt.name typename,emp.name ename"),
                         QStringLiteral("FROM avtmoves t"), QStringLiteral("LEFT OUTER JOIN ofcard f on f.keyofc=t.avtcode"),
                         QStringLiteral("LEFT OUTER JOIN reference avt ON avt.code=f.avtype"),
                         QStringLiteral("LEFT OUTER JOIN allref emp ON (emp.code=t.rspcode and emp.codespr=3)"), where, order});
}

// ---- TFormAvtMove ----

TFormAvtMove::TFormAvtMove(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormAvtMove"));
  DesignCaption = QStringLiteral("Пробег автомобиля");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  auto* v = new QVBoxLayout(PMain);
  auto* top = new QWidget(PMain);
  auto* g = new QGridLayout(top);
  g->setContentsMargins(0, 0, 0, 0);
  g->setColumnStretch(4, 1);
  auto* lDate = Caption(QStringLiteral("Дата"), top);
  EDate = NewEdit(top, "EDate", "docdate", lDate);
  g->addWidget(lDate, 0, 0);
  g->addWidget(EDate, 0, 1);
  FAvtLabel = Caption(QStringLiteral("Автомобиль"), top);
  EAvt = NewLookup(top, "EAvt", "avtcode", FAvtLabel, g, 1);
  FRspLabel = Caption(QStringLiteral("Водитель"), top);
  ERsp = NewLookup(top, "ERsp", "rspcode", FRspLabel, g, 2);
  // Vehicle and driver start locked. TGridPricep::Reopen unlocks them through SetTripKeysEnabled
  // once it knows that an editable trip has no trailers.
  EAvt->setEnabled(false);
  ERsp->setEnabled(false);

  // The norm panel: make and group of the applied norm, the norm picker beside them.
  auto* norm = new QGroupBox(QStringLiteral(" Норма "), top);
  norm->setObjectName(QStringLiteral("PNorm"));
  auto* nh = new QHBoxLayout(norm);
  LNormShifr = new QLabel(norm);
  LNormShifr->setObjectName(QStringLiteral("LNormShifr"));
  LNormName = new QLabel(norm);
  LNormName->setObjectName(QStringLiteral("LNormName"));
  PSelNorm = new QPushButton(QStringLiteral("..."), norm);
  PSelNorm->setObjectName(QStringLiteral("pSelNorm"));
  PSelNorm->setFixedWidth(30);
  nh->addWidget(LNormShifr);
  nh->addWidget(LNormName, 1);
  nh->addWidget(PSelNorm);
  g->addWidget(norm, 3, 0, 1, 5);
  connect(PSelNorm, &QPushButton::clicked, this, [this] { SelectNorm(); });

  auto* lCnt = Caption(QStringLiteral("Пробег (моточасы) от последнего ввода"), top);
  ECnt = NewEdit(top, "ECnt", "cnt", lCnt);
  auto* lDays = Caption(QStringLiteral("Отр.дней"), top);
  EDays = NewEdit(top, "EDays", "dayscnt", lDays, 60);
  g->addWidget(lCnt, 4, 0, 1, 2);
  g->addWidget(ECnt, 4, 2);
  g->addWidget(lDays, 5, 0);
  g->addWidget(EDays, 5, 1);
  auto* lNorm = Caption(QStringLiteral("Норма"), top);
  EPNorm = NewEdit(top, "EPNorm", "pnorm", lNorm, 80);
  auto* lOn = Caption(QStringLiteral("л.    на "), top);
  EPDiv = NewEdit(top, "EPDiv", "pdiv", lOn, 80);
  // The norm and its divisor are not typed in; ApplyNormToTrip fills them from the norm found for
  // the vehicle or picked by hand.
  EPNorm->setReadOnly(true);
  EPDiv->setReadOnly(true);
  auto* nr = new QHBoxLayout;
  nr->addWidget(EPNorm);
  nr->addWidget(lOn);
  nr->addWidget(EPDiv);
  nr->addStretch(1);
  g->addWidget(lNorm, 6, 0);
  g->addLayout(nr, 6, 1, 1, 4);

  GFuel = new QGroupBox(QStringLiteral(" Выдано горючего "), top);
  GFuel->setObjectName(QStringLiteral("GFuel"));
  auto* fg = new QGridLayout(GFuel);
  auto* lQty = Caption(QStringLiteral("Кол-во"), GFuel);
  EPetrCnt = NewEdit(GFuel, "EPetrCnt", "petrcnt", lQty);
  auto* lCost = Caption(QStringLiteral("Цена"), GFuel);
  ECost = NewEdit(GFuel, "ECost", "cost", lCost);
  auto* lSum = Caption(QStringLiteral("Сумма"), GFuel);
  EDocSum = NewEdit(GFuel, "EDocSum", "docsum", lSum);
  CbMoney = new QCheckBox(QStringLiteral("за наличные"), GFuel);
  CbMoney->setObjectName(QStringLiteral("CbMoney"));
  fg->addWidget(lQty, 0, 0);
  fg->addWidget(EPetrCnt, 0, 1);
  fg->addWidget(lCost, 0, 2);
  fg->addWidget(ECost, 0, 3);
  fg->addWidget(lSum, 0, 4);
  fg->addWidget(EDocSum, 0, 5);
  fg->addWidget(CbMoney, 1, 0, 1, 3);
  g->addWidget(GFuel, 7, 0, 1, 5);
  auto* lUsed = Caption(QStringLiteral("Израсходовано"), top);
  EPCnt = NewEdit(top, "EPCnt", "pcnt", lUsed);
  g->addWidget(lUsed, 8, 0);
  g->addWidget(EPCnt, 8, 1);
  v->addWidget(top);

  auto* pages = new TAmbPageControl(PMain);
  pages->setObjectName(QStringLiteral("Page"));
  // This is the first page added, which is why the handlers below ask for a refresh of page 0.
  PgPricep = pages->AddPage(QStringLiteral("Прицепы"), QStringLiteral("pgPricep"));
  v->addWidget(pages, 1);
  AddControl(PMain, 1);
  SetPageControl(pages);

  BtnAdd = new QPushButton(QStringLiteral("Добавить "), this);
  BtnAdd->setObjectName(QStringLiteral("BtnAdd"));
  BtnAdd->setToolTip(QStringLiteral("Сохранить и добавить новую"));
  if (QWidget* ok = GetOkButton(); ok && ok->parentWidget() && ok->parentWidget()->layout())
    ok->parentWidget()->layout()->addWidget(BtnAdd);
  connect(BtnAdd, &QPushButton::clicked, this, [this] { AddAndContinue(); });

  // Field events: the trip's identity is checked before it changes.
  const auto unique = [this](QObject* Sender, TFldsRec*, TFldRec*, const QString&) {
    int avt = IntOf("avtcode"), rsp = IntOf("rspcode");
    QDate date = DateOf();
    auto* edit = qobject_cast<TAmbEditCustom*>(Sender);
    if (!edit) return;
    // The handler runs before the record takes the value, so the new date is read from the
    // editor's text. Text that is no valid dd.MM.yyyy date leaves the record's present date in the
    // check.
    if (Sender == EDate) {
      bool ok = false;
      const QDate d = QDate::fromString(edit->text().trimmed(), QStringLiteral("dd.MM.yyyy"));
      ok = d.isValid();
      if (ok) date = d;
    } else {
      (Sender == EAvt ? avt : rsp) = edit->text().trimmed().isEmpty() ? 0 : IntOf(Sender == EAvt ? "avtcode" : "rspcode");
    }
    // CheckTripUnique has already shown its message, so the error is raised with an empty text.
    if (!CheckTripUnique(avt, date, rsp)) edit->RaiseInputError(QString());
  };
  EDate->OnBeforeUpdateRecord = unique;
  // The trailers are selected by the trip's date, so a new date makes the page's list out of date.
  const auto refreshTrailers = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    SetPageRefreshNeeded(0, true);
  };
  EDate->OnUpdateRecord = refreshTrailers;
  ERsp->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    // Posting the same driver again must not repeat the check or the refresh; FShownRsp remembers
    // the driver handled last.
    if (IntOf("rspcode") == FShownRsp) return;
    FShownRsp = IntOf("rspcode");
    if (!CheckTripUnique(IntOf("avtcode"), DateOf(), IntOf("rspcode"))) {
      // The driver is already in the record here, so a duplicate is undone by clearing it.
      // FShownRsp has to follow: if driver 7 were refused and 7 stayed remembered, choosing 7
      // again would leave at the first test, unchecked.
      Record->FieldByName(QStringLiteral("rspcode"))->SetAsInteger(0);
      FShownRsp = 0;
      ERsp->ShowFieldValue();
    }
    SetPageRefreshNeeded(0, true);
  };
  EAvt->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    // The save posts every editor again: only a changed vehicle counts.
    if (IntOf("avtcode") == FShownAvt) return;
    FShownAvt = IntOf("avtcode");
    if (!CheckTripUnique(IntOf("avtcode"), DateOf(), IntOf("rspcode"))) {
      Record->FieldByName(QStringLiteral("avtcode"))->SetAsInteger(0);
      FShownAvt = 0;
      EAvt->ShowFieldValue();
      return;
    }
    // Reached only when the vehicle has passed the duplicate check, because this replaces the norm
    // and clears the driver.
    ApplyVehicleNorm();
  };
  // Shared by quantity and price: both are read from the record with the present sum, the sum is
  // worked out anew and only the sum is written back. Its editor is redrawn because the record
  // changed behind it.
  const auto qtyOrPrice = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    TFuelIssue f{FloatOf("petrcnt"), Record->FieldByName(QStringLiteral("cost"))->GetAsCurrency(),
                 Record->FieldByName(QStringLiteral("docsum"))->GetAsCurrency()};
    f.QuantityOrPriceChanged();
    Record->FieldByName(QStringLiteral("docsum"))->SetAsCurrency(f.Sum);
    ShowFields({EDocSum});
  };
  EPetrCnt->OnUpdateRecord = qtyOrPrice;
  ECost->OnUpdateRecord = qtyOrPrice;
  // The opposite direction: the typed sum stands, and price and quantity are both taken back from
  // the calculation, whichever of them it adjusted.
  EDocSum->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    TFuelIssue f{FloatOf("petrcnt"), Record->FieldByName(QStringLiteral("cost"))->GetAsCurrency(),
                 Record->FieldByName(QStringLiteral("docsum"))->GetAsCurrency()};
    f.SumChanged();
    Record->FieldByName(QStringLiteral("cost"))->SetAsCurrency(f.Price);
    SetFloat("petrcnt", f.Quantity);
    ShowFields({ECost, EPetrCnt});
  };
  // The group counts as left only when focus goes from inside it to somewhere outside, so moving
  // from quantity to price does nothing. Now is null when the application itself loses focus, and
  // that counts as leaving too.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* Old, QWidget* Now) {
    if (Old && GFuel->isAncestorOf(Old) && !(Now && GFuel->isAncestorOf(Now))) FuelGroupLeft();
  });
  resize(620, 560);
}

TFormAvtMove::~TFormAvtMove() {
  delete PMain;
  PMain = nullptr;
}

int TFormAvtMove::IntOf(const char* Name) const { return IntField(Record, QLatin1String(Name)); }

double TFormAvtMove::FloatOf(const char* Name) const {
  const TFldRec* f = Record ? Record->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsFloat() : 0;
}

QDate TFormAvtMove::DateOf() const {
  const TFldRec* f = Record ? Record->FindField(QStringLiteral("docdate")) : nullptr;
  return f && !f->IsNull() ? f->GetAsDateTime().ToDate() : QDate();
}

// A record without the field is passed over silently, as the readers above return 0 for it.
void TFormAvtMove::SetFloat(const char* Name, double Value) {
  if (TFldRec* f = Record ? Record->FindField(QLatin1String(Name)) : nullptr) f->SetAsFloat(Value);
}

void TFormAvtMove::ShowFields(std::initializer_list<TFldEdit*> Edits) {
  for (TFldEdit* e : Edits) e->ShowFieldValue();
}

// Proposes the issued fuel as the used fuel. With 40 issued and nothing entered as used, pcnt
// becomes 40. When a stored trip is changed, an entered 35 stays; while a trip is being added, 35
// is replaced by 40 each time the group is left.
void TFormAvtMove::FuelGroupLeft() {
  if (!Record || !IsEditMode(Mode)) return;
  if (FloatOf("pcnt") == 0 || ModeIn(Mode, {actAdd})) {
    SetFloat("pcnt", FloatOf("petrcnt"));
    ShowFields({EPCnt});
  }
}

void TFormAvtMove::RecordChanged() {
  TChildFormAvto::RecordChanged();
  if (FRefsBound) return;
  FRefsBound = true;
  BindRef(EAvt, kCardRefNo, FAvtLabel);
  BindRef(ERsp, kEmployeeRefNo, FRspLabel);
}

void TFormAvtMove::BindControls() {
  TChildFormAvto::BindControls();
  // Remembering the loaded vehicle and driver keeps the update handlers from taking a save without
  // changes for a new choice, which would clear the driver.
  FShownAvt = IntOf("avtcode");
  FShownRsp = IntOf("rspcode");
  // Only the panel is filled: pnorm and pdiv keep the values stored with the trip, even if the
  // norm itself has changed since.
  ShowNormInPanel(IntOf("ncode"));
  const TFldRec* m = Record ? Record->FindField(QStringLiteral("atmoney")) : nullptr;
  CbMoney->setChecked(m && m->GetAsString() == QLatin1String("*"));
}

bool TFormAvtMove::CheckBeforeSave() {
  // The check box is bound to no field: a cash issue is stored as "*" and any other as a single
  // space, and BindControls ticks the box for "*" alone.
  if (TFldRec* m = Record ? Record->FindField(QStringLiteral("atmoney")) : nullptr)
    m->SetAsString(CbMoney->isChecked() ? QStringLiteral("*") : QStringLiteral(" "));
  return TChildFormAvto::CheckBeforeSave();
}

void TFormAvtMove::UpdateButtons() {
  TChildFormAvto::UpdateButtons();
  BtnAdd->setVisible(ModeIn(Mode, {actAdd, actChange, actCopy}));
}

TFormClass TFormAvtMove::GetPageFormClass(int Index) {
  // The page is recognised by its pointer, so pages added before it would not upset this, unlike
  // the refresh calls with index 0.
  return GetPage(Index) == PgPricep ? TFormClass::Of<TGridPricep>() : TFormClass();
}

bool TFormAvtMove::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  const bool editing = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  // Narrows what the base class allows and never adds to it; the returned editing state is the
  // base class's own.
  Result &= MakeActionSet({actAdd, actChange, actDelete});
  return editing;
}

// Leaving after "Добавить " is turned into an OK result, since at least one trip was stored. This
// needs an editing mode, a remembered key and a record; otherwise the cancel stays as it is.
bool TFormAvtMove::CancelRecord(int CancelMode, TFldsRec* Rec) {
  if (!TChildFormAvto::CancelRecord(CancelMode, Rec)) return false;
  if (!IsEditMode(Mode) || ModalResult() == mrOk || FLastSavedKey == 0 || !Rec) return true;
  // The list stands on the last trip "Добавить " stored.
  Rec->FieldByName(QStringLiteral("i_key"))->SetAsInteger(FLastSavedKey);
  SetModalResult(mrOk);
  return true;
}

// Changes the labels and FNormKey only. Key 0 and a key without a norm both empty the panel.
void TFormAvtMove::ShowNormInPanel(int Key) {
  TFuelNorm norm;
  if (Key == 0 || !NormByKey(Key, norm)) {
    FNormKey = 0;
    LNormShifr->clear();
    LNormName->clear();
    return;
  }
  FNormKey = norm.Key;
  LNormShifr->setText(norm.MakeName);
  LNormName->setText(norm.GroupName);
}

// Copies the norm's key, rate and divisor into the trip, so the trip holds its own figures. The
// rate comes from SeasonNorm for the trip's date, so the date should be in the record before this
// runs.
void TFormAvtMove::ApplyNormToTrip(const TFuelNorm& Norm) {
  if (!Record) return;
  if (TFldRec* f = Record->FindField(QStringLiteral("ncode"))) f->SetAsInteger(Norm.Key);
  SetFloat("pnorm", SeasonNorm(Norm, DateOf()));
  SetFloat("pdiv", Norm.Divisor);
  ShowFields({EPNorm, EPDiv});
}

// Called after the vehicle has changed. If no norm is found, the norm fields and the panel stay as
// they were; the driver is cleared and the trailer page refreshed in either case.
void TFormAvtMove::ApplyVehicleNorm() {
  TFuelNorm norm;
  if (VehicleNorm(IntOf("avtcode"), norm)) {
    FNormKey = norm.Key;
    LNormShifr->setText(norm.MakeName);
    LNormName->setText(norm.GroupName);
    ApplyNormToTrip(norm);
  }
  if (IntOf("rspcode") != 0) {
    // The driver has to be chosen again for the new vehicle. FShownRsp is reset with the field, so
    // that picking the same person counts as a change.
    Record->FieldByName(QStringLiteral("rspcode"))->SetAsInteger(0);
    FShownRsp = 0;
    ERsp->ShowFieldValue();
  }
  SetPageRefreshNeeded(0, true);
}

// Passes the trip's own i_key along with the three values; for a trip not yet stored that key is
// 0. The user gets the message here, so callers only have to undo or refuse the value.
bool TFormAvtMove::CheckTripUnique(int AvtCode, const QDate& Date, int RspCode) {
  if (!TripExists(AvtCode, Date, RspCode, IntOf("i_key"))) return true;
  ShowMessage(TripExistsMessage());
  return false;
}

// Picks a norm by hand, starting from the make on the vehicle's card. Nothing in the trip changes
// if the picker is left without a choice.
void TFormAvtMove::SelectNorm() {
  if (!Record) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT f.avtype, r.name FROM ofcard f, reference r"),
                  QStringLiteral("WHERE f.keyofc = ") + SqlIntLiteral(IntOf("avtcode")), QStringLiteral("AND f.avtype=r.code")});
  q.Open();
  // No row comes back when no vehicle is set or its make is not in the reference; the picker then
  // gets make 0 and an empty name.
  const int make = q.IsEmpty() ? 0 : q.Fields(0)->AsInteger();
  const QString name = q.IsEmpty() ? QString() : q.Fields(1)->AsString();
  q.Close();
  TFuelNorm norm;
  if (!SelectFuelNorm(make, name, norm)) return;
  FNormKey = norm.Key;
  LNormShifr->setText(norm.MakeName);
  LNormName->setText(norm.GroupName);
  ApplyNormToTrip(norm);
}

void TFormAvtMove::AddAndContinue() {
  // A refused save ends here with the form still on the same trip, so nothing below may run
  // earlier.
  if (!Record || !SaveFromPage()) return;
  // "Добавить " is the clerk's save of this trip: it is not taken back with the next one.
  StoredJournal.Clear();
  // Must be read before i_key is cleared below; CancelRecord hands this key to the list when the
  // form is left later.
  FLastSavedKey = IntOf("i_key");
  // Date, vehicle and norm stay for the next trip. The driver goes, because with all three values
  // unchanged the next trip would be a duplicate of the one just stored.
  Record->FieldByName(QStringLiteral("rspcode"))->SetAsInteger(0);
  FShownRsp = 0;
  // The next trip is a new row: the stored one keeps its key only in FLastSavedKey.
  Record->FieldByName(QStringLiteral("i_key"))->Clear();
  Record->SetModified(false);
  // Nothing of the next trip is typed yet: leaving it now asks nothing.
  SetModified(false);
  // The form may have been opened for a change or a copy; from here on it is adding, which also
  // affects FuelGroupLeft and the result of the form.
  SetMode(actAdd);
  ResultMode = actAdd;
  ERsp->ShowFieldValue();
  UpdateButtons();
  SetPageRefreshNeeded(0, true);
}

void TFormAvtMove::SetTripKeysEnabled(bool Enabled) {
  EDate->setEnabled(Enabled);
  EAvt->setEnabled(Enabled);
  ERsp->setEnabled(Enabled);
}

// ---- TGridPricep ----

TGridPricep::TGridPricep(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridPricep"));
  setWindowTitle(QStringLiteral("Прицепы"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("pcode");
  SetActions(MakeActionSet({actAdd, actChange, actDelete}));
}

// Walks up the parent widgets, since the page may sit several levels below the form. Returns null
// when the grid is used outside a trip form.
TFormAvtMove* TGridPricep::Trip() const {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* f = qobject_cast<TFormAvtMove*>(w)) return f;
  return nullptr;
}

// Reads the three values that trailers are stored under. Only the date decides the result: a
// missing vehicle or driver comes back as 0 and still gives true.
bool TGridPricep::TripValues(int& Avt, QDate& Date, int& Rsp) const {
  Avt = IntField(MasterRecord, QStringLiteral("avtcode"));
  Rsp = IntField(MasterRecord, QStringLiteral("rspcode"));
  const TFldRec* d = MasterRecord ? MasterRecord->FindField(QStringLiteral("docdate")) : nullptr;
  Date = d && !d->IsNull() ? d->GetAsDateTime().ToDate() : QDate();
  return Date.isValid();
}

void TGridPricep::GetColumns(QStringList& List) {
  TGridToolBar::GetColumns(List);
  List << QStringLiteral("Прицеп;pname;15");
}

void TGridPricep::BuildQuery() {
  int avt = 0, rsp = 0;
  QDate date;
  TripValues(avt, date, rsp);
  // Without a date the condition becomes "docdate=NULL", which holds for no row, so the list opens
  // empty instead of failing.
  qSelect->SQL().Assign({QStringLiteral("SELECT p.pcode, av.name pname"), QStringLiteral("FROM avtpricep p"),
                         QStringLiteral("LEFT OUTER JOIN ofcard av ON av.keyofc=p.pcode"),
                         QStringLiteral("WHERE p.avtcode=") + SqlIntLiteral(avt),
                         QStringLiteral("AND p.docdate=") + (date.isValid() ? SqlDateLiteral(TDateTime::FromDate(date)) : QStringLiteral("NULL")),
                         QStringLiteral("AND p.rspcode=") + SqlIntLiteral(rsp), QStringLiteral("ORDER BY av.name")});
}

// Replaces the usual edit form: adding or changing a trailer means choosing a card, and deleting
// means a question. Returns true only when something was changed, after the list has been
// reopened.
bool TGridPricep::RunEditForm(int Action, Variant& Key) {
  // The trailers are tied to the trip by its values, so the trip has to be stored first; if it
  // cannot be, no trailer is touched.
  if (!SaveMaster()) return false;
  int avt = 0, rsp = 0;
  QDate date;
  if (!TripValues(avt, date, rsp)) return false;
  // An empty or closed list gives 0, which makes a deletion below do nothing.
  const int current = qSelect->Active() && !qSelect->IsEmpty() ? qSelect->FieldByName(QStringLiteral("pcode"))->AsInteger() : 0;
  if (Action == actAdd || Action == actChange) {
    Variant chosen = Action == actChange ? Variant(current) : Variant();
    bool ok = false;
    if (ChooseTrailer) {
      ok = ChooseTrailer(chosen);
    } else if (TCustomRef* ref = FindRefByNumber(kCardRefNo)) {
      QString text;
      ok = ref->SelectValue(chosen, text, false, true);
    }
    if (!ok || RefKeyIsEmpty(chosen)) return false;
    // The last argument is the trailer being replaced. Changing 15 to 22 passes 22 and 15; adding
    // 22 passes 22 and 0.
    SetTrailer(avt, date, rsp, chosen.ToInt(), Action == actChange ? current : 0);
    Key = chosen;
    LocateKey(chosen);
    Reopen();
    return true;
  }
  if (Action == actDelete && current != 0) {
    const bool yes = ConfirmDelete ? ConfirmDelete() : AskYesNo(QStringLiteral("Удалить прицеп ?"), QString(), false);
    if (!yes) return false;
    DeleteTrailer(avt, date, rsp, current);
    Reopen();
    return true;
  }
  return false;
}

// Besides refreshing the list, decides whether the trip's date, vehicle and driver may be edited,
// so it has to run after each change of the trailers.
void TGridPricep::Reopen() {
  TGridToolBar::Reopen();
  TFormAvtMove* trip = Trip();
  // In a mode that does not edit, the editors keep the state they have.
  if (!trip || !trip->ModeIn(trip->Mode, {actAdd, actChange, actCopy})) return;
  int avt = 0, rsp = 0;
  QDate date;
  TripValues(avt, date, rsp);
  const bool hasTrailers = qSelect->Active() && !qSelect->IsEmpty();
  // Locked only when all three values are set and trailers are listed, because the list finds its
  // rows by exactly these values. Deleting the last trailer unlocks them again.
  trip->SetTripKeysEnabled(!(avt != 0 && rsp != 0 && date.isValid() && hasTrailers));
}
