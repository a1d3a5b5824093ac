// Stamp pictures in EcSeal stored with the settings' other writes in one locked transaction,
// and the settings window's day-list check.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "PgConnection.h"
#include "QueryUtils.h"
#include "SealStore.h"
#include "TestDatabase.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <thread>

// Checks the storing of stamp pictures through the program's own query Q, while a second
// connection, Admin, looks at the table from outside. Because Admin is a separate session, it sees
// just what Q has committed and can hold the lock that a save has to wait for. SetUp empties
// EcSeal and opens the current database before Q is pointed at it; TearDown undoes this in
// reverse. The rules on file extensions and day lists need no database and run as plain tests.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class SealStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("DELETE FROM EcSeal"));
    Db = amb::test::OpenCurrentOnTest();
    Q.SetDatabaseName(CurrentDatabaseName());
  }
  void TearDown() override {
    // Q is a member and outlives this method, so it has to be closed before the database under it
    // is freed.
    Q.Close();
    FreeCurrentDatabase();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  TAmbQuery Q;
};

TEST(SealStoreRules, ExtensionAndDayList) {
  // The extension is cut to three characters, jpeg to jpe.
  EXPECT_EQ(SealExtension(QStringLiteral("/home/a/печать.jpeg")), QStringLiteral("jpe"));
  EXPECT_EQ(SealExtension(QStringLiteral("a.b/sign.png")), QStringLiteral("png"));
  EXPECT_EQ(SealExtension(QStringLiteral("noext")), QString());
  // Positions in the messages count from 1: in "3;4." the dot is the fourth character. The
  // Arabic-Indic digit is refused although Unicode classes it as a digit.
  const struct {
    const char* Text;
    const char* Message;  // null: passes
  } cases[] = {{"", nullptr},
               {"1,2;15", nullptr},
               {"1 2", "Символ №2=  - не цифра, запятая или точка с запятой"},
               {"3;4.", "Символ №4=. - не цифра, запятая или точка с запятой"},
               {"٣", "Символ №1=٣ - не цифра, запятая или точка с запятой"}};
  for (const auto& c : cases) {
    QString message;
    EXPECT_EQ(CheckDayList(QString::fromUtf8(c.Text), message), c.Message == nullptr) << c.Text;
    EXPECT_EQ(message, c.Message ? QString::fromUtf8(c.Message) : QString()) << c.Text;
  }
}

// Every byte survives the round trip; an emptied picture stays as an empty row of its kind.
TEST_F(SealStoreTest, PicturesRoundTripAndEmptiedOnesStayEmpty) {
  ASSERT_TRUE(SealTableExists(&Q));
  QByteArray bytes;
  // 600 bytes run through all 256 values twice and then from 0 to 87, so zero, quote and backslash
  // are among them.
  for (int i = 0; i < 600; ++i) bytes.append(char(i % 256));
  StoreSealPictures(&Q, {{0, {bytes, QStringLiteral("png")}}, {1, {QByteArray("\0\\x'", 4), QStringLiteral("bmp")}},
                         {2, {}}, {4, {QByteArray("EMF"), QStringLiteral("emf")}}});
  EXPECT_EQ(LoadSealPicture(&Q, 0).Data, bytes);
  EXPECT_EQ(LoadSealPicture(&Q, 1).Data, QByteArray("\0\\x'", 4));
  EXPECT_EQ(LoadSealPicture(&Q, 4).Ext, QStringLiteral("emf"));
  // The entry "2:0:" also proves that the emptied picture is not NULL: a NULL length would make
  // the whole entry NULL and string_agg would skip it.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(TypeSeal||':'||length(ImSeal)||':'||COALESCE(Ext,''), ',' ORDER BY TypeSeal)"
                                         " FROM EcSeal")),
            QStringLiteral("0:600:png,1:4:bmp,2:0:,4:3:emf"));
  StoreSealPictures(&Q, {{0, {}}});
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT COUNT(*)||'/'||length(ImSeal) FROM EcSeal WHERE TypeSeal=0 GROUP BY ImSeal")),
            QStringLiteral("1/0"));
  EXPECT_TRUE(LoadSealPicture(&Q, 0).Data.isEmpty());
}

// A save waits for another saver holding the lock and then finds its row: one row per kind. A
// failing write of the save keeps the pictures as they were.
TEST_F(SealStoreTest, SaversAtOnceMakeOneRowAndAFailureWritesNothing) {
  Admin->Exec(QStringLiteral("BEGIN; SELECT AmbSerialize('EcSeal');"
                             "INSERT INTO EcSeal (ID, TypeSeal, ImSeal, Ext) VALUES (1, 1, '\\x02', 'bmp')"));
  // The main thread is inside StoreSealPictures meanwhile. It may use Admin again only after join,
  // so that the connection never serves two threads at once.
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Admin->Exec(QStringLiteral("COMMIT"));
  });
  StoreSealPictures(&Q, {{1, {QByteArray("\x03"), QStringLiteral("jpg")}}});
  other.join();
  // ID 1 with byte 03 shows that the other saver's row was updated, not joined by a second one.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(ID||':'||encode(ImSeal,'hex')||':'||Ext, ',') FROM EcSeal")),
            QStringLiteral("1:03:jpg"));

  EXPECT_ANY_THROW(StoreSealPictures(&Q, {{1, {QByteArray("\x04"), QStringLiteral("png")}}, {2, {QByteArray("\x05"), QStringLiteral("png")}}},
                                     [&] {
                                       // The callback works inside the save's transaction, on the
                                       // same query, so its UPDATE and both pictures are undone
                                       // together when it throws.
                                       Q.Close();
                                       RunQueryLines(&Q, false, {QStringLiteral("UPDATE EcSeal SET Ext='bad'")});
                                       throw std::runtime_error("refused");
                                     }));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(ID||':'||encode(ImSeal,'hex')||':'||Ext, ',') FROM EcSeal")),
            QStringLiteral("1:03:jpg"));
}

}  // namespace
