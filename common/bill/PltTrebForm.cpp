/*
 * Builds three bank payment forms, numbered 0401061, 0401071 and 0401064, and registers the print
 * configurations of the two that print from a bill. The constructors place captions and data-bound
 * fields with shared block functions, which take a Y and in part answer where they end, so that
 * blocks stack; Narrow then shrinks the whole. Values that need formatting, such as sums and
 * dates, are plain labels that FillComputed writes from BeforePrint. The first two forms print
 * from a copy of the title query held in Data, the third from the query itself.
 */
#include "PltTrebForm.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "CbSettings.h"
#include "DataSetUtils.h"
#include "DateTexts.h"
#include "FormLabel.h"
#include "MoneyWords.h"
#include "PrintPanel.h"
#include "StrUtils.h"

#include <cmath>
#include <tuple>

namespace {

constexpr TAmbFrameTypes kBox = AmbFrTop | AmbFrBottom | AmbFrLeft | AmbFrRight;

using amb::bill::FormLabel;
using amb::bill::FormField;

TDateTime DateOf(TDataSet* D, const char* Field) { return DataSetFieldDate(D, QLatin1String(Field)); }

// Rounded to two decimals with halves away from zero, so that the figures and the words of a form
// come from the same sum.
Currency SumOf(TDataSet* D, const char* Field) {
  return DataSetFieldCurrency(D, QLatin1String(Field)).Round(2, TRoundMode::HalfAway);
}

QString TextOf(TDataSet* D, const char* Field) { return DataSetFieldStr(D, QLatin1String(Field)); }

// The payer, receiver and their banks as on the bank's forms, from Y on. The right-hand column
// follows the rows: the payer's account beside its name down to its caption, each БИК beside its
// bank's name and the bank's account beside its caption, the receiver's account beside its ИНН
// line; the codes (CodesBlock, 60 above the end) stand beside the receiver's name.
int SidesBlock(QWidget* b, TDataSource* d, int y) {
  // The first row leaves its right-hand part free: the forms draw the Сумма cell there themselves,
  // at the same Y.
  FormLabel(b, 10, y, 40, 20, QStringLiteral("ИНН"), AmbFrBottom);
  FormField(b, d, 50, y, 440, 20, "InnPay", AmbFrBottom);
  FormField(b, d, 10, y + 20, 480, 40, "NamePay");
  FormLabel(b, 490, y + 20, 70, 60, QStringLiteral("Сч. №"), AmbFrLeft | AmbFrRight | AmbFrBottom);
  FormField(b, d, 560, y + 20, 190, 60, "AccountPay", AmbFrBottom);
  FormLabel(b, 10, y + 60, 480, 20, QStringLiteral("Плательщик"), AmbFrBottom);
  FormField(b, d, 10, y + 80, 480, 20, "NameBankPay");
  FormLabel(b, 490, y + 80, 70, 20, QStringLiteral("БИК"), AmbFrLeft | AmbFrRight);
  FormField(b, d, 560, y + 80, 190, 20, "MfoPay");
  FormLabel(b, 490, y + 100, 70, 20, QStringLiteral("Сч. №"), AmbFrLeft | AmbFrRight | AmbFrBottom);
  FormField(b, d, 560, y + 100, 190, 20, "KaBankPay", AmbFrBottom);
  FormLabel(b, 10, y + 100, 480, 20, QStringLiteral("Банк плательщика"), AmbFrBottom);
  FormField(b, d, 10, y + 120, 480, 20, "NameBankRec");
  FormLabel(b, 490, y + 120, 70, 20, QStringLiteral("БИК"), AmbFrLeft | AmbFrRight);
  FormField(b, d, 560, y + 120, 190, 20, "MfoRec");
  FormLabel(b, 490, y + 140, 70, 20, QStringLiteral("Сч. №"), AmbFrLeft | AmbFrRight | AmbFrBottom);
  FormField(b, d, 560, y + 140, 190, 20, "KaBankRec", AmbFrBottom);
  FormLabel(b, 10, y + 140, 480, 20, QStringLiteral("Банк получателя"), AmbFrBottom);
  FormLabel(b, 10, y + 160, 40, 20, QStringLiteral("ИНН"), AmbFrBottom);
  FormField(b, d, 50, y + 160, 440, 20, "InnRec", AmbFrBottom);
  FormLabel(b, 490, y + 160, 70, 40, QStringLiteral("Сч. №"), AmbFrLeft | AmbFrRight | AmbFrBottom);
  FormField(b, d, 560, y + 160, 190, 40, "AccountRec", AmbFrBottom);
  FormField(b, d, 10, y + 180, 480, 60, "NameRec");
  FormLabel(b, 10, y + 240, 480, 20, QStringLiteral("Получатель"), AmbFrBottom);
  // The block is 260 high: started at 215 it ends at 475, and the codes, 60 above that, start at
  // 415.
  return y + 260;
}

// The payment codes beside the receiver.
void CodesBlock(QWidget* b, TDataSource* d, int y, bool WithDatePay) {
  FormLabel(b, 490, y, 70, 20, QStringLiteral("Вид оп."), AmbFrLeft | AmbFrRight);
  FormField(b, d, 560, y, 70, 20, "OperPay");
  // Without the payment date the cell is still drawn, empty, because its side lines belong to the
  // frame of the block.
  FormLabel(b, 630, y, 80, 20, WithDatePay ? QStringLiteral("Срок плат.") : QString(), AmbFrLeft | AmbFrRight);
  if (WithDatePay) FormField(b, d, 710, y, 40, 20, "DatePay");
  FormLabel(b, 490, y + 20, 70, 20, QStringLiteral("Наз. пл."), AmbFrLeft | AmbFrRight);
  FormField(b, d, 560, y + 20, 70, 20, "FixPay");
  FormLabel(b, 630, y + 20, 80, 20, QStringLiteral("Очер. плат."), AmbFrLeft | AmbFrRight);
  FormField(b, d, 710, y + 20, 40, 20, "TurnPay");
  FormLabel(b, 490, y + 40, 70, 20, QStringLiteral("Код"), AmbFrLeft | AmbFrRight | AmbFrBottom);
  FormField(b, d, 560, y + 40, 70, 20, "NgBank", AmbFrBottom);
  FormLabel(b, 630, y + 40, 80, 20, QStringLiteral("Рез. поле"), AmbFrLeft | AmbFrRight | AmbFrBottom);
  FormField(b, d, 710, y + 40, 40, 20, "RezField", AmbFrBottom);
}

// The bank's marks above the title: a ruled line with its caption for each mark, from the left.
void BankMarks(QWidget* b, const QStringList& Marks) {
  // A mark is 170 wide and the step 190, so marks start at 10, 200 and 390; a third one ends at
  // 560, short of the form number's box at 650.
  int x = 10;
  for (const QString& m : Marks) {
    FormLabel(b, x, 30, 170, 20, QString(), AmbFrBottom);
    FormLabel(b, x, 50, 170, 20, m);
    x += 190;
  }
}

// The title row: the caption with the number, the date and the kind of payment under their
// captions; answers the caption, the number and the date labels.
std::tuple<TprLabel*, TprLabel*, TprLabel*> TitleRow(QWidget* b, TDataSource* d, const QString& Caption) {
  // The number and date labels are created empty, and FillComputed writes them at printing.
  // Callers unpack the answer by position, so the order caption, number, date must stay.
  QFont bold = b->font();
  bold.setBold(true);
  TprLabel* caption = FormLabel(b, 10, 90, 220, 20, Caption);
  caption->setFont(bold);
  TprLabel* num = FormLabel(b, 230, 90, 90, 20, QString());
  num->setFont(bold);
  TprLabel* date = FormLabel(b, 330, 90, 120, 20, QString(), AmbFrBottom, taCenter);
  FormLabel(b, 330, 110, 120, 20, QStringLiteral("Дата"), 0, taCenter);
  FormField(b, d, 470, 90, 130, 20, "Post", AmbFrBottom, taCenter);
  FormLabel(b, 470, 110, 130, 20, QStringLiteral("Вид платежа"), 0, taCenter);
  return {caption, num, date};
}

// The signatures with the bank's marks beside them, then the table of partial payments, from Y
// on; answers where the form ends.
int SignaturesAndPartialPayments(QWidget* b, int y, const QString& BankMarksCaption) {
  FormLabel(b, 10, y, 240, 20, QStringLiteral("Подписи"), 0, taCenter);
  FormLabel(b, 260, y, 240, 20, BankMarksCaption, 0, taCenter);
  FormLabel(b, 10, y + 40, 80, 20, QStringLiteral("М.П."));
  FormLabel(b, 100, y + 30, 150, 20, QString(), AmbFrBottom);
  FormLabel(b, 100, y + 60, 150, 20, QString(), AmbFrBottom);
  y += 90;
  const char* partial[] = {"№ ч. плат.", "№ плат. ордера", "Дата плат. ордера", "Сумма частичного платежа", "Сумма остатка платежа",
                           "Подпись", "Дата помещения в картотеку", "Отметки банка плательщика"};
  int x = 10;
  // Eight columns of 92 from 10 end at 746, inside the 760 grid. Each has a caption 52 high and
  // one empty row of 20 under it.
  for (const char* p : partial) {
    FormLabel(b, x, y, 92, 52, QString::fromUtf8(p), kBox, taCenter);
    FormLabel(b, x, y + 52, 92, 20, QString(), kBox);
    x += 92;
  }
  return y + 82;
}

// Laid out on a 760-pixel grid, printed narrower so the form fits inside the page margins.
void Narrow(QWidget* b, int Height) {
  // Only the horizontal measures are scaled. At multiples of 10 the division is exact, so
  // neighbours stay joined: the cell at 490 with width 70 becomes 441 and 63, and the one at 560
  // moves to 504. Labels added after this call would keep the wide grid, so it comes last in each
  // layout.
  for (QWidget* w : b->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    w->setGeometry(w->x() * 9 / 10, w->y(), w->width() * 9 / 10, w->height());
  b->resize(690, Height);
}

}  // namespace

TRepCfg* RegisterDemandPrintConfig(const TPrTitleFormClass& FormClass, const QString& Name, const QString& Caption,
                                   bool Fonts) {
  // The setup captures Fonts by value, so it does not matter when the registry runs it.
  return RegisterRepCfg(Name, {.Caption = Caption, .FormClass = FormClass, .Setup = [Fonts](TRepCfg& Cfg) {
                                Cfg.DateFmtEnabled = true;
                                Cfg.FontsEnabled = Fonts;
                                Cfg.Orientation = 1;
                              }});
}

void RegisterDemandPrintConfigs() {
  // The first two configurations print with the same class; TprPltTrebForm::FillComputed tells
  // them apart by RepCfgName. A name changed here must also be changed there and in the lookups of
  // margins and date formats.
  RegisterDemandPrintConfig([] { return std::make_unique<TprPltTrebForm>(); }, QStringLiteral("PltTreb"),
                            QStringLiteral("Платежное требование без акцепта"));
  RegisterDemandPrintConfig([] { return std::make_unique<TprPltTrebForm>(); }, QStringLiteral("PltTrebA"),
                            QStringLiteral("Платежное требование с акцептом"));
  RegisterDemandPrintConfig([] { return std::make_unique<TprPltTrebPorForm>(); }, QStringLiteral("PltTrebPor"),
                            QStringLiteral("Платежное требование-поручение"), false);
}

namespace {
// Its initialiser registers the configurations while the program's static objects are set up, so
// no call from elsewhere is needed.
const bool kRegistered = [] {
  RegisterDemandPrintConfigs();
  return true;
}();
}  // namespace

// One text serves both bill forms, so the demand's number comes back twice: the 0401061 form reads
// it as NumReg, the 0401064 form as NumDoc. Without DateSend a typed null stands in, which keeps
// the set of columns the same. The outer joins keep a bill whose payer or receiver is not found,
// with empty requisites. There is no WHERE clause: the text covers all bills until a condition on
// the key is added.
QStringList BillDemandSql(bool WithDateSend) {
  return {QStringLiteral("SELECT b.Comm Fix, COALESCE(b.SumPrc, 0) SumDoc, b.NumTrb NumReg, b.NumTrb NumDoc, b.DateTrb DateReg,"),
          QStringLiteral("b.PayCond, b.AcceptDay, ") +
              (WithDateSend ? QStringLiteral("b.DateSend,") : QStringLiteral("NULL::timestamp DateSend,")),
          QStringLiteral("b.OperPay, b.FixPay, b.DatePay, b.TurnPay, b.NgBank, b.Post, b.RezField, b.DateDem, b.NumDem,"),
          QStringLiteral("f1.Inn InnRec, f1.Name NameRec, f1.Account AccountRec, f1.NameBank NameBankRec, f1.Mfo MfoRec,"
                         " f1.KaBank KaBankRec,"),
          QStringLiteral("f.Name NamePay, f.Account AccountPay, f.NameBank NameBankPay, f.KaBank KaBankPay, f.Mfo MfoPay,"
                         " f.Inn InnPay"),
          QStringLiteral("FROM bill b"),
          QStringLiteral("LEFT OUTER JOIN firm f1 ON f1.code = b.CodeRec"),
          QStringLiteral("LEFT OUTER JOIN firm f ON f.code = b.CodePay")};
}

// Rubles and kopecks joined by a hyphen, the kopecks in two digits: 7.05 becomes 705 hundredths,
// then 7 and 5, and prints as 7-05. The remainder of a negative number is negative in C++, so its
// sign is removed: -12.05 prints as -12-05.
QString DemandOrderSumText(Currency Sum) {
  const Currency s = Sum.Round(2, TRoundMode::HalfAway);
  const std::int64_t cents = s.Raw() / (Currency::Scale / 100);
  const std::int64_t whole = cents / 100;
  const std::int64_t kop = std::llabs(cents % 100);
  return QString::number(whole) + QLatin1Char('-') + QStringLiteral("%1").arg(kop, 2, 10, QLatin1Char('0'));
}

// ---- 0401061 ----

TPrPTStdForm::TPrPTStdForm() : Data(std::make_unique<TMTable>()), DataDS(std::make_unique<TDataSource>(Data.get())) {
  KeyFieldName = QStringLiteral("KeyPlt");
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  // Margins come from the PltTreb configuration whichever one is printing; if it is not
  // registered, the form keeps those it had.
  if (const TRepCfg* cfg = RepCfgList().FindCfg(QStringLiteral("PltTreb"))) {
    LMargin = cfg->LMargin;
    TMargin = cfg->TMargin;
  }
  TPrintPanel* b = TitlePP;
  TDataSource* d = DataDS.get();
  b->resize(760, 760);

  FormLabel(b, 650, 10, 100, 20, QStringLiteral("0401061"), kBox, taCenter);
  BankMarks(b, {QStringLiteral("Поступ. в банк плат."), QStringLiteral("Оконч. срока акцепта"), QStringLiteral("Списано со сч. плат.")});
  std::tie(std::ignore, LNum, LDate) = TitleRow(b, d, QStringLiteral("ПЛАТЕЖНОЕ ТРЕБОВАНИЕ №"));

  FormLabel(b, 10, 135, 110, 40, QStringLiteral("Условие оплаты"), AmbFrTop | AmbFrBottom);
  LPayCond = FormLabel(b, 120, 135, 400, 40, QString(), AmbFrTop | AmbFrBottom);
  LPayCond->SetWordWrap(true);
  FormLabel(b, 520, 135, 110, 40, QStringLiteral("Срок для акцепта"), AmbFrTop | AmbFrBottom | AmbFrLeft);
  FormField(b, d, 630, 135, 120, 40, "AcceptDay", AmbFrTop | AmbFrBottom | AmbFrLeft);
  FormLabel(b, 10, 175, 125, 40, QStringLiteral("Сумма прописью"), AmbFrBottom);
  LSumWords = FormLabel(b, 135, 175, 615, 40, QString(), AmbFrBottom);
  LSumWords->SetWordWrap(true);
  FormLabel(b, 490, 215, 70, 20, QStringLiteral("Сумма"), AmbFrLeft | AmbFrRight | AmbFrBottom);
  LSum = FormLabel(b, 560, 215, 190, 20, QString(), AmbFrBottom);
  int y = SidesBlock(b, d, 215);
  CodesBlock(b, d, y - 60, false);
  FormLabel(b, 10, y + 5, 480, 20, QStringLiteral("Назначение платежа"));
  LPurpose = FormLabel(b, 10, y + 25, 740, 60, QString());
  LPurpose->SetWordWrap(true);
  y += 90;
  FormLabel(b, 10, y, 740, 30, QStringLiteral("Дата отсылки (вручения) плательщику предусмотренных договором документов"),
      AmbFrTop);
  FormField(b, d, 560, y + 30, 190, 20, "DateSend", AmbFrBottom);
  y += 55;
  Narrow(b, SignaturesAndPartialPayments(b, y, QStringLiteral("Отметки банка получателя")));
  // The bound fields read Data, so it is refilled from the title query before each printing. With
  // the query closed Data stays closed too, and FillComputed leaves its labels blank.
  b->BeforePrint = [this](TPrintPanel&) {
    Data->Close();
    if (TitleQR->Active()) Data->CopyDataSet(TitleQR.get());
    FillComputed();
  };
}

TPrPTStdForm::~TPrPTStdForm() = default;

// A zero date prints as nothing. A non-zero date format of the configuration selects the long
// text, zero the short one.
QString TPrPTStdForm::DateText(const QString& CfgName, TDateTime Date) const {
  if (Date.IsZero()) return QString();
  if (RepCfgList().GetDateFmt(CfgName) != 0) return DateTextLong(Date);
  return DateToStrDmy(Date);
}

// Clears first, since the labels keep the text of the last document printed. With no document key
// or no row it stops there, and these places print blank.
void TPrPTStdForm::FillComputed() {
  for (TprLabel* l : {LNum, LDate, LSum, LSumWords, LPurpose, LPayCond}) l->SetCaption(QString());
  if (DocKey <= 0 || !Data->Active() || Data->IsEmpty()) return;
  TDataSet* q = Data.get();
  const Currency sum = SumOf(q, "SumDoc");
  // Figures and words follow the Cb settings here, unlike in the 0401064 form, which has its own
  // fixed notation.
  LSum->SetCaption(PaySumText(CbSeparator, CbZero, sum));
  LSumWords->SetCaption(MoneyInWordsOpt(CbRequired, sum));
  LNum->SetCaption(TextOf(q, "NumReg").trimmed());
  LDate->SetCaption(DateText(RepCfgName.isEmpty() ? QStringLiteral("PltTreb") : RepCfgName, DateOf(q, "DateReg")));
  LPurpose->SetCaption(TextOf(q, "Fix"));
  LPayCond->SetCaption(TextOf(q, "PayCond"));
}

// The base constructor has built the layout; this form differs in its source, a bill with its send
// date, found by KeyBill instead of KeyPlt.
TprPltTrebForm::TprPltTrebForm() {
  KeyFieldName = QStringLiteral("KeyBill");
  TitleQR->SQL().Assign(BillDemandSql(true));
}

// Replaces the payment condition that the base wrote from PayCond. The tests are repeated because
// the base's early return does not end this method.
void TprPltTrebForm::FillComputed() {
  TPrPTStdForm::FillComputed();
  if (DocKey <= 0 || !Data->Active() || Data->IsEmpty()) return;
  TDataSet* q = Data.get();
  const TDateTime dateDem = DateOf(q, "DateDem");
  const QString numDem = TextOf(q, "NumDem").trimmed();
  // The text without acceptance cites an agreement and needs both its number and its date, so if
  // either is missing the form prints with acceptance even under PltTreb. With number 15 it reads
  // "Без акцепта. Согласно договору №15 от", followed by the date.
  if (RepCfgName.compare(QLatin1String("PltTrebA"), Qt::CaseInsensitive) == 0 || dateDem.IsZero() || numDem.isEmpty())
    LPayCond->SetCaption(QStringLiteral("С акцептом"));
  else
    LPayCond->SetCaption(QStringLiteral("Без акцепта. Согласно договору №") + numDem + QStringLiteral(" от ") +
                         DateToStrDmy(dateDem) + QStringLiteral("г."));
}

// ---- 0401071 ----

TPrIncPorStdForm::TPrIncPorStdForm() : Data(std::make_unique<TMTable>()), DataDS(std::make_unique<TDataSource>(Data.get())) {
  KeyFieldName = QStringLiteral("KeyPlt");
  RepCfgName = QStringLiteral("InPor");
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  TPrintPanel* b = TitlePP;
  TDataSource* d = DataDS.get();
  b->resize(760, 760);

  FormLabel(b, 650, 10, 100, 20, QStringLiteral("0401071"), kBox, taCenter);
  BankMarks(b, {QStringLiteral("Поступ. в банк плат."), QStringLiteral("Списано со сч. плат.")});
  // Field 101, the payer's status, in its own box at the right.
  FormField(b, d, 700, 50, 50, 20, "SenderStatus", kBox, taCenter);
  std::tie(LCaption, LNum, LDate) = TitleRow(b, d, QStringLiteral("ИНКАССОВОЕ ПОРУЧЕНИЕ №"));

  FormLabel(b, 10, 135, 125, 40, QStringLiteral("Сумма прописью"), AmbFrTop | AmbFrBottom);
  LSumWords = FormLabel(b, 135, 135, 615, 40, QString(), AmbFrTop | AmbFrBottom);
  LSumWords->SetWordWrap(true);
  FormLabel(b, 490, 175, 70, 20, QStringLiteral("Сумма"), AmbFrLeft | AmbFrRight | AmbFrBottom);
  LSum = FormLabel(b, 560, 175, 190, 20, QString(), AmbFrBottom);
  int y = SidesBlock(b, d, 175);
  CodesBlock(b, d, y - 60, true);
  // The tax requisites, fields 104 to 110.
  int x = 10;
  // The seven widths add up to 740, so the boxes run from 10 to 750, the right edge of the rows
  // above. A change of one width has to be made up in another.
  for (const auto& [field, w] : {std::pair{"BClasCode", 170}, std::pair{"MOBCode", 110}, std::pair{"PayOsn", 60}, std::pair{"TaxPeriod", 120},
                                 std::pair{"TrbNum", 120}, std::pair{"TrbDate", 100}, std::pair{"PayType", 60}}) {
    FormField(b, d, x, y, w, 20, field, kBox, taCenter);
    x += w;
  }
  y += 25;
  FormLabel(b, 10, y, 480, 20, QStringLiteral("Назначение платежа"));
  LPurpose = FormLabel(b, 10, y + 20, 740, 60, QString());
  LPurpose->SetWordWrap(true);
  y += 85;
  Narrow(b, SignaturesAndPartialPayments(b, y, QStringLiteral("Отметки банка")));
  // Data is refilled before FillComputed reads it. The caption is taken from the configuration at
  // this point, so a changed one shows at the next printing; an empty caption or a missing
  // configuration falls back to the standard words.
  b->BeforePrint = [this](TPrintPanel&) {
    Data->Close();
    if (TitleQR->Active()) Data->CopyDataSet(TitleQR.get());
    FillComputed();
    const TRepCfg* cfg = RepCfgList().FindCfg(RepCfgName);
    const QString caption = cfg && !cfg->Caption.isEmpty() ? cfg->Caption : QStringLiteral("Инкассовое поручение");
    LCaption->SetCaption(caption.toUpper() + QStringLiteral(" №"));
  };
}

TPrIncPorStdForm::~TPrIncPorStdForm() = default;

// The caption is not cleared with the rest, as BeforePrint sets it whether or not there is a
// document. The number is read from NumDoc here, not from NumReg.
void TPrIncPorStdForm::FillComputed() {
  for (TprLabel* l : {LNum, LDate, LSum, LSumWords, LPurpose}) l->SetCaption(QString());
  if (DocKey <= 0 || !Data->Active() || Data->IsEmpty()) return;
  TDataSet* q = Data.get();
  LNum->SetCaption(TextOf(q, "NumDoc").trimmed());
  const Currency sum = SumOf(q, "SumDoc");
  LSum->SetCaption(PaySumText(CbSeparator, CbZero, sum));
  LSumWords->SetCaption(MoneyInWordsOpt(CbRequired, sum));
  const TDateTime date = DateOf(q, "DateReg");
  if (!date.IsZero()) LDate->SetCaption(RepCfgList().GetDateFmt(RepCfgName) != 0 ? DateTextLong(date) : DateToStrDmy(date));
  LPurpose->SetCaption(TextOf(q, "Fix"));
}

// ---- 0401064 ----

TprPltTrebPorForm::TprPltTrebPorForm() {
  KeyFieldName = QStringLiteral("KeyBill");
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  // The query leaves DateSend null, as this form has no place for it.
  TitleQR->SQL().Assign(BillDemandSql(false));
  TPrintPanel* b = TitlePP;
  // Fields are bound straight to the title query's source, so there is no copy to refill before
  // printing.
  TDataSource* d = TitleDS.get();
  b->resize(760, 760);
  QFont bold = b->font();
  bold.setBold(true);
  FormLabel(b, 650, 10, 100, 20, QStringLiteral("0401064"), kBox, taCenter);
  FormLabel(b, 10, 30, 170, 20, QString(), AmbFrBottom);
  FormLabel(b, 10, 50, 170, 20, QStringLiteral("Поступ. в банк плат."));
  FormLabel(b, 200, 30, 170, 20, QString(), AmbFrBottom);
  FormLabel(b, 200, 50, 170, 20, QStringLiteral("Списано со сч. плат."));
  // The longer caption takes 310, so number, date and kind start further right than in TitleRow
  // and are placed here one by one.
  FormLabel(b, 10, 90, 310, 20, QStringLiteral("ПЛАТЁЖНОЕ ТРЕБОВАНИЕ-ПОРУЧЕНИЕ  №"))->setFont(bold);
  LNum = FormLabel(b, 320, 90, 80, 20, QString());
  LNum->setFont(bold);
  LDate = FormLabel(b, 410, 90, 110, 20, QString(), AmbFrBottom, taCenter);
  FormLabel(b, 410, 110, 110, 20, QStringLiteral("Дата"), 0, taCenter);
  FormField(b, d, 540, 90, 110, 20, "Post", AmbFrBottom, taCenter);
  FormLabel(b, 540, 110, 110, 20, QStringLiteral("Вид платежа"), 0, taCenter);

  FormLabel(b, 10, 135, 110, 40, QStringLiteral("Условие оплаты"), AmbFrTop | AmbFrBottom);
  FormField(b, d, 120, 135, 630, 40, "PayCond", AmbFrTop | AmbFrBottom);
  FormLabel(b, 10, 175, 125, 40, QStringLiteral("Сумма прописью"), AmbFrBottom);
  // The list holds two labels, this one and the sum to be paid further down; both get the same
  // words.
  LSumWords << FormLabel(b, 135, 175, 615, 40, QString(), AmbFrBottom);
  FormLabel(b, 490, 215, 70, 20, QStringLiteral("Сумма"), AmbFrLeft | AmbFrRight | AmbFrBottom);
  LSum = FormLabel(b, 560, 215, 190, 20, QString(), AmbFrBottom);
  int y = SidesBlock(b, d, 215);
  CodesBlock(b, d, y - 60, true);
  FormLabel(b, 10, y + 5, 480, 20, QStringLiteral("Назначение платежа"));
  FormField(b, d, 10, y + 25, 740, 60, "Fix");
  y += 90;
  FormLabel(b, 10, y, 200, 40, QStringLiteral("Сумма к оплате прописью"), AmbFrTop);
  LSumWords << FormLabel(b, 210, y, 540, 40, QString(), AmbFrTop | AmbFrBottom);
  y += 50;
  FormLabel(b, 10, y, 240, 20, QStringLiteral("Подписи плательщика"), 0, taCenter);
  FormLabel(b, 260, y, 240, 20, QStringLiteral("Подписи получателя"), 0, taCenter);
  FormLabel(b, 520, y, 230, 20, QStringLiteral("Отметки банка"), 0, taCenter);
  FormLabel(b, 10, y + 40, 80, 20, QStringLiteral("М.П."));
  for (int x : {100, 300}) {
    FormLabel(b, x, y + 30, 150, 20, QString(), AmbFrBottom);
    FormLabel(b, x, y + 60, 150, 20, QString(), AmbFrBottom);
  }
  Narrow(b, y + 90);
  b->BeforePrint = [this](TPrintPanel&) { FillComputed(); };
}

// Works as in the other two forms but reads the title query directly. The words come from
// MoneyInWords, without the Cb settings, and the figures from DemandOrderSumText.
void TprPltTrebPorForm::FillComputed() {
  for (TprLabel* l : {LNum, LDate, LSum}) l->SetCaption(QString());
  for (TprLabel* l : LSumWords) l->SetCaption(QString());
  TDataSet* q = TitleQR.get();
  if (DocKey <= 0 || !q->Active() || q->IsEmpty()) return;
  const Currency sum = SumOf(q, "SumDoc");
  LSum->SetCaption(DemandOrderSumText(sum));
  for (TprLabel* l : LSumWords) l->SetCaption(MoneyInWords(sum));
  LNum->SetCaption(TextOf(q, "NumDoc").trimmed());
  const TDateTime date = DateOf(q, "DateReg");
  // The configuration name is fixed here, so RepCfgName has no effect on this form's date.
  if (!date.IsZero())
    LDate->SetCaption(RepCfgList().GetDateFmt(QStringLiteral("PltTrebPor")) != 0 ? DateTextLong(date) : DateToStrDmy(date));
}
