// The window of the write-off from acts on the real test cluster, driven through its buttons:
// the proposed rows, the columns of the document type, the card chosen for card-less rows and
// the refused close without a debit account.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GridSMLsnEdit.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "MTable.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "StorArmStart.h"
#include "StorDef.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Seeds the test database, opens a stock workstation on it and drives one TGridSMLsnEdit window
// per test. SetUp writes through a separate connection before the workplace opens, then replaces
// the act picker with a hook that returns act 500. Window builds the grid for document type 12
// with the document values a test passes in. One test calls the selection and fill steps directly
// and reads the proposal, while the other runs Execute and acts from a timer inside its loop. The
// hook is static state shared by the tests, so TearDown clears it.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Issue type 12 from card file 1 with prices and debit accounts in its lines; act 500 has 10 of
// "Краска" and 2 of "Кисть"; person 7 at warehouse 3 holds 6 of the paint on two cards.
class GridSMLsnEditTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("TRUNCATE storcarddef, stordocdef, storplace, storcard, StorLsnJoin, SmHdr, SmLsn, Nomenclature;"
                  "DELETE FROM reference WHERE code IN (121001, 121002);"
                  "INSERT INTO reference (code, type, shifr, name) VALUES (121001, '121', 'шт', 'штука'), (121002, '121', 'уп', 'упаковка');"
                  "INSERT INTO Nomenclature (keyNom, shifr, name, CodeIzm) VALUES (40, 'Н40', 'Краска', 121001), (41, 'Н41', 'Кисть', 121001);"
                  "INSERT INTO storcarddef (KeyCard, Name, Cost, RspCode, SklCode) VALUES (1, 'Материалы', 1, 1, 1);"
                  "INSERT INTO stordocdef (keydoc, name, CDefSrc, CDefDst, CostSrc, CostDst, AccLstDst) VALUES"
                  " (12, 'Требование', 1, 0, 1, 1, 1);"
                  "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 1, 1), ('W1', 2, 12);"
                  "INSERT INTO storcard (KeyCard, DefCode, RspCode, SklCode, Account, NomCode, PacCode, EdPac, Cost, CntPac, Cnt, RestDate)"
                  " VALUES (1, 1, 7, 3, '105.36', 40, 121002, 1, 5, 4, 4, '2024-01-01'), (2, 1, 7, 3, '105.36', 40, 121002, 1, 7, 2, 2,"
                  " '2024-02-01'), (3, 1, 9, 9, '105.36', 41, 121001, 1, 2, 50, 50, '2024-01-01');"
                  "INSERT INTO SmHdr (HdrKey, DocKind, RegNum, RegDate) VALUES (500, 2, 'A-1', '2024-03-01');"
                  "INSERT INTO SmLsn (LsnKey, HdrCode, NomCode, Cnt, Cost) VALUES (5001, 500, 40, 10, 6), (5002, 500, 41, 2, 3);"));
    TStorSection* s = nullptr;
    // The helper's own ASSERTs return only from the helper. This wrapper stops SetUp as well, so a
    // failed start does not go on to dereference a null section.
    ASSERT_NO_FATAL_FAILURE(stortest::OpenStorWorkplace(Arm, Db, s));
    ASSERT_TRUE(s->IsUsed());
    StorActHooks::SelectActs = [](QWidget*, std::vector<int>& Keys, QString&) {
      Keys = {500};
      return true;
    };
  }
  void TearDown() override {
    StorActHooks::SelectActs = nullptr;
    stortest::CloseStorWorkplace(Arm);
  }
  // The select action is added to the window's own actions, without the add action, which is why
  // Append is refused later.
  std::unique_ptr<TGridSMLsnEdit> Window(const TActWriteOffDoc& Doc) {
    auto w = std::make_unique<TGridSMLsnEdit>();
    TActionSet a = w->Actions;
    a.set(actSelect);
    w->SetActions(a);
    w->SetDocType(12);
    w->SetDocument(Doc);
    w->LHeader->setText(U("Со склада: Главный Выдал: Петров"));
    return w;
  }
  // Gives "card:quantity" per row in table order, with card 0 for a row that has no card. It
  // leaves the cursor past the last row, so a caller that needs a current row must move it again.
  static QString Rows(TMTable& T) {
    QStringList out;
    for (T.First(); !T.Eof(); T.Next())
      out << T.FieldByName(QStringLiteral("CardSrc"))->AsString() + QLatin1Char(':') + T.FieldByName(QStringLiteral("CPacSrc"))->AsString();
    return out.join(QLatin1Char(';'));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
};

TEST_F(GridSMLsnEditTest, ProposedRowsShowTheTypesColumns) {
  auto w = Window({900, 7, 3, QStringLiteral("105.36"), QStringLiteral("401.20"), 0});
  ASSERT_TRUE(w->SelectActs());
  // Needs the act keys that SelectActs has just taken from the hook.
  w->FillActMaterials();
  w->resize(1200, 260);
  w->show();
  QApplication::processEvents();
  EXPECT_EQ(w->windowTitle(), U("Редактирование материалов по актам"));
  // Card 1 (older) then card 2, the paint's last 4 without a card; the brushes' card is another
  // person's.
  EXPECT_EQ(Rows(*w->MatTable), QStringLiteral("1:4;2:2;0:4;0:2"));
  QStringList cols;
  w->GetColumns(cols);
  // Each entry is heading, field and a number joined by semicolons. The joined comparison fixes
  // the order of the columns as well as their content.
  EXPECT_EQ(cols.join(QLatin1Char('|')),
            U("Акт;ActRegNum;8|От;ActRegDate;8|Карточка;NomSrcName;17|Номенклатура с акта;ActName;30|Кол-во вх.;CPacSrc;8|"
              "Ед.изм.вх.;PacSrcName;8|Цена вх.;CostSrc;8|Сумма вх.;SumSrc;8|Цена;CostDst;8|Сумма;SumDst;8|Дебет;AccDstName;25|Шбл.проводок;OperName;8"));
  EXPECT_TRUE(amb::test::grabPng(w.get(), amb::test::screensFolder() + QStringLiteral("/stor_act_writeoff.png")));
  // Inserting is refused without the add action.
  EXPECT_THROW(w->MatTable->Append(), EAbort);
}

TEST_F(GridSMLsnEditTest, SelectWithoutDebitAccountIsRefusedUntilItIsFilled) {
  // Person 0 and an empty debit account differ from the first test: the one keeps cards from being
  // proposed, the other makes the first close fail.
  auto w = Window({900, 0, 3, QStringLiteral("105.36"), QString(), 0});
  amb::test::ScriptedPrompter prompter;
  // The answer is queued before the button is pressed, because the refusal shows a message that
  // waits for one.
  prompter.Answer(IDOK);
  int stage = 0;
  // Execute blocks until the window closes, so the steps are queued first and run once its event
  // loop starts. The stage variable proves afterwards that they ran past the refusal.
  QTimer::singleShot(0, [&] {
    EXPECT_EQ(Rows(*w->MatTable), QStringLiteral("0:10;0:2")) << "no person: no card qualifies";
    w->BtnSelect->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible()) << "the close was refused";
    EXPECT_EQ(prompter.Texts().value(0), U("Поле Дебет не заполнено"));
    stage = 1;
    // The clerk picks card 1 for the paint row, then fills the debit accounts.
    w->MatTable->First();
    // Works on the current row, hence the move to the first row, the paint.
    w->ApplyCardToRow(1);
    for (w->MatTable->First(); !w->MatTable->Eof(); w->MatTable->Next()) {
      w->MatTable->Edit();
      w->MatTable->FieldByName(QStringLiteral("AccDst"))->SetAsString(QStringLiteral("401.20"));
      w->MatTable->Post();
    }
    w->BtnSelect->trigger();
  });
  EXPECT_EQ(w->Execute(), 1);
  EXPECT_EQ(stage, 1);
  const auto& rows = w->Materials()->Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].CardSrc, 1);
  EXPECT_EQ(rows[1].CardSrc, 0) << "the brushes are another item";
  // Card 1 holds only 4, yet the row keeps all 10 units: choosing a card by hand does not split
  // the row as the proposal does. The source price comes from the card, 5, while the destination
  // sum keeps the act's price, 10 × 6 = 60.
  EXPECT_EQ(rows[0].Units, Quantity::FromInt(10));
  EXPECT_EQ(rows[0].CostSrc, Currency::FromInt(5));
  EXPECT_EQ(rows[0].SumDst, Currency::FromInt(60));
}

}  // namespace
