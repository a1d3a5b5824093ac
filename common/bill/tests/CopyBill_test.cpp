// Copy of an invoice, the generator's table with its settlement of fees and taxes, its writer,
// and the check whether a source row made an invoice; on the real test cluster.
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbHooks.h"
#include "AmbQuery.h"
#include "BilRecords.h"
#include "CopyBill.h"
#include "CustomArm.h"
#include "QueryException.h"
#include "PgConnection.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

class CopyBillTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Invoice 60: variant flag set, paid, reversed and rejected; block 600 with two lines, a
    // tax and a fee; block 601 with a fee only. Invoice 50 has no blocks.
    Admin->Exec(U("TRUNCATE bill, listblc, listnom, listtax, listfee, TblToTbl;"
                  "INSERT INTO bill (keybill, keygroup, FlgDir, NumReg, DateReg, SumPrc, SumPay, SumStr, SumRej, FlgVar, Comm, PMonth, PYear, Place)"
                  " VALUES (60, 60, 0, 'С-2', '2024-03-06', 310, 100, 20, 5, 1, 'с блоком', 3, 2024, 'ОФИС'),"
                  "        (50, 50, 1, 'С-1', '2024-03-05', 77, 0, 0, 0, 0, 'без блоков', 3, 2024, 'ОФИС');"
                  "INSERT INTO listblc (keyBlc, KeyBill, Name, SumAll, SumStr) VALUES (600, 60, 'Услуги', 300, 20), (601, 60, 'Прочее', 10, 0);"
                  "INSERT INTO listnom (keylsn, KeyBill, keyBlc, Descr, Quantity, Cost, SumAll, SumStr) VALUES"
                  " (7, 60, 600, 'охрана', 2, 100, 200, 20), (8, 60, 600, 'пульт', 1, 80, 80, 0);"
                  "INSERT INTO listtax (keylst, keybill, keyblc, codetax, operation, argument, sumall, sumstr) VALUES (1, 60, 600, 4, '%', 5, 14, 0);"
                  "INSERT INTO listfee (keylsf, keybill, keyblc, codefee, operation, argument, sumall, sumstr) VALUES"
                  " (1, 60, 600, 9, '=', 6, 6, 0), (2, 60, 601, 9, '=', 10, 10, 0);"
                  "SELECT setval(pg_get_serial_sequence('listtax', 'keylst'), (SELECT max(keylst) FROM listtax));"
                  "SELECT setval(pg_get_serial_sequence('listfee', 'keylsf'), (SELECT max(keylsf) FROM listfee));"
                  "SELECT setval(pg_get_serial_sequence('bill','keybill'), 100);"
                  "SELECT setval(pg_get_serial_sequence('listblc','keyblc'), 700);"));
    amb::test::OpenCurrentOnTest();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    AskCopyBillDate = [this](TDateTime& Date) {
      Asked = Date;
      if (Cancel) return false;
      Date = TDateTime::EncodeDate(2025, 2, 14);
      return true;
    };
  }
  void TearDown() override {
    Admin->Exec(QStringLiteral("DROP TRIGGER IF EXISTS t_fail ON listfee; DROP FUNCTION IF EXISTS t_fail()"));
    Arm.reset();
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  int Count(const QString& Sql) { return Scalar(QStringLiteral("SELECT count(*) FROM ") + Sql).toInt(); }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  TDateTime Asked;
  bool Cancel = false;
};

// The copy: its own group, the chosen date and period, no paid, reversed or rejected sum, no
// variant flag; every block and line copied under the new keys with nothing reversed, and the
// sums recalculated from them. An invoice without blocks keeps its sum.
TEST_F(CopyBillTest, CopiesInvoiceWithBlocksAndLines) {
  int copy = 0;
  ASSERT_TRUE(CopyBill(60, copy));
  EXPECT_EQ(Asked.ToDate(), QDate::currentDate());
  ASSERT_GT(copy, 100);
  const QString c = QString::number(copy);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT keygroup||' '||NumReg||' '||DateReg::date||' '||PMonth||'.'||PYear||' '||SumPrc::numeric(19,2)||'/'||"
                                  "SumPay::numeric(19,2)||'/'||SumStr::numeric(19,2)||'/'||SumRej::numeric(19,2)||' '||FlgVar||' '||Comm FROM bill WHERE keybill=") +
                   c),
            c + U(" С-2 2025-02-14 2.2025 310.00/0.00/0.00/0.00 0 с блоком"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Name||' '||SumAll::numeric(19,2)||'/'||SumStr::numeric(19,2), '; ' ORDER BY keyBlc) FROM listblc WHERE KeyBill=") + c),
            U("Услуги 300.00/0.00; Прочее 10.00/0.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(b.Name||' '||n.Descr||' '||n.Quantity||' '||n.SumAll::numeric(19,2)||'/'||n.SumStr::numeric(19,2), '; '"
                                  " ORDER BY n.keylsn) FROM listnom n JOIN listblc b ON b.keyBlc=n.keyBlc WHERE n.KeyBill=") + c),
            U("Услуги охрана 2 200.00/0.00; Услуги пульт 1 80.00/0.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(b.Name||' '||f.operation||f.argument||' '||f.sumall::numeric(19,2), '; ' ORDER BY f.keylsf)"
                                  " FROM listfee f JOIN listblc b ON b.keyBlc=f.keyblc WHERE f.keybill=") + c),
            U("Услуги =6 6.00; Прочее =10 10.00"));
  EXPECT_EQ(Count(QStringLiteral("listtax WHERE keybill=") + c + QStringLiteral(" AND keyblc>700")), 1);
  // The source is untouched.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT keygroup||' '||FlgVar||' '||SumStr::numeric(19,2) FROM bill WHERE keybill=60")), QStringLiteral("60 1 20.00"));
  EXPECT_EQ(Count(QStringLiteral("listnom WHERE KeyBill=60")), 2);

  ASSERT_TRUE(CopyBill(50, copy));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT keygroup||' '||FlgDir||' '||SumPrc::numeric(19,2) FROM bill WHERE keybill=") + QString::number(copy)),
            QString::number(copy) + QStringLiteral(" 1 77.00"));
}

// Nothing is written for key 0, a missing invoice or a cancelled date; a backend killed while
// the lines are written leaves no part of the copy.
TEST_F(CopyBillTest, RefusalsAndKilledBackendWriteNothing) {
  int copy = -1;
  EXPECT_FALSE(CopyBill(0, copy));
  EXPECT_FALSE(CopyBill(999, copy));
  Cancel = true;
  EXPECT_FALSE(CopyBill(60, copy));
  EXPECT_EQ(copy, 0);
  Cancel = false;
  EXPECT_EQ(Count(QStringLiteral("bill")), 2);
  Admin->Exec(QStringLiteral("CREATE FUNCTION t_fail() RETURNS trigger LANGUAGE plpgsql AS $$"
                             " BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$;"
                             "CREATE TRIGGER t_fail BEFORE INSERT ON listfee FOR EACH ROW EXECUTE FUNCTION t_fail();"));
  // The clerk declines to reconnect; the failure reaches the caller.
  AmbHooks::AskYesNo = [](const QString&, const QString&, bool) { return false; };
  AmbHooks::ShowDatabaseError = [](const EQueryException&) {};
  EXPECT_THROW(CopyBill(60, copy), EAmbError);
  AmbHooks::AskYesNo = nullptr;
  AmbHooks::ShowDatabaseError = nullptr;
  EXPECT_EQ(Count(QStringLiteral("bill")), 2);
  EXPECT_EQ(Count(QStringLiteral("listblc")), 2);
  EXPECT_EQ(Count(QStringLiteral("listnom")), 2);
  EXPECT_EQ(Count(QStringLiteral("listtax")), 1);
}

// The settlement of fees and taxes in the generator's table, then its writer.
TEST_F(CopyBillTest, GeneratorTableSettlesFeesAndTaxesAndIsWritten) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  QStringList sql;
  DropTmpGenBilSql(sql, true);
  CreateTmpGenBilSql(sql, false);
  // Blocks: 1 lines 100, 2 lines 120, 3 no lines. Fees '%' 10 stored 10 on each, a '=' fee
  // on block 3, a '/' by 0; a tax '%' 10 stored 11 on the lines and fee of block 1.
  sql << U("INSERT INTO tmp_TmpGenBil(ID, FlgType, KeyBlc, RefCode, BlcName, EICode, Operation, Argument, Cnt, Cost, SumAll) OVERRIDING SYSTEM VALUE VALUES"
           " (1, 1, NULL, 11, 'Б', NULL, NULL, NULL, NULL, NULL, NULL),"
           " (2, 1, NULL, 12, 'А', NULL, NULL, NULL, NULL, NULL, NULL),"
           " (3, 1, NULL, 13, 'В', NULL, NULL, NULL, NULL, NULL, NULL),"
           " (4, 2, 1, 501, NULL, 796, NULL, NULL, 0.333, 300.3003, 100),"
           " (5, 2, 2, 502, NULL, 796, NULL, NULL, 1, 120, 120),"
           " (6, 3, 1, 9, NULL, NULL, '%', 10, NULL, NULL, 10),"
           " (7, 3, 2, 9, NULL, NULL, '%', 10, NULL, NULL, 10),"
           " (8, 3, 3, 9, NULL, NULL, '%', 10, NULL, NULL, 10),"
           " (9, 3, 3, 8, NULL, NULL, '=', 4, NULL, NULL, 4),"
           " (10, 3, 2, 7, NULL, NULL, '/', 0, NULL, NULL, 0),"
           " (11, 4, 1, 4, NULL, NULL, '%', 10, NULL, NULL, 11);");
  RecalcTmpGenBilFeesSql(sql);
  RecalcTmpGenBilTaxesSql(sql);
  q.SQL().Assign(sql);
  RunQuery(&q, false);
  const auto rows = [&q] {
    q.Close();
    q.SQL().Assign({QStringLiteral("SELECT string_agg(ID||':'||COALESCE(Operation::text,'')||COALESCE(Argument::text,'')||' '||COALESCE(SumAll::numeric(19,2)::text,'null'),"
                                   " '; ' ORDER BY ID) FROM tmp_TmpGenBil")});
    RunQuery(&q, true);
    const QString text = q.Fields(0)->AsString();
    q.Close();
    return text;
  };
  // The blocks' sums are the last settlement's (lines and fees); 10 of 100 stays '%', 10 of
  // 120 and 10 of a block without lines become fixed; a division by 0 gives no sum, so its
  // stored 0 stays; the tax follows its base of lines and fees.
  EXPECT_EQ(rows(), QStringLiteral("1: 110.00; 2: 130.00; 3: 14.00; 4: 100.00; 5: 120.00; 6:%10 10.00; 7:=10.0000 10.00; 8:=10.0000 10.00; 9:=4 4.00;"
                                   " 10:/0 0.00; 11:%10 11.00"));

  Admin->Exec(QStringLiteral("INSERT INTO bill (keybill, keygroup, FlgDir, NumReg, DateReg) VALUES (70, 70, 0, 'Г-1', '2025-01-10')"));
  TBilRec bill(CurrentDatabaseName());
  ASSERT_TRUE(bill.ReadByKey(Variant(70)));
  WriteTmpGenBil(bill);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Name||' '||CodeType||' '||SumAll::numeric(19,2), '; ' ORDER BY keyBlc) FROM listblc WHERE KeyBill=70")),
            U("А 12 130.00; Б 11 121.00; В 13 14.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(CodeNom||' '||EdIzm||' '||Quantity||' '||Cost::numeric(19,4)||' '||SumAll::numeric(19,2), '; ' ORDER BY keylsn)"
                                  " FROM listnom WHERE KeyBill=70")),
            QStringLiteral("502 796 1 120.0000 120.00; 501 796 0.333 300.3003 100.00"));
  EXPECT_EQ(Count(QStringLiteral("listfee WHERE keybill=70")), 5);
  EXPECT_EQ(bill.FindField(QStringLiteral("SumPrc"))->GetAsCurrency(), Currency::FromDouble(265));

  // A fee that cannot be written: the invoice keeps none of the rows.
  Admin->Exec(QStringLiteral("INSERT INTO bill (keybill, keygroup, FlgDir, NumReg, DateReg) VALUES (71, 71, 0, 'Г-2', '2025-01-10');"
                             "CREATE FUNCTION t_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'сбой'; END $$;"
                             "CREATE TRIGGER t_fail BEFORE INSERT ON listfee FOR EACH ROW EXECUTE FUNCTION t_fail();"));
  ASSERT_TRUE(bill.ReadByKey(Variant(71)));
  try {
    WriteTmpGenBil(bill);
    ADD_FAILURE() << "no error";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("Не добавилось начисление"));
  }
  EXPECT_EQ(Count(QStringLiteral("listblc WHERE KeyBill=71")), 0);
  EXPECT_EQ(Count(QStringLiteral("listnom WHERE KeyBill=71")), 0);
  sql.clear();
  DropTmpGenBilSql(sql, true);
  q.SQL().Assign(sql);
  RunQuery(&q, false);
}

TEST_F(CopyBillTest, MadeFromSourceCountsOnlyLivingInvoices) {
  Admin->Exec(QStringLiteral("INSERT INTO TblToTbl (SrcTbl, SrcID, DstTbl, DstID, Kind) VALUES"
                             " ('SmHdr', 5, 'bill', 60, 2), ('SmHdr', 6, 'bill', 61, 0), ('SmAct', 7, 'bill', 50, 1)"));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const struct {
    const char* Table;
    int Id, Kind;
    bool Made;
  } cases[] = {{"SmHdr", 5, 0, true}, {"SmHdr", 5, 2, true}, {"SmHdr", 5, 1, false}, {"SmHdr", 6, 0, false},
               {"SmAct", 7, 1, true}, {"SmHdr", 7, 0, false}};
  for (const auto& c : cases)
    EXPECT_EQ(BillMadeFromSource(&q, QString::fromLatin1(c.Table), c.Id, c.Kind), c.Made) << c.Table << ' ' << c.Id << ' ' << c.Kind;
  Admin->Exec(QStringLiteral("DELETE FROM bill WHERE keybill=60"));
  EXPECT_FALSE(BillMadeFromSource(&q, QStringLiteral("SmHdr"), 5, 0));
}

}  // namespace
