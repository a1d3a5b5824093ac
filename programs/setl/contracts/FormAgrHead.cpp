/*
 * Runs the contract window: the header fields, the operations menu and the tabs with objects,
 * flat, parameters, texts, history and people. SetRecord loads the contract and its type, the base
 * binds the controls, and state, rights and mode then decide which tabs and actions appear.
 * Leaving a tab stores a new contract first, since the other pages hang on its key; header and new
 * flat go into one transaction. Changes of state run through RunOperation, which saves, shows the
 * state dialog and then has everything reread. The end of the unit opens the window for the
 * contract list and for the technical part.
 */
#include "FormAgrHead.h"

#include "GridEngObj.h"

#include "AgrCopy.h"
#include "AgrFormControls.h"
#include "AgrRecords.h"
#include "AgrRef.h"
#include "AgrRights.h"
#include "AgrSets.h"
#include "AgrStates.h"
#include "AgrSums.h"
#include "AgrTypeRef.h"
#include "AgrTransaction.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbDateTime.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "BilPlace.h"
#include "CustomRef.h"
#include "DisplayFormats.h"
#include "EngRights.h"
#include "EngSrb.h"
#include "Firm.h"
#include "Flat.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormAgoFlat.h"
#include "FormChgAgrState.h"
#include "FormRef.h"
#include "GridAgoByAgh.h"
#include "GridBilByAgh.h"
#include "GridAgr.h"
#include "GridEngAgh.h"
#include "GridEngIns.h"
#include "GridEngObj.h"
#include "GridHstHdr.h"
#include "GridParByAgr.h"
#include "GridClm.h"
#include "GridPriv.h"
#include "GridWordDoc.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RefRegList.h"
#include "SqlUtils.h"
#include "TrustGridForm.h"
#include "WindowActions.h"
#include "XLReportPoints.h"
#include "XLRun.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QVBoxLayout>

// A replaceable function, so the type can be supplied without the reference window. TypeCode goes
// in as the preselected key and comes out as the choice; a missing reference, a cancelled
// selection or a key of 0 gives false.
std::function<bool(int& TypeCode)> ChooseNewContractType = [](int& TypeCode) {
  TCustomRef* ref = CurrentDatabase()->RefList().FindOrCreate(kAgrTypeRef);
  if (!ref) return false;
  Variant code{std::int64_t(TypeCode)};
  QString text;
  if (!ref->SelectValue(code, text, false, true)) return false;
  TypeCode = code.IsNull() ? 0 : code.ToInt();
  return TypeCode != 0;
};

namespace {

constexpr int kAppFirmRef = 205;
constexpr int kAppFlatRef = 206;
constexpr int kEmployeeRef = 3;
constexpr int kBudgetRef = 31;

QString RefCaption(int Number) {
  TCustomRef* ref = CurrentDatabase()->RefList().FindOrCreate(Number);
  // Without the reference its number stands in for the caption, so the choice in the combo box
  // still has a text.
  return ref ? ref->GetCaption() : QString::number(Number);
}

bool HasCostOrder() {
  // The column does not exist in each database. The lookup runs once per process, so the answer
  // from the first call holds until the program ends.
  static const bool has = ColumnExists(CurrentDatabaseName(), QStringLiteral("AgrHdr"), QStringLiteral("CostOrder"));
  return has;
}

}  // namespace

TFormAgrHead::TFormAgrHead(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormAgrHead"));
  DesignCaption = QStringLiteral("Договор");
  setWindowTitle(DesignCaption);

  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
  nOper = MainMenu->addMenu(QStringLiteral("Операции"));
  nOper->setObjectName(QStringLiteral("nOper"));
  nState1 = nOper->addAction(QStringLiteral("Взять под охрану"));
  nState1->setObjectName(QStringLiteral("nState1"));
  nState2 = nOper->addAction(QStringLiteral("Расторгнуть"));
  nState2->setObjectName(QStringLiteral("nState2"));
  nShowCorr = MainMenu->addAction(QStringLiteral("Реквизиты собственника"));
  nShowCorr->setObjectName(QStringLiteral("nShowCorr"));
  nExcel = MainMenu->addMenu(QStringLiteral("Excel отчеты"));
  nExcel->setObjectName(QStringLiteral("nExcel"));
  // Hidden at first; BindReportPoint hides it again before each binding and leaves showing it to
  // the report point.
  nExcel->menuAction()->setVisible(false);
  nReq = MainMenu->addMenu(QStringLiteral("Требования"));
  nEngIns = MainMenu->addAction(QStringLiteral("Акты обследования"));
  nEngSrb = MainMenu->addAction(QStringLiteral("Сработки"));
  nClm = MainMenu->addAction(QStringLiteral("Претензии"));
  nSuit = MainMenu->addAction(QStringLiteral("Иски"));
  nReq->setObjectName(QStringLiteral("nReq"));
  nReq->menuAction()->setVisible(false);
  for (auto [a, name] : {std::pair{nEngIns, "ngEngIns"}, std::pair{nEngSrb, "nEngSrb"}, std::pair{nClm, "ngClm"},
                         std::pair{nSuit, "ngSuit"}}) {
    a->setObjectName(QLatin1String(name));
    // Claims and suits are open to all users; the other two stay hidden here and are switched on
    // by the technical rights just below.
    a->setVisible(a == nClm || a == nSuit);
  }
  // The inspection acts and the alarm triggers of the contract, by the technical rights.
  nEngIns->setVisible(EngRightsInstance()->InspectActions.any());
  nEngSrb->setVisible(EngRightsInstance()->FalseAlarmsAbove(0));
  connect(nEngIns, &QAction::triggered, this, [this] {
    auto grid = std::make_unique<TGridEngIns>(this);
    // A contract not yet written has no acts: a key no row carries, to look at only.
    const int key = FieldIntOf(Record, QStringLiteral("AgrKey"));
    grid->AgrKey = key ? key : -1;
    // The intersection can only narrow the rights: a user who may not view acts does not gain
    // viewing through an unsaved contract.
    grid->SetActions(key ? EngRightsInstance()->InspectActions : EngRightsInstance()->InspectActions & MakeActionSet({actView}));
    grid->Execute();
  });
  connect(nEngSrb, &QAction::triggered, this, [this] {
    ShowAlarmTriggers(0, 0, FieldIntOf(Record, QStringLiteral("Kind")), FieldIntOf(Record, QStringLiteral("AgrKey")), 0, this);
  });
  connect(nClm, &QAction::triggered, this, [this] { ngClmClick(); });
  connect(nSuit, &QAction::triggered, this, [this] { ngSuitClick(); });
  connect(nState1, &QAction::triggered, this, [this] {
    const int s = State();
    // The first menu item switches by state: 1 runs operation 2 (suspend), 2 runs operation 1
    // (resume), and another state runs 0 (take under guard). UpdateStateMenu sets the captions by
    // the same rule, so both must be changed together.
    RunOperation(s == 1 ? 2 : s == 2 ? 1 : 0);
  });
  connect(nState2, &QAction::triggered, this, [this] { RunOperation(3); });
  connect(nShowCorr, &QAction::triggered, this, [this] { ShowOwner(); });
  nEngObj = MainMenu->addAction(QStringLiteral("Тех.объекты"));
  nEngObj->setObjectName(QStringLiteral("nEngObj"));
  connect(nEngObj, &QAction::triggered, this, [this] { ShowTechObjects(); });
  AddControl(MainMenu);

  auto* head = new QWidget(this);
  head->setObjectName(QStringLiteral("PnlHead"));
  auto* g = new QGridLayout(head);
  int row = 0;
  EAgrNum = AgrFieldEdit(head, "EAgrNum", "agrnum", 160);
  EAgrNum->Required = true;
  EBegDate = AgrFieldEdit(head, "EBegDate", "begdate", 110);
  g->addWidget(new QLabel(QStringLiteral("Номер"), head), row, 0);
  g->addWidget(EAgrNum, row, 1);
  g->addWidget(new QLabel(QStringLiteral("От"), head), row, 2);
  g->addWidget(EBegDate, row, 3);
  ETypeCode = nullptr;
  g->addWidget(new QLabel(QStringLiteral("Тип"), head), row, 4);
  g->addWidget(AgrFieldLookup(head, ETypeCode, "ETypeCode", "TypeCode", kAgrTypeRef, 200), row++, 5, 1, 3);
  g->addWidget(new QLabel(QStringLiteral("Исполнитель"), head), row, 0);
  g->addWidget(AgrFieldLookup(head, ERecCode, "ERecCode", "RecCode", kFirmRef, 200, true), row++, 1, 1, 7);

  EOwnSpr = new QComboBox(head);
  EOwnSpr->setObjectName(QStringLiteral("EOwnSpr"));
  auto* own = new QWidget(head);
  auto* ol = new QHBoxLayout(own);
  ol->setContentsMargins(0, 0, 0, 0);
  // The field name is left empty because the owner goes into one of two fields, AppCode or
  // CorCode, depending on the reference. FillOwnerChoice loads the value and CheckBeforeSave puts
  // it back into the record.
  EOwnCode = NewFldRefLookup(own, QStringLiteral("EOwnCode"), QString(), 70, 200);
  EOwnCode->Required = true;
  ol->addWidget(EOwnSpr);
  ol->addWidget(EOwnCode);
  // The lookup makes its name display as a child called after itself; it is found by that name and
  // placed beside the key with the spare width.
  if (auto* name = own->findChild<QWidget*>(QStringLiteral("EOwnCodeName"))) ol->addWidget(name, 1);
  g->addWidget(new QLabel(QStringLiteral("Собственник (Плательщик)"), head), row, 0);
  g->addWidget(own, row++, 1, 1, 7);
  connect(EOwnSpr, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { OwnerChoiceChanged(); });

  EDstSpr = new QComboBox(head);
  EDstSpr->setObjectName(QStringLiteral("EDstSpr"));
  auto* dst = new QWidget(head);
  auto* dl = new QHBoxLayout(dst);
  dl->setContentsMargins(0, 0, 0, 0);
  EDstCode = NewFldRefLookup(dst, QStringLiteral("EDstCode"), QStringLiteral("DstCode"), 70, 200);
  // DstCode alone does not tell which reference it belongs to, so the lookup also gets the field
  // with the reference number.
  EDstCode->SetFieldNameRef(QStringLiteral("DstSpr"));
  dl->addWidget(EDstSpr);
  dl->addWidget(EDstCode);
  if (auto* name = dst->findChild<QWidget*>(QStringLiteral("EDstCodeName"))) dl->addWidget(name, 1);
  g->addWidget(new QLabel(QStringLiteral("Собственник (Грузопол-ль)"), head), row, 0);
  g->addWidget(dst, row++, 1, 1, 7);
  connect(EDstSpr, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
    // FillOwnerChoice changes this box too; without the flag, loading a contract would wipe its
    // stored consignee.
    if (FFillingOwner || !GetRecord()) return;
    const int n = EDstSpr->currentData().toInt();
    SetFieldOf(GetRecord(), QStringLiteral("DstSpr"), Variant(std::int64_t(n)));
    // A key has a meaning within one reference only, so switching the reference drops it.
    SetFieldOf(GetRecord(), QStringLiteral("DstCode"), Variant(std::int64_t(0)));
    EDstCode->SetSysNo(n);
  });

  PnlAccount = new QWidget(head);
  auto* al = new QHBoxLayout(PnlAccount);
  al->setContentsMargins(0, 0, 0, 0);
  EAccount = AgrFieldEdit(PnlAccount, "EAccount", "Account", 160);
  al->addWidget(new QLabel(QStringLiteral("ЛС"), PnlAccount));
  al->addWidget(EAccount);
  al->addStretch(1);
  g->addWidget(PnlAccount, row++, 0, 1, 4);

  ESgnDate = AgrFieldEdit(head, "ESgnDate", "sgndate", 110);
  ECurDate = AgrFieldEdit(head, "ECurDate", "curdate", 110);
  EState = AgrShownLine(head, "EState", 110);
  EEndDate = AgrFieldEdit(head, "EEndDate", "enddate", 110);
  g->addWidget(new QLabel(QStringLiteral("Вз.под охр."), head), row, 0);
  g->addWidget(ESgnDate, row, 1);
  g->addWidget(new QLabel(QStringLiteral("Посл.изм."), head), row, 2);
  g->addWidget(ECurDate, row, 3);
  g->addWidget(new QLabel(QStringLiteral("Статус"), head), row, 4);
  g->addWidget(EState, row, 5);
  g->addWidget(new QLabel(QStringLiteral("Дата оконч."), head), row, 6);
  g->addWidget(EEndDate, row++, 7);

  ESum = AgrShownLine(head, "ESum", 110);
  EQntUU = AgrShownLine(head, "EQntUU", 110);
  EFine = AgrFieldEdit(head, "EFine", "fine", 110);
  EFineDay = AgrFieldEdit(head, "EFineDay", "fineday", 110);
  g->addWidget(new QLabel(QStringLiteral("Сумма"), head), row, 0);
  g->addWidget(ESum, row, 1);
  g->addWidget(new QLabel(QStringLiteral("Кол-во усл.уст."), head), row, 2);
  g->addWidget(EQntUU, row, 3);
  g->addWidget(new QLabel(QStringLiteral("Пеня (% в день)"), head), row, 4);
  g->addWidget(EFine, row, 5);
  g->addWidget(new QLabel(QStringLiteral("День нач.пени"), head), row, 6);
  g->addWidget(EFineDay, row++, 7);

  EErrFine = AgrFieldEdit(head, "EErrFine", "errfine", 110);
  g->addWidget(new QLabel(QStringLiteral("Штраф за лож.выз."), head), row, 0);
  g->addWidget(EErrFine, row, 1);
  PnlCostOrder = new QWidget(head);
  auto* cl = new QHBoxLayout(PnlCostOrder);
  cl->setContentsMargins(0, 0, 0, 0);
  ECostOrder = AgrFieldEdit(PnlCostOrder, "ECostOrder", "CostOrder", 110);
  cl->addWidget(new QLabel(QStringLiteral("Стоим.часа наряда"), PnlCostOrder));
  cl->addWidget(ECostOrder);
  g->addWidget(PnlCostOrder, row, 2, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Инспектор"), head), row, 4);
  g->addWidget(AgrFieldLookup(head, EInspectCode, "EInspectCode", "InspectCode", kEmployeeRef, 200), row++, 5, 1, 3);

  PnlContents = new QWidget(head);
  PnlContents->setObjectName(QStringLiteral("PnlContents"));
  auto* tl = new QGridLayout(PnlContents);
  tl->setContentsMargins(0, 0, 0, 0);
  tl->addWidget(new QLabel(QStringLiteral("Содержание СФ"), PnlContents), 0, 0);
  tl->addWidget(AgrFieldEdit(PnlContents, "EContSchF", "ContSchF"), 0, 1);
  tl->addWidget(new QLabel(QStringLiteral("Содержание акта"), PnlContents), 1, 0);
  tl->addWidget(AgrFieldEdit(PnlContents, "EContAkt", "ContAkt"), 1, 1);
  tl->addWidget(new QLabel(QStringLiteral("Содержание перечня"), PnlContents), 2, 0);
  tl->addWidget(AgrFieldEdit(PnlContents, "EContPer", "ContPer"), 2, 1);
  g->addWidget(PnlContents, row++, 0, 1, 8);

  PnlKeys = new QWidget(head);
  PnlKeys->setObjectName(QStringLiteral("PnlKeys"));
  auto* kl = new QHBoxLayout(PnlKeys);
  kl->setContentsMargins(0, 0, 0, 0);
  kl->addWidget(new QLabel(QStringLiteral("Количество ключей"), PnlKeys));
  kl->addWidget(AgrFieldEdit(PnlKeys, "ECntClue", "CntClue", 70));
  kl->addWidget(new QLabel(QStringLiteral("Комментарий"), PnlKeys));
  kl->addWidget(AgrFieldEdit(PnlKeys, "EParClu", "ParClu"), 1);
  g->addWidget(PnlKeys, row++, 0, 1, 8);

  g->addWidget(new QLabel(QStringLiteral("Бюджет собственника"), head), row, 0);
  g->addWidget(AgrFieldLookup(head, EBudCode, "EBudCode", "BudCode", kBudgetRef, 200), row, 1, 1, 3);
  EAgrName = AgrFieldEdit(head, "EAgrName", "AgrName");
  g->addWidget(new QLabel(QStringLiteral("Описание для СФ"), head), row, 4);
  g->addWidget(EAgrName, row++, 5, 1, 3);
  g->setColumnStretch(7, 1);
  AddControl(head);

  for (QLineEdit* ro : {static_cast<QLineEdit*>(ESgnDate), static_cast<QLineEdit*>(ECurDate)}) ro->setReadOnly(true);

  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  // The order of these calls fixes the tab indexes which the pg constants name. The list of
  // objects and the single flat have a pair of tabs each, a signed one and a work desk;
  // UpdatePages shows one pair or the other.
  Pages->AddPage(QStringLiteral("Объекты"), QStringLiteral("PgObj"));
  Pages->AddPage(QStringLiteral("Раб.стол"), QStringLiteral("PgWrk"));
  Pages->AddPage(QStringLiteral("Объект"), QStringLiteral("PgFlat"));
  Pages->AddPage(QStringLiteral("Раб.стол"), QStringLiteral("PgFlatWrk"));
  Pages->AddPage(QStringLiteral("Параметры"), QStringLiteral("PgPar"));
  Pages->AddPage(QStringLiteral("Тексты"), QStringLiteral("PgTxt"));
  Pages->AddPage(QStringLiteral("История"), QStringLiteral("PgHst"));
  Pages->AddPage(QStringLiteral("Члены семьи"), QStringLiteral("PgFamily"));
  Pages->AddPage(QStringLiteral("Дов. лица"), QStringLiteral("PgTrust"));
  Pages->AddPage(QStringLiteral("Льготы"), QStringLiteral("PgPriv"));
  QWidget* notify = Pages->AddPage(QStringLiteral("Оповещение"), QStringLiteral("PgNotify"));
  auto* nl = new QGridLayout(notify);
  nl->addWidget(AgrFieldCheck(notify, "EAgreesms", "Agreesms", QStringLiteral("Согласен с смс-оповещением")), 0, 0);
  nl->addWidget(new QLabel(QStringLiteral("Телефон для смс"), notify), 0, 1);
  nl->addWidget(AgrFieldEdit(notify, "EPhonesms", "Phonesms", 200), 0, 2);
  nl->addWidget(AgrFieldCheck(notify, "EAgreeemail", "Agreeemail", QStringLiteral("Согласен с @mail-оповещением")), 1, 0);
  nl->addWidget(new QLabel(QStringLiteral("Адрес @mail"), notify), 1, 1);
  nl->addWidget(AgrFieldEdit(notify, "EEmailAddress", "EmailAddress", 300), 1, 2);
  nl->setRowStretch(2, 1);
  nl->setColumnStretch(3, 1);
  AddControl(Pages, 1);
  SetPageControl(Pages);
  // The sums depend on whether a work desk tab is in front. Without force, ShowSums queries only
  // when the step or the contract has changed.
  connect(Pages, &QTabWidget::currentChanged, this, [this] { ShowSums(false); });

  // Both hooks are static and are set again by each new window. They capture nothing and look for
  // the window among the parents of the page that calls, so with several contracts open each page
  // reaches its own window, and closing one leaves the hooks working.
  TGridAgoByAgh::ResignHook = [](TGridAgoByAgh* List) {
    for (QWidget* w = List->parentWidget(); w; w = w->parentWidget())
      if (auto* window = qobject_cast<TFormAgrHead*>(w)) {
        window->RunOperation(4);
        return;
      }
  };
  TFormAgoFlat::ResignHook = [](TFormAgoFlat* Page) {
    for (QWidget* w = Page->parentWidget(); w; w = w->parentWidget())
      if (auto* window = qobject_cast<TFormAgrHead*>(w)) return window->RunOperation(4);
    return false;
  };
  resize(900, 720);
}

TFormAgrHead::~TFormAgrHead() {
  // The report callbacks hold this window and its menu action, so both points are unbound before
  // either goes away.
  if (TXLReportPointData* points = XLReportPoints())
    for (const char* id : {"FormAgrFirmPoint", "FormAgrFlatPoint"}) points->UnbindControl(QLatin1String(id), nExcel->menuAction());
  if (TAgrTypeRefClass* ref = TypeRef(); ref && ref->AgreementRecord == GetRecord()) ref->SetAgreementRecord(nullptr);
}

TAgrTypeRefClass* TFormAgrHead::TypeRef() const {
  return dynamic_cast<TAgrTypeRefClass*>(CurrentDatabase()->RefList().FindOrCreate(kAgrTypeRef));
}

// Gives null when there is no record or when it is of another type; OpenPageForm passes the result
// to the flat page, which tests it.
TAgrHRec* TFormAgrHead::Header() const { return dynamic_cast<TAgrHRec*>(Record); }

int TFormAgrHead::Kind() const { return Record ? FieldIntOf(Record, QStringLiteral("Kind")) : 0; }

// The state is derived from the bits of CurStat on each call, so it follows a reread of the record
// without being stored anywhere.
int TFormAgrHead::State() const { return Record ? ContractStateOf(FieldIntOf(Record, QStringLiteral("CurStat"))) : 0; }

bool TFormAgrHead::Only1Obj() const { return Record && FieldIntOf(Record, QStringLiteral("only1obj")) != 0; }

int TFormAgrHead::OwnerReference() const { return EOwnSpr->currentData().toInt(); }

void TFormAgrHead::SetRecord(TFldsRec* Rec) {
  // No contract or step has the number -1, so the next ShowSums is bound to query.
  FSumsStep = FSumsKey = -1;
  // The flat belongs to the former contract; EnsureObject looks for the new one's when a flat page
  // asks for its record.
  FObjRead = false;
  FObj.reset();
  TChildFormAvto::SetRecord(Rec);
  if (Rec)
    if (TAgrTypeRefClass* ref = TypeRef()) {
      // LoadAgreementType takes no argument and works from the record handed over here, so the two
      // calls must stay in this order.
      ref->SetAgreementRecord(Rec);
      ref->LoadAgreementType();
    }
  RebuildBillsMenu();
}

void TFormAgrHead::RebuildBillsMenu() {
  // Cleared even when no record follows, so that entries do not pile up and none is left from a
  // contract of the other kind.
  nReq->clear();
  if (!Record) return;
  PlaceList().BuildPlaceMenu(
      nReq, -1, -1, nullptr,
      [this](QAction* Item) {
        if (auto* place = qobject_cast<TMenuBilItem*>(Item)) OpenContractBills(place->PlaceId);
      },
      Kind());
}

void TFormAgrHead::OpenContractBills(const QString& Place) {
  if (!Record) return;
  // Bills can be added and changed while the contract is open for editing; in other modes they can
  // only be looked at.
  const TActionSet allowed =
      ModeIn(Mode, {actAdd, actChange, actCopy}) ? MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}) : MakeActionSet({actView});
  ShowContractBills(PlaceList().FindPlace(Place), QStringLiteral("(по договору)"), allowed, Record);
}

void TFormAgrHead::BindReportPoint() {
  TXLReportPointData* points = XLReportPoints();
  if (!points) return;
  nExcel->menuAction()->setVisible(false);
  // Both points are released, not just the one to be bound, because the window may have shown a
  // contract of the other kind before.
  for (const char* id : {"FormAgrFirmPoint", "FormAgrFlatPoint"}) points->UnbindControl(QLatin1String(id), nExcel->menuAction());
  const int kind = Kind();
  if (kind != 1 && kind != 2) return;
  // A contract of kind 1 uses FormAgrFirmPoint, one of kind 2 FormAgrFlatPoint; other kinds have
  // left above with the menu hidden.
  const QString point = kind == 1 ? QStringLiteral("FormAgrFirmPoint") : QStringLiteral("FormAgrFlatPoint");
  if (!points->FindPoint(point)) return;
  points->BindControl(
      point, nExcel->menuAction(),
      [this](TXLPointControlItem*, TXLPointParamData& Params) {
        // The report reads the header as typed, so only a header that could be saved goes.
        if (Params.Count() == 0 || !Record || !CheckBeforeSave()) return;
        Params.Param(0)->Record = Record;
      },
      [](TXLPointControlItem* B) {
        B->BeginReport();
        B->ExecuteReport(1, QString());
        B->EndReport();
      },
      true, nullptr, true);
}

// Fills the two reference boxes and loads the owner. CorSpr tells where the owner is kept: for a
// contract of kind 2 with CorSpr 2 and CorCode 15 the second entry is chosen with key 15; with
// CorSpr 0 and AppCode 8 it is the first entry with key 8.
void TFormAgrHead::FillOwnerChoice() {
  // Clearing and filling a combo box fires currentIndexChanged, and the handlers would drop the
  // owner and consignee being loaded. The flag holds them off until the end.
  FFillingOwner = true;
  const int kind = Kind();
  const int app = kind == 1 ? kAppFirmRef : kAppFlatRef;
  const int ref = kind == 1 ? kFirmRef : kFlatRef;
  EOwnSpr->clear();
  EOwnSpr->addItem(RefCaption(app), app);
  EOwnSpr->addItem(RefCaption(ref), ref);
  EDstSpr->clear();
  EDstSpr->addItem(RefCaption(ref), ref);
  const int spr = Record ? FieldIntOf(Record, QStringLiteral("CorSpr")) : 0;
  EOwnSpr->setCurrentIndex(spr != 0 ? 1 : 0);
  EOwnCode->SetSysNo(spr != 0 ? ref : app);
  const int key = Record ? FieldIntOf(Record, spr != 0 ? QStringLiteral("CorCode") : QStringLiteral("AppCode")) : 0;
  EOwnCode->SetKeyValue(key != 0 ? Variant(std::int64_t(key)) : Variant());
  // A record without a consignee reference gets the single one offered, so that DstSpr agrees with
  // the box on the screen.
  if (Record && FieldIntOf(Record, QStringLiteral("DstSpr")) == 0) SetFieldOf(Record, QStringLiteral("DstSpr"), Variant(std::int64_t(ref)));
  EDstCode->SetSysNo(ref);
  FFillingOwner = false;
}

void TFormAgrHead::OwnerChoiceChanged() {
  if (FFillingOwner) return;
  EOwnCode->SetSysNo(OwnerReference());
  // The old key would name a different party in the newly chosen reference, so the owner has to be
  // picked again.
  EOwnCode->SetKeyValue(Variant());
}

// Runs after the base has bound the fields, because the steps below read the record: panels by
// kind and settings, then owner, state, sums and report menu.
void TFormAgrHead::BindControls() {
  TChildFormAvto::BindControls();
  PnlAccount->setVisible(Kind() == 1);
  PnlCostOrder->setVisible(HasCostOrder());
  PnlContents->setVisible(AgrSets().ContentTexts);
  PnlKeys->setVisible(Kind() == 2);
  FillOwnerChoice();
  ShowState();
  // Forced, as the lines may have changed while step and contract stayed the same.
  ShowSums(true);
  BindReportPoint();
}

void TFormAgrHead::ShowState() { EState->setText(AgrStateCaption(State())); }

void TFormAgrHead::ShowSums(bool Force) {
  if (!Record) return;
  const int idx = Pages->currentIndex();
  // Takes the signed step when a signed tab is available and its work desk is not in front,
  // otherwise step 0, the pending lines. A one-object contract in state 1 shows the signed sums on
  // the parameters tab and the pending ones on its work desk; one in state 0 has no signed tab and
  // shows pending sums throughout.
  const int step = ((Pages->isTabVisible(pgObjects) && idx != pgWorkDesk) || (Pages->isTabVisible(pgFlat) && idx != pgFlatWorkDesk))
                       ? FieldIntOf(Record, QStringLiteral("hstcode"))
                       : 0;
  const int key = FieldIntOf(Record, QStringLiteral("AgrKey"));
  // Saves a query on each switch of tabs. Code that changes lines must pass Force or reset
  // FSumsStep, or the old figures stay.
  if (!Force && step == FSumsStep && key == FSumsKey) return;
  FSumsStep = step;
  FSumsKey = key;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // Quantities are rounded to three decimals and sums to two line by line, so the total agrees
  // with the lines as displayed.
  OpenPendingLineSums(&q, key, step, QStringLiteral("SUM(ROUND(CAST(PlnQnt AS NUMERIC),3)),SUM(ROUND(LstSum,2))"));
  const bool has = !q.IsEmpty();
  // A contract without lines gives NULL or no row, and both show as 0.
  EQntUU->setText(has && !q.Fields(0)->IsNull() ? FormatCurr(QStringLiteral("#0.##"), q.Fields(0)->AsCurrency()) : QStringLiteral("0"));
  ESum->setText(has && !q.Fields(1)->IsNull() ? FormatCurr(QStringLiteral("#0.##"), q.Fields(1)->AsCurrency()) : QStringLiteral("0"));
  q.Close();
}

void TFormAgrHead::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  const bool edit = ModeIn(Mode, {actAdd, actChange, actCopy});
  // 0x30 is bits 16 and 32. CurStat 16 gives 16 and locks number, executor, owner and account;
  // CurStat 4 gives 0 and leaves them editable in an editing mode.
  const bool unsigned_ = Record && (FieldIntOf(Record, QStringLiteral("CurStat")) & 0x30) == 0;
  nShowCorr->setEnabled(Mode != actDelete);
  for (QWidget* w : {static_cast<QWidget*>(EAgrNum), static_cast<QWidget*>(ERecCode), static_cast<QWidget*>(EOwnSpr),
                     static_cast<QWidget*>(EOwnCode), static_cast<QWidget*>(EAccount)})
    SetControlEnabled(w, edit && unsigned_);
  // The type is chosen when the contract is added.
  SetControlEnabled(ETypeCode, false);
  // Menu and tabs depend on mode and state alike, so they are settled again each time the mode is
  // applied.
  UpdateStateMenu();
  UpdatePages();
}

void TFormAgrHead::UpdateStateMenu() {
  const TAgrRights* r = AgrRights();
  // The right is looked up by kind, and without a rights object nothing is allowed. In viewing and
  // deleting the operations are hidden whatever the rights.
  const bool allowed = r && (Kind() == 1 ? r->LegalContractsAbove(2) : r->IndividualContractsAbove(2)) &&
                       ModeIn(Mode, {actAdd, actChange, actCopy});
  const int s = State();
  // State 3 has no further operation, so the whole menu disappears.
  nOper->menuAction()->setVisible(allowed && s != 3);
  nState1->setText(s == 1 ? QStringLiteral("Приостановить") : s == 2 ? QStringLiteral("Возобновить") : QStringLiteral("Взять под охрану"));
  nState1->setVisible(allowed && s != 3);
  // Termination is offered from states 1 and 2 alone; a contract not yet taken under guard has
  // nothing to terminate.
  nState2->setVisible(allowed && (s == 1 || s == 2));
}

// Chooses tabs by state and by the one-object flag. State 0 has just a work desk, states 1 and 2
// have the signed tab and the work desk, and state 3 loses the work desk. The history and bills
// appear as soon as the state is not 0.
void TFormAgrHead::UpdatePages() {
  if (!Record) return;
  const int s = State();
  const bool one = Only1Obj();
  Pages->setTabVisible(pgObjects, s != 0 && !one);
  Pages->setTabVisible(pgFlat, s != 0 && one);
  Pages->setTabVisible(pgHistory, s != 0);
  Pages->setTabVisible(pgWorkDesk, s <= 2 && !one);
  Pages->setTabVisible(pgFlatWorkDesk, s <= 2 && one);
  for (int p : {pgFamily, pgTrusted, pgPriv}) Pages->setTabVisible(p, Kind() == 2);
  nReq->menuAction()->setVisible(s != 0);
  // Looks for the first visible tab in this order and moves there only if the tab in front has
  // been hidden; a visible current tab is left alone.
  for (int p : {pgObjects, pgWorkDesk, pgFlat, pgFlatWorkDesk, pgParams})
    if (Pages->isTabVisible(p)) {
      if (Pages->currentIndex() != p && !Pages->isTabVisible(Pages->currentIndex())) Pages->setCurrentIndex(p);
      break;
    }
}

// Besides checking, it moves the owner from the lookup into the record, which no field binding
// does. Callers that need the owner in the record must go through here first.
bool TFormAgrHead::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  if (!Record) return true;
  const int ref = OwnerReference();
  const Variant v = EOwnCode->GetKeyValue();
  const int value = v.IsNull() || v.IsEmpty() ? 0 : v.ToInt();
  // Exactly one of the two key fields is filled and the other zeroed. Reference 2 with key 15
  // gives CorSpr 2, CorCode 15, AppCode 0; reference 206 with key 8 gives CorSpr 0, AppCode 8,
  // CorCode 0. FillOwnerChoice reads them back by the same rule.
  const int spr = ref == 1 || ref == 2 ? ref : 0;
  SetFieldOf(Record, QStringLiteral("CorSpr"), Variant(std::int64_t(spr)));
  SetFieldOf(Record, QStringLiteral("AppCode"), Variant(std::int64_t(spr != 0 ? 0 : value)));
  SetFieldOf(Record, QStringLiteral("CorCode"), Variant(std::int64_t(spr != 0 ? value : 0)));
  return true;
}

// Goes by ResultMode and not by Mode alone: a window opened for adding counts as unstored only as
// long as its result is still an insert or a copy.
bool TFormAgrHead::Unstored() {
  return Record && WritesRecord && IsEditMode(Mode) && ModeIn(ResultMode, {actAdd, actCopy});
}

bool TFormAgrHead::InsertRecord(TFldsRec* Rec) {
  auto* header = dynamic_cast<TAgrHRec*>(Rec);
  if (!header) return TChildFormAvto::InsertRecord(Rec);
  auto* flat = qobject_cast<TFormAgoFlat*>(GetPageForm(pgFlatWorkDesk));
  // The flat takes part only if its page holds a record in an adding or changing mode and it has
  // not been stored yet. A copy's flat is in viewing mode and drops out here, since
  // StoreAgreementCopy brings its own.
  if (flat && !(flat->GetRecord() && ModeIn(flat->Mode, {actAdd, actChange}) && !flat->FlatExists)) flat = nullptr;
  TAmbQuery q;
  q.SetDatabaseName(header->DatabaseName());
  try {
    // Header and flat are stored as one: an exception from the body undoes both. The header goes
    // first because the flat needs its key.
    RunAgrTransaction(&q, [&] {
      if (CopySource > 0) StoreAgreementCopy(CopySource, CopyStep, header);
      else header->InsertRaising();
      // The flat typed on the work desk is stored with its contract.
      if (flat && !flat->StoreWithContract()) throw EAbort();
    });
  } catch (const std::exception& E) {
    // The header may have received a key before the failure. It is cleared because key 0 means
    // "not stored" to the flat page and to the menus, which would otherwise work with a contract
    // that does not exist.
    header->FieldByName(QStringLiteral("AgrKey"))->Clear();
    if (flat) flat->ForgetStored();
    // EAbort stands for a failed flat write, which has been reported already; other errors are
    // shown here.
    if (!dynamic_cast<const EAbort*>(&E)) ShowQueryError(E);
    return false;
  }
  AfterStored();
  return true;
}

void TFormAgrHead::AfterStored() {
  // Marked only: the page in front may be in the middle of the action that stored the contract.
  for (int p = 0; p < pgCount; ++p)
    if (TAmbForm* form = GetPageForm(p)) SetFormNeedsRefresh(form, true);
  // The contract now has a key, so figures remembered for key 0 must not be taken as current.
  FSumsStep = FSumsKey = -1;
}

// Does two jobs. In changing or deleting modes it removes a stored contract with all that hangs on
// it; in adding or copying it takes back a contract that a change of tab had already stored and
// the user then gave up.
bool TFormAgrHead::DeleteRecord(TFldsRec* Rec) {
  if (!ModeIn(Mode, {actAdd, actCopy})) {
    // A contract goes with its objects, terms and lines, or stays whole.
    const int key = FieldIntOf(Rec, QStringLiteral("AgrKey"));
    if (key == 0) return TChildFormAvto::DeleteRecord(Rec);
    try {
      // An empty text means the contract is gone; otherwise the text tells why it was refused, and
      // the user sees it. A refusal and an error both end in false.
      const QString refusal = DeleteAgreement(key);
      if (refusal.isEmpty()) return true;
      ShowMessage(refusal);
    } catch (const std::exception& E) {
      ShowQueryError(E);
    }
    return false;
  }
  const int key = FieldIntOf(Rec, QStringLiteral("AgrKey"));
  try {
    // Key 0 means the contract never reached the database, so there is nothing to remove there and
    // only the memory is tidied up.
    if (key != 0) RemoveUnsavedAgreement(key);
  } catch (const std::exception& E) {
    ShowQueryError(E);
    return false;
  }
  // The flat went with its contract: its page has nothing left to take back.
  if (auto* flat = qobject_cast<TFormAgoFlat*>(GetPageForm(pgFlatWorkDesk))) flat->ForgetStored();
  // The record outlives the deletion, so it must not keep the key of a removed contract.
  if (TFldRec* f = Rec ? Rec->FindField(QStringLiteral("AgrKey")) : nullptr) f->Clear();
  return true;
}

void TFormAgrHead::PageChanging(QObject* Sender, bool& AllowChange) {
  TChildFormAvto::PageChanging(Sender, AllowChange);
  // The next page may need the contract's key, so a new contract is stored before the tab changes.
  // If the save fails, the user stays on the current tab.
  if (AllowChange && Unstored()) AllowChange = SaveFromPage();
}

bool TFormAgrHead::UpdateRecord(TFldsRec* Rec) {
  if (!TChildFormAvto::UpdateRecord(Rec)) return false;
  // The open flat page is saved after the header, and its failure counts as a failure of the whole
  // save. As the contract has a key by now, the page writes its own rows instead of calling back
  // into this window.
  if (auto* flat = qobject_cast<TFormAgoFlat*>(GetPageForm(pgFlatWorkDesk))) return flat->SaveFromPage();
  return true;
}

// Paired tabs share one form class; InitPageForm and OpenPageForm tell the forms apart by the tab
// index.
TFormClass TFormAgrHead::GetPageFormClass(int Index) {
  switch (Index) {
    case pgObjects:
    case pgWorkDesk: return TFormClass::Of<TGridAgoByAgh>();
    case pgFlat:
    case pgFlatWorkDesk: return TFormClass::Of<TFormAgoFlat>();
    case pgParams: return TFormClass::Of<TGridParByAgr>();
    case pgTexts: return TFormClass::Of<TGridWordDoc>();
    case pgHistory: return TFormClass::Of<TGridHstHdr>();
    case pgFamily:
    case pgTrusted: return TFormClass::Of<TTrustGridForm>();
    case pgPriv: return TFormClass::Of<TGridPriv>();
    default: return TFormClass();
  }
}

// Loads the contract's flat once and keeps it for both flat tabs. An exception is a blank made
// before the contract had a key: it has AgrCode 0, so when the contract is stored with key 40 the
// two differ and the flat is read again. If none is found, the new blank carries AgrCode 40 and is
// not sought any more.
void TFormAgrHead::EnsureObject() {
  const int agr = FieldIntOf(Record, QStringLiteral("AgrKey"));
  // A copy's flat arrives with the copy when it is stored: the blank shown until then is read
  // again.
  if (FObjRead && !(agr != 0 && FieldIntOf(FObj.get(), QStringLiteral("ObjKey")) == 0 && FieldIntOf(FObj.get(), QStringLiteral("AgrCode")) != agr))
    return;
  FObjRead = true;
  // The flat page may hold the record: it is read again in place.
  if (!FObj) FObj = std::make_unique<TAgrObjRec>(CurrentDatabaseName());
  // Emptied rather than replaced, because the pointer may already be in use; left-over values
  // would otherwise mix with the new flat's.
  FObj->ClearValues();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // Should the contract have several objects, the one with the lowest key is taken, so the choice
  // is the same each time.
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT ObjKey FROM AgrObj WHERE agrcode=") + SqlIntLiteral(agr) + QStringLiteral(" ORDER BY ObjKey LIMIT 1")});
  const int key = q.IsEmpty() ? 0 : q.Fields(0)->AsInteger();
  q.Close();
  if (key != 0) {
    SetFieldOf(FObj.get(), QStringLiteral("ObjKey"), Variant(std::int64_t(key)));
    FObj->Read();
  } else {
    // No object yet: the blank gets the contract's key and kind, enough for the flat page to start
    // from.
    SetFieldOf(FObj.get(), QStringLiteral("AgrCode"), Variant(std::int64_t(FieldIntOf(Record, QStringLiteral("AgrKey")))));
    SetFieldOf(FObj.get(), QStringLiteral("Kind"), Variant(std::int64_t(Kind())));
  }
}

TFldsRec* TFormAgrHead::GetPageRecord(int Index) {
  if (Index == pgFlat || Index == pgFlatWorkDesk) {
    // Both flat tabs get the same object, so a reread through one page also changes the row behind
    // the other.
    EnsureObject();
    return FObj.get();
  }
  return GetRecord();
}

void TFormAgrHead::InitPageForm(TAmbForm* Form, int Index) {
  TChildFormAvto::InitPageForm(Form, Index);
  if (auto* objects = qobject_cast<TGridAgoByAgh*>(Form)) {
    objects->WorkDesk = Index == pgWorkDesk;
    // The subtype separates the two lists of the same class, "1" for the work desk and "0" for the
    // signed objects.
    objects->SetSubType(Index == pgWorkDesk ? QStringLiteral("1") : QStringLiteral("0"));
  } else if (auto* params = qobject_cast<TGridParByAgr*>(Form)) {
    params->TypeRef = TypeRef();
    params->setWindowTitle(QStringLiteral("Параметры"));
  } else if (auto* texts = qobject_cast<TGridWordDoc*>(Form)) {
    texts->SetTypeRef(TypeRef());
    texts->setWindowTitle(QStringLiteral("Тексты"));
  } else if (auto* history = qobject_cast<TGridHstHdr*>(Form)) {
    // Rolling back a step alters the header, the flat and the lines, so the whole window is
    // refreshed, not just the history.
    history->OnRolledBack = [this] { RefreshAfterChange(); };
  } else if (auto* trust = qobject_cast<TTrustGridForm*>(Form)) {
    // Family members and trusted persons share one form; kind 1 selects the first and 2 the
    // second.
    trust->SetKind(Index == pgFamily ? 1 : 2);
  }
}

void TFormAgrHead::OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) {
  // Makes the ShowSums at the end query again even if step and contract are unchanged.
  FSumsStep = -1;
  if (auto* flat = qobject_cast<TFormAgoFlat*>(Form)) {
    // These members must be set before the base opens the page, since the flat page's SetRecord
    // uses them to choose between reading and creating the history row.
    flat->Header = Header();
    flat->WorkDesk = Index == pgFlatWorkDesk;
    flat->HstCode = Index == pgFlatWorkDesk ? 0 : FieldIntOf(Record, QStringLiteral("HstCode"));
    // True when a contract still being added or copied has been stored along with its flat. The
    // flat page then reads and updates that flat, although it is opened in actAdd below.
    flat->FlatExists = FObj && FieldIntOf(FObj.get(), QStringLiteral("ObjKey")) != 0 && ModeIn(Mode, {actAdd, actCopy});
    flat->SetMasterRecord(Record);
    // The signed tab is opened for viewing whatever the mode of the window; edits belong to the
    // work desk.
    int mode = Index == pgFlatWorkDesk ? PageMode : actView;
    // The flat of a new contract is a new flat, or the one stored with it; a copy's flat is only
    // looked at until the copy brings it.
    if (Index == pgFlatWorkDesk && ModeIn(PageMode, {actAdd, actCopy}))
      mode = CopySource > 0 && FieldIntOf(Record, QStringLiteral("AgrKey")) == 0 ? actView : actAdd;
    TChildFormAvto::OpenPageForm(Form, Index, Rec, mode);
    ShowSums(false);
    return;
  }
  if (auto* list = qobject_cast<TFormDataSet*>(Form)) list->SetRights(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
  TChildFormAvto::OpenPageForm(Form, Index, Rec, PageMode);
  ShowSums(false);
}

void TFormAgrHead::PageDataChanged(QObject* Form) {
  TChildFormAvto::PageDataChanged(Form);
  // Changed lines alter the sums without touching step or key, so the reading is forced.
  ShowSums(true);
}

void TFormAgrHead::ActivateCurrentPage() {
  TChildFormAvto::ActivateCurrentPage();
  ShowSums(false);
}

// Carries out one change of state: owner check, save, dialog, refresh. It gives false if one of
// the first three stops it, and the flat page's hook passes that result on.
bool TFormAgrHead::RunOperation(int Operation) {
  if (!Record) return false;
  const Variant owner = EOwnCode->GetKeyValue();
  // An owner is demanded here even if the save would let the contract through, because the change
  // of state needs one; the focus goes to the field to be filled.
  if (owner.IsNull() || owner.IsEmpty() || owner.ToInt() == 0) {
    ShowMessage(QStringLiteral("Собственник должен быть выбран из справочника."));
    EOwnCode->setFocus();
    return false;
  }
  // The state dialog gets only the contract's key, so what was typed must be in the database
  // first; for a new contract the save also creates that key.
  if (!SaveFromPage()) return false;
  TDateTime date;
  // The date of the last change is offered to the dialog; when the field is missing or NULL, a
  // default-built date goes instead.
  if (const TFldRec* f = Record->FindField(QStringLiteral("CurDate")); f && !f->IsNull()) date = f->GetAsDateTime();
  if (!ShowChangeContractState(FieldIntOf(Record, QStringLiteral("AgrKey")), Operation, date)) return false;
  RefreshAfterChange();
  return true;
}

void TFormAgrHead::RefreshAfterChange() {
  // The dialog worked on the database, so the header in memory is outdated until it is read again;
  // state, tabs and sums below are derived from it.
  if (auto* rec = dynamic_cast<TTableRec*>(Record)) rec->Read();
  // An open flat page rereads the object row it shares with FObj together with its history row.
  // Without that page FObj is read directly, unless it is a blank with no key.
  if (auto* flat = qobject_cast<TFormAgoFlat*>(GetPageForm(pgFlatWorkDesk)); flat && flat->GetRecord()) {
    flat->ReadStored();
  } else if (FObj && FieldIntOf(FObj.get(), QStringLiteral("ObjKey")) != 0) {
    FObj->Read();
  }
  ShowState();
  // The state may have changed, and with it the locked fields, the menu captions and the visible
  // tabs.
  ApplyModeToControls();
  FSumsStep = FSumsKey = -1;
  ShowSums(true);
  RecordModified = true;
  // The pages are only marked here; ActivateCurrentPage comes last so that the one in front can
  // take up its mark at once.
  for (int p : {pgObjects, pgWorkDesk, pgFlat, pgFlatWorkDesk, pgHistory}) SetPageRefreshNeeded(p, true);
  ActivateCurrentPage();
}

void TFormAgrHead::ShowOwner() {
  const Variant key = EOwnCode->GetKeyValue();
  if (key.IsNull() || key.IsEmpty() || key.ToInt() == 0 || Mode == actDelete) return;
  TCustomRef* ref = CurrentDatabase()->RefList().FindOrCreate(OwnerReference());
  // The reference must know an edit form and find the row by its key; otherwise there is nothing
  // to show and the call ends quietly.
  if (!ref || !ref->ReadByCode(key) || !ref->GetEditFormClass()) return;
  // The form is made through its meta-object, which needs an invokable constructor taking a
  // QWidget*. The unique_ptr owns the result even if the cast below fails.
  std::unique_ptr<QObject> made(ref->GetEditFormClass()->newInstance(Q_ARG(QWidget*, nullptr)));
  auto* form = qobject_cast<TChildFormAvto*>(made.get());
  if (!form) return;
  if (auto* refForm = qobject_cast<TFormRef*>(form)) refForm->SetRef(ref);
  // The owner already exists even when the contract is new, so adding or copying a contract opens
  // the owner for change, not for insertion.
  form->SetModeAndRecord(ModeIn(Mode, {actAdd, actCopy}) ? actChange : Mode, ref->Record());
  if (form->Mode != actNone) form->ShowModal();
  // The record belongs to the reference, not to the form, so it is detached before the form is
  // destroyed.
  form->SetRecord(nullptr);
}

std::function<void(TGridEngObj* List)> TFormAgrHead::TechObjectsShownHook;

void TFormAgrHead::ShowTechObjects() {
  auto list = std::make_unique<TGridEngObj>(nullptr);
  // A contract not yet written has no objects: a key no row carries.
  const int key = GetRecord() ? FieldIntOf(GetRecord(), QStringLiteral("AgrKey")) : 0;
  list->AgrKey = key ? key : -1;
  list->SetAgreementKind(1);
  list->AskFilter = false;
  // Both the actions and the rights are limited to viewing, whatever the user may do with
  // technical objects elsewhere.
  list->SetActions(MakeActionSet({actView}));
  list->SetRights(MakeActionSet({actView}));
  // With the hook set, the list is handed over instead of being shown. It is destroyed when this
  // method returns, so the hook must not keep the pointer.
  if (TechObjectsShownHook) TechObjectsShownHook(list.get());
  else list->Execute();
}

void TFormAgrHead::ngClmClick() {
  const int key = GetRecord() ? FieldIntOf(GetRecord(), QStringLiteral("AgrKey")) : 0;
  // False selects claims and true, in ngSuitClick, suits; the last argument allows editing in the
  // modes that change the contract.
  ShowAgreementClaims(false, key, Kind(), ModeIn(Mode, {actAdd, actChange, actCopy}));
}

void TFormAgrHead::ngSuitClick() {
  const int key = GetRecord() ? FieldIntOf(GetRecord(), QStringLiteral("AgrKey")) : 0;
  ShowAgreementClaims(true, key, Kind(), ModeIn(Mode, {actAdd, actChange, actCopy}));
}

bool ShowAgrHeadForm(int Mode, TAgrHRec* Rec, int CopySource, int CopyStep) {
  auto form = std::make_unique<TFormAgrHead>(nullptr);
  // Takes the caller's record away from the window on each way out. As it is declared after the
  // form, it is destroyed first, while the form still exists.
  struct TDetach {
    TFormAgrHead* F;
    ~TDetach() { F->SetRecord(nullptr); }
  } detach{form.get()};
  if (Mode == actCopy) {
    // Set before SetModeAndRecord, because opening the pages and storing the contract both look at
    // CopySource.
    form->CopySource = CopySource;
    form->CopyStep = CopyStep;
  }
  form->SetModeAndRecord(Mode, Rec);
  // The window has turned the request down by setting its mode to actNone, so it is not shown.
  if (form->Mode == actNone) return false;
  return form->ShowModal() == mrOk;
}

namespace {

// A new contract takes the chosen type's kind, owner reference, one-object flag and, for flats,
// the VAT of the type's template flat.
bool PrepareNewContract(TAgrHRec* Rec, int ListKind) {
  Rec->ClearValues();
  SetFieldOf(Rec, QStringLiteral("begdate"), Variant(TDateTime::FromDate(QDate::currentDate())));
  // Provisional, from the list the command came from; the kind of the chosen type replaces it
  // below.
  SetFieldOf(Rec, QStringLiteral("kind"), Variant(std::int64_t(ListKind)));
  if (AgrSets().ContentTexts) {
    SetFieldOf(Rec, QStringLiteral("ContSchF"), Variant(AgrSets().ContSchF));
    SetFieldOf(Rec, QStringLiteral("ContAkt"), Variant(AgrSets().ContAkt));
    SetFieldOf(Rec, QStringLiteral("ContPer"), Variant(AgrSets().ContPer));
  }
  int type = 0;
  // Giving up the choice ends the preparation, and ShowAgrHeadFormHook then opens no window.
  if (!ChooseNewContractType || !ChooseNewContractType(type)) return false;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The outer join keeps a type that has no template object, with NULL for rate and sum; with
  // several templates the one with the lowest key is taken.
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT t.Kind, COALESCE(t.Only1Obj,0), s.TaxRate, s.TaxSum FROM AgrType t"
                                " LEFT OUTER JOIN AgrObjSh s ON s.AgrCode=t.KeyAgrType WHERE t.KeyAgrType=") +
                 SqlIntLiteral(type) + QStringLiteral(" ORDER BY s.ObjKey LIMIT 1")});
  if (q.IsEmpty()) return false;
  // Two kinds are known here: 2 stays 2 and any other value becomes 1.
  const int kind = q.Fields(0)->AsInteger() == 2 ? 2 : 1;
  SetFieldOf(Rec, QStringLiteral("kind"), Variant(std::int64_t(kind)));
  // The kind doubles as the number of the owner reference, so a new contract starts with the main
  // reference chosen and not the list of applicants.
  SetFieldOf(Rec, QStringLiteral("CorSpr"), Variant(std::int64_t(kind)));
  SetFieldOf(Rec, QStringLiteral("only1obj"), Variant(std::int64_t(q.Fields(1)->AsInteger())));
  SetFieldOf(Rec, QStringLiteral("typecode"), Variant(std::int64_t(type)));
  SetFieldOf(Rec, QStringLiteral("reccode"), Variant(std::int64_t(CurrentFirmCode())));
  // The VAT is taken over when the template has a rate; a NULL rate leaves both fields of the new
  // contract empty.
  if (kind == 2 && !q.Fields(2)->IsNull()) {
    SetFieldOf(Rec, QStringLiteral("TaxRate"), Variant(q.Fields(2)->AsFloat()));
    SetFieldOf(Rec, QStringLiteral("TaxSum"), Variant(q.Fields(3)->AsCurrency()));
  }
  q.Close();
  return true;
}

}  // namespace

namespace {
// The technical part shows a contract read-only through this window.
const bool kEngAghViewRegistered = [] {
  // Registered while the program starts, through the initialiser of a constant, so no call is
  // needed. The record lives on the stack here, which suffices because the window is modal and
  // lets go of it before returning.
  EngAghHooks::ShowAgreement = [](int AgrKey, QWidget*) {
    TAgrHRec rec(CurrentDatabaseName());
    if (AgrKey != 0 && rec.ReadByKey(Variant(std::int64_t(AgrKey)))) ShowAgrHeadForm(actView, &rec);
  };
  return true;
}();
}  // namespace

// Defined here with its value, so that no other unit's start can see it empty or clear it.
std::function<bool(TgridAgr* List, int Action)> ShowAgrHeadFormHook = [](TgridAgr* List, int Action) {
  // The window works on the list's own record, so the changes are in the list's row when it
  // closes.
  auto* rec = dynamic_cast<TAgrHRec*>(List->DataRec);
  if (!rec) return false;
  // The list made the copy's header ready; the window stores it with what it copies.
  if (Action == actCopy) return ShowAgrHeadForm(actCopy, rec, List->CopySource(), List->CopyStep());
  // The list's kind is just a starting value; a cancelled choice of type or an unknown one ends
  // the adding before the window opens.
  if (Action == actAdd && !PrepareNewContract(rec, List->Kind())) return false;
  return ShowAgrHeadForm(Action, rec);
};
