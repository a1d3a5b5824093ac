// The technical objects written by a clerk with a client of his own: a plain role of the centre
// "Нагорный" (7) whose technical rights stop at viewing until a case gives him more, on the demo
// rows (objects 5001-5007, flats 5011-5014).
#include "PgConnection.h"
#include "TestDatabase.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

class ServerActionRights : public ::testing::Test {
protected:
  void SetUp() override {
    const QString base = amb::test::ClusterConnInfo() + QStringLiteral(" dbname=") + amb::test::TestDatabase::CreateDemo();
    Admin = std::make_unique<amb::pg::PgConnection>(base);
    Admin->Exec(QStringLiteral(
        "INSERT INTO UsrList (UsrCode, UsrName, ShrName, Comm) VALUES (50, 'amb_t_user1', 'clerk', 'Clerk');"
        "INSERT INTO UsrRights (usr, defcode, value) VALUES (50, 101, 'Нагорный'), (50, 4590, 'Просмотр'), (50, 4591, 'Просмотр');"));
    Clerk = std::make_unique<amb::pg::PgConnection>(base + QStringLiteral(" user=amb_t_user1"));
  }

  // Runs the statements as the clerk in a transaction that is rolled back; the last one's
  // first value, or "refused" when the server refused.
  QString AsClerk(const QStringList& Statements) {
    Clerk->Exec(QStringLiteral("BEGIN"));
    QString answer;
    try {
      for (qsizetype i = 0; i + 1 < Statements.size(); ++i) Clerk->Exec(Statements[i]);
      answer = Clerk->Scalar(Statements.back());
    } catch (const EPgError& e) {
      answer = e.SqlState() == QLatin1String("42501") ? QStringLiteral("refused") : e.Message();
    }
    Clerk->Exec(QStringLiteral("ROLLBACK"));
    return answer;
  }

  void GiveRights(const QString& Objects, const QString& Flats) {
    Admin->Exec(QStringLiteral("UPDATE UsrRights SET value = %1 WHERE usr = 50 AND defcode = 4590;"
                               "UPDATE UsrRights SET value = %2 WHERE usr = 50 AND defcode = 4591;")
                    .arg(SqlLiteral(Objects), SqlLiteral(Flats)));
  }

  static QString SqlLiteral(const QString& Text) { return QLatin1Char('\'') + Text + QLatin1Char('\''); }

  std::unique_ptr<amb::pg::PgConnection> Admin, Clerk;
};

// Each write of the objects' and the flats' windows: refused while the clerk may only view them,
// let through by the right of the row's kind, never by the other kind's right.
TEST_F(ServerActionRights, TechnicalObjectsFollowTheObjectsAndFlatsRights) {
  struct TCase {
    const char* What;
    QStringList Sql;
    const char* Objects;  // the clerk's rights "Объекты" and "Квартиры" for the case
    const char* Flats;
    const char* Answer;
  };
  const QString addObject = QStringLiteral("INSERT INTO EngObj (Kind, Name) VALUES (1, 'x') RETURNING Kind");
  const QString addFlat = QStringLiteral("INSERT INTO EngObj (Kind, Name) VALUES (2, 'x') RETURNING Kind");
  const QString addOther = QStringLiteral("INSERT INTO EngObj (Kind, Name) VALUES (3, 'x') RETURNING Kind");
  const QString renameObject =
      QStringLiteral("WITH u AS (UPDATE EngObj SET Name = Name WHERE ObjKey = 5001 RETURNING 1) SELECT count(*) FROM u");
  const QString whoServes =
      QStringLiteral("WITH u AS (UPDATE EngObj SET WhoSrvCode = 0 WHERE ObjKey IN (5001, 5002) RETURNING 1) SELECT count(*) FROM u");
  const QString dropFlat = QStringLiteral("WITH d AS (DELETE FROM EngObj WHERE ObjKey = 5014 RETURNING 1) SELECT count(*) FROM d");
  const QString objectToFlat = QStringLiteral("UPDATE EngObj SET Kind = 2 WHERE ObjKey = 5007");
  const TCase cases[] = {
      {"adds an object, viewing only", {addObject}, "Просмотр", "Просмотр", "refused"},
      {"adds a flat, viewing only", {addFlat}, "Просмотр", "Просмотр", "refused"},
      {"adds an object of another kind, viewing only", {addOther}, "Просмотр", "Просмотр", "refused"},
      {"renames an object, viewing only", {renameObject}, "Просмотр", "Просмотр", "refused"},
      {"sets who serves the marked objects, viewing only", {whoServes}, "Просмотр", "Просмотр", "refused"},
      {"deletes a flat, viewing only", {dropFlat}, "Просмотр", "Просмотр", "refused"},
      {"adds an object", {addObject}, "Изменение", "Просмотр", "1"},
      {"adds an object of another kind", {addOther}, "Изменение", "Просмотр", "3"},
      {"renames an object", {renameObject}, "Изменение", "Нет доступа", "1"},
      {"sets who serves the marked objects", {whoServes}, "Изменение", "Просмотр", "2"},
      {"adds a flat under the objects' right", {addFlat}, "Изменение", "Просмотр", "refused"},
      {"turns an object into a flat under the objects' right", {objectToFlat}, "Изменение", "Просмотр", "refused"},
      {"adds a flat", {addFlat}, "Просмотр", "Изменение", "2"},
      {"deletes a flat", {dropFlat}, "Нет доступа", "Изменение", "1"},
      {"adds an object under the flats' right", {addObject}, "Просмотр", "Изменение", "refused"},
      {"turns an object into a flat", {objectToFlat, QStringLiteral("SELECT Kind FROM EngObj WHERE ObjKey = 5007")}, "Изменение",
       "Изменение", "2"},
  };
  for (const TCase& c : cases) {
    GiveRights(QString::fromUtf8(c.Objects), QString::fromUtf8(c.Flats));
    EXPECT_EQ(AsClerk(c.Sql), QString::fromUtf8(c.Answer)) << c.What;
  }
  // The refusal says what the programs say.
  GiveRights(QStringLiteral("Просмотр"), QStringLiteral("Просмотр"));
  try {
    Clerk->Exec(addObject);
    ADD_FAILURE() << "an object added without the right";
  } catch (const EPgError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("Нет доступа!"))) << qPrintable(e.Message());
  }
}

}  // namespace
