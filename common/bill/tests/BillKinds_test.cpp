// The invoice and payment kind references.
#include "AmbDatabase.h"
#include "BillKinds.h"
#include "CustomRef.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

TEST(BillKinds, ReferencesOfTheCommonTable) {
  amb::test::OpenCurrentOnTest();
  struct Case {
    TCustomRef* (*Ref)();
    int Number;
    const char* Caption;
  };
  const Case cases[] = {{BillKindRef, 101, "Виды счетов"}, {PayKindRef, 102, "Виды платежей"}};
  for (const Case& c : cases) {
    TCustomRef* ref = c.Ref();
    ASSERT_NE(ref, nullptr) << c.Number;
    EXPECT_EQ(ref->GetNumber(), c.Number);
    EXPECT_EQ(ref->GetCaption(), QString::fromUtf8(c.Caption));
    EXPECT_EQ(ref->GetTableName().toLower(), QStringLiteral("reference")) << c.Number;
  }
  FreeCurrentDatabase();
}
