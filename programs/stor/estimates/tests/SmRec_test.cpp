// Estimate records on the real test cluster: the cascades of a header, a section and a
// contract, each write whole or not at all, and the copy of a document's content.
#include "SmFixture.h"
#include "SmRec.h"

#include "AmbHooks.h"
#include "QueryException.h"

namespace {

class SmRecTest : public SmFixture {
protected:
  // Headers 1 (estimate) and 2 (its act), each with sections 1 and 2 and a line of each kind in
  // both; texts of areas 1, 6 and 7 for key 1.
  void Fill() {
    // In the line tables and SmIssues, HdrCode is the key of the owning header, while in SmHdr it
    // links the act to its estimate. Each line insert crosses two headers with two sections, so
    // every pair gets exactly one line of each kind, and a cascade that reaches too far shows up
    // in the counts of a neighbour.
    Admin->Exec(QStringLiteral(
        "INSERT INTO SmHdr (HdrKey, DocKind, HdrCode, WriSum) VALUES (1, 1, 0, 0), (2, 2, 1, 33);"
        "INSERT INTO SmIssues (HdrCode, IssNum, Name) VALUES (1, 1, 'Первый'), (1, 2, 'Второй'), (2, 1, 'Первый'), (2, 2, 'Второй');"
        "INSERT INTO SmLsn (HdrCode, IssNum, NomCode, Cnt, Cost, AllSum, sPart) SELECT h, i, 7, 2, 5, 10, 1 FROM generate_series(1,2) h, generate_series(1,2) i;"
        "INSERT INTO SmLsw (HdrCode, IssNum, WrkCode, AllSum, bNum, pNum) SELECT h, i, 8, 20, 1, 'A' FROM generate_series(1,2) h, generate_series(1,2) i;"
        "INSERT INTO SmLst (HdrCode, IssNum, CalcNum, MainSpr, AllSum, Calced, InSmeta, Body) SELECT h, i, 1, 7, 3, 1, 'НДС', 'НАЧАЛО КОНЕЦ'"
        " FROM generate_series(1,2) h, generate_series(1,2) i;"
        "INSERT INTO AgrDoc (AgrCode, Agr_ID) VALUES (1, 1), (1, 6), (1, 7), (2, 6);"
        "INSERT INTO AgrParValue (AgrCode, Agr_Id, ParName) VALUES (1, 1, 'a'), (1, 6, 'a'), (1, 7, 'a');"));
  }
  // Gives the counts of SmLsn, SmLsw and SmLst for one section as "n/w/t", so a freshly filled
  // section reads "1/1/1". Two results added together have no separator: "0/0/0" + "0/0/0" is
  // compared as "0/0/00/0/0".
  QString Lines(int Hdr, int Iss) {
    return Scalar(QStringLiteral("SELECT (SELECT count(*) FROM SmLsn WHERE HdrCode=%1 AND IssNum=%2) || '/' ||"
                                 " (SELECT count(*) FROM SmLsw WHERE HdrCode=%1 AND IssNum=%2) || '/' ||"
                                 " (SELECT count(*) FROM SmLst WHERE HdrCode=%1 AND IssNum=%2)")
                      .arg(Hdr)
                      .arg(Iss));
  }
};

// Header 1 owns the texts of areas 6 and 7 under its key. Area 1 with the same key belongs to a
// contract, and 2:6 belongs to the other header, so of the four AgrDoc rows only 1:1 and 2:6 may
// remain.
TEST_F(SmRecTest, HeaderDeleteTakesItsContentAndTexts) {
  Fill();
  TSmHdrRec hdr;
  ASSERT_TRUE(hdr.ReadByKey(Variant(1)));
  ASSERT_TRUE(hdr.Delete());
  // The act refers to header 1 through its HdrCode but is a document of its own, so the cascade
  // must not follow that link.
  EXPECT_EQ(Scalar("SELECT count(*) FROM SmHdr"), "1");
  EXPECT_EQ(Scalar("SELECT count(*) FROM SmIssues WHERE HdrCode=1"), "0");
  EXPECT_EQ(Lines(1, 1) + Lines(1, 2), "0/0/00/0/0");
  // The act, its lines and the texts of other areas and keys stay.
  EXPECT_EQ(Lines(2, 1), "1/1/1");
  EXPECT_EQ(Scalar("SELECT string_agg(AgrCode || ':' || Agr_ID, ',' ORDER BY AgrCode, Agr_ID) FROM AgrDoc"), "1:1,2:6");
  EXPECT_EQ(Scalar("SELECT string_agg(AgrCode || ':' || Agr_Id, ',') FROM AgrParValue"), "1:1");
}

TEST_F(SmRecTest, ContractDeleteTakesOnlyItsContractTexts) {
  Fill();
  // The contract gets key 1 on purpose, the same number as header 1: only the area tells their
  // texts apart.
  Admin->Exec("INSERT INTO SmCnt (CntKey, RegNum) VALUES (1, 'Д-1')");
  TSmCntRec cnt;
  ASSERT_TRUE(cnt.ReadByKey(Variant(1)));
  ASSERT_TRUE(cnt.Delete());
  EXPECT_EQ(Scalar("SELECT string_agg(AgrCode || ':' || Agr_ID, ',' ORDER BY AgrCode, Agr_ID) FROM AgrDoc"), "1:6,1:7,2:6");
  // The parameter values of areas 6 and 7 remain; only the one of area 1 goes with the contract.
  EXPECT_EQ(Scalar("SELECT count(*) FROM AgrParValue"), "2");
  EXPECT_EQ(Scalar("SELECT count(*) FROM SmHdr"), "2");
}

TEST_F(SmRecTest, SectionNumberMovesOnlyItsHeadersLines) {
  Fill();
  TSmIssRec iss;
  // A section is identified by header and number together, so both are set before Read. Read also
  // matters for the update below, which has to find the lines under the old number 2 after the
  // field already holds 5.
  iss.FieldByName("HdrCode")->SetAsInteger(1);
  iss.FieldByName("IssNum")->SetAsInteger(2);
  ASSERT_TRUE(iss.Read());
  // An unchanged number adds nothing to the section's own statement.
  QStringList same;
  iss.BuildSql(2, same);
  // The prefix SmLs matches all three line tables, so one filter shows that none of them is
  // touched.
  EXPECT_EQ(same.filter("SmLs").size(), 0) << same.join('\n').toStdString();

  iss.FieldByName("IssNum")->SetAsInteger(5);
  iss.FieldByName("Name")->SetAsString("Пятый");
  ASSERT_TRUE(iss.Update());
  EXPECT_EQ(Lines(1, 2), "0/0/0");
  EXPECT_EQ(Lines(1, 5), "1/1/1");
  // Section 1 of the same header and section 2 of the other header stay put, so the move has to
  // compare both parts of the key.
  EXPECT_EQ(Lines(1, 1), "1/1/1");
  EXPECT_EQ(Lines(2, 2), "1/1/1");
  EXPECT_EQ(Scalar("SELECT Name FROM SmIssues WHERE HdrCode=1 AND IssNum=5"), "Пятый");

  // After the update the record stands for number 5, and the delete takes the lines from there.
  ASSERT_TRUE(iss.Delete());
  EXPECT_EQ(Lines(1, 5), "0/0/0");
  EXPECT_EQ(Lines(2, 2), "1/1/1");
}

TEST_F(SmRecTest, AFailingScriptLeavesEverything) {
  Fill();
  // The trigger fails on the first SmLst row that is updated or deleted, so the script breaks
  // inside the cascade. Any statement that ran before it has to be undone with it.
  Admin->Exec(QStringLiteral(
      "CREATE FUNCTION sm_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'нет'; END $$;"
      "CREATE TRIGGER sm_fail BEFORE UPDATE OR DELETE ON SmLst FOR EACH ROW EXECUTE FUNCTION sm_fail();"));
  TSmHdrRec hdr;
  ASSERT_TRUE(hdr.ReadByKey(Variant(1)));
  // Errors are left to throw here, unlike in the copy test below, which switches RaiseRecordErrors
  // off to see the return value.
  EXPECT_ANY_THROW(hdr.Delete());
  TSmIssRec iss;
  iss.FieldByName("HdrCode")->SetAsInteger(1);
  iss.FieldByName("IssNum")->SetAsInteger(2);
  ASSERT_TRUE(iss.Read());
  iss.FieldByName("IssNum")->SetAsInteger(5);
  EXPECT_ANY_THROW(iss.Update());
  EXPECT_EQ(Lines(1, 1), "1/1/1");
  // The lines are still under number 2, so the attempt to renumber the section to 5 left no
  // partial move behind.
  EXPECT_EQ(Lines(1, 2), "1/1/1");
  EXPECT_EQ(Scalar("SELECT count(*) FROM SmIssues WHERE HdrCode=1"), "2");
  EXPECT_EQ(Scalar("SELECT count(*) FROM AgrDoc"), "4");
}

TEST_F(SmRecTest, HeaderKeysFromTheCounterAndWriSumNeverWritten) {
  Fill();
  TSmHdrRec hdr;
  hdr.FieldByName("DocKind")->SetAsInteger(2);
  // The value 99 is set only to show that it does not reach the row: the insert must leave WriSum
  // at its column value.
  hdr.FieldByName("WriSum")->SetAsFloat(99);
  ASSERT_TRUE(hdr.Insert());
  // Fill wrote keys 1 and 2 directly, and the new header still gets the next one, 3, which is put
  // back into the record.
  EXPECT_EQ(hdr.FieldByName("HdrKey")->GetAsInteger(), 3);
  // COALESCE would turn a null into -1, so "0.0000" proves a real zero rather than an empty
  // column.
  EXPECT_EQ(Scalar("SELECT COALESCE(WriSum, -1) FROM SmHdr WHERE HdrKey=3"), "0.0000");
  ASSERT_TRUE(hdr.ReadByKey(Variant(2)));
  EXPECT_EQ(hdr.FieldByName("WriSum")->GetAsInteger(), 33);
  // The record now holds 0 while the row holds 33. The update must change RegNum and leave the 33
  // alone.
  hdr.FieldByName("WriSum")->SetAsFloat(0);
  hdr.FieldByName("RegNum")->SetAsString("А-2");
  ASSERT_TRUE(hdr.Update());
  EXPECT_EQ(Scalar("SELECT RegNum || ' ' || WriSum FROM SmHdr WHERE HdrKey=2"), "А-2 33.0000");
  for (int kind : {1, 2}) {
    QStringList sql;
    hdr.BuildSql(kind, sql);
    // The generated text is checked as well, in any letter case, since a written value that
    // happened to be equal would not show in the row.
    EXPECT_FALSE(sql.join(' ').contains("WriSum", Qt::CaseInsensitive)) << kind;
  }
}

TEST_F(SmRecTest, CopyOfContent) {
  Fill();
  // Section 2 gets its own Body and BaseSum, so a copy that mixed up the sections or skipped these
  // columns would differ from the source.
  Admin->Exec("UPDATE SmLst SET Body='НАЧАЛО СуммаВсего = 1; КОНЕЦ', BaseSum=4 WHERE HdrCode=1 AND IssNum=2");
  Admin->Exec("INSERT INTO SmHdr (HdrKey, DocKind) VALUES (3, 1), (4, 1)");
  TSmHdrRec target;
  ASSERT_TRUE(target.ReadByKey(Variant(3)));
  // Zero and a negative key mean no source: the call succeeds and the target stays empty.
  EXPECT_TRUE(CopyEstimateContent(target, 0));
  EXPECT_TRUE(CopyEstimateContent(target, -1));
  EXPECT_EQ(Lines(3, 1) + Lines(3, 2), "0/0/00/0/0");
  EXPECT_TRUE(CopyEstimateContent(target, 4));  // a source without content
  EXPECT_EQ(Scalar("SELECT count(*) FROM SmIssues WHERE HdrCode=3"), "0");

  ASSERT_TRUE(CopyEstimateContent(target, 1));
  EXPECT_EQ(Lines(3, 1) + Lines(3, 2), "1/1/11/1/1");
  // The header key is left out because it must differ in the copy. EXCEPT treats nulls as equal,
  // so empty columns do not count as a difference, and the line counts checked above rule out
  // extra rows in the target.
  const QString cols = "IssNum,CalcNum,MainSpr,MainCode,Prz,Operation,Argument,BaseSum,AllSum,ZpSum,MSum,MZpSum,Calced,bNum,InSmeta,Body,Descr";
  EXPECT_EQ(Scalar("SELECT count(*) FROM (SELECT " + cols + " FROM SmLst WHERE HdrCode=1 EXCEPT SELECT " + cols +
                   " FROM SmLst WHERE HdrCode=3) d"),
            "0");
  EXPECT_EQ(Scalar("SELECT string_agg(IssNum || Name, ',' ORDER BY IssNum) FROM SmIssues WHERE HdrCode=3"), "1Первый,2Второй");

  // A failure copies nothing and says so.
  Admin->Exec(QStringLiteral(
      "CREATE FUNCTION sm_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'нет'; END $$;"
      "CREATE TRIGGER sm_fail BEFORE INSERT ON SmIssues FOR EACH ROW EXECUTE FUNCTION sm_fail();"));
  ASSERT_TRUE(target.ReadByKey(Variant(4)));
  // With this flag off, the failure is reported through the ShowDatabaseError hook and a false
  // result instead of an exception.
  RaiseRecordErrors = false;
  int shown = 0;
  AmbHooks::ShowDatabaseError = [&](const EQueryException&) { ++shown; };
  EXPECT_FALSE(CopyEstimateContent(target, 1));
  // The hook refers to the local counter, so it is cleared before the test ends.
  AmbHooks::ShowDatabaseError = nullptr;
  EXPECT_EQ(shown, 1);
  // Header 4 had no content, so any line found here would come from a half-finished copy.
  EXPECT_EQ(Lines(4, 1) + Lines(4, 2), "0/0/00/0/0");
}

}  // namespace
