// The list windows of the journals and of the journal-orders and statements, driven through
// their actions on the real database.
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSectionTest.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FormCOSGURef.h"
#include "FormRef.h"
#include "GridOrvRef.h"
#include "GridSpr.h"
#include "GridZho_.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "SessionSettings.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Shows the reference lists as real widgets, adds rows through their modal edit window and checks
// both what the grid displays and what reaches the tables. SetUp seeds rows of differing charts
// and types, installs the hooks and starts the section on chart P1 at place 01; Open and AddRow
// then drive the windows. The last test shows an edit window by itself, without a list.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class BuhRefWindowsTest : public BuhSectionTest {
protected:
  void SetUp() override {
    // In each table just one row fits the journal or journal-order list under test, so a lost
    // restriction would show as a record count of 2.
    Seed(U("TRUNCATE BUHZHO, buhorved;"
           "INSERT INTO BUHZHO (Plan_Id, Shifr, Name, Kind, Path) VALUES ('P1', '1', 'Банк', 2, '201.11.2.5'),"
           " ('P2', '9', 'Чужой', 1, NULL);"
           "INSERT INTO buhorved (shifr, name, type, place, Filter) VALUES ('1', 'ЖО 1', 1, '01', '201'),"
           " ('2', 'Ведомость', 0, '01', '101');"));
    // The fixture's TearDown does not free the form list, so a later test may find it already
    // there.
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    InstallRefWindowHooks();
    StartSection();
    SetCurrentPlace(QStringLiteral("01"));
  }
  // The caption of the list's column of Field.
  static QString ColumnCaption(TGridSpr& W, const QString& Field) {
    TDBGridColumns& columns = W.DataGrid()->Columns();
    for (int i = 0; i < columns.Count(); ++i)
      if (columns[i]->FieldName().compare(Field, Qt::CaseInsensitive) == 0) return columns[i]->Caption();
    // A missing column gives a text no caption equals, so the comparison fails with a readable
    // value.
    return QStringLiteral("<none>");
  }
  template <class W>
  std::unique_ptr<W> Open(TCustomRef* Ref) {
    // The caller owns the window. As a local of the test body it is destroyed before TearDown
    // frees the section and the database.
    auto w = std::make_unique<W>();
    w->SetRef(Ref);
    w->resize(760, 320);
    w->show();
    QApplication::processEvents();
    return w;
  }
  // Adds a row through the list's edit window.
  void AddRow(TGridSpr& W, const QString& Shifr, const QString& Name) {
    // The handler has to be in place before the action runs, because ExecuteAction does not return
    // until the modal window is closed.
    amb::test::onModal([&](QWidget* Window) {
      auto* form = qobject_cast<TFormRef*>(Window);
      ASSERT_NE(form, nullptr);
      form->eShifr->setText(Shifr);
      form->eName->setText(Name);
      form->BtnOk->click();
    });
    W.ExecuteAction(actAdd);
  }
};

TEST_F(BuhRefWindowsTest, JournalsOfTheChartWithKindAndAccount) {
  EXPECT_EQ(BuhZhoRef()->GridClass, &TGridZho_::staticMetaObject);
  auto w = Open<TGridZho_>(BuhZhoRef());
  TDataSet* ds = w->GetDataSet();
  ASSERT_TRUE(ds && ds->Active());
  EXPECT_EQ(ds->RecordCount(), 1);
  EXPECT_EQ(ds->FieldByName(QStringLiteral("Kind"))->DisplayText(), U("Банк"));
  EXPECT_EQ(ColumnCaption(*w, QStringLiteral("Kind")), U("Тип"));
  EXPECT_EQ(ColumnCaption(*w, QStringLiteral("Acc")), U("Счета"));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("Path"))->DisplayText(), QStringLiteral("2.201.11.5"));
  EXPECT_TRUE(amb::test::grabPng(w.get(), amb::test::screensFolder() + QStringLiteral("/journal-list.png")));
  AddRow(*w, QStringLiteral("2"), U("Касса"));
  // AddRow fills in only the code and the name, so P1 can only have come from the current chart.
  EXPECT_EQ(Admin->Scalar(U("SELECT Plan_Id FROM BUHZHO WHERE Name='Касса'")), QStringLiteral("P1"));
}

// A new journal-order belongs to the workplace; as a selection window the list only chooses.
TEST_F(BuhRefWindowsTest, JournalOrdersOfTheWorkplace) {
  auto w = Open<TGridOrvRef>(OrvZhoRef());
  TDataSet* ds = w->GetDataSet();
  ASSERT_TRUE(ds && ds->Active());
  EXPECT_EQ(ds->RecordCount(), 1);
  EXPECT_EQ(ColumnCaption(*w, QStringLiteral("Filter")), U("С кредита сч."));
  // 127 is the registered number of the journal-orders reference; statements share this window
  // class but have number 128.
  EXPECT_EQ(w->DataGrid()->SubType(), QStringLiteral("127"));
  AddRow(*w, QStringLiteral("3"), U("ЖО 3"));
  // Neither value is typed in: type 1 comes from the reference, place 01 from the current
  // workplace.
  EXPECT_EQ(Admin->Scalar(U("SELECT type || '/' || place FROM buhorved WHERE name='ЖО 3'")), QStringLiteral("1/01"));

  TActionSet actions;
  w->GetActions(actions);
  actions.set(actSelect);
  // Only actSelect is added to the window's own set; SetActions itself has to drop the editing
  // actions, which the second GetActions shows.
  w->SetActions(actions);
  w->GetActions(actions);
  for (int a : {actAdd, actChange, actDelete, actView, actCopy, actRefresh}) EXPECT_FALSE(InActionSet(a, actions)) << a;
  EXPECT_TRUE(InActionSet(actSelect, actions));
  EXPECT_TRUE(InActionSet(actFilter, actions));

  // Same window class with the other reference, so the caption of Filter depends on the reference.
  auto statements = Open<TGridOrvRef>(OrvVedRef());
  EXPECT_EQ(ColumnCaption(*statements, QStringLiteral("Filter")), U("В дебет сч."));
}

TEST_F(BuhRefWindowsTest, CosguEditWindowStretchesTheName) {
  EXPECT_EQ(BuhCosguRef()->EditFormClass, &TFormCOSGURef::staticMetaObject);
  TFormCOSGURef form;
  form.SetRef(BuhCosguRef());
  // Only the width is forced; the name edit has to take more than 450 of the 700 pixels.
  form.resize(700, form.height());
  form.show();
  QApplication::processEvents();
  EXPECT_GT(form.eName->width(), 450);
}

}  // namespace
