// The card file's prints on the real test cluster: the list of inventory cards offered for the
// marked cards, and the inventory card 0504031 of three selected cards.
#include "../../register/tests/AssetsFixture.h"

#include "AssetsForms.h"
#include "FormWorkbooks.h"
#include "WorkbookRows.h"
#include "GridCards.h"
#include "MfDocReport.h"
#include "MfRepCfg.h"
#include "PrintInvoice.h"
#include "XLObject.h"
#include "XLReport.h"

#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

namespace {

using assetstest::U;
using prtest::SheetGrid;
using formstest::Template;

// The card file's prints as a clerk reaches them.
class CardFilePrintsTest : public assetstest::AssetsTest {
protected:
  void SetUp() override {
    AssetsTest::SetUp();
    // Templates and signatories left by an earlier case would change what is printed, so both are
    // cleared before the cards go in.
    Exec(QStringLiteral("DELETE FROM XLReportHdr; DELETE FROM AmbSqlIniFile WHERE Kind = 2 AND lower(Section) = 'mfrepsect';"));
    for (int k = 1; k <= 3; ++k)
      Exec(QStringLiteral("INSERT INTO MFCard (OfcKey, OfcNum, Name, Cost, BudCode, Plan_Id, Reg, Account, Place, FlgExit, InvNum)"
                          " VALUES (%1, %1, 'Card %1', 100, 5, 'P1', 20, '101.1', '04', 0, 'I-%1')")
               .arg(k));
    ResetXLReportTablesExist();
    InstallAssetsForms();
    FreeMfFormCfgs();
  }
  void TearDown() override {
    // The hooks are global and the case's lambdas capture its local variables by reference, so
    // none of them may outlive the case.
    MfActExecHook = nullptr;
    XLPrintWorkbookHook = nullptr;
    AssetsCardFileHooks::AddPrintItems = nullptr;
    FreeMfFormCfgs();
    AssetsTest::TearDown();
  }
  // Finds a sub-item by its visible text. A null item, an item without a submenu and an unknown
  // caption all give nullptr, so the cases check the result before triggering it.
  static QAction* Kind(QAction* Item, const char* Caption) {
    if (Item && Item->menu())
      for (QAction* a : Item->menu()->actions())
        if (a->text() == U(Caption)) return a;
    return nullptr;
  }
};

TEST_F(CardFilePrintsTest, ThreeSelectedCardsGiveThreeWorkbooksAfterOneWindow) {
  // The template travels as hex text into the bytea column. Its single row holds two marks and no
  // range, so each filled workbook comes down to one line such as "Card 1|" and the typed name.
  Exec(QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES ('Assets', '%1', '\\x%2'::bytea)")
           .arg(U("Инвентарная карточка 504031"), QString::fromLatin1(Template({"{QTitle.OfName}", "{@RabFio}"}, {}).toHex())));
  TGridCards cards;
  cards.NonModal = true;
  cards.Execute();
  QAction* card = nullptr;
  QAction* os10 = nullptr;
  for (QAction* a : cards.nPrints->actions()) {
    if (a->objectName() == QLatin1String("n504031")) card = a;
    if (a->objectName() == QLatin1String("nOS10")) os10 = a;
  }
  ASSERT_NE(card, nullptr);
  ASSERT_NE(os10, nullptr);
  EXPECT_NE(Kind(os10, "Печать выбранных"), nullptr);
  // Marking works on the current row, so the cursor has to be moved to each card first; the marks
  // add up to three.
  for (int key : {1, 2, 3}) {
    ASSERT_TRUE(cards.GetDataSet()->Locate(QStringLiteral("OfcKey"), Variant(key), 0)) << key;
    cards.DataGrid()->SelectedRows().SetCurrentRowSelected(true);
  }
  int windows = 0;
  QStringList printed;
  // Answers the parameter window in the clerk's place and counts how often it is asked for. The
  // name is typed with spaces around it, and the expected rows hold it without them.
  MfActExecHook = [&](TFormMfAct& Form) {
    ++windows;
    auto& f = static_cast<TFormCfgInvoice&>(Form);
    EXPECT_TRUE(f.pRAb->isVisibleTo(&f));
    EXPECT_FALSE(f.EAdoptFIO->isVisibleTo(&f));
    f.ERabFio->setText(U(" Петрова П.П. "));
    f.BtnOk->click();
    return f.result();
  };
  // Takes the place of printing: it reads the first row of each finished workbook and reports
  // success.
  XLPrintWorkbookHook = [&](QWidget*, const QString& File, int, bool, TOfficeSession*) {
    printed << SheetGrid(File).value(0);
    return true;
  };
  QAction* selected = Kind(card, "Печать выбранных");
  ASSERT_NE(selected, nullptr);
  selected->trigger();
  EXPECT_EQ(windows, 1);
  // Sorting keeps the check independent of the order in which the cards are printed.
  printed.sort();
  EXPECT_EQ(printed, (QStringList{U("Card 1|Петрова П.П."), U("Card 2|Петрова П.П."), U("Card 3|Петрова П.П.")}));
}

}  // namespace
