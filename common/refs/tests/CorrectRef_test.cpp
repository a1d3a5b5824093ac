// The correction and merge engine on legal entities: dependencies from the catalogue, the
// candidates, the receiver rules, the field-merge dialog and the merge of each row as one
// transaction.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "CorrectRef.h"
#include "DataSet.h"
#include "Firm.h"
#include "GridSpr.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "RefWindowTest.h"
#include "ScriptedPrompter.h"
#include "SqlUtils.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Cuts the compared columns down to a short list of "column=caption" entries. NoSuchColumn is not
// in Firm, so the dialog must leave it out and show two rows: Inn as row 0 and name as row 1.
class TTestMerge : public TFormMergeRef {
public:
  using TFormMergeRef::TFormMergeRef;
  void GetFieldCaptions(QStringList& List) override {
    List = QStringList{U("Inn=ИНН"), U("name=Наименование"), U("NoSuchColumn=Нет")};
  }
};

// Supplies the hooks the base window asks for: the grid class of each list and the field-merge
// dialog.
class TTestCorrect : public TFormCorrectRef {
public:
  using TFormCorrectRef::TFormCorrectRef;
  bool WithMerge = true;
  const QMetaObject* GetGridClass(bool IsSource) override {
    return IsSource ? &TGridSpr::staticMetaObject : &TGridRefDst::staticMetaObject;
  }
  // A null result means the window has no field-merge dialog to offer.
  TFormMergeRef* CreateMergeForm() override { return WithMerge ? new TTestMerge(this) : nullptr; }
};

// Receiver 10 has no INN, while 11 and 12 have different ones, so a value taken from a candidate
// shows in the result. Row 12 has no GuidID, which tests the log of an unregistered entity.
// Documents and employees point at these codes, and DroppedDoc is named in AmbDepend without
// having a table.
class CorrectRefTest : public amb::test::RefWindowTest {
protected:
  void SetUp() override {
    ResetFirmState();
    ConnectAdmin();
    // Documents whose CorCode means a legal entity only where Kind is 1.
    Admin->Exec(U("DROP TABLE IF EXISTS MergeDoc; CREATE TABLE MergeDoc (id INTEGER, Kind INTEGER, CorCode INTEGER);"
                  "TRUNCATE Firm; TRUNCATE AmbTablesLink; DELETE FROM Employee WHERE keyemp IN (501, 502);"
                  "INSERT INTO Firm (code, shifr, name, del, path, flggrp, Inn, GuidID) VALUES"
                  " (10, 'R10', 'Альфа 10', 0, '\\', ' ', NULL, 'a0000000-0000-0000-0000-000000000010'),"
                  " (11, 'C11', 'Альфа 11', 0, '\\', ' ', '7701', 'a0000000-0000-0000-0000-000000000011'),"
                  " (12, 'C12', 'Альфа 12', 0, '\\', ' ', '7702', NULL);"
                  "INSERT INTO MergeDoc VALUES (1, 1, 11), (2, 2, 11), (3, 1, 12), (4, 2, 12), (5, 1, 10);"
                  "INSERT INTO Employee (keyemp, family, OwnCode) VALUES (501, 'Сторонний', 11), (502, 'Другой', 12);"
                  "DELETE FROM AmbDepend WHERE upper(DstTbl) IN ('MERGEDOC', 'DROPPEDDOC');"
                  "INSERT INTO AmbDepend (SrcTbl, SrcCol, DstTbl, DstCol, DstWhere) VALUES"
                  " ('Firm', 'code', 'MergeDoc', 'CorCode', 'Kind=1 OR Kind=3'),"
                  " ('Firm', 'code', 'DroppedDoc', 'CorCode', NULL);"));
    // Opened last, when the tables and the dependency rows are already in place.
    OpenWindows(true);
  }
  // Takes away only what SetUp added to the shared tables. SetUp deletes the same rows before
  // inserting them, so leftovers of an interrupted run do not get in the way.
  void TearDown() override {
    Admin->Exec(U("DROP TABLE IF EXISTS MergeDoc; DELETE FROM AmbDepend WHERE upper(DstTbl) IN ('MERGEDOC', 'DROPPEDDOC');"
                  "DELETE FROM Employee WHERE keyemp IN (501, 502);"));
    ResetFirmState();
    CloseWindows();
  }
  // Gives "id:CorCode" pairs in order of id. Before a merge the text is 1:11,2:11,3:12,4:12,5:10.
  QString Docs() { return Q(QStringLiteral("SELECT string_agg(id || ':' || CorCode, ',' ORDER BY id) FROM MergeDoc")); }

  // The window on legal entities with candidates 10, 11, 12, receiver 10, and Marks marked.
  std::unique_ptr<TTestCorrect> OpenWindow(const std::vector<int>& Marks) {
    auto w = std::make_unique<TTestCorrect>();
    w->SetRef(FirmRef());
    w->show();
    QApplication::processEvents();
    AddCandidates(*w->Ref, {Variant(10), Variant(11), Variant(12)});
    w->CandidateList->Reopen();
    // Comes after the Reopen above, since a re-read of the list may clear the receiver.
    w->SetReceiver(Variant(10));
    TDataSet* ds = w->CandidateList->GetDataSet();
    for (int key : Marks) {
      // The bookmark is taken from the current row, so each key must be located first. EXPECT is
      // used because the ASSERT macros return without a value and cannot stand in a function that
      // returns one.
      EXPECT_TRUE(ds->Locate(QStringLiteral("code"), Variant(key), {}));
      w->CandidateList->DataGrid()->SelectedRows().Insert(ds->GetBookmark());
    }
    return w;
  }

};

TEST_F(CorrectRefTest, DependenciesKeepOnlyWhatTheDatabaseHas) {
  std::vector<QString> got;
  for (const TDependItem& d : ReadMergeDependencies(*FirmRef())) got.push_back(d.DstTbl + QLatin1Char('.') + d.DstCol);
  // Compared without regard to case, because PostgreSQL folds unquoted names to lower case.
  const auto has = [&](const QString& s) {
    return std::any_of(got.begin(), got.end(), [&](const QString& g) { return g.compare(s, Qt::CaseInsensitive) == 0; });
  };
  EXPECT_TRUE(has(QStringLiteral("MergeDoc.CorCode")));
  EXPECT_TRUE(has(QStringLiteral("Employee.OwnCode")));
  EXPECT_FALSE(has(QStringLiteral("DroppedDoc.CorCode")));
}

// Covers a whole successful merge: the choice of fields, the confirmation, the moved references,
// the state of the merged rows and the log.
TEST_F(CorrectRefTest, MergeRepointsRemovesAndLogsWithTheChosenFields) {
  amb::test::ScriptedPrompter prompter;
  auto w = OpenWindow({11, 12});
  int bands = 0;
  QStringList fields;
  amb::test::onModal([&](QWidget* Window) {
    auto* merge = dynamic_cast<TFormMergeRef*>(Window);
    ASSERT_NE(merge, nullptr);
    // Band 0 is the receiver 10; bands 1 and 2 are the marked candidates 11 and 12. That makes the
    // three bands expected below.
    bands = merge->BandCount();
    for (int r = 0; r < merge->RowCount(); ++r) fields << merge->RowField(r);
    // INN from the first candidate (11); the receiver's own check cannot be taken away.
    merge->SetCheck(0, 1, true);
    merge->SetCheck(1, 0, false);
    // Row 1 is the name, and its source is still the receiver although its check was cleared just
    // above. A field thus keeps a source.
    EXPECT_EQ(merge->RowSource(1), 0);
    EXPECT_EQ(merge->RowValue(0, 1), QStringLiteral("7701"));
    amb::test::grabPng(merge, amb::test::screensFolder() + QStringLiteral("/merge-ref-dialog.png"));
    merge->BtnOk->click();
  });
  prompter.AnswerYes();
  w->BtnDoClick();
  EXPECT_EQ(bands, 3);
  EXPECT_EQ(fields, (QStringList{QStringLiteral("Inn"), QStringLiteral("name")}));
  // The number counts the receiver too: two marked rows and the receiver make 3.
  EXPECT_EQ(prompter.Texts(), QStringList{U("Объединить 3 записей в одну?")});
  // Only the rows whose kind means a legal entity follow; kind 2 rows keep their code.
  EXPECT_EQ(Docs(), QStringLiteral("1:10,2:11,3:10,4:12,5:10"));
  // Employee 501 pointed at 11 and 502 at 12; both now point at the receiver.
  EXPECT_EQ(Q(QStringLiteral("SELECT string_agg(keyemp || ':' || OwnCode, ',' ORDER BY keyemp) FROM Employee WHERE keyemp IN (501, 502)")),
            QStringLiteral("501:10,502:10"));
  // The receiver takes INN 7701 from 11. The merged rows are not deleted from the table: they stay
  // with del 2 and their own INNs. COALESCE is needed because joining a NULL makes the whole piece
  // NULL, and string_agg would skip that row.
  EXPECT_EQ(Q(QStringLiteral("SELECT string_agg(code || ':' || del || ':' || COALESCE(Inn, '-'), ',' ORDER BY code) FROM Firm")),
            QStringLiteral("10:0:7701,11:2:7701,12:2:7702"));
  // One log row for each merged entity, holding its old key and the receiver's. Entity 12 was
  // never registered, so its SrcID is NULL and shows as "-".
  EXPECT_EQ(Q(QStringLiteral("SELECT string_agg(SrcTBL || ':' || SrcCode || ':' || COALESCE(SrcID::text, '-') || ':' || DstCode || ':' || "
                             "COALESCE(DstID::text, '-'), ',' ORDER BY SrcCode) FROM AmbTablesLink")),
            QStringLiteral("Firm:11:a0000000-0000-0000-0000-000000000011:10:a0000000-0000-0000-0000-000000000010,"
                           "Firm:12:-:10:a0000000-0000-0000-0000-000000000010"));
  EXPECT_TRUE(w->Merged);
  // Closing after a merge answers OK.
  w->close();
  EXPECT_EQ(w->ModalResult(), mrOk);
}

// Candidates are merged one after another, each in its own transaction, so a failure at 12 must
// undo all of 12 and nothing of 11.
TEST_F(CorrectRefTest, FailedRowStaysWholeAndEarlierRowsStayMerged) {
  amb::test::ScriptedPrompter prompter;
  // The trigger lets the documents of 11 through and raises an error for a document that still
  // points at 12. Document 4 also has code 12, but its kind is 2, so document 3 is the one that
  // sets off the error.
  Admin->Exec(QStringLiteral("CREATE FUNCTION mergedoc_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                             "IF OLD.CorCode = 12 THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$;"
                             "CREATE TRIGGER mergedoc_fail BEFORE UPDATE ON MergeDoc FOR EACH ROW EXECUTE FUNCTION mergedoc_fail();"));
  auto w = OpenWindow({11, 12});
  amb::test::onModal([&](QWidget* Window) {
    if (auto* merge = dynamic_cast<TFormMergeRef*>(Window)) merge->BtnOk->click();
  });
  prompter.AnswerYes();
  // The database error is passed on to the caller of BtnDoClick.
  EXPECT_ANY_THROW(w->BtnDoClick());
  // Document 1 has moved to 10 with the merge of 11, while document 3 keeps 12.
  EXPECT_EQ(Docs(), QStringLiteral("1:10,2:11,3:12,4:12,5:10"));
  // Holds whichever table is updated first: a change to Employee made before the error must be
  // rolled back with the rest.
  EXPECT_EQ(Q(QStringLiteral("SELECT OwnCode FROM Employee WHERE keyemp = 502")), QStringLiteral("12"));
  EXPECT_EQ(Q(QStringLiteral("SELECT string_agg(code || ':' || del, ',' ORDER BY code) FROM Firm")), QStringLiteral("10:0,11:2,12:0"));
  EXPECT_EQ(Q(QStringLiteral("SELECT string_agg(SrcCode::text, ',') FROM AmbTablesLink")), QStringLiteral("11"));
  // The flag stays false even though 11 was merged, because the run as a whole did not finish.
  EXPECT_FALSE(w->Merged);
  // The trigger goes first, as PostgreSQL refuses to drop a function that a trigger still uses.
  // Dropping the table in TearDown would not remove the function.
  Admin->Exec(QStringLiteral("DROP TRIGGER mergedoc_fail ON MergeDoc; DROP FUNCTION mergedoc_fail();"));
}

// Each block opens its own window and destroys it before the next. The data is compared once at
// the end, so a change made by any of the blocks would show there.
TEST_F(CorrectRefTest, NothingChangesWithoutMarksOrAfterCancel) {
  amb::test::ScriptedPrompter prompter;
  {
    // Only the receiver marked: it is unmarked, and nothing is left to merge.
    auto w = OpenWindow({10});
    prompter.Answer(IDOK);
    w->BtnDoClick();
    EXPECT_EQ(prompter.Texts(), QStringList{U("Необходимо отметить хотя бы одну запись для объединения")});
  }
  // Forgets the first message, so that the exact comparison in the last block sees only its own.
  prompter.Clear();
  {
    auto w = OpenWindow({11});
    amb::test::onModal([&](QWidget* Window) {
      auto* merge = dynamic_cast<TFormMergeRef*>(Window);
      ASSERT_NE(merge, nullptr);
      // A different INN is chosen before Cancel, so the final check that entity 10 still has none
      // proves the choice was dropped.
      merge->SetCheck(0, 1, true);
      merge->BtnCancel->click();
    });
    w->BtnDoClick();
    EXPECT_FALSE(w->Merged);
    w->close();
    EXPECT_NE(w->ModalResult(), mrOk);
  }
  {
    // No receiver.
    auto w = OpenWindow({11});
    // Takes away the receiver that OpenWindow has set; the marked candidate stays.
    w->SetReceiver(Variant::Null());
    prompter.Answer(IDOK);
    w->BtnDoClick();
    EXPECT_EQ(prompter.Texts(), QStringList{U("Установите приемника")});
  }
  EXPECT_EQ(Docs(), QStringLiteral("1:11,2:11,3:12,4:12,5:10"));
  EXPECT_EQ(Q(QStringLiteral("SELECT string_agg(code || ':' || del || ':' || COALESCE(Inn, '-'), ',' ORDER BY code) FROM Firm")),
            QStringLiteral("10:0:-,11:0:7701,12:0:7702"));
  EXPECT_EQ(Q(QStringLiteral("SELECT count(*) FROM AmbTablesLink")), QStringLiteral("0"));
}

TEST_F(CorrectRefTest, ReceiverFollowsTheRulesOfReopening) {
  auto w = OpenWindow({});
  TDataSet* ds = w->CandidateList->GetDataSet();
  ASSERT_TRUE(ds->Locate(QStringLiteral("code"), Variant(11), {}));
  // Takes the current row as the receiver, so 11 replaces the 10 set by OpenWindow.
  w->CandidateSelected();
  EXPECT_EQ(w->ReceiverKey().ToInt(), 11);
  EXPECT_TRUE(SqlVarLiteral(w->ReceiverGuid).contains(QStringLiteral("a0000000-0000-0000-0000-000000000011"), Qt::CaseInsensitive))
      << SqlVarLiteral(w->ReceiverGuid).toStdString();
  // The re-read after the choice keeps it; any later one clears it.
  w->CandidateList->Reopen();
  amb::test::grabPng(w.get(), amb::test::screensFolder() + QStringLiteral("/correct-ref-window.png"));
  EXPECT_EQ(w->ReceiverKey().ToInt(), 11);
  // The first re-read used up the exception made for the choice and set this flag, so the next one
  // clears the receiver.
  EXPECT_TRUE(w->ClearOnReopen);
  w->CandidateList->Reopen();
  EXPECT_TRUE(RefKeyIsEmpty(w->ReceiverKey())) << w->ReceiverKey().ToString().toStdString();
  // Candidates come from a search condition; an empty key list adds nothing.
  FillCandidates(*w->Ref, QStringLiteral("WHERE Inn IS NOT NULL"));
  AddCandidates(*w->Ref, {});
  w->CandidateList->Reopen();
  // Entities 11 and 12 have an INN and 10 has none. The list held all three before, so a count of
  // 2 also shows that FillCandidates replaces the earlier candidates instead of adding to them.
  EXPECT_EQ(w->CandidateList->GetRecordCount(), 2);
}

}  // namespace
