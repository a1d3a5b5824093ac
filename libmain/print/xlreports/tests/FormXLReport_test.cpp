#include "FormXLReport.h"

#include "AmbQuery.h"
#include "FltNumeric.h"
#include "GuiTest.h"
#include "TestDatabase.h"
#include "XLObject.h"
#include "XLObjectSimple.h"
#include "XLReport.h"
#include "XLWorkbook.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

QByteArray ReadFile(const QString& Path) {
  QFile f(Path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int Scalar(const QString& Sql) {
  TAmbQuery q;
  q.SQL().Assign({Sql});
  RunQuery(&q, true);
  return q.Eof() ? 0 : q.Fields(0)->AsInteger();
}

class FormXLReportTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(amb::test::OpenCurrentOnTest());
    ASSERT_TRUE(Dir.isValid());
  }
  void TearDown() override {
    FreeXLObject();
    XLPrintWorkbookHook = nullptr;
  }

  // The demo template with groups and items; the items take a filter field "MinQty" on Qty
  // and the two parameters; the after-script counts the runs.
  int Store(const QString& ItemWhere = QStringLiteral("WHERE GrpId = :GrpId <#FltSqlValue MinQty 1=1 AND>")) {
    TAmbQuery q;
    q.SetParamCheck(true);
    q.SQL().Assign({QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template, QueryAfter) VALUES ('test', 'Остатки\\склад', :t,"),
                    QStringLiteral(":a) RETURNING ID")});
    q.SetParamValue(QStringLiteral("t"), Variant(ReadFile(QStringLiteral(AMB_SOURCE_DIR "/docs/xlreports/demo.xlsx"))));
    q.SetParamValue(QStringLiteral("a"), Variant(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tmp_xlafter (n int);\n"
                                                                "INSERT INTO tmp_xlafter VALUES (1)")));
    RunQuery(&q, true);
    const int hdr = q.Fields(0)->AsInteger();
    TXLObject x;
    x.SetHdrCode(hdr);
    auto* grp = static_cast<TXLQueryItem*>(x.Queries.AddItem());
    grp->Name = QStringLiteral("Grp");
    grp->RangeName = QStringLiteral("Groups");
    grp->Lines = {QStringLiteral("SELECT * FROM (VALUES (1, 'Фрукты'), (2, 'Овощи')) g(GrpId, Name) ORDER BY GrpId")};
    auto* item = static_cast<TXLQueryItem*>(x.Queries.AddItem());
    item->Name = QStringLiteral("Item");
    item->RangeName = QStringLiteral("Items");
    item->MasterAlias = QStringLiteral("Grp");
    item->ParentID = grp->ID;
    item->Ord = 1;
    item->Lines = {QStringLiteral("SELECT Name, Qty, Amount FROM (VALUES (1, 'Яблоки', 10, 125.50), (1, 'Груши', 4, 80.00),"),
                   QStringLiteral("  (2, 'Морковь', 7, 21.70), (2, 'Лук', 3, 9.90), (2, 'Свекла', 5, 15.00)) i(GrpId, Name, Qty, Amount)"),
                   ItemWhere, QStringLiteral("ORDER BY Qty DESC")};
    auto* flt = static_cast<TXLFltItem*>(x.Filters.AddItem());
    flt->Name = QStringLiteral("MinQty");
    flt->Title = QStringLiteral("Количество");
    flt->FltType = 4;
    flt->FieldName = QStringLiteral("Qty");
    auto* title = static_cast<TXLParamItem*>(x.Params.AddItem());
    title->Name = QStringLiteral("Title");
    title->DefValue = QStringLiteral("Остатки на складе");
    auto* author = static_cast<TXLParamItem*>(x.Params.AddItem());
    author->Name = QStringLiteral("Author");
    author->Ord = 1;
    EXPECT_TRUE(x.SaveDefinition());
    return hdr;
  }

  void Load(int Hdr) {
    XLObject()->SetHdrCode(Hdr);
    ASSERT_TRUE(XLObject()->LoadDefinition());
    ASSERT_TRUE(XLObject()->Hdr().ReadByKey(Variant(Hdr)));
  }

  QStringList ColumnB(const QString& File) {
    TXLWorkbook book;
    book.LoadFromFile(File);
    QStringList out;
    pugi::xml_node ws = book.SheetXml(0).child("worksheet");
    for (pugi::xml_node r : ws.child("sheetData").children("row"))
      for (pugi::xml_node c : r.children("c"))
        if (QByteArray(c.attribute("r").value()).startsWith('B') || QByteArray(c.attribute("r").value()).startsWith("A1"))
          out << book.CellString(c) + QString::fromUtf8(c.child("v").text().get());
    return out;
  }

  QTemporaryDir Dir;
};

TEST_F(FormXLReportTest, ARunWithAFilterAndTwoParametersFillsTheWorkbook) {
  Load(Store());
  TFormXLReport form;
  form.BindControls();
  form.SetPointParams(nullptr);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Остатки\\склад"));
  EXPECT_TRUE(form.Pages->isTabVisible(0));
  EXPECT_TRUE(form.Pages->isTabVisible(1));
  ASSERT_EQ(form.GridParam->rowCount(), 2);
  form.GridParam->item(1, 1)->setText(QStringLiteral("Петров П.П."));
  auto* qty = qobject_cast<TFltNumeric*>(static_cast<TXLFltItem*>(XLObject()->Filters.ItemByName(QStringLiteral("MinQty")))->Field);
  ASSERT_TRUE(qty);
  qty->SetMinValue(5);
  qty->SetMinOn(true);
  form.show();
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/xlreport-run-window.png")));
  EXPECT_TRUE(form.SettingsSubType.isEmpty());
  TAmbQuery t;
  t.SQL().Assign({QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tmp_xlafter (n int)")});
  RunQuery(&t, false);
  const int before = Scalar(QStringLiteral("SELECT count(*) FROM tmp_xlafter"));
  const QString out = Dir.filePath(QStringLiteral("out.xlsx"));
  form.Run(false, out, false, false);
  const QStringList b = ColumnB(out);
  EXPECT_TRUE(b.contains(QStringLiteral("Яблоки")));
  EXPECT_TRUE(b.contains(QStringLiteral("Морковь")));
  EXPECT_TRUE(b.contains(QStringLiteral("Свекла")));
  EXPECT_FALSE(b.contains(QStringLiteral("Груши")));
  EXPECT_FALSE(b.contains(QStringLiteral("Лук")));
  EXPECT_TRUE(b.contains(QStringLiteral("Остатки на складе"))) << b.join(u'|').toStdString();
  EXPECT_EQ(form.ProgressBar->value(), 100);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM tmp_xlafter")), before + 1);
}

TEST_F(FormXLReportTest, TheAfterScriptRunsWhenTheRunFails) {
  Load(Store(QStringLiteral("WHERE no_such_column = 1")));
  TFormXLReport form;
  form.BindControls();
  form.SetPointParams(nullptr);
  TAmbQuery q;
  q.SQL().Assign({QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tmp_xlafter (n int)")});
  RunQuery(&q, false);
  const int before = Scalar(QStringLiteral("SELECT count(*) FROM tmp_xlafter"));
  EXPECT_ANY_THROW(form.Run(false, Dir.filePath(QStringLiteral("bad.xlsx")), false, false));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM tmp_xlafter")), before + 1);
}

TEST_F(FormXLReportTest, PrintWithNoCopiesPrintsOne) {
  Load(Store());
  int copies = -1;
  bool dialog = true;
  XLPrintWorkbookHook = [&](QWidget*, const QString& File, int Copies, bool Dialog) {
    EXPECT_TRUE(QFile::exists(File));
    copies = Copies;
    dialog = Dialog;
    return true;
  };
  TFormXLReport form;
  form.BindControls();
  form.SetPointParams(nullptr);
  form.eCopyCount->setValue(0);
  form.BtnPrint->click();
  EXPECT_EQ(copies, 1);
  EXPECT_FALSE(dialog);
  EXPECT_EQ(form.eCopyCount->value(), 1);
}

TEST(FormXLReportParams, RequiredValues) {
  struct TCase {
    int Type;
    Variant Value;
    bool Refused;
  } cases[] = {
      {3, Variant(0.00000000001), true}, {3, Variant(0.001), false}, {4, Variant(false), false},
      {4, Variant(), true},             {0, Variant(QStringLiteral("  ")), true}, {1, Variant(0), true},
      {2, Variant(3), false},
  };
  for (const TCase& c : cases) {
    TXLParamItem p;
    p.Name = QStringLiteral("P");
    p.Required = true;
    p.ParType = c.Type;
    p.Value = c.Value;
    EXPECT_EQ(XLCheckRequiredParam(p).isEmpty(), !c.Refused) << c.Type;
    if (c.Refused) {
      EXPECT_EQ(XLCheckRequiredParam(p), QStringLiteral("Параметр \"P\" не должен быть пустым"));
    }
  }
}

}  // namespace
