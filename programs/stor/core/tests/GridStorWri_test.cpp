// The write-off journal on the real test cluster: one row per tie, the act's address, the
// contract filter applied to the filled table, and the buttons by the estimates flag.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltString.h"
#include "FormStorDoc.h"
#include "GridSMLsnEdit.h"
#include "GridStorWri.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "StorArmStart.h"
#include "StorDef.h"
#include "StorRec.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Opens the write-off journal on seeded ties between stock lines and act lines and checks its
// rows, filters and two buttons. SetUp fills the tables before the workplace opens, and Journal
// then shows a grid bound to the fixture's record. Rows flattens the grid's data into one string,
// so a single comparison covers row order, quantities and addresses. The estimates side is
// replaced by static hooks that a test sets and TearDown clears. Messages and the document window
// are answered by a scripted prompter and a polling timer, both prepared before the button is
// pressed.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Stock line 9001 of issue 900 (dated today, inside the journal's first date filter) wrote off act lines 5001 and 5002 of act 500 (which has a full
// address and contract 70); line 9002 wrote off 5101 of act 501, which has no address at all.
class GridStorWriTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // The ties name their source table as 'smlsn' and once as 'SmLsn'. The journal must show all
    // three, so its match on that name has to ignore case.
    Admin->Exec(U("TRUNCATE stordocdef, storplace, stordoc, storlsn, StorLsnJoin, SmHdr, SmLsn, SmCnt, Nomenclature;"
                  "DELETE FROM reference WHERE code BETWEEN 990001 AND 990003;"
                  "INSERT INTO reference (code, type, shifr, name) VALUES (990001, '1', 'г', 'Тверь'), (990002, '2', 'р', 'Центральный'),"
                  " (990003, '3', 'у', 'Советская');"
                  "INSERT INTO Nomenclature (keyNom, shifr, name) VALUES (40, 'Н40', 'Краска');"
                  "INSERT INTO stordocdef (keydoc, name, CDefSrc) VALUES (12, 'Требование', 1);"
                  "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 2, 12);"
                  "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, Place) VALUES (900, 12, '7', LOCALTIMESTAMP(0), 'W1');"
                  "INSERT INTO storlsn (KeyLsn, DocCode, DefCode, NomSrc, CPacSrc, CostSrc, SumSrc) VALUES"
                  " (9001, 900, 12, 40, 12, 5, 60), (9002, 900, 12, 40, 1, 5, 5);"
                  "INSERT INTO SmCnt (CntKey, RegNum, RegDate) VALUES (70, 'Д-70', '2024-01-10');"
                  "INSERT INTO SmHdr (HdrKey, DocKind, RegNum, RegDate, TwnCode, RgnCode, StrCode, BldNum, AprNum, CntCode) VALUES"
                  " (500, 2, 'A-1', '2024-03-01', 990001, 990002, 990003, '5', '12', 70), (501, 2, 'A-2', '2024-03-02', 0, 0, 0, NULL, NULL, 0);"
                  "INSERT INTO SmLsn (LsnKey, HdrCode, NomCode, Cnt, Cost) VALUES (5001, 500, 40, 10, 6), (5002, 500, 40, 2, 6), (5101, 501, 40, 1, 6);"
                  "INSERT INTO StorLsnJoin (DocCode, LsnCode, SrcTbl, HSrcId, SrcId, Cnt) VALUES (900, 9001, 'smlsn', 500, 5001, 10),"
                  " (900, 9001, 'smlsn', 500, 5002, 2), (900, 9002, 'SmLsn', 501, 5101, 1);"));
    TStorSection* s = nullptr;
    ASSERT_NO_FATAL_FAILURE(stortest::OpenStorWorkplace(Arm, Db, s));
    ASSERT_TRUE(s->IsUsed());
  }
  // A test's journal is a local object and is already destroyed here, so the record it pointed to
  // can go. The record is released before the workstation and the database close.
  void TearDown() override {
    StorActHooks::ActsInUse = nullptr;
    StorActHooks::ShowAct = nullptr;
    Rec.reset();
    stortest::CloseStorWorkplace(Arm);
  }
  // Each call replaces Rec, to which the grid holds a plain pointer. An earlier journal must
  // therefore be gone before the next call, as the inner block of the button test arranges.
  std::unique_ptr<TGridStorWri> Journal() {
    auto g = std::make_unique<TGridStorWri>();
    g->AskFilter = false;
    g->resize(1200, 300);
    return stortest::OpenList(std::move(g), Rec);
  }
  // One row reads line/act number/tied quantity/address. The walk ends past the last row, so tests
  // position the cursor again before they press a button.
  static QString Rows(TGridStorWri& G) {
    QStringList out;
    TDataSet* ds = G.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      out << ds->FieldByName(QStringLiteral("LsnCode"))->AsString() + QLatin1Char('/') + ds->FieldByName(QStringLiteral("SmaRegNum"))->AsString() +
                 QLatin1Char('/') + ds->FieldByName(QStringLiteral("LsjCnt"))->AsString() + QLatin1Char('/') +
                 ds->FieldByName(QStringLiteral("Address"))->AsString();
    return out.join(QLatin1Char(';'));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  std::unique_ptr<TFldsRec> Rec;
};

TEST_F(GridStorWriTest, OneRowPerTieWithTheActsAddress) {
  auto g = Journal();
  EXPECT_EQ(g->windowTitle().left(16), U("Журнал списания"));
  // The address joins town, district and street with commas and house and flat with a dash. Act
  // 501 has zero codes and null numbers and gives an empty text, with no stray separators.
  EXPECT_EQ(Rows(*g), U("9001/A-1/10/Тверь,Центральный,Советская,5-12;9001/A-1/2/Тверь,Центральный,Советская,5-12;9002/A-2/1/"));
  // The line of 60 written off for two act lines shows its sum once.
  QStringList sums;
  TDataSet* ds = g->GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next()) sums << ds->FieldByName(QStringLiteral("SumSrc"))->AsString();
  // The repeated sum is null, so the column adds up to 60 + 5 = 65 and not 125.
  EXPECT_EQ(sums, QStringList({QStringLiteral("60"), QString(), QStringLiteral("5")}));
  EXPECT_TRUE(amb::test::grabPng(g.get(), amb::test::screensFolder() + QStringLiteral("/stor_wri_journal.png")));
  // The contract filter narrows the filled table: the act without contract drops out.
  auto* num = static_cast<TFltString*>(g->FltCntRegNum);
  // A part of the number is enough: "Д-7" finds contract "Д-70".
  num->Value = U("Д-7");
  num->SetIsOn(true);
  g->Reopen();
  EXPECT_EQ(Rows(*g), U("9001/A-1/10/Тверь,Центральный,Советская,5-12;9001/A-1/2/Тверь,Центральный,Советская,5-12"));
  // Switched off so that the next result depends on the address filter alone.
  num->SetIsOn(false);
  auto* addr = static_cast<TFltString*>(g->FltAddress);
  addr->Value = U("Советская");
  addr->SetIsOn(true);
  g->Reopen();
  // One separator means two rows, both of act 500.
  EXPECT_EQ(Rows(*g).count(QLatin1Char(';')), 1) << "the empty address compares as empty text";
}

TEST_F(GridStorWriTest, ActButtonOnlyWithEstimatesAndItsMessages) {
  {
    auto g = Journal();
    EXPECT_FALSE(g->BtnView->isVisible());
    EXPECT_EQ(g->BtnChange->text(), U("Документ"));
    EXPECT_EQ(g->BtnChange->property("tag").toInt(), 2004);
  }
  // Set before the second journal is built; in the first one the hook was null and the button
  // stayed hidden.
  StorActHooks::ActsInUse = [] { return true; };
  int shown = 0;
  // Returning false for act 501 plays an act that cannot be read, which must lead to a message.
  StorActHooks::ShowAct = [&](int Key, QWidget*) {
    shown = Key;
    return Key != 501;
  };
  auto g = Journal();
  EXPECT_TRUE(g->BtnView->isVisible());
  EXPECT_EQ(g->BtnView->text(), U("Акт"));
  amb::test::ScriptedPrompter prompter;
  g->GetDataSet()->First();
  g->BtnView->trigger();
  EXPECT_EQ(shown, 500);
  g->GetDataSet()->Last();
  prompter.Answer(IDOK);
  g->BtnView->trigger();
  EXPECT_EQ(prompter.Texts().value(0), U("Невозможно прочитать акт"));
  // The tie keeps its act line but loses the act's key. The row must stay in the journal, since
  // otherwise the last row would belong to act 500 and no message would come.
  Admin->Exec(QStringLiteral("UPDATE StorLsnJoin SET HSrcId=0 WHERE SrcId=5101"));
  g->Reopen();
  g->GetDataSet()->Last();
  prompter.Answer(IDOK);
  g->BtnView->trigger();
  EXPECT_EQ(prompter.Texts().value(1), U("Нет акта"));
}

TEST_F(GridStorWriTest, DocumentButtonOpensTheDocumentForViewing) {
  auto g = Journal();
  // No form has been seen while this is -1, so a window that never opens fails the check below.
  int mode = -1;
  QTimer poll;
  // The button may not return until the document window closes, so a timer looks for the window,
  // notes its mode and cancels it. The form can be a child of the journal, a top-level window or
  // both; listed twice, it is no longer visible the second time.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QList<TFormStorDoc*> forms = g->findChildren<TFormStorDoc*>();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TFormStorDoc*>(w)) forms << f;
    for (TFormStorDoc* f : forms)
      if (f->isVisible()) {
        mode = f->Mode;
        f->SetModalResult(mrCancel);
        f->close();
      }
  });
  poll.start(50);
  amb::test::ScriptedPrompter prompter;
  // Keeps an unexpected message from stalling the test; the check after the button then demands
  // that none appeared.
  prompter.Answer(IDOK);
  g->BtnChange->trigger();
  EXPECT_EQ(mode, actView);
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('|')).toStdString();
  prompter.Clear();
}

}  // namespace
