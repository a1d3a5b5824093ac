// The postings by payments report on the real test cluster: folded single entries, the group
// document's entries, the entry-group filter and the entry totals, against hand figures.
#include "StatementFixture.h"

#include "FltFlags.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "GridPayProv.h"
#include "SqlUtils.h"

namespace {

// March 2024. Вектор: П1 (100.00) posted once 201/205; П2 (50.00) posted 205/401 20.00 itself and,
// through its bank statement order, 201.11/205 50.00. Орбита: П3 (30.00) without entries.
const char* kFixture =
    "DELETE FROM Firm WHERE code IN (11, 12);"
    "INSERT INTO Firm (code, shifr, name, del) VALUES (11, '11', 'Вектор', 0), (12, '12', 'Орбита', 0);"
    "INSERT INTO pay (keypay, KeyGroup, FlgDir, NumReg, DateReg, SumPrc, SprPay, CodePay, SprRec, CodeRec) VALUES"
    " (61, 0, 0, 'П1', '2024-03-05', 100, 1, 11, 1, 90), (62, 500, 0, 'П2', '2024-03-06', 50, 1, 11, 1, 90),"
    " (63, 0, 0, 'П3', '2024-03-07', 30, 1, 12, 1, 90);"
    "DELETE FROM BANKDORDER WHERE code = 900;"
    "INSERT INTO BANKDORDER (code, KeyPay) VALUES (900, 500);"
    "INSERT INTO BUHPROV (HTable_Id, HDoc_Id, Deb, Cre, SumPrv) VALUES"
    " ('pay', 61, '201', '205', 100), ('pay', 62, '205', '401', 20), ('border', 900, '201.11', '205', 50);";

const QStringList kFields{QStringLiteral("CorName"), QStringLiteral("NumReg"), QStringLiteral("Deb"), QStringLiteral("Cre"),
                          QStringLiteral("SumPrv"), QStringLiteral("SumPrc")};

class GridPayProvTest : public stmt::StatementTest {
protected:
  void SetUp() override {
    StatementTest::SetUp();
    Sql(kFixture);
  }
  // The debit group's account written as a prefix of Prv.Deb.
  static void DebitAccount(TGridPayProv* W, const QString& Prefix) {
    TFltField* account = W->FltGrpDeb->GetChild(0);
    account->OnSqlValue = [Prefix](TFltField*, const QString&, QString& Value, TReplaceSql& Replace) {
      Value = QStringLiteral("Prv.Deb LIKE ") + QuoteSqlStr(Prefix + QLatin1Char('%'));
      Replace = rsReplace;
    };
    account->SetIsOn(true);
    W->FltGrpDeb->SetIsOn(true);
  }
  TGridPayProv* Open(bool ByDoc, bool Totals, const QString& Debit = QString()) {
    auto w = std::make_unique<TGridPayProv>();
    w->FltDateReg->SetMinValue(TDateTime::EncodeDate(2024, 3, 1).Value());
    w->FltDateReg->SetMaxValue(TDateTime::EncodeDate(2024, 3, 31).Value());
    for (auto [f, on] : {std::make_pair(w->FltByDoc, ByDoc), std::make_pair(w->FltWithPrvAll, Totals)}) {
      f->Value = on;
      f->IsNull = false;
      f->SetIsOn(true);
    }
    if (!Debit.isEmpty()) DebitAccount(w.get(), Debit);
    return Show(std::move(w));
  }
};

TEST_F(GridPayProvTest, DocumentsAndTheirEntries) {
  struct Case {
    bool ByDoc, Totals;
    const char* Debit;
    const char* Rows;
  };
  const Case cases[] = {
      // П1's one pair stands on its own row; П2 shows its own entry and its bank order's.
      {true, false, "",
       "Вектор|-|-|-|170,00р|150,00р; |П1|201|205|100,00р|100,00р; |П2|-|-|70,00р|50,00р; ||201.11|205|50,00р|-; ||205|401|20,00р|-; "
       "Орбита|-|-|-|-|30,00р; |П3|-|-|-|30,00р; ВСЕГО|-|-|-|170,00р|180,00р"},
      // The entry totals include the pair folded onto П1's row.
      {true, true, "",
       "Вектор|-|-|-|170,00р|150,00р; |П1|201|205|100,00р|100,00р; |П2|-|-|70,00р|50,00р; ||201.11|205|50,00р|-; ||205|401|20,00р|-; "
       "Итого проводок|-|201|205|100,00р|-; Итого проводок|-|201.11|205|50,00р|-; Итого проводок|-|205|401|20,00р|-; "
       "Орбита|-|-|-|-|30,00р; |П3|-|-|-|30,00р; ВСЕГО|-|-|-|170,00р|180,00р; "
       "Всего проводок|-|201|205|100,00р|-; Всего проводок|-|201.11|205|50,00р|-; Всего проводок|-|205|401|20,00р|-"},
      // A debit filter keeps only documents with a matching entry: П3 and Орбита go, and П2's
      // one matching pair folds onto its row.
      {true, false, "201", "Вектор|-|-|-|150,00р|150,00р; |П1|201|205|100,00р|100,00р; |П2|201.11|205|50,00р|50,00р; ВСЕГО|-|-|-|150,00р|150,00р"},
      // Without documents the pairs are summed per correspondent.
      {false, false, "", "Вектор|-|-|-|170,00р|150,00р; |-|201|205|100,00р|-; |-|201.11|205|50,00р|-; |-|205|401|20,00р|-; Орбита|-|-|-|-|30,00р; ВСЕГО|-|-|-|170,00р|180,00р"},
  };
  for (const Case& c : cases) {
    Open(c.ByDoc, c.Totals, QString::fromUtf8(c.Debit));
    EXPECT_EQ(Rows(kFields), c.Rows) << c.ByDoc << c.Totals << c.Debit;
    EXPECT_FALSE(SessionHas(TGridPayProv::WorkTable()));
  }
}

}  // namespace
