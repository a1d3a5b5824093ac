// Stock lines made from fixed-asset cards on the real test cluster: one line per free card at
// its initial cost, the links, the cards of deleted lines freed, a failure leaving nothing and
// the cards page's filters.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbError.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FormFromMFCard.h"
#include "ActMaterials.h"
#include "GridStorDocLsn.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "StorArmStart.h"
#include "StorDef.h"
#include "StorRec.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbPageControl.h"
#include "AmbFldRefLookup.h"
#include "GuiTest.h"
#include "WindowActions.h"
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Decodes at run time, so it also takes the const char* fields of the case tables, which
// QStringLiteral, needing a literal, cannot.
QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Receipt 700 of type 11 into card file 1. Written-off cards of budget 1: 9901 (cost 100,
// chair), 9902 (cost 200, no nomenclature), 9903 (cost 0), 9904 (cost 300, already a line's),
// 9905 (still in use).
class FromAssetsTest : public ::testing::Test {
protected:
  // The order matters: the rows go in first, then the database is opened and the section started
  // on them, and the template line is built last because it needs the current database's name. A
  // failed ASSERT here skips the test body, but TearDown still runs, so it has to cope with
  // members that were not yet filled.
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("TRUNCATE storcarddef, stordocdef, storplace, storcard, stordoc, storlsn;"
                  "DROP TRIGGER IF EXISTS fromassets_fail ON TblToTbl;"
                  "DELETE FROM TblToTbl WHERE SrcTbl='mfcard'; DELETE FROM MFCard WHERE i_key BETWEEN 9901 AND 9905;"
                  "INSERT INTO storcarddef (KeyCard, Name, Cost) VALUES (1, 'Материалы', 1);"
                  "INSERT INTO stordocdef (keydoc, name, CDefSrc, CDefDst, costsrc, costdst) VALUES (11, 'Приходная накладная', 0, 1, 0, 1);"
                  "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 1, 1), ('W1', 2, 11);"
                  "INSERT INTO Nomenclature (keyNom, shifr, name, CodeIzm) VALUES (940,'С1','Стул',3), (941,'Б1','Бумага',4)"
                  " ON CONFLICT (keyNom) DO UPDATE SET name=EXCLUDED.name, CodeIzm=EXCLUDED.CodeIzm;"
                  "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, Place, BudCode, Plan_Id, Reg) VALUES (700, 11, '1', '2024-03-15', 'W1', 1, 'P1', 0);"
                  "INSERT INTO storlsn (KeyLsn, DocCode, DefCode, BudCode, NomSrc, NomDst, Cnt) VALUES (7001, 700, 11, 1, 940, 940, 1);"
                  "INSERT INTO MFCard (i_key, OfcKey, OfcNum, Name, Cost, Loss, FlgExit, BudCode, Plan_Id, CodeNom) VALUES"
                  " (9901, 9901, 1, 'Стул', 100, 60, 1, 1, 'P1', 940), (9902, 9902, 2, 'Шкаф', 200, 20, 1, 1, 'P1', NULL),"
                  " (9903, 9903, 3, 'Мелочь', 0, 0, 1, 1, 'P1', NULL), (9904, 9904, 4, 'Стол', 300, 300, 1, 1, 'P1', NULL),"
                  " (9905, 9905, 5, 'Лампа', 50, 10, 0, 1, 'P1', NULL);"
                  "INSERT INTO TblToTbl (SrcTbl, SrcID, DstTbl, DstID) VALUES ('mfcard', 9904, 'storlsn', 7001);"));
    Db = amb::test::OpenCurrentOnTest();
    InstallPrompterHooks();
    // Arm is handed over empty and filled by the call; the returned section is a plain pointer
    // that the fixture does not own.
    Section = stortest::StartStorArm(Arm, Db, U("W1"));
    ASSERT_NE(Section, nullptr);
    ASSERT_TRUE(Section->IsUsed());
    ASSERT_NE(Type(), nullptr);
    // The same plan as the Plan_Id of receipt 700 and of the five cards.
    SetCurrentPlanId(QStringLiteral("P1"));
    // The template that stands for the window's line: nomenclature 941 in unit 4, quantity 1, for
    // document 700. The tests copy it into new lines, so a result of "941/4" means the template's
    // value was kept, while "940/3" can only have come from a card.
    Line = std::make_unique<TStorLsnRec>(CurrentDatabaseName());
    Line->ClearValues();
    const std::pair<const char*, int> values[] = {{"DocCode", 700}, {"DefCode", 11}, {"CardDef", 2}, {"BudCode", 1}, {"NomSrc", 941},
                                                  {"NomDst", 941},  {"PacSrc", 4},   {"PacDst", 4},  {"CPacSrc", 1}, {"CntPac", 1},
                                                  {"CntSrc", 1},    {"Cnt", 1}};
    for (const auto& [name, value] : values) Line->FieldByName(QLatin1String(name))->SetAsInteger(value);
  }
  // Goes in the reverse order of SetUp: the record and the arm work on the current database, so
  // both are released before it is freed. The trigger and the links are removed through Admin,
  // which stays connected until the fixture is destroyed.
  void TearDown() override {
    Admin->Exec(QStringLiteral("DROP TRIGGER IF EXISTS fromassets_fail ON TblToTbl; DELETE FROM TblToTbl WHERE SrcTbl='mfcard';"));
    Line.reset();
    Arm.reset();
    FreeCurrentDatabase();
  }
  // Null when the section does not know type 11; SetUp asserts that it does, so the tests
  // dereference the result unchecked.
  const TStorDocType* Type() { return Section->DocDefs().FindDoc(11); }
  // The lines of the document beside the old one: nomenclature, unit, quantity, price, sum and
  // the card linked.
  QString Lines() {
    // A line without a card link shows "?" in the last place. The outer coalesce turns "no lines"
    // into an empty string, which compares equal to QString(). A NULL in one of the line's own
    // columns makes the whole text of that line NULL, and string_agg skips it, so such a line
    // shows up as missing rather than as a gap.
    return Admin->Scalar(QStringLiteral(
        "SELECT coalesce(string_agg(l.NomSrc || '/' || l.PacSrc || ' ' || l.Cnt::numeric(9,0) || ' ' || l.CostDst::numeric(19,2) || ' ' ||"
        " l.SumDst::numeric(19,2) || ' ' || coalesce(t.SrcID::text,'?'), '; ' ORDER BY l.KeyLsn), '') FROM storlsn l"
        " LEFT JOIN TblToTbl t ON t.DstTbl='storlsn' AND t.DstID=l.KeyLsn AND t.SrcTbl='mfcard' WHERE l.KeyLsn<>7001"));
  }
  // A session of its own beside Db, so its queries see just what the tested code has committed.
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  // Points into Arm's sections: not to be used once Arm is reset.
  TStorSection* Section = nullptr;
  std::unique_ptr<TStorLsnRec> Line;
};

// Three cards are asked for and two lines expected, since 9904 is passed over without an error
// while a free card remains. The price is the card's Cost and ignores its Loss: 9901 with cost 100
// and wear 60 gives 100.00, not 40.00.
TEST_F(FromAssetsTest, OneLinePerFreeCard) {
  amb::test::ScriptedPrompter prompter;
  struct TCase {
    const char* Name;
    bool NomFromCards;
    const char* Lines;
  } cases[] = {
      // 9904 is another line's already.
      {"the window's nomenclature", false, "941/4 1 100.00 100.00 9901; 941/4 1 200.00 200.00 9902"},
      // The chair brings its own; the card without one keeps the window's.
      {"the cards' nomenclature", true, "940/3 1 100.00 100.00 9901; 941/4 1 200.00 200.00 9902"},
  };
  for (const TCase& c : cases) {
    Admin->Exec(QStringLiteral("DELETE FROM TblToTbl WHERE SrcTbl='mfcard' AND DstID<>7001; DELETE FROM storlsn WHERE KeyLsn<>7001;"));
    const std::vector<int> keys = InsertLinesFromAssetCards(*Line, Type(), {9901, 9904, 9902}, c.NomFromCards);
    EXPECT_EQ(keys.size(), 2u) << c.Name;
    EXPECT_EQ(Lines(), U(c.Lines)) << c.Name;
  }
  // Only taken cards: nothing, with the clerk told.
  try {
    // With no free card left in the list the call throws instead of returning an empty list of
    // keys.
    InsertLinesFromAssetCards(*Line, Type(), {9904}, false);
    ADD_FAILURE() << "a taken card was taken again";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("Надо отметить хотябы одну карточку"));
  }
}

// Writing the lines and links has to be one unit. The refused card is the second in the list:
// refusing the first would not show that work done for an earlier card is undone.
TEST_F(FromAssetsTest, FailureLeavesNoLineAndNoLink) {
  Admin->Exec(QStringLiteral("CREATE OR REPLACE FUNCTION fromassets_fail() RETURNS trigger LANGUAGE plpgsql AS $$"
                             " BEGIN IF NEW.SrcID = 9902 THEN RAISE EXCEPTION 'link refused'; END IF; RETURN NEW; END $$;"
                             "CREATE TRIGGER fromassets_fail BEFORE INSERT ON TblToTbl FOR EACH ROW EXECUTE FUNCTION fromassets_fail();"));
  // The error starts as the server's refusal, so its type and text are left open; what counts is
  // the state of the tables afterwards.
  EXPECT_ANY_THROW(InsertLinesFromAssetCards(*Line, Type(), {9901, 9902}, false));
  EXPECT_EQ(Lines(), QString());
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM TblToTbl WHERE SrcTbl='mfcard'")), QStringLiteral("1"));
}

TEST_F(FromAssetsTest, CardsPage) {
  _TAssetsCards page;
  page.BudCode = 1;
  // Reopens the page on each call, so that changed filters and rows changed behind its back take
  // effect, and returns the numbers of the cards in the page's own order.
  const auto listed = [&page] {
    page.Reopen();
    QStringList out;
    TDataSet* ds = page.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) out << ds->FieldByName(QStringLiteral("OfcNum"))->AsString();
    return out.join(QLatin1Char(','));
  };
  // Ended and not taken by default; the card in use and the taken one stay out.
  EXPECT_EQ(listed(), QStringLiteral("1,2,3"));
  // The line of card 4 is deleted: its card is free at the next opening.
  Admin->Exec(QStringLiteral("DELETE FROM storlsn WHERE KeyLsn=7001;"));
  // The delete went straight to the table, leaving a link to a line that no longer exists.
  EXPECT_EQ(listed(), QStringLiteral("1,2,3,4"));
  // The stale link row itself is gone, not merely ignored by the page's filter.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM TblToTbl WHERE SrcTbl='mfcard'")), QStringLiteral("0"));
  // Wear of at least half: the card of cost 0 has no percentage and lists nothing wrong.
  auto* wear = static_cast<TFltNumeric*>(page.FltPersLoss);
  wear->SetMinOn(true);
  wear->SetMinValue(50);
  wear->SetIsOn(true);
  wear->SetMaxOn(false);
  // Wear is Loss as a share of Cost: card 1 has 60 of 100, or 60 %, card 2 has 20 of 200, or 10 %,
  // and card 4 has 300 of 300, or 100 %. Card 3 would divide by zero. Card 4 can appear because
  // its line was deleted above.
  EXPECT_EQ(listed(), QStringLiteral("1,4"));
}

// A card another line has taken is drawn in italics: the same name drawn for a free card and
// for a taken one differs.
TEST_F(FromAssetsTest, TakenCardsInItalics) {
  // With equal names, the text itself cannot account for a difference between the two pictures.
  Admin->Exec(U("UPDATE MFCard SET Name='Стол' WHERE i_key IN (9902, 9904);"));
  _TAssetsCards page;
  page.BudCode = 1;
  // This filter hides taken cards by default; without switching it off 9904 would have no row to
  // draw.
  page.FltTbl->SetIsOn(false);
  page.resize(900, 300);
  page.show();
  page.Reopen();
  QApplication::processEvents();
  TAmbDBGrid* grid = page.DataGrid();
  TAmbDBGridModel* model = grid->GridModel();
  TDataSet* ds = page.GetDataSet();
  // The column is looked up by its field, so the test does not depend on the order of the grid's
  // columns. It stays -1 when there is none, and the ASSERT below stops the test before the index
  // is used.
  int column = -1;
  for (int i = 0; i < model->columnCount(); ++i)
    if (model->Column(i) && model->Column(i)->FieldName().compare(QLatin1String("MfName"), Qt::CaseInsensitive) == 0) column = i;
  ASSERT_GE(column, 0);
  // Draws the name cell of the card with this OfcKey into a picture of its own by calling the
  // grid's draw handler directly, without the screen. A key that is not in the grid leaves the
  // picture plain white.
  const auto cell = [&](int Key) {
    QImage image(200, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    for (int r = 0; r < model->rowCount(); ++r) {
      // Turns a grid row into a position in the data set; a negative one means that the row has no
      // record behind it.
      const int row = model->DataSetRow(r);
      if (row < 0) continue;
      // The position counts from the first record, so the walk starts there each time, wherever
      // the previous round left the data set.
      ds->First();
      for (int i = 0; i < row; ++i) ds->Next();
      if (ds->FieldByName(QStringLiteral("OfcKey"))->AsInteger() != Key) continue;
      // Another row is the current one, so that neither is drawn as selected.
      ds->Last();
      QPainter painter(&image);
      grid->OnDrawCell(grid, column, r, &painter, QRect(0, 0, 200, 20), 0);
      break;
    }
    return image;
  };
  const QImage free = cell(9902), taken = cell(9904);
  // The free card is drawn a second time, after the taken one, and has to come out pixel for pixel
  // the same. That shows the drawing is repeatable and that the taken card's font does not stay
  // behind.
  EXPECT_EQ(free, cell(9902));
  EXPECT_NE(free, taken);
}

TEST_F(FromAssetsTest, Window) {
  // The line's credit account and the receiving person narrow the page: card 3 is on another
  // account, card 4 (freed below) with another person.
  Admin->Exec(QStringLiteral("DELETE FROM buhplan WHERE Plan_Id='P1' AND Path IN ('101.34.2','101.35.2');"
                             "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, SrcFin) VALUES ('P1','101.34.2','101.34.2','Машины',2), ('P1','101.35.2','101.35.2','Прочие',1);"
                             "UPDATE MFCard SET Account='101.34.2', EmpCode=77 WHERE i_key IN (9901, 9902);"
                             "UPDATE MFCard SET Account='101.35.2', EmpCode=77 WHERE i_key=9903;"
                             "UPDATE MFCard SET Account='101.34.2', EmpCode=78 WHERE i_key=9904;"
                             "INSERT INTO Employee (keyemp, tabnum, family, Name) VALUES (77, '77', 'Котов', 'Иван'), (78, '78', 'Лисин', 'Петр') ON CONFLICT DO NOTHING;"
                             "UPDATE stordoc SET RspDst=77 WHERE KeyDoc=700; DELETE FROM storlsn WHERE KeyLsn=7001;"));
  Line->FieldByName(QStringLiteral("AccSrc"))->SetAsString(QStringLiteral("101.34.2"));
  TStorDocRec doc(CurrentDatabaseName());
  // Read after the update above, so that the record already carries person 77 as the receiver.
  ASSERT_TRUE(doc.ReadByKey(Variant(700)));
  TFormFromMFCard form;
  // The form gets the address of doc, which is declared before it and therefore outlives it.
  form.SetDocRecord(&doc);
  form.SetModeAndRecord(actAdd, Line.get());
  QString caption;
  // Filled while the window is open, because isVisible() is false for the fields of a closed
  // window whatever the form did to them.
  bool accountsHidden = false;
  // Only registers the handler; it runs once ShowModal below has opened the window, and that call
  // does not return until the window closes.
  amb::test::onModal([&](QWidget*) {
    caption = form.windowTitle();
    accountsHidden = !form.EAccSrc->isVisible() && !form.EAccDst->isVisible();
    // The clerk opens the cards' tab.
    QTabBar* tabs = form.Pages->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    // Tabs count from 0, so this is the second one. A real click, followed by the pending events,
    // makes the form open the page by its own means; the test does not open the data set itself.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QApplication::processEvents();
    _TAssetsCards* page = form.CardsPage();
    ASSERT_NE(page, nullptr);
    TDataSet* ds = page->GetDataSet();
    ASSERT_TRUE(ds->Active());
    EXPECT_TRUE(page->FltAccount->GetIsOn() && page->FltEmp->GetIsOn());
    EXPECT_FALSE(page->FltAccount->CanRestored || page->FltEmp->CanRestored);
    QStringList rows;
    // DisplayText gives what the clerk reads, not what is stored: account 101.34.2 is shown as
    // 2.101.34, and funding source 2 as its short name.
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << ds->FieldByName(QStringLiteral("OfcNum"))->AsString() + QLatin1Char(' ') + ds->FieldByName(QStringLiteral("Account"))->DisplayText() +
                  QLatin1Char(' ') + ds->FieldByName(QStringLiteral("SrcFin"))->DisplayText();
    EXPECT_EQ(rows.join(QStringLiteral("; ")), U("1 2.101.34 ПД; 2 2.101.34 ПД"));
    // With nothing to mark, the window is cancelled so that ShowModal returns and the test can
    // report the failure.
    if (rows.isEmpty()) {
      form.BtnCancel->click();
      return;
    }
    // The selection call acts on the current record, so the data set is walked to mark every row.
    for (ds->First(); !ds->Eof(); ds->Next()) page->DataGrid()->SelectedRows().SetCurrentRowSelected(true);
    amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/FormFromMFCard.png"));
    QTest::mouseClick(form.BtnOk, Qt::LeftButton);
  });
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_TRUE(caption.startsWith(U("Номенклатура"))) << caption.toStdString();
  EXPECT_TRUE(accountsHidden);
  // Card 9901 has nomenclature 940 of its own, yet its line gets 941: as the window opens, the
  // line's nomenclature wins over the cards'.
  EXPECT_EQ(Lines(), U("941/4 1 100.00 100.00 9901; 941/4 1 200.00 200.00 9902"));
  EXPECT_EQ(form.InsertedLines().size(), 2u);
}

// "Осн.ср-во": every line of the document gets the chosen asset per side, the old ones gone;
// both empty leave none; a failure changes nothing.
TEST_F(FromAssetsTest, AssetOfAllLines) {
  Admin->Exec(QStringLiteral("TRUNCATE storapval; DROP TRIGGER IF EXISTS allprizn_fail ON storapval;"
                             "UPDATE storlsn SET CntSrc=1, CostSrc=5, SumSrc=5, NomSrc=940, Cnt=1, CostDst=6, SumDst=6, NomDst=940 WHERE KeyLsn=7001;"
                             "INSERT INTO storlsn (KeyLsn, DocCode, CntSrc, CostSrc, SumSrc, NomSrc, Cnt, CostDst, SumDst, NomDst) VALUES"
                             " (7002, 700, 2, 7, 14, 941, 2, 8, 16, 941);"
                             "INSERT INTO storapval (ApType, Tbl_Id, Doc_Id, FlgDir, ApVal) VALUES (8, 'storlsn', 7001, 1, 99);"));
  const QString rows = QStringLiteral(
      "SELECT coalesce(string_agg(Doc_Id || ':' || FlgDir || ':' || ApVal || ':' || NumReg || ':' || Cnt::numeric(9,0) || ':' ||"
      " ValSum::numeric(9,0) || ':' || ValCode, ',' ORDER BY Doc_Id, FlgDir), '') FROM storapval");
  struct TCase {
    const char* Name;
    int Src, Dst;
    const char* Rows;
  } cases[] = {
      {"both sides", 501, 502, "7001:0:501:1:1:5:940,7001:1:502:1:1:6:940,7002:0:501:1:2:14:941,7002:1:502:1:2:16:941"},
      {"only the destination", 0, 503, "7001:1:503:1:1:6:940,7002:1:503:1:2:16:941"},
      {"both empty", 0, 0, ""},
  };
  // The cases build on each other without cleaning in between: the second has to remove both rows
  // per line that the first wrote, and the third the rows of asset 503. An asset of 0 means no row
  // for that side.
  for (const TCase& c : cases) {
    EXPECT_TRUE(SetAssetOfAllLines(700, TDateTime::EncodeDate(2024, 3, 15), 1, c.Src, c.Dst)) << c.Name;
    EXPECT_EQ(Admin->Scalar(rows), QString::fromLatin1(c.Rows)) << c.Name;
  }
  // Gives the failing run something to lose: a source row with asset 501 for each line.
  SetAssetOfAllLines(700, TDateTime::EncodeDate(2024, 3, 15), 1, 501, 0);
  const QString before = Admin->Scalar(rows);
  Admin->Exec(QStringLiteral("CREATE OR REPLACE FUNCTION allprizn_fail() RETURNS trigger LANGUAGE plpgsql AS $$"
                             " BEGIN IF NEW.Doc_Id = 7002 THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$;"
                             "CREATE TRIGGER allprizn_fail BEFORE INSERT ON storapval FOR EACH ROW EXECUTE FUNCTION allprizn_fail();"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_FALSE(SetAssetOfAllLines(700, TDateTime::EncodeDate(2024, 3, 15), 1, 0, 502));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Ош.при изменении осн.средства")});
  EXPECT_EQ(Admin->Scalar(rows), before);
  // TearDown does not know this trigger, so the test drops it itself.
  Admin->Exec(QStringLiteral("DROP TRIGGER allprizn_fail ON storapval;"));
}

// Lines from the cards of the source card file: the revaluation's prices and sums, the transfer
// to fixed assets stopping at a card of 2.5 units, a card gone leaving no line at all.
TEST_F(FromAssetsTest, LinesFromCards) {
  // Card file 1 keeps locations: the revaluation keeps the card's, the issue (to no card file) none.
  Admin->Exec(U("UPDATE storcarddef SET IsMesto=1 WHERE KeyCard=1;"
                "INSERT INTO stordocdef (keydoc, name, CDefSrc, CDefDst, costsrc, costdst) VALUES (13, 'Переоценка', 1, 1, 1, 1), (12, 'Выдача', 1, 0, 1, 1);"
                "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 2, 13), ('W1', 2, 12);"
                "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, Place, BudCode, Plan_Id, Reg, AccDst) VALUES"
                " (710, 13, '2', '2024-03-16', 'W1', 1, 'P1', 0, '105.36'), (711, 12, '3', '2024-03-16', 'W1', 1, 'P1', 0, '401.20');"
                "INSERT INTO storcard (KeyCard, DefCode, NomCode, PacCode, EdPac, Cost, CntPac, CurSum, RestCntPac, Account, Plan_Id, BudCode) VALUES"
                " (801, 1, 940, 3, 1, 10, 3, 30, 3, '105.36', 'P1', 1), (802, 1, 941, 4, 1, 4.5, 2.5, 11.25, 2.5, '105.36', 'P1', 1),"
                " (803, 1, 940, 3, 1, 7.8, 2, 15.6, 2, '105.36', 'P1', 1);"
                "UPDATE storcard SET Mesto='Цех 2' WHERE KeyCard IN (801, 803);"));
  // Types 12 and 13 were added after SetUp had started the section, so its list has to be read
  // again before FindDoc can return them; the results are dereferenced below without a check.
  Section->DocDefs().Load();
  TStorDocRec reval(CurrentDatabaseName()), issue(CurrentDatabaseName());
  ASSERT_TRUE(reval.ReadByKey(Variant(710)));
  ASSERT_TRUE(issue.ReadByKey(Variant(711)));
  // Source and destination values stand side by side, and "-" marks a line without a location. The
  // %1 is the document's key, so the same text serves both documents.
  const QString lines = QStringLiteral(
      "SELECT coalesce(string_agg(CardSrc || ' ' || CostSrc::numeric(9,2) || '/' || CostDst::numeric(9,2) || ' ' || SumSrc::numeric(9,2) || '/' ||"
      " SumDst::numeric(9,2) || ' ' || Cnt::numeric(9,1) || ' ' || AccSrc || '>' || AccDst || ' ' || coalesce(nullif(Mesto,''),'-'), '; ' ORDER BY KeyLsn), '')"
      " FROM storlsn WHERE DocCode=%1");
  ASSERT_EQ(AddLinesFromCards(*Section->DocDefs().FindDoc(13), reval, TCardLines::Revalue, {801}, 1.5).size(), 1u);
  // The factor 1.5 applies to the destination side only: price 10 becomes 15 and the sum of 3
  // units goes from 30 to 45, while the source side keeps the card's own figures.
  EXPECT_EQ(Admin->Scalar(lines.arg(710)), U("801 10.00/15.00 30.00/45.00 3.0 105.36>105.36 Цех 2"));
  // 803 comes before the cable of 2.5 units: 7.80 is cut to 7; the cable ends the command.
  EXPECT_EQ(AddLinesFromCards(*Section->DocDefs().FindDoc(12), issue, TCardLines::ToAssets, {803, 802, 801}).size(), 1u);
  // The sum follows the cut price: 2 units at 7 make 14, against 15.60 on the card. Card 802 with
  // its 2.5 units ends the run, so 801 gets no line although its quantity is whole. The line
  // already made for 803 stays, unlike in the case of a missing card below.
  EXPECT_EQ(Admin->Scalar(lines.arg(711)), QStringLiteral("803 7.80/7.00 15.60/14.00 2.0 105.36>401.20 -"));
  // A card that is gone: the other card's line is not kept either.
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  // Card 801 can be read and 899 does not exist, so the failure comes after a good card.
  EXPECT_TRUE(AddLinesFromCards(*Section->DocDefs().FindDoc(13), reval, TCardLines::Transfer, {801, 899}).empty());
  EXPECT_EQ(prompter.Texts(), QStringList{U("Невозможно прочитать карточку")});
  // The one line is the revaluation's from above.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM storlsn WHERE DocCode=710")), QStringLiteral("1"));
}

// "Доб.по СФ": the invoice's items become lines and the invoice is linked, both or neither; a
// document with an invoice already is refused.
TEST_F(FromAssetsTest, LinesFromBill) {
  Admin->Exec(U("TRUNCATE BillRefs; DELETE FROM listnom WHERE KeyBill IN (9801, 9802); DELETE FROM bill WHERE keybill IN (9801, 9802);"
                "DROP TRIGGER IF EXISTS addbill_fail ON storlsn;"
                "INSERT INTO bill (keybill) VALUES (9801), (9802);"
                "INSERT INTO listnom (keylsn, KeyBill, CodeNom, EdIzm, Quantity, Cost, SumAll) VALUES"
                " (98011, 9801, 940, 3, 2, 12.5, 25), (98012, 9801, 941, 4, 1, 3, 3), (98021, 9802, 941, 4, 5, 1, 5);"));
  TStorDocRec doc(CurrentDatabaseName());
  ASSERT_TRUE(doc.ReadByKey(Variant(700)));
  const QString lines = QStringLiteral(
      "SELECT coalesce(string_agg(NomSrc || '/' || PacSrc || ' ' || Cnt::numeric(9,0) || ' ' || CostDst::numeric(9,2) || ' ' || SumDst::numeric(9,2),"
      " '; ' ORDER BY KeyLsn), '') FROM storlsn WHERE KeyLsn<>7001");
  // Empty when no invoice is linked, otherwise the invoice with the table and key of the document
  // it hangs on.
  const QString links = QStringLiteral("SELECT coalesce(string_agg(KeyBill || ':' || Tbl_Id || ':' || Doc_Id, ','), '') FROM BillRefs");
  // A failing second line: neither the first line nor the link stays.
  Admin->Exec(QStringLiteral("CREATE OR REPLACE FUNCTION addbill_fail() RETURNS trigger LANGUAGE plpgsql AS $$"
                             " BEGIN IF NEW.NomSrc = 941 THEN RAISE EXCEPTION 'line refused'; END IF; RETURN NEW; END $$;"
                             "CREATE TRIGGER addbill_fail BEFORE INSERT ON storlsn FOR EACH ROW EXECUTE FUNCTION addbill_fail();"));
  {
    // The server's refusal, then the command's own word.
    amb::test::ScriptedPrompter prompter;
    // One answer for each of the two messages expected.
    prompter.Answer(IDOK);
    prompter.Answer(IDOK);
    EXPECT_TRUE(AddLinesFromBill(*Type(), doc, 9801).empty());
    // Must stop the test on a wrong count, because last() may not be called on an empty list. The
    // first text is the server's and is not compared.
    ASSERT_EQ(prompter.Texts().size(), 2);
    EXPECT_EQ(prompter.Texts().last(), U("Невозможно добавить запись"));
  }
  EXPECT_EQ(Admin->Scalar(lines), QString());
  EXPECT_EQ(Admin->Scalar(links), QString());
  Admin->Exec(QStringLiteral("DROP TRIGGER addbill_fail ON storlsn;"));
  // The same invoice again on the same document: this succeeds only if the failed attempt left no
  // link, since a linked invoice makes the command refuse.
  EXPECT_EQ(AddLinesFromBill(*Type(), doc, 9801).size(), 2u);
  EXPECT_EQ(Admin->Scalar(lines), QStringLiteral("940/3 2 12.50 25.00; 941/4 1 3.00 3.00"));
  EXPECT_EQ(Admin->Scalar(links), QStringLiteral("9801:stordoc:700"));
  // A second invoice on the same document is refused.
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_TRUE(AddLinesFromBill(*Type(), doc, 9802).empty());
  EXPECT_EQ(prompter.Texts(), QStringList{U("Уже есть присоедененные счета-фактуры.")});
  // The first invoice's link is untouched and 9802 has none.
  EXPECT_EQ(Admin->Scalar(links), QStringLiteral("9801:stordoc:700"));
}

// "С актов": each confirmed row becomes a line linked to its act line with the act's units; a
// failed link keeps no line.
TEST_F(FromAssetsTest, LinesFromActs) {
  Admin->Exec(QStringLiteral("TRUNCATE StorLsnJoin; DROP TRIGGER IF EXISTS smlsn_fail ON StorLsnJoin;"));
  TStorDocRec doc(CurrentDatabaseName());
  ASSERT_TRUE(doc.ReadByKey(Variant(700)));
  // Value-initialised, so what is not set below keeps its default; the second row deliberately
  // gets no act number or date.
  std::vector<TActMaterialRow> rows(2);
  rows[0].ActKeyLsn = 51;
  rows[0].ActHdrCode = 5;
  rows[0].ActRegNum = QStringLiteral("А-1");
  rows[0].ActRegDate = TDateTime::EncodeDate(2024, 3, 1);
  rows[1].ActKeyLsn = 52;
  rows[1].ActHdrCode = 5;
  // Units is 4 although 2 packs of 1 make 2, so a 4 in the link can only come from the act's own
  // units and not from the line's quantity.
  for (TActMaterialRow& r : rows) {
    r.NomSrc = r.NomDst = 940;
    r.CPacSrc = r.CntPac = Quantity::FromDouble(2);
    r.EdpSrc = r.EdpDst = Quantity::FromDouble(1);
    r.Units = Quantity::FromDouble(4);
    r.CostDst = Currency::FromInt(3);
    r.SumDst = Currency::FromInt(6);
  }
  // The inner join lists just those links whose line exists, and takes the line's comment along.
  const QString links = QStringLiteral(
      "SELECT coalesce(string_agg(j.SrcTbl || ':' || j.HSrcId || ':' || j.SrcId || ':' || j.Cnt::numeric(9,1) || ':' || l.Comm, '; ' ORDER BY j.SrcId), '')"
      " FROM StorLsnJoin j JOIN storlsn l ON l.KeyLsn=j.LsnCode");
  // Refuses the second row's link, so the first row's line and link have to be undone as well.
  Admin->Exec(QStringLiteral("CREATE OR REPLACE FUNCTION smlsn_fail() RETURNS trigger LANGUAGE plpgsql AS $$"
                             " BEGIN IF NEW.SrcId = 52 THEN RAISE EXCEPTION 'link refused'; END IF; RETURN NEW; END $$;"
                             "CREATE TRIGGER smlsn_fail BEFORE INSERT ON StorLsnJoin FOR EACH ROW EXECUTE FUNCTION smlsn_fail();"));
  {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    EXPECT_TRUE(AddLinesFromActs(*Type(), doc, rows).empty());
  }
  // Counted in storlsn directly, because the query above would not show a line that has no link.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM storlsn WHERE KeyLsn<>7001")), QStringLiteral("0"));
  Admin->Exec(QStringLiteral("DROP TRIGGER smlsn_fail ON StorLsnJoin;"));
  EXPECT_EQ(AddLinesFromActs(*Type(), doc, rows).size(), 2u);
  // Each entry reads table, act, act line, units and comment. The first comment names the act's
  // number and date; the second row has neither, so only the bracketed part remains, without an
  // empty number or date in front.
  EXPECT_EQ(Admin->Scalar(links), U("smlsn:5:51:4.0:№ А-1 от 01.03.2024 (Списание с акта выполненных работ); "
                                    "smlsn:5:52:4.0:(Списание с акта выполненных работ)"));
}

}  // namespace
