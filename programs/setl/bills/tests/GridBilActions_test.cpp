// The actions of the bill list on the real test cluster, driven through its menus and button:
// storno, renumbering, the packet print sets with their window and prints, the register.
#include "AgrSets.h"
#include "AmbDBGrid.h"
#include "AmbFormList.h"
#include "BilCustomSection.h"
#include "BilPlace.h"
#include "BillRenumber.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "Firm.h"
#include "FormAskNums.h"
#include "DateEdit.h"
#include "FormDate.h"
#include "GridBil.h"
#include "MessageForm.h"
#include "PackPrintGridForm.h"
#include "PacketTable.h"
#include "PrReestrForm.h"
#include "SetlPrintFixture.h"
#include "StornoBill.h"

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
    if (!FormList()) CreateFormList();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")))->CouNo = 0;
    Arm->AddSection(ArmSectionClass<TBilCustomSection>(), QStringLiteral("Bil"));
    AgrSets() = TAgrSets();
    PlaceList().Clear();
    auto* p = new TBilPlace(&PlaceList(), QStringLiteral("guard"));
    p->SetCaption(U("Охрана"));
    p->SetPayerRef(1);
    SetCurrentFirmCode(501);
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
  static QAction* Item(QMenu* Menu, const char* Name) {
    for (QAction* a : Menu->actions())
      if (a->objectName() == QLatin1String(Name)) return a;
    ADD_FAILURE() << Name;
    return nullptr;
  }
  void Mark(std::initializer_list<int> Keys) {
    G->Grid->SelectedRows().Clear();
    TDataSet* ds = G->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      for (int k : Keys)
        if (ds->FieldByName(QStringLiteral("KeyBill"))->AsInteger() == k) G->Grid->SelectedRows().SetCurrentRowSelected(true);
    ds->First();
  }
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
// on it.
TEST_F(GridBilActionsTest, StornoButtonLocatesTheStornoBill) {
  ASSERT_TRUE(G->BtnStorno->isVisible());
  G->GetDataSet()->First();
  const int current = G->GetDataSet()->FieldByName(QStringLiteral("KeyBill"))->AsInteger();
  G->BtnStorno->trigger();
  EXPECT_TRUE(Prompter.Texts().isEmpty());
  EXPECT_EQ(G->GetDataSet()->FieldByName(QStringLiteral("KeyBill"))->AsInteger(), 101);
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT keygroup||' '||SumPrc::numeric(19,2) FROM bill WHERE keybill=101")),
            QString::number(current) + QStringLiteral(" -") + Admin->Scalar(QStringLiteral("SELECT SumPrc::numeric(19,2) FROM bill WHERE keybill=") +
                                                                         QString::number(current)));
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
