// The card file: its rows, totals, the "% Износа" condition, deleting marked cards and the
// row styles, driven as the accountant drives them.
#include "AmbDBGrid.h"
#include "AssetsFixture.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DistTypeCfgForm.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FldEdit.h"
#include "FormCard.h"
#include "GridCards.h"
#include "FltString.h"
#include "GridStyleFrame.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include <chrono>
#include <thread>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace assetstest;

namespace {

// Drives the card list against cards inserted into the database, through its filter fields, menu
// handlers and buttons, and checks the rows, totals, messages and tables that result. A test adds
// its cards first and then calls OpenList; after a filter change it calls Reopen, since the new
// condition takes effect with the next query. Modal windows are handled by a callback set before
// the call that opens them, because that call returns when the window closes. Names reads the rows
// the list shows, and Mark selects cards by key for the tests on marked rows.
class GridCardsTest : public CardListTest {
protected:
  // Walks the list's own dataset, so the current row moves. It ends on the first row, and a test
  // that needs a certain card as current must Locate it again afterwards.
  QStringList Names() {
    QStringList names;
    TDataSet* ds = List->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) names << ds->FieldByName(QStringLiteral("MfName"))->AsString().trimmed();
    ds->First();
    return names;
  }
  // Selection works on the current row, so each key is located first. Marks add up over calls, and
  // the last card marked stays current.
  void Mark(const QList<int>& Keys) {
    TDataSet* ds = List->GetDataSet();
    for (int key : Keys) {
      ASSERT_TRUE(ds->Locate(QStringLiteral("OfcKey"), Variant(key), 0)) << key;
      List->DataGrid()->SelectedRows().SetCurrentRowSelected(true);
    }
  }
};

// The first open shows the cards in use of the workplace, the centre, the chart and the budget.
TEST_F(GridCardsTest, FirstOpenShowsTheRegisterInUse) {
  // Cards 2 to 6 each differ from the shown ones in one respect: written off, workplace, centre,
  // chart and budget in turn. If one condition gets lost, the extra name in the list tells which.
  AddCard(1, "Станок", "100");
  AddCard(2, "Списанный", "10", "10", 1);
  AddCard(3, "Другое место", "10", "0", 0, "05");
  AddCard(4, "Другой центр", "10", "0", 0, "04", 7);
  AddCard(5, "Другой план", "10", "0", 0, "04", 20, "P2");
  AddCard(6, "Другой бюджет", "10", "0", 0, "04", 20, "P1", 6);
  AddCard(7, "Компьютер", "50");
  OpenList();
  EXPECT_EQ(Names(), (QStringList{U("Станок"), U("Компьютер")}));
  EXPECT_EQ(List->windowTitle(), U("Карточки основных средств (Городской бюджет)"));
  EXPECT_TRUE(List->NBud->isVisible());
}

// Totals come from one sum of every selected row, rounded only for display.
TEST_F(GridCardsTest, TotalsRoundTheExactSum) {
  // The amounts are chosen so that rounding too early shows: 100.004 + 200.003 = 300.007 gives
  // 300,01, while rounded rows would give 300,00. For wear, 10.0049 + 0.0001 = 10.005 gives 10,01
  // against 10,00. The written-off card with 999 must stay out of both sums.
  AddCard(1, "a", "100.004", "10.0049");
  AddCard(2, "b", "200.003", "0.0001");
  AddCard(3, "c", "0");
  AddCard(4, "d", "999", "0", 1);
  OpenList();
  EXPECT_EQ(List->TotalCost, Currency::FromDouble(300.007));
  EXPECT_EQ(List->LMess->text(), U(" Перв.ст. : 300,01, Износ : 10,01"));
}

TEST_F(GridCardsTest, PersLossConditionTexts) {
  // A NULL cost becomes -1, so a loss of 5 gives -500 percent, below a positive bound. A zero cost
  // becomes NULL, which avoids a division by zero, and a comparison with NULL doesn't select the
  // row.
  const QString e = QStringLiteral("(COALESCE(ROUND(MF.Loss,2),0)*100)/NULLIF(COALESCE(ROUND(MF.Cost,2),-1),0)");
  struct Case {
    bool MinOn;
    double Min;
    bool MaxOn;
    double Max;
    bool Inc;
    QString Expected;
  };
  // Inc chooses between ">=" and ">" for the lower bound. A bound that is switched off adds
  // nothing, and with both off the text is empty, so callers must not put AND in front of it
  // unchecked.
  const Case cases[] = {
      {true, 50, true, 100, true, e + QStringLiteral(">=50 AND ") + e + QStringLiteral("<=100")},
      {false, 0, true, 80, true, e + QStringLiteral("<=80")},
      {true, 10.5, false, 0, false, e + QStringLiteral(">10.5")},
      {false, 0, false, 0, true, QString()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TGridCards::PersLossCondition(c.MinOn, c.Min, c.MaxOn, c.Max, c.Inc), c.Expected) << c.Expected.toStdString();

  // On the server: a NULL or zero cost never meets a positive lower bound.
  AddCard(1, "half", "100", "50");
  AddCard(2, "full", "100", "100");
  AddCard(3, "zero", "0", "5");
  // Written as plain SQL to get a NULL cost into the table; place, centre, chart and budget are
  // given by hand.
  Exec(QStringLiteral("INSERT INTO MFCard (OfcNum, Name, Cost, Loss, Place, Reg, Plan_Id, BudCode) VALUES (4,'null',NULL,5,'04',20,'P1',5)"));
  const QString cond = TGridCards::PersLossCondition(true, 1, false, 0, true);
  // The condition names its columns through the alias MF, so a query that uses it must give MFCard
  // that alias.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Name, ',' ORDER BY OfcNum) FROM MFCard MF WHERE ") + cond),
            QStringLiteral("half,full"));
  // At 50 to 99 inclusive, "half" sits exactly on the lower bound with 50 percent and stays, while
  // "full" with 100 percent drops out.
  const QString range = TGridCards::PersLossCondition(true, 50, true, 99, true);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Name, ',') FROM MFCard MF WHERE ") + range), QStringLiteral("half"));
}

// Three marked cards, one with a movement line and one with a depreciation charge: one goes,
// the other two stay marked with the message.
TEST_F(GridCardsTest, DeletingMarkedCardsKeepsThoseWithLinesOrCharges) {
  const int moved = AddCard(1, "moved", "10");
  const int free = AddCard(2, "free", "10");
  AddCard(3, "other", "10");
  const int charged = AddCard(4, "charged", "10");
  Exec(QStringLiteral("INSERT INTO MFMove (OfcCode, FlgDir) VALUES (%1, 1)").arg(moved));
  Exec(QStringLiteral("INSERT INTO MFLoss (OfcCode) VALUES (%1)").arg(charged));
  OpenList();
  Mark({moved, free, charged});
  amb::test::ScriptedPrompter prompter;
  // The answers are used up in order: yes to the question that names three cards, then OK to the
  // message about the two that were kept.
  prompter.AnswerYes().Answer(IDOK);
  List->NDelSelClick();
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Удалить 3 карточек?"), U("Не удалено 2 карточек, по которым есть документы!")}));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Name, ',' ORDER BY OfcNum) FROM MFCard")), QStringLiteral("moved,other,charged"));
  // The kept cards remain marked so the user can see which ones were refused; the mark of the
  // deleted card is gone with its row.
  EXPECT_EQ(List->DataGrid()->SelectedRows().Count(), 2);
  EXPECT_EQ(Names(), (QStringList{QStringLiteral("moved"), QStringLiteral("other"), QStringLiteral("charged")}));
}

// A line written for a card while its deletion waits keeps the card.
TEST_F(GridCardsTest, DeletionCountsLinesUnderTheCardLock) {
  // FOR KEY SHARE conflicts with the lock a DELETE needs, so the deletion has to wait for this
  // transaction. The inserted line is invisible to other sessions until the commit. A count taken
  // before the wait would find no lines and let the card go, so the count has to come after the
  // lock is held.
  const int key = AddCard(1, "card", "10");
  // Another session writes a line for the card and commits while the deletion waits.
  Admin->Exec(QStringLiteral("BEGIN; SELECT 1 FROM MFCard WHERE OfcKey=%1 FOR KEY SHARE; INSERT INTO MFMove (OfcCode) VALUES (%1);").arg(key));
  // The commit needs a thread of its own, because DeleteUnmovedCard blocks this one until the
  // other session ends its transaction. The 300 ms give the deletion time to reach the lock.
  std::thread commit([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Admin->Exec(QStringLiteral("COMMIT"));
  });
  const bool deleted = DeleteUnmovedCard(key);
  // Joined before the checks: a std::thread destroyed while still joinable ends the whole program.
  commit.join();
  EXPECT_FALSE(deleted);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM MFCard")), QStringLiteral("1"));
}

// With nothing configured no row is highlighted; a marked row keeps the grid's colours.
TEST_F(GridCardsTest, RowStylesAndTheirDialog) {
  AddCard(1, "Станок токарный", "154200.50", "38550.13");
  const int gone = AddCard(2, "Монитор", "11900", "11900", 1);
  OpenList();
  // The list hides written-off cards by default. The condition is switched off so that the second
  // card, which the style applies to, is among the rows.
  List->FltFlgExit->SetIsOn(false);
  List->Reopen();
  ASSERT_EQ(List->GetDataSet()->RecordCount(), 2);
  ASSERT_NE(GridStyleCards, nullptr);
  // Loading again would replace the modes held in memory, so it is done just when nothing has been
  // loaded yet.
  if (!GridStyleCards->Loaded) GridStyleCards->Load();
  EXPECT_EQ(GridStyleCards->GetMode(0), 0);
  EXPECT_EQ(GridStyleCards->GetMode(1), 0);

  // The dialog: colour and strike-out for written-off cards.
  amb::test::onModal([&](QWidget* w) {
    auto* form = qobject_cast<TDistTypeCfgForm*>(w);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), U("Выделение"));
    ASSERT_EQ(form->FrameCount(), 2);
    // Frame 1 belongs to style item 1, the written-off cards. The mode set in the frame reaches
    // the style through the OK button, and GetMode(1) confirms it after the dialog closes.
    form->Frame(1)->SetMode(3);
    amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/assets_grid_style.png"));
    form->BtnOk->click();
  });
  List->nGridStyleClick();
  EXPECT_EQ(GridStyleCards->GetMode(1), 3);

  TDataSet* ds = List->GetDataSet();
  // ItemIndexFor judges the dataset's current row, so the written-off card is located first; it
  // must answer 1, the item changed in the dialog.
  ASSERT_TRUE(ds->Locate(QStringLiteral("OfcKey"), Variant(gone), 0));
  TDataSet* cur = ds;
  EXPECT_EQ(GridStyleCards->ItemIndexFor(cur), 1);
  // Grab the list: the written-off row is drawn in maroon unless marked.
  List->resize(900, 300);
  amb::test::grabPng(List.get(), amb::test::screensFolder() + QStringLiteral("/assets_card_file.png"));

  // "По умолчанию" stores the defaults at once.
  amb::test::onModal([&](QWidget* w) { qobject_cast<TDistTypeCfgForm*>(w)->SpeedButton1->click(); });
  // Edit returns true although BtnOk is not pressed: the defaults button accepts the dialog by
  // itself. It also takes item 1 back from mode 3 to 0.
  EXPECT_TRUE(GridStyleCards->Edit());
  EXPECT_EQ(GridStyleCards->GetMode(1), 0);
}

// A style that records which rows took its colour.
class TRecordingStyle : public TMFCardGridStyle {
public:
  QStringList Coloured;
  // Called while the grid paints a row that takes the style's colour. The base class still decides
  // the colour, so recording doesn't change what is drawn.
  TColor MapColor(TDataSet* DataSet, TStyleItem* Item, TColor Color) override {
    Coloured << DataSet->FieldByName(QStringLiteral("MfName"))->AsString().trimmed();
    return TMFCardGridStyle::MapColor(DataSet, Item, Color);
  }
};

// The same row is painted twice, unmarked and then marked. The first paint proves that the style
// does colour "second", without which its absence after marking would prove nothing.
TEST_F(GridCardsTest, MarkedRowsKeepTheGridColours) {
  AddCard(1, "first", "10", "10", 1);
  const int second = AddCard(2, "second", "10", "10", 1);
  OpenList();
  List->FltFlgExit->SetIsOn(false);
  List->Reopen();
  TRecordingStyle style;
  style.Load();
  style.SetMode(1, 1);
  style.Attach(List->Grid);
  List->show();
  List->Grid->setFocus();
  // grab() paints the grid at once, so the recorded names are there when it returns, with no need
  // to wait for a paint event.
  List->Grid->grab();
  EXPECT_TRUE(style.Coloured.contains(QStringLiteral("second")));
  Mark({second});
  // Mark leaves "second" as the current row. Moving to the first row makes sure it is drawn as a
  // marked row and not as the current one.
  List->GetDataSet()->First();
  style.Coloured.clear();
  List->Grid->grab();
  EXPECT_FALSE(style.Coloured.contains(QStringLiteral("second")));
  style.Loaded = false;
}

// The card is moved to centre 7 with source 9 while the user's own centre is 20. The copy must
// show 20 and 0, so neither value can have come from the card itself.
TEST_F(GridCardsTest, CopyTakesTheOwnCentreAndClearsTheSource) {
  const int key = AddCard(1, "card", "10", "0", 0, "04", 20);
  Exec(QStringLiteral("UPDATE MFCard SET SrcCode = 9, Reg = 7 WHERE OfcKey = %1").arg(key));
  Cou->CouNo = 20;
  OpenList();
  // The card belongs to another centre, so the centre condition has to be off for the list to show
  // it at all.
  List->FltCou->SetIsOn(false);
  List->Reopen();
  ASSERT_TRUE(List->GetDataSet()->Locate(QStringLiteral("OfcKey"), Variant(key), 0));
  ASSERT_TRUE(List->ReloadCurrentRecord());
  int action = actCopy;
  // CheckAction takes the action by reference: it stays actCopy when the action may go on, and
  // becomes actNone when it is refused, as with the missing budget below.
  List->CheckAction(action, Variant(key));
  ASSERT_EQ(action, actCopy);
  EXPECT_EQ(List->DataRec->FieldByName(QStringLiteral("Reg"))->GetAsInteger(), 20);
  EXPECT_EQ(List->DataRec->FieldByName(QStringLiteral("SrcCode"))->GetAsInteger(), 0);
  // Adding without a budget is refused.
  List->BudCode = 0;
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  action = actAdd;
  List->CheckAction(action, Variant());
  EXPECT_EQ(action, actNone);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Не определен бюджет!")});
}

// Changing and deleting a card open the card window on its row; the list stays as it was when
// the window is left.
TEST_F(GridCardsTest, CardWindowForChangeAndDelete) {
  const int card = AddCard(1, "Станок", "100");
  OpenList();
  for (QAction* button : {List->BtnChange, List->BtnDelete}) {
    SCOPED_TRACE(button->text().toStdString());
    // Located anew on each turn, because Names at the end of the loop moves the current row.
    ASSERT_TRUE(List->GetDataSet()->Locate(QStringLiteral("OfcKey"), Variant(card), 0));
    // Filled by the handler and checked after it. If no window opens, the name stays empty and the
    // comparison with "Станок" fails.
    QString name;
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<TFormCard*>(W);
      ASSERT_NE(form, nullptr) << W->windowTitle().toStdString();
      name = form->eName->text();
      form->reject();
    });
    ASSERT_TRUE(button->isEnabled());
    button->trigger();
    QApplication::processEvents();
    EXPECT_EQ(name, U("Станок"));
    EXPECT_EQ(Names(), QStringList{U("Станок")});
  }
}

// The metals field narrows the list to cards holding the chosen metal; the debit-account field
// to cards whose write-off line has an entry debiting the account.
TEST_F(GridCardsTest, MetalAndDebitAccountConditions) {
  const int gold = AddCard(1, "Плата", "100");
  const int sold = AddCard(2, "Списан", "100");
  AddCard(3, "Прочее", "100");
  // The reference row has a fixed code, so a row left under 99005 is deleted before the insert to
  // keep the test repeatable.
  Exec(U("DELETE FROM reference WHERE code = 99005; INSERT INTO reference (code, type, shifr, name, del) VALUES (99005, 'DragMet', '5', 'Золото', 0);"
         "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name) VALUES ('P1', '401.20', '20', 'Расходы')"));
  Exec(QStringLiteral("INSERT INTO MFDragMet (CardKey, VidMet, Weight) VALUES (%1, 99005, 0.1234567)").arg(gold));
  const QString doc = Scalar(QStringLiteral("INSERT INTO MfMoveDoc (FlgDir) VALUES (3) RETURNING i_key"));
  const QString line =
      Scalar(QStringLiteral("INSERT INTO MFMove (OfcCode, FlgDir, DocCode) VALUES (%1, 3, %2) RETURNING i_key").arg(sold).arg(doc));
  // The entry points at the write-off line in both pairs of table and document columns. arg()
  // replaces each occurrence of %1, so one key fills both.
  Exec(QStringLiteral("INSERT INTO BUHPROV (Plan_Id, Deb, Cre, SumPrv, HTable_Id, HDoc_Id, Table_Id, Doc_Id) VALUES"
                      " ('P1', '401.20', '101.3', 100, 'mfmove', %1, 'mfmove', %1)").arg(line));
  OpenList();
  static_cast<TFltSelect*>(List->FltDragMet)->SetValue(Variant(99005));
  List->FltDragMet->SetIsOn(true);
  List->Reopen();
  EXPECT_EQ(Names(), QStringList{U("Плата")});
  // Filter fields combine, and the written-off card holds no metal. With the metal field still on,
  // the debit account would leave an empty list.
  List->FltDragMet->SetIsOn(false);
  ASSERT_NE(List->FltDeb, nullptr);
  // The account is chosen by its full path 401.20, not by the value 20 in its Shifr column.
  static_cast<TFltSelect*>(List->FltDeb)->SetValueByShifr(QStringLiteral("401.20"));
  List->FltDeb->SetIsOn(true);
  List->Reopen();
  EXPECT_EQ(Names(), QStringList{U("Списан")});
  // Inverting keeps the cards without such an entry, and that includes cards with no movement line
  // at all, such as "Прочее".
  List->FltDeb->SetInverted(true);
  List->Reopen();
  EXPECT_EQ(Names(), (QStringList{U("Плата"), U("Прочее")}));
}

// "Автотранспорт" narrows the card file by the vehicle fields: a state number, a mileage.
TEST_F(GridCardsTest, VehicleFieldsNarrowTheCardFile) {
  const int car = AddCard(1, "Автобус", "100");
  const int truck = AddCard(2, "Грузовик", "100");
  AddCard(3, "Станок", "100");
  Exec(QStringLiteral("UPDATE MFCard SET Oftype=2, GosNum='А123ВС', Race=5000 WHERE OfcKey=%1;"
                      "UPDATE MFCard SET Oftype=2, GosNum='К777ММ', Race=90000 WHERE OfcKey=%2")
           .arg(car)
           .arg(truck));
  OpenList();
  auto* flt = dynamic_cast<TDBFlt*>(List->GetFilter());
  ASSERT_NE(flt, nullptr);
  auto* group = flt->FindFieldByName(QStringLiteral("FltAvto"), QStringLiteral("TFltLook"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Title, U("Автотранспорт"));
  // The lookup goes by class name as well as by field name, and the static_cast relies on that
  // match.
  auto* gos = static_cast<TFltString*>(flt->FindFieldByName(QStringLiteral("FltGosNum"), QStringLiteral("TFltString")));
  ASSERT_NE(gos, nullptr);
  // Part of the number is enough: "А12" finds А123ВС and leaves К777ММ out.
  gos->SetValueText(0, U("А12"));
  gos->SetIsOn(true);
  List->Reopen();
  EXPECT_EQ(Names(), QStringList{U("Автобус")});
  gos->SetIsOn(false);
  auto* race = static_cast<TFltNumeric*>(flt->FindFieldByName(QStringLiteral("FltRace"), QStringLiteral("TFltInteger")));
  ASSERT_NE(race, nullptr);
  race->SetIsOn(true);
  // Mileage 90000 lies between 10000 and 1000000 and 5000 doesn't. The lathe, which was given no
  // mileage, must not pass either.
  race->SetMinValue(10000);
  race->SetMaxValue(1000000);
  List->Reopen();
  EXPECT_EQ(Names(), QStringList{U("Грузовик")}) << List->qSelect->SQL().Text().toStdString();
}

// "Шифры" narrows the card file by a card's codes, the revaluation group through its norm code;
// "Источник финансирования" by the source of the card's balance account.
TEST_F(GridCardsTest, CodesAndSourceOfFinanceNarrowTheCardFile) {
  const int lathe = AddCard(1, "Станок", "100");
  const int car = AddCard(2, "Автобус", "100");
  AddCard(3, "Стол", "100");
  // The link to the group takes two steps: the card's AmrCode 901 leads to a norm code whose
  // RevalCode is 99077. The car goes through 902 to the other group, and its account 101.77
  // carries source 2. "Стол" has neither, so it shows up if a condition is lost.
  Exec(QStringLiteral("DELETE FROM MfAmrShifr WHERE Id IN (901,902);"
                      "DELETE FROM reference WHERE code IN (99077,99078);"
                      "INSERT INTO reference (code, type, shifr, name, del) VALUES (99077, 'Revalue', '77', 'Первая', 0),"
                      " (99078, 'Revalue', '78', 'Вторая', 0);"
                      "INSERT INTO MfAmrShifr (Id, Shifr, Name, RevalCode) VALUES (901, '901', 'a', 99077), (902, '902', 'b', 99078);"
                      "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, SrcFin) VALUES ('P1', '101.77', '77', 'ОС', 2);"
                      "UPDATE MFCard SET AmrCode=901 WHERE OfcKey=%1; UPDATE MFCard SET AmrCode=902, Account='101.77' WHERE OfcKey=%2")
           .arg(lathe)
           .arg(car));
  OpenList();
  auto* flt = dynamic_cast<TDBFlt*>(List->GetFilter());
  ASSERT_NE(flt, nullptr);
  TFltField* codes = flt->FindFieldByName(QStringLiteral("FltCodes"), QStringLiteral("TFltLook"));
  ASSERT_NE(codes, nullptr);
  EXPECT_EQ(codes->Title, U("Шифры"));
  QStringList titles;
  // A select field's title may end in dots that say it opens its reference.
  for (int i = 0; i < codes->GetChildCount(); ++i) {
    QString t = codes->GetChild(i)->Title;
    while (t.endsWith(QLatin1Char('.'))) t.chop(1);
    titles << t;
  }
  // The order counts as well as the names, since the list is compared item by item in the order
  // the group holds its fields.
  EXPECT_EQ(titles, (QStringList{U("Шифр аналит.учета"), U("Шифр затрат"), U("Шифр оборудования"), U("Шифр норм амор"),
                                 U("Группа амортизации"), U("Группа переоценки")}));
  auto* reval = static_cast<TFltSelect*>(flt->FindFieldByName(QStringLiteral("FltReval"), QStringLiteral("TFltSelect")));
  ASSERT_NE(reval, nullptr);
  EXPECT_EQ(reval->ParentField(), codes);
  reval->SetValue(Variant(99077));
  reval->SetIsOn(true);
  List->Reopen();
  EXPECT_EQ(Names(), QStringList{U("Станок")});
  // Switched off before the next condition: the lathe is in the chosen group and the car has the
  // source, so both together would match no card.
  reval->SetIsOn(false);
  auto* src = static_cast<TFltBits*>(flt->FindFieldByName(QStringLiteral("FltSrcFin"), QStringLiteral("TFltBits")));
  ASSERT_NE(src, nullptr);
  EXPECT_EQ(src->Title, U("Источник финансирования"));
  // Ticking the item is enough to make the field count; no SetIsOn call is needed here. Item 2
  // corresponds to SrcFin 2 of account 101.77.
  src->SetItemChecked(2, true);
  List->Reopen();
  EXPECT_EQ(Names(), QStringList{U("Автобус")});
}

// The chooser shows the cards of the caller's workplace and centre and answers the chosen one.
TEST_F(GridCardsTest, ChooserAnswersTheChosenCard) {
  // The caller asks for workplace 05 and centre 20. The first card fails on the workplace and the
  // third on the centre, which leaves the computer.
  AddCard(1, "Станок", "100");
  const int wanted = AddCard(7, "Компьютер", "50", "0", 0, "05");
  AddCard(8, "Чужой", "50", "0", 0, "05", 7);
  QStringList listed;
  amb::test::onModal([&](QWidget* w) {
    auto* list = qobject_cast<TGridCards*>(w);
    ASSERT_NE(list, nullptr);
    // The budget item is visible in the ordinary card file but hidden here, where the caller
    // passes the budget in.
    EXPECT_FALSE(list->NBud->isVisible());
    TDataSet* ds = list->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) listed << ds->FieldByName(QStringLiteral("MfName"))->AsString().trimmed();
    ASSERT_TRUE(ds->Locate(QStringLiteral("OfcKey"), Variant(wanted), 0));
    // Chooses the located row the way the user would, which ends the modal list and lets
    // SelectCardFromList return its key.
    list->PerformAction(actSelect, false);
  });
  QString name;
  int num = 0;
  // Besides the key it returns, the call fills name and num from the chosen card; num is the
  // card's number 7, not its key.
  EXPECT_EQ(SelectCardFromList(5, nullptr, name, num, QStringLiteral("05"), 20), wanted);
  EXPECT_EQ(listed, QStringList{U("Компьютер")});
  EXPECT_EQ(name, U("Компьютер"));
  EXPECT_EQ(num, 7);
}

}  // namespace
