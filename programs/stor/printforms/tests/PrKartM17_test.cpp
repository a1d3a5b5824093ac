// The card M-17 on the real test cluster: its rows per date, document and correspondent with
// the balance after each date, the demo template filled, and marked cards printed one workbook
// each after one dialog.
#include "AmbDatabase.h"
#include "AmbSchema.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "Firm.h"
#include "FltFlags.h"
#include "GridStorCard.h"
#include "GuiTest.h"
#include "IAmbDBGrid.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "PrKartM17.h"
#include "PrStorForms.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "StorDef.h"
#include "StorPrintFixture.h"
#include "StorPrintMenu.h"
#include "StorRec.h"
#include "TestDatabase.h"
#include "XLObjectSimple.h"
#include "WorkbookRows.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Card 1: an opening balance only. Card 2: an opening quantity without a sum, a receipt from a
// supplier on 1 February, and on 5 February a transfer to warehouse "Склад № 2" and an issue to a
// party without a name through Петров. Card 3: a line dated before its opening date.
class PrKartM17Test : public ::testing::Test {
protected:
  // Seeds through a separate connection before the program's own database is opened. Card 2 opens
  // with RestCnt 3 but RestSum 0, card 3 opens on 1 March although its document 14 is dated 20
  // February, and firm 9402 has an empty name, so the correspondent of document 13 has to come
  // from RspDst.
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("TRUNCATE storcarddef, storplace, storcard, stordoc, storlsn; DELETE FROM AmbIniFile;"
                  "INSERT INTO Firm (code, shifr, name) VALUES (1, 'С', 'ГБУ Центр снабжения'), (9401, 'П', 'ООО Поставщик'),"
                  " (9402, 'Б', '') ON CONFLICT (code) DO UPDATE SET name = EXCLUDED.name;"
                  "INSERT INTO Employee (keyemp, tabnum, family, Name, Patronymic) VALUES (9501, '1', 'Петров', 'Петр', 'Петрович')"
                  " ON CONFLICT DO NOTHING;"
                  "INSERT INTO reference (code, type, shifr, name) VALUES (9301, 'СКЛАД', '2', 'Склад № 2') ON CONFLICT DO NOTHING;"
                  "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp) VALUES (9140, 'БУМ', 'Бумага', 0, '\\', ' ')"
                  " ON CONFLICT DO NOTHING;"
                  "INSERT INTO storcarddef (KeyCard, Name, Cost, RspCode, SklCode, Account) VALUES (1, 'Материалы', 1, 0, 0, 1);"
                  "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 1, 1);"
                  "INSERT INTO storcard (KeyCard, DefCode, NomCode, Account, Plan_Id, Cost, RestDate, RestCntPac, RestCnt, RestSum,"
                  " CntPac, Cnt, CurSum, EdPac) VALUES"
                  " (1, 1, 9140, '105.36', 'P1', 10, '2026-01-10', 5, 5, 50, 5, 5, 50, 1),"
                  " (2, 1, 9140, '105.36', 'P1', 10, '2026-01-10', 3, 3, 0, 10, 10, 70, 1),"
                  " (3, 1, 9140, '105.36', 'P1', 10, '2026-03-01', 1, 1, 10, 1, 1, 10, 1);"
                  "INSERT INTO stordoc (KeyDoc, NumReg, DateReg, SprSrc, CodeSrc, SklDst, RspDst, SprDst, CodeDst) VALUES"
                  " (11, '15', '2026-02-01', 1, 9401, 0, 0, 0, 0), (12, '3', '2026-02-05', 0, 0, 9301, 0, 0, 0),"
                  " (13, '4', '2026-02-05', 0, 0, 0, 9501, 1, 9402), (14, '1', '2026-02-20', 0, 0, 0, 0, 0, 0);"
                  "INSERT INTO storlsn (DocCode, CardSrc, CardDst, CntSrc, SumSrc, Cnt, SumDst) VALUES"
                  " (11, 0, 2, 0, 0, 10, 100), (12, 2, 0, 2, 20, 0, 0), (13, 2, 0, 1, 10, 0, 0), (14, 0, 3, 0, 0, 4, 40);"));
    Db = amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore(Temp.path()));
    stortest::StartStorFormsArm(Arm);
    InstallStorPrintForms();
  }
  void TearDown() override {
    // The hook is global, and the lambda set in the dialog test captures that test's locals by
    // reference, so it must not outlive the test.
    XLPrintWorkbookHook = nullptr;
    stortest::CloseStorFormsArm(Arm);
  }
  void LoadDemoTemplates() {
    Admin->Exec(QStringLiteral("DELETE FROM XLReportHdr WHERE Arm='STOR';") + AmbSchema::DemoScript(QStringLiteral("362_stor_templates.sql")));
  }
  // The card's rows: number, date, document, correspondent, in, out, balance (quantities; sums).
  static QStringList Rows(int Card) {
    // Prepare leaves the rows in a temporary table and Finish removes it, so the query has to sit
    // between them. The table belongs to the session, hence the current database and not Admin.
    TReppkartm17 rep;
    rep.CardKey = Card;
    rep.Prepare();
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({QStringLiteral("SELECT nn, to_char(DateReg,'DD.MM'), COALESCE(NumReg,''), COALESCE(Korr,''), CntDst::float, CntSrc::float,"
                                   " CntOst::float, SumDst::float, SumSrc::float, SumOst::float FROM ") +
                    TempTableName(QStringLiteral("#TmpInvCard")) + QStringLiteral(" ORDER BY nn, DateReg")});
    RunQuery(&q, true);
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next()) {
      QStringList cells;
      for (int i = 0; i < q.FieldCount(); ++i) cells << q.Fields(i)->AsString();
      rows << cells.join(QLatin1Char('|'));
    }
    rep.Finish();
    return rows;
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  QTemporaryDir Temp;
  std::unique_ptr<TCustomArm> Arm;
};

TEST_F(PrKartM17Test, RowsPerDocumentWithTheBalanceOfTheirDate) {
  struct Case {
    const char* Name;
    int Card;
    QStringList Rows;
  };
  // On card 2 the receipt makes the balance 10 and 100; the opening quantity 3 is left out. Both
  // documents of 5 February show the balance at the end of that day, 10 - 2 - 1 = 7 and 100 - 20 -
  // 10 = 70, not 8 after the first. On card 3 the receipt of 4 for 40 is ignored, so the opening 1
  // and 10 remain.
  const Case cases[] = {
      {"an opening balance only", 1, {U("1|10.01|||5|0|5|50|0|50")}},
      {"no opening row without an opening sum; one day's documents share the balance; a warehouse and a nameless party", 2,
       {U("1|01.02|15|ООО Поставщик|10|0|10|100|0|100"), U("2|05.02|3|Склад № 2|0|2|7|0|20|70"),
        U("3|05.02|4|Петров Петр Петрович|0|1|7|0|10|70")}},
      {"a line before the opening date is no movement", 3, {U("1|01.03|||1|0|1|10|0|10")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Rows(c.Card), c.Rows);
  }
  // pg_class lists the temporary tables of other sessions too, so Admin can see whether Finish
  // left one behind.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname='tmp_tmpinvcard' AND relpersistence='t'")),
            QStringLiteral("0"));
}

TEST_F(PrKartM17Test, MarkedCardsAfterOneDialog) {
  LoadDemoTemplates();
  // The card file lists the cards of the chart in use.
  const QString plan = CurrentPlanId();
  SetCurrentPlanId(QStringLiteral("P1"));
  // A failed ASSERT returns from the test at once; the destructor puts the chart back then as
  // well, so that later tests do not run under P1.
  struct TPlanBack {
    QString Plan;
    ~TPlanBack() { SetCurrentPlanId(Plan); }
  } planBack{plan};
  TStorSection* section = static_cast<TStorSection*>(Arm->AddSection(ArmSectionClass<TStorSection>(), kStorSectionName));
  section->SetDatabase(Db);
  ASSERT_TRUE(section->Open());
  section->SetPlace(U("W1"));
  ASSERT_TRUE(section->IsUsed());
  section->CardDefs().SetActive(true);
  TGridStorCard cards;
  cards.AskFilter = false;
  cards.SetCardType(1);
  cards.FltNulOst->SetIsOn(false);
  cards.resize(1000, 300);
  cards.show();
  std::unique_ptr<TFldsRec> rec(cards.CreateRecord());
  cards.SetRecord(rec.get());
  cards.Reopen();
  AddKartM17Item(&cards);
  QApplication::processEvents();
  const QList<QAction*> prints = cards.nPrints->actions();
  // The card's item is expected right after nPrintSel; value() gives null past the end of the
  // list, which the assertion below catches.
  const int sel = prints.indexOf(cards.nPrintSel);
  ASSERT_GE(sel, 0);
  QAction* item = prints.value(sel + 1);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), U("Карточка М-17"));
  ASSERT_NE(item->menu(), nullptr);
  QAction* printSelected = nullptr;
  for (QAction* a : item->menu()->actions())
    if (a->text() == U("Печать выбранных")) printSelected = a;
  ASSERT_NE(printSelected, nullptr);
  // Marking works on the current row, so each card is located first. The marks have to survive the
  // cursor moving on, as three books are expected.
  for (int k : {1, 2, 3}) {
    cards.GetDataSet()->Locate(QStringLiteral("KeyCard"), Variant(k), TLocateOptions(0));
    cards.GetGridIntf()->SetCurrentRowSelected(true);
  }
  QList<QStringList> books;
  // Takes the place of the printer: the rows of each workbook are read as it arrives, and true
  // reports it as printed.
  XLPrintWorkbookHook = [&](QWidget*, const QString& File, int, bool, TOfficeSession*) {
    books << prtest::SheetRows(File);
    return true;
  };
  // The dialog is modal, so it has to be answered while the trigger is still running; the result
  // is the number of dialogs met.
  const int dialogs = stortest::AnswerWhile<TFormStorCfgActSp>(printSelected, [&](TFormStorCfgActSp* d) {
    EXPECT_FALSE(d->PInvVed->isVisibleTo(d));
    EXPECT_EQ(d->eRabFio->text(), U("Иванова А.А."));
    // The outer spaces check trimming: both the stored name and the printed one are expected
    // without them.
    d->eRabFio->setText(U("  Смирнова О.О. "));
    d->BtnOk->click();
  });
  EXPECT_EQ(dialogs, 1);
  ASSERT_EQ(books.size(), 3);
  EXPECT_EQ(StorRepCfg()->RabFio(), U("Смирнова О.О."));
  // Books come in card order, so index 1 is card 2, the one with a supplier and a warehouse among
  // its correspondents. Finding the typed name here shows that the single answer also reaches a
  // book after the first.
  const QString all = books.value(1).join(QLatin1Char('\n'));
  for (const QString& s : {U("ГБУ Центр снабжения"), U("КАРТОЧКА УЧЕТА МАТЕРИАЛОВ № 2"), U("Бумага"), U("ООО Поставщик"), U("Склад № 2"),
                           U("Карточку заполнил|Кладовщик|Смирнова О.О.")})
    EXPECT_TRUE(all.contains(s)) << s.toStdString() << "\n" << all.toStdString();
}

}  // namespace
