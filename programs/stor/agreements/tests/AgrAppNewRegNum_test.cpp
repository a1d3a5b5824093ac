// Applications: registration numbers handed out by the server, per kind, on two connections,
// and the lists of the two kinds.
#include "AgrFixture.h"
#include "AppRefs.h"
#include "FldRec.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include <QtCore/QDate>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>
#include <tuple>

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

TEST_F(AgrAppNewRegNumTest, ApplicationListsByKindAndANewOneIsRegisteredToday) {
  Admin->Exec(U("TRUNCATE AgrAPP, AgrAppRegNums;"
                "INSERT INTO AgrAPP (Kind, RegNum, RegDate, Name) VALUES (1, '5', '2026-01-10', 'ООО Заявитель'),"
                " (2, '9', '2026-02-11', 'Иванов И.И.')"));
  RegisterApplicationRefs();
  for (const auto& [number, name, kind] : {std::tuple{205, "ООО Заявитель", 1}, std::tuple{206, "Иванов И.И.", 2}}) {
    auto* ref = dynamic_cast<TAppRefClass*>(FindRefByNumber(number));
    ASSERT_NE(ref, nullptr) << number;
    QWidget host;
    TGridAppRef list;
    ShowEmbedded(list, ref, host);
    TDataSet* ds = list.GetDataSet();
    ASSERT_EQ(ds->RecordCount(), 1) << number;
    EXPECT_EQ(ds->FieldByName(QStringLiteral("name"))->AsString(), U(name));
    // A copy is a new application: today's date, the next number of its kind, no key yet.
    int action = actCopy;
    Variant key;
    list.GetCurrentKey(key);
    amb::test::ScriptedPrompter prompter;
    list.CheckAction(action, key);
    EXPECT_EQ(action, actCopy) << prompter.Texts().join(QLatin1Char('|')).toStdString();
    ASSERT_NE(list.DataRec, nullptr);
    EXPECT_EQ(list.DataRec->FindField(QStringLiteral("RegNum"))->GetAsString(), kind == 1 ? QStringLiteral("6") : QStringLiteral("10"));
    EXPECT_EQ(list.DataRec->FindField(QStringLiteral("RegDate"))->GetAsString().left(10),
              QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_TRUE(list.DataRec->FindField(QStringLiteral("AppKey"))->IsNull());
  }
}
