/*
 * Edits an invoice header together with its pages of blocks, payments, entries and notices.
 * SetRecord points the correspondent editors at the fields for the invoice's direction,
 * BindControls shows the values and remembers them, and the handlers compare later edits with what
 * was remembered. Changes to the header or the lines raise FHeaderChanged or FLinesChanged, and
 * SyncEntries uses these flags to renew the stored entries when their page is open or the invoice
 * is saved. A new invoice, or one whose kind has changed, can get its first block in the
 * transaction that writes it.
 */
#include "FormBill.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbIniFile.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "BilCorSection.h"
#include "BilCustomSection.h"
#include "BilFormControls.h"
#include "BilRecords.h"
#include "BillPrint.h"
#include "BillPosting.h"
#include "BuhPosting.h"
#include "Budget.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "CustomRef.h"
#include "DateEdit.h"
#include "DisplayFormats.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GridBilList.h"
#include "GridBilLsp.h"
#include "GridDocPrv.h"
#include "GridNotice.h"
#include "Notice.h"
#include "MonthYearEdit.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "SelectEdit.h"
#include "ShellSettings.h"
#include "SqlUtils.h"
#include "XLReportPoints.h"
#include "XLRun.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <limits>

// Picks a contract for a correspondent. The key, number and date arrive with the current values
// and are overwritten by the choice. While the hook is unset, SelectContract reports that nothing
// was chosen.
std::function<bool(int& Key, QString& Number, TDateTime& Date, int CorRef, int CorCode)> BillSelectContractHook;
// Copied into FWithEntries by the constructor, so a change affects windows created later and not
// those already open.
bool TFormBill::WithEntries = true;

namespace {

constexpr int kBillKindRef = 101;
constexpr int kPlaceRef = 9;
constexpr int kEmpRef = 3;
constexpr int kBudgetRefNo = 31;
constexpr int kServiceContracts = 600;
// IsAdvanceLocked compares the trimmed Place with this text, case included.
const QString kAdvancePlace = QStringLiteral("АВАНС");
// Names looked up in RepCfgList; a name without a configuration gets no menu item. AvSchFac is
// left out because AddPrintItems adds it after a separator and keeps its action.
const char* const kPrintConfigs[] = {"SchFac", "PltTreb", "PltTrebA", "PltTrebPor", "Schet", "ActVR", "ActWS"};

// A correspondent: its reference drop-down and the code lookup that follows it.
void MakeSide(QWidget* Parent, const char* RefName, const char* CodeName, TAmbFldCorRef*& Ref, TAmbFldRefLookup*& Code) {
  // The field names are not set here, because they depend on the invoice's direction: BindSide
  // gives them when a record arrives. The caller lays out Ref, Code and Code->DisplayControl() in
  // one row.
  Ref = new TAmbFldCorRef(Parent);
  Ref->setObjectName(QLatin1String(RefName));
  Ref->SetRefNumbers({1, 2});
  Ref->setFixedWidth(160);
  Code = new TAmbFldRefLookup(Parent);
  Code->setObjectName(QLatin1String(CodeName));
  Code->setFixedWidth(110);
  // The correspondent's name stands beside its code.
  auto* name = new QLabel(Parent);
  name->setObjectName(QLatin1String(CodeName) + QStringLiteral("Name"));
  name->setFrameShape(QFrame::StyledPanel);
  name->setFrameShadow(QFrame::Sunken);
  name->setMinimumWidth(300);
  Code->SetDisplayControl(name);
}

// The code editor gets the reference field as well, since a code means a correspondent only
// together with the reference it belongs to.
void BindSide(TAmbFldCorRef* Ref, TAmbFldRefLookup* Code, const QString& RefField, const QString& CodeField) {
  Ref->SetFieldName(RefField);
  Code->SetFieldName(CodeField);
  Code->SetFieldNameRef(RefField);
}

QLabel* Label(const QString& Text, QWidget* Parent = nullptr) { return new QLabel(Text, Parent); }

}  // namespace

// Builds the whole window before there is a record. Most editors get their field name at once; the
// four correspondent pairs wait for SetRecord.
TFormBill::TFormBill(QWidget* Parent) : TChildFormAvto(Parent), TBilRecordFields(Record), FWithEntries(WithEntries) {
  setObjectName(QStringLiteral("FormBill"));
  DesignCaption = QStringLiteral("Счёт-фактура");
  setWindowTitle(DesignCaption);

  // ---- upper panel ----
  QGridLayout* g = NewBilTopGrid(this);
  QWidget* top = g->parentWidget();

  LNumReg = Label(QStringLiteral("Рег.№"), top);
  ENumReg = NewBilEdit(top, "ENumReg", "NumReg", 110);
  ENumReg->SetButtonEditStyle(AmbBESCustom);
  ENumReg->SetButtonHint(QStringLiteral("Следующий номер"));
  ENumReg->SetButtonImage(32);
  EDateReg = NewBilDate(top, "EDateReg", "DateReg");
  LNumTrb = Label(QStringLiteral("№ счета"), top);
  ENumTrb = NewBilEdit(top, "ENumTrb", "NumTrb", 110);
  ENumTrb->SetButtonEditStyle(AmbBESCustom);
  ENumTrb->SetButtonHint(QStringLiteral("Следующий номер"));
  ENumTrb->SetButtonImage(32);
  eDateTrb = NewBilDate(top, "eDateTrb", "DateTrb");
  ECodeType = NewBilRef(top, "ECodeType", "CodeType", kBillKindRef);
  g->addWidget(LNumReg, 0, 0);
  g->addWidget(BilControlRow(top, {ENumReg, Label(QStringLiteral("от")), EDateReg, LNumTrb, ENumTrb, Label(QStringLiteral("от")), eDateTrb,
                         Label(QStringLiteral("Тип")), ECodeType}),
               0, 1, 1, 3);

  LMP = Label(QStringLiteral("Плательщик"), top);
  MakeSide(top, "RMP", "EMP", RMP, EMP);
  LAP = Label(QStringLiteral("Грузополучатель"), top);
  MakeSide(top, "RAP", "EAP", RAP, EAP);
  g->addWidget(LMP, 1, 0);
  g->addWidget(BilControlRow(top, {RMP, EMP, EMP->DisplayControl()}), 1, 1, 1, 3);
  g->addWidget(LAP, 2, 0);
  g->addWidget(BilControlRow(top, {RAP, EAP, EAP->DisplayControl()}), 2, 1, 1, 3);

  EEmpCode = NewBilRef(top, "EEmpCode", "EmpCode", kEmpRef);
  EPlace = NewBilRef(top, "EPlace", "Place", kPlaceRef);
  ERegCode = new TAmbFldLookup(top);
  ERegCode->setObjectName(QStringLiteral("ERegCode"));
  ERegCode->SetFieldName(QStringLiteral("Reg"));
  ERegCode->setFixedWidth(160);
  g->addWidget(Label(QStringLiteral("Через кого"), top), 3, 0);
  g->addWidget(BilControlRow(top, {EEmpCode, Label(QStringLiteral("Место")), EPlace, Label(QStringLiteral("ЦОУ")), ERegCode}), 3, 1, 1, 3);

  EMY = new TMonthYearEdit(top);
  EMY->setObjectName(QStringLiteral("EMY"));
  EMY->SetFldMonthName(QStringLiteral("PMonth"));
  EMY->SetFldYearName(QStringLiteral("PYear"));
  EMY->setFixedWidth(190);
  btnOtchP = new QPushButton(QStringLiteral("По умолч."), top);
  btnOtchP->setObjectName(QStringLiteral("btnOtchP"));
  btnOtchP->setToolTip(QStringLiteral("Отчетный период по умолчанию"));
  ESprCnt = new TFldComboBox(top);
  ESprCnt->setObjectName(QStringLiteral("ESprCnt"));
  ESprCnt->SetFieldName(QStringLiteral("SprCnt"));
  ESprCnt->SetStyle(csDropDownList);
  ESprCnt->SetIsNumeric(true);
  eNumDem = new TSelectEdit(top);
  eNumDem->setObjectName(QStringLiteral("eNumDem"));
  eNumDem->SetFieldName(QStringLiteral("NumDem"));
  eNumDem->setFixedWidth(120);
  EDateDem = NewBilDate(top, "EDateDem", "DateDem");
  g->addWidget(Label(QStringLiteral("Отчетный период"), top), 4, 0);
  g->addWidget(BilControlRow(top, {EMY, btnOtchP, Label(QStringLiteral("Договор")), ESprCnt, eNumDem, Label(QStringLiteral("от")), EDateDem}), 4, 1,
               1, 3);

  ESumPrc = NewBilEdit(top, "ESumPrc", "SumPrc", 100);
  ESumStr = NewBilEdit(top, "ESumStr", "SumStr", 100);
  ESumPay = NewBilEdit(top, "ESumPay", "SumPay", 100);
  EOst = new QLineEdit(top);
  EOst->setObjectName(QStringLiteral("EOst"));
  EOst->setReadOnly(true);
  EOst->setFixedWidth(100);
  EOst->setAlignment(Qt::AlignRight);
  LTaxPay = Label(QStringLiteral("НСП"), top);
  ETaxPayRate = NewBilEdit(top, "ETaxPayRate", "TaxPayRate", 50);
  ETaxPaySum = NewBilEdit(top, "ETaxPaySum", "TaxPaySum", 90);
  for (TFldEdit* e : {ESumPrc, ESumStr, ESumPay}) e->setReadOnly(true);
  g->addWidget(Label(QStringLiteral("Сумма"), top), 5, 0);
  g->addWidget(BilControlRow(top, {ESumPrc, Label(QStringLiteral("Сторнировано")), ESumStr, Label(QStringLiteral("Оплачено")), ESumPay,
                         Label(QStringLiteral("Остаток")), EOst, LTaxPay, ETaxPayRate, Label(QStringLiteral("%")), ETaxPaySum}),
               5, 1, 1, 3);

  PBudget = new QWidget(top);
  PBudget->setObjectName(QStringLiteral("PBudget"));
  // Created with reference number 0 and given kBudgetRefNo further down, only when budgets are in
  // use.
  EBudCode = NewBilRef(PBudget, "EBudCode", "BudCode", 0);
  ESrcFin = NewBilSrcFin(PBudget);
  EBClasCode = NewBilEdit(PBudget, "EBClasCode", "BClasCode", 180);
  EBClasCode->SetButtonEditStyle(AmbBESCustom);
  EBClasCode->SetButtonImage(32);
  LayBilRow(PBudget, {Label(QStringLiteral("Бюджет"), PBudget), EBudCode, Label(QStringLiteral("Ист.фин."), PBudget), ESrcFin,
                      Label(QStringLiteral("Код бюдж.класс."), PBudget), EBClasCode});
  g->addWidget(PBudget, 6, 0, 1, 4);

  BtnPrint = new QPushButton(QStringLiteral("Печать"), top);
  BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
  btnReport = new QPushButton(QStringLiteral("Отчет"), top);
  btnReport->setObjectName(QStringLiteral("btnReport"));
  ePacket = NewBilEdit(top, "ePacket", "Packet", 80);
  ePacket->setReadOnly(true);
  g->addWidget(BilControlRow(top, {BtnPrint, btnReport, Label(QStringLiteral("Пакет")), ePacket}), 7, 0, 1, 4);
  g->setColumnStretch(3, 1);
  AddControl(top, 0);

  // ---- pages ----
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("PageControl"));
  // Pages are addressed by index afterwards, so the order of these calls has to agree with PgNom,
  // PgOther, PgLsp, PgProv, tsPays and tsNotice.
  Pages->AddPage(QStringLiteral("Содержание"), QStringLiteral("PgNom"));
  QWidget* other = Pages->AddPage(QStringLiteral("Прочее"), QStringLiteral("PgOther"));
  Pages->AddPage(QStringLiteral("Оплата"), QStringLiteral("PgLsp"));
  Pages->AddPage(QStringLiteral("Проводки"), QStringLiteral("PgProv"));
  Pages->AddPage(QStringLiteral("Платежи"), QStringLiteral("tsPays"));
  // Only the tab is hidden. The page keeps its index, so tsNotice after it does not shift.
  Pages->setTabVisible(tsPays, false);
  Pages->AddPage(QStringLiteral("Извещения"), QStringLiteral("tsNotice"));
  {
    TVirtualArm* arm = CurrentVirtualArm();
    // NoticeSection() is reached only once the arm is known to have the section; without an arm or
    // a section the tab stays hidden.
    Pages->setTabVisible(tsNotice, arm && arm->FindSection(QStringLiteral("Notice")) && NoticeSection()->NoticesVisible());
  }
  // The notices page has no class in GetPageFormClass, so its list is created here when the clerk
  // first turns to it.
  connect(Pages, &QTabWidget::currentChanged, this, [this](int Index) {
    if (Index == tsNotice) ShowNoticesPage();
  });
  AddControl(Pages, 1);
  SetPageControl(Pages);

  auto* og = new QGridLayout(other);
  LMO = Label(QStringLiteral("Получатель"), other);
  MakeSide(other, "RMO", "EMO", RMO, EMO);
  LAO = Label(QStringLiteral("Грузоотправитель"), other);
  MakeSide(other, "RAO", "EAO", RAO, EAO);
  og->addWidget(LMO, 0, 0);
  og->addWidget(BilControlRow(other, {RMO, EMO, EMO->DisplayControl()}), 0, 1, 1, 3);
  og->addWidget(LAO, 1, 0);
  og->addWidget(BilControlRow(other, {RAO, EAO, EAO->DisplayControl()}), 1, 1, 1, 3);
  og->addWidget(Label(QStringLiteral("Поступление"), other), 2, 0);
  // Editors created inline have no member. No handler below touches them; they work through their
  // field names alone.
  og->addWidget(BilControlRow(other, {NewBilDate(other, "eDateCom", "DateCom"), Label(QStringLiteral("Оприх-ие")), NewBilDate(other, "eDateAcc", "DateAcc"),
                            Label(QStringLiteral("Отгрузка")), NewBilDate(other, "EDateRec", "DateRec"), NewBilEdit(other, "ENumRec", "NumRec", 100)}),
                2, 1, 1, 3);
  og->addWidget(Label(QStringLiteral("Усл.доставки"), other), 3, 0);
  og->addWidget(NewBilEdit(other, "EDostCond", "DostCond"), 3, 1, 1, 3);
  og->addWidget(Label(QStringLiteral("Примечание"), other), 4, 0);
  og->addWidget(NewBilEdit(other, "EComm", "Comm"), 4, 1, 1, 3);
  og->addWidget(Label(QStringLiteral("Пени"), other), 5, 0);
  og->addWidget(BilControlRow(other, {NewBilDate(other, "eDateFine", "DateFine"), NewBilEdit(other, "EFine", "Fine", 70)}), 5, 1, 1, 3);
  og->addWidget(Label(QStringLiteral("Усл.оплаты"), other), 6, 0);
  og->addWidget(NewBilEdit(other, "EPayCond", "PayCond"), 6, 1, 1, 3);
  og->addWidget(Label(QStringLiteral("Дата отсылки предусмотренных договором документов"), other), 7, 0, 1, 2);
  og->addWidget(BilControlRow(other, {NewBilDate(other, "EDateSend", "DateSend"), Label(QStringLiteral("Срок для акцепта")),
                            NewBilEdit(other, "EAcceptDay", "AcceptDay", 50)}),
                7, 2, 1, 2);
  og->addWidget(Label(QStringLiteral("Вид платежа"), other), 8, 0);
  og->addWidget(BilControlRow(other, {NewBilEdit(other, "EPost", "Post", 90), Label(QStringLiteral("Вид операции")), NewBilEdit(other, "EOperPay", "OperPay", 50),
                            Label(QStringLiteral("Срок платежа")), NewBilEdit(other, "EDatePay", "DatePay", 90),
                            Label(QStringLiteral("Очер. платежа")), NewBilEdit(other, "ETurnPay", "TurnPay", 40)}),
                8, 1, 1, 3);
  og->addWidget(Label(QStringLiteral("Назн. платежа"), other), 9, 0);
  og->addWidget(BilControlRow(other, {NewBilEdit(other, "EFixPay", "FixPay", 300), Label(QStringLiteral("Код")), NewBilEdit(other, "ENgbank", "NgBank", 80),
                            Label(QStringLiteral("Рез. поле")), NewBilEdit(other, "ERezField", "RezField", 80)}),
                9, 1, 1, 3);
  LPltNum = Label(QStringLiteral("Платежно-расчетные документы от :"), other);
  EPltDate = NewBilDate(other, "EPltDate", "PltDate");
  EPltNum = NewBilEdit(other, "EPltNum", "PltNum", 140);
  LDateSdActSpr = Label(QStringLiteral("Дата сдачи акт-справки"), other);
  EDateSdActSpr = NewBilDate(other, "EDateSdActSpr", "DateSdActSpr");
  LCodVidOper = Label(QStringLiteral("Код вида операции"), other);
  ECodVidOper = NewBilEdit(other, "ECodVidOper", "CodVidOper", 40);
  og->addWidget(LPltNum, 10, 0);
  og->addWidget(BilControlRow(other, {EPltDate, Label(QStringLiteral("№")), EPltNum, LDateSdActSpr, EDateSdActSpr, LCodVidOper, ECodVidOper}), 10, 1, 1, 3);
  PRequisites = new QGroupBox(QStringLiteral("Реквизиты плательщика"), other);
  PRequisites->setObjectName(QStringLiteral("PRequisites"));
  // Unchecking a checkable group box disables everything inside it. The destructor stores the
  // state and the end of the constructor restores it, checked when nothing was stored.
  PRequisites->setCheckable(true);
  {
    auto* rg = new QGridLayout(PRequisites);
    LName_Recv = Label(QStringLiteral("Плательщик"), PRequisites);
    rg->addWidget(LName_Recv, 0, 0);
    rg->addWidget(NewBilEdit(PRequisites, "EName_Recv", "Name_Recv"), 0, 1, 1, 5);
    int col = 0;
    // The captions are Cyrillic and go through fromUtf8; the field names are plain ASCII and also
    // make the object names, such as "EINN_Recv".
    const std::pair<const char*, const char*> fields[] = {{"ИНН", "INN_Recv"},     {"КПП", "KPP_Recv"},         {"Р/Счет", "Account_Recv"},
                                                         {"Банк", "Bank_Recv"},   {"Кор/Счет", "Kabank_Recv"}, {"Бик", "BIC_Recv"}};
    // Three label and editor pairs to a row: i = 4 (Kabank_Recv) lands in row 2, with its label in
    // column 2 and its editor in column 3.
    for (int i = 0; i < 6; ++i) {
      const int row = 1 + i / 3;
      col = (i % 3) * 2;
      rg->addWidget(Label(QString::fromUtf8(fields[i].first), PRequisites), row, col);
      rg->addWidget(NewBilEdit(PRequisites, (QByteArray("E") + fields[i].second).constData(), fields[i].second), row, col + 1);
    }
  }
  og->addWidget(PRequisites, 11, 0, 1, 4);
  og->setRowStretch(12, 1);
  og->setColumnStretch(3, 1);

  // ---- print menu and handlers ----
  MenuPrint = new QMenu(this);
  MenuPrint->setObjectName(QStringLiteral("MenuPrint"));
  AddPrintItems();
  connect(MenuPrint, &QMenu::aboutToShow, this, [this] { MenuPrintPopup(); });
  connect(BtnPrint, &QPushButton::clicked, this, [this] { BtnPrintClick(); });
  connect(btnOtchP, &QPushButton::clicked, this, [this] { btnOtchPClick(); });

  ENumReg->OnButtonClick = [this](QObject*) { ENumRegButtonClick(); };
  ENumTrb->OnButtonClick = [this](QObject*) { ENumTrbButtonClick(); };
  EBClasCode->OnButtonClick = [this](QObject*) { EBClasCodeButtonClick(); };
  // The header check runs once a changed value is in the record.
  ENumReg->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ENumRegExit(); };
  // Keeps the date from before the edit. EDateRegUpdateRecord needs it to tell whether the period
  // was following the date.
  EDateReg->OnBeforeUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EDateRegBeforeUpdateRecord(); };
  EDateReg->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    // Must run before EDateRegExit, which fits the date to PMonth and PYear and so has to see the
    // moved period.
    EDateRegUpdateRecord();
    EDateRegExit();
  };
  EMY->OnUpdateRecord = [this](QObject*) {
    // The panel writes its fields only when asked; the check needs them.
    EMY->IsValid();
    EMYExit();
  };
  ETaxPayRate->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ETaxPayRateExit(); };
  ETaxPaySum->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ETaxPayRateExit(); };
  eNumDem->OnCheck = [this](QObject*, bool Select) { return eNumDemCheck(Select); };
  eNumDem->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { eNumDemExit(); };
  // The date shares the number's handler: an edit of either clears the contract when the number is
  // blank.
  EDateDem->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { eNumDemExit(); };
  ESprCnt->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ESprCntUpdateRecord(); };
  ECodeType->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ECodeTypeUpdateRecord(); };
  EMP->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EMPUpdateRecord(); };
  // Changing the reference changes the correspondent as much as changing the code does, so both
  // run the same handler.
  RMP->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EMPUpdateRecord(); };
  EMO->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EMOUpdateRecord(); };
  RMO->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EMOUpdateRecord(); };

  // ---- creation ----
  const bool budgets = !BilBudgetsInUse || BilBudgetsInUse();
  // An unset BilBudgetsInUse counts as budgets in use.
  PBudget->setVisible(budgets);
  if (budgets) {
    EBudCode->SetSysNo(kBudgetRefNo);
    QStringList srcFin;
    FillSrcFinList(srcFin);
    ESrcFin->SetChoiceList(srcFin);
  }
  TBilCustomSection* section = BilSectionOrNull();
  // Without a section the operation code is hidden, as if the section had none.
  const bool codVidOper = section && section->HasCodVidOper();
  ECodVidOper->setVisible(codVidOper);
  LCodVidOper->setVisible(codVidOper);
  // One block record for the whole window: AddFirstBlock fills and inserts it, and the contents
  // page receives a plain pointer to it. It therefore has to live as long as the window.
  FBlc = std::make_unique<TBlcRec>();
  FillContractCombo();
  TAmbIniFile* ini = ShellSettingsStore();
  PRequisites->setChecked(ini ? ini->ReadBool(ClassNameWithoutT(this), QStringLiteral("TextVisible"), true) : true);
  resize(900, 640);
}

TFormBill::~TFormBill() {
  if (TAmbIniFile* ini = ShellSettingsStore()) ini->WriteBool(ClassNameWithoutT(this), QStringLiteral("TextVisible"), PRequisites->isChecked());
  // The callback bound in BindControls captures this window, so it must not outlive it. A window
  // that never showed a record has nothing to unbind.
  if (FPointBound) XLReportPoints()->UnbindControl(QStringLiteral("BillPoint"), btnReport);
}

// ---- record access ----

// ---- creation helpers ----

void TFormBill::AddPrintItems() {
  // Adds one submenu for a report configuration and returns it, or null when no configuration has
  // that name.
  auto add = [this](const QString& Name, QMenu* Into) {
    const TRepCfg* cfg = RepCfgList().FindCfg(Name);
    if (!cfg) return static_cast<QMenu*>(nullptr);
    QMenu* sub = Into->addMenu(cfg->Caption.isEmpty() ? Name : cfg->Caption);
    sub->setObjectName(QStringLiteral("nPrn") + Name);
    const std::pair<const char*, int> kinds[] = {{"Печать", 1}, {"Просмотр", 2}, {"Настройка", 6}};
    for (const auto& [caption, kind] : kinds) {
      QAction* a = sub->addAction(QString::fromUtf8(caption));
      a->setObjectName(QStringLiteral("nPrn") + Name + QString::number(kind));
      // The init-capture copies the kind into the lambda, as a structured binding cannot be
      // captured by plain name before C++20.
      connect(a, &QAction::triggered, this, [this, Name, kind = kind] { PrintReport(Name, kind); });
    }
    return sub;
  };
  for (const char* name : kPrintConfigs) add(QLatin1String(name), MenuPrint);
  MenuPrint->addSeparator();
  // The submenu's action is kept so that MenuPrintPopup can enable or disable the whole report at
  // once.
  if (QMenu* av = add(QStringLiteral("AvSchFac"), MenuPrint)) AvSchFacItem = av->menuAction();
}

// Each item is a caption and its numeric value, split by a semicolon; 600 is the same number as
// kServiceContracts.
void TFormBill::FillContractKinds(QStringList& Items) { Items << QStringLiteral("Договоры услуг;600"); }

void TFormBill::FillContractCombo() {
  QStringList kinds;
  FillContractKinds(kinds);
  // Counted before the placeholder is added, so an empty list stays 0 and eNumDemCheck then offers
  // no choice. The combo is enabled from two kinds up.
  FContractKinds = int(kinds.size());
  ESprCnt->setEnabled(FContractKinds > 1);
  if (kinds.isEmpty()) {
    kinds << QStringLiteral("Договоры;0");
    // The placeholder must not reach the record, so the combo loses its field.
    ESprCnt->SetFieldName(QString());
  }
  ESprCnt->SetChoiceList(kinds);
  ESprCnt->setCurrentIndex(0);
}

// ---- showing ----

void TFormBill::SetRecord(TFldsRec* Rec) {
  // For an outgoing invoice the top pair edits the payer (SprPay, CodePay); for an incoming one it
  // edits the recipient (SprRec, CodeRec), and the pair on the other page takes the payer. EMP is
  // thus not the payer in every invoice, and code that needs a particular field has to look at
  // FlgDir first.
  if (Rec) {
    const TFldRec* dir = Rec->FindField(QStringLiteral("FlgDir"));
    const bool incoming = dir && dir->GetAsInteger() != 0;
    const QString pay = QStringLiteral("SprPay"), payCode = QStringLiteral("CodePay");
    const QString rec = QStringLiteral("SprRec"), recCode = QStringLiteral("CodeRec");
    const QString dst = QStringLiteral("SprDst"), dstCode = QStringLiteral("CodeDst");
    const QString src = QStringLiteral("SprSrc"), srcCode = QStringLiteral("CodeSrc");
    LMP->setText(incoming ? QStringLiteral("Получатель") : QStringLiteral("Плательщик"));
    LAP->setText(incoming ? QStringLiteral("Грузоотправитель") : QStringLiteral("Грузополучатель"));
    LMO->setText(incoming ? QStringLiteral("Плательщик") : QStringLiteral("Получатель"));
    LAO->setText(incoming ? QStringLiteral("Грузополучатель") : QStringLiteral("Грузоотправитель"));
    BindSide(RMP, EMP, incoming ? rec : pay, incoming ? recCode : payCode);
    BindSide(RAP, EAP, incoming ? src : dst, incoming ? srcCode : dstCode);
    BindSide(RMO, EMO, incoming ? pay : rec, incoming ? payCode : recCode);
    BindSide(RAO, EAO, incoming ? dst : src, incoming ? dstCode : srcCode);
    PRequisites->setTitle(incoming ? QStringLiteral("Реквизиты получателя") : QStringLiteral("Реквизиты плательщика"));
    LName_Recv->setText(LMP->text());
    const TFldRec* reg = Rec->FindField(QStringLiteral("Reg"));
    FillCouDropDown(ERegCode, reg ? reg->GetAsInteger() : 0, 1, false, false, true);
  }
  // The database keeps the sums; the window never writes them.
  if (auto* table = dynamic_cast<TTableRec*>(Rec))
    for (const char* name : {"SumPrc", "SumPre", "SumStr", "SumPay", "SumRec", "SumFee"})
      if (TFldRec* f = table->FindField(QLatin1String(name))) f->SetNotWritten(true);
  // Comes last, so the base class already finds the field names for this direction and the sums
  // marked as not written.
  TChildFormAvto::SetRecord(Rec);
}

// Shows the record and takes the starting values for later comparisons: RememberHeader for the
// entries, and FSprCnt, FNumDem and FDateDem for the contract.
void TFormBill::BindControls() {
  SetRecordTitle(Int("FlgDir") != 0 ? QStringLiteral("Входящий счет-фактура") : QStringLiteral("Исходящий счет-фактура"));
  if (Has("SprCnt") && Int("SprCnt") == 0) {
    // The default kind comes with showing, not from the clerk: it is written with the invoice's
    // next save, and an invoice left unchanged is not written for it.
    const bool modified = Record->Modified();
    SetInt("SprCnt", kServiceContracts);
    Record->SetModified(modified);
  }
  TChildFormAvto::BindControls();
  ShowRest();
  ShowSalesTax();
  RememberHeader();
  TBilCustomSection* section = BilSectionOrNull();
  // Can only disable: the combo may already be off because FillContractCombo found fewer than two
  // kinds.
  if (!Has("SprCnt") || (section && !section->HasSprCnt())) ESprCnt->setEnabled(false);
  FSprCnt = Has("SprCnt") ? Int("SprCnt") : kServiceContracts;
  FNumDem = Text("NumDem");
  FDateDem = Date("DateDem");
  // Binding can run more than once in a window's life; the flag keeps the report button bound once
  // and tells the destructor to unbind it.
  if (!FPointBound) {
    FPointBound = true;
    // The record is fetched when the report runs, not when the button is bound, so the report gets
    // the one shown at that moment. In an edit mode a failed check stops the report.
    XLReportPoints()->BindControl(QStringLiteral("BillPoint"), btnReport, [this](TXLPointControlItem* Sender, TXLPointParamData& Params) {
      if (IsEditMode(Mode) && !CheckBeforeSave()) {
        Sender->Proceed = false;
        return;
      }
      if (Params.Count() > 0) Params.Param(0)->Record = GetRecord();
    });
  }
}

// EOst has no field behind it, so it has to be refreshed whenever one of the three sums changes.
// 1000 invoiced, 200 reversed and 300 paid show 500; the format drops trailing zeros.
void TFormBill::ShowRest() {
  const Currency rest = Money("SumPrc") - Money("SumStr") - Money("SumPay");
  EOst->setText(FormatFloat(QStringLiteral("0.##"), rest.ToDouble()));
}

void TFormBill::ShowSalesTax() {
  if (!Record) return;
  // isVisibleTo asks whether the editor would show along with the window, so the test also works
  // before the window is on screen.
  if (ETaxPayRate->isVisibleTo(this) && Has("TaxPayRate") && Has("TaxPaySum")) {
    const double rate = Record->FindField(QStringLiteral("TaxPayRate"))->GetAsFloat();
    // A rate of 0 leaves the tax sum as typed. Otherwise 5 percent of 1200 is worked out as 1200 ×
    // 5 / 100 = 60; multiplying first keeps the digits that an early division would round away.
    if (rate != 0)
      Record->FindField(QStringLiteral("TaxPaySum"))
          ->SetAsCurrency(Money("SumPrc").Mul(Currency::FromDouble(rate), TRoundMode::HalfAway).Div(100, TRoundMode::HalfAway));
  }
  ETaxPaySum->ShowFieldValue();
}

void TFormBill::ETaxPayRateExit() { ShowSalesTax(); }

// Reads the invoice afresh and copies over the sums only, so unsaved edits in the other fields
// survive. An invoice that cannot be read by its key keeps the sums it shows.
void TFormBill::RefreshSums() {
  auto* rec = dynamic_cast<TTableRec*>(Record);
  if (!rec) return;
  TBilRec fresh(rec->DatabaseName());
  const TFldRec* key = rec->FindField(QStringLiteral("keybill"));
  if (!key || !fresh.ReadByKey(key->Value())) return;
  for (const char* name : {"SumPrc", "SumPre", "SumStr", "SumPay", "SumRec", "SumFee"})
    if (TFldRec* f = rec->FindField(QLatin1String(name)))
      if (const TFldRec* src = fresh.FindField(QLatin1String(name))) f->SetValue(src->Value());
  for (TFldEdit* e : {ESumPrc, ESumStr, ESumPay}) e->ShowFieldValue();
  ShowRest();
  ShowSalesTax();
}

// Takes the values ENumRegExit compares with. The date fitted to the period is kept too, so a
// change of period alone can be noticed.
void TFormBill::RememberHeader() {
  FNumReg = Text("NumReg");
  FDateReg = Date("DateReg");
  FFitDate = FitDateToPeriod(Int("PMonth"), Int("PYear"), FDateReg);
}

// Tells whether the place may no longer be changed. Only "АВАНС" can be locked: at once while the
// invoice is being added, otherwise when TblToTbl links a payment to it with Kind 3.
bool TFormBill::IsAdvanceLocked() {
  if (Text("Place").trimmed() != kAdvancePlace) return false;
  if (Mode == actAdd) return true;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT COUNT(*) FROM TblToTbl"), QStringLiteral("WHERE SrcTbl=") + SqlStrLiteral(QStringLiteral("pay")),
                 QStringLiteral("  AND DstTbl=") + SqlStrLiteral(QStringLiteral("bill")), QStringLiteral("  AND DstId=") + SqlIntLiteral(Int("keybill")),
                 QStringLiteral("  AND Kind=") + SqlIntLiteral(3)});
  const bool linked = !q.Eof() && q.Fields(0)->AsInteger() > 0;
  q.Close();
  return linked;
}

// The base sets the controls for the mode first and the rules here narrow the result.
// PageDataChanged calls it again after the sums are reread, since the payer rule depends on them.
void TFormBill::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  if (!Record) return;
  TBilCustomSection* section = BilSectionOrNull();
  // Controls whose fields the record lacks are hidden along with their labels; the tax and payment
  // document groups need both of their fields.
  const bool taxPay = Has("TaxPayRate") && Has("TaxPaySum");
  for (QWidget* w : std::initializer_list<QWidget*>{ETaxPayRate, ETaxPaySum, LTaxPay}) w->setVisible(taxPay);
  const bool plt = Has("PltNum") && Has("PltDate");
  for (QWidget* w : std::initializer_list<QWidget*>{LPltNum, EPltNum, EPltDate}) w->setVisible(plt);
  const bool act = Has("DateSdActSpr");
  LDateSdActSpr->setVisible(act);
  EDateSdActSpr->setVisible(act);
  const bool editing = IsEditMode(Mode);
  // The place is enabled explicitly in the other case, so that a lock set for an earlier record
  // does not stay on.
  if (editing && IsAdvanceLocked()) EPlace->setEnabled(false);
  else if (editing) EPlace->setEnabled(true);
  if (Mode != actDelete) {
    // The product is 0 when either the month or the year has no default, and the button then has
    // nothing to offer.
    btnOtchP->setVisible(section && section->DefPMonth * section->DefPYear != 0);
    for (QWidget* w : std::initializer_list<QWidget*>{ESumPrc, ESumStr, ESumPay, EOst, ePacket}) w->setEnabled(false);
    // The payer side can change only while nothing is paid: a SumPay of 0.01 already locks it, a
    // remainder up to 0.009 does not.
    const bool payerFree = editing && Money("SumPay").Abs() <= Currency::FromDouble(0.009);
    EMP->setEnabled(payerFree);
    RMP->setEnabled(payerFree);
    ERegCode->setEnabled(payerFree && OwnCouNo() == HeadCouNo());
  }
  ApplyPayerTabs();
  // The flag comes from PageDataChanged; testing it on every pass keeps Cancel off through later
  // mode changes.
  if (FNoticeMade) BtnCancel->setEnabled(false);
}

// Shows the payment and entry tabs only for a defined correspondent. The section's FirmCode and
// FlatCode stand for undefined ones, and the entry tab needs FWithEntries too.
void TFormBill::ApplyPayerTabs() {
  int firm = 0, flat = 0;
  try {
    TBilCorSection* cor = BilCorSection();
    firm = cor->FirmCode();
    flat = cor->FlatCode();
  } catch (const EAmbError&) {
    // Without the section no correspondent counts as undefined but code 0.
  }
  const TFldRec* payer = EMP->GetFldRec();
  const int code = payer ? payer->GetAsInteger() : 0;
  const bool defined = code != firm && code != flat;
  // Read before any tab is hidden, because hiding the current tab makes QTabWidget move to another
  // one by itself.
  const int current = Pages->currentIndex();
  Pages->setTabVisible(PgLsp, defined);
  Pages->setTabVisible(PgProv, defined && FWithEntries);
  if (!Pages->isTabVisible(current) && current != PgNom) {
    Pages->setCurrentIndex(PgNom);
    // Before the window is shown there is no page to activate yet.
    if (isVisible()) ActivateCurrentPage();
  }
}

int TFormBill::ResolveMode(int RequestedMode, TFldsRec* Rec) {
  const int result = TChildFormAvto::ResolveMode(RequestedMode, Rec);
  // A stored copy heads its own group; a new invoice gets its group when it is written.
  if (result != 0 && ModeIn(RequestedMode, {actAdd, actCopy}) && Rec) {
    TFldRec* key = Rec->FindField(QStringLiteral("keybill"));
    TFldRec* group = Rec->FindField(QStringLiteral("keygroup"));
    // A copy stored under key 70 that still carries group 45 from its source gets group 70. The
    // change is made in the record only.
    if (key && group && key->GetAsInteger() != 0) group->SetAsInteger(key->GetAsInteger());
  }
  return result;
}

namespace {
// Body's writes in one transaction, under a savepoint inside the caller's: false takes them back.
bool RunWhole(TAmbQuery* Q, const std::function<bool()>& Body) { return RunInTransaction(Q, Body, TTxJoin::Savepoint); }
}  // namespace

// InsertHead runs its own RunWhole inside the outer one, so a block that fails after the head was
// written takes the head back as well. AddFirstBlock returns true when no block is wanted, and the
// invoice is then stored alone.
bool TFormBill::InsertRecord(TFldsRec* Rec) {
  // A copy is stored with its blocks before its window opens; a new invoice gets its first block
  // with its insert, unless the clerk's own block is what stores it.
  auto* rec = dynamic_cast<TTableRec*>(Rec);
  if (!rec || Mode != actAdd || FirstBlockByClerk) return InsertHead(Rec);
  if (!RunWhole(rec->Query(), [&] { return InsertHead(Rec) && AddFirstBlock(); })) {
    // Nothing of it is stored: the next save inserts it afresh.
    for (const char* name : {"keybill", "keygroup"})
      if (TFldRec* f = Rec->FindField(QLatin1String(name))) f->SetAsInteger(0);
    return false;
  }
  // Cleared once the block question is settled, so that the next update does not come back to it.
  FFirstBlockDue = false;
  return true;
}

bool TFormBill::UpdateRecord(TFldsRec* Rec) {
  auto* rec = dynamic_cast<TTableRec*>(Rec);
  // The flag is raised by ECodeTypeUpdateRecord; without it the update is an ordinary one.
  if (!rec || !FFirstBlockDue || FirstBlockByClerk) return TChildFormAvto::UpdateRecord(Rec);
  // The kind chosen on a stored invoice brings its first block with the invoice's write.
  if (!RunWhole(rec->Query(), [&] { return TChildFormAvto::UpdateRecord(Rec) && AddFirstBlock(); })) return false;
  // Reached only when both writes succeeded. After a failure the flag stays up and the next save
  // tries the block again.
  FFirstBlockDue = false;
  return true;
}

// Inserts the invoice row. A record without keygroup, or with a group already set, takes the plain
// insert.
bool TFormBill::InsertHead(TFldsRec* Rec) {
  auto* rec = dynamic_cast<TTableRec*>(Rec);
  TFldRec* group = Rec ? Rec->FindField(QStringLiteral("keygroup")) : nullptr;
  if (!rec || !group || group->GetAsInteger() != 0) return TChildFormAvto::InsertRecord(Rec);
  // A new invoice heads its own group from its first moment: the group is set in the insert's
  // transaction.
  TAmbQuery* q = rec->Query();
  if (!RunWhole(q, [&] {
        if (!TChildFormAvto::InsertRecord(Rec)) return false;
        // The key of a new invoice is there only after the insert, hence a second statement in the
        // same transaction instead of a value in the first.
        RunQueryLines(q, false,
                      {QStringLiteral("UPDATE ") + rec->RecName() + QStringLiteral(" SET keygroup=keybill WHERE keybill=") + SqlIntLiteral(Int("keybill"))});
        return true;
      }))
    return false;
  // Set after the transaction succeeded: a failed insert leaves the group at 0, so the next
  // attempt takes this path again.
  group->SetAsInteger(Int("keybill"));
  return true;
}

// The kind shown at the start is what ECodeTypeUpdateRecord compares with, so merely opening an
// invoice does not make a block due. The window also returns to the contents page for the new
// record.
void TFormBill::AfterRecordShown() {
  FShownKind = Record ? Int("CodeType") : 0;
  FFirstBlockDue = false;
  if (Pages->isTabVisible(PgNom) && Pages->currentIndex() != PgNom) Pages->setCurrentIndex(PgNom);
}

// ---- numbers, dates and the period ----

void TFormBill::ENumRegButtonClick() {
  if (!Record) return;
  QString number;
  if (!NextBillRegNumber(Int("FlgDir"), Int("keybill"), number)) return;
  // The number goes straight into the record, so the redraw and the header check that follow
  // typing have to be called here.
  Record->FindField(QStringLiteral("NumReg"))->SetAsString(number);
  ENumReg->ShowFieldValue();
  ENumRegExit();
}

void TFormBill::ENumTrbButtonClick() {
  auto* rec = dynamic_cast<TTableRec*>(Record);
  if (!rec) return;
  // Incoming and outgoing invoices are numbered apart through the FlgDir condition. NumTrb is not
  // among the values remembered for the entries, so no header check follows.
  SetNextFieldNumber(*rec, QStringLiteral("NumTrb"), QStringLiteral("FlgDir=") + SqlIntLiteral(Int("FlgDir")), true, true);
  ENumTrb->ShowFieldValue();
}

void TFormBill::EDateRegBeforeUpdateRecord() { FOldDateReg = Date("DateReg"); }

// Moves the period along with the date only when it matched the old date's month. With the period
// at March, a date moved from March to April takes it to April; a period set to February by hand
// stays.
void TFormBill::EDateRegUpdateRecord() {
  const QDate now = Date("DateReg").ToDate(), old = FOldDateReg.ToDate();
  if (!now.isValid() || !old.isValid()) return;
  if (now.year() == old.year() && now.month() == old.month()) return;
  if (Int("PYear") != old.year() || Int("PMonth") != old.month()) return;
  SetInt("PMonth", now.month());
  SetInt("PYear", now.year());
  // The fields were written past the panel, so it is given the record again to show them.
  EMY->SetRecord(Record);
}

void TFormBill::btnOtchPClick() {
  TBilCustomSection* section = BilSectionOrNull();
  if (!section || !Record) return;
  // Written without asking whether defaults exist, because ApplyModeToControls shows the button
  // only when both are set.
  SetInt("PMonth", section->DefPMonth);
  SetInt("PYear", section->DefPYear);
  EMY->SetRecord(Record);
  EMYExit();
}

// Common check for the number, the date and the period. Case differences in the number do not
// count, and a new period counts only if it moves the fitted date.
void TFormBill::ENumRegExit() {
  if (!FWithEntries || !Record) return;
  const QString num = Text("NumReg");
  const TDateTime date = Date("DateReg");
  const TDateTime fit = FitDateToPeriod(Int("PMonth"), Int("PYear"), date);
  if (num.compare(FNumReg, Qt::CaseInsensitive) == 0 && date == FDateReg && fit == FFitDate) return;
  FHeaderChanged = true;
  RememberHeader();
  // With the entries page open the change is carried over at once; otherwise it waits for that
  // page or for the next save.
  if (Pages->currentIndex() == PgProv) BringEntriesInStep();
}

void TFormBill::EDateRegExit() { ENumRegExit(); }
void TFormBill::EMYExit() { ENumRegExit(); }

// ---- entries in step ----

void TFormBill::BringEntriesInStep() { SyncEntries(true); }

// Renews the stored entries from the invoice. Save is true when called from the pages, where the
// invoice must be stored first, and false from SaveRecord, which has just stored it.
void TFormBill::SyncEntries(bool Save) {
  if (!FWithEntries || !ModeIn(Mode, {actAdd, actChange, actCopy})) return;
  if (!FHeaderChanged && !FLinesChanged) return;
  // Entries never take a number or dates the invoice failed to keep: the flags stay for the
  // next try.
  if (Save && !SaveFromPage()) return;
  const int key = Int("keybill");
  // Both flags are tested again after the save, since a save that passes through SaveRecord has
  // already synchronised and cleared them.
  if (FLinesChanged) {
    FLinesChanged = false;
    // Entries generated anew cover the header as well. If generation reports false, a pending
    // header change is still applied to the existing entries below.
    if (GenerateBillEntries(key)) FHeaderChanged = false;
  }
  if (FHeaderChanged) {
    const TDateTime date = Date("DateReg");
    UpdateBillEntriesHeader(key, Text("NumReg").trimmed(), date, FitDateToPeriod(Int("PMonth"), Int("PYear"), date));
    FHeaderChanged = false;
  }
  SetPageRefreshNeeded(PgProv, true);
}

bool TFormBill::SaveRecord(int SaveMode, TFldsRec* Rec) {
  if (!TChildFormAvto::SaveRecord(SaveMode, Rec)) return false;
  // Runs after the invoice is stored and does not alter the result: the save counts as done
  // whatever happens with the entries.
  if (ModeIn(SaveMode, {actAdd, actChange, actCopy})) SyncEntries(false);
  return true;
}

// ---- pages ----

TFormClass TFormBill::GetPageFormClass(int Index) {
  // An empty class means the page has no form of its own: the "Прочее" page is built by the
  // constructor and the notices by ShowNoticesPage.
  switch (Index) {
    case PgNom:
      return TFormClass::Of<TGridBilList>();
    case PgLsp:
      return TFormClass::Of<TGridBilLsp>();
    case PgProv:
      return FWithEntries ? TFormClass::Of<TGridBilPrv>() : TFormClass();
    default:
      return {};
  }
}

void TFormBill::OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) {
  if (Index == PgLsp)
    if (auto* lsp = qobject_cast<TGridBilLsp*>(Form)) {
      TBilCustomSection* section = BilSectionOrNull();
      lsp->PlaceText = section ? section->FltPlacePay : QString();
      lsp->Embedded = true;
    }
  // Comes before the base opens the grid, so that it reads entries already matching the invoice.
  if (Index == PgProv) BringEntriesInStep();
  // The list works on the window's own block record; ownership stays with FBlc.
  if (Index == PgNom)
    if (auto* list = qobject_cast<TGridBilList*>(Form)) list->SetBlockRecord(FBlc.get());
  if (Index == PgProv)
    if (auto* prv = qobject_cast<TGridBilPrv*>(Form)) prv->MasterField = QStringLiteral("KeyBill");
  TChildFormAvto::OpenPageForm(Form, Index, Rec, PageMode);
}

bool TFormBill::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  const bool editing = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  // Refresh is allowed on the entries page in every mode, while the result still says what the
  // base decided about editing.
  if (Index == PgProv) Result.set(size_t(actRefresh));
  return editing;
}

void TFormBill::ShowNoticesPage() {
  // The list is created once and only for a stored invoice. For an unsaved one nothing is marked,
  // so the next visit to the tab tries again.
  if (FNotices || !Record || Int("keybill") == 0) return;
  QWidget* page = Pages->Pages(tsNotice);
  auto* list = new TGridNoticeByDoc(page);
  FNotices = list;
  if (!page->layout()) new QVBoxLayout(page);
  page->layout()->setContentsMargins(0, 0, 0, 0);
  page->layout()->addWidget(list);
  // The list is not in PageForms, so its changes are passed on by hand; PageDataChanged knows it
  // by its NoticePage property.
  list->OnDataChanged = [this](QObject* Sender) { PageDataChanged(Sender); };
  list->SetMasterRecord(Record);
  list->SetMasterKey(Variant(Int("keybill")));
  list->Execute();
}

void TFormBill::PageDataChanged(QObject* Form) {
  TChildFormAvto::PageDataChanged(Form);
  // Finds which page the sender is; -1 means a form outside PageForms, such as the notices list.
  const int index = [&] {
    for (int i = 0; i < int(PageForms.size()); ++i)
      if (PageForms[size_t(i)] == Form) return i;
    return -1;
  }();
  if (index < 0 && Form && Form->property("NoticePage").toBool()) {
    // Once a notice has changed, the window can no longer be cancelled; the flag makes
    // ApplyModeToControls keep it so.
    FNoticeMade = true;
    BtnCancel->setEnabled(false);
    return;
  }
  if (index == PgLsp) {
    RefreshSums();
  } else if (index == PgNom) {
    // The page's write worked out the sums in its own transaction.
    RefreshSums();
    // Entries are not generated after each edited line; the flag leaves that to the next
    // SyncEntries.
    if (FWithEntries) FLinesChanged = true;
  } else {
    return;
  }
  // Fresh sums can lock or free the payer, so the control rules are applied again. Changes on
  // other pages have returned before this point.
  ApplyModeToControls();
}

// ---- kind, correspondents, contract ----

void TFormBill::ECodeTypeUpdateRecord() {
  const int kind = Int("CodeType");
  // Reposting the kind already shown must not make a block due.
  if (kind == FShownKind) return;
  FShownKind = kind;
  // The block comes with the invoice's save, nothing before it.
  FFirstBlockDue = true;
}

// Returns false only when the insert itself fails, which makes the callers roll back. A missing
// section, automatic blocks switched off, kind 0 and an invoice that already has blocks all return
// true and add nothing.
bool TFormBill::AddFirstBlock() {
  TBilCustomSection* section = BilSectionOrNull();
  const int kind = Int("CodeType");
  if (!section || !section->BilAutoAddBlc || kind == 0 || !Record) return true;
  // Only a stored invoice has blocks: its first one follows its write, never a block of no invoice.
  if (Int("keybill") == 0) return true;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT COUNT(*) FROM listblc WHERE KeyBill=") + SqlIntLiteral(Int("keybill"))});
  const bool empty = q.Eof() || q.Fields(0)->AsInteger() == 0;
  q.Close();
  if (!empty) return true;
  // The record is shared with the contents page and may still hold another block's values.
  FBlc->ClearValues();
  FBlc->FieldByName(QStringLiteral("KeyBill"))->SetAsInteger(Int("keybill"));
  FBlc->FieldByName(QStringLiteral("CodeType"))->SetAsInteger(kind);
  // The block is named after its kind; if the kind cannot be read, the name stays cleared.
  if (TCustomRef* ref = FindRefByNumber(kBillKindRef))
    if (ref->ReadByCode(Variant(kind)))
      if (const TFldRec* name = ref->Record()->FindField(QStringLiteral("name")))
        FBlc->FieldByName(QStringLiteral("Name"))->SetAsString(name->GetAsString());
  // Stored for a page, the block is the open document's to take back with the invoice.
  TWriteJournalScope journal(TWriteJournal::Active() ? nullptr : &StoredJournal);
  if (!FBlc->Insert()) return false;
  SetPageRefreshNeeded(PgNom, true);
  return true;
}

// While an invoice is being added or copied, the second pair follows the first, reference and code
// together, overwriting an earlier choice. In a stored invoice being changed the pairs are
// independent.
void TFormBill::EMPUpdateRecord() {
  if (ModeIn(Mode, {actAdd, actCopy})) {
    if (TFldRec* dst = EAP->GetFldRecRef())
      if (const TFldRec* src = EMP->GetFldRecRef()) dst->SetAsInteger(src->GetAsInteger());
    if (TFldRec* dst = EAP->GetFldRec())
      if (const TFldRec* src = EMP->GetFldRec()) dst->SetAsInteger(src->GetAsInteger());
    RAP->ShowFieldValue();
    EAP->ShowFieldValue();
  }
  // Done in every mode, since the code may have become or ceased to be an undefined correspondent.
  ApplyPayerTabs();
}

// The same rule for the two pairs on the other page. The tabs depend on EMP alone, so they need no
// update here.
void TFormBill::EMOUpdateRecord() {
  if (!ModeIn(Mode, {actAdd, actCopy})) return;
  if (TFldRec* dst = EAO->GetFldRecRef())
    if (const TFldRec* src = EMO->GetFldRecRef()) dst->SetAsInteger(src->GetAsInteger());
  if (TFldRec* dst = EAO->GetFldRec())
    if (const TFldRec* src = EMO->GetFldRec()) dst->SetAsInteger(src->GetAsInteger());
  RAO->ShowFieldValue();
  EAO->ShowFieldValue();
}

// Passes the correspondent of the top pair: the payer of an outgoing invoice, the recipient of an
// incoming one.
bool TFormBill::SelectContract(int& KeyCnt, QString& NumDem, TDateTime& DateDem) {
  if (!BillSelectContractHook) return false;
  const TFldRec* ref = EMP->GetFldRecRef();
  const TFldRec* code = EMP->GetFldRec();
  return BillSelectContractHook(KeyCnt, NumDem, DateDem, ref ? ref->GetAsInteger() : 0, code ? code->GetAsInteger() : 0);
}

bool TFormBill::eNumDemCheck(bool Select) {
  // A typed number passes without a lookup; CheckBeforeSave deals with its link to a contract.
  if (!Select || FContractKinds < 1 || !Record) return true;
  int key = Int("keycnt");
  QString num = Text("NumDem");
  TDateTime date = Date("DateDem");
  // The choice is made on local copies, so a cancelled one leaves the record as it was.
  if (!SelectContract(key, num, date)) return false;
  SetInt("keycnt", key);
  Record->FindField(QStringLiteral("NumDem"))->SetAsString(num);
  Record->FindField(QStringLiteral("DateDem"))->SetAsDateTime(date);
  // Remembered so that CheckBeforeSave does not take the picked contract for one typed by hand and
  // drop its key.
  FNumDem = num;
  FDateDem = date;
  eNumDem->ShowFieldValue();
  EDateDem->ShowFieldValue();
  return true;
}

// Drops the key along with the number and date, so that no link remains to a contract no longer
// shown. Callers make sure there is a record.
void TFormBill::ClearContract() {
  SetInt("keycnt", 0);
  if (TFldRec* f = Record->FindField(QStringLiteral("NumDem"))) f->SetAsString(QString());
  if (TFldRec* f = Record->FindField(QStringLiteral("DateDem"))) f->SetAsDateTime(TDateTime());
  eNumDem->ShowFieldValue();
  EDateDem->ShowFieldValue();
}

void TFormBill::eNumDemExit() {
  if (Record && Text("NumDem").trimmed().isEmpty()) ClearContract();
}

void TFormBill::ESprCntUpdateRecord() {
  // A contract belongs to its kind, so a new kind clears it; the same kind posted again must not.
  if (!Record || !Has("SprCnt") || Int("SprCnt") == FSprCnt) return;
  ClearContract();
  FSprCnt = Int("SprCnt");
}

void TFormBill::SetChecking(bool Active) {
  ECodeType->Required = Active;
  // An invoice is registered and printed under its registration number.
  ENumReg->Required = Active;
}

bool TFormBill::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  if (!Record) return true;
  // A number or date that differs from the remembered one was typed by hand, and the key no longer
  // stands for it. With "12/A" picked, "12/B" sets keycnt to 0, while "12/a" keeps it.
  if (Text("NumDem").compare(FNumDem, Qt::CaseInsensitive) != 0) {
    SetInt("keycnt", 0);
    FNumDem = Text("NumDem");
  }
  if (Date("DateDem") != FDateDem) {
    SetInt("keycnt", 0);
    FDateDem = Date("DateDem");
  }
  return true;
}

void TFormBill::EBClasCodeButtonClick() {
  TCustomRef* ref = CbcRef();
  Variant key;
  QString text;
  if (!ref || !Record || !ref->SelectValue(key, text, true, true) || key.IsNull()) return;
  // The reference gives back only a key, while the invoice stores the classification code itself,
  // so the code is read by that key.
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT Shifr FROM CBCRef WHERE Id=") + SqlIntLiteral(key.ToInt())});
  if (!q.Eof()) Record->FindField(QStringLiteral("BClasCode"))->SetAsString(q.Fields(0)->AsString().trimmed());
  q.Close();
  EBClasCode->ShowFieldValue();
}

// ---- closing ----

void TFormBill::FormCloseQuery(bool& CanClose) {
  // FClosing is 1 while a close is being decided, 2 once ValidateRecord has looked at the notices,
  // and 0 otherwise. It is reset on an exception too, or later validations would take themselves
  // for part of a close.
  FClosing = 1;
  try {
    TChildFormAvto::FormCloseQuery(CanClose);
  } catch (...) {
    FClosing = 0;
    throw;
  }
  FClosing = 0;
}

bool TFormBill::ValidateRecord() {
  // Notices are compared only during a close in an edit mode, and only where their table exists;
  // any other validation passes.
  if (FClosing != 1 || !IsEditMode(Mode) || !Record || !::TableExists(QStringLiteral("AmbNotice"))) return true;
  // Raised before the question, so that one close asks the clerk once.
  FClosing = 2;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT"), QStringLiteral("COUNT(*),SUM(SumAll)"), QStringLiteral("FROM AmbNotice"),
                 QStringLiteral("WHERE Doc_Id=") + SqlIntLiteral(Int("keybill")),
                 QStringLiteral("AND lower(Table_Id)=") + SqlStrLiteral(QStringLiteral("bill"))});
  const int count = q.Eof() ? 0 : q.Fields(0)->AsInteger();
  const Currency sum = q.Eof() ? Currency() : q.Fields(1)->AsCurrency();
  q.Close();
  // The count decides first, because SUM over no rows is null. An invoice without notices has
  // nothing to match.
  if (count == 0 || sum == Money("SumPrc")) return true;
  // Yes means the clerk wants to correct the sums, so validation fails; No accepts the difference.
  return !AskYesNo(QStringLiteral("Сумма СФ и извещений не совпадает! Будете править?"), QString(), false);
}

bool TFormBill::EditByKey(int Key, bool Edit) {
  auto rec = std::make_unique<TBilRec>();
  if (!rec->ReadByKey(Variant(Key))) {
    ShowMessage(QStringLiteral("Невозможно прочитать запись!"));
    return false;
  }
  // The window keeps the record alive, as SetRecord receives only a plain pointer. A failed read
  // returns earlier and leaves the previous record in place.
  FOwnRec = std::move(rec);
  SetMode(Edit ? actChange : actView);
  SetRecord(FOwnRec.get());
  CheckModeOrAbort();
  return ShowModal() == mrOk;
}

// ---- print ----

void TFormBill::BtnPrintClick() { MenuPrint->popup(BtnPrint->mapToGlobal(QPoint(0, BtnPrint->height()))); }

void TFormBill::MenuPrintPopup() {
  if (!AvSchFacItem || !Record) return;
  const QString key = SqlIntLiteral(Int("keybill"));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // Looks for a payment dated strictly between the account and the invoice: with an account on the
  // 1st and an invoice on the 20th, one on the 10th counts and one on the 20th does not. The date
  // conditions also drop payment lines without a matching pay row, in spite of the outer join.
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT lsp.keylsp keylsp"), QStringLiteral("FROM listpay lsp"),
                 QStringLiteral("LEFT OUTER JOIN bill bil ON (bil.keybill = lsp.keybill)"),
                 QStringLiteral("LEFT OUTER JOIN pay pay ON (lsp.keypay = pay.keypay)"),
                 QStringLiteral("WHERE (pay.DateReg>bil.DateTrb) AND (pay.DateReg<bil.DateReg) "), QStringLiteral("AND (lsp.KeyBill = ") + key + QStringLiteral(") ")});
  bool enabled = !q.Eof();
  q.Close();
  // An advance alone is not enough: the invoice's blocks must also add up to more than zero.
  if (enabled) {
    RunQueryLines(&q, true, {QStringLiteral("SELECT SUM(lbl.SumAll)"), QStringLiteral("FROM listblc lbl"), QStringLiteral("WHERE (lbl.KeyBill = ") + key + QStringLiteral(") ")});
    enabled = !q.Eof() && q.Fields(0)->AsCurrency() > Currency();
    q.Close();
  }
  AvSchFacItem->setEnabled(enabled);
}

bool TFormBill::StoreForPrint() {
  TFldsRec* rec = GetRecord();
  // The clerk is told before a bill not stored as shown is written for its print.
  const bool unstored = rec && WritesRecord && IsEditMode(Mode) &&
                        (ModeIn(ResultMode, {actAdd, actCopy}) || rec->Modified() || RecordModified);
  // The question comes only when something would really be written; a refusal returns false and
  // PrintReport stops.
  if (unstored && AppMessageBox(QStringLiteral("Для печати счет будет сохранен. Продолжить?"), QStringLiteral("Печать"),
                                MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  return SaveFromPage();
}

void TFormBill::PrintReport(const QString& Name, int Kind) {
  TRepCfg* cfg = RepCfgList().FindCfg(Name);
  if (!cfg) return;
  // The settings read nothing of the bill.
  if (Kind == 6) {
    cfg->Setup();
    return;
  }
  // The reports are given only the invoice's key, so what is on screen must be stored before they
  // run.
  if (!StoreForPrint()) return;
  const bool preview = Kind == 2;
  // Read after the save, because a new invoice has no key before it.
  const int key = Int("keybill");
  const bool invoice = Name.compare(QStringLiteral("SchFac"), Qt::CaseInsensitive) == 0 ||
                       Name.compare(QStringLiteral("AvSchFac"), Qt::CaseInsensitive) == 0;
  // The seller's lines of a VAT invoice come from its "Получатель": without one the window asks
  // for it instead of printing them empty.
  if (invoice && Has("CodeRec") && Int("CodeRec") == 0) {
    const bool incoming = Int("FlgDir") != 0;
    // CodeRec is edited by EMP in an incoming invoice and by EMO in an outgoing one, as SetRecord
    // binds them. EMO sits on the other page, so that page is opened before the focus moves.
    TAmbFldRefLookup* edit = incoming ? EMP : EMO;
    ShowMessage(QStringLiteral("Обязательный ввод!\r\n") + (incoming ? LMP : LMO)->text());
    if (!incoming) Pages->setCurrentIndex(PgOther);
    if (edit->isEnabled()) edit->setFocus();
    return;
  }
  // The two VAT invoices have print functions of their own; the rest go through the form class
  // named in their configuration.
  if (Name.compare(QStringLiteral("SchFac"), Qt::CaseInsensitive) == 0) PrintBillSchFac(key, preview, true);
  else if (Name.compare(QStringLiteral("AvSchFac"), Qt::CaseInsensitive) == 0) PrintAdvanceInvoices(key, preview, true, true);
  else cfg->PrintReport(cfg->FormClass, key, preview, true);
}
