// Calculated values of an estimate on the real test cluster: their list in the calculator's
// order, the edit window's formula and hand-entered sums, and the refresh from the code.
#include "FormSoder.h"
#include "FormulaPage.h"
#include "GridSmLst.h"
#include "SmFixture.h"
#include "SmNu.h"
#include "SmRec.h"

#include "AmbDBGrid.h"
#include "AmbPageControl.h"
#include "DataSet.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "AmbFldRefLookup.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

namespace {

// The fixture loads two codes and an estimate 50 with two sections and six calculated values, and
// opens its contents window on the page of values. The tests read that list row by row, switch its
// zero filter and section, use its selection menu, or add and change a value in the edit window,
// then compare with the list or with SmLst. The last test works on a single record and the refresh
// dialog without opening the list. The window works on the header record held by the fixture, so
// that record has to outlive it.
class GridSmLstTest : public SmFixture {
protected:
  void SetUp() override {
    SmFixture::SetUp();
    RaiseRecordErrors = false;
    StartArm();
    // IssNum 0 marks a value of the whole estimate. The rows go in out of order, with НДС first
    // and section 2 before section 1, so the order expected of the list cannot come from the order
    // of insertion.
    Admin->Exec(QStringLiteral(
        "TRUNCATE SmNU, SmPrz;"
        "INSERT INTO SmPrz (KeyPrz, name, BitNum, UserPrz) VALUES (1, 'Входит в итог', 0, 0), (2, 'По правилу', 1, 0);"
        "INSERT INTO SmNU (Code, Name, NuType, Operation, Argument, Prz, NameInDoc, Body) VALUES"
        " (1, 'Накладные расходы', 7, '%', 12, 2, 'НР по коду', 'НАЧАЛО СуммаВсего = Аргумент; КОНЕЦ'),"
        " (3, 'НДС', 6, '%', 20, 1, 'НДС', NULL);"
        "INSERT INTO SmHdr (HdrKey, DocKind) VALUES (50, 1);"
        "INSERT INTO SmIssues (HdrCode, IssNum, Name) VALUES (50, 1, 'Первый'), (50, 2, 'Второй');"
        "INSERT INTO SmLst (HdrCode, IssNum, CalcNum, MainCode, MainSpr, Operation, Argument, AllSum, ZpSum, InSmeta, Body) VALUES"
        " (50, 0, 1, 3, 6, '%', 20, 40, 0, 'НДС', NULL),"
        " (50, 2, 2, 1, 7, '%', 12, 5, 0, 'НР-2б', NULL),"
        " (50, 2, 1, 1, 7, '%', 12, 6, 0, 'НР-2а', NULL),"
        " (50, 1, 1, 1, 7, '%', 12, 0, 3, 'Только ЗП', NULL),"
        " (50, 1, 2, 1, 0, '=', 0, 0, NULL, 'Нулевой', NULL),"
        " (50, 0, 2, 1, 0, '=', 0, 0, 0, 'Итог', 'НАЧАЛО КОНЕЦ');"));
  }
  // The window is destroyed before the base fixture shuts down what it works with. Hdr, whose
  // pointer the window holds, lives on until the fixture object itself is destroyed.
  void TearDown() override {
    Soder.reset();
    SmFixture::TearDown();
  }
  // Opens the estimate for change and brings up page 2 before asking for the active list, which
  // depends on the current page. The result is null if that page holds another kind of list, so
  // the tests assert it first.
  TGridSmLst* OpenValues() {
    Hdr = std::make_unique<TSmHdrRec>(Db->DatabaseName);
    EXPECT_TRUE(Hdr->ReadByKey(Variant(50)));
    Soder = std::make_unique<TFormSoder>();
    Soder->SetSubType(QStringLiteral("Смета"));
    Soder->resize(900, 360);
    Soder->ShowRecord(actChange, Hdr.get());
    Soder->show();
    Soder->Pages->setCurrentIndex(2);
    Soder->ActivateCurrentPage();
    QApplication::processEvents();
    return qobject_cast<TGridSmLst*>(Soder->GetActiveLineList());
  }
  // Joins each row's InSmeta and LstName in the list's own order, so one comparison covers the
  // rows shown, their order and their kind. It leaves the cursor at the end.
  static QStringList Names(TGridSmLst* List) {
    QStringList out;
    TDataSet* ds = List->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      out << ds->FieldByName(QStringLiteral("InSmeta"))->AsString() + QLatin1Char('|') + ds->FieldByName(QStringLiteral("LstName"))->AsString();
    return out;
  }
  std::unique_ptr<TSmHdrRec> Hdr;
  std::unique_ptr<TFormSoder> Soder;
};

TEST_F(GridSmLstTest, TheCalculatorsOrderAndZeroSums) {
  TGridSmLst* list = OpenValues();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->cbNull->isChecked());
  // While cbNull is ticked, a row is hidden when both of its sums are 0 or NULL. "Нулевой" with 0
  // and NULL and "Итог" with 0 and 0 are missing, but "Только ЗП" with 0 and 3 stays.
  EXPECT_EQ(Names(list), (QStringList{"Только ЗП|Начисл.", "НР-2а|Начисл.", "НР-2б|Начисл.", "НДС|Налог"}))
      << "sections by number and order, then the whole estimate; a sum of wages alone is shown";
  list->cbNull->click();
  QApplication::processEvents();
  EXPECT_EQ(Names(list), (QStringList{"Только ЗП|Начисл.", "Нулевой|Итог", "НР-2а|Начисл.", "НР-2б|Начисл.", "НДС|Налог",
                                      "Итог|Итог"}));
  // The sections hang under the root of the tree, so child(1) is section 2. The values of the
  // whole estimate, shown under the root, are not listed for a single section.
  Soder->ListIss->setCurrentItem(Soder->ListIss->topLevelItem(0)->child(1));
  QApplication::processEvents();
  EXPECT_EQ(Names(list), (QStringList{"НР-2а|Начисл.", "НР-2б|Начисл."}));
  amb::test::grabPng(Soder.get(), amb::test::screensFolder() + QStringLiteral("/GridSmLst.png"));

  // A new value goes to the set section only where the estimate has it; there is no fall-back.
  Soder->ListIss->setCurrentItem(Soder->ListIss->topLevelItem(0));
  // With the root selected the setting alone decides. The estimate has no section 3, so 3 gives 0,
  // the whole estimate; section 2 exists, so 2 is kept.
  for (const auto& [set, expected] : {std::pair{3, 0}, std::pair{2, 2}}) {
    EstimateSection()->IssueLstSet = set;
    EXPECT_EQ(list->GetDefaultSection(), expected) << set;
  }
}

// A click on "Выделение" opens its menu; "Отметить все" and "Обратить выделение" there mark the
// rows.
TEST_F(GridSmLstTest, TheSelectionButtonOpensItsMenu) {
  TGridSmLst* list = OpenValues();
  ASSERT_NE(list, nullptr);
  QToolButton* button = nullptr;
  for (QToolBar* bar : list->findChildren<QToolBar*>())
    for (QAction* a : bar->actions())
      if (a->objectName() == QLatin1String("BtnSelection")) button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
  ASSERT_NE(button, nullptr);
  QStringList items;
  // The open menu runs an event loop of its own inside the click, so the timer is set beforehand:
  // it fires within that loop, reads the items and closes the menu, which lets the click return.
  QTimer::singleShot(0, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* a : menu->actions())
        if (!a->isSeparator()) items << a->text();
      menu->close();
    }
  });
  QTest::mouseClick(button, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(items, (QStringList{"Отметить все", "Обратить выделение", "Суммы выделенного", "Удалить выделенные"}));
  // The final cast gives each return the same type, as a lambda with a deduced result requires.
  const auto item = [list](const char* Text) {
    for (QAction* a : list->nSelection->actions())
      if (a->text() == QString::fromUtf8(Text)) return a;
    return static_cast<QAction*>(nullptr);
  };
  item("Отметить все")->trigger();
  // Four rows, because the two with zero sums are still hidden. With the mark taken off the
  // current row three are left, and inverting them marks just that one.
  EXPECT_EQ(list->MarkedCount(), 4);
  list->DataGrid()->SelectedRows().SetCurrentRowSelected(false);
  item("Обратить выделение")->trigger();
  EXPECT_EQ(list->MarkedCount(), 1);
}

TEST_F(GridSmLstTest, ANewValueKeepsItsCodesFormulaAndAnEmptiedOneIsCleared) {
  TGridSmLst* list = OpenValues();
  ASSERT_NE(list, nullptr);
  EstimateSection()->IssueLstSet = 3;
  QString shown;
  amb::test::ScriptedPrompter p;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormSmLst*>(W);
    ASSERT_NE(form, nullptr);
    // The code's data is taken over when the focus leaves EMainCode, and focus events need an
    // active window. Moving on to eInSmeta makes that happen before the fields are read.
    QApplication::setActiveWindow(form);
    form->EMainCode->setFocus();
    amb::test::typeText(form->EMainCode, QStringLiteral("1"));
    form->eInSmeta->setFocus();
    QApplication::processEvents();
    shown = form->eInSmeta->text() + QLatin1Char('|') + form->gMain->title() + QLatin1Char('|') + form->eIssNum->currentText() +
            QLatin1Char('|') + form->Formula->eText->toPlainText();
    // Sums are typed only while "Вычислено вручную" is ticked.
    const bool locked = form->eAllSum->isReadOnly();
    // The second click below unticks the box again, so the value is saved as a calculated one.
    form->eCalced->click();
    shown += locked && !form->eAllSum->isReadOnly() ? "|calced" : "|?";
    form->eCalced->click();
    form->BtnOk->click();
  });
  list->BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(p.Texts(), QStringList());
  EXPECT_EQ(shown, QStringLiteral("НР по коду| Начисление |Смета|НАЧАЛО СуммаВсего = Аргумент; КОНЕЦ|calced"))
      << "the root selected and no section 3 for IssueLstSet: the whole estimate";
  const QString key = Scalar("SELECT max(LstKey) FROM SmLst WHERE HdrCode=50");
  // Only the code 1 was typed; the name, Prz 2 and the formula are those of its SmNU row and must
  // reach the table as well as the window.
  EXPECT_EQ(Scalar("SELECT InSmeta || '|' || Prz || '|' || Body FROM SmLst WHERE LstKey=" + key),
            QStringLiteral("НР по коду|2|НАЧАЛО СуммаВсего = Аргумент; КОНЕЦ"));

  list->cbNull->click();  // the new value's sums are still 0
  QApplication::processEvents();
  TDataSet* ds = list->GetDataSet();
  // Stops on the new row, which BtnChange then opens. If the key were missing the loop would end
  // past the last row, and the assertion below keeps another value from being changed.
  for (ds->First(); !ds->Eof() && ds->FieldByName(QStringLiteral("LstKey"))->AsString() != key;) ds->Next();
  ASSERT_EQ(list->CurrentKey().ToInt(), key.toInt());
  amb::test::onModal([](QWidget* W) {
    auto* form = qobject_cast<TFormSmLst*>(W);
    ASSERT_NE(form, nullptr);
    form->Formula->eText->setPlainText(QString());
    form->BtnOk->click();
  });
  list->BtnChange->trigger();
  QApplication::processEvents();
  EXPECT_EQ(p.Texts(), QStringList());
  // count(Body) skips NULL, so 1/0 means that the row is still there and its formula is stored as
  // NULL and not as an empty text.
  EXPECT_EQ(Scalar("SELECT count(*) || '/' || count(Body) FROM SmLst WHERE LstKey=" + key), "1/0") << "the cleared formula no longer runs";
}

TEST_F(GridSmLstTest, RefreshFromTheCode) {
  TSmLstRec line(Db->DatabaseName);
  ASSERT_TRUE(line.ReadByKey(Variant(Scalar("SELECT LstKey FROM SmLst WHERE InSmeta='НР-2а'").toInt())));
  QString all;
  amb::test::onModal([&](QWidget* W) {
    auto* d = qobject_cast<TFormRefreshLst*>(W);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->BtnOk->text(), QStringLiteral("Выполнить"));
    d->ChkOper->setChecked(false);
    d->ChkArg->setChecked(false);
    d->ChkPrz->setChecked(false);
    d->ChkAll->click();
    // "x" stands for ticked and locked, "v" in the second pass for ticked and free, so the ten
    // characters show both states of the five boxes.
    for (QCheckBox* c : {d->ChkOper, d->ChkArg, d->ChkPrz, d->ChkName, d->ChkFrml}) all += c->isChecked() && !c->isEnabled() ? "x" : "-";
    d->ChkAll->click();
    for (QCheckBox* c : {d->ChkOper, d->ChkArg, d->ChkPrz, d->ChkName, d->ChkFrml}) all += c->isChecked() && c->isEnabled() ? "v" : "-";
    // ChkName alone stays ticked, so the refresh may change the name and nothing else.
    for (QCheckBox* c : {d->ChkOper, d->ChkArg, d->ChkPrz, d->ChkFrml}) c->setChecked(false);
    d->BtnOk->click();
  });
  // The stored row and the code both have 12, so a refreshed argument would turn this 7 back into
  // 12. In the same way "keep" and the true in formula would reveal a formula that was replaced or
  // a flag that was not written.
  line.FindField(QStringLiteral("Argument"))->SetAsFloat(7);
  QByteArray body("keep");
  bool formula = true;
  EXPECT_TRUE(RefreshFromCode(line, body, &formula));
  EXPECT_EQ(all, QStringLiteral("xxxxxvvvvv")) << "\"Всё\" ticks and locks the five, unticked frees them ticked";
  EXPECT_EQ(FieldTextOf(line, QStringLiteral("InSmeta")), QStringLiteral("НР по коду"));
  EXPECT_EQ(line.FindField(QStringLiteral("Argument"))->GetAsFloat(), 7.0) << "only the name";
  EXPECT_FALSE(formula);
  EXPECT_EQ(body, QByteArray("keep"));

  // A code that is gone.
  line.FindField(QStringLiteral("MainCode"))->SetAsInteger(99);
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  amb::test::onModal([](QWidget* W) { qobject_cast<TFormRefreshLst*>(W)->BtnOk->click(); });
  EXPECT_FALSE(RefreshFromCode(line, body));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Код отсутствует в справочнике!")});
}

}  // namespace
