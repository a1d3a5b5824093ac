/*
 * Prints the act of services rendered for one bill, together with its settings and the window that
 * edits them. PrintActPS creates the form, has PrepareQuery load the title query with the batch
 * from BuildActBillSql, and then prints. The constructor lays out the band and sets the texts that
 * depend on settings, while TitlePPBeforePrint sets those that depend on the bill's row. The
 * settings come from the configuration registered under kName, and the dates and contract phrase
 * from the shared options window FormActPS, which may be null. PrintCopies puts two acts on a page
 * with a cut line between them.
 */
#include "PrActPsForm.h"

#include "ActBand.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "FormActPS.h"
#include "GuardParams.h"
#include "Image.h"
#include "MoneyWords.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "WaitCursor.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

using namespace amb::bill::act;

namespace {

// Registration and lookup both use this name, so ActPSCfg finds what RegisterActPS entered.
const QString kName = QStringLiteral("SFAct");
const QChar Q = QLatin1Char('"');

// Text cut to the width of the column it goes into, as the old server did.
QString Cut(const QString& Expr, int Width) { return QStringLiteral("left(") + Expr + QStringLiteral(", ") + QString::number(Width) + QLatin1Char(')'); }

}  // namespace

// ---- settings ----

bool TRepCfgActPS::Load() {
  TRepCfg::Load();
  TAmbIniFile* ini = SettingsStore();
  bool handled = false;
  // A handler may supply ClientIsCustomer itself and set handled, and the stored value is then not
  // read. It is asked before the check for a settings store, so it works without one.
  if (OnReadValue) OnReadValue(this, QStringLiteral("ClientIsCustomer"), handled);
  // Without a store the remaining fields keep their present values, and the load still counts as
  // successful.
  if (!ini) return true;
  const QString& s = Name();
  if (!handled) ClientIsCustomer = ini->ReadBool(s, QStringLiteral("ClientIsCustomer"), false);
  Ispolnitel = ini->ReadString(s, QStringLiteral("Ispolnitel"), QString());
  Prim = ini->ReadString(s, QStringLiteral("Prim"), QString());
  ServicesProvided = ini->ReadString(s, QStringLiteral("ServicesProvided"), QString());
  // An empty stored phrase is replaced by the default, so a phrase cleared by the user comes back
  // as the default at the next load.
  if (ServicesProvided.isEmpty()) ServicesProvided = DefaultServicesProvided();
  PrActNum = ini->ReadBool(s, QStringLiteral("PrActNum"), false);
  PrEmpAct = ini->ReadBool(s, QStringLiteral("PrEmpAct"), false);
  return true;
}

void TRepCfgActPS::Save() {
  TRepCfg::Save();
  const QString& s = Name();
  bool handled = false;
  // The counterpart of the handler in Load: once it reports the value as handled, nothing is
  // written for that key.
  if (OnWriteValue) OnWriteValue(this, QStringLiteral("ClientIsCustomer"), handled);
  if (!handled) WriteSettingBool(s, QStringLiteral("ClientIsCustomer"), ClientIsCustomer, false);
  WriteSettingString(s, QStringLiteral("Ispolnitel"), Ispolnitel, QString());
  WriteSettingString(s, QStringLiteral("Prim"), Prim, QString());
  // The last argument is the value Load arrives at when the key is missing. Change the default in
  // both places together.
  WriteSettingString(s, QStringLiteral("ServicesProvided"), ServicesProvided, DefaultServicesProvided());
  WriteSettingBool(s, QStringLiteral("PrActNum"), PrActNum, false);
  WriteSettingBool(s, QStringLiteral("PrEmpAct"), PrEmpAct, false);
}

namespace {
TRepCfgActPS* RegisterActPS() {
  return RegisterRepCfg<TRepCfgActPS>(kName, {.Caption = QStringLiteral("Счет-Фактура и Акт"),
                                              .FormClass = [] { return std::make_unique<TPrActPsForm>(); },
                                              .EditFormClass = [] { return std::make_unique<TFormRepCfgActPS>(); }});
}

// Its initializer registers the act when the program's static objects are set up, before anyone
// asks for the configuration by name.
const bool kRegistered = [] {
  RegisterActPS();
  return true;
}();
}  // namespace

TRepCfgActPS* ActPSCfg() {
  // Registering here as well makes the lookup independent of the order in which static objects are
  // initialised, so the call must bear being repeated.
  RegisterActPS();
  // Another class under the name is not this act's configuration.
  auto* cfg = dynamic_cast<TRepCfgActPS*>(RepCfgList().CfgByName(kName));
  // Both a missing name and a configuration of another class end here. Callers may therefore use
  // the returned pointer without a null check.
  if (!cfg) throw EAmbError(QStringLiteral("Отчет ") + kName + QStringLiteral(" не найден"));
  return cfg;
}

TFormRepCfgActPS::TFormRepCfgActPS(QWidget* Parent) : TFormRepCfg(Parent) {
  auto* body = new QWidget(this);
  auto* form = new QFormLayout(body);
  form->setContentsMargins(0, 0, 0, 0);
  EClientIsCustomer = new QCheckBox(QStringLiteral("\"Клиента\" заменять на \"Заказчика\""), body);
  EClientIsCustomer->setObjectName(QStringLiteral("EClientIsCustomer"));
  form->addRow(EClientIsCustomer);
  // Adds one captioned text row and returns its editor. The object name is plain Latin-1, but the
  // caption is Cyrillic in UTF-8, hence the two different conversions.
  auto edit = [&](const char* Name, const char* Caption) {
    auto* e = new QLineEdit(body);
    e->setObjectName(QString::fromLatin1(Name));
    e->setMinimumWidth(260);
    form->addRow(QString::fromUtf8(Caption), e);
    return e;
  };
  EIspolnitel = edit("EIspolnitel", "Расшифровка исполнителя");
  EServicesProvided = edit("EServicesProvided", "Оказанные услуги");
  EPrim = edit("EPrim", "Примечание");
  EPrActNum = new QCheckBox(QStringLiteral("печатать номер акта в акте сдачи - приемки"), body);
  EPrActNum->setObjectName(QStringLiteral("EPrActNum"));
  EEmpAct = new QCheckBox(QStringLiteral("печатать инспектора в акте/сф"), body);
  EEmpAct->setObjectName(QStringLiteral("EEmpAct"));
  form->addRow(EPrActNum);
  form->addRow(EEmpAct);
  AddControl(body);
}

void TFormRepCfgActPS::ReadFromCfg(TTableRec* Rec) {
  TFormRepCfg::ReadFromCfg(Rec);
  auto* cfg = dynamic_cast<TRepCfgActPS*>(Cfg());
  // A configuration of another class leaves the editors as they are; WriteToCfg has the same
  // guard.
  if (!cfg) return;
  EClientIsCustomer->setChecked(cfg->ClientIsCustomer);
  EIspolnitel->setText(cfg->Ispolnitel);
  EServicesProvided->setText(cfg->ServicesProvided);
  EPrim->setText(cfg->Prim);
  EPrActNum->setChecked(cfg->PrActNum);
  EEmpAct->setChecked(cfg->PrEmpAct);
}

// The assignments here change the configuration object in memory; TRepCfgActPS::Save is what
// writes these fields to the settings store.
void TFormRepCfgActPS::WriteToCfg(TTableRec* Rec) {
  TFormRepCfg::WriteToCfg(Rec);
  auto* cfg = dynamic_cast<TRepCfgActPS*>(Cfg());
  if (!cfg) return;
  cfg->ClientIsCustomer = EClientIsCustomer->isChecked();
  cfg->Ispolnitel = EIspolnitel->text();
  cfg->ServicesProvided = EServicesProvided->text();
  cfg->Prim = EPrim->text();
  cfg->PrActNum = EPrActNum->isChecked();
  cfg->PrEmpAct = EEmpAct->isChecked();
}

// ---- the batch ----

void BuildActBillSql(QStringList& Sql, int BillKey) {
  // The batch creates a temporary table, inserts the bill's row, completes it with updates and
  // returns it with one SELECT. An unknown key inserts no row, so the result is empty.
  const QString key = SqlIntLiteral(BillKey);
  const bool agr = AgrTablesPresent();
  // ContAkt is read from AgrHdr, so it needs the agreement tables as well as its own column. The
  // CREATE, INSERT and SELECT test this same flag, which keeps their column lists in step.
  const bool content = agr && ContentColumnsPresent;
  const bool emp = ColumnExists(CurrentDatabaseName(), QStringLiteral("bill"), QStringLiteral("EmpCode"));
  // Decides whether the position is put before the person's name in the Fio columns.
  const bool post = ColumnExists(CurrentDatabaseName(), QStringLiteral("Firm"), QStringLiteral("Post"));
  const int nameW = AllRefNameSize();
  constexpr int innW = 12;
  TFormActPS* options = FormActPS;

  QString side;
  // Declares the same columns for payer and receiver, told apart by suffix: with a name width of
  // 100, "Pay" gives innPay VARCHAR(12), KPPPay VARCHAR(15), namePay VARCHAR(100) and so on. A
  // width here must match the Cut in the update below, as PostgreSQL rejects text longer than its
  // column.
  for (const char* s : {"Pay", "Rec"}) {
    const QString x = QString::fromLatin1(s);
    side += QStringLiteral(", inn") + x + QStringLiteral(" VARCHAR(") + QString::number(innW) + QStringLiteral("), KPP") + x +
            QStringLiteral(" VARCHAR(15), name") + x + QStringLiteral(" VARCHAR(") + QString::number(nameW) +
            QStringLiteral("), account") + x + QStringLiteral(" VARCHAR(20), namebank") + x + QStringLiteral(" VARCHAR(") +
            QString::number(nameW) + QStringLiteral("), mfo") + x + QStringLiteral(" VARCHAR(20), kabank") + x +
            QStringLiteral(" VARCHAR(20), address") + x + QStringLiteral(" VARCHAR(70), okonh") + x +
            QStringLiteral(" VARCHAR(30), okpo") + x + QStringLiteral(" VARCHAR(10), Phone") + x +
            QStringLiteral(" VARCHAR(30), Fio") + x + QStringLiteral(" VARCHAR(300)");
  }
  Sql.clear();
  // A batch that failed before its closing DROP can leave the table behind in the session, and
  // CREATE would then fail.
  Sql << QStringLiteral("DROP TABLE IF EXISTS tmp_Bill;")
      << QStringLiteral("CREATE TEMP TABLE tmp_Bill (n INT GENERATED BY DEFAULT AS IDENTITY, KeyBill INT, codepay INT,"
                        " coderec INT, sumprc NUMERIC(19,4), TaxSum NUMERIC(19,4), numdem VARCHAR(30), numreg VARCHAR(30),"
                        " datedem TIMESTAMP(0), keycnt INT, HstCode INT, SgnDate TIMESTAMP(0)") +
             side + QStringLiteral(", City VARCHAR(20), AgrName VARCHAR(50), EmpName VARCHAR(100)") +
             (content ? QStringLiteral(", ContAkt VARCHAR(250)") : QString()) + QStringLiteral(");");

  // The window's own second phrase stands for the contract's name when asked to.
  QString agrName = agr ? QStringLiteral("Agh.AgrName") : QStringLiteral("NULL");
  // A phrase of blanks alone does not count, and the contract's name is used. Where neither is
  // available the expression is NULL, and so is AgrName.
  if (options && options->TakeFromHere() && !options->SecondPhrase.trimmed().isEmpty())
    agrName = SqlStrLiteral(options->SecondPhrase);
  // The bill's codeDst becomes the payer and its CodeSrc the receiver. The optional columns must
  // come in the same order in both lists: ContAkt, then EmpName. A missing keycnt is stored as 0,
  // which the signing date update below skips.
  Sql << QStringLiteral("INSERT INTO tmp_Bill (KeyBill,codepay,coderec,numdem,numreg,datedem,keycnt,sumprc,AgrName") +
             (content ? QStringLiteral(",ContAkt") : QString()) + (emp ? QStringLiteral(",EmpName") : QString()) +
             QLatin1Char(')')
      << QStringLiteral("SELECT Bil.KeyBill,Bil.codeDst,Bil.CodeSrc,") + Cut(QStringLiteral("Bil.numdem"), 30) +
             QLatin1Char(',') + Cut(QStringLiteral("Bil.NumReg"), 30) +
             QStringLiteral(",Bil.datedem,COALESCE(Bil.keycnt,0),Bil.sumprc,") + Cut(agrName, 50) +
             (content ? QLatin1Char(',') + Cut(QStringLiteral("Agh.ContAkt"), 250) : QString()) +
             (emp ? QLatin1Char(',') + Cut(QStringLiteral("Emp.Name"), 100) : QString())
      << QStringLiteral("FROM Bill Bil");
  // Left joins keep the bill's row when it has no agreement or no employee; the joined columns are
  // then NULL.
  if (agr) Sql << SqlLeftJoin(QStringLiteral("AgrHdr Agh"), QStringLiteral("Agh.AgrKey=Bil.KeyCnt"));
  if (emp) Sql << SqlLeftJoin(QStringLiteral("AllRef Emp"), QStringLiteral("Emp.CodeSpr=3 AND Emp.Code=Bil.EmpCode"));
  Sql << QStringLiteral("WHERE Bil.KeyBill=") + key + QLatin1Char(';');
  // SUM over no rows gives NULL, so TaxSum is NULL, not 0, for a bill without lines.
  Sql << QStringLiteral("UPDATE tmp_Bill SET TaxSum=(SELECT SUM(Blc.sumtax) FROM ListBlc Blc WHERE Blc.KeyBill=") + key +
             QStringLiteral(");");
  // One update for each side, matched on CodePay or CodeRec. A side whose code is not in Firm
  // keeps NULL in its columns.
  for (const char* s : {"Pay", "Rec"}) {
    const QString x = QString::fromLatin1(s);
    // In Fio the position and a blank precede the name. A NULL Post makes Post||' ' NULL as well,
    // and COALESCE turns that into an empty string, so the name stands alone without a leading
    // blank.
    Sql << QStringLiteral("UPDATE tmp_Bill Dst SET inn") + x + QLatin1Char('=') + Cut(QStringLiteral("Src.inn"), innW) +
               QStringLiteral(", KPP") + x + QStringLiteral("=Src.KPP, name") + x + QLatin1Char('=') +
               Cut(QStringLiteral("Src.name"), nameW) + QStringLiteral(", account") + x + QStringLiteral("=Src.account, namebank") +
               x + QLatin1Char('=') + Cut(QStringLiteral("Src.namebank"), nameW) + QStringLiteral(", mfo") + x +
               QStringLiteral("=Src.mfo, kabank") + x + QStringLiteral("=Src.kabank, address") + x + QLatin1Char('=') +
               Cut(QStringLiteral("Src.address"), 70) + QStringLiteral(", okonh") + x + QLatin1Char('=') +
               Cut(QStringLiteral("Src.okonh"), 30) + QStringLiteral(", okpo") + x + QLatin1Char('=') +
               Cut(QStringLiteral("Src.okpo"), 10) + QStringLiteral(", Phone") + x + QLatin1Char('=') +
               Cut(QStringLiteral("Src.Phone"), 30) + QStringLiteral(", Fio") + x + QLatin1Char('=') +
               Cut((post ? QStringLiteral("COALESCE(Src.Post||' ','')||") : QString()) + QStringLiteral("COALESCE(Src.FIO,'')"),
                   300)
        << QStringLiteral("FROM Firm Src WHERE Src.Code=Dst.Code") + x + QLatin1Char(';');
  }
  // With a town code of 0 no update is added and City stays NULL.
  if (const int town = AgrDefaultTownCode())
    Sql << QStringLiteral("UPDATE tmp_Bill SET City=") + Cut(QStringLiteral("Src.Name"), 20) +
               QStringLiteral(" FROM Reference Src WHERE Src.Code=") + SqlIntLiteral(town) + QLatin1Char(';');
  // Takes the latest signing date that is not after the end of the period; on equal dates the
  // higher HstKey wins. For dates in February and June and a period ending in March, the result is
  // the one in February.
  if (agr)
    Sql << QStringLiteral("UPDATE tmp_Bill Dst SET SgnDate=(SELECT Hst.SgnDate FROM AgrHst Hst WHERE Dst.KeyCnt=Hst.AgrCode"
                          " AND Hst.SgnDate<=") +
               SqlDateLiteral(options ? options->DateEnd : TDateTime()) +
               QStringLiteral(" ORDER BY Hst.SgnDate DESC,Hst.HstKey DESC LIMIT 1) WHERE Dst.KeyCnt<>0;");
  // The column names of this row are the ones that TitlePPBeforePrint and the DBText calls in the
  // constructor ask for, so a renamed column must be changed there too.
  Sql << QStringLiteral("SELECT * FROM tmp_Bill;") << QStringLiteral("DROP TABLE tmp_Bill;");
}

// ---- the form ----

TPrActPsForm::TPrActPsForm() : QTmp(std::make_unique<TAmbQuery>()) {
  StartActForm(*this, *QTmp);

  TPrintPanel* b = TitlePP;
  TDataSource* ds = TitleDS.get();
  // y is the top of the next row. Labels are placed at y before it is advanced, so a new row needs
  // its own increment or the next one will cover it.
  int y = 0;
  ExecutorHeading(b, y);
  LCli1 = Label(b, kActRight, y, kActRightW, kActRow, QString(), "LCli1", taLeftJustify, kPx8, true);
  y += kActRow;
  Label(b, kActLeft, y, 56, kActRow, QStringLiteral("ИНН/КПП"));
  EInnRec = Label(b, kActLeft + 56, y, kActColW - 56, kActRow, QString(), "EInnRec", taLeftJustify, kPx8, true);
  Label(b, kActRight, y, 56, kActRow, QStringLiteral("ИНН/КПП"));
  EInnPay = Label(b, kActRight + 56, y, kActRightW - 56, kActRow, QString(), "EInnPay", taLeftJustify, kPx8, true);
  y += kActRow;
  // TitlePPBeforePrint indexes these lists directly, up to 5 for the names and 1 for the
  // addresses, so the row counts here and the indexes there must change together.
  SideRows(b, y, LNameRec, LNamePay, 6, "LNameRec", "LNamePay");
  SideRows(b, y, LAddressRec, LAddressPay, 2, "LAddressRec", "LAddressPay");
  Label(b, kActLeft, y, 25, kActRow, QStringLiteral("р/с"));
  DBText(b, ds, "AccountRec", kActLeft + 25, y, kActColW - 25, kActRow);
  Label(b, kActRight, y, 25, kActRow, QStringLiteral("р/с"));
  DBText(b, ds, "AccountPay", kActRight + 25, y, kActRightW - 25, kActRow);
  y += kActRow;
  Label(b, kActLeft, y, 15, kActRow, QStringLiteral("в"));
  Label(b, kActRight, y, 15, kActRow, QStringLiteral("в"));
  // The first bank row starts 15 to the right to leave space for the preposition, and the second
  // takes the full column. They are appended from top to bottom because Split receives the list in
  // that order.
  EBankRec << Label(b, kActLeft + 15, y, kActColW - 15, kActRow, QString(), "EBankRec", taLeftJustify, kPx8, true);
  EBankPay << Label(b, kActRight + 15, y, kActRightW - 15, kActRow, QString(), "EBankPay", taLeftJustify, kPx8, true);
  y += kActRow;
  EBankRec << Label(b, kActLeft, y, kActColW, kActRow, QString(), "EBankRec1", taLeftJustify, kPx8, true);
  EBankPay << Label(b, kActRight, y, kActRightW, kActRow, QString(), "EBankPay1", taLeftJustify, kPx8, true);
  y += kActRow;
  // The field names are joined from a prefix and the side, as in "MFORec" and "OkpoPay". The
  // temporary QByteArray lives until the end of the call, so the pointer from constData is valid
  // throughout it.
  for (const auto& [x, side] : {std::pair{kActLeft, "Rec"}, std::pair{kActRight, "Pay"}}) {
    Label(b, x, y, 30, kActRow, QStringLiteral("БИК"));
    DBText(b, ds, (QByteArray("MFO") + side).constData(), x + 30, y, 90, kActRow);
    Label(b, x + 125, y, 35, kActRow, QStringLiteral("ОКПО"));
    DBText(b, ds, (QByteArray("Okpo") + side).constData(), x + 160, y, 110, kActRow);
  }
  y += kActRow + 8;

  LAct = Label(b, 0, y, kActWidth, 18, QStringLiteral("АКТ"), "LAct", taCenter, kPx12, true);
  y += 18;
  prLabel8 = Label(b, 0, y, kActWidth, 15, QStringLiteral("сдачи - приемки оказанных услуг"), "prLabel8", taCenter, kPx10, true);
  y += 15;
  LCli2 = Label(b, 0, y, kActWidth, 15, QString(), "LCli2", taCenter, kPx10, true);
  y += 15;
  lCntName = Label(b, 0, y, kActWidth, 15, QString(), "lCntName", taCenter, kPx10, true);
  y += 15 + 4;
  LDateCur = Label(b, kActLeft, y, 300, kActRow, QString(), "LDateCur");
  auto* city = DBText(b, ds, "City", kActWidth - 214, y, 200, kActRow);
  city->SetAlignment(taRightJustify);
  y += kActRow + 4;

  const QString fioHint = QStringLiteral("(должность, фамилия, имя, отчество)");
  Label(b, kActLeft, y, kActWidth - kActLeft, kActRow, QStringLiteral("Мы, нижеподписавшиеся, представитель ") + Q +
                                               QStringLiteral("Исполнителя") + Q);
  y += kActRow;
  LFIORec << Label(b, kActLeft, y, kActWidth - 2 * kActLeft, kActRow, QString(), "LFIORec1", taLeftJustify, kPx8, true, AmbFrBottom);
  y += kActRow;
  LFIORec << Label(b, kActLeft, y, kActWidth - 2 * kActLeft, kActRow, QString(), "LFIORec2", taLeftJustify, kPx8, true, AmbFrBottom);
  y += kActRow;
  Label(b, 0, y, kActWidth, 11, fioHint, nullptr, taCenter, 9);
  y += 11;
  LCli3 = Label(b, kActLeft, y, kActWidth - kActLeft, kActRow, QString(), "LCli3");
  y += kActRow;
  LFIOPay << Label(b, kActLeft, y, kActWidth - 2 * kActLeft, kActRow, QString(), "LFIOPay1", taLeftJustify, kPx8, true, AmbFrBottom);
  y += kActRow;
  LFIOPay << Label(b, kActLeft, y, kActWidth - 2 * kActLeft, kActRow, QString(), "LFIOPay2", taLeftJustify, kPx8, true, AmbFrBottom);
  y += kActRow;
  Label(b, 0, y, kActWidth, 11, fioHint, nullptr, taCenter, 9);
  y += 11;
  LCli4 = Label(b, kActLeft, y, kActWidth - 2 * kActLeft, kActRow, QString(), "LCli4");
  y += kActRow;
  Label(b, kActLeft, y, 55, kActRow, QStringLiteral("в период"));
  LDatePer = Label(b, kActLeft + 55, y, kActWidth - 2 * kActLeft - 55, kActRow, QString(), "LDatePer", taLeftJustify, kPx8, true);
  y += kActRow;
  LCli5 = Label(b, kActLeft, y, kActWidth - 2 * kActLeft, kActRow, QString(), "LCli5");
  y += kActRow;
  // The three pieces of this row adjoin: 170 for the date, 55 for the fixed words, and the sum
  // from 225 onwards. A change to one width moves the others.
  LSgnDate = Label(b, kActLeft, y, 170, kActRow, QString(), "LSgnDate");
  Label(b, kActLeft + 170, y, 55, kActRow, QStringLiteral("на сумму"));
  LSum = Label(b, kActLeft + 225, y, kActWidth - 2 * kActLeft - 225, 15, QString(), "LSum", taLeftJustify, kPx10, true, AmbFrBottom);
  y += 15;
  LSum1 = Label(b, kActLeft, y, kActWidth - 2 * kActLeft, 15, QString(), "LSum1", taLeftJustify, kPx10, true, AmbFrBottom);
  y += 15;
  Label(b, 0, y, kActWidth, 11, QStringLiteral("(сумма цифрами и прописью)"), nullptr, taCenter, 9);
  y += 11 + 2;
  Label(b, kActLeft, y, kActWidth - kActLeft, kActRow,
        QStringLiteral("Услуги осуществлены качественно и в срок, взаимных претензий у сторон нет."));
  y += kActRow + 6;
  Label(b, kActLeft, y, 300, kActRow, QStringLiteral("Работу сдал:"), nullptr, taLeftJustify, kPx8, true);
  Label(b, kActRight, y, kActRightW, kActRow, QStringLiteral("Работу принял:"), nullptr, taLeftJustify, kPx8, true);
  y += kActRow;
  Label(b, kActLeft, y, 300, kActRow, QStringLiteral("от ") + Q + QStringLiteral("Исполнителя") + Q);
  LCli6 = Label(b, kActRight, y, kActRightW, kActRow, QString(), "LCli6");
  // Remembered for the seal picture, which is placed after the rest of the layout is finished.
  const int sealTop = y;
  y += kActRow + 10;
  // Signature line and the name under it on each side.
  Label(b, kActLeft, y, 110, kActRow, QString(), nullptr, taLeftJustify, kPx8, false, AmbFrBottom);
  LIspolnitel = Label(b, kActLeft + 120, y, 190, kActRow, QString(), "LIspolnitel", taCenter, kPx8, false, AmbFrBottom);
  Label(b, kActRight, y, 110, kActRow, QString(), nullptr, taLeftJustify, kPx8, false, AmbFrBottom);
  Label(b, kActRight + 120, y, 150, kActRow, QString(), nullptr, taLeftJustify, kPx8, false, AmbFrBottom);
  y += kActRow;
  Label(b, kActLeft, y, 110, 11, QStringLiteral("(подпись)"), nullptr, taCenter, 9);
  Label(b, kActLeft + 120, y, 190, 11, QStringLiteral("(ф. и. о. )"), nullptr, taCenter, 9);
  Label(b, kActRight, y, 110, 11, QStringLiteral("(подпись)"), nullptr, taCenter, 9);
  Label(b, kActRight + 120, y, 150, 11, QStringLiteral("(ф. и. о. )"), nullptr, taCenter, 9);
  y += 11 + 2;
  Label(b, kActLeft + 30, y, 60, kActRow, QStringLiteral("М.П."));
  Label(b, kActRight + 30, y, 60, kActRow, QStringLiteral("М.П."));
  y += kActRow + 2;
  LPrim = Label(b, kActLeft, y, kActWidth - 2 * kActLeft, kActRow, QString(), "LPrim");
  y += kActRow;
  lEmpAct = Label(b, kActLeft, y, kActWidth - 2 * kActLeft, kActRow, QString(), "lEmpAct");
  y += kActRow;
  // The band's height is the sum of all rows, so this must follow the last of them.
  b->resize(kActWidth, y);

  ImageSeal = new TImage(b);
  ImageSeal->setObjectName(QStringLiteral("ImageSeal"));
  // The picture runs from 40 above the remembered row to 120 below it, across the signature rows.
  // It stays hidden until PrintActPS supplies a seal.
  ImageSeal->setGeometry(kActLeft + 20, sealTop - 40, 160, 160);
  ImageSeal->SetStretch(true);
  ImageSeal->SetTransparent(true);
  ImageSeal->hide();

  // The words of the service and of the client.
  const QString phrase = BilOnService ? QStringLiteral("по обслуживанию") : QStringLiteral("по охране");
  const QString done = BilOnService ? QStringLiteral("осуществлено обслуживание") : QStringLiteral("осуществлена охрана");
  TRepCfgActPS* cfg = ActPSCfg();
  // The sentences need the word in two grammatical cases, genitive and instrumental, so both forms
  // are chosen by the same setting.
  const QString gen = cfg->ClientIsCustomer ? QStringLiteral("Заказчика") : QStringLiteral("Клиента");
  const QString instr = cfg->ClientIsCustomer ? QStringLiteral("Заказчиком") : QStringLiteral("Клиентом");
  LCli1->SetCaption(QStringLiteral("Наименование ") + Q + gen + Q);
  LPrim->SetCaption(cfg->Prim);
  LCli2->SetCaption(phrase + QStringLiteral(" объекта(ов) ") + gen.toLower());
  LCli3->SetCaption(QStringLiteral("с одной стороны, и представитель ") + Q + gen + Q);
  LCli4->SetCaption(QStringLiteral("с другой стороны, составили настоящий акт в том, что исполнителем выполнен, а ") + Q +
                    instr + Q + QStringLiteral(" принят следующий объем услуг:"));
  // Load never leaves the phrase empty, but the settings window can. The text is then built from
  // the kind of service, for example "осуществлена охрана объекта (ов)".
  LCli5->SetCaption((cfg->ServicesProvided.isEmpty() ? done + QStringLiteral(" объекта (ов)") : cfg->ServicesProvided) +
                    QLatin1Char(' ') + Q + gen + Q + QStringLiteral(", согласно перечню"));
  LCli6->SetCaption(QStringLiteral("от ") + Q + gen + Q);
  const QString ispolnitel = cfg->Ispolnitel.trimmed();
  // The slashes are left out when there is no name to put between them.
  LIspolnitel->SetCaption(ispolnitel.isEmpty() ? QString() : QStringLiteral("/ ") + ispolnitel + QStringLiteral(" /"));
  // TitlePPBeforePrint may overwrite these three captions, so their initial texts are kept to
  // start from at the next print. LCli2 must have its caption by this point.
  FDesignAct = LAct->Caption();
  FDesignSubtitle = prLabel8->Caption();
  FDesignCli2 = LCli2->Caption();
  LMargin = cfg->LMargin;
  TMargin = cfg->TMargin;
  // The row's texts wait for this hook because the form has no bill yet and the query is not open
  // while the constructor runs.
  b->BeforePrint = [this](TPrintPanel&) { TitlePPBeforePrint(); };
}

TPrActPsForm::~TPrActPsForm() = default;

void TPrActPsForm::PrepareQuery() {
  // Comes before the batch is built, since BuildActBillSql reads the phrase and the end date from
  // the options window.
  ActOptionsForm();
  QStringList sql;
  BuildActBillSql(sql, BillKey);
  // The query is closed before its text changes and is not reopened here; PrintCopies and
  // PrintOnLowerHalf open it if it is still inactive.
  TitleQR->Close();
  TitleQR->SQL().Assign(sql);
}

void TPrActPsForm::SetDocKey(int Key) {
  TPrTitleForm::SetDocKey(Key);
  BillKey = Key;
  // A key of 0 or less prepares no batch, which leaves the query's text as it was.
  if (Key > 0) PrepareQuery();
}

void TPrActPsForm::TitlePPBeforePrint() {
  TDataSet* q = TitleQR.get();
  TRepCfgActPS* cfg = ActPSCfg();
  TFormActPS* options = FormActPS;
  // One form can print the band several times, so the layout is restored before rows are collapsed
  // again, and the captions return to their initial texts before the optional changes below.
  RestoreLayout(TitlePP);
  LAct->SetCaption(FDesignAct);
  prLabel8->SetCaption(FDesignSubtitle);
  LCli2->SetCaption(FDesignCli2);

  if (cfg->PrActNum) LAct->SetCaption(QStringLiteral("АКТ № ") + Trimmed(q, "NumReg"));
  // Visibility is set in both branches, so the label does not keep its state from an earlier print
  // when the setting has changed.
  if (cfg->PrEmpAct) {
    lEmpAct->SetCaption(QStringLiteral("Инспектор: ") + Trimmed(q, "EmpName"));
    lEmpAct->show();
  } else {
    lEmpAct->hide();
  }
  const QString agrName = Trimmed(q, "AgrName");
  // Gives "по договору №" without a name, or the contract's name between "по " and " №". The
  // number is added at the end of the method.
  lCntName->SetCaption(agrName.isEmpty() ? QStringLiteral("по договору №") : QStringLiteral("по ") + Text(q, "AgrName") + QStringLiteral(" №"));

  Split(LNameRec, Trimmed(q, "nameRec"));
  Split(LNamePay, Trimmed(q, "namePay"));
  // The first two name rows stay in place even when blank. Rows 2 to 5 are handled as left and
  // right pairs, which keeps the two columns level.
  for (int i = 2; i < 6; ++i) CollapsePair(TitlePP, LNameRec[i], LNamePay[i]);
  Split(LAddressRec, Trimmed(q, "AddressRec"));
  Split(LAddressPay, Trimmed(q, "AddressPay"));
  CollapsePair(TitlePP, LAddressRec[1], LAddressPay[1]);
  Split(EBankRec, Trimmed(q, "namebankRec"));
  Split(EBankPay, Trimmed(q, "namebankPay"));
  CollapsePair(TitlePP, EBankRec[1], EBankPay[1]);
  Split(LFIORec, Trimmed(q, "FIORec"));
  Split(LFIOPay, Trimmed(q, "FIOPay"));

  const Currency sum = Money(q, "SumPrc");
  // The sum can carry four decimals, so the words are made from it rounded to kopecks, halves away
  // from zero: 1234.505 is spelled out as 1234.51.
  QString s = SumFigures(sum) + QLatin1Char('(') + MoneyInWords(sum.Round(2, TRoundMode::HalfAway)) + QLatin1Char(')');
  const Currency tax = Money(q, "TaxSum");
  s += TaxClause(tax);
  // An empty ActComm adds no comma. The joined text is then spread over the two sum rows, so it
  // must be complete before Split.
  if (!ActComm.isEmpty()) s += (OnInvoiceSheet ? QStringLiteral(", ") : QStringLiteral(",")) + ActComm;
  Split({LSum, LSum1}, s);

  const TDateTime sgn = Date(q, "SgnDate");
  // Without a signing date the caption is cleared and the row shows just the sum.
  LSgnDate->SetCaption(sgn.IsZero() ? QString() : QStringLiteral("от ") + DateTextQuoted(sgn));
  const QString year = BlankYearText();
  // Without the options window a zero date is passed here and for both ends of the period, and the
  // year text is there for that case.
  LDateCur->SetCaption(DateTextQuotedOrBlank(year, options ? options->ActDate : TDateTime()));
  LDatePer->SetCaption(QStringLiteral("с ") + DateTextQuotedOrBlank(year, options ? options->DateBeg : TDateTime()) +
                       QStringLiteral(" по ") + DateTextQuotedOrBlank(year, options ? options->DateEnd : TDateTime()));
  // INN and KPP share one label: 123 and 45 give "123 / 45", and without a KPP the INN stands
  // without a slash.
  for (const auto& [label, inn, kpp] : {std::tuple{EInnRec, "InnRec", "KPPRec"}, std::tuple{EInnPay, "InnPay", "KPPPay"}}) {
    QString text = Text(q, inn);
    const QString k = Text(q, kpp);
    if (!k.isEmpty()) AppendDelimited(text, QStringLiteral(" / "), k);
    label->SetCaption(text);
  }

  // The batch adds this column under a condition, so its presence is checked before it is read.
  if (HasField(q, "ContAkt")) {
    const QString cont = Text(q, "ContAkt");
    if (!cont.isEmpty()) {
      // Split at the last blank of the first half; without one the whole text goes below.
      int p = int(cont.size()) / 2;
      while (p > 0 && cont.at(p - 1) != QLatin1Char(' ')) --p;
      // For "услуги связи по договору", 24 characters, the search starts at 12 and stops at 7,
      // giving "услуги" above and "связи по договору" below. The test on p matters because
      // QString::left returns the whole string for a negative length, which is what p = 0 would
      // ask for.
      prLabel8->SetCaption(p > 1 ? cont.left(p - 1) : QString());
      LCli2->SetCaption(cont.mid(p));
      // The contract's name is dropped when the act has its own wording, so the number sign alone
      // remains.
      lCntName->SetCaption(QStringLiteral("№"));
    }
  }
  // Comes after the other choices, so the phrase entered by the user wins over both the contract's
  // name and the act's wording.
  if (TakeFromHere && !SecondPhrase.trimmed().isEmpty())
    lCntName->SetCaption(QStringLiteral("по ") + SecondPhrase + QStringLiteral(" №"));
  // On an invoice sheet the caption ends at the number sign, without the number and date added
  // below.
  if (OnInvoiceSheet) return;
  // Built from whichever caption was chosen above, so this must stay last: "по договору №" and
  // number 15 give "по договору № 15". The date follows when the bill has one.
  QString cnt = lCntName->Caption() + QLatin1Char(' ') + Trimmed(q, "NumDem");
  const TDateTime dateDem = Date(q, "DateDem");
  if (dateDem > TDateTime()) cnt += QStringLiteral(" от ") + FormatDateTime(QStringLiteral("dd/mm/yyyy"), dateDem);
  lCntName->SetCaption(cnt);
}

void TPrActPsForm::PrintCopies(int Copies) {
  TWaitCursor wait;
  TPrinterPreview* printer = PreviewPrinter();
  ApplyOrientation();
  PrinterNoOp();
  // PrintAt is given screen units, so the margins are converted once before the loop.
  const int top = LayoutUnitsToScreen(TMargin);
  const int left = LayoutUnitsToScreen(LMargin);
  // A failed batch is shown and the acts still print, without data.
  if (!TitleQR->Active()) OpenBandQuery(TitleQR.get());
  printer->BeginDoc();
  try {
    // Each pass fills one page. For 3 copies the first pass prints two and starts a new page, and
    // the second prints one and stops; for 2 copies no new page is started.
    for (int i = 0; i < Copies; i += 2) {
      TitlePP->PrintAt(top, left);
      // An odd last copy leaves the lower half empty, with no cut line.
      if (i + 1 == Copies) break;
      const int lineY = DrawCutLine(LayoutUnitsToPrinterX(LMargin));
      // The cut line's position is in printer units and is converted before being added to the top
      // margin, so the lower act keeps the same distance from the line as the upper one from the
      // page edge.
      TitlePP->PrintAt(top + PrinterToScreenY(lineY), left);
      if (i + 2 < Copies) printer->NewPage();
    }
  } catch (...) {
    // The document is closed on failure too, and the error then goes on to the caller.
    printer->EndDoc();
    throw;
  }
  printer->EndDoc();
}

// Begins no document and no page, so the caller must have one open with its lower half free. No
// cut line is drawn here either.
void TPrActPsForm::PrintOnLowerHalf() {
  TPrinterPreview* printer = PreviewPrinter();
  const int top = LayoutUnitsToScreen(TMargin);
  const int left = LayoutUnitsToScreen(LMargin);
  if (!TitleQR->Active()) OpenBandQuery(TitleQR.get());
  // Half the page height plus the gap puts the act just below the middle of the page.
  const int lineY = printer->GetPageHeight() / 2 + CutLineGapY();
  TitlePP->PrintAt(top + PrinterToScreenY(lineY), left);
}

void PrintActPS(int BillKey, int Copies, const QPixmap* Seal) {
  auto form = std::make_unique<TPrActPsForm>();
  // The picture goes back whatever happens; the form goes with the pointer.
  struct TRelease {
    // release is declared after form and is therefore destroyed first, so this pointer is still
    // valid when the destructor uses it.
    TImage* Image;
    ~TRelease() {
      Image->SetPicture(QPixmap());
      Image->hide();
    }
  } release{form->ImageSeal};
  // A null Seal prints the act without a picture, as the constructor has hidden the image.
  if (Seal) {
    form->ImageSeal->SetPicture(*Seal);
    form->ImageSeal->show();
  }
  // PrepareQuery builds the batch from BillKey, so the key must be set first.
  form->BillKey = BillKey;
  form->PrepareQuery();
  // A single act goes through PrintDocument, and two or more through PrintCopies, which pairs them
  // on pages.
  form->CopyCount = Copies;
  if (Copies <= 1)
    form->PrintDocument();
  else
    form->PrintCopies(Copies);
}
