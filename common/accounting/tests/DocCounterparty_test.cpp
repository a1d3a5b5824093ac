// Counterparties and existence of the documents behind entries, on document tables made by the
// test in its own database.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhSection.h"
#include "DocCounterparty.h"
#include "Firm.h"
#include "PgConnection.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Checks how the documents behind accounting entries are turned into a counterparty name and how
// their existence is decided. The fixture seeds the document tables through an admin connection
// and creates a temporary report table with one row per document and an empty name column. Each
// fill call names one document kind and the report's columns, and a one-line dump of the table
// after it shows which rows changed. The calls build on each other, so their order within the test
// matters.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class DocCounterpartyTest : public ::testing::Test {
protected:
  // Firm 1 is the own firm, 2 and 3 are outsiders. Stock document 1 is of the invoice kind and is
  // paid by firm 2. Documents 2 and 3 are paid by firm 1 itself: 2 has a receiving employee,
  // number 5, and no recipient, while 3 has firm 3 as its recipient and no receiving employee.
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Legal entities reach the documents through the common reference view.
    Admin->Exec(QStringLiteral(
        "DELETE FROM Firm; INSERT INTO Firm (code, name) VALUES (2, 'ООО Ромашка'), (1, 'Своя фирма'), (3, 'ЗАО Получатель');"
        "DELETE FROM KASSORDER; INSERT INTO KASSORDER (Code, KorrName) VALUES (1, 'Иванов И. И.');"
        "CREATE TABLE IF NOT EXISTS BANKDORDER (Code INTEGER, KorrType INTEGER, KorrCode INTEGER);"
        "DELETE FROM BANKDORDER; INSERT INTO BANKDORDER (Code, KorrType, KorrCode) VALUES (1, 1, 2);"
        "DELETE FROM StorDocDef; INSERT INTO StorDocDef (KeyDoc, Name, cdefsrc, cdefdst, rspdst, rspSrc) VALUES (10, 'СЧЕТ-ФАКТУРА полученный', 1, 0, 0, 0), (11, 'Приход', 0, 0, 0, 0);"
        "DELETE FROM StorDoc; INSERT INTO StorDoc (KeyDoc, DefCode, RspDoc, RspDst, RspSrc, SprPay, CodePay, SprRec, CodeRec)"
        " VALUES (1, 10, 0, 0, 0, 1, 2, 0, 0), (2, 11, 0, 5, 6, 1, 1, 0, 0), (3, 11, 0, 0, 6, 1, 1, 1, 3);"
        "DELETE FROM AmbNotice; INSERT INTO AmbNotice (ID, DstReg) VALUES (4, 20);"
        "DELETE FROM AmbReg; INSERT INTO AmbReg (Id, Shifr, Name) VALUES (20, '020', 'ЦОУ города');"
        "INSERT INTO Employee (keyemp, family, Name, Patronymic) VALUES (5, 'Сидоров', 'С', 'С'), (6, 'Петров', 'П', 'П');"));
    Db = amb::test::OpenCurrentOnTest();
    // Makes firm 1 the own firm; without it the payer of stock documents 2 and 3 would not give
    // way to anyone.
    SetCurrentFirmCode(1);
    Q.SetDatabaseName(Db->DatabaseName);
    // The temporary table is visible in this session only, so filling and reading both go through
    // Q.
    RunQueryLines(&Q, false, {QStringLiteral(
                                 "CREATE TEMP TABLE tmp_Rep (Kind VARCHAR(30), DocId INTEGER, Who VARCHAR(200));"
                                 "INSERT INTO tmp_Rep VALUES ('korder', 1, NULL), ('border', 1, NULL), ('stordoc', 1, NULL),"
                                 " ('stordoc', 2, NULL), ('stordoc', 3, NULL), ('bill', 1, NULL), ('zzz', 1, NULL), ('dstnotice', 4, NULL)")});
  }
  void TearDown() override {
    // The query is attached to the database and must be destroyed before it.
    QP.reset();
    FreeCurrentDatabase();
  }
  // Returns the whole report as one line ordered by kind and document. A missing name is shown as
  // a dash, because a NULL would make string_agg drop the row and hide that it was left alone.
  QString Report() {
    RunQueryLines(&Q, true, {QStringLiteral("SELECT string_agg(Kind||DocId||'='||COALESCE(Who,'-'), '; ' ORDER BY Kind, DocId) FROM tmp_Rep")});
    const QString s = Q.Fields(0)->AsString();
    Q.Close();
    return s;
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  // QP must be declared before Q, which binds to the object QP owns. The pointer exists so that
  // TearDown can end the query early; Q may not be used after that.
  std::unique_ptr<TAmbQuery> QP = std::make_unique<TAmbQuery>();
  TAmbQuery& Q = *QP;
};

TEST_F(DocCounterpartyTest, EachCallFillsOnlyItsKind) {
  FillDocCounterpartyNames(&Q, QStringLiteral("korder"), QStringLiteral("tmp_Rep"), QStringLiteral("Kind"), QStringLiteral("DocId"), QStringLiteral("Who"));
  EXPECT_EQ(Report(), QStringLiteral("bill1=-; border1=-; dstnotice4=-; korder1=Иванов И. И.; stordoc1=-; stordoc2=-; stordoc3=-; zzz1=-"));
  // The kind is given as Border while the rows hold border, so letter case must not matter.
  FillDocCounterpartyNames(&Q, QStringLiteral("Border"), QStringLiteral("tmp_Rep"), QStringLiteral("Kind"), QStringLiteral("DocId"), QStringLiteral("Who"));
  FillDocCounterpartyNames(&Q, QStringLiteral("StorDoc"), QStringLiteral("tmp_Rep"), QStringLiteral("Kind"), QStringLiteral("DocId"), QStringLiteral("Who"));
  // An invoice kind shows the payer; a payer that is the own firm gives way to the receiving
  // employee, or to the recipient when it is a legal entity.
  EXPECT_EQ(Report(), QStringLiteral("bill1=-; border1=ООО Ромашка; dstnotice4=-; korder1=Иванов И. И.; stordoc1=ООО Ромашка; stordoc2=Сидоров С С;"
                                     " stordoc3=ЗАО Получатель; zzz1=-"));
  // A notice names the centre that received it.
  FillDocCounterpartyNames(&Q, QStringLiteral("DstNotice"), QStringLiteral("tmp_Rep"), QStringLiteral("Kind"), QStringLiteral("DocId"), QStringLiteral("Who"));
  // The name is reached in two steps: notice 4 points to centre 20, and that centre supplies the
  // text.
  EXPECT_TRUE(Report().contains(QStringLiteral("dstnotice4=ЦОУ города;"))) << Report().toStdString();
  // Kinds this database has no table for, and unknown kinds, change nothing.
  FillDocCounterpartyNames(&Q, QStringLiteral("Bill"), QStringLiteral("tmp_Rep"), QStringLiteral("Kind"), QStringLiteral("DocId"), QStringLiteral("Who"));
  FillDocCounterpartyNames(&Q, QStringLiteral("zzz"), QStringLiteral("tmp_Rep"), QStringLiteral("Kind"), QStringLiteral("DocId"), QStringLiteral("Who"));
  // Their rows are the first and the last of the sorted report, so the two ends of the line are
  // enough to check them.
  EXPECT_TRUE(Report().startsWith(QStringLiteral("bill1=-;")));
  EXPECT_TRUE(Report().endsWith(QStringLiteral("zzz1=-")));
}

TEST_F(DocCounterpartyTest, DocumentExists) {
  struct TCase {
    const char* Kind;
    int Id;
    bool Exists;
  };
  // A blank kind means no document, whatever the id. The unknown kind zzz counts as existing, so
  // true does not prove that a row was found. For known kinds the table decides: stordoc 3 is
  // there and 4 is not. KOrder 99 also shows that case is ignored, since as an unknown kind it
  // would give true.
  for (const TCase& c : {TCase{"", 1, false}, TCase{"  ", 1, false}, TCase{"zzz", 1, true}, TCase{"korder", 1, true}, TCase{"KOrder", 99, false},
                         TCase{"stordoc", 3, true}, TCase{"stordoc", 4, false}, TCase{"MfMove", 1, false}, TCase{"Notice", 1, true}})
    EXPECT_EQ(DocumentExists(&Q, QString::fromLatin1(c.Kind), c.Id), c.Exists) << c.Kind << c.Id;
}

}  // namespace
