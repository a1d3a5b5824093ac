// The card window's rules (term and norm from the group, months to full wear, the term range,
// the change log, the delete check), its number proposals, the wear recalculation of its
// charges and the lists on its pages, on the real test cluster.
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AssetsFixture.h"
#include "CardNumbers.h"
#include "DataSet.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FldComboBox.h"
#include "FormCard.h"
#include "GridCards.h"
#include "GridStorAp.h"
#include "GridDragMet.h"
#include "GridLossByCard.h"
#include "GridMFCardLst.h"
#include "GuiTest.h"
#include "MFCalcAmort.h"
#include "MfRec.h"
#include "ScriptedPrompter.h"
#include "SqlTStrings.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtTest/QTest>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

using namespace assetstest;

namespace {

// Types Text into Edit as the clerk does and posts it.
void TypeInto(TFldEdit* Edit, const QString& Text) {
  Edit->setFocus();
  Edit->setText(Text);
  Edit->PostToField();
}

// The card's last "Сохранить": whether it closed the window, with what the prompter was asked
// by then in Asked; a window left open is closed.
bool SaveLast(TFormCard* Form, const amb::test::ScriptedPrompter& Prompter, QStringList& Asked) {
  Form->BtnOk->click();
  QApplication::processEvents();
  const bool closed = !Form->isVisible();
  Asked = Prompter.Texts();
  if (!closed) Form->reject();
  return closed;
}

class FormCardTest : public AssetsTest {
protected:
  void SetUp() override {
    AssetsTest::SetUp();
    Exec(U("DELETE FROM AmbEventLog; DELETE FROM MfAmrGroups WHERE Id IN (901, 902, 903);"
           "INSERT INTO MfAmrGroups (Id, Shifr, Name, BegYear, EndYear) VALUES"
           " (901, '3', 'Третья', 3, 5), (902, '0', 'Без нижней', 0, 5), (903, 'Н', 'Без верхней', 2, 0)"));
  }
  void TearDown() override {
    Form.reset();
    Card.reset();
    AssetsTest::TearDown();
  }
  // The card opened in its window in Mode.
  TFormCard* Open(int Key, int Mode = actChange) {
    Card = std::make_unique<TMFCardRec>();
    EXPECT_TRUE(Card->ReadByKey(Variant(Key)));
    Form.reset(TChildFormAvto::CreateForRecord<TFormCard>(nullptr, Mode, Card.get()));
    Form->show();
    QApplication::processEvents();
    return Form.get();
  }
  TFldRec* F(const char* Name) { return Card->FieldByName(QLatin1String(Name)); }
  // Types Text into the edit and leaves it, as the clerk does.
  void Type(TFldEdit* Edit, const QString& Text) {
    Edit->setFocus();
    Edit->selectAll();
    Edit->setText(Text);
    ASSERT_TRUE(Edit->PostToField()) << Edit->objectName().toStdString();
  }
  // Saves as the OK button does; true when the window closed.
  bool Save() {
    Form->BtnOk->click();
    QApplication::processEvents();
    return !Form->isVisible();
  }
  // Clicks the page's tab, as the clerk does.
  void ShowPage(QWidget* Page) {
    auto* tabs = Form->PageControl->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(Form->PageControl->indexOf(Page)).center());
    QApplication::processEvents();
    ASSERT_EQ(Form->PageControl->currentWidget(), Page);
  }
  int LogRows() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM AmbEventLog")).toInt(); }

  // Any question no case expects fails the test instead of waiting for an answer.
  amb::test::ScriptedPrompter Guard;
  std::unique_ptr<TMFCardRec> Card;
  std::unique_ptr<TFormCard> Form;
};

// The main path: "Добавить" in the card file opens the window, the clerk types the card and
// saves it; a duplicate inventory number is refused on leaving and on saving.
TEST_F(FormCardTest, CardAddedFromTheCardFileKeepsWhatWasTyped) {
  Exec(U("INSERT INTO MFIniFile (Section, Name, Value) VALUES ('Bill params by default','InvUnique','1')"));
  Section->BillDefaults()->Load();
  const int old = AddCard(1, "Старый", "10");
  Exec(QStringLiteral("UPDATE MFCard SET InvNum='77' WHERE OfcKey=%1").arg(old));
  Rights->CardFileActions = MakeActionSet({1, 2, 3, 4, 8});
  TGridCards list;
  list.NonModal = true;
  list.Execute();
  QApplication::processEvents();
  QStringList asked;
  bool closed = false;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormCard*>(W);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->PageControl->isTabVisible(form->PageControl->indexOf(form->pgLoss)));
    EXPECT_EQ(form->eOfcNum->text(), QStringLiteral("2"));
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK).Answer(IDOK);
    TypeInto(form->eName, U("Станок фрезерный"));
    TypeInto(form->eCost, QStringLiteral("2500,50"));
    TypeInto(form->eInvNum, QStringLiteral("77"));
    form->EFlgNoCalc->setCurrentIndex(1);
    form->EFlgNoCalc->ValidateAndPost();
    form->BtnOk->click();
    QApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
    TypeInto(form->eInvNum, QStringLiteral("78"));
    closed = SaveLast(form, prompter, asked);
  });
  list.BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(closed);
  EXPECT_EQ(asked, (QStringList{U("Дублирование поля 'Инвентарный №'"), U("Дублирование поля 'Инвентарный №'")}));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT OfcNum || '|' || Name || '|' || Cost::numeric(10,2) || '|' || InvNum || '|' || FlgNoCalc"
                                  " || '|' || Reg || '|' || Place FROM MFCard WHERE OfcKey<>%1").arg(old)),
            U("2|Станок фрезерный|2500.50|78|1|20|04"));
}

// A new card is refused without its name and with another card's number, each time with the
// field named and nothing stored; with both given it is saved.
TEST_F(FormCardTest, NewCardNeedsItsNameAndAFreeCardNumber) {
  AddCard(1, "Старый", "10");
  Rights->CardFileActions = MakeActionSet({1, 2, 3, 4, 8});
  TGridCards list;
  list.NonModal = true;
  list.Execute();
  QApplication::processEvents();
  const auto cards = [this] { return Scalar(QStringLiteral("SELECT string_agg(OfcNum || '/' || COALESCE(Name, ''), ' ' ORDER BY OfcKey) FROM MFCard")); };
  const QString before = cards();
  QStringList asked, stored;
  bool closed = false;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormCard*>(W);
    ASSERT_NE(form, nullptr);
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK).Answer(IDOK);
    const auto save = [&] {
      form->BtnOk->click();
      QApplication::processEvents();
      stored << cards();
    };
    TypeInto(form->eCost, QStringLiteral("100"));
    form->EFlgNoCalc->setCurrentIndex(1);
    form->EFlgNoCalc->ValidateAndPost();
    save();
    TypeInto(form->eName, U("Станок"));
    TypeInto(form->eOfcNum, QStringLiteral("1"));
    save();
    EXPECT_TRUE(form->eOfcNum->hasFocus());
    TypeInto(form->eOfcNum, QStringLiteral("2"));
    closed = SaveLast(form, prompter, asked);
  });
  list.BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(stored, (QStringList{before, before}));
  ASSERT_EQ(asked.size(), 2) << asked.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(asked[0].contains(U("Наименование"))) << asked[0].toStdString();
  EXPECT_EQ(asked[1], U("Дублирование поля 'Номер карточки'"));
  EXPECT_TRUE(closed);
  EXPECT_EQ(cards(), before + U(" 2/Станок"));
}

// "Копия" in the card file proposes a card of its own: the next card number and, with
// automatic numbering, the next inventory number, else none; the source's inventory number typed
// again is refused while the check is on.
TEST_F(FormCardTest, CopyOfACardTakesNumbersOfItsOwn) {
  struct Case {
    const char* Name;
    const char* AutoInc;
    const char* Unique;
    const char* InvNum;  // proposed
    const char* Typed;   // typed before saving, nullptr: nothing
    bool Saved;
  } cases[] = {
      {"automatic numbering", "1", "0", "78", nullptr, true},
      {"no automatic numbering", "0", "0", "", "79", true},
      {"the source's number with the check on", "0", "1", "", "77", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Exec(QStringLiteral("TRUNCATE MFCard; DELETE FROM MFIniFile WHERE Section='Bill params by default';"
                        "INSERT INTO MFIniFile (Section, Name, Value) VALUES ('Bill params by default','InvAutoInc','%1'),"
                        " ('Bill params by default','InvUnique','%2')")
             .arg(QLatin1String(c.AutoInc), QLatin1String(c.Unique)));
    Section->BillDefaults()->Load();
    const int source = AddCard(2, "Станок", "10");
    Exec(QStringLiteral("UPDATE MFCard SET InvNum='77', FlgNoCalc=1 WHERE OfcKey=%1").arg(source));
    Rights->CardFileActions = MakeActionSet({1, 2, 3, 4, 8});
    TGridCards list;
    list.NonModal = true;
    list.Execute();
    QApplication::processEvents();
    ASSERT_TRUE(list.GetDataSet()->Locate(QStringLiteral("OfcKey"), Variant(source), 0));
    QString number, inv;
    bool closed = false;
    amb::test::ScriptedPrompter prompter;
    // A refused copy is left unsaved: "Нет" to the question.
    if (!c.Saved) prompter.Answer(IDOK).Answer(IDOK).AnswerNo();
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<TFormCard*>(W);
      ASSERT_NE(form, nullptr) << W->windowTitle().toStdString();
      number = form->eOfcNum->text();
      inv = form->eInvNum->text();
      if (c.Typed) {
        form->eInvNum->setFocus();
        form->eInvNum->setText(QLatin1String(c.Typed));
        form->eInvNum->PostToField();
      }
      form->BtnOk->click();
      QApplication::processEvents();
      closed = !form->isVisible();
      if (!closed) form->reject();
    });
    auto* copy = qobject_cast<QAction*>(list.FindActionControl(actCopy));
    ASSERT_NE(copy, nullptr);
    copy->trigger();
    QApplication::processEvents();
    EXPECT_EQ(number, QStringLiteral("3"));
    EXPECT_EQ(inv, QLatin1String(c.InvNum));
    EXPECT_EQ(closed, c.Saved);
    const QStringList refused{U("Дублирование поля 'Инвентарный №'"), U("Дублирование поля 'Инвентарный №'"), U("Сохранить?")};
    EXPECT_EQ(prompter.Texts(), c.Saved ? QStringList() : refused);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(OfcNum || '/' || COALESCE(InvNum, ''), ' ' ORDER BY OfcNum) FROM MFCard")),
              c.Saved ? QStringLiteral("2/77 3/") + QLatin1String(c.Typed ? c.Typed : c.InvNum) : QStringLiteral("2/77"));
  }
}

// "Материалы" lists the stock lines linked to the card, "+" for incoming, "-" for outgoing.
TEST_F(FormCardTest, StockDocumentsOfTheCard) {
  const int key = AddCard(1, "Станок", "1");
  Exec(QStringLiteral("INSERT INTO storapval (ApType, Tbl_Id, Doc_Id, FlgDir, ApVal, NumReg, DateReg, Cnt, Cost, ValSum) VALUES"
                      " (8, 'storlsn', 1, 1, %1, 'П-1', '2024-01-10', 2, 5, 10),"
                      " (8, 'StorLsn', 2, 0, %1, 'Р-2', '2024-02-10', 1, 5, 5),"
                      " (8, 'storlsn', 3, 0, %1 + 1000, 'Чужой', '2024-02-10', 1, 5, 5),"
                      " (7, 'storlsn', 4, 0, %1, 'Другой вид', '2024-02-10', 1, 5, 5)").arg(key));
  TMFCardRec card;
  ASSERT_TRUE(card.ReadByKey(Variant(key)));
  TGridStorAp list;
  list.SetMasterRecord(&card);
  list.NonModal = true;
  list.Execute();
  QStringList rows;
  TDataSet* ds = list.GetDataSet();
  ASSERT_TRUE(ds && ds->Active());
  for (ds->First(); !ds->Eof(); ds->Next())
    rows << ds->FieldByName(QStringLiteral("NumReg"))->AsString().trimmed() + ds->FieldByName(QStringLiteral("Oper"))->AsString();
  rows.sort();
  EXPECT_EQ(rows, (QStringList{U("П-1+"), U("Р-2-")}));
}

// Choosing a group sets the term only for cards acquired from 2007 on; a new term offers the norm.
TEST_F(FormCardTest, GroupTermAndNorm) {
  struct Case {
    const char* BegDate;
    int Group;
    int Term;
    int ExpectedTerm;
    const char* ExpectedNorm;
  };
  const Case cases[] = {
      {"2006-12-31", 901, 24, 24, "0"},
      {"2007-01-01", 901, 24, 60, "20"},
      {"2010-05-01", 903, 24, 0, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.BegDate);
    const int key = AddCard(1, "Станок", "1000");
    Exec(QStringLiteral("UPDATE MFCard SET BegDate='%1', AmrMonth=%2, AmrNormCur=0 WHERE OfcKey=%3")
             .arg(QLatin1String(c.BegDate)).arg(c.Term).arg(key));
    Open(key);
    amb::test::ScriptedPrompter prompter;
    if (c.ExpectedTerm != c.Term) prompter.AnswerYes();
    F("AmrGroup")->SetAsInteger(c.Group);
    Form->eAmrGroup->DoUpdateRecord();
    EXPECT_EQ(F("AmrMonth")->GetAsInteger(), c.ExpectedTerm);
    EXPECT_EQ(F("AmrNormCur")->GetAsString(), QLatin1String(c.ExpectedNorm));
    if (c.ExpectedTerm != c.Term) {
      EXPECT_EQ(prompter.Asked().value(0).Caption, U("Изменился срок амортизации"));
    }
    EXPECT_EQ(prompter.Pending(), 0);
    Form.reset();
  }
  // A norm code brings its group, and the group its term.
  Exec(U("DELETE FROM MfAmrShifr WHERE Id=9901; INSERT INTO MfAmrShifr (Id, Shifr, Name, AmrGroup) VALUES (9901, '9901', 'Станки', 901)"));
  const int key = AddCard(2, "Станок", "1000");
  Exec(QStringLiteral("UPDATE MFCard SET BegDate='2015-01-01', AmrMonth=24 WHERE OfcKey=%1").arg(key));
  Open(key);
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerNo();
  F("AmrCode")->SetAsInteger(9901);
  Form->EAmrCode->DoUpdateRecord();
  EXPECT_EQ(F("AmrGroup")->GetAsInteger(), 901);
  EXPECT_EQ(F("AmrMonth")->GetAsInteger(), 60);
  EXPECT_EQ(Form->BegYear, 3);
  EXPECT_EQ(Form->EndYear, 5);
}

// The norm follows the typed term: 1200 / months to 2 decimals; "No" keeps it.
TEST_F(FormCardTest, TypedTermOffersTheNorm) {
  struct Case {
    const char* Term;
    bool Yes;
    double Norm;
  };
  const Case cases[] = {{"60", true, 20}, {"7", true, 171.43}, {"0", true, 0}, {"12", false, 5}};
  const int key = AddCard(1, "Станок", "1000");
  Exec(QStringLiteral("UPDATE MFCard SET AmrNormCur=5 WHERE OfcKey=%1").arg(key));
  Open(key);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Term);
    F("AmrNormCur")->SetAsFloat(5);
    amb::test::ScriptedPrompter prompter;
    c.Yes ? prompter.AnswerYes() : prompter.AnswerNo();
    Type(Form->eAmrMonth, QLatin1String(c.Term));
    EXPECT_EQ(prompter.Texts(), QStringList{U("Пересчитать годовую норму?")});
    EXPECT_DOUBLE_EQ(F("AmrNormCur")->GetAsFloat(), c.Norm);
  }
}

// "До полного износа" with and without the correcting norm; the initial wear raises the wear.
TEST_F(FormCardTest, MonthsToFullWearAndInitialWear) {
  const int key = AddCard(1, "Станок", "1000", "400");
  Exec(QStringLiteral("UPDATE MFCard SET AmrNormCur=20, AmrNorm=0, FlgNorm=0 WHERE OfcKey=%1").arg(key));
  Open(key);
  EXPECT_EQ(Form->LossEnd->text(), QStringLiteral("36"));
  Form->EFlgNorm->click();
  EXPECT_EQ(Form->LossEnd->text(), QStringLiteral("0"));
  Form->EFlgNorm->click();
  Type(Form->eBegLoss, QStringLiteral("700"));
  EXPECT_EQ(F("Loss")->GetAsCurrency(), Currency::FromDouble(700));
  EXPECT_EQ(Form->LossEnd->text(), QStringLiteral("18"));
  Type(Form->eBegLoss, QStringLiteral("100"));
  EXPECT_EQ(F("Loss")->GetAsCurrency(), Currency::FromDouble(700));
}

// "Автотранспорт" is a page of cars only; leaving the kind of a car while on it shows the first page.
TEST_F(FormCardTest, CarPageFollowsTheKind) {
  const int key = AddCard(1, "Автомобиль", "1");
  Open(key);
  const int car = Form->PageControl->indexOf(Form->pgAvto);
  EXPECT_FALSE(Form->PageControl->isTabVisible(car));
  Form->EOftype->setCurrentIndex(1);
  ASSERT_TRUE(Form->EOftype->ValidateAndPost());
  EXPECT_EQ(F("Oftype")->GetAsInteger(), 2);
  ASSERT_TRUE(Form->PageControl->isTabVisible(car));
  ShowPage(Form->pgAvto);
  Form->EOftype->setCurrentIndex(0);
  ASSERT_TRUE(Form->EOftype->ValidateAndPost());
  EXPECT_FALSE(Form->PageControl->isTabVisible(car));
  EXPECT_EQ(Form->PageControl->currentWidget(), Form->pgMain);
}

// The term must lie within the group's years, bounds included, when both are set.
TEST_F(FormCardTest, TermRangeOfTheGroup) {
  struct Case {
    int Group;
    int Term;
    bool Accepted;
  };
  const Case cases[] = {{901, 36, true}, {901, 60, true}, {901, 35, false}, {901, 61, false}, {902, 200, true}};
  const int key = AddCard(1, "Станок", "1000");
  Open(key);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Term);
    F("AmrGroup")->SetAsInteger(c.Group);
    F("AmrMonth")->SetAsInteger(c.Term);
    amb::test::ScriptedPrompter prompter;
    if (!c.Accepted) prompter.Answer(IDOK);
    EXPECT_EQ(Form->TermAccepted(), c.Accepted);
    if (!c.Accepted) {
      EXPECT_EQ(prompter.Texts(), QStringList{U("Количество месяцев выходит за диапазон (с 36 по 60)")});
    }
  }
}

TEST_F(FormCardTest, NextInventoryNumberTakesPlainWholeNumbers) {
  for (const char* inv : {"15", "0007", "12A", "3.5", "99999999999", "-20"}) {
    const int key = AddCard(1, "x", "1");
    Exec(QStringLiteral("UPDATE MFCard SET InvNum='%1' WHERE OfcKey=%2").arg(QLatin1String(inv)).arg(key));
  }
  AddCard(2, "other centre", "1", "0", 0, "04", 7);
  Exec(QStringLiteral("UPDATE MFCard SET InvNum='500' WHERE Reg=7"));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  EXPECT_EQ(NextInventoryNumber(&q, 20), 16);
  EXPECT_EQ(NextInventoryNumber(&q, 0), 501);
}

// Per-person numbering refuses without a person only when strict; otherwise it leaves the
// person out of the condition.
TEST_F(FormCardTest, NextCardNumberByPersonAndAccount) {
  const int a = AddCard(7, "a", "1");
  const int b = AddCard(3, "b", "1");
  Exec(QStringLiteral("UPDATE MFCard SET EmpCode=11, Account='101.3' WHERE OfcKey=%1;"
                      "UPDATE MFCard SET EmpCode=12, Account='101.3' WHERE OfcKey=%2").arg(a).arg(b));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  struct Case {
    int Gen;
    bool Strict;
    int Emp;
    const char* Account;
    bool Result;
    int Number;
    const char* Message;
  };
  const Case cases[] = {
      {0, true, 0, "", true, 8, nullptr},
      {1, true, 12, "101.3", true, 4, nullptr},
      {1, true, 0, "101.3", false, -1, "Не определен МОЛ"},
      {1, true, 12, "", false, -1, "Не определен балансовый счет"},
      {1, false, 0, "101.3", true, 8, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Gen * 100 + c.Emp);
    amb::test::ScriptedPrompter prompter;
    if (c.Message) prompter.Answer(IDOK);
    int number = -1;
    EXPECT_EQ(NextCardNumber(&q, number, 0, c.Strict, QLatin1String(c.Account), c.Emp, 20, 5, QStringLiteral("04"), c.Gen), c.Result);
    EXPECT_EQ(number, c.Number);
    if (c.Message) {
      EXPECT_EQ(prompter.Texts(), QStringList{U(c.Message)});
    }
  }
}

// A failed query proposes nothing: the error is shown and the number stays as it was.
TEST_F(FormCardTest, NumberProposalsOfAFailedQuery) {
  AddCard(5, "a", "1");
  Exec(QStringLiteral("ALTER TABLE MFCard RENAME COLUMN OfcNum TO OfcNum_gone; ALTER TABLE MFCard RENAME COLUMN InvNum TO InvNum_gone"));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK).Answer(IDOK);
  int number = 41;
  EXPECT_FALSE(NextCardNumber(&q, number, 0, false, QString(), 0, 20, 5, QString(), 0));
  EXPECT_EQ(number, 41);
  EXPECT_EQ(NextInventoryNumber(&q, 20), 0);
  Exec(QStringLiteral("ALTER TABLE MFCard RENAME COLUMN OfcNum_gone TO OfcNum; ALTER TABLE MFCard RENAME COLUMN InvNum_gone TO InvNum"));
  EXPECT_EQ(prompter.Texts().size(), 2);
}

// Only a changed inventory number is logged, and only when the card's save went through.
TEST_F(FormCardTest, InventoryNumberChangeIsLoggedWithTheSave) {
  const int key = AddCard(4, "Станок", "1000");
  Exec(QStringLiteral("UPDATE MFCard SET InvNum='0012', AmrMY='2020-01-01', AmrMonth=60 WHERE OfcKey=%1").arg(key));
  Open(key);
  Type(Form->eName, U("Станок токарный"));
  ASSERT_TRUE(Save());
  EXPECT_EQ(LogRows(), 0);

  // The new number goes to both sides of the card's lines and to its charges as well.
  Exec(QStringLiteral("INSERT INTO MFMove (OfcCode, FlgDir, DbInvNum, KrInvNum) VALUES (%1, 1, '0012', '0012');"
                      "INSERT INTO MFLoss (OfcCode, InvNum) VALUES (%1, '0012')").arg(key));
  Open(key);
  Type(Form->eInvNum, QStringLiteral("12"));
  ASSERT_TRUE(Save());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT LogID || '|' || TblName || '|' || Comm FROM AmbEventLog")),
            U("Смена инвентарного номера|MFCard|Карточка№: 4 (Код %1), Старый номер: 0012, Новый номер: 12").arg(key));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT InvNum FROM MFCard WHERE OfcKey=%1").arg(key)), QStringLiteral("12"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(DbInvNum || '/' || KrInvNum, ',') FROM MFMove WHERE OfcCode=%1").arg(key)),
            QStringLiteral("12/12"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(InvNum, ',') FROM MFLoss WHERE OfcCode=%1").arg(key)), QStringLiteral("12"));

  // A save the database refuses leaves neither the new number nor a log row.
  Exec(U("CREATE OR REPLACE FUNCTION t_refuse_card() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
         " RAISE EXCEPTION 'refused'; END $$;"
         "CREATE TRIGGER t_refuse_card BEFORE UPDATE ON MFCard FOR EACH ROW EXECUTE FUNCTION t_refuse_card()"));
  Open(key);
  Type(Form->eInvNum, QStringLiteral("13"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_FALSE(Save());
  EXPECT_EQ(prompter.Texts().size(), 1);
  Exec(QStringLiteral("DROP TRIGGER t_refuse_card ON MFCard"));
  EXPECT_EQ(LogRows(), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT InvNum FROM MFCard WHERE OfcKey=%1").arg(key)), QStringLiteral("12"));
  prompter.AnswerNo();
  Form->BtnCancel->click();
  EXPECT_EQ(prompter.Texts().last(), U("Сохранить?"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT InvNum FROM MFCard WHERE OfcKey=%1").arg(key)), QStringLiteral("12"));
}

// A card with a movement line or a charge stays; an unused one goes.
TEST_F(FormCardTest, DeleteRefusedForAUsedCard) {
  const int moved = AddCard(1, "moved", "1");
  const int charged = AddCard(2, "charged", "1");
  const int unused = AddCard(3, "unused", "1");
  Exec(QStringLiteral("INSERT INTO MFMove (OfcCode, FlgDir) VALUES (%1, 1); INSERT INTO MFLoss (OfcCode, LastSum) VALUES (%2, 5)")
           .arg(moved).arg(charged));
  for (int key : {moved, charged, unused}) {
    SCOPED_TRACE(key);
    Open(key, actDelete);
    amb::test::ScriptedPrompter prompter;
    const bool used = key != unused;
    if (used) prompter.Answer(IDOK);
    Save();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MFCard WHERE OfcKey=%1").arg(key)), used ? QStringLiteral("1") : QStringLiteral("0"));
    if (used) {
      EXPECT_EQ(prompter.Texts(),
                QStringList{U("У карточки есть документы движения или начислена амортизация!\r\nУдаление невозможно")});
    }
    if (Form->isVisible()) Form->BtnCancel->click();
    Form.reset();
  }
  // A line written after the check still keeps its card: the delete asks again under the lock.
  const int late = AddCard(4, "late", "1");
  Open(late, actDelete);
  ASSERT_TRUE(Form->CardIsUnused());
  Exec(QStringLiteral("INSERT INTO MFMove (OfcCode, FlgDir) VALUES (%1, 1)").arg(late));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_FALSE(Form->DeleteRecord(Card.get()));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MFCard WHERE OfcKey=%1").arg(late)), QStringLiteral("1"));
  Form->BtnCancel->click();
}

// "Пересчет": wear-before = first wear + earlier charges in month order; the movement line of a
// charged month takes its charge; the card's record gets the new wear to save.
TEST_F(FormCardTest, WearRecalculationOfTheCharges) {
  const int key = AddCard(1, "Станок", "1000", "999");
  const int other = AddCard(2, "Другой", "1000");
  Exec(QStringLiteral("INSERT INTO MFLoss (OfcCode, CalcMY, Loss, LastSum, LastMon) VALUES"
                      " (%1, '2024-03-01', 0, 30, 1), (%1, '2024-01-01', 100, 10, 1), (%1, '2024-02-01', 5, 20, 1),"
                      " (%2, '2024-01-01', 7, 7, 1);"
                      "INSERT INTO MFMove (OfcCode, FlgDir, DocMY, LastSum) VALUES (%1, 1, '2024-02-01', 0), (%1, 1, '2024-05-01', 0)")
           .arg(key).arg(other));
  Currency loss, sum;
  // A movement line that cannot be written leaves the charges as they were.
  Exec(U("CREATE OR REPLACE FUNCTION t_refuse_move() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
         " RAISE EXCEPTION 'refused'; END $$;"
         "CREATE TRIGGER t_refuse_move BEFORE UPDATE ON MFMove FOR EACH ROW EXECUTE FUNCTION t_refuse_move()"));
  EXPECT_ANY_THROW(RecalcCardWear(CurrentDatabaseName(), key, loss, sum));
  Exec(QStringLiteral("DROP TRIGGER t_refuse_move ON MFMove"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Loss::numeric(10,0)::text, ',' ORDER BY CalcMY) FROM MFLoss WHERE OfcCode=%1").arg(key)),
            QStringLiteral("100,5,0"));
  ASSERT_TRUE(RecalcCardWear(CurrentDatabaseName(), key, loss, sum));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Loss::numeric(10,0)::text, ',' ORDER BY CalcMY) FROM MFLoss WHERE OfcCode=%1").arg(key)),
            QStringLiteral("100,110,130"));
  EXPECT_EQ(loss + sum, Currency::FromDouble(160));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(COALESCE(LastSum,0)::numeric(10,0)::text, ',' ORDER BY DocMY) FROM MFMove")),
            QStringLiteral("20,0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Loss::numeric(10,0) FROM MFLoss WHERE OfcCode=%1").arg(other)), QStringLiteral("7"));
  EXPECT_FALSE(RecalcCardWear(CurrentDatabaseName(), AddCard(3, "Без начислений", "1"), loss, sum));

  // From the card window's page, as the clerk presses it.
  Open(key);
  ShowPage(Form->pgLoss);
  auto* list = Form->findChild<TGridLossByCard*>();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->NRecalc->isVisible());
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  list->NRecalc->trigger();
  EXPECT_EQ(F("Loss")->GetAsCurrency(), Currency::FromDouble(160));
  EXPECT_EQ(F("LastSum")->GetAsCurrency(), Currency::FromDouble(30));
  EXPECT_EQ(Form->eLoss->text().remove(QLatin1Char(' ')).left(3), QStringLiteral("160"));
}

// Description lines are numbered per owner; a receipt line without its card owns them by minus
// its key; a copy takes the next number.
TEST_F(FormCardTest, DescriptionLinesNumberPerOwner) {
  const int key = AddCard(1, "Станок", "1");
  const int other = AddCard(2, "Другой", "1");
  Exec(QStringLiteral("INSERT INTO MFCardLst (OfcCode, NN, Name1) VALUES (%1, 5, 'x'), (%1, 6, 'y')").arg(other));
  TMFCardRec card;
  ASSERT_TRUE(card.ReadByKey(Variant(key)));
  TMFMoveRec line;
  line.FieldByName(QStringLiteral("i_key"))->SetAsInteger(57);
  line.FieldByName(QStringLiteral("OfcCode"))->SetAsInteger(0);
  struct Case {
    TFldsRec* Master;
    int Owner;
  };
  for (const Case& c : {Case{&card, key}, Case{&line, -57}}) {
    SCOPED_TRACE(c.Owner);
    TGridMFCardLst list;
    list.SetMasterRecord(c.Master);
    list.SetActions(RecordActionSet());
    list.SetRights(RecordActionSet());
    list.NonModal = true;
    list.Execute();
    for (int expected : {1, 2}) {
      int action = actAdd;
      list.CheckAction(action, Variant());
      ASSERT_EQ(action, actAdd);
      EXPECT_EQ(list.DataRec->FieldByName(QStringLiteral("OfcCode"))->GetAsInteger(), c.Owner);
      EXPECT_EQ(list.DataRec->FieldByName(QStringLiteral("NN"))->GetAsInteger(), expected);
      list.DataRec->FieldByName(QStringLiteral("Name1"))->SetAsString(QStringLiteral("line"));
      ASSERT_TRUE(dynamic_cast<TTableRec*>(list.DataRec)->Insert());
    }
    const Variant last = list.DataRec->FieldByName(QStringLiteral("ID"))->Value();
    int copy = actCopy;
    list.CheckAction(copy, last);
    ASSERT_EQ(copy, actCopy);
    EXPECT_EQ(list.DataRec->FieldByName(QStringLiteral("Name1"))->GetAsString().trimmed(), QStringLiteral("line"));
    EXPECT_EQ(list.DataRec->FieldByName(QStringLiteral("NN"))->GetAsInteger(), 3);
  }
}

// Metal weights show as typed, nothing for 0; the list is no chooser.
TEST_F(FormCardTest, MetalWeightsShowAsTyped) {
  const int key = AddCard(1, "Плата", "1");
  Exec(QStringLiteral("INSERT INTO MFDragMet (CardKey, VidMet, Weight) VALUES (%1, 1, 0), (%1, 2, 1.5), (%1, 3, 0.0000001)").arg(key));
  TMFCardRec card;
  ASSERT_TRUE(card.ReadByKey(Variant(key)));
  TGridDragMet list;
  EXPECT_FALSE(InActionSet(actSelect, list.Actions));
  list.SetMasterRecord(&card);
  list.NonModal = true;
  list.Execute();
  QStringList shown;
  TDataSet* ds = list.GetDataSet();
  ASSERT_TRUE(ds && ds->Active());
  for (ds->First(); !ds->Eof(); ds->Next()) shown << ds->FieldByName(QStringLiteral("Weight"))->DisplayText().trimmed();
  shown.sort();
  EXPECT_EQ(shown, (QStringList{QString(), QStringLiteral("0,0000001"), QStringLiteral("1,5")}));
}

// The window as the clerk sees it: the main panel and the description page with its header.
TEST_F(FormCardTest, Pictures) {
  const int key = AddCard(12, "Станок токарный", "125000", "40000");
  Exec(QStringLiteral("UPDATE MFCard SET InvNum='1013', AmrMonth=60, AmrNormCur=20, AmrGroup=901, BegDate='2019-04-01' WHERE OfcKey=%1;"
                      "INSERT INTO MFCardLst (OfcCode, NN, Name1, Name2, Name7, Name8, Name9, Name11) VALUES"
                      " (%1, 1, 'Станина', 'Чугун', 'Контакты', 'Серебро', 'грамм', '0,5')").arg(key));
  Open(key);
  Form->resize(1100, 760);
  EXPECT_TRUE(amb::test::grabPng(Form.get(), amb::test::screensFolder() + QStringLiteral("/assets_card_window.png")));
  ShowPage(Form->PgChr);
  auto* list = Form->findChild<TGridMFCardLst*>();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->GetDataSet()->Active());
  EXPECT_EQ(list->GetDataSet()->RecordCount(), 1);
  EXPECT_TRUE(amb::test::grabPng(Form.get(), amb::test::screensFolder() + QStringLiteral("/assets_card_description.png")));
  Form->BtnCancel->click();
}

}  // namespace

namespace {

// "Копия" stores nothing while its window stands open and nothing after "Нет"; saved, the copy
// carries the source's description lines and precious metals.
TEST_F(FormCardTest, CopyOfACardCarriesItsRowsWhenSavedAndNothingBefore) {
  const int source = AddCard(2, "Станок", "10");
  Exec(QStringLiteral("UPDATE MFCard SET FlgNoCalc=1, AmrMonth=60 WHERE OfcKey=%1;"
                      "INSERT INTO MFCardLst (OfcCode, NN, Name1) VALUES (%1, 1, 'Экран'), (%1, 2, 'Пульт');"
                      "INSERT INTO MFDragMet (CardKey, VidMet, Weight) VALUES (%1, 1, 0.5)").arg(source));
  const auto rows = [this](const QString& Where) {
    return Scalar(QStringLiteral("SELECT (SELECT count(*) FROM MFCard c WHERE %1)||'/'||"
                                 "COALESCE((SELECT string_agg(l.Name1, ',' ORDER BY l.NN) FROM MFCardLst l JOIN MFCard c ON c.OfcKey=l.OfcCode WHERE %1), '')||'/'||"
                                 "COALESCE((SELECT sum(m.Weight)::text FROM MFDragMet m JOIN MFCard c ON c.OfcKey=m.CardKey WHERE %1), '')")
                      .arg(Where));
  };
  const QString copies = QStringLiteral("c.OfcKey<>%1").arg(source);
  Rights->CardFileActions = MakeActionSet({1, 2, 3, 4, 8});
  for (bool save : {false, true}) {
    SCOPED_TRACE(save ? "saved" : "Нет");
    TGridCards list;
    list.NonModal = true;
    list.Execute();
    QApplication::processEvents();
    ASSERT_TRUE(list.GetDataSet()->Locate(QStringLiteral("OfcKey"), Variant(source), 0));
    QString whileOpen;
    amb::test::ScriptedPrompter prompter;
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<TFormCard*>(W);
      ASSERT_NE(form, nullptr) << W->windowTitle().toStdString();
      for (QWidget* p : {form->PgChr, form->pgDragMet}) {
        form->PageControl->setCurrentWidget(p);
        QApplication::processEvents();
      }
      whileOpen = rows(copies);
      form->eName->setFocus();
      form->eName->setText(U("Станок второй"));
      form->eName->PostToField();
      if (save) {
        form->BtnOk->click();
      } else {
        prompter.AnswerNo();
        form->BtnCancel->click();
      }
      QApplication::processEvents();
      if (form->isVisible()) form->reject();
    });
    qobject_cast<QAction*>(list.FindActionControl(actCopy))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(whileOpen, QStringLiteral("0//"));
    EXPECT_EQ(rows(copies), save ? U("1/Экран,Пульт/0.5") : QStringLiteral("0//"));
    EXPECT_EQ(rows(QStringLiteral("c.OfcKey=%1").arg(source)), U("1/Экран,Пульт/0.5"));
  }
}

}  // namespace
