// The legal entities' correction window: opened from the list over its marked rows, the
// search by criteria, the registration of a candidate and the compared columns.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "CorrectFirm.h"
#include "DataSet.h"
#include "Firm.h"
#include "FltFlags.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "RefWindowTest.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QButtonGroup>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Tests share five legal entities but open the database themselves, since one of them must change
// the table before the windows read it.
class CorrectFirmTest : public amb::test::RefWindowTest {
protected:
  void SetUp() override {
    ResetFirmState();
    ConnectAdmin();
    // Rows 1 and 2 share INN 7701, so a search by INN has a pair to find. Row 1 has a GuidID and
    // row 2 has none, which makes 2 the one to register. Rows 4 and 5 hold the two kinds of empty
    // INN, NULL and ''.
    Admin->Exec(U("TRUNCATE Firm; TRUNCATE AmbTablesLink;"
                  "INSERT INTO Firm (code, shifr, name, del, path, flggrp, Inn, GuidID, OldCode) VALUES"
                  " (1, 'A1', 'ООО \"Ромашка\"', 0, '\\', ' ', '7701', 'b0000000-0000-0000-0000-000000000001', 0),"
                  " (2, 'A2', 'Ромашка ООО', 0, '\\', ' ', '7701', NULL, 5),"
                  " (3, 'A3', 'ЗАО Лютик', 0, '\\', ' ', '7702', NULL, 0),"
                  " (4, 'A4', 'ИП Пустой', 0, '\\', ' ', NULL, NULL, 0),"
                  " (5, 'A5', 'ИП Пустой 2', 0, '\\', ' ', '', NULL, 0);"));
  }
  void OpenDb() {
    OpenWindows(true);
  }
  void TearDown() override {
    ResetFirmState();
    CloseWindows();
  }
};

// One walk through the window in which each step uses the state left by the one before: the search
// fills the candidates, the registration needs a receiver among them, and the merge dialog needs a
// marked candidate.
TEST_F(CorrectFirmTest, SearchRegisterAndMerge) {
  OpenDb();
  amb::test::ScriptedPrompter prompter;
  TFormCorrectFirm w;
  w.SetRef(FirmRef());
  // Only integer keys reach the list's condition.
  w.SourceCodes = QStringLiteral("1, 3,0) OR (1=1");
  w.show();
  QApplication::processEvents();
  EXPECT_TRUE(w.windowTitle().startsWith(U("Сведение юр.лиц")));
  auto* src = qobject_cast<TGridFirmSrc*>(w.SourceList.data());
  ASSERT_NE(src, nullptr);
  // The source list shows only the caller's rows while "Внешней список" is on.
  EXPECT_TRUE(src->FltCodes->GetIsOn());
  // Split at the commas, the text gives 1, 3 and "0) OR (1=1". The last piece is no integer and
  // drops out, which leaves rows 1 and 3. Taken whole into the condition, 1=1 would have let
  // through all five rows.
  EXPECT_EQ(src->GetRecordCount(), 2);
  EXPECT_FALSE(src->nUtils->menuAction()->isVisible());

  // The default criteria (INN) on row 1 find every row with its INN, itself included.
  ASSERT_TRUE(src->GetDataSet()->Locate(QStringLiteral("code"), Variant(1), {}));
  // The handler is set before the call that opens the dialog, because a modal call does not return
  // until the dialog is closed. The click on OK is what lets FindSimilar go on.
  amb::test::onModal([](QWidget* Window) {
    auto* find = qobject_cast<TFormFindFirm*>(Window);
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->eInn->isChecked());
    EXPECT_FALSE(find->eNameOpt->isEnabled());
    find->BtnOk->click();
  });
  w.FindSimilar();
  // Rows 1 and 2 have INN 7701, row 3 has 7702, and the empty INNs of 4 and 5 do not match.
  EXPECT_EQ(w.CandidateList->GetRecordCount(), 2);

  // Registration of the unregistered candidate 2.
  auto* dst = qobject_cast<TGridFirmDst*>(w.CandidateList.data());
  ASSERT_NE(dst, nullptr);
  TDataSet* ds = dst->GetDataSet();
  ASSERT_TRUE(ds->Locate(QStringLiteral("code"), Variant(1), {}));
  // Makes the current row, 1, the receiver. The cursor then moves to row 2, so the receiver and
  // the row to register differ.
  w.CandidateSelected();
  ASSERT_TRUE(ds->Locate(QStringLiteral("code"), Variant(2), {}));
  dst->UpdateCommands();
  EXPECT_TRUE(dst->BtnRegister->isEnabled());
  prompter.AnswerYes();
  w.RegisterCandidate();
  // PostgreSQL gives a true boolean as the text "t".
  EXPECT_EQ(Q(QStringLiteral("SELECT GuidID IS NOT NULL FROM Firm WHERE code = 2")), QStringLiteral("t"));
  // The receiver stays after the re-read that follows.
  EXPECT_EQ(w.ReceiverKey().ToInt(), 1);
  // The list was read again after the registration, so the cursor is put back on row 2 before the
  // button state is worked out for it.
  ASSERT_TRUE(ds->Locate(QStringLiteral("code"), Variant(2), {}));
  dst->UpdateCommands();
  EXPECT_FALSE(dst->BtnRegister->isEnabled());
  amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/correct-firm-window.png"));

  // The merge dialog compares the columns the table has, in the list's order.
  dst->DataGrid()->SelectedRows().Insert(ds->GetBookmark());
  QStringList fields;
  amb::test::onModal([&](QWidget* Window) {
    auto* merge = dynamic_cast<TFormMergeFirm*>(Window);
    ASSERT_NE(merge, nullptr);
    for (int r = 0; r < merge->RowCount(); ++r) fields << merge->RowField(r);
    merge->BtnCancel->click();
  });
  w.BtnDoClick();
  ASSERT_GE(fields.size(), 3);
  EXPECT_EQ(fields.mid(0, 3), (QStringList{QStringLiteral("Inn"), QStringLiteral("KPP"), QStringLiteral("name")}));
  // The full table gives 26 compared columns; the last test drops two of them and expects 24.
  EXPECT_EQ(fields.size(), 26);
}

TEST_F(CorrectFirmTest, CriteriaDialogNeedsOneCriterion) {
  OpenDb();
  amb::test::ScriptedPrompter prompter;
  TTableRec criteria;
  criteria.DeclareFields({"Name SMALLINT", "Account SMALLINT", "INN SMALLINT", "KPP SMALLINT", "NameOpt SMALLINT"});
  criteria.ClearValues();
  TFormFindFirm find;
  // The dialog works on this record: the choices made in it are read back from the same object
  // after OK.
  find.SetModeAndRecord(actChange, &criteria);
  prompter.Answer(IDOK);
  amb::test::onModal([](QWidget* Window) {
    auto* f = qobject_cast<TFormFindFirm*>(Window);
    ASSERT_NE(f, nullptr);
    f->BtnOk->click();  // nothing ticked: refused
    // The refused OK leaves the dialog open, so the same handler can go on to tick a criterion and
    // press OK again.
    f->eName->setChecked(true);
    EXPECT_TRUE(f->eNameOpt->isEnabled());
    f->NameOptGroup->button(2)->setChecked(true);
    f->BtnOk->click();
  });
  EXPECT_EQ(find.ShowModal(), mrOk);
  // Exactly one message: the first OK was refused and the second passed without a word.
  EXPECT_EQ(prompter.Texts(), QStringList{U("Необходимо задействовать один из критериев")});
  EXPECT_EQ(criteria.FieldByName(QStringLiteral("Name"))->GetAsInteger(), 1);
  EXPECT_EQ(criteria.FieldByName(QStringLiteral("NameOpt"))->GetAsInteger(), 2);
}

TEST_F(CorrectFirmTest, MergeDialogLeavesOutMissingColumns) {
  // The columns must go before OpenDb, so that the windows meet the table already without them.
  Admin->Exec(QStringLiteral("ALTER TABLE Firm DROP COLUMN KPP; ALTER TABLE Firm DROP COLUMN OKONH;"));
  OpenDb();
  TFormMergeFirm merge;
  merge.SetRef(FirmRef());
  merge.SetCandidateList({Variant(2)}, {QStringLiteral("A2")});
  merge.SetReceiver(Variant(1));
  QStringList fields;
  for (int r = 0; r < merge.RowCount(); ++r) fields << merge.RowField(r);
  EXPECT_FALSE(fields.contains(QStringLiteral("KPP")));
  EXPECT_FALSE(fields.contains(QStringLiteral("OKONH")));
  EXPECT_EQ(fields.size(), 24);
}

}  // namespace
