// The movement statement and the availability and movement statement on the real test cluster:
// small registers of cards, movement lines and monthly snapshots, figures worked out by hand.
#include "../../register/tests/AssetsFixture.h"

#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FakePrinterBackend.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "FormFltAvailability.h"
#include "FormFltMoveVed.h"
#include "FormPlacement.h"
#include "GuiTest.h"
#include "MonthYearEdit.h"
#include "QGrpEdtForm.h"
#include "ReportAmort.h"
#include "ResultWindow.h"
#include "QueryUtils.h"
#include "QueryWindow.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

using assetstest::U;

// Gives the first day of the month, the same form that date_trunc('month') gives DocMY and that
// the CalcMY texts use, so the form periods and the stored months compare as equal dates.
TDateTime M(int Year, int Month) { return TDateTime::EncodeDate(Year, Month, 1); }

// Common ground for the three groups of tests below. The helpers write registers straight into the
// tables, and the row readers turn a result into "a|b|c" strings, so a whole statement can be
// compared with a list worked out by hand.
class MoveStatementsTest : public assetstest::AssetsTest {
protected:
  void SetUp() override {
    AssetsTest::SetUp();
    Exec(QStringLiteral("TRUNCATE MfMoveDoc"));
    // TearDown leaves these three type rows in place, hence the ON CONFLICT clause. Move()
    // computes its MTCode as 4100 + Dir, so the codes here must stay in step with directions 1
    // (receipt), 2 (transfer) and 3 (disposal).
    Exec(U("INSERT INTO reference (code, type, shifr, name, del) VALUES (4101, 'ДВИЖ ОС', '1', 'Поступление', 0),"
           " (4102, 'ДВИЖ ОС', '2', 'Внутреннее перемещение', 0), (4103, 'ДВИЖ ОС', '3', 'Списание', 0) ON CONFLICT DO NOTHING"));
    // Deleting before inserting lets the set-up run even when rows 901 and 902 are left over from
    // a run that never reached TearDown.
    Exec(U("DELETE FROM subdivision WHERE keysbd IN (901, 902);"
           "INSERT INTO subdivision (keysbd, shifr, name, path, flggrp) VALUES (901, '901', 'Склад', '901', '0'), (902, '902', 'Гараж', '902', '0')"));
    CalcPeriod() = M(2024, 4);
  }
  // The three Free calls run after each test, whether or not it opened that window, and before the
  // fixture beneath is taken down. The calculation period is emptied too, so April 2024 does not
  // carry over into the next test.
  void TearDown() override {
    FreeMoveStatement();
    FreeAvailabilityStatement();
    FreeReportAmort();
    CalcPeriod() = TDateTime();
    Exec(QStringLiteral("DELETE FROM subdivision WHERE keysbd IN (901, 902)"));
    AssetsTest::TearDown();
  }
  // Key and number of a card are the same value, so one number identifies it in moves, snapshots
  // and expected rows. The cost is 100 for each card; the amounts the tests expect come from the
  // movement lines and snapshots instead. Without a Cbc the card gets an empty string, while
  // Snapshot() writes NULL.
  void Card(int Num, const char* Name, const char* Cbc = "") {
    Exec(QStringLiteral("INSERT INTO MFCard (OfcKey, OfcNum, Name, Cost, BudCode, Plan_Id, Reg, Account, Cbc, ActMY, FlgExit, Place)"
                        " VALUES (%1, %1, '%2', 100, 5, 'P1', 20, '101.1', '%3', '2023-01-01', 0, '04')")
             .arg(Num)
             .arg(U(Name), QLatin1String(Cbc)));
  }
  // A line in a document of its own; the sides' account, cost and subdivision as given.
  void Move(int Doc, int Dir, const char* Date, int Card, const char* DbAcc, const char* KrAcc, const char* DbCost, const char* KrCost,
            int DbSbd = 901, int KrSbd = 901, const char* Name = nullptr) {
    // Doc becomes the header's key, so each call in a test needs a number of its own. DocMY is cut
    // to the month: '2024-03-05' is stored as 2024-03-01.
    Exec(QStringLiteral("INSERT INTO MfMoveDoc (i_key, FlgDir, DocDate, DocMY, Plan_Id, Reg) VALUES (%1, %2, '%3',"
                        " date_trunc('month', TIMESTAMP '%3'), 'P1', 20)")
             .arg(Doc)
             .arg(Dir)
             .arg(QLatin1String(Date)));
    // Db is the side an asset leaves and Kr the side it arrives at, so a receipt has no Db account
    // and a disposal no Kr account. The norms differ on purpose, 10 on Db and 12 on Kr: AmrNorm in
    // a result row tells which side was read. A line without a name gets "Card N", unlike the
    // card's own name, which shows where a name came from.
    Exec(QStringLiteral("INSERT INTO MFMove (FlgDir, MTCode, DocCode, DocDate, DocMY, OfcCode, OfcNum, Name, DbAccount, KrAccount, DbCost,"
                        " KrCost, DbSbdCode, KrSbdCode, DbBudCode, KrBudCode, DbFlgNorm, KrFlgNorm, DbAmrNorm, KrAmrNorm,"
                        " DbAmrNormCur, KrAmrNormCur) VALUES (%1, %2, %3, '%4', date_trunc('month', TIMESTAMP '%4'), %5, %5, %6,"
                        " %7, %8, %9, %10, %11, %12, 5, 5, 1, 1, 10, 12, 3, 4)")
             .arg(Dir)
             .arg(4100 + Dir)
             .arg(Doc)
             .arg(QLatin1String(Date))
             .arg(Card)
             .arg(Name ? QLatin1Char('\'') + U(Name) + QLatin1Char('\'') : QStringLiteral("'Card %1'").arg(Card))
             .arg(Lit(DbAcc), Lit(KrAcc), QLatin1String(DbCost), QLatin1String(KrCost))
             .arg(DbSbd)
             .arg(KrSbd));
  }
  // Month must be the first of a month. Loss is the wear before that month and LastSum the month's
  // own charge, so the wear at its end is their sum: 10 and 15 give 25. The subdivision is fixed
  // at 901, so a filter on 902 finds no snapshot.
  void Snapshot(int Card, const char* Month, const char* Account, const char* Cost, const char* Loss, const char* LastSum,
                const char* Cbc = nullptr) {
    Exec(QStringLiteral("INSERT INTO MFLoss (OfcCode, OfcNum, Name, CalcMY, Account, Cost, Loss, LastSum, SbdCode, FlgExit, Place, Cbc)"
                        " VALUES (%1, %1, 'Card %1', '%2', '%3', %4, %5, %6, 901, 0, '04', %7)")
             .arg(Card)
             .arg(QLatin1String(Month), QLatin1String(Account), QLatin1String(Cost), QLatin1String(Loss), QLatin1String(LastSum),
                  Lit(Cbc)));
  }
  // Turns a null pointer into an unquoted NULL, which is how the callers say that a side has no
  // account or a snapshot no code.
  static QString Lit(const char* Text) { return Text ? QLatin1Char('\'') + QLatin1String(Text) + QLatin1Char('\'') : QStringLiteral("NULL"); }
  // The result windows read their print settings, which need a printer.
  TFakePrinterBackend Office{{TFakePrinterBackend::TPrinter{QStringLiteral("Office"), 600, true}}};
  // The open query's rows, the named fields joined by "|".
  static QStringList Rows(TDataSet* Data, const QStringList& Fields) {
    QStringList rows;
    for (Data->First(); !Data->Eof(); Data->Next()) {
      QStringList cells;
      // A field the query lacks shows as "?", so a wrong name appears in the comparison and is not
      // taken for an empty value.
      for (const QString& f : Fields) cells << (Data->FindField(f) ? Data->FindField(f)->AsString() : QStringLiteral("?"));
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }
  // Runs the form's script without its window and copies the rows out before the dataset is
  // closed. The same form may be passed again with other settings.
  QStringList MoveRows(TFormFltMoveVed& Form) {
    // An EXPECT and not an ASSERT, because the fatal form cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(Form.BuildScript());
    RunQueryScript(Form.QR.get(), true);
    QStringList rows = Rows(Form.QR.get(), {"Doc", "OfcNum", "Name", "Cost", "InvNum", "Account", "AmrNorm", "LastSum", "Loss"});
    CloseDataSet(Form.QR.get());
    // The statement orders by type, number and name; lines alike in those come in any order.
    const auto key = [](const QString& Row) { return Row.section(QLatin1Char('|'), 0, 2); };
    // Checks the order of the type alone, the first cell. As text this works because the types are
    // the single digits 1 to 3.
    for (int i = 1; i < rows.size(); ++i) {
      EXPECT_LE(key(rows[i - 1]).section(QLatin1Char('|'), 0, 0), key(rows[i]).section(QLatin1Char('|'), 0, 0)) << rows.join(QLatin1Char(',')).toStdString();
    }
    // Sorts each run of rows alike in type, number and name, so the expected lists can be fixed.
    // The order is that of text, not of numbers: a cost of 70 comes before 770, but 30 comes
    // before 5.
    for (int from = 0; from < rows.size();) {
      int to = from + 1;
      while (to < rows.size() && key(rows[to]) == key(rows[from])) ++to;
      std::sort(rows.begin() + from, rows.begin() + to);
      from = to;
    }
    // The work table goes once the rows are copied and the dataset is closed, so the next call
    // with the same form can build it afresh.
    DropMfTable(Form.QR->DatabaseName(), QStringLiteral("#Move"));
    return rows;
  }
  // Unlike MoveRows, nothing is sorted here: the expected lists also check the order in which the
  // statement returns its rows.
  QStringList AvailabilityRows(TFormFltAvailability& Form) {
    Form.BuildScript();
    RunQueryScript(Form.Query.get(), true);
    const QStringList rows = Rows(Form.Query.get(), {"Account", "Cbc", "BegCost", "InCost", "InMonth", "OutCost", "OutMonth", "EndCost",
                                                     "LossYear", "LossMonth"});
    CloseDataSet(Form.Query.get());
    DropMfTable(Form.Query->DatabaseName(), QStringLiteral("#MF"));
    return rows;
  }
  // The result window's caption and rows of the next click on Ok.
  static QStringList ClickRows(QPushButton* Ok, const QStringList& Fields, QString* Caption = nullptr, QStringList* Labels = nullptr) {
    QStringList rows;
    // The rows, header and headings are copied inside the callback, while the result window and
    // its dataset are at hand; the caller gets plain strings.
    formstest::ClickForResult(Ok, [&](TShowQueryForm* Result) {
      TDataSet* d = Result->GetDataSet();
      rows = Rows(d, Fields);
      if (Caption) *Caption = Result->PrintHeader.join(QLatin1Char('\r'));
      // Hidden fields are passed over, so the list holds the headings a user sees. It is added to,
      // not cleared, so each call should get an empty list.
      if (Labels)
        for (int i = 0; i < d->FieldCount(); ++i)
          if (d->Fields(i)->Visible()) *Labels << d->Fields(i)->DisplayLabel();
    });
    return rows;
  }
};

// ---- movement statement ----

class MovementTest : public MoveStatementsTest {
protected:
  // A register for March to April 2024 in which each card stands for one case: a receipt followed
  // by a transfer, a missing end snapshot, no snapshot, a disposal, and a revaluation, which is a
  // transfer with the same account and subdivision on both sides but another cost.
  void SetUp() override {
    MoveStatementsTest::SetUp();
    Card(1, "Станок");
    Move(10, 1, "2024-03-05", 1, nullptr, "101.1", "0", "100");
    Move(11, 2, "2024-04-10", 1, "101.1", "101.2", "100", "100", 901, 902);
    Snapshot(1, "2024-03-01", "101.1", "100", "0", "10");
    Snapshot(1, "2024-04-01", "101.2", "100", "10", "15");
    Card(2, "Верстак");
    Move(20, 1, "2024-03-07", 2, nullptr, "101.1", "0", "50");
    Snapshot(2, "2024-03-01", "101.1", "50", "0", "5");  // no snapshot of the end month
    Card(3, "Пила");
    Move(30, 1, "2024-04-02", 3, nullptr, "101.1", "0", "30");  // no snapshot at all
    Card(4, "Стол");
    Move(40, 3, "2024-04-20", 4, "101.1", nullptr, "40", "0");
    Card(5, "Котел");
    Move(50, 2, "2024-04-12", 5, "101.3", "101.3", "700", "770");  // a revaluation
    Move(60, 1, "2024-05-02", 5, nullptr, "101.1", "0", "1");      // after the period
  }
  // Both months are included: the disposal of 20 April is expected in the statement, the receipt
  // of 2 May is not.
  void Period(TFormFltMoveVed& Form) {
    Form.BegMY->SetValue(M(2024, 3));
    Form.EndMY->SetValue(M(2024, 4));
  }
};

TEST_F(MovementTest, ReceiptsAndExpensesByTheirSides) {
  TFormFltMoveVed form;
  Period(form);
  struct Row {
    const char* Case;
    bool Receipt;
    bool ReValue;
    // Cells follow the field list in MoveRows; the empty one after the cost is InvNum, which the
    // helpers do not set. Card 1 has charges of 10 + 15 = 25 and an end wear of 10 + 15 = 25. Card
    // 2 has its March charge of 5 but no end wear, for want of an April snapshot.
    QStringList Expected;
  } rows[] = {
      {"receipts with revaluation", true, true,
       {// Card 1's period charge and end wear stand on its first line only, so a sum counts them once.
        "1|1|Card 1|100||101.1|12|25|25", "1|2|Card 2|50||101.1|12|5|", "1|3|Card 3|30||101.1|12||",
        // Transfers on their Kr side; the revaluation once more with its difference.
        "2|1|Card 1|100||101.2|12||", "2|5|Card 5|70||101.3|12||", "2|5|Card 5|770||101.3|12||"}},
      {"receipts without revaluation", true, false,
       {"1|1|Card 1|100||101.1|12|25|25", "1|2|Card 2|50||101.1|12|5|", "1|3|Card 3|30||101.1|12||",
        "2|1|Card 1|100||101.2|12||", "2|5|Card 5|770||101.3|12||"}},
      // Expenses on the Db side.
      {"expenses", false, true, {"2|1|Card 1|100||101.1|10|25|25", "2|5|Card 5|700||101.3|10||", "3|4|Card 4|40||101.1|10||"}},
  };
  // One form serves all cases, so each pass sets both switches. The expenses case leaves
  // revaluation ticked and still expects a single row for card 5: the difference of 770 - 700 = 70
  // is listed among receipts only.
  for (const Row& r : rows) {
    form.Receipt = r.Receipt;
    form.cbReValue->setChecked(r.ReValue);
    EXPECT_EQ(MoveRows(form), r.Expected) << r.Case;
  }
}

// With the March receipt into 901 filtered out, the transfer is card 1's first remaining line, so
// the charge and wear of 25 now stand there and not on the receipt.
TEST_F(MovementTest, AnAttributeFilterTakesOnlyTransfersThatChangeIt) {
  TFormFltMoveVed form;
  Period(form);
  auto* sbd = static_cast<TFltSelect*>(form.F.FltSbd);
  sbd->SetValue(Variant(902));
  sbd->SetIsOn(true);
  form.cbReValue->setChecked(false);
  // Card 1 moved into 902; card 5 stayed in 901.
  EXPECT_EQ(MoveRows(form), QStringList{"2|1|Card 1|100||101.2|12|25|25"});
}

TEST_F(MovementTest, NumberAndNameFromTheLineOrFromTheCard) {
  // A second receipt for card 3 whose line carries another name than the card, so the source of
  // the name can be told from the result.
  Move(70, 1, "2024-04-03", 3, nullptr, "101.1", "0", "5", 901, 901, "Старое имя");
  TFormFltMoveVed form;
  Period(form);
  form.F.FltOfcCode->SetValue(Variant(3));
  form.F.FltOfcCode->SetIsOn(true);
  form.F.FltOfcKey->SetIsOn(true);
  // The names differ here, so MoveRows leaves these two rows in the order the database gave them,
  // the Cyrillic name before the Latin one.
  EXPECT_EQ(MoveRows(form), (QStringList{U("1|3|Старое имя|5||101.1|12||"), "1|3|Card 3|30||101.1|12||"}));
  auto* fromCard = static_cast<TFltBoolean*>(form.FltFromCard);
  fromCard->Value = true;
  fromCard->SetIsOn(true);
  // With the name taken from the card both lines read "Пила" and become alike in the sorting key,
  // so they come out in text order, 30 before 5.
  EXPECT_EQ(MoveRows(form), (QStringList{U("1|3|Пила|30||101.1|12||"), U("1|3|Пила|5||101.1|12||")}));
}

TEST_F(MovementTest, TheWindowShowsTheStatementAndRefusesAPeriodBackwards) {
  QString caption, title, message;
  QStringList full, brief, rows;
  // The handler has to be in place before ShowMoveStatement opens the window further down: it does
  // all the work while the window is up and closes it at the end. The results are checked
  // afterwards.
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormFltMoveVed*>(Window);
    ASSERT_NE(form, nullptr);
    caption = WindowCaptionLines(form);
    Period(*form);
    EXPECT_TRUE(amb::test::grabPng(form, QDir(amb::test::screensFolder()).filePath(QStringLiteral("assets-movement-window.png"))));
    rows = ClickRows(form->BtnOk, {"OfcNum", "Cost"}, &title, &full);
    // The first click was made with the box as the form sets it, which gives the full set of
    // columns; this one collects the short set.
    form->cbFull->setChecked(false);
    ClickRows(form->BtnOk, {"OfcNum"}, nullptr, &brief);
    form->BegMY->SetValue(M(2024, 5));
    // A second handler, for the message box the next click brings up. It gathers the label texts
    // and closes the box, since the click would otherwise wait for a user.
    amb::test::onModal([&](QWidget* Box) {
      for (QLabel* l : Box->findChildren<QLabel*>()) message += l->text();
      Box->close();
    });
    QTest::mouseClick(form->BtnOk, Qt::LeftButton);
    QApplication::processEvents();
    // A refused period must leave the window open for correction.
    EXPECT_TRUE(form->isVisible());
    form->close();
  });
  ShowMoveStatement(false);
  EXPECT_EQ(caption, U("Ведомость движения ОС расход\r(Городской бюджет)"));
  // Transfers (type 2) come before disposals (type 3), which is why card 5 stands ahead of card 4.
  EXPECT_EQ(rows, (QStringList{"1|100", "5|700", "4|40"}));
  EXPECT_TRUE(title.contains(U("За период: с Марта 2024 по Апрель 2024"))) << title.toStdString();
  // Every heading in Cyrillic letters only.
  EXPECT_TRUE(full.contains(U("Наименование"))) << full.join(QLatin1Char(',')).toStdString();
  EXPECT_TRUE(full.contains(U("Норма")));
  EXPECT_EQ(brief, (QStringList{U("№ карточки"), U("Наименование"), U("Бюджет"), U("ЦОУ"),
                                U("Балансовая стоимость"), U("Инвентарный №")}));
  EXPECT_TRUE(message.contains(U("Дата начала должна быть меньше даты конца!"))) << message.toStdString();
}

// ---- availability and movement statement ----

class AvailabilityMovementTest : public MoveStatementsTest {
protected:
  // The statement is taken for April 2024, so January snapshots give the opening balance, moves
  // since January the year's turnover, and moves in April the month's. Each card has accounts to
  // itself, so a result row can be traced back to one card.
  void SetUp() override {
    MoveStatementsTest::SetUp();
    Card(1, "Станок");
    Move(10, 1, "2024-02-05", 1, nullptr, "101.1", "0", "100");  // no January snapshot
    Card(2, "Верстак");
    Snapshot(2, "2024-01-01", "101.2", "200", "0", "0");
    Move(20, 2, "2024-04-10", 2, "101.2", "101.3", "200", "200");  // to another account, same subdivision
    Card(3, "Котел", "B");
    Snapshot(3, "2024-01-01", "101.4", "300", "0", "5");
    // The snapshot carries code A while the card has B. The difference shows which of the two each
    // charge column is grouped by.
    Snapshot(3, "2024-04-01", "101.4", "300", "5", "7", "A");
    Move(30, 2, "2024-04-12", 3, "101.4", "101.4", "300", "330");  // a revaluation in the month
    Card(4, "Пила");
    Snapshot(4, "2024-01-01", "101.5", "40", "0", "0");
    // Dated March, so it counts in the year's columns and leaves the month's empty. It is also the
    // one move here that changes the subdivision, which the filter cases rely on.
    Move(40, 2, "2024-03-10", 4, "101.5", "101.6", "40", "40", 901, 902);  // another account and subdivision
    Move(41, 3, "2024-05-02", 4, "101.6", nullptr, "40", "0", 902, 902);   // after the month
  }
};

TEST_F(AvailabilityMovementTest, YearAndMonthByAccountCentreAndCode) {
  TFormFltAvailability form;
  form.myDocMY->SetValue(M(2024, 4));
  struct Row {
    const char* Case;
    int Sbd;
    // The end is start plus receipts less disposals of the year: 300 + 330 - 300 = 330 for account
    // 101.4. The year's charge of 12 there is 5 from January and 7 from April. Account 101.6 still
    // ends at 40, because its disposal falls in May.
    QStringList Expected;
  } rows[] = {
      {"no filter", 0,
       {// Account|Cbc|start|in year|in month|out year|out month|end|charges of the year|of the month
        "101.1|||100||||100||", "101.2||200|||200|200|0|0|", "101.3|||200|200|||200||",
        // The revaluation counts in the year and in the month; the charges of the year under the
        // card's code, those of the month under the snapshot's.
        "101.4||300|330|330|300|300|330||", "101.4|A||||||||7", "101.4|B|||||||12|", "101.5||40|||40||0|0|", "101.6|||40||||40||"}},
      // The receipt side of a transfer needs the subdivision to change; the disposal side counts
      // whenever the old subdivision matches; a revaluation needs it unchanged.
      {"subdivision 901", 901,
       {"101.1|||100||||100||", "101.2||200|||200|200|0|0|", "101.4||300|330|330|300|300|330||", "101.4|A||||||||7",
        "101.4|B|||||||12|", "101.5||40|||40||0|0|"}},
      {"subdivision 902", 902, {"101.6|||40||||40||"}},
  };
  for (const Row& r : rows) {
    auto* sbd = static_cast<TFltSelect*>(form.F.FltSbd);
    // Zero stands for no filter and switches it off; the form is shared by the cases, so the
    // switch is set on each pass.
    sbd->SetIsOn(r.Sbd != 0);
    if (r.Sbd) sbd->SetValue(Variant(r.Sbd));
    EXPECT_EQ(AvailabilityRows(form), r.Expected) << r.Case;
  }
}

TEST_F(AvailabilityMovementTest, TheWindowShowsTheStatement) {
  QString caption, title;
  QStringList labels, rows;
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormFltAvailability*>(Window);
    ASSERT_NE(form, nullptr);
    caption = WindowCaptionLines(form);
    form->myDocMY->SetValue(M(2024, 4));
    EXPECT_TRUE(amb::test::grabPng(form, QDir(amb::test::screensFolder()).filePath(QStringLiteral("assets-availability-movement-window.png"))));
    auto* sbd = static_cast<TFltSelect*>(form->F.FltSbd);
    sbd->SetValue(Variant(902));
    sbd->SetIsOn(true);
    rows = ClickRows(form->BtnOk, {"Account", "EndCost"}, &title, &labels);
    EXPECT_TRUE(form->isVisible());
    form->close();
  });
  ShowAvailabilityStatement();
  EXPECT_EQ(caption, U("Ведомость наличия и движения основных средств\r(Городской бюджет)"));
  EXPECT_EQ(rows, QStringList{"101.6|40"});
  // The filter's description follows the period with no prefix.
  const QStringList lines = title.split(QLatin1Char('\r'));
  // Fatal, because the lines are indexed up to 3 below.
  ASSERT_GE(lines.size(), 4) << title.toStdString();
  EXPECT_EQ(lines[2], U("За период: Апрель 2024"));
  EXPECT_FALSE(title.contains(U("Фильтр: ")));
  EXPECT_TRUE(lines[3].contains(U("Гараж"))) << lines[3].toStdString();
  // The first letter of this heading is a Latin H, written apart from the Cyrillic rest so that
  // the difference can be seen.
  EXPECT_TRUE(labels.contains(QStringLiteral("H") + U("аличие на конец месяца")));
  EXPECT_TRUE(labels.contains(U("Выбыло с начало года")));
}

// ---- depreciation accrual analysis ----

class AccrualTest : public MoveStatementsTest {
protected:
  // Charges by month: card 1 has 10 in December and 20 in January, card 2 has 5 in January and 5
  // in February. The gap in December and the change of year are what the cases below use.
  void SetUp() override {
    MoveStatementsTest::SetUp();
    Card(1, "Станок");  // named "Card 1" in its snapshots
    Snapshot(1, "2007-12-01", "101.1", "100", "0", "10");
    Snapshot(1, "2008-01-01", "101.1", "100", "10", "20");
    Card(2, "Верстак");
    Snapshot(2, "2008-01-01", "101.1", "50", "0", "5");
    Snapshot(2, "2008-02-01", "101.1", "50", "5", "5");
  }
  // The result's summing aliases and its rows by name, from a click on "Выполнить".
  QStringList Run(TReportAmort& Form, TDateTime From, TDateTime To, bool Monthly, QStringList* Sums) {
    Form.BegMY->SetValue(From);
    Form.EndMY->SetValue(To);
    Form.cbInterven->setChecked(Monthly);
    TGroupedFields& levels = Form.Groups.GrpFields();
    // Leaves the name as the only visible grouping level, giving one row per card name plus the
    // total. The changed levels are then handed to the editor before the click.
    for (int i = 0; i < levels.Count(); ++i) levels.Items(i)->Visible = levels.Items(i)->Alias == QLatin1String("gName");
    Form.GroupEditor()->SetGroups(&Form.Groups);
    QStringList rows;
    amb::test::onModal([&](QWidget* Window) {
      auto* result = qobject_cast<TShowQueryForm*>(Window);
      ASSERT_NE(result, nullptr) << Window->windowTitle().toStdString();
      TDataSet* d = result->GetDataSet();
      QStringList fields;
      // The prefix matches both the month columns, such as ssum_1_2008, and the overall ssumm, so
      // the list shows exactly which sums the report produced.
      for (int i = 0; i < d->FieldCount(); ++i)
        if (d->Fields(i)->FieldName().startsWith(QLatin1String("ssum"), Qt::CaseInsensitive)) fields << d->Fields(i)->FieldName();
      *Sums = fields;
      // The sums were handed out just before, so the caller's list does not contain the name
      // column.
      fields.prepend(QStringLiteral("gName"));
      rows = Rows(d, fields);
      result->close();
    });
    QTest::mouseClick(Form.BtnOk, Qt::LeftButton);
    QApplication::processEvents();
    return rows;
  }
};

TEST_F(AccrualTest, MonthColumnsAndTheTotal) {
  TReportAmort form;
  form.show();
  QApplication::processEvents();
  struct Row {
    const char* Case;
    TDateTime From, To;
    bool Monthly;
    // Over the year end the total row is 10, then 20 + 5 = 25, then 35 in all. Unticked, December
    // to February gives 10 + 20 = 30 and 5 + 5 = 10. A reversed period still opens a result: no
    // month columns and one total row with an empty sum.
    QStringList Sums, Rows;
  } rows[] = {
      // Rows by name, the total row last: the month columns, then "Всего".
      {"one month", M(2008, 1), M(2008, 1), true, {"ssum_1_2008", "ssumm"}, {U("Верстак|5|5"), U("Станок|20|20"), "|25|25"}},
      // The current name of the card, not the snapshot's.
      {"over the year end", M(2007, 12), M(2008, 1), true, {"ssum_12_2007", "ssum_1_2008", "ssumm"},
       {U("Верстак||5|5"), U("Станок|10|20|30"), "|10|25|35"}},
      {"unticked", M(2007, 12), M(2008, 2), false, {"ssumm"}, {U("Верстак|10"), U("Станок|30"), "|40"}},
      {"end before start", M(2008, 2), M(2008, 1), true, {"ssumm"}, {"|"}},
  };
  for (const Row& r : rows) {
    QStringList sums;
    const QStringList got = Run(form, r.From, r.To, r.Monthly, &sums);
    EXPECT_EQ(sums, r.Sums) << r.Case;
    EXPECT_EQ(got, r.Rows) << r.Case;
  }
  // No table is left on the connection.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relname='tmp_mfloss' AND relpersistence='t'")), QStringLiteral("0"));
}

TEST_F(AccrualTest, AFailedRunLeavesNoTableBehind) {
  TReportAmort form;
  form.BegMY->SetValue(M(2008, 1));
  form.EndMY->SetValue(M(2008, 1));
  // The insert fails after the table was made, before the last batch.
  Exec(QStringLiteral("ALTER TABLE MFLoss RENAME COLUMN LastSum TO LastCharge"));
  // The report is run directly, not by a click, so the exception reaches this check. A non-fatal
  // check matters here: the test has to go on to the next line and give the column its name back,
  // or later tests would find a changed table.
  EXPECT_ANY_THROW(form.RunReport());
  Exec(QStringLiteral("ALTER TABLE MFLoss RENAME COLUMN LastCharge TO LastSum"));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // relpersistence 't' marks temporary tables in PostgreSQL, and the name is in lower case because
  // the server folds unquoted names that way.
  q.SQL().Assign({QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relname='tmp_mfloss' AND relpersistence='t'")});
  q.Open();
  EXPECT_EQ(q.Fields(0)->AsInteger(), 0);
}

}  // namespace
