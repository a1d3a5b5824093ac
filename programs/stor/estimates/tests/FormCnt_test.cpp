// The contracts of the estimates module on the real test cluster: their VAT arithmetic, the
// estimates page that takes the contract and refreshes its total, the sums locked while
// estimates exist, the applicant of a filtered journal, the other invoices of the
// correspondent, the chooser, and the trainees' certificate numbers.
#include "AppRefs.h"
#include "FormCnt.h"
#include "GridSmHdr.h"
#include "GridSmTeach.h"
#include "SmFixture.h"
#include "SmRec.h"

#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FltField.h"
#include "FltSelect.h"
#include "GuiTest.h"
#include "QueryUtils.h"
#include "ScriptedPrompter.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

namespace {

// Drives the contract windows as a user would and checks what they show and what reaches the
// database. The VAT arithmetic is tested alone from a table; the other tests start from contract
// 7, which the fixture stores for applicant 902. Open shows a list without blocking, and a handler
// given to onModal then works inside the window that a button opens. Such a handler has to be set
// before the button is triggered, because the trigger returns only after the window has closed.
TEST(RecalcContractVat, ModesAndRates) {
  const struct {
    // Mode 0 starts from the base: 1000 at 20 percent gives 200 and 1200. Modes 1 and 2 start from
    // the full sum: 100 at 20 percent holds 16.67 of tax and leaves 83.33. They differ at rate
    // zero, where mode 1 clears the tax and mode 2 keeps it, so 100 less 5 leaves 95.
    int Mode;
    // A rate as small as 1e-11 counts as zero, so the entered tax of 5 stays. Tax is rounded
    // before it is added: 18 percent of 0.05 is 0.009, stored as 0.01, and the total is 0.06.
    double Rate;
    const char *Base, *Nds, *All;        // before
    const char *NewBase, *NewNds, *NewAll;  // after
  } cases[] = {
      {0, 20, "1000", "0", "0", "1000", "200", "1200"},
      {2, 20, "0", "0", "100", "83.33", "16.67", "100"},
      {0, 0, "100", "5", "0", "100", "5", "105"},
      {2, 0, "0", "5", "100", "95", "5", "100"},
      {1, 0, "0", "7", "100", "100", "0", "100"},
      {1, 10, "0", "0", "110", "100", "10", "110"},
      {0, 1e-11, "100", "5", "0", "100", "5", "105"},
      {0, 18, "0.05", "0", "0", "0.05", "0.01", "0.06"},
  };
  for (const auto& c : cases) {
    Currency base = Currency::Parse(QString::fromLatin1(c.Base)), nds = Currency::Parse(QString::fromLatin1(c.Nds)),
             all = Currency::Parse(QString::fromLatin1(c.All));
    // Changes the sums in place. The order here is tax, full sum, base, unlike the table's base,
    // tax, full sum; as all three have one type, a swap would still compile.
    RecalcContractVat(c.Mode, nds, all, base, c.Rate);
    EXPECT_EQ(base.ToString() + "/" + nds.ToString() + "/" + all.ToString(),
              QString::fromLatin1(c.NewBase) + "/" + c.NewNds + "/" + c.NewAll)
        << "mode " << c.Mode << " rate " << c.Rate << " base " << c.Base << " all " << c.All;
  }
}

// Gives each test full rights on estimates and contracts and the same single contract, number 7,
// with a sum of 10 and no tax.
class FormCntTest : public SmFixture {
protected:
  void SetUp() override {
    SmFixture::SetUp();
    RaiseRecordErrors = false;
    StartArm();
    // A static local is initialised once in the process, so the references are registered a single
    // time although SetUp runs before every test.
    static const bool registered = (RegisterApplicationRefs(), true);
    (void)registered;
    const TActionSet all = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actPrint});
    EstimateSection()->SmRights = all;
    EstimateSection()->CntRights = all;
    // The applicant may already be there, so a conflict is ignored; the contract has to be new,
    // and a second row with its key would be an error.
    Admin->Exec(QStringLiteral(
        "INSERT INTO AgrApp (AppKey, Kind, Name) VALUES (902, 2, 'Петров П.П.') ON CONFLICT DO NOTHING;"
        "INSERT INTO SmCnt (CntKey, Kind, RegNum, CorSpr, CorCode, TypeCode, SumBase, PrcNDS, SumNDS, AllSum) VALUES"
        " (7, 2, 'Д-7', 206, 902, 1, 10, 0, 0, 10);"));
  }
  // Opens a list so that the test keeps control and can press its buttons. The RegDate condition
  // is switched off under either prefix, so a date range cannot hide the test's rows; other
  // conditions set beforehand stay in force. The flags must be set before Execute.
  template <class T>
  static void Open(T& List) {
    if (auto* flt = dynamic_cast<TDBFlt*>(List.GetFilter()))
      for (const char* prefix : {"Cnt", "Hdr"})
        if (TFltField* d = flt->FindFieldByColumn(QLatin1String(prefix), QStringLiteral("RegDate"))) d->SetIsOn(false);
    List.AskFilter = false;
    List.NonModal = true;
    List.Execute();
    QApplication::processEvents();
  }
  // Clicks the tab with the mouse, so the page control gets the same chance to refuse the change
  // as with a user.
  static void ClickTab(TAmbPageControl* Pages, int Index) {
    QTabBar* tabs = Pages->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(Index).center());
    QApplication::processEvents();
  }
};

// The contract window's page "Сметы": new estimates take the contract, the sums follow them.
TEST_F(FormCntTest, EstimatesPageOfAContract) {
  TGridCnt contracts;
  Open(contracts);
  ASSERT_EQ(contracts.GetRecordCount(), 1);
  // Collects what each nested window shows, in order, and is compared as a whole at the end. A
  // handler that never runs leaves its entries out, so the comparison fails then too.
  QStringList seen;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormCnt*>(W);
    // Inside a lambda a failed ASSERT leaves only the lambda, not the test. The message gives the
    // text of a message box that came up instead of the contract.
    ASSERT_NE(form, nullptr) << W->metaObject()->className() << " " << (qobject_cast<QMessageBox*>(W) ? qobject_cast<QMessageBox*>(W)->text().toStdString() : "");
    seen << QStringLiteral("sums %1").arg(form->eSumBase->isEnabled() && form->EAllSum->isEnabled());
    ClickTab(form->Pages, 1);
    auto* page = qobject_cast<TGridSmHdr*>(form->GetPageForm(1));
    ASSERT_NE(page, nullptr);
    QStringList columns;
    page->GetColumns(columns);
    QStringList sorts;
    page->GetSortFields(sorts);
    // Both are expected to be 0: within one contract the list neither shows nor sorts by the
    // contract's number.
    seen << QStringLiteral("contract columns %1 %2").arg(columns.join(';').contains("CntRegNum")).arg(sorts.join(';').contains("CntRegNum"));
    auto* flt = dynamic_cast<TDBFlt*>(page->GetFilter());
    TFltField* cnt = flt->FindFieldByColumn(QStringLiteral("Hdr"), QStringLiteral("CntCode"));
    // Expected "1 0": the condition on the contract is on, and the user cannot edit it.
    seen << QStringLiteral("filter %1 %2").arg(cnt->GetIsOn()).arg(cnt->UsrEdit);

    // A new estimate of the contract; its total comes from the calculation.
    amb::test::onModal([&](QWidget* S) {
      auto* sm = qobject_cast<TFormSmHdr*>(S);
      ASSERT_NE(sm, nullptr);
      // Read before anything is typed, so 7, 206 and 902 can only have been filled in from the
      // contract.
      seen << QStringLiteral("new %1 %2 %3")
                  .arg(FieldIntOf(sm->GetRecord(), QStringLiteral("CntCode")))
                  .arg(FieldIntOf(sm->GetRecord(), QStringLiteral("CorSpr")))
                  .arg(FieldIntOf(sm->GetRecord(), QStringLiteral("CorCode")));
      sm->ERegNum->setText(QStringLiteral("С-9"));
      // The text is set by code, not typed, so it is passed to the record explicitly before OK.
      sm->ERegNum->PostToField();
      sm->BtnOk->click();
    });
    page->BtnAdd->trigger();
    QApplication::processEvents();
    // With "or" here, 0 means that neither sum can be edited; the checks before and after use
    // "and", so their 1 means that both can.
    seen << QStringLiteral("sums %1").arg(form->eSumBase->isEnabled() || form->EAllSum->isEnabled());

    // Changed total: the contract shows the new one; unchanged: it is not read again.
    for (const bool change : {true, false}) {
      amb::test::onModal([&](QWidget* S) {
        // The estimate's total and the contract's both become 55 while the estimate window is
        // open, so the contract window has to read its total again.
        if (change) Admin->Exec(QStringLiteral("UPDATE SmHdr SET AllSum=55 WHERE RegNum='С-9'; UPDATE SmCnt SET AllSum=55 WHERE CntKey=7;"));
        else Admin->Exec(QStringLiteral("UPDATE SmCnt SET AllSum=77 WHERE CntKey=7;"));
        // In the second round only the contract's row changes, to 77. The estimate's total is as
        // before, so the window must go on showing 55,00; a 77,00 would reveal a needless read.
        qobject_cast<TFormSmHdr*>(S)->BtnOk->click();
      });
      page->BtnChange->trigger();
      QApplication::processEvents();
      seen << QStringLiteral("total ") + form->EAllSum->text();
    }

    // Deleting also opens the estimate's window, and OK there confirms it. With the last estimate
    // gone the contract's sums can be edited again.
    amb::test::onModal([&](QWidget* S) { qobject_cast<TFormSmHdr*>(S)->BtnOk->click(); });
    page->BtnDelete->trigger();
    QApplication::processEvents();
    seen << QStringLiteral("sums %1").arg(form->eSumBase->isEnabled() && form->EAllSum->isEnabled());
    if (amb::test::screensFolder().size() > 0) {
      form->Pages->setCurrentIndex(0);
      amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/FormCnt.png"));
    }
    // The page's changes are stored; "Выход" stays, and the window is saved here.
    seen << QStringLiteral("cancel %1").arg(form->BtnCancel->isEnabled());
    form->BtnOk->click();
  });
  contracts.BtnChange->trigger();
  QApplication::processEvents();
  EXPECT_EQ(seen, (QStringList{"sums 1", "contract columns 0 0", "filter 1 0", "new 7 206 902", "sums 0", "total 55,00", "total 55,00",
                               "sums 1", "cancel 1"}));
  EXPECT_EQ(Scalar("SELECT count(*) FROM SmHdr WHERE CntCode=7"), "0");
  contracts.close();
}

// A copied contract takes its source's parameter values when it is stored, not before.
TEST_F(FormCntTest, CopiedContractTakesItsParameterValues) {
  Admin->Exec(QStringLiteral("INSERT INTO AgrParValue (AgrCode, Agr_Id, ParName, ParValue) VALUES (7, 1, 'Срок', '10 дней');"));
  TGridCnt contracts;
  Open(contracts);
  // Cancel comes first and must leave one contract and one value. OK then makes two of each, which
  // also shows that the cancelled copy left nothing behind.
  for (const bool ok : {false, true}) {
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<TFormCnt*>(W);
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(Scalar("SELECT count(*) FROM AgrParValue"), "1") << "nothing before it is stored";
      (ok ? static_cast<QAbstractButton*>(form->BtnOk) : static_cast<QAbstractButton*>(form->BtnCancel))->click();
    });
    contracts.BtnCopy->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Scalar("SELECT count(*) FROM SmCnt") + "/" + Scalar("SELECT count(*) FROM AgrParValue WHERE ParValue='10 дней'"),
              ok ? "2/2" : "1/1")
        << ok;
  }
  // Each value must belong to a stored contract, so the copied one has to carry the new contract's
  // key.
  EXPECT_EQ(Scalar("SELECT count(*) FROM AgrParValue WHERE AgrCode NOT IN (SELECT CntKey FROM SmCnt)"), "0");
  contracts.close();
}

TEST_F(FormCntTest, AContractAddedUnderAnApplicantFilter) {
  TGridCnt contracts;
  auto* flt = dynamic_cast<TDBFlt*>(contracts.GetFilter());
  auto* cor = qobject_cast<TFltSelect*>(flt->FindFieldByColumn(QStringLiteral("Cnt"), QStringLiteral("CorCode")));
  ASSERT_NE(cor, nullptr);
  // The applicant is a pair, directory 206 and code 902. Both are set on the filter before the
  // list opens, and the new contract takes them from there.
  cor->SetSprNum(206);
  cor->SetValue(Variant(902));
  cor->SetIsOn(true);
  Open(contracts);
  QString values, refused;
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormCnt*>(W);
    ASSERT_NE(form, nullptr);
    TFldsRec* rec = form->GetRecord();
    values = QStringLiteral("%1/%2/%3").arg(FieldIntOf(rec, QStringLiteral("CorSpr"))).arg(FieldIntOf(rec, QStringLiteral("CorCode"))).arg(FieldIntOf(rec, QStringLiteral("Kind")));
    // Empties the type, so that leaving the first page has to be refused: one message appears and
    // the page index stays 0.
    SetFieldOf(rec, QStringLiteral("TypeCode"), Variant(0));
    ClickTab(form->Pages, 1);
    refused = QString::number(form->Pages->currentIndex());
    form->BtnCancel->click();
  });
  contracts.BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(values, QStringLiteral("206/902/2"));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Заполните тип")});
  EXPECT_EQ(refused, QStringLiteral("0"));
  contracts.close();
}

TEST_F(FormCntTest, OtherInvoicesOfTheCorrespondent) {
  // Only bills 3 and 4 are wanted. Bills 1 and 6 have SprCnt 601, bill 2 has KeyCnt 7, and bill 5
  // has another payer. Bill 4 holds NULL in both contract columns, where a plain "not equal"
  // yields NULL and would drop the row, so the condition must allow for it.
  Admin->Exec(QStringLiteral(
      "INSERT INTO bill (keybill, SprCnt, KeyCnt, SprPay, CodePay, SprRec, CodeRec) VALUES"
      " (1, 601, 5, 206, 902, 0, 0), (2, 0, 7, 206, 902, 0, 0), (3, 600, 5, 206, 902, 0, 0), (4, NULL, NULL, 206, 902, 0, 0),"
      " (5, 600, 5, 206, 903, 0, 0), (6, 601, 7, 206, 902, 0, 0);"));
  TSmCntRec contract(Db->DatabaseName);
  ASSERT_TRUE(contract.ReadByKey(Variant(7)));
  TGridSmBil other;
  // The condition is built from the master record, so the contract is read and attached before
  // GetWhere is called.
  other.SetMasterRecord(&contract);
  QString where;
  other.GetWhere(where);
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  RunQueryLines(&q, true, {QStringLiteral("SELECT string_agg(keybill::text, ',' ORDER BY keybill) FROM bill Bil WHERE ") + where});
  EXPECT_EQ(q.Fields(0)->AsString(), QStringLiteral("3,4"));
  q.Close();
}

TEST_F(FormCntTest, NothingChosenLeavesNumberAndDate) {
  // A QPointer turns null when its window is destroyed, which lets the test see that the closed
  // list still exists. It is deleted by hand at the end.
  QPointer<TAmbForm> list;
  QString number = QStringLiteral("старый");
  TDateTime date = TDateTime::FromDate(QDate(2026, 3, 1));
  int key = 7;
  amb::test::onModal([](QWidget* W) { W->close(); });
  EXPECT_FALSE(SelectContract(TFormClass::Of<TGridCnt>(), list, QStringLiteral("SmHdr"), 902, 206, date, number, key));
  EXPECT_EQ(number, QStringLiteral("старый"));
  EXPECT_EQ(date.ToDate(), QDate(2026, 3, 1));
  ASSERT_FALSE(list.isNull()) << "the list stays for the next choice";
  delete list.data();
}

// The estimate's date narrows the choice to the contracts registered by it.
TEST_F(FormCntTest, ChoiceForAnEstimateKeepsToContractsRegisteredByItsDate) {
  // Contract 7 is dated 10 February and contract 8 is dated 1 April, so 1 March admits only the
  // first and 30 April both.
  Admin->Exec(QStringLiteral("UPDATE SmCnt SET RegDate='2026-02-10' WHERE CntKey=7;"
                             "INSERT INTO SmCnt (CntKey, Kind, RegNum, RegDate, CorSpr, CorCode) VALUES (8, 2, 'Д-8', '2026-04-01', 206, 902)"));
  for (const auto& [until, shown] : {std::pair{QDate(2026, 3, 1), "7"}, std::pair{QDate(2026, 4, 30), "7,8"}}) {
    // A new list for each date, so that the second round cannot reuse the first one's filter.
    QPointer<TAmbForm> list;
    QString number;
    TDateTime date;
    int key = 0;
    QStringList keys;
    QString seen;
    amb::test::onModal([&keys, &seen](QWidget* W) {
      seen = QString::fromLatin1(W->metaObject()->className());
      if (auto* grid = qobject_cast<TFormDataSet*>(W)) {
        // The class name and the query text serve only the failure message.
        seen += QStringLiteral(" ") + grid->qSelect->SQL().Text();
        if (TDataSet* ds = grid->GetDataSet())
          for (ds->First(); ds->Active() && !ds->Eof(); ds->Next()) keys << ds->FieldByName(QStringLiteral("CntKey"))->AsString();
      }
      W->close();
    });
    SelectContract(TFormClass::Of<TGridCnt>(), list, QStringLiteral("SmHdr"), 902, 206, date, number, key, TDateTime::FromDate(until));
    keys.sort();
    EXPECT_EQ(keys.join(QLatin1Char(',')), QLatin1String(shown)) << until.toString().toStdString() << seen.toStdString();
    delete list.data();
  }
}

// The proposed number follows the row added last to this contract, not the largest number.
// SetMasterRecord comes before Open, so the list is tied to contract 7 from the start.
TEST_F(FormCntTest, CertificateNumbersOfTrainees) {
  TSmCntRec contract(Db->DatabaseName);
  ASSERT_TRUE(contract.ReadByKey(Variant(7)));
  TGridSmTeach list;
  list.SetMasterRecord(&contract);
  Open(list);
  // Adds one trainee and returns the number the window proposed, read before the name is entered.
  // OK stores the row, so each call affects what the next one is offered.
  auto add = [&](const QString& Name) {
    QString proposed;
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<TFormSmTeach*>(W);
      ASSERT_NE(form, nullptr);
      proposed = form->ERegNum->text();
      form->eFIOName->setText(Name);
      form->eFIOName->PostToField();
      form->BtnOk->click();
    });
    list.BtnAdd->trigger();
    QApplication::processEvents();
    return proposed;
  };
  EXPECT_EQ(add(QStringLiteral("Иванов")), "1") << "first of the contract";
  // Makes the candidates differ: Иванов has 10, Сидоров with the later ID has 3, and a trainee of
  // contract 8 has 50. Only 3 + 1 gives the expected 4; the largest number would give 11, and
  // ignoring the contract 51.
  Admin->Exec(QStringLiteral("UPDATE SmTeachList SET RegNum='10' WHERE FIOName='Иванов';"
                             "INSERT INTO SmTeachList (ID, HdrCode, FIOName, RegNum) VALUES (100, 8, 'Чужой', '50'), (101, 7, 'Сидоров', '3');"));
  EXPECT_EQ(add(QStringLiteral("Петров")), "4") << "the last added + 1, though an older one is larger";
  // Петров held 4; without that row Сидоров's 3 is the last again, so 4 is offered once more.
  Admin->Exec(QStringLiteral("DELETE FROM SmTeachList WHERE FIOName='Петров';"));
  EXPECT_EQ(add(QStringLiteral("Кузнецов")), "4") << "the removed last number again";
  list.close();
}

}  // namespace
