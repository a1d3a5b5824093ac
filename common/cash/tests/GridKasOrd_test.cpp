// The cash order journal on the real test cluster: state modes and rights, the entry counts and
// mismatches of the working table, the defaults of a new order, the checks before a delete, the
// move to and from an accountable person, the mass change and the KO-3 register.
#include "AmbDBGrid.h"
#include "AmbFldLookup.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "Budget.h"
#include "ChildFormAvto.h"
#include "DataSet.h"
#include "EntryPagesFixture.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "DateEdit.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FormKOChg.h"
#include "FormKasOrd.h"
#include "GridRspDoc.h"
#include "GridRspMis.h"
#include "GridKasOrd.h"
#include "GuiTest.h"
#include "KasRecords.h"
#include "KasSection.h"
#include "OfficeSkip.h"
#include "RspSection.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "WindowActions.h"
#include "WorkbookRows.h"
#include "XLObjectSimple.h"
#include "OfficeSession.h"
#include "XLReport.h"
#include "XLWorkbook.h"

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <pugixml.hpp>

using entrytest::U;

namespace {

class GridKasOrdTest : public entrytest::SettingsStoreTest {
protected:
  void SetUp() override {
    SettingsStoreTest::SetUp();
    if (HasFatalFailure()) return;
    Admin->Exec(U("TRUNCATE KASSORDER, KassCBC, RSPDOC, RspMission, TblToTbl, pay;"
                  "DELETE FROM XLReportHdr WHERE Arm='Kassa';"));
    Kas = static_cast<TKasSection*>(Arm->AddSection(KasSectionClass(TKasVariant::Till), QStringLiteral("KASSA")));
    Kas->SetDatabase(Db);
    ASSERT_TRUE(Kas->Open());
    SetCurrentBudCode(2);
    SetBuhCurDocDate(D(3, 12));
    InstallKasOrdJournalHooks();
  }
  void TearDown() override {
    Grid.reset();
    KasOrdJournalHooks::SelectAdvanceReport = nullptr;
    RspDocHooks::SelectCashOrder = nullptr;
    SetCurrentBudCode(0);
    SettingsStoreTest::TearDown();
  }
  // An order stored directly: code, direction, state, number, day of March, sum.
  void Order(int Code, int Dir, int Stat, int Num, int Day, const char* Sum, int SrcFin = 2, int FlgAcc = 0, int SprKor = 0) {
    Admin->Exec(QStringLiteral("INSERT INTO KASSORDER (Code,FlgDir,Stat,NumDoc,DateDoc,DateReg,SumDoc,BudCode,SrcFin,RegCode,FlgAcc,SprKor,CodeKor,KorrName,Osnov,Place)"
                               " VALUES (%1,%2,%3,%4,'%5','%5',%6,2,%7,7,%8,%9,5,'Корр %1','Основание %1','P1');"
                               "SELECT setval(pg_get_serial_sequence('kassorder','code'), (SELECT MAX(code) FROM kassorder));")
                    .arg(Code)
                    .arg(Dir)
                    .arg(Stat)
                    .arg(Num)
                    .arg(Iso(3, Day))
                    .arg(QLatin1String(Sum))
                    .arg(SrcFin)
                    .arg(FlgAcc)
                    .arg(SprKor));
  }
  void Entry(int Code, const char* Deb, const char* Cre, const char* Sum) {
    Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Plan_Id,DateReg,DateDoc,NumDoc,Deb,Cre,SumPrv,Table_Id,Doc_Id,HTable_Id,HDoc_Id)"
                               " VALUES ('P1','%1','%1','1','%2','%3',%4,'korder',%5,'korder',%5)")
                    .arg(Iso(3, 5), QLatin1String(Deb), QLatin1String(Cre), QLatin1String(Sum))
                    .arg(Code));
  }
  TGridKasOrd* Open(int Mode = -1) {
    Grid = std::make_unique<TGridKasOrd>();
    Grid->SetStateMode(Mode);
    Grid->FltDateReg->SetIsOn(false);
    Grid->ShowPlain();
    Grid->Reopen();
    QApplication::processEvents();
    return Grid.get();
  }
  // "code:field ..." of every row in the list's order.
  QString Rows(const QStringList& Fields = {}) {
    QStringList out;
    TDataSet* ds = Grid->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      QStringList row;
      for (const QString& f : Fields) row << ds->FieldByName(f)->AsString().trimmed();
      out << ds->FieldByName(QStringLiteral("Code"))->AsString() + (row.isEmpty() ? QString() : QLatin1Char(':') + row.join(QLatin1Char(' ')));
    }
    return out.join(QStringLiteral("; "));
  }
  void GoTo(int Code) {
    Grid->GetDataSet()->Locate(QStringLiteral("Code"), Variant(Code), TLocateOptions(0));
    ASSERT_EQ(Grid->CurrentKey().ToInt(), Code);
  }
  // The action the journal's check turns Action on row Code into.
  int Check(int Action, int Code) {
    if (Code) GoTo(Code);
    Grid->CheckAction(Action, Variant(Code));
    return Action;
  }
  int Field(const char* Name) { return Grid->OrderRec()->FieldByName(QLatin1String(Name))->GetAsInteger(); }

  TKasSection* Kas = nullptr;
  std::unique_ptr<TGridKasOrd> Grid;
};

// The state mode is the "Проведенные" filter; the window's rights are those of its mode, so the
// posted journal of a user without add on posted orders adds preliminary ones.
TEST_F(GridKasOrdTest, StateModesAndRights) {
  Order(1, 0, 0, 1, 5, "10");
  Order(2, 0, 1, 1, 6, "20");
  struct Case {
    int Mode;
    const char* Rows;
    const char* Caption;
  } cases[] = {{0, "1", "Кассовые ордера (Проведенные)"}, {1, "2", "Кассовые ордера (Непроведенные)"}, {-1, "1; 2", "Кассовые ордера"}};
  for (const Case& c : cases) {
    TGridKasOrd* g = Open(c.Mode);
    EXPECT_EQ(g->GetStateMode(), c.Mode) << c.Mode;
    EXPECT_EQ(Rows(), QLatin1String(c.Rows)) << c.Mode;
    EXPECT_TRUE(g->windowTitle().startsWith(U(c.Caption))) << c.Mode;
    EXPECT_EQ(g->NUnposted->isVisible(), c.Mode != 1) << c.Mode;
  }
  Kas->OrdersRights = MakeActionSet({actView, actChange});
  TGridKasOrd* g = Open(0);
  EXPECT_FALSE(g->Rights.test(size_t(actAdd)));
  EXPECT_EQ(Check(actAdd, 0), actAdd);
  EXPECT_EQ(Field("Stat"), 1) << "the posted journal adds a preliminary order";
  Kas->UnpostedRights = MakeActionSet({actView});
  EXPECT_EQ(Check(actAdd, 0), actAdd);
  EXPECT_EQ(Field("Stat"), 0);
}

// The working table counts each order's entries; a difference below a kopeck is no mismatch;
// entries on accounts of another source of finance paint the row green.
TEST_F(GridKasOrdTest, EntriesMismatchesAndSourceOfFinance) {
  Order(1, 0, 0, 1, 5, "100");
  Entry(1, "201", "401.10", "99.995");
  Order(2, 0, 0, 2, 5, "100");
  Entry(2, "201", "401.10", "99.98");
  Order(3, 0, 0, 3, 5, "100");
  Order(4, 0, 0, 4, 5, "50");
  Entry(4, "201.11", "401.10", "50");  // 201.11 is of source 1, the order of 2
  TGridKasOrd* g = Open(0);
  EXPECT_EQ(Rows({QStringLiteral("PrvCount"), QStringLiteral("BadSrcFin")}), QStringLiteral("1:1 ; 2:1 ; 3:0 ; 4:1 1"));
  GoTo(3);
  EXPECT_EQ(g->GetDataSet()->FieldByName(QStringLiteral("PrvCount"))->DisplayText().trimmed(), QString()) << "no entries: blank";
  EXPECT_EQ(g->GetDataSet()->FieldByName(QStringLiteral("PrvSum"))->DisplayText().trimmed(), QString());
  GoTo(1);
  EXPECT_EQ(g->GetDataSet()->FieldByName(QStringLiteral("PrvCount"))->DisplayText().trimmed(), QStringLiteral("1"));
  struct Case {
    TFltBoolean* Field;
    bool Value;
    const char* Rows;
  } cases[] = {{g->FltChkSumPrv, true, "2; 3"}, {g->FltChkSumPrv, false, "1; 4"}, {g->FltPrvExist, false, "3"},
               {g->FltPrvExist, true, "1; 2; 4"}, {g->FltBadSrcFin, true, "4"}};
  for (const Case& c : cases) {
    for (TFltBoolean* f : {g->FltChkSumPrv, g->FltPrvExist, g->FltBadSrcFin}) f->SetIsOn(false);
    c.Field->Value = c.Value;
    c.Field->SetIsOn(true);
    g->Reopen();
    EXPECT_EQ(Rows(), QLatin1String(c.Rows)) << c.Field->Title.toStdString() << ' ' << c.Value;
  }
  for (TFltBoolean* f : {g->FltChkSumPrv, g->FltPrvExist, g->FltBadSrcFin}) f->SetIsOn(false);
  // "Дебет" restricts the orders to those with such an entry.
  g->FltDeb->SetValueText(0, QStringLiteral("201.11"));
  g->FltDeb->SetIsOn(true);
  g->Reopen();
  EXPECT_EQ(Rows(), QStringLiteral("4"));
}

// A new order takes the settings' defaults; a preliminary one has no posting date nor number, a
// posted one the current document date and the number after the last one of its series, whatever
// its day or budget; the other direction counts on its own.
TEST_F(GridKasOrdTest, NewOrderDefaultsAndNumbers) {
  Order(1, 0, 0, 7, 1, "10");
  Admin->Exec(U("UPDATE KASSORDER SET BudCode=3, DateReg='") + Iso(2, 1) + QStringLiteral("' WHERE Code=1"));
  Order(2, 1, 0, 40, 2, "10");
  Kas->Settings()->FieldByName(QStringLiteral("KorrSpr1"))->SetAsInteger(3);
  TGridKasOrd* g = Open(1);
  EXPECT_EQ(Check(actAdd, 0), actAdd);
  TFldsRec* rec = g->OrderRec();
  EXPECT_TRUE(rec->FieldByName(QStringLiteral("DateReg"))->IsNull());
  EXPECT_EQ(Field("NumDoc"), 0);
  EXPECT_EQ(Field("Stat"), 1);
  EXPECT_EQ(rec->FieldByName(QStringLiteral("DateDoc"))->GetAsDateTime(), D(3, 12));
  EXPECT_EQ(Field("BudCode"), 2);
  EXPECT_EQ(Field("RegCode"), 7);
  g = Open(0);
  EXPECT_EQ(Check(actAdd, 0), actAdd);
  rec = g->OrderRec();
  EXPECT_EQ(rec->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime(), D(3, 12));
  EXPECT_EQ(Field("NumDoc"), 8) << "after the receipt of another day and budget";
  EXPECT_EQ(Field("FlgDir"), 0);
  int action = actAddExpense;
  g->CheckAction(action, Variant(0));
  EXPECT_EQ(action, actAdd);
  EXPECT_EQ(Field("FlgDir"), 1);
  EXPECT_EQ(Field("NumDoc"), 41);
  EXPECT_EQ(Field("SprKor"), 3);
}

// A delete from another document's journal, of a closed period, or of an order with an
// advance document is stopped or asked about.
TEST_F(GridKasOrdTest, DeleteChecks) {
  Order(1, 0, 0, 1, 5, "10");
  Order(2, 0, 0, 2, 5, "10");
  Admin->Exec(U("INSERT INTO TblToTbl (SrcTbl,SrcId,DstTbl,DstId) VALUES ('plt',9,'кассовый ордер',2)"));
  Order(3, 0, 0, 3, 5, "10", 2, 1, 3);
  Admin->Exec(U("INSERT INTO RSPDOC (CodeDoc,Table_Id,CodeEmp,SumDoc) VALUES (3,'korder',5,10)"));
  // A link to an advance report that no longer exists is no link.
  Order(4, 0, 0, 4, 5, "10");
  Admin->Exec(U("INSERT INTO TblToTbl (SrcTbl,SrcId,SrcHTbl,SrcHId,DstTbl,DstId) VALUES ('rspmission',77,'rspmission',77,'кассовый ордер',4)"));
  Open(0);
  EXPECT_EQ(Rows({QStringLiteral("SrcTbl")}), QStringLiteral("1:; 2:plt; 3:; 4:"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_EQ(Check(actDelete, 2), actView);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Ордер добавлен в документе plt")});
  EXPECT_EQ(Check(actDelete, 4), actDelete);
  prompter.Clear();
  prompter.AnswerNo();
  EXPECT_EQ(Check(actDelete, 3), actNone);
  prompter.AnswerYes();
  EXPECT_EQ(Check(actDelete, 3), actDelete);
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Есть подотчет! Будем удалять?"), U("Есть подотчет! Будем удалять?")}));
  Entry(1, "201", "401.10", "10");
  CloseBefore(3, 10);
  prompter.Clear();
  prompter.Answer(IDOK);
  EXPECT_EQ(Check(actDelete, 1), actView);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Дата документа \rменьше даты последнего закрытого периода проводок")});
}

// "В подотчет" writes the advance document and puts it into the chosen report in one step; back
// it goes unless a payment hangs on it.
TEST_F(GridKasOrdTest, ToAndFromAccountablePerson) {
  Order(1, 1, 0, 1, 5, "300", 2, 0, 3);
  Admin->Exec(U("INSERT INTO RspMission (Id, CodeEmp, BudCode) VALUES (12, 5, 2)"));
  TGridKasOrd* g = Open(0);
  GoTo(1);
  g->UpdateCommands();
  EXPECT_TRUE(g->BtnAcc->isEnabled());
  EXPECT_EQ(g->BtnAcc->text(), U("В подотчет"));
  int asked = 0;
  KasOrdJournalHooks::SelectAdvanceReport = [&](TGridKasOrd&, TFldsRec& Order, int& Report) {
    ++asked;
    EXPECT_EQ(FieldIntOf(Order, QStringLiteral("CodeKor")), 5);
    Report = 12;
    return true;
  };
  g->BtnAccClick();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT FlgAcc FROM KASSORDER WHERE Code=1")), QStringLiteral("1"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT RspMis||' '||SumDoc::numeric(19,2) FROM RSPDOC WHERE CodeDoc=1 AND Table_Id='korder'")),
            QStringLiteral("12 300.00"));
  GoTo(1);
  g->UpdateCommands();
  EXPECT_EQ(g->BtnAcc->text(), U("С подотчета"));
  // With a payment the link stays.
  Admin->Exec(QStringLiteral("UPDATE RSPDOC SET KeyPay=50 WHERE CodeDoc=1; INSERT INTO pay (keypay, KeyGroup, FlgDir) VALUES (50, 50, 1)"));
  {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    g->BtnAccClick();
    EXPECT_EQ(prompter.Texts(), QStringList{U("Нельзя удалить подотчета пока по нему есть платеж.")});
  }
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM RSPDOC")), QStringLiteral("1"));
  Admin->Exec(QStringLiteral("DELETE FROM pay"));
  GoTo(1);
  g->BtnAccClick();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT FlgAcc FROM KASSORDER WHERE Code=1")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM RSPDOC")), QStringLiteral("0"));
  EXPECT_EQ(asked, 1);
}

// The advance documents' "Из кассы" lists only the person's orders not yet taken to the
// accountable account; the chosen one joins the report. "В подотчет" picks the report from the
// person's reports.
TEST_F(GridKasOrdTest, AdvanceReportSelectors) {
  Order(1, 1, 0, 1, 5, "300", 2, 0, 3);
  Order(2, 1, 0, 2, 5, "50", 2, 0, 3);
  Admin->Exec(U("UPDATE KASSORDER SET CodeKor=6 WHERE Code=2;"
                "DELETE FROM Employee WHERE keyemp IN (5, 6);"
                "INSERT INTO Employee (keyemp, family, Name) VALUES (5, 'Орлов', 'Олег'), (6, 'Белова', 'Анна');"
                "INSERT INTO RspMission (Id, CodeEmp, BudCode, Reg) VALUES (12, 5, 2, 7), (13, 6, 2, 7)"));
  ASSERT_TRUE(RspDocHooks::SelectCashOrder);
  TCustomArmSection* rsp = Arm->AddSection(ArmSectionClass<TRspSection>(), QStringLiteral("RSP"));
  rsp->SetDatabase(Db);
  ASSERT_TRUE(rsp->Open());
  QString listed;
  amb::test::onModal([&listed](QWidget* W) {
    auto* j = qobject_cast<TGridKasOrd*>(W);
    ASSERT_TRUE(j);
    EXPECT_FALSE(j->BtnAcc->isVisible());
    QStringList codes;
    TDataSet* ds = j->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) codes << ds->FieldByName(QStringLiteral("Code"))->AsString();
    listed = codes.join(QLatin1Char(','));
    ds->First();
    j->PerformAction(actSelect, true);
  });
  const int chosen = RspDocHooks::SelectCashOrder(
      nullptr, QStringLiteral("COALESCE(Ord.SprKor,0)=3 AND Ord.CodeKor=5 AND Ord.RegCode=7 AND Ord.BudCode=2 AND COALESCE(Ord.flgacc,0)=0"));
  EXPECT_EQ(listed, QStringLiteral("1"));
  ASSERT_EQ(chosen, 1);
  ASSERT_TRUE(MoveCashOrderToReport(Db->DatabaseName, chosen, 12));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT FlgAcc FROM KASSORDER WHERE Code=1")), QStringLiteral("1"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT RspMis FROM RSPDOC WHERE CodeDoc=1 AND Table_Id='korder'")), QStringLiteral("12"));
  // "В подотчет" opens the advance reports as the order's selector; cancelled, nothing changes.
  TGridKasOrd* g = Open(0);
  GoTo(2);
  int kind = -1;
  QString reports;
  amb::test::onModal([&kind, &reports](QWidget* W) {
    auto* r = qobject_cast<TGridRspMis*>(W);
    ASSERT_TRUE(r);
    kind = r->MasterKind;
    QStringList ids;
    if (TDataSet* ds = r->GetDataSet(); ds && ds->Active())
      for (ds->First(); !ds->Eof(); ds->Next()) ids << ds->FieldByName(QStringLiteral("Id"))->AsString();
    reports = ids.join(QLatin1Char(','));
    r->close();
  });
  g->BtnAccClick();
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(reports, QStringLiteral("13")) << "the reports of the order's person";
  EXPECT_EQ(Scalar(QStringLiteral("SELECT FlgAcc FROM KASSORDER WHERE Code=2")), QStringLiteral("0"));
}

// The mass change of the posting date skips rows of a closed period and counts them; a failure
// in any statement leaves every order as it was.
TEST_F(GridKasOrdTest, MassChangeOfDates) {
  Order(1, 0, 0, 1, 5, "10");
  Order(2, 0, 0, 2, 6, "10");
  Entry(1, "201", "401.10", "10");
  TGridKasOrd* g = Open(0);
  auto run = [&](TDateTime Date) {
    TAmbDBGrid* grid = g->DataGrid();
    for (int code : {1, 2}) {
      GoTo(code);
      grid->SelectedRows().SetCurrentRowSelected(true);
    }
    amb::test::onModal([Date](QWidget* W) {
      auto* form = qobject_cast<TFormKOChg*>(W);
      ASSERT_TRUE(form);
      form->LDateReg->setChecked(true);
      form->Record->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(Date);
      form->EDateReg->SetDate(Date);
      form->BtnOk->click();
    });
    g->ChangeMarked();
  };
  // An injected failure on the second order rolls back the first one too.
  Admin->Exec(QStringLiteral("CREATE OR REPLACE FUNCTION tst_ko_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                             " IF NEW.Code=2 THEN RAISE EXCEPTION 'injected'; END IF; RETURN NEW; END $$;"
                             "CREATE TRIGGER tst_ko_fail BEFORE UPDATE ON KASSORDER FOR EACH ROW EXECUTE FUNCTION tst_ko_fail();"));
  EXPECT_ANY_THROW(run(D(3, 20)));
  Admin->Exec(QStringLiteral("DROP TRIGGER tst_ko_fail ON KASSORDER; DROP FUNCTION tst_ko_fail();"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(to_char(DateReg,'DD'),',' ORDER BY Code) FROM KASSORDER")), QStringLiteral("05,06"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT to_char(DateReg,'DD') FROM BUHPROV")), QStringLiteral("05"));
  g->DataGrid()->SelectedRows().Clear();
  run(D(3, 20));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(to_char(DateReg,'DD'),',' ORDER BY Code) FROM KASSORDER")), QStringLiteral("20,20"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT to_char(DateReg,'DD') FROM BUHPROV")), QStringLiteral("20"));
  EXPECT_EQ(g->DataGrid()->SelectedRows().Count(), 0);
  // Into a closed period nothing moves.
  CloseBefore(3, 25);
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  run(D(3, 22));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Не изменено 2 документов в закрытом периоде!")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(to_char(DateReg,'DD'),',' ORDER BY Code) FROM KASSORDER")), QStringLiteral("20,20"));
  EXPECT_EQ(g->DataGrid()->SelectedRows().Count(), 2) << "skipped rows stay marked";
}

// KO-3 of three receipts and one expense: three lines, the expense beside the first receipt by
// date and number; without a template it says so.
TEST_F(GridKasOrdTest, KO3Register) {
  Order(1, 0, 0, 2, 6, "20");
  Order(2, 0, 0, 1, 5, "10");
  Order(3, 1, 0, 1, 7, "5");
  Order(4, 0, 0, 3, 8, "30");
  TGridKasOrd* g = Open(0);
  {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    g->PrintKO3(1);
    EXPECT_EQ(prompter.Texts(), QStringList{U("Нет шаблона")});
  }
  TAmbQuery q;
  q.SetParamCheck(true);
  q.SQL().Assign({QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES (:a, :n, :t)")});
  q.SetParamValue(QStringLiteral("a"), Variant(QStringLiteral("Kassa")));
  q.SetParamValue(QStringLiteral("n"), Variant(U("КО-3")));
  q.SetParamValue(QStringLiteral("t"), Variant(KO3DemoTemplate()));
  q.ExecSQL();
  QTemporaryDir dir;
  QString file;
  XLPrintWorkbookHook = [&](QWidget*, const QString& File, int, bool, TOfficeSession*) {
    file = dir.filePath(QStringLiteral("ko3.xlsx"));
    QFile::copy(File, file);
    return true;
  };
  g->PrintKO3(1);
  XLPrintWorkbookHook = nullptr;
  ASSERT_FALSE(file.isEmpty());
  const QStringList rows = prtest::SheetRows(file);
  QStringList lines;
  for (const QString& r : rows)
    if (r.contains(U("Основание "))) lines << r;
  ASSERT_EQ(lines.size(), 3) << rows.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(lines[0].contains(U("Основание 2")) && lines[0].contains(U("Основание 3"))) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].contains(U("Основание 1")) && !lines[1].contains(U("Основание 3")));
  EXPECT_TRUE(lines[2].contains(U("Основание 4")));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT to_regclass('pg_temp.tmp_ko3in') IS NULL")), QStringLiteral("t"));
  {
    // "Просмотр" where the office program does not start and the desktop has no opener: the
    // clerk is told where the register was written and keeps a copy.
    const QString broken = dir.filePath(QStringLiteral("soffice"));
    QFile(broken).open(QIODevice::WriteOnly);
    OfficeSetup::FindProgramHook = [broken] { return broken; };
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir.path().toLocal8Bit());
    const QString kept = dir.filePath(U("КО-3.xlsx"));
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerYes().AnswerFile(kept);
    QAction* view = nullptr;
    for (QAction* a : g->NPrintKO3->menu()->actions())
      if (a->text() == U("Просмотр")) view = a;
    ASSERT_TRUE(view);
    view->trigger();
    qputenv("PATH", path);
    OfficeSetup::FindProgramHook = nullptr;
    ASSERT_EQ(prompter.Texts().size(), 1);
    EXPECT_TRUE(prompter.Texts()[0].contains(QStringLiteral(".xlsx"))) << prompter.Texts()[0].toStdString();
    int viewed = 0;
    for (const QString& r : prtest::SheetRows(kept))
      if (r.contains(U("Основание "))) ++viewed;
    EXPECT_EQ(viewed, 3);
  }
  // A page of the register for a person to look at (needs the office program).
  AMB_SKIP_WITHOUT_OFFICE();
  const QString pdf = dir.filePath(QStringLiteral("ko3.pdf"));
  XLConvertWorkbook(file, pdf);
  ASSERT_TRUE(QFile::exists(pdf));
  QProcess png;
  const QString base = amb::test::screensFolder() + QStringLiteral("/till_ko3");
  png.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-singlefile"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, base});
  ASSERT_TRUE(png.waitForFinished(30000));
  EXPECT_TRUE(QFile::exists(base + QStringLiteral(".png")));
}

// The journal's screen: the demo-like orders with the green row of another source of finance.
TEST_F(GridKasOrdTest, Screen) {
  Order(1, 0, 0, 1, 5, "1500");
  Entry(1, "201", "401.10", "1500");
  Order(2, 1, 0, 1, 6, "700", 2, 0, 3);
  Entry(2, "401.10", "201", "700");
  Order(3, 0, 0, 2, 7, "250");
  Entry(3, "201.11", "401.10", "250");
  Order(4, 1, 1, 1, 8, "120");
  TGridKasOrd* g = Open(-1);
  g->resize(1200, 360);
  GoTo(1);
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(g, amb::test::screensFolder() + QStringLiteral("/till_journal.png")));
}

}  // namespace

// A new order is written by "Сохранить": while its window is open, and after "Выход", the
// journal's table holds what it held before.
TEST_F(GridKasOrdTest, NewOrderWrittenOnSaveOnly) {
  Order(1, 0, 0, 7, 1, "10");
  TGridKasOrd* g = Open(0);
  ASSERT_TRUE(g->BtnAdd->isEnabled());
  const QString before = Scalar(QStringLiteral("SELECT count(*) FROM KASSORDER"));
  QString during, window;
  amb::test::onModal([this, &during, &window](QWidget* W) {
    window = QString::fromLatin1(W->metaObject()->className());
    during = Scalar(QStringLiteral("SELECT count(*) FROM KASSORDER"));
    if (auto* form = qobject_cast<TChildFormAvto*>(W)) form->BtnCancel->click();
    else W->close();
  });
  g->BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(window, QStringLiteral("TFormKasOrd"));
  EXPECT_EQ(during, before);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM KASSORDER")), before);
}

// "Расход" proposes a number no order of its series holds, even when the last created one was
// numbered lower; after "Сохранить" the journal shows the new order at once, current.
TEST_F(GridKasOrdTest, NewExpenseNumberFreeAndShown) {
  Order(1, 1, 0, 2, 4, "10");
  Order(2, 1, 0, 1, 3, "10");
  TGridKasOrd* g = Open(0);
  QString proposed, texts;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormKasOrd*>(W);
    if (!form) {
      W->close();
      return;
    }
    proposed = form->ENumDoc->text().trimmed();
    form->ESrcFin->SelectChoice(2, QString());
    form->ESprKor->SetValue(QStringLiteral("0"));
    form->ESprKor->PostToField();
    form->EKorrName->setFocus();
    amb::test::typeText(form->EKorrName, U("Петров П.П."));
    QTest::keyClick(form->EKorrName, Qt::Key_Tab);
    form->ESumDoc->setFocus();
    amb::test::typeText(form->ESumDoc, QStringLiteral("25"));
    QTest::keyClick(form->ESumDoc, Qt::Key_Tab);
    QApplication::processEvents();
    amb::test::ScriptedPrompter prompter;
    form->BtnOk->click();
    QApplication::processEvents();
    texts = prompter.Texts().join(QLatin1Char('\n'));
    if (!form->isVisible()) return;
    texts += QStringLiteral(" (the window stayed)");
    prompter.Answer(IDNO);
    form->BtnCancelClick();
    prompter.Clear();
  });
  g->BtnAddOut->trigger();
  QApplication::processEvents();
  EXPECT_EQ(proposed, QStringLiteral("3"));
  EXPECT_TRUE(texts.isEmpty()) << texts.toStdString();
  const QString code = Scalar(QStringLiteral("SELECT code FROM KASSORDER WHERE numdoc=3"));
  ASSERT_FALSE(code.isEmpty());
  EXPECT_EQ(Rows(), QStringLiteral("2; 1; ") + code);
  EXPECT_EQ(g->CurrentKey().ToInt(), code.toInt());
}
