// "Неоплаченные начисления" on the test cluster: the VAT inside paid and remaining sums, the rate
// read back from the sums, the kinds with their own layouts, the totals and the packet of the
// remainders of legal entities.
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbIniFile.h"
#include "AmbSqlIniFile.h"
#include "BilPlace.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "GridBilNoPay.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ShellSettings.h"
#include "TestDatabase.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

class GridBilNoPayTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // 1 paid in full; 2 paid half; 3 unpaid at a derived 18 %; 4 an individual's, part paid.
    Admin->Exec(U("TRUNCATE pay, listpay; DELETE FROM listblc; DELETE FROM bill;"
                  "DELETE FROM Firm WHERE code IN (11, 12); DELETE FROM Flat WHERE keycnt = 9401;"
                  "INSERT INTO Firm (code, shifr, name, mfo, account) VALUES (11, 'К11', 'Вектор', '044', '407'),"
                  " (12, 'К12', 'Гранит', '045', '408');"
                  "INSERT INTO Flat (keycnt, numcnt, FIO) VALUES (9401, 'Л-1', 'Ершов');"
                  "INSERT INTO bill (keybill, FlgDir, Place, NumReg, DateReg, NumDem, DateDem, SprPay, CodePay, SumPrc, SumPay) VALUES"
                  " (1, 0, 'guard', '101', '2026-01-05', 'Д1', '2025-01-01', 1, 11, 1200, 1200),"
                  " (2, 0, 'guard', '102', '2026-01-06', 'Д2', '2025-02-01', 1, 12, 1200, 600),"
                  " (3, 0, 'guard', '103', '2026-01-07', 'Д3', '2025-03-01', 1, 12, 1180, 0),"
                  " (4, 0, 'guard', '104', '2026-01-07', 'Ф1', '2025-03-01', 2, 9401, 500, 100),"
                  " (5, 1, 'guard', '105', '2026-01-07', 'Д1', '2025-01-01', 1, 11, 900, 0);"
                  "INSERT INTO listblc (KeyBill, SumTax) VALUES (1, 200), (2, 150), (2, 50), (3, 180), (5, 150);"));
    amb::test::OpenCurrentOnTest();
    Admin->Exec(QStringLiteral("DELETE FROM AmbIniFile"));
    ASSERT_TRUE(OpenSettingsStore());
    // Column layouts go to the user's settings file.
    UserFile = std::make_unique<TAmbIniFile>(UserDir.path() + QStringLiteral("/test.usr"));
    SetShellUserSettingsFile(UserFile.get());
    InstallPrompterHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    PlaceList().Load();
    W = std::make_unique<TGridBilNoPay>();
    auto* flt = static_cast<TDBFlt*>(W->Flt);
    for (int i = 0; i < flt->GetFieldCount(); ++i) {
      TFltField* f = flt->GetField(i);
      if (f != W->FltGrpType) f->SetIsOn(false);
    }
    W->AskFilter = false;
    W->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    W.reset();
    Arm.reset();
    SetShellUserSettingsFile(nullptr);
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  void SetKind(int Kind) {
    W->FltGrpType->Value = Variant(std::int64_t(Kind));
    W->Reopen();
    QApplication::processEvents();
  }
  // "name|billed|vat|rate|paid|vat paid|rest|vat rest" per row, in the list's order.
  QStringList Rows() {
    TDataSet* ds = W->GetDataSet();
    QStringList out;
    const QStringList fields{QStringLiteral("CorName"), QStringLiteral("SumPrc"), QStringLiteral("SumTax"), QStringLiteral("Argument"),
                             QStringLiteral("SumPay"), QStringLiteral("SumPayTax"), QStringLiteral("SumRest"), QStringLiteral("SumRestTax")};
    for (ds->First(); !ds->Eof(); ds->Next()) {
      QStringList cells;
      for (const QString& f : fields) {
        TField* field = ds->FieldByName(f);
        cells << (field->IsNull() ? QString() : f == QStringLiteral("CorName") ? field->AsString()
                                                                                : QString::number(field->AsFloat()));
      }
      out << cells.join(QLatin1Char('|'));
    }
    return out;
  }
  QStringList ColumnFields() {
    QStringList out;
    TDBGridColumns& cols = W->Grid->Columns();
    for (int i = 0; i < cols.Count(); ++i) out << cols[i]->FieldName();
    return out;
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  QTemporaryDir UserDir;
  std::unique_ptr<TAmbIniFile> UserFile;
  std::unique_ptr<TGridBilNoPay> W;
};

TEST_F(GridBilNoPayTest, VatOfPaidAndRemainingSums) {
  SetKind(0);
  // Ordered by name: Вектор, Гранит (two bills), Ершов.
  EXPECT_EQ(Rows(), (QStringList{U("Вектор|1200|200|20|1200|200|0|"), U("Гранит|1200|200|20|600|100|600|100"),
                                 U("Гранит|1180|180|0|0||1180|180"), U("Ершов|500||0|100|0|400|")}));
  EXPECT_EQ(W->EShowCount->text(), QStringLiteral(" 4 "));
  EXPECT_EQ(W->ESumPrc->text(), QString::fromUtf8(" 4\u00A0080,00 "));
  EXPECT_EQ(W->ESumPayTax->text(), QStringLiteral(" 300,00 "));
  EXPECT_EQ(W->ESumRestTax->text(), QStringLiteral(" 280,00 "));
  EXPECT_TRUE(amb::test::grabPng(W.get(), amb::test::screensFolder() + QStringLiteral("/setl_bilnopay.png")));

  // The remainder filter drops the bill paid in full; the VAT filter the individual's bill.
  W->FltBilRest->SetMinOn(true);
  W->Reopen();
  EXPECT_EQ(W->GetRecordCount(), 3);
  W->FltNdsExist->SetIsOn(true);
  W->Reopen();
  EXPECT_EQ(W->GetRecordCount(), 2);
}

// A cancelled bill and its storno are no debt: neither is listed nor counted in the totals,
// and a bill reversed in part owes only what is left of it.
TEST_F(GridBilNoPayTest, StornoIsNoDebt) {
  Admin->Exec(U("INSERT INTO bill (keybill, KeyGroup, FlgDir, Place, NumReg, DateReg, NumDem, DateDem, SprPay, CodePay,"
                " SumPrc, SumPay, SumStr) VALUES"
                " (6, 6, 0, 'guard', '106', '2026-01-08', 'Д1', '2025-01-01', 1, 11, 9600, 0, 9600),"
                " (7, 6, 0, 'guard', '106', '2026-01-09', 'Д1', '2025-01-01', 1, 11, -9600, 0, 0),"
                " (8, 8, 0, 'guard', '108', '2026-01-09', 'Д1', '2025-01-01', 1, 11, 1000, 0, 300)"));
  SetKind(0);
  EXPECT_EQ(W->EShowCount->text(), QStringLiteral(" 5 "));
  EXPECT_EQ(W->ESumRest->text(), QString::fromUtf8(" 2\u00A0880,00 ")) << "600 + 1180 + 400 + 700";
  EXPECT_TRUE(amb::test::grabPng(W.get(), amb::test::screensFolder() + QStringLiteral("/setl_bilnopay_storno.png")));
  W->FltBilRest->SetMinOn(true);
  W->Reopen();
  EXPECT_EQ(W->GetRecordCount(), 4);
}

// Kind 1 folds a payer's two contracts at one place (the folded rate 19 is no multiple of ten);
// each kind shows its own columns and gets them back after another kind.
TEST_F(GridBilNoPayTest, KindsFoldAndKeepTheirLayouts) {
  SetKind(1);
  EXPECT_EQ(Rows(), (QStringList{U("Вектор|1200|200|20|1200|200|0|"), U("Гранит|2380|380|0|600|100|1780|280"), U("Ершов|500||0|100|0|400|")}));
  EXPECT_FALSE(ColumnFields().contains(QStringLiteral("NumDem")));
  SetKind(0);
  const QStringList kind0 = ColumnFields();
  EXPECT_TRUE(kind0.contains(QStringLiteral("NumReg")));
  TColumn* num = W->Grid->Columns()[int(kind0.indexOf(QStringLiteral("NumReg")))];
  num->SetWidth(123);
  SetKind(2);
  const QStringList kind2 = ColumnFields();
  EXPECT_TRUE(kind2.contains(QStringLiteral("NumDem")));
  EXPECT_FALSE(kind2.contains(QStringLiteral("NumReg")));
  EXPECT_EQ(W->GetRecordCount(), 4);
  SetKind(0);
  EXPECT_EQ(ColumnFields(), kind0);
  EXPECT_EQ(W->Grid->Columns()[int(kind0.indexOf(QStringLiteral("NumReg")))]->Width(), 123);

  // Working tables lost with a reconnect are made again by the next refresh.
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, false, {QStringLiteral("DROP TABLE %1, %2").arg(W->BillTable(), W->GroupTable())});
  SetKind(1);
  EXPECT_EQ(W->GetRecordCount(), 3);
}

// Only legal entities' remainders go into the packet, numbered, and the set is gone afterwards.
TEST_F(GridBilNoPayTest, PacketOfLegalEntitiesRemainders) {
  SetKind(0);
  QString seen;
  bool mode = true;
  W->AskRegDate = [](TDateTime& Date) {
    Date = TDateTime::EncodeDate(2026, 2, 1);
    return true;
  };
  W->ShowPacket = [&](bool Mode) {
    mode = Mode;
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&q, true, {QStringLiteral("SELECT string_agg(n || ':' || keybill || ':' || sumprc::numeric(19,2) || ':' || COALESCE(SumTax,0)::numeric(19,2)"
                                            " || ':' || numdem || ':' || to_char(DateReg, 'DD.MM.YYYY'), ';' ORDER BY n) FROM tmp_PltTp")});
    seen = q.Fields(0)->AsString();
  };
  W->NFormPacket->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(mode);
  EXPECT_EQ(seen, U("1:2:600.00:100.00:Д2:01.02.2026;2:3:1180.00:180.00:Д3:01.02.2026"));
  EXPECT_FALSE(TableExists(QStringLiteral("tmp_PltTp")));

  // Cancelled date: no packet.
  seen.clear();
  W->AskRegDate = [](TDateTime&) { return false; };
  W->NFormPacket->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(seen.isEmpty());
}

}  // namespace
