// Subdivisions: rows without a path land at the root when the reference is made.
#include "AmbDatabase.h"
#include "PgConnection.h"
#include "Subdivision.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

TEST(SubdivisionTest, PathlessRowsMovedToRoot) {
  ResetSubdivisionState();
  amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
  admin.Exec(QString::fromUtf8("TRUNCATE subdivision;"
                               "INSERT INTO subdivision (keysbd, shifr, name, path, flggrp) VALUES"
                               " (1, '01', 'Бухгалтерия', NULL, ' '), (2, '02', 'Склад', '', ' '),"
                               " (3, '03', 'Цех', '\\0001\\', ' ');"));
  amb::test::OpenCurrentOnTest();
  TSbdRefClass* ref = SubdivisionRef();
  ASSERT_NE(ref, nullptr);
  EXPECT_TRUE(ref->IsTreeRef());
  EXPECT_EQ(admin.Scalar(QStringLiteral("SELECT string_agg(keysbd || '=' || path, ',' ORDER BY keysbd) FROM subdivision")),
            QStringLiteral("1=\\,2=\\,3=\\0001\\"));
  // A new row takes its key from the table.
  TTableRec* rec = ref->Record();
  rec->ClearValues();
  rec->FieldByName(QStringLiteral("shifr"))->SetAsString(QStringLiteral("04"));
  rec->FieldByName(QStringLiteral("path"))->SetAsString(QStringLiteral("\\"));
  admin.Exec(QStringLiteral("SELECT setval('subdivision_keysbd_seq', 10)"));
  EXPECT_TRUE(rec->Insert());
  EXPECT_EQ(rec->FieldByName(QStringLiteral("keysbd"))->GetAsInteger(), 11);
  ResetSubdivisionState();
  FreeCurrentDatabase();
}

}  // namespace
