/*
 * Prints the act of work performed for one bill. PrintActVR leads the run: it may show the options
 * window, then creates the form, has it write its SQL batch into TitleQR and prints two copies.
 * The constructor lays the band out from top to bottom and leaves the labels with computed text
 * empty; TitlePPBeforePrint fills them from the batch's row, the settings and the options window.
 * SignerInOneText shapes the layout, the batch and the filling alike, so it must keep one value
 * from construction to the end of printing.
 */
#include "PrActVRForm.h"

#include "ActBand.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "DateTexts.h"
#include "FormActVR.h"
#include "GuardParams.h"
#include "MoneyWords.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "SqlUtils.h"
#include "SystemPrinter.h"

#include <QtWidgets/QLineEdit>

using namespace amb::bill::act;

// With false, post and name travel as separate Dol and Fio columns and are joined when the band
// prints; with true the batch joins them and creates no Dol columns. Switching from true to false
// after the batch is built would send the print handler to fields the row does not have.
bool TPrActVRForm::SignerInOneText = false;

namespace {

// Serves both as the registration name and as the settings section, so changing it would lose the
// stored settings. It must stay above kRegistered, whose initialiser already uses it while the
// library loads.
const QString kName = QStringLiteral("ActVR");
const QChar Q = QLatin1Char('"');

// Wraps an SQL expression so that its text fits a temp table column: Cut("Src.inn", 12) gives
// left(Src.inn, 12). Without it one overlong value would make the server refuse the whole
// statement. The width has to equal the VARCHAR length declared in BuildActVRSql.
QString Cut(const QString& Expr, int Width) {
  return QStringLiteral("left(") + Expr + QStringLiteral(", ") + QString::number(Width) + QLatin1Char(')');
}

// Both factories are lambdas, so registering creates neither a form nor a window. This runs at
// load and again from ActVRCfg, so it must bear being repeated.
TRepCfgActVR* RegisterActVR() {
  return RegisterRepCfg<TRepCfgActVR>(kName, {.Caption = QStringLiteral("Акт сдачи-приемки выполненных работ"),
                                              .FormClass = [] { return std::make_unique<TPrActVRForm>(); },
                                              .EditFormClass = [] { return std::make_unique<TFormRCActVR>(); }});
}

// Exists for the side effect of its initialiser, which registers the report during static
// initialisation; the value itself is not read.
const bool kRegistered = [] {
  RegisterActVR();
  return true;
}();

}  // namespace

// ---- settings ----

TRepCfgActVR::TRepCfgActVR() {
  OrientationEnabled = false;
  PrinterEnabled = true;
}

// The works text and the number switch come from the shared store, the executor's name from the
// user's own file. If either file is unavailable, its fields keep the values they had, and the
// result is still true.
bool TRepCfgActVR::Load() {
  TRepCfg::Load();
  // Set after the common load, so that whatever the load leaves in this field is overridden.
  CountFromUser = false;
  if (TAmbIniFile* ini = SettingsStore()) {
    WorkString = ini->ReadString(Name(), QStringLiteral("WorkString"), QString());
    PrActNum = ini->ReadBool(Name(), QStringLiteral("PrActNum"), false);
  }
  if (TAmbIniFile* usr = UserSettingsFile()) Ispolnitel = usr->ReadString(Name(), QStringLiteral("Ispolnitel"), QString());
  return true;
}

// The defaults given here, an empty string and false, must stay equal to those in Load; otherwise
// a setting left out as default would read back as something else.
void TRepCfgActVR::Save() {
  TRepCfg::Save();
  WriteSettingString(Name(), QStringLiteral("WorkString"), WorkString, QString());
  WriteSettingBool(Name(), QStringLiteral("PrActNum"), PrActNum, false);
  if (TAmbIniFile* usr = UserSettingsFile())
    usr->WriteStringUnlessDefault(Name(), QStringLiteral("Ispolnitel"), Ispolnitel, QString());
}

// The form class, the count flag and a ready form take no part: PrintActVR creates its own form.
// The options are asked for here, so false means that the user cancelled.
bool TRepCfgActVR::PrintReport(const TPrTitleFormClass&, int Key, bool PreviewMode, bool, TPrTitleForm*) {
  return PrintActVR(Key, PreviewMode, true);
}

TRepCfgActVR* ActVRCfg() {
  // Repeating the registration keeps the lookup below from depending on what happened at load.
  // Callers use the result without a null check, which is why a failed lookup has to raise.
  RegisterActVR();
  // Another class under the name is not this act's configuration.
  auto* cfg = dynamic_cast<TRepCfgActVR*>(RepCfgList().CfgByName(kName));
  if (!cfg) throw EAmbError(QStringLiteral("Отчет ") + kName + QStringLiteral(" не найден"));
  return cfg;
}

// ---- the form ----

TPrActVRForm::TPrActVRForm() : QTmp(std::make_unique<TAmbQuery>()) {
  Title = QStringLiteral("Акт приема-сдачи выполненных работ");
  StartActForm(*this, *QTmp);

  TPrintPanel* b = TitlePP;
  TDataSource* ds = TitleDS.get();
  // Top edge of the row being laid out. Both columns are placed at it before it moves on, and its
  // last value becomes the band's height.
  int y = 0;
  ExecutorHeading(b, y);
  Label(b, kActRight, y, kActRightW, kActRow, QStringLiteral("Наименование ") + Q + QStringLiteral("Клиента") + Q, nullptr,
        taLeftJustify, kPx8, true);
  y += kActRow;
  // The suffix picks the side's fields, "Inn" + "Rec" giving InnRec, so these names must match the
  // columns of the batch. The offsets keep one row free of overlap: the first value spans 28 to
  // 123, the next label 125 to 155 and its value 155 to 255.
  for (const auto& [x, side] : {std::pair{kActLeft, "Rec"}, std::pair{kActRight, "Pay"}}) {
    Label(b, x, y, 28, kActRow, QStringLiteral("ИНН"));
    DBText(b, ds, (QByteArray("Inn") + side).constData(), x + 28, y, 95, kActRow);
    Label(b, x + 125, y, 30, kActRow, QStringLiteral("КПП"));
    DBText(b, ds, (QByteArray("Kpp") + side).constData(), x + 155, y, 100, kActRow);
  }
  y += kActRow;
  SideRows(b, y, LNameRec, LNamePay, 2, "LNameRec", "LNamePay");
  SideRows(b, y, LAddressRec, LAddressPay, 2, "LAddressRec", "LAddressPay");
  // The three bank rows are placed relative to an unchanged y, because the second pass must start
  // at the same height as the first; y moves past them after the loop. Subtracting the caption's
  // width, as in w - 25, ends the value exactly at the column's edge.
  for (const auto& [x, side, w] : {std::tuple{kActLeft, "Rec", kActColW}, std::tuple{kActRight, "Pay", kActRightW}}) {
    Label(b, x, y, 25, kActRow, QStringLiteral("р/с"));
    DBText(b, ds, (QByteArray("Account") + side).constData(), x + 25, y, w - 25, kActRow);
    Label(b, x, y + kActRow, 15, kActRow, QStringLiteral("в"));
    DBText(b, ds, (QByteArray("NameBank") + side).constData(), x + 15, y + kActRow, w - 15, kActRow);
    Label(b, x, y + 2 * kActRow, 30, kActRow, QStringLiteral("БИК"));
    DBText(b, ds, (QByteArray("MFO") + side).constData(), x + 30, y + 2 * kActRow, 90, kActRow);
    Label(b, x + 125, y + 2 * kActRow, 35, kActRow, QStringLiteral("ОКПО"));
    DBText(b, ds, (QByteArray("Okpo") + side).constData(), x + 160, y + 2 * kActRow, 110, kActRow);
  }
  y += 3 * kActRow + 8;

  // The word's box is 50 wide around the middle, and the number's label begins where it ends. The
  // word therefore stays centred whether or not a number prints.
  LAct = Label(b, kActWidth / 2 - 25, y, 50, 18, QStringLiteral("АКТ"), "LAct", taCenter, kPx12, true);
  LActNum = Label(b, kActWidth / 2 + 25, y, 200, 18, QString(), "LActNum", taLeftJustify, kPx12, true);
  y += 18;
  prLabel8 = Label(b, 0, y, kActWidth, 15, QStringLiteral("сдачи - приемки выполненных работ"), "prLabel8", taCenter, kPx10, true);
  y += 15 + 4;
  LDateCur = Label(b, kActLeft, y, 300, kActRow, QString(), "LDateCur");
  DBText(b, ds, "City", kActWidth - 214, y, 200, kActRow)->SetAlignment(taRightJustify);
  y += kActRow + 4;

  const QString fioHint = QStringLiteral("(должность, фамилия, имя, отчество)");
  const int full = kActWidth - 2 * kActLeft;
  Label(b, kActLeft, y, full, kActRow, QStringLiteral("Мы, нижеподписавшиеся, представитель ") + Q + QStringLiteral("Исполнителя") + Q);
  y += kActRow;
  // y advances in the loop header together with i, so it stands below both lines afterwards. The
  // bottom frame leaves a ruled line even where the text is short. The name's buffer lives only
  // until the end of the statement, so the pointer must not be kept beyond it.
  for (int i = 1; i <= 2; ++i, y += kActRow)
    LFIORec << Label(b, kActLeft, y, full, kActRow, QString(), ("LFIORec" + QByteArray::number(i)).constData(), taLeftJustify,
                     kPx8, true, AmbFrBottom);
  Label(b, 0, y, kActWidth, 11, fioHint, nullptr, taCenter, 9);
  y += 11;
  Label(b, kActLeft, y, full, kActRow, QStringLiteral("с одной стороны, и представитель ") + Q + QStringLiteral("Клиента") + Q);
  y += kActRow;
  for (int i = 1; i <= 2; ++i, y += kActRow)
    LFIOPay << Label(b, kActLeft, y, full, kActRow, QString(), ("LFIOPay" + QByteArray::number(i)).constData(), taLeftJustify,
                     kPx8, true, AmbFrBottom);
  Label(b, 0, y, kActWidth, 11, fioHint, nullptr, taCenter, 9);
  y += 11;
  Label(b, kActLeft, y, full, kActRow, QStringLiteral("с другой стороны, составили настоящий акт в том, что исполнителем выполнен, а ") +
                                     Q + QStringLiteral("Клиентом") + Q + QStringLiteral(" принят следующий объем работ:"));
  y += kActRow;
  Label(b, kActLeft, y, 55, kActRow, QStringLiteral("в период"));
  LDatePer = Label(b, kActLeft + 55, y, full - 55, kActRow, QString(), "LDatePer", taLeftJustify, kPx8, true);
  y += kActRow;
  LWork = Label(b, kActLeft, y, full, kActRow, QString(), "LWork", taLeftJustify, kPx8, true);
  y += kActRow;
  Label(b, kActLeft, y, 55, kActRow, QStringLiteral("на сумму"));
  // The first sum line is 55 narrower because it shares its row with the caption. The order of
  // appending matters, since Split receives this list to spread the text over.
  LSum << Label(b, kActLeft + 55, y, full - 55, 15, QString(), "LSum", taLeftJustify, kPx10, true, AmbFrBottom);
  y += 15;
  LSum << Label(b, kActLeft, y, full, 15, QString(), "LSum1", taLeftJustify, kPx10, true, AmbFrBottom);
  y += 15;
  Label(b, 0, y, kActWidth, 11, QStringLiteral("(сумма цифрами и прописью)"), nullptr, taCenter, 9);
  y += 13;
  Label(b, kActLeft, y, full, kActRow, QStringLiteral("Услуги осуществлены качественно и в срок, взаимных претензий у сторон нет."));
  y += kActRow + 6;
  Label(b, kActLeft, y, 300, kActRow, QStringLiteral("Работу сдал:"), nullptr, taLeftJustify, kPx8, true);
  Label(b, kActRight, y, kActRightW, kActRow, QStringLiteral("Работу принял:"), nullptr, taLeftJustify, kPx8, true);
  y += kActRow;
  Label(b, kActLeft, y, 300, kActRow, QStringLiteral("от ") + Q + QStringLiteral("Исполнителя") + Q);
  Label(b, kActRight, y, kActRightW, kActRow, QStringLiteral("от ") + Q + QStringLiteral("Клиента") + Q);
  y += kActRow + 10;
  Label(b, kActLeft, y, 110, kActRow, QString(), nullptr, taLeftJustify, kPx8, false, AmbFrBottom);
  LIspolnitel = Label(b, kActLeft + 120, y, 190, kActRow, QString(), "LIspolnitel", taCenter, kPx8, false, AmbFrBottom);
  Label(b, kActRight, y, 110, kActRow, QString(), nullptr, taLeftJustify, kPx8, false, AmbFrBottom);
  LClientName = Label(b, kActRight + 120, y, 150, kActRow, QString(), "LClientName", taLeftJustify, kPx8, false, AmbFrBottom);
  y += kActRow;
  Label(b, kActLeft, y, 110, 11, QStringLiteral("(подпись)"), nullptr, taCenter, 9);
  Label(b, kActLeft + 120, y, 190, 11, QStringLiteral("(ф. и. о. )"), nullptr, taCenter, 9);
  Label(b, kActRight, y, 110, 11, QStringLiteral("(подпись)"), nullptr, taCenter, 9);
  auto* clientHint = Label(b, kActRight + 120, y, 150, 11, QStringLiteral("(ф. и. о. )"), "LClientHint", taCenter, 9);
  y += 13;
  Label(b, kActLeft + 30, y, 60, kActRow, QStringLiteral("М.П."));
  Label(b, kActRight + 30, y, 60, kActRow, QStringLiteral("М.П."));
  y += kActRow + 2;
  // A row added to the layout must also advance y, or it would fall outside the band.
  b->resize(kActWidth, y);
  // The labels are hidden rather than left out, so LClientName stays a valid pointer and the
  // height is the same in both modes.
  if (SignerInOneText) {
    LClientName->hide();
    clientHint->hide();
  }

  // A name "ABC" prints as "/ ABC /", while a blank one leaves just the ruled line without stray
  // slashes. It is read once, at construction, so a later change of the setting shows on the next
  // form created.
  TRepCfgActVR* cfg = ActVRCfg();
  const QString ispolnitel = cfg->Ispolnitel.trimmed();
  LIspolnitel->SetCaption(ispolnitel.isEmpty() ? QString() : QStringLiteral("/ ") + ispolnitel + QStringLiteral(" /"));
  LMargin = cfg->LMargin;
  TMargin = cfg->TMargin;
  // Kept so that the print handler can put the standard subtitle back after a contract's own text
  // has replaced it.
  FDesignSubtitle = prLabel8->Caption();
  b->BeforePrint = [this](TPrintPanel&) { TitlePPBeforePrint(); };
}

TPrActVRForm::~TPrActVRForm() = default;

// Collects the bill, its tax and both firms in one temp table row and selects it. BillKey must be
// set beforehand, as it is written into the text; for a key without a bill the table stays empty
// and the SELECT returns no row. The query is left closed with its new text.
void TPrActVRForm::BuildActVRSql() {
  const QString key = SqlIntLiteral(BillKey);
  // The contract's subtitle column joins the batch only when both conditions hold. The same flag
  // governs the table, the insert list, the select list and the join, which have to agree; the
  // print handler tests for the field itself.
  const bool content = ContentColumnsPresent && AgrTablesPresent();
  const bool posts = !SignerInOneText;
  QString side;
  for (const char* s : {"Pay", "Rec"}) {
    const QString x = QString::fromLatin1(s);
    side += QStringLiteral(", inn") + x + QStringLiteral(" VARCHAR(12), Kpp") + x + QStringLiteral(" VARCHAR(10), name") + x +
            QStringLiteral(" VARCHAR(250), account") + x + QStringLiteral(" VARCHAR(20), namebank") + x +
            QStringLiteral(" VARCHAR(70), mfo") + x + QStringLiteral(" VARCHAR(20), kabank") + x +
            QStringLiteral(" VARCHAR(20), address") + x + QStringLiteral(" VARCHAR(70), okonh") + x +
            QStringLiteral(" VARCHAR(30), okpo") + x + QStringLiteral(" VARCHAR(10), Phone") + x +
            QStringLiteral(" VARCHAR(30), Fio") + x + QStringLiteral(" VARCHAR(250)") +
            (posts ? QStringLiteral(", Dol") + x + QStringLiteral(" VARCHAR(250)") : QString());
  }
  // A run that broke off before the final DROP can leave the table in the session, and CREATE
  // would then fail. In the INSERT below, the column list and the select list must keep the same
  // order, which is why ContAkt comes last in both.
  QStringList sql{QStringLiteral("DROP TABLE IF EXISTS tmp_Bill;"),
                  QStringLiteral("CREATE TEMP TABLE tmp_Bill (n INT GENERATED BY DEFAULT AS IDENTITY, KeyBill INT, codepay INT,"
                                 " coderec INT, CodeSrc INT, sumprc NUMERIC(19,4), TaxSum NUMERIC(19,4), NumReg VARCHAR(10),"
                                 " numdem VARCHAR(30), datedem TIMESTAMP(0), keycnt INT, HstCode INT, SgnDate TIMESTAMP(0)") +
                      side + QStringLiteral(", City VARCHAR(20)") + (content ? QStringLiteral(", ContAkt VARCHAR(250)") : QString()) +
                      QStringLiteral(");"),
                  QStringLiteral("INSERT INTO tmp_Bill (KeyBill,codepay,coderec,CodeSrc,NumReg,numdem,datedem,keycnt,sumprc") +
                      (content ? QStringLiteral(",ContAkt") : QString()) + QLatin1Char(')'),
                  QStringLiteral("SELECT KeyBill,codepay,coderec,CodeSrc,") + Cut(QStringLiteral("NumReg"), 10) + QLatin1Char(',') +
                      Cut(QStringLiteral("numdem"), 30) + QStringLiteral(",datedem,COALESCE(keycnt,0),sumprc") +
                      (content ? QLatin1Char(',') + Cut(QStringLiteral("Agh.ContAkt"), 250) : QString()),
                  QStringLiteral("FROM Bill")};
  // The left join keeps the bill's row when it has no matching contract; ContAkt is then NULL and
  // the standard subtitle stays.
  if (content) sql << SqlLeftJoin(QStringLiteral("AgrHdr Agh"), QStringLiteral("Agh.AgrKey=Bill.KeyCnt"));
  // The table holds just this bill, so the tax update needs no WHERE of its own.
  sql << QStringLiteral("WHERE KeyBill=") + key + QLatin1Char(';')
      << QStringLiteral("UPDATE tmp_Bill SET TaxSum=(SELECT SUM(Blc.sumtax) FROM ListBlc Blc WHERE Blc.KeyBill=") + key +
             QStringLiteral(");");
  // The executor's details come from the firm in CodeSrc, not from coderec: with CodeSrc 5 and
  // coderec 9, firm 5 is printed. If no firm matches a code, that side's columns stay NULL.
  for (const auto& [s, code] : {std::pair{"Pay", "CodePay"}, std::pair{"Rec", "CodeSrc"}}) {
    const QString x = QString::fromLatin1(s);
    // COALESCE is needed because joining with NULL gives NULL, so a missing post would wipe out
    // the name as well.
    const QString fio = posts ? QStringLiteral("COALESCE(Src.FIO,'')")
                              : QStringLiteral("COALESCE(Src.Post,'')||' '||COALESCE(Src.FIO,'')");
    sql << QStringLiteral("UPDATE tmp_Bill Dst SET inn") + x + QLatin1Char('=') + Cut(QStringLiteral("Src.inn"), 12) +
               QStringLiteral(", Kpp") + x + QLatin1Char('=') + Cut(QStringLiteral("Src.Kpp"), 10) + QStringLiteral(", name") + x +
               QLatin1Char('=') + Cut(QStringLiteral("Src.name"), 250) + QStringLiteral(", account") + x +
               QStringLiteral("=Src.account, namebank") + x + QLatin1Char('=') + Cut(QStringLiteral("Src.namebank"), 70) +
               QStringLiteral(", mfo") + x + QStringLiteral("=Src.mfo, kabank") + x + QStringLiteral("=Src.kabank, address") + x +
               QLatin1Char('=') + Cut(QStringLiteral("Src.address"), 70) + QStringLiteral(", okonh") + x + QLatin1Char('=') +
               Cut(QStringLiteral("Src.okonh"), 30) + QStringLiteral(", okpo") + x + QLatin1Char('=') +
               Cut(QStringLiteral("Src.okpo"), 10) + QStringLiteral(", Phone") + x + QLatin1Char('=') +
               Cut(QStringLiteral("Src.Phone"), 30) + QStringLiteral(", Fio") + x + QLatin1Char('=') + Cut(fio, 250) +
               (posts ? QStringLiteral(", Dol") + x + QLatin1Char('=') + Cut(QStringLiteral("COALESCE(Src.Post,'')"), 250)
                      : QString())
        << QStringLiteral("FROM Firm Src WHERE Src.Code=Dst.") + QString::fromLatin1(code) + QLatin1Char(';');
  }
  sql << QStringLiteral("SELECT * FROM tmp_Bill;") << QStringLiteral("DROP TABLE tmp_Bill;");
  TitleQR->Close();
  TitleQR->SQL().Assign(sql);
}

// Runs before the band prints and sets the computed labels afresh from the current row. A missing
// options window is allowed for: default dates and an empty works text are used in its place.
void TPrActVRForm::TitlePPBeforePrint() {
  TDataSet* q = TitleQR.get();
  TFormActVR* options = FormActVR;
  Split(LNameRec, Trimmed(q, "nameRec"));
  Split(LNamePay, Trimmed(q, "namePay"));
  Split(LAddressRec, Trimmed(q, "AddressRec"));
  Split(LAddressPay, Trimmed(q, "AddressPay"));
  if (SignerInOneText) {
    Split(LFIORec, Text(q, "FIORec"));
    Split(LFIOPay, Text(q, "FIOPay"));
  } else {
    Split(LFIORec, Text(q, "DolRec") + QLatin1Char(' ') + Text(q, "FIORec"));
    Split(LFIOPay, Text(q, "DolPay") + QLatin1Char(' ') + Text(q, "FIOPay"));
  }
  const Currency sum = Money(q, "SumPrc");
  // The column carries four decimals but the words need whole kopecks, so the sum is rounded half
  // away from zero first: 100.125 is spelled as 100.13.
  QString s = SumFigures(sum) + QStringLiteral(" (") + MoneyInWords(sum.Round(2, TRoundMode::HalfAway)) + QLatin1Char(')');
  LActNum->SetCaption(ActVRCfg()->PrActNum ? QStringLiteral("№ ") + Trimmed(q, "NumReg") : QString());
  const Currency tax = Money(q, "TaxSum");
  // Added before the split, so that the tax wording runs on after the sum across the same two
  // lines.
  s += TaxClause(tax);
  Split(LSum, s);
  const QString year = BlankYearText();
  LDateCur->SetCaption(DateTextQuotedOrBlank(year, options ? options->ActDate : TDateTime()));
  LDatePer->SetCaption(QStringLiteral("с ") + DateTextQuotedOrBlank(year, options ? options->DateBeg : TDateTime()) +
                       QStringLiteral(" по ") + DateTextQuotedOrBlank(year, options ? options->DateEnd : TDateTime()));
  // Restored first, so that a contract's text from an earlier print does not linger when this row
  // has none.
  prLabel8->SetCaption(FDesignSubtitle);
  if (HasField(q, "ContAkt") && !Text(q, "ContAkt").isEmpty()) prLabel8->SetCaption(Text(q, "ContAkt"));
  LWork->SetCaption(options ? options->WorkText() : QString());
}

bool PrintActVR(int BillKey, bool Preview, bool AskOptions) {
  TRepCfgActVR* cfg = ActVRCfg();
  // Created once and kept, so entries carry over to the next print. With AskOptions false,
  // whatever the window currently holds is printed without showing it.
  if (!FormActVR) FormActVR = new TFormActVR;
  if (AskOptions) {
    // A configured works text replaces what was typed last time; an empty setting leaves that text
    // in place.
    if (!cfg->WorkString.isEmpty()) FormActVR->EWork->setText(cfg->WorkString);
    // Cancelling returns before the printer's settings are touched, so there is nothing to put
    // back.
    if (FormActVR->ShowModal() != mrOk) return false;
  }
  TPrinterPreview* printer = PreviewPrinter();
  // Has to be a named object set up before PreviewMode changes, since it lasts to the end of the
  // function and covers the whole print. The form is declared after it and is therefore destroyed
  // first.
  TRepCfgPrinterScope scope(*cfg);
  printer->PreviewMode = Preview;
  auto form = std::make_unique<TPrActVRForm>();
  // The order is fixed: the batch takes its key from BillKey, and printing needs the batch in
  // TitleQR.
  form->BillKey = BillKey;
  form->BuildActVRSql();
  form->PrintTwoCopies();
  return true;
}
