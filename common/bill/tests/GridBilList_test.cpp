// The contents page of an invoice driven through its buttons, on the real database: its rows,
// their order, where new lines go, the line windows it opens and the view-only paid invoice.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "BillTestArm.h"
#include "BilRecords.h"
#include "BillLinesOrder.h"
#include "DataSet.h"
#include "FeeRef.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldLabel.h"
#include "FormBilBlc.h"
#include "FormBilLine.h"
#include "FormBilLsn.h"
#include "AmbFormat.h"
#include "GridBilList.h"
#include "GridSpr.h"
#include "GuiTest.h"
#include "ModalEdit.h"
#include "Nomenclature.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "Tax.h"
#include "TestDatabase.h"
#include "TestQueries.h"
#include "TypeInField.h"
#include "WindowActions.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolBar>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <ostream>
#include <thread>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

void Type(TFldEdit* E, const QString& Text) { amb::test::typeAndLeave(E, Text); }

// An invoice window in small: the contents on its first page, with the window's block record.
class TTestBillWindow : public TChildFormAvto {
public:
  TTestBillWindow() {
    Pages = new TAmbPageControl(this);
    Pages->AddPage(U("Содержание"), QStringLiteral("PGList"));
    AddControl(Pages, 1);
    SetPageControl(Pages);
    AutoOpenPages << 0;
  }
  TFormClass GetPageFormClass(int Index) override { return Index == 0 ? TFormClass::Of<TGridBilList>() : TFormClass(); }
  void InitPageForm(TAmbForm* Form, int Index) override {
    TChildFormAvto::InitPageForm(Form, Index);
    if (auto* list = qobject_cast<TGridBilList*>(Form)) list->SetBlockRecord(&Block);
  }
  void PageDataChanged(QObject* Form) override {
    ++Changes;
    TChildFormAvto::PageDataChanged(Form);
  }
  TGridBilList* List() { return qobject_cast<TGridBilList*>(GetPageForm(0)); }
  TAmbPageControl* Pages;
  TBlcRec Block;
  int Changes = 0;
};

class GridBilListTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBillLineRefs();
    TFormBilLine::WithEntries = false;
    BillLinesOrder = 1;
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Invoice 50: block 10 of kind "Услуги" with three nomenclature lines and a tax; block 11
    // without a kind, with a fee. Line keys, codes and names sort three different ways.
    Admin->Exec(U("TRUNCATE Tax, Fee, Nomenclature, bill, listblc, listnom, listfee, listtax;"
                  "DELETE FROM reference WHERE code IN (3, 7);"
                  "INSERT INTO reference (code, type, shifr, name, StdName, del) VALUES (3, 'счета', 'У', 'Услуги', NULL, 0),"
                  " (7, 'ед.изм.', '796', 'Штука', 'шт', 0);"
                  "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp, edizm, CodeIzm, cost, OKDP) VALUES"
                  " (1, 'N1', 'Бумага', 0, '\\', ' ', 'пачка', 7, 25, '21.12'), (2, 'N2', 'Авторучка', 0, '\\', ' ', 'уп', NULL, 10, NULL),"
                  " (3, 'N9', 'Аист', 0, '\\', ' ', NULL, NULL, 0, NULL);"
                  "INSERT INTO Fee (keyFee, shifr, name, del, path, flggrp, Operation, Argument) VALUES"
                  " (1, 'F1', 'Доставка', 0, '\\', ' ', '=', 50), (2, 'F2', 'Упаковка', 0, '\\', ' ', ' ', 0);"
                  "INSERT INTO Tax (keyTax, shifr, name, del, path, flggrp, Operation, Argument) VALUES (5, 'T5', 'НДС 20', 0, '\\', ' ', '%', 20);"
                  "INSERT INTO bill (keybill, FlgDir, CodeType, NumReg, DateReg, SumPay) VALUES (50, 1, 3, 'N50', '2024-03-10', 0),"
                  " (51, 1, 3, 'N51', '2024-03-10', 0);"
                  "INSERT INTO listblc (keyBlc, KeyBill, Name, CodeType, SumBase) VALUES (10, 50, 'Свой', 3, 140), (11, 50, 'Второй', 0, 50);"
                  "INSERT INTO listnom (keylsn, KeyBill, keyBlc, CodeNom, Descr, Quantity, Cost, SumAll, EdIzm) VALUES"
                  " (1, 50, 10, 2, NULL, 2, 10, 20, 0), (2, 50, 10, 1, 'A4', 4, 25, 100, 7), (3, 50, 10, 3, 'белый', 1.5, 13.3333, 20, 0);"
                  "SELECT setval(pg_get_serial_sequence('listnom', 'keylsn'), (SELECT max(keylsn) FROM listnom));"
                  "INSERT INTO listfee (keylsf, keybill, keyblc, codefee, operation, argument, sumall) VALUES (1, 50, 11, 1, '=', 50, 50);"
                  "INSERT INTO listtax (keylst, keybill, keyblc, codetax, operation, argument, sumall) VALUES (1, 50, 10, 5, '%', 20, 28);"
                  "SELECT setval(pg_get_serial_sequence('listtax', 'keylst'), (SELECT max(keylst) FROM listtax));"
                  "SELECT setval(pg_get_serial_sequence('listfee', 'keylsf'), (SELECT max(keylsf) FROM listfee));"));
    billtest::OpenWindowsOnTest();
    InstallRefWindowHooks();
    Open(50);
  }
  void TearDown() override {
    Grid.reset();
    BillRec.reset();
    TFormBilLine::WithEntries = true;
    BillLinesOrder = 1;
    ResetBillLineRefs();
    FreeCurrentDatabase();
  }
  void Open(int Bill) {
    Grid.reset();
    BillRec = std::make_unique<TBilRec>();
    ASSERT_TRUE(BillRec->ReadByKey(Variant(Bill)));
    Grid = std::make_unique<TGridBilList>();
    Grid->SetMasterRecord(BillRec.get());
    Grid->ShowPlain();
    Grid->Reopen();
    QApplication::processEvents();
  }
  QString Field(const char* Name) { return amb::test::ShownText(Grid->GetDataSet(), Name); }
  // "kind:key" per row, in the list's order.
  QStringList Keys() { return amb::test::ShownPairs(Grid->GetDataSet(), "FlgType", "KeyRec"); }
  void Go(int Kind, int Key) { ASSERT_TRUE(Grid->LocateRow(Kind, Key)) << Kind << ':' << Key; }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  // Runs Body on the window the action opens, then OK.
  template <class F>
  static bool RunWindow(QAction* Button, const std::function<void(F&)>& Body) {
    return amb::test::editInModal<F>(
        [&] {
          Button->trigger();
          QApplication::processEvents();
        },
        Body);
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TBilRec> BillRec;
  std::unique_ptr<TGridBilList> Grid;
};

// Each block followed by its lines: nomenclature, fees, taxes; the kind's name and code stand for
// a block's own name; units from the unit reference where the line has one, else the
// nomenclature's; the line order setting orders lines within their kind.
TEST_F(GridBilListTest, RowsOfBlocksAndLines) {
  struct Case {
    int Order;
    QStringList Keys;
  } const cases[] = {
      {1, {"100:10", "101:2", "101:1", "101:3", "103:1", "100:11", "102:1"}},
      {2, {"100:10", "101:1", "101:3", "101:2", "103:1", "100:11", "102:1"}},
      {3, {"100:10", "101:1", "101:2", "101:3", "103:1", "100:11", "102:1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Order);
    BillLinesOrder = c.Order;
    Grid->Reopen();
    EXPECT_EQ(Keys(), c.Keys);
  }
  struct Row {
    int Kind, Key;
    const char *Shifr, *Name, *Unit, *Qnt, *Oper, *Sum, *Okdp;
  } const rows[] = {
      {100, 10, "У", "Услуги", "", "", "", "140", ""},
      {101, 2, "N1", "Бумага A4", "шт", "4", "", "100", "21.12"},
      {101, 1, "N2", "Авторучка", "уп", "2", "", "20", ""},
      {101, 3, "N9", "Аист белый", "", "1,5", "", "20", ""},
      {103, 1, "T5", "НДС 20", "", "20", "%", "28", ""},
      {100, 11, "", "Второй", "", "", "", "50", ""},
      {102, 1, "F1", "Доставка", "", "50", "=", "50", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.Kind) + ":" + std::to_string(r.Key));
    Go(r.Kind, r.Key);
    EXPECT_EQ(Field("Shifr"), U(r.Shifr));
    EXPECT_EQ(Field("Name"), U(r.Name));
    EXPECT_EQ(Field("EiName"), U(r.Unit));
    EXPECT_EQ(Field("Qnt"), U(r.Qnt));
    EXPECT_EQ(Field("Oper"), U(r.Oper));
    EXPECT_EQ(Grid->GetDataSet()->FieldByName(QStringLiteral("SumRec"))->AsCurrency().ToString(), U(r.Sum));
    EXPECT_EQ(Field("Okdp"), U(r.Okdp));
  }
  // The work table is gone once the list is open.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relname = 'tmp_tblbill'")), QStringLiteral("0"));
  Go(100, 10);
  EXPECT_TRUE(amb::test::grabPng(Grid.get(), amb::test::screensFolder() + QStringLiteral("/bill-contents.png")));
}

// An invoice not yet stored has no rows, whatever rows of no invoice a database holds.
TEST_F(GridBilListTest, AnInvoiceNotYetStoredShowsNoRows) {
  Admin->Exec(U("INSERT INTO listblc (keyBlc, KeyBill, Name, CodeType, SumBase) VALUES (12, 0, 'Ничей', 3, 0);"
                "INSERT INTO listnom (keylsn, KeyBill, keyBlc, CodeNom, Quantity, Cost, SumAll) VALUES (9, 0, 12, 1, 1, 5, 5)"));
  Grid.reset();
  BillRec = std::make_unique<TBilRec>();
  BillRec->ClearValues();
  Grid = std::make_unique<TGridBilList>();
  Grid->SetMasterRecord(BillRec.get());
  Grid->ShowPlain();
  Grid->Reopen();
  QApplication::processEvents();
  EXPECT_EQ(Keys(), QStringList());
  EXPECT_FALSE(Grid->BtnAddNom->isEnabled());
}

// The four add buttons stand first in their order with their tags; add and copy give way to
// them, and they go with add.
TEST_F(GridBilListTest, AddButtonsReplaceAddAndCopy) {
  const QList<QAction*> items = Grid->ButtonBar->actions();
  ASSERT_GE(items.size(), 4);
  QStringList first;
  for (int i = 0; i < 4; ++i) first << items[i]->text() + QLatin1Char('/') + QString::number(ControlTag(items[i]));
  EXPECT_EQ(first, (QStringList{U("Добавить ном./2101"), U("Добавить налог/2103"), U("Добавить нач-ие/2102"), U("Добавить блок/1100")}));
  EXPECT_EQ(Grid->BtnAddNom->toolTip(), U("Добавить номенклатуру"));
  EXPECT_EQ(Grid->BtnAddFee->toolTip(), U("Добавить начисление"));
  EXPECT_FALSE(Grid->BtnAdd->isVisible());
  EXPECT_FALSE(Grid->BtnCopy->isVisible());
  EXPECT_TRUE(Grid->BtnAddBlc->isVisible());
  Grid->SetActions(MakeActionSet({actChange, actView}));
  for (QAction* a : {Grid->BtnAddNom, Grid->BtnAddTax, Grid->BtnAddFee, Grid->BtnAddBlc, Grid->BtnCopy}) EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
}

// A line added while the cursor stands on a fee row of block 11 joins block 11; the list then
// stands on the new line.
TEST_F(GridBilListTest, NewLineJoinsTheBlockOfTheCurrentRow) {
  Go(102, 1);
  EXPECT_TRUE(RunWindow<TFormBilLsn>(Grid->BtnAddNom, [&](TFormBilLsn& f) {
    EXPECT_EQ(f.windowTitle().section(QLatin1Char(' '), 0, 0), U("Номенклатура"));
    Type(f.EQuantity, QStringLiteral("3"));
    Type(f.ECost, QStringLiteral("2.5"));
    // A sum kept to four places reads as the lists show it: two kopeck places, more only when set.
    EXPECT_EQ(f.ESumAll->text(), QStringLiteral("7,50"));
  }));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT keybill||'/'||keyBlc||'/'||SumAll::numeric(19,2) FROM listnom WHERE keylsn = 4")), QStringLiteral("50/11/7.50"));
  EXPECT_EQ(Grid->CurrentKind(), TGridBilList::kindNom);
  EXPECT_EQ(Field("KeyRec"), QStringLiteral("4"));
  EXPECT_EQ(Keys().indexOf(QStringLiteral("101:4")), Keys().indexOf(QStringLiteral("100:11")) + 1);
}

// What the clerk made of quantity, price and sum is what the line keeps: saving posts the
// nomenclature again, which must not put the reference's price back; the nomenclature's unit
// comes with it.
TEST_F(GridBilListTest, ChosenNomenclatureLineKeepsItsPriceOnSave) {
  struct Case {
    int Nom;
    const char* Quantity;
    const char* Cost;
    const char* Sum;
    const char* Stored;
  } const cases[] = {
      {3, "4", nullptr, "100", "3|4|25.0000|100.0000|0"},
      {2, "4", "12", nullptr, "2|4|12.0000|48.0000|0"},
      {1, "2", nullptr, nullptr, "1|2|25.0000|50.0000|7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Nom);
    Go(101, 1);
    EXPECT_TRUE(RunWindow<TFormBilLsn>(Grid->BtnAddNom, [&](TFormBilLsn& f) {
      // As the look-up's choice hands it over.
      f.ECodeNom->SetKeyValue(Variant(c.Nom));
      ASSERT_TRUE(f.ECodeNom->PostToField());
      Type(f.EQuantity, QLatin1String(c.Quantity));
      if (c.Cost) Type(f.ECost, QLatin1String(c.Cost));
      if (c.Sum) Type(f.ESumAll, QLatin1String(c.Sum));
    }));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CodeNom||'|'||Quantity||'|'||Cost||'|'||SumAll||'|'||COALESCE(EdIzm,0) FROM listnom "
                                    "WHERE keylsn = (SELECT max(keylsn) FROM listnom)")),
              QLatin1String(c.Stored));
  }
}

// A fee added on block 10 starts with "%"; the fee "=" gives its argument whatever the base, a
// fee without operation gives the base (the block's nomenclature, 140).
TEST_F(GridBilListTest, FeeLineFromTheFeesReference) {
  Go(101, 1);
  struct Case {
    int Fee;
    const char* Sum;
  } const cases[] = {{1, "50"}, {2, "140"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Fee);
    EXPECT_TRUE(RunWindow<TFormBilLsf>(Grid->BtnAddFee, [&](TFormBilLsf& f) {
      EXPECT_EQ(f.EOperation->text(), QStringLiteral("%"));
      EXPECT_EQ(f.ESumBase->text(), QStringLiteral("140"));
      f.GetRecord()->FieldByName(QStringLiteral("CodeFee"))->SetAsInteger(c.Fee);
      f.ECode->ShowFieldValue();
      f.ECodeUpdateRecord();
    }));
    EXPECT_EQ(Grid->CurrentKind(), TGridBilList::kindFee);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT keyblc||' '||sumall::numeric(19,2) FROM listfee WHERE keylsf = ") + Field("KeyRec")),
              QStringLiteral("10 ") + QLatin1String(c.Sum) + QStringLiteral(".00"));
    Go(101, 1);
  }
}

// A new block takes the name of its kind.
TEST_F(GridBilListTest, NewBlockNamedAfterItsKind) {
  EXPECT_TRUE(RunWindow<TFormBilBlc>(Grid->BtnAddBlc, [&](TFormBilBlc& f) {
    f.GetRecord()->FieldByName(QStringLiteral("CodeType"))->SetAsInteger(3);
    f.ECodeType->ShowFieldValue();
    f.ECodeTypeUpdateRecord();
  }));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT KeyBill||' '||Name FROM listblc WHERE keyBlc NOT IN (10, 11)")), U("50 Услуги"));
  EXPECT_EQ(Grid->CurrentKind(), TGridBilList::kindBlock);
}

// An invoice without contents gives new lines block 0.
TEST_F(GridBilListTest, EmptyListGivesBlockZero) {
  Open(51);
  EXPECT_FALSE(Grid->HasRecords());
  // Adding a line is a command of a list with rows; the code path is still there for a forced run.
  EXPECT_FALSE(Grid->BtnAddNom->isEnabled());
  EXPECT_TRUE(Grid->BtnAddBlc->isEnabled());
  bool seen = false;
  amb::test::onModal([&](QWidget* Window) {
    auto* f = qobject_cast<TFormBilLsn*>(Window);
    ASSERT_NE(f, nullptr);
    seen = true;
    Type(f->ESumAll, QStringLiteral("12"));
    f->BtnOk->click();
  });
  Grid->PerformAction(TGridBilList::kindNom, true);
  EXPECT_TRUE(seen);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT keybill||'/'||keyBlc FROM listnom WHERE keylsn = 4")), QStringLiteral("51/0"));
}

// A paid invoice only shows its lines; with the payment gone everything is back.
TEST_F(GridBilListTest, PaidInvoiceAllowsViewOnly) {
  Go(101, 2);
  BillRec->FieldByName(QStringLiteral("sumpay"))->SetAsCurrency(Currency::Parse(QStringLiteral("0.01")));
  Grid->RefreshActionControls();
  for (QAction* a : {Grid->BtnAddNom, Grid->BtnAddTax, Grid->BtnAddFee, Grid->BtnAddBlc, Grid->BtnChange, Grid->BtnDelete})
    EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
  EXPECT_TRUE(Grid->BtnView->isEnabled());
  BillRec->FieldByName(QStringLiteral("sumpay"))->SetAsCurrency(Currency::Parse(QStringLiteral("0.009")));
  Grid->RefreshActionControls();
  EXPECT_TRUE(Grid->BtnChange->isEnabled());
  EXPECT_TRUE(Grid->BtnAddNom->isEnabled());
}

// A row gone from its table is reported, and no window opens.
TEST_F(GridBilListTest, RowThatCannotBeRead) {
  Go(103, 1);
  Admin->Exec(QStringLiteral("DELETE FROM listtax"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  Grid->PerformAction(actChange, false);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Невозможно прочитать запись!")});
}

// Deleting a block through its window takes its lines with it; the other block stays.
TEST_F(GridBilListTest, DeleteBlockWithItsLines) {
  Go(100, 10);
  EXPECT_TRUE(RunWindow<TFormBilBlc>(Grid->BtnDelete, [](TFormBilBlc& f) { EXPECT_EQ(f.LSumBase->text(), QStringLiteral("140,00")); }));
  EXPECT_EQ(Keys(), (QStringList{QStringLiteral("100:11"), QStringLiteral("102:1")}));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM listnom)||'/'||(SELECT COUNT(*) FROM listtax)||'/'||(SELECT COUNT(*) FROM listfee)")),
            QStringLiteral("0/0/1"));
}

// As a page of the invoice window: the window's actions and block record, the invoice stored
// before a change, the window told of it; leaving it by F10 after the page wrote a block asks
// whether to save, and "No" takes the block back.
TEST_F(GridBilListTest, PageOfTheInvoiceWindow) {
  Grid.reset();
  for (int mode : {actView, actChange}) {
    SCOPED_TRACE(mode);
    TTestBillWindow window;
    window.SetModeAndRecord(mode, BillRec.get());
    window.ShowPlain();
    QApplication::processEvents();
    TGridBilList* list = window.List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetRecordCount(), 7);
    EXPECT_EQ(list->BtnAddBlc->isVisible(), mode == actChange);
    if (mode == actView) continue;
    BillRec->FieldByName(QStringLiteral("Comm"))->SetAsString(QStringLiteral("kept"));
    EXPECT_TRUE(RunWindow<TFormBilBlc>(list->BtnAddBlc, [](TFormBilBlc&) {}));
    EXPECT_EQ(window.Block.FieldByName(QStringLiteral("KeyBill"))->GetAsInteger(), 50);
    EXPECT_EQ(list->GetRecordCount(), 8);
    EXPECT_EQ(window.Changes, 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Comm FROM bill WHERE keybill = 50")), QStringLiteral("kept"));
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerNo();
    QTest::keyClick(&window, Qt::Key_F10);
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), QStringList{U("Сохранить?")});
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM listblc WHERE keybill = 50")), QStringLiteral("2"));
  }
}

}  // namespace

namespace {

// A line written from the list carries the invoice's recalculation in its own transaction: after
// a change the stored sums agree with the lines, and a workstation killed while the sums are
// being written leaves neither the line nor the sums changed.
TEST_F(GridBilListTest, LineAndInvoiceSumsCommitTogether) {
  const QString sums = QStringLiteral(
      "SELECT (SELECT SumPrc FROM bill WHERE keybill = 50) || '|' ||"
      " (SELECT SUM(SumAll) FROM listblc WHERE keybill = 50) || '|' || (SELECT SumAll FROM listnom WHERE keylsn = 2)");
  // The line's write works out its own block only: the others hold their sums from the start.
  Admin->Exec(QStringLiteral("SELECT Ambcalcbill(50)"));
  auto* line = dynamic_cast<TTableRec*>(Grid->LineRecord(TGridBilList::kindNom));
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(line->ReadByKey(Variant(2)));
  line->FieldByName(QStringLiteral("SumAll"))->SetAsCurrency(Currency::Parse(QStringLiteral("110")));
  ASSERT_TRUE(line->UpdateRaising());
  EXPECT_EQ(Scalar(sums), QStringLiteral("228.0000|228.0000|110.0000"));

  amb::pg::PgConnection holder(amb::test::TestDatabase::Instance().ConnInfo());
  holder.Exec(QStringLiteral("BEGIN; SELECT 1 FROM bill WHERE keybill = 50 FOR UPDATE"));
  std::thread killer([] {
    amb::pg::PgConnection watch(amb::test::TestDatabase::Instance().ConnInfo());
    const QString waiting = QStringLiteral(
        "FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND query ILIKE '%ambcalcbill%'"
        " AND datname = current_database() AND pid <> pg_backend_pid()");
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 15000 && watch.Scalar(QStringLiteral("SELECT count(*) ") + waiting) == QLatin1String("0"))
      QThread::msleep(20);
    watch.Exec(QStringLiteral("SELECT pg_terminate_backend(pid) ") + waiting);
  });
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerNo();
  ASSERT_TRUE(line->ReadByKey(Variant(2)));
  line->FieldByName(QStringLiteral("SumAll"))->SetAsCurrency(Currency::Parse(QStringLiteral("500")));
  EXPECT_ANY_THROW(line->UpdateRaising());
  killer.join();
  holder.Exec(QStringLiteral("ROLLBACK"));
  EXPECT_EQ(Scalar(sums), QStringLiteral("228.0000|228.0000|110.0000"));
}

}  // namespace

namespace {

// Each save of the page (a line changed, added, deleted; a block added, deleted; a payment
// allocated) is cut by the workstation's death at every row it writes in turn, one death a run,
// until a run writes them all: after each death the invoice's stored sums are its lines'.
TEST_F(GridBilListTest, DeathAtEveryStepOfASaveLeavesSumsOnTheLines) {
  Admin->Exec(QStringLiteral(
      "TRUNCATE pay, listpay;"
      "INSERT INTO pay (keypay, KeyGroup, FlgDir, FlgSts, NumReg, DateReg, SumPrc, SumPay, SumStr, TaxPaySum) VALUES"
      " (5, 5, 1, 0, '1', '2024-03-11', 1000, 0, 0, 0);"
      // The rows written are counted by a sequence, which a death does not take back.
      "CREATE TABLE t_die (at_step int); INSERT INTO t_die VALUES (0); CREATE SEQUENCE t_die_seen;"
      "CREATE FUNCTION t_die() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS $$"
      " BEGIN"
      "  IF nextval('t_die_seen') = (SELECT at_step FROM t_die) THEN"
      "   PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); END IF;"
      "  RETURN NULL; END $$;"));
  for (const char* table : {"bill", "listblc", "listnom", "listfee", "listtax", "listpay", "pay"})
    Admin->Exec(QStringLiteral("CREATE TRIGGER t_die AFTER INSERT OR UPDATE OR DELETE ON %1 FOR EACH ROW EXECUTE FUNCTION t_die()")
                    .arg(QString::fromLatin1(table)));
  // The invoice's and its blocks' stored sums against those their lines and allocations give.
  const QString off = QStringLiteral(
      "WITH l AS (SELECT keyblc, SumAll FROM listnom WHERE keybill = 50 UNION ALL SELECT keyblc, sumall FROM listfee WHERE keybill = 50"
      " UNION ALL SELECT keyblc, sumall FROM listtax WHERE keybill = 50)"
      " SELECT concat_ws('|',"
      "  (SELECT SumPrc FROM bill WHERE keybill = 50)::numeric(19,2), (SELECT COALESCE(SUM(SumAll), 0) FROM l)::numeric(19,2),"
      "  (SELECT SumPay FROM bill WHERE keybill = 50)::numeric(19,2),"
      "  (SELECT COALESCE(SUM(SumPay), 0) FROM listpay WHERE keybill = 50)::numeric(19,2),"
      "  (SELECT count(*) FROM listblc k WHERE keybill = 50 AND COALESCE(k.SumAll, 0) <>"
      "   (SELECT COALESCE(SUM(SumAll), 0) FROM l WHERE l.keyblc = k.keyblc)))");
  const auto sumsAgree = [&](const QString& What) {
    const QStringList v = Scalar(off).split(QLatin1Char('|'));
    ASSERT_EQ(v.size(), 5) << What.toStdString();
    EXPECT_EQ(v[0], v[1]) << What.toStdString() << ": the invoice's sum against its lines";
    EXPECT_EQ(v[2], v[3]) << What.toStdString() << ": the paid sum against the allocations";
    EXPECT_EQ(v[4], QStringLiteral("0")) << What.toStdString() << ": blocks off their lines "
                                         << Scalar(QStringLiteral("SELECT string_agg(keyblc||':'||COALESCE(SumAll::text,'-'), ',') FROM listblc")).toStdString();
  };
  struct Save {
    const char* Name;
    std::function<void()> Run;
    const char* Done;  // a statement that counts 1 once the save is stored
  };
  const auto line = [this](int Kind) { return dynamic_cast<TTableRec*>(Grid->LineRecord(Kind)); };
  const Save saves[] = {
      {"line changed",
       [&] {
         TTableRec* rec = line(TGridBilList::kindNom);
         ASSERT_TRUE(rec->ReadByKey(Variant(2)));
         rec->FieldByName(QStringLiteral("SumAll"))->SetAsCurrency(Currency::Parse(QStringLiteral("500")));
         rec->UpdateRaising();
       },
       "SELECT count(*) FROM listnom WHERE keylsn = 2 AND SumAll = 500"},
      {"line added",
       [&] {
         TTableRec* rec = line(TGridBilList::kindNom);
         rec->ClearValues();
         for (const auto& [field, value] : {std::pair<const char*, int>{"KeyBill", 50}, {"keyBlc", 11}, {"CodeNom", 1}})
           rec->FieldByName(QLatin1String(field))->SetAsInteger(value);
         rec->FieldByName(QStringLiteral("SumAll"))->SetAsCurrency(Currency::Parse(QStringLiteral("981.42")));
         rec->InsertRaising();
       },
       "SELECT count(*) FROM listnom WHERE SumAll = 981.42"},
      {"line deleted",
       [&] {
         TTableRec* rec = line(TGridBilList::kindNom);
         ASSERT_TRUE(rec->ReadByKey(Variant(1)));
         rec->Delete();
       },
       "SELECT 1 - count(*) FROM listnom WHERE keylsn = 1"},
      {"block added",
       [&] {
         TTableRec* rec = line(TGridBilList::kindBlock);
         rec->ClearValues();
         rec->FieldByName(QStringLiteral("KeyBill"))->SetAsInteger(50);
         rec->FieldByName(QStringLiteral("Name"))->SetAsString(U("Третий"));
         rec->FieldByName(QStringLiteral("SumAll"))->SetAsCurrency(Currency::Parse(QStringLiteral("70")));
         rec->InsertRaising();
       },
       "SELECT count(*) FROM listblc WHERE Name = 'Третий'"},
      {"block deleted",
       [&] {
         TTableRec* rec = line(TGridBilList::kindBlock);
         ASSERT_TRUE(rec->ReadByKey(Variant(10)));
         rec->Delete();
       },
       "SELECT 1 - count(*) FROM listblc WHERE keyblc = 10"},
      {"payment allocated",
       [&] {
         TLspRec lsp;
         lsp.ClearValues();
         lsp.FieldByName(QStringLiteral("KeyBill"))->SetAsInteger(50);
         lsp.FieldByName(QStringLiteral("KeyPay"))->SetAsInteger(5);
         lsp.FieldByName(QStringLiteral("SumPay"))->SetAsString(QStringLiteral("60.5"));
         lsp.FieldByName(QStringLiteral("DatePay"))->SetAsDateTime(TDateTime::EncodeDate(2024, 3, 15));
         lsp.InsertRaising();
       },
       "SELECT count(*) FROM listpay WHERE KeyBill = 50 AND SumPay = 60.5"},
  };
  for (const Save& save : saves) {
    bool whole = false;
    for (int step = 1; step <= 40 && !whole; ++step) {
      const QString what = QString::fromUtf8(save.Name) + QStringLiteral(", death at row ") + QString::number(step);
      SCOPED_TRACE(what.toStdString());
      // A fresh workstation over the invoice as the fixture made it, its sums worked out.
      Grid.reset();
      BillRec.reset();
      FreeCurrentDatabase();
      Admin->Exec(QStringLiteral("UPDATE t_die SET at_step = 0; DELETE FROM listpay; UPDATE pay SET SumPay = 0;"
                                 "SELECT Ambcalcbill(50); ALTER SEQUENCE t_die_seen RESTART"));
      billtest::OpenWindowsOnTest();
      Open(50);
      Admin->Exec(QStringLiteral("UPDATE t_die SET at_step = ") + QString::number(step));
      amb::test::ScriptedPrompter prompter;
      // The workstation that lost its session may offer to connect again: it is not taken up.
      for (int i = 0; i < 4; ++i) prompter.AnswerNo();
      try {
        save.Run();
      } catch (...) {
      }
      prompter.Clear();
      whole = Scalar(QStringLiteral("SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM t_die_seen")).toInt() < step;
      sumsAgree(what);
      EXPECT_EQ(Scalar(QString::fromUtf8(save.Done)), whole ? QStringLiteral("1") : QStringLiteral("0")) << "stored whole or not at all";
      // The fixture's rows back for the next run.
      if (Scalar(QString::fromUtf8(save.Done)) == QLatin1String("1")) {
        Grid.reset();
        BillRec.reset();
        FreeCurrentDatabase();
        Admin->Exec(QStringLiteral("UPDATE t_die SET at_step = 0"));
        SetUp();
        Admin->Exec(QStringLiteral("TRUNCATE pay, listpay;"
                                   "INSERT INTO pay (keypay, KeyGroup, FlgDir, FlgSts, NumReg, DateReg, SumPrc, SumPay, SumStr, TaxPaySum) VALUES"
                                   " (5, 5, 1, 0, '1', '2024-03-11', 1000, 0, 0, 0)"));
      }
    }
    EXPECT_TRUE(whole) << save.Name << ": the save was never let through";
  }
}

}  // namespace
