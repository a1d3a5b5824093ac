/*
 * Prints an act of works and services for one bill, after asking for the act's number and date.
 * These two values are kept in the registered configuration: the print call stores them there, and
 * the title reads them back just before it prints. Setting the document key prepares SQL that
 * gathers goods, fees and taxes in a temporary table and returns them as detail rows. The
 * constructor places labels at fixed coordinates, and the handlers run before printing fill them
 * and adjust the row height. The footer and the lookup of both sides share one query object, so
 * the order of reads there matters.
 */
#include "PrActWSForm.h"

#include "ActBand.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BillPrint.h"
#include "DateEdit.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "FldEdit.h"
#include "MoneyWords.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TableRec.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace amb::bill::act;

namespace {

const QString kName = QStringLiteral("ActWS");
// Columns: name, unit, quantity, price, sum.
constexpr int kX[] = {0, 330, 390, 470, 570};
// Columns adjoin without gaps: 0+330=330, 330+60=390, 390+80=470, 470+100=570, and 570+110=680 is
// kWidth. A changed width has to be carried into kX and kWidth, and into the footer, whose total
// captions are set to end at 570.
constexpr int kW[] = {330, 60, 80, 100, 110};
constexpr int kWidth = 680;
constexpr int kRow = 15;
constexpr TAmbFrameTypes kBox = AmbFrTop | AmbFrBottom | AmbFrLeft | AmbFrRight;

// The configuration gets a factory, so no form is built until the lambda is called.
TRepCfgActWS* RegisterActWS() {
  return RegisterRepCfg<TRepCfgActWS>(kName, {.Caption = QStringLiteral("Акт на выполнение работ-услуг"),
                                              .FormClass = [] { return std::make_unique<TPrActWSForm>(); }});
}

// Initialising this constant is what registers the act at load; its value carries nothing. It must
// stay below kName, because objects of one source file are initialised in the order of their
// definition and RegisterActWS reads that name.
const bool kRegistered = [] {
  RegisterActWS();
  return true;
}();

// The line is the left frame of an unfilled shape one pixel wide. The detail rules made here are
// stretched again before each row prints.
TPrShape* Rule(QWidget* Band, int X, int H) {
  auto* s = new TPrShape(Band);
  s->FrameType = AmbFrLeft;
  s->Brush = Qt::NoBrush;
  s->setGeometry(X, 0, 1, H);
  return s;
}

// Rounds to two places, halves away from zero, before the format sees the value: 10.005 becomes
// 10.01. The footer rounds the amount it spells out in the same way, so figures and words agree.
QString Money2(const QString& Format, Currency Value) { return FormatCurr(Format, Value.Round(2, TRoundMode::HalfAway)); }

}  // namespace

// ---- settings ----

TRepCfgActWS::TRepCfgActWS() {
  Orientation = 0;
  OrientationEnabled = false;
}

bool TRepCfgActWS::PrintReport(const TPrTitleFormClass& AFormClass, int Key, bool PreviewMode, bool ResetCount,
                               TPrTitleForm* Form) {
  // The dialog edits local copies, so cancelling leaves the number and date of the previous print
  // in the configuration.
  QString num = ActNum;
  TDateTime date = ActDate;
  TFormActWS dialog;
  if (!dialog.Ask(Caption, num, date)) return false;
  // Both values must be stored before the base class prints, since LTitle1BeforePrint takes them
  // from the configuration and gets no arguments.
  ActNum = num;
  ActDate = date;
  return TRepCfg::PrintReport(AFormClass, Key, PreviewMode, ResetCount, Form);
}

TRepCfgActWS* ActWSCfg() {
  RegisterActWS();
  // Another class under the name is not this act's configuration.
  auto* cfg = dynamic_cast<TRepCfgActWS*>(RepCfgList().CfgByName(kName));
  if (!cfg) throw EAmbError(QStringLiteral("Отчет ") + kName + QStringLiteral(" не найден"));
  return cfg;
}

// ---- the number and date ----

TFormActWS::TFormActWS(QWidget* Parent) : TChildFormAvto(Parent), FRec(std::make_unique<TTableRec>()) {
  setObjectName(QStringLiteral("FormActWS"));
  FixedCaptions = true;
  // The record is just an in-memory carrier between Ask and the two editors, with no table behind
  // it.
  WritesRecord = false;
  // These field names are repeated as text in SetFieldName below and in Ask, so a rename has to be
  // made in all three places.
  FRec->DeclareFields({"Num VARCHAR(30)", "ActDate DATETIME"});
  auto* body = new QWidget(this);
  auto* row = new QHBoxLayout(body);
  ENum = new TFldEdit(body);
  ENum->setObjectName(QStringLiteral("ENum"));
  ENum->SetFieldName(QStringLiteral("Num"));
  EDate = new TDateEdit(body);
  EDate->setObjectName(QStringLiteral("EDate"));
  EDate->SetFieldName(QStringLiteral("ActDate"));
  row->addWidget(new QLabel(QStringLiteral("Акт"), body));
  row->addWidget(ENum);
  row->addWidget(new QLabel(QStringLiteral("от"), body));
  row->addWidget(EDate);
  AddControl(body);
  BtnOk->setText(QStringLiteral("OK"));
}

// FRec is destroyed after this body but before the base class destructor runs. Detaching the
// record first keeps the base from holding a pointer to a freed object.
TFormActWS::~TFormActWS() { SetRecord(nullptr); }

bool TFormActWS::Ask(const QString& Caption, QString& Num, TDateTime& Date) {
  // The fields are filled before the record is handed to the form, so the editors open with the
  // caller's values.
  FRec->FieldByName(QStringLiteral("Num"))->SetAsString(Num);
  FRec->FieldByName(QStringLiteral("ActDate"))->SetAsDateTime(Date);
  SetModeAndRecord(actChange, FRec.get());
  setWindowTitle(Caption);
  DesignCaption = Caption;
  // On cancel the method leaves here, before either reference parameter has been written.
  if (ShowModal() != mrOk) return false;
  Num = FRec->FieldByName(QStringLiteral("Num"))->GetAsString();
  Date = FRec->FieldByName(QStringLiteral("ActDate"))->GetAsDateTime();
  return true;
}

// ---- the form ----

TPrActWSForm::TPrActWSForm() : QTmp(std::make_unique<TAmbQuery>()) {
  for (TAmbQuery* q : {TitleQR.get(), DetailQR.get(), QTmp.get()}) q->SetDatabaseName(CurrentDatabaseName());
  // The detail SQL is a script: its SELECT comes after the statements that build the temporary
  // table and before the one that drops it, so the rows are not in the first result.
  DetailQR->AllResults = true;
  for (TPrintPanel* band : {TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) band->resize(kWidth, band->height());

  // ---- title ----
  TPrintPanel* t = TitlePP;
  // y runs down the band and ends as its height: 20 for the title, 24 for the subtitle with its
  // gap, then 3*14+8=50 for the text, 94 in total.
  int y = 0;
  LTitle1 = Label(t, 0, y, kWidth, 20, QString(), "LTitle1", taCenter, kPx12, true);
  // The caption is composed at print time because the number and date are not known while the form
  // is being built.
  LTitle1->OnBeforePrint = [this](TPrCustomLabel&) { LTitle1BeforePrint(); };
  y += 20;
  Label(t, 0, y, kWidth, 17, QStringLiteral("на выполнение работ-услуг"), nullptr, taCenter, kPx10, true);
  y += 24;
  auto* text = Label(t, 0, y, kWidth, 3 * 14,
                     QStringLiteral("  Мы, нижеподписавшиеся, представитель ИСПОЛНИТЕЛЯ с одной стороны и представитель"
                                    " ЗАКАЗЧИКА с другой стороны, составили настоящий акт в том, что ИСПОЛНИТЕЛЬ выполнил,"
                                    " а ЗАКАЗЧИК принял следующие работы :"),
                     nullptr, taLeftJustify, kPx10);
  text->SetWordWrap(true);
  y += 3 * 14 + 8;
  t->resize(kWidth, y);

  // ---- page header: captions and their numbers ----
  TPrintPanel* h = PageHeaderPP;
  const char* heads[] = {"Наименование", "Ед.изм.", "Количество", "Цена", "Сумма"};
  // Two boxed rows, 18 pixels of caption and 14 of column number, add up to the band height of 32
  // set after the loop.
  for (int i = 0; i < 5; ++i) {
    Label(h, kX[i], 0, kW[i], 18, QString::fromUtf8(heads[i]), nullptr, taCenter, kPx8, true, kBox)->SetLayout(tlCenter);
    Label(h, kX[i], 18, kW[i], 14, QString::number(i + 1), nullptr, taCenter, kPx8, false, kBox);
  }
  h->resize(kWidth, 32);

  // ---- detail ----
  TPrintPanel* d = DetailPP;
  // Texts are inset by 2 pixels on both sides to keep clear of the column rules, so a name line is
  // 326 wide within a column of 330.
  EName = Label(d, kX[0] + 2, 1, kW[0] - 4, kRow - 2, QString(), "EName");
  // The second name line starts at 14 and is 13 high, so it lies below the normal row of 15.
  // DetailPPBeforePrint makes room for it when it holds text.
  EName1 = Label(d, kX[0] + 2, kRow - 1, kW[0] - 4, kRow - 2, QString(), "EName1");
  Eedizm = Label(d, kX[1], 1, kW[1], kRow - 2, QString(), "edizm", taCenter);
  EQuantity = Label(d, kX[2] + 2, 1, kW[2] - 4, kRow - 2, QString(), "quantity", taRightJustify);
  ECost = Label(d, kX[3] + 2, 1, kW[3] - 4, kRow - 2, QString(), "cost", taRightJustify);
  ESumAll = Label(d, kX[4] + 2, 1, kW[4] - 4, kRow - 2, QString(), "SumAll", taRightJustify);
  for (int i = 0; i < 5; ++i) {
    // Shv collects the vertical rules so that they can be stretched together when a row grows. A
    // rule left out of the list would stop short in a two-line row.
    Shv << Rule(d, kX[i], kRow);
    Shv.last()->setObjectName(QStringLiteral("Shv%1").arg(i));
  }
  // The closing rule sits at 679, the last pixel inside the band.
  Shv << Rule(d, kWidth - 1, kRow);
  Shv.last()->setObjectName(QStringLiteral("Shv9"));
  auto* bottom = new TPrShape(d);
  // DetailPPBeforePrint finds this line by its object name, as no member points to it.
  bottom->setObjectName(QStringLiteral("ShBottom"));
  bottom->FrameType = AmbFrBottom;
  bottom->Brush = Qt::NoBrush;
  bottom->setGeometry(0, kRow - 1, kWidth, 1);
  d->resize(kWidth, kRow);
  d->BeforePrint = [this](TPrintPanel&) { DetailPPBeforePrint(); };

  // ---- footer ----
  TPrintPanel* f = FooterPP;
  const int capX = 330, capW = 240, valX = kX[4], valW = kW[4];
  int fy = 4;
  // Adds one right-aligned caption and value, moves fy down a row and returns the value label.
  // CaptionLabel is passed just for the sales tax row, whose caption contains the rate and is
  // therefore written at print time.
  auto total = [&](const QString& Caption, const char* Name, TprLabel** CaptionLabel = nullptr) {
    auto* c = Label(f, capX, fy, capW, kRow, Caption, nullptr, taRightJustify, kPx8, true);
    if (CaptionLabel) {
      *CaptionLabel = c;
      c->setObjectName(QStringLiteral("LTaxPayRate"));
    }
    auto* v = Label(f, valX, fy, valW - 2, kRow, QString(), Name, taRightJustify, kPx8, true);
    fy += kRow;
    return v;
  };
  ESumPrc = total(QStringLiteral("Итого :"), "ESumPrc");
  ETaxPaySum = total(QString(), "ETaxPaySum", &LTaxPayRate);
  // The name given here is ESumAll, but the member is ESumAllFoot; the member ESumAll is the sum
  // label of the detail row.
  ESumAllFoot = total(QStringLiteral("Всего к оплате :"), "ESumAll");
  fy += 6;
  Label(f, 0, fy, 110, kRow, QStringLiteral("Сумма прописью :"), nullptr, taLeftJustify, kPx8, true);
  LSumPropis1 = Label(f, 110, fy, kWidth - 110, kRow, QString(), "LSumPropis1", taLeftJustify, kPx8, false, AmbFrBottom);
  fy += kRow;
  LSumPropis2 = Label(f, 0, fy, kWidth, kRow, QString(), "LSumPropis2", taLeftJustify, kPx8, false, AmbFrBottom);
  fy += kRow + 8;
  auto* done = Label(f, 0, fy, kWidth, 2 * 14,
                     QStringLiteral("Работы выполнены в полном объеме, в установленные сроки и с надлежащим качеством."
                                    " Стороны претензий друг к другу не имеют."),
                     nullptr, taLeftJustify, kPx10);
  done->SetWordWrap(true);
  fy += 2 * 14 + 10;
  // The two sides are 320 wide and start at 0 and 350, which leaves a gap of 30 between them.
  const int half = kWidth / 2 + 10, sideW = kWidth / 2 - 20;
  Label(f, 0, fy, sideW, kRow, QStringLiteral("Исполнитель :"), nullptr, taLeftJustify, kPx8, true);
  Label(f, half, fy, sideW, kRow, QStringLiteral("Заказчик :"), nullptr, taLeftJustify, kPx8, true);
  fy += kRow;
  EWeName1 = Label(f, 0, fy, sideW, kRow, QString(), "EWeName1");
  ECorName1 = Label(f, half, fy, sideW, kRow, QString(), "ECorName1");
  fy += kRow;
  EWeName2 = Label(f, 0, fy, sideW, kRow, QString(), "EWeName2");
  ECorName2 = Label(f, half, fy, sideW, kRow, QString(), "ECorName2");
  fy += kRow;
  // This row lies directly under the second name line. FillSide lifts it by one row when that line
  // stays empty.
  LWeInn = Label(f, 0, fy, 40, kRow, QStringLiteral("ИНН :"), "LWeInn");
  EWeInn = Label(f, 40, fy, sideW - 40, kRow, QString(), "EWeInn");
  LCorINN = Label(f, half, fy, 40, kRow, QStringLiteral("ИНН :"), "LCorINN");
  ECorINN = Label(f, half + 40, fy, sideW - 40, kRow, QString(), "ECorINN");
  fy += kRow + 20;
  Label(f, 0, fy, 40, kRow, QStringLiteral("Сдал"), nullptr, taLeftJustify, kPx8, true);
  Label(f, 40, fy, 180, kRow, QString(), nullptr, taLeftJustify, kPx8, false, AmbFrBottom);
  Label(f, half, fy, 50, kRow, QStringLiteral("Принял"), nullptr, taLeftJustify, kPx8, true);
  Label(f, half + 50, fy, 180, kRow, QString(), nullptr, taLeftJustify, kPx8, false, AmbFrBottom);
  fy += kRow + 4;
  f->resize(kWidth, fy);
  f->BeforePrint = [this](TPrintPanel&) { FooterPPBeforePrint(); };
  // The act has no page footer, so the band is reduced to zero height and hidden.
  PageFooterPP->resize(kWidth, 0);
  PageFooterPP->hide();
}

TPrActWSForm::~TPrActWSForm() = default;

// Prepares the SQL of both queries for the bill but opens neither. Goods get NN 1, fees 2 and
// taxes 3, which fixes their order within a block. Names and units are cut to 500 and 8 characters
// because longer values would not fit the columns of the temporary table.
void TPrActWSForm::SetDocKey(int Key) {
  TPrDetailForm::SetDocKey(Key);
  const QString key = SqlIntLiteral(Key);
  TitleQR->Close();
  TitleQR->SQL().Assign({QStringLiteral("SELECT KeyBill FROM bill WHERE KeyBill=") + key});
  QStringList sql{
      QStringLiteral("DROP TABLE IF EXISTS tmp_AcrWS;"),
      QStringLiteral("CREATE TEMP TABLE tmp_AcrWS (NN SMALLINT, KeyBlc INT, Name VARCHAR(500), EdIzm VARCHAR(8), Quantity REAL,"
                     " Cost NUMERIC(19,4), SumAll NUMERIC(19,4));"),
      QStringLiteral("INSERT INTO tmp_AcrWS (NN,KeyBlc,Name,EdIzm,Quantity,Cost,SumAll)"),
      QStringLiteral("SELECT 1,Lsn.KeyBlc,left(COALESCE(Nom.Name,'')||' '||COALESCE(Lsn.Descr,''),500),left(UnitSymbol(EI.StdName,EI.Shifr),8),"
                     "Lsn.Quantity,Lsn.Cost,Lsn.SumAll"),
      QStringLiteral("FROM listnom Lsn LEFT JOIN Nomenclature Nom ON Nom.KeyNom=Lsn.CodeNom"
                     " LEFT JOIN Reference EI ON EI.Code=Lsn.EdIzm"),
      QStringLiteral("WHERE Lsn.KeyBill=") + key + QLatin1Char(';')};
  // A percentage shows "%" as its unit and the percentage as its price.
  auto lines = [&](int Nn, const char* List, const char* Ref, const char* RefKey, const char* Code) {
    // Quantity is left out and so stays NULL, which the detail row treats as 0. The cast of
    // Argument sits inside CASE, so it applies just to lines whose operation is '%'. A line with
    // 10 as its argument shows unit % and price 10. The bare % in the text survives arg(), which
    // replaces it only when a digit or L follows.
    sql << QStringLiteral("INSERT INTO tmp_AcrWS (NN,KeyBlc,Name,SumAll,EdIzm,Cost)")
        << QStringLiteral("SELECT %1,L.KeyBlc,left(R.name,500),L.sumall,CASE L.Operation WHEN '%' THEN '%' ELSE '' END,"
                          "CASE L.Operation WHEN '%' THEN L.Argument::numeric ELSE 0 END")
               .arg(Nn)
        << QStringLiteral("FROM %1 L JOIN %2 R ON R.%3=L.%4 WHERE L.KeyBill=")
                   .arg(QString::fromLatin1(List), QString::fromLatin1(Ref), QString::fromLatin1(RefKey), QString::fromLatin1(Code)) +
               key + QLatin1Char(';');
  };
  // Fees are added only where the Fee table exists, since naming a missing table would fail the
  // whole script.
  if (TableExists(QStringLiteral("Fee"), CurrentDatabaseName())) lines(2, "listfee", "Fee", "KeyFee", "CodeFee");
  lines(3, "listtax", "Tax", "KeyTax", "CodeTax");
  // Lines without a block come first. Within a block NN puts goods before fees and fees before
  // taxes, and equal NN are sorted by name.
  sql << QStringLiteral("SELECT Name,EdIzm,Quantity,Cost,SumAll FROM tmp_AcrWS ORDER BY KeyBlc NULLS FIRST,NN,Name NULLS FIRST;")
      << QStringLiteral("DROP TABLE tmp_AcrWS;");
  DetailQR->Close();
  DetailQR->SQL().Assign(sql);
}

void TPrActWSForm::LTitle1BeforePrint() {
  TRepCfgActWS* cfg = ActWSCfg();
  LTitle1->SetCaption(QStringLiteral("АКТ № ") + cfg->ActNum + QStringLiteral(" от ") + DateTextQuoted(cfg->ActDate));
}

void TPrActWSForm::DetailPPBeforePrint() {
  TDataSet* q = DetailQR.get();
  // The name is spread over two labels, and whether the second received text decides the height:
  // 15 for one line, 15+13=28 for two.
  Split({EName, EName1}, Text(q, "Name"));
  const bool second = !EName1->Caption().isEmpty();
  EName1->setVisible(second);
  const int height = kRow + (second ? EName1->height() : 0);
  DetailPP->resize(DetailPP->width(), height);
  // Shapes keep their size from the previous row, so they are set for short rows as well as tall
  // ones. The bottom line goes to 14 or 27, the last pixel of the row.
  for (TPrShape* s : Shv) s->resize(s->width(), height);
  if (auto* bottom = DetailPP->findChild<TPrShape*>(QStringLiteral("ShBottom"))) bottom->move(0, height - 1);
  Eedizm->SetCaption(Text(q, "EdIzm"));
  TField* quantity = q->Active() ? q->FindField(QStringLiteral("Quantity")) : nullptr;
  // A missing or NULL quantity, as in fee and tax lines, is passed as 0.
  EQuantity->SetCaption(FormatFloat(QStringLiteral("#,##0.###;; "), quantity && !quantity->IsNull() ? quantity->AsFloat() : 0));
  ECost->SetCaption(Money2(QStringLiteral("#,##0.##;; "), Money(q, "Cost")));
  ESumAll->SetCaption(Money2(QStringLiteral("#,##0.##;; "), Money(q, "SumAll")));
}

void TPrActWSForm::FillSide(int Spr, int Code, TprLabel* Name1, TprLabel* Name2, TprLabel* InnCaption, TprLabel* Inn) {
  for (TprLabel* l : {InnCaption, Inn}) {
    // The first call saves the original position as a property, and later calls start from it.
    // Otherwise a row lifted from 176 to 161 for a short name would stay there and cover the
    // second line of a longer name in the next print.
    if (!l->property("DesignY").isValid()) l->setProperty("DesignY", l->y());
    l->move(l->x(), l->property("DesignY").toInt());
  }
  // A side without its reference number is a legal entity.
  OpenCorrespondentQuery(QTmp.get(), Spr == 0 && Code != 0 ? 1 : Spr, Code);
  TDataSet* q = QTmp.get();
  Split({Name1, Name2}, Trimmed(q, "Name"));
  QString tax = Trimmed(q, "INN");
  // The KPP follows the INN after a slash, but a blank KPP or a result without that field leaves
  // the INN alone.
  if (HasField(q, "KPP") && !Trimmed(q, "KPP").isEmpty()) tax += QStringLiteral(" / ") + Trimmed(q, "KPP");
  Inn->SetCaption(tax);
  if (Name2->Caption().isEmpty())
    for (TprLabel* l : {InnCaption, Inn}) l->move(l->x(), Name2->y());
  // The query is released for the next side, which is looked up through the same object.
  QTmp->Close();
}

void TPrActWSForm::FooterPPBeforePrint() {
  const QString key = SqlIntLiteral(DocKey);
  QTmp->Close();
  QTmp->SQL().Assign({QStringLiteral("SELECT Bil.FlgDir,Bil.SprRec,Bil.SprPay,Bil.CodeRec,Bil.CodePay,Bil.SumPrc,Bil.TaxPayRate,"
                                     "Bil.TaxPaySum,(SELECT SUM(Lst.SumAll) FROM listtax Lst WHERE Lst.KeyBill=") +
                          key + QStringLiteral(") LstSumAll FROM bill Bil WHERE Bil.KeyBill=") + key});
  QTmp->Open();
  TDataSet* q = QTmp.get();
  // Everything needed from the bill is copied into locals before QTmp is closed, because FillSide
  // reuses QTmp for other SQL. Without a bill row the codes and the rate fall back to 0.
  const Currency sum = Money(q, "SumPrc");
  const Currency taxPay = Money(q, "TaxPaySum");
  const Currency vat = Money(q, "LstSumAll");
  TField* rate = q->IsEmpty() ? nullptr : q->FindField(QStringLiteral("TaxPayRate"));
  const double taxRate = rate && !rate->IsNull() ? rate->AsFloat() : 0;
  const int flgDir = q->IsEmpty() ? 0 : q->FieldByName(QStringLiteral("FlgDir"))->AsInteger();
  const int sprRec = q->IsEmpty() ? 0 : q->FieldByName(QStringLiteral("SprRec"))->AsInteger();
  const int codeRec = q->IsEmpty() ? 0 : q->FieldByName(QStringLiteral("CodeRec"))->AsInteger();
  const int sprPay = q->IsEmpty() ? 0 : q->FieldByName(QStringLiteral("SprPay"))->AsInteger();
  const int codePay = q->IsEmpty() ? 0 : q->FieldByName(QStringLiteral("CodePay"))->AsInteger();
  QTmp->Close();

  ESumPrc->SetCaption(Money2(QStringLiteral("#,##0.00;;"), sum));
  LTaxPayRate->SetCaption(QStringLiteral("Налог с продаж ( ") + FormatFloat(QStringLiteral("#,##0.##;;"), taxRate) +
                          QStringLiteral("% ) :"));
  ETaxPaySum->SetCaption(Money2(QStringLiteral("#,##0.00;;"), taxPay));
  // The total adds the sales tax to the bill's sum: 1000.00 and 50.00 give 1050.00. The sum of
  // listtax is not added; the words below mention it as already included, or say there is none
  // when it is zero.
  ESumAllFoot->SetCaption(Money2(QStringLiteral("#,##0.00;;"), sum + taxPay));
  QString words = MoneyInWords((sum + taxPay).Round(2, TRoundMode::HalfAway));
  words += vat != Currency() ? QStringLiteral(". В т.ч. НДС - ") + Money2(QStringLiteral("#,##0.00;;"), vat) + QLatin1Char('.')
                             : QStringLiteral(". Без НДС.");
  Split({LSumPropis1, LSumPropis2}, words);

  // The organisation itself performs whichever way the bill goes: it pays an incoming bill.
  const bool incoming = flgDir != 0;
  // With FlgDir 0 the performer comes from SprRec and CodeRec and the customer from SprPay and
  // CodePay; any other value swaps them.
  FillSide(incoming ? sprPay : sprRec, incoming ? codePay : codeRec, EWeName1, EWeName2, LWeInn, EWeInn);
  FillSide(incoming ? sprRec : sprPay, incoming ? codeRec : codePay, ECorName1, ECorName2, LCorINN, ECorINN);
}
