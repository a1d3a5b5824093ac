// The chart of accounts window on the real database: levels, the whole subtree, balances at the
// opening-balance date, the selector without balances, the proposed number and the walk.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "Budget.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSectionTest.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FormCopyAcc.h"
#include "FormPlan.h"
#include "GridPlan.h"
#include "AmbPageControl.h"
#include <QtWidgets/QLabel>
#include <functional>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include "GuiTest.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "AmbFldRefLookup.h"
#include "BuhRecords.h"
#include "BuhRights.h"
#include "BuhOstOps.h"
#include "CouSection.h"
#include "Prompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"


#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class GridPlanTest : public BuhSectionTest {
protected:
  void SetUp() override {
    Seed(QStringLiteral(
        "TRUNCATE buhplan, buhost, BUHPROV;"
        "INSERT INTO buhplan (Code, Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance) VALUES"
        " (1,'P1','101','101','Основные средства',1,0), (2,'P1','101.1','1','Здания',1,0), (3,'P1','101.1.1','1','Жилые',0,0),"
        " (4,'P1','101.2','2','Машины',0,0), (5,'P1','201','201','Касса',0,0), (6,'P1','301','301','Расчеты',0,1),"
        " (7,'P1','101.10A','10A','Буквенный',0,0), (8,'P2','401','401','Чужой план',0,0);"
        "INSERT INTO buhost (Plan_Id, Path, DateClose, BudCode, Reg, DebBeg, CreBeg) VALUES"
        " ('P1','101.1.1','2025-01-01',1,0,150,0), ('P1','101.2','2025-01-01',1,0,50,0),"
        " ('P1','301','2025-01-01',1,0,0,70), ('P1','201','2024-01-01',1,0,999,0);"
        "SELECT setval(pg_get_serial_sequence('buhplan','code'), 100);"));
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    InstallRefWindowHooks();
    StartSection();
    SetCurrentBudCode(1);
  }
  std::unique_ptr<TGridPlan> Open(bool Selector = false) {
    auto w = std::make_unique<TGridPlan>();
    // As the reference opens it: a list without the select action, a selector with it.
    TActionSet set = w->Actions;
    if (Selector) set.set(actSelect);
    else set.reset(actSelect);
    w->SetActions(set);
    w->SetRef(BuhPlanRef());
    w->resize(900, 320);
    w->show();
    QApplication::processEvents();
    w->Reopen();
    return w;
  }
  // "Path=Debit/Credit" per row, in list order.
  static QStringList Rows(TGridPlan& W) {
    QStringList out;
    TDataSet* ds = W.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      QString line = ds->FieldByName(QStringLiteral("Path"))->AsString();
      if (TField* d = ds->FindField(QStringLiteral("DebBeg")))
        line += QLatin1Char('=') + QString::number(d->AsFloat()) + QLatin1Char('/') +
                QString::number(ds->FieldByName(QStringLiteral("CreBeg"))->AsFloat());
      out << line;
    }
    ds->First();
    return out;
  }
  static void Locate(TGridPlan& W, const QString& Path) {
    TDataSet* ds = W.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("Path"))->AsString() == Path) return;
    ADD_FAILURE() << Path.toStdString();
  }
  // The current account's window, opened for a change, handed to Check; any other window
  // fails the test.
  static void ChangeAccount(TGridPlan& W, const std::function<void(TFormPlan* Form)>& Check) {
    bool seen = false;
    amb::test::onModal([&](QWidget* Window) {
      auto* form = qobject_cast<TFormPlan*>(Window);
      if (!form) {
        ADD_FAILURE() << Window->metaObject()->className() << " " << Window->windowTitle().toStdString();
        for (QLabel* l : Window->findChildren<QLabel*>()) ADD_FAILURE() << l->text().toStdString();
        Window->close();
        return;
      }
      seen = true;
      Check(form);
    });
    W.ExecuteAction(actChange);
    EXPECT_TRUE(seen);
  }
};

// One level at a time: the top level lists accounts without a dot; an open level lists itself
// and its direct sub-accounts; the whole subtree lists everything below. Balances are those of
// the opening-balance date summed up the tree, of the current chart only.
TEST_F(GridPlanTest, LevelsSubtreeAndBalances) {
  auto w = Open();
  EXPECT_EQ(Rows(*w), (QStringList{QStringLiteral("101=200/0"), QStringLiteral("201=0/0"), QStringLiteral("301=0/70")}));
  EXPECT_FALSE(w->BtnZoomOut->isEnabled());
  Locate(*w, QStringLiteral("101"));
  w->ZoomIntoRow();
  EXPECT_EQ(w->Level(), QStringLiteral("101"));
  EXPECT_EQ(Rows(*w), (QStringList{QStringLiteral("101=200/0"), QStringLiteral("101.1=150/0"), QStringLiteral("101.10A=0/0"),
                                   QStringLiteral("101.2=50/0")}));
  EXPECT_TRUE(w->windowTitle().contains(QStringLiteral(" по счету: 101"))) << w->windowTitle().toStdString();
  // No budget chosen: the caption ends with the level, without empty brackets.
  SetCurrentBudCode(0);
  w->SetLevel(QStringLiteral("101"));
  EXPECT_EQ(w->windowTitle().toStdString(), (BuhPlanRef()->GetCaption() + QStringLiteral(" по счету: 101")).toStdString());
  SetCurrentBudCode(1);
  w->SetLevel(QStringLiteral("101"));
  EXPECT_TRUE(amb::test::grabPng(w.get(), amb::test::screensFolder() + QStringLiteral("/chart-of-accounts-zoomed.png")));
  auto* zoom = qobject_cast<TFltBoolean*>(w->FltZoomed);
  ASSERT_NE(zoom, nullptr);
  zoom->Value = true;
  zoom->SetIsOn(true);
  w->Reopen();
  EXPECT_EQ(Rows(*w).size(), 5);
  zoom->SetIsOn(false);
  w->ZoomOut();
  EXPECT_EQ(w->Level(), QString());
  EXPECT_EQ(Rows(*w).size(), 3);
}

// Enter on an account with sub-accounts opens it, on the open level goes back to its parent;
// Ctrl+PgUp leaves the level.
TEST_F(GridPlanTest, EnterAndZoomKeys) {
  auto w = Open();
  Locate(*w, QStringLiteral("101"));
  EXPECT_TRUE(w->GridKeyDown(Qt::Key_Return, Qt::NoModifier));
  EXPECT_EQ(w->Level(), QStringLiteral("101"));
  Locate(*w, QStringLiteral("101.1"));
  EXPECT_TRUE(w->GridKeyDown(Qt::Key_PageDown, Qt::ControlModifier));
  EXPECT_EQ(w->Level(), QStringLiteral("101.1"));
  EXPECT_EQ(Rows(*w).size(), 2);
  Locate(*w, QStringLiteral("101.1"));
  EXPECT_TRUE(w->GridKeyDown(Qt::Key_Return, Qt::NoModifier));
  EXPECT_EQ(w->Level(), QStringLiteral("101"));
  EXPECT_TRUE(w->GridKeyDown(Qt::Key_PageUp, Qt::ControlModifier));
  EXPECT_EQ(w->Level(), QString());
}

// The selector computes no balances and has no service menu.
TEST_F(GridPlanTest, SelectorWithoutBalances) {
  auto w = Open(true);
  TDataSet* ds = w->GetDataSet();
  ASSERT_TRUE(ds->Active());
  EXPECT_EQ(ds->FieldByName(QStringLiteral("DebBeg"))->AsFloat(), 0.0);
  EXPECT_TRUE(ds->FieldByName(QStringLiteral("DebBeg"))->IsNull());
  EXPECT_FALSE(w->NService->menuAction()->isVisible());
  EXPECT_FALSE(w->windowTitle().contains(QLatin1Char('(')));
}

// The proposed number: one more than the largest whole number at any depth below the parent,
// letters ignored; at the top level among top-level accounts.
TEST_F(GridPlanTest, ProposedNumber) {
  auto w = Open();
  EXPECT_EQ(w->ProposedNumber(QStringLiteral("101")), 3);
  EXPECT_EQ(w->ProposedNumber(QStringLiteral("101.1")), 2);
  EXPECT_EQ(w->ProposedNumber(QString()), 302);
  EXPECT_EQ(w->ProposedNumber(QStringLiteral("201")), 1);
}

}  // namespace

namespace {

// The account window of a leaf: its caption and lock comment, the total of its own balances,
// one panel for an active account, the budgets page with its rows.
TEST_F(GridPlanTest, AccountWindowOfALeaf) {
  Admin->Exec(QStringLiteral("DELETE FROM BuhSrcFin; INSERT INTO BuhSrcFin (Id, shifr, name) VALUES (1, '01', 'Городской бюджет')"));
  auto w = Open();
  Locate(*w, QStringLiteral("101"));
  w->ZoomIntoRow();
  Locate(*w, QStringLiteral("101.2"));
  ChangeAccount(*w, [&](TFormPlan* form) {
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("Субсчет счета 101 ("))) << form->windowTitle().toStdString();
    QString lock;
    form->GetLockComment(form->Record, lock);
    EXPECT_EQ(lock, QStringLiteral("Счет :101.2"));
    EXPECT_EQ(form->EDebBeg->text(), QStringLiteral("50,00"));
    EXPECT_FALSE(form->PCreBeg->isVisibleTo(form));
    EXPECT_EQ(form->LDebBeg->text(), QStringLiteral("Остаток"));
    form->Pages->SetActivePage(form->PgBud);
    QApplication::processEvents();
    auto* page = qobject_cast<TGridPlanOst_*>(form->GetPageForm(0));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->GetDataSet() && page->GetDataSet()->Active());
    EXPECT_EQ(page->GetDataSet()->RecordCount(), 1);
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/account-budgets-page.png")));
    form->BtnCancel->click();
  });
}

// A parent's budgets page shows the sums of its sub-accounts and allows nothing.
TEST_F(GridPlanTest, ParentBudgetsPageSums) {
  auto w = Open();
  Locate(*w, QStringLiteral("101"));
  ChangeAccount(*w, [&](TFormPlan* form) {
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("Счет ("))) << form->windowTitle().toStdString();
    form->Pages->SetActivePage(form->PgBud);
    QApplication::processEvents();
    auto* page = qobject_cast<TGridPlanOst_*>(form->GetPageForm(0));
    ASSERT_NE(page, nullptr);
    TDataSet* ds = page->GetDataSet();
    ASSERT_TRUE(ds && ds->Active());
    ASSERT_EQ(ds->RecordCount(), 1);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("DebBeg"))->AsFloat(), 200.0);
    for (int a : {actAdd, actChange, actDelete, actCopy}) EXPECT_FALSE(InActionSet(a, page->Actions)) << a;
    form->BtnCancel->click();
  });
}

}  // namespace

namespace {

// One default COSGU per side: marking a second code takes the mark from the first, marking the
// marked one clears it; adding a code twice keeps one row.
TEST_F(GridPlanTest, CosguMarksOnePerSide) {
  Admin->Exec(QStringLiteral("TRUNCATE BuhCOSGUByPlan;"
                             "INSERT INTO BuhCOSGUByPlan (Plan_Id, Path, COSGU, Deb, Cre) VALUES ('P1','101.1','211','*','*'),"
                             " ('P1','101.1','212',' ',' '), ('P2','101.1','211','*',' ')"));
  TPlanRec rec(Db->DatabaseName);
  rec.FieldByName(QStringLiteral("Path"))->SetAsString(QStringLiteral("101.1.1"));
  TGridCOSGU_ page;
  page.SetMasterRecord(&rec);
  EXPECT_EQ(page.Level(), QStringLiteral("101.1"));
  const auto marks = [this] {
    return Admin->Scalar(QStringLiteral("SELECT string_agg(Plan_Id||COSGU||COALESCE(Deb,'_')||COALESCE(Cre,'_'), ',' ORDER BY Plan_Id, COSGU)"
                                        " FROM BuhCOSGUByPlan"));
  };
  page.ToggleMark(QStringLiteral("Deb"), QStringLiteral("212"));
  EXPECT_EQ(marks(), QStringLiteral("P1211 *,P1212* ,P2211* "));
  page.ToggleMark(QStringLiteral("Deb"), QStringLiteral("212"));
  EXPECT_EQ(marks(), QStringLiteral("P1211 *,P1212  ,P2211* "));
  page.AddCode(QStringLiteral("212"));
  page.AddCode(QStringLiteral("213"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM BuhCOSGUByPlan WHERE Plan_Id='P1'")), QStringLiteral("3"));
}

// Deleting is refused for an account with sub-accounts, then for one with entries (through a
// sub-account too); a leaf without entries passes.
TEST_F(GridPlanTest, DeleteRefusals) {
  Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Plan_Id, Deb, Cre, SumPrv, Table_Id, Doc_Id) VALUES ('P1','101.1.1','301',1,'t',1)"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK).Answer(IDOK);
  TFormPlan form;
  TPlanRec rec(Db->DatabaseName);
  form.Mode = actDelete;
  form.Record = &rec;
  for (const auto& [path, ok] : {std::pair{"101.1", false}, std::pair{"301", false}, std::pair{"101.2", true}}) {
    rec.FieldByName(QStringLiteral("Path"))->SetAsString(QLatin1String(path));
    EXPECT_EQ(form.ValidateRecord(), ok) << path;
  }
  // 101.1 has sub-accounts; 301 has an entry of its own.
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("Есть субсчета!"), QStringLiteral("Есть проводки!")}));
  form.Record = nullptr;
}

}  // namespace

namespace {

// The copy dialog: a refusal keeps it open on its field; a good target gets the source's tree.
TEST_F(GridPlanTest, CopySubAccountsDialog) {
  Admin->Exec(QStringLiteral("INSERT INTO buhplan (Code, Plan_Id, Path, Shifr, Name, TypeSub, SrcFin) VALUES (20,'P1','401','401','Новый',1,2)"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormCopyAcc*>(Window);
    if (!form) {
      ADD_FAILURE() << Window->metaObject()->className();
      Window->close();
      return;
    }
    EXPECT_EQ(form->EDst->text(), QStringLiteral("101"));
    form->EDst->setText(QStringLiteral("201"));
    form->BtnOk->click();
    EXPECT_TRUE(form->isVisible());
    form->EDst->setText(QStringLiteral("401"));
    form->BtnOk->click();
  });
  EXPECT_TRUE(ShowCopySubAccountsDialog(QStringLiteral("101")));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("У нового счета не может быть субсчетов")});
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(Path||':'||SrcFin, ' ' ORDER BY Path) FROM buhplan WHERE Path LIKE '401.%'")),
            QStringLiteral("401.1:2 401.1.1:2 401.10A:2 401.2:2"));
}

}  // namespace

namespace {

// On the head centre's workstation with the change right: a space on "Скрытый" flips the flag,
// clearing balances asks (No by default) and zeroes the rows of the account and its
// sub-accounts, the type change of marked accounts asks and sets the type.
TEST_F(GridPlanTest, ServiceCommandsOnTheHeadCentre) {
  auto* cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
  cou->CouNo = kHeadCouNo;
  EnsureBuhRights().PlanRights = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy});
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes().AnswerYes();
  auto w = Open();
  // Hidden accounts stay listed, so the flag can go back.
  w->SetFull(true);
  w->Reopen();
  Locate(*w, QStringLiteral("101"));
  ASSERT_TRUE(w->NAddSub->isVisible());
  w->ToggleFlag(QStringLiteral("Del"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Del FROM buhplan WHERE Path='101'")), QStringLiteral("1"));
  EXPECT_EQ(w->GetDataSet()->FieldByName(QStringLiteral("Path"))->AsString(), QStringLiteral("101"));
  w->ToggleFlag(QStringLiteral("Del"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Del FROM buhplan WHERE Path='101'")), QStringLiteral("0"));

  Locate(*w, QStringLiteral("101"));
  w->ClearBalances();
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*)||'/'||SUM(DebBeg+CreBeg)::int FROM buhost WHERE Path LIKE '101%'")), QStringLiteral("2/0"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT DebBeg::int FROM buhost WHERE Path='301'")), QStringLiteral("0"));

  Locate(*w, QStringLiteral("201"));
  w->ChangeMarkedTypes(3);
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT TypeBalance FROM buhplan WHERE Path='201'")), QStringLiteral("3"));
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("Вы уверены, что хотите удалить остатки ПО ВСЕМ ЦОУ по счету 101"),
                                           QStringLiteral("Установить тип счетов в забалансовый?")}));
  FreeBuhRights();
}

}  // namespace

namespace {

// "SQL добавления счета": the file is asked with the account's name, the script written there,
// "Ok" shown; the chosen name is kept for the next time.
TEST_F(GridPlanTest, InsertScriptExport) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("101_1.sql"));
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerFile(file).Answer(IDOK);
  auto w = Open();
  Locate(*w, QStringLiteral("101"));
  w->ZoomIntoRow();
  Locate(*w, QStringLiteral("101.1"));
  w->ExportInsertScript();
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString script = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(script.contains(QStringLiteral("101.1.1"))) << script.toStdString();
  EXPECT_LT(script.indexOf(QStringLiteral("'101.1.1'")), script.indexOf(QStringLiteral("'101.1'")));
  EXPECT_EQ(prompter.Texts().value(0), QStringLiteral("Ok"));
}

}  // namespace

namespace {

// On centre 100 with the right to change balances the budgets page gets the transfer button,
// enabled on a COSGU row of another centre; the transfer merges that row into the head
// centre's row of the same code.
TEST_F(GridPlanTest, HeadCentreTransferButton) {
  Admin->Exec(QStringLiteral("DELETE FROM BuhSrcFin; INSERT INTO BuhSrcFin (Id, shifr, name) VALUES (1, '01', 'Городской бюджет');"
                             "DELETE FROM buhost WHERE Path='101.2';"
                             "INSERT INTO buhost (Id, Plan_Id, Path, DateClose, BudCode, Reg, CBC, COSGU, DebBeg, CreBeg) VALUES"
                             " (101,'P1','101.2','2025-01-01',1,5,'K1','211',10,0), (102,'P1','101.2','2025-01-01',1,100,'K1','211',4,0)"));
  auto* cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
  cou->CouNo = kHeadCouNo;
  TBuhRights& rights = EnsureBuhRights();
  rights.PlanRights = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy});
  rights.ChangeBalances = true;
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  auto w = Open();
  // All centres, as the head centre's filter switched off shows them.
  ASSERT_NE(w->FltHeadCou, nullptr);
  w->FltHeadCou->SetIsOn(false);
  Locate(*w, QStringLiteral("101"));
  w->ZoomIntoRow();
  Locate(*w, QStringLiteral("101.2"));
  bool enabled = false;
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormPlan*>(Window);
    if (!form) {
      ADD_FAILURE() << Window->metaObject()->className();
      Window->close();
      return;
    }
    form->Pages->SetActivePage(form->PgBud);
    QApplication::processEvents();
    auto* page = qobject_cast<TGridPlanOst_*>(form->GetPageForm(0));
    if (page && page->BtnHeadCou) {
      TDataSet* ds = page->GetDataSet();
      for (ds->First(); !ds->Eof() && ds->FieldByName(QStringLiteral("Reg"))->AsInteger() != 5; ds->Next()) {
      }
      page->UpdateCommands();
      enabled = page->BtnHeadCou->isEnabled();
      page->MoveToHeadCentre();
    }
    // A page change can no longer be cancelled: the window is closed with OK.
    form->BtnOk->click();
  });
  w->ExecuteAction(actChange);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Поменять ЦОУ 5 на 100?")});
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(Reg||':'||DebBeg::int, ' ' ORDER BY Reg) FROM buhost WHERE Path='101.2' AND COSGU='211'")),
            QStringLiteral("100:14"));
  FreeBuhRights();
}

}  // namespace

namespace {

// "Добавить" of the account's COSGU page picks any code of the COSGU reference in its
// selection window and lists it on the page.
TEST_F(GridPlanTest, CosguPageAddsACodeChosenInTheReference) {
  Admin->Exec(QStringLiteral("TRUNCATE BuhCOSGUByPlan; DELETE FROM BuhCOSGU;"
                             "INSERT INTO BuhCOSGU (shifr, name) VALUES ('211', 'Заработная плата'), ('225', 'Работы, услуги');"
                             "INSERT INTO BuhCOSGUByPlan (Plan_Id, Path, COSGU, Deb, Cre) VALUES ('P1','101.1','211',' ',' ')"));
  auto w = Open();
  Locate(*w, QStringLiteral("101"));
  w->ZoomIntoRow();
  Locate(*w, QStringLiteral("101.1"));
  bool picked = false;
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormPlan*>(Window);
    ASSERT_NE(form, nullptr) << Window->metaObject()->className();
    form->Pages->SetActivePage(form->PgCOSGU);
    QApplication::processEvents();
    TGridCOSGU_* page = nullptr;
    for (int i = 0; i < 2 && !page; ++i) page = qobject_cast<TGridCOSGU_*>(form->GetPageForm(i));
    ASSERT_NE(page, nullptr);
    amb::test::onModal([&](QWidget* Select) {
      auto* grid = qobject_cast<TGridCustomDataSet*>(Select);
      ASSERT_NE(grid, nullptr) << Select->metaObject()->className();
      TDataSet* ds = grid->GetDataSet();
      ASSERT_TRUE(ds && ds->Active());
      for (ds->First(); !ds->Eof(); ds->Next())
        if (ds->FieldByName(QStringLiteral("shifr"))->AsString().trimmed() == QLatin1String("225")) break;
      picked = !ds->Eof();
      grid->BtnSelect->trigger();
    });
    page->BtnAdd->trigger();
    EXPECT_EQ(page->GetDataSet()->FieldByName(QStringLiteral("COSGU"))->AsString().trimmed(), QStringLiteral("225"));
    // The page's rows are stored already, yet "Выход" stays: it would take them back.
    EXPECT_TRUE(form->BtnCancel->isEnabled());
    form->BtnOk->click();
  });
  w->ExecuteAction(actChange);
  EXPECT_TRUE(picked);
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(COSGU, ',' ORDER BY COSGU) FROM BuhCOSGUByPlan "
                                         "WHERE Plan_Id='P1' AND Path='101.1'")),
            QStringLiteral("211,225"));
}

}  // namespace

namespace {

// The balance row window names its account and budget through their references and offers only
// the COSGU codes allowed for the account.
TEST_F(GridPlanTest, BalanceRowWindowLooksItsCodesUp) {
  TBuhOstRec rec(Db->DatabaseName);
  rec.FieldByName(QStringLiteral("Plan_Id"))->SetAsString(QStringLiteral("P1"));
  rec.FieldByName(QStringLiteral("Path"))->SetAsString(QStringLiteral("101.1.1"));
  rec.FieldByName(QStringLiteral("BudCode"))->SetAsInteger(1);
  TFormPlanOst form;
  form.Mode = actChange;
  form.SetRecord(&rec);
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.EPath->DisplayControl()->property("text").toString(), QStringLiteral("Жилые"));
  EXPECT_TRUE(form.ECOSGU->ExternalWhere.contains(QStringLiteral("BuhCOSGUByPlan"))) << form.ECOSGU->ExternalWhere.toStdString();
  EXPECT_TRUE(form.ECOSGU->ExternalWhere.contains(QStringLiteral("'101.1'"))) << form.ECOSGU->ExternalWhere.toStdString();
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/account-balance-row.png")));
  form.SetRecord(nullptr);
}

}  // namespace
