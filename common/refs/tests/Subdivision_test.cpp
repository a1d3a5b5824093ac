// Subdivisions: rows without a path land at the root when the reference is made.
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbFormList.h"
#include "FldEdit.h"
#include "FormSbd.h"
#include "GridSbd.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TableRec.h"
#include "WindowActions.h"
#include "PgConnection.h"
#include "Subdivision.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(SubdivisionTest, PathlessRowsMovedToRoot) {
  ResetSubdivisionState();
  amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
  // The rows cover a NULL path, an empty path and a real one. The last must come through
  // unchanged, which shows that only pathless rows are touched.
  admin.Exec(QString::fromUtf8("TRUNCATE subdivision;"
                               "INSERT INTO subdivision (keysbd, shifr, name, path, flggrp) VALUES"
                               " (1, '01', 'Бухгалтерия', NULL, ' '), (2, '02', 'Склад', '', ' '),"
                               " (3, '03', 'Цех', '\\0001\\', ' ');"));
  amb::test::OpenCurrentOnTest();
  // The path update is expected by the time this call returns, so the rows have to be in the table
  // before it.
  TSbdRefClass* ref = SubdivisionRef();
  ASSERT_NE(ref, nullptr);
  EXPECT_TRUE(ref->IsTreeRef());
  // In SQL, joining text with NULL gives NULL, and string_agg skips NULLs. A row whose path stayed
  // NULL would therefore be missing from the result rather than show as empty.
  EXPECT_EQ(admin.Scalar(QStringLiteral("SELECT string_agg(keysbd || '=' || path, ',' ORDER BY keysbd) FROM subdivision")),
            QStringLiteral("1=\\,2=\\,3=\\0001\\"));
  // A new row takes its key from the table.
  TTableRec* rec = ref->Record();
  rec->ClearValues();
  rec->FieldByName(QStringLiteral("shifr"))->SetAsString(QStringLiteral("04"));
  rec->FieldByName(QStringLiteral("path"))->SetAsString(QStringLiteral("\\"));
  // TRUNCATE without RESTART IDENTITY leaves the sequence where it was, so it is set here to make
  // the key predictable: after setval to 10 the next value is 11.
  admin.Exec(QStringLiteral("SELECT setval('subdivision_keysbd_seq', 10)"));
  EXPECT_TRUE(rec->Insert());
  EXPECT_EQ(rec->FieldByName(QStringLiteral("keysbd"))->GetAsInteger(), 11);
  // The reference state is reset at both ends of the test, so neither this test nor the next one
  // works with a reference made for another database session.
  ResetSubdivisionState();
  FreeCurrentDatabase();
}

}  // namespace

namespace {

class SubdivisionWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetSubdivisionState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Row 1 has a full name equal to its name and row 2 a different one, the two cases that
    // FullNameFollowsTheName tells apart.
    Admin->Exec(QString::fromUtf8("TRUNCATE subdivision;"
                                  "INSERT INTO subdivision (keysbd, shifr, name, path, flggrp, FullName) VALUES"
                                  " (1, '01', 'Бухгалтерия', '\\', ' ', 'Бухгалтерия'),"
                                  " (2, '02', 'Склад', '\\', ' ', 'Центральный склад');"));
    amb::test::OpenCurrentOnTest();
    // The form list is made once and TearDown does not free it, so a later test finds it and skips
    // this step.
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    InstallRefWindowHooks();
  }
  void TearDown() override {
    ResetSubdivisionState();
    FreeCurrentDatabase();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
};

// The list keeps its own order led by the group path and edits a record of its own.
TEST_F(SubdivisionWindowTest, ListWindow) {
  TSbdRefClass* ref = SubdivisionRef();
  EXPECT_EQ(ref->GetGridClass(), &TGridSbd::staticMetaObject);
  EXPECT_EQ(ref->GetEditFormClass(), &TFormSbd::staticMetaObject);
  TGridSbd w;
  w.SetRef(ref);
  QStringList sort;
  w.GetDefaultSortFields(sort);
  ASSERT_FALSE(sort.isEmpty());
  EXPECT_EQ(sort.first(), QString::fromUtf8("Группа;FullPath"));
  // The list must not share the reference's record: otherwise moving through the list and reading
  // by code through the reference would overwrite each other's values.
  EXPECT_NE(w.DataTableRec(), ref->Record());
  EXPECT_EQ(w.DataTableRec()->GetTableName().toLower(), QStringLiteral("subdivision"));

  QWidget form;
  // The parent widget owns the lookup and deletes it at the end of the test.
  auto* edit = new TAmbFldRefLookup(&form);
  edit->SetRef(ref);
  EXPECT_EQ(edit->FilterType, AmbEFTLeft);
  EXPECT_TRUE(edit->AutoShow);
}

// The full name follows a changed name only while it repeated the old name (ignoring case).
TEST_F(SubdivisionWindowTest, FullNameFollowsTheName) {
  // In row 1 both texts were "Бухгалтерия", so the full name becomes "Отдел учета" with the name.
  // In row 2 the full name was "Центральный склад" and stays so when "Склад" becomes "Склад N1".
  const struct {
    int Key;
    const char* Name;
    const char* Full;
  } rows[] = {
      {1, "Отдел учета", "Отдел учета"},
      {2, "Склад N1", "Центральный склад"},
  };
  for (const auto& r : rows) {
    TSbdRefClass* ref = SubdivisionRef();
    // Loads the row into the reference's own record, which the form is then given to edit. It must
    // come first, because the rule compares with the old name held there.
    ASSERT_TRUE(ref->ReadByCode(Variant(r.Key)));
    TFormSbd form;
    form.SetModeAndRecord(actChange, ref->Record());
    form.SetRef(ref);
    form.show();
    // Lets the pending show events run before visibility is checked.
    QApplication::processEvents();
    EXPECT_TRUE(form.PFullName->isVisible());
    EXPECT_EQ(form.LFullName->text(), QString::fromUtf8("Полное наименование"));
    form.eName->setText(QString::fromUtf8(r.Name));
    // Setting the text alone does not go through the field. Posting it does, and that is when the
    // full name is adjusted.
    ASSERT_TRUE(form.eName->PostToField());
    EXPECT_EQ(ref->Record()->FieldByName(QStringLiteral("FullName"))->GetAsString(), QString::fromUtf8(r.Full)) << r.Key;
    // The record and the edit on screen are checked separately, since the field could change
    // without the window showing it.
    EXPECT_EQ(form.EFullName->text(), QString::fromUtf8(r.Full)) << r.Key;
    // The form now holds unsaved changes, so it is closed through the helper that leaves without
    // saving.
    amb::test::leaveWithoutSaving([&] { form.BtnCancelClick(); });
  }
}

}  // namespace
