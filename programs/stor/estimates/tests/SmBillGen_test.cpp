// Bills for payment and invoices made from an estimate and from a bill for payment, on the real
// test cluster: the blocks and lines that reproduce the estimate's sums, the totals the database
// keeps, the one transaction of a generation, the links and the checks on them.
#include "AmbError.h"
#include "AmbQuery.h"
#include "BfpRecords.h"
#include "BilRecords.h"
#include "CustomArm.h"
#include "FormBill.h"
#include "GridBilTTT.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "StorBilSection.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "SmBillGen.h"
#include "SmFixture.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

class SmBillGenTest : public SmFixture {
protected:
  void SetUp() override {
    SmFixture::SetUp();
    RaiseRecordErrors = false;
    // Estimate 50: a nomenclature value of 960 and a work of 40 in block 9001, a fee '%' 10 whose
    // value is 150, a tax '%' 20 of 230 (the fee and materials' 1150), a value of 0 that alone
    // maps to block 9002, and a value that is not billed. Estimate 51 has nothing billed.
    Admin->Exec(U("TRUNCATE SmBillSet, bfplsn, bfplsf, bfplst, bfpblock, bfpbill, bill, listblc, listnom, listtax, listfee, TblToTbl;"
                  "DELETE FROM reference WHERE code IN (9001, 9002); DELETE FROM Nomenclature WHERE keyNom=9101;"
                  "INSERT INTO reference (code, type, shifr, name, del) VALUES (9001, 'счета', 'МАТ', 'Материалы', 0), (9002, 'счета', 'ПУСТ', 'Пустой', 0);"
                  "INSERT INTO Nomenclature (keyNom, name, CodeIzm) VALUES (9101, 'Кровля', 796);"
                  "INSERT INTO SmBillSet (NuCode, BlcCode, MainSpr, MainCode) VALUES"
                  " (11, 9001, 5, 9101), (15, 9001, 115, 55), (12, 9001, 7, 77), (14, 9001, 6, 88), (13, 9002, 5, 9101), (16, 0, 5, 9101);"
                  "INSERT INTO SmLst (HdrCode, MainCode, Operation, Argument, AllSum) VALUES"
                  " (50, 11, NULL, 0, 960), (50, 15, NULL, 0, 40), (50, 12, '%', 10, 150), (50, 14, '%', 20, 230), (50, 13, NULL, 0, 0),"
                  " (50, 16, NULL, 0, 500), (51, 16, NULL, 0, 500), (51, 99, NULL, 0, 70);"));
  }
  void TearDown() override {
    Admin->Exec(U("DROP TRIGGER IF EXISTS t_fail ON bfplst; DROP TRIGGER IF EXISTS t_fail ON listtax; DROP FUNCTION IF EXISTS t_fail();"));
    SmFixture::TearDown();
  }
  // A new stored header of each kind.
  void NewBfp(TBfpBillRec& Rec) {
    Rec.ClearValues();
    Rec.FieldByName(U("NumReg"))->SetAsString(U("С-1"));
  }
  void NewBill(TBilRec& Rec) {
    Rec.ClearValues();
    Rec.FieldByName(U("FlgDir"))->SetAsInteger(0);
    Rec.FieldByName(U("NumReg"))->SetAsString(U("Ф-1"));
  }
  QString BfpContent() {
    return Scalar(U("SELECT coalesce(string_agg(Blc.CodeType||' '||Blc.SumAll::numeric(19,2)||' ['||coalesce((SELECT string_agg(concat_ws(' ', codenom, edizm, cnt::numeric(19,3),"
                    " cost::numeric(19,2), sumall::numeric(19,2)), ', ' ORDER BY keylsn) FROM bfplsn WHERE keyblc=Blc.keyblc),'')||'] ['"
                    "||coalesce((SELECT string_agg(codefee||' '||Operation||Argument::numeric(19,2)||' '||sumall::numeric(19,2), ', ') FROM bfplsf WHERE keyblc=Blc.keyblc),'')||'] ['"
                    "||coalesce((SELECT string_agg(codetax||' '||Operation||Argument::numeric(19,2)||' '||sumall::numeric(19,2), ', ') FROM bfplst WHERE keyblc=Blc.keyblc),'')||']',"
                    " '; ' ORDER BY Blc.keyblc), '') || ' = ' || (SELECT string_agg(SumAll::numeric(19,2)::text, ',') FROM bfpbill)"
                    " FROM bfpblock Blc"));
  }
};

// The gathered blocks and lines reproduce the estimate: a fee whose value its operation does not
// give is fixed at the value, a tax that follows stays as it is, a value of 0 gives no line but
// keeps its block, works carry no unit; the totals are the database's.
TEST_F(SmBillGenTest, EstimateBecomesABillForPaymentAndAnInvoice) {
  TBfpBillRec bfp;
  NewBfp(bfp);
  ASSERT_TRUE(GenerateBfpFromEstimate(bfp, 50));
  EXPECT_EQ(BfpContent(), U("9001 1380.00 [55 1.000 40.00 40.00, 9101 796 1.000 960.00 960.00] [77 =150.00 150.00] [88 %20.00 230.00]; 9002 0.00 [] [] [] = 1380.00"));
  EXPECT_EQ(bfp.FieldByName(U("sumall"))->GetAsCurrency(), Currency::FromDouble(1380));

  TBilRec bill;
  NewBill(bill);
  ASSERT_TRUE(GenerateBillFromEstimate(bill, 50));
  const QString key = QString::number(bill.FieldByName(U("keybill"))->GetAsInteger());
  EXPECT_EQ(Scalar(U("SELECT string_agg(Name||' '||CodeType||' '||SumAll::numeric(19,2), '; ' ORDER BY Name) FROM listblc WHERE KeyBill=") + key),
            U("Материалы 9001 1380.00; Пустой 9002 0.00"));
  EXPECT_EQ(Scalar(U("SELECT (SELECT string_agg(operation||argument::numeric(19,2)||' '||sumall::numeric(19,2), ',') FROM listfee) || ' ' ||"
                     " (SELECT string_agg(operation||argument::numeric(19,2), ',') FROM listtax)")),
            U("=150.00 150.00 %20.00"));
  EXPECT_EQ(bill.FieldByName(U("SumPrc"))->GetAsCurrency(), Currency::FromDouble(1380));

  // Nothing billed: a stored document without blocks and of total 0.
  Admin->Exec(U("TRUNCATE bfplsn, bfplsf, bfplst, bfpblock, bfpbill;"));
  NewBfp(bfp);
  ASSERT_TRUE(GenerateBfpFromEstimate(bfp, 51));
  EXPECT_EQ(BfpContent(), U(" = 0.00"));
}

// A writer that fails leaves neither the header nor any row, no link and no work table; the next
// generation on the same connection goes through.
TEST_F(SmBillGenTest, FailedWritingLeavesNothing) {
  Admin->Exec(U("CREATE FUNCTION t_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'сбой'; END $$;"
                "CREATE TRIGGER t_fail BEFORE INSERT ON bfplst FOR EACH ROW EXECUTE FUNCTION t_fail();"
                "CREATE TRIGGER t_fail BEFORE INSERT ON listtax FOR EACH ROW EXECUTE FUNCTION t_fail();"));
  TBfpBillRec bfp;
  NewBfp(bfp);
  try {
    GenerateBfpFromEstimate(bfp, 50);
    ADD_FAILURE() << "no error";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("Не добавился налог"));
  }
  TBilRec bill;
  NewBill(bill);
  try {
    GenerateBillFromEstimate(bill, 50);
    ADD_FAILURE() << "no error";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("Не добавился налог"));
  }
  EXPECT_EQ(Scalar(U("SELECT (SELECT count(*) FROM bfpbill)||' '||(SELECT count(*) FROM bfpblock)||' '||(SELECT count(*) FROM bfplsn)||' '||"
                     "(SELECT count(*) FROM bill)||' '||(SELECT count(*) FROM listblc)||' '||(SELECT count(*) FROM listnom)||' '||(SELECT count(*) FROM TblToTbl)")),
            U("0 0 0 0 0 0 0"));

  Admin->Exec(U("DROP TRIGGER t_fail ON bfplst;"));
  NewBfp(bfp);
  ASSERT_TRUE(GenerateBfpFromEstimate(bfp, 50));
  EXPECT_EQ(Scalar(U("SELECT SumAll::numeric(19,2) FROM bfpbill")), U("1380.00"));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({U("SELECT count(*) FROM pg_class WHERE relname='tmp_tmpgenbil' AND relpersistence='t'")});
  RunQuery(&q, true);
  EXPECT_EQ(q.Fields(0)->AsInteger(), 0);
  q.Close();
}

// An invoice of a bill for payment takes its numbers, dates, direction, kind, correspondents and
// remark, drops a correspondent of kind 205 (the invoice's own rule then takes the supplier as
// recipient), and copies the lines as they stand.
TEST_F(SmBillGenTest, InvoiceOfABillForPayment) {
  Admin->Exec(U("INSERT INTO bfpbill (keybill, NumReg, DateReg, FlgDir, CodeType, SprSrc, CodeSrc, SprRec, CodeRec, SprDst, CodeDst, SprPay, CodePay, comm, SrcFin)"
                " VALUES (7, 'СО-7', '2025-05-14', 1, 381, 1, 10, 205, 20, 2, 30, 1, 40, 'за май', 3);"
                "INSERT INTO bfpblock (keyblc, keybill, CodeType) VALUES (70, 7, 9001), (71, 7, 9002);"
                "INSERT INTO bfplsn (keyblc, keybill, codenom, edizm, cnt, cost, sumall) VALUES (70, 7, 9101, 796, 3, 10.005, 30.02);"
                "INSERT INTO bfplsf (keyblc, keybill, codefee, Operation, Argument, sumall) VALUES (70, 7, 77, '%', 10, 3);"
                "INSERT INTO bfplst (keyblc, keybill, codetax, Operation, Argument, sumall) VALUES (71, 7, 88, '=', 5, 5);"));
  TBfpBillRec bfp;
  ASSERT_TRUE(bfp.ReadByKey(Variant(7)));
  TBilRec bill;
  bill.ClearValues();
  PresetBillFromBfp(bill, bfp);
  ASSERT_TRUE(GenerateBillFromBfp(bill, 7));
  const QString key = QString::number(bill.FieldByName(U("keybill"))->GetAsInteger());
  EXPECT_EQ(Scalar(U("SELECT concat_ws('|', NumReg, DateReg::date, FlgDir, CodeType, SprSrc, CodeSrc, SprRec, CodeRec, SprDst, CodeDst, SprPay, CodePay,"
                     " Comm, SrcFin, NumTrb, DateTrb::date, PMonth, PYear) FROM bill WHERE keybill=") + key),
            U("СО-7|2025-05-14|1|381|1|10|1|10|2|30|1|40|за май|3|СО-7|2025-05-14|5|2025"));
  EXPECT_EQ(Scalar(U("SELECT string_agg(Name||' '||SumAll::numeric(19,2), '; ' ORDER BY Name) FROM listblc WHERE KeyBill=") + key),
            U("Материалы 33.02; Пустой 5.00"));
  EXPECT_EQ(Scalar(U("SELECT (SELECT string_agg(CodeNom||' '||EdIzm||' '||Quantity::numeric(19,3)||' '||SumAll::numeric(19,2), ',') FROM listnom)"
                     "||' '||(SELECT string_agg(operation||argument::numeric(19,2)||' '||sumall::numeric(19,2), ',') FROM listfee)")),
            U("9101 796 3.000 30.02 %10.00 3.00"));
}

// A new invoice of an estimate takes the estimate's correspondent only when it is a legal entity
// or an individual, and the contract's number and date only from a window that shows them.
TEST_F(SmBillGenTest, InvoiceOfAnEstimate) {
  Admin->Exec(U("INSERT INTO SmHdr (HdrKey, DocKind, CntCode, RegNum, CorSpr, CorCode, SrcFin, BClasCode) VALUES"
                " (60, 1, 5, 'См-60', 2, 44, 3, '0801'), (61, 1, 0, 'См-61', 205, 45, 0, NULL);"));
  const struct {
    int Hdr;
    bool Shown;
    const char* Stored;  // NumReg|CodeType|SprDst|CodeDst|SprPay|CodePay|SrcFin|BClasCode|SprCnt|KeyCnt|NumDem|DateDem
  } cases[] = {{60, true, "См-60|381|2|44|2|44|3|0801|601|5|Д-5|2025-03-01"}, {60, false, "См-60|381|2|44|2|44|3|0801|601|5||"},
               {61, false, "См-61|381|0|0|0|0|0||601|0||"}};
  for (const auto& c : cases) {
    TTableRec hdr;
    hdr.SetDatabaseName(CurrentDatabaseName());
    hdr.SetRecName(U("SmHdr"));
    hdr.Reopen();
    hdr.SetKeyFields(U("HdrKey"), QString());
    ASSERT_TRUE(hdr.ReadByKey(Variant(c.Hdr)));
    TBilRec bill;
    bill.ClearValues();
    bill.FieldByName(U("FlgDir"))->SetAsInteger(0);
    PresetBillFromEstimate(bill, hdr, 381, {c.Shown, U("Д-5"), QDate(2025, 3, 1)});
    ASSERT_TRUE(bill.Insert());
    EXPECT_EQ(Scalar(U("SELECT concat_ws('|', NumReg, CodeType, coalesce(SprDst::text,''), coalesce(CodeDst::text,''), coalesce(SprPay::text,''),"
                       " coalesce(CodePay::text,''), SrcFin, coalesce(BClasCode,''), SprCnt, KeyCnt, coalesce(NumDem,''), coalesce(DateDem::date::text,''))"
                       " FROM bill WHERE keybill=") + QString::number(bill.FieldByName(U("keybill"))->GetAsInteger())),
              U(c.Stored)) << c.Hdr << c.Shown;
  }
}

// The links of a source: the checks before a delete, a disconnected invoice that stays.
TEST_F(SmBillGenTest, LinksAndTheChecksOnThem) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK).Answer(IDOK);
  CurArmLabel = U("stor");
  Admin->Exec(U("INSERT INTO bill (keybill, keygroup, FlgDir, NumReg) VALUES (80, 80, 0, 'Ф-80');"
                "INSERT INTO bfpbill (keybill, NumReg) VALUES (81, 'С-81');"));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  EXPECT_FALSE(CheckEstimateHasBills(&q, 50));
  InsertLink(&q, {U("SmHdr"), 50, U("bfpbill"), 81, 0});
  InsertLink(&q, {U("SmHdr"), 50, U("Bill"), 80, 0});
  EXPECT_EQ(Scalar(U("SELECT string_agg(concat_ws('|', Arm, SrcHTbl, SrcHId, SrcTbl, SrcId, DstTbl, DstId, Kind), '; ' ORDER BY DstId) FROM TblToTbl")),
            U("stor||0|smhdr|50|bill|80|0; stor||0|smhdr|50|bfpbill|81|0"));
  EXPECT_TRUE(CheckEstimateHasBills(&q, 50));
  EXPECT_FALSE(BfpMadeFromSource(&q, U("SmHdr"), 51));
  EXPECT_FALSE(BfpMadeFromSource(&q, U("SmHdr"), 50, 2));

  DeleteLink(&q, {U("SmHdr"), 50, U("bill"), 80, 0});
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM bill WHERE keybill=80")), U("1"));
  EXPECT_TRUE(CheckEstimateHasBills(&q, 50));
  // A link whose bill for payment is gone does not count.
  Admin->Exec(U("DELETE FROM bfpbill;"));
  EXPECT_FALSE(CheckEstimateHasBills(&q, 50));
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Есть счета-фактуры"), U("Есть счета")}));

  // The journals' invoice totals per source.
  Admin->Exec(U("UPDATE bill SET SumPrc=100, SumPay=40;"
                "INSERT INTO SmHdr (HdrKey, DocKind, RegNum) VALUES (50, 1, '50'), (51, 1, '51');"));
  InsertLink(&q, {U("SmHdr"), 50, U("bill"), 80, 0});
  QStringList sql;
  CreateTmpBilSql(sql);
  FillTmpBilSql(sql, U("SmHdr"), U("HdrKey"), U("SmHdr"));
  sql << U("SELECT string_agg(concat_ws(' ', Src.HdrKey, ") + GetTmpBilColumns() + U("), '; ' ORDER BY Src.HdrKey) FROM SmHdr Src ") +
             GetTmpBilJoin(U("Src.HdrKey"));
  q.SQL().Assign(sql);
  q.SetParamCheck(false);
  RunQuery(&q, true);
  EXPECT_EQ(q.Fields(0)->AsString(), U("50 1 100.0000 40.0000; 51"));
  q.Close();
  q.SQL().Assign({U("DROP TABLE tmp_TmpBil")});
  RunQuery(&q, false);
}

// The invoices of a bill for payment: only the linked ones are listed; a generation opens the
// stored invoice, which a cancel removes again and an OK links; "Отсоединить" asks and removes
// the link only.
TEST_F(SmBillGenTest, InvoiceListOfABillForPayment) {
  InstallLibMainHooks();
  TCustomArm arm;
  arm.SetAsCurrent();
  auto* bil = static_cast<TStorBilSection*>(arm.AddSection(ArmSectionClass<TStorBilSection>(), U("Bil")));
  bil->SetDatabase(Db);
  bil->PlaceBill = U("А1");
  bil->FlgDirBill = 2;
  bil->BillRights = RecordActionSet();
  const auto budgets = BilBudgetsInUse;
  BilBudgetsInUse = [] { return false; };
  Admin->Exec(U("INSERT INTO bfpbill (keybill, NumReg, DateReg, FlgDir, CodeType, SprPay, CodePay, comm) VALUES (7, 'СО-7', '2025-05-14', 0, 9001, 1, 40, 'за май');"
                "INSERT INTO bfpblock (keyblc, keybill, CodeType) VALUES (70, 7, 9001);"
                "INSERT INTO bfplsn (keyblc, keybill, codenom, edizm, cnt, cost, sumall) VALUES (70, 7, 9101, 796, 2, 10, 20);"
                "INSERT INTO bill (keybill, keygroup, FlgDir, NumReg, Place) VALUES (90, 90, 0, 'Ф-90', 'А1'), (91, 91, 0, 'Ф-91', 'А1');"
                "SELECT setval(pg_get_serial_sequence('bill','keybill'), 100);"
                "INSERT INTO TblToTbl (SrcTbl, SrcId, DstTbl, DstId, Kind) VALUES ('bfpbill', 7, 'bill', 90, 0), ('bfpbill', 8, 'bill', 91, 0);"));
  TBfpBillRec bfp;
  ASSERT_TRUE(bfp.ReadByKey(Variant(7)));
  TGridBfpBil list;
  list.AskFilter = false;
  list.SetMasterField(U("keybill"));
  list.SetMasterRecord(&bfp);
  list.SetDataSet(list.qSelect);
  if (!list.DataRec) list.DataRec = list.CreateRecord();
  list.SetQueryActive(false);
  list.Reopen();
  const auto keys = [&list] {
    QStringList k;
    TDataSet* ds = list.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) k << ds->FieldByName(U("KeyBill"))->AsString();
    return k.join(QLatin1Char(','));
  };
  EXPECT_EQ(keys(), U("90"));
  EXPECT_EQ(list.BtnDisconnect->toolTip(), U("Разорвать связь с документом,\n\rпородившем счет-фактуру"));

  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  // What the open invoice window holds when it shows, then closed by Cancel or OK.
  const auto generate = [&](bool Ok) {
    QString seen;
    QTimer poll;
    int tries = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      auto* form = qobject_cast<TFormBill*>(modal);
      if (!form) {
        // Whatever else is modal ends the wait.
        if (++tries > 100 && modal) modal->close();
        return;
      }
      poll.stop();
      seen = Scalar(U("SELECT string_agg(NumReg||' '||SumPrc::numeric(19,2), ',') FROM bill WHERE keybill>100"));
      if (Ok) QTest::mouseClick(form->BtnOk, Qt::LeftButton);
      QApplication::processEvents();
      if (form->isVisible()) {
        if (Ok) ADD_FAILURE() << "OK refused: " << prompter.Texts().join(U(" / ")).toStdString();
        form->BtnCancelClick();
      }
    });
    poll.start(20);
    list.BtnGenerate->trigger();
    QApplication::processEvents();
    return seen;
  };
  EXPECT_EQ(generate(false), U("СО-7 20.00"));
  EXPECT_EQ(Scalar(U("SELECT (SELECT count(*) FROM bill WHERE keybill>100)||' '||(SELECT count(*) FROM TblToTbl)")), U("0 2"));
  EXPECT_EQ(generate(true), U("СО-7 20.00"));
  EXPECT_EQ(Scalar(U("SELECT string_agg(SrcTbl||' '||SrcId||' '||b.NumReg, ',') FROM TblToTbl JOIN bill b ON b.keybill=DstId WHERE DstId>100")),
            U("bfpbill 7 СО-7"));
  EXPECT_EQ(keys().split(QLatin1Char(',')).size(), 2);

  list.LocateKey(Variant(90));
  list.BtnDisconnect->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Scalar(U("SELECT (SELECT count(*) FROM bill WHERE keybill=90)||' '||(SELECT count(*) FROM TblToTbl WHERE DstId=90)")), U("1 0"));
  EXPECT_FALSE(keys().contains(U("90")));
  EXPECT_TRUE(prompter.Texts().contains(list.BtnDisconnect->toolTip())) << prompter.Texts().join(U(" / ")).toStdString();
  delete list.DataRec;
  list.DataRec = nullptr;
  BilBudgetsInUse = budgets;
}

// The invoices of an estimate follow the bill section's direction; a section of both
// directions shows both.
TEST_F(SmBillGenTest, EstimateInvoicesFollowTheSectionsDirection) {
  TCustomArm arm;
  arm.SetAsCurrent();
  auto* bil = static_cast<TStorBilSection*>(arm.AddSection(ArmSectionClass<TStorBilSection>(), U("Bil")));
  bil->SetDatabase(Db);
  for (const auto& [kind, on, value] : {std::tuple{0, true, 0}, std::tuple{1, true, 1}, std::tuple{2, false, -1}}) {
    bil->FlgDirBill = kind;
    TGridSmHdrBil list;
    EXPECT_EQ(list.FltBilFlgDir->GetIsOn(), on) << kind;
    EXPECT_EQ(list.GetDirectionFilter(), value) << kind;
  }
}

}  // namespace
