#include "PSchVForm.h"

#include "ActBand.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "Firm.h"
#include "MoneyWords.h"
#include "PSFStdForm.h"
#include "PSFStdVForm.h"
#include "PrintPanel.h"
#include "ReportConfig.h"
#include "SFInvoiceBand.h"

#include <QtCore/QDate>

using namespace amb::setl::sf;
using amb::bill::act::Split;
using amb::bill::act::Trimmed;

namespace {

constexpr TAmbFrameTypes kBox = AmbFrTop | AmbFrBottom | AmbFrLeft | AmbFrRight;
constexpr int kCols[] = {200, 40, 40, 60, 80, 50, 40, 70, 80, 58, 50};
int AX(int I) {
  int x = 0;
  for (int i = 0; i < I; ++i) x += kCols[i];
  return x;
}
constexpr int kRow = 14;
constexpr int kCapW = 190;

QWidget* NextOf(TprLabel* First) { return qobject_cast<QWidget*>(First->property("NextCaption").value<QObject*>()); }

}  // namespace

QString TerritoryCaption(TDateTime Date) {
  return !Date.IsZero() && Date.ToDate().year() < 2014 ? QStringLiteral("ОКАТО") : QStringLiteral("ОКТМО");
}

TPSchVForm::TPSchVForm() : MTitle(std::make_unique<TMTable>()), MTitleDS(std::make_unique<TDataSource>(MTitle.get())) {
  const int innWidth = [] {
    const int w = RefInnWidth(CurrentDatabase()->RefList().FindOrCreate(kFirmRef));
    return w > 0 ? w : 15;
  }();
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  DetailQR->SetDatabaseName(CurrentDatabaseName());
  TMTable* t = MTitle.get();
  auto text = [&](const char* Name, int Size) { t->CreateField(QString::fromLatin1(Name), ftString, Size); };
  text("NumReg", 30);
  t->CreateField(QStringLiteral("DateReg"), ftDateTime);
  text("NumPay", 30);
  t->CreateField(QStringLiteral("DatePay"), ftDateTime);
  text("NumTrb", 30);
  t->CreateField(QStringLiteral("DateTrb"), ftDateTime);
  text("NumDem", 30);
  t->CreateField(QStringLiteral("DateDem"), ftDateTime);
  text("NameRec", 2048);
  for (const char* f : {"NamePay", "NameSrc", "NameDst", "AddressRec", "AddressPay", "NameBankRec", "NameBankRec1"}) text(f, 250);
  text("InnRec", innWidth);
  text("InnPay", innWidth);
  for (const char* f : {"KPPRec", "KPPPay", "OkatoRec", "OktmoRec", "OkatoPay", "OktmoPay"}) text(f, 15);
  text("AccountRec", 30);
  text("MFORec", 20);
  text("KabankRec", 30);
  text("NomName", 250);
  text("NomPeriod", 250);
  text("ExtCode", 50);
  text("Country", 30);
  for (const char* f : {"BaseSum", "TaxSum", "AllSum", "TaxPaySum"})
    t->CreateField(QString::fromLatin1(f), ftCurrency)->SetDisplayFormat(QStringLiteral("###0.00;; "));
  t->CreateField(QStringLiteral("TaxRate"), ftFloat)->SetDisplayFormat(QStringLiteral("###0.##;; "));
  text("Boss", 80);
  text("GlBuh", 80);
  text("Comm", 150);
  text("Fix", 250);
  for (const char* f : {"Dov1", "Dov2"}) text(f, 80);
  for (const char* f : {"Prikaz1", "Prikaz2"}) text(f, 100);
  t->Open();
  ResetTitle();

  TDataSource* d = MTitleDS.get();
  TitlePP->SetQuery(MTitle.get());
  TPrintPanel* b = TitlePP;
  int y = 0;
  Label(b, "LDocName", 120, y, 250, 20, QStringLiteral("СЧЕТ №"), kPx14, true, taRightJustify);
  lNumReg = Label(b, "lNumReg", 374, y + 2, 90, 18, QString(), kPx12, true, taCenter);
  Label(b, nullptr, 466, y + 4, 20, 16, QStringLiteral("от"), kPx12);
  lDateReg = Label(b, "lDateReg", 488, y + 4, 150, 16, QString(), kPx12, true);
  LNoNDS = Label(b, "LNoNDS", 640, y + 4, 128, 16, QStringLiteral("(НДС не облагается)"), kPx8, true);
  LNoNDS->hide();
  y += 26;
  auto caption = [&](const char* Name, const QString& Text, int X = 0, int W = kCapW) {
    return Label(b, Name, X, y, W, kRow, Text);
  };
  auto lines = [&](QList<TprLabel*>& List, const char* Name, int Count) {
    for (int i = 1; i <= Count; ++i) {
      const QByteArray n = QByteArray(Name) + QByteArray::number(i);
      List << Label(b, n.constData(), kCapW, y, kWidth - kCapW, kRow, QString(), kPx8, true);
      y += kRow;
    }
  };
  caption(nullptr, QStringLiteral("Продавец"));
  lines(LNameRec, "LNameRec", 2);
  caption("LAdrRec", QStringLiteral("Адрес"));
  DBText(b, d, "LAddressRec", "AddressRec", kCapW, y, kWidth - kCapW, kRow);
  y += kRow;
  caption(nullptr, QStringLiteral("ИНН"), 0, 30);
  LInnRec = Label(b, "LInnRec", 30, y, 100, kRow, QString(), kPx8, true);
  caption(nullptr, QStringLiteral("КПП"), 134, 30);
  LKPPRec = Label(b, "LKPPRec", 164, y, 80, kRow, QString(), kPx8, true);
  LOkato = caption("LOkato", QString(), 248, 50);
  prOkato = Label(b, "prOkato", 298, y, 100, kRow, QString(), kPx8, true);
  caption(nullptr, QStringLiteral("Расчетный счет №"), 402, 110);
  LAccountRec = Label(b, "LAccountRec", 512, y, 256, kRow, QString(), kPx8, true);
  y += kRow;
  caption(nullptr, QStringLiteral("в"), 0, 20);
  LBankRec = Label(b, "LBankRec", 20, y, kWidth - 20, kRow, QString(), kPx8, true);
  y += kRow;
  caption(nullptr, QStringLiteral("Грузоотправитель и его адрес"));
  lines(LNameSrc, "LNameSrc", 2);
  TprLabel* dstCap = caption("LDstCap", QStringLiteral("Грузополучатель и его адрес"));
  lines(LNameDst, "LNameDst", 3);
  TprLabel* payCap = caption("LPayCap", QStringLiteral("Покупатель"));
  lines(LNamePay, "LNamePay", 2);
  TprLabel* payAdr = caption("LAdrPay", QStringLiteral("Адрес"));
  DBText(b, d, "LAddressPay", "AddressPay", kCapW, y, kWidth - kCapW, kRow);
  y += kRow;
  caption(nullptr, QStringLiteral("ИНН"), 0, 30);
  DBText(b, d, "LInnPay", "InnPay", 30, y, 100, kRow);
  caption(nullptr, QStringLiteral("КПП"), 134, 30);
  DBText(b, d, "LKPPPay", "KPPPay", 164, y, 80, kRow);
  y += kRow + 4;
  LNameRec.first()->setProperty("NextCaption", QVariant::fromValue<QObject*>(Child(b, "LAdrRec")));
  LNameSrc.first()->setProperty("NextCaption", QVariant::fromValue<QObject*>(dstCap));
  LNameDst.first()->setProperty("NextCaption", QVariant::fromValue<QObject*>(payCap));
  LNamePay.first()->setProperty("NextCaption", QVariant::fromValue<QObject*>(payAdr));

  const int h = 60;
  auto head = [&](int Col, const char* Text) {
    Label(b, nullptr, AX(Col), y, kCols[Col], h, QString::fromUtf8(Text), kPx5, false, taCenter, kBox)->SetLayout(tlCenter);
    Label(b, nullptr, AX(Col), y + h, kCols[Col], 12, QString::number(Col + 1), kPx5, false, taCenter, kBox);
  };
  head(0, "Наименование товара (описание выполненных работ, оказанных услуг), имущественного права");
  head(1, "Едини- ца измере- ния");
  head(2, "Коли- чест- во");
  head(3, "Цена (тариф) за единицу измерения");
  head(4, "Стоимость товаров (работ, услуг), имущественных прав, всего без налога");
  head(5, "В том числе акциз");
  head(6, "Нало- говая ставка");
  head(7, "Сумма налога");
  head(8, "Стоимость товаров (работ, услуг), имущественных прав, всего с учетом налога");
  head(9, "Страна происхож- дения");
  head(10, "Номер таможен- ной декларации");
  y += h + 12;
  const int line = 12;
  for (int i = 0; i < 11; ++i) Label(b, nullptr, AX(i), y, kCols[i], 5 * line, QString(), kPx8, false, taLeftJustify, kBox);
  QList<TprLabel*> nom;
  for (int i = 0; i < 4; ++i) {
    const QByteArray n = i == 0 ? QByteArray("LNom") : "LNom" + QByteArray::number(i);
    nom << Label(b, n.constData(), 0, y + i * line, kCols[0], line);
    const QByteArray c = i == 0 ? QByteArray("LCountry") : "LCountry" + QByteArray::number(i);
    LCountry << Label(b, c.constData(), AX(9), y + i * line, kCols[9], line, QString(), kPx6);
  }
  LNom = nom[0];
  LNom1 = nom[1];
  LNom2 = nom[2];
  LNom3 = nom[3];
  LExtCode = Label(b, "LExtCode", 0, y + 4 * line, kCols[0], line);
  DBText(b, d, "LBaseSum", "BaseSum", AX(4), y, kCols[4], line, taRightJustify, kPx8, false);
  LTaxRate = Label(b, "LTaxRate", AX(6), y, kCols[6], line, QString(), kPx8, false, taCenter);
  DBText(b, d, "LTaxSum", "TaxSum", AX(7), y, kCols[7], line, taRightJustify, kPx8, false);
  DBText(b, d, "LAllSum", "AllSum", AX(8), y, kCols[8], line, taRightJustify, kPx8, false);
  y += 5 * line;
  Label(b, nullptr, 0, y, AX(1), 16, QStringLiteral("Всего к оплате"), kPx8, true, taLeftJustify, kBox);
  LSumPropis = Label(b, "LSumPropis", AX(1), y, AX(7) - AX(1), 16, QString(), kPx6, false, taLeftJustify, kBox);
  DBText(b, d, "LFTaxSum", "TaxSum", AX(7), y, kCols[7], 16, taRightJustify)->SetFrameType(kBox);
  DBText(b, d, "LFAllSum", "AllSum", AX(8), y, kCols[8], 16, taRightJustify)->SetFrameType(kBox);
  y += 20;
  LFix = Label(b, "LFix", 0, y, kWidth, 24, QString(), kPx8);
  LFix->SetWordWrap(true);
  y += 28;
  Label(b, nullptr, 0, y, 150, 12, QStringLiteral("Руководитель организации"));
  Label(b, nullptr, 150, y, 80, 12, QString(), kPx8, false, taLeftJustify, AmbFrBottom);
  LBoss = Label(b, "LBoss", 235, y, 140, 12, QString(), kPx8, false, taCenter, AmbFrBottom);
  Label(b, nullptr, 395, y, 120, 12, QStringLiteral("Гл. бухгалтер"));
  Label(b, nullptr, 520, y, 80, 12, QString(), kPx8, false, taLeftJustify, AmbFrBottom);
  LGlBuh = Label(b, "LGlBuh", 605, y, 160, 12, QString(), kPx8, false, taCenter, AmbFrBottom);
  y += 12;
  for (int x : {150, 520}) Label(b, nullptr, x, y, 80, 10, QStringLiteral("(подпись)"), kPx6, false, taCenter);
  Label(b, nullptr, 235, y, 140, 10, QStringLiteral("(ф.и.о.)"), kPx6, false, taCenter);
  Label(b, nullptr, 605, y, 160, 10, QStringLiteral("(ф.и.о.)"), kPx6, false, taCenter);
  y += 16;
  Label(b, "LMP", 30, y, 60, 14, QStringLiteral("М.П."));
  Label(b, "LIssued", 395, y, 120, 12, QStringLiteral("Выдал"));
  Label(b, nullptr, 520, y, 245, 12, QString(), kPx8, false, taLeftJustify, AmbFrBottom);
  Label(b, nullptr, 395, y + 14, 370, 10, QStringLiteral("(подпись ответственного лица от продавца)"), kPx6, false, taCenter);
  y += 28;
  LComm = Label(b, "LComm", 0, y, kWidth, 24, QString());
  LComm->SetWordWrap(true);
  y += 26;
  b->resize(kWidth, y);
  b->BeforePrint = [this](TPrintPanel&) { TitlePPBeforePrint(); };
  amb::bill::act::RestoreLayout(b);
}

TPSchVForm::~TPSchVForm() { TitlePP->SetQuery(nullptr); }

void TPSchVForm::ResetTitle() {
  MTitle->DeleteAllRecords();
  MTitle->Append();
}

void TPSchVForm::SetTaxed(bool Taxed) {
  FTaxed = Taxed;
  LNoNDS->setVisible(!Taxed);
}

bool TPSchVForm::Prepare() {
  FCfg = PrepareVForm(RepCfgName, BlankMode, Copies);
  return FCfg != nullptr;
}

TRepCfg* TPSchVForm::Cfg() const { return FCfg ? FCfg : RepCfgList().CfgByName(RepCfgName); }

TDateTime TPSchVForm::ReferenceDate() const {
  return AskDateDoc ? DocDate : amb::bill::act::Date(MTitle.get(), "DateReg");
}

void TPSchVForm::TitlePPBeforePrint() {
  TDataSet* t = MTitle.get();
  t->First();
  TPrintPanel* b = TitlePP;
  amb::bill::act::RestoreLayout(b);
  lNumReg->SetCaption(Trimmed(t, "NumReg"));
  lDateReg->SetCaption(InvoiceDateText(ReferenceDate()));
  Split(LNameRec, Trimmed(t, "NameRec"));
  CollapseLine(b, LNameRec[1], NextOf(LNameRec[0]));
  LInnRec->SetCaption(Trimmed(t, "InnRec"));
  LKPPRec->SetCaption(Trimmed(t, "KPPRec"));
  LAccountRec->SetCaption(Trimmed(t, "AccountRec"));
  LBankRec->SetCaption(Trimmed(t, "NameBankRec"));
  const bool oktmo = TerritoryCaption(ReferenceDate()) == QStringLiteral("ОКТМО");
  LOkato->SetCaption(TerritoryCaption(ReferenceDate()));
  prOkato->SetCaption(Trimmed(t, oktmo ? "OktmoRec" : "OkatoRec"));
  Split(LNameSrc, Trimmed(t, "NameSrc"));
  CollapseLine(b, LNameSrc[1], NextOf(LNameSrc[0]));
  Split(LNameDst, Trimmed(t, "NameDst"));
  CollapseLine(b, LNameDst[1], LNameDst[2]);
  CollapseLine(b, LNameDst[2], NextOf(LNameDst[0]));
  Split(LNamePay, Trimmed(t, "NamePay"));
  CollapseLine(b, LNamePay[1], NextOf(LNamePay[0]));
  Split({LNom, LNom1, LNom2, LNom3}, Trimmed(t, "NomName"));
  LExtCode->SetCaption(Trimmed(t, "ExtCode"));
  Split(LCountry, Trimmed(t, "Country"));
  const Currency all = amb::bill::act::Money(t, "AllSum").Round(2, TRoundMode::HalfAway);
  LSumPropis->SetCaption(all == Currency() ? QString() : MoneyInWords(all));
  LBoss->SetCaption(SignerText(Trimmed(t, "Boss")));
  LGlBuh->SetCaption(SignerText(Trimmed(t, "GlBuh")));
  TField* rate = t->FindField(QStringLiteral("TaxRate"));
  LTaxRate->SetCaption(SFRateText(rate && !rate->IsNull() ? rate->AsFloat() : 0.0, QStringLiteral("%"),
                                  amb::bill::act::Money(t, "TaxSum"), amb::bill::act::Money(t, "BaseSum")));
  LFix->SetCaption(Trimmed(t, "Fix"));
  LComm->SetCaption(QString(Comm).replace(QStringLiteral("$$"), QStringLiteral("\r\n")));
}

bool TPSchVForm::PrintTitleCopies() {
  LastError.clear();
  try {
    PrintCopiesTwoPerSheet(Cfg(), this, TitlePP, Copies);
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    LastError = QString::fromUtf8(e.what());
    return false;
  }
  return true;
}
