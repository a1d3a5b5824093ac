// The card file's prints on the real test cluster: the list of inventory cards offered for the
// marked cards, and the inventory card 0504031 of three selected cards.
#include "../../register/tests/AssetsFixture.h"

#include "AssetsForms.h"
#include "GridCards.h"
#include "MfDocReport.h"
#include "MfRepCfg.h"
#include "PrintInvoice.h"
#include "XLObject.h"
#include "XLReport.h"
#include "XLWorkbook.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <pugixml.hpp>
#include <xlsxwriter.h>

namespace {

using assetstest::U;

// A template: row 1 the marks of the title, one row below for each range.
QByteArray Template(const QStringList& Marks, const QList<std::pair<QString, QStringList>>& Ranges) {
  QTemporaryDir dir;
  const QByteArray file = dir.filePath(QStringLiteral("t.xlsx")).toLocal8Bit();
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  for (int c = 0; c < Marks.size(); ++c) worksheet_write_string(ws, 0, lxw_col_t(c), Marks[c].toUtf8().constData(), nullptr);
  for (int r = 0; r < Ranges.size(); ++r) {
    for (int c = 0; c < Ranges[r].second.size(); ++c)
      worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), Ranges[r].second[c].toUtf8().constData(), nullptr);
    workbook_define_name(wb, Ranges[r].first.toUtf8().constData(), QStringLiteral("=Sheet1!$A$%1:$Z$%1").arg(r + 2).toUtf8().constData());
  }
  workbook_close(wb);
  QFile f(QString::fromLocal8Bit(file));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList Rows(const QString& File) {
  TXLWorkbook book;
  book.LoadFromFile(File);
  QStringList rows;
  for (pugi::xml_node row : book.SheetXml(0).child("worksheet").child("sheetData").children("row")) {
    QStringList cells;
    for (pugi::xml_node c : row.children("c")) {
      QString v = book.CellString(c);
      if (v.isEmpty()) v = QString::fromUtf8(c.child("v").text().get());
      cells << v;
    }
    rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

// The card file's prints as a clerk reaches them.
class CardFilePrintsTest : public assetstest::AssetsTest {
protected:
  void SetUp() override {
    AssetsTest::SetUp();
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
    MfActExecHook = nullptr;
    XLPrintWorkbookHook = nullptr;
    AssetsCardFileHooks::AddPrintItems = nullptr;
    FreeMfFormCfgs();
    AssetsTest::TearDown();
  }
  static QAction* Kind(QAction* Item, const char* Caption) {
    if (Item && Item->menu())
      for (QAction* a : Item->menu()->actions())
        if (a->text() == U(Caption)) return a;
    return nullptr;
  }
};

TEST_F(CardFilePrintsTest, ThreeSelectedCardsGiveThreeWorkbooksAfterOneWindow) {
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
  for (int key : {1, 2, 3}) {
    ASSERT_TRUE(cards.GetDataSet()->Locate(QStringLiteral("OfcKey"), Variant(key), 0)) << key;
    cards.DataGrid()->SelectedRows().SetCurrentRowSelected(true);
  }
  int windows = 0;
  QStringList printed;
  MfActExecHook = [&](TFormMfAct& Form) {
    ++windows;
    auto& f = static_cast<TFormCfgInvoice&>(Form);
    EXPECT_TRUE(f.pRAb->isVisibleTo(&f));
    EXPECT_FALSE(f.EAdoptFIO->isVisibleTo(&f));
    f.ERabFio->setText(U(" Петрова П.П. "));
    f.BtnOk->click();
    return f.result();
  };
  XLPrintWorkbookHook = [&](QWidget*, const QString& File, int, bool, TOfficeSession*) {
    printed << Rows(File).value(0);
    return true;
  };
  QAction* selected = Kind(card, "Печать выбранных");
  ASSERT_NE(selected, nullptr);
  selected->trigger();
  EXPECT_EQ(windows, 1);
  printed.sort();
  EXPECT_EQ(printed, (QStringList{U("Card 1|Петрова П.П."), U("Card 2|Петрова П.П."), U("Card 3|Петрова П.П.")}));
}

}  // namespace
