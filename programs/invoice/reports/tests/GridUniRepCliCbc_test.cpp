// The statement by clients and budget codes on the real test cluster, checked against hand
// figures: the correspondents' document figures beside their code and account figures, balances
// carried forward by later entries, the highlight of a difference, expired codes, single-code
// mode and the working tables dropped.
#include "StatementFixture.h"

#include "BuhSection.h"
#include "CouSection.h"
#include "DateUtils.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GridUniRepCliCbc.h"
#include "PrvFilters.h"

namespace {

using stmt::U;

// Chart T1 maps invoice type 391 and payment type 392 to 205.01. The period is March 2024.
// Firm 21: invoice 83 of 40 in February, invoice 81 of 100 and payment 91 received 150 in March,
// each posted in full to 205.01 under code K1; no balance of its own. Firm 22: invoice 84 of 50
// posted 49.99. Firm 23: invoice 86 of 15 in June 2023 (before the first balance of all), balances
// on code K9 of 5 in January and 7 in February, invoice 85 of 20 in March; K9 expired in 2023.
// Firm 25 has only a balance of -12 on K1. A balance of firm 21 dated after the period's start
// does not count.
const char* kFixture =
    "DELETE FROM Firm WHERE code IN (21, 22, 23, 25, 90);"
    "INSERT INTO Firm (code, shifr, name, inn, del) VALUES (21, 'А21', 'Альфа', '7701', 0), (22, 'Б22', 'Бета', '7702', 0),"
    " (23, 'Г23', 'Гамма', '7703', 0), (25, 'Е25', 'Епсилон', NULL, 0), (90, 'МЫ', 'Учреждение', '7700', 0);"
    "DELETE FROM reference WHERE code IN (391, 392);"
    "INSERT INTO reference (code, type, shifr, name) VALUES (391, 'счета', 'УСЛ', 'Услуги'), (392, 'платежи', 'ОПЛ', 'Оплата');"
    "DELETE FROM AmbBilTypeAcc; DELETE FROM AmbCliOstByCbc;"
    "INSERT INTO AmbBilTypeAcc (Id, RefCode, Acc, ByPay, Plan_Id) VALUES (901, 391, '205.01', 0, 'T1'), (902, 392, '205.01', 1, 'T1'),"
    " (903, 391, '209.01', 0, 'T2');"
    "DELETE FROM CBCRef WHERE Shifr IN ('K1', 'K2', 'K9');"
    "INSERT INTO CBCRef (Shifr, Name, EndDate) VALUES ('K1', 'Первый', NULL), ('K2', 'Второй', '2030-01-01'), ('K9', 'Старый', '2023-12-31');"
    "INSERT INTO AmbCliOstByCbc (Id, DateRest, Reg, FirmCode, CBC, Acc, SumRest) VALUES"
    " (1, '2024-01-01', NULL, 23, 'K9', '205.01', 5), (2, '2024-02-01', NULL, 23, 'K9', '205.01', 7),"
    " (3, '2024-02-15', NULL, 25, 'K1', '205.01', -12), (4, '2024-03-05', NULL, 21, 'K1', '205.01', 999);"
    "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, SumPrc, CodeType, Reg, SprPay, CodePay, SprRec, CodeRec) VALUES"
    " (81, 0, 'С-81', '2024-03-05', 100, 391, 3, 1, 21, 1, 90), (83, 0, 'С-83', '2024-02-10', 40, 391, 3, 1, 21, 1, 90),"
    " (84, 0, 'С-84', '2024-03-07', 50, 391, 3, 1, 22, 1, 90), (85, 0, 'С-85', '2024-03-08', 20, 391, 4, 1, 23, 1, 90),"
    " (86, 0, 'С-86', '2023-06-01', 15, 391, 4, 1, 23, 1, 90);"
    "INSERT INTO pay (keypay, KeyGroup, FlgDir, NumReg, DateReg, SumPrc, CodeType, Reg, SprPay, CodePay, SprRec, CodeRec) VALUES"
    " (91, 0, 0, 'П-91', '2024-03-10', 150, 392, 3, 1, 21, 1, 90);"
    "INSERT INTO BUHPROV (HTable_Id, HDoc_Id, Deb, DebCBC, Cre, CreCBC, SumPrv) VALUES"
    " ('bill', 81, '205.01', 'K1', '401.10', NULL, 100), ('bill', 83, '205.01', 'K1', '401.10', NULL, 40),"
    " ('pay', 91, '201.01', NULL, '205.01', 'K1', 150), ('bill', 84, '205.01', 'K2', '401.10', NULL, 49.99),"
    " ('bill', 85, '205.01', 'K9', '401.10', NULL, 20), ('bill', 86, '205.01', 'K9', '401.10', NULL, 15);";

class GridUniRepCliCbcTest : public stmt::StatementTest {
protected:
  void SetUp() override {
    StatementTest::SetUp();
    Sql(kFixture);
    SetCurrentPlanId(QStringLiteral("T1"));
  }
  void TearDown() override {
    SetCurrentPlanId(QString());
    StatementTest::TearDown();
  }
  std::unique_ptr<TGridUniRepCliCbc> Make() {
    auto w = std::make_unique<TGridUniRepCliCbc>();
    w->FltDateReg->SetMinValue(TDateTime::EncodeDate(2024, 3, 1).Value());
    w->FltDateReg->SetMaxValue(TDateTime::EncodeDate(2024, 3, 31).Value());
    for (TFltBits* f : {w->FltBilFlgDir, w->FltPayFlgDir}) {
      f->SetItemChecked(0, true);
      f->SetItemChecked(1, true);
    }
    if (w->FltCou) w->FltCou->SetIsOn(false);
    w->FltDetailTypeDoc->Value = false;
    return w;
  }
  std::string Statement() {
    return Rows({QStringLiteral("Shifr"), QStringLiteral("Korr"), QStringLiteral("DbBeg"), QStringLiteral("CrBeg"), QStringLiteral("DbObor"),
                 QStringLiteral("CrObor"), QStringLiteral("DbEnd"), QStringLiteral("CrEnd"), QStringLiteral("IsNot"), QStringLiteral("IsOld")});
  }
};

TEST_F(GridUniRepCliCbcTest, CorrespondentsBesideTheirCodesAndAccounts) {
  struct Case {
    const char* Why;
    bool NoBalances;
    const char* Rows;
  };
  const Case cases[] = {
      {"21 agrees with its codes; 22 differs by a cent; 23's later balance counts, its code expired; 25 has balances only",
       false,
       "А21|Альфа|40,00р|-|100,00р|150,00р|-|10,00р|-|-; |K1|40,00р|-|100,00р|150,00р|-|10,00р|-|-; |205.01|40,00р|-|100,00р|150,00р|-|10,00р|-|-; "
       "Б22|Бета|-|-|50,00р|-|50,00р|-|1|-; |K2|-|-|49,99р|-|49,99р|-|-|-; |205.01|-|-|49,99р|-|49,99р|-|-|-; "
       "Г23|Гамма|15,00р|-|20,00р|-|35,00р|-|1|-; |K9|7,00р|-|20,00р|-|27,00р|-|-|1; |205.01|7,00р|-|20,00р|-|27,00р|-|-|1; "
       "Е25|Епсилон||12,00р|-|-|-|12,00р|1|-; |K1||12,00р|-|-|-|12,00р|-|-; |205.01||12,00р|-|-|-|12,00р|-|-; "
       "-|ИТОГО|55,00р|12,00р|170,00р|150,00р|85,00р|22,00р|-|-; -|ИТОГО по КБК|47,00р|12,00р|169,99р|150,00р|76,99р|22,00р|-|-"},
      {"no balances at all: every earlier entry counts",
       true,
       "А21|Альфа|40,00р|-|100,00р|150,00р|-|10,00р|-|-; |K1|40,00р|-|100,00р|150,00р|-|10,00р|-|-; |205.01|40,00р|-|100,00р|150,00р|-|10,00р|-|-; "
       "Б22|Бета|-|-|50,00р|-|50,00р|-|1|-; |K2|-|-|49,99р|-|49,99р|-|-|-; |205.01|-|-|49,99р|-|49,99р|-|-|-; "
       "Г23|Гамма|15,00р|-|20,00р|-|35,00р|-|-|-; |K9|15,00р|-|20,00р|-|35,00р|-|-|1; |205.01|15,00р|-|20,00р|-|35,00р|-|-|1; "
       "-|ИТОГО|55,00р|-|170,00р|150,00р|85,00р|10,00р|-|-; -|ИТОГО по КБК|55,00р|-|169,99р|150,00р|84,99р|10,00р|-|-"},
  };
  for (const Case& c : cases) {
    if (c.NoBalances) Sql("DELETE FROM AmbCliOstByCbc");
    TGridUniRepCliCbc* w = Show(Make());
    EXPECT_EQ(Statement(), c.Rows) << c.Why;
    if (!c.NoBalances) {
      w->resize(1200, 440);
      w->Grid->setFocus();
      EXPECT_TRUE(amb::test::grabPng(w, amb::test::screensFolder() + QStringLiteral("/invoice_sfso_clients_cbc.png")));
    }
  }
  const QStringList tables = TGridUniRepCliCbc::WorkTables() << QStringLiteral("tmp_SaldoCbc");
  for (const QString& t : tables) EXPECT_FALSE(SessionHas(t)) << t.toStdString();
}

// Firm 24's invoice has no entries on a mapped account: it has no code or account rows, and its
// figures differ from theirs; an invoice of no amount leaves nothing to differ by.
TEST_F(GridUniRepCliCbcTest, CorrespondentWithoutCodeRowsDiffersByAnyFigure) {
  struct Case {
    const char* Sum;
    const char* Row;
  };
  const Case cases[] = {{"30", "Д24|Дельта|-|-|30,00р|-|30,00р|-|1|-"}, {"0", ""}};
  for (const Case& c : cases) {
    Sql(QStringLiteral("DELETE FROM bill WHERE keybill=87; DELETE FROM Firm WHERE code=24;"
                       "INSERT INTO Firm (code, shifr, name, inn, del) VALUES (24, 'Д24', 'Дельта', '7704', 0);"
                       "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, SumPrc, CodeType, Reg, SprPay, CodePay, SprRec, CodeRec) VALUES"
                       " (87, 0, 'С-87', '2024-03-09', %1, 391, 3, 1, 24, 1, 90)")
            .arg(QLatin1String(c.Sum))
            .toUtf8()
            .constData());
    Show(Make());
    const std::string rows = Statement();
    SCOPED_TRACE(c.Sum);
    if (*c.Row) EXPECT_NE(rows.find(c.Row), std::string::npos) << rows;
    else EXPECT_EQ(rows.find("Д24"), std::string::npos) << rows;
  }
}

// A balance on a sub-account of an account with entries has a row of its own, with the
// turnovers of the account it lies under.
TEST_F(GridUniRepCliCbcTest, SubAccountBalanceTakesItsAccountsTurnovers) {
  Sql("INSERT INTO AmbCliOstByCbc (Id, DateRest, Reg, FirmCode, CBC, Acc, SumRest) VALUES (5, '2024-02-20', NULL, 21, 'K1', '205.01.001', 3)");
  Show(Make());
  const std::string rows = Statement();
  EXPECT_NE(rows.find("; |205.01.001|3,00р|-|100,00р|150,00р|-|47,00р|-|-; "), std::string::npos) << rows;
}

// With the analytics each code and account row splits its turnovers by type on both sides, as
// its correspondent's row does from the documents.
TEST_F(GridUniRepCliCbcTest, TurnoversByTypeOnBothSides) {
  auto w = Make();
  w->FltDetailTypeDoc->Value = true;
  Show(std::move(w));
  EXPECT_EQ(Rows({QStringLiteral("Shifr"), QStringLiteral("Korr"), QStringLiteral("db391"), QStringLiteral("DbObor"), QStringLiteral("cr392"),
                  QStringLiteral("CrObor")}),
            "А21|Альфа|100,00р|100,00р|150,00р|150,00р; |K1|100,00р|100,00р|150,00р|150,00р; |205.01|100,00р|100,00р|150,00р|150,00р; "
            "Б22|Бета|50,00р|50,00р|-|-; |K2|49,99р|49,99р|-|-; |205.01|49,99р|49,99р|-|-; "
            "Г23|Гамма|20,00р|20,00р|-|-; |K9|20,00р|20,00р|-|-; |205.01|20,00р|20,00р|-|-; "
            "Е25|Епсилон|-|-|-|-; |K1|-|-|-|-; |205.01|-|-|-|-; "
            "-|ИТОГО|170,00р|170,00р|150,00р|150,00р; -|ИТОГО по КБК|-|169,99р|-|150,00р");
}

// A payment of firm 22 before the period, credited to the code's account, lowers the opening
// figure of the code as it does the correspondent's.
TEST_F(GridUniRepCliCbcTest, EarlierCreditEntryLowersTheOpeningFigure) {
  Sql("INSERT INTO pay (keypay, KeyGroup, FlgDir, NumReg, DateReg, SumPrc, CodeType, Reg, SprPay, CodePay, SprRec, CodeRec) VALUES"
      " (92, 0, 0, 'П-92', '2024-02-20', 30, 392, 3, 1, 22, 1, 90);"
      "INSERT INTO BUHPROV (HTable_Id, HDoc_Id, Deb, DebCBC, Cre, CreCBC, SumPrv) VALUES ('pay', 92, '201.01', NULL, '205.01', 'K2', 30)");
  Show(Make());
  EXPECT_EQ(Statement(),
            "А21|Альфа|40,00р|-|100,00р|150,00р|-|10,00р|-|-; |K1|40,00р|-|100,00р|150,00р|-|10,00р|-|-; |205.01|40,00р|-|100,00р|150,00р|-|10,00р|-|-; "
            "Б22|Бета|-|30,00р|50,00р|-|20,00р|-|1|-; |K2||30,00р|49,99р|-|19,99р|-|-|-; |205.01||30,00р|49,99р|-|19,99р|-|-|-; "
            "Г23|Гамма|15,00р|-|20,00р|-|35,00р|-|1|-; |K9|7,00р|-|20,00р|-|27,00р|-|-|1; |205.01|7,00р|-|20,00р|-|27,00р|-|-|1; "
            "Е25|Епсилон||12,00р|-|-|-|12,00р|1|-; |K1||12,00р|-|-|-|12,00р|-|-; |205.01||12,00р|-|-|-|12,00р|-|-; "
            "-|ИТОГО|55,00р|42,00р|170,00р|150,00р|55,00р|22,00р|-|-; -|ИТОГО по КБК|47,00р|42,00р|169,99р|150,00р|46,99р|22,00р|-|-");
}

TEST_F(GridUniRepCliCbcTest, SingleCodeKeepsNoCorrespondentRows) {
  auto w = Make();
  w->FltCBC->SelectedName = QStringLiteral("(K1) Первый");
  w->FltCBC->SetIsOn(true);
  TGridUniRepCliCbc* g = Show(std::move(w));
  EXPECT_EQ(Statement(),
            "А21|Альфа|40,00р|-|100,00р|150,00р|-|10,00р|-|-; |205.01|40,00р|-|100,00р|150,00р|-|10,00р|-|-; "
            "Е25|Епсилон||12,00р|-|-|-|12,00р|-|-; |205.01||12,00р|-|-|-|12,00р|-|-; "
            "-|ИТОГО|-|-|-|-|-|-|-|-; -|ИТОГО по КБК|40,00р|12,00р|100,00р|150,00р|-|22,00р|-|-");
  EXPECT_TRUE(g->windowTitle().endsWith(QStringLiteral(" КБК K1")));
}

// Invoice 88 of firm 26 has no entries of its own: its stock document, asset movement and notice
// carry them, each found through its own link table.
TEST_F(GridUniRepCliCbcTest, EntriesOfTheDocumentsLinkedToAnInvoice) {
  Sql("DELETE FROM Firm WHERE code=26;"
      "INSERT INTO Firm (code, shifr, name, del) VALUES (26, 'Ж26', 'Жета', 0);"
      "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, SumPrc, CodeType, Reg, SprPay, CodePay, SprRec, CodeRec) VALUES"
      " (88, 0, 'С-88', '2024-03-15', 42, 391, 3, 1, 26, 1, 90);"
      "DELETE FROM BillRefs WHERE KeyBill=88; DELETE FROM TblToTbl WHERE DstID=88; DELETE FROM AmbNotice WHERE ID=7701;"
      "DELETE FROM stordoc WHERE KeyDoc=7701; DELETE FROM MFMove WHERE i_key=7701;"
      "INSERT INTO stordoc (KeyDoc, NumReg, DateReg) VALUES (7701, 'Н-1', '2024-03-15');"
      "INSERT INTO BillRefs (KeyBill, Tbl_Id, Doc_Id) VALUES (88, 'StorDoc', 7701);"
      "INSERT INTO MFMove (i_key, DocCode) VALUES (7701, 7702);"
      "INSERT INTO TblToTbl (SrcTbl, SrcID, DstTbl, DstID) VALUES ('MfMoveDoc', 7702, 'bill', 88);"
      "INSERT INTO AmbNotice (ID, Doc_Id, Table_Id) VALUES (7701, 88, 'Bill');"
      "INSERT INTO BUHPROV (HTable_Id, HDoc_Id, Deb, DebCBC, Cre, SumPrv) VALUES ('StorDoc', 7701, '205.01', 'K1', '105.01', 30),"
      " ('MfMove', 7701, '205.01', 'K1', '101.01', 7), ('Notice', 7701, '205.01', 'K1', '401.10', 5), ('StorDoc', 7701, '105.01', 'K1', '302.01', 99);");
  auto w = Make();
  w->FltCodePay->SetSprNum(1);
  w->FltCodePay->SetValue(Variant(26));
  w->FltCodePay->SetValueOn(1, true);
  Show(std::move(w));
  // The entry off the type's account is left out; the three others agree with the invoice.
  EXPECT_EQ(Statement(),
            "Ж26|Жета|-|-|42,00р|-|42,00р|-|-|-; |K1|-|-|42,00р|-|42,00р|-|-|-; |205.01|-|-|42,00р|-|42,00р|-|-|-; "
            "-|ИТОГО|-|-|42,00р|-|42,00р|-|-|-; -|ИТОГО по КБК|-|-|42,00р|-|42,00р|-|-|-");
}

// Payment 93 of firm 27 has its entries on the bank order of its group; payment 94 has no group,
// so it takes nothing from bank order 7802, which belongs to no payment.
TEST_F(GridUniRepCliCbcTest, EntriesOfTheBankOrdersOfAPaymentsGroup) {
  Sql("DELETE FROM Firm WHERE code=27;"
      "INSERT INTO Firm (code, shifr, name, del) VALUES (27, 'З27', 'Зета', 0);"
      "INSERT INTO pay (keypay, KeyGroup, FlgDir, NumReg, DateReg, SumPrc, CodeType, Reg, SprPay, CodePay, SprRec, CodeRec) VALUES"
      " (93, 930, 0, 'П-93', '2024-03-12', 60, 392, 3, 1, 27, 1, 90), (94, 0, 0, 'П-94', '2024-03-13', 5, 392, 3, 1, 27, 1, 90);"
      "DELETE FROM BANKDORDER WHERE Code IN (7801, 7802);"
      "INSERT INTO BANKDORDER (Code, KeyPay) VALUES (7801, 930), (7802, 0);"
      "INSERT INTO BUHPROV (HTable_Id, HDoc_Id, Deb, DebCBC, Cre, CreCBC, SumPrv) VALUES ('BOrder', 7801, '201.01', NULL, '205.01', 'K1', 60),"
      " ('BOrder', 7802, '201.01', NULL, '205.01', 'K1', 999);");
  auto w = Make();
  w->FltCodePay->SetSprNum(1);
  w->FltCodePay->SetValue(Variant(27));
  w->FltCodePay->SetValueOn(1, true);
  Show(std::move(w));
  EXPECT_EQ(Statement(),
            "З27|Зета|-|-|-|65,00р|-|65,00р|1|-; |K1|-|-|-|60,00р|-|60,00р|-|-; |205.01|-|-|-|60,00р|-|60,00р|-|-; "
            "-|ИТОГО|-|-|-|65,00р|-|65,00р|-|-; -|ИТОГО по КБК|-|-|-|60,00р|-|60,00р|-|-");
}

}  // namespace
