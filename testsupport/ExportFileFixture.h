#pragma once
// A fixture for an export that writes files: the rows seeded over a connection of its own, the
// current database open on the test cluster, a temporary folder for the files, and the export's
// write hook put back after each test that replaced it.
#include "AmbDatabase.h"
#include "PgConnection.h"
#include "TestDatabase.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace amb::test {

template <class WriteFn, WriteFn& Hook>
class ExportFileFixture : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(TestDatabase::Instance().ConnInfo());
    Seed();
    Db = OpenCurrentOnTest();
  }
  void TearDown() override {
    Hook = Saved;
    FreeCurrentDatabase();
  }
  virtual void Seed() = 0;

  QStringList Files() { return QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden); }
  QByteArray Bytes(const QString& Name) {
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  QTemporaryDir Dir;
  WriteFn Saved = Hook;
};

}  // namespace amb::test
