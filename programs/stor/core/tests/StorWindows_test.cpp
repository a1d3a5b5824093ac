// The stock filters, the card file window, the card-file definitions with their workplace mark
// and the document type rules, on the real test cluster.
#include "AmbDatabase.h"
#include "AmbDBGrid.h"
#include "AmbFldRefLookup.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "GridSpr.h"
#include "FormStorCard.h"
#include "GridStorCard.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "ReportConfig.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorDocFixture.h"
#include "StorDefAP.h"
#include "StorDocDef.h"
#include "StorFlt.h"
#include "StorRec.h"
#include "StorRef.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

using stortest::U;

// Card files: 1 "Материалы" priced, by person, no warehouse; 2 "Средние" at the average, by
// account; 3 "Склад" by warehouse, unused. Workplace "W1" uses 1 and 2. Cards of chart P1
// (card 4 is of another chart).
class StorWindowsTest : public stortest::StorWorkplaceTest {
protected:
  QString FixtureSql() const override {
    return U("TRUNCATE storcarddef, stordocdef, storplace, storapdef, storcard, stordoc, storlsn, storlst;"
             "DELETE FROM AmbIniFile;"
             "INSERT INTO storcarddef (KeyCard, Name, Cost, RspCode, SklCode, Account, ByCostDst, IsMesto) VALUES"
             " (1, 'Материалы', 1, 1, 0, 0, 0, 0), (2, 'Средние', 2, 0, 0, 1, 1, 0), (3, 'Склад', 0, 0, 1, 0, 0, 1);"
             "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 1, 1), ('W1', 1, 2);"
             "INSERT INTO storcard (KeyCard, DefCode, Plan_Id, Cost, CntPac, Cnt, CurSum, InvNum, BudCode) VALUES"
             " (1, 1, 'P1', 10, 2, 2, 20, '10', 0), (2, 1, 'P1', 5, 0, 0, 0, '9', 0),"
             " (3, 1, 'P1', 5.25, 3, 3, 15.75, '100', 0), (4, 1, 'P2', 1, 1, 1, 1, '1', 0),"
             " (5, 2, 'P1', 7, 4, 4, 28, NULL, 0);");
  }
  // The document type window on stored type Key, in change mode, shown at Size (its own
  // without one).
  static void ShowDocType(TformDocDef& Form, TStorDocDefRec& Rec, int Key, QSize Size = QSize()) {
    ASSERT_TRUE(Rec.ReadByKey(Variant(Key)));
    Form.SetRef(CurrentRefList().RefByNumber(kStorDocDefRef));
    Form.Mode = actChange;
    Form.SetRecord(&Rec);
    if (Size.isValid()) Form.resize(Size);
    Form.show();
  }
  std::unique_ptr<TGridStorCard> CardList(int Code) {
    auto g = std::make_unique<TGridStorCard>();
    g->AskFilter = false;
    g->SetCardType(Code);
    g->resize(1000, 300);
    return stortest::OpenList(std::move(g), Rec);
  }
  static QString Keys(TGridStorCard& G) {
    QStringList keys;
    TDataSet* ds = G.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) keys << ds->FieldByName(QStringLiteral("KeyCard"))->AsString();
    std::sort(keys.begin(), keys.end());
    return keys.join(QLatin1Char(','));
  }
};

// ---- filters ----

// A journal of a type without "Выдал": the field is off, locked and a saved configuration does
// not switch it on again; without a type every locked-by-flag field is editable.
TEST_F(StorWindowsTest, FieldsLockedByTheTypesFlags) {
  TStorDocDefRec type;
  type.FieldByName(QStringLiteral("rspsrc"))->SetAsInteger(0);
  type.FieldByName(QStringLiteral("rspdst"))->SetAsInteger(1);
  TDBFlt open;
  TFltField* free = AddStorRspSrcFilter(nullptr, &open, QString(), QStringLiteral("RspSrc"));
  free->SetIsOn(true);
  QStringList saved;
  ASSERT_TRUE(open.SaveFieldStates(&saved));

  TDBFlt flt;
  TFltField* src = AddStorRspSrcFilter(&type, &flt, QString(), QStringLiteral("RspSrc"));
  TFltField* dst = AddStorRspDstFilter(&type, &flt, QString(), QStringLiteral("RspDst"));
  EXPECT_EQ(src->Title, U("Выдал"));
  EXPECT_EQ(src->objectName(), QStringLiteral("FltRspSrc"));
  EXPECT_FALSE(src->GetIsOn());
  EXPECT_FALSE(src->UsrEdit);
  EXPECT_FALSE(src->CanRestored);
  EXPECT_TRUE(dst->UsrEdit);
  QStringList errors, partial;
  flt.RestoreFieldStates(&saved, &errors, QString(), &partial);
  EXPECT_FALSE(src->GetIsOn());

  TDBFlt all;
  for (TFltField* f : {static_cast<TFltField*>(AddStorAccountFilter(nullptr, &all, QString(), QStringLiteral("Account"))),
                       static_cast<TFltField*>(AddStorSklSrcFilter(nullptr, &all, QString(), QStringLiteral("SklSrc"))),
                       static_cast<TFltField*>(AddStorRspCodeFilter(nullptr, &all, QString(), QStringLiteral("RspCode")))}) {
    EXPECT_TRUE(f->UsrEdit) << f->objectName().toStdString();
    EXPECT_TRUE(f->CanRestored);
  }
  EXPECT_EQ(StorPlaceColumn(QStringLiteral("Doc.Place")), U("Раб.место;Doc.Place;10"));
}

// "Рег.номер": text beginning with the typed text for a text column, an integer field for an
// INT column.
TEST_F(StorWindowsTest, RegistrationNumberFilterFollowsTheColumn) {
  {
    TDBFlt flt;
    auto* f = qobject_cast<TFltString*>(AddStorDocNumFilter(&flt, QStringLiteral("Doc.NumReg")));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->HasOption(fsoSubLStr));
  }
  Admin->Exec(QStringLiteral("ALTER TABLE stordoc ALTER COLUMN NumReg TYPE INTEGER USING NULL"));
  Arm.reset();
  FreeCurrentDatabase();
  Db = amb::test::OpenCurrentOnTest();
  Arm = std::make_unique<TCustomArm>();
  Arm->SetAsCurrent();
  Section = static_cast<TStorSection*>(Arm->AddSection(ArmSectionClass<TStorSection>(), kStorSectionName));
  Section->SetDatabase(Db);
  ASSERT_TRUE(Section->Open());
  TDBFlt flt;
  TFltField* f = AddStorDocNumFilter(&flt, QStringLiteral("Doc.NumReg"));
  const int kind = f->KindCode();
  const QString title = f->Title;
  Admin->Exec(QStringLiteral("ALTER TABLE stordoc ALTER COLUMN NumReg TYPE VARCHAR(10)"));
  EXPECT_EQ(kind, 4);
  EXPECT_EQ(title, U("Рег.номер"));
}

// "Картотеки" always keeps to the workplace's card files; none gives no rows.
TEST_F(StorWindowsTest, CardFileFilterKeepsToTheWorkplace) {
  TDBFlt flt;
  TFltStorCardDef* f = AddStorCardDefFilter(&flt, QStringLiteral("Doc.DefCode"));
  f->SetIsOn(false);
  EXPECT_EQ(f->GetFixSQL(), QStringLiteral("Doc.DefCode IN (1,2)"));
  Section->SetPlace(U("W9"));
  ASSERT_TRUE(Section->IsUsed());
  EXPECT_EQ(f->GetFixSQL(), QStringLiteral("1=0"));
}

// ---- the card file window ----

// Empty balances are hidden by default and alone with "Пустые остатки" True; the totals line
// equals a SUM over the same cards.
TEST_F(StorWindowsTest, CardListBalancesAndTotals) {
  auto g = CardList(1);
  EXPECT_EQ(Keys(*g), QStringLiteral("1,3"));
  EXPECT_EQ(g->windowTitle(), U("Материалы"));
  const QString sums = Scalar(QStringLiteral("SELECT COUNT(*)||'/'||SUM(Cost)||'/'||SUM(CurSum) FROM storcard"
                                             " WHERE DefCode=1 AND Plan_Id='P1' AND (CurSum<>0 OR CntPac<>0)"));
  EXPECT_EQ(sums, QStringLiteral("2/15.2500/35.7500"));
  EXPECT_EQ(g->LTotals->text(), U(" Кол-во : 2  Цена : 15,25  Сумма : 35,75"));
  EXPECT_TRUE(amb::test::grabPng(g.get(), amb::test::screensFolder() + QStringLiteral("/stor_card_file.png")));

  auto* nul = static_cast<TFltBoolean*>(g->FltNulOst.data());
  nul->Value = true;
  g->Reopen();
  EXPECT_EQ(Keys(*g), QStringLiteral("2"));
  EXPECT_EQ(g->LTotals->text(), U(" Кол-во : 1  Цена : 5  Сумма : 0"));
}

// A card file without a warehouse has no "Склад" column and no usable warehouse filter; the
// line selector limits "Количество" to above 0.
TEST_F(StorWindowsTest, CardListColumnsAndSelector) {
  auto g = CardList(1);
  QStringList columns;
  g->GetColumns(columns);
  const QString text = columns.join(QLatin1Char('|'));
  EXPECT_FALSE(text.contains(U("Склад;")));
  EXPECT_TRUE(text.contains(U("Подотчетник;EmpName;20")));
  EXPECT_TRUE(text.contains(U("Цена;Card.Cost;10")));
  EXPECT_FALSE(g->FltSklCode->UsrEdit);
  EXPECT_FALSE(g->FltSklCode->GetIsOn());
  EXPECT_FALSE(g->FltSklCode->CanRestored);

  g->SelectorForLine = true;
  g->PrepareSelectorFilter();
  Admin->Exec(QStringLiteral("UPDATE storcard SET Cnt=-1, CntPac=-1 WHERE KeyCard=3"));
  g->Reopen();
  EXPECT_EQ(Keys(*g), QStringLiteral("1"));
}

// A copied card of an average-priced card file has price 0 and zero balances; inventory
// numbers sort "9" before "10".
TEST_F(StorWindowsTest, CopyOfAverageCardAndInventorySort) {
  auto g = CardList(2);
  int action = actCopy;
  g->CheckAction(action, Variant(5));
  ASSERT_EQ(action, actCopy);
  for (const char* f : {"KeyCard", "Cost", "CntPac", "Cnt", "CurSum", "RestSum"})
    EXPECT_EQ(g->DataRec->FieldByName(QString::fromLatin1(f))->GetAsFloat(), 0.0) << f;
  EXPECT_EQ(g->DataRec->FieldByName(QStringLiteral("DefCode"))->GetAsInteger(), 2);

  QStringList sort;
  g->AddColumn(sort, U("Инв.номер"), QStringLiteral("Card.InvNum"));
  ASSERT_EQ(sort.size(), 1);
  const QString expr = sort.first().section(QLatin1Char(';'), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(InvNum, ',' ORDER BY ") + expr +
                   QStringLiteral(") FROM storcard Card WHERE DefCode=1 AND Plan_Id='P1'")),
            QStringLiteral("9,10,100"));
}

// A card of a centre the user may not touch opens with "Изменить" and "Удалить" off and the rest
// on; of the own centre with both on.
TEST_F(StorWindowsTest, CardOfAForeignCentreIsNotChanged) {
  for (const bool own : {false, true}) {
    Admin->Exec(QStringLiteral("UPDATE storcard SET Reg=%1 WHERE KeyCard=5").arg(own ? OwnCouNo() : OwnCouNo() + 1));
    auto g = CardList(2);
    ASSERT_EQ(Keys(*g), QStringLiteral("5"));
    EXPECT_EQ(g->BtnChange->isEnabled(), own) << own;
    EXPECT_EQ(g->BtnDelete->isEnabled(), own) << own;
    EXPECT_TRUE(g->BtnView->isEnabled()) << own;
    EXPECT_TRUE(g->BtnFilter->isEnabled()) << own;
  }
}

// Adding without a budget is refused with the system's message.
TEST_F(StorWindowsTest, AddNeedsABudget) {
  auto g = CardList(1);
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  int action = actAdd;
  g->BudCode = 0;
  g->CheckAction(action, Variant());
  EXPECT_EQ(action, actNone);
  EXPECT_EQ(prompter.Texts().value(0), U("Не определен бюджет"));
}

// The card list deletes and copies a card through the card window: a card without document lines
// opens for deleting, one that a line uses is refused there with the save button off, and a copy
// with the same attributes is not saved.
TEST_F(StorWindowsTest, CardWindowForDeleteAndCopy) {
  auto g = CardList(1);
  g->BudCode = 1;
  g->LocateKey(Variant(1));
  amb::test::ScriptedPrompter prompter;
  struct Case {
    const char* Name;
    QAction* Button;
    bool WithLine;
    const char* Message;
  };
  const Case cases[] = {{"delete, no lines", g->BtnDelete, false, nullptr},
                        {"delete, used by a line", g->BtnDelete, true, "Запись удалить нельзя - есть ссылки."},
                        {"copy saved unchanged", g->BtnCopy, false, "Уже есть карточка с такими характеристиками."}};
  Admin->Exec(U("SELECT setval(pg_get_serial_sequence('storcard', 'keycard'), 10)"));
  // A copy takes the own centre: the card copied is one of it.
  Admin->Exec(QStringLiteral("UPDATE storcard SET Reg=%1 WHERE KeyCard=1").arg(OwnCouNo()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    prompter.Clear();
    prompter.Answer(IDOK);
    Admin->Exec(U("TRUNCATE stordoc, storlsn"));
    if (c.WithLine)
      Admin->Exec(U("INSERT INTO stordoc (KeyDoc, DefCode, DateReg) VALUES (1, 1, '2026-03-01');"
                    "INSERT INTO storlsn (DocCode, CardSrc, CardDst) VALUES (1, 1, 0)"));
    bool opened = false;
    bool okEnabled = false;
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<TFormStorCard*>(W);
      ASSERT_NE(form, nullptr) << W->windowTitle().toStdString();
      opened = true;
      okEnabled = form->BtnOk->isEnabled();
      if (c.Button == g->BtnDelete && !c.WithLine) {
        EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/stor_card_window.png")));
      }
      if (c.Button == g->BtnCopy) form->BtnOk->click();
      if (form->isVisible()) form->reject();
    });
    ASSERT_TRUE(c.Button->isEnabled());
    c.Button->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(opened);
    EXPECT_EQ(okEnabled, c.Message == nullptr || c.Button == g->BtnCopy);
    EXPECT_EQ(prompter.Texts().join(QLatin1Char('|')), c.Message ? U(c.Message) : QString());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM storcard")), QStringLiteral("5"));
  }
}

// A new card is written only when saved; its sums follow its opening quantity and price, rounded
// to kopecks.
TEST_F(StorWindowsTest, NewCardSumsFollowQuantityAndPrice) {
  auto g = CardList(1);
  g->BudCode = 1;
  struct Step {
    TFldEdit* TFormStorCard::*Editor;
    const char* Text;
    const char* RestSum;
    const char* CurSum;
  };
  const Step steps[] = {{&TFormStorCard::ERestCntPac, "4", "0", "0"},
                        {&TFormStorCard::ECost, "2,5", "10", "10"},
                        {&TFormStorCard::ECost, "2,55", "10.2", "10.2"},
                        {&TFormStorCard::ERestSum, "10", "10", "10"}};
  QStringList seen;
  QString cost;
  stortest::OnActiveModal<TFormStorCard>([&](TFormStorCard* form) {
    TFldsRec* rec = form->GetRecord();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM storcard")), QStringLiteral("5")) << "a row written before the save";
    for (const Step& step : steps) {
      stortest::TypeAndLeave(form->*step.Editor, U(step.Text), form->BtnOk);
      seen << rec->FieldByName(QStringLiteral("RestSum"))->GetAsCurrency().ToString() + QLatin1Char('/') +
                  rec->FieldByName(QStringLiteral("CurSum"))->GetAsCurrency().ToString();
    }
    cost = rec->FieldByName(QStringLiteral("Cost"))->GetAsCurrency().ToString();
    amb::test::leaveWithoutSaving([form] { form->reject(); });
  });
  amb::test::ScriptedPrompter prompter;
  g->BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList());
  QStringList expected;
  for (const Step& step : steps) expected << QString::fromLatin1(step.RestSum) + QLatin1Char('/') + QString::fromLatin1(step.CurSum);
  EXPECT_EQ(seen, expected);
  // 10 over 4 is the price again.
  EXPECT_EQ(cost, QStringLiteral("2.5"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM storcard")), QStringLiteral("5"));
}

// A new card without its nomenclature item is not saved: "Сохранить" names "Наименование" and
// the window stays open with nothing written.
TEST_F(StorWindowsTest, NewCardNeedsItsItem) {
  auto g = CardList(1);
  g->BudCode = 1;
  QString during;
  bool open = false;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormStorCard*>(W);
    ASSERT_NE(form, nullptr) << W->windowTitle().toStdString();
    ASSERT_TRUE(form->ENomCode->isEnabled());
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    form->ERestCntPac->setFocus();
    amb::test::typeText(form->ERestCntPac, QStringLiteral("3"));
    form->ENomCode->setFocus();
    form->ENomCode->clear();
    QTest::mouseClick(form->BtnOk, Qt::LeftButton);
    QApplication::processEvents();
    during = prompter.Texts().join(QLatin1Char('|'));
    open = form->isVisible();
    amb::test::leaveWithoutSaving([form] { form->reject(); });
  });
  g->BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(during, U("Обязательный ввод!\r\nНаименование"));
  EXPECT_TRUE(open);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM storcard")), QStringLiteral("5"));
}

// ---- card-file definitions ----

class StorCardDefTest : public StorWindowsTest {
protected:
  std::unique_ptr<TGridCardDef> Open() {
    TCustomRef* ref = CurrentRefList().RefByNumber(kStorCardDefRef);
    EXPECT_NE(ref, nullptr);
    auto grid = std::make_unique<TGridCardDef>();
    grid->SetRef(ref);
    TActionSet actions;
    grid->GetActions(actions);
    actions.reset(size_t(actSelect));
    grid->SetActions(actions);
    grid->resize(900, 300);
    grid->show();
    grid->Reopen();
    QApplication::processEvents();
    return grid;
  }
};

// Toggling twice leaves no storplace row; selection mode lists marked rows only and ignores
// the toggle.
TEST_F(StorCardDefTest, MarkToggleAndSelectionMode) {
  auto g = Open();
  // The refresh button is the mark's.
  EXPECT_EQ(g->BtnRefresh->text(), U("Отметка"));
  EXPECT_EQ(g->BtnRefresh->toolTip(), U("Сменить отметку"));
  ASSERT_TRUE(g->GetDataSet()->Locate(QStringLiteral("keycard"), Variant(3), 0));
  g->ToggleMark();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM storplace WHERE Place='W1' AND Type=1 AND CodeDef=3")), QStringLiteral("1"));
  EXPECT_EQ(g->GetDataSet()->FieldByName(QStringLiteral("keycard"))->AsInteger(), 3);
  EXPECT_EQ(g->GetDataSet()->FieldByName(QStringLiteral("Otm"))->AsString(), QStringLiteral("*"));
  EXPECT_TRUE(amb::test::grabPng(g.get(), amb::test::screensFolder() + QStringLiteral("/stor_card_defs.png")));
  g->ToggleMark();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM storplace WHERE CodeDef=3")), QStringLiteral("0"));

  TActionSet actions;
  g->GetActions(actions);
  actions.set(size_t(actSelect));
  g->SetActions(actions);
  g->Reopen();
  TDataSet* ds = g->GetDataSet();
  QStringList keys;
  for (ds->First(); !ds->Eof(); ds->Next()) keys << ds->FieldByName(QStringLiteral("keycard"))->AsString();
  EXPECT_EQ(keys.join(QLatin1Char(',')), QStringLiteral("1,2"));
  ds->First();
  g->ToggleMark();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM storplace WHERE Place='W1' AND Type=1")), QStringLiteral("2"));
}

// A card file with cards cannot be deleted.
TEST_F(StorCardDefTest, DeleteWithCardsRefused) {
  auto g = Open();
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  int action = actDelete;
  g->CheckAction(action, Variant(1));
  EXPECT_EQ(action, actNone);
  EXPECT_EQ(prompter.Texts().value(0), U("Запись удалить нельзя - есть карточки!"));
}

// Document types with documents: delete refused, change asked first (No refuses); the list
// names the card files of both sides.
TEST_F(StorCardDefTest, DocTypeListWithDocuments) {
  Admin->Exec(U("INSERT INTO stordocdef (keydoc, name, CDefSrc, CDefDst) VALUES (41, 'Расход', 1, 2);"
                "INSERT INTO stordoc (KeyDoc, DefCode) VALUES (1, 41);"));
  TGridDocDef grid;
  grid.SetRef(CurrentRefList().RefByNumber(kStorDocDefRef));
  TActionSet actions;
  grid.GetActions(actions);
  actions.reset(size_t(actSelect));
  grid.SetActions(actions);
  grid.resize(900, 300);
  grid.show();
  grid.Reopen();
  TDataSet* ds = grid.GetDataSet();
  ASSERT_TRUE(ds->Locate(QStringLiteral("keydoc"), Variant(41), 0));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("SrcName"))->AsString(), U("Материалы"));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("DstName"))->AsString(), U("Средние"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK).AnswerNo();
  int del = actDelete, change = actChange;
  grid.CheckAction(del, Variant(41));
  grid.CheckAction(change, Variant(41));
  EXPECT_EQ(del, actNone);
  EXPECT_EQ(change, actNone);
  ASSERT_EQ(prompter.Texts().size(), 2);
  EXPECT_EQ(prompter.Texts().at(0), U("Запись удалить нельзя - есть документы!"));
  EXPECT_TRUE(prompter.Texts().at(1).startsWith(U("Есть документы этого типа.")));
}

// The edit window: the account mandatory with "Не учитывается" stores price kind 1; price 2 → 1
// clears and disables the write-off price.
TEST_F(StorCardDefTest, EditWindowPriceRules) {
  TStorCardDefRec rec;
  rec.FieldByName(QStringLiteral("Cost"))->SetAsInteger(2);
  rec.FieldByName(QStringLiteral("ByCostDst"))->SetAsInteger(1);
  TFormCardDef form;
  form.Mode = actChange;
  form.SetRecord(&rec);
  EXPECT_TRUE(form.cbByCostDst->isEnabled());
  EXPECT_EQ(form.cbByCostDst->currentIndex(), 1);
  form.cbCost->setCurrentIndex(1);
  EXPECT_FALSE(form.cbByCostDst->isEnabled());
  EXPECT_EQ(form.cbByCostDst->currentIndex(), 0);

  form.cbCost->setCurrentIndex(0);
  form.cbAccount->setChecked(true);
  rec.FieldByName(QStringLiteral("Name"))->SetAsString(U("Новая"));
  form.WritesRecord = false;
  form.SaveRecord(actAdd, &rec);
  EXPECT_EQ(rec.FieldByName(QStringLiteral("Cost"))->GetAsInteger(), 1);
  EXPECT_EQ(rec.FieldByName(QStringLiteral("Account"))->GetAsInteger(), 1);
}

// ---- document types ----

struct TRuleCase {
  const char* Name;
  int Src, Dst;        // card files
  const char* Before;  // column=value pairs applied first
  const char* Expect;  // columns expected afterwards
  bool SklLocked, DstNomEnabled, DstCostChecked, DstCostEnabled;
  bool DstCntAccEnabled;  // the destination quantity and account boxes
};

// The rules that tie a type to its card files, as one table.
TEST_F(StorWindowsTest, DocTypeRules) {
  Admin->Exec(QStringLiteral("UPDATE storcarddef SET SklCode=1 WHERE KeyCard=2"));
  const TRuleCase cases[] = {
      {"warehouse-mandatory source", 2, 0, "", "sklsrc=3", true, false, false, true, true},
      {"equal card files", 1, 1, "costdst=1,nomcode=1", "nomcode=1,costdst=1", false, true, true, true, true},
      {"equal card files with mandatory account", 2, 2, "acclstdst=1,cntsrc=1", "skldst=3,accdst=3,acclstdst=1,cntsrc=1", true, true, false,
       true, true},
      {"priced destination", 0, 1, "", "costdst=1", false, false, true, false, false},
      {"unpriced destination other", 2, 3, "nomcode=1", "nomcode=0", true, false, false, true, false},
  };
  for (const TRuleCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TStorDocDefRec rec;
    TDocDefRules rules(&rec);
    for (const QString& pair : QString::fromLatin1(c.Before).split(QLatin1Char(','), Qt::SkipEmptyParts))
      rules.SetCol(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1).toInt());
    rules.Src = ReadDocDefCard(rec.DatabaseName(), c.Src);
    rules.Dst = ReadDocDefCard(rec.DatabaseName(), c.Dst);
    TSideBoxes src, dst;
    TLineBoxes lines;
    rules.RefreshSide(true, src, lines);
    rules.RefreshSide(false, dst, lines);
    for (const QString& pair : QString::fromLatin1(c.Expect).split(QLatin1Char(','), Qt::SkipEmptyParts))
      EXPECT_EQ(rules.Col(pair.section(QLatin1Char('='), 0, 0)), pair.section(QLatin1Char('='), 1).toInt()) << pair.toStdString();
    EXPECT_EQ(!src.Skl[0].Enabled && !src.Skl[1].Enabled && src.Skl[0].Checked && src.Skl[1].Checked, c.SklLocked);
    EXPECT_EQ(lines.DstNom.Enabled, c.DstNomEnabled);
    EXPECT_EQ(lines.DstCost.Checked, c.DstCostChecked);
    EXPECT_EQ(lines.DstCost.Enabled, c.DstCostEnabled);
    EXPECT_EQ(lines.DstCnt.Enabled && lines.DstAcc.Enabled, c.DstCntAccEnabled);
  }
  // Another source card file unlocks the warehouse boxes and keeps the stored bits.
  TStorDocDefRec rec;
  TDocDefRules rules(&rec);
  rules.Src = ReadDocDefCard(rec.DatabaseName(), 2);
  TSideBoxes b;
  TLineBoxes l;
  rules.RefreshSide(true, b, l);
  rules.Src = ReadDocDefCard(rec.DatabaseName(), 1);
  rules.RefreshSide(true, b, l);
  EXPECT_TRUE(b.Skl[0].Enabled && b.Skl[1].Enabled);
  EXPECT_EQ(rules.Col(QStringLiteral("sklsrc")), 3);
}

// Saving: accounts kept on both sides, accounts without prices refused, print variants.
TEST_F(StorWindowsTest, DocTypeSaveRules) {
  TStorDocDefRec rec;
  TDocDefRules rules(&rec);
  rules.SetCol(QStringLiteral("accsrc"), 1);
  rules.SetCol(QStringLiteral("accdst"), 0);
  EXPECT_EQ(rules.PrepareSave(false, 0, {}), U("Т.к. заданы бух.счета, сумма должна также быть задана."));
  rules.SetCol(QStringLiteral("costsrc"), 1);
  EXPECT_EQ(rules.PrepareSave(true, 2, {}), QString());
  for (const char* c : {"accsrc", "accdst"}) EXPECT_EQ(rules.Col(QString::fromLatin1(c)), 3) << c;
  for (const char* c : {"acclstsrc", "acclstdst", "nlg"}) EXPECT_EQ(rules.Col(QString::fromLatin1(c)), 1) << c;
  EXPECT_EQ(rules.Col(QStringLiteral("rspdir")), 2);
  EXPECT_EQ(rec.FieldByName(QStringLiteral("prtdefs"))->GetAsString(), QString());
  rules.PrepareSave(true, 0, {3, 0});
  EXPECT_EQ(rec.FieldByName(QStringLiteral("prtdefs"))->GetAsString(), QStringLiteral("!3;!0;"));
  EXPECT_TRUE(PrintDefTicked(QStringLiteral("!3;!0;"), 0));
  EXPECT_FALSE(PrintDefTicked(QStringLiteral("!13;"), 3));
}

// An unnamed type is not offered as linked document; a duplicate typical operation is found.
TEST_F(StorWindowsTest, LinkedDocumentsAndDuplicateOperation) {
  Admin->Exec(U("INSERT INTO stordocdef (keydoc, name, DstCou) VALUES (21, 'Акт', 1), (22, '', 1), (23, NULL, 1), (24, 'Без ЦОУ', 0);"
                "INSERT INTO stordefop (KeyRec, DefCode, NFType, TFCode, OpCode) VALUES (1, 21, 0, 5, 7);"));
  const auto items = LinkedDocChoices(Db->DatabaseName);
  ASSERT_EQ(items.size(), 1);
  EXPECT_EQ(items.first().first, U("Акт"));
  EXPECT_EQ(items.first().second, 21);
  EXPECT_TRUE(DefOperDuplicate(Db->DatabaseName, 5, 7, 0, 21, 0));
  EXPECT_FALSE(DefOperDuplicate(Db->DatabaseName, 5, 7, 0, 21, 1));
  EXPECT_FALSE(DefOperDuplicate(Db->DatabaseName, 5, 7, 1, 21, 0));

  TStorDefOpRec op;
  for (const auto& [name, value] : {std::pair{"TFCode", 5}, {"OpCode", 7}, {"NFType", 0}, {"DefCode", 21}, {"KeyRec", 0}})
    op.FieldByName(QString::fromLatin1(name))->SetAsInteger(value);
  TFormDefOper form;
  form.SetKind(0);
  form.SetRecord(&op);
  EXPECT_EQ(form.windowTitle(), U("Операция по налогу"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_FALSE(form.ValidateRecord());
  EXPECT_EQ(prompter.Texts().value(0), U("Накой налог уже есть!"));
  op.FieldByName(QStringLiteral("OpCode"))->SetAsInteger(8);
  EXPECT_TRUE(form.ValidateRecord());
}

// The type and its fixed-asset attribute row are written together: a failing attribute write
// leaves no type behind; a later save without a ticked side removes the row.
TEST_F(StorWindowsTest, DocTypeAndAttributeInOneTransaction) {
  TStorDocDefRec rec;
  rec.FieldByName(QStringLiteral("name"))->SetAsString(U("Приход ОС"));
  TStorApDef ap;
  ap.SetApType(8);
  ap.SetFilled(0, true);
  ASSERT_TRUE(SaveDocDefWithAttr(rec, actAdd, ap, false));
  const QString key = rec.FieldByName(QStringLiteral("keydoc"))->GetAsString();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Dst FROM storapdef WHERE ApType=8 AND DefCode=") + key), QStringLiteral("1"));

  ap.SetFilled(0, false);
  ASSERT_TRUE(SaveDocDefWithAttr(rec, actChange, ap, true));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM storapdef WHERE DefCode=") + key), QStringLiteral("0"));

  // The attribute row cannot be written (a clashing row of another type's key is made to
  // collide by a trigger): nothing of the new type stays.
  Admin->Exec(QStringLiteral("CREATE FUNCTION t_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'no'; END $$;"
                             "CREATE TRIGGER t_fail BEFORE INSERT ON storapdef FOR EACH ROW EXECUTE FUNCTION t_fail();"));
  TStorDocDefRec second;
  second.FieldByName(QStringLiteral("name"))->SetAsString(U("Второй"));
  TStorApDef ap2;
  ap2.SetApType(8);
  ap2.SetFilled(1, true);
  bool saved = true;
  try {
    saved = SaveDocDefWithAttr(second, actAdd, ap2, false);
  } catch (...) {
    saved = false;
  }
  Admin->Exec(QStringLiteral("DROP TRIGGER t_fail ON storapdef; DROP FUNCTION t_fail();"));
  EXPECT_FALSE(saved);
  EXPECT_EQ(Scalar(U("SELECT COUNT(*) FROM stordocdef WHERE name='Второй'")), QStringLiteral("0"));
}

// Page 1 of the edit window follows the rules: a warehouse-mandatory source card file ticks
// and locks both "Склад" boxes of the source.
TEST_F(StorWindowsTest, DocTypeWindowFirstPage) {
  Admin->Exec(QStringLiteral("UPDATE storcarddef SET SklCode=1 WHERE KeyCard=2;"
                             "INSERT INTO stordocdef (keydoc, name, CDefSrc, CDefDst, costsrc, DstCou, nlg, NlgCode, accdst, defaccd)"
                             " VALUES (31, 'Перемещение', 2, 1, 1, 1, 1, 5, 1, '101')"));
  TStorDocDefRec rec;
  TformDocDef form;
  ASSERT_NO_FATAL_FAILURE(ShowDocType(form, rec, 31, QSize(820, 620)));
  QApplication::processEvents();
  const auto skl = form.Header.value(QStringLiteral("sklsrc"));
  ASSERT_TRUE(skl.first && skl.second);
  EXPECT_TRUE(skl.first->isChecked() && skl.second->isChecked());
  EXPECT_FALSE(skl.first->isEnabled() || skl.second->isEnabled());
  EXPECT_EQ(rec.FieldByName(QStringLiteral("sklsrc"))->GetAsInteger(), 3);
  // A priced destination other than the source: its price box is ticked and locked.
  EXPECT_TRUE(form.Lines.value(QStringLiteral("costdst"))->isChecked());
  EXPECT_FALSE(form.Lines.value(QStringLiteral("costdst"))->isEnabled());
  EXPECT_FALSE(form.Lines.value(QStringLiteral("nomcode"))->isEnabled());
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/stor_doc_type_page1.png")));
  // Unticking "Налоги " clears the tax; unticking the destination's account clears its default.
  form.cbNlg->click();
  EXPECT_EQ(rec.FieldByName(QStringLiteral("NlgCode"))->GetAsInteger(), 0);
  EXPECT_FALSE(form.lcNlgCode->isEnabled());
  EXPECT_TRUE(form.lcDefAccD->isEnabled());
  form.Header.value(QStringLiteral("accdst")).first->click();
  EXPECT_EQ(rec.FieldByName(QStringLiteral("accdst"))->GetAsInteger(), 0);
  EXPECT_EQ(rec.FieldByName(QStringLiteral("defaccd"))->GetAsString(), QString());
  EXPECT_FALSE(form.lcDefAccD->isEnabled());
}

// Page 2 of a stored type: its taxes and fees in two grids by name; the commands work on the
// grid last used; a duplicate is refused; a type not stored yet offers no operations.
TEST_F(StorWindowsTest, DocTypeOperations) {
  Admin->Exec(U("DELETE FROM Tax WHERE keyTax IN (5, 6); DELETE FROM Fee WHERE keyFee=7; DELETE FROM buhhoper WHERE code IN (7, 8);"
                "INSERT INTO Tax (keyTax, shifr, name, del, flggrp) VALUES (5, '5', 'НДС', 0, '0'), (6, '6', 'Акциз', 0, '0');"
                "INSERT INTO Fee (keyFee, shifr, name, del, flggrp) VALUES (7, '7', 'Доставка', 0, '0');"
                "INSERT INTO buhhoper (code, Plan_Id, shifr, name, Del) VALUES (7, 'P1', '7', 'Приход', 0), (8, 'P1', '8', 'Расход', 0);"
                "INSERT INTO stordocdef (keydoc, name) VALUES (31, 'Перемещение'), (32, 'Другой');"
                "INSERT INTO stordefop (KeyRec, DefCode, NFType, TFCode, OpCode) VALUES"
                " (101, 31, 0, 5, 7), (102, 31, 0, 6, 8), (103, 31, 1, 7, 8), (104, 32, 0, 5, 7);"));
  auto operations = [this](int NFType) {
    return Scalar(QStringLiteral("SELECT string_agg(TFCode || '/' || OpCode, ',' ORDER BY TFCode, OpCode) FROM stordefop WHERE DefCode=31 AND NFType=") +
                  QString::number(NFType));
  };
  auto names = [](TAmbDBGrid* Grid, const char* Field) {
    QStringList list;
    TDataSet* ds = Grid->DataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) list << ds->FieldByName(QString::fromLatin1(Field))->AsString();
    return list.join(QLatin1Char(','));
  };
  TStorDocDefRec rec;
  TformDocDef form;
  ASSERT_NO_FATAL_FAILURE(ShowDocType(form, rec, 31, QSize(820, 620)));
  form.Pages->setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_EQ(names(form.GridTax, "nlgname"), U("Акциз,НДС"));
  EXPECT_EQ(names(form.GridFee, "feename"), U("Доставка"));
  EXPECT_EQ(names(form.GridFee, "opname"), U("Расход"));
  EXPECT_TRUE(form.aOperAdd->isEnabled());
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/stor_doc_type_page2.png")));

  amb::test::ScriptedPrompter prompter;
  // A tax: the window is the tax's; a duplicate of an existing pair is refused and leaves nothing.
  QString title;
  amb::test::onModal([&](QWidget* Window) {
    auto* op = qobject_cast<TFormDefOper*>(Window);
    ASSERT_NE(op, nullptr);
    title = op->DesignCaption;
    op->ETFCode->SetKeyValue(Variant(6));
    op->EOpCode->SetKeyValue(Variant(8));
    op->BtnOk->click();
    if (op->isVisible()) amb::test::leaveWithoutSaving([op] { op->BtnCancel->click(); });
  });
  prompter.Answer(IDOK);
  form.aOperAdd->trigger();
  EXPECT_EQ(title, U("Операция по налогу"));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Накой налог уже есть!")});
  EXPECT_EQ(operations(0), QStringLiteral("5/7,6/8"));
  EXPECT_FALSE(form.PageDataChangedFlag);

  amb::test::onModal([&](QWidget* Window) {
    auto* op = qobject_cast<TFormDefOper*>(Window);
    ASSERT_NE(op, nullptr);
    op->ETFCode->SetKeyValue(Variant(6));
    op->EOpCode->SetKeyValue(Variant(7));
    op->BtnOk->click();
    if (op->isVisible()) op->BtnCancel->click();
  });
  form.aOperAdd->trigger();
  EXPECT_EQ(operations(0), QStringLiteral("5/7,6/7,6/8"));
  EXPECT_TRUE(form.PageDataChangedFlag);
  // The grid shows the new row, positioned on it.
  EXPECT_EQ(form.GridTax->DataSet()->FieldByName(QStringLiteral("opname"))->AsString(), U("Приход"));
  EXPECT_EQ(form.GridTax->DataSet()->FieldByName(QStringLiteral("nlgname"))->AsString(), U("Акциз"));

  // The fee grid once clicked: change and delete work on fees.
  QTest::mouseClick(form.GridFee->viewport(), Qt::LeftButton, {}, QPoint(40, 30));
  EXPECT_EQ(form.OperKind(), 1);
  amb::test::onModal([&](QWidget* Window) {
    auto* op = qobject_cast<TFormDefOper*>(Window);
    ASSERT_NE(op, nullptr);
    title = op->DesignCaption;
    op->EOpCode->SetKeyValue(Variant(7));
    op->BtnOk->click();
    if (op->isVisible()) op->BtnCancel->click();
  });
  form.aOperChange->trigger();
  EXPECT_EQ(title, U("Операция по начислению"));
  EXPECT_EQ(operations(1), QStringLiteral("7/7"));
  prompter.Clear();
  prompter.AnswerNo().AnswerYes();
  form.aOperDelete->trigger();
  EXPECT_EQ(operations(1), QStringLiteral("7/7"));
  form.aOperDelete->trigger();
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Удалить операцию по начислению ?"), U("Удалить операцию по начислению ?")}));
  EXPECT_EQ(operations(1), QString());
  EXPECT_TRUE(form.GridFee->DataSet()->IsEmpty());
  // The other type keeps its operation.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stordefop WHERE DefCode=32")), QStringLiteral("1"));

  // A type being added or viewed offers no operation commands.
  for (int mode : {int(actAdd), int(actCopy), int(actView)}) {
    TStorDocDefRec other;
    ASSERT_TRUE(other.ReadByKey(Variant(31)));
    TformDocDef next;
    next.SetRef(CurrentRefList().RefByNumber(kStorDocDefRef));
    next.Mode = mode;
    next.SetRecord(&other);
    EXPECT_FALSE(next.aOperAdd->isEnabled()) << mode;
    EXPECT_FALSE(next.aOperDelete->isEnabled()) << mode;
    EXPECT_EQ(next.GridTax->DataSet()->IsEmpty(), mode != actView) << mode;
  }
}

// The group number, the purpose and the service function are stored with the type; a
// procedure that is not a plain name is refused. The print list offers the variants this program
// has a configuration for, under its caption; a variant it does not offer keeps its tick.
TEST_F(StorWindowsTest, DocTypeServiceFunction) {
  Admin->Exec(U("INSERT INTO stordocdef (keydoc, name, costsrc, prtdefs) VALUES (31, 'Перемещение', 1, '!0;!4;')"));
  TRepCfg* nakl = RepCfgList().FindCfg(QStringLiteral("Nakl"));
  if (!nakl) nakl = RepCfgList().AddCfg({}, QStringLiteral("Nakl"));
  nakl->Caption = U("Накладная");
  TStorDocDefRec rec;
  TformDocDef form;
  ASSERT_NO_FATAL_FAILURE(ShowDocType(form, rec, 31));
  QApplication::processEvents();
  EXPECT_TRUE(form.pGrpNum->isVisibleTo(&form));
  form.eGrpNum->setText(QStringLiteral("3"));
  form.eBtnCaption->setText(U("Пересчет"));
  form.cbShowSum->click();
  form.resize(820, 620);
  form.Pages->setCurrentIndex(2);
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/stor_doc_type_page3.png")));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  const struct {
    const char* Name;
    bool Saved;
  } cases[] = {{"stor_recalc; DROP TABLE stordoc", false}, {"stor_recalc(1)", false}, {"'x'", false},
               {"public.stor_recalc", true}, {"", true}, {"пересчет_склада", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(IsProcedureName(U(c.Name)), c.Saved);
  }
  form.eProcName->setText(U("stor_recalc; DROP TABLE stordoc"));
  ASSERT_TRUE(form.CheckBeforeSave());
  EXPECT_FALSE(form.SaveRecord(actChange, &rec));
  EXPECT_EQ(prompter.Texts().value(0), U("Процедура должна быть задана именем хранимой процедуры."));
  form.eProcName->setText(QStringLiteral("stor_recalc"));
  QListWidgetItem* naklItem = nullptr;
  for (int i = 0; i < form.lbPrint->count(); ++i) {
    const int variant = form.lbPrint->item(i)->data(Qt::UserRole).toInt();
    EXPECT_TRUE(RepCfgList().FindCfg(PrintVariantName(variant))) << variant;
    if (variant == 4) naklItem = form.lbPrint->item(i);
  }
  ASSERT_NE(naklItem, nullptr);
  EXPECT_EQ(naklItem->text(), U("Накладная"));
  EXPECT_EQ(naklItem->checkState(), Qt::Checked);
  naklItem->setCheckState(Qt::Unchecked);
  ASSERT_TRUE(form.CheckBeforeSave());
  ASSERT_TRUE(form.SaveRecord(actChange, &rec));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT GrpNum || '|' || BtnCaption || '|' || ProcName || '|' || ShowSum || '|' || prtdefs FROM stordocdef"
                                  " WHERE keydoc=31")),
            U("3|Пересчет|stor_recalc|1|!0;"));
}

}  // namespace
