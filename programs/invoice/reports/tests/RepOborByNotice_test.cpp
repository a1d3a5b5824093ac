// The turnover statement by notices on the real test cluster, run by its button: the sides the
// "Проводки" switch takes, entries netting to zero, which notices each centre sees, and the
// account restricting each side by its own account.
#include "StatementFixture.h"

#include "BuhSection.h"
#include "DBFlt.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltLook.h"
#include "FltSelect.h"
#include "QueryWindow.h"
#include "RepOborByNotice.h"
#include "ScriptedPrompter.h"
#include "SqlUtils.h"

#include <QtWidgets/QPushButton>

namespace stmt {
namespace {

class RepOborByNoticeTest : public StatementTest {
protected:
  void SetUp() override {
    StatementTest::SetUp();
    Admin->Exec(QStringLiteral("TRUNCATE AmbNotice, AmbNoticeLst, AmbNoticeDst, MFMove CASCADE"));
    // N1 the centre's own notice with the recipient's entry; N2 carries a stock document, N6 an
    // asset movement; N3's entries net to zero; N4 between centres 9 and 12, N5 between 30 and 40.
    Sql("INSERT INTO AmbNotice (ID, Doc_Id, Table_Id, NumReg, DateReg, SrcReg, DstReg) VALUES"
        " (1, NULL, NULL, 'N1', '2024-03-05', 7, 9), (2, 500, 'stordoc', 'N2', '2024-03-06', 7, 9),"
        " (3, NULL, NULL, 'N3', '2024-03-07', 7, 9), (4, NULL, NULL, 'N4', '2024-03-08', 9, 12),"
        " (5, NULL, NULL, 'N5', '2024-03-09', 30, 40), (6, 600, 'mfmovedoc', 'N6', '2024-03-10', 9, 7);"
        "INSERT INTO AmbNoticeDst (Id, HdrCode, Doc_Id, Table_Id) VALUES (1, 6, 700, 'stordoc');"
        "INSERT INTO MFMove (i_key, DocCode) VALUES (601, 600)");
    const QString plan = SqlStrLiteral(CurrentPlanId());
    Admin->Exec(QStringLiteral(
                    "INSERT INTO BUHPROV (Plan_Id, HTable_Id, HDoc_Id, Deb, Cre, DebCBC, DebCOSGU, CreCBC, CreCOSGU, SumPrv) VALUES"
                    " (%1, 'notice', 1, '205.01', '401.10', 'K', '130', 'K', '130', 100),"
                    " (%1, 'dstnotice', 1, '401.10', '303.05', 'K', '130', 'K', '130', 40),"
                    " (%1, 'stordoc', 500, '105.36', '205.01', 'K', '340', 'K', '340', 30),"
                    " (%1, 'notice', 3, '205.01', '401.10', 'K', '130', 'K', '130', 50),"
                    " (%1, 'notice', 3, '205.01', '401.10', 'K', '130', 'K', '130', -50),"
                    " (%1, 'notice', 4, '205.01', '401.10', 'K', '130', 'K', '130', 7),"
                    " (%1, 'notice', 5, '205.01', '401.10', 'K', '130', 'K', '130', 8),"
                    " (%1, 'mfmove', 601, '101.12', '401.10', 'K', '310', 'K', '310', 25),"
                    " (%1, 'stordoc', 700, '105.36', '302.34', 'K', '340', 'K', '340', 11),"
                    " ('other', 'notice', 1, '205.01', '401.10', 'K', '130', 'K', '130', 1000)")
                    .arg(plan));
  }
  // Presses "Выполнить" grouped by number: "number=debit/credit" of every notice row.
  QStringList Run(TRepOborByNotice& W) {
    QStringList rows;
    stmt::ReadQueryWindow(Caption, rows, [](TDataSet* ds) {
      const QString number = ds->FieldByName(QStringLiteral("gNumReg"))->AsString().trimmed();
      if (number.isEmpty()) return QString();  // the total line
      return number + QLatin1Char('=') + QString::number(ds->FieldByName(QStringLiteral("GDebSum"))->AsCurrency().ToDouble(), 'f', 0) +
             QLatin1Char('/') + QString::number(ds->FieldByName(QStringLiteral("GCreSum"))->AsCurrency().ToDouble(), 'f', 0);
    });
    W.BtnOk->click();
    QApplication::processEvents();
    rows.sort();
    return rows;
  }
  void Prepare(TRepOborByNotice& W) {
    W.SetModeAndRecord(actView, nullptr);
    W.Groups.GrpFields().LoadFromStrings({QStringLiteral("Номер;Doc.NumReg;gNumReg")});
    W.FltDateReg->SetIsOn(false);
    W.FltCouSrc->SetIsOn(false);
    W.show();
    QApplication::processEvents();
  }
  void SetOwnCentre(int No) { static_cast<TCouSection*>(Arm->FindSection(QStringLiteral("Cou")))->CouNo = No; }
  QString Caption;
};

TEST_F(RepOborByNoticeTest, SidesAndCentres) {
  amb::test::ScriptedPrompter prompter;
  struct Case {
    const char* Name;
    int Centre;
    int Dir;  // -1 off
    QStringList Rows;
  } const cases[] = {
      // Off: the notices' own entries and the recipient's; N3 nets to zero on both sides.
      {"both sides", 7, -1,
       {U("N1=140/140"), U("N2=30/30"), U("N6=36/36")}},
      {"own entries", 7, 0, {U("N1=100/100"), U("N2=30/30"), U("N6=25/25")}},
      {"recipient's entries", 7, 1, {U("N1=40/40"), U("N6=11/11")}},
      {"city head", 20, 0, {U("N1=100/100"), U("N2=30/30"), U("N4=7/7"), U("N6=25/25")}},
      {"head body", 100, 0, {U("N1=100/100"), U("N2=30/30"), U("N4=7/7"), U("N5=8/8"), U("N6=25/25")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetOwnCentre(c.Centre);
    TRepOborByNotice w;
    Prepare(w);
    w.FltDir->SetIsOn(c.Dir >= 0);
    if (c.Dir >= 0) w.FltDir->Value = Variant(std::int64_t(c.Dir));
    EXPECT_EQ(Run(w), c.Rows);
  }
}

TEST_F(RepOborByNoticeTest, AccountRestrictsEachSideByItsOwnAccount) {
  amb::test::ScriptedPrompter prompter;
  TRepOborByNotice w;
  Prepare(w);
  w.FltDir->SetIsOn(false);
  w.FltPath->SetValueWithText(Variant(QStringLiteral("205")), QStringLiteral("205"));
  w.FltPath->SetIsOn(true);
  // N1's debit is on 205.01, N2's credit; the recipient's and the asset entries touch neither.
  EXPECT_EQ(Run(w), QStringList({U("N1=100/0"), U("N2=0/30")}));
  EXPECT_TRUE(Caption.startsWith(U("Оборотная ведомость по извещениям по счету 205"))) << Caption.toStdString();
}

}  // namespace
}  // namespace stmt
