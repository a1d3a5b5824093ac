/*
 * Prints the write-off acts of a document, one act and its second page for each line.
 * PrintWriteOffActs runs the query of WriteOffLinesSql, binds it to the two act forms and walks
 * through it; the title band of the act reads whatever row the query stands on. The base class
 * creates the labels and rows both acts share, and each act adds its own labels, calls FinishTitle
 * and fills them in TitlePPBeforePrint. The second pages are blank tables that read no data, and
 * the landscape one changes the printer's orientation only for its own job.
 */
#include "PrintOut.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "MfBands.h"
#include "MfDocReport.h"
#include "MfStatements.h"
#include "MfUtils.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "WaitCursor.h"

using namespace mfband;

namespace {

constexpr int kW = 720;

// Splits a date field over three labels. A zero date blanks all three, so an earlier line's date
// never stays on a form that is used again. The month is in the genitive because it follows the
// day.
void DateParts(TDataSet* D, const char* Field, TprLabel* Day, TprLabel* Month, TprLabel* Year) {
  const TDateTime d = RowDate(D, QLatin1String(Field));
  const bool on = !d.IsZero();
  const QDate q = on ? d.ToDate() : QDate();
  Day->SetCaption(on ? q.toString(QStringLiteral("dd")) : QString());
  Month->SetCaption(on ? MonthNameGenitive(q.month()) : QString());
  Year->SetCaption(on ? q.toString(QStringLiteral("yyyy")) : QString());
}

// "«dd» month yyyy г." labels at Y.
void DateRow(QWidget* Band, int X, int Y, TprLabel*& Day, TprLabel*& Month, TprLabel*& Year) {
  // The pieces join without gaps and take 12 + 26 + 12 + 90 + 44 + 20 = 204 in width, so a row at
  // X = 300 ends at 504. The three labels to be filled go back through the reference parameters.
  Lbl(Band, X, Y, 12, 14, QStringLiteral("«"));
  Day = Lbl(Band, X + 12, Y, 26, 14, QString(), AmbFrBottom, taCenter);
  Lbl(Band, X + 38, Y, 12, 14, QStringLiteral("»"));
  Month = Lbl(Band, X + 50, Y, 90, 14, QString(), AmbFrBottom, taCenter);
  Year = Lbl(Band, X + 140, Y, 44, 14, QString(), AmbFrBottom, taCenter);
  Lbl(Band, X + 184, Y, 20, 14, QStringLiteral("г."));
}

// Builds the head and hands the labels with changing text back through the references; FillHead
// later takes the same labels.
void Head(TPrTitleForm* F, TprLabel*& Capt, TprLabel*& Date, TprLabel*& Day, TprLabel*& Month, TprLabel*& Year, TprLabel*& Firm,
          const QString& Form, const QString& Code, const QString& Heading) {
  TPrintPanel* t = F->TitlePP;
  Lbl(t, kW - 260, 0, 180, 14, Form, 0, taRightJustify, 10);
  Lbl(t, kW - 80, 0, 80, 14, Code, kBox, taCenter);
  Lbl(t, kW - 260, 16, 180, 14, QStringLiteral("Дата"), 0, taRightJustify);
  Date = Lbl(t, kW - 80, 16, 80, 14, QString(), kBox, taCenter);
  Lbl(t, 0, 34, 110, 14, QStringLiteral("Учреждение"));
  Firm = Lbl(t, 110, 34, kW - 200, 14, QString(), AmbFrBottom);
  Capt = Lbl(t, 0, 56, kW, 20, QString(), 0, taCenter, 14);
  Lbl(t, 0, 76, kW, 16, Heading, 0, taCenter, 12);
  DateRow(t, 260, 94, Day, Month, Year);
}

// Counterpart of Head, run for each printed line. The document date is shown twice, in the box at
// the top right and in words under the heading.
void FillHead(TDataSet* D, TprLabel* Capt, TprLabel* Date, TprLabel* Day, TprLabel* Month, TprLabel* Year, TprLabel* Firm) {
  Capt->SetCaption(QStringLiteral("АКТ № ") + Txt(D, "DocNum"));
  Date->SetCaption(DateTxt(D, "DocDate"));
  DateParts(D, "DocDate", Day, Month, Year);
  Firm->SetCaption(MfOrgName());
}

// Label and value on one line.
TprLabel* Field(QWidget* Band, int X, int Y, int LabelW, int W, const QString& Caption) {
  // The caption is fixed, so only the value label is returned for the caller to keep.
  Lbl(Band, X, Y, LabelW, 14, Caption);
  return Lbl(Band, X + LabelW, Y, W, 14, QString(), AmbFrBottom);
}

void AccountsTable(QWidget* t, int Y, TprLabel*& Db, TprLabel*& Kr, TprLabel*& Cost, TprLabel*& Loss) {
  const char* heads[] = {"Дебет счета", "Кредит счета", "Балансовая стоимость", "Начисленная амортизация (износ)"};
  // Addresses of the caller's pointers, in the order of the headings, so that the loop can store
  // each new label straight into its member. The two sums, from index 2 on, are aligned right.
  TprLabel** cells[] = {&Db, &Kr, &Cost, &Loss};
  for (int i = 0; i < 4; ++i) {
    Lbl(t, 160 * i, Y, 160, 28, QString::fromUtf8(heads[i]), kBox, taCenter, 10)->SetLayout(tlCenter);
    *cells[i] = Lbl(t, 160 * i, Y + 28, 160, 16, QString(), kBox, i >= 2 ? taRightJustify : taCenter);
  }
}

}  // namespace

// ---- the head and the object's rows of both acts ----

TWriteOffActForm::TWriteOffActForm(const QString& Caption, const QString& Form, const QString& Code, const QString& Heading) {
  // Creates the labels common to both acts except lComm and the three lActMY ones, whose place
  // differs between the acts. A derived constructor must create those four itself, because
  // FillObjectRows writes to them without a check.
  Title = Caption;
  TMargin = 1000;
  LMargin = 500;
  Head(this, lCapt, lDate, lDay, lMonth, lYear, lCurrFirm, Form, Code, Heading);
  TPrintPanel* t = TitlePP;
  lSbd = Field(t, 0, 116, 200, kW - 200, QStringLiteral("Структурное подразделение"));
  lName = Field(t, 0, 134, 200, kW - 200, QStringLiteral("Наименование объекта"));
  lEmp = Field(t, 0, 152, 200, 300, QStringLiteral("Материально ответственное лицо"));
  lSerNum = Field(t, 0, 170, 200, 150, QStringLiteral("Заводской номер"));
  lInvNum = Field(t, 370, 170, 150, 200, QStringLiteral("Инвентарный номер"));
  // The table takes 28 + 16 = 44 in height and so ends at 194 + 44 = 238; the acts start their own
  // rows at 250.
  AccountsTable(t, 194, lDbAcc, lKrAcc, lCost, lLoss);
}

// To be called last in a derived constructor, with a height that covers its rows.
void TWriteOffActForm::FinishTitle(int Height) {
  TitlePP->resize(kW, Height);
  // The virtual call is wrapped in a lambda and made only at printing, when the object is complete
  // and the derived override is in place.
  TitlePP->BeforePrint = [this](TPrintPanel&) { TitlePPBeforePrint(); };
  SetupForm(this, kW);
  TitlePP->SetQuery(nullptr);
}

// Keeps the pointer without owning it, so the source must outlive every print of the form.
void TWriteOffActForm::Bind(TDataSource* Lines) { FLines = Lines; }

// Null until Bind has been called; afterwards the caller's own query, read in place and never
// moved here.
TDataSet* TWriteOffActForm::Row() const { return FLines ? FLines->DataSet() : nullptr; }

// The field names are the aliases of WriteOffLinesSql, so DbSbd and DbEmp are names and not codes.
// The lActMY labels take BegDate here, not ActMY.
void TWriteOffActForm::FillObjectRows(TDataSet* D) {
  FillHead(D, lCapt, lDate, lDay, lMonth, lYear, lCurrFirm);
  DateParts(D, "BegDate", lActMYD, lActMYM, lActMYY);
  lSbd->SetCaption(Txt(D, "DbSbd"));
  lName->SetCaption(Txt(D, "Name"));
  lEmp->SetCaption(Txt(D, "DbEmp"));
  lSerNum->SetCaption(Txt(D, "SerNum"));
  lInvNum->SetCaption(Txt(D, "DbInvNum"));
  lDbAcc->SetCaption(Txt(D, "DbAccount"));
  lKrAcc->SetCaption(Txt(D, "KrAccount"));
  lCost->SetCaption(MoneyTxt(D, "DbCost"));
  lLoss->SetCaption(MoneyTxt(D, "DbLoss"));
  lComm->SetCaption(Txt(D, "Comm"));
}

// ---- the ordinary act ----

TPrintOut::TPrintOut()
    : TWriteOffActForm(QStringLiteral("Акт о списании ОС"), QStringLiteral("Форма ОС-4 бюдж. по ОКУД"), QStringLiteral("0504104"),
                       QStringLiteral("о списании основных средств")) {
  // The shared rows end above 250, so the rows of this act begin there and run down to the height
  // given to FinishTitle.
  TPrintPanel* t = TitlePP;
  Lbl(t, 0, 250, kW, 14, QStringLiteral("Комиссия осмотрела"));
  lName2 = Lbl(t, 0, 266, kW, 14, QString(), AmbFrBottom);
  Lbl(t, 0, 286, 300, 14, QStringLiteral("1. Год изготовления (постройки)"));
  lMnfDateY = Lbl(t, 300, 286, 60, 14, QString(), AmbFrBottom, taCenter);
  lMnfDateM = Lbl(t, 370, 286, 100, 14, QString(), AmbFrBottom, taCenter);
  Lbl(t, 0, 304, 300, 14, QStringLiteral("2. Дата поступления в учреждение"));
  DateRow(t, 300, 304, lActMYD, lActMYM, lActMYY);
  Lbl(t, 0, 322, 300, 14, QStringLiteral("3. Дата ввода в эксплуатацию"));
  DateRow(t, 300, 322, AmrMYD, AmrMYM, AmrMYY);
  Lbl(t, 0, 340, kW, 14, QStringLiteral("6. Техническое состояние и причины списания"));
  lComm = Lbl(t, 0, 356, kW, 42, QString(), AmbFrBottom);
  FinishTitle(410);
}

// Fills the shared rows first, then those of this act. The AmrMY labels show the field ActMY, the
// date of commissioning, in spite of their name.
void TPrintOut::TitlePPBeforePrint() {
  TDataSet* d = Row();
  FillObjectRows(d);
  const TDateTime mnf = RowDate(d, QStringLiteral("MnfDate"));
  lMnfDateY->SetCaption(mnf.IsZero() ? QString() : mnf.ToDate().toString(QStringLiteral("yyyy")));
  // The month stands here without a day, hence the nominative and not the genitive of DateParts.
  lMnfDateM->SetCaption(mnf.IsZero() ? QString() : MonthNameNominative(mnf.ToDate().month()));
  DateParts(d, "ActMY", AmrMYD, AmrMYM, AmrMYY);
  lName2->SetCaption(Txt(d, "Name"));
}

// ---- the second pages ----

namespace {

// Lays out a page with empty cells to be filled in by hand. Columns are a quarter of Width: 250
// each for 1000, 180 for 720. The first table ends at 52 + 4 * 18 = 124 and the second at 152 + 72
// = 224, which leaves the chairman's line free at 232.
void ResultsTable(TPrTitleForm* F, int Width, const QString& Heading, const QString& Parts) {
  TPrintPanel* t = F->TitlePP;
  Lbl(t, 0, 0, Width, 18, Heading, 0, taCenter, 13);
  const char* heads[] = {"Наименование", "Документ", "Сумма", "Счет"};
  for (int i = 0; i < 4; ++i) Lbl(t, i * (Width / 4), 24, Width / 4, 28, QString::fromUtf8(heads[i]), kBox, taCenter, 10);
  for (int r = 0; r < 4; ++r)
    for (int i = 0; i < 4; ++i) Lbl(t, i * (Width / 4), 52 + r * 18, Width / 4, 18, QString(), kBox);
  Lbl(t, 0, 134, Width, 14, Parts);
  for (int r = 0; r < 4; ++r) Lbl(t, 0, 152 + r * 18, Width, 18, QString(), kBox);
  Lbl(t, 0, 232, 200, 14, QStringLiteral("Председатель комиссии"));
  Lbl(t, 200, 232, 300, 14, QString(), AmbFrBottom);
  t->resize(Width, 254);
  SetupForm(F, Width);
  t->SetQuery(nullptr);
}

}  // namespace

TPrintOut1::TPrintOut1() {
  Title = QStringLiteral("Результаты от выбытия объекта");
  LMargin = 1000;
  // Its own landscape comes in BeforePrint, so that the printer's orientation is what it restores.
  Orientation = 0;
  ResultsTable(this, 1000, QStringLiteral("РЕЗУЛЬТАТЫ ОТ ВЫБЫТИЯ ОБЪЕКТА"), QStringLiteral("Оприходованию подлежат следующие детали и узлы:"));
}

// The current orientation must be read before it is replaced, because AfterPrint puts back exactly
// this value.
void TPrintOut1::BeforePrint() {
  FSaved = PreviewPrinter()->GetOrientation();
  PreviewPrinter()->SetOrientation(QPageLayout::Landscape);
}

// Without this the next act would come out in landscape, since the preview printer is shared by
// the jobs.
void TPrintOut1::AfterPrint() { PreviewPrinter()->SetOrientation(FSaved); }

// Same table at the normal width of 720, so this page needs no change of orientation.
TPrintOutAvt1::TPrintOutAvt1() {
  Title = QStringLiteral("Результаты от выбытия автомобиля");
  TMargin = 1000;
  ResultsTable(this, kW, QStringLiteral("РЕЗУЛЬТАТЫ ОТ ВЫБЫТИЯ ОБЪЕКТА"),
               QStringLiteral("Оприходованию подлежат следующие детали и узлы:"));
}

// ---- the vehicle's act ----

TPrintOutAvt::TPrintOutAvt()
    : TWriteOffActForm(QStringLiteral("Акт о списании автомобиля"), QStringLiteral("Форма ОС-4а бюдж. по ОКУД"), QStringLiteral("0504105"),
                       QStringLiteral("о списании автотранспортных средств")) {
  TPrintPanel* t = TitlePP;
  Lbl(t, 0, 250, 300, 14, QStringLiteral("1. Числится на балансе с"));
  // Creates the three date labels that the base constructor left to the derived class.
  DateRow(t, 300, 250, lActMYD, lActMYM, lActMYY);
  const char* heads[] = {"Марка", "Модель", "Тип", "Гос. номер", "Тех. паспорт"};
  // Same order as the headings above; the five columns of 144 fill the width of 720.
  TprLabel** cells[] = {&lAvType, &lModel, &lAvGrp, &lGosNum, &lTechNum};
  for (int i = 0; i < 5; ++i) {
    Lbl(t, 144 * i, 272, 144, 16, QString::fromUtf8(heads[i]), kBox, taCenter, 10);
    *cells[i] = Lbl(t, 144 * i, 288, 144, 16, QString(), kBox, taCenter);
  }
  Lbl(t, 0, 312, kW, 14, QStringLiteral("2. Причина выбытия"));
  lComm = Lbl(t, 0, 328, kW, 28, QString(), AmbFrBottom);
  lMnfDate = Field(t, 0, 364, 200, 120, QStringLiteral("Год выпуска"));
  lActMY = Field(t, 340, 364, 200, 120, QStringLiteral("Дата ввода в эксплуатацию"));
  FinishTitle(390);
}

// Row is the line the caller's loop stands on. Manufacture and commissioning are each written as
// one text here, where the ordinary act splits them over several labels.
void TPrintOutAvt::TitlePPBeforePrint() {
  TDataSet* d = Row();
  FillObjectRows(d);
  lAvType->SetCaption(Txt(d, "AvType"));
  lModel->SetCaption(Txt(d, "Model"));
  lAvGrp->SetCaption(Txt(d, "AvGrp"));
  lGosNum->SetCaption(Txt(d, "GosNum"));
  lTechNum->SetCaption(Txt(d, "TechNum"));
  lMnfDate->SetCaption(DateTxt(d, "MnfDate"));
  lActMY->SetCaption(DateTxt(d, "ActMY"));
}

// ---- the command ----

QStringList WriteOffLinesSql(int DocKey) {
  // The joins are outer ones, so a line with no subdivision, employee or reference entry still
  // gets its act, with that field empty. TechNum joins series and number: "AB" and "123" give "AB
  // № 123", and a blank number gives just "AB". COALESCE is needed because joining a NULL would
  // make the whole text NULL.
  return {QStringLiteral("SELECT m.DocNum, m.DocDate, m.BegDate, Sbd.Name DbSbd, m.Name, m.OfType, m.Comm,"),
          EmployeeShortNameExpr(QStringLiteral("Emp")) + QStringLiteral(" DbEmp, m.SerNum, m.DbInvNum, m.DbAccount, m.KrAccount,"),
          QStringLiteral("m.DbCost, m.DbLoss, m.MnfDate, m.ActMY, m.AmrMY, AvT.Shifr AvType, m.Model, AvG.Shifr AvGrp, m.GosNum,"),
          QStringLiteral("COALESCE(m.TPSer,'')||CASE WHEN COALESCE(trim(m.TPNum),'')='' THEN '' ELSE ' № '||m.TPNum END TechNum FROM MFMove m"),
          QStringLiteral("LEFT OUTER JOIN subdivision Sbd ON Sbd.keysbd=m.DbSbdCode"),
          QStringLiteral("LEFT OUTER JOIN employee Emp ON Emp.keyemp=m.DbEmpCode"),
          QStringLiteral("LEFT OUTER JOIN reference AvT ON AvT.code=m.AvType AND upper(AvT.type)='AVTYPE'"),
          QStringLiteral("LEFT OUTER JOIN reference AvG ON AvG.code=m.AvGrp AND upper(AvG.type)='AVGROUPS'"),
          QStringLiteral("WHERE m.DocCode=") + SqlIntLiteral(DocKey) + QStringLiteral(" ORDER BY m.OfcNum, m.i_key")};
}

// Returns before any query when no printer is available. The query and its source are declared
// before the forms, so they are destroyed after them and the pointers given to Bind stay valid
// throughout.
void PrintWriteOffActs(int DocKey) {
  if (PrinterUnavailable()) return;
  TWaitCursor wait;
  TAmbQuery lines;
  lines.SetDatabaseName(CurrentDatabaseName());
  lines.SQL().Assign(WriteOffLinesSql(DocKey));
  RunQuery(&lines, true);
  TDataSource source(&lines);
  TPrintOut out;
  TPrintOut1 out1;
  TPrintOutAvt avt;
  TPrintOutAvt1 avt1;
  out.Bind(&source);
  avt.Bind(&source);
  // The cursor is the only link between the loop and the forms: the same two acts are printed
  // again for each line and pick up its values in their title bands.
  for (lines.First(); !lines.Eof(); lines.Next()) {
    const Variant kind = RowValue(&lines, QStringLiteral("OfType"));
    // A line without a type counts as 0 and gets the ordinary act.
    const int t = kind.IsEmptyOrNull() ? 0 : kind.ToInt();
    if (t == 0 || t == 1) {
      // The act goes before its second page, which sets and restores the orientation around its
      // own job.
      out.PrintDocument();
      out1.PrintDocument();
    } else if (t == 2) {
      avt.PrintDocument();
      avt1.PrintDocument();
    }
  }
}
