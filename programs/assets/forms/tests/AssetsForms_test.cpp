// The Excel forms of asset documents filled for fixture documents on the real test cluster and
// read back from the workbook: a write-off of two cards with two responsible persons, a receipt
// of one card from a supplier.
#include "AmbDatabase.h"
#include "AmbSqlIniFile.h"
#include "AssetsForms.h"
#include "CustomArm.h"
#include "Firm.h"
#include "FormNakl_M11.h"
#include "FormOS_1.h"
#include "FormOS_4B.h"
#include "FormWorkbooks.h"
#include "FormsWorkstation.h"
#include "WorkbookRows.h"
#include "GridMoveDoc.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "MfRepCfg.h"
#include "MfSection.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "RepSpravMF.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "XLObject.h"
#include "XLReport.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

// GoogleTest finds PrintTo in the namespace of the argument's type, and Qt can be built inside a
// namespace of its own; the macros follow it there. With this, a failed comparison shows readable
// text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using prtest::SheetGrid;
using formstest::Template;

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Gives each test the same two documents, a workstation and a list of signatories. A test stores a
// template made of the marks it cares about, fills it for a document key and compares the rows
// read back.
class AssetsFormsTest : public ::testing::Test, protected formstest::TFormsWorkstation {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // The asset tables are emptied, while shared ones such as Firm are updated or left alone where
    // the key exists. Table_Id is written both as MfMove and mfmove, so a report must find entries
    // in either spelling. The entry with journal 99 has no journal row on purpose. Document 801 is
    // the write-off of cards 701 and 702, document 802 the receipt of card 702 from firm 2.
    Admin->Exec(U(
        "TRUNCATE MFCard, MFMove, MfMoveDoc, MFCardLst, MFDragMet; DELETE FROM AmbSqlIniFile WHERE Kind = 2 AND lower(Section) = 'mfrepsect'; DELETE FROM XLReportHdr;"
        "DELETE FROM BUHPROV WHERE lower(Table_Id) = 'mfmove';"
        "INSERT INTO Firm (code, shifr, name, Inn, KPP, FIO, Post, Okpo, address, Phone, MFO, NameBank, Kabank, BuhDol, BuhFIO) VALUES"
        " (1, 'Ш', 'ГБУ Школа', '7701000001', '770101001', 'Петров Петр Петрович', 'Директор', '11111111', 'ул. Ленина, 1', '22-33',"
        "  '044525000', 'Банк России', '30101810', 'Главный бухгалтер', 'Орлова О.О.'),"
        " (2, 'П', 'ООО Поставщик', '7702000002', '', 'Смирнов Семен Семенович', 'Генеральный директор', '22222222', '', '', '', '', '', '', '')"
        " ON CONFLICT (code) DO UPDATE SET name = EXCLUDED.name, Inn = EXCLUDED.Inn, KPP = EXCLUDED.KPP, FIO = EXCLUDED.FIO,"
        " Post = EXCLUDED.Post, Okpo = EXCLUDED.Okpo, address = EXCLUDED.address, Phone = EXCLUDED.Phone, MFO = EXCLUDED.MFO,"
        " NameBank = EXCLUDED.NameBank, Kabank = EXCLUDED.Kabank, BuhDol = EXCLUDED.BuhDol, BuhFIO = EXCLUDED.BuhFIO;"
        "INSERT INTO AmbReg (Id, Shifr, Name, FirmCode) VALUES (20, '020', 'Городской ЦОУ', 1) ON CONFLICT (Id) DO UPDATE SET FirmCode = 1;"
        "INSERT INTO Employee (keyemp, tabnum, family, Name, Patronymic) VALUES (31, '017', 'Сидоров', 'Иван', 'Иванович'),"
        " (32, '018', 'Кузнецова', 'Анна', 'Сергеевна') ON CONFLICT (keyemp) DO NOTHING;"
        "INSERT INTO subdivision (keysbd, shifr, name) VALUES (41, '41', 'Бухгалтерия'), (42, '42', 'Склад') ON CONFLICT (keysbd) DO NOTHING;"
        "INSERT INTO reference (code, type, shifr, name) VALUES (901, 'DRAGMET', 'AU', 'Золото') ON CONFLICT (code) DO NOTHING;"
        "DELETE FROM BUHZHO WHERE Id = 61; INSERT INTO BUHZHO (Id, Shifr, Name) VALUES (61, '7', 'Журнал по прочим операциям');"
        // In card-number order the first card's values (HP, 101.34.1) come before those a sort would put first.
        "INSERT INTO MFCard (OfcKey, OfcNum, Name, Maker, Account, SbdCode, EmpCode, FlgExit, ActMY, ExitMY, LastMY, InvNum, Cost, Loss) VALUES"
        " (701, 1, 'Компьютер', 'HP', '101.34.1', 41, 31, 1, '2019-03-01', '2024-01-01', '2023-12-01', 'И-1', 1000.5, 200),"
        " (702, 2, 'Принтер', 'Dell', '101.34.2', 42, 32, 0, '2020-01-01', NULL, '2026-01-01', 'И-2', 500, 100);"
        "INSERT INTO MFCardLst (OfcCode, NN, Name1, Name2, Name7) VALUES (701, 1, 'Процессор', 'Intel', '1'), (701, 2, 'Память', '', '2');"
        "INSERT INTO MFDragMet (CardKey, VidMet, Weight) VALUES (702, 901, 0.5);"
        // A write-off to an employee of two cards of two persons; a receipt from the supplier.
        "INSERT INTO MfMoveDoc (i_key, FlgDir, DocNum, DocDate, DocMY, ExitMY, Comm, Reg, DbOrgSpr, DbOrgCode, KrOrgSpr, KrOrgCode) VALUES"
        " (801, 3, '12', '2024-01-05', '2024-01-01', '2024-01-01', 'Износ', 20, 3, 31, 0, 0),"
        " (802, 1, '5', '2024-02-10', '2024-02-01', NULL, 'Покупка', 20, 0, 42, 1, 2);"
        "INSERT INTO MFMove (i_key, DocCode, FlgDir, OfcCode, OfcNum, Name, DbCost, DbLoss, KrCost, KrLoss, DbSbdCode, DbEmpCode,"
        " DbInvNum, DbAccount, KrAccount, KrAnlCode, DbAnlCode, DocComm, ActMY, LastMY, OfType) VALUES"
        " (9001, 801, 3, 701, 1, 'Компьютер HP', 1000.5, 200, 0, 0, 41, 31, 'И-1', '101.34.1', '401.10.1', 0, 5, 'Износ', '2019-03-01', '2023-12-01', 1),"
        " (9002, 801, 3, 702, 2, 'Принтер Dell', 500, 100, 0, 0, 42, 32, 'И-2', '101.34.2', '401.10.1', 0, 6, 'Износ', '2020-01-01', '2024-01-01', 2),"
        " (9003, 802, 1, 702, 2, 'Принтер Dell', 0, 0, 700, 0, 0, 0, 'И-2', '101.34.9', '101.34.2', 7, 0, 'Покупка', '2020-01-01', '2026-01-01', 1);"
        "INSERT INTO BUHPROV (Deb, Cre, DebCBC, SumPrv, ZhoCode, Table_Id, Doc_Id, HTable_Id, HDoc_Id) VALUES"
        " ('401.10.172', '101.34.1', '07520000000000000244', 800.5, 61, 'MfMove', 9001, 'MfMove', 9001),"
        " ('401.10.172', '101.34.2', '', 400, 99, 'mfmove', 9002, 'mfmove', 9002),"
        " ('104.34.1', '101.34.1', '', 200, 61, 'MfMove', 9001, 'MfMove', 9001);"));
    // Opened only once the rows are in, so that whatever it reads is the fixture's data.
    OpenWorkstation();
    // A fatal failure inside OpenWorkstation leaves only that function, so it has to be asked for
    // before the settings are used.
    if (HasFatalFailure()) return;
    TMfRepCfg* sign = MfRepCfg();
    sign->SetMainDol(U("Заместитель директора"));
    sign->SetMainFIO(U("Волков В.В."));
    sign->SetMemberDol(1, U("Бухгалтер"));
    sign->SetMemberFIO(1, U("Зайцева З.З."));
    // Emptied on purpose: the tests expect the second member's place on the acts to stay blank.
    sign->SetMemberFIO(2, QString());
    sign->SetBuhFIO(U("Орлова О.О."));
  }
  void TearDown() override {
    CloseWorkstation();
  }
  void StoreTemplate(const char* Name, const QByteArray& Data, const char* Arm = "Assets") {
    // The workbook goes in as a hexadecimal bytea literal, so its bytes need no escaping.
    Admin->Exec(QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES ('%1', '%2', '\\x%3'::bytea)")
                    .arg(QLatin1String(Arm), U(Name), QString::fromLatin1(Data.toHex())));
  }
  // Fills Report for Key into a file and answers its rows.
  QStringList Fill(TMfDocReport& Report, int Key) {
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(Report.LoadTemplate());
    Report.DocKey = Key;
    Report.Prepare();
    const QString file = Temp.filePath(QStringLiteral("out.xlsx"));
    Report.BuildReport(false, file, false, false);
    // Copied here because the tests look at the messages after the report has done its work; each
    // call replaces those of the one before.
    Messages = Report.Report()->Messages();
    return SheetGrid(file);
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  QTemporaryDir Temp;
  QStringList Messages;
};

// Fills the single act and the group act from the same write-off with the same marks, which shows
// the difference: the first prints the values of card 701 alone, the second joins those of both
// cards with commas.
TEST_F(AssetsFormsTest, OS1TakesTheFirstCardAndOS1bJoinsAllOfAWriteOff) {
  const QStringList marks = {"{@Account}", "{@Maker}", "{@OutSbd}", "{@OutEmp}", "{@OutTabnum}", "{@InSbd}", "{@FirmOutName}",
                             "{@OutPost}", "{@OutFIO}", "{@OutOKPO}", "{@OutAdr}", "{@OutBank}", "{@FirmInName}", "{@InPost}",
                             "{@InFIO}", "{@InOKPO}", "{@OutBuhFIO}", "{@InBuhFIO}", "{@MainFIO}", "{@SecondFIO}"};
  QStringList os1 = marks;
  os1 << "{@exp}" << "{@srok}" << "{@ExitMY}" << "{q1.Name}" << "{q1.InvNum}" << "{q1.Cost}";
  StoreTemplate("OS_1", Template(os1, {{"q_range", {"{q.Name1}", "{q.Name8}", "{q.Name10}", "{q.Name11}"}}}));
  TMfOS_1 one;
  const QStringList r = Fill(one, 801);
  // One row of marks, two parts of card 701 and one precious metal row of card 702. Cells are
  // joined with bars; empty ones at the end of a row leave no bars.
  ASSERT_EQ(r.size(), 4) << r.join(QLatin1Char('\n')).toStdString();
  // Account 101.34.1 prints with its last part in front, as 1.101.34. The terms count from ActMY,
  // March 2019: to ExitMY, January 2024, is 4 years 10 months; to LastMY, December 2023, 4 years 9
  // months.
  EXPECT_EQ(r[0], U("1.101.34|HP|Бухгалтерия|Сидоров И. И.|017||ГБУ Школа|Директор|Петров П. П.|11111111|ул. Ленина, 1, тел.22-33|"
                    "БИК 044525000, Банк России, к/с 30101810, ИНН/КПП 7701000001 / 770101001|Сидоров Иван Иванович||||"
                    "/ Орлова О.О. /||/ Волков В.В. /||4 года, 10 мес.|4 года, 9 мес.|01.01.2024|Компьютер|И-1|1000.5"));
  // A part's two names are joined with a comma; with the second one empty, as on the next row, no
  // comma is left behind.
  EXPECT_EQ(r[1], U("Процессор, Intel")) << r[1].toStdString();
  EXPECT_EQ(r[2], U("Память")) << r[2].toStdString();
  EXPECT_EQ(r[3], U("|Золото|AU|0.5")) << r[3].toStdString();

  QStringList os1b = marks;
  os1b << "{@DocNum}" << "{@DocDate}" << "{@AddDate}" << "{@ExitDate}" << "{@Kol}";
  StoreTemplate("OS_1b", Template(os1b, {{"Lst_range1", {"{Lst1.ID}", "{Lst1.Name}", "{Lst1.Exp}", "{Lst1.Sroc}"}},
                                         {"Lst_range2", {"{Lst2.InvNum}", "{Lst2.SumRest}"}},
                                         {"Lst_range3", {"{Lst3.Name1}", "{Lst3.Name9}"}}}));
  TMfOS_1b group;
  const QStringList b = Fill(group, 801);
  // One row of marks, then two rows in each of the three ranges; the metal row of card 702 does
  // not appear in the third.
  ASSERT_EQ(b.size(), 7) << b.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(b[0].startsWith(U("1.101.34,2.101.34|HP,Dell|Бухгалтерия,Склад|Сидоров И. И.,Кузнецова А. С.|017,018|"))) << b[0].toStdString();
  // The empty place is {@AddDate}, which a write-off does not fill; the closing 2 is the number of
  // cards.
  EXPECT_TRUE(b[0].endsWith(U("|12|05.01.2024||01.01.2024|2"))) << b[0].toStdString();
  // A card not written off has no "Exp" but its term.
  EXPECT_EQ(b[1], U("1|Компьютер|4 года, 10 мес.|4 года, 9 мес.")) << b[1].toStdString();
  // The term runs from January 2020 to January 2026, the card's own LastMY, and not to the January
  // 2024 of the document's line.
  EXPECT_EQ(b[2], U("2|Принтер||6 лет")) << b[2].toStdString();
  // What remains is cost less wear: 1000.5 - 200 = 800.5, and 500 - 100 = 400 on the next row.
  EXPECT_EQ(b[3], U("И-1|800.5")) << b[3].toStdString();
  EXPECT_EQ(b[4], U("И-2|400")) << b[4].toStdString();
  EXPECT_EQ(b[5], U("Процессор, Intel")) << b[5].toStdString();
  EXPECT_EQ(b[6], U("Память")) << b[6].toStdString();
  // The group act's own macro has no effect here: it is named and skipped.
  EXPECT_EQ(Messages, QStringList{U("Действие \"PrOs_1b\" не найдено и пропущено")});
}

TEST_F(AssetsFormsTest, OS1OfAReceiptNamesTheSupplierAsSenderAndAnEmployeeSideIsEmpty) {
  StoreTemplate("OS_1", Template({"{@FirmOutName}", "{@OutPost}", "{@OutFIO}", "{@OutBank}", "{@FirmInName}", "{@InSbd}", "{@InBuhFIO}",
                                  "{@OutBuhFIO}", "{q1.Cost}", "{@exp}", "{@srok}"}));
  TMfOS_1 one;
  const QStringList r = Fill(one, 802);
  ASSERT_FALSE(r.isEmpty());
  // The supplier has no KPP, so the INN stands without a slash, and no accountant, so that place
  // is empty. The cost 700 comes from the line's credit side. Card 702 has no ExitMY, so {@exp} is
  // empty too.
  EXPECT_EQ(r[0], U("ООО Поставщик|Генеральный директор|Смирнов С. С.|ИНН/КПП 7702000002|ГБУ Школа|Склад|/ Орлова О.О. /||700||6 лет")) << r[0].toStdString();
  // The write-off's receiver is an employee: no post, head or OKPO.
  StoreTemplate("OS_1", Template({"{@FirmInName}", "{@InPost}", "{@InFIO}", "{@InOKPO}", "{@InAdr}"}));
  TMfOS_1 again;
  // The four marks after the name are empty and, standing at the end of the row, leave no bars.
  EXPECT_EQ(Fill(again, 801).value(0), U("Сидоров Иван Иванович"));
}

TEST_F(AssetsFormsTest, OS4WithTwoPersonsAndTheNumberedLinesOfOS4b) {
  // Set through the act's own settings, not those shared by the forms; it comes out as the last
  // mark of the first row.
  OS4BCfg()->SetResSpis(U("Разобрать"));
  StoreTemplate("OS_4", Template({"{@FirmName}", "{@BossFIO}", "{@BossPost}", "{@SbdName}", "{@EmpName}", "{@TabNum}", "{@DocNum}",
                                  "{@Delta}", "{@DocDate}", "{@DocComm}", "{@MainFIO}", "{@SecondFIO}", "{@BuhFIO}", "{@ResSpis}"},
                                 {{"q1_", {"{q1.NN}", "{q1.Name}", "{q1.DbRest}", "{q1.Month}"}},
                                  {"Lgr_range", {"{Lgr.Name1}", "{Lgr.Name8}"}}}));
  TMfOS_4 os4;
  const QStringList r = Fill(os4, 801);
  // One row of marks, two cards, then two parts and one metal row in the second range.
  ASSERT_EQ(r.size(), 6) << r.join(QLatin1Char('\n')).toStdString();
  // Two persons on the lines: no subdivision, person or number; the difference without kopecks.
  EXPECT_EQ(r[0], U("ГБУ Школа|/ Петров Петр Петрович /|Директор||||12|Одна тысяча двести|45296|Износ|/ Волков В.В. /||/ Орлова О.О. /|Разобрать")) << r[0].toStdString();
  EXPECT_EQ(r[1], U("1|Компьютер HP|800.5|4 года, 10 мес.")) << r[1].toStdString();
  EXPECT_EQ(r[2], U("2|Принтер Dell|400")) << r[2].toStdString();
  EXPECT_EQ(r[3], U("Процессор, Intel")) << r[3].toStdString();

  StoreTemplate("OS_4B", Template({"{@DocNum}"}, {{"q1_", {"{q1.NN}", "{q1.Name}", "{q1.DbRest}", "{q1.Name1}", "{q1.Month}"}}}));
  TMfOS_4B os4b;
  const QStringList b = Fill(os4b, 801);
  // Here the parts stand beside their card: the first shares the card's row, a further one gets a
  // row of its own with number, name and remainder blank. The metal of card 702 is not listed.
  ASSERT_EQ(b.size(), 4) << b.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(b[1], U("1|Компьютер HP|800.5|Процессор, Intel|4 года, 10 мес.")) << b[1].toStdString();
  EXPECT_EQ(b[2], U("|||Память")) << b[2].toStdString();
  EXPECT_EQ(b[3], U("2|Принтер Dell|400")) << b[3].toStdString();
}

TEST_F(AssetsFormsTest, OS4aTakesTheFirstLineAndTwoEntryGroupsInAccountOrder) {
  // A line without entries makes no empty group in front of the real ones.
  Admin->Exec(U("INSERT INTO MFMove (i_key, DocCode, FlgDir, OfcCode, OfcNum, Name) VALUES (9004, 801, 3, 703, 3, 'Стул')"));
  StoreTemplate("OS_4A", Template({"{@Okpo}", "{@INN}", "{@Period}", "{@deb1}", "{@Cre1}", "{@Sum1}", "{@deb2}", "{@Cre2}", "{@Sum2}",
                                   "{q.NN}", "{q.Name}", "{q.OfType}", "{q.Texpasp}"}));
  TMfOS_4A os4a;
  const QStringList r = Fill(os4a, 801);
  ASSERT_FALSE(r.isEmpty());
  // The pair 104.34.1 to 101.34.1 sorts before 401.10.172 to 101.34.1, so the 200 comes first and
  // the 800,50 second. The {q.} marks stand outside a range and take only the first line of the
  // document.
  EXPECT_EQ(r[0], U("11111111|7701000001|\" 05 \" января 2024г.|104.34.1|101.34.1|200,00|401.10.172|101.34.1|800,50|1|Компьютер HP|Прочие")) << r[0].toStdString();
}

TEST_F(AssetsFormsTest, M11PrintsTheCreditSideOfAReceiptAndTheDebitSideOtherwise) {
  NaklM11Cfg()->SetTreb(U("Завхоз"));
  StoreTemplate("OS_M11", Template({"{@FirmName}", "{@OKPO}", "{@Treb}", "{@Otpustil}", "{@DocNum}", "{@InSbd}", "{@OutSbd}", "{@DateDoc}", "{@Comm}"},
                                   {{"lst_range", {"{lst.Name}", "{lst.Acc}", "{lst.Cost}", "{lst.Anl}"}}}));
  TMfNakl_M11 in;
  const QStringList r = Fill(in, 802);
  ASSERT_EQ(r.size(), 2) << r.join(QLatin1Char('\n')).toStdString();
  // The receipt's debit code 42 is a subdivision, its credit code 2 is none.
  EXPECT_EQ(r[0], U("ГБУ Школа|11111111|Завхоз|") + QString(27, QLatin1Char(' ')) + U("|5|Склад||10.02.2024|Покупка")) << r[0].toStdString();
  // The line of the receipt also has a debit account, 101.34.9, which must not appear. The name
  // comes from the card, "Принтер", not from the line, "Принтер Dell".
  EXPECT_EQ(r[1], U("Принтер|101.34.2|700|7")) << r[1].toStdString();
  TMfNakl_M11 out;
  const QStringList w = Fill(out, 801);
  ASSERT_EQ(w.size(), 3);
  // Now the debit side: account, cost 1000.5 and analytic code 5 all come from the Db columns,
  // although the line has a credit account as well.
  EXPECT_EQ(w[1], U("Компьютер|101.34.1|1000.5|5")) << w[1].toStdString();
  EXPECT_EQ(w[2], U("Принтер|101.34.2|500|6")) << w[2].toStdString();
  // Holds the messages of the second filling only. As with the group act, the template's macro is
  // skipped, not treated as an error.
  EXPECT_EQ(Messages, QStringList{U("Действие \"CalcHeight\" не найдено и пропущено")});
}

TEST_F(AssetsFormsTest, TheCertificateListsTheEntriesOfAWriteOff) {
  // The program name is stored here in lower case, unlike in the other tests, so the template must
  // be found whatever its case.
  StoreTemplate("Справка по форме 0504833", Template({"{@Title}", "{@Date}", "{Hdr.CrName}", "{Hdr.BuhFio}"},
                                                     {{"Lst_Range", {"{Lst.Name}", "{Lst.Zho}", "{Lst.Cnt}", "{Lst.Deb}", "{Lst.Cre}", "{Lst.SumPrv}"}}}),
                "assets");
  // This report is not a TMfDocReport, so Fill cannot take it and its steps are repeated by hand.
  TRepSpravMF rep;
  ASSERT_TRUE(rep.LoadTemplate());
  rep.DocKey = 801;
  rep.Prepare();
  const QString file = Temp.filePath(QStringLiteral("sprav.xlsx"));
  rep.BuildReport(false, file, false, false);
  const QStringList r = SheetGrid(file);
  ASSERT_EQ(r.size(), 4) << r.join(QLatin1Char('\n')).toStdString();
  // The title is put together from the kind, date and number of the document; the accountant's
  // name is the one of the firm.
  EXPECT_EQ(r[0], U("к документу \"Списание\" от 05.01.2024 № 12|за 5 января 2024|ГБУ Школа|Орлова О.О.")) << r[0].toStdString();
  // Within a card the entries follow the debit account, so 104.34.1 comes before 401.10.172
  // although it was inserted last.
  EXPECT_EQ(r[1], U("Компьютер HP|7|1|1.104.34|1.101.34|200")) << r[1].toStdString();
  // A budget code stands in front of the account, joined with a dash; without one, as on the next
  // row, the account stands alone.
  EXPECT_EQ(r[2], U("Компьютер HP|7|1|07520000000000000244-172.401.10|1.101.34|800.5")) << r[2].toStdString();
  // A journal code not in the journals prints with an empty one.
  EXPECT_EQ(r[3], U("Принтер Dell||1|172.401.10|2.101.34|400")) << r[3].toStdString();
}

// The clerk's path: the list's print menu, the window, "Печать".
TEST_F(AssetsFormsTest, TheListPrintsAnActThroughItsWindowAndSavesOnlyRealChanges) {
  // The answer whether the report tables exist is forgotten, so that it is found out anew for this
  // database.
  ResetXLReportTablesExist();
  // Must run before the list is made, because the list gets its print items through the hook
  // installed here.
  InstallAssetsForms();
  OS4BCfg()->SetResOsm(U("Исправен"));
  StoreTemplate("OS_4", Template({"{@ResOsm}", "{@FirstFIO}", "{@DocNum}"}));
  TGridMoveDoc list;
  QAction* os4 = nullptr;
  QAction* m11 = nullptr;
  for (QAction* a : list.nPrints->actions()) {
    if (a->objectName() == QLatin1String("nOS4")) os4 = a;
    if (a->objectName() == QLatin1String("nM11")) m11 = a;
  }
  ASSERT_NE(os4, nullptr);
  ASSERT_NE(m11, nullptr);
  EXPECT_TRUE(os4->isVisible());
  ASSERT_NE(os4->menu(), nullptr);
  QStringList kinds;
  for (QAction* a : os4->menu()->actions()) kinds << a->text();
  EXPECT_TRUE(kinds.contains(U("Печать")) && kinds.contains(U("Просмотр")) && kinds.contains(U("Настройка"))) << kinds.join(',').toStdString();

  QStringList printed;
  XLPrintWorkbookHook = [&](QWidget*, const QString& File, int, bool, TOfficeSession*) {
    // Read at once, inside the hook, so the test does not depend on the file outliving the print.
    printed = SheetGrid(File);
    return true;
  };
  // Only the letter case of a text changed, the first member's name emptied.
  MfActExecHook = [](TFormMfAct& Form) {
    auto& f = static_cast<TFormOS_4B&>(Form);
    EXPECT_EQ(f.BtnOk->text(), U("Печать"));
    EXPECT_TRUE(f.POsnovanie->isVisibleTo(&f));
    EXPECT_EQ(f.EResOsm->text(), U("Исправен"));
    EXPECT_TRUE(amb::test::grabPng(&f, amb::test::screensFolder() + QStringLiteral("/assets_form_os4.png")));
    // Differs from the stored text only in letter case and outer blanks, which must not count as a
    // change. The name emptied next is a real change and must be stored as empty.
    f.EResOsm->setText(U("  ИСПРАВЕН "));
    f.EFirstFIO->setText(QString());
    f.BtnOk->click();
    return f.result();
  };
  PrintActOS4(false, false, 801, 1);
  ASSERT_FALSE(printed.isEmpty());
  // The act prints the stored spelling and not the capitals typed in the window; the emptied name
  // leaves its cell blank.
  EXPECT_EQ(printed[0], U("Исправен||12")) << printed[0].toStdString();
  // A holder made anew reads what the store kept.
  FreeMfFormCfgs();
  EXPECT_EQ(OS4BCfg()->ResOsm(), U("Исправен"));
  EXPECT_EQ(MfRepCfg()->MemberFIO(1), QString());

  // A form without its template says so and opens no window.
  amb::test::ScriptedPrompter prompter;
  // Queued beforehand for the one message expected below; SetUp removed all templates and this
  // test stores none for M-11.
  prompter.Answer(IDOK);
  MfActExecHook = [](TFormMfAct&) -> int {
    ADD_FAILURE() << "no window without a template";
    return 0;
  };
  PrintNaklM11(1, 801);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Нет шаблона")});
  // Takes the hook away again, so that lists made by later tests do not get these items.
  MoveDocPrintHooks::AddItems = nullptr;
}

}  // namespace

namespace {

// The group act's window: no basis panel, members 3 and 4 out of sight yet filled and saved;
// the building act prints from its own template under its own title.
TEST_F(AssetsFormsTest, TheActWindowsKeepHiddenMembersAndTheBuildingActItsTemplate) {
  // Gives a hidden field something to show, which proves that it is filled although it is out of
  // sight.
  MfRepCfg()->SetMemberDol(3, U("Техник"));
  StoreTemplate("OS_1b", Template({"{@DocNum}"}));
  StoreTemplate("OS_1a", Template({"{@FirmInName}"}));
  StoreTemplate("OS_1", Template({"{@DocNum}"}));
  QStringList printed;
  XLPrintWorkbookHook = [&](QWidget*, const QString& File, int, bool, TOfficeSession*) {
    printed = SheetGrid(File);
    return true;
  };
  QString title;
  MfActExecHook = [&](TFormMfAct& Form) {
    auto& f = static_cast<TFormOS_1&>(Form);
    title = f.LRecordTitle->text();
    EXPECT_FALSE(f.POsnovanie->isVisibleTo(&f));
    EXPECT_FALSE(f.EDol3->isVisibleTo(&f));
    EXPECT_EQ(f.EDol3->text(), U("Техник"));
    // The blanks around the name must be trimmed before saving, as the check on member 4 below
    // shows.
    f.EFIO4->setText(U(" Гусев Г.Г. "));
    f.BtnOk->click();
    return f.result();
  };
  // With the title and the template name left empty, the form takes its own; the flag selects the
  // group act.
  PrintActOS1(true, 1, QString(), QString(), 801);
  EXPECT_EQ(printed.value(0), U("12"));
  EXPECT_EQ(title, U("Акт о приеме-передаче групп объектов ОС (кроме зданий, сооружений) (ОС-1b)"));
  EXPECT_EQ(MfRepCfg()->MemberFIO(4), U("Гусев Г.Г."));

  MfActExecHook = [&](TFormMfAct& Form) {
    title = Form.LRecordTitle->text();
    // The single act does show the basis panel, unlike the group act above.
    EXPECT_TRUE(static_cast<TFormOS_1&>(Form).POsnovanie->isVisibleTo(&Form));
    // Accepts without pressing the button: the print depends only on the result that the window
    // gives back.
    return int(QDialog::Accepted);
  };
  PrintActOS1(false, 1, U("Акт о приеме-передаче здания (сооружения)"), QStringLiteral("OS_1a"), 802);
  EXPECT_EQ(printed.value(0), U("ГБУ Школа"));
  EXPECT_EQ(title, U("Акт о приеме-передаче здания (сооружения)"));
  // Cancel prints nothing; a kind the forms do not know does nothing.
  printed.clear();
  MfActExecHook = [](TFormMfAct&) { return int(QDialog::Rejected); };
  PrintActOS1(false, 1, QString(), QString(), 802);
  // The known kind 1 would need a template, and none is stored for M-11; the unknown kind 3 has to
  // return without any message or print.
  PrintNaklM11(3, 802);
  EXPECT_TRUE(printed.isEmpty());
}

}  // namespace
