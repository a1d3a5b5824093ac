// Copies between typical estimates and documents on the real test cluster: chosen sections,
// whole estimates from a template and templates from an estimate, each whole or not at all.
#include "SmCopy.h"
#include "SmFixture.h"
#include "SmRec.h"

#include "AmbError.h"
#include "AmbHooks.h"
#include "FldRec.h"

#include <QtCore/QDate>

namespace {

// Runs the copy functions on a small seeded template and estimate and compares the stored rows,
// read by SQL over the separate Admin connection, so that changes the copy has not committed do
// not show. Each case calls Fill first, because the fixture's SetUp empties the tables.
// ShowNewEstimateWindow answers in place of the estimate's window and decides whether a new
// estimate stays; AmbHooks::AskYesNo answers questions the same way. Both hooks outlive a case, so
// a case that sets one puts it back to null before it ends.
class SmCopyTest : public SmFixture {
protected:
  // Template 10 with sections 1 and 2, a material, a work and a value with attributes in each,
  // and a value of the whole template; estimate 20 with its own section 2 and one material.
  void Fill() {
    // Section number 2 exists in both documents under different names and sums, which shows
    // whether a copy overwrites a section already there. The value of section 0 has no row in
    // SmIssues. The template's Prz values add up to 6 + 6 + 1 = 13, so a copy that drops them can
    // be told from one that keeps them.
    Admin->Exec(QStringLiteral(
        "INSERT INTO SmHdr (HdrKey, DocKind, HdrCode, MktCode, RegNum, ObjName, TypeCode, Comm, AllSum) VALUES"
        " (10, 3, 0, -1, 'ТС-9', 'Шаблон', 4550, 'комм', 500), (20, 1, 0, 0, '7', 'Смета', 0, NULL, 0);"
        "INSERT INTO SmIssues (HdrCode, IssNum, Name, AllSum, ZpSum) VALUES"
        " (10, 1, 'Кровля', 100, 10), (10, 2, 'Водосток', 200, 20), (20, 2, 'Своё', 0, 0);"
        "INSERT INTO SmLsn (HdrCode, IssNum, NomCode, Cnt, Cost, AllSum) VALUES (10, 1, 7, 2, 5, 10), (10, 2, 8, 1, 3, 3), (20, 2, 9, 1, 1, 1);"
        "INSERT INTO SmLsw (HdrCode, IssNum, WrkCode, Cnt, AllSum, pNum) VALUES (10, 1, 4561, 1, 85, '12-01'), (10, 2, 4563, 1, 1200, '20-01');"
        "INSERT INTO SmLst (HdrCode, IssNum, CalcNum, MainSpr, Prz, AllSum, InSmeta, Body) VALUES"
        " (10, 1, 1, 7, 6, 12, 'НР', 'НАЧАЛО КОНЕЦ'), (10, 2, 1, 7, 6, 24, 'НР', NULL), (10, 0, 1, 6, 1, 20, 'НДС', NULL);"));
  }
  // Gives the sections as "number:name:sum" in number order; the cast to int prints 100.00 as 100.
  // A section whose name or sum is NULL drops out of the text, because || with NULL gives NULL and
  // string_agg skips it.
  QString Sections(int Hdr) {
    return Scalar(QStringLiteral("SELECT string_agg(IssNum || ':' || Name || ':' || AllSum::int, ',' ORDER BY IssNum) FROM SmIssues WHERE HdrCode=%1")
                      .arg(Hdr));
  }
};

TEST_F(SmCopyTest, ChosenSectionsAppendTheirLinesAndMakeMissingSections) {
  Fill();
  const struct {
    const char* Table;
    QList<int> Chosen;
    const char* Sections;
    const char* Lines;  // issnum of the estimate's lines of the table, in key order
  } cases[] = {
      {"SmLsn", {1, 2}, "1:Кровля:100,2:Своё:0", "2,1,2"},
      {"SmLsw", {2}, "2:Своё:0", "2"},
      {"SmLst", {0}, "2:Своё:0", "0"},
      {"SmLst", {}, "2:Своё:0", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Table) + " " + std::to_string(c.Chosen.size()));
    // Puts estimate 20 back to its own section 2 and material 9 before each row of the table;
    // otherwise section 1 made by the first row would show up in the later ones.
    Admin->Exec(QStringLiteral("DELETE FROM SmIssues WHERE HdrCode=20 AND IssNum<>2; DELETE FROM SmLsw WHERE HdrCode=20;"
                               "DELETE FROM SmLst WHERE HdrCode=20; DELETE FROM SmLsn WHERE HdrCode=20 AND NomCode<>9;"));
    // For SmLsn with {1, 2}, section 1 is missing in the estimate and comes over with its name and
    // sum, section 2 stays "Своё:0", and the two copied lines follow the existing one: "2,1,2".
    EXPECT_TRUE(CopyTemplateSections(Db->DatabaseName, 20, 10, QLatin1String(c.Table), c.Chosen));
    EXPECT_EQ(Sections(20), QString::fromUtf8(c.Sections)) << "no section 0, the estimate's own name kept";
    // The materials are sorted by their key, so the order of appending shows; the other tables are
    // sorted by section number. COALESCE turns "no rows" into the empty text that the empty choice
    // expects.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COALESCE(string_agg(IssNum::text, ',' ORDER BY 1), '') FROM (SELECT IssNum, row_number()"
                                    " OVER () FROM %1 WHERE HdrCode=20 ORDER BY %2) t")
                         .arg(QLatin1String(c.Table), QLatin1String(c.Table) == QLatin1String("SmLsn") ? "LsnKey" : "1")),
              QLatin1String(c.Lines));
  }
  EXPECT_EQ(Scalar("SELECT Prz || '/' || Body FROM SmLst WHERE HdrCode=20 AND IssNum=0 OR HdrCode=10 AND IssNum=1 ORDER BY HdrCode LIMIT 1"),
            "6/НАЧАЛО КОНЕЦ");
  // The values have three sections although SmIssues holds two for the template: 0, for values of
  // the whole document, comes first, so index 1 is section 1.
  const QList<TTemplSection> values = TemplateSectionsOf(Db->DatabaseName, 10, QStringLiteral("SmLst"));
  ASSERT_EQ(values.size(), 3);
  EXPECT_EQ(values[0].IssNum, 0);
  EXPECT_EQ(values[1].Name, QStringLiteral("Кровля"));
}

TEST_F(SmCopyTest, EstimateFromATemplateAndBack) {
  Fill();
  TSmHdrRec templ(Db->DatabaseName);
  ASSERT_TRUE(templ.ReadByKey(Variant(10)));
  int shown = 0;
  // Answers as if the window were accepted. The record already carries its key here, and comparing
  // it with the returned key proves that both mean the same estimate.
  ShowNewEstimateWindow = [&](TSmHdrRec& Estimate) {
    shown = FieldIntOf(Estimate, QStringLiteral("HdrKey"));
    return true;
  };
  const int key = MakeEstimateFromTemplate(templ);
  ASSERT_GT(key, 20);
  EXPECT_EQ(shown, key);
  // MktCode of the estimate holds the key of its template, 10. The cast to date drops the time of
  // day from RegDate before it is compared with today.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT DocKind || '/' || MktCode || '/' || RegNum || '/' || ObjName || '/' || (RegDate::date = CURRENT_DATE)"
                                  " FROM SmHdr WHERE HdrKey=%1").arg(key)),
            "1/10/ТС-9/Шаблон/true");
  EXPECT_EQ(Sections(key), "1:Кровля:100,2:Водосток:200");
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) || '/' || sum(Prz) FROM SmLst WHERE HdrCode=%1").arg(key)), "3/0")
      << "the values of a new estimate start without attributes";
  EXPECT_EQ(Scalar(QStringLiteral("SELECT (SELECT count(*) FROM SmLsn WHERE HdrCode=%1) || '/' || (SELECT count(*) FROM SmLsw WHERE HdrCode=%1)")
                       .arg(key)),
            "2/2");

  TSmHdrRec estimate(Db->DatabaseName);
  ASSERT_TRUE(estimate.ReadByKey(Variant(key)));
  // Gives the three values a nonzero Prz. They were copied as 0, and with zeros the sum below
  // could not tell a copy that keeps the attributes from one that drops them; now it must be 3 x 3
  // = 9.
  Admin->Exec(QStringLiteral("UPDATE SmLst SET Prz=3 WHERE HdrCode=%1").arg(key));
  TSmHdrRec made(Db->DatabaseName);
  ASSERT_TRUE(StoreTemplateFromEstimate(made, estimate));
  const int t = FieldIntOf(made, QStringLiteral("HdrKey"));
  // The object name is not carried over, and NULLIF with COALESCE shows both NULL and an empty
  // name as "-". The type 4550 and the comment have travelled from template 10 through the
  // estimate.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT DocKind || '/' || MktCode || '/' || RegNum || '/' || COALESCE(NULLIF(ObjName, ''), '-') || '/' || TypeCode || '/' || Comm"
                                  " FROM SmHdr WHERE HdrKey=%1").arg(t)),
            "3/-1/ТС-9/-/4550/комм");
  EXPECT_EQ(Scalar(QStringLiteral("SELECT sum(Prz) FROM SmLst WHERE HdrCode=%1").arg(t)), "9") << "a template keeps the attributes";

  // A cancelled estimate window leaves nothing behind.
  ShowNewEstimateWindow = [](TSmHdrRec&) { return false; };
  // Counts headers, sections and values as one text. The documents made earlier in this case are
  // included, so only equality with the later count matters, not the numbers.
  const QString before = Scalar("SELECT count(*) || '/' || (SELECT count(*) FROM SmIssues) || '/' || (SELECT count(*) FROM SmLst) FROM SmHdr");
  EXPECT_EQ(MakeEstimateFromTemplate(templ), 0);
  EXPECT_EQ(Scalar("SELECT count(*) || '/' || (SELECT count(*) FROM SmIssues) || '/' || (SELECT count(*) FROM SmLst) FROM SmHdr"), before);
  ShowNewEstimateWindow = nullptr;
}

// The trigger ends the session that inserts a value for a document other than 10, and the server
// then rolls back that session's open transaction. Fill runs before the trigger exists, and Admin
// survives because it inserts no values afterwards.
TEST_F(SmCopyTest, ABackendKilledMidCopyLeavesNothing) {
  Fill();
  // The copy's own session dies while it writes the calculated values.
  Admin->Exec(QStringLiteral(
      "CREATE FUNCTION public.f120_kill() RETURNS trigger LANGUAGE plpgsql AS $$"
      " BEGIN IF NEW.HdrCode <> 10 THEN PERFORM pg_terminate_backend(pg_backend_pid()); END IF; RETURN NEW; END $$;"
      "CREATE TRIGGER f120_kill BEFORE INSERT ON SmLst FOR EACH ROW EXECUTE FUNCTION public.f120_kill();"));
  const QString before = Scalar("SELECT count(*) || '/' || (SELECT count(*) FROM SmIssues) || '/' || (SELECT count(*) FROM SmLsn) FROM SmHdr");
  TSmHdrRec templ(Db->DatabaseName);
  ASSERT_TRUE(templ.ReadByKey(Variant(10)));
  ShowNewEstimateWindow = [](TSmHdrRec&) { return true; };
  // The clerk agrees to connect again.
  AmbHooks::AskYesNo = [](const QString&, const QString&, bool) { return true; };
  // Starts at -1 so that 0 can only come from the call or from the handler. Both endings are
  // accepted, a return of 0 or an EAmbError; the key of an estimate is not.
  int key = -1;
  try {
    key = MakeEstimateFromTemplate(templ);
  } catch (const EAmbError&) {
    key = 0;
  }
  ShowNewEstimateWindow = nullptr;
  EXPECT_EQ(key, 0);
  EXPECT_EQ(Scalar("SELECT count(*) || '/' || (SELECT count(*) FROM SmIssues) || '/' || (SELECT count(*) FROM SmLsn) FROM SmHdr"), before);
  // The chosen-sections copy likewise.
  try {
    // Section 1 is not in estimate 20 yet, so a copy that stored its sections before dying would
    // leave "1:Кровля:100" in the text checked below.
    EXPECT_FALSE(CopyTemplateSections(Db->DatabaseName, 20, 10, QStringLiteral("SmLst"), {1, 2}));
  } catch (const EAmbError&) {
  }
  EXPECT_EQ(Sections(20), "2:Своё:0");
  AmbHooks::AskYesNo = nullptr;
  // SetUp truncates tables but does not drop triggers, so this one would go on killing sessions in
  // later cases that copy values.
  Admin->Exec(QStringLiteral("DROP TRIGGER f120_kill ON SmLst; DROP FUNCTION public.f120_kill();"));
}

}  // namespace
