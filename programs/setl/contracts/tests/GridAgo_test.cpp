// The object list and the general list of guard-kind lines over contracts in every state: flat
// phones of the current step, the object-state terms, what a signed object allows, lines of
// signed steps only with their state and time texts and VAT.
#include "AgrRights.h"
#include "ContractsFixture.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "GridAgo.h"
#include "GridMns.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"

#include <QtWidgets/QApplication>

namespace {

// Checks which objects and guard-kind lines the lists show for contracts in different states, and
// what may be done with them. The tests share one set of rows: contract 1 is unsigned, 2 and 5 are
// signed, 3 is suspended and 4 terminated, with objects whose own state may differ from the
// contract's. A test switches off the filters it is not about, because they would otherwise decide
// which rows appear.
class GridAgoTest : public ContractsDbTest {
protected:
  void SetUp() override {
    ContractsDbTest::SetUp();
    EnsureAgrRights().LegalContractsLevel = 3;
    EnsureAgrRights().IndividualContractsLevel = 3;
    // A contract's state is 16, 32 or 48 and an object's 4, 8 or 12; SqnStat holds both, so 25
    // contains 16 and 8. The header's HstCode names the current step: 21 for contract 2, whose
    // step 20 is kept as an outdated one.
    Admin->Exec(U("TRUNCATE AgrObjSch, Flat RESTART IDENTITY;"
                  "INSERT INTO Firm (code, shifr, name) VALUES (9401, 'ЩИТ', 'ООО Щит') ON CONFLICT DO NOTHING;"
                  "INSERT INTO Flat (keycnt, FIO) VALUES (9402, 'Петров П.П.');"
                  "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CorSpr, CorCode, CurStat, HstCode, ObjSum, TaxSum, TaxRate) VALUES"
                  " (1, 1, 'Л-1', 1, 9401, 0, 0, 0, 0, 0), (2, 1, 'Л-2', 1, 9401, 16, 21, 0, 0, 0), (3, 1, 'Л-3', 1, 9401, 32, 31, 0, 0, 0),"
                  " (4, 1, 'Л-4', 1, 9401, 48, 41, 0, 0, 0), (5, 2, 'К-5', 2, 9402, 16, 52, 0, 0, 0);"
                  "INSERT INTO AgrHst (HstKey, AgrCode, SgnDate, SqnStat, SqnLstSum, TaxSum, TaxRate) VALUES"
                  " (20, 2, DATE '2025-01-01', 16, 50, 0, 0), (21, 2, DATE '2025-02-01', 16, 150, 30, 20),"
                  " (31, 3, DATE '2025-02-01', 32, 0, 0, 0), (41, 4, DATE '2025-02-01', 48, 80, 0, 0),"
                  " (51, 5, DATE '2025-01-01', 16, 10, 0, 0), (52, 5, DATE '2025-02-01', 16, 10, 0, 0);"
                  "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, Name, CurStat, LstSum) VALUES"
                  " (11, 1, 1, 'Пред', 0, 0), (12, 2, 1, 'Охр', 4, 100), (16, 2, 1, 'ПриостОбъект', 8, 50),"
                  " (13, 3, 1, 'ПриостДог', 4, 0), (14, 3, 1, 'СнятВПриост', 12, 0), (15, 4, 1, 'Расторг', 8, 80),"
                  " (17, 5, 2, 'Квартира', 4, 10);"
                  "INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, Phone) VALUES (5, 17, 51, '111'), (5, 17, 52, '222'), (5, 17, 0, '333');"
                  "INSERT INTO AgrObjLst (LstKey, HstCode, AgrCode, ObjCode, SqnStat, TimeFlg, LstSum) VALUES"
                  " (1, 0, 1, 11, 0, 0, 5), (2, 21, 2, 12, 21, 3, 100), (3, 21, 2, 16, 25, 1, 50), (2, 20, 2, 12, 21, 0, 50),"
                  " (4, 41, 4, 15, 57, 2, 80)"));
  }
  void TearDown() override {
    // The rights raised in SetUp are shared state, so they are released before the next test.
    FreeAgrRights();
    ContractsDbTest::TearDown();
  }
  // Clears all the boxes first, so that a default tick cannot widen the selection.
  static void Only(TFltBits* F, std::initializer_list<int> Codes) {
    for (int i = 0; i < F->GetItemCount(); ++i) F->SetItemChecked(F->GetItem(i).Code, false);
    for (int c : Codes) F->SetItemChecked(c, true);
  }
  // Leaves the cursor on the row found, which is the row the list's actions then work on. When it
  // returns false the cursor is at the end.
  bool Locate(TGridAgo& List, const char* Name) {
    TDataSet* ds = List.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(U("name"))->AsString() == U(Name)) return true;
    return false;
  }
};

TEST_F(GridAgoTest, FlatsShowThePhoneOfTheCurrentStep) {
  TGridAgo flats;
  flats.SetKind(2);
  EXPECT_EQ(flats.windowTitle(), U("Список квартир"));
  // The flat has phone 111 at step 51, 222 at step 52 and 333 with HstCode 0. The header points at
  // 52, so 222 is shown once and the other two give no extra rows.
  EXPECT_EQ(Rows(flats, {U("name"), U("Phone"), U("corname")}), "Квартира:222:Петров П.П.");
}

TEST_F(GridAgoTest, ObjectStateTermsFollowContractAndObjectBits) {
  // The contract's state can override the object's. ПриостДог is itself on guard (4) but counts as
  // suspended under contract 3, and Расторг is itself suspended (8) but counts as removed under
  // contract 4. СнятВПриост stays removed although its contract is just suspended.
  const struct {
    std::initializer_list<int> Codes;
    const char* Names;
  } cases[] = {
      {{8}, "ПриостДог|ПриостОбъект"},
      {{4}, "Охр"},
      {{12}, "Расторг|СнятВПриост"},
      {{0}, "Пред"},
  };
  for (const auto& c : cases) {
    TGridAgo list;
    list.FltAgrState->SetIsOn(false);
    Only(list.FltObjState, c.Codes);
    EXPECT_EQ(Rows(list, {U("name")}), c.Names) << *c.Codes.begin();
  }
}

TEST_F(GridAgoTest, AnObjectBearsItsShareOfTheCurrentStepsVat) {
  // A never signed contract taxes by its rate; a signed one shares its step's VAT by the
  // objects' sums; a step without sum or rate leaves the tax empty.
  Admin->Exec(U("UPDATE AgrHdr SET TaxRate=20 WHERE AgrKey=1; UPDATE AgrObj SET LstSum=5 WHERE ObjKey=11;"
                "UPDATE AgrHst SET TaxRate=10 WHERE HstKey=21"));
  TGridAgo list;
  list.FltAgrState->SetIsOn(false);
  list.FltObjState->SetIsOn(false);
  EXPECT_EQ(Rows(list, {U("name"), U("TaxSum"), U("AllSum")}),
            "Охр:20:120|Пред:1:6|ПриостДог::0|ПриостОбъект:10:60|Расторг:0:80|СнятВПриост::0");
}

TEST_F(GridAgoTest, ASignedObjectIsOnlyViewed) {
  amb::test::ScriptedPrompter prompter;
  // Two answers, one for each refusal expected below.
  prompter.Answer(IDOK).Answer(IDOK);
  TGridAgo list;
  list.FltAgrState->SetIsOn(false);
  EXPECT_EQ(list.windowTitle(), U("Список объектов"));
  // Opens the list and loads its rows; Locate needs them.
  Rows(list, {U("name")});
  ASSERT_TRUE(Locate(list, "Охр"));
  list.BtnChange->trigger();
  list.BtnDelete->trigger();
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Изменить объект можно только до подписания."), U("Удалить объект можно только до подписания.")}));
  // A preliminary one opens its window for both.
  prompter.Clear();
  QStringList opened;
  for (QAction* a : {list.BtnChange, list.BtnDelete}) {
    // The row is looked up again on each pass, so the second action does not depend on where the
    // first window left the cursor.
    ASSERT_TRUE(Locate(list, "Пред"));
    amb::test::onModal([&](QWidget* W) {
      opened << QString::fromLatin1(W->metaObject()->className());
      // Closing the window lets trigger return; otherwise the loop would stop at the first action.
      W->close();
    });
    a->trigger();
  }
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(U("; ")).toStdString();
  EXPECT_EQ(opened, (QStringList{U("TFormAgo"), U("TFormAgo")}));
  list.resize(1400, 260);
  EXPECT_TRUE(amb::test::grabPng(&list, amb::test::screensFolder() + QStringLiteral("/setl_object_list.png")));
}

TEST_F(GridAgoTest, LinesOfSignedStepsWithStatesTimesAndVat) {
  TGridMns lines;
  lines.SetKind(1);
  EXPECT_EQ(lines.windowTitle(), U("Общий список средств охраны объектов"));
  static_cast<TFltBits*>(lines.FltObjState)->SetIsOn(false);
  // Found by object name, so a list without this filter is simply left as it is.
  for (const char* n : {"FltAgrState"})
    if (auto* f = lines.findChild<TFltBits*>(QLatin1String(n))) f->SetIsOn(false);
  // Contract 1 was never signed; step 20 of contract 2 is no longer current.
  EXPECT_EQ(Rows(lines, {U("agrnum"), U("objname"), U("timenm"), U("lsname"), U("TaxSum"), U("AllSum")}),
            "Л-2:Охр:в/о:охр.:20:120|Л-2:ПриостОбъект:н.р.:приост.:10:60|Л-4:Расторг:к/с:расторг.:0:80");
  lines.resize(1400, 220);
  EXPECT_TRUE(amb::test::grabPng(&lines, amb::test::screensFolder() + QStringLiteral("/setl_guard_kind_lines.png")));
}

}  // namespace
