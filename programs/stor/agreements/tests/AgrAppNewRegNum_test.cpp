// Registration numbers of applications handed out by the server, per kind, on two connections.
#include "AgrFixture.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class AgrAppNewRegNumTest : public AgrDbTest {};

}  // namespace

TEST_F(AgrAppNewRegNumTest, TwoClerksRegisteringTogetherGetDifferentNumbers) {
  Admin->Exec(U("TRUNCATE AgrAPP, AgrAppRegNums;"
                "INSERT INTO AgrAPP (Kind, RegNum) VALUES (1, ' 41'), (1, 'б/н'), (2, '7')"));
  const QString next = QStringLiteral("SELECT RegNum FROM AgrAppNewRegNum(%1, '2026-12-19')");
  amb::pg::PgConnection a(amb::test::TestDatabase::Instance().ConnInfo());
  amb::pg::PgConnection b(amb::test::TestDatabase::Instance().ConnInfo());
  // The first clerk's transaction is still open when the second asks: the second waits for it
  // and gets the number after.
  a.Exec(QStringLiteral("BEGIN"));
  const QString first = a.Scalar(next.arg(1));
  std::atomic<bool> done{false};
  QString second;
  std::thread other([&] {
    second = b.Scalar(next.arg(1));
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(done.load());
  a.Exec(QStringLiteral("COMMIT"));
  other.join();
  EXPECT_EQ(first, QStringLiteral("42"));
  EXPECT_EQ(second, QStringLiteral("43"));
  // A number given and not used is not given again; kinds count apart.
  EXPECT_EQ(a.Scalar(next.arg(1)), QStringLiteral("44"));
  EXPECT_EQ(b.Scalar(next.arg(2)), QStringLiteral("8"));
  // An application stored with a higher number moves the count on.
  Admin->Exec(U("INSERT INTO AgrAPP (Kind, RegNum) VALUES (2, '100')"));
  EXPECT_EQ(a.Scalar(next.arg(2)), QStringLiteral("101"));
}
