// Staged cards written into the register: centres, lines and metals of the card's own centre,
// a second run, and a card another workstation claimed first.
#include "AssetsFixture.h"
#include "ScriptedPrompter.h"
#include "StagedCardTransfer.h"

#include <QtCore/QThread>
#include <thread>

using namespace assetstest;

namespace {

class StagedCardTransferTest : public AssetsTest {
protected:
  void SetUp() override {
    AssetsTest::SetUp();
    // Card key 500 occurs in both centres, and code 4 means 77 in centre 11 but 78 in centre 12.
    // Matching by key or code alone would mix the centres' lines and metals. The line with cou 0
    // belongs to both.
    Exec(U("TRUNCATE CouReference, CouMFCard, CouMFCardLst, CouMFDragMet, ConvShz;"
           "INSERT INTO CouMFCard (i_key, cou, OfcKey, OfcNum, Name, Cost, Loss, LastSum, Place) VALUES"
           " (1, 11, 500, 1, 'Станок', 100, 40, 5, 'xx'), (2, 12, 500, 2, 'Пила', 50, 10, 0, 'xx'), (3, 12, 501, 3, 'Дрель', 20, 0, 0, 'xx');"
           "INSERT INTO CouMFCardLst (id, cou, OfcCode, NN, Name1) VALUES (1, 11, 500, 1, 'своя 11'), (2, 12, 500, 1, 'своя 12'),"
           " (3, 0, 500, 2, 'из книги');"
           "INSERT INTO CouReference (code, cou, type, name, newcouid) VALUES (4, 11, 'DragMet', 'Золото', 77), (4, 12, 'DragMet', 'Серебро', 78);"
           "INSERT INTO CouMFDragMet (id, cou, CardKey, VidMet, Weight) VALUES (1, 11, 500, 4, 1.5), (2, 12, 500, 4, 2.5);"));
  }
  // Runs the transfer with one OK ready for its closing message and keeps the texts for the
  // caller. The result is the number of cards written, 0 when there are none and -1 when a code
  // has no match.
  int Transfer(int N) {
    amb::test::ScriptedPrompter p;
    p.Answer(IDOK);
    const int n = TransferStagedCardsOf(N, QStringLiteral("04"), QDate(2012, 8, 1));
    Texts = p.Texts();
    return n;
  }
  // Puts a register card with its lines and metals into one string. concat_ws drops nulls, so an
  // empty LastSum is shown as -1 to keep the later parts in their places.
  QString Card(const char* Name) {
    return Scalar(U("SELECT concat_ws('/', c.Reg, c.Place, c.BegLoss, coalesce(c.LastSum, -1), to_char(c.AmrMY, 'DD.MM.YYYY'),"
                    " (SELECT string_agg(Name1, ',' ORDER BY NN) FROM MFCardLst WHERE OfcCode = c.OfcKey),"
                    " (SELECT string_agg(concat(VidMet, ':', Weight), ',') FROM MFDragMet WHERE CardKey = c.OfcKey))"
                    " FROM MFCard c WHERE c.Name = '%1'")
                      .arg(U(Name)));
  }
  QStringList Texts;
};

TEST_F(StagedCardTransferTest, WritesEachCentresCardsOnceWithTheirOwnLinesAndMetals) {
  EXPECT_EQ(Transfer(11), 1);
  EXPECT_EQ(Texts, QStringList{U("Добавлено в базу 1 карточек для ЦОУ 11")});
  // Place and month come from the call and not from the staged 'xx'; Loss 40 becomes BegLoss, and
  // the staged LastSum of 5 is not carried over.
  EXPECT_EQ(Card("Станок"), U("7/04/40.0000/-1/01.08.2012/своя 11,из книги/77:1.5"));
  EXPECT_EQ(Transfer(12), 2);
  EXPECT_EQ(Card("Пила"), U("12/04/10.0000/-1/01.08.2012/своя 12,из книги/78:2.5"));
  // Each staged card keeps the key of its register card in NewCouID, which is why the repeated run
  // below finds nothing to add.
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM CouMFCard WHERE NewCouID = (SELECT OfcKey FROM MFCard WHERE Name = CouMFCard.Name)")),
            QStringLiteral("3"));
  EXPECT_EQ(Transfer(12), 0);
  EXPECT_EQ(Texts, QStringList{U("В ЦОУ 12 нет карточек для добавления")});
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM MFCard")), QStringLiteral("3"));
  EXPECT_EQ(Transfer(99), 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname ILIKE 'tmp_card%'")), QStringLiteral("0"));
}

TEST_F(StagedCardTransferTest, ACardClaimedByAnotherWorkstationIsNotWrittenAgain) {
  // The other workstation has claimed card 2 and is still writing it when this one starts.
  auto other = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
  // The open transaction holds the row lock on card 2 until the thread commits 400 ms later, so
  // Transfer meets a claim that is not yet visible to it.
  other->Exec(QStringLiteral("BEGIN; UPDATE CouMFCard SET NewCouID = 9999 WHERE i_key = 2"));
  std::thread commit([&] {
    QThread::msleep(400);
    other->Exec(QStringLiteral("COMMIT"));
  });
  EXPECT_EQ(Transfer(12), 1);
  // The thread must be joined before it goes out of scope, since destroying a joinable std::thread
  // ends the program.
  commit.join();
  EXPECT_EQ(Scalar(U("SELECT string_agg(Name, ',') FROM MFCard")), U("Дрель"));
  EXPECT_EQ(Scalar(U("SELECT NewCouID FROM CouMFCard WHERE i_key = 2")), QStringLiteral("9999"));
}

TEST_F(StagedCardTransferTest, AnUnmappedCodeStopsBeforeAnythingIsWritten) {
  Exec(U("INSERT INTO ConvShz (Reg, TypeCode, Code, Name, Acc) VALUES (12, 2, 8, 'Норма', '01')"));
  // One unmatched code of the centre refuses the whole run, so neither of its two cards is
  // written.
  EXPECT_EQ(Transfer(12), -1);
  EXPECT_EQ(Texts, QStringList{U("Не для всех записей Шифры норм амортизации есть соответствие в центральной базе")});
  EXPECT_EQ(Scalar(U("SELECT count(*) FROM MFCard")), QStringLiteral("0"));
}

}  // namespace
