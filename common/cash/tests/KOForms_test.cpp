// KO-1 and KO-2 printed through the print engine for fixture orders on the test cluster, read
// back from the recorded pages and from the PDF the print writes.
#include "FakePrinterBackend.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbPreviewBox.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "Firm.h"
#include "GuiTest.h"
#include "KasPrint.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "PrintFormFixture.h"
#include "PrKOForm.h"
#include "PreviewForm.h"
#include "PrintTestSupport.h"
#include "PrnGridStruct.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "SystemPrinter.h"
#include "TestDatabase.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

using namespace prtest;

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Firm 501; glavbuh 11, a cashier 12 whose name shortens to four letters, head 13; subdivision
// 5; the purpose 104/7; order 1 posted incoming with its entries, 2 unposted incoming with two
// CBC rows and their operations' templates, 3 posted outgoing, 4 outgoing without entries.
const char* const kFixture =
    "TRUNCATE KASSORDER, KassCBC, KassCBCOper, BUHPROV;"
    "DELETE FROM buhoperref WHERE Table_Id ILIKE 'kasscbcoper'; DELETE FROM buhdoper WHERE hcode BETWEEN 9001 AND 9010;"
    "DELETE FROM Firm WHERE code = 501; DELETE FROM Employee WHERE keyemp IN (11, 12, 13);"
    "DELETE FROM subdivision WHERE keysbd = 5; DELETE FROM reference WHERE code = 7;"
    "INSERT INTO Firm (code, shifr, name, OKPO, CorFirm) VALUES (501, 'F', 'ООО Охрана', '12345678', 0);"
    "INSERT INTO Employee (keyemp, family, Name, Patronymic) VALUES (11, 'Петров', 'Иван', 'Сергеевич'), (12, 'Ли', NULL, NULL),"
    " (13, 'Сидоров', 'Олег', 'Павлович');"
    "INSERT INTO subdivision (keysbd, shifr, name) VALUES (5, '07', 'Центральная касса');"
    "INSERT INTO reference (code, type, shifr, name) VALUES (7, 'KasNazn', '31', 'Возврат');"
    "INSERT INTO KASSORDER (Code, FlgDir, Stat, NumDoc, DateDoc, DateReg, SumDoc, SumTax, KorrName, KorrRep, Osnov, Comm, Pasport,"
    " CodeType, CodeDiv, CodeGlb, CodeKas, BudCode) VALUES"
    " (1, 0, 0, 17, '2024-03-05', '2024-03-04', 1234.56, 0, 'Иванов Иван Иванович', NULL, 'Возврат подотчетной суммы',"
    "  'Авансовый отчет', NULL, 7, 5, 11, 12, 2),"
    " (2, 0, 1, 18, '2024-03-06', '2024-03-06', 110.01, 18.30, 'Смирнов', NULL, 'Плата за охрану', 'Договор', NULL, 7, 5, 11, 12, 2),"
    " (3, 1, 0, 9, '2024-04-01', '2024-04-01', 500, 0, 'Кузнецов Петр Ильич', NULL, 'Выдача под отчет', 'Заявление',"
    "  'паспорт 7300 123456 выдан ОВД', 7, 5, 11, 13, 2),"
    " (4, 1, 0, 10, '2024-04-02', '2024-04-02', 350, 0, 'Орлов', NULL, 'Хозяйственные нужды', NULL, NULL, 7, 5, 11, 13, 2);"
    "INSERT INTO BUHPROV (Table_Id, Doc_Id, Deb, Cre, SumPrv) VALUES ('korder', 1, '201.34', '208.12', 1000),"
    " ('korder', 1, '201.34', '208.12', 234.56), ('korder', 3, '208.11', '201.34', 500), ('korder', 2, '201.11', '205.31', 7);"
    "INSERT INTO KASSCBCOPER (Id, CBC, COSGU, BudCode) VALUES (1, '00000000000000000130', '130', 2),"
    " (2, '00000000000000000510', '510', NULL);"
    "INSERT INTO buhoperref (Code, Plan_Id, FlgDir, Ref_Id, Table_Id) VALUES (9001, 'P1', 0, 1, 'kasscbcoper'),"
    " (9002, 'P1', 0, 2, 'kasscbcoper');"
    "INSERT INTO buhdoper (hcode, Plan_Id, Deb, Cre, Sign, Value) VALUES (9001, 'P1', '201.34', '205.31', '', 0),"
    " (9001, 'P1', '201.34', '303.04', '%', 18), (9002, 'P1', '201.34', '205.81', '/', 4);"
    "INSERT INTO KassCBC (KOCode, CBC, COSGU, SumAll) VALUES (2, '00000000000000000130', '130', 100.01),"
    " (2, '00000000000000000510', '510', 10);";

class KOFormsTest : public amb::test::PrintFormTest {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U(kFixture));
    OpenPrintEnvironment();
    if (HasFatalFailure()) return;
    SetCurrentFirmCode(501);
    SetCurrentPlanId(QStringLiteral("P1"));
    Saved = KOPrintTexts();
    KOPrintTexts() = TKOPrintTexts();
    KOPrintTexts().TaxStr = U("НДС=");
    KOPrintTexts().WithoutTaxStr = U("Без налога (НДС)");
    KOPrintTexts().GlbPost = U("Главный бухгалтер");
    KOPrintTexts().CodeBoss = 13;
    KOPrintTexts().BossPost = U("Директор");
    KOPrintWithoutDate = false;
    RegisterKOPrintConfigs();
  }
  void TearDown() override {
    KOPrintTexts() = Saved;
    KOPrintWithoutDate = false;
    ClosePrintEnvironment();
  }
  // Prints order Key on Form through its configuration; the texts of every recorded page.
  QStringList Print(TPrKOForm& Form, int Key, const QString& Pdf = QString()) {
    TRepCfg* cfg = dynamic_cast<TPrPriKOForm*>(&Form) ? static_cast<TRepCfg*>(PriKOConfig()) : RasKOConfig();
    P().PdfFileName = Pdf;
    EXPECT_TRUE(cfg->PrintReport(TPrTitleFormClass(), Key, true, true, &Form));
    P().PdfFileName.clear();
    QStringList texts;
    for (int i = 0; i < P().PageCount(); ++i) texts << Texts(Walk(P().GetPagePicture(i)));
    return texts;
  }
  static QString Captions(const QList<TprLabel*>& Labels) {
    QStringList s;
    for (TprLabel* l : Labels) s << l->Caption();
    return s.join(QLatin1Char('|'));
  }
  TPrinterPreview& P() { return *Box.Printer(); }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  amb::test::ScriptedPrompter Prompter;
  TFakePrinterBackend Office{{Printer("Office")}};
  TKOPrintTexts Saved;
};

// The text of a PDF, blanks run together.
QString PdfText(const QString& Pdf) {
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
  EXPECT_TRUE(text.waitForFinished(60000));
  return QString::fromUtf8(text.readAllStandardOutput()).simplified();
}

// The first page of a PDF as <Name>.png in the pictures folder.
void PdfPng(const QString& Pdf, const char* Name) {
  QProcess png;
  png.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"), QStringLiteral("-singlefile"),
                                         Pdf, amb::test::screensFolder() + QStringLiteral("/") + QString::fromLatin1(Name)});
  ASSERT_TRUE(png.waitForFinished(60000));
}

TEST_F(KOFormsTest, IncomingOrderOnKO1WithReceipt) {
  const QString pdf = Temp.filePath(QStringLiteral("ko1.pdf"));
  TPrPriKOForm form(TKasVariant::Advance);
  const QStringList texts = Print(form, 1, pdf);
  const QString joined = texts.join(QLatin1Char('|'));

  // The sum field and the receipt's rouble and kopeck fields.
  EXPECT_EQ(form.LSumField->Caption(), U(" 1234 руб. 56 коп. "));
  EXPECT_EQ(form.LRRub->Caption(), QStringLiteral("1234"));
  EXPECT_EQ(form.LRKop->Caption(), QStringLiteral("56"));
  EXPECT_TRUE(form.LSumWords[0]->Caption().startsWith(U("Одна тысяча двести тридцать четыре рубля 56 копеек =")))
      << form.LSumWords[0]->Caption().toStdString();
  EXPECT_TRUE(form.LRSumWords[0]->Caption().startsWith(U("Одна тысяча двести тридцать четыре ="))) << Captions(form.LRSumWords).toStdString();
  EXPECT_TRUE(form.LSumWords[1]->Caption().startsWith(QStringLiteral("=====")));
  EXPECT_LT(form.LSumWords[1]->Caption().size(), 200) << "the filler ends with its line";
  // Signatories: the cashier's shortened name has under five letters and prints nothing.
  EXPECT_EQ(form.LGlbName->Caption(), U("/Петров И. С./"));
  EXPECT_EQ(form.LKasName->Caption(), QString());
  EXPECT_EQ(form.LRKasName->Caption(), QString());
  // Number, the document date, and the receipt's date in words.
  EXPECT_EQ(form.LNumDoc->Caption(), QStringLiteral("17"));
  EXPECT_EQ(form.LDateReg->Caption(), QStringLiteral("05.03.2024"));
  EXPECT_EQ(form.LRDay->Caption() + QLatin1Char(' ') + form.LRMonth->Caption() + QLatin1Char(' ') + form.LRYear->Caption(),
            U("5 марта 2024"));
  EXPECT_EQ(form.LTax->Caption(), U("Без налога (НДС)"));
  EXPECT_EQ(form.LRTax->Caption(), U("Без налога (НДС)"));
  EXPECT_EQ(Captions(form.LRFirm), U("ООО Охрана|Центральная касса|")) << "a one-line firm leaves lines 2 and 3 to the subdivision";
  for (const char* s : {"ПРИХОДНЫЙ КАССОВЫЙ ОРДЕР", "КВИТАНЦИЯ", "0310001", "12345678", "201.34", "208.12", "1234-56",
                        "Иванов Иван Иванович", "Возврат подотчетной суммы", "Авансовый отчет"})
    EXPECT_TRUE(texts.contains(U(s)) || joined.contains(U(s))) << s << "\n" << joined.toStdString();

  const QString text = PdfText(pdf);
  for (const char* s : {"ПРИХОДНЫЙ КАССОВЫЙ ОРДЕР", "1234 руб. 56 коп.", "1234-56", "Одна тысяча двести тридцать четыре рубля 56 копеек",
                        "/Петров И. С./", "КВИТАНЦИЯ"})
    EXPECT_TRUE(text.contains(U(s))) << s << "\n" << text.toStdString();
  PdfPng(pdf, "cash-ko1-page");
}

// An unposted order prints the lines its CBC rows would post, with neither number nor date;
// with the CBC list on, the attachments line ends with the rows and their sums.
TEST_F(KOFormsTest, UnpostedOrderPrintsItsWouldBeLines) {
  KOPrintTexts().OutCBCInComm = true;
  KOPrintTexts().NSPStr = U("НСП=");
  TPrPriKOForm form(TKasVariant::Advance);
  const QStringList texts = Print(form, 2);
  const QString joined = texts.join(QLatin1Char('|'));
  for (const char* s : {"201.34", "205.31", "100-01", "303.04", "18-00", "205.81", "2-50", "130 130", "510 510"})
    EXPECT_TRUE(texts.contains(U(s))) << s << "\n" << joined.toStdString();
  EXPECT_FALSE(texts.contains(QStringLiteral("201.11"))) << "the stray entry of an unposted order is not what it posts";
  EXPECT_EQ(form.LNumDoc->Caption() + form.LDateReg->Caption() + form.LRNumDoc->Caption() + form.LRDay->Caption() +
                form.LRMonth->Caption() + form.LRYear->Caption(),
            QString());
  EXPECT_EQ(Captions(form.LComm).remove(QLatin1Char('|')),
            U("Договор (00000000000000000130130=100.01,00000000000000000510510=10.00)"));
  EXPECT_EQ(form.LTax->Caption(), U("НДС=18,30"));

  // till's copy lists what is posted whatever the state, with the order's purpose and subdivision.
  TPrPriKOForm till(TKasVariant::Till);
  const QStringList tillTexts = Print(till, 2);
  for (const char* s : {"201.11", "205.31", "7-00", "31", "07"})
    EXPECT_TRUE(tillTexts.contains(U(s))) << s << "\n" << tillTexts.join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(tillTexts.contains(QStringLiteral("100-01")));
}

// The receipt's organisation lines: the subdivision takes what the firm leaves of three lines.
TEST_F(KOFormsTest, ReceiptFirmAndSubdivision) {
  struct Case {
    const char* Firm;
    int FirmLines;  // lines the firm takes alone
  } cases[] = {{"ООО Охрана", 1},
               {"Государственное предприятие Охрана Ульяновской области", 2},
               {"Федеральное государственное казенное учреждение Управление вневедомственной охраны войск национальной"
                " гвардии Российской Федерации по Ульяновской области", 3}};
  for (const Case& c : cases) {
    Admin->Exec(QStringLiteral("UPDATE Firm SET name = '%1' WHERE code = 501").arg(U(c.Firm)));
    TPrPriKOForm form(TKasVariant::Advance);
    Print(form, 1);
    const QString lines = Captions(form.LRFirm);
    if (c.FirmLines == 1) {
      EXPECT_EQ(lines, U("ООО Охрана|Центральная касса|"));
    } else if (c.FirmLines == 2) {
      EXPECT_EQ(form.LRFirm[2]->Caption(), U("Центральная касса")) << lines.toStdString();
      EXPECT_EQ(form.LRFirm[2]->Alignment(), taCenter);
    } else {
      EXPECT_TRUE(form.LRFirm[2]->Caption().endsWith(U("Центральная касса"))) << lines.toStdString();
      EXPECT_EQ(QString(lines).remove(QLatin1Char('|')).remove(QLatin1Char(' ')),
                QString(U(c.Firm) + U("Центральная касса")).remove(QLatin1Char(' ')));
    }
    // The order part's first line is wider: only a name that fits it stands in the middle.
    if (c.FirmLines != 2) {
      EXPECT_EQ(form.LFirm[0]->Alignment(), c.FirmLines == 1 ? taCenter : taLeftJustify) << c.Firm;
    }
  }
}

TEST_F(KOFormsTest, KO1LayoutByCopy) {
  Admin->Exec(QStringLiteral("UPDATE KASSORDER SET FondStat = 1 WHERE Code = 1"));
  struct Case {
    TKasVariant Variant;
    int CreditX;  // of the credit (correspondent account) cell
    int ReceiptX; // of the receipt's first firm line
    bool Fond;
  } cases[] = {{TKasVariant::Advance, 90 + 35 + 30, 415 + 95, false},
               {TKasVariant::Till, 90, 415, true},
               {TKasVariant::Stor, 90, 415, false}};
  for (const Case& c : cases) {
    TPrPriKOForm form(c.Variant);
    const QStringList texts = Print(form, 1);
    const int variant = int(c.Variant);
    EXPECT_EQ(form.CCre->x(), c.CreditX) << variant;
    EXPECT_EQ(form.LRFirm[0]->x(), c.ReceiptX) << variant;
    EXPECT_EQ(texts.contains(U("ФОНДОВЫЙ")), c.Fond) << variant;
  }
  // Widening: the debit column gains 30, the subdivision column 35, the credit column 30.
  TPrPriKOForm wide(TKasVariant::Advance);
  EXPECT_EQ(wide.CDeb->width(), 45 + 30);
  EXPECT_EQ(wide.CSbd->x(), 45 + 30);
  EXPECT_EQ(wide.CSbd->width(), 45 + 35);
  EXPECT_EQ(wide.CCre->width(), 55 + 30);
  EXPECT_EQ(wide.CAnalytic->x(), 145 + 95);

  // The entries lines take the configuration's font when it has one of its own.
  TRepCfgKO* cfg = PriKOConfig();
  cfg->DetailParentFont = false;
  cfg->DetailFont.Name = QStringLiteral("Courier New");
  cfg->DetailFont.Height = -15;
  TPrPriKOForm own(TKasVariant::Advance);
  Print(own, 1);
  cfg->DetailParentFont = true;
  EXPECT_EQ(own.CSum->font(), FontToQFont(cfg->DetailFont));
  EXPECT_NE(own.LSumField->font(), FontToQFont(cfg->DetailFont));
}

TEST_F(KOFormsTest, OutgoingOrderOnKO2) {
  const QString pdf = Temp.filePath(QStringLiteral("ko2.pdf"));
  KOPrintTexts().GlbPost = U("Главный Бухгалтер");  // differs by case only: the label keeps its text
  TPrRasKOForm form(TKasVariant::Advance);
  const QStringList texts = Print(form, 3, pdf);
  const QString joined = texts.join(QLatin1Char('|'));
  EXPECT_EQ(form.LSumField->Caption(), U(" 500 руб. 00 коп. "));
  EXPECT_EQ(form.LBossName->Caption(), U("/Сидоров О. П./"));
  EXPECT_EQ(form.LBossPost->Caption(), U("Директор"));
  EXPECT_EQ(form.LGlbPost->Caption(), U("Главный бухгалтер"));
  EXPECT_EQ(form.LKasName->Caption(), U("/Сидоров О. П./"));
  EXPECT_EQ(form.LTabnum->Caption(), QString());
  EXPECT_EQ(form.LDay->Caption() + QLatin1Char(' ') + form.LMonth->Caption() + QLatin1Char(' ') + form.LYear->Caption(),
            U("1 апреля 2024"));
  EXPECT_EQ(Captions(form.LKorr), U("Кузнецов Петр Ильич"));
  for (const char* s : {"РАСХОДНЫЙ КАССОВЫЙ ОРДЕР", "0310002", "208.11", "201.34", "500-00", "паспорт 7300 123456 выдан ОВД"})
    EXPECT_TRUE(texts.contains(U(s)) || joined.contains(U(s))) << s << "\n" << joined.toStdString();
  const QString text = PdfText(pdf);
  for (const char* s : {"РАСХОДНЫЙ КАССОВЫЙ ОРДЕР", "500 руб. 00 коп.", "Пятьсот рублей 00 копеек", "Директор"})
    EXPECT_TRUE(text.contains(U(s))) << s << "\n" << text.toStdString();
  PdfPng(pdf, "cash-ko2-page");

  // Another post of the chief accountant replaces the label's text; without date the date
  // fields are left out.
  KOPrintTexts().GlbPost = U("Бухгалтер");
  TPrRasKOForm other(TKasVariant::Advance);
  ASSERT_TRUE(PrintRasKO(3, true, true));
  EXPECT_TRUE(KOPrintWithoutDate);
  Print(other, 3);
  EXPECT_EQ(other.LGlbPost->Caption(), U("Бухгалтер"));
  EXPECT_TRUE(other.LDateReg->isHidden());
  EXPECT_TRUE(other.LDay->isHidden() && other.LMonth->isHidden() && other.LYear->isHidden());
}

// An order without entries prints one line of what it knows: the cash account on its side, its
// sum, its purpose and its subdivision.
TEST_F(KOFormsTest, OrderWithoutEntriesOnKO2) {
  const struct {
    TKasVariant Variant;
    const char* Cash;
  } cases[] = {{TKasVariant::Till, "201.04"}, {TKasVariant::Advance, "201.01"}};
  for (const auto& c : cases) {
    const QString pdf = Temp.filePath(QStringLiteral("ko2-empty.pdf"));
    TPrRasKOForm form(c.Variant);
    Print(form, 4, pdf);
    EXPECT_EQ(form.DetailQR->RecordCount(), 1) << c.Cash;
    EXPECT_EQ(form.CDeb->Caption(), QString()) << c.Cash;
    EXPECT_EQ(form.CCre->Caption(), QString::fromLatin1(c.Cash));
    EXPECT_EQ(form.CSum->Caption(), QStringLiteral("350-00")) << c.Cash;
    EXPECT_EQ(form.CType->Caption(), QStringLiteral("31")) << c.Cash;
    EXPECT_EQ(form.CSbd->Caption(), QStringLiteral("07")) << c.Cash;
    const QString text = PdfText(pdf);
    for (const char* s : {c.Cash, "350-00", "Триста пятьдесят рублей 00 копеек"})
      EXPECT_TRUE(text.contains(U(s))) << s << "\n" << text.toStdString();
  }
}

// A missing order prints empty fields and one empty framed line; a template line dividing by 0
// stops the print with the server's error.
TEST_F(KOFormsTest, EmptyAndFailingOrders) {
  TPrPriKOForm form(TKasVariant::Advance);
  Print(form, 999);
  EXPECT_EQ(form.LNumDoc->Caption(), QString());
  EXPECT_EQ(form.DetailQR->RecordCount(), 1);
  EXPECT_EQ(form.CDeb->FrameType(), TAmbFrameTypes(AmbFrLeft | AmbFrRight | AmbFrTop | AmbFrBottom));
  EXPECT_EQ(form.CSum->Caption(), QString());

  Admin->Exec(QStringLiteral("UPDATE buhdoper SET Value = 0 WHERE hcode = 9002"));
  const QString pdf = Temp.filePath(QStringLiteral("failed.pdf"));
  P().PdfFileName = pdf;
  EXPECT_THROW(PrintPriKO(2, true), EAmbError);
  P().PdfFileName.clear();
  EXPECT_FALSE(QFile::exists(pdf)) << "nothing is printed";
}

}  // namespace
