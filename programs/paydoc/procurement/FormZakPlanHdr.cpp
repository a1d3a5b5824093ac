/*
 * Builds the edit window of one planned procurement and ties its editors to record fields by name.
 * The constructor creates three pages and fills their grids, mostly through TPlacer and local
 * lambdas that name, bind and place each editor. The record then passes through the overrides:
 * SetRecord prepares the centre list and hands the record to the base window, AfterRecordShown and
 * FormShow bring the first page forward, and ValidateRecord refuses a record without a supplier
 * selection method. The handlers at the end are reached through callbacks set in the constructor.
 */
#include "FormZakPlanHdr.h"

#include "AmbApplication.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbPageControl.h"
#include "Budget.h"
#include "BuhCombos.h"
#include "CouSection.h"
#include "DateEdit.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "MonthYearEdit.h"
#include "OkdpRef.h"
#include "Prompter.h"
#include "TableRec.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>

namespace {

// Places editors as caption and editor pairs, row by row, in one grid of a page.
class TPlacer {
public:
  TPlacer(QWidget* Owner, QGridLayout* Grid) : FOwner(Owner), FGrid(Grid) {}
  // Col picks one of two independent halves of the grid, each three columns wide: 0 uses grid
  // columns 0 to 2, 1 uses columns 3 to 5. Another value would index past FRow. The editor comes
  // back with its own type, so the caller can store it directly in the matching member.
  template <class E>
  E* Add(E* Editor, const QString& Caption, const char* Name, const char* Field, int Col = 0) {
    Editor->setObjectName(QString::fromLatin1(Name));
    Editor->SetFieldName(QString::fromLatin1(Field));
    Editor->setMinimumWidth(110);
    auto* label = new QLabel(Caption, FOwner);
    label->setWordWrap(true);
    FGrid->addWidget(label, FRow[Col], Col * 3);
    FGrid->addWidget(Editor, FRow[Col], Col * 3 + 1);
    // A reference lookup gets a third cell that shows the name belonging to its code. The label's
    // object name derives from the editor's: ETypeCode gives ETypeCodeName.
    if constexpr (std::is_same_v<E, TAmbFldRefLookup>) {
      auto* name = new TAmbLabel(FOwner);
      name->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Name"));
      name->SetBevelInner(bvLowered);
      name->setMinimumWidth(140);
      Editor->SetDisplayControl(name);
      FGrid->addWidget(name, FRow[Col], Col * 3 + 2);
    }
    ++FRow[Col];
    return Editor;
  }
  // A check box carries its own caption, so it needs no label and spans all three columns of its
  // half.
  TFldCheckBox* Check(const QString& Caption, const char* Name, const char* Field, int Col = 0) {
    auto* e = new TFldCheckBox(FOwner);
    e->setText(Caption);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetFieldName(QString::fromLatin1(Field));
    FGrid->addWidget(e, FRow[Col]++, Col * 3, 1, 3);
    return e;
  }
  // Next free row of a half, for callers that place something by hand. Reading it does not reserve
  // the row, so such a caller has to count on from there itself.
  int Row(int Col) const { return FRow[Col]; }

private:
  QWidget* FOwner;
  QGridLayout* FGrid;
  int FRow[2] = {0, 0};
};

}  // namespace

TFormZakPlanHdr::TFormZakPlanHdr(QWidget* Parent) : TFormZakWindow(Parent, QStringLiteral("План закупки")) {
  FitToButtons = true;
  auto* v = new QVBoxLayout(PMain);
  v->setContentsMargins(6, 6, 6, 6);
  Pages = new TAmbPageControl(PMain);
  Pages->setObjectName(QStringLiteral("Pages"));
  PgMain = Pages->AddPage(QStringLiteral("План-график"), QStringLiteral("PgMain"));
  PgDop = Pages->AddPage(QStringLiteral("Дополнительно"), QStringLiteral("PgDop"));
  PgPlan = Pages->AddPage(QStringLiteral("План"), QStringLiteral("PgPlan"));

  // ---- "План-график" ----
  auto* mg = new QGridLayout(PgMain);
  TPlacer m(PgMain, mg);
  ENumReg = m.Add(new TFldEdit(PgMain), QStringLiteral("Рег.№"), "ENumReg", "NumReg");
  EDateReg = m.Add(new TDateEdit(PgMain), QStringLiteral("Рег.дата"), "EDateReg", "DateReg");
  ECode = m.Add(new TFldEdit(PgMain), QStringLiteral("Идентификационный код закупки"), "ECode", "Code");
  ETypeCode = m.Add(new TAmbFldRefLookup(PgMain), QStringLiteral("Способ определения поставщика"), "ETypeCode", "TypeCode");
  EDateBeg = m.Add(new TDateEdit(PgMain), QStringLiteral("Срок действия с"), "EDateBeg", "DateBeg");
  EDateEnd = m.Add(new TDateEdit(PgMain), QStringLiteral("по"), "EDateEnd", "DateEnd");
  EDateExec = m.Add(new TDateEdit(PgMain), QStringLiteral("Срок исполнения"), "EDateExec", "DateExec");
  EQ = m.Add(new TFldComboBox(PgMain), QStringLiteral("Квартал"), "EQ", "Q");
  ESrcFin = m.Add(new TFldComboBox(PgMain), QStringLiteral("Ист.фин."), "ESrcFin", "SrcFin");
  ECOSGU = m.Add(new TAmbFldRefLookup(PgMain), QStringLiteral("КОСГУ"), "ECOSGU", "COSGU");
  ECbc = m.Add(new TFldEdit(PgMain), QStringLiteral("КБК "), "ECbc", "Cbc");
  EReg = m.Add(new TAmbFldLookup(PgMain), QStringLiteral("ЦОУ"), "EReg", "Reg");
  EComm = m.Add(new TFldEdit(PgMain), QStringLiteral("Наименование предмета контракта"), "EComm", "Comm", 1);
  EMinComm = m.Add(new TFldEdit(PgMain), QStringLiteral("Описание предмета контракта"), "EMinComm", "MinComm", 1);
  EBegCost = m.Add(new TFldEdit(PgMain), QStringLiteral("Начальная (максимальная) цена"), "EBegCost", "BegCost", 1);
  EAvansProc = m.Add(new TFldEdit(PgMain), QStringLiteral("Размер аванса (проценты)"), "EAvansProc", "AvansProc", 1);
  EOKPD = m.Add(new TFldEdit(PgMain), QStringLiteral("ОКПД"), "EOKPD", "OKPD", 1);
  EOKVED = m.Add(new TFldEdit(PgMain), QStringLiteral("ОКВЭД"), "EOKVED", "OKVED", 1);
  EEDIzm = m.Add(new TAmbFldRefLookup(PgMain), QStringLiteral("Ед.изм"), "EEDIzm", "EDIzm", 1);
  // This editor takes its field through SetFldRecName, while TPlacer::Add calls SetFieldName, so
  // it is placed by hand. Day 1 is the default for the part of the date that a month and year
  // entry leaves open.
  EDateRazm = new TMonthYearEdit(PgMain);
  EDateRazm->setObjectName(QStringLiteral("EDateRazm"));
  EDateRazm->SetFldRecName(QStringLiteral("DateRazm"));
  EDateRazm->SetDefaultDay(1);
  // Seven editors have filled rows 0 to 6 of the right half, so this pair goes to row 7. The
  // counter does not move, which is why the check box below is placed at m.Row(1) + 1.
  mg->addWidget(new QLabel(QStringLiteral("Срок размещения заказа"), PgMain), m.Row(1), 3);
  mg->addWidget(EDateRazm, m.Row(1), 4);
  // The group boxes span both halves and start below the longer one. With 12 rows on the left and
  // 7 on the right this gives max(12, 8) = 12, so payments take row 12, quantities row 13, and the
  // stretch lands on row 14.
  int row = std::max(m.Row(0), m.Row(1) + 1);
  EZakl = new TFldCheckBox(PgMain);
  EZakl->setObjectName(QStringLiteral("EZakl"));
  EZakl->setText(QStringLiteral("Заключен"));
  EZakl->SetFieldName(QStringLiteral("Zakl"));
  mg->addWidget(EZakl, m.Row(1) + 1, 3, 1, 3);

  // The planned payments and quantities of the current, first, second and later years.
  auto group = [&](const QString& Caption, const char* const Names[4], const char* const Fields[4], TFldEdit* Out[4]) {
    auto* box = new QGroupBox(Caption, PgMain);
    auto* g = new QGridLayout(box);
    const char* captions[4] = {"на тек.фин.год", "на первый год", "на второй год", "последующие годы"};
    // Names, Fields, Out and captions run in parallel: index 0 is the current year, 3 the later
    // years. Reordering one array alone would bind an editor to the field of another year.
    for (int i = 0; i < 4; ++i) {
      Out[i] = new TFldEdit(box);
      Out[i]->setObjectName(QString::fromLatin1(Names[i]));
      Out[i]->SetFieldName(QString::fromLatin1(Fields[i]));
      g->addWidget(new QLabel(QString::fromUtf8(captions[i]), box), 0, i);
      g->addWidget(Out[i], 1, i);
    }
    return box;
  };
  const char* sumNames[4] = {"EYearSum", "EYear1Sum", "EYear2Sum", "EYear9Sum"};
  const char* sumFields[4] = {"YearSum", "Year1Sum", "Year2Sum", "Year9Sum"};
  const char* qNames[4] = {"EQuantity", "EYear1Quant", "EYear2Quant", "EYear9Quant"};
  const char* qFields[4] = {"Quantity", "Year1Quant", "Year2Quant", "Year9Quant"};
  TFldEdit* sums[4];
  TFldEdit* quants[4];
  mg->addWidget(group(QStringLiteral("Планируемые платежи"), sumNames, sumFields, sums), row++, 0, 1, 6);
  mg->addWidget(group(QStringLiteral("Количество (объем) закупаемых товаров, работ, услуг"), qNames, qFields, quants), row++, 0, 1, 6);
  EYearSum = sums[0], EYear1Sum = sums[1], EYear2Sum = sums[2], EYear9Sum = sums[3];
  EQuantity = quants[0], EYear1Quant = quants[1], EYear2Quant = quants[2], EYear9Quant = quants[3];
  // Spare width goes to columns 2 and 5, where the names of the reference lookups are shown.
  mg->setColumnStretch(2, 1);
  mg->setColumnStretch(5, 1);
  mg->setRowStretch(row, 1);

  // ---- "Дополнительно" ----
  auto* dg = new QGridLayout(PgDop);
  TPlacer d(PgDop, dg);
  EFinComm = d.Add(new TFldEdit(PgDop), QStringLiteral("Условия финансового обеспечения исполнении контракта (включая размер аванса)"),
                   "EFinComm", "FinComm");
  EPerPostav = d.Add(new TFldEdit(PgDop),
                     QStringLiteral("Планируемый срок (периодичность) поставки товаров, выполнения работ, оказания услуг"), "EPerPostav",
                     "PerPostav");
  EClaimSum = d.Add(new TFldEdit(PgDop), QStringLiteral("Размер обеспечения заявки"), "EClaimSum", "ClaimSum");
  EKontrSum = d.Add(new TFldEdit(PgDop), QStringLiteral("исполнения контракта"), "EKontrSum", "KontrSum");
  EIsPlus = d.Check(QStringLiteral("Преимущества, предоставляемые участникам закупки"), "EIsPlus", "IsPlus");
  EPrimNac = d.Add(new TFldEdit(PgDop), QStringLiteral("Применение национального режима при осуществлении закупок"), "EPrimNac", "PrimNac");
  EDopTreb = d.Add(new TFldEdit(PgDop), QStringLiteral("Дополнительные требования к участникам закупки отдельных видов товаров, работ, услуг"),
                   "EDopTreb", "DopTreb");
  ESvedOProv = d.Add(new TFldEdit(PgDop), QStringLiteral("Сведения о проведении обязательного общественного обсуждения закупок"),
                     "ESvedOProv", "SvedOProv");
  EInfoOBank = d.Add(new TFldEdit(PgDop), QStringLiteral("Информация о банковском сопровождении контрактов"), "EInfoOBank", "InfoOBank");
  ENaimUpoln = d.Add(new TFldEdit(PgDop), QStringLiteral("Наименование уполномоченного органа (учреждения)"), "ENaimUpoln", "NaimUpoln");
  ENaimOrg = d.Add(new TFldEdit(PgDop), QStringLiteral("Наименование организатора совместного конкурса или аукциона"), "ENaimOrg", "NaimOrg");
  EDateIzm = d.Add(new TDateEdit(PgDop), QStringLiteral("Дата изменения"), "EDateIzm", "DateIzm");
  EIzmComm = d.Add(new TFldEdit(PgDop), QStringLiteral("Обоснование внесения изменений"), "EIzmComm", "IzmComm");
  EForGuard = d.Check(QStringLiteral("Для обеспечения обороны страны"), "EForGuard", "ForGuard");
  dg->setColumnStretch(1, 1);
  // Row(0) is now the first unused row. Giving it the stretch keeps the fields together at the top
  // instead of spreading them over the page height.
  dg->setRowStretch(d.Row(0), 1);

  // ---- "План" ----
  auto* pg = new QGridLayout(PgPlan);
  TPlacer p(PgPlan, pg);
  ENaimMeropr = p.Add(new TFldEdit(PgPlan), QStringLiteral("Наименование мероприятия государственной (муниципальной) программы"),
                      "ENaimMeropr", "NaimMeropr");
  auto* goal = new QLabel(QStringLiteral("Цель осуществления закупки"), PgPlan);
  goal->setObjectName(QStringLiteral("LGoal"));
  QFont bold = goal->font();
  bold.setBold(true);
  goal->setFont(bold);
  // One Add has been made, so p.Row(0) stays 1: the heading takes row 1, the expected result row
  // 2, and prow goes on from 3.
  pg->addWidget(goal, p.Row(0), 0, 1, 3);
  EOzhRes = new TFldEdit(PgPlan);
  EOzhRes->setObjectName(QStringLiteral("EOzhRes"));
  EOzhRes->SetFieldName(QStringLiteral("OzhRes"));
  pg->addWidget(new QLabel(QStringLiteral("Ожидаемый результат реализации мероприятия"), PgPlan), p.Row(0) + 1, 0);
  pg->addWidget(EOzhRes, p.Row(0) + 1, 1);
  int prow = p.Row(0) + 2;
  // Places a pair at prow and moves prow on through the reference capture. The check box between
  // the calls uses the same counter, so the rows come out as 3, 4, 5 and 6, with 7 left for the
  // stretch.
  auto plain = [&](const QString& Caption, const char* Name, const char* Field) {
    auto* e = new TFldEdit(PgPlan);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetFieldName(QString::fromLatin1(Field));
    auto* l = new QLabel(Caption, PgPlan);
    l->setWordWrap(true);
    pg->addWidget(l, prow, 0);
    pg->addWidget(e, prow++, 1);
    return e;
  };
  EPerZakup = plain(QStringLiteral("Сроки (периодичность) осуществления планируемых закупок"), "EPerZakup", "PerZakup");
  EDopInfo = plain(QStringLiteral("Дополнительная информация (п.7 ч.2 ст.17 Федерального закона о контрактной системе)"), "EDopInfo", "DopInfo");
  EIsObsuzh = new TFldCheckBox(PgPlan);
  EIsObsuzh->setObjectName(QStringLiteral("EIsObsuzh"));
  EIsObsuzh->setText(QStringLiteral("Информация о проведении общественного обсуждения закупки"));
  EIsObsuzh->SetFieldName(QStringLiteral("IsObsuzh"));
  pg->addWidget(EIsObsuzh, prow++, 0, 1, 2);
  EIzvNum = plain(QStringLiteral("Извещение №/Контракт №"), "EIzvNum", "IzvNum");
  pg->setColumnStretch(1, 1);
  pg->setRowStretch(prow, 1);

  ETypeCode->SetSysNo(3500);
  ECOSGU->SetSysNo(306);
  EEDIzm->SetSysNo(121);
  ETypeCode->Required = true;
  QStringList src;
  FillSrcFinList(src);
  ESrcFin->SetIsNumeric(true);
  ESrcFin->SetChoiceList(src);
  EQ->SetIsNumeric(true);
  // Each item is the shown text, a semicolon and the stored number. The last one shows a blank for
  // 0, so a quarter can be cleared again.
  EQ->SetChoiceList({QStringLiteral("1;1"), QStringLiteral("2;2"), QStringLiteral("3;3"), QStringLiteral("4;4"), QStringLiteral(" ;0")});
  EOKPD->setMaxLength(12);
  EOKVED->setMaxLength(8);
  for (TFldEdit* e : {ECbc, EOKPD}) e->SetButtonEditStyle(AmbBESCustom);
  ECbc->OnButtonClick = [this](QObject*) { RunGuarded([this] { ECbcButtonClick(); }); };
  EOKPD->OnButtonClick = [this](QObject*) { RunGuarded([this] { EOKPDButtonClick(); }); };
  // A changed start date is passed on to the quarter. The callback's arguments are ignored because
  // the handler works on the two editors themselves.
  EDateBeg->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EDateBegUpdateRecord(); };

  v->addWidget(Pages, 1);
  AddControl(PMain, 1);
  resize(980, 600);
}

void TFormZakPlanHdr::SetRecord(TFldsRec* Rec) {
  // EReg is prepared from the incoming record before the base class takes that record over. Keep
  // this order, so that the centres on offer belong to the record being shown.
  OfferCentres(EReg, Rec);
  TFormZakWindow::SetRecord(Rec);
}

// The requirement can be raised here but not lowered: with Active false the old value stays, and
// the constructor has already set it to true.
void TFormZakPlanHdr::SetChecking(bool Active) { ETypeCode->Required = Active || ETypeCode->Required; }

bool TFormZakPlanHdr::ValidateRecord() {
  TFldsRec* rec = GetRecord();
  const TFldRec* type = rec ? rec->FindField(QStringLiteral("TypeCode")) : nullptr;
  // Null and empty are tested before ToInt, so the conversion meets a filled value; 0 counts as
  // not filled too. Without a record, or without the field TypeCode, this test is skipped and the
  // base validation decides alone.
  if (type && (type->Value().IsNull() || type->Value().IsEmpty() || type->Value().ToInt() == 0)) {
    ShowMessage(QStringLiteral("Не заполнено поле \"Способ определения поставщика\""));
    // The page comes forward first, since the user may be on another one and would not see the
    // focus move to an editor on a hidden page.
    Pages->setCurrentWidget(PgMain);
    ETypeCode->setFocus();
    return false;
  }
  return TFormZakWindow::ValidateRecord();
}

void TFormZakPlanHdr::AfterRecordShown() {
  // Each record starts on the first page, even if the user left the window on another. A failure
  // to switch is swallowed, so it cannot stop the record from being shown.
  try {
    Pages->setCurrentWidget(PgMain);
  } catch (...) {
  }
}

void TFormZakPlanHdr::FormShow() {
  TFormZakWindow::FormShow();
  // The page is switched before the focus is set because EDateReg lies on PgMain. Exceptions from
  // these two steps are dropped, while those from the base call above still reach the caller.
  try {
    Pages->setCurrentWidget(PgMain);
    EDateReg->setFocus();
  } catch (...) {
  }
}

void TFormZakPlanHdr::EDateBegUpdateRecord() {
  QuarterFromStart(EDateBeg, EQ);
}

void TFormZakPlanHdr::ECbcButtonClick() { SelectCbcForEdit(ECbc, true); }

void TFormZakPlanHdr::EOKPDButtonClick() {
  QString code;
  // A cancelled choice returns before anything is changed.
  if (!ChooseClassifierCode(OkpdRef(), EOKPD->text().trimmed(), code)) return;
  // Record and editor are both written, so they agree at once. Without a record or the field OKPD,
  // the editor alone gets the code.
  if (TFldRec* f = GetRecord() ? GetRecord()->FindField(QStringLiteral("OKPD")) : nullptr) f->SetAsString(code);
  EOKPD->setText(code);
}
