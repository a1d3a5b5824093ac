// The reformation: a template posted against the opening balances of the chosen accounts, by
// CBC and centre, and once per COSGU where the account keeps them; both postings one
// transaction.
#include "AmbPageControl.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FormPrvReform.h"
#include "FormUD.h"
#include "GuiTest.h"
#include "WindowActions.h"
#include "LedgerFixture.h"
#include "ScriptedPrompter.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using ledgertest::U;

namespace {

class ReformTest : public ledgertest::LedgerTest {
protected:
  void SetUp() override {
    LedgerTest::SetUp();
    const int bill = 900;
    // Opening balances as at 07-01 from entries of another document.
    const auto entry = [&](const char* Deb, const char* Cre, const char* Sum, const char* DebCosgu, const char* CreCosgu) {
      Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Plan_Id, NumDoc, DateDoc, DateReg, Deb, Cre, SumPrv, Table_Id, Doc_Id, HTable_Id, HDoc_Id,"
                                 " Reg, DebReg, CreReg, BudCode, DebCBC, CreCBC, DebCOSGU, CreCOSGU) VALUES"
                                 " ('P1','B','%1','%1','%2','%3',%4,'bill',%5,'bill',%5,7,7,7,5,'CBC1','CBC1','%6','%7')")
                      .arg(Iso(5, 15), QLatin1String(Deb), QLatin1String(Cre), QLatin1String(Sum))
                      .arg(bill)
                      .arg(QLatin1String(DebCosgu), QLatin1String(CreCosgu)));
    };
    entry("101.1", "201", "1000", "", "");
    entry("101.2", "201", "400", "", "");
    entry("201", "302", "300", "", "211");
    entry("201", "302", "100", "", "310");
    // Entries of another chart and after the date do not count.
    Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Plan_Id, DateReg, Deb, Cre, SumPrv, Table_Id, Doc_Id, Reg, DebReg, CreReg, BudCode, DebCBC, CreCBC)"
                               " VALUES ('P2','%1','101.1','201',77,'bill',901,7,7,7,5,'CBC1','CBC1'),"
                               " ('P1','%2','101.1','201',55,'bill',902,7,7,7,5,'CBC1','CBC1')")
                    .arg(Iso(5, 15), Iso(7, 5)));
    Admin->Exec(U("INSERT INTO buhhoper (code, Plan_Id, shifr, name) VALUES (10, 'P1', 'R', 'Реформация'), (11, 'P1', 'S', 'Сам остаток');"
                  "INSERT INTO buhdoper (hcode, Plan_Id, Deb, Cre, Sign, Value, Comm, ZhoCode) VALUES"
                  " (10, 'P1', 'ДБ', '401.10', '%', 50, 'Половина', 3), (11, 'P1', 'ДБ', '401.10', NULL, NULL, 'Остаток', 3);"));
    Doc = AddDoc("R-1", 7, 1, "0");
  }
  // Deb>Cre=Sum DebCOSGU of the document's entries, by account and COSGU.
  QString Posted() {
    return Scalar(QStringLiteral("SELECT string_agg(Deb||'>'||Cre||'='||SumPrv::numeric(19,2)||COALESCE(' '||NULLIF(DebCOSGU,''),''),"
                                 " '; ' ORDER BY Deb, DebCOSGU NULLS FIRST) FROM BUHPROV WHERE Table_Id='unidoc' AND Doc_Id=%1")
                      .arg(Doc));
  }
  int Doc = 0;
};

TEST_F(ReformTest, PostsTheTemplateAgainstEachBalance) {
  struct Row {
    const char* Name;
    const char* Account;
    int Template;
    const char* Expected;
  };
  const Row rows[] = {
      // Every leaf of the chart: a credit balance posts a negative sum; "%" 50 posts half.
      {"every leaf", "", 10, "101.1>401.10=500.00; 101.2>401.10=200.00; 201>401.10=-500.00; 302>401.10=-150.00 211; 302>401.10=-50.00 310"},
      {"an account and its sub-accounts", "101", 10, "101.1>401.10=500.00; 101.2>401.10=200.00"},
      // Kept by COSGU: once per COSGU, never again from the account's own balance.
      {"by COSGU", "302", 10, "302>401.10=-150.00 211; 302>401.10=-50.00 310"},
      {"no sign posts the balance", "201", 11, "201>401.10=-1000.00"},
  };
  for (const Row& row : rows) {
    Admin->Exec(QStringLiteral("DELETE FROM BUHPROV WHERE Table_Id='unidoc'"));
    ReformBalances(*ReadDoc(Doc), D(7, 1), QString::fromLatin1(row.Account), row.Template);
    EXPECT_EQ(Posted(), QString::fromUtf8(row.Expected)) << row.Name;
  }
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(DISTINCT NumDoc||' '||to_char(DateReg,'MM-DD')||' '||Reg||'/'||DebReg||'/'||CreReg||' '||"
                                  "HTable_Id||HDoc_Id||' '||Comm||' '||COALESCE(Sign,'')||COALESCE(Value::numeric(9,0)::text,'')||' '||BudCode||' '||DebCBC, ',')"
                                  " FROM BUHPROV WHERE Table_Id='unidoc'")),
            QStringLiteral("R-1 07-01 7/7/7 unidoc%1 Остаток  5 CBC1").arg(Doc));
  // The working tables are gone.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname IN ('tmp_accclose','tmp_cosguost') AND relpersistence='t'")),
            QStringLiteral("0"));
}

// A failure in the second posting leaves no entry of the first.
TEST_F(ReformTest, AFailureInTheSecondPostingLeavesNoEntry) {
  Admin->Exec(U("CREATE OR REPLACE FUNCTION tst_fail_cosgu() RETURNS trigger LANGUAGE plpgsql AS $$"
                " BEGIN IF NEW.DebCOSGU = '310' THEN RAISE EXCEPTION 'сбой' USING ERRCODE = 'UA001'; END IF; RETURN NEW; END $$;"
                "CREATE TRIGGER tst_fail_cosgu BEFORE INSERT ON BUHPROV FOR EACH ROW EXECUTE FUNCTION tst_fail_cosgu();"));
  struct TDrop {
    amb::pg::PgConnection* A;
    ~TDrop() { A->Exec(QStringLiteral("DROP TRIGGER IF EXISTS tst_fail_cosgu ON BUHPROV; DROP FUNCTION IF EXISTS tst_fail_cosgu()")); }
  } drop{Admin.get()};
  EXPECT_ANY_THROW(ReformBalances(*ReadDoc(Doc), D(7, 1), QString(), 10));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE Table_Id='unidoc'")), QStringLiteral("0"));
  // The connection is usable afterwards and the next run posts everything.
  Admin->Exec(QStringLiteral("DROP TRIGGER tst_fail_cosgu ON BUHPROV"));
  ReformBalances(*ReadDoc(Doc), D(7, 1), QStringLiteral("302"), 10);
  EXPECT_EQ(Posted(), QStringLiteral("302>401.10=-150.00 211; 302>401.10=-50.00 310"));
}

}  // namespace

namespace {

// The dialog takes the document's date and the last account and template; a closed date is
// refused with the caption "Дата".
TEST_F(ReformTest, DialogChecksTheDateAndTheTemplate) {
  CloseBefore(6, 1);
  amb::test::ScriptedPrompter prompter;
  TFormPrvReform form;
  form.Setup(5, D(5, 20), QStringLiteral("302"), 10);
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.windowTitle(), U("Формирование проводок"));
  EXPECT_EQ(form.BtnOk->text(), U("Применить"));
  prompter.Answer(IDOK);
  EXPECT_FALSE(form.CheckBeforeSave());
  EXPECT_TRUE(prompter.Texts().join(QLatin1Char('\n')).startsWith(U("Дата"))) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  form.EDateReg->setText(QDate(Y, 7, 1).toString(QStringLiteral("dd.MM.yyyy")));
  EXPECT_TRUE(form.CheckBeforeSave());
  EXPECT_EQ(form.Date(), D(7, 1));
  EXPECT_EQ(form.Account(), QStringLiteral("302"));
  EXPECT_EQ(form.Template(), 10);
}

// "Реформация" on the entries page: the dialog opens on the last account and template, and the
// page shows the posted entries afterwards.
TEST_F(ReformTest, FromTheEntriesPage) {
  LastReformAccount() = QStringLiteral("302");
  LastReformTemplate() = 10;
  auto rec = ReadDoc(Doc);
  std::unique_ptr<TFormUD> form(TChildFormAvto::CreateForRecord<TFormUD>(nullptr, actChange, rec.get()));
  form->show();
  QApplication::processEvents();
  TGridParProvUD* entries = form->EntriesPage();
  ASSERT_NE(entries, nullptr);
  EXPECT_TRUE(entries->nReform->isVisible());
  QString account;
  amb::test::onModal([&](QWidget* W) {
    auto* dialog = qobject_cast<TFormPrvReform*>(W);
    if (!dialog) {
      W->close();
      return;
    }
    account = dialog->Account();
    dialog->BtnOk->click();
  });
  entries->nReform->trigger();
  QApplication::processEvents();
  EXPECT_EQ(account, QStringLiteral("302"));
  EXPECT_EQ(Posted(), QStringLiteral("302>401.10=-150.00 211; 302>401.10=-50.00 310"));
  EXPECT_EQ(entries->GetRecordCount(), 2);
  EXPECT_EQ(rec->FieldByName(QStringLiteral("SumDoc"))->GetAsCurrency().ToString(), QStringLiteral("-200"));
  amb::test::ScriptedPrompter leaving;
  leaving.Answer(IDNO);
  form->BtnCancel->click();
  EXPECT_EQ(leaving.Texts(), QStringList{QStringLiteral("Сохранить?")});
}

}  // namespace
