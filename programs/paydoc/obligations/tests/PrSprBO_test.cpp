// The three Excel reports of an obligation on the real test cluster: the sums and dates of each
// kind, no report for a correction, and the filled workbook read back from its XML.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "LibMainHooks.h"
#include "ObligationTestFixture.h"
#include "PgConnection.h"
#include "PrSprBO.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WorkbookRows.h"
#include "XLObjectSimple.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Contract 2 is the correction: its BOCode holds key 1 of the first. The lines of contract 1 have
// a NULL in SumMax and a NULL in Year0, so each side of the sum is tried with a missing value. The
// two entries differ only in amount and HDoc_Id, 1 against 9, so nothing but the header key can
// keep 777 out of the report.
const char* kRows =
    "TRUNCATE AmbContract, AmbContractLst; DELETE FROM XLReportHdr; DELETE FROM BUHPROV; DELETE FROM buhdoper; DELETE FROM buhplan;"
    "INSERT INTO AmbContract (KeyCnt, NumCnt, IsBO, IsLong, BOCode, NumBO, DateBO, DateZaj, RegCode, Oper, OperMax, OperEkon, NumBOOFK,"
    " DateBOOFK, TypeCnt, BossFio) VALUES"
    " (1, 'К-1', 1, 0, 0, 'БО-1', '2026-04-10', '2026-03-01', 20, 11, 13, 14, '0001', '2026-04-12', 1, 'Иванов И.И.'),"
    " (2, 'К-1', 1, 1, 1, 'БО-1/1', '2026-05-10', NULL, 20, 11, 13, 14, NULL, NULL, 1, NULL);"
    "INSERT INTO AmbContractLst (Id, HdrCode, Number, Cbc, Cosgu, SumMax, Year0) VALUES"
    " (1, 1, 1, 'C1', '221', 1000, 800), (2, 1, 2, 'C2', '221', NULL, 100), (3, 1, 3, 'C3', '221', 50, NULL), (4, 2, 1, 'C1', '221', 10, 5);"
    "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name) VALUES ('P1', '50211', '50211', 'a'), ('P1', '50212', '50212', 'b');"
    "INSERT INTO buhdoper (hcode, Plan_Id, Deb, Cre) VALUES (14, 'P1', '50211', '50212');"
    "INSERT INTO BUHPROV (Plan_Id, Deb, Cre, SumPrv, Table_Id, Doc_Id, HTable_Id, HDoc_Id, DebCBC, DebCOSGU, CreCBC, CreCOSGU) VALUES"
    " ('P1', '50211', '50212', 200, 'ambcontractlst', 1, 'ambcontract', 1, 'C1', '221', 'C1', '221'),"
    " ('P1', '50211', '50212', 777, 'ambcontractlst', 1, 'ambcontract', 9, 'C1', '221', 'C1', '221');";
QStringList Rows(const QString& File) { return prtest::SheetRows(File); }

// Runs with the settings store on and without a centre section, so Cou stays null in these tests.
class PrSprBOTest : public ObligationTestFixture {
protected:
  void SetUp() override {
    OpenOn(kRows, true, false);
    // ASSERT_TRUE inside OpenOn returns from OpenOn alone. Without this check SetUp would go on to
    // use Arm, which is still null at that point.
    if (HasFatalFailure()) return;
    Arm->SetArmLabel(QStringLiteral("paydoc"));
    // P1 is the plan that the seeded accounts, the operation and the entries belong to.
    SetCurrentPlanId(QStringLiteral("P1"));
  }
  void TearDown() override {
    // The hook captures locals of the test body by reference, so it must not outlive the test.
    XLPrintWorkbookHook = nullptr;
    // Release runs against the order of OpenOn: the workstation, then the settings store, then the
    // database both were opened on.
    Arm.reset();
    FreeSettingsStore();
    FreeCurrentDatabase();
    // The chart of accounts is cached per database.
    ResetBuhRefs();
  }
};

// Kind 3 sums the saving with NULL as 0; kind 1 is dated by the tender application, kind 2 by
// the obligation; a correction gives no report.
TEST_F(PrSprBOTest, SumsDatesAndCorrections) {
  // Contract 1 has SumMax 1000, NULL, 50 and Year0 800, 100, NULL. Kind 1 adds the first to 1050,
  // kind 2 the second to 900, and kind 3 takes 200 - 100 + 50 = 150. Skipping the lines with a
  // NULL would give 200 instead.
  const struct {
    int Kind, Key;
    bool Report;
    const char* Sum;
    const char* Date;
  } cases[] = {{3, 1, true, "150", "2026-04-10"}, {1, 1, true, "1050", "2026-03-01"}, {2, 1, true, "900", "2026-04-10"}, {3, 2, false, "", ""}};
  for (const auto& c : cases) {
    TRepSprBO rep;
    rep.SetKind(c.Kind);
    rep.KeyCnt = c.Key;
    ASSERT_EQ(rep.Prepare(), c.Report) << c.Kind << "/" << c.Key;
    if (!c.Report) continue;
    EXPECT_EQ(rep.QBA->FieldByName(QStringLiteral("SumDoc"))->AsCurrency(), Currency::Parse(QString::fromLatin1(c.Sum))) << c.Kind;
    EXPECT_EQ(rep.QHdr->FieldByName(QStringLiteral("DateReg"))->AsDateTime().ToDate().toString(Qt::ISODate), QString::fromLatin1(c.Date)) << c.Kind;
  }
}

// Printing kind 3 from the contract list's menu fills the stored template: title, the
// template's row and its entries of this obligation only.
TEST_F(PrSprBOTest, FilledWorkbook) {
  QTemporaryDir dir;
  QStringList printed;
  // Stands in for the printer and keeps a copy of each workbook. The number in the name grows with
  // the list, which matters because QFile::copy does not overwrite an existing file.
  XLPrintWorkbookHook = [&](QWidget*, const QString& File, int, bool, TOfficeSession*) {
    const QString copy = dir.filePath(QStringLiteral("p%1.xlsx").arg(printed.size()));
    QFile::copy(File, copy);
    printed << copy;
    return true;
  };
  TPr_SprBO menu;
  menu.Kind = 3;
  {
    // The seed emptied XLReportHdr, so this first attempt must end in the one message and print
    // nothing.
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    menu.ReportMenuClick(1);
    EXPECT_EQ(prompter.Texts(), QStringList{U("Нет шаблона")});
  }
  TAmbQuery q;
  q.SetParamCheck(true);
  q.SQL().Assign({QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES (:a, :n, :t)")});
  q.SetParamValue(QStringLiteral("a"), Variant(QStringLiteral("paydoc")));
  // Name and template come from the report's own functions for kind 3, the kind loaded below.
  q.SetParamValue(QStringLiteral("n"), Variant(SprBOReportName(3)));
  q.SetParamValue(QStringLiteral("t"), Variant(SprBODemoTemplate(3)));
  q.ExecSQL();
  TRepSprBO rep;
  rep.SetKind(3);
  ASSERT_TRUE(rep.LoadTemplate());
  rep.KeyCnt = 1;
  ASSERT_TRUE(rep.Prepare());
  rep.Execute(true, false);
  // The list spans both attempts, so a size of 1 also shows that the click without a template
  // printed nothing. It guards first() below as well.
  ASSERT_EQ(printed.size(), 1);
  const QStringList rows = Rows(printed.first());
  const QString all = rows.join(QLatin1Char('\n'));
  EXPECT_TRUE(all.contains(U("к документу \"Принятое бюджетное обязательство\" от 10.04.2026 № БО-1"))) << all.toStdString();
  // This number and date come from NumBOOFK and DateBOOFK, while the title above uses NumBO and
  // DateBO.
  EXPECT_TRUE(all.contains(U("Государственный контракт №0001 от 12.04.2026,Экономия по результатам конкурсных процедур"))) << all.toStdString();
  EXPECT_TRUE(all.contains(U("Экономия по результатам конкурса текущего года|150"))) << all.toStdString();
  EXPECT_TRUE(all.contains(QStringLiteral("|200"))) << all.toStdString();
  EXPECT_FALSE(all.contains(QStringLiteral("777"))) << "an entry of another obligation";
}

}  // namespace
