// The bills of a contract (and the agreement bill list they are built on), driven through their
// buttons on the real test cluster.
#include "AgrSets.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "BilCorSection.h"
#include "BilCustomSection.h"
#include "BilPlace.h"
#include "BilRecords.h"
#include "BillsWorkstation.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FldRec.h"
#include "FormAgrBil.h"
#include "FormBilMin.h"
#include "GridBilByAgh.h"
#include "GuiTest.h"
#include "Nomenclature.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "Tax.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// gtest finds this overload by argument-dependent lookup, so it has to stand in the global
// namespace beside QString and not in the anonymous one below. With it a failed comparison prints
// the text in quotes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// Run opens the modal bill list of the seeded contract and hands it to a test body. The body
// presses buttons through Click, and WithEditWindow handles an edit window opened from there, so
// two modal loops can be nested. G is set only while Run shows the list, so Click and
// WithEditWindow work only inside a body.
class GridBilByAghTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBuhState();
    ResetBilSectionState();
    // Seeding and checking go through this connection and not the program's own, so a check sees
    // the rows the windows have committed.
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Contract 5 (client 1/12, department 30, false-call fine 500) with bills 1, 2 (unpaid) and
    // 3 (paid) of the damage place; bill 4 of another contract.
    Admin->Exec(U("TRUNCATE bill, listblc, listnom, listtax, listfee, listpay, pay, Tax, Nomenclature;"
                  "DELETE FROM reference WHERE code IN (3, 41); INSERT INTO reference (code, type, shifr, name) VALUES"
                  " (3, 'счета', 'СФ', 'Услуги'), (41, 'счета', 'ОХР', 'Охрана');"
                  "INSERT INTO Nomenclature (keyNom, Shifr, Name, cost) VALUES (2, 'ЛЖ', 'Ложный вызов', 0);"
                  "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, PMonth, PYear, SprPay, CodePay, SprSrc, CodeSrc, SumPrc, SumPay, SumStr,"
                  " Place, CodeType, keycnt) VALUES"
                  " (1, 0, '1', '2024-03-01', 3, 2024, 1, 12, 0, 0, 100, 30, NULL, 'errguard', 3, 5),"
                  " (2, 0, '2', '2024-03-02', 3, 2024, 1, 12, 1, 30, 200, NULL, 50, 'errguard', 3, 5),"
                  " (3, 0, '3', '2024-03-03', 3, 2024, 1, 12, 1, 30, 40, 40, 0, 'errguard', 3, 5),"
                  " (4, 0, '4', '2024-03-04', 3, 2024, 1, 12, 1, 30, 999, 0, 0, 'errguard', 3, 6);"
                  "INSERT INTO pay (keypay, SumPrc) VALUES (1, 40); INSERT INTO listpay (keylsp, keybill, keypay, sumpay) VALUES (1, 3, 1, 40);"
                  "SELECT setval(pg_get_serial_sequence('bill', 'keybill'), 10);"));
    TAmbDatabase* db = amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    MakeLedgerBillsArm(Arm, db);
    TFormBill::WithEntries = false;
    InstallSetlBillHooks();
    // Comes back as coderec when the place's direction is 0; see the expected sides in
    // NewBillDefaultsByDirection.
    AgrSets().CodeRec = 77;
    PlaceList().Clear();
    // Nothing here deletes the place: it is handed to PlaceList, and this pointer must not be used
    // after PlaceList().Clear().
    Place = new TBilPlace(&PlaceList(), QStringLiteral("errguard"));
    Place->SetDocType(3);
    Place->SetBlcType(41);
    Place->SetLsnType(2);
    Place->SetCaption(U("Ложные вызовы"));
    Contract = std::make_unique<TTableRec>();
    Contract->SetRecName(QStringLiteral("AgrHdr"));
    Contract->DeclareFields({"AgrKey INT", "agrnum VARCHAR(30)", "BegDate DATETIME", "CorSpr INT", "CorCode INT", "RecCode INT", "ErrFine MONEY"});
    const std::pair<const char*, const char*> values[] = {{"AgrKey", "5"},  {"agrnum", "Д-5"}, {"BegDate", "10.01.2024"}, {"CorSpr", "1"},
                                                          {"CorCode", "12"}, {"RecCode", "30"}, {"ErrFine", "500"}};
    for (const auto& [field, value] : values) Contract->FieldByName(QLatin1String(field))->SetAsString(QString::fromUtf8(value));
  }
  // The arm was built on the database, so it goes first and the database is freed last. The hooks
  // and flags in between are static and would otherwise carry over into the next test.
  void TearDown() override {
    Contract.reset();
    PlaceList().Clear();
    TGridBilCnt::EditFormHook = nullptr;
    TGridBilCnt::PlaceToFormHook = nullptr;
    TGridBilCnt::DeleteMarkedHook = nullptr;
    TGridBilCnt::BudgetOptionHook = nullptr;
    // Zeroed so that a source of financing remembered in one test is not offered in the next.
    TGridBilByAgh::LastSrcFin = 0;
    TFormBill::WithEntries = true;
    ResetTaxState();
    ResetNomenclatureState();
    Arm.reset();
    ResetBuhState();
    ResetBilSectionState();
    FreeCurrentDatabase();
  }
  // Opens the contract's bills of the place as the contract windows do, runs Body on the list,
  // then closes it.
  void Run(const std::function<void(TGridBilByAgh*)>& Body, const QString& PlaceId = QStringLiteral("errguard")) {
    // Another place replaces the whole list with one bare place, without the document type, codes
    // and caption given in SetUp.
    if (PlaceId != QLatin1String("errguard")) {
      PlaceList().Clear();
      Place = new TBilPlace(&PlaceList(), PlaceId);
    }
    bool ran = false;
    // Queued before ShowContractBills, which returns only after the list is closed; the timer
    // fires inside its modal loop, when the list is the active modal window. A fatal assertion in
    // Body leaves only Body, so the list is still closed.
    QTimer::singleShot(0, [&] {
      G = qobject_cast<TGridBilByAgh*>(QApplication::activeModalWidget());
      ASSERT_NE(G, nullptr);
      ran = true;
      Body(G);
      G->close();
    });
    ShowContractBills(Place, U("(по договору)"), MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}), Contract.get());
    G = nullptr;
    // Without this check a list that never opened would skip the body's expectations and the test
    // would pass.
    EXPECT_TRUE(ran);
  }
  // An action may be bound to a menu action or to a button, so both are tried. Events are
  // processed afterwards to let queued work finish before the caller checks the result.
  void Click(int Action) {
    QObject* c = G->FindActionControl(Action);
    ASSERT_NE(c, nullptr);
    if (auto* a = qobject_cast<QAction*>(c)) a->trigger();
    else if (auto* b = qobject_cast<QAbstractButton*>(c)) b->click();
    QApplication::processEvents();
  }
  // Runs Inside on the edit window Action opens, then leaves it by Ok or Cancel.
  template <class W>
  void WithEditWindow(int Action, bool Save, const std::function<void(W*)>& Inside) {
    // The same order as in Run, one level deeper: the click blocks while the edit window is open,
    // so the visit is queued first. The cast also checks the window's class, since another class
    // gives null.
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
      ASSERT_NE(w, nullptr);
      seen = true;
      Inside(w);
      (Save ? static_cast<QAbstractButton*>(w->BtnOk) : static_cast<QAbstractButton*>(w->BtnCancel))->click();
    });
    Click(Action);
    EXPECT_TRUE(seen);
  }
  // Joins the values with single spaces so that one comparison covers several fields. Each name
  // must exist in the record, as the found field is used unchecked.
  static QString Fields(TFldsRec* Rec, std::initializer_list<const char*> Names) {
    QStringList out;
    for (const char* n : Names) out << Rec->FindField(QLatin1String(n))->GetAsString();
    return out.join(QLatin1Char(' '));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  TBilPlace* Place = nullptr;
  std::unique_ptr<TTableRec> Contract;
  TGridBilByAgh* G = nullptr;
};

TEST_F(GridBilByAghTest, FooterAndFineList) {
  Run([](TGridBilByAgh* g) {
    EXPECT_EQ(g->windowTitle(), U("Ложные вызовы (по договору)"));
    EXPECT_EQ(g->GetRecordCount(), 3);
    // 100-30-0 + 200-0-50 + 40-40-0, NULLs counted as 0.
    EXPECT_EQ(g->FooterText(), U(" Кол-во требований : 3 на сумму : 340,00 разнесено : 70,00 остаток : 220,00"));
    amb::test::grabPng(g, amb::test::screensFolder() + QStringLiteral("/GridBilByAgh.png"));
    EXPECT_TRUE(g->GetDataSet()->FindField(QStringLiteral("packet")));
  });
  // Moves all four bills, yet the list below still has three, because bill 4 belongs to contract
  // 6.
  Admin->Exec(QStringLiteral("UPDATE bill SET Place='fine'"));
  Run(
      [](TGridBilByAgh* g) {
        // Run passes five actions, but the fine place leaves only viewing.
        TActionSet actions;
        g->GetActions(actions);
        EXPECT_EQ(actions, MakeActionSet({actView}));
        EXPECT_EQ(g->GetRecordCount(), 3);
        EXPECT_TRUE(g->GetDataSet()->FindField(QStringLiteral("datebegin")));
        EXPECT_FALSE(g->GetDataSet()->FindField(QStringLiteral("packet")));
      },
      QStringLiteral("fine"));
}

// Bills 1 and 3 are marked and the deletion is confirmed. Bill 3, which has a listpay row, stays;
// bill 1 has SumPay 30 but no such row, and goes.
TEST_F(GridBilByAghTest, PaidBillSurvivesMarkedDelete) {
  Run([this](TGridBilByAgh* g) {
    TDataSet* ds = g->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("keybill"))->AsInteger() != 2) g->Grid->SelectedRows().SetCurrentRowSelected(true);
    ASSERT_EQ(g->Grid->SelectedRows().Count(), 2);
    // The answer is queued before the click, because the question is asked while the click runs.
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerYes();
    Click(actDelete);
  });
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(keybill::text, ',' ORDER BY keybill) FROM bill")), QStringLiteral("2,3,4"));
}

// A new damage bill opens the minimal window at the contract's false-call fine; the sides
// follow the place's direction.
TEST_F(GridBilByAghTest, NewBillDefaultsByDirection) {
  // Sides follows the field order read below. For direction 0 the client 1/12 pays, 77 receives,
  // department 30 is the source and 12 the destination; for direction 1 department 30 pays and
  // client 12 is both receiver and source.
  struct Case {
    int Direction;
    const char* Sides;
  } cases[] = {{0, "1 12 1 77 1 30 12"}, {1, "1 30 1 12 1 12 30"}};
  for (const Case& c : cases) {
    Place->Direction = c.Direction;
    Run([&](TGridBilByAgh*) {
      // Left by Cancel, so no bill is stored and the second direction starts from the same rows.
      WithEditWindow<TFormBilMin>(actAdd, false, [&](TFormBilMin* w) {
        EXPECT_EQ(w->DSDop()->FieldByName(QStringLiteral("LsnCost"))->GetAsString(), QStringLiteral("500"));
        EXPECT_EQ(w->DSDop()->FieldByName(QStringLiteral("LsnSumAll"))->GetAsString(), QStringLiteral("500"));
        EXPECT_EQ(Fields(w->Record, {"sprpay", "codepay", "sprrec", "coderec", "sprsrc", "codesrc", "codedst"}), QLatin1String(c.Sides))
            << c.Direction;
        // NumReg and NumDem both take the contract's number, keycnt its key, and CodeType the
        // place's document type 3.
        EXPECT_EQ(Fields(w->Record, {"NumReg", "NumDem", "keycnt", "place", "CodeType", "flgdir"}),
                  U("Д-5 Д-5 5 errguard 3 ") + QString::number(c.Direction));
      });
    });
  }
}

TEST_F(GridBilByAghTest, SecondAddTakesTheFirstSourceOfFinancing) {
  amb::test::ScriptedPrompter prompter;
  Run([this](TGridBilByAgh*) {
    WithEditWindow<TFormBilMin>(actAdd, true, [](TFormBilMin* w) { w->Record->FindField(QStringLiteral("SrcFin"))->SetAsInteger(2); });
  });
  // The seeded keys end at 4 and the sequence was moved to 10, so keybill>4 picks just the bill
  // saved above.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT SrcFin FROM bill WHERE keybill>4")), QStringLiteral("2"));
  // A second Run builds a new list window, so the value 2 has to survive outside the first one.
  Run([this](TGridBilByAgh*) {
    WithEditWindow<TFormBilMin>(actAdd, false, [](TFormBilMin* w) {
      EXPECT_EQ(w->Record->FindField(QStringLiteral("SrcFin"))->GetAsInteger(), 2);
    });
  });
}

// Bill 1 is stored with SprSrc and CodeSrc 0. The window must show 1/30, the contract's RecCode,
// already on opening; Cancel leaves the stored row as it was.
TEST_F(GridBilByAghTest, ChangedBillWithoutConsignorGetsTheDepartment) {
  Run([this](TGridBilByAgh* g) {
    g->GetDataSet()->First();
    WithEditWindow<TFormAgrBil>(actChange, false, [](TFormAgrBil* w) {
      EXPECT_EQ(Fields(w->Record, {"keybill", "sprsrc", "codesrc"}), QStringLiteral("1 1 30"));
    });
  });
}

}  // namespace
