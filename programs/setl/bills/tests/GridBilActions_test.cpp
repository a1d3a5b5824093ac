// The actions of the bill list on the real test cluster, driven through its menus and button:
// storno, renumbering, the packet print sets with their window and prints, the register.
#include "AgrSets.h"
#include "BillListTools.h"
#include "AmbDBGrid.h"
#include "AmbFormList.h"
#include "BilCustomSection.h"
#include "BilPlace.h"
#include "BillListPrint.h"
#include "BillRenumber.h"
#include "BillsWorkstation.h"
#include "CouSection.h"
#include "TestQueries.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "Firm.h"
#include "FormAskNums.h"
#include "FormDate.h"
#include "GridBil.h"
#include "MessageForm.h"
#include "PackPrintGridForm.h"
#include "PacketTable.h"
#include "PrReestrForm.h"
#include "QueryUtils.h"
#include "SetlPrintFixture.h"
#include "StornoBill.h"

#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QCheckBox>
#include <ostream>


namespace {

using namespace setlprint;

class GridBilActionsTest : public SetlPrintTest {
protected:
  void SetUp() override {
    SetlPrintTest::SetUp();
    // Bills of payer 601 at "guard": 1..5 with unpaid rests, 6 paid in full, 7 reversed; numbers
    // stored as text so that "10" sorts before "9".
    Admin->Exec(U("TRUNCATE bill, listblc, listnom, listtax, listfee, listpay, pay, ListStr;"
                  "INSERT INTO bill (keybill, keygroup, FlgDir, NumReg, NumTrb, NumDem, DateReg, DateDem, PMonth, PYear, SprPay, CodePay,"
                  "                  SprRec, CodeRec, SprSrc, CodeSrc, SprDst, CodeDst, SumPrc, SumPay, SumStr, Place) VALUES"
                  " (1, 1, 0, '9', '9', 'Д-1', '2026-11-01', '2026-01-10', 11, 2026, 1, 601, 1, 501, 1, 501, 1, 601, 120, 20, 0, 'guard'),"
                  " (2, 2, 0, '10', '10', 'Д-2', '2026-11-02', '2026-01-11', 11, 2026, 1, 601, 1, 501, 1, 501, 1, 601, 240, 0, 0, 'guard'),"
                  " (3, 3, 0, '11', '11', 'Д-3', '2026-11-03', NULL, 11, 2026, 1, 601, 1, 501, 1, 501, 1, 601, 100, 0, 0, 'guard'),"
                  " (4, 4, 0, '12', '12', 'Д-4', '2026-11-04', NULL, 11, 2026, 1, 601, 1, 501, 1, 501, 1, 601, 50, 0, 0, 'guard'),"
                  " (5, 5, 0, '13', '13', 'Д-5', '2026-11-05', NULL, 11, 2026, 1, 601, 1, 501, 1, 501, 1, 601, 70, 0, 0, 'guard'),"
                  " (6, 6, 0, '14', '14', 'Д-6', '2026-11-06', NULL, 11, 2026, 1, 601, 1, 501, 1, 501, 1, 601, 30, 30, 0, 'guard'),"
                  " (7, 7, 0, '15', '15', 'Д-7', '2026-11-07', NULL, 11, 2026, 1, 601, 1, 501, 1, 501, 1, 601, 40, 0, 40, 'guard');"
                  // Bill 1: two blocks at 20 %; bill 2: 18 % and 10 %; bill 3: no VAT lines; bill 4: one 20 % block.
                  "INSERT INTO listblc (keyBlc, KeyBill, SumAll) VALUES (11, 1, 60), (12, 1, 60), (21, 2, 120), (22, 2, 120), (31, 3, 100), (41, 4, 50);"
                  "INSERT INTO listtax (keylst, keybill, keyblc, codetax, operation, argument, sumall, sumstr) VALUES"
                  " (1, 1, 11, 4, '%', 20, 10, 0), (2, 1, 12, 4, '%', 20, 10, 0), (3, 2, 21, 4, '%', 18, 18, 0), (4, 2, 22, 4, '%', 10, 11, 0),"
                  " (5, 4, 41, 4, '%', 20, 0, 0);"
                  "SELECT setval(pg_get_serial_sequence('bill','keybill'), 100);"));
    Arm = MakeGuardBillsArm();
    StornoBillDate() = TDateTime();
    AskStornoBillDate = [](TDateTime& Date) {
      Date = TDateTime::EncodeDate(2026, 12, 15);
      return true;
    };
    RegisterRegisterConfig();
    RepCfgList().FindCfg(QStringLiteral("PTReestr"))->CountFromUser = false;
    G = std::make_unique<TGridBil>();
    G->SetPlace(QStringLiteral("guard"));
    G->Reopen();
  }
  void TearDown() override {
    G.reset();
    DropPacketTable();
    SetCurrentFirmCode(0);
    PlaceList().Clear();
    Arm.reset();
    SetlPrintTest::TearDown();
  }
  void Mark(std::initializer_list<int> Keys) { MarkBills(*G, Keys); }
  QString Numbers(const char* Keys) {
    return Admin->Scalar(QStringLiteral("SELECT string_agg(NumReg||'/'||NumTrb, ',' ORDER BY keybill) FROM bill WHERE keybill IN (") +
                         QLatin1String(Keys) + QLatin1Char(')'));
  }
  // The registration date answered with Date.
  static void AnswerDate(TDateTime Date) {
    amb::test::onModal([Date](QWidget* Window) {
      auto* form = qobject_cast<TFormDate*>(Window);
      ASSERT_NE(form, nullptr) << Window->metaObject()->className();
      EXPECT_EQ(form->windowTitle(), U("Регистрационная дата"));
      form->eDate->SetDate(Date);
      form->BtnOk->click();
    });
  }
  std::unique_ptr<TCustomArm> Arm;
  std::unique_ptr<TGridBil> G;
};

// "Сторно" on the current bill asks the date once, writes the storno bill and the list stands
// on it; neither the storned bill nor its storno (stored without lines) leaves a remainder.
TEST_F(GridBilActionsTest, StornoButtonLocatesTheStornoBill) {
  ASSERT_TRUE(G->BtnStorno->isVisible());
  ASSERT_TRUE(G->GetDataSet()->Locate(QStringLiteral("KeyBill"), Variant(5), {}));
  const int current = G->GetDataSet()->FieldByName(QStringLiteral("KeyBill"))->AsInteger();
  G->show();
  QTest::mouseClick(G->ButtonBar->widgetForAction(G->BtnStorno), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(Prompter.Texts().isEmpty());
  EXPECT_EQ(G->GetDataSet()->FieldByName(QStringLiteral("KeyBill"))->AsInteger(), 101);
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT keygroup||' '||SumPrc::numeric(19,2) FROM bill WHERE keybill=101")),
            QString::number(current) + QStringLiteral(" -") + Admin->Scalar(QStringLiteral("SELECT SumPrc::numeric(19,2) FROM bill WHERE keybill=") +
                                                                         QString::number(current)));
  QMap<int, QString> rests;
  TDataSet* ds = G->GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next())
    rests[ds->FieldByName(QStringLiteral("KeyBill"))->AsInteger()] = ds->FieldByName(QStringLiteral("sumrest"))->AsCurrency().ToString(2);
  EXPECT_EQ(rests.value(current), QStringLiteral("0.00"));
  EXPECT_EQ(rests.value(101), QStringLiteral("0.00"));
}

// The dialog's state after each click, its refusals, and the batch: in list order, prefix before
// or after, both numbers from the contract; one marked row does nothing.
TEST_F(GridBilActionsTest, RenumberingOfMarkedBills) {
  SettingsStore()->WriteString(QStringLiteral("boot"), QStringLiteral("PrefSF"), QStringLiteral("A"));
  TFormAskNums* f = AskRequirementNumsForm();
  EXPECT_EQ(f->windowTitle(), U("Перенумерация требований"));
  EXPECT_EQ(f->LCaption->text(), U("Перенумеровать требования с текущей позиции"));
  EXPECT_FALSE(f->eBeg->isEnabled());
  f->ESF->click();
  EXPECT_EQ(f->ePref->text(), QStringLiteral("A"));
  EXPECT_TRUE(f->EInEnd->isChecked());
  EXPECT_TRUE(f->eBeg->isEnabled());
  f->EShet->click();
  EXPECT_TRUE(f->eBegS->isEnabled());
  f->eBegS->setText(QStringLiteral("5"));
  f->EShet->click();
  EXPECT_EQ(f->eBegS->text(), QString());
  f->eByAgr->click();
  EXPECT_FALSE(f->ESF->isChecked());
  EXPECT_FALSE(f->ESF->isEnabled());
  EXPECT_FALSE(f->EShet->isEnabled());
  EXPECT_EQ(f->ePref->text(), QString());
  EXPECT_FALSE(f->EInEnd->isChecked());
  // The cleared edit did not overwrite the stored prefix.
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("boot"), QStringLiteral("PrefSF"), QString()), QStringLiteral("A"));
  f->eByAgr->click();

  struct Row {
    const char* Case;
    bool ByContract, Sf, InEnd, Trb;
    const char *Beg, *Step, *BegS, *StepS;
    const char* Message;  // the refusal, or null
    const char* Numbers;  // bills 1, 2, 3 after the run
  } rows[] = {
      {"prefix before", false, true, false, true, "10", "2", "7", "-1", nullptr, "A10/7,A12/6,A14/5"},
      {"prefix after", false, true, true, false, "10", "2", "", "", nullptr, "10A/7,12A/6,14A/5"},
      {"step 0 refused", false, true, true, false, "10", "0", "", "", "Не заданы параметры для перенумерации счет-фактур", "10A/7,12A/6,14A/5"},
      {"bill part without first number", false, false, false, true, "", "", "", "1", "Не заданы параметры для перенумерации счетов",
       "10A/7,12A/6,14A/5"},
      {"by contract", true, false, false, false, "", "", "", "", nullptr, "Д-1/Д-1,Д-2/Д-2,Д-3/Д-3"},
  };
  for (const Row& r : rows) {
    Mark({1, 2, 3});
    amb::test::onModal([&](QWidget* Window) {
      auto* form = qobject_cast<TFormAskNums*>(Window);
      ASSERT_EQ(form, f) << r.Case;
      if (form->eByAgr->isChecked() != r.ByContract) form->eByAgr->click();
      if (form->ESF->isChecked() != r.Sf) form->ESF->click();
      if (form->EShet->isChecked() != r.Trb) form->EShet->click();
      if (r.Sf) {
        form->eBeg->setText(QString::fromLatin1(r.Beg));
        form->eStep->setText(QString::fromLatin1(r.Step));
        form->EInEnd->setChecked(r.InEnd);
      }
      if (r.Trb) {
        form->eBegS->setText(QString::fromLatin1(r.BegS));
        form->EStepS->setText(QString::fromLatin1(r.StepS));
      }
      form->BtnOk->click();
    });
    Prompter.Clear();
    if (r.Message) Prompter.Answer(IDOK);
    G->nRenum->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Prompter.Texts(), r.Message ? QStringList{U(r.Message)} : QStringList()) << r.Case;
    EXPECT_EQ(Numbers("1,2,3"), U(r.Numbers)) << r.Case;
  }
  // The dialog kept its last state.
  EXPECT_TRUE(f->eByAgr->isChecked());
  // One marked row: no dialog, nothing written.
  Mark({4});
  const QString before = Numbers("4");
  amb::test::onModal([](QWidget* Window) {
    ADD_FAILURE() << "asked with one marked row";
    if (auto* form = qobject_cast<TFormAskNums*>(Window)) form->BtnCancel->click();
  });
  G->nRenum->trigger();
  EXPECT_EQ(amb::test::cancelModalAnswers(), 1);
  EXPECT_EQ(Numbers("4"), before);
}

// Renumbering with nothing chosen writes nothing and sends nothing.
TEST_F(GridBilActionsTest, EmptyRenumberingSendsNothing) {
  TBillRenumbering r;
  EXPECT_TRUE(r.Empty());
  EXPECT_FALSE(RenumberBills(CurrentDatabaseName(), {1, 2}, r));
  EXPECT_EQ(Numbers("1,2"), QStringLiteral("9/9,10/10"));
}

}  // namespace

namespace {

// One value of a query on the current database, where the packet set lives.
QString Current(const QString& Sql) { return amb::test::CurrentScalar(Sql); }

QString PacketRows() {
  return Current(QStringLiteral("SELECT string_agg(concat_ws(' ',n,keybill,COALESCE(IsRest,0),NumReg,DateReg::date,SumPrc::numeric(19,2),"
                                "SumTax::numeric(19,2),BikPay), '; ' ORDER BY n) FROM tmp_PltTp"));
}

// "Пакетная печать ..." over the listed bills: paid and reversed ones left out, the rows carry the
// entered date, numbered by registration number as text; deleting rows 2 and 3 of five renumbers.
TEST_F(GridBilActionsTest, PacketOfListedBills) {
  ASSERT_TRUE(G->nPacket->isVisible());
  AnswerDate(TDateTime::EncodeDate(2026, 12, 20));
  bool shown = false;
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TPackPrintGridForm*>(Window);
    ASSERT_NE(form, nullptr) << Window->metaObject()->className();
    shown = true;
    EXPECT_EQ(form->windowTitle(), U("Набор для пакетной печати"));
    EXPECT_TRUE(form->Mode);
    EXPECT_EQ(PacketRows().toStdString(), std::string("1 2 0 10 2026-12-20 240.00 29.00 047308001; 2 3 0 11 2026-12-20 100.00 047308001; "
                                           "3 4 0 12 2026-12-20 50.00 0.00 047308001; 4 5 0 13 2026-12-20 70.00 047308001; "
                                           "5 1 0 9 2026-12-20 100.00 16.67 047308001"));
    EXPECT_EQ(form->eCnt->text(), QStringLiteral("5"));
    EXPECT_EQ(form->Total(), M("560"));
    form->resize(760, 300);
    form->show();
    amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/PackPrintGridForm.png"));
    TDataSet* ds = form->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      const int n = ds->FieldByName(QStringLiteral("n"))->AsInteger();
      if (n == 2 || n == 3) form->Grid->SelectedRows().SetCurrentRowSelected(true);
    }
    Prompter.AnswerYes();
    form->BtnDelete->trigger();
    EXPECT_EQ(Current(QStringLiteral("SELECT string_agg(n||':'||keybill, ',' ORDER BY n) FROM tmp_PltTp")), QStringLiteral("1:2,2:5,3:1"));
    EXPECT_EQ(form->eCnt->text(), QStringLiteral("3"));
    EXPECT_EQ(form->GetRecordCount(), 3);
    form->close();
  });
  G->nPacket->trigger();
  EXPECT_TRUE(shown);
  EXPECT_EQ(PacketRegDate(), TDateTime::EncodeDate(2026, 12, 20));
  // The set is gone with the window.
  EXPECT_EQ(Current(QStringLiteral("SELECT CASE WHEN to_regclass('pg_temp.tmp_pltTp') IS NULL THEN 'gone' ELSE 'there' END")), QStringLiteral("gone"));
}

// "Остатки ...": one row per bill with a rest, key 9999, the highest registration number (as text)
// of the payer's bills at the place; the rest window keeps the set's rate.
TEST_F(GridBilActionsTest, RestsOfListedBills) {
  AnswerDate(TDateTime::EncodeDate(2026, 12, 21));
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TPackPrintGridForm*>(Window);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->Mode);
    EXPECT_EQ(Current(QStringLiteral("SELECT string_agg(DISTINCT keybill||' '||IsRest||' '||NumReg||' '||DateReg::date, ',') FROM tmp_PltTp")),
              QStringLiteral("9999 1 9 2026-12-21"));
    EXPECT_EQ(Current(QStringLiteral("SELECT count(*) FROM tmp_PltTp")), QStringLiteral("5"));
    form->close();
  });
  G->nRests->trigger();
}

// The rate from the tax lines: all blocks at one "%" rate give it; two rates, no tax line or a
// block without one keep the row's own.
TEST_F(GridBilActionsTest, VatRateFromTaxLines) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, false, {QStringLiteral("CREATE TEMP TABLE tmp_Rates(KeyBill INT, TaxRate DOUBLE PRECISION);"
                                           "INSERT INTO tmp_Rates VALUES (1, 7), (2, 7), (3, 7), (4, NULL)")});
  Admin->Exec(QStringLiteral("INSERT INTO listblc (keyBlc, KeyBill, SumAll) VALUES (42, 4, 10)"));
  DerivePacketTaxRates(&q, QStringLiteral("tmp_Rates"));
  EXPECT_EQ(Current(QStringLiteral("SELECT string_agg(KeyBill||':'||COALESCE(TaxRate::text,'-'), ',' ORDER BY KeyBill) FROM tmp_Rates")),
            QStringLiteral("1:20,2:7,3:7,4:-"));
  Admin->Exec(QStringLiteral("DELETE FROM listblc WHERE keyBlc=42"));
  DerivePacketTaxRates(&q, QStringLiteral("tmp_Rates"));
  EXPECT_EQ(Current(QStringLiteral("SELECT TaxRate FROM tmp_Rates WHERE KeyBill=4")), QStringLiteral("20"));
  DropTableQuiet(&q, QStringLiteral("tmp_Rates"));
}

// A packet of seven rows printed from the window: all, a run from the current row, a run past the
// end, a count of 0; a requirement without VAT says so; a rest row's invoice has no payment.
class PacketPrintTest : public GridBilActionsTest {
protected:
  void SetUp() override {
    GridBilActionsTest::SetUp();
    Admin->Exec(U("INSERT INTO pay (keypay, KeyGroup, FlgDir, NumReg, DateReg, SumPrc, SumPay, SumStr) VALUES"
                  " (5, 5, 0, 'П-5', '2026-10-15', 20, 20, 0);"
                  "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES (1, 1, 5, '2026-10-15', 20);"));
    PacketRegDate() = TDateTime::EncodeDate(2026, 12, 20);
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    QStringList create;
    CreatePacketTable(create, true);
    RunQueryLines(&q, false, create);
    FillPacketSet(&q, {1, 2, 3, 4, 5}, PacketRegDate(), QStringLiteral("guard"));
    // Two more rows of bill 3 and a dropped row of key 0.
    RunQueryLines(&q, false, {QStringLiteral("INSERT INTO tmp_PltTp (keybill, NumReg, DateReg, codepay, coderec, codesrc, codedst, place, sumprc, SumTax, BikPay, AccPay)"
                                             " SELECT keybill, NumReg, DateReg, codepay, coderec, codesrc, codedst, place, sumprc, SumTax, BikPay, AccPay"
                                             " FROM tmp_PltTp WHERE keybill IN (3, 4) UNION ALL SELECT 0, 'x', NULL, 601, 501, 501, 601, 'guard', 1, 0, '', ''")});
    NumberPacketRows(&q);
  }
  // The requirement numbers printed, one page each.
  QStringList PrintedNumbers() {
    QStringList out;
    for (int i = 0; i < P().PageCount(); ++i) {
      const QStringList texts = PageTexts(i);
      for (const char* n : {"9", "10", "11", "12", "13"})
        if (texts.contains(QString::fromLatin1(n))) {
          out << QString::fromLatin1(n);
          break;
        }
    }
    return out;
  }
  void Run(const std::function<void(TPackPrintGridForm*)>& Body, bool Mode = true) {
    amb::test::onModal([&](QWidget* Window) {
      auto* form = qobject_cast<TPackPrintGridForm*>(Window);
      ASSERT_NE(form, nullptr);
      Body(form);
      form->close();
    });
    ShowPackPrintGrid(Mode);
  }
  void Goto(TPackPrintGridForm* Form, int N) {
    TDataSet* ds = Form->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("n"))->AsInteger() == N) return;
  }
  void AnswerCount(int Count) {
    amb::test::onModal([Count](QWidget* Window) {
      auto* form = qobject_cast<TFGrpPrn*>(Window);
      ASSERT_NE(form, nullptr);
      form->eNum->setText(QString::number(Count));
      form->BtnOk->click();
    });
  }
};

TEST_F(PacketPrintTest, RunsOfRequirements) {
  // Rows: 1 bill 2 ("10"), 2 bill 3, 3 bill 4, 4 bill 5, 5 bill 1 ("9"), 6 bill 3, 7 bill 4.
  struct Row {
    const char* Case;
    int Current;
    int Count;  // -1: "Печать всех"
    const char* Numbers;
  } rows[] = {
      {"all", 1, -1, "10,11,12,13,9,11,12"},
      {"from 4, three", 4, 3, "13,9,11"},
      {"past the end", 6, 5, "11,12"},
      {"count 0 prints all", 3, 0, "10,11,12,13,9,11,12"},
  };
  for (const Row& r : rows) {
    P().BeginBatch();
    Run([&](TPackPrintGridForm* form) {
      Goto(form, r.Current);
      if (r.Count < 0) {
        form->nPrintAllTrb->trigger();
      } else {
        AnswerCount(r.Count);
        form->nNumTrb->trigger();
      }
    });
    P().EndBatch();
    EXPECT_EQ(PrintedNumbers().join(QLatin1Char(',')), QString::fromLatin1(r.Numbers)) << r.Case;
  }
  EXPECT_EQ(MessageForm, nullptr);
}

TEST_F(PacketPrintTest, VatClauseAndPaymentOfInvoices) {
  // Row 3 is bill 4: a 20 % line of 0.
  P().BeginBatch();
  Run([&](TPackPrintGridForm* form) {
    Goto(form, 3);
    AnswerCount(1);
    form->nNumTrbA->trigger();
  });
  P().EndBatch();
  ASSERT_EQ(P().PageCount(), 1);
  EXPECT_TRUE(PageTexts(0).join(QLatin1Char(' ')).contains(U("НДС не облагается")));
  // Row 5 is bill 1, paid in part by П-5 before its date: in bill mode its invoice names the
  // payment; as a rest row it has none.
  for (const bool mode : {true, false}) {
    if (!mode) {
      TAmbQuery q;
      q.SetDatabaseName(CurrentDatabaseName());
      MakeRestRows(&q);
    }
    P().BeginBatch();
    Run(
        [&](TPackPrintGridForm* form) {
          Goto(form, 5);
          AnswerCount(1);
          form->nNumSF->trigger();
        },
        mode);
    P().EndBatch();
    ASSERT_GE(P().PageCount(), 1) << mode;
    EXPECT_EQ(PageTexts(0).join(QLatin1Char(' ')).contains(U("№ П-5 от 15.10.2026")), mode) << mode;
  }
}

}  // namespace

namespace {

// The register of the packet: number asked, the packet's date with its month in the genitive,
// count and sum in figures and words, rows by number as text, the supplier through its
// correspondent firm when it has one; to PDF as well.
TEST_F(PacketPrintTest, RegisterOfThePacket) {
  Admin->Exec(U("DELETE FROM Firm WHERE code=502;"
                "INSERT INTO Firm (code, shifr, name, Inn, NameBank, MFO) VALUES (502, 'G', 'Головное управление', '7300000099', 'Банк головного', '047300001');"));
  struct Row {
    const char* Case;
    int CorFirm;
    const char* Supplier;
    const char* Bank;
  } rows[] = {{"own bank", 0, "ООО Охрана", "ПАО Банк, БИК 047308602"},
              {"through the correspondent", 502, "Головное управление (7300000011 ООО Охрана)", "Банк головного, БИК 047300001"}};
  for (const Row& r : rows) {
    Admin->Exec(QStringLiteral("UPDATE Firm SET CorFirm=") + QString::number(r.CorFirm) + QStringLiteral(" WHERE code=501"));
    P().BeginBatch();
    Run([&](TPackPrintGridForm* form) {
      amb::test::onModal([](QWidget* Window) {
        auto* n = qobject_cast<TReestrNumForm*>(Window);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->windowTitle(), U("Печать Реестра"));
        EXPECT_EQ(n->ReestrNum->text(), QStringLiteral("1"));
        n->ReestrNum->setText(QStringLiteral("7"));
        n->BtnOk->click();
      });
      form->nPrintReestr->trigger();
    });
    P().EndBatch();
    ASSERT_EQ(P().PageCount(), 1) << r.Case;
    const QStringList texts = PageTexts(0);
    const QString all = texts.join(QLatin1Char(' '));
    for (const char* t : {"Р Е Е С Т Р", "0401014", "ПЕРЕДАННЫХ НА ИНКАССО РАСЧЕТНЫХ ДОКУМЕНТОВ", "декабря", "2026г.", "710,00"})
      EXPECT_TRUE(texts.contains(U(t))) << r.Case << " " << t;
    EXPECT_TRUE(texts.contains(QStringLiteral("7")) && texts.contains(QStringLiteral("20"))) << r.Case;
    EXPECT_TRUE(all.contains(U("Семьсот десять"), Qt::CaseInsensitive)) << r.Case << all.toStdString();
    EXPECT_TRUE(all.contains(U(r.Supplier))) << r.Case << all.toStdString();
    EXPECT_TRUE(all.contains(U(r.Bank))) << r.Case;
    const int ten = texts.indexOf(U("№ 10  20.12.2026")), nine = texts.indexOf(U("№ 9  20.12.2026"));
    EXPECT_GE(ten, 0) << r.Case;
    EXPECT_GT(nine, ten) << r.Case;
    EXPECT_EQ(texts.count(QStringLiteral("047308001")), 7) << r.Case;
  }
  // Closed with the close box: nothing printed.
  const QString closed = Temp.filePath(QStringLiteral("closed.pdf"));
  P().PdfFileName = closed;
  Run([&](TPackPrintGridForm* form) {
    amb::test::onModal([](QWidget* Window) { Window->close(); });
    form->nPrintReestr->trigger();
  });
  P().PdfFileName.clear();
  EXPECT_FALSE(QFile::exists(closed));
  // The PDF of the register.
  const QString pdf = Temp.filePath(QStringLiteral("reestr.pdf"));
  P().PdfFileName = pdf;
  Run([&](TPackPrintGridForm* form) {
    amb::test::onModal([](QWidget* Window) { qobject_cast<TReestrNumForm*>(Window)->BtnOk->click(); });
    form->nPrintReestr->trigger();
  });
  P().PdfFileName.clear();
  PdfTextAndPng(pdf, QStringLiteral("setl_packet_register"),
                {U("РЕЕСТР № 1"), U("0401014"), U("декабря"), U("Головное управление (7300000011 ООО Охрана)"), U("№ 10 20.12.2026")});
}

}  // namespace

namespace {

// The act hand-over date: the current bill alone keeps the marks; several marked bills are all
// stamped and unmarked; the date becomes the print date.
TEST_F(GridBilActionsTest, ActHandOverDate) {
  ASSERT_NE(G->nActSprDate, nullptr);
  const TDateTime date = TDateTime::EncodeDate(2026, 12, 18);
  const auto answer = [date] {
    amb::test::onModal([date](QWidget* Window) {
      auto* form = qobject_cast<TFormDate*>(Window);
      ASSERT_NE(form, nullptr);
      form->eDate->SetDate(date);
      form->BtnOk->click();
    });
  };
  Mark({2});
  G->GetDataSet()->First();
  answer();
  G->nActSprDate->trigger();
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(keybill||'', ',' ORDER BY keybill) FROM bill WHERE DateSdActSpr='2026-12-18'")),
            QStringLiteral("1"));
  EXPECT_EQ(G->Grid->SelectedRows().Count(), 1);
  Mark({3, 4});
  answer();
  G->nActSprDate->trigger();
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(keybill||'', ',' ORDER BY keybill) FROM bill WHERE DateSdActSpr='2026-12-18'")),
            QStringLiteral("1,3,4"));
  EXPECT_EQ(G->Grid->SelectedRows().Count(), 0);
  EXPECT_EQ(BillPrintChoices().BillPrintDate, date);
}

}  // namespace
