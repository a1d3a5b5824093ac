// The centre section, the centre condition and the centre rights on the real database.
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "AmbSchema.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "FltSelect.h"
#include "PgConnection.h"
#include "TestDatabase.h"
#include "UsrRights.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QListWidget>
#include <unistd.h>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class CouTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetCouCaches();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Db = amb::test::OpenCurrentOnTest();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    Section = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    Section->SetDatabase(Db);
  }
  void TearDown() override {
    Section->Close();
    ResetCouCaches();
    Arm.reset();
    FreeCurrentDatabase();
  }
  // The keys of cou_t that a condition selects, in order ("-" for a row without a centre).
  QString Rows(const QString& Cond) {
    TAmbQuery q;
    q.SetDatabaseName(Db->DatabaseName);
    q.SQL().Assign({QStringLiteral("SELECT string_agg(COALESCE(Reg::text,'-'), ',' ORDER BY Reg NULLS FIRST) FROM cou_t"),
                    Cond.isEmpty() ? QString() : QStringLiteral("WHERE ") + Cond});
    RunQuery(&q, true);
    return q.Fields(0)->AsString();
  }
  void MakeRows() {
    Admin->Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS cou_t (Reg INT); TRUNCATE cou_t;"
                               "INSERT INTO cou_t VALUES (NULL),(0),(1),(7),(19),(20),(21),(100),(101),(123);"
                               "GRANT SELECT ON cou_t TO PUBLIC;"));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TCouSection* Section = nullptr;
};

// Each case: the own centre, the asked centre, and the rows the condition leaves.
TEST_F(CouTest, ConditionGivesTheRowsOfTheCentres) {
  MakeRows();
  struct Case {
    int Own, Asked;
    const char* Sql;
    const char* Rows;
  };
  const Case cases[] = {
      {20, 0, "COALESCE(Reg,0)<=20", "-,0,1,7,19,20"},
      {5, 0, "", "-,0,1,7,19,20,21,100,101,123"},
      {20, 7, "Reg=7", "7"},
      {5, 7, "Reg=7", "7"},
      {100, 20, "COALESCE(Reg,0)<=20", "-,0,1,7,19,20"},
      {100, 0, "", "-,0,1,7,19,20,21,100,101,123"},
      {100, 101, "Reg=101", "101"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "own " << c.Own << " asked " << c.Asked);
    Section->CouNo = c.Own;
    QString sql;
    CouCondition(QString(), c.Asked, nullptr, sql, QStringLiteral("Reg"));
    EXPECT_EQ(sql, QString::fromUtf8(c.Sql));
    EXPECT_EQ(Rows(sql), QString::fromUtf8(c.Rows));
    CouCondition(QStringLiteral("AND"), c.Asked, nullptr, sql, QStringLiteral("Reg"));
    EXPECT_EQ(sql, c.Sql[0] ? QStringLiteral("AND ") + QString::fromUtf8(c.Sql) : QString());
  }
}

// A filter field: ticked, its condition on the asked column (restored afterwards); off, the
// city head still sees only its rows; on the head body the city means every city centre.
TEST_F(CouTest, FilterFieldCondition) {
  MakeRows();
  TDBFlt flt;
  Section->CouNo = 20;
  TFltCou* f = AddCouFilter(&flt, QStringLiteral("Other"), nullptr);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->objectName(), QStringLiteral("FltCou"));
  EXPECT_TRUE(f->GetItemByCode(20).Checked);  // the own centre ticked
  EXPECT_FALSE(f->GetItemByCode(7).Checked);
  QString sql;
  CouCondition(QString(), 0, f, sql, QStringLiteral("Reg"));
  EXPECT_EQ(Rows(sql), QStringLiteral("20"));
  EXPECT_EQ(f->FieldName, QStringLiteral("Other"));
  f->SetIsOn(false);
  CouCondition(QStringLiteral("WHERE"), 0, f, sql, QStringLiteral("Reg"));
  EXPECT_EQ(sql, QStringLiteral("WHERE COALESCE(Reg,0)<=20"));

  Section->CouNo = 100;
  TDBFlt flt2;
  TFltCou* head = AddHeadCouFilter(&flt2, QStringLiteral("Reg"), nullptr);
  ASSERT_NE(head, nullptr);
  head->SetIsOn(false);
  head->SetItemChecked(20, true);
  CouCondition(QString(), 0, head, sql, QStringLiteral("Reg"));
  EXPECT_EQ(sql, QStringLiteral("(Reg BETWEEN 1 AND 20)"));
  EXPECT_EQ(Rows(sql), QStringLiteral("1,7,19,20"));
  head->SetItemChecked(101, true);
  CouCondition(QString(), 0, head, sql, QStringLiteral("Reg"));
  EXPECT_EQ(Rows(sql), QStringLiteral("1,7,19,20,101"));

  Section->CouNo = 5;
  TDBFlt flt3;
  EXPECT_EQ(AddHeadCouFilter(&flt3, QStringLiteral("Reg"), nullptr), nullptr);
  TFltCou* own = AddCouFilter(&flt3, QStringLiteral("Reg"), nullptr);
  EXPECT_FALSE(own->UsrEdit);
  EXPECT_FALSE(own->CanRestored);
  CouCondition(QString(), 0, own, sql, QStringLiteral("Reg"));
  EXPECT_EQ(sql, QStringLiteral("(Reg=5)"));
}

// The own centre from the rights, else from the only ClrRegion row; none refuses the start.
TEST_F(CouTest, OwnCentre) {
  Admin->Exec(U("INSERT INTO UsrList (UsrCode, UsrName, ShrName, IsGrp) VALUES (71, 'cou_u', 'cou_u', 0);"
                // Every database has the centre right.
                "INSERT INTO UsrRights (usr, defcode, value) "
                "SELECT 71, rkey, 'Нагорный' FROM DefRights WHERE path = 'ЦОУ' AND name = 'Текущий';"));
  TUsrRights rights;
  rights.SetDatabaseName(Db->DatabaseName);
  rights.SetUser(71);
  rights.SetUserRegistered(true);
  rights.SetActive(true);
  Section->ApplyRights(rights);
  EXPECT_EQ(Section->CouNo, 7);
  EXPECT_EQ(OwnCouNo(), 7);
  EXPECT_EQ(HeadCouNo(), 20);

  Admin->Exec(QStringLiteral("DELETE FROM ClrRegion; INSERT INTO ClrRegion (Code) VALUES (35);"));
  TUsrRights none;
  Section->ApplyRights(none);
  EXPECT_EQ(Section->CouNo, 35);
  EXPECT_TRUE(Section->Open());

  Admin->Exec(QStringLiteral("INSERT INTO ClrRegion (Code) VALUES (36);"));
  try {
    Section->Open();
    ADD_FAILURE() << "the start went on without an own centre";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("У вас в доступах не проставлен текущий ЦОУ.\r\nОбратитесь к сисадмину!"));
  }
  Admin->Exec(QStringLiteral("DELETE FROM ClrRegion;"));
}

// Kind 1 with no list allows nothing, kind 2 all, kind 0 the own centre; a change of the
// rights tables is seen after the reset.
TEST_F(CouTest, Rights) {
  Section->CouNo = 7;
  const int user = Db->GetUserCode();
  EXPECT_EQ(CouRightsKind(), 0);
  EXPECT_TRUE(CouAllowed(7));
  EXPECT_FALSE(CouAllowed(8));
  Admin->Exec(QStringLiteral("INSERT INTO CouHdrRights (Id, UsrCode, Kind) VALUES (1, %1, 1)").arg(user));
  EXPECT_FALSE(CouAllowed(8));  // read once
  ResetCouRights();
  EXPECT_EQ(CouRightsKind(), 1);
  for (int n : {0, 7, 8, 20}) EXPECT_FALSE(CouAllowed(n)) << n;
  Admin->Exec(QStringLiteral("INSERT INTO CouLstRights (HdrCode, CouCode) VALUES (1, 8), (1, 0), (1, 3)"));
  ResetCouRights();
  EXPECT_EQ(CouRightsList(), (QList<int>{3, 8}));
  EXPECT_TRUE(CouAllowed(8));
  EXPECT_FALSE(CouAllowed(7));
  Admin->Exec(QStringLiteral("UPDATE CouHdrRights SET Kind=2"));
  ResetCouRights();
  for (int n : {0, 7, 8, 123}) EXPECT_TRUE(CouAllowed(n)) << n;
}

TEST_F(CouTest, DropDownLines) {
  Section->CouNo = 7;
  const QString seven = U("7 - ЦОУ Нагорного района;7");
  const QString city = U("20 - Городской ЦОУ;20");
  EXPECT_EQ(CouDropDownLines(7, 1, false, false, false), QStringList{seven});
  EXPECT_EQ(CouDropDownLines(7, 1, false, true, false), (QStringList{seven, city}));
  // An unlisted value first: 0 as ";0", a centre with its name.
  EXPECT_EQ(CouDropDownLines(0, 1, false, false, false), (QStringList{QStringLiteral(";0"), seven}));
  EXPECT_EQ(CouDropDownLines(101, 1, false, false, true).first(), U("101 - ЦОУ Березовского района;101"));
  EXPECT_EQ(CouDropDownLines(101, 1, false, false, false), (QStringList{seven, U("101 - ЦОУ Березовского района;101")}));
  EXPECT_EQ(CouDropDownLines(0, 0, false, false, false), (QStringList{QStringLiteral(";0"), seven}));
  const QStringList area = CouDropDownLines(7, 1, false, false, true);
  EXPECT_EQ(area.size(), 12);  // 1..11 and 20
  EXPECT_EQ(area.last(), city);
  Section->CouNo = 100;
  const QStringList head = CouDropDownLines(100, 1, false, false, true);
  EXPECT_EQ(head.first(), city);  // 1..19 never offered on the head body
  EXPECT_EQ(head.size(), 1 + 1 + 23);
}

// Without AmbReg the reference lists the built-in centres with three-digit codes; the table
// outlives a lost connection.
TEST_F(CouTest, ReferenceWithoutAmbRegAndReconnect) {
  Admin->Exec(QStringLiteral("DROP TABLE CouLstRights; DROP TABLE AmbReg;"));
  TCouRef* ref = CouRef();
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->GetNumber(), kCouRef);
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  q.SQL().Assign({QStringLiteral("SELECT count(*), min(Shifr), max(Shifr), count(*) FILTER (WHERE Id=12) FROM tmp_Cou")});
  RunQuery(&q, true);
  EXPECT_EQ(q.Fields(0)->AsInteger(), 11 + 1 + 1 + 23);
  EXPECT_EQ(q.Fields(1)->AsString(), QStringLiteral("001"));
  EXPECT_EQ(q.Fields(2)->AsString(), QStringLiteral("123"));
  EXPECT_EQ(q.Fields(3)->AsInteger(), 0);
  q.Close();

  ASSERT_NE(Db->Spid, 0);
  Admin->Exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(Db->Spid));
  Db->Reconnect();
  Section->CouNo = 5;
  QString sql;
  CouCondition(QStringLiteral("WHERE"), 5, nullptr, sql, QStringLiteral("Id"));
  q.SQL().Assign({QStringLiteral("SELECT Name FROM tmp_Cou"), sql});
  RunQuery(&q, true);
  EXPECT_EQ(q.Fields(0)->AsString(), U("ЦОУ Восточного района"));
}


// With AmbReg the reference holds its live rows.
TEST_F(CouTest, ReferenceOverAmbReg) {
  Admin->Exec(U("INSERT INTO AmbReg (Id, Shifr, Del, Name, IsClose) VALUES (1, '001', 0, 'Первый', 0),"
                " (2, '002', 1, 'Удаленный', 0), (7, '007', NULL, 'Седьмой', 1)"));
  EXPECT_TRUE(CouTableExists());
  ASSERT_NE(CouRef(), nullptr);
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  q.SQL().Assign({QStringLiteral("SELECT string_agg(Id || ':' || Name || ':' || IsClose, ',' ORDER BY Id) FROM tmp_Cou")});
  RunQuery(&q, true);
  EXPECT_EQ(q.Fields(0)->AsString(), U("1:Первый:0,7:Седьмой:1"));
}


TEST_F(CouTest, CheckList) {
  Section->CouNo = 20;
  QListWidget box;
  CouChecksFromBits(&box, nullptr);
  ASSERT_EQ(box.count(), 1);
  EXPECT_EQ(box.item(0)->text(), U("20 - Городской ЦОУ"));
  EXPECT_EQ(CouChecksText(&box), U("20 - Городской ЦОУ"));
  TDBFlt flt;
  TFltCou* f = AddCouFilter(&flt, QStringLiteral("Reg"), nullptr);
  CouChecksFromBits(&box, f);
  EXPECT_EQ(box.count(), 12);
  box.item(0)->setCheckState(Qt::Checked);
  box.item(6)->setCheckState(Qt::Checked);
  box.item(11)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(CouChecksText(&box), U("1 - Центральный,7 - Нагорный"));
  CouChecksToBits(&box, f);
  EXPECT_TRUE(f->GetIsOn());
  EXPECT_TRUE(f->GetItemByCode(7).Checked);
  EXPECT_FALSE(f->GetItemByCode(20).Checked);
  QString sql;
  CouCondition(QString(), 0, f, sql, QStringLiteral("Reg"));
  EXPECT_EQ(sql, QStringLiteral("(Reg=1 OR Reg=7)"));
}


// The demo rows give the administrator the city head centre and the accounting group the
// Nagorny district's; the clerk buh1's own value, the city centre, stands over his group's.
TEST_F(CouTest, DemoUsersHaveAnOwnCentre) {
  AmbSchema::ApplyDemo(*Admin);
  for (const auto& [user, centre] : {std::pair{1, 20}, std::pair{2, 7}, std::pair{3, 20}}) {
    TUsrRights rights;
    rights.SetDatabaseName(Db->DatabaseName);
    rights.SetUser(user);
    rights.SetUserRegistered(true);
    if (user == 3) rights.SetGroup(2);
    rights.SetActive(true);
    Section->ApplyRights(rights);
    EXPECT_EQ(Section->CouNo, centre) << user;
  }
}


// Every reload of the rights finds the own centre again.
TEST_F(CouTest, RightsReloadFindsTheCentreAgain) {
  Admin->Exec(U(// Every database has the centre right.
                "INSERT INTO UsrRights (usr, defcode, value) "
                "SELECT 72, rkey, 'Нагорный' FROM DefRights WHERE path = 'ЦОУ' AND name = 'Текущий';"));
  TUsrRights& rights = Db->Rights();
  rights.SetActive(false);
  rights.SetDatabaseName(Db->DatabaseName);
  rights.SetUser(72);
  rights.SetUserRegistered(true);
  rights.SetActive(true);
  EXPECT_TRUE(Section->Open());
  EXPECT_EQ(Section->CouNo, 7);
  Admin->Exec(U("UPDATE UsrRights SET value='Город' WHERE usr=72"));
  rights.SetActive(false);
  rights.SetActive(true);
  EXPECT_EQ(Section->CouNo, 20);
  Section->Close();
  Admin->Exec(U("UPDATE UsrRights SET value='Центральный' WHERE usr=72"));
  rights.SetActive(false);
  rights.SetActive(true);
  EXPECT_EQ(Section->CouNo, 20);  // a closed section no longer listens
}


// The reference filter starts on the own centre, fixed off the head workstations; the
// reference allows no add or delete by default.
TEST_F(CouTest, ReferenceFilterAndDefaultRights) {
  Admin->Exec(U("INSERT INTO AmbReg (Id, Shifr, Del, Name) VALUES (5, '005', 0, 'Пятый'), (20, '020', 0, 'Город')"));
  Section->CouNo = 5;
  TDBFlt flt;
  TFltSelect* f = AddCouRefFilter(&flt, QStringLiteral("Emp.Reg"), nullptr, U(" сотрудника"), QStringLiteral("FltCou"));
  EXPECT_TRUE(f->Title.startsWith(U("ЦОУ сотрудника"))) << f->Title.toStdString();
  EXPECT_EQ(f->objectName(), QStringLiteral("FltCou"));
  EXPECT_FALSE(f->UsrEdit);
  EXPECT_FALSE(f->CanRestored);
  EXPECT_NE(f->GetSql().indexOf(QStringLiteral("5")), -1) << f->GetSql().toStdString();
  Section->CouNo = 20;
  TDBFlt flt2;
  EXPECT_TRUE(AddCouRefFilter(&flt2, QStringLiteral("Reg"), nullptr, QString(), QStringLiteral("FltCou"))->UsrEdit);

  TActionSet rights;
  CouRef()->GetDefaultRights(rights);
  EXPECT_FALSE(rights.test(1));
  EXPECT_FALSE(rights.test(3));
  EXPECT_EQ(CouRef()->GetDefaultAccessLevel(), 1);
}

}  // namespace

namespace {

// The SQL of the first code block under Heading of the shared-server page, psql's own
// commands left out.
QString PageSql(const QString& Page, const QString& Heading) {
  const qsizetype at = Page.indexOf(Heading);
  if (at < 0) return {};
  const qsizetype open = Page.indexOf(QStringLiteral("```\n"), at);
  const qsizetype close = Page.indexOf(QStringLiteral("```"), open + 4);
  if (open < 0 || close < 0) return {};
  QStringList lines;
  for (const QString& line : Page.mid(open + 4, close - open - 4).split(QLatin1Char('\n')))
    if (!line.startsWith(QLatin1Char('\\'))) lines << line;
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

// A user added as the shared-server page shows, its statements run as they stand there, is
// given its own centre and may start.
TEST_F(CouTest, AUserAddedAsTheServerPageShowsHasItsCentre) {
  QFile file(QStringLiteral(AMB_SOURCE_DIR "/docs/shared-server.md"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString page = QString::fromUtf8(file.readAll());
  QString sql = PageSql(page, QStringLiteral("## Adding a user")) + QLatin1Char('\n') +
                PageSql(page, QStringLiteral("## The rights of a new user"));
  ASSERT_TRUE(sql.contains(QStringLiteral("UsrRights")));
  // Roles belong to the whole cluster: names of this process's own, as short as a short name.
  const QString user = QStringLiteral("iv%1").arg(::getpid() % 100000);
  const QString group = QStringLiteral("bh%1").arg(::getpid() % 100000);
  sql.replace(QRegularExpression(QStringLiteral("\\bivanova\\b")), user).replace(QRegularExpression(QStringLiteral("\\bbuh\\b")), group);
  Admin->Exec(U("DELETE FROM UsrList WHERE UsrCode IN (12, 50);"
                "INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES"
                " (9711, 'ЦОУ', '', 0, NULL, NULL, 1),"
                " (9712, 'Текущий', 'ЦОУ', 3, 'Центральный;Нагорный;Лесной;Город', '', 0) ON CONFLICT DO NOTHING;"));
  struct TDropRoles {
    amb::pg::PgConnection& Admin;
    QString User, Group;
    ~TDropRoles() { Admin.Exec(QStringLiteral("DROP ROLE IF EXISTS %1; DROP ROLE IF EXISTS %2").arg(User, Group)); }
  } dropRoles{*Admin, user, group};
  Admin->Exec(sql);

  // Logged in as a program logs in: the user's row and rights read, its own and its group's.
  TAmbDatabase db;
  db.DatabaseName = QStringLiteral("NewUser");
  db.UsrExist = true;
  db.SetWithRights(true);
  db.SetLoginName(user);
  db.SetAliasName(QStringLiteral("Test"));
  db.Open();
  EXPECT_EQ(db.GetUserCode(), 12);
  Section->ApplyRights(db.Rights());
  EXPECT_EQ(Section->CouNo, 7);
  db.Close();
}
