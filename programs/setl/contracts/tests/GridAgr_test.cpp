// The contract list on the real test cluster: what its build shows (sums and tax by signing,
// owners from applications and references, number order), the filters it applies itself, the
// kind switch, the selector of one contract, and the screens over the demo rows.
#include "AgrDisting.h"
#include "AmbSchema.h"
#include "AgrFilters.h"
#include "AgrRights.h"
#include "BilPlace.h"
#include "ContractsFixture.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FldEdit.h"
#include "FltString.h"
#include "FormChgAgrState.h"
#include "FormGenBillPar.h"
#include "FormString.h"
#include "AmbEditCustom.h"
#include "GridAgr.h"
#include "AmbFormList.h"
#include "GuiTest.h"
#include "AmbQuery.h"
#include "TestDatabase.h"
#include "XLReportPoints.h"
#include "ScriptedPrompter.h"

#include <QtCore/QFile>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace {

std::string S(const QString& s) { return s.toStdString(); }

class GridAgrTest : public ContractsDbTest {
protected:
  void SetUp() override {
    ContractsDbTest::SetUp();
    Admin->Exec(QStringLiteral("TRUNCATE AgrObjSch, AgrAPP, AgrObjPrp, AgrPrvlg RESTART IDENTITY"));
    EnsureAgrGridStyle();
  }
  void TearDown() override {
    List.reset();
    FreeAgrGridStyle();
    ContractsDbTest::TearDown();
  }
  // A list of Kind, built and shown.
  TgridAgr* Open(int Kind) {
    List.reset(Kind == 2 ? new TGridAgrFlat() : new TgridAgr());
    List->SetKind(Kind);
    List->ShowPlain();
    List->Reopen();
    QApplication::processEvents();
    return List.get();
  }
  // "number:field=value ..." of every row, in the list's order.
  std::string Rows(const QStringList& Fields) {
    QStringList out;
    TDataSet* ds = List->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      QStringList row;
      for (const QString& f : Fields) row << ds->FieldByName(f)->DisplayText().trimmed();
      out << ds->FieldByName(QStringLiteral("AgrNum"))->AsString().trimmed() + QLatin1Char(':') + row.join(QLatin1Char(' ')).trimmed();
    }
    return S(out.join(QStringLiteral("; ")));
  }
  std::string Numbers() { return Rows({}); }
  void ApplyDemo() {
    Admin->Exec(AmbSchema::DemoScript(QStringLiteral("450_setl_contracts.sql")));
  }
  std::unique_ptr<TgridAgr> List;
};

// Owners from the common references and from an application; never signed: the counted
// pending lines and the header's tax; signed: the current step's tax on the header's sum.
TEST_F(GridAgrTest, SumsTaxesOwnersAndNumberOrder) {
  Admin->Exec(U("DELETE FROM Firm WHERE code=9901;"
                "INSERT INTO Firm (code, shifr, name) VALUES (9901, 'ВЕК', 'ООО \"Вектор\"');"
                "INSERT INTO AgrAPP (AppKey, Kind, RegNum, Name) VALUES (7, 1, 'З-7', 'Заявитель Орлов');"
                "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CorSpr, CorCode, AppCode, CurStat, HstCode, LstSum, TaxSum, TaxRate) VALUES"
                " (1, 1, '10', 0, 0, 7, 0, 0, 999, 20, 20),"
                " (2, 1, '9', 1, 9901, NULL, 16, 5, 100, 99, 99),"
                " (3, 1, '100', 1, 9901, NULL, 32, 6, 50, 0, 0);"
                "INSERT INTO AgrHst (HstKey, AgrCode, SgnDate, SqnStat, TaxSum, TaxRate, oper) VALUES"
                " (5, 2, '2025-01-01', 16, 18, 18, 0), (6, 3, '2025-01-01', 32, 10, 20, 2);"
                // Contract 1's pending lines: 100 and 50 count, 7 counts always, the others not;
                // the signed step's line is not the pending copy.
                "INSERT INTO AgrObjLst (AgrCode, ObjCode, HstCode, SqnStat, ClcAlways, LstSum) VALUES"
                " (1, 1, 0, 0, 0, 100), (1, 1, 0, 5, 0, 50), (1, 1, 0, 2, 0, 1000), (1, 1, 0, 8, NULL, 2000),"
                " (1, 1, 0, 2, 1, 7), (1, 1, 0, 3, 1, 3000), (1, 1, 0, 60, 1, 4000), (1, 1, 5, 0, 0, 5000)"));
  TgridAgr* list = Open(1);
  EXPECT_EQ(Rows({"ncorr", "shcorr", "nstate", "LstSum", "TaxRate", "TaxSum", "AllSum", "HstOper"}),
            S(U("9:ООО \"Вектор\" ВЕК охр. 100,00р 18 18,00р 118,00р Взять под охрану; "
                "10:Заявитель Орлов З-7 предв. 157,00р 20 20,00р 177,00р; "
                "100:ООО \"Вектор\" ВЕК приост. 50,00р 20 10,00р 60,00р Приостановить")));
  EXPECT_EQ(list->windowTitle(), U("Список договоров (с юр.лицами)"));
  // The header window opens the contracts; without contract rights they are only viewed.
  EXPECT_TRUE(list->BtnView->isVisible());
  for (QAction* a : {list->BtnAdd, list->BtnCopy, list->BtnChange, list->BtnDelete}) EXPECT_FALSE(a->isVisible()) << S(a->text());
  EXPECT_TRUE(list->BtnFilter->isVisible());
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename='tmp_tmpagrs'")), QStringLiteral("0"));
}

// The conditions the list adds to the filter's own: guard kinds over the current signed list,
// the end date of contracts, and a new list without terminated contracts.
TEST_F(GridAgrTest, FiltersTheListApplies) {
  Admin->Exec(QStringLiteral(
      "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, HstCode, CurStat, EndDate) VALUES"
      " (1, 1, '1', 5, 16, CURRENT_DATE + 10), (2, 1, '2', 6, 16, CURRENT_DATE + 31), (3, 1, '3', 0, 0, CURRENT_DATE + 30),"
      " (4, 1, '4', 7, 48, CURRENT_DATE + 5), (5, 2, '5', 0, 0, CURRENT_DATE + 3);"
      "INSERT INTO AgrObjLst (AgrCode, ObjCode, HstCode, MnsCode) VALUES"
      " (1, 1, 5, 9907), (2, 2, 6, 9908), (2, 2, 0, 9907), (3, 3, 0, 9907), (4, 4, 7, 9907);"
      "DELETE FROM reference WHERE code IN (9907, 9908);"
      "INSERT INTO reference (code, type, shifr, name, del) VALUES"
      " (9907, 'mnsref', '1', 'Kind 1', 0), (9908, 'mnsref', '2', 'Kind 2', 0)"));
  TgridAgr* list = Open(1);
  EXPECT_EQ(Numbers(), "1:; 2:; 3:");

  struct Case {
    const char* Name;
    std::function<void()> Set;
    const char* Numbers;
  } cases[] = {
      {"guard kind 1 in the signed list", [&] { list->FltMnsCode->SetValue(Variant(9907)); list->FltMnsCode->SetIsOn(true); }, "1:"},
      {"inverted: without it, never signed included", [&] { list->FltMnsCode->SetInverted(true); }, "2:; 3:"},
      {"terminated ones too", [&] { list->FltAghState->SetItemChecked(48, true); }, "2:; 3:"},
      {"ending within 30 days",
       [&] {
         list->FltMnsCode->SetIsOn(false);
         list->FltAgrsEndd->SetIsOn(true);
         list->FltAgrsEndd->OffsetField()->SetValueOn(0, true);
         list->FltAgrsEndd->OffsetField()->SetValue(30);
       },
       "1:; 3:; 4:"},
      {"more than 30 days left", [&] { list->FltAgrsEndd->OffsetField()->SetValue(-30); }, "2:"},
  };
  for (const Case& c : cases) {
    c.Set();
    list->Reopen();
    EXPECT_EQ(Numbers(), c.Numbers) << c.Name << ": " << S(static_cast<TDBFlt*>(list->Flt)->GetSqlWhere());
  }
}

// Kind 2: the kind and owner filters follow, the type choice offers kind-2 types, the privilege
// and object-terms filters count, and the flat's columns are filled from the row's step.
TEST_F(GridAgrTest, FlatListFollowsItsKind) {
  Admin->Exec(U("DELETE FROM reference WHERE code=9960;"
                "INSERT INTO reference (code, type, shifr, name, del) VALUES (9960, 'позывные', 'А1', 'Алмаз', 0);"
                "INSERT INTO AgrType (KeyAgrType, Shifr, Name, Kind, Agr_id) VALUES (1, 'ЮЛ', 'Объекты', 1, 0), (2, 'ФЛ', 'Квартиры', 2, 0);"
                "INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, HstCode, CurStat, CntClue, ParClu) VALUES"
                " (1, 2, 2, '1', 4, 16, 2, 'У соседей'), (2, 2, 2, '2', 0, 0, NULL, NULL), (3, 1, 1, '3', 0, 0, NULL, NULL);"
                "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, Name) VALUES (1, 1, 2, 'ул. Мира, 1-1'), (2, 2, 2, 'ул. Мира, 2-2');"
                "INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, Phone, HasDog) VALUES"
                " (1, 1, 0, '000', 0), (1, 1, 4, '111-11', 1), (2, 2, NULL, '222-22', 0);"
                "INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode) VALUES (77, 0, 1);"
                "INSERT INTO EngObjClu (ObjCode, PswCode, Clue) VALUES (77, 9960, 5)"));
  TgridAgr* list = Open(2);
  EXPECT_EQ(list->FltAghTypeCode->Kind(), 2);
  EXPECT_TRUE(list->FltAghTypeCode->GetExtraText().contains(QStringLiteral("Kind=2"))) << S(list->FltAghTypeCode->GetExtraText());
  EXPECT_EQ(list->FltCorCode->SprNum(), 2);
  EXPECT_FALSE(list->FltKind->UsrEdit);
  EXPECT_TRUE(list->FltHasDog->UsrEdit);
  EXPECT_EQ(Rows({"Phone", "Address", "PswName", "CntClue", "ParClu"}), S(U("1:111-11 ул. Мира, 1-1 Алмаз 2 У соседей; 2:222-22 ул. Мира, 2-2")));
  EXPECT_EQ(list->windowTitle(), U("Список договоров (с физ.лицами)"));

  // A dog in the current terms: the signed step's row counts, not the pending one.
  list->FltHasDog->Value = true;
  list->FltHasDog->SetIsOn(true);
  list->FltAgrSch->SetIsOn(true);
  list->Reopen();
  EXPECT_EQ(Numbers(), "1:") << S(static_cast<TDBFlt*>(list->Flt)->GetSqlWhere());
  // Pending terms exist for both; the current ones only where the step has its row.
  auto* flat = static_cast<TGridAgrFlat*>(list);
  list->FltAgrSch->SetIsOn(false);
  flat->FltLastExist->Value = true;
  flat->FltLastExist->SetIsOn(true);
  list->Reopen();
  EXPECT_EQ(Numbers(), "1:");
}

// A number that no contract of the kind has opens the selector on that number and on guarded
// contracts; a contract found directly answers at once; an empty number answers true.
TEST_F(GridAgrTest, SelectAgreementByNumber) {
  Admin->Exec(U("DELETE FROM Firm WHERE code=9901;"
                "INSERT INTO Firm (code, shifr, name) VALUES (9901, 'ВЕК', 'ООО \"Вектор\"');"
                "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CorSpr, CorCode, CurStat) VALUES"
                " (1, 1, '10', 1, 9901, 0), (2, 1, '11', 1, 9901, 48), (3, 1, '12', 1, 9901, 16), (4, 1, '7', 1, 9901, 16),"
                " (5, 1, '20', 1, 9901, 16)"));
  struct Case {
    const char* Number;
    bool Chooses;
    const char* Offered;  // the numbers the selector lists; empty: no selector
    bool Result;
    int Key;
    const char* Owner;
  } cases[] = {
      {"7", false, "", true, 4, "ООО \"Вектор\""},
      {"1", true, "12", true, 3, "ООО \"Вектор\""},
      {"1", false, "12", false, 0, ""},
      {"", false, "", true, 0, ""},
  };
  for (const Case& c : cases) {
    TgridAgr list;
    QString offered;
    if (*c.Offered)
      amb::test::onModal([&](QWidget* Window) {
        auto* selector = qobject_cast<TgridAgr*>(Window);
        if (!selector) selector = Window->findChild<TgridAgr*>();
        ASSERT_NE(selector, nullptr);
        EXPECT_TRUE(selector->FltAgrsagrnum->GetIsOn());
        EXPECT_EQ(selector->FltAgrsagrnum->Value, QString::fromUtf8(c.Number));
        QStringList numbers;
        TDataSet* ds = selector->GetDataSet();
        for (ds->First(); !ds->Eof(); ds->Next()) numbers << ds->FieldByName(QStringLiteral("AgrNum"))->AsString();
        offered = numbers.join(QLatin1Char(','));
        ds->First();
        if (c.Chooses) selector->PerformAction(actSelect, false);
        else Window->close();
      });
    QString owner = QStringLiteral("old");
    QString number = QString::fromUtf8(c.Number);
    int key = 99;
    EXPECT_EQ(list.SelectAgreement(1, false, owner, number, key), c.Result) << c.Number << c.Chooses;
    EXPECT_EQ(offered, QString::fromUtf8(c.Offered)) << c.Number;
    EXPECT_EQ(key, c.Key) << c.Number << c.Chooses;
    if (c.Result && c.Key != 0) {
      EXPECT_EQ(owner, U(c.Owner)) << c.Number;
    }
    if (!*c.Number) {
      EXPECT_TRUE(owner.isEmpty() && number.isEmpty());
    }
  }
}

// The main window's two items: one window per kind, shown without a modal loop and opened again
// when asked again.
TEST_F(GridAgrTest, MainWindowOpensOneListPerKind) {
  Admin->Exec(QStringLiteral("INSERT INTO AgrHdr (Kind, AgrNum) VALUES (1, '1'), (2, '2')"));
  if (!FormList()) CreateFormList();
  OpenAgreementList(2);
  OpenAgreementList(1);
  OpenAgreementList(2);
  QApplication::processEvents();
  TGridAgrFlat* flat = nullptr;
  TgridAgr* legal = nullptr;
  ASSERT_FALSE(FormList()->FindOrCreateForm(nullptr, 0, nullptr, false, flat));
  ASSERT_FALSE(FormList()->FindOrCreateForm(nullptr, 0, nullptr, false, legal));
  EXPECT_EQ(flat->Kind(), 2);
  EXPECT_EQ(legal->Kind(), 1);
  EXPECT_TRUE(flat->isVisible() && legal->isVisible());
  EXPECT_EQ(flat->GetRecordCount(), 1);
  EXPECT_EQ(flat->GetDataSet()->FieldByName(QStringLiteral("AgrNum"))->AsString(), QStringLiteral("2"));
  for (TgridAgr* w : {static_cast<TgridAgr*>(flat), legal}) {
    w->close();
    delete w;
  }
  QApplication::processEvents();
}

// The screens of both lists over the demo rows.
TEST_F(GridAgrTest, ScreensOverDemoRows) {
  ApplyDemo();
  TgridAgr* list = Open(1);
  list->resize(1900, 300);
  list->FltAghState->SetItemChecked(48, true);
  list->Reopen();
  EXPECT_EQ(Numbers(), "9:; 10:; 11:; 12:; 13:");
  EXPECT_TRUE(amb::test::grabPng(list, amb::test::screensFolder() + QStringLiteral("/setl_agr_list.png")));
  list = Open(2);
  list->resize(2500, 300);
  list->FltAghState->SetItemChecked(48, true);
  list->Reopen();
  EXPECT_EQ(Rows({"Address", "AllSum"}),
            S(U("9:ул. Мира, 10-5 600,00р; 10:ул. Ленина, 7-12 450,00р; 11:ул. Садовая, 3-44 500,00р; 12:ул. Лесная, 18-2 550,00р")));
  EXPECT_TRUE(amb::test::grabPng(list, amb::test::screensFolder() + QStringLiteral("/setl_agr_flat_list.png")));
}

}  // namespace

namespace {

// A signed contract is not deleted; a copy reaches its window as a new contract of today, with
// nothing written while the window is open.
TEST_F(GridAgrTest, DeleteBeforeSigningOnlyAndCopyUnwritten) {
  Admin->Exec(QStringLiteral("INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CurStat, HstCode, SgnDate) VALUES (1, 1, '5', 16, 7, '2025-01-10'),"
                             " (2, 1, '6', 0, 0, NULL);"
                             "SELECT setval(pg_get_serial_sequence('agrhdr','agrkey'), 2);"));
  EnsureAgrRights().LegalContractsLevel = 3;
  const auto keep = ShowAgrHeadFormHook;
  int shownAction = 0;
  QString shown, during;
  ShowAgrHeadFormHook = [&](TgridAgr* L, int Action) {
    shownAction = Action;
    shown = QStringLiteral("%1/%2/%3/%4/%5").arg(FieldTextOf(L->DataRec, QStringLiteral("AgrKey")), FieldTextOf(L->DataRec, QStringLiteral("AgrNum")))
                .arg(FieldIntOf(L->DataRec, QStringLiteral("CurStat")))
                .arg(L->CopySource())
                .arg(L->CopyStep());
    during = Admin->Scalar(QStringLiteral("SELECT count(*) FROM AgrHdr"));
    return false;
  };
  TgridAgr* list = Open(1);
  // The record Execute makes for the list's actions.
  std::unique_ptr<TFldsRec> rec(list->CreateRecord());
  list->SetRecord(rec.get());
  ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("AgrNum"), Variant(QStringLiteral("5")), 0));
  ASSERT_TRUE(list->BtnDelete->isVisible());
  {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    list->BtnDelete->trigger();
    EXPECT_EQ(prompter.Texts(), QStringList{U("Удалить договор можно только до подписания.")});
  }
  EXPECT_EQ(shownAction, 0);
  ASSERT_TRUE(list->BtnCopy->isVisible());
  list->BtnCopy->trigger();
  EXPECT_EQ(shownAction, int(actCopy));
  EXPECT_EQ(shown, U("/7/0/1/7")) << "no key, the next free number, preliminary, copying contract 1 in its step 7";
  EXPECT_EQ(during, U("2"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM AgrHdr")), QStringLiteral("2"));
  ShowAgrHeadFormHook = keep;
  list->SetRecord(nullptr);
  FreeAgrRights();
}

}  // namespace

namespace {

// Marked flat contracts: signing takes the preliminary ones, suspension those on guard, the
// current row stands in for no marks, and another session's lock stops the action.
TEST_F(GridAgrTest, MarkedFlatContractsSignSuspendAndStopOnLocks) {
  Admin->Exec(QStringLiteral("INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CurStat, HstCode, CurDate) VALUES"
                             " (1, 2, '1', 0, 0, NULL), (2, 2, '2', 16, 5, '2025-01-01'), (3, 2, '3', 32, 6, '2025-01-01');"
                             "INSERT INTO AgrHst (HstKey, AgrCode, SgnDate, SqnStat, oper) VALUES"
                             " (5, 2, '2025-01-01', 16, 0), (6, 3, '2025-01-01', 32, 2);"));
  EnsureAgrRights().IndividualContractsLevel = 3;
  TgridAgr* list = Open(2);
  list->Execute();
  QApplication::processEvents();
  ASSERT_TRUE(list->nSignMarked->isVisible());
  const auto states = [&] { return Admin->Scalar(QStringLiteral("SELECT string_agg(AgrNum||':'||(CurStat & 48), ',' ORDER BY AgrKey) FROM AgrHdr")); };
  const auto answerOk = [] {
    amb::test::onModal([](QWidget* W) {
      auto* f = qobject_cast<TFormAgrChgState*>(W);
      ASSERT_NE(f, nullptr);
      f->BtnOk->click();
    });
  };

  // Another live session holds a lock on a flat contract: nothing is done.
  {
    auto other = amb::test::ConnectOnTest(QStringLiteral("Other"));
    TAmbQuery oq;
    oq.SetDatabaseName(QStringLiteral("Other"));
    RunQueryLines(&oq, true, {QStringLiteral("SELECT IsLock FROM AmbLockDoc('AgrHdr', '3', '', 1, 'u', 'arm')")});
    oq.Close();
    list->Grid->MarkAll();
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    answerOk();
    list->nSuspendMarked->trigger();
    EXPECT_EQ(prompter.Texts(), QStringList{U("Есть заблокированные записи договоров. Операция невозможна.")});
    EXPECT_EQ(states(), QStringLiteral("1:0,2:16,3:32"));
    Admin->Exec(QStringLiteral("DELETE FROM AmbLocks"));
  }

  // Suspension touches the contract on guard only.
  list->Grid->MarkAll();
  answerOk();
  list->nSuspendMarked->trigger();
  EXPECT_EQ(states(), QStringLiteral("1:0,2:32,3:32"));

  // No marks: the current row; signing skips what is not preliminary.
  list->Grid->SelectedRows().Clear();
  ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("AgrNum"), Variant(QStringLiteral("2")), 0));
  answerOk();
  list->nSignMarked->trigger();
  EXPECT_EQ(states(), QStringLiteral("1:0,2:32,3:32"));
  list->Grid->MarkAll();
  answerOk();
  list->nSignMarked->trigger();
  EXPECT_EQ(states(), QStringLiteral("1:16,2:32,3:32"));

  // The roll-back of the current row's last step: the suspension is undone.
  list->Grid->SelectedRows().Clear();
  ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("AgrNum"), Variant(QStringLiteral("2")), 0));
  {
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerYes();
    list->nRollBackMarked->trigger();
    EXPECT_EQ(prompter.Texts(), QStringList{U("Вы хотите откатить последнее изменение у 1 договоров?")});
  }
  EXPECT_EQ(states(), QStringLiteral("1:16,2:16,3:32"));
  EXPECT_EQ(list->Grid->SelectedRows().Count(), 0);
  FreeAgrRights();
}

}  // namespace

namespace {

// A number another contract of the kind carries is taken only when the clerk agrees.
TEST_F(GridAgrTest, NumberChangeAsksAboutATakenNumber) {
  Admin->Exec(QStringLiteral("INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CurStat, HstCode) VALUES (1, 1, '5', 0, 0), (2, 1, '6', 0, 0),"
                             " (3, 2, '7', 0, 0)"));
  TgridAgr* list = Open(1);
  const struct {
    const char* Typed;
    int Answer;  // 0: no question expected
    const char* Numbers;
  } cases[] = {
      {"6", IDNO, "5,6,7"},
      // A flat contract's number is no conflict for legal persons.
      {"7", 0, "7,6,7"},
      {"6", IDYES, "6,6,7"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("AgrKey"), Variant(1), 0));
    amb::test::ScriptedPrompter prompter;
    if (cases[i].Answer) prompter.Answer(cases[i].Answer);
    amb::test::onModal([&](QWidget* W) {
      auto* f = qobject_cast<TFormString*>(W);
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->windowTitle().left(25), U("Изменение номера договора"));
      f->EValue->setText(U(cases[i].Typed));
      f->BtnOk->click();
    });
    list->ChangeNumber();
    EXPECT_EQ(prompter.Texts(), cases[i].Answer ? QStringList{U("Такой договор уже есть!\r\nБудем менять?")} : QStringList()) << i;
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(AgrNum, ',' ORDER BY AgrKey) FROM AgrHdr")), U(cases[i].Numbers)) << i;
  }
}

}  // namespace

namespace {

// A property goes onto the pending objects of the marked contracts that are not removed, once.
TEST_F(GridAgrTest, PropertiesOfMarkedContracts) {
  Admin->Exec(QStringLiteral("INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CurStat, HstCode) VALUES (1, 1, '1', 0, 0), (2, 1, '2', 0, 0);"
                             "INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, SqnStat) VALUES (1, 10, 0, 0), (1, 11, 0, 12),"
                             " (1, 12, 5, 0), (2, 20, 0, 4);"
                             "INSERT INTO AgrObjPrp (AgrCode, ObjCode, PrpCode) VALUES (2, 20, 7);"));
  TgridAgr* list = Open(1);
  TgridAgr::ChooseProperty = [](Variant& Key, QString& Name) {
    Key = Variant(7);
    Name = U("Банк");
    return true;
  };
  const auto props = [&] { return Admin->Scalar(QStringLiteral("SELECT string_agg(ObjCode||':'||PrpCode, ',' ORDER BY ObjCode) FROM AgrObjPrp")); };
  list->Grid->MarkAll();
  {
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerYes().Answer(IDOK);
    EXPECT_TRUE(list->ChangeProperty(true));
    EXPECT_EQ(prompter.Texts(), (QStringList{U("Добавить свойство \"Банк\" 2 договору(ам)?"), U("Свойства изменены!")}));
  }
  EXPECT_EQ(props(), QStringLiteral("10:7,20:7"));
  list->Grid->SelectedRows().Clear();
  ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("AgrNum"), Variant(QStringLiteral("2")), 0));
  {
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerYes().Answer(IDOK);
    EXPECT_TRUE(list->ChangeProperty(false));
    EXPECT_EQ(prompter.Texts().value(0), U("Убрать свойство \"Банк\" у 1 договора(ов)?"));
  }
  EXPECT_EQ(props(), QStringLiteral("10:7"));
  TgridAgr::ChooseProperty = nullptr;
}

}  // namespace

namespace {

// The ticked fields of the change window go into every marked contract, and their values are
// offered again next time.
TEST_F(GridAgrTest, ChangeByMarkedWritesTheTickedFields) {
  Admin->Exec(QStringLiteral("INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CurStat, HstCode, ErrFine, AgrName) VALUES"
                             " (1, 1, '1', 16, 5, 10, 'a'), (2, 1, '2', 0, 0, 20, 'b'), (3, 1, '3', 0, 0, 30, 'c')"));
  TgridAgr* list = Open(1);
  ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("AgrNum"), Variant(QStringLiteral("1")), 0));
  list->Grid->SelectedRows().SetCurrentRowSelected(true);
  ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("AgrNum"), Variant(QStringLiteral("2")), 0));
  list->Grid->SelectedRows().SetCurrentRowSelected(true);
  amb::test::onModal([](QWidget* W) {
    auto* f = qobject_cast<TFormAgrChange*>(W);
    ASSERT_NE(f, nullptr);
    f->CErrFine->setChecked(true);
    f->EErrFine->setText(QStringLiteral("55"));
    f->BtnOk->click();
    if (f->isVisible()) f->BtnCancelClick();
  });
  EXPECT_TRUE(list->ChangeMarked());
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(AgrNum||':'||ErrFine::int||':'||AgrName, ',' ORDER BY AgrKey) FROM AgrHdr")),
            QStringLiteral("1:55:a,2:55:b,3:30:c"));
  EXPECT_EQ(list->Grid->SelectedRows().Count(), 0);
  QString offered;
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TFormAgrChange*>(W);
    ASSERT_NE(f, nullptr);
    offered = f->EErrFine->text();
    f->BtnCancelClick();
  });
  EXPECT_FALSE(list->ChangeMarked());
  EXPECT_EQ(offered, QStringLiteral("55,00"));
}

}  // namespace

namespace {

// "Ген.треб." over every listed contract: a preliminary one is counted, a signed one without
// lines gives a zero sum and no bill.
TEST_F(GridAgrTest, BillGenerationCountsWhatItMade) {
  Admin->Exec(QStringLiteral("INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CurStat, HstCode) VALUES (1, 1, '1', 0, 0), (2, 1, '2', 16, 0)"));
  EnsureAgrRights().ClaimsLevel = 3;
  TgridAgr* list = Open(1);
  list->Execute();
  QApplication::processEvents();
  ASSERT_TRUE(list->BtnGenBill->isVisible());
  amb::test::onModal([](QWidget* W) {
    auto* d = qobject_cast<TFormGenBillPar*>(W);
    ASSERT_NE(d, nullptr);
    d->ETypeSel[2]->setChecked(true);
    d->BtnOk->click();
  });
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  list->BtnGenBill->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Сформировано=0\r\nПредварительных договоров=1\r\nНачислена нулевая сумма=1")});
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename='tmp_agrmakebill'")), QStringLiteral("0"));
  FreeAgrRights();
}

}  // namespace

namespace {

// "Сч.-фактуры" holds the bill places of the list's kind; an item opens the current contract's bills.
TEST_F(GridAgrTest, InvoicesMenuOpensTheContractBillsOfAPlace) {
  Admin->Exec(QStringLiteral("INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CurStat, HstCode) VALUES (1, 1, '1', 16, 0)"));
  GuardAndFlatPlaces();
  EnsureAgrRights().ClaimsLevel = 1;
  TgridAgr* list = Open(1);
  list->Execute();
  QApplication::processEvents();
  ASSERT_TRUE(list->nInvoices->menuAction()->isVisible());
  QStringList items;
  for (QAction* a : list->nInvoices->actions())
    if (!a->isSeparator()) items << a->text();
  ASSERT_EQ(items, QStringList{U("Охрана")});
  QString title;
  amb::test::onModal([&](QWidget* W) {
    title = W->windowTitle();
    W->close();
  });
  list->nInvoices->actions().constFirst()->trigger();
  QApplication::processEvents();
  EXPECT_EQ(title, U("Охрана (по договору)"));
  FreeAgrRights();
  PlaceList().Clear();
}

}  // namespace

namespace {

// The list's reports get the marked contracts' keys, or every listed one's.
TEST_F(GridAgrTest, ExcelReportsGetTheListsKeys) {
  Admin->Exec(QStringLiteral("INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CurStat, HstCode) VALUES (1, 2, '1', 0, 0), (2, 2, '2', 0, 0),"
                             " (3, 2, '3', 0, 0)"));
  if (!XLReportPoints()->FindPoint(QStringLiteral("GridAgrFlatPoint")))
    XLReportPoints()->RegisterPoint(QStringLiteral("GridAgrFlatPoint"), U("Печать в списке договоров по квартирам"), false,
                                    {U("Коды_договоров")}, {0});
  TgridAgr* list = Open(2);
  list->Execute();
  QApplication::processEvents();
  EXPECT_NE(XLReportPoints()->FindPoint(QStringLiteral("GridAgrFlatPoint"))->Controls.FindControl(list->nExcel->menuAction()), nullptr);
  EXPECT_EQ(list->ReportKeysText(), QStringLiteral("1,2,3"));
  ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("AgrNum"), Variant(QStringLiteral("3")), 0));
  list->Grid->SelectedRows().SetCurrentRowSelected(true);
  ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("AgrNum"), Variant(QStringLiteral("1")), 0));
  list->Grid->SelectedRows().SetCurrentRowSelected(true);
  EXPECT_EQ(list->ReportKeysText(), QStringLiteral("1,3"));
}

}  // namespace

namespace {

// "Импорт договоров" is offered only on a workstation whose options name the exchange word.
TEST_F(GridAgrTest, ArchiveImportNeedsTheExchangeWord) {
  TgridAgr* list = Open(1);
  list->Execute();
  EXPECT_FALSE(list->nImportZip->isVisible());
  EXPECT_TRUE(list->nExportZip->isVisible());
  Arm->Switches << QStringLiteral("agrexchange");
  TgridAgr* again = Open(1);
  again->Execute();
  EXPECT_TRUE(again->nImportZip->isVisible());
  Arm->Switches.clear();
}

}  // namespace
