// The band forms of asset documents printed for fixture documents on the real test cluster and
// read back from the PDF: OS-1b, the waybill and the act, the write-off acts, the list of
// inventory cards and the revaluation act; the inventory card 0504031 by its cells.
#include "AmbDatabase.h"
#include "AmbPreviewBox.h"
#include "AmbQuery.h"
#include "ActParamForm.h"
#include "AmbSqlIniFile.h"
#include "AssetsForms.h"
#include "CustomArm.h"
#include "FormWorkbooks.h"
#include "FormsWorkstation.h"
#include "WorkbookRows.h"
#include "GridCards.h"
#include "GridMoveDoc.h"
#include "DBFlt.h"
#include "FltForm.h"
#include "FltNumeric.h"
#include "DateTexts.h"
#include "FakePrinterBackend.h"
#include "Firm.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "MfRepCfg.h"
#include "MfSection.h"
#include "PdfPrint.h"
#include "PgConnection.h"
#include "PrOS1b.h"
#include "PrRevalueForm.h"
#include "PreviewForm.h"
#include "PrintInOut.h"
#include "PrintInvoice.h"
#include "PrintOS_10.h"
#include "PrintOut.h"
#include "PrintTestSupport.h"
#include "PrinterPreview.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "Rep504031.h"
#include "ScriptedPrompter.h"
#include "SystemPrinter.h"
#include "TestDatabase.h"
#include "XLObject.h"
#include "XLReport.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <ostream>


namespace {

using formstest::PdfPages;
using prtest::SheetGrid;
using formstest::Template;

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

class BandFormsTest : public ::testing::Test, protected formstest::TFormsWorkstation {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U(
        "TRUNCATE MFCard, MFMove, MfMoveDoc, MFCardLst, MFDragMet, MFLoss; DELETE FROM AmbSqlIniFile WHERE Kind = 2 AND lower(Section) = 'mfrepsect';"
        "DELETE FROM XLReportHdr;"
        "INSERT INTO Firm (code, shifr, name, Inn, KPP, FIO, Post, Okpo, address, Phone) VALUES"
        " (1, 'Ш', 'ГБУ Школа', '7701000001', '770101001', 'Петров Петр Петрович', 'Директор', '11111111', 'ул. Ленина, 1', '22-33'),"
        " (2, 'П', 'ООО Поставщик', '7702000002', '', 'Смирнов Семен Семенович', 'Генеральный директор', '22222222', '', '')"
        " ON CONFLICT (code) DO UPDATE SET name = EXCLUDED.name, Inn = EXCLUDED.Inn, KPP = EXCLUDED.KPP, FIO = EXCLUDED.FIO,"
        " Post = EXCLUDED.Post, Okpo = EXCLUDED.Okpo, address = EXCLUDED.address, Phone = EXCLUDED.Phone;"
        "INSERT INTO Employee (keyemp, tabnum, family, Name, Patronymic) VALUES (31, '017', 'Сидоров', 'Иван', 'Иванович'),"
        " (32, '018', 'Кузнецова', 'Анна', 'Сергеевна') ON CONFLICT (keyemp) DO NOTHING;"
        "INSERT INTO subdivision (keysbd, shifr, name) VALUES (41, '41', 'Бухгалтерия'), (42, '42', 'Склад') ON CONFLICT (keysbd) DO NOTHING;"
        "INSERT INTO reference (code, type, shifr, name) VALUES (901, 'DRAGMET', 'AU', 'Золото'), (902, 'DRAGMET', 'AG', 'Серебро')"
        " ON CONFLICT (code) DO NOTHING;"
        "INSERT INTO MFCard (OfcKey, OfcNum, Name, Maker, Account, SbdCode, EmpCode, FlgExit, ActMY, ExitMY, LastMY, InvNum, Cost, Loss, BegDate) VALUES"
        " (701, 1, 'Компьютер', 'HP', '101.34.1', 41, 31, 1, '2019-03-01', '2024-01-01', '2023-12-01', 'И-1', 1000.5, 200, '2019-02-01'),"
        " (702, 2, 'Принтер', 'HP', '101.34.1', 42, 32, 0, '2020-01-01', NULL, '2026-01-01', 'И-2', 500, 100, '2019-12-01'),"
        " (703, 3, 'Стол', 'ИКЕА', '101.36.1', 42, 32, 0, '2020-01-01', NULL, NULL, 'И-3', 300, 0, '2020-01-01');"
        "INSERT INTO MfMoveDoc (i_key, FlgDir, DocNum, DocDate, DocMY, ExitMY, Comm, Reg, DbOrgSpr, DbOrgCode, KrOrgSpr, KrOrgCode) VALUES"
        " (801, 3, '12', '2024-01-05', '2024-01-01', '2024-01-01', 'Износ', 20, 0, 0, 0, 0),"
        " (802, 1, '5', '2024-02-10', '2024-02-01', NULL, 'Покупка', 20, 0, 0, 1, 2),"
        " (803, 2, '7', '2024-03-11', '2024-03-01', NULL, 'Переезд', 20, 0, 0, 0, 0),"
        " (804, 3, '13', '2024-04-01', '2024-04-01', '2024-04-01', 'Поломка', 20, 0, 0, 0, 0),"
        " (805, 2, '8', '2024-03-12', '2024-03-01', NULL, 'Переезд', 20, 0, 0, 0, 0);"
        // 801: two cards of two persons written off; 802: one card received; 803: a transfer of one
        // pair; 804: one card of one person written off; 805: a transfer of two pairs on its credit side.
        "INSERT INTO MFMove (i_key, DocCode, FlgDir, OfcCode, OfcNum, Name, DbCost, DbLoss, KrCost, KrLoss, DbSbdCode, DbEmpCode,"
        " KrSbdCode, KrEmpCode, DbInvNum, KrInvNum, DbAccount, KrAccount, DbAnlCode, KrAnlCode, ActMY, ActNum, DocDate, DocNum, OfType) VALUES"
        " (9001, 801, 3, 701, 1, 'Компьютер HP', 1000.5, 200, 0, 0, 41, 31, 0, 0, 'И-1', '', '101.34.1', '401.10.1', 5, 0, '2019-03-01', '3', '2024-01-05', '12', 0),"
        " (9002, 801, 3, 702, 2, 'Принтер HP', 500, 100, 0, 0, 42, 32, 0, 0, 'И-2', '', '101.34.1', '401.10.1', 6, 0, '2020-01-01', '  ', '2024-01-05', '12', 5),"
        " (9003, 802, 1, 702, 2, 'Принтер HP', 0, 0, 700, 0, 0, 0, 42, 32, '', 'ИНВ-12345678', '101.34.9', '101.34.1', 0, 7, '2020-01-01', '', '2024-02-10', '5', 0),"
        " (9004, 803, 2, 703, 3, 'Стол', 300, 0, 300, 0, 41, 31, 42, 32, 'И-3', 'ИНВ-98765432', '101.36.1', '101.36.1', 3, 4, NULL, NULL, '2024-03-11', '7', 0),"
        " (9005, 804, 3, 701, 1, 'Компьютер HP', 1000.5, 200, 0, 0, 41, 31, 0, 0, 'И-1', '', '101.34.1', '401.10.1', 5, 0, NULL, NULL, '2024-04-01', '13', 0),"
        " (9006, 805, 2, 701, 1, 'Компьютер HP', 1000, 0, 1000, 0, 41, 31, 41, 31, 'И-1', 'И-1', '101.34.1', '101.34.1', 0, 0, NULL, NULL, '2024-03-12', '8', 0),"
        " (9007, 805, 2, 702, 2, 'Принтер HP', 500, 0, 500, 0, 41, 31, 42, 32, 'И-2', 'И-2', '101.34.1', '101.34.1', 0, 0, NULL, NULL, '2024-03-12', '8', 0);"
        "INSERT INTO MFCardLst (OfcCode, NN, Name1, Name2) VALUES (702, 2, 'Картридж', ''), (702, 1, 'Лоток', 'A4');"
        "INSERT INTO MFDragMet (CardKey, VidMet, Weight) VALUES (702, 901, 0.5), (702, 902, 1.25);"));
    OpenWorkstation();
    if (HasFatalFailure()) return;
    // The signatories an earlier case kept, in the store's file or in memory, are gone.
    SettingsStore()->EraseSection(QStringLiteral("MfRepSect"));
    *MfRepCfg() = TMfRepCfg();
    TMfRepCfg* sign = MfRepCfg();
    sign->SetMainDol(U("Заместитель директора"));
    sign->SetMainFIO(U("Волков В.В."));
    sign->SetBuhFIO(U("Орлова О.О."));
    Out.Start();
  }
  void TearDown() override {
    Out.Stop();
    CloseWorkstation();
  }
  QString Pdf() const { return Out.File(); }
  QString Last() const { return Out.Path(QStringLiteral("last.pdf")); }
  QStringList Pages() {
    const QStringList p = PdfPages(Pdf());
    // Kept for a picture of its first page; the next print writes afresh.
    QFile::remove(Last());
    QFile::rename(Pdf(), Last());
    return p;
  }
  // Page 1 of what was printed last, for docs/screens.
  void Screen(const char* Name) {
    if (!qEnvironmentVariableIsSet("AMB_WRITE_SCREENS")) return;
    QProcess png;
    png.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-f"), QStringLiteral("1"),
                                           QStringLiteral("-singlefile"), Last(), amb::test::screensFolder() + QLatin1Char('/') + QLatin1String(Name)});
    EXPECT_TRUE(png.waitForFinished(60000));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  prtest::TPdfPreviewFile Out;
};

TEST_F(BandFormsTest, OS1bSignsTheSideOfItsKindAndSharesOnlyCommonValues) {
  struct TCase {
    int Doc;
    const char* Page3Signer;  // after "Сдал", empty for none
    bool Page3Buh;            // the chief accountant signs page 3
    const char* Page4Signer;  // after "Принял"
    bool Page4Buh;
  };
  const TCase cases[] = {
      {801, "", true, "", false},                     // a write-off of two persons: nobody named
      {804, "/ Сидоров И.И. /", true, "", false},     // a write-off signs page 3
      {802, "", false, "/ Кузнецова А.С. /", true},   // a receipt signs page 4
      {803, "", false, "", false},                    // a transfer signs neither
  };
  for (const TCase& c : cases) {
    PrintOS1b(2, {c.Doc});
    const QStringList p = Pages();
    ASSERT_EQ(p.size(), 4) << c.Doc;
    EXPECT_TRUE(p[0].contains(U("Унифицированная форма № ОС-1б"))) << c.Doc;
    const QString s3 = p[2].mid(p[2].indexOf(U("Сдал")));
    const QString s4 = p[3].mid(p[3].indexOf(U("Принял")));
    EXPECT_TRUE(s3.startsWith(U("Сдал ") + (*c.Page3Signer ? U(c.Page3Signer) + QLatin1Char(' ') : QString()) + U("Главный бухгалтер")))
        << c.Doc << s3.toStdString();
    EXPECT_EQ(s3.contains(U("/ Орлова О.О. /")), c.Page3Buh) << c.Doc << s3.toStdString();
    EXPECT_TRUE(s4.startsWith(U("Принял ") + (*c.Page4Signer ? U(c.Page4Signer) + QLatin1Char(' ') : QString()) + U("Главный бухгалтер")))
        << c.Doc << s4.toStdString();
    EXPECT_EQ(s4.contains(U("/ Орлова О.О. /")), c.Page4Buh) << c.Doc << s4.toStdString();
    if (c.Doc == 801) {
      // Both cards share the account and the maker.
      EXPECT_TRUE(p[0].contains(QStringLiteral("1.101.34")) && p[0].contains(QStringLiteral("HP"))) << p[0].toStdString();
      EXPECT_TRUE(p[1].contains(U("1 Компьютер")) && p[1].contains(U("2 Принтер"))) << p[1].toStdString();
      Screen("assets-os1b-page1");
    }
  }
  // Two different makers and accounts: neither is printed.
  Admin->Exec("UPDATE MFCard SET Maker = 'Dell', Account = '101.34.2' WHERE OfcKey = 702");
  PrintOS1b(2, {801});
  const QStringList p = Pages();
  ASSERT_EQ(p.size(), 4);
  EXPECT_FALSE(p[0].contains(QStringLiteral("HP")) || p[0].contains(QStringLiteral("101.34"))) << p[0].toStdString();
  // Page 4: the characteristics by their order, then the two metals.
  PrintOS1b(2, {802});
  const QString p4 = Pages().value(3);
  const int tray = p4.indexOf(U("Лоток, A4")), cart = p4.indexOf(U("Картридж")), gold = p4.indexOf(U("Золото")), silver = p4.indexOf(U("Серебро"));
  EXPECT_TRUE(tray >= 0 && tray < cart && cart < gold && gold < silver) << p4.toStdString();
}

TEST_F(BandFormsTest, OS1bTransferFillsEachSideOnlyFromOnePairAndKind3SkipsTransfers) {
  // The two sides of page 1: the handing-over one, then the receiving one.
  auto sides = [](const QString& P) {
    const int out = P.indexOf(U("Организация-сдатчик")), in = P.indexOf(U("Организация-получатель")), end = P.indexOf(U("Основание"));
    return std::make_pair(P.mid(out, in - out), P.mid(in, end - in));
  };
  PrintOS1b(2, {803});
  auto [out, in] = sides(Pages().value(0));
  EXPECT_TRUE(out.contains(U("ГБУ Школа")) && out.contains(U("Склад")) && out.contains(U("Кузнецова Анна Сергеевна"))) << out.toStdString();
  EXPECT_TRUE(in.contains(U("ГБУ Школа")) && in.contains(U("Бухгалтерия")) && in.contains(U("Сидоров Иван Иванович"))) << in.toStdString();
  // Two credit-side pairs leave the handing-over side empty; one debit-side pair still prints.
  PrintOS1b(2, {805});
  std::tie(out, in) = sides(Pages().value(0));
  EXPECT_FALSE(out.contains(U("ГБУ")) || out.contains(U("Склад")) || out.contains(U("Сидоров"))) << out.toStdString();
  EXPECT_TRUE(in.contains(U("Бухгалтерия")) && in.contains(U("Сидоров Иван Иванович"))) << in.toStdString();
  // All marked documents but the transfers, every page in one job.
  PrintOS1b(3, {801, 803, 802});
  const QStringList all = Pages();
  ASSERT_EQ(all.size(), 8);
  EXPECT_TRUE(all[4].contains(U("Покупка"))) << all[4].toStdString();
}

TEST_F(BandFormsTest, ActParametersAreSavedExactlyAsTypedOnlyOnOk) {
  for (bool ok : {false, true}) {
    ActParamExecHook = [ok](TActParamForm& F) {
      EXPECT_EQ(F.windowTitle(), U("Параметры акта о приеме-передаче"));
      EXPECT_EQ(F.eBossMemCom->text(), U("Волков В.В."));
      F.eFirstMemCom->setText(U("  Зайцева З.З. "));
      F.eCelPered->setPlainText(U(" Для работы  "));
      F.findChild<QPushButton*>(ok ? QStringLiteral("BtnOk") : QStringLiteral("BtnCancel"))->click();
      return F.result();
    };
    EditActParams();
    FreeMfFormCfgs();
    EXPECT_EQ(MfRepCfg()->MemberFIO(1), ok ? U("  Зайцева З.З. ") : QString()) << ok;
    EXPECT_EQ(OS1BCfg()->CelPered(), ok ? U(" Для работы  ") : QString()) << ok;
  }
  ActParamExecHook = nullptr;
}

TEST_F(BandFormsTest, WaybillCrossesItsColumnsAndSplitsTheInventoryNumber) {
  int shown = 0;
  MfActExecHook = [&](TFormMfAct& Form) {
    auto& f = static_cast<TFormCfgInvoice&>(Form);
    ++shown;
    // One distinct pair: the handed-over name is the debit side's.
    EXPECT_EQ(f.EYieldFIO->text(), U("Сидоров И.И."));
    EXPECT_EQ(f.EAdoptFIO->text(), U("Кузнецова А.С."));
    EXPECT_FALSE(f.pRAb->isVisibleTo(&f));
    f.EBossDol->setText(U("  Директор  "));
    f.BtnOk->click();
    return f.result();
  };
  PrintInvoiceOS2(803);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(MfRepCfg()->BossDol(), U("Директор"));
  const QStringList p = Pages();
  ASSERT_EQ(p.size(), 1);
  EXPECT_TRUE(p[0].contains(U("НАКЛАДНАЯ № 7"))) << p[0].toStdString();
  // Under "Дебет" the credit side's subdivision (Склад) beside the debit side's code 3; under
  // "Кредит" the debit side's (Бухгалтерия) beside the credit side's code 4.
  const int sklad = p[0].indexOf(U("Склад")), three = p[0].indexOf(QStringLiteral(" 3 "), sklad), buh = p[0].indexOf(U("Бухгалтерия"), sklad),
            four = p[0].indexOf(QStringLiteral(" 4 "), buh);
  EXPECT_TRUE(sklad >= 0 && sklad < three && three < buh && buh < four) << p[0].toStdString();
  EXPECT_TRUE(p[0].contains(U("ИНВ-123456")) || p[0].contains(U("ИНВ-987654"))) << p[0].toStdString();
  EXPECT_FALSE(p[0].contains(U("ИНВ-98765432"))) << p[0].toStdString();
  EXPECT_TRUE(p[0].contains(U("/ Сидоров И.И. /")) && p[0].contains(U("/ Кузнецова А.С. /"))) << p[0].toStdString();
  Screen("assets-waybill-page1");
}

TEST_F(BandFormsTest, ActLeavesTheOtherSideEmptyAndContinuesLongTablesUnderTheirHeader) {
  MfActExecHook = [](TFormMfAct& Form) {
    static_cast<TFormCfgInOut&>(Form).BtnOk->click();
    return Form.result();
  };
  // A receipt: the receiver's columns only, the inventory number split 10 + 2.
  PrintActInOut(802, true);
  QStringList p = Pages();
  ASSERT_EQ(p.size(), 1);
  const QString row = p[0].mid(p[0].indexOf(U("Принтер HP")), 80);
  EXPECT_TRUE(row.contains(U("ИНВ-123456")) && row.contains(U("78")) && row.contains(U("Склад"))) << row.toStdString();
  EXPECT_FALSE(p[0].contains(U("ИНВ-12345678"))) << p[0].toStdString();
  // A blank act number prints the date alone; a number with " № ".
  PrintActInOut(801, false);
  p = Pages();
  EXPECT_TRUE(p[0].contains(U("01.03.2019 № 3"))) << p[0].toStdString();
  EXPECT_TRUE(p[0].contains(QStringLiteral("01.01.2020")) && !p[0].contains(U("01.01.2020 №"))) << p[0].toStdString();

  // Two copies, each from a new page with its title.
  TPrintInOut two;
  two.CopyCount = 2;
  two.PrepareTitle(802);
  two.PrepareDetail(true);
  two.PrintAct();
  p = Pages();
  ASSERT_EQ(p.size(), 2);
  EXPECT_TRUE(p[0].startsWith(U("Форма ОС-1 бюдж.")) && p[1].startsWith(U("Форма ОС-1 бюдж."))) << p[1].left(60).toStdString();

  // Sixty lines: every one printed, the header again on each page the table goes on to.
  QString lines;
  for (int i = 1; i <= 60; ++i)
    lines += QStringLiteral("%1(%2, 806, 3, 701, 1, 'Объект%3', 10, 0, 41, 31, 'N%3')").arg(i == 1 ? QString() : QStringLiteral(",")).arg(9100 + i).arg(i, 2, 10, QLatin1Char('0'));
  Admin->Exec(QStringLiteral("INSERT INTO MfMoveDoc (i_key, FlgDir, DocNum, DocDate) VALUES (806, 3, '60', '2024-05-01');"
                             "INSERT INTO MFMove (i_key, DocCode, FlgDir, OfcCode, OfcNum, Name, DbCost, DbLoss, DbSbdCode, DbEmpCode, DbInvNum) VALUES ") + lines);
  PrintActInOut(806, false);
  p = Pages();
  ASSERT_GE(p.size(), 2);
  const QString all = p.join(QLatin1Char(' '));
  for (int i = 1; i <= 60; ++i) EXPECT_EQ(all.count(QStringLiteral("Объект%1 ").arg(i, 2, 10, QLatin1Char('0'))), 1) << i;
  for (int i = 0; i < p.size(); ++i) {
    const int first = p[i].indexOf(QRegularExpression(U("Объект\\d\\d")));
    if (first >= 0) {
      EXPECT_TRUE(p[i].left(first).contains(U("Отправитель"))) << i << p[i].left(80).toStdString();
    }
  }
  EXPECT_TRUE(p.last().contains(U("Главный бухгалтер")));
}

TEST_F(BandFormsTest, WriteOffActsByLineKindInTheEarlierOrientation) {
  Admin->Exec("UPDATE MFMove SET OfType = 2, GosNum = 'А123ВС', MnfDate = '2018-06-01', BegDate = '2018-07-15' WHERE i_key = 9005;"
              "INSERT INTO MFMove (i_key, DocCode, FlgDir, OfcCode, OfcNum, Name, OfType, DocNum, DocDate) VALUES"
              " (9010, 804, 3, 702, 2, 'Прочее', 5, '13', '2024-04-01'), (9011, 804, 3, 703, 3, 'Стол', 1, '13', '2024-04-01');");
  SystemPrinter().SetOrientation(QPageLayout::Portrait);
  // Straight to the printer: each page is a job of its own, in its own orientation.
  Out.Printer()->PdfFileName.clear();
  Out.Printer()->PreviewMode = false;
  PrintWriteOffActs(804);
  EXPECT_EQ(SystemPrinter().Orientation(), QPageLayout::Portrait);
  // The vehicle with its second page, the table with its own; kind 5 prints nothing.
  ASSERT_EQ(Out.Office().Jobs.size(), 4);
  QStringList p;
  for (const TFakePrinterBackend::TJob& job : Out.Office().Jobs) {
    ASSERT_EQ(job.Pages.size(), 1);
    p << prtest::Texts(prtest::Walk(job.Pages[0])).join(QLatin1Char(' '));
  }
  EXPECT_TRUE(p[0].contains(U("Форма ОС-4а бюдж.")) && p[0].contains(U("А123ВС")) && p[0].contains(U("июля"))) << p[0].toStdString();
  EXPECT_TRUE(p[1].contains(U("РЕЗУЛЬТАТЫ ОТ ВЫБЫТИЯ ОБЪЕКТА")));
  EXPECT_TRUE(p[2].contains(U("Форма ОС-4 бюдж.")) && p[2].contains(U("Стол"))) << p[2].toStdString();
  EXPECT_FALSE(p.join(QLatin1Char(' ')).contains(U("Прочее")));
  // The ordinary act's second page alone is landscape; the vehicle's keeps the printer's.
  const QList<QPageLayout::Orientation> orientation = {QPageLayout::Portrait, QPageLayout::Portrait, QPageLayout::Portrait,
                                                       QPageLayout::Landscape};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Out.Office().Jobs[i].Settings.Orientation, orientation[i]) << i;
  // The table has no dates: its day, month and year labels stay empty (the act's own date is April).
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(p[2].count(MonthNameGenitive(m)), m == 4 ? 1 : 0) << m;
  Out.Printer()->PdfFileName = Pdf();
}

// The acts of a document in one job, as a batch of the preview gets them: the ordinary act's
// second page alone turns to landscape, and the file's pages keep each its own sheet.
TEST_F(BandFormsTest, WriteOffActsInOneJobTurnOnlyTheResultsPage) {
  Admin->Exec("UPDATE MFMove SET OfType = 2, GosNum = 'А123ВС' WHERE i_key = 9005;"
              "INSERT INTO MFMove (i_key, DocCode, FlgDir, OfcCode, OfcNum, Name, OfType, DocNum, DocDate) VALUES"
              " (9011, 804, 3, 703, 3, 'Стол', 1, '13', '2024-04-01');");
  SystemPrinter().SetOrientation(QPageLayout::Portrait);
  TPrinterPreview* printer = Out.Printer();
  printer->BeginBatch();
  PrintWriteOffActs(804);
  printer->EndBatch();
  EXPECT_EQ(SystemPrinter().Orientation(), QPageLayout::Portrait);
  const QList<QPageLayout::Orientation> turns = {QPageLayout::Portrait, QPageLayout::Portrait, QPageLayout::Portrait,
                                                 QPageLayout::Landscape};
  ASSERT_EQ(printer->PageCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(printer->PageOrientation(i), turns[i]) << i;

  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("4"), Pdf()});
  ASSERT_TRUE(info.waitForFinished(60000));
  const QString sizes = QString::fromUtf8(info.readAllStandardOutput());
  static const QRegularExpression size(QStringLiteral("Page +(\\d+) size: +([\\d.]+) x ([\\d.]+) pts"));
  QList<bool> wide;
  for (auto m = size.globalMatch(sizes); m.hasNext();) {
    const QRegularExpressionMatch page = m.next();
    wide << (page.captured(2).toDouble() > page.captured(3).toDouble());
  }
  EXPECT_EQ(wide, (QList<bool>{false, false, false, true})) << sizes.toStdString();
  const QStringList p = Pages();
  ASSERT_EQ(p.size(), 4);
  EXPECT_TRUE(p[0].contains(U("Форма ОС-4а бюдж.")) && p[0].contains(U("А123ВС"))) << p[0].toStdString();
  EXPECT_TRUE(p[2].contains(U("Форма ОС-4 бюдж.")) && p[2].contains(U("Стол"))) << p[2].toStdString();
  EXPECT_TRUE(p[3].contains(U("РЕЗУЛЬТАТЫ ОТ ВЫБЫТИЯ ОБЪЕКТА")) && p[3].contains(U("Счет"))) << p[3].toStdString();
}

TEST_F(BandFormsTest, OS10ListsMarkedCardsOncePerWriteOffLine) {
  Admin->Exec("INSERT INTO MFMove (i_key, DocCode, FlgDir, OfcCode, OfcNum, Name, DocNum, DocDate) VALUES"
              " (9020, 804, 3, 702, 2, 'Принтер', '14', '2024-06-01');");
  TPrintOS_10 form;
  form.CardKeys = QStringLiteral("701,702,703");
  ASSERT_TRUE(form.PrintDocument());
  const QString p = Pages().value(0);
  EXPECT_TRUE(p.contains(U("Форма ОС-10 по ОКУД"))) << p.toStdString();
  // No period labels with marked cards.
  EXPECT_EQ(p.indexOf(QStringLiteral("2024 г.")), p.indexOf(QStringLiteral("2026 г.")) < 0 ? p.indexOf(QStringLiteral("2024 г.")) : -1);
  // 701 has two write-off lines, 702 two (one of a transfer is not one), 703 none: empty columns.
  EXPECT_EQ(p.count(U("Компьютер")), 2) << p.toStdString();
  EXPECT_TRUE(p.contains(U("1 И-1 Компьютер 05.01.2024 12")) && p.contains(U("1 И-1 Компьютер 01.04.2024 13"))) << p.toStdString();
  EXPECT_TRUE(p.contains(U("3 И-3 Стол Исполнитель")) || p.contains(U("3 И-3 Стол ("))) << p.toStdString();
  // A period: put on the books by its end and not disposed of before its start.
  form.CardKeys.clear();
  form.MinDate = TDateTime::EncodeDate(2024, 2, 1);
  form.MaxDate = TDateTime::EncodeDate(2019, 12, 31);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT OfcKey FROM MFCard mf WHERE ") + form.CardCondition() + QStringLiteral(" ORDER BY OfcKey")});
  RunQuery(&q, true);
  QStringList keys;
  for (q.First(); !q.Eof(); q.Next()) keys << q.Fields(0)->AsString();
  EXPECT_EQ(keys, QStringList{QStringLiteral("702")});
}

TEST_F(BandFormsTest, RevaluationRestartsPageSumsAndPrefersTheStoredCoefficient) {
  QString lines;
  for (int i = 1; i <= 70; ++i)
    lines += QStringLiteral(",(%1, 807, 2, 701, %2, 'Поз%3', 1, 0, 2, 0, NULL, '2020-03-01')").arg(9200 + i).arg(i).arg(i, 2, 10, QLatin1Char('0'));
  Admin->Exec(QStringLiteral("INSERT INTO MfMoveDoc (i_key, FlgDir, DocNum, DocDate) VALUES (807, 2, '9', '2024-03-15');"
                             "INSERT INTO MFMove (i_key, DocCode, FlgDir, OfcCode, OfcNum, Name, DbCost, DbLoss, KrCost, KrLoss, Kft, ActMY) VALUES"
                             " (9300, 807, 2, 702, 71, 'А-коэфф', 100, 0, 300, 0, 1.5, '2021-11-01'),"
                             " (9301, 807, 2, 703, 72, 'А-нули', 0, 0, 0, 0, NULL, '2021-11-01')") + lines);
  TPrTitleForm::PrintByKey([] { return std::make_unique<TPrRevalueForm>(); }, 807);
  const QStringList p = Pages();
  ASSERT_GE(p.size(), 2);
  EXPECT_TRUE(p[0].contains(U("Акт переоценки основных средств № 9 от"))) << p[0].left(120).toStdString();
  // A stored coefficient wins over the ratio 3; nothing and nothing give 0; March is "3.".
  EXPECT_TRUE(p[0].contains(U("А-коэфф 11.2021 100,00 0,00 1,5 300,00"))) << p[0].toStdString();
  EXPECT_TRUE(p[0].contains(U("А-нули 11.2021 0,00 0,00 0 0,00"))) << p[0].toStdString();
  EXPECT_TRUE(p[0].contains(U("Поз01 3.2020 1,00 0,00 2 2,00"))) << p[0].toStdString();
  // The page sums start again on each page; the grand totals cover every row.
  auto pageSum = [](const QString& Page) {
    const int at = Page.lastIndexOf(U("Итого по странице"));
    return Page.mid(at, 60);
  };
  int rows = 0;
  for (int i = 0; i < p.size(); ++i) {
    const int n = p[i].count(U("Поз"));
    rows += n;
    // Each page sums its own rows of 1,00 (page 1 also the line of 100,00).
    const QString sum = i + 1 < p.size() ? QStringLiteral("Итого по странице %1 %2,00").arg(i + 1).arg(n + (i == 0 ? 100 : 0))
                                         : QStringLiteral("Итого по странице %1,00").arg(n);
    EXPECT_TRUE(pageSum(p[i]).startsWith(sum)) << i << pageSum(p[i]).toStdString();
  }
  EXPECT_EQ(rows, 70);
  EXPECT_TRUE(p.last().contains(QStringLiteral("Итого : 170,00 0,00 440,00"))) << p.last().toStdString();
}

TEST_F(BandFormsTest, InventoryCardByItsCells) {
  EXPECT_EQ(FormatAccountPath(QStringLiteral("101.34.310.2"), QString(), QString()), QStringLiteral("310.101.34.2"));
  EXPECT_EQ(FormatAccountPath(QStringLiteral("101.34"), QStringLiteral("A"), QString()), QStringLiteral("A-101.34"));
  EXPECT_EQ(FormatAccountPath(QStringLiteral("101.34..2"), QString(), QStringLiteral("Z")), QStringLiteral("101.34..2-Z"));
  Admin->Exec(QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES ('Assets', '%1', '\\x%2'::bytea);"
                             "INSERT INTO MFLoss (OfcCode, CalcMY, LastSum) VALUES (701, '2023-11-01', 5), (701, '2023-12-01', 0), (702, '2024-01-01', 0);"
                             "INSERT INTO MFMove (i_key, DocCode, FlgDir, OfcCode, OfcNum, Name, DbCost, KrCost, DocDate, DocNum) VALUES"
                             " (9400, 805, 2, 702, 2, 'Переоценка', 500, 800, '2024-03-20', '9'),"
                             " (9401, 802, 1, 702, 2, 'Ранний', 0, 0, '2023-01-05', '4');")
                  .arg(U("Инвентарная карточка 504031"),
                       QString::fromLatin1(Template({"{QTitle.LastMY}", "{@FMTACCOUNT}", "{@PrAct}", "{@RabFio}"},
                                                    {{"Lst_range", {"{QLst.Name1}", "{QLst.Name8}", "{QLst.Name10}", "{QLst.Name11}"}},
                                                     {"Mov_range", {"{QMov.Flg}", "{QMov.DatPer}", "{QMov.DbLoc}", "{QMov.KrLoc}", "{QMov.PrznPri}"}}})
                                              .toHex())));
  MfRepCfg()->SetRabFIO(U("Петрова П.П."));
  amb::test::ScriptedPrompter prompter;
  auto fill = [&](int Key) {
    TRepp504031 rep;
    EXPECT_TRUE(rep.LoadTemplate());
    rep.DocKey = Key;
    rep.Prepare();
    const QString file = Out.Path(QStringLiteral("card.xlsx"));
    rep.BuildReport(false, file, false, false);
    return SheetGrid(file);
  };
  // Charged once: the month of the last charge.
  QStringList r = fill(701);
  EXPECT_TRUE(r.value(0).startsWith(QStringLiteral("01.11.23|1.101.34|"))) << r.value(0).toStdString();
  // Never charged: no month; characteristics, then the two metals; the revaluation left out.
  r = fill(702);
  ASSERT_GE(r.size(), 7) << r.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(r[0], U("|1.101.34|05.01.23 №4|Петрова П.П.")) << r[0].toStdString();
  EXPECT_EQ(r[1], U("Лоток")) << r[1].toStdString();
  EXPECT_EQ(r[2], U("Картридж"));
  EXPECT_EQ(r[3], U("|Золото|AU|0.5"));
  EXPECT_EQ(r[4], U("|Серебро|AG|1.25"));
  const QString mov = r.mid(5).join(QLatin1Char('\n'));
  EXPECT_TRUE(r.mid(5).contains(U("2|12.03.2024|Бухгалтерия|Склад"))) << mov.toStdString();
  EXPECT_FALSE(mov.contains(QStringLiteral("20.03.2024"))) << mov.toStdString();
  EXPECT_TRUE(mov.contains(QStringLiteral("1||||7"))) << mov.toStdString();

}

// The movement-document list offers the band forms with their kinds.
TEST_F(BandFormsTest, TheDocumentListOffersTheBandForms) {
  ResetXLReportTablesExist();
  InstallAssetsForms();
  TGridMoveDoc list;
  QMap<QString, QAction*> items;
  for (QAction* a : list.nPrints->actions()) items.insert(a->objectName(), a);
  for (const char* name : {"nPrintAct", "nPrintOut", "nPrintRevalue", "nPrintOS1b", "nOS10"})
    EXPECT_TRUE(items.value(QLatin1String(name)) && items.value(QLatin1String(name))->isVisible()) << name;
  auto kinds = [](QAction* Item) {
    QStringList k;
    if (Item && Item->menu())
      for (QAction* a : Item->menu()->actions()) k << a->text();
    return k.join(QLatin1Char(','));
  };
  EXPECT_EQ(kinds(items.value(QStringLiteral("nPrintOS1b"))), U("Печать,Просмотр,Печать выбранных,Настройка"));
  EXPECT_EQ(kinds(items.value(QStringLiteral("nOS10"))), U("Печать,Просмотр"));
  MoveDocPrintHooks::AddItems = nullptr;
  AssetsCardFileHooks::AddPrintItems = nullptr;
}

// The list of inventory cards by its filter window: cancel prints nothing; a period lists the
// cards put on the books by its end and not disposed of before its start, and names its bounds.
TEST_F(BandFormsTest, OS10ByItsFilterWindowAndPeriod) {
  TPrintOS_10 form;
  if (form.FltCou) form.FltCou->SetIsOn(false);
  TFltForm::OnExecute = [](TFltForm*) {
    amb::test::onModal([](QWidget* W) {
      auto* f = qobject_cast<TFltForm*>(W);
      ASSERT_NE(f, nullptr);
      f->ButCancel->click();
    });
  };
  EXPECT_FALSE(form.PrintDocument());
  EXPECT_FALSE(QFile::exists(Pdf()));
  TFltForm::OnExecute = [](TFltForm*) {
    amb::test::onModal([](QWidget* W) {
      auto* f = qobject_cast<TFltForm*>(W);
      ASSERT_NE(f, nullptr);
      auto* period = qobject_cast<TFltNumeric*>(f->Filter()->GetField(0));
      ASSERT_NE(period, nullptr);
      period->SetMinValue(TDateTime::EncodeDate(2024, 2, 1).Value());
      period->SetMaxValue(TDateTime::EncodeDate(2019, 12, 31).Value());
      period->SetValueOn(0, true);
      period->SetValueOn(1, true);
      f->ButOk->click();
    });
  };
  ASSERT_TRUE(form.PrintDocument());
  TFltForm::OnExecute = nullptr;
  const QString p = Pages().value(0);
  EXPECT_TRUE(p.contains(QStringLiteral("01.02.2024")) && p.contains(QStringLiteral("31.12.2019"))) << p.toStdString();
  // 701 was disposed of before the start, 703 came after the end.
  EXPECT_TRUE(p.contains(U("Принтер")) && !p.contains(U("Компьютер")) && !p.contains(U("Стол"))) << p.toStdString();
}

}  // namespace
