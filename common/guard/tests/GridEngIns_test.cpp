// The object's contracts, control points and properties, its inspection acts with their
// suggestions, and its measurements, on the real test cluster.
#include "CustomArm.h"
#include "DataSet.h"
#include "EngFixture.h"
#include "EngRecords.h"
#include "FldRec.h"
#include "FltNumeric.h"
#include "AmbPageControl.h"
#include "FormEngObj.h"
#include "GridEngAgh.h"
#include "GridEngPrs.h"
#include "GridEngIns.h"
#include "GridEngZamer.h"
#include "GridEngoPnt.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

// Runs the windows around a guarded object: contracts, control points, properties, inspection acts
// with suggestions, measurements and works. The fixture seeds two objects and two contracts, and
// Master stands for object 1, which a page takes as its master record to restrict its rows. Tests
// open a page through Column, press its buttons, and fill or inspect the modal window in a handler
// queued beforehand. They then compare the window's proposals, the page's rows and the stored
// rows. Identities restart with each SetUp, so the first row stored in a truncated table can be
// read by key 1.
class GridEngInsTest : public EngArmTest {
protected:
  void SetUp() override {
    EngArmTest::SetUp();
    // Object 1 is linked to its contracts by four rows: EngCluCode 0 twice, NULL once and 7 once.
    // Contract 20 has no SgnDate, so texts that name it must fall back to CurDate. Object 2 has no
    // contract, which gives the tests an empty case.
    Admin->Exec(U("TRUNCATE EngObjCluMns, EngObjPnt, EngObjPrp, EngInspect, EngSug, EngObjZamer, EngObjSrv RESTART IDENTITY;"
                  "INSERT INTO EngObj (ObjKey, Kind, Name) VALUES (1, 1, 'Банк'), (2, 1, 'Склад');"
                  "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CurStat, SgnDate, CurDate) VALUES"
                  " (30, 1, 'Б-30', 16, DATE '2025-02-01', DATE '2025-02-01'), (20, 1, 'Б-20', 16, NULL, DATE '2025-03-05');"
                  // Contract 30 reaches the bank through two contract objects, 20 through one.
                  "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, ObjName) VALUES (301, 30, 1, 'a'), (302, 30, 1, 'b'), (201, 20, 1, 'c');"
                  "INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode) VALUES (1, 0, 301), (1, 0, 302), (1, NULL, 201),"
                  " (1, 7, 301);"
                  "INSERT INTO Employee (keyemp, tabnum, family, Name, Patronymic) VALUES (11, '011', 'Сидоров', 'Пётр', 'Ильич') ON CONFLICT DO NOTHING;"
                  "INSERT INTO PaxProperty (keyPrp, name) VALUES (5, 'Решётки') ON CONFLICT DO NOTHING"));
    // An in-memory record is enough for a master: the pages need its record name, to tell an
    // object from a contract, and its key.
    Master.SetRecName(U("EngObj"));
    Master.DeclareFields({"ObjKey INT", "Kind INT"});
    Master.FieldByName(U("ObjKey"))->SetAsInteger(1);
    Master.FieldByName(U("Kind"))->SetAsInteger(1);
  }
  void TearDown() override {
    // These hooks are static, so a chooser set by one test would otherwise still answer in the
    // next.
    TGridTcoPrp::ChooseProperty = nullptr;
    TformEngIns::ChooseAgreement = nullptr;
    EngDbTest::TearDown();
  }
  // Returns one field of the rows in list order, trimmed. The first call also opens the page,
  // without the filter question and non-modally so that Execute returns; later calls only reread
  // it. Some tests call it just to open the page before pressing its buttons, and ignore the
  // result. Filters, actions and the master record must be set before that first call.
  template <class G>
  static QStringList Column(G& Grid, const char* Field) {
    if (!Grid.isVisible()) {
      Grid.AskFilter = false;
      Grid.NonModal = true;
      Grid.Execute();
      QApplication::processEvents();
    }
    Grid.Reopen();
    QApplication::processEvents();
    QStringList rows;
    TDataSet* ds = Grid.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) rows << ds->FieldByName(U(Field))->AsString().trimmed();
    return rows;
  }
  TTableRec Master;
};

TEST_F(GridEngInsTest, ContractsControlPointsAndPropertiesOfAnObject) {
  TGridEngAgh contracts;
  contracts.SetMasterRecord(&Master);
  QStringList numbers = Column(contracts, "agrnum");
  numbers.sort();
  // Contract 30 appears twice because it is linked through objects 301 and 302. The further link
  // of 301 with EngCluCode 7 adds no row.
  EXPECT_EQ(numbers.join(U("|")), U("Б-20|Б-30|Б-30")) << "one row per linked contract object";

  Admin->Exec(U("INSERT INTO EngObjPnt (ObjCode, PntCode, Qnt, FlgBlc) VALUES (1, 609, 2, 1)"));
  TEngObjPntRec point(CurrentDatabaseName());
  ASSERT_TRUE(point.ReadByKey(Variant(std::int64_t(1))));
  TFormEngoPnt form;
  // Copy mode takes its values from the row just read but must store a new one: key 1 stays as it
  // was and key 2 gets the same object, quantity and flag.
  form.Prepare(actCopy, &point);
  EXPECT_EQ(form.windowTitle().left(12), U("Конр.точка ("));
  amb::test::onModal([&](QWidget*) { form.BtnOk->click(); });
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(Scalar(U("SELECT string_agg(concat_ws(':', OPnKey, ObjCode, Qnt, FlgBlc), '|' ORDER BY OPnKey) FROM EngObjPnt")),
            U("1:1:2:1|2:1:2:1"));
  TgridEngObjPnt points;
  points.SetMasterRecord(&Master);
  // FlgBlc 1 is shown as an asterisk, and the copy carries the flag too.
  EXPECT_EQ(Column(points, "blc"), (QStringList{U("*"), U("*")}));

  TGridTcoPrp props;
  props.SetMasterRecord(&Master);
  Column(props, "name");
  // Replaces the property chooser, so that adding needs no window. It picks property 5 every time,
  // which makes the second add a duplicate that must leave a single row.
  TGridTcoPrp::ChooseProperty = [](int, int& Code) {
    Code = 5;
    return true;
  };
  props.BtnAdd->trigger();
  props.BtnAdd->trigger();
  EXPECT_EQ(Column(props, "name"), QStringList{U("Решётки")});
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  props.BtnDelete->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Удалить свойство?")});
  EXPECT_EQ(Int(U("SELECT count(*) FROM EngObjPrp")), 0);
}

TEST_F(GridEngInsTest, ActsProposeTheirContractAndSuggestionsTheirNumber) {
  TAmbQuery q;
  // With no contract linked the proposal is 0, not an error.
  q.SetDatabaseName(CurrentDatabaseName());
  EXPECT_EQ(ProposedAgreement(&q, 1), 20) << "the smaller of two contracts";
  EXPECT_EQ(ProposedAgreement(&q, 2), 0);

  // From the object: the smaller contract proposed.
  TGridEngIns byObject;
  byObject.SetMasterRecord(&Master);
  Column(byObject, "DocNum");
  // Starts at a value no contract has, so a handler that never ran cannot pass for a proposal.
  int agr = -1;
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TformEngIns*>(W);
    ASSERT_NE(f, nullptr);
    agr = FieldIntOf(f->GetRecord(), U("AgrCode"));
    EXPECT_EQ(f->EObj->text(), U("Банк"));
    EXPECT_EQ(f->EAgr->text(), U("Б-20"));
    f->BtnCancelClick();
  });
  byObject.BtnAdd->trigger();
  EXPECT_EQ(agr, 20);

  // From a contract: the contract kept, its button off.
  TTableRec contract;
  // The record name makes this master a contract, so the same page class lists the contract's acts
  // and fixes the contract in a new act instead of proposing the smaller one.
  contract.SetRecName(U("AgrHdr"));
  contract.DeclareFields({"AgrKey INT"});
  contract.FieldByName(U("AgrKey"))->SetAsInteger(30);
  // This act is read back by key 1 below, so it must be the first to take a number from the
  // restarted identity.
  Admin->Exec(U("INSERT INTO EngInspect (ObjCode, AgrCode, DocNum, DocDate, EmpCode) VALUES (1, 30, 'А-1', DATE '2025-04-01', 11)"));
  TGridEngIns byContract;
  byContract.SetMasterRecord(&contract);
  EXPECT_EQ(Column(byContract, "DocNum"), QStringList{U("А-1")});
  bool fixed = false;
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TformEngIns*>(W);
    ASSERT_NE(f, nullptr);
    agr = FieldIntOf(f->GetRecord(), U("AgrCode"));
    fixed = !f->BtnAgr->isEnabled();
    EXPECT_EQ(f->EAgr->text(), U("Дог.№ Б-30 от 01.02.2025"));
    f->BtnCancelClick();
  });
  byContract.BtnAdd->trigger();
  EXPECT_EQ(agr, 30);
  EXPECT_TRUE(fixed);

  // The first suggestion is 1; a copy takes the next number; the inspector is the act's.
  TEngInsRec act(CurrentDatabaseName());
  ASSERT_TRUE(act.ReadByKey(Variant(std::int64_t(1))));
  amb::test::ScriptedPrompter prompter;
  TGridEngSug sugs;
  sugs.SetMasterRecord(&act);
  Column(sugs, "SugNum");
  // Presses the given button, notes the number and inspector the window proposes, then fills in
  // the rest and saves. The two values are read before anything is written, so they are the
  // window's own proposals.
  const auto addOrCopy = [&](QAction* Button, const char* Text) {
    int number = 0, emp = 0;
    amb::test::onModal([&](QWidget* W) {
      auto* f = qobject_cast<TformEngSug*>(W);
      ASSERT_NE(f, nullptr);
      number = FieldIntOf(f->GetRecord(), U("SugNum"));
      emp = FieldIntOf(f->GetRecord(), U("EmpCode"));
      f->GetRecord()->FieldByName(U("CntDate"))->SetAsDateTime(D(2025, 5, 1));
      SetFieldOf(f->GetRecord(), U("Suggest"), Variant(U(Text)));
      // The fields were written to the record directly, so the controls are bound again before OK
      // works with them.
      f->BindControls();
      f->BtnOk->click();
      // If the save was refused the window is still open; cancelling lets the trigger return, and
      // the stored rows checked later show the failure.
      if (f->isVisible()) f->BtnCancelClick();
    });
    Button->trigger();
    return std::pair{number, emp};
  };
  EXPECT_EQ(addOrCopy(sugs.BtnAdd, "Решётки на окна"), (std::pair{1, 11}));
  // The copy starts from suggestion 1 but may not keep its number within the act, so it gets 2.
  EXPECT_EQ(addOrCopy(sugs.BtnCopy, "Вторая"), (std::pair{2, 11}));
  EXPECT_EQ(Scalar(U("SELECT string_agg(SugNum || ':' || Suggest, '|' ORDER BY SugNum) FROM EngSug")), U("1:Решётки на окна|2:Вторая"));

  Admin->Exec(U("INSERT INTO reference (code, type, shifr, name) VALUES (615, 'АКТЫОБСЛ', 'ПЛАН', 'Плановое обследование')"
                " ON CONFLICT DO NOTHING; UPDATE EngInspect SET ActCode=615, Comm='Осмотр периметра'"));
  // The record in memory still holds the act as it was before the UPDATE, so it is read again
  // before the window shows it.
  ASSERT_TRUE(act.ReadByKey(Variant(std::int64_t(1))));
  TformEngIns form;
  form.SetModeAndRecord(actView, &act);
  form.show();
  QApplication::processEvents();
  form.ActivateCurrentPage();
  QApplication::processEvents();
  EXPECT_EQ(form.EAgr->text(), U("Дог.№ Б-30 от 01.02.2025"));
  amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/eng_inspection_act.png"));
  form.close();
  // The record is a local of this test, so the window is detached from it before either goes out
  // of scope.
  form.SetRecord(nullptr);
}

TEST_F(GridEngInsTest, OverdueAsATable) {
  // All three suggestions are due on 1 May: the first was executed on 10 May, the second is still
  // open, and the third was executed early, on 20 April.
  Admin->Exec(U("INSERT INTO EngInspect (InsKey, ObjCode, AgrCode, DocNum) VALUES (1, 1, 30, 'А-1');"
                "INSERT INTO EngSug (InsCode, SugNum, CntDate, ExcDate) VALUES (1, 1, DATE '2025-05-01', DATE '2025-05-10'),"
                " (1, 2, DATE '2025-05-01', NULL), (1, 3, DATE '2025-05-01', DATE '2025-04-20')"));
  const struct {
    TDateTime D;
    bool Inverted;
    const char* Numbers;
  } cases[] = {
      // Executed late: overdue on any date; open: only after its control date.
      {D(2025, 4, 1), false, "1"},
      {D(2025, 5, 1), false, "1"},
      {D(2025, 5, 2), false, "1,2"},
      {D(2025, 5, 2), true, "3"},
  };
  for (const auto& c : cases) {
    // The condition is tried directly in a query with the alias s, apart from the list; the same
    // date goes through the list's filter below.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(SugNum::text, ',' ORDER BY SugNum) FROM EngSug s WHERE ") +
                     OverdueSql(U("s"), c.D, c.Inverted))
                  .toStdString(),
              c.Numbers)
        << c.D.Value() << c.Inverted;
  }
  // Without a master record the list is not bound to one act, so the filter alone decides the
  // rows.
  TGridEngSug all;
  all.FltOverdue->SetValue(D(2025, 5, 2).Value());
  all.FltOverdue->SetIsOn(true);
  EXPECT_EQ(Column(all, "SugNum"), (QStringList{U("1"), U("2")}));
}

TEST_F(GridEngInsTest, MeasurementsTakeTheOpenFitterAndListContracts) {
  // The fitter of object 1 has no end date and is proposed in a new measurement. The one of object
  // 2 ended on 1 March, so nobody is proposed and the field reads 0.
  Admin->Exec(U("INSERT INTO EngObjPrs (GrpCode, EmpCode, ObjCode, BegDate, EndDate) VALUES (1, 11, 1, DATE '2025-01-01', NULL),"
                " (1, 12, 2, DATE '2025-01-01', DATE '2025-03-01');"
                "INSERT INTO EngObjZamer (ObjCode, SrvDate, RegCode, EmpCode, Value) VALUES (1, DATE '2025-06-01', 0, 11, '12 кОм')"));
  const struct {
    int Obj;
    int Fitter;
  } cases[] = {{1, 11}, {2, 0}};
  for (const auto& c : cases) {
    TTableRec master;
    master.SetRecName(U("EngObj"));
    master.DeclareFields({"ObjKey INT"});
    master.FieldByName(U("ObjKey"))->SetAsInteger(c.Obj);
    TGridEngZamer page;
    page.SetMasterRecord(&master);
    page.SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actSort}));
    Column(page, "rname");
    // The action set allows copying, yet this page must still hide the button.
    EXPECT_FALSE(page.BtnCopy->isVisible());
    int fitter = -1;
    QString texts;
    amb::test::onModal([&](QWidget* W) {
      auto* f = qobject_cast<TFormEngZamer*>(W);
      ASSERT_NE(f, nullptr);
      fitter = FieldIntOf(f->GetRecord(), U("EmpCode"));
      texts = f->EAgreements->text();
      f->BtnCancelClick();
    });
    page.BtnAdd->trigger();
    EXPECT_EQ(fitter, c.Fitter) << c.Obj;
    if (c.Obj == 1) {
      // One entry per linked contract object, so Б-30 is repeated, and each entry ends with a
      // separator, the last included. Б-20 has no signing date and shows its CurDate, 05.03.25.
      EXPECT_EQ(texts, U("Б-20 от 05.03.25; Б-30 от 01.02.25; Б-30 от 01.02.25; "));
    }
  }
  // The key field is declared but never set, like an object that has not been stored. The page
  // must then be empty rather than drop its restriction.
  TTableRec unwritten;
  unwritten.SetRecName(U("EngObj"));
  unwritten.DeclareFields({"ObjKey INT"});
  TGridEngZamer page;
  page.SetMasterRecord(&unwritten);
  EXPECT_TRUE(Column(page, "rname").isEmpty()) << "a page without its object lists no other object's rows";
  // With no master at all the page lists the measurements of all objects. Only the seeded one is
  // there, since the adds above were cancelled. Adding is refused with a message, because there is
  // no object to attach the row to.
  TGridEngZamer orphan;
  orphan.SetActions(MakeActionSet({actAdd, actView}));
  EXPECT_EQ(Column(orphan, "obj"), QStringList{U("Банк")});
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  orphan.BtnAdd->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Не определен объект")});

  TGridEngSrv standalone;
  Admin->Exec(U("INSERT INTO EngObjSrv (ObjCode, SrvDate, EmpCode, Comm) VALUES (1, DATE '2025-06-02', 11, 'Чистка')"));
  EXPECT_EQ(Column(standalone, "AgrNum"), QStringList{U("Б-20 от 05.03.25")}) << "the list shows the first text only";
}

// The object window's pages show the object's own staff, works, properties, control points and
// measurements.
TEST_F(GridEngInsTest, ObjectWindowPagesShowTheObjectsRows) {
  // Object 2 has rows in most of these tables as well, so a page that lost its restriction would
  // count too many: the first would show 2 fitters instead of 1. The staff rows also differ by
  // GrpCode, which splits them into one on the fitters' page and two on the engineers'.
  Admin->Exec(U("INSERT INTO EngObjPrs (GrpCode, EmpCode, ObjCode, BegDate) VALUES (1, 11, 1, DATE '2025-01-01'), (2, 11, 1, DATE '2025-01-01'),"
                " (2, 11, 1, DATE '2025-02-01'), (1, 11, 2, DATE '2025-01-01');"
                "INSERT INTO EngObjSrv (ObjCode, SrvDate, EmpCode) VALUES (1, DATE '2025-06-02', 11), (2, DATE '2025-06-02', 11);"
                "INSERT INTO EngObjZamer (ObjCode, SrvDate, EmpCode, Value) VALUES (1, DATE '2025-06-01', 11, '5');"
                "INSERT INTO EngObjPrp (ObjCode, PrpCode) VALUES (1, 5), (2, 5);"
                "INSERT INTO EngObjPnt (ObjCode, PntCode, Qnt) VALUES (1, 609, 1), (1, 609, 3), (2, 609, 1)"));
  TEngObjRec rec(CurrentDatabaseName());
  ASSERT_TRUE(rec.ReadByKey(Variant(std::int64_t(1))));
  TFormEngObj form;
  form.SetModeAndRecord(actView, &rec);
  form.show();
  QApplication::processEvents();
  const struct {
    QWidget* Page;
    const char* Caption;
    int Rows;
  } pages[] = {{form.PageFitters, "Монтер", 1}, {form.PageEngineers, "ИТР", 2}, {form.PageRegl, "Регламент", 1},
               {form.PageProps, "Свойства", 1}, {form.PagePoints, "Тех.укр.", 2}, {form.PageZamer, "Замеры", 1}};
  for (const auto& p : pages) {
    const int index = form.Pages->indexOf(p.Page);
    EXPECT_EQ(form.Pages->tabText(index), U(p.Caption));
    form.Pages->setCurrentIndex(index);
    QApplication::processEvents();
    form.ActivateCurrentPage();
    QApplication::processEvents();
    // A page's form is fetched only after the page has been made current and activated. The cast
    // goes to the base that the different lists share, which is enough to count rows.
    auto* list = qobject_cast<TFormDataSet*>(form.GetPageForm(index));
    ASSERT_NE(list, nullptr) << p.Caption;
    EXPECT_EQ(list->GetDataSet()->RecordCount(), p.Rows) << p.Caption;
  }
  // Both staff pages use the same form class, and Group is what tells them apart.
  EXPECT_EQ(qobject_cast<TGridEngPrs*>(form.GetPageForm(form.Pages->indexOf(form.PageEngineers)))->Group, 2);
  EXPECT_EQ(form.nAgh->text(), U("Договоры"));
  form.close();
  form.SetRecord(nullptr);
}

}  // namespace

namespace {

// A new act's suggestion added on its page belongs to the act: "Сохранить" keeps both, linked;
// "Нет" to "Сохранить?" takes back both, and the suggestion is never stored without its act.
TEST_F(GridEngInsTest, ANewActsSuggestionGoesWithTheAct) {
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save ? "Сохранить" : "Нет");
    // Both passes start from empty tables, so the act and the suggestion of the first cannot be
    // counted in the second.
    Admin->Exec(U("TRUNCATE EngInspect, EngSug RESTART IDENTITY"));
    amb::test::ScriptedPrompter prompter;
    TGridEngIns acts;
    acts.SetMasterRecord(&Master);
    Column(acts, "DocNum");
    QString whileOpen, pageRows;
    // Two modal windows are nested here: this handler fills the act and, while its window is open,
    // queues a second handler for the suggestion's window that the page's add button opens.
    amb::test::onModal([&](QWidget* W) {
      auto* f = qobject_cast<TformEngIns*>(W);
      ASSERT_NE(f, nullptr);
      QApplication::processEvents();
      SetFieldOf(f->GetRecord(), U("DocNum"), Variant(U("А-7")));
      SetFieldOf(f->GetRecord(), U("EmpCode"), Variant(std::int64_t(11)));
      f->BindControls();
      f->Pages->setCurrentIndex(0);
      f->ActivateCurrentPage();
      QApplication::processEvents();
      auto* page = qobject_cast<TGridEngSug*>(f->GetPageForm(0));
      ASSERT_NE(page, nullptr);
      amb::test::onModal([&](QWidget* S) {
        auto* s = qobject_cast<TformEngSug*>(S);
        ASSERT_NE(s, nullptr);
        // Read before the suggestion is saved. The act under entry is left out of the second
        // count, so it may already be stored at this point, but no other act may be.
        whileOpen = Scalar(U("SELECT (SELECT count(*) FROM EngSug)||'/'||(SELECT count(*) FROM EngInspect WHERE DocNum<>'А-7')"));
        s->GetRecord()->FieldByName(U("CntDate"))->SetAsDateTime(D(2025, 5, 1));
        SetFieldOf(s->GetRecord(), U("Suggest"), Variant(U("Решётки")));
        s->BindControls();
        s->BtnOk->click();
        if (s->isVisible()) {
          ADD_FAILURE() << "the suggestion was not saved";
          s->BtnCancelClick();
        }
      });
      page->BtnAdd->trigger();
      QApplication::processEvents();
      pageRows = QString::number(page->GetRecordCount());
      if (save) {
        f->BtnOk->click();
      } else {
        // The answer is queued only in this branch: cancelling an act with entered data asks
        // whether to save it, while OK asks nothing.
        prompter.AnswerNo();
        f->BtnCancelClick();
      }
      QApplication::processEvents();
      if (f->isVisible()) {
        ADD_FAILURE() << "the act's window stayed open";
        // Records the failure and still ends the modal loop, so a window that refuses to close
        // fails the test instead of hanging it.
        f->SetModalResult(mrCancel);
      }
    });
    acts.BtnAdd->trigger();
    QApplication::processEvents();
    EXPECT_EQ(whileOpen, U("0/0")) << "nothing of the suggestion before its window is saved";
    EXPECT_EQ(pageRows, U("1")) << "the page shows the act's own suggestion";
    // The left join keeps a suggestion whose act is missing. Its text would be null and skipped by
    // string_agg, but the count would still show it as "1/" instead of "0/".
    EXPECT_EQ(Scalar(U("SELECT count(*)||'/'||COALESCE(string_agg(i.DocNum||':'||s.SugNum||':'||s.Suggest, ','), '')"
                       " FROM EngSug s LEFT JOIN EngInspect i ON i.InsKey=s.InsCode")),
              save ? U("1/А-7:1:Решётки") : U("0/"));
    EXPECT_EQ(Int(U("SELECT count(*) FROM EngInspect")), save ? 1 : 0);
    acts.close();
  }
}

}  // namespace
