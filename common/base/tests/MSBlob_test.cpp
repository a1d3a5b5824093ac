// The blob loader against the real server: NULL for an empty stream, packed values written and
// read back, keys that need quoting, and failures that raise.
#include "AliasFile.h"
#include "AmbDatabase.h"
#include "AmbHooks.h"
#include "AmbQuery.h"
#include "LzhPack.h"
#include "MSBlob.h"
#include "PgConnection.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class MSBlobDb : public ::testing::Test {
protected:
  void SetUp() override {
    CloseAliasesFile();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Db = amb::test::OpenCurrentOnTest();
    AmbHooks::MonitorStatementStart = [this](TAmbQuery* q) { Statements << q->SQL().Text(); };
  }
  void TearDown() override {
    AmbHooks::MonitorStatementStart = nullptr;
    FreeCurrentDatabase();
  }
  // Rows made by the cluster's superuser; the default privileges give them to the suite's users.
  void Exec(const char* sql) { Admin->Exec(U(sql)); }
  QString Scalar(const char* sql) { return Admin->Scalar(U(sql)); }
  // The column's bytes as the server holds them (NULL as "NULL").
  QByteArray Stored(const char* sql) {
    const QString hex = Admin->Scalar(U(sql));
    return hex.isEmpty() ? QByteArray("NULL") : QByteArray::fromHex(hex.mid(2).toLatin1());
  }
  void Put(TMSBlob& Blob, const QByteArray& Data) {
    Blob.Stream()->seek(0);
    Blob.Stream()->buffer().clear();
    Blob.Stream()->write(Data);
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  QStringList Statements;
};

TEST_F(MSBlobDb, EmptyStreamStoresNullAndNullLoadsEmpty) {
  Exec("CREATE TABLE t_maket(id INT PRIMARY KEY, maket BYTEA)");
  Exec("INSERT INTO t_maket VALUES (1, '\\x0102'::bytea), (2, '\\x0304'::bytea)");
  QObject owner;
  TMSBlob* blob = TMSBlob::CreateWith(&owner, false, U("id"), U("maket"), U("t_maket"), Db->DatabaseName);
  ASSERT_EQ(blob->parent(), &owner);
  blob->KeyValue = Variant(1);
  blob->Load();
  EXPECT_EQ(blob->Stream()->data(), QByteArray("\x01\x02", 2));
  EXPECT_EQ(blob->Size(), 2);
  EXPECT_EQ(blob->Stream()->pos(), 0);

  Put(*blob, QByteArray());
  blob->Save(false);
  EXPECT_EQ(Statements.last(), U("UPDATE t_maket SET\nmaket=NULL\nWHERE id=1"));
  EXPECT_EQ(Scalar("SELECT maket IS NULL FROM t_maket WHERE id=1"), U("t"));
  EXPECT_EQ(Scalar("SELECT maket IS NULL FROM t_maket WHERE id=2"), U("f")) << "only the keyed row is written";

  // A NULL column, and a key with no row, load as an empty stream.
  Put(*blob, "stale");
  blob->Load();
  EXPECT_EQ(blob->Size(), 0);
  blob->KeyValue = Variant(99);
  Put(*blob, "stale");
  blob->Load();
  EXPECT_EQ(blob->Size(), 0);
}

TEST_F(MSBlobDb, PackedRoundTripKeepsTheStreamUnpacked) {
  Exec("CREATE TABLE t_doctmpl(name VARCHAR(40) PRIMARY KEY, body BYTEA)");
  Exec("INSERT INTO t_doctmpl(name) VALUES ('Договор О''Нил'), ('Другой')");
  QByteArray text;
  for (int i = 0; i < 4000; ++i) text += U("Договор на охрану объекта № %1; ").arg(i % 17).toUtf8();
  ASSERT_GT(text.size(), 2 * kLzhBlockSize) << "several packer blocks";

  TMSBlob blob;
  blob.IsPacked = true;
  blob.TableName = U("t_doctmpl");
  blob.FieldName = U("body");
  blob.KeyField = U("name");
  blob.KeyValue = Variant(U("Договор О'Нил"));
  Put(blob, text);
  blob.Save(false);
  const QByteArray stored = Stored("SELECT body FROM t_doctmpl WHERE name = 'Договор О''Нил'");
  EXPECT_TRUE(stored.startsWith("LZHQ"));
  EXPECT_LT(stored.size(), text.size() / 2);
  QByteArray unpacked;
  UnpackStream(stored, unpacked);
  EXPECT_EQ(unpacked, text);
  EXPECT_EQ(blob.Stream()->data(), text) << "the stream keeps its unpacked content";
  EXPECT_EQ(Scalar("SELECT body IS NULL FROM t_doctmpl WHERE name = 'Другой'"), U("t"));

  // Read back by another loader: unpacked when packed, the stored bytes otherwise.
  TMSBlob packed;
  packed.IsPacked = true;
  packed.TableName = blob.TableName;
  packed.FieldName = blob.FieldName;
  packed.KeyField = blob.KeyField;
  packed.KeyValue = blob.KeyValue;
  packed.Load();
  EXPECT_EQ(packed.Stream()->data(), text);
  packed.IsPacked = false;
  packed.Load();
  EXPECT_EQ(packed.Stream()->data(), stored);

  // ClearAfter empties the stream once written; the row keeps the value.
  blob.Save(true);
  EXPECT_EQ(blob.Size(), 0);
  EXPECT_EQ(Stored("SELECT body FROM t_doctmpl WHERE name = 'Договор О''Нил'"), stored);
  // A plain value in a packed column reads as it is.
  Exec("UPDATE t_doctmpl SET body = '\\x414243'::bytea WHERE name = 'Другой'");
  packed.IsPacked = true;
  packed.KeyValue = Variant(U("Другой"));
  packed.Load();
  EXPECT_EQ(packed.Stream()->data(), QByteArray("ABC"));
}

TEST_F(MSBlobDb, FailuresRaiseAndKeepTheStream) {
  Exec("CREATE TABLE t_blobfail(id INT PRIMARY KEY, data BYTEA)");
  Exec("INSERT INTO t_blobfail VALUES (1, '\\x4c5a485109000041'::bytea)");
  TMSBlob blob;
  blob.IsPacked = true;
  blob.TableName = U("t_blobfail");
  blob.FieldName = U("no_column");
  blob.KeyField = U("id");
  blob.KeyValue = Variant(1);
  Put(blob, "kept");
  EXPECT_THROW(blob.Save(true), EQueryException);
  EXPECT_EQ(blob.Stream()->data(), QByteArray("kept"));
  EXPECT_THROW(blob.Load(), EQueryException);
  // A damaged packed value raises the packer's error and leaves the stream empty.
  blob.FieldName = U("data");
  EXPECT_THROW(blob.Load(), EPackExcept);
  EXPECT_EQ(blob.Size(), 0);
  // The loader is usable again after a failure.
  Put(blob, "fine");
  blob.Save(false);
  blob.Load();
  EXPECT_EQ(blob.Stream()->data(), QByteArray("fine"));
}

}  // namespace
