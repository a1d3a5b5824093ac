// Movement documents and their lines on the real test cluster, driven through their windows.
#include "../../register/tests/AssetsFixture.h"

#include "AmbDBGrid.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "FltFlags.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FormMove.h"
#include "GridCards.h"
#include "GridCustomDataSet.h"
#include "BilRecords.h"
#include "DocBill.h"
#include "FormHboSel.h"
#include "FormAssetsCardChg.h"
#include "FormMfDocSel.h"
#include "FldComboBox.h"
#include "GridMoveDoc.h"
#include "GuiTest.h"
#include "MfRec.h"
#include "MonthYearEdit.h"
#include "MovePosting.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QMenu>
#include <QtCore/QTimer>
#include <QtTest/QTest>

using namespace assetstest;

namespace {

// Base of the document cases: it sets the period, empties the documents and offers helpers that
// insert rows directly and drive the document window from inside its modal loop. Rows inserted
// this way bypass the checks of the windows, which lets a case start from an incorrect document.
class MoveDocTest : public AssetsTest {
protected:
  void SetUp() override {
    AssetsTest::SetUp();
    Rights->Movement = 4;
    CalcPeriod() = TDateTime::EncodeDate(2026, 2, 1);
    // Documents are emptied for each case. The correspondent and the movement kind may exist
    // already, so they are inserted only when missing.
    Exec(QStringLiteral("TRUNCATE MfMoveDoc; INSERT INTO Firm (code, shifr, name) VALUES (9001, '9001', 'ООО Поставщик')"
                        " ON CONFLICT DO NOTHING;"
                        "INSERT INTO reference (code, type, shifr, name, del) VALUES (4101, 'ДВИЖ ОС', '1', 'Поступление', 0)"
                        " ON CONFLICT DO NOTHING"));
  }
  void TearDown() override {
    List.reset();
    // Some cases replace the input hook with a lambda. The original, saved when the fixture was
    // built, is put back here.
    GridWindowHooks::InputQuery = FInputQuery;
    CalcPeriod() = TDateTime();
    AssetsTest::TearDown();
  }
  int AddDoc(int FlgDir, const char* Period, const char* Date, const char* Exit = "NULL", int Reg = 20, const char* Num = "1") {
    // Exit is put in as bare SQL, so a date must bring its own quotes, as in "'2026-04-01'", while
    // Period and Date are quoted by the statement. The arg calls fill the lowest marker left, so
    // they have to follow the marker numbers: the document number comes last as %7 although it
    // stands second in the values.
    return Scalar(QStringLiteral("INSERT INTO MfMoveDoc (FlgDir, DocNum, DocDate, DocMY, ExitMY, Reg, BudCode, Place, Plan_Id, MTCode,"
                                 " KrOrgSpr, KrOrgCode, DbOrgSpr, DbOrgCode) VALUES (%1, '%7', '%2', '%3', %4, %5, 5, '04', 'P1', 4101,"
                                 " 1, %6, 1, %6) RETURNING i_key")
                      .arg(FlgDir).arg(QLatin1String(Date), QLatin1String(Period), QLatin1String(Exit)).arg(Reg)
                      .arg(9001)
                      .arg(U(Num)))
        .toInt();
  }
  int AddLine(int Doc, int Card, int FlgDir, const char* Period) {
    // Both costs are 100 regardless of the card's own cost, so a document of two lines totals 200.
    // The period serves as the line's date as well.
    return Scalar(QStringLiteral("INSERT INTO MFMove (FlgDir, DocCode, OfcCode, DocMY, DocDate, KrCost, DbCost) VALUES"
                                 " (%1, %2, %3, '%4', '%4', 100, 100) RETURNING i_key")
                      .arg(FlgDir).arg(Doc).arg(Card).arg(QLatin1String(Period)))
        .toInt();
  }
  TGridMoveDoc* OpenList() {
    List = OpenListWindow<TGridMoveDoc>();
    return List.get();
  }
  TDataSet* Rows() { return List->GetDataSet(); }
  bool Locate(int Key) { return Rows()->Locate(QStringLiteral("i_key"), Variant(Key), 0); }
  // Opens the document window through the list's Key row and runs Body in it.
  void InDocWindow(int Key, QAction* Button, const std::function<void(TFormMoveDoc*)>& Body, bool Guard = true) {
    ASSERT_TRUE(Locate(Key));
    // A question nobody expects fails the case instead of waiting for a clerk.
    std::unique_ptr<amb::test::ScriptedPrompter> guard;
    // Cases that script their own answers pass Guard as false, so that this prompter does not take
    // the place of theirs.
    if (Guard) guard = std::make_unique<amb::test::ScriptedPrompter>();
    bool seen = false;
    // Set before the button is triggered, because trigger returns only after the modal window has
    // closed. Body therefore runs in the middle of that call.
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<TFormMoveDoc*>(W);
      ASSERT_NE(form, nullptr) << W->windowTitle().toStdString();
      seen = true;
      Body(form);
      // Changes of the lines are stored already: such a window is kept by "Сохранить".
      if (form->isVisible() && form->MustAskSave()) form->BtnOk->click();
      // Closes a window that Body or the save left open, so the trigger below can return.
      if (form->isVisible()) form->reject();
    });
    Button->trigger();
    QApplication::processEvents();
    // Without this check a button that opens nothing would let the case pass with Body never run.
    EXPECT_TRUE(seen);
  }
  std::unique_ptr<TGridMoveDoc> List;
  // Initialised with the fixture, before a case can replace the hook.
  std::function<bool(const QString&, const QString&, QString&)> FInputQuery = GridWindowHooks::InputQuery;
};

TEST_F(MoveDocTest, CorrectnessCorrespondentAndThePeriodRule) {
  struct Case {
    int FlgDir;
    const char* Period;
    const char* Date;
    const char* Exit;
    int Korr;
  };
  // A receipt of February dated 15 March is incorrect, while one of December dated 15 January
  // counts as correct. For write-offs the exit month decides: April against the period February is
  // incorrect, February against February is correct.
  const Case cases[] = {{1, "2026-02-01", "2026-03-15", "NULL", 0},          {1, "2025-12-01", "2026-01-15", "NULL", 1},
                        {1, "2026-02-01", "2026-02-20", "NULL", 1},          {3, "2026-02-01", "2026-02-10", "'2026-04-01'", 0},
                        {3, "2026-02-01", "2026-02-10", "'2026-02-01'", 1}};
  QList<int> keys;
  for (const Case& c : cases) keys << AddDoc(c.FlgDir, c.Period, c.Date, c.Exit);
  const int transfer = AddDoc(2, "2026-02-01", "2026-02-11");
  OpenList();
  for (int i = 0; i < keys.size(); ++i) {
    ASSERT_TRUE(Locate(keys[i]));
    EXPECT_EQ(Rows()->FieldByName(QStringLiteral("KorrDate"))->AsInteger(), cases[i].Korr) << "case " << i;
  }
  // The correspondent column is filled for a receipt and stays empty for an internal transfer,
  // although AddDoc stores an organisation in both.
  ASSERT_TRUE(Locate(keys[0]));
  EXPECT_FALSE(Rows()->FieldByName(QStringLiteral("Corr"))->AsString().trimmed().isEmpty());
  ASSERT_TRUE(Locate(transfer));
  EXPECT_TRUE(Rows()->FieldByName(QStringLiteral("Corr"))->AsString().trimmed().isEmpty());
  EXPECT_EQ(Rows()->FieldByName(QStringLiteral("Flg"))->AsString().trimmed(), U("Внутреннее перемещение"));

  // "Некорректные документы": the two incorrect ones.
  auto* korr = dynamic_cast<TFltBoolean*>(List->FltKorr);
  ASSERT_NE(korr, nullptr);
  // With the filter on, the two cases whose Korr is 0 remain: the receipt dated in March and the
  // write-off leaving in April.
  korr->Value = true;
  korr->SetIsOn(true);
  List->Reopen();
  EXPECT_EQ(Rows()->RecordCount(), 2);

  // Only the documents of the current period can be changed or deleted.
  korr->SetIsOn(false);
  // The filter is off again because the next two documents are correct ones. keys[2] lies in the
  // current February period, keys[1] in December 2025.
  List->Reopen();
  ASSERT_TRUE(Locate(keys[2]));
  List->RefreshActionControls();
  EXPECT_TRUE(List->BtnChange->isEnabled());
  ASSERT_TRUE(Locate(keys[1]));
  List->RefreshActionControls();
  EXPECT_FALSE(List->BtnChange->isEnabled());
  EXPECT_FALSE(List->BtnDelete->isEnabled());
}

// A new exit month is written to the document and every card at once; "Выход" stays, and "Нет"
// to "Сохранить?" puts the month back on both, while "Сохранить" keeps it.
TEST_F(MoveDocTest, ANewExitMonthRewritesEveryCardAndNoTakesItBack) {
  const int doc = AddDoc(3, "2026-02-01", "2026-02-10", "'2026-02-01'");
  const int a = AddCard(1, "Стол", "100");
  const int b = AddCard(2, "Стул", "50");
  AddLine(doc, a, 3, "2026-02-01");
  AddLine(doc, b, 3, "2026-02-01");
  // Gives "card months/document month". DISTINCT folds cards that agree into one value, so a card
  // left behind would show as a second month before the slash.
  const auto months = [&] {
    return Scalar(QStringLiteral("SELECT (SELECT string_agg(DISTINCT COALESCE(ExitMY::date::text, '-'), ',') FROM MFCard)||'/'||"
                                 "(SELECT COALESCE(ExitMY::date::text, '-') FROM MfMoveDoc WHERE i_key=%1)").arg(doc));
  };
  const QString before = months();
  OpenList();
  // The pass that answers "Нет" comes first, since it has to restore the data the second pass
  // starts from.
  for (bool save : {false, true}) {
    SCOPED_TRACE(save);
    QString whileOpen;
    InDocWindow(doc, List->BtnChange, [&](TFormMoveDoc* form) {
      EXPECT_EQ(form->windowTitle(), U("Акт о списании основных средств (Изменение)"));
      EXPECT_TRUE(form->eExitDate->isVisible());
      EXPECT_EQ(form->Lines->GetDataSet()->RecordCount(), 2);
      // The total comes from the two lines of 100 each, not from the cards, whose costs are 100
      // and 50.
      EXPECT_EQ(form->eKrCost->text(), U("200"));
      form->eExitDate->SetValue(TDateTime::EncodeDate(2026, 3, 1));
      // The handler is called directly after the value is set. months() then reads the tables
      // while the window is still open and must find March in both places.
      form->eExitDateUpdateRecord();
      whileOpen = months();
      EXPECT_TRUE(form->BtnCancel->isEnabled());
      if (save) {
        form->BtnOk->click();
        return;
      }
      amb::test::ScriptedPrompter prompter;
      // This inner prompter supplies the "Нет" for the question that follows BtnCancel.
      prompter.Answer(IDNO);
      form->BtnCancel->click();
      QApplication::processEvents();
      EXPECT_FALSE(form->isVisible());
    });
    EXPECT_EQ(whileOpen, QStringLiteral("2026-03-01/2026-03-01"));
    // After "Нет" the text must equal the one read before the first pass. After saving, March
    // stays on the cards and the document.
    EXPECT_EQ(months(), save ? QStringLiteral("2026-03-01/2026-03-01") : before);
  }
}

TEST_F(MoveDocTest, ADocumentWithLinesIsNotDeletedAndACopiedWriteOffExitsInThePeriod) {
  const int doc = AddDoc(3, "2026-02-01", "2026-02-10", "'2026-02-01'");
  AddLine(doc, AddCard(1, "Стол", "100"), 3, "2026-02-01");
  OpenList();
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  // Guard is false because the prompter above already holds the OK for the refusal message.
  InDocWindow(doc, List->BtnDelete, [&](TFormMoveDoc* form) { form->BtnOk->click(); }, false);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Документ содержит движения!\r\nУдаление невозможно")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM MfMoveDoc")), QStringLiteral("1"));

  // Stands in for the question about the registration date and answers it with 20 May, outside the
  // current period.
  GridWindowHooks::InputQuery = [](const QString& Caption, const QString&, QString& Value) {
    EXPECT_EQ(Caption, U("Копируем с датой регистрации: "));
    Value = QStringLiteral("20.05.2026");
    return true;
  };
  prompter.Clear();
  InDocWindow(doc, List->BtnCopy, [&](TFormMoveDoc* form) {
    form->EDocNum->setText(QStringLiteral("2"));
    form->EDocNum->PostToField();
    form->BtnOk->click();
  }, false);
  // The copy takes its date from the answer, 2026-05-20, but its period and exit month stay
  // February 2026, the current period.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT concat_ws('|', DocDate::date, DocMY::date, ExitMY::date) FROM MfMoveDoc WHERE i_key<>%1").arg(doc)),
            QStringLiteral("2026-05-20|2026-02-01|2026-02-01"));
  // The count of 1 is the line of the original: the copy was made without lines.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM MFMove")), QStringLiteral("1"));
}

// The additions walk the cards marked in the card file.
class AdditionsTest : public MoveDocTest {
protected:
  // Opens the document's window, presses Button of its lines and marks every card offered.
  void Add(int Doc, QAction* TGridMfMoveByDoc::*Button, QStringList& Asked) {
    // Button is a pointer to a member of the lines grid, so one helper serves the different
    // additions. The action itself is fetched from the form once the window exists.
    OpenList();
    InDocWindow(Doc, List->BtnChange, [&](TFormMoveDoc* form) {
      QAction* button = form->Lines->*Button;
      ASSERT_TRUE(button->isVisible());
      // An OK is queued in case the addition shows a message. If none came, the unused answer is
      // dropped after the texts have been taken.
      amb::test::ScriptedPrompter prompter;
      prompter.Answer(IDOK);
      amb::test::onModal([](QWidget* W) {
        auto* cards = qobject_cast<TGridCards*>(W);
        ASSERT_NE(cards, nullptr) << W->windowTitle().toStdString();
        cards->NSelAll->trigger();
        // With nothing to select the card window is rejected, so a failing case ends instead of
        // staying in the modal window.
        if (!cards->BtnSelect->isEnabled()) {
          ADD_FAILURE() << "no card offered";
          cards->reject();
          return;
        }
        cards->BtnSelect->trigger();
      });
      button->trigger();
      QApplication::processEvents();
      Asked = prompter.Texts();
      if (prompter.Pending() > 0) prompter.Clear();
      // The document is saved, because the cases check what is stored after the window has closed.
      form->BtnOk->click();
    });
  }
};

TEST_F(AdditionsTest, AWriteOffStopsAtTheCardWithALaterTransfer) {
  const int doc = AddDoc(3, "2026-02-01", "2026-02-10", "'2026-02-01'");
  const int a = AddCard(1, "Первая", "100");
  const int b = AddCard(2, "Вторая", "100");
  const int c = AddCard(3, "Третья", "100");
  // The second of three cards gets a transfer in March, later than the write-off's February.
  Exec(QStringLiteral("INSERT INTO MFMove (FlgDir, OfcCode, DocMY) VALUES (2, %1, '2026-03-01')").arg(b));
  QStringList asked;
  Add(doc, &TGridMfMoveByDoc::BtnOut, asked);
  EXPECT_EQ(asked, QStringList{U("Есть более поздние документы движения\r\nпо карточке Вторая")});
  // The first card is written off and stays so, the second stops the run with the message, and the
  // third is not reached although nothing is wrong with it. The exit flags 1, 0, 0 show the same
  // on the cards.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(OfcCode::text, ',') FROM MFMove WHERE DocCode=%1").arg(doc)), QString::number(a));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(OfcKey || ':' || COALESCE(FlgExit,0), ',' ORDER BY OfcKey) FROM MFCard")),
            QStringLiteral("%1:1,%2:0,%3:0").arg(a).arg(b).arg(c));
}

TEST_F(AdditionsTest, ReceiptFromWrittenOffCardsMakesNewNumberedCardsWithTheirRows) {
  // The centre is set to 100 and the document is created with the same number in Reg.
  Cou->CouNo = 100;
  Exec(QStringLiteral("INSERT INTO AmbReg (Id, Shifr, Name) VALUES (100, '100', 'Главный') ON CONFLICT DO NOTHING"));
  const int doc = AddDoc(1, "2026-02-01", "2026-02-10", "NULL", 100);
  const int a = AddCard(7, "Монитор", "300", "300", 1);
  const int b = AddCard(8, "Принтер", "200", "200", 1);
  // Both cards count as written off in December 2025. Each has one description line, but only the
  // first has a row in MFDragMet.
  Exec(QStringLiteral("UPDATE MFCard SET ExitMY='2025-12-01';"
                      "INSERT INTO MFCardLst (OfcCode, NN, Name1) VALUES (%1, 1, 'Экран'), (%2, 1, 'Лазер');"
                      "INSERT INTO MFDragMet (CardKey, VidMet, Weight) VALUES (%1, 1, 0.5)")
           .arg(a).arg(b));
  QStringList asked;
  Add(doc, &TGridMfMoveByDoc::BtnInDel, asked);
  EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('|')).toStdString();
  // The new cards continue the numbering after 7 and 8 with 9 and 10 and are not written off.
  // Their description lines are copied, and the MFDragMet counts of 1 and 0 repeat those of the
  // source cards.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(c.OfcNum || ':' || c.Name || ':' || COALESCE(c.FlgExit,0) || ':' ||"
                                  " (SELECT string_agg(l.Name1, ',') FROM MFCardLst l WHERE l.OfcCode=c.OfcKey) || ':' ||"
                                  " (SELECT count(*) FROM MFDragMet m WHERE m.CardKey=c.OfcKey), ' ' ORDER BY c.OfcNum)"
                                  " FROM MFCard c WHERE c.OfcKey NOT IN (%1, %2)").arg(a).arg(b)),
            U("9:Монитор:0:Экран:1 10:Принтер:0:Лазер:0"));
  // The source cards keep their exit month: the receipt makes new cards and does not bring the old
  // ones back.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(DISTINCT ExitMY::date::text, ',') FROM MFCard WHERE OfcKey IN (%1, %2)").arg(a).arg(b)),
            QStringLiteral("2025-12-01"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM MFMove WHERE DocCode=%1 AND FlgDir=1").arg(doc)), QStringLiteral("2"));
}

// A click on "Добавить" opens its three kinds of document at once.
TEST_F(MoveDocTest, AddButtonOpensItsKindsOnAClick) {
  OpenList();
  auto* button = qobject_cast<QToolButton*>(List->ButtonBar->widgetForAction(List->BtnAdd));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isVisible());
  QStringList shown;
  // The timer is started before the click, since an open popup menu can keep the click from
  // returning. Once fired it notes the visible items and closes the menu.
  QTimer::singleShot(200, [&shown] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* a : menu->actions())
        if (a->isVisible()) shown << a->text();
      menu->close();
    }
  });
  QTest::mouseClick(button, Qt::LeftButton);
  QApplication::processEvents();
  // The expected texts are read from the action list itself, so the comparison holds for whichever
  // items the rights allow, with "Поступление" required among them.
  QStringList allowed;
  for (QAction* a : List->AddMenuItems->actions())
    if (a->isVisible()) allowed << a->text();
  EXPECT_TRUE(allowed.contains(U("Поступление")));
  EXPECT_EQ(shown, allowed);
}

TEST_F(MoveDocTest, PicturesOfTheDocumentAndOfALine) {
  const int doc = AddDoc(2, "2026-02-01", "2026-02-10");
  const int a = AddCard(1, "Компьютер", "54300", "1200");
  const int b = AddCard(2, "Принтер", "18950", "800");
  AddLine(doc, a, 2, "2026-02-01");
  AddLine(doc, b, 2, "2026-02-01");
  // AddLine leaves names and wear empty and sets the costs to 100. Taking the values from the
  // cards gives the pictures realistic lines.
  Exec(QStringLiteral("UPDATE MFMove m SET Name=c.Name, OfcNum=c.OfcNum, KrCost=c.Cost, DbCost=c.Cost, KrLoss=c.Loss, DbLoss=c.Loss,"
                      " DocNum='ВП-7', DocDate='2026-02-10', KrEmpCode=4001 FROM MFCard c WHERE c.OfcKey=m.OfcCode"));
  OpenList();
  InDocWindow(doc, List->BtnChange, [&](TFormMoveDoc* form) {
    form->resize(1000, 560);
    QApplication::processEvents();
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/FormMoveDoc.png")));
    bool line = false;
    // The line window opens from within the document window, so its handler is set inside Body
    // before the lines' button is triggered.
    amb::test::onModal([&](QWidget* W) {
      auto* move = qobject_cast<TFormMove*>(W);
      ASSERT_NE(move, nullptr) << W->windowTitle().toStdString();
      line = true;
      EXPECT_EQ(move->windowTitle(), U("Перемещение основного средства (Изменение)"));
      // The page is switched before the picture is taken, so that the pgKr page is the one shown.
      move->PageControl->setCurrentWidget(move->pgKr);
      QApplication::processEvents();
      EXPECT_TRUE(amb::test::grabPng(move, amb::test::screensFolder() + QStringLiteral("/FormMove.png")));
      move->reject();
    });
    form->Lines->BtnChange->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(line);
  });
}

}  // namespace

namespace {

TEST_F(MoveDocTest, TheDocumentChooserOffersTransfersOfTheCentreAndTheCardFileBudget) {
  // Of the four documents one qualifies. The others fail in one point each: centre 7, a receipt
  // instead of a transfer, and budget 6.
  const int own = AddDoc(2, "2026-02-01", "2026-02-10", "NULL", 20, "ВП-1");
  AddDoc(2, "2026-02-01", "2026-02-10", "NULL", 7, "ВП-2");
  AddDoc(1, "2026-02-01", "2026-02-10", "NULL", 20, "П-1");
  const int otherBudget = AddDoc(2, "2026-02-01", "2026-02-10", "NULL", 20, "ВП-3");
  Exec(QStringLiteral("UPDATE MfMoveDoc SET BudCode=6 WHERE i_key=%1").arg(otherBudget));
  TGridCards cards;
  // The card list is not shown. It only tells the dialog which budget the offered documents must
  // have.
  cards.BudCode = 5;
  TFormMfDocSel dialog;
  dialog.Cards = &cards;
  QStringList offered;
  amb::test::onModal([&](QWidget* W) {
    auto* list = qobject_cast<TGridMoveDoc*>(W);
    ASSERT_NE(list, nullptr) << W->windowTitle().toStdString();
    TDataSet* ds = list->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) offered << ds->FieldByName(QStringLiteral("DocNum"))->AsString().trimmed();
    ds->First();
    list->BtnSelect->trigger();
  });
  // Calls the button handler of the field directly, which opens the document list as a modal
  // window.
  dialog.EDoc->OnButtonClick(dialog.EDoc);
  QApplication::processEvents();
  EXPECT_EQ(offered, QStringList{U("ВП-1")});
  // The choice must reach the key, the number in the field and the label with the date.
  EXPECT_EQ(dialog.DocKey, own);
  EXPECT_EQ(dialog.EDoc->text(), U("ВП-1"));
  EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("EDocName"))->text(), U("от 10.02.2026"));
}

}  // namespace

namespace {

// "Откатить..." of one line goes through the line window: the card made by a lone receipt goes
// with the line and its entries.
TEST_F(MoveDocTest, RollingBackALoneReceiptThroughTheLineWindowDeletesItsCard) {
  const int doc = AddDoc(1, "2026-02-01", "2026-02-10");
  const int card = AddCard(1, "Станок", "100");
  const int line = AddLine(doc, card, 1, "2026-02-01");
  // The entry carries the line's key in both key columns, which is how the rollback and the final
  // count find it.
  Exec(QStringLiteral("INSERT INTO BUHPROV (Table_Id, HTable_Id, Doc_Id, HDoc_Id, sumprv) VALUES ('MFMove', 'MFMove', %1, %1, 100)").arg(line));
  TGridMove list;
  // The list runs without a modal loop of its own, so Execute returns and the case can go on to
  // press the button.
  list.NonModal = true;
  list.Execute();
  QApplication::processEvents();
  ASSERT_TRUE(list.GetDataSet()->Locate(QStringLiteral("i_key"), Variant(line), 0));
  // No answers are queued: the rollback is expected to ask nothing.
  amb::test::ScriptedPrompter guard;
  QString ok;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormMove*>(W);
    ASSERT_NE(form, nullptr) << W->windowTitle().toStdString();
    // The line window is reused for the rollback with its OK button renamed, so the caption is
    // kept for the check below.
    ok = form->BtnOk->text();
    form->BtnOk->click();
    if (form->isVisible()) form->reject();
  });
  list.BtnUndo->trigger();
  QApplication::processEvents();
  EXPECT_EQ(ok, U("Откатить"));
  // Card, line and entry are counted in one query. The card may go because this receipt was its
  // only movement.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT (SELECT count(*) FROM MFCard) || ' ' || (SELECT count(*) FROM MFMove) || ' ' ||"
                                  " (SELECT count(*) FROM BUHPROV WHERE Doc_Id=%1)").arg(line)),
            QStringLiteral("0 0 0"));
}

}  // namespace

namespace {

TEST(MovePostSums, FourSumsOfCostAndWear) {
  const Currency cost = Currency::Parse(QStringLiteral("1000.00")), loss = Currency::Parse(QStringLiteral("250.00"));
  struct Case {
    int Index;
    const char* Sum;
  };
  // For cost 1000 and wear 250 index 0 is the cost, 1 is 18% of it (180), 2 is the wear and 3 is
  // the difference, 1000 - 250 = 750.
  for (const Case& c : {Case{0, "1000"}, Case{1, "180"}, Case{2, "250"}, Case{3, "750"}})
    EXPECT_EQ(MovePostSum(c.Index, cost, loss), Currency::Parse(QLatin1String(c.Sum))) << c.Index;
  // 18% of 0.25 is 0.045, which must be rounded to 0.05.
  EXPECT_EQ(MovePostSum(1, Currency::Parse(QStringLiteral("0.25")), Currency()), Currency::Parse(QStringLiteral("0.05")));
  struct Kind {
    int FlgDir;
    int Count;
  };
  // Receipts and write-offs offer four sums and transfers three, while an unknown direction gives
  // an empty list.
  for (const Kind& k : {Kind{1, 4}, Kind{2, 3}, Kind{3, 4}, Kind{0, 0}}) EXPECT_EQ(MovePostSumList(k.FlgDir).size(), k.Count) << k.FlgDir;
  EXPECT_EQ(MovePostSumList(2).value(1), U("18% на сумму документа;1"));
}

// Works with lines that have a cost, a wear and a budget but no card, and with accounts 401.20 and
// 104.3, whose names make up the comment of an entry.
class PostingTest : public MoveDocTest {
protected:
  void SetUp() override {
    MoveDocTest::SetUp();
    Exec(QStringLiteral("DELETE FROM BUHPROV; INSERT INTO buhplan (Plan_Id, Path, Shifr, Name) VALUES"
                        " ('P1', '401.20', '20', 'Расходы'), ('P1', '104.3', '3', 'Амортизация') ON CONFLICT DO NOTHING"));
  }
  int Line(int Doc, int Bud, const char* Cost, const char* Loss) {
    // Bud fills the budget on both sides of the line. A value of 0 is used for a line without a
    // budget.
    return Scalar(QStringLiteral("INSERT INTO MFMove (FlgDir, DocCode, DocNum, DocDate, DocMY, KrBudCode, DbBudCode, KrCost, KrLoss) VALUES"
                                 " (1, %1, 'П-5', '2026-02-10', '2026-02-01', %2, %2, %3, %4) RETURNING i_key")
                      .arg(Doc).arg(Bud).arg(QLatin1String(Cost), QLatin1String(Loss)))
        .toInt();
  }
  TMovePostChoice Choice(int SumIndex) {
    // A choice without a template: the accounts are given directly, and SumIndex picks the sum as
    // MovePostSum numbers it.
    TMovePostChoice c;
    c.SumIndex = SumIndex;
    c.DateReg = TDateTime::EncodeDate(2026, 2, 10);
    c.Deb = QStringLiteral("401.20");
    c.Cre = QStringLiteral("104.3");
    return c;
  }
  QString Entries() {
    // Puts key, sum, comment, sign, table, budget and centre into one text per entry, ordered by
    // line, so one comparison covers them.
    return Scalar(QStringLiteral("SELECT string_agg(Doc_Id || ':' || SumPrv::numeric(19,2) || ':' || Comm || ':' || Sign || ':' || lower(Table_Id) ||"
                                 " ':' || BudCode || ':' || Reg, ' ' ORDER BY Doc_Id) FROM BUHPROV"));
  }
};

TEST_F(PostingTest, AnEntryWithoutTemplatePerLineOfTheCentre) {
  const int own = AddDoc(1, "2026-02-01", "2026-02-10");
  // This document belongs to centre 7, so its line must be passed over although it is handed in
  // with the other one.
  const int other = AddDoc(1, "2026-02-01", "2026-02-10", "NULL", 7);
  const int a = Line(own, 5, "1000", "250");
  const int b = Line(other, 5, "500", "0");
  // Two lines go in and one is posted. Sum 3 gives 1000 - 250 = 750, and the comment joins the
  // names of the debit and credit accounts.
  EXPECT_EQ(PostMoveLines(Choice(3), {a, b}), 1);
  EXPECT_EQ(Entries(), QStringLiteral("%1:750.00:%2:=:mfmove:5:20").arg(a).arg(U("Расходы-Амортизация")));
}

// "Создать проводки" in the document window writes the lines' entries and changes neither the
// document nor its lines: "Выход" and Esc still leave the window.
TEST_F(PostingTest, EntriesFromTheDocumentWindowLeaveItFreeToLeave) {
  const int doc = AddDoc(1, "2026-02-01", "2026-02-10");
  const int line = Line(doc, 5, "1000", "250");
  OpenList();
  bool left = false;
  InDocWindow(doc, List->BtnChange, [&](TFormMoveDoc* form) {
    EXPECT_TRUE(form->Lines->BtnMakeProv->isVisible());
    // Three windows follow one another here: the document, the account dialog and the list of
    // entries. Every handler is set before the click that opens its window.
    amb::test::onModal([](QWidget* W) {
      auto* dialog = qobject_cast<TFormHboSel*>(W);
      ASSERT_NE(dialog, nullptr) << W->windowTitle().toStdString();
      dialog->EDeb->SetKeyValue(Variant(QStringLiteral("401.20")));
      // The account has to be posted to the field after it is set, or the dialog would not work
      // with the new value.
      ASSERT_TRUE(dialog->EDeb->PostToField());
      dialog->ECre->SetKeyValue(Variant(QStringLiteral("104.3")));
      ASSERT_TRUE(dialog->ECre->PostToField());
      // Then the entries of the lines are shown.
      amb::test::onModal([](QWidget* List) { List->close(); });
      dialog->BtnOk->click();
    });
    form->Lines->nMakePrvAll->trigger();
    QApplication::processEvents();
    // Enabled "Выход" and the reaction to Esc show that the new entries did not mark the document
    // as changed.
    EXPECT_TRUE(form->BtnCancel->isEnabled());
    QTest::keyClick(form, Qt::Key_Escape);
    QApplication::processEvents();
    // Noted inside Body, because the helper rejects a window still open afterwards and would hide
    // the failure.
    left = !form->isVisible();
  });
  EXPECT_TRUE(left);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE Doc_Id=%1").arg(line)), QStringLiteral("1"));
}

TEST_F(PostingTest, ALineWithoutBudgetWritesNothingForTheDocument) {
  const int doc = AddDoc(1, "2026-02-01", "2026-02-10");
  const int a = Line(doc, 5, "1000", "250");
  // The second line has budget 0. It stops the whole call, so the first line gets no entry either,
  // although it could be posted by itself.
  const int b = Line(doc, 0, "500", "0");
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_EQ(PostMoveLines(Choice(0), {a, b}), 0);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Не определен бюджет")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV")), QStringLiteral("0"));
}

}  // namespace

namespace {

// Starts each case without bills or links and provides documents whose cards have nomenclature
// codes, which the invoice lines are built from.
class InvoiceTest : public MoveDocTest {
protected:
  void SetUp() override {
    MoveDocTest::SetUp();
    Exec(QStringLiteral("DELETE FROM TblToTbl; DELETE FROM listtax; DELETE FROM listnom; DELETE FROM listblc; DELETE FROM bill"));
  }
  // A document with a line per card of the costs given, each card with a nomenclature code.
  int DocWithAssets(int FlgDir, const QStringList& Costs) {
    // A write-off needs an exit month, so direction 3 gets one, and the other directions pass
    // NULL.
    const int doc = AddDoc(FlgDir, "2026-02-01", "2026-02-10", FlgDir == 3 ? "'2026-02-01'" : "NULL");
    int n = 0;
    for (const QString& cost : Costs) {
      const int card = AddCard(++n, "ОС", cost.toLatin1().constData());
      // The codes follow the order of the costs: the first card gets 501, the second 502.
      Exec(QStringLiteral("UPDATE MFCard SET CodeNom=%1 WHERE OfcKey=%2").arg(500 + n).arg(card));
      AddLine(doc, card, FlgDir, "2026-02-01");
    }
    return doc;
  }
  bool Generate(int Doc, int Tax = 0) {
    // Goes the way of the generation without its window: read the document, fill the bill from it,
    // then write the bill with its lines and the link.
    TMFMoveDocRec doc;
    EXPECT_TRUE(doc.ReadByKey(Variant(Doc)));
    TBilRec bill;
    bill.ClearValues();
    FillBillFromDoc(bill, doc);
    return WriteDocBill(bill, Doc, Tax, U("Основные средства"));
  }
};

TEST_F(InvoiceTest, AReceiptOfTwoAssetsGivesOneCalculationLineWithTwoLinesAndOneLink) {
  const int doc = DocWithAssets(1, {QStringLiteral("1000"), QStringLiteral("250.50")});
  ASSERT_TRUE(Generate(doc));
  // A receipt gives a bill with FlgDir 1 and the correspondent 9001 as recipient and source. The
  // sum is 1000 + 250.50 = 1250.50.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT concat_ws('|', FlgDir, SprRec, CodeRec, SprSrc, CodeSrc, SumPrc::numeric(19,2)) FROM bill")),
            QStringLiteral("1|1|9001|1|9001|1250.50"));
  // The two assets share one calculation line in listblc, named as passed to WriteDocBill, and
  // stay separate in listnom with quantity 1 each.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) || '|' || max(Name) FROM listblc")), U("1|Основные средства"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(CodeNom || ':' || Quantity || ':' || Cost::numeric(19,2), ' ' ORDER BY CodeNom) FROM listnom")),
            QStringLiteral("501:1:1000.00 502:1:250.50"));
  // Tax 0 was passed, so no tax rows are expected.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM listtax")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT concat_ws('|', lower(SrcTbl), SrcID, lower(DstTbl), Kind) FROM TblToTbl")),
            QStringLiteral("mfmovedoc|%1|bill|2").arg(doc));
  // A second generation is refused by the invoice the document has.
  EXPECT_TRUE(ExistingDocInvoiceText(doc).startsWith(U("По данному документу уже есть Счет-фактура.\r\n№")));
}

TEST_F(InvoiceTest, AWriteOffGivesAnOutgoingInvoicePaidByTheBuyer) {
  const int doc = DocWithAssets(3, {QStringLiteral("300")});
  ASSERT_TRUE(Generate(doc));
  // The direction turns to 0 for a write-off, and the correspondent now stands in the payer and
  // destination fields.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT concat_ws('|', FlgDir, SprPay, CodePay, SprDst, CodeDst) FROM bill")), QStringLiteral("0|1|9001|1|9001"));
}

TEST_F(InvoiceTest, AFailureAfterTheBillOrADocumentWithoutLinesLeavesNothing) {
  const int doc = DocWithAssets(1, {QStringLiteral("100")});
  // The trigger makes the insert into listblc fail, at a point where the bill has already been
  // written. Bill and link must then be undone with it.
  Exec(QStringLiteral("CREATE FUNCTION t_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'отказ'; END $$;"
                      "CREATE TRIGGER t_fail BEFORE INSERT ON listblc FOR EACH ROW EXECUTE FUNCTION t_fail()"));
  EXPECT_ANY_THROW(Generate(doc));
  // The trigger is removed before the second half, whose refusal has to come from the empty
  // document and not from the trigger.
  Exec(QStringLiteral("DROP TRIGGER t_fail ON listblc; DROP FUNCTION t_fail()"));
  const auto counts = [this] {
    return Scalar(QStringLiteral("SELECT (SELECT count(*) FROM bill) || ' ' || (SELECT count(*) FROM listnom) || ' ' || (SELECT count(*) FROM TblToTbl)"));
  };
  EXPECT_EQ(counts(), QStringLiteral("0 0 0"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  // A document without lines is refused with a message, not an exception, and it leaves the tables
  // as empty as the failure did.
  EXPECT_FALSE(Generate(AddDoc(1, "2026-02-01", "2026-02-10")));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Документ не содержит движений!")});
  EXPECT_EQ(counts(), QStringLiteral("0 0 0"));
}

TEST_F(InvoiceTest, ASecondAttachIsRefused) {
  const int doc = AddDoc(1, "2026-02-01", "2026-02-10");
  // Inserts a plain bill and returns its key, so that two different ones can be offered to the
  // same document.
  const auto bill = [this](const char* Num) {
    return Scalar(QStringLiteral("INSERT INTO bill (FlgDir, NumReg, DateReg, SumPrc) VALUES (1, '%1', '2026-02-05', 10) RETURNING keybill")
                      .arg(QLatin1String(Num)))
        .toInt();
  };
  ASSERT_TRUE(AttachDocInvoice(doc, bill("7")));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_FALSE(AttachDocInvoice(doc, bill("8")));
  ASSERT_EQ(prompter.Texts().size(), 1);
  // The refusal names the invoice attached first, number 7, and the single link shows that number
  // 8 was not added.
  EXPECT_TRUE(prompter.Texts().first().startsWith(U("По данному документу уже есть Счет-фактура.\r\n№7 от ")));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM TblToTbl")), QStringLiteral("1"));
}

}  // namespace

namespace {

TEST_F(InvoiceTest, TheDocumentInvoiceListAttachesFromTheChooserAndGeneratesInItsWindow) {
  SetCurrentFirmCode(9001);
  const int doc = DocWithAssets(1, {QStringLiteral("1000"), QStringLiteral("250")});
  // Invoices 11 and 12 are incoming and dated in February. Number 13 is dated in March and number
  // 14 has the other direction, so neither of them may be offered.
  Exec(QStringLiteral("INSERT INTO bill (FlgDir, NumReg, DateReg, SumPrc, SumPay, SprRec, CodeRec, Reg) VALUES"
                      " (1, '11', '2026-02-03', 100, 0, 1, 9001, 20), (1, '12', '2026-02-20', 50, 10, 1, 9001, 20),"
                      " (1, '13', '2026-03-02', 70, 0, 1, 9001, 20), (0, '14', '2026-02-05', 30, 0, 1, 9001, 20)"));
  OpenList();
  ASSERT_TRUE(Locate(doc));
  List->RefreshActionControls();
  QStringList offered;
  bool totalOpenable = true;
  QString title;
  amb::test::onModal([&](QWidget* W) {
    auto* bills = qobject_cast<TGridLstBill*>(W);
    ASSERT_NE(bills, nullptr) << W->windowTitle().toStdString();
    // Set inside the handler of the invoice list, because the chooser opens from that window's own
    // button.
    amb::test::onModal([&](QWidget* C) {
      auto* chooser = qobject_cast<TGridBilNoMf*>(C);
      ASSERT_NE(chooser, nullptr) << C->windowTitle().toStdString();
      TDataSet* ds = chooser->GetDataSet();
      for (ds->First(); !ds->Eof(); ds->Next()) offered << ds->FieldByName(QStringLiteral("DateText"))->AsString().trimmed();
      // The last row is the total. It is no invoice, so viewing it must be disabled.
      ds->Last();
      chooser->RefreshActionControls();
      totalOpenable = chooser->BtnView->isEnabled();
      // Back to the first row, invoice 11, whose controls are refreshed before the selection is
      // tried.
      ds->First();
      chooser->RefreshActionControls();
      if (!chooser->BtnSelect->isVisible() || !chooser->BtnSelect->isEnabled()) {
        ADD_FAILURE() << "select unavailable: " << offered.join(QLatin1Char('|')).toStdString() << " visible " << chooser->BtnSelect->isVisible();
        chooser->reject();
        return;
      }
      chooser->BtnSelect->trigger();
    });
    bills->BtnAttach->trigger();
    QApplication::processEvents();
    title = bills->windowTitle();
    bills->resize(820, 300);
    QApplication::processEvents();
    EXPECT_TRUE(amb::test::grabPng(bills, amb::test::screensFolder() + QStringLiteral("/GridLstBill.png")));
    // The same button is pressed again with an invoice attached. It must answer with a message
    // naming number 11 and open no chooser.
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    bills->BtnAttach->trigger();
    QApplication::processEvents();
    ASSERT_EQ(prompter.Texts().size(), 1);
    EXPECT_TRUE(prompter.Texts().first().startsWith(U("По данному документу уже есть Счет-фактура.\r\n№11 от ")));
    bills->reject();
  });
  List->BtnLstBill->trigger();
  QApplication::processEvents();
  // Two dates and the total row, with invoice 12 offered although 10 of its 50 are already paid.
  EXPECT_EQ(offered, (QStringList{QStringLiteral("03.02.2026"), QStringLiteral("20.02.2026"), U("ИТОГО:")}));
  EXPECT_FALSE(totalOpenable);
  EXPECT_TRUE(title.startsWith(U("Счета-фактуры документа № 1 от 10"))) << title.toStdString();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT b.NumReg FROM TblToTbl t JOIN bill b ON b.keybill=t.DstID WHERE t.SrcID=%1").arg(doc)),
            QStringLiteral("11"));

  // The generation window of another document, pictured.
  const int second = DocWithAssets(1, {QStringLiteral("500")});
  // The window works from a document record, so the new document is read by its key first.
  TMFMoveDocRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(second)));
  QString caption;
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TMakeBillForm*>(W);
    ASSERT_NE(form, nullptr) << W->windowTitle().toStdString();
    caption = form->windowTitle();
    EXPECT_EQ(form->BtnOk->text(), U("Выполнить"));
    QApplication::processEvents();
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/MakeBillForm.png")));
    // "Период" shows the document's month; the clerk moves it on and picks the source of finance.
    EXPECT_EQ(form->ePeriod->MonthEdit->GetMonth(), 2);
    // Index 3 selects March, as the stored "3.2026" below confirms. The document itself belongs to
    // February.
    form->ePeriod->MonthEdit->setCurrentIndex(3);
    // The source is chosen by its text, so the case does not depend on its place in the list. It
    // is stored as 2.
    form->ESrcFin->setCurrentIndex(form->ESrcFin->findText(U("ПД")));
    form->BtnOk->click();
    // A window that refused the OK is closed here, and the failure then shows in the return value
    // and the query.
    if (form->isVisible()) form->reject();
  });
  amb::test::ScriptedPrompter guard;
  EXPECT_TRUE(MakeBillFromDoc(rec));
  EXPECT_TRUE(caption.startsWith(U("Формирование входящей счет-фактуры")));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT b.pMonth||'.'||b.pYear||' '||COALESCE(b.SrcFin::text,'-') FROM TblToTbl t JOIN bill b ON b.keybill=t.DstID"
                                  " WHERE t.SrcID=%1 AND t.Kind=2")
                       .arg(second)),
            QStringLiteral("3.2026 2"));
  // One link of Kind 2 exists for the second document, so the generation wrote its bill once.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM TblToTbl WHERE SrcID=%1 AND Kind=2").arg(second)), QStringLiteral("1"));
  SetCurrentFirmCode(0);
}

}  // namespace

namespace {

TEST_F(PostingTest, TheDialogRefusesAccountsItCannotPost) {
  // Account 401 is entered with TypeSub 1, the one the dialog must refuse until a subaccount such
  // as 401.20 is given.
  Exec(QStringLiteral("INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub) VALUES ('P1', '401', '401', 'Расходы', 1)"
                      " ON CONFLICT DO NOTHING"));
  TFormHboSel dialog;
  dialog.Setup(1, TDateTime::EncodeDate(2026, 2, 10), QString(), QString());
  struct Case {
    const char* Account;
    const char* Message;
    bool Accepted;
  };
  // An empty account is refused without a message. Texts with letters or a mask are answered by
  // the request to enter an account, an unknown number by its own message, and 401.20 is accepted.
  const Case cases[] = {{"", "", false},
                        {"ДБ", "Введите счет", false},
                        {"1*", "Введите счет", false},
                        {"999", "Нет счета 999", false},
                        {"401", "Введите субсчет для счета 401", false},
                        {"401.20", "", true}};
  for (const Case& c : cases) {
    amb::test::ScriptedPrompter prompter;
    // The OK is queued only when a message is expected. For the empty and the accepted account the
    // list of texts has to stay empty.
    if (*c.Message) prompter.Answer(IDOK);
    EXPECT_EQ(dialog.AccountAccepted(U(c.Account), dialog.EDeb), c.Accepted) << c.Account;
    EXPECT_EQ(prompter.Texts(), *c.Message ? QStringList{U(c.Message)} : QStringList()) << c.Account;
  }
  // The dialog was set up for direction 1, a receipt, which has four sums.
  EXPECT_EQ(dialog.ESumIndex->count(), 4);
  QString ok;
  dialog.GetOkCaption(ok);
  EXPECT_EQ(ok, U("Применить"));
}

}  // namespace

namespace {

// A line that is not its card's latest is changed in its document fields only, and deleting it
// offers to look at it instead.
TEST_F(MoveDocTest, AnEarlierLineIsChangedAsADocumentOnlyAndDeletingItOffersAView) {
  const int doc = AddDoc(1, "2026-02-01", "2026-02-10");
  const int card = AddCard(1, "Станок", "100");
  const int in = AddLine(doc, card, 1, "2026-02-01");
  // The same card gets a later movement in another document, so the receipt line is no longer the
  // card's latest.
  AddLine(AddDoc(2, "2026-02-01", "2026-02-12"), card, 2, "2026-02-01");
  TGridMove list;
  list.NonModal = true;
  list.Execute();
  QApplication::processEvents();
  struct Case {
    QAction* Button;
    int Answer;
    const char* Mode;
  };
  // Answer 0 means that no question is expected. The change opens straight away in its limited
  // mode, while the delete asks first and opens a view after "Да".
  for (const Case& c : {Case{list.BtnChange, 0, "Изменение документа"}, Case{list.BtnDelete, IDYES, "Просмотр"}}) {
    ASSERT_TRUE(list.GetDataSet()->Locate(QStringLiteral("i_key"), Variant(in), 0));
    // The controls follow the current row, so they are refreshed after the row is found.
    list.RefreshActionControls();
    amb::test::ScriptedPrompter prompter;
    if (c.Answer) prompter.Answer(c.Answer);
    QString title;
    amb::test::onModal([&](QWidget* W) {
      title = W->windowTitle();
      // The window is only identified by its title and closed again.
      if (auto* form = qobject_cast<TFormMove*>(W)) form->reject();
    });
    c.Button->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(title.endsWith(QStringLiteral("(") + U(c.Mode) + QStringLiteral(")"))) << title.toStdString();
    if (c.Answer) {
      EXPECT_EQ(prompter.Texts(), QStringList{U("Не последняя запись о движении карточки. Посмотрим?")});
    }
  }
  // Neither the change nor the delete removed a line.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM MFMove")), QStringLiteral("2"));
}


// "Наименование ОС" keeps the documents with a line of that asset.
TEST_F(MoveDocTest, AssetNameFilterKeepsTheDocumentsOfItsLines) {
  const int first = AddDoc(2, "2026-02-01", "2026-02-10"), second = AddDoc(2, "2026-02-01", "2026-02-11", "NULL", 20, "2");
  const int a = AddCard(1, "Станок", "100"), b = AddCard(2, "Пила", "100");
  const int la = AddLine(first, a, 2, "2026-02-01"), lb = AddLine(second, b, 2, "2026-02-01");
  // The words are set in the lines. The card is still called just "Станок", so a match on "токар"
  // can come from the line's name alone.
  Exec(U("UPDATE MFMove SET Name='Станок токарный' WHERE i_key=%1; UPDATE MFMove SET Name='Пила' WHERE i_key=%2").arg(la).arg(lb));
  OpenList();
  ASSERT_NE(List->FltMvName, nullptr);
  EXPECT_EQ(List->FltMvName->Title, U("Наименование ОС"));
  // Part of a word is given on purpose: the filter has to find it inside the name.
  List->FltMvName->SetValueText(0, U("токар"));
  List->FltMvName->SetIsOn(true);
  List->Reopen();
  QStringList keys;
  // The first document must be the only one left, since the line of the second is named "Пила".
  for (Rows()->First(); !Rows()->Eof(); Rows()->Next()) keys << Rows()->FieldByName(QStringLiteral("i_key"))->AsString();
  EXPECT_EQ(keys, QStringList{QString::number(first)});
}

// "Изменение выделенных..." of a transfer's lines: nothing ticked is refused; the wear account
// alone reaches every marked line and its card.
TEST_F(MoveDocTest, ChangingMarkedLinesWritesLinesAndCards) {
  const int doc = AddDoc(2, "2026-02-01", "2026-02-10");
  const int a = AddCard(1, "Первая", "100"), b = AddCard(2, "Вторая", "100");
  AddLine(doc, a, 2, "2026-02-01");
  AddLine(doc, b, 2, "2026-02-01");
  OpenList();
  InDocWindow(doc, List->BtnChange, [&](TFormMoveDoc* form) {
    TGridMfMoveByDoc* lines = form->Lines;
    lines->RefreshActionControls();
    ASSERT_TRUE(lines->NChgSel->isVisible());
    // Both lines are marked, which is what the changing action works on.
    lines->NSelAll->trigger();
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    // The first OK finds nothing ticked. It gives the message and must leave the dialog open, so
    // the wear account can be ticked and filled in the same window for the second OK.
    amb::test::onModal([](QWidget* W) {
      auto* chg = qobject_cast<TFormAssetsCardChg*>(W);
      ASSERT_NE(chg, nullptr) << W->windowTitle().toStdString();
      EXPECT_EQ(chg->windowTitle(), U("Карточка"));
      chg->BtnOk->click();
      EXPECT_TRUE(chg->isVisible());
      chg->LKrAccLoss->setChecked(true);
      chg->EKrAccLoss->SetKeyValue(Variant(QStringLiteral("101.3")));
      chg->BtnOk->click();
    });
    lines->NChgSel->trigger();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), QStringList{U("Нет отмеченных")});
    // The marks are gone once the change has been carried out.
    EXPECT_EQ(lines->DataGrid()->SelectedRows().Count(), 0);
  });
  // Both lines and both cards must hold the new account. Two equal values joined by a comma show
  // that neither was left out.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(KrAccLoss, ',' ORDER BY OfcCode) FROM MFMove")), QStringLiteral("101.3,101.3"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(AccLoss, ',' ORDER BY OfcKey) FROM MFCard")), QStringLiteral("101.3,101.3"));
}

// "Шифр затрат" and "Подразделение" each change their own column of the marked lines' Kr side
// and of their cards, and nothing else.
TEST_F(MoveDocTest, ChangingMarkedLinesCostCodeAndSubdivision) {
  const int doc = AddDoc(2, "2026-02-01", "2026-02-10");
  const int a = AddCard(1, "Первая", "100"), b = AddCard(2, "Вторая", "100");
  AddLine(doc, a, 2, "2026-02-01");
  AddLine(doc, b, 2, "2026-02-01");
  // All the columns start at 1, so a write to a wrong one would show. Code 7 and subdivision 3 are
  // created anew because the dialog refers to them.
  Exec(U("UPDATE MFMove SET DbLosCode=1, KrLosCode=1, DbSbdCode=1, KrSbdCode=1; UPDATE MFCard SET LosCode=1, SbdCode=1;"
         "DELETE FROM BuhShz WHERE Code=7; INSERT INTO BuhShz (Code, Name, Account) VALUES (7, 'Цех', '401.20');"
         "DELETE FROM subdivision WHERE keysbd=3; INSERT INTO subdivision (keysbd, shifr, name, Del, path, flggrp) VALUES (3, 'Ц3', 'Цех 3', 0, '\\', ' ');"));
  struct Case {
    // The second case runs on the result of the first, which is why the cost code is still 7 in
    // its expected text.
    const char* Name;
    bool Los;
    const char* Expected;  // KrLosCode/DbLosCode/KrSbdCode/DbSbdCode of the lines | LosCode/SbdCode of the cards
  } const cases[] = {{"cost code", true, "7/1/1/1,7/1/1/1|7/1,7/1"}, {"subdivision", false, "7/1/3/1,7/1/3/1|7/3,7/3"}};
  OpenList();
  for (const Case& c : cases) {
    // The document window is opened again for each case, so the marks and the dialog start fresh.
    InDocWindow(doc, List->BtnChange, [&](TFormMoveDoc* form) {
      TGridMfMoveByDoc* lines = form->Lines;
      lines->RefreshActionControls();
      lines->NSelAll->trigger();
      amb::test::onModal([&](QWidget* W) {
        auto* chg = qobject_cast<TFormAssetsCardChg*>(W);
        ASSERT_NE(chg, nullptr) << W->windowTitle().toStdString();
        (c.Los ? chg->LKrLosCode : chg->LKrSbdCode)->setChecked(true);
        (c.Los ? chg->EKrLosCode : chg->EKrSbdCode)->SetKeyValue(Variant(c.Los ? 7 : 3));
        // One tick and one value are set by now, so the other columns must come out unchanged.
        chg->BtnOk->click();
        // A refusal would leave the dialog open: the case fails, the run goes on.
        if (chg->isVisible()) {
          ADD_FAILURE() << c.Name << ": the dialog refused";
          chg->reject();
        }
      });
      lines->NChgSel->trigger();
      QApplication::processEvents();
    });
    // Lines and cards are joined into one text. On the lines the Db columns keep 1 in both cases,
    // and only the Kr columns move.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(KrLosCode||'/'||DbLosCode||'/'||KrSbdCode||'/'||DbSbdCode, ',' ORDER BY OfcCode) FROM MFMove") ) +
                  QLatin1Char('|') + Scalar(QStringLiteral("SELECT string_agg(LosCode||'/'||SbdCode, ',' ORDER BY OfcKey) FROM MFCard")),
              QLatin1String(c.Expected))
        << c.Name;
  }
}

}  // namespace

namespace {

// A new receipt document writes nothing while its line window stands open, nor after the line
// window's "Выход"; a saved line stores the document with it, under its key; "Нет" to the
// document's question leaves the tables as they were.
TEST_F(MoveDocTest, ANewDocumentWaitsForItsFirstLine) {
  // Counts documents, lines and cards together, so a row written too early or left behind shows in
  // a single comparison.
  const auto tables = [this] {
    return Scalar(QStringLiteral("SELECT (SELECT count(*) FROM MfMoveDoc)||'/'||(SELECT count(*) FROM MFMove)||'/'||(SELECT count(*) FROM MFCard)"));
  };
  const QString before = tables();
  OpenList();
  // Both passes end with "Нет", so the second one starts from the same tables as the first.
  for (bool saveLine : {false, true}) {
    SCOPED_TRACE(saveLine);
    amb::test::ScriptedPrompter prompter;
    QString whileLineOpen, afterLine, lineOfDoc;
    bool docSeen = false, lineSeen = false;
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<TFormMoveDoc*>(W);
      ASSERT_NE(form, nullptr) << W->windowTitle().toStdString();
      docSeen = true;
      form->EDocNum->setFocus();
      form->EDocNum->setText(U("П-1"));
      ASSERT_TRUE(form->EDocNum->PostToField());
      // The workplace and the kind of movement as the clerk chooses them.
      form->Record->FieldByName(QStringLiteral("Place"))->SetAsString(QStringLiteral("04"));
      // These fields are written to the record directly, past the controls, so BindControls below
      // has to bring the controls in line with it.
      form->Record->FieldByName(QStringLiteral("MTCode"))->SetAsInteger(4101);
      form->BindControls();
      // Set before the lines' add button is pressed. It opens the line window on top of the
      // document that is not stored yet.
      amb::test::onModal([&](QWidget* L) {
        auto* move = qobject_cast<TFormMove*>(L);
        ASSERT_NE(move, nullptr) << L->windowTitle().toStdString();
        lineSeen = true;
        // Read before anything is entered: opening the line window must not have stored the
        // document.
        whileLineOpen = tables();
        if (saveLine) {
          move->eName->setFocus();
          move->eName->setText(U("Стол"));
          move->eName->PostToField();
          prompter.Answer(IDYES);
          move->eKrAmrMonth->setFocus();
          move->eKrAmrMonth->setText(QStringLiteral("60"));
          move->eKrAmrMonth->PostToField();
          // Written to the record as well and followed by BindControls, so that the OK works with
          // the same values the controls show.
          move->Record->FieldByName(QStringLiteral("KrCbc"))->SetAsString(U("КБК1"));
          move->BindControls();
          move->BtnOk->click();
        } else {
          move->BtnCancel->click();
        }
        QApplication::processEvents();
        // A line window that refused to save is closed here, and the counts below then report the
        // failure.
        if (move->isVisible()) move->reject();
      });
      form->Lines->BtnAdd->trigger();
      QApplication::processEvents();
      afterLine = tables();
      // The join finds the line only when its DocCode is the key of a stored document.
      lineOfDoc = Scalar(QStringLiteral("SELECT count(*) FROM MFMove m JOIN MfMoveDoc d ON d.i_key=m.DocCode"));
      // Queued for the question that BtnCancel may raise. Clear below drops the answer if nothing
      // asked for it.
      prompter.Answer(IDNO);
      form->BtnCancel->click();
      prompter.Clear();
      QApplication::processEvents();
      if (form->isVisible()) form->reject();
    });
    List->NAddIn->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(docSeen);
    EXPECT_TRUE(lineSeen);
    EXPECT_EQ(whileLineOpen, before);
    if (saveLine) {
      EXPECT_EQ(lineOfDoc, QStringLiteral("1")) << afterLine.toStdString();
    } else {
      // Leaving the line window with "Выход" must not store the document either.
      EXPECT_EQ(afterLine, before);
    }
    // In the saved pass this means that the document, its line and its card are all taken back by
    // the "Нет".
    EXPECT_EQ(tables(), before) << "after Нет";
  }
}

}  // namespace

namespace {

// "Из выбывших" writes its new cards and lines for the document window: "Нет" to its question
// takes all of it back, for a stored document as for a new one, and "Сохранить" keeps the lines
// under the document's key.
TEST_F(AdditionsTest, ReceiptFromWrittenOffCardsGoesWithTheDocumentLeftUnsaved) {
  // As in the case above, centre and document share the number 100.
  Cou->CouNo = 100;
  Exec(QStringLiteral("INSERT INTO AmbReg (Id, Shifr, Name) VALUES (100, '100', 'Главный') ON CONFLICT DO NOTHING"));
  const int card = AddCard(7, "Монитор", "300", "300", 1);
  // One card written off in December, with one description line and one MFDragMet row, so the
  // copies can be followed through all five tables.
  Exec(QStringLiteral("UPDATE MFCard SET ExitMY='2025-12-01';"
                      "INSERT INTO MFCardLst (OfcCode, NN, Name1) VALUES (%1, 1, 'Экран');"
                      "INSERT INTO MFDragMet (CardKey, VidMet, Weight) VALUES (%1, 1, 0.5)").arg(card));
  const int doc = AddDoc(1, "2026-02-01", "2026-02-10", "NULL", 100);
  const auto tables = [this] {
    return Scalar(QStringLiteral("SELECT (SELECT count(*) FROM MfMoveDoc)||'/'||(SELECT count(*) FROM MFMove)||'/'||"
                                 "(SELECT count(*) FROM MFCard)||'/'||(SELECT count(*) FROM MFCardLst)||'/'||(SELECT count(*) FROM MFDragMet)"));
  };
  // Four passes: a stored and a new document, each left with "Нет" and then saved. The saved
  // passes leave rows behind, so the counts to compare with are read anew in every pass.
  for (bool fresh : {false, true})
    for (bool save : {false, true}) {
      SCOPED_TRACE(std::string(fresh ? "new document" : "stored document") + (save ? ", saved" : ", Нет"));
      const QString before = tables();
      OpenList();
      amb::test::ScriptedPrompter prompter;
      bool seen = false;
      amb::test::onModal([&](QWidget* W) {
        auto* form = qobject_cast<TFormMoveDoc*>(W);
        ASSERT_NE(form, nullptr) << W->windowTitle().toStdString();
        seen = true;
        // A new document needs its number, workplace and kind before lines can be added. The
        // stored one has them from AddDoc.
        if (fresh) {
          form->EDocNum->setFocus();
          form->EDocNum->setText(U("П-2"));
          ASSERT_TRUE(form->EDocNum->PostToField());
          form->Record->FieldByName(QStringLiteral("Place"))->SetAsString(QStringLiteral("04"));
          form->Record->FieldByName(QStringLiteral("MTCode"))->SetAsInteger(4101);
          form->BindControls();
        }
        ASSERT_TRUE(form->Lines->BtnInDel->isVisible());
        // The card chooser opens over the document window. The one written-off card is marked and
        // selected there.
        amb::test::onModal([](QWidget* C) {
          auto* cards = qobject_cast<TGridCards*>(C);
          ASSERT_NE(cards, nullptr) << C->windowTitle().toStdString();
          cards->NSelAll->trigger();
          cards->BtnSelect->trigger();
        });
        form->Lines->BtnInDel->trigger();
        QApplication::processEvents();
        // The new line is already visible in the window before the document is saved.
        EXPECT_EQ(form->Lines->GetRecordCount(), 1);
        if (save) {
          form->BtnOk->click();
        } else {
          // The "Нет" is queued only for the pass that leaves the window. The saving pass has no
          // answer ready, as no question is expected.
          prompter.AnswerNo();
          form->BtnCancel->click();
        }
        QApplication::processEvents();
        if (form->isVisible()) form->reject();
      });
      // A new receipt starts from the add action, and the stored document has to be located first.
      if (fresh) {
        List->NAddIn->trigger();
      } else {
        ASSERT_TRUE(Locate(doc));
        List->BtnChange->trigger();
      }
      QApplication::processEvents();
      EXPECT_TRUE(seen);
      if (save) {
        // A line whose DocCode matches no document would be counted here. This checks that the
        // lines of a new document received its key when it was saved.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM MFMove m LEFT JOIN MfMoveDoc d ON d.i_key=m.DocCode WHERE d.i_key IS NULL")),
                  QStringLiteral("0"));
        EXPECT_NE(tables(), before);
      } else {
        EXPECT_EQ(tables(), before);
      }
      // The list is closed so that the next pass opens one that shows the stored rows.
      List.reset();
    }
}

// "Копия" of a receipt line makes a new card with the source's description lines for the
// document window: "Нет" takes the card, its lines and the movement line back.
TEST_F(MoveDocTest, ACopiedReceiptLineGoesWithTheDocumentLeftUnsaved) {
  const int doc = AddDoc(1, "2026-02-01", "2026-02-10");
  // Card, movement line and description line exist once each, so the counts start at 1/1/1.
  const int card = AddCard(7, "Монитор", "300");
  AddLine(doc, card, 1, "2026-02-01");
  Exec(QStringLiteral("INSERT INTO MFCardLst (OfcCode, NN, Name1) VALUES (%1, 1, 'Экран')").arg(card));
  const auto tables = [this] {
    return Scalar(QStringLiteral("SELECT (SELECT count(*) FROM MFMove)||'/'||(SELECT count(*) FROM MFCard)||'/'||(SELECT count(*) FROM MFCardLst)"));
  };
  const QString before = tables();
  // Answers the input question of the copy with 1. TearDown puts the original hook back.
  GridWindowHooks::InputQuery = [](const QString&, const QString&, QString& Value) {
    Value = QStringLiteral("1");
    return true;
  };
  OpenList();
  QString copied;
  amb::test::ScriptedPrompter prompter;
  InDocWindow(doc, List->BtnChange, [&](TFormMoveDoc* form) {
    // The copy action is looked up by its kind, since the grid is asked for it through
    // FindActionControl.
    qobject_cast<QAction*>(form->Lines->FindActionControl(actCopy))->trigger();
    QApplication::processEvents();
    // Read with the window still open: the copies are in the tables by now, one more of each,
    // which gives 2/2/2.
    copied = tables();
    // The prompter of the case is in charge here, as Guard is false, and it answers the question
    // raised by BtnCancel.
    prompter.AnswerNo();
    form->BtnCancel->click();
    QApplication::processEvents();
  }, false);
  EXPECT_EQ(copied, QStringLiteral("2/2/2"));
  EXPECT_EQ(tables(), before) << "after Нет";
}

}  // namespace
