// The bill list of a place, the penalty history and the packet selector on the real test
// cluster, driven through their menus and filter fields.
#include "AgrSets.h"
#include "BillListTools.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "BilCustomSection.h"
#include "BilPlace.h"
#include "BillListPrint.h"
#include "BillsWorkstation.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormActPS.h"
#include "GridBil.h"
#include "GridFineHst.h"
#include "GridPacket.h"
#include "GuiTest.h"
#include "MessageForm.h"
#include "PaketSend.h"
#include "PgConnection.h"
#include "PreviewForm.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// The lists are built directly and read through their dataset, mostly without being shown, so
// these tests need no modal loop. Admin seeds the rows and checks them on a connection of its own,
// while the lists use the current database opened in SetUp.
class GridBilTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Payers: firm 10 (BIC 044), firm 11 without a BIC, firm 12 (BIC 077) under correspondent 13
    // (BIC 055), firm 14 (BIC 066) under correspondent 15 (BIC 066); bills of "guard" 1-5 (4
    // with the place written in another case), of "flat" 6, of "fine" 7 with a packet that
    // carries a quote.
    Admin->Exec(U("TRUNCATE bill, listblc, listnom, listtax, listfee, listpay, pay, listfine;"
                  "DELETE FROM Firm WHERE code BETWEEN 10 AND 15;"
                  "INSERT INTO Firm (code, name, MFO, CorFirm) VALUES (10, 'Альфа', '044', NULL), (11, 'Бета', NULL, NULL),"
                  " (12, 'Гамма', '077', 13), (13, 'Гамма-банк', '055', NULL), (14, 'Дельта', '066', 15), (15, 'Дельта-банк', '066', NULL);"
                  "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, NumTrb, NumDem, PMonth, PYear, SprPay, CodePay, SumPrc, SumPay, SumStr, Place, Packet) VALUES"
                  " (1, 0, '9', '2026-11-01', '9', '9', 11, 2026, 1, 10, 100, 30, 0, 'guard', 'P1'),"
                  " (2, 0, '10', '2026-11-02', '10', '10', 11, 2026, 1, 11, 200, NULL, 50, 'guard', 'P1'),"
                  " (3, 0, '11', '2026-11-03', '11', '11', 11, 2026, 1, 12, 40.5, 40.5, 0, 'guard', 'P2'),"
                  " (4, 0, '12', '2026-11-04', '12', '12', 11, 2026, 1, 14, 10, 0, 0, 'Guard', NULL),"
                  " (5, 1, '13', '2026-11-05', '13', '13', 11, 2026, 1, 10, 999, 0, 0, 'guard', NULL),"
                  " (6, 0, '14', '2026-11-06', '14', '14', 11, 2026, 2, 1, 70, 0, 0, 'flat', NULL),"
                  " (7, 0, '15', '2026-12-01', '15', '15', 12, 2026, 1, 10, 5, 0, 0, 'fine', 'A''B');"
                  "SELECT setval(pg_get_serial_sequence('bill', 'keybill'), 20);"));
    amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    Arm = MakeBillsArm();
    // Assigning a default object drops settings that an earlier test may have left in this global.
    AgrSets() = TAgrSets();
    PlaceList().Clear();
    // The last value is the payer reference, the same number as SprPay in the bills: 2 for "flat",
    // whose bill 6 has SprPay 2, and 1 for the other two.
    for (const auto& [id, caption, payer] : {std::tuple{"guard", "Охрана", 1}, std::tuple{"flat", "Квартиры", 2}, std::tuple{"fine", "Пеня", 1}}) {
      auto* p = new TBilPlace(&PlaceList(), QString::fromLatin1(id));
      p->SetCaption(U(caption));
      p->SetPayerRef(payer);
    }
  }
  // The places and the arm go before the database they were set up on. Lists made by Open are
  // locals of the tests and are already gone by then.
  void TearDown() override {
    PlaceList().Clear();
    Arm.reset();
    FreeCurrentDatabase();
  }
  // The place is set before Reopen, so the first query already runs for it. The window stays
  // hidden until a test calls show().
  std::unique_ptr<TGridBil> Open(const char* Place) {
    auto g = std::make_unique<TGridBil>();
    g->SetPlace(QString::fromLatin1(Place));
    g->Reopen();
    return g;
  }
  // Gives the keys in the list's row order, so a comparison checks sorting as well as selection.
  // The dataset is left at its end; call First() before using a current row.
  static QString Keys(TGridBil* G) {
    QStringList keys;
    TDataSet* ds = G->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) keys << ds->FieldByName(QStringLiteral("KeyBill"))->AsString();
    return keys.join(QLatin1Char(','));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
};

TEST_F(GridBilTest, ListsIncomingBillsOfThePlaceWithTotalsOfAllRows) {
  auto g = Open("guard");
  // Bill 4 is stored under 'Guard' and still belongs to the list; bill 5 has FlgDir 1 and does
  // not.
  EXPECT_EQ(Keys(g.get()), QStringLiteral("1,2,3,4"));
  EXPECT_EQ(g->windowTitle(), U("Требования (Охрана)"));
  // 100-30 + 200-50 + 0 + 10, NULLs counted as 0; the outgoing bill 5 is not in the list.
  EXPECT_EQ(g->TotalsText(), U(" Кол-во требований : 4 на сумму : 350,50 разнесено : 70,50 остаток : 230,00"));
  // Number columns sort by value: "9" before "10".
  QStringList sort;
  g->GetDefaultSortFields(sort);
  // Padding on the left and cutting with RIGHT gives texts one width, so they compare as numbers:
  // '9' and '10' become '09' and '10', while plain text order puts '10' first.
  EXPECT_TRUE(sort.join(QLatin1Char('|')).contains(QStringLiteral("RIGHT('")));
  EXPECT_FALSE(g->nFineLst->isVisible());
  g->show();
  amb::test::grabPng(g.get(), amb::test::screensFolder() + QStringLiteral("/GridBil.png"));
}

// The totals fold the place's case by a cheaper road than the list's filter: both must take
// the same bills, a letter the collation folds into the id's (a dotless i) included, and a
// longer or shorter spelling left out.
TEST_F(GridBilTest, TotalsTakeTheBillsTheListShowsInEverySpellingOfThePlace) {
  auto* place = new TBilPlace(&PlaceList(), QStringLiteral("bis"));
  place->SetCaption(U("Бис"));
  place->SetPayerRef(1);
  // The sums are powers of two, so a total tells exactly which bills went into it: 3 is bills 11
  // and 12, 7 adds bill 13 with the dotless i, and 8 or more means that a wrong spelling got in.
  Admin->Exec(U("INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, SprPay, CodePay, SumPrc, SumPay, SumStr, Place) VALUES"
                " (11, 0, '1', '2026-11-01', 1, 10, 1, 0, 0, 'bis'), (12, 0, '2', '2026-11-01', 1, 10, 2, 0, 0, 'BiS'),"
                " (13, 0, '3', '2026-11-01', 1, 10, 4, 0, 0, 'bıs'), (14, 0, '4', '2026-11-01', 1, 10, 8, 0, 0, 'bis2'),"
                " (15, 0, '5', '2026-11-01', 1, 10, 16, 0, 0, 'bi'), (16, 0, '6', '2026-11-01', 1, 10, 32, 0, 0, 'БИС')"));
  // Whether the dotless i folds into the id's letter depends on the database's collation, so the
  // expected count and sum are asked from the database: "2:3" without bill 13, "3:7" with it.
  const QString folded = Admin->Scalar(U("SELECT count(*) || ':' || SUM(SumPrc)::int FROM bill WHERE FlgDir=0 AND upper(Place)=upper('bis')"));
  auto g = Open("bis");
  const QStringList keys = Keys(g.get()).split(QLatin1Char(','), Qt::SkipEmptyParts);
  EXPECT_EQ(QString::number(keys.size()), folded.section(QLatin1Char(':'), 0, 0));
  // Bill 13 is left out of the key checks because both outcomes are allowed; the count above ties
  // it to the database's answer.
  EXPECT_TRUE(keys.contains(QStringLiteral("11")) && keys.contains(QStringLiteral("12")));
  EXPECT_FALSE(keys.contains(QStringLiteral("14")) || keys.contains(QStringLiteral("15")) || keys.contains(QStringLiteral("16")));
  // For "2:3" the text must begin with a count of 2 and a sum of 3,00, so the totals are held to
  // the same bills as the list.
  EXPECT_TRUE(g->TotalsText().startsWith(U(" Кол-во требований : ") + folded.section(QLatin1Char(':'), 0, 0) + U(" на сумму : ") +
                                         folded.section(QLatin1Char(':'), 1, 1) + U(",00")))
      << g->TotalsText().toStdString() << " " << folded.toStdString();
}

TEST_F(GridBilTest, BicListAndCorrespondentFirms) {
  // How the expected keys come about: 044 is firm 10, bill 1. The inverted empty list drops only
  // bill 2, whose firm 11 has no BIC. 055 belongs to correspondent 13, but payer 12 itself has
  // 077, so nothing is left. 066 is both firm 14 and its correspondent 15, bill 4. With 044 and
  // 077, firm 10 has no correspondent and stays, while firm 12 drops because 055 is not in the
  // list.
  struct Case {
    const char* Name;
    const char* Bics;
    bool Inverted;
    bool CorFirmColumn;
    const char* Keys;
  } cases[] = {
      {"one BIC, firms without correspondents by their own", "044", false, false, "1"},
      {"inverted empty list keeps the payers with a BIC", "", true, false, "1,3,4"},
      {"with correspondents: the correspondent alone is not enough", "055", false, true, ""},
      {"with correspondents: payer and correspondent both match", "066", false, true, "4"},
      {"several BICs: a payer whose correspondent does not match drops", "044, 077", false, true, "1"},
  };
  for (const Case& c : cases) {
    // Renaming the column gives the list a schema without correspondents. It is done before the
    // list is created, so the list meets the changed table from the start.
    if (!c.CorFirmColumn) Admin->Exec(QStringLiteral("ALTER TABLE Firm RENAME COLUMN CorFirm TO CorFirmX"));
    // The destructor puts the column back even when the ASSERT below leaves the test early;
    // otherwise later cases and tests would run without CorFirm. The list lives in an inner block
    // and is destroyed before the rename.
    struct TRestore {
      amb::pg::PgConnection* A;
      bool On;
      ~TRestore() {
        if (On) A->Exec(QStringLiteral("ALTER TABLE Firm RENAME COLUMN CorFirmX TO CorFirm"));
      }
    } restore{Admin.get(), !c.CorFirmColumn};
    {
      auto g = std::make_unique<TGridBil>();
      g->SetPlace(QStringLiteral("guard"));
      // The filter works on firms' BICs, so the place must have passed its payer reference 1 to
      // the list first.
      ASSERT_EQ(g->PayerRef(), 1) << c.Name;
      // Value, inversion and switch only prepare the filter; the rows change with the Reopen that
      // follows.
      g->FltMFO->Value = QString::fromLatin1(c.Bics);
      g->FltMFO->SetInverted(c.Inverted);
      g->FltMFO->SetIsOn(true);
      g->Reopen();
      EXPECT_EQ(Keys(g.get()), QString::fromLatin1(c.Keys)) << c.Name;
      // COALESCE turns a NULL mfo into an empty string, so for firm 11 the condition is false and
      // bill 2 is left out.
      if (c.Inverted && !*c.Bics) {
        EXPECT_EQ(g->BicListSql(), QStringLiteral(" NOT COALESCE(Frm.mfo,'') = ''")) << c.Name;
      }
      // SkipEmptyParts matters for the case that expects no bills: a plain split of an empty
      // string gives one empty part and would count 1 instead of 0.
      EXPECT_TRUE(g->TotalsText().startsWith(U(" Кол-во требований : ") + QString::number(QString::fromLatin1(c.Keys).split(',', Qt::SkipEmptyParts).size())))
          << c.Name << " " << g->TotalsText().toStdString();
    }
  }
}

TEST_F(GridBilTest, IndividualsAndFinePlaceShowTheirItems) {
  auto flat = Open("flat");
  EXPECT_EQ(Keys(flat.get()), QStringLiteral("6"));
  EXPECT_EQ(flat->PayerRef(), 2);
  // Brings the menus in line with the place before their visibility is read.
  flat->UpdateCommands();
  EXPECT_FALSE(flat->Print->nCurDoc->menuAction()->isVisible());
  EXPECT_FALSE(flat->Print->nSelDoc->menuAction()->isVisible());
  // The BIC is a column of Firm, and the payers of this place are not firms, so the user cannot
  // edit this filter here.
  EXPECT_FALSE(flat->FltMFO->UsrEdit);
  auto fine = Open("fine");
  EXPECT_TRUE(fine->nFineLst->isVisible());
  EXPECT_TRUE(fine->nFineHst->isVisible());
  auto guard = Open("guard");
  guard->UpdateCommands();
  EXPECT_TRUE(guard->Print->nCurDoc->menuAction()->isVisible());
  // The act hand-over date comes with the column bill.DateSdActSpr, which the schema keeps; the
  // list of acts has no print defined and is not shown.
  ASSERT_NE(guard->nActSprDate, nullptr);
  EXPECT_FALSE(guard->Print->nActSprList->isVisible());
}

TEST_F(GridBilTest, PacketTextWithAQuoteIsALiteral) {
  auto g = Open("fine");
  // The quote is part of the stored packet of bill 7. It has to reach the query as data; put in as
  // it is, it would end the SQL string early.
  g->Fltpacket->Value = QStringLiteral("A'B");
  g->Fltpacket->SetIsOn(true);
  g->Reopen();
  EXPECT_EQ(Keys(g.get()), QStringLiteral("7"));
  // Pasted in unescaped, this text would make the condition true for each row and bring bill 7
  // back. Taken as a literal it equals no packet, so the list is empty.
  g->Fltpacket->Value = QStringLiteral("x' OR '1'='1");
  g->Reopen();
  EXPECT_EQ(Keys(g.get()), QString());
}

TEST_F(GridBilTest, PacketSelectorKeepsAFoundPacketSilently) {
  int shown = 0;
  // Replaces the global function that shows the selector, so no window waits for a user. It
  // captures the local counter by reference and must therefore be replaced again before the test
  // ends.
  ShowPacketSelector = [&](TGridPacket* Form) {
    ++shown;
    // One row per packet and date.
    EXPECT_EQ(Form->DBGrid1->rowCount(), 3);
    return TModalResult(mrCancel);
  };
  QString packet = QStringLiteral("p1");
  // Without an explicit choice a packet that exists is accepted at once. The search ignores case,
  // and the caller's spelling "p1" is kept, not changed to the stored "P1".
  EXPECT_TRUE(SelectPacket(false, QStringLiteral("guard"), packet, TDateTime(), TDateTime()));
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(packet, QStringLiteral("p1"));
  // An explicit choice shows the window; "Выход" leaves the packet as it was.
  EXPECT_FALSE(SelectPacket(true, QStringLiteral("guard"), packet, TDateTime(), TDateTime()));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(packet, QStringLiteral("p1"));
  // Chosen by the button: the current row, cut to 8 characters; no place lists every place.
  Admin->Exec(QStringLiteral("UPDATE bill SET Packet='LONGPACK9' WHERE keybill=4"));
  ShowPacketSelector = [&](TGridPacket* Form) {
    // The three rows from before, LONGPACK9 on bill 4, and the packet of bill 7 in the "fine"
    // place.
    EXPECT_EQ(Form->DBGrid1->rowCount(), 5);
    // Rows count from 0, so this is the fourth one, LONGPACK9; its nine characters come back as
    // the eight of "LONGPACK".
    Form->DBGrid1->setCurrentCell(3, 0);
    Form->BtnSelect->click();
    // The click has set the modal result, which is returned without running a modal loop.
    return Form->ModalResult();
  };
  EXPECT_TRUE(SelectPacket(true, QString(), packet, TDateTime(), TDateTime()));
  EXPECT_EQ(packet, QStringLiteral("LONGPACK"));
  // Puts back a function that really shows the window; the one above refers to locals of this
  // test.
  ShowPacketSelector = [](TGridPacket* Form) { return Form->ShowModal(); };
}

TEST_F(GridBilTest, FineHistoryListsEachBillUnderEachRequirement) {
  // Penalty requirements 7 and 8 were both computed on bill 1, which has a payment on the
  // date of a penalty line.
  Admin->Exec(U("INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, SprPay, CodePay, SumPrc, Place) VALUES (8, 0, '16', '2026-12-02', 1, 10, 3, 'fine');"
                "INSERT INTO pay (keypay, SumPrc) VALUES (1, 30);"
                "INSERT INTO listpay (keylsp, keybill, keypay, DatePay, SumPay) VALUES (1, 1, 1, '2026-11-20', 30);"
                "INSERT INTO listfine (keyfine, keybill, pmonth, pyear, fine, datefine, numday, sumbase, sumcalc) VALUES"
                " (7, 1, 11, 2026, 0.1, '2026-11-20', 5, 100, 0.5), (8, 1, 12, 2026, 0.1, '2026-11-25', 3, 70, 0.21);"));
  TGridFineHst h;
  h.Reopen();
  QStringList rows;
  TDataSet* ds = h.GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next())
    rows << ds->FieldByName(QStringLiteral("DocName"))->AsString() + QLatin1Char('/') + ds->FieldByName(QStringLiteral("KeySrc"))->AsString();
  // Each requirement gives four rows: itself, the bill it was computed on, that bill's payment and
  // the penalty line. The leading spaces in DocName show the depth. Bill 1 and its payment appear
  // twice, once under 7 and once under 8.
  EXPECT_EQ(rows.join(QLatin1Char('|')), U("Требование на пеню/7| Требование за охрану/1|    Разноска платежа/1|    Разноска пени/1|"
                                           "Требование на пеню/8| Требование за охрану/1|    Разноска платежа/1|    Разноска пени/2"));
  h.resize(1100, 300);
  h.show();
  amb::test::grabPng(&h, amb::test::screensFolder() + QStringLiteral("/GridFineHst.png"));
  // Filtered to one requirement.
  h.FltKeyBill->SetValue(8);
  h.FltKeyBill->SetIsOn(true);
  h.Reopen();
  // Only the group of requirement 8 is left: the filter keeps its nested rows along with it.
  EXPECT_EQ(h.GetRecordCount(), 4);
}

// The menu's own logic over the marks; the prints themselves are recorded.
class GridBilPrintTest : public GridBilTest {
protected:
  // The print calls are a global table, so it is saved before being replaced. The new functions
  // capture this fixture and must not outlive it.
  void SetUp() override {
    GridBilTest::SetUp();
    Saved = BillListPrintCalls();
    // A batch ends in a file, not in the preview window.
    PreviewPrinter()->PdfFileName = Temp.path() + QStringLiteral("/batch.pdf");
    BillListPrintCalls().ShowActDialog = [](TFormActPS*) { return true; };
    BillListPrintCalls().Act = [this](int Key, int) { Printed << Key; };
    // Also plays the user who interrupts a batch: once Printed holds BreakAfter keys, the progress
    // is marked broken. Progress is tested first because it may be null.
    BillListPrintCalls().InvoiceWithAct = [this](int Key) {
      Printed << Key;
      if (BreakAfter > 0 && Printed.size() == BreakAfter && G->Print->Progress) G->Print->Progress->Broken = true;
      return true;
    };
  }
  // The original calls return first. G is then destroyed by hand, since as a member it would
  // otherwise outlive the base TearDown, which clears the places and frees the database.
  void TearDown() override {
    BillListPrintCalls() = Saved;
    PreviewPrinter()->PdfFileName.clear();
    FreeActOptionsForm();
    G.reset();
    GridBilTest::TearDown();
  }
  void Mark(std::initializer_list<int> Keys) { MarkBills(*G, Keys); }
  // The keys are sorted as text, which equals numeric order for the one-digit keys used here, so
  // the result does not depend on the order of marking.
  QString Marked() {
    QStringList keys;
    for (int k : MarkedRowKeys(G->Grid, G->GetDataSet(), QStringLiteral("KeyBill"))) keys << QString::number(k);
    std::sort(keys.begin(), keys.end());
    return keys.join(QLatin1Char(','));
  }
  TBillListPrintCalls Saved;
  QTemporaryDir Temp;
  // A member and not a local, because the InvoiceWithAct replacement reaches the progress through
  // it.
  std::unique_ptr<TGridBil> G;
  QList<int> Printed;
  // Compared with the whole length of Printed, so clear that list before counting a new batch; 0
  // means no interruption.
  int BreakAfter = 0;
};

TEST_F(GridBilPrintTest, MarkedPrintsOfActAndSheets) {
  G = Open("guard");
  G->GetDataSet()->First();
  // The act's marked print with no mark prints the current bill and leaves it marked.
  MenuItem(G->Print->nAct, "nActPrintSel")->trigger();
  EXPECT_EQ(Printed, QList<int>({1}));
  EXPECT_EQ(Marked(), QStringLiteral("1"));
  // The invoice-with-act one prints nothing without marks.
  G->Grid->SelectedRows().Clear();
  Printed.clear();
  MenuItem(G->Print->nSFAct, "nSFActPrintSel")->trigger();
  EXPECT_TRUE(Printed.isEmpty());
  // Marked bills print in list order, each unmarked once printed; an interruption keeps the rest.
  Mark({2, 3, 4});
  // The break is set during the first print, so bill 2 still counts as printed and loses its mark,
  // while 3 and 4 wait for the next run.
  BreakAfter = 1;
  MenuItem(G->Print->nSFAct, "nSFActPrintSel")->trigger();
  EXPECT_EQ(Printed, QList<int>({2}));
  EXPECT_EQ(Marked(), QStringLiteral("3,4"));
  BreakAfter = 0;
  MenuItem(G->Print->nSFAct, "nSFActPrintSel")->trigger();
  // Printed was not cleared after the interrupted run: 2 comes from that one, 3 and 4 from this
  // one, and no bill is printed twice.
  EXPECT_EQ(Printed, QList<int>({2, 3, 4}));
  EXPECT_EQ(Marked(), QString());
}

// "Счет" of the current bill asks the service name first, as a dispatch does; cancelled, nothing
// is printed nor asked further.
TEST_F(GridBilPrintTest, AccountAsksTheServiceNameFirst) {
  G = Open("guard");
  G->GetDataSet()->First();
  // The hook is global and its replacement refers to locals of this test, so the saved one is put
  // back at the end.
  const auto saved = PacketManualInputHook;
  int asked = 0;
  bool answer = false;
  PacketManualInputHook = [&] {
    ++asked;
    return answer;
  };
  for (bool ok : {false, true}) {
    answer = ok;
    asked = 0;
    // Removes the result of an earlier pass, so that a file found below can only come from this
    // one.
    QFile::remove(PreviewPrinter()->PdfFileName);
    QString shown;
    // Armed before the click, because a window opened by the print would block it. The class name
    // is kept as proof that a window appeared.
    amb::test::onModal([&](QWidget* W) {
      shown = QString::fromLatin1(W->metaObject()->className());
      W->close();
    });
    MenuItem(G->Print->nCurDoc, "nSchCur")->trigger();
    QApplication::processEvents();
    // When the name is refused no window comes, and the waiting answer would otherwise close a
    // window of a later step.
    amb::test::cancelModalAnswers();
    EXPECT_EQ(asked, 1) << ok;
    // Output may be a window or the PDF file; one of them must appear when the name was accepted,
    // and neither when it was cancelled.
    EXPECT_EQ(!shown.isEmpty() || QFile::exists(PreviewPrinter()->PdfFileName), ok) << ok << " " << shown.toStdString();
  }
  PacketManualInputHook = saved;
}

// The seeded bills name no contract, so the print stops at a message. Comparing the whole list of
// texts also proves that nothing else was asked.
TEST_F(GridBilPrintTest, RequirementWithoutAcceptNeedsContractNumberAndDate) {
  G = Open("guard");
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  G->GetDataSet()->First();
  MenuItem(G->Print->nCurDoc, "nPltCur")->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList({U("Печать без акцепта невозможна без номера и даты договора")}));
}

}  // namespace
