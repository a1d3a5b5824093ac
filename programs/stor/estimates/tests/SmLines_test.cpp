// Material and work lines: their sums to the kopeck, the works reference with its side row, and
// works added by collection, on the real test cluster.
#include "GridSmLsn.h"
#include "GridSmLsw.h"
#include "GridStor.h"
#include "GridStorEdit.h"
#include "IAmbDBGrid.h"
#include "FldComboBox.h"
#include "FormSoder.h"
#include "AmbPageControl.h"
#include "NomWrk.h"
#include "SmFixture.h"
#include "SmRec.h"

#include "AmbQuery.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "MTable.h"
#include "SmSection.h"
#include "ScriptedPrompter.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

// Follows estimate lines from their arithmetic to the stored rows: the sum functions are checked
// alone, then the grids and windows are driven by code and their results read from the record or
// through Admin. Hooks such as OnPicking and RunSelector and the onModal handler take the place of
// a user's choices, so they have to be set before the click that needs them. C and Q parse amounts
// from text, which keeps expected values such as 12.345 out of binary floating point. The database
// cases share the works and the estimate 30 seeded in SmLinesTest::SetUp.
Currency C(const char* Text) { return Currency::Parse(QString::fromLatin1(Text)); }
Quantity Q(const char* Text) { return Quantity::Parse(QString::fromLatin1(Text)); }

// The exact product 37.035 lies halfway between two kopecks and goes to 37.04, and its negative to
// -37.04, so the rounding follows the size of the amount and not its direction.
TEST(SmLineSums, RoundedToTheKopeckHalvesAwayFromZero) {
  EXPECT_EQ(SmLsnSum(C("12.345"), Q("3")), C("37.04")) << "37.035";
  EXPECT_EQ(SmLsnSum(C("-12.345"), Q("3")), C("-37.04"));
  EXPECT_EQ(SmLsnSum(C("0.005"), Q("1")), C("0.01"));
  // The sum is rounded before the coefficient and again after it: 2.5 x 100.01 = 250.025 becomes
  // 250.03, and only then is multiplied by 1.15. A coefficient of 0 counts as none, so the second
  // and third rows agree.
  const struct {
    const char *Cnt, *Cost, *Zp, *MCost;
    double Cft;
    const char *All, *ZpSum, *MSum;
  } cases[] = {
      {"2.5", "100.01", "40", "0", 1.15, "287.53", "115", "0"},  // 250.03 x 1.15 = 287.5345
      {"2.5", "100.01", "40", "3.333", 0, "250.03", "100", "8.33"},
      {"2.5", "100.01", "40", "3.333", 1, "250.03", "100", "8.33"},
      {"3", "0.335", "0", "0", 2, "2.02", "0", "0"},  // 1.01 (1.005 rounded) twice, not 2.01
  };
  for (const auto& c : cases) {
    const TSmLswSums s = SmLswSums(Q(c.Cnt), C(c.Cost), C(c.Zp), C(c.MCost), Currency(), c.Cft);
    EXPECT_EQ(s.AllSum, C(c.All)) << c.Cnt << " x " << c.Cost << " x " << c.Cft;
    EXPECT_EQ(s.ZpSum, C(c.ZpSum)) << c.Cnt << " x " << c.Zp << " x " << c.Cft;
    EXPECT_EQ(s.MSum, C(c.MSum)) << c.Cnt << " x " << c.MCost << " x " << c.Cft;
  }
}

class SmLinesTest : public SmFixture {
protected:
  // The base SetUp goes first, because StartArm reads settings from the database it opens and the
  // inserts go through its Admin connection.
  void SetUp() override {
    SmFixture::SetUp();
    StartArm();
    ResetWorksRefState();
    // The base fixture does not empty these two reference tables, so the works are deleted here
    // before their fixed keys are inserted again. 4560 is a group, marked by flggrp, and 4564 has
    // no row in WrkList; the cases below rely on both.
    Admin->Exec(QStringLiteral(
        "DELETE FROM WrkList; DELETE FROM Nomenclature WHERE nomType = 1;"
        "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp, edizm, cost, Classifier, nomType) VALUES"
        " (4560, 'КР', 'Кровельные работы', 0, '\\', '*', NULL, 0, NULL, 1),"
        " (4561, 'КР-01', 'Демонтаж покрытия', 0, '\\', '', 'м2', 100.01, '12-01', 1),"
        " (4562, 'КР-07', 'Устройство кровли', 0, '\\', '', 'м2', 310, '12-07', 1),"
        " (4563, 'НЛ-01', 'Наладка водостока', 0, '\\', '', 'шт', 1200, '20-01', 1),"
        " (4564, 'ПР-01', 'Прочие работы', 0, '\\', '', 'шт', 10, '30-01', 1);"
        "INSERT INTO WrkList (NomCode, ZpCost, WrkType, BNum) VALUES (4561, 40, 1, 12), (4562, 90, 1, 12), (4563, 500, 2, 20);"
        "INSERT INTO SmHdr (HdrKey, DocKind) VALUES (30, 1);"));
  }
  void TearDown() override {
    // Comes before the base TearDown, while the database that the works reference was used with is
    // still open.
    ResetWorksRefState();
    SmFixture::TearDown();
  }
  std::unique_ptr<TSmHdrRec> Hdr;
  static QStringList Names(TDataSet* Ds) {
    QStringList out;
    for (Ds->First(); !Ds->Eof(); Ds->Next()) out << Ds->FieldByName(QStringLiteral("NomName"))->AsString();
    return out;
  }
  // Finds the row by name, so a case does not depend on the order of the grid. Without Cost the
  // price stays as loaded. A name that is not found fails the test but does not stop it.
  static void SetCnt(TDataSet* Ds, const QString& Name, double Cnt, const char* Cost = nullptr) {
    for (Ds->First(); !Ds->Eof(); Ds->Next())
      if (Ds->FieldByName(QStringLiteral("NomName"))->AsString() == Name) {
        Ds->Edit();
        Ds->FieldByName(QStringLiteral("Cnt"))->SetAsFloat(Cnt);
        if (Cost) Ds->FieldByName(QStringLiteral("AllCost"))->SetAsCurrency(C(Cost));
        Ds->Post();
        return;
      }
    ADD_FAILURE() << Name.toStdString();
  }
};

TEST_F(SmLinesTest, WorksByCollectionOfAKind) {
  TGridLswGrp grp;
  grp.SetSections({QStringLiteral("1. Кровля;1"), QStringLiteral("2. Водосток;2")}, 2);
  const struct {
    int Type;
    QStringList Names;
  } kinds[] = {
      {2, {QStringLiteral("Наладка водостока")}},
      // Works without a side row come with "Все"; groups never.
      {0, {QStringLiteral("Демонтаж покрытия"), QStringLiteral("Устройство кровли"), QStringLiteral("Наладка водостока"),
           QStringLiteral("Прочие работы")}},
  };
  for (const auto& k : kinds) {
    grp.SetWorkType(k.Type);
    // The chosen type takes effect when the rows are read again. The loop ends with type 0, so the
    // steps after it have every work at hand, and the box shows "Все".
    grp.Reopen();
    QStringList names = Names(grp.Table.get());
    names.sort();
    QStringList want = k.Names;
    want.sort();
    EXPECT_EQ(names, want) << k.Type;
  }
  EXPECT_EQ(grp.cbWrkType->currentText(), QStringLiteral("Все"));
  // An empty coefficient works as 1, which is also what the stored rows show in Cft.
  grp.eCft->setText(QString());
  SetCnt(grp.Table.get(), QStringLiteral("Демонтаж покрытия"), 2.5);
  // Changes only the price and leaves the quantity at 0. Such a row must add nothing to the total
  // and must not be among the chosen rows.
  SetCnt(grp.Table.get(), QStringLiteral("Устройство кровли"), 0, "1");
  SetCnt(grp.Table.get(), QStringLiteral("Наладка водостока"), 1);
  EXPECT_EQ(grp.eSumAll->text(), QStringLiteral("1450,03")) << "250.03 without a coefficient, and 1200";
  grp.resize(760, 300);
  amb::test::grabPng(&grp, amb::test::screensFolder() + QStringLiteral("/GridLswGrp.png"));

  const QList<TLswGrpRow> rows = grp.ChosenRows();
  ASSERT_EQ(rows.size(), 2) << "a row without a quantity is left out, even with its price changed";
  ASSERT_TRUE(InsertWorksByCollection(Db->DatabaseName, 30, grp.SelectedSection(), 3, grp.GetCoefficient(), rows));
  // The pay sums are quantity times ZpCost, 2.5 x 40 = 100 and 1 x 500. The numbers 12 and 12-01
  // come from the work's BNum and Classifier, and the 3 is the part passed to the call.
  EXPECT_EQ(Scalar("SELECT string_agg(IssNum || '/' || WrkCode || '/' || Cnt::float8 || '/' || AllSum::float8 || '/' || ZpSum::float8 || '/' ||"
                   " Cft || '/' || bNum || '/' || pNum || '/' || sPart || '/' || COALESCE(CloseDate::text, 'NULL'), ',' ORDER BY LswKey)"
                   " FROM SmLsw WHERE HdrCode=30"),
            "2/4561/2.5/250.03/100/1/12/12-01/3/NULL,2/4563/1/1200/500/1/20/20-01/3/NULL");

  // A coefficient multiplies every row; a quote in a price number stays a value.
  grp.eCft->setText(QStringLiteral("1.15"));
  grp.RecalcTotals(true);
  // Each row is rounded by itself: 250.03 x 1.15 = 287.5345 gives 287.53, 1200 x 1.15 gives 1380,
  // and together they make 1667.53.
  EXPECT_EQ(grp.eSumAll->text(), QStringLiteral("1667,53"));
  QList<TLswGrpRow> quoted = grp.ChosenRows();
  // Pasted into the SQL text, this would close the literal and start a new statement. Reading it
  // back whole, with the table still there and four rows in it, shows that it went in as data.
  quoted[0].pNum = QStringLiteral("1');DROP TABLE x;--");
  ASSERT_TRUE(InsertWorksByCollection(Db->DatabaseName, 30, 1, 0, grp.GetCoefficient(), quoted));
  // The first call stored its rows in section 2, so the filter on section 1 reads only the row
  // written with the changed number.
  EXPECT_EQ(Scalar("SELECT count(*) || '/' || max(pNum) FILTER (WHERE IssNum=1 AND WrkCode=4561) FROM SmLsw WHERE HdrCode=30"),
            "4/1');DROP TABLE x;--");

  // A refused row takes the rows before it back with it.
  Admin->Exec(QStringLiteral(
      "CREATE FUNCTION public.f120_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF NEW.WrkCode = 4563 THEN"
      " RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$;"
      "CREATE TRIGGER f120_refuse BEFORE INSERT ON SmLsw FOR EACH ROW EXECUTE FUNCTION public.f120_refuse();"));
  // Work 4561 comes first in rows and passes the trigger, then 4563 is refused. The count stays at
  // 4 only if both inserts belong to one transaction.
  EXPECT_ANY_THROW(InsertWorksByCollection(Db->DatabaseName, 30, 1, 0, 1, rows));
  EXPECT_EQ(Scalar("SELECT count(*) FROM SmLsw WHERE HdrCode=30"), "4");
  // The trigger belongs to the table and not to this case, so left in place it would refuse work
  // 4563 in later cases too.
  Admin->Exec(QStringLiteral("DROP TRIGGER f120_refuse ON SmLsw; DROP FUNCTION public.f120_refuse();"));
}

// The works name their unit as a clerk reads it: by its symbol, by its code while it has none.
TEST_F(SmLinesTest, WorksShowTheUnitBySymbol) {
  // One unit has a StdName and the other only its code, which gives "шт" and "055". The rows are
  // deleted first in case an interrupted run left them behind.
  Admin->Exec(QStringLiteral(
      "DELETE FROM reference WHERE code IN (4591, 4592);"
      "INSERT INTO reference (code, type, shifr, name, StdName) VALUES (4591, 'ед.изм.', '796', 'Штука', 'шт'),"
      " (4592, 'ед.изм.', '055', 'Квадратный метр', NULL);"
      "UPDATE Nomenclature SET CodeIzm = 4591 WHERE keyNom = 4563; UPDATE Nomenclature SET CodeIzm = 4592 WHERE keyNom = 4561;"));
  TGridLswGrp grp;
  grp.SetSections({QStringLiteral("1. Кровля;1")}, 1);
  grp.SetWorkType(0);
  grp.Reopen();
  QStringList units;
  TDataSet* ds = grp.Table.get();
  for (ds->First(); !ds->Eof(); ds->Next())
    units << ds->FieldByName(QStringLiteral("NomName"))->DisplayText() + QLatin1Char('|') +
                 ds->FieldByName(QStringLiteral("NomEdIzm"))->DisplayText();
  units.sort();
  // The last two works have no CodeIzm, and their unit stays empty even though their edizm column
  // holds a text: the grid does not fall back to that column.
  EXPECT_EQ(units, (QStringList{QStringLiteral("Демонтаж покрытия|055"), QStringLiteral("Наладка водостока|шт"),
                                QStringLiteral("Прочие работы|"), QStringLiteral("Устройство кровли|")}));
  Admin->Exec(QStringLiteral("DELETE FROM reference WHERE code IN (4591, 4592)"));
}

TEST_F(SmLinesTest, ANewWorkTakesItsPricesAndKeepsTheMachinePrices) {
  TNomWrkClass* ref = WorksRef();
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->GetNumber(), kWorksRef);
  TSmLswRec rec(Db->DatabaseName);
  rec.ClearValues();
  // The machine prices are put in before a work is chosen, so that the checks below can tell
  // whether choosing it overwrites them.
  for (const auto& [name, value] : {std::pair{"HdrCode", 30}, std::pair{"IssNum", 1}, std::pair{"MCost", 7}, std::pair{"MZpCost", 3}})
    rec.FindField(QLatin1String(name))->SetAsInteger(value);
  rec.FindField(QStringLiteral("Cnt"))->SetAsFloat(2.5);
  rec.FindField(QStringLiteral("Cft"))->SetAsFloat(1.15);
  std::unique_ptr<TFormSmLsw> form(TChildFormAvto::CreateForRecord<TFormSmLsw>(nullptr, actAdd, &rec));
  form->show();
  QApplication::processEvents();
  rec.FindField(QStringLiteral("WrkCode"))->SetAsInteger(4561);
  // Setting the field from code is followed by calling the handler directly; it brings in the
  // price, the pay, the numbers and the sums of the work whose code was just set.
  form->EWrkCodeUpdateRecord();
  EXPECT_EQ(form->EAllCost->text().remove(QLatin1Char(' ')), QStringLiteral("100,01"));
  EXPECT_EQ(FieldTextOf(rec, QStringLiteral("pNum")), QStringLiteral("12-01"));
  EXPECT_EQ(rec.FindField(QStringLiteral("ZpCost"))->GetAsCurrency(), C("40"));
  EXPECT_EQ(FieldIntOf(rec, QStringLiteral("bNum")), 12);
  EXPECT_EQ(rec.FindField(QStringLiteral("MCost"))->GetAsCurrency(), C("7")) << "machine prices are not the work's";
  // 2.5 x 100.01 is rounded to 250.03 and times 1.15 gives 287.53; the pay is 2.5 x 40 x 1.15 =
  // 115. The quantity and the coefficient were in the record before the work was chosen.
  EXPECT_EQ(rec.FindField(QStringLiteral("AllSum"))->GetAsCurrency(), C("287.53"));
  EXPECT_EQ(rec.FindField(QStringLiteral("ZpSum"))->GetAsCurrency(), C("115"));
  EXPECT_EQ(rec.FindField(QStringLiteral("MSum"))->GetAsCurrency(), C("20.13")) << "17.5 x 1.15 = 20.125";
  amb::test::leaveWithoutSaving([&form] { form->BtnCancel->click(); });
}

TEST_F(SmLinesTest, TheWorkTypeFilterKeepsGroupsVisible) {
  TGridNomWrk grid;
  grid.SetRef(WorksRef());
  // The added OR branch is what lets groups through, since a group has no work type of its own
  // that could match. Spaces are removed so that only the structure of the condition is compared.
  EXPECT_EQ(grid.WorkTypeSql(QStringLiteral("Nom1.WrkType=2"), false).remove(QLatin1Char(' ')).contains(QStringLiteral("OR(")), true);
  const QString sql = grid.WorkTypeSql(QStringLiteral("nom1.wrktype=2"), true);
  // The condition names flggrp through the grid's own table alias, which this plain query does not
  // have, so the alias is replaced by n. With true the condition is inverted: works of type 1
  // remain, group 4560 stays, and 4564 drops out because its missing type compares as NULL.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(n.keyNom::text, ',' ORDER BY n.keyNom) FROM Nomenclature n LEFT JOIN WrkList nom1"
                                  " ON nom1.NomCode=n.keyNom WHERE n.nomType=1 AND %1")
                       .arg(QString(sql).replace(QRegularExpression(QStringLiteral("\\b\\w+\\.flggrp")), QStringLiteral("n.flggrp")))),
            "4560,4561,4562") << sql.toStdString();
}

TEST_F(SmLinesTest, TenMarkedCardsBecomeSevenLinesAfterThreeAreDropped) {
  // Card 4 has CntPac -2 and Cnt 4, while in the other cards the two are equal; this shows that
  // the picked quantity comes from CntPac. ON CONFLICT lets the materials stay from another case
  // that inserts the same keys.
  Admin->Exec(QStringLiteral(
      "INSERT INTO SmIssues (HdrCode, IssNum, Name) VALUES (30, 1, 'Кровля'), (30, 2, 'Водосток');"
      "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp, cost) SELECT 4700 + g, 'М-' || g, 'Материал ' || g, 0, '\\', '', 0"
      " FROM generate_series(1, 10) g ON CONFLICT DO NOTHING;"
      "INSERT INTO StorCard (KeyCard, DefCode, NomCode, Cost, CntPac, Cnt, Account) SELECT 4700 + g, 1, 4700 + g, 12.345, CASE WHEN g = 4 THEN -2"
      " ELSE g END, g, '105.34' FROM generate_series(1, 10) g;"));
  Hdr = std::make_unique<TSmHdrRec>(Db->DatabaseName);
  ASSERT_TRUE(Hdr->ReadByKey(Variant(30)));
  TFormSoder soder;
  soder.SetSubType(QStringLiteral("Смета"));
  soder.ShowRecord(actChange, Hdr.get());
  soder.Pages->setCurrentIndex(1);
  soder.ActivateCurrentPage();
  auto* list = qobject_cast<TGridSmLsn*>(soder.GetActiveLineList());
  ASSERT_NE(list, nullptr);

  // Marked from the last card up; the rows come in the order the grid keeps its marks, the
  // order of the list.
  const int order[] = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  QStringList picked, listed;
  list->OnPicking = [&](TGridStorEdit* Picking) {
    // Takes the place of the user's choice in the card list. Returning true accepts the marked
    // cards, which then become the rows of the picking window.
    Picking->RunSelector = [&](TGridStor* Stor) {
      Stor->Reopen();
      TDataSet* cards = Stor->GetDataSet();
      for (int n : order) {
        // The loop has no body of its own: it only moves the cursor to the wanted card, because
        // marking applies to the current row.
        for (cards->First(); !cards->Eof() && cards->FieldByName(QStringLiteral("KeyCard"))->AsInteger() != 4700 + n;) cards->Next();
        Stor->GetGridIntf()->SetCurrentRowSelected(true);
      }
      // Notes the cards in list order and in the same "(code)name" form that the picked rows use,
      // so the two lists can be compared directly.
      for (cards->First(); !cards->Eof(); cards->Next())
        listed << QStringLiteral("(") + cards->FieldByName(QStringLiteral("NomShifr"))->AsString() + QStringLiteral(")") +
                      cards->FieldByName(QStringLiteral("NomName"))->AsString();
      return true;
    };
    amb::test::onModal([&, Picking](QWidget*) {
      TMTable& rows = *Picking->Table;
      // The rows are copied out before any is deleted, so the checks after the window closes still
      // see all ten with their quantities.
      for (rows.First(); !rows.Eof(); rows.Next())
        picked << rows.FieldByName(QStringLiteral("NomName"))->AsString() + QLatin1Char('|') + rows.FieldByName(QStringLiteral("Cnt"))->AsString();
      // One section is chosen for the whole batch. It must be posted to the field, and the stored
      // lines then all have IssNum 2.
      Picking->eIssNum->SelectChoice(2, QString());
      Picking->eIssNum->PostToField();
      // Goes back to the first row before each deletion, so the three dropped are the first three
      // of the list in whatever order it came.
      for (int i = 0; i < 3; ++i) {
        rows.First();
        rows.Delete();
      }
      Picking->SetModalResult(mrOk);
    });
  };
  list->BtnAddCardClick();
  ASSERT_EQ(picked.size(), 10);
  QStringList names;
  for (const QString& p : picked) names << p.section(QLatin1Char('|'), 0, 0);
  EXPECT_EQ(names, listed);
  EXPECT_TRUE(picked.contains(QStringLiteral("(М-4)Материал 4|0"))) << "a negative card quantity comes in as 0";
  EXPECT_TRUE(picked.contains(QStringLiteral("(М-3)Материал 3|3")));
  // The first three dropped; the sums are price times quantity, 12.345 x 3 = 37.04.
  QStringList kept;
  // Cuts the number out of the row's text: "(М-4)Материал 4|0" up to the bracket is "(М-4", and
  // without its first three characters "4". The query below reduces NomCode 4704 to the same "4".
  for (int i = 3; i < picked.size(); ++i) kept << picked[i].section(QLatin1Char(')'), 0, 0).mid(3);
  EXPECT_EQ(Scalar("SELECT string_agg(NomCode - 4700 || '', ',' ORDER BY LsnKey) FROM SmLsn WHERE HdrCode=30"), kept.join(QLatin1Char(',')));
  EXPECT_EQ(Scalar("SELECT count(*) || '/' || min(IssNum) || '/' || max(IssNum) FROM SmLsn WHERE HdrCode=30"), "7/2/2");
  EXPECT_EQ(Scalar("SELECT AllSum::float8 FROM SmLsn WHERE HdrCode=30 AND NomCode=4703"), "37.04");
  EXPECT_EQ(Scalar("SELECT AllSum::float8 FROM SmLsn WHERE HdrCode=30 AND NomCode=4704"), "0");
  EXPECT_EQ(list->GetRecordCount(), 7);

  // A new line with the root selected goes to IssueNomSet where the estimate has that section.
  for (const auto& [set, expected] : {std::pair{2, 2}, std::pair{3, 1}}) {
    // Estimate 30 has only sections 1 and 2. Setting 2 is therefore used as it is, while setting 3
    // names no section and the list falls back to 1.
    EstimateSection()->IssueNomSet = set;
    EXPECT_EQ(list->GetDefaultSection(), expected) << set;
  }
}

TEST_F(SmLinesTest, OneCardIntoTheMaterialWindow) {
  Admin->Exec(QStringLiteral(
      "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp, cost) SELECT 4700 + g, 'М-' || g, 'Материал ' || g, 0, '\\', '', 0"
      " FROM generate_series(1, 4) g ON CONFLICT DO NOTHING;"
      "INSERT INTO StorCard (KeyCard, DefCode, NomCode, Cost, CntPac, Cnt) SELECT 4700 + g, 1, 4700 + g, 12.345, g, g"
      " FROM generate_series(1, 4) g;"));
  TSmLsnRec rec(Db->DatabaseName);
  rec.ClearValues();
  rec.FindField(QStringLiteral("HdrCode"))->SetAsInteger(30);
  // The quantity is set before the card list opens, because it narrows the list: of four cards
  // holding 1 to 4, only the one with 3 is offered.
  rec.FindField(QStringLiteral("Cnt"))->SetAsFloat(3);
  std::unique_ptr<TFormSmLsn> form(TChildFormAvto::CreateForRecord<TFormSmLsn>(nullptr, actAdd, &rec));
  form->show();
  QApplication::processEvents();
  QStringList seen;
  form->RunSelector = [&](TGridStor* Stor) {
    Stor->Reopen();
    TDataSet* cards = Stor->GetDataSet();
    for (cards->First(); !cards->Eof(); cards->Next()) seen << cards->FieldByName(QStringLiteral("NomShifr"))->AsString();
    // Reading all the rows leaves the cursor past the end, so it goes back to the card that is to
    // be taken as the current one.
    cards->First();
    return true;
  };
  form->BtnCardClick();
  EXPECT_EQ(seen, QStringList{QStringLiteral("М-3")}) << "a line quantity shows the cards holding exactly it";
  EXPECT_EQ(FieldIntOf(rec, QStringLiteral("NomCode")), 4703);
  EXPECT_EQ(rec.FindField(QStringLiteral("AllSum"))->GetAsCurrency(), C("37.04")) << "12.345 x 3 = 37.035";
  EXPECT_EQ(rec.FindField(QStringLiteral("Cnt"))->GetAsFloat(), 3.0);

  amb::test::leaveWithoutSaving([&form] { form->BtnCancel->click(); });
}

TEST_F(SmLinesTest, TheStandaloneListOfEstimatesAndActs) {
  // Estimate 71 reaches its firm through contract 70, and act 72 has no contract, so its name
  // column is empty. Template 73 has a line as well, so its absence is due to its kind and not to
  // missing lines.
  Admin->Exec(QStringLiteral(
      "INSERT INTO Firm (Code, Name) VALUES (4770, 'ООО Кровля') ON CONFLICT DO NOTHING;"
      "INSERT INTO SmCnt (CntKey, RegNum, CorSpr, CorCode) VALUES (70, 'Д-70', 1, 4770);"
      "INSERT INTO SmHdr (HdrKey, DocKind, RegNum, CntCode, RegDate) VALUES (71, 1, 'С-71', 70, CURRENT_DATE), (72, 2, 'А-72', 0, CURRENT_DATE),"
      " (73, 3, 'Т-73', 0, CURRENT_DATE);"
      "INSERT INTO SmLsn (HdrCode, IssNum, NomCode, Cnt, Cost, AllSum) VALUES (71, 1, 0, 1, 1, 1), (72, 1, 0, 1, 2, 2), (73, 1, 0, 1, 3, 3);"));
  TGridSmLsn list;
  // Without the filter question and in non-modal mode, Execute returns at once and the test can go
  // on to read the list.
  list.AskFilter = false;
  list.NonModal = true;
  list.Execute();
  QApplication::processEvents();
  QStringList rows;
  TDataSet* ds = list.GetDataSet();
  ASSERT_TRUE(ds && ds->Active());
  for (ds->First(); !ds->Eof(); ds->Next())
    rows << ds->FieldByName(QStringLiteral("RegNum"))->AsString() + QLatin1Char('|') + ds->FieldByName(QStringLiteral("CorName"))->AsString();
  rows.sort();
  EXPECT_EQ(rows, (QStringList{QStringLiteral("А-72|"), QStringLiteral("С-71|ООО Кровля")})) << "templates take no part";
  list.close();
}

TEST_F(SmLinesTest, NoCardFilesWithoutStock) {
  // The list of card files has to be reset after the switch is changed, so that it is built again
  // under the new setting and not taken from an earlier case.
  WorkWithStock = false;
  ResetCardFileList();
  EXPECT_TRUE(CardFileList().isEmpty());
  TGridSmLsn list;
  list.SetActions(MakeActionSet({actAdd, actChange, actDelete, actView}));
  EXPECT_FALSE(list.BtnAddCard->isVisible());
  TSmLsnRec rec(Db->DatabaseName);
  rec.ClearValues();
  rec.FindField(QStringLiteral("HdrCode"))->SetAsInteger(30);
  std::unique_ptr<TFormSmLsn> form(TChildFormAvto::CreateForRecord<TFormSmLsn>(nullptr, actAdd, &rec));
  form->show();
  EXPECT_FALSE(form->BtnCard->isVisibleTo(form.get()));
  form->BtnCancel->click();
  // Drops the empty list built without stock, so that a later case does not get it.
  ResetCardFileList();
}

}  // namespace
