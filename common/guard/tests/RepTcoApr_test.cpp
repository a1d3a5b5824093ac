// The print of an object's devices tree on the real test cluster, read back from the PDF: as
// drawn a loop's contents stay out even when open on screen; "Печать всех" opens every node.
#include "EngEquipment.h"
#include "EngPrintFixture.h"
#include "GridEngApr.h"
#include "GuiTest.h"
#include "MTable.h"
#include "PreviewForm.h"
#include "RepTcoApr.h"

#include <QtGui/QStandardItemModel>
#include <QtWidgets/QTreeView>

namespace {

constexpr int kPanel = 200, kDetector = 201;

// "Склад" at ул. Ленина 5: panel > loop > detector, and a second panel without loops.
class TreePrintTest : public EngPrintTest {
protected:
  void SetUp() override {
    EngPrintTest::SetUp();
    NomOps(kPanel, 2, 2, 0.7, 10, 1, 5, 0.5);
    NomOps(kDetector, 1, 0);
    Admin->Exec(U("INSERT INTO nomenclature (keynom, name) VALUES (200, 'Прибор ППК'), (201, 'Извещатель') ON CONFLICT DO NOTHING;"
                  "DELETE FROM reference WHERE code=9811;"
                  "INSERT INTO reference (code, type, shifr, name, del) VALUES (9811, 'улицы', 'Л', 'ул. Ленина', 0)"));
    Obj = Object(U("Склад"));
    Admin->Exec(QStringLiteral("UPDATE EngObj SET StrCode=9811, BldNum='5' WHERE ObjKey=%1").arg(Obj));
    Panel = Apr(Obj, 0, 0, 1, kPanel, 1, 2, 0, U("Comm='пульт'"));
    Loop = Apr(Obj, 0, Panel, 2, 0, 1, 0.7, 0, U("Comm='зал'"));
    Apr(Obj, 0, Loop, 1, kDetector, 3, 0, 0);
    Apr(Obj, 0, 0, 1, kPanel, 1, 2, 0, U("Comm='склад'"));
    QStringList recalc;
    RecalcEquipmentWeights(recalc, true, Obj);
    Admin->Exec(recalc.join(QLatin1Char('\n')));
  }
  int Obj = 0, Panel = 0, Loop = 0;
};

TEST_F(TreePrintTest, AsDrawnKeepsOutLoopContentsAndAllOpensEverything) {
  TgridEngApr w;
  w.ObjCode = Obj;
  w.resize(600, 400);
  w.show();
  w.Refresh();
  // On screen everything is open but the second panel has nothing to open.
  w.Grid->expandAll();
  struct Case {
    bool All;
    QStringList Lines;
  };
  const QString root = w.Root()->text();
  const Case cases[] = {
      {false,
       {U("[-] ") + root, U("    [-] (Прибор ППК)пульт(УУ:2)"), U("        [-] (Шлейф)зал(УУ:0,7+0+0+0+1=1,7)"),
        U("        (Прибор ППК)склад(УУ:2)")}},
      {true,
       {U("[-] ") + root, U("    [-] (Прибор ППК)пульт(УУ:2)"), U("        [-] (Шлейф)зал(УУ:0,7+0+0+0+1=1,7)"),
        U("                (Извещатель)(3 шт.)"), U("        (Прибор ППК)склад(УУ:2)")}},
  };
  for (const Case& c : cases) {
    TRepTcoApr form;
    form.Tree = &w;
    form.PrintAll = form.DescendLoops = c.All;
    form.FillLines();
    QStringList lines;
    for (form.Lines->First(); !form.Lines->Eof(); form.Lines->Next()) lines << TreePrintLine(form.Lines.get());
    EXPECT_EQ(lines.join(QLatin1Char('\n')).toStdString(), c.Lines.join(QLatin1Char('\n')).toStdString()) << c.All;
    // Through the button, read back from the PDF with the object's title.
    (c.All ? w.ActPrintAll : w.ActPrint)->trigger();
    const QStringList pages = PdfPages(Pdf());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].startsWith(U("Объект : Склад Адрес объекта : ул. Ленина 5 Собственник :"))) << pages[0].toStdString();
    EXPECT_EQ(pages[0].contains(U("(Извещатель)")), c.All) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(U("[-] (Шлейф)зал"))) << pages[0].toStdString();
    QFile::remove(Pdf());
  }
  // A closed panel prints "[+] " and nothing below it.
  w.Grid->collapse(w.FindNode(Panel)->index());
  TRepTcoApr form;
  form.Tree = &w;
  form.FillLines();
  form.Lines->First();
  form.Lines->Next();
  EXPECT_EQ(TreePrintLine(form.Lines.get()), U("    [+] (Прибор ППК)пульт(УУ:2)"));
  EXPECT_EQ(form.Lines->RecordCount(), 3);
}

}  // namespace
