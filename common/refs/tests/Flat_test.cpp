// Individuals: the reference's names, the edit window with its history, the search criteria.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "FldEdit.h"
#include "Flat.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "RefClass.h"
#include "RefWindowTest.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Drives the individuals reference through its real windows on the test database, and checks the
// search condition builder without one. The fixture fills the tables but leaves opening the
// application's database to each test, which may first change the table or add rows. Modal windows
// are handled by a callback registered before the call that opens them. Results are then read back
// from the tables, the window's fields or the lists.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class FlatTest : public amb::test::RefWindowTest {
protected:
  void SetUp() override {
    ResetFlatState();
    ConnectAdmin();
    // UsrList is not truncated, only user 61 is replaced, so repeated runs don't collide and other
    // users remain.
    Admin->Exec(U("TRUNCATE Flat; TRUNCATE FlatHistory; DELETE FROM UsrList WHERE UsrCode = 61;"
                  "INSERT INTO UsrList (UsrCode, UsrName, ShrName) VALUES (61, 'amb_t_admin', 'Админ');"
                  "INSERT INTO Flat (keycnt, numcnt, FIO, family, Name, Patronymic, del, path, flggrp, Phone, Address) VALUES"
                  " (1, 'L1', 'Иванов И.И.', 'Иванов', 'Иван', 'Иванович', 0, '\\', ' ', '111', 'ул. Ленина, 1');"));
  }
  // Kept out of SetUp so that a test can drop a column or insert rows first; what is read on
  // opening then matches the table.
  void OpenDb() {
    OpenWindows(true);
  }
  void TearDown() override {
    ResetFlatState();
    CloseWindows();
  }
  // Opens the person's edit window in change mode; Edit runs on it before OK.
  bool EditPerson(const std::function<void(TFormFlat*)>& Edit, const QString& Png = QString()) {
    TFlaTRefClass* ref = FlatRef();
    // The record must be loaded first, since EditRefRecord below works on ref->Record().
    EXPECT_TRUE(ref->ReadByCode(Variant(1)));
    // Registered ahead of EditRefRecord, which returns only after the window closes; the captured
    // references therefore stay valid while the callback runs.
    amb::test::onModal([&](QWidget* Window) {
      auto* form = qobject_cast<TFormFlat*>(Window);
      ASSERT_NE(form, nullptr);
      Edit(form);
      if (!Png.isEmpty()) {
        // The second page is brought to front and events are processed so that it is drawn before
        // the grab; then the first page returns before OK.
        form->Pages->setCurrentIndex(1);
        QApplication::processEvents();
        amb::test::grabPng(form, amb::test::screensFolder() + Png);
        form->Pages->setCurrentIndex(0);
      }
      form->BtnOk->click();
    });
    return EditRefRecord(ref, actChange, ref->Record());
  }
};

// Three saves in a row: the first changes nothing and leaves 0 history rows, the second turns
// phone 111 into 222 and adds one, the third only looks at the window.
TEST_F(FlatTest, HistoryRecordsRealChangesOnly) {
  OpenDb();
  amb::test::ScriptedPrompter prompter;
  // An unchanged save writes nothing.
  EXPECT_TRUE(EditPerson([](TFormFlat*) {}));
  EXPECT_EQ(Q(QStringLiteral("SELECT count(*) FROM FlatHistory")), QStringLiteral("0"));
  EXPECT_TRUE(EditPerson([](TFormFlat* Form) {
    Form->ePhone->setText(QStringLiteral("222"));
    // Puts the typed text into the record's field before OK is pressed.
    Form->ePhone->PostToField();
  }));
  // Joins all of the person's history rows, so one triple without a comma also proves there is
  // exactly one step. It holds the new phone, 222, not the old 111.
  EXPECT_EQ(Q(QStringLiteral("SELECT string_agg(FIO || ':' || Phone || ':' || UserId, ',') FROM FlatHistory WHERE KeyCnt = 1")),
            U("Иванов И.И.:222:61"));
  // The page lists the step with its user.
  EXPECT_TRUE(EditPerson(
      [](TFormFlat* Form) {
        EXPECT_TRUE(Form->HistoryOn);
        EXPECT_FALSE(Form->pNameParts->isVisible());
      },
      QStringLiteral("/flat-history-page.png")));
}

TEST_F(FlatTest, NamesWithoutTheFullNameColumn) {
  // Dropped before OpenDb, so the reference finds no FIO and builds the name from family, first
  // name and patronymic.
  Admin->Exec(QStringLiteral("ALTER TABLE Flat DROP COLUMN FIO"));
  OpenDb();
  TFlaTRefClass* ref = FlatRef();
  EXPECT_FALSE(ref->HasFIO);
  ASSERT_TRUE(ref->ReadByCode(Variant(1)));
  EXPECT_EQ(ref->GetNameText(), U("Иванов Иван Иванович"));
  EXPECT_TRUE(ref->NameSelectExpr(QString(), QStringLiteral("flat.")).endsWith(QStringLiteral(" Family")));
  // With an empty prefix the qualified family field must be valid SQL by itself, and the server
  // returns the whole joined name, not just "Иванов".
  EXPECT_EQ(Q(QStringLiteral("SELECT ") + ref->QualifyField(QString(), QStringLiteral("family")) + QStringLiteral(" FROM Flat")),
            U("Иванов Иван Иванович"));
}

TEST_F(FlatTest, CorrectionFindsBySubstringOfTheFullName) {
  // Row 2 has the sought name in the middle and row 3 lacks it, so a substring search finds rows 1
  // and 2, while a match from the left would find row 1 alone.
  Admin->Exec(U("INSERT INTO Flat (keycnt, numcnt, FIO, del, path) VALUES"
                " (2, 'L2', 'Петров Иванов И.И.', 0, '\\'), (3, 'L3', 'Сидоров', 0, '\\');"));
  OpenDb();
  amb::test::ScriptedPrompter prompter;
  TFormCorrectFlat w;
  w.SetRef(FlatRef());
  w.SourceCodes = QStringLiteral("1");
  w.show();
  QApplication::processEvents();
  EXPECT_EQ(w.SourceList->GetRecordCount(), 1);
  // FindSimilar opens the criteria window modally, so its handler has to be waiting beforehand.
  amb::test::onModal([](QWidget* Window) {
    auto* find = qobject_cast<TFormFindFlat*>(Window);
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->eFIO->isChecked());
    EXPECT_FALSE(find->pParts->isVisible());
    // The button's id is the value stored in FIOOpt, here 2 for a substring.
    find->FIOOptGroup->button(2)->setChecked(true);
    find->BtnOk->click();
  });
  w.FindSimilar();
  EXPECT_EQ(w.Criteria.FieldByName(QStringLiteral("FIOOpt"))->GetAsInteger(), 2);
  // "Иванов И.И." within "Петров Иванов И.И." and itself.
  EXPECT_EQ(w.CandidateList->GetRecordCount(), 2);
}

// A plain TEST with no fixture: the condition is built from two in-memory records.
TEST(FlatSearchTest, Conditions) {
  TTableRec criteria;
  criteria.DeclareFields({"FIO SMALLINT", "Family SMALLINT", "Name SMALLINT", "Patronymic SMALLINT", "Address SMALLINT",
                          "Passport SMALLINT", "Phone SMALLINT", "FIOExists SMALLINT", "FIOOpt SMALLINT"});
  // The row declares fewer fields than the criteria; those it lacks, such as Phone, are never
  // ticked in the cases.
  TTableRec row;
  row.DeclareFields({"FIO VARCHAR(200)", "Family VARCHAR(60)", "Address VARCHAR(255)"});
  // For the full name, option 0 gives 'Иванов%' and 2 gives '%Иванов%'; the parts case compares
  // for equality in upper case, joined by AND. With FIOExists false a ticked FIO adds nothing, and
  // with no condition left there is no WHERE either. The apostrophe in О'Хара comes out doubled.
  struct TCase {
    const char* Label;
    const char* On;  // the ticked criteria
    int Opt;
    bool FIOExists;
    const char* Where;
  } cases[] = {
      {"substring", "FIO", 2, true, "WHERE COALESCE(FIO,'') ILIKE '%Иванов%' ESCAPE '\\'"},
      {"left", "FIO", 0, true, "WHERE COALESCE(FIO,'') ILIKE 'Иванов%' ESCAPE '\\'"},
      {"full name ignored without the column", "FIO", 2, false, ""},
      {"parts", "Family,Address", 3, false,
       "WHERE upper(COALESCE(Family,'')) = upper('Иванов') AND upper(COALESCE(Address,'')) = upper('ул. О''Хара')"},
  };
  for (const TCase& c : cases) {
    // Clears the ticks of the previous case, which would otherwise add their own conditions.
    criteria.ClearValues();
    for (const QString& f : QString::fromUtf8(c.On).split(QLatin1Char(','))) criteria.FieldByName(f)->SetAsInteger(1);
    criteria.FieldByName(QStringLiteral("FIOOpt"))->SetAsInteger(c.Opt);
    row.FieldByName(QStringLiteral("FIO"))->SetAsString(U("Иванов"));
    row.FieldByName(QStringLiteral("Family"))->SetAsString(U("Иванов"));
    row.FieldByName(QStringLiteral("Address"))->SetAsString(U("ул. О'Хара"));
    EXPECT_EQ(FlatFindCondition(criteria, row, c.FIOExists), U(c.Where)) << c.Label;
  }
}

}  // namespace
