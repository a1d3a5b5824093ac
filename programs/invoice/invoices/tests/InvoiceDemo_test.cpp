// The demo rows of invoices and payments point only at rows that exist: the chart holds every
// account of their entries, the references every kind and correspondent they name.
#include "PgConnection.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

TEST(InvoiceDemo, DocumentsPointAtExistingRows) {
  const QString catalog = amb::test::TestDatabase::CreateDemo();
  amb::pg::PgConnection db(amb::test::TestDatabase::AddAlias(QStringLiteral("InvoiceDemo"), catalog, QStringLiteral("admin")));
  struct TCheck {
    const char* What;
    const char* Sql;  // the offending rows as text, none when all is well
  };
  const TCheck checks[] = {
      {"accounts of the entries of invoices and payments",
       "SELECT string_agg(DISTINCT a.Acc, ', ') FROM BUHPROV p CROSS JOIN LATERAL (VALUES (p.Deb), (p.Cre)) a(Acc) "
       "WHERE lower(p.HTable_Id) IN ('bill', 'pay') AND a.Acc IS NOT NULL "
       "AND NOT EXISTS (SELECT 1 FROM buhplan c WHERE c.Plan_Id = p.Plan_Id AND c.Path = a.Acc)"},
      {"kinds of invoices and payments",
       "SELECT string_agg(DISTINCT d.CodeType::text, ', ') FROM (SELECT CodeType FROM bill UNION ALL SELECT CodeType FROM pay) d "
       "WHERE d.CodeType IS NOT NULL AND NOT EXISTS (SELECT 1 FROM reference r WHERE r.code = d.CodeType)"},
      {"legal entities of invoices and payments",
       "SELECT string_agg(DISTINCT d.Code::text, ', ') FROM (SELECT SprPay s, CodePay Code FROM bill UNION ALL SELECT SprRec, CodeRec FROM bill "
       "UNION ALL SELECT SprPay, CodePay FROM pay UNION ALL SELECT SprRec, CodeRec FROM pay) d "
       "WHERE d.s = 1 AND NOT EXISTS (SELECT 1 FROM Firm f WHERE f.code = d.Code)"},
      {"invoices and payments of the allocations",
       "SELECT string_agg(l.keylsp::text, ', ') FROM listpay l WHERE NOT EXISTS (SELECT 1 FROM bill b WHERE b.keybill = l.KeyBill) "
       "OR NOT EXISTS (SELECT 1 FROM pay p WHERE p.keypay = l.KeyPay)"},
  };
  for (const TCheck& c : checks) EXPECT_EQ(db.Scalar(U(c.Sql)), QString()) << c.What;
}

}  // namespace
