/*
 * Builds the window of one asset card and keeps dependent fields in step while the user edits. The
 * constructor places the editors on PMain and its pages; once a record is bound, the
 * OnUpdateRecord handlers write derived values into that record and refresh the editors concerned.
 * FHandled remembers the last handled value of some fields, so that a handler which asks or
 * queries runs only after a real change. Saving passes through CheckBeforeSave and then
 * UpdateRecord or InsertRecord, and deleting through ValidateRecord and DeleteRecord; these widen
 * the transaction when other tables have to change with the card.
 */
#include "FormCard.h"

#include "AssetRefNumbers.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "AmbUtils.h"
#include "AssetsSettings.h"
#include "BuhCombos.h"
#include "CardFormGrid.h"
#include "CardNumbers.h"
#include "CardUtils.h"
#include "CustomArm.h"
#include "CustomRef.h"
#include "DateEdit.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FormDataSet.h"
#include "AmbError.h"
#include "GridDragMet.h"
#include "GridLossByCard.h"
#include "GridMFCardLst.h"
#include "GridStorAp.h"
#include "MFCalcAmort.h"
#include "MfRefs.h"
#include "MfRight.h"
#include "MfSection.h"
#include "MfUtils.h"
#include "MonthYearEdit.h"
#include "NewWidget.h"
#include "Prompter.h"
#include "RefDepend.h"
#include "ShpzRef.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtCore/QDate>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace AssetsCardHooks {
// Set from outside to supply the form class of the movement page. While it is empty the page's tab
// stays hidden and GetPageFormClass gives no class for it.
std::function<TFormClass()> MovePageClass;
}

namespace {

const QString kFCards = QStringLiteral("FCards");

// Cards acquired from this day on take their term from the group.
const TDateTime kGroupTermFrom = TDateTime::FromDate(QDate(2007, 1, 1));

}  // namespace

// Only builds controls: no record is bound yet, so nothing here may read one. The handlers are
// attached now but reach the record through Record when they run. The lookups get their references
// later, in RecordChanged.
TFormCard::TFormCard(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormCard"));
  DesignCaption = QStringLiteral("Карточка основного средства");
  setWindowTitle(DesignCaption);
  // A new card is written by "Сохранить", not when the window opens.
  NoModeCheck = true;
  // Parent of all the editors and pages, so that the destructor can remove them with a single
  // delete.
  PMain = NewNamed<QWidget>(this, QStringLiteral("PMain"));
  auto* v = new QVBoxLayout(PMain);
  v->setContentsMargins(6, 6, 6, 6);
  auto* top = new QWidget(PMain);
  QGridLayout* grid = CardFormGrid(top);
  // Labelled editors in columns, each on a row of its own.
  auto add = [&](QWidget* Owner, QGridLayout* G, int& Row, int Col, auto* Editor, const QString& Caption, const char* Name,
                 const char* Field) { return PlaceCardEditor(Owner, G, Row++, Col, Editor, Caption, Name, Field, FLabels); };
  // Same three-column cell scheme as add, but a month editor takes both the editor's and the
  // name's column and is bound through SetFldRecName. It also has to be entered in FLabels here,
  // as PlaceCardEditor is not involved.
  const auto monthYear = [&](QWidget* Owner, QGridLayout* G, int& Row, int Col, const QString& Caption, const char* Name,
                             const char* Field) {
    auto* label = new QLabel(Caption, Owner);
    auto* e = new TMonthYearEdit(Owner);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetFldRecName(QString::fromLatin1(Field));
    e->setMinimumWidth(180);
    G->addWidget(label, Row, Col * 3);
    G->addWidget(e, Row, Col * 3 + 1, 1, 2, Qt::AlignLeft);
    FLabels.insert(e, label);
    ++Row;
    return e;
  };
  // The caption is the box's own text, so there is no separate label and no entry in FLabels.
  const auto check = [&](QWidget* Owner, QGridLayout* G, int& Row, int Col, const QString& Caption, const char* Name,
                         const char* Field) {
    auto* e = new TFldCheckBox(Owner);
    e->setText(Caption);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetFieldName(QString::fromLatin1(Field));
    G->addWidget(e, Row, Col * 3 + 1, 1, 2);
    ++Row;
    return e;
  };
  // add advances the row by reference, so the order of the calls is the order on the screen. Each
  // column pair needs a counter of its own, started again at 0.
  int row = 0;
  EReg = add(top, grid, row, 0, new TAmbFldRefLookup(top), QStringLiteral("ЦОУ"), "EReg", "Reg");
  eName = add(top, grid, row, 0, new TFldEdit(top), QStringLiteral("Наименование"), "eName", "Name");
  // A card is known by its name: none is saved without one.
  eName->Required = true;
  eName->setFixedWidth(260);
  eBegDateEdit = add(top, grid, row, 0, new TDateEdit(top), QStringLiteral("Дата приобр. ОС"), "eBegDateEdit", "BegDate");
  eOfcNum = add(top, grid, row, 0, new TFldEdit(top), QStringLiteral("Номер карточки"), "eOfcNum", "OfcNum");
  eOfcNum->SetButtonEditStyle(AmbBESCustom);
  eOfcNum->SetButtonImage(8);
  eOfcNum->OnButtonClick = [this](QObject*) { eOfcNumButtonClick(); };
  eInvNum = add(top, grid, row, 0, new TFldEdit(top), QStringLiteral("Инвентарный №"), "eInvNum", "InvNum");
  // The event may come without a new value, so FieldChanged filters it; otherwise the duplicate
  // warning would return each time the field is posted.
  eInvNum->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    if (FieldChanged("InvNum")) eInvNumExit();
  };
  eCost = add(top, grid, row, 0, new TFldEdit(top), QStringLiteral("Перв. стоимость"), "eCost", "Cost");
  eLoss = add(top, grid, row, 0, new TFldEdit(top), QStringLiteral("Износ"), "eLoss", "Loss");
  eBegLoss = add(top, grid, row, 0, new TFldEdit(top), QStringLiteral("Перв. износ"), "eBegLoss", "BegLoss");
  eBegLoss->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    if (FieldChanged("BegLoss")) eBegLossExit();
  };
  EOftype = add(top, grid, row, 0, new TFldComboBox(top), QStringLiteral("Тип ОС"), "EOftype", "Oftype");
  EOftype->SetIsNumeric(true);
  // Each choice is the caption and the stored number, divided by a semicolon. The number 2 is the
  // one that shows the vehicle page, here and in ApplyModeToControls.
  EOftype->SetChoiceList({QStringLiteral("Прочие;1"), QStringLiteral("Автотранспорт;2")});
  EOftype->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EOftypeUpdateRecord(); };
  auto* lossEndLabel = new QLabel(QStringLiteral("До полного износа"), top);
  auto* lossEndBox = new QWidget(top);
  auto* lossEndRow = new QHBoxLayout(lossEndBox);
  lossEndRow->setContentsMargins(0, 0, 0, 0);
  // A plain label, not bound to a field: UpdateLossEnd computes its text.
  LossEnd = new QLabel(lossEndBox);
  LossEnd->setObjectName(QStringLiteral("LossEnd"));
  lossEndRow->addWidget(LossEnd);
  lossEndRow->addWidget(new QLabel(QStringLiteral("мес."), lossEndBox));
  lossEndRow->addStretch(1);
  grid->addWidget(lossEndLabel, row, 0);
  grid->addWidget(lossEndBox, row, 1, 1, 2);
  ++row;
  row = 0;
  ESbdCode = add(top, grid, row, 1, new TAmbFldRefLookup(top), QStringLiteral("Подразделение"), "ESbdCode", "SbdCode");
  EEmpCode = add(top, grid, row, 1, new TAmbFldRefLookup(top), QStringLiteral("МОЛ"), "EEmpCode", "EmpCode");
  EEmpCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    if (FieldChanged("EmpCode")) EEmpCodeUpdateRecord();
  };
  ELosCode = add(top, grid, row, 1, new TAmbFldRefLookup(top), QStringLiteral("Шифр затрат"), "ELosCode", "LosCode");
  EPlace = add(top, grid, row, 1, new TAmbFldRefLookup(top), QStringLiteral("Рабочее место"), "EPlace", "Place");
  EAnlCode = add(top, grid, row, 1, new TAmbFldRefLookup(top), QStringLiteral("Шифр аналит.учета"), "EAnlCode", "AnlCode");
  EEqpCode = add(top, grid, row, 1, new TAmbFldRefLookup(top), QStringLiteral("Шифр оборудования"), "EEqpCode", "EqpCode");
  eAmrMonth = add(top, grid, row, 1, new TFldEdit(top), QStringLiteral("Срок амортизации (мес.)"), "eAmrMonth", "AmrMonth");
  eAmrMonth->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    if (FieldChanged("AmrMonth")) eAmrMonthUpdateRecord();
  };
  EAmrCode = add(top, grid, row, 1, new TAmbFldRefLookup(top), QStringLiteral("Шифр норм амор."), "EAmrCode", "AmrCode");
  EAmrCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    if (FieldChanged("AmrCode")) EAmrCodeUpdateRecord();
  };
  EBudCode = add(top, grid, row, 1, new TAmbFldRefLookup(top), QStringLiteral("Бюджет"), "EBudCode", "BudCode");
  EAccount = add(top, grid, row, 1, new TAmbFldRefLookup(top), QStringLiteral("Балансовый счет"), "EAccount", "Account");
  eAmrNormCur = add(top, grid, row, 1, new TFldEdit(top), QStringLiteral("Годовая норма"), "eAmrNormCur", "AmrNormCur");
  eAmrGroup = add(top, grid, row, 1, new TAmbFldRefLookup(top), QStringLiteral("Шифр группы амор."), "eAmrGroup", "AmrGroup");
  eAmrGroup->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    if (FieldChanged("AmrGroup")) eAmrGroupUpdateRecord();
  };
  // The group's range of years is loaded again whenever its displayed name is refreshed, so
  // BegYear and EndYear follow the group also when the user has not edited it.
  eAmrGroup->OnUpdateDisplayControl = [this](QObject*) { eAmrGroupUpdateDisplayControl(); };
  ECbc = add(top, grid, row, 1, new TFldEdit(top), QStringLiteral("Код бюдж.класс."), "ECbc", "Cbc");
  ECbc->setFixedWidth(180);
  ECbc->SetButtonEditStyle(AmbBESCustom);
  ECbc->OnButtonClick = [this](QObject*) { SelectCbcForEdit(ECbc, false); };
  // One handler for the fields that enter the months to full wear. It stores nothing and asks
  // nothing, so it needs no FieldChanged filter.
  const auto wear = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { UpdateLossEnd(); };
  for (TFldEdit* e : {eAmrNormCur, eCost, eLoss}) e->OnUpdateRecord = wear;
  v->addWidget(top);

  auto* pages = new TAmbPageControl(PMain);
  // PageIndexOf finds the pages by this name until SetPageControl has run, so the two texts must
  // stay equal.
  pages->setObjectName(QStringLiteral("Page"));
  const auto page = [&](const char* Caption, const char* Name) {
    QWidget* p = pages->AddPage(QString::fromUtf8(Caption), QString::fromLatin1(Name));
    return p;
  };
  pgMain = page("Доп. характеристики", "pgMain");
  auto* mg = new QGridLayout(pgMain);
  mg->setColumnStretch(2, 1);
  mg->setColumnStretch(5, 1);
  int mrow = 0;
  EMaker = add(pgMain, mg, mrow, 0, new TFldEdit(pgMain), QStringLiteral("Изготовитель"), "EMaker", "Maker");
  EModel = add(pgMain, mg, mrow, 0, new TFldEdit(pgMain), QStringLiteral("Модель"), "EModel", "Model");
  EPassport = add(pgMain, mg, mrow, 0, new TFldEdit(pgMain), QStringLiteral("Паспорт"), "EPassport", "Passport");
  ESerNum = add(pgMain, mg, mrow, 0, new TFldEdit(pgMain), QStringLiteral("Серийный №"), "ESerNum", "SerNum");
  ESrc = add(pgMain, mg, mrow, 0, new TFldEdit(pgMain), QStringLiteral("Источник"), "ESrc", "Src");
  EComm = add(pgMain, mg, mrow, 0, new TFldEdit(pgMain), QStringLiteral("Комментарий"), "EComm", "Comm");
  for (TFldEdit* e : {EMaker, EModel, EPassport, ESerNum, ESrc, EComm}) e->setFixedWidth(240);
  int mrow2 = 0;
  auto* act = new QLabel(QStringLiteral("Акт о вводе в эксплуатацию:"), pgMain);
  // The heading takes a row of the right column pair without an editor, so it advances the counter
  // itself.
  mg->addWidget(act, mrow2++, 3, 1, 3);
  EActNum = add(pgMain, mg, mrow2, 1, new TFldEdit(pgMain), QStringLiteral("№"), "EActNum", "ActNum");
  EActMY = monthYear(pgMain, mg, mrow2, 1, QStringLiteral("Период"), "EActMY", "ActMY");
  EMnfDate = add(pgMain, mg, mrow2, 1, new TDateEdit(pgMain), QStringLiteral("Дата выпуска"), "EMnfDate", "MnfDate");
  EExitMY = monthYear(pgMain, mg, mrow2, 1, QStringLiteral("Месяц и год вывода"), "EExitMY", "ExitMY");
  ELocation = add(pgMain, mg, mrow2, 1, new TFldEdit(pgMain), QStringLiteral("Местонахождение объекта"), "ELocation", "Location");
  ELocation->setFixedWidth(200);
  ECodeNom = add(pgMain, mg, mrow2, 1, new TAmbFldRefLookup(pgMain), QStringLiteral("Номенклатура"), "ECodeNom", "CodeNom");
  // The row below the longer column takes the spare height, which keeps the editors together at
  // the top.
  mg->setRowStretch(std::max(mrow, mrow2), 1);

  PgChr = page("Краткая индивидуальная характеристика объекта", "PgChr");

  pgAmort = page("Амортизация", "pgAmort");
  auto* ag = new QGridLayout(pgAmort);
  ag->setColumnStretch(5, 1);
  int arow = 0;
  EAmrMY = monthYear(pgAmort, ag, arow, 0, QStringLiteral("Начало амортизации"), "EAmrMY", "AmrMY");
  EFlgNoCalc = add(pgAmort, ag, arow, 0, new TFldComboBox(pgAmort), QStringLiteral("Начислять"), "EFlgNoCalc", "FlgNoCalc");
  EFlgNoCalc->SetIsNumeric(true);
  EFlgNoCalc->SetChoiceList({QStringLiteral("Да;0"), QStringLiteral("Нет;1")});
  EFlgNoCalc->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EOftypeUpdateRecord(); };
  EAccLoss = add(pgAmort, ag, arow, 0, new TAmbFldRefLookup(pgAmort), QStringLiteral("Балансовый счет износа"), "EAccLoss", "AccLoss");
  auto* last = new QGroupBox(QStringLiteral(" Последнее начисление "), pgAmort);
  auto* lg = new QGridLayout(last);
  int lrow = 0;
  ELastSum = add(last, lg, lrow, 0, new TFldEdit(last), QStringLiteral("Сумма"), "ELastSum", "LastSum");
  ELastMon = add(last, lg, lrow, 0, new TFldEdit(last), QStringLiteral("Число месяцев"), "ELastMon", "LastMon");
  ELastMY = monthYear(last, lg, lrow, 0, QStringLiteral("Последняя амортизация"), "ELastMY", "LastMY");
  ELastNorm = add(last, lg, lrow, 0, new TFldEdit(last), QStringLiteral("Годовая норма"), "ELastNorm", "LastNorm");
  auto* corr = new QGroupBox(QStringLiteral(" Поправочная норма "), pgAmort);
  auto* cg = new QGridLayout(corr);
  int crow = 0;
  eAmrNorm = add(corr, cg, crow, 0, new TFldEdit(corr), QStringLiteral("Ставка (%)"), "eAmrNorm", "AmrNorm");
  eAmrNorm->OnUpdateRecord = wear;
  EFlgNorm = check(corr, cg, crow, 0, QStringLiteral("Учитывать"), "EFlgNorm", "FlgNorm");
  // Unlike the edits, the tick is followed after the update, since LossEndMonths reads the state
  // of the box itself and not the record.
  EFlgNorm->OnAfterUpdateRecord = wear;
  ag->addWidget(last, arow, 0, 1, 3);
  ag->addWidget(corr, arow, 3, 1, 3);
  ag->setRowStretch(arow + 1, 1);

  pgAvto = page("Автотранспорт", "pgAvto");
  auto* vg = new QGridLayout(pgAvto);
  vg->setColumnStretch(5, 1);
  int vrow = 0;
  ERace = add(pgAvto, vg, vrow, 0, new TFldEdit(pgAvto), QStringLiteral("Полный пробег на момент начисления"), "ERace", "Race");
  ERaceMY = add(pgAvto, vg, vrow, 0, new TFldEdit(pgAvto), QStringLiteral("Пробег за последний расчетный период"), "ERaceMY", "RaceMY");
  EFlgRace = check(pgAvto, vg, vrow, 0, QStringLiteral("Учитывать пробег"), "EFlgRace", "FlgRace");
  ETpSer = add(pgAvto, vg, vrow, 0, new TFldEdit(pgAvto), QStringLiteral("Серия тех.паспорта"), "ETpSer", "TpSer");
  ETPNum = add(pgAvto, vg, vrow, 0, new TFldEdit(pgAvto), QStringLiteral("№ тех.паспорта"), "ETPNum", "TPNum");
  EGosNum = add(pgAvto, vg, vrow, 0, new TFldEdit(pgAvto), QStringLiteral("Гос.номер"), "EGosNum", "GosNum");
  int vrow2 = 0;
  EAvType = add(pgAvto, vg, vrow2, 1, new TAmbFldRefLookup(pgAvto), QStringLiteral("Марка(автомобиля)"), "EAvType", "AvType");
  EAvGrp = add(pgAvto, vg, vrow2, 1, new TAmbFldRefLookup(pgAvto), QStringLiteral("Экспл. группа"), "EAvGrp", "AvGrp");
  EMoveCnt = add(pgAvto, vg, vrow2, 1, new TFldEdit(pgAvto), QStringLiteral("Пробег от последнего капремонта"), "EMoveCnt", "MoveCnt");
  EMvDate = add(pgAvto, vg, vrow2, 1, new TDateEdit(pgAvto), QStringLiteral("Дата капремонта"), "EMvDate", "MvDate");
  ESpDate = add(pgAvto, vg, vrow2, 1, new TDateEdit(pgAvto), QStringLiteral("Дата спидометра"), "ESpDate", "SpDate");
  ESpdCnt = add(pgAvto, vg, vrow2, 1, new TFldEdit(pgAvto), QStringLiteral("Показания спидометра"), "ESpdCnt", "SpdCnt");
  vg->setRowStretch(std::max(vrow, vrow2), 1);

  pgMove = page("Движение", "pgMove");
  pgLoss = page("Начисленная амортизация", "pgLoss");
  pgSTOR = page("Материалы", "pgSTOR");
  pgFix = page("Фиксированные значения", "pgFix");
  pgDragMet = page("Драг.металлы", "pgDragMet");
  // Needs the pages to be findable by name, as the page control is handed to the base class only
  // below.
  pages->setTabVisible(PageIndexOf(pgFix), false);
  pages->setCurrentIndex(0);
  v->addWidget(pages, 1);
  AddControl(PMain, 1);
  // Comes after the pages are built; code that tests PageControl for null relies on it being unset
  // until then.
  SetPageControl(pages);
  resize(940, 600);
}

TFormCard::~TFormCard() {
  // The editors are bound to the list's record, which outlives the window's base class.
  delete PMain;
  // PageIndexOf tests this pointer before it searches, so it must not keep the deleted widget's
  // address.
  PMain = nullptr;
}

int TFormCard::PageIndexOf(const QWidget* Page) const {
  // Looks through the base class's page control first and falls back to the child named "Page",
  // which covers calls made while the window is still being built. The answer is -1 when the page
  // is in neither.
  for (int i = 0; PageControl && i < PageControl->count(); ++i)
    if (PageControl->widget(i) == Page) return i;
  auto* pages = PMain ? PMain->findChild<TAmbPageControl*>(QStringLiteral("Page")) : nullptr;
  for (int i = 0; pages && i < pages->count(); ++i)
    if (pages->widget(i) == Page) return i;
  return -1;
}

// No record, no such field and NULL all give 0. Callers use this as a default, so where 0 and NULL
// must differ, as with the term in ApplyGroupTerm, the field has to be asked directly.
int TFormCard::IntField(const char* Name) const {
  const TFldsRec* rec = Record;
  const TFldRec* f = rec ? rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

// Tells whether the field differs from the value last seen, and remembers the present one. Asking
// therefore changes state: a second call with the same value answers false. A name not seen before
// counts as changed, and NULL is remembered as an empty text.
bool TFormCard::FieldChanged(const char* Name) {
  const TFldRec* f = Record ? Record->FindField(QLatin1String(Name)) : nullptr;
  const QString value = f && !f->IsNull() ? f->GetAsString() : QString();
  const QString key = QLatin1String(Name);
  if (FHandled.contains(key) && FHandled.value(key) == value) return false;
  FHandled.insert(key, value);
  return true;
}

// Takes the present values as already handled. A field whose handler tests FieldChanged has to be
// in this list, or its first event would count as a change although the user changed nothing.
void TFormCard::RememberFields() {
  FHandled.clear();
  for (const char* name : {"AmrMonth", "AmrCode", "AmrGroup", "InvNum", "EmpCode", "BegLoss"}) FieldChanged(name);
}

void TFormCard::SetRecord(TFldsRec* Rec) {
  // The inventory number as it was, for the change log of the save.
  const TFldRec* inv = Rec ? Rec->FindField(QStringLiteral("InvNum")) : nullptr;
  // Read before the base class takes the record over. UpdateRecord compares with it to decide
  // whether the lines and the log must follow.
  FOldInvNum = inv ? inv->GetAsString() : QString();
  TChildFormAvto::SetRecord(Rec);
}

void TFormCard::RecordChanged() {
  TChildFormAvto::RecordChanged();
  // The lookups are set up once, on the first record, and the flag is raised before the loop so
  // that a repeated call does not enter it again.
  if (FRefsBound) return;
  FRefsBound = true;
  // Pairs each lookup with the number of its reference. A lookup missing here would keep its field
  // binding but have no reference to choose from.
  const std::pair<TAmbFldRefLookup*, int> refs[] = {
      {EReg, kCouRefNo},         {ESbdCode, kSbdRefNo},       {EEmpCode, kMolRefNo},      {ELosCode, kShpzRef},
      {EPlace, kPlaceRefNo},     {EAnlCode, kAnlRefNo},       {EEqpCode, kEqpRefNo},      {EAmrCode, kAmrShifrRefNo},
      {EBudCode, kBudgetRefNo},  {EAccount, kChartRefNo},     {eAmrGroup, kAmrGroupRefNo}, {ECodeNom, kNomRefNo},
      {EAccLoss, kChartRefNo},   {EAvType, kAvTypeRefNo},     {EAvGrp, kAvGroupRefNo}};
  for (const auto& [lookup, number] : refs) SetupAssetLookup(lookup, number, FLabels.value(lookup), 110);
}

void TFormCard::BindControls() {
  TChildFormAvto::BindControls();
  // The values just bound become the starting point, so that showing a card raises no question
  // about its term and no warning about its number.
  RememberFields();
  UpdateLossEnd();
}

void TFormCard::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  // The centre is the card's own; a card moves to another only by a movement document.
  SetControlEnabled(EReg, false);
  if (!PageControl) return;
  // A card being added or copied has no lines, charges or materials of its own yet, so those pages
  // are hidden until it is stored.
  const bool adding = ModeIn(Mode, {actAdd, actCopy});
  PageControl->setTabVisible(PageIndexOf(pgAvto), IntField("Oftype") == 2);
  PageControl->setTabVisible(PageIndexOf(pgMove), !adding && bool(AssetsCardHooks::MovePageClass));
  PageControl->setTabVisible(PageIndexOf(pgLoss), !adding);
  PageControl->setTabVisible(PageIndexOf(pgSTOR), !adding);
  PageControl->setTabVisible(PageIndexOf(pgFix), false);
  // Runs after the base class has applied the mode. The pages with lists are kept enabled in every
  // mode, so they can be read in a view too; what may be done in them is decided by
  // GetPageActions.
  for (QWidget* p : {PgChr, pgMove, pgLoss, pgSTOR, pgDragMet}) p->setEnabled(true);
}

// Gives the list form that fills a page. The empty class at the end is for pages whose editors
// stand directly on them, built by the constructor.
TFormClass TFormCard::GetPageFormClass(int Index) {
  const QWidget* p = GetPage(Index);
  if (p == PgChr) return TFormClass::Of<TGridMFCardLst>();
  if (p == pgLoss) return TFormClass::Of<TGridLossByCard>();
  if (p == pgSTOR) return TFormClass::Of<TGridStorAp>();
  if (p == pgDragMet) return TFormClass::Of<TGridDragMet>();
  if (p == pgMove && AssetsCardHooks::MovePageClass) return AssetsCardHooks::MovePageClass();
  return {};
}

void TFormCard::InitPageForm(TAmbForm* Form, int Index) {
  TChildFormAvto::InitPageForm(Form, Index);
  // Applies to every data list opened on a page, so that each runs under the subtype of the card
  // window.
  if (auto* list = qobject_cast<TFormDataSet*>(Form)) list->SetSubType(kFCards);
  if (auto* charges = qobject_cast<TGridLossByCard*>(Form)) {
    // The charges open without their zero rows. The tick box and the filter behind it are both
    // set, so that what the user sees and what the list shows agree from the start.
    charges->CBNoZero->setVisible(true);
    charges->CBNoZero->setChecked(true);
    if (auto* noZero = qobject_cast<TFltBoolean*>(charges->FltNoZero)) {
      noZero->Value = true;
      noZero->SetIsOn(true);
    }
  }
}

bool TFormCard::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  const QWidget* p = GetPage(Index);
  if (p == pgMove || p == pgLoss) {
    // Lines and charges are for viewing only in this window, and the false answer goes with that;
    // the base class is not asked. The materials page below gets no action at all.
    Result = MakeActionSet({actView});
    return false;
  }
  if (p == pgSTOR) {
    Result = TActionSet();
    return false;
  }
  const bool editing = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  // The rights to the description lines are added to what the base class allows, and only on this
  // page. Without a rights object the base set stands.
  if (p == PgChr && AssetsRights) Result |= AssetsRights->CardDescActions;
  return editing;
}

void TFormCard::PageDataChanged(QObject* Form) {
  TChildFormAvto::PageDataChanged(Form);
  // Only the charges list can change the wear, so changes on other pages leave the editor and the
  // months alone.
  if (qobject_cast<TGridLossByCard*>(Form)) {
    // The recalculated wear stands in the record: the editors show it.
    eLoss->ShowFieldValue();
    UpdateLossEnd();
  }
}

void TFormCard::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  // The start and the term of depreciation are demanded only during a check and only for a card
  // that is charged. A NULL FlgNoCalc reads as 0 and so counts as charged. Leaving the check
  // clears both demands.
  const bool charged = Active && IntField("FlgNoCalc") == 0;
  EAmrMY->Required = charged;
  eAmrMonth->Required = charged;
}

int TFormCard::LossEndMonths() const {
  const TFldsRec* rec = Record;
  if (!rec) return 0;
  // NULL or missing amounts count as zero, so a half-filled new card can be computed as well.
  const auto money = [rec](const char* Name) {
    const TFldRec* f = rec->FindField(QLatin1String(Name));
    return f && !f->IsNull() ? f->GetAsCurrency() : Currency();
  };
  const auto number = [rec](const char* Name) {
    const TFldRec* f = rec->FindField(QLatin1String(Name));
    return f && !f->IsNull() ? f->GetAsFloat() : 0.0;
  };
  // The flag is taken from the box and the amounts from the record; both norms are passed and the
  // flag tells which applies.
  return MonthsToFullWear(EFlgNorm->isChecked(), number("AmrNormCur"), number("AmrNorm"), money("Loss"), money("Cost"));
}

void TFormCard::UpdateLossEnd() { LossEnd->setText(QString::number(LossEndMonths())); }

void TFormCard::eBegLossExit() {
  TFldsRec* rec = Record;
  if (!rec) return;
  TFldRec* loss = rec->FieldByName(QStringLiteral("Loss"));
  const TFldRec* begLoss = rec->FieldByName(QStringLiteral("BegLoss"));
  // The wear may not be below the initial wear, so it is raised to it and never lowered. Example:
  // Loss 100 with BegLoss 150 becomes 150, while Loss 400 stays.
  if (loss->GetAsCurrency() < begLoss->GetAsCurrency()) {
    loss->SetAsCurrency(begLoss->GetAsCurrency());
    eLoss->ShowFieldValue();
  }
  UpdateLossEnd();
}

void TFormCard::EOftypeUpdateRecord() {
  if (!PageControl) return;
  const int avto = PageIndexOf(pgAvto);
  // Asked before the tab is hidden, because hiding the current tab makes the control move to
  // another one by itself, and the answer would then be lost.
  const bool wasActive = PageControl->currentIndex() == avto;
  const bool shown = IntField("Oftype") == 2;
  PageControl->setTabVisible(avto, shown);
  if (wasActive && !shown) PageControl->setCurrentIndex(PageIndexOf(pgMain));
}

void TFormCard::EEmpCodeUpdateRecord() {
  // The chosen person's subdivision replaces the one on the card. An answer of 0 means there is
  // none to take over, and the present one is kept.
  const int sbd = EmpSubdivision();
  if (sbd == 0 || !Record) return;
  Record->FieldByName(QStringLiteral("SbdCode"))->SetAsInteger(sbd);
  ESbdCode->ShowFieldValue();
}

// Refreshes BegYear and EndYear from the record's group. TermAccepted and ApplyGroupTerm call it
// first, so that they never work with the years of a group chosen earlier.
void TFormCard::eAmrGroupUpdateDisplayControl() { AmrGroupYears(IntField("AmrGroup"), BegYear, EndYear); }

// Sets the term to the upper end of the group's range: a group of up to 7 years gives 84 months.
// Cards without an acquisition date or acquired before 1 January 2007 keep their own term.
void TFormCard::ApplyGroupTerm() {
  TFldsRec* rec = Record;
  if (!rec) return;
  eAmrGroupUpdateDisplayControl();
  const TFldRec* begDate = rec->FieldByName(QStringLiteral("BegDate"));
  if (begDate->IsNull() || begDate->GetAsDateTime().Value() < kGroupTermFrom.Value()) return;
  TFldRec* term = rec->FieldByName(QStringLiteral("AmrMonth"));
  // An equal term ends here, which also spares the user the question about the norm. NULL is
  // tested apart, since it is not the same as a term of 0.
  if (!term->IsNull() && term->GetAsInteger() == EndYear * 12) return;
  term->SetAsInteger(EndYear * 12);
  eAmrMonth->ShowFieldValue();
  // Marks the new term as handled, then calls the handler directly. Without the mark, a later
  // event of the editor would count as a change and ask the question again.
  FieldChanged("AmrMonth");
  eAmrMonthUpdateRecord();
}

void TFormCard::eAmrGroupUpdateRecord() { ApplyGroupTerm(); }

void TFormCard::EAmrCodeUpdateRecord() {
  TFldsRec* rec = Record;
  if (!rec) return;
  const int code = IntField("AmrCode");
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT AmrGroup FROM MfAmrShifr WHERE Id=") + SqlIntLiteral(code)});
  // A failed query leaves group and term as they were. A code that is not found, or one without a
  // group, clears the group instead.
  if (!TryRunQuery(&q, true)) return;
  TFldRec* group = rec->FieldByName(QStringLiteral("AmrGroup"));
  if (q.IsEmpty() || q.Fields(0)->IsNull())
    group->Clear();
  else
    group->SetAsInteger(q.Fields(0)->AsInteger());
  q.Close();
  eAmrGroup->ShowFieldValue();
  // The group was set by code, so its value is marked as handled and the term is applied directly,
  // once. This is the chain from the code to the group, from there to the term and on to the norm.
  FieldChanged("AmrGroup");
  ApplyGroupTerm();
}

void TFormCard::eAmrMonthUpdateRecord() {
  TFldsRec* rec = Record;
  if (!rec) return;
  // The annual norm changes only with the user's consent, since it may have been entered by hand.
  // The months to full wear are refreshed in either case.
  if (AskYesNo(QStringLiteral("Пересчитать годовую норму?"), QStringLiteral("Изменился срок амортизации"), true)) {
    const int months = IntField("AmrMonth");
    // The norm is a percentage per year, 1200 divided by the months: a term of 60 gives 20. A term
    // of 0 gives the norm 0 instead of a division by zero.
    rec->FieldByName(QStringLiteral("AmrNormCur"))->SetAsFloat(months == 0 ? 0.0 : RoundToDecimals(2, false, 1200.0 / months));
    eAmrNormCur->ShowFieldValue();
  }
  UpdateLossEnd();
}

void TFormCard::eOfcNumButtonClick() {
  TFldsRec* rec = Record;
  // The typed number has to reach the record first, as the search starts from the record's value.
  // Text that cannot be posted stops the button here.
  if (!rec || !eOfcNum->PostToField()) return;
  TMfSection* section = SectionAssets();
  const int numGen = section ? section->BillDefaultInt(QStringLiteral("OfcNumGen")) : 0;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  int number = IntField("OfcNum");
  // The numbering scheme of the section may depend on account, person, centre, budget or place, so
  // all of them are passed along with the card's own key. On false the record keeps its number.
  if (!NextCardNumber(&q, number, IntField("OfcKey"), true, rec->FieldByName(QStringLiteral("Account"))->GetAsString(),
                      IntField("EmpCode"), IntField("Reg"), IntField("BudCode"), rec->FieldByName(QStringLiteral("Place"))->GetAsString(),
                      numGen))
    return;
  rec->FieldByName(QStringLiteral("OfcNum"))->SetAsInteger(number);
  eOfcNum->ShowFieldValue();
}

bool TFormCard::InvNumAccepted() {
  // Tests the text in the editor, not the record, so the answer fits what the user sees. The
  // card's own key is passed along with its centre.
  if (InvNumIsUnique(eInvNum->text().trimmed(), IntField("OfcKey"), IntField("Reg"))) return true;
  ShowMessage(QStringLiteral("Дублирование поля 'Инвентарный №'"));
  eInvNum->setFocus();
  return false;
}

// While editing this only warns: the result is dropped and the number stays as typed. The save
// asks again through CheckBeforeSave and then refuses.
void TFormCard::eInvNumExit() { InvNumAccepted(); }

bool TFormCard::CardNumberAccepted() {
  const int number = IntField("OfcNum");
  // A card without a number is accepted, so several cards may have none.
  if (number == 0) return true;
  TMfSection* section = SectionAssets();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const int taken = CardNumberTaken(&q, number, IntField("OfcKey"), Record->FieldByName(QStringLiteral("Account"))->GetAsString(),
                                    IntField("EmpCode"), IntField("Reg"), IntField("BudCode"),
                                    Record->FieldByName(QStringLiteral("Place"))->GetAsString(),
                                    section ? section->BillDefaultInt(QStringLiteral("OfcNumGen")) : 0);
  if (taken == 0) return true;
  // A positive answer is a duplicate and is reported. A negative one refuses the save as well, but
  // without this message, because it does not say that the number is taken.
  if (taken > 0) ShowMessage(QStringLiteral("Дублирование поля 'Номер карточки'"));
  eOfcNum->setFocus();
  return false;
}

bool TFormCard::TermAccepted() {
  eAmrGroupUpdateDisplayControl();
  // If either end of the range is missing there is nothing to compare with, and any term passes.
  if (BegYear == 0 || EndYear == 0) return true;
  const int months = IntField("AmrMonth");
  // Both ends belong to the range. With 5 and 7 years, 60 and 84 months pass while 59 and 85 are
  // refused.
  if (months >= BegYear * 12 && months <= EndYear * 12) return true;
  ShowMessage(QStringLiteral("Количество месяцев выходит за диапазон (с ") + QString::number(BegYear * 12) + QStringLiteral(" по ") +
              QString::number(EndYear * 12) + QLatin1Char(')'));
  eAmrMonth->setFocus();
  return false;
}

bool TFormCard::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  if (!ModeIn(Mode, {actAdd, actCopy, actChange})) return true;
  // Stops at the first refusal, so the user gets one message and the focus stays on the field it
  // is about.
  return CardNumberAccepted() && InvNumAccepted() && TermAccepted();
}

bool TFormCard::CardIsUnused() {
  const QString key = SqlIntLiteral(IntField("OfcKey"));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  for (const char* table : {"MFMove", "MFLoss"}) {
    q.Close();
    q.SQL().Assign({QStringLiteral("SELECT CASE WHEN EXISTS (SELECT * FROM ") + QLatin1String(table) + QStringLiteral(" WHERE OfcCode=") +
                    key + QStringLiteral(") THEN 1 ELSE 0 END")});
    // A failed query counts as use, so a card is never taken for unused because the question could
    // not be answered.
    if (!TryRunQuery(&q, true) || q.IsEmpty() || q.Fields(0)->AsInteger() != 0) return false;
  }
  return true;
}

bool TFormCard::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  // Only a deletion is checked here. It gives an early answer without a lock; DeleteRecord asks
  // again before it deletes.
  if (!ModeIn(Mode, {actDelete}) || CardIsUnused()) return true;
  ShowMessage(QStringLiteral("У карточки есть документы движения или начислена амортизация!") + QStringLiteral("\r\n") +
              QStringLiteral("Удаление невозможно"));
  return false;
}

bool TFormCard::UpdateRecord(TFldsRec* Rec) {
  auto* rec = dynamic_cast<TTableRec*>(Rec);
  const TFldRec* inv = Rec ? Rec->FindField(QStringLiteral("InvNum")) : nullptr;
  // The longer path is needed only when an existing card gets a different inventory number. All
  // other saves, and records that are not table records, go the ordinary way.
  if (!rec || !inv || !ModeIn(Mode, {actChange}) || inv->GetAsString() == FOldInvNum) return TChildFormAvto::UpdateRecord(Rec);
  const QString newInv = inv->GetAsString();
  TAmbQuery q;
  q.SetDatabaseName(rec->DatabaseName().isEmpty() ? CurrentDatabaseName() : rec->DatabaseName());
  // The card, its lines and charges and the log row are written together: a refused save leaves
  // no trace of a change, and the lines never keep the old number.
  try {
    RunInTransaction(&q, [&] {
      // A refused update becomes EAbort so that the transaction is rolled back; it is caught below
      // and turned into false. Other exceptions pass on to the caller.
      if (!rec->UpdateRaising()) throw EAbort();
      q.Close();
      RunQueryLines(&q, false, InventoryNumberFollowSql(IntField("OfcKey"), Rec->FieldByName(QStringLiteral("OfcNum"))->GetAsInteger(),
                                                        FOldInvNum, newInv));
    });
  } catch (const EAbort&) {
    return false;
  }
  // Moved on only after the transaction has succeeded. After a failed save the old number is still
  // known, and after a good one a second save does not log the same change again.
  FOldInvNum = newInv;
  return true;
}

bool TFormCard::InsertRecord(TFldsRec* Rec) {
  auto* rec = dynamic_cast<TTableRec*>(Rec);
  // Only a copy with a known source card needs the joint transaction; a new card has nothing to
  // bring along.
  if (!rec || !ModeIn(Mode, {actCopy}) || CopyOf == 0) return TChildFormAvto::InsertRecord(Rec);
  // This path does not go through the base class's InsertRecord, so the step before the insert is
  // called here. It runs outside the transaction, and a refusal ends the save before anything is
  // written.
  if (!RunBeforeInsert(Rec)) return false;
  TAmbQuery q;
  q.SetDatabaseName(rec->DatabaseName().isEmpty() ? CurrentDatabaseName() : rec->DatabaseName());
  // A copy is the same kind of object: its description lines and precious metals are stored with
  // it, or nothing is.
  try {
    RunInTransaction(&q, [&] {
      if (!rec->InsertRaising()) throw EAbort();
      // Must follow the insert: the rows copied from CopyOf are attached to the new card's key,
      // and the card they belong to has to be stored first.
      CopyCardLst(CopyOf, IntField("OfcKey"));
      CopyCardDragMet(CopyOf, IntField("OfcKey"));
    });
  } catch (const EAbort&) {
    return false;
  }
  return true;
}

bool TFormCard::DeleteRecord(TFldsRec* Rec) {
  auto* rec = dynamic_cast<TTableRec*>(Rec);
  const TFldRec* key = Rec ? Rec->FindField(QStringLiteral("OfcKey")) : nullptr;
  // Without a table record and a key there is no row to lock, so the base class handles the
  // deletion.
  if (!rec || !key || key->IsNull()) return TChildFormAvto::DeleteRecord(Rec);
  // Asked again under the card's row lock: a line or charge written since the check keeps its card.
  const QString card = SqlIntLiteral(key->GetAsInteger());
  TAmbQuery q;
  q.SetDatabaseName(rec->DatabaseName().isEmpty() ? CurrentDatabaseName() : rec->DatabaseName());
  bool used = false;
  RunInTransaction(&q, [&] {
    q.Close();
    // The row lock has to come before the question about lines and charges. The other way round,
    // the answer could be out of date by the time the card is deleted.
    RunQueryLines(&q, true, {QStringLiteral("SELECT OfcKey FROM MFCard WHERE OfcKey=") + card + QStringLiteral(" FOR UPDATE")});
    q.Close();
    RunQueryLines(&q, true,
                  {QStringLiteral("SELECT CASE WHEN EXISTS (SELECT * FROM MFMove WHERE OfcCode=") + card +
                   QStringLiteral(") OR EXISTS (SELECT * FROM MFLoss WHERE OfcCode=") + card + QStringLiteral(") THEN 1 ELSE 0 END")});
    used = q.Fields(0)->AsInteger() != 0;
    q.Close();
    // Ends the body without an error; the transaction closes with nothing deleted, and the message
    // waits until the lock is gone, so that no one is held up by an open dialog.
    if (used) return;
    const bool raising = RaiseRecordErrors;
    // Makes a failing delete raise, so that the error reaches the transaction. The switch is
    // shared with other code, so its former value is put back on success and on failure alike.
    RaiseRecordErrors = true;
    try {
      const bool deleted = rec->Delete();
      RaiseRecordErrors = raising;
      if (!deleted) throw EAbort();
    } catch (...) {
      RaiseRecordErrors = raising;
      throw;
    }
  });
  if (used)
    ShowMessage(QStringLiteral("У карточки есть документы движения или начислена амортизация!") + QStringLiteral("\r\n") +
                QStringLiteral("Удаление невозможно"));
  // False only for a card found in use; a failed deletion leaves as an exception.
  return !used;
}
