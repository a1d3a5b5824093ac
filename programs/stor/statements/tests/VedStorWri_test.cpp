// The write-off statement on the real test cluster: its first layout, rows that differ only in
// the act price, and a cancelled filter dialog.
#include "../../core/tests/StorArmStart.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbPageControl.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FldRec.h"
#include "FltString.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "StorDef.h"
#include "TestDatabase.h"
#include "VedStorWri.h"
#include "WindowActions.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Opens the write-off statement on one stock line tied to two act lines and reads its grouped
// rows, then either changes the layout and reopens it or cancels the filter dialog and checks that
// nothing stayed changed. Statement opens the list, Used names the visible grouping fields and
// Written gives the quantities. Written runs the result's cursor to the end, so code that reads
// single cells afterwards has to call First again. PrintTo sits in the global namespace, next to
// QString, where GoogleTest finds it and prints strings readably on a failure.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Stock line 9001 (today, inside the first date filter) wrote off act lines 5001 (10 at 6.00)
// and 5002 (2 at 7.00) of act 500: the same item, card price and document.
class VedStorWriTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // The quantity 12 in storlsn is the 10 and 2 of the two StorLsnJoin rows, and its sum 60 is 12
    // at the card price 5. The act's own sums are 60 and 14, together 74, so the stock total and
    // the act total can be told apart.
    Admin->Exec(U("TRUNCATE stordocdef, storplace, stordoc, storlsn, StorLsnJoin, SmHdr, SmLsn, SmCnt, Nomenclature;"
                  "INSERT INTO Nomenclature (keyNom, shifr, name) VALUES (40, 'Н40', 'Краска');"
                  "INSERT INTO stordocdef (keydoc, name, CDefSrc) VALUES (12, 'Требование', 1);"
                  "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 2, 12);"
                  "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, Place) VALUES (900, 12, '7', LOCALTIMESTAMP(0), 'W1');"
                  "INSERT INTO storlsn (KeyLsn, DocCode, DefCode, NomSrc, CPacSrc, CostSrc, SumSrc, AccSrc, AccDst) VALUES"
                  " (9001, 900, 12, 40, 12, 5, 60, '105', '401');"
                  "INSERT INTO SmCnt (CntKey, RegNum, RegDate) VALUES (70, 'Д-70', '2024-01-10');"
                  "INSERT INTO SmHdr (HdrKey, DocKind, RegNum, RegDate, CntCode) VALUES (500, 2, 'A-1', '2024-03-01', 70);"
                  "INSERT INTO SmLsn (LsnKey, HdrCode, NomCode, Cnt, Cost, AllSum) VALUES (5001, 500, 40, 10, 6, 60), (5002, 500, 40, 2, 7, 14);"
                  "INSERT INTO StorLsnJoin (DocCode, LsnCode, SrcTbl, HSrcId, SrcId, Cnt) VALUES (900, 9001, 'smlsn', 500, 5001, 10),"
                  " (900, 9001, 'smlsn', 500, 5002, 2);"));
    TStorSection* s = nullptr;
    ASSERT_NO_FATAL_FAILURE(stortest::OpenStorWorkplace(Arm, Db, s));
  }
  void TearDown() override {
    // The record is released while the workplace is still open. The statement itself is a local of
    // the test body and is already destroyed by now.
    Rec.reset();
    stortest::CloseStorWorkplace(Arm);
  }
  std::unique_ptr<TVedStorWri> Statement() {
    auto g = std::make_unique<TVedStorWri>();
    g->AskFilter = false;
    g->resize(1200, 300);
    return stortest::OpenList(std::move(g), Rec);
  }
  // The written-off quantities of the result's rows, in their order.
  static QStringList Written(TVedStorWri& G) {
    QStringList out;
    TDataSet* ds = G.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) out << ds->FieldByName(QStringLiteral("LsjCnt"))->AsString();
    return out;
  }
  static QStringList Used(const TQGroups& Groups) {
    QStringList out;
    for (int i = 0; i < Groups.GrpFields().Count(); ++i)
      if (Groups.GrpFields().Items(i)->Visible) out << Groups.GrpFields().Items(i)->Alias;
    return out;
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  std::unique_ptr<TFldsRec> Rec;
};

TEST_F(VedStorWriTest, DefaultLayoutGroupsRowsThatDifferOnlyInTheActPrice) {
  auto g = Statement();
  EXPECT_EQ(g->windowTitle().left(18), U("Ведомость списания"));
  EXPECT_EQ(Used(g->Groups).join(QLatin1Char(',')),
            QStringLiteral("SmaRegNum,SmaRegDate,NomName,CostSrc,DocNumReg,DocDateReg,DocName,RspName,SklName,CntRegNum,CntRegDate"));
  TDataSet* ds = g->GetDataSet();
  ASSERT_TRUE(ds->Active());
  EXPECT_FALSE(ds->FindField(QStringLiteral("AccSrc")) || ds->FindField(QStringLiteral("AccDst"))) << "accounts only when chosen";
  ASSERT_TRUE(ds->FindField(QStringLiteral("SmaRegDate")));
  ASSERT_TRUE(ds->FindField(QStringLiteral("CostSrc")));
  ds->First();
  EXPECT_EQ(ds->FieldByName(QStringLiteral("SmaRegDate"))->AsString(), QStringLiteral("01.03.2024"));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("CostSrc"))->AsString(), QStringLiteral("5,00"));
  // One group of 12; the act's lines of 10 and 2 never stand apart.
  const QStringList one = Written(*g);
  // On a string list contains compares whole elements, so the 10 below would be found only as a
  // quantity of its own, not inside a longer number.
  EXPECT_TRUE(one.contains(QStringLiteral("12"))) << one.join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(one.contains(QStringLiteral("10"))) << one.join(QLatin1Char('|')).toStdString();
  // The stock line of 60 tied to both act lines sums once; the act's lines each once.
  for (ds->First(); !ds->Eof(); ds->Next()) {
    // A plain sum over the join would count the stock line once for each act line, 2 * 60 = 120.
    // The loop holds every row of the result to both sums.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("SumSrc"))->AsFloat(), 60.0);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("SmnSum"))->AsFloat(), 74.0);
  }
  EXPECT_TRUE(amb::test::grabPng(g.get(), amb::test::screensFolder() + QStringLiteral("/stor_wri_ved.png")));
  // With the act price chosen they are two groups.
  g->Groups.GrpFields().FindByAlias(QStringLiteral("SmnCost"))->Visible = true;
  // The newly visible SmnCost is applied by Reopen, and the group of 12 falls into 10 at 6.00 and
  // 2 at 7.00. The dataset is asked for again afterwards, so the pointer from before Reopen is not
  // relied on.
  g->Reopen();
  const QStringList two = Written(*g);
  EXPECT_TRUE(two.contains(QStringLiteral("10")) && two.contains(QStringLiteral("2"))) << two.join(QLatin1Char('|')).toStdString();
  ds = g->GetDataSet();
  ds->First();
  EXPECT_EQ(ds->FieldByName(QStringLiteral("SmnCost"))->AsString(), QStringLiteral("6,00"));
}

TEST_F(VedStorWriTest, CancellingTheFilterDialogKeepsFilterAndLayout) {
  auto g = Statement();
  const QString before = Used(g->Groups).join(QLatin1Char(','));
  auto* num = static_cast<TFltString*>(g->FltCntRegNum);
  bool seen = false;
  // EditFilter blocks in the dialog's own event loop. The timer is queued before that call and
  // fires inside the loop, where the dialog is the active modal window; the locals captured by
  // reference are still alive then.
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<TVedStorWriFlt*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    seen = true;
    EXPECT_EQ(d->windowTitle().left(15), U("Фильтр списания"));
    EXPECT_EQ(d->BtnOk->text(), U("Применить"));
    EXPECT_EQ(d->PageControl1->tabText(0), U("Фильтр"));
    EXPECT_EQ(d->PageControl1->tabText(1), U("Вид ведомости"));
    // What the clerk changes on both pages goes straight into the filter and the layout.
    num->Value = U("Д-7");
    num->SetIsOn(true);
    g->Groups.GrpFields().FindByAlias(QStringLiteral("AccDst"))->Visible = true;
    // Ends the modal loop, and EditFilter returns false below.
    d->BtnCancel->click();
  });
  EXPECT_FALSE(g->EditFilter());
  // Without this the test could pass when the timer never met the dialog: filter and layout would
  // be unchanged simply because nothing had touched them.
  EXPECT_TRUE(seen);
  EXPECT_FALSE(num->GetIsOn());
  EXPECT_EQ(Used(g->Groups).join(QLatin1Char(',')), before);
}

}  // namespace
