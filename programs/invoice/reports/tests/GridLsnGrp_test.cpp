// The report by nomenclature on the real test cluster, run by its button: prices of 0 group
// together as no price, an invoice without an agreement has no agreement text, lines without a
// block count, and the workstation's direction and workplaces hold.
#include "StatementFixture.h"

#include "DBFlt.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "GridGrpEdt.h"
#include "GridLsnGrp.h"
#include "MTable.h"
#include "QGrpEdtForm.h"
#include "QueryWindow.h"
#include "ScriptedPrompter.h"
#include "Workplace.h"

#include <QtWidgets/QPushButton>

namespace stmt {
namespace {

class GridLsnGrpTest : public StatementTest {
protected:
  void SetUp() override {
    StatementTest::SetUp();
    Bil->FlgDirBill = 0;
    Bil->FltPlaceBill = QStringLiteral("P1");
    // 91 with an agreement, 92 without; 93 of another workplace, 94 of the other direction.
    Sql("INSERT INTO bill (keybill, keygroup, FlgDir, Place, NumReg, DateReg, NumDem, DateDem, SumPrc) VALUES"
        " (91, 91, 0, 'P1', '1', '2024-03-05', 'Д-7', '2024-01-10', 100), (92, 92, 0, 'P1', '2', '2024-03-06', NULL, NULL, 50),"
        " (93, 93, 0, 'P2', '3', '2024-03-07', NULL, NULL, 10), (94, 94, 1, 'P1', '4', '2024-03-08', NULL, NULL, 10);"
        "INSERT INTO listblc (keyBlc, KeyBill, SumAll, SumBase) VALUES (911, 91, 100, 100);"
        "INSERT INTO listnom (keylsn, KeyBill, keyBlc, CodeNom, EdIzm, Quantity, Cost, SumAll) VALUES"
        " (9111, 91, 911, 501, 381, 2, 50, 100), (9112, 91, 911, 501, 381, 0.1, 0, 0), (9211, 92, NULL, 502, 381, 0.2, 0, 0),"
        " (9212, 92, NULL, 502, 381, 1, 12.5, 12.5), (9311, 93, NULL, 502, 381, 7, 0, 0), (9411, 94, NULL, 502, 381, 9, 0, 0)");
  }
  // Runs the report grouped by Group; "value=quantity" of every line but the total.
  QStringList Run(const QString& Group, const char* Alias) {
    TGridLsnGrp w;
    w.SetModeAndRecord(actView, nullptr);
    w.show();
    QApplication::processEvents();
    // Only the one grouping column ticked, as the clerk does on the grouping page.
    TGridGrpEdtGrp* grp = w.GroupEditor()->GrdGrp;
    grp->BtnAllOff->trigger();
    const QString field = Group.section(QLatin1Char(';'), 1, 1);
    for (grp->MTable->First(); !grp->MTable->Eof(); grp->MTable->Next())
      if (grp->MTableFieldName->AsString() == field) {
        grp->ToggleMark(grp->MTableMark);
        break;
      }
    w.FltDateReg->SetIsOn(false);
    QStringList rows;
    stmt::ReadQueryWindow(
        Caption, rows,
        [Alias](TDataSet* ds) {
          TField* q = ds->FieldByName(QStringLiteral("Quantity"));
          return ds->FieldByName(QLatin1String(Alias))->AsString().trimmed() + QLatin1Char('=') + q->AsString();
        },
        [Alias](QWidget* Window) {
          if (QLatin1String(Alias) != QLatin1String("Cost")) return;
          Window->resize(520, 260);
          QApplication::processEvents();
          EXPECT_TRUE(amb::test::grabPng(Window, amb::test::screensFolder() + QStringLiteral("/invoice-report-by-nomenclature.png")));
        });
    w.BtnOk->click();
    QApplication::processEvents();
    EXPECT_FALSE(w.FltBilFlgDir->UsrEdit);
    EXPECT_FALSE(w.FltBilPlace->UsrEdit);
    rows.sort();
    return rows;
  }
  QString Caption;
};

TEST_F(GridLsnGrpTest, GroupsAsAccountantsExpect) {
  amb::test::ScriptedPrompter prompter;
  struct Case {
    QString Group;
    const char* Alias;
    QStringList Rows;
  } const cases[] = {
      // Price 0 lines of both invoices form one group with no price; the quantity stays exact.
      {QStringLiteral("Цена;Tmp.Cost;Cost"), "Cost", {QStringLiteral("12,50=1"), QStringLiteral("50,00=2"), QStringLiteral("=0,3")}},
      {QStringLiteral("Договор;Tmp.Dem;Dem"), "Dem", {U("№ Д-7 от 10.01.2024=2,1"), QStringLiteral("=1,2")}},
      {QStringLiteral("Номер;Tmp.NumReg;NumReg"), "NumReg", {QStringLiteral("1=2,1"), QStringLiteral("2=1,2")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Alias);
    QStringList rows = Run(c.Group, c.Alias);
    // The total line has no value of its own and sums everything.
    EXPECT_TRUE(rows.removeOne(QStringLiteral("=3,3"))) << rows.join(' ').toStdString();
    QStringList expected = c.Rows;
    expected.sort();
    EXPECT_EQ(rows, expected);
  }
  EXPECT_EQ(Caption, U("Отчет по номенклатуре"));
}

}  // namespace
}  // namespace stmt
