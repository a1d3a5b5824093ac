// Frontiers of an object on the real test cluster: install with its defaults, a removal only
// once, and the folded page without removed frontiers.
#include "DataSet.h"
#include "EngFixture.h"
#include "FldRec.h"
#include "DateEdit.h"
#include "FormDataSet.h"
#include "GridEngoFrn.h"
#include "GuiTest.h"
#include "IniRec.h"
#include "ScriptedPrompter.h"
#include "DBFlt.h"
#include "FltFlags.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

// Drives the list of an object's frontiers and its window: install, removal, folding, the install
// date taken from a contract, and the list's own filters. SetUp gives object 1 one frontier in
// place and one already removed, and object 2 none, so the counts in the tests follow from these
// rows. It also stores a default frontier code in the settings record, which the install test
// relies on. Window handlers are registered before the button that opens the window is triggered.
class GridEngoFrnTest : public EngDbTest {
protected:
  void SetUp() override {
    EngDbTest::SetUp();
    Admin->Exec(U("TRUNCATE EngObjFrn RESTART IDENTITY;"
                  "INSERT INTO reference (code, type, shifr, name, del) VALUES (961101, '611', 'ОСН', 'Основной', 0) ON CONFLICT DO NOTHING;"
                  "INSERT INTO EngObj (ObjKey, Kind, Name) VALUES (1, 1, 'Склад'), (2, 2, 'Квартира');"
                  "INSERT INTO EngObjFrn (ObjCode, Number, Name, BegDate, EndDate) VALUES (1, 1, 'Первый этаж', '2025-01-01', NULL),"
                  " (1, 2, 'Подвал', '2025-01-01', '2025-02-01')"));
    TFldsRec* defaults = SettingsRecords().DeclareRecord(QStringLiteral("Default"), {"FrnCode INT"});
    SetFieldOf(defaults, QStringLiteral("FrnCode"), Variant(961101));
  }
  // Unlike a page of keys, the action set includes actCopy, whose button carries the removal here.
  std::unique_ptr<TgridEngoFrn> Page(int Obj, int Kind) {
    auto list = std::make_unique<TgridEngoFrn>();
    list->ObjCode = Obj;
    list->ObjKind = Kind;
    list->SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
    list->ShowPlain();
    list->Reopen();
    QApplication::processEvents();
    return list;
  }
  // Stops on the first row with that name; if there is none, the data set is left at its end.
  static void Locate(TgridEngoFrn& L, const char* Name) {
    TDataSet* ds = L.GetDataSet();
    for (ds->First(); !ds->Eof() && ds->FieldByName(QStringLiteral("Name"))->AsString() != QString::fromUtf8(Name); ds->Next()) {}
  }
};

TEST_F(GridEngoFrnTest, RemovalOnlyOnceAndFoldedPage) {
  auto list = Page(1, 1);
  EXPECT_EQ(list->GetRecordCount(), 2);
  EXPECT_EQ(list->BtnCopy->text(), U("Снять"));
  // An already removed frontier: nothing opens.
  Locate(*list, "Подвал");
  bool opened = false;
  amb::test::onModal([&](QWidget* W) {
    opened = true;
    W->close();
  });
  list->BtnCopy->trigger();
  // No window took the handler, so it is withdrawn; otherwise it would still be waiting when the
  // next window opens.
  amb::test::cancelModalAnswers();
  EXPECT_FALSE(opened);
  // The frontier in place gets today as its end.
  Locate(*list, "Первый этаж");
  QString caption;
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TformEngFrn*>(W);
    ASSERT_NE(f, nullptr);
    caption = f->windowTitle();
    EXPECT_FALSE(f->pBeg->isVisible());
    f->BtnOk->click();
  });
  list->BtnCopy->trigger();
  EXPECT_TRUE(caption.startsWith(U("Рубеж(снятие)"))) << caption.toStdString();
  // Подвал was ended from the start, so a count of 2 means that Первый этаж has now got its end
  // date.
  EXPECT_EQ(Int(U("SELECT count(*) FROM EngObjFrn WHERE EndDate IS NOT NULL")), 2);
  // Puts the frontier back in place so that folding has something to keep. With both ended, the
  // folded page would have no rows to tell it from an empty list.
  Admin->Exec(U("UPDATE EngObjFrn SET EndDate=NULL WHERE Number=1"));
  list->BtnZoomOut->click();
  EXPECT_EQ(list->GetRecordCount(), 1);
  list->BtnZoomIn->click();
  EXPECT_EQ(list->GetRecordCount(), 2);
}

TEST_F(GridEngoFrnTest, InstallTakesTheDefaultsOfItsObject) {
  // The default code 961101 leads to the name Основной for object 2 of kind 2, while an object of
  // kind 1 starts with an empty name. The window is cancelled each time, so no row is written.
  for (const auto& [obj, kind, name] : {std::tuple{2, 2, "Основной"}, std::tuple{1, 1, ""}}) {
    auto list = Page(obj, kind);
    QString shown, caption;
    amb::test::onModal([&](QWidget* W) {
      auto* f = qobject_cast<TformEngFrn*>(W);
      ASSERT_NE(f, nullptr);
      shown = FieldTextOf(f->GetRecord(), QStringLiteral("Name"));
      caption = f->windowTitle();
      EXPECT_FALSE(f->pEnd->isVisible());
      f->BtnCancel->click();
    });
    list->BtnAdd->trigger();
    EXPECT_EQ(shown, U(name)) << kind;
    EXPECT_TRUE(caption.startsWith(U("Рубеж(установка)"))) << caption.toStdString();
  }
}

// "..." beside the install date takes the signing date of a contract object linked to the object.
TEST_F(GridEngoFrnTest, InstallDateFromALinkedContractObject) {
  // The path to the date runs from object 1 through its link row to contract object 10, on to
  // contract 1 and its signing date 2025-04-01. The link has key code 0, so it belongs to the
  // object and to no key.
  Admin->Exec(U("TRUNCATE EngObjCluMns;"
                "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CorSpr, CorCode, CurStat, HstCode, SgnDate) VALUES"
                " (1, 1, '101', 1, 7, 16, 3, DATE '2025-04-01');"
                "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, Name, CurStat) VALUES (10, 1, 1, 'Склад', 4);"
                "INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode) VALUES (1, 0, 10)"));
  auto list = Page(1, 1);
  TDateTime chosen;
  bool selectorShown = false;
  int rows = 0;
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TformEngFrn*>(W);
    ASSERT_NE(f, nullptr);
    amb::test::onModal([&](QWidget* S) {
      selectorShown = true;
      // A result of -1 means that the window which opened was not a data set form, which tells it
      // apart from an empty selector.
      rows = qobject_cast<TFormDataSet*>(S) ? qobject_cast<TFormDataSet*>(S)->GetRecordCount() : -1;
      auto* selector = qobject_cast<TFormDataSet*>(S);
      ASSERT_NE(selector, nullptr);
      qobject_cast<QAction*>(selector->FindActionControl(actSelect))->trigger();
    });
    f->btnAgr->click();
    chosen = f->eBegDate->Date();
    // The chosen date has changed the record, so the window is left through a helper made for
    // leaving without saving.
    amb::test::leaveWithoutSaving([&] { f->BtnCancel->click(); });
  });
  list->BtnAdd->trigger();
  EXPECT_TRUE(selectorShown);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(chosen, D(2025, 4, 1));
}

// The list of its own filters by the object's kind and by removal.
TEST_F(GridEngoFrnTest, StandaloneFilters) {
  // Gives object 2 its only frontier, bringing the total to three.
  Admin->Exec(U("INSERT INTO EngObjFrn (ObjCode, Number, Name, BegDate) VALUES (2, 1, 'Квартира', '2025-03-01')"));
  struct Case {
    const char* Name;
    int Kind;       // 0: the kind filter off
    int Removed;    // -1 off, 0 in place, 1 removed
    int Rows;
  };
  // Objects in place combines both filters: kind 1 has Первый этаж and Подвал, and only the first
  // has no end date. Removed alone finds Подвал, the one row with an end date.
  for (const Case& c : {Case{"all", 0, -1, 3}, Case{"flats", 2, -1, 1}, Case{"objects in place", 1, 0, 1}, Case{"removed", 0, 1, 1}}) {
    TgridEngoFrn list;
    list.AskFilter = false;
    auto* kind = list.Flt->findChild<TFltBits*>(QStringLiteral("FltKind"));
    auto* removed = list.Flt->findChild<TFltExist*>(QStringLiteral("FltRemoved"));
    ASSERT_NE(kind, nullptr);
    ASSERT_NE(removed, nullptr);
    if (c.Kind) kind->SetItemChecked(c.Kind, true);
    // The value and the switch are separate: -1 leaves the filter off, while 0 is a real choice
    // and has to switch it on with Value false.
    if (c.Removed >= 0) {
      removed->Value = c.Removed == 1;
      removed->SetIsOn(true);
    }
    list.ShowPlain();
    list.Reopen();
    EXPECT_EQ(list.GetRecordCount(), c.Rows) << c.Name;
  }
}

}  // namespace
