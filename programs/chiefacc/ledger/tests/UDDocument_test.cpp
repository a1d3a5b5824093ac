// The universal document: its record, its edit window with the entries page, the copies of
// its entries, and the removal of empty entries, on the real test database.
#include "AmbDBGrid.h"
#include "AmbPageControl.h"
#include "BuhRefs.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FormUD.h"
#include "GuiTest.h"
#include "LedgerFixture.h"
#include "QueryUtils.h"
#include "RefClass.h"
#include "ScriptedPrompter.h"
#include <QtWidgets/QToolButton>
#include "WindowActions.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

using ledgertest::U;

namespace {

class UDDocumentTest : public ledgertest::LedgerTest {
protected:
  // Deb>Cre=Sum Reg/DebReg/CreReg num date of the entries of Doc, in key order.
  QString Entries(int Doc) {
    return Scalar(QStringLiteral("SELECT string_agg(Deb||'>'||Cre||'='||SumPrv::numeric(19,2)||' '||Reg||'/'||DebReg||'/'||CreReg||' '||"
                                 "COALESCE(NumDoc,'')||' '||to_char(DateReg,'MM-DD')||' '||to_char(DateDoc,'MM-DD'), '; ' ORDER BY KeyProv)"
                                 " FROM BUHPROV WHERE Table_Id='unidoc' AND Doc_Id=%1")
                      .arg(Doc));
  }
  std::unique_ptr<TFormUD> Open(TUDRec* Rec, int Mode = actChange) {
    std::unique_ptr<TFormUD> form(TChildFormAvto::CreateForRecord<TFormUD>(nullptr, Mode, Rec));
    form->show();
    QApplication::processEvents();
    return form;
  }
};

TEST_F(UDDocumentTest, DeletingADocumentDeletesItsEntriesOnly) {
  const int doc = AddDoc("U-1", 6, 10, "300");
  const int other = AddDoc("U-2", 6, 11, "50");
  AddEntry(doc, "101.1", "201", "100", 6, 10);
  AddEntry(doc, "101.2", "201", "200", 6, 10);
  AddEntry(other, "101.1", "201", "50", 6, 11);
  auto rec = ReadDoc(doc);
  ASSERT_TRUE(rec->Delete());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHUNIDOC WHERE KeyDoc=%1").arg(doc)), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE Doc_Id=%1").arg(doc)), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE Doc_Id=%1").arg(other)), QStringLiteral("1"));
}

// A save stamps the user only when a field really changed; a new document takes the user, the
// chart and the workplace.
TEST_F(UDDocumentTest, UserIsStampedOnlyOnARealChange) {
  const int doc = AddDoc("U-1", 6, 10, "300");
  auto rec = ReadDoc(doc);
  ASSERT_TRUE(rec->Update());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Shuser FROM BUHUNIDOC WHERE KeyDoc=%1").arg(doc)), QStringLiteral("old"));
  rec->FieldByName(QStringLiteral("Comm"))->SetAsString(U("поправка"));
  ASSERT_TRUE(rec->Update());
  const QString login = CurrentLoginName().left(8);
  EXPECT_FALSE(login.isEmpty());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Shuser||'|'||Comm FROM BUHUNIDOC WHERE KeyDoc=%1").arg(doc)), login + U("|поправка"));
  // Saved again unchanged after another user's stamp: the stamp stays.
  Admin->Exec(QStringLiteral("UPDATE BUHUNIDOC SET Shuser='other' WHERE KeyDoc=%1").arg(doc));
  ASSERT_TRUE(rec->Read());
  ASSERT_TRUE(rec->Update());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Shuser FROM BUHUNIDOC WHERE KeyDoc=%1").arg(doc)), QStringLiteral("other"));

  TUDRec fresh(Db->DatabaseName);
  fresh.ClearValues();
  fresh.FieldByName(QStringLiteral("NumDoc"))->SetAsString(QStringLiteral("N-1"));
  ASSERT_TRUE(fresh.Insert());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Shuser||'|'||Plan_Id FROM BUHUNIDOC WHERE KeyDoc=%1")
                       .arg(fresh.FieldByName(QStringLiteral("KeyDoc"))->GetAsInteger())),
            login + QStringLiteral("|P1"));
}

// The ordinary copy keeps the entries with zero sums; the copy for the higher body negates them
// with centre 100 on all three centres. Both take the new date and user.
TEST_F(UDDocumentTest, CopiesOfEntries) {
  const int src = AddDoc("U-1", 6, 10, "300");
  AddEntry(src, "101.1", "201", "100", 6, 10);
  AddEntry(src, "101.2", "201", "200.5", 6, 12);
  struct Row {
    bool Send;
    const char* Expected;
  };
  const Row rows[] = {{false, "101.1>201=0.00 7/7/7 U-1 07-01 07-01; 101.2>201=0.00 7/7/7 U-1 07-01 07-01"},
                      {true, "101.1>201=-100.00 100/100/100 U-1 07-01 07-01; 101.2>201=-200.50 100/100/100 U-1 07-01 07-01"}};
  for (const Row& row : rows) {
    const int copy = AddDoc("U-1", 7, 1, "0");
    std::unique_ptr<TAmbQuery> q(NewBuhQuery());
    RunQueryLines(q.get(), false, CopyUniDocEntriesSql(src, copy, D(7, 1), QStringLiteral("copier"), row.Send));
    EXPECT_EQ(Entries(copy), QString::fromLatin1(row.Expected)) << row.Send;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(DISTINCT Shuser||'/'||HDoc_Id, ',') FROM BUHPROV WHERE Doc_Id=%1").arg(copy)),
              QStringLiteral("copier/%1").arg(copy));
  }
}

// The window's copy step: the new document's sum follows its entries.
TEST_F(UDDocumentTest, CopyWindowSetsTheDocumentSum) {
  const int src = AddDoc("U-1", 6, 10, "300");
  AddEntry(src, "101.1", "201", "300", 6, 10);
  for (bool send : {false, true}) {
    auto rec = ReadDoc(src);
    rec->FieldByName(QStringLiteral("KeyDoc"))->Clear();
    rec->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(D(7, 2));
    auto form = std::make_unique<TFormUD>();
    form->SourceKey = src;
    form->SendCopy = send;
    form->SetModeAndRecord(actCopy, rec.get());
    form->show();
    QApplication::processEvents();
    EXPECT_EQ(rec->FieldByName(QStringLiteral("KeyDoc"))->GetAsInteger(), 0) << "nothing is written before Сохранить";
    EXPECT_EQ(rec->FieldByName(QStringLiteral("SumDoc"))->GetAsCurrency().ToString(), send ? QStringLiteral("-300") : QStringLiteral("0"));
    form->BtnOk->click();
    QApplication::processEvents();
    const int key = rec->FieldByName(QStringLiteral("KeyDoc"))->GetAsInteger();
    ASSERT_NE(key, src);
    ASSERT_NE(key, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(SumPrv)::numeric(19,2) FROM BUHPROV WHERE Doc_Id=%1").arg(key)),
              send ? QStringLiteral("-300.00") : QStringLiteral("0.00"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SumDoc::numeric(19,2) FROM BUHUNIDOC WHERE KeyDoc=%1").arg(key)),
              send ? QStringLiteral("-300.00") : QStringLiteral("0.00"));
  }
}

// A copy stored for its entries page, its source's entries with it, is taken back whole when the
// clerk leaves it unsaved.
TEST_F(UDDocumentTest, ACopyLeftUnsavedTakesItsEntriesBack) {
  const int src = AddDoc("U-1", 6, 10, "300");
  AddEntry(src, "101.1", "201", "300", 6, 10);
  const QString all = QStringLiteral("SELECT (SELECT count(*) FROM BUHUNIDOC) || '/' || (SELECT count(*) FROM BUHPROV)");
  const QString before = Scalar(all);
  auto rec = ReadDoc(src);
  rec->FieldByName(QStringLiteral("KeyDoc"))->Clear();
  auto form = std::make_unique<TFormUD>();
  form->SourceKey = src;
  form->SetModeAndRecord(actCopy, rec.get());
  form->show();
  QApplication::processEvents();
  TGridParProvUD* entries = form->EntriesPage();
  ASSERT_NE(entries, nullptr);
  QString whileOpen;
  amb::test::onModal([&](QWidget* Line) {
    whileOpen = Scalar(all);
    Line->close();
  });
  QTest::mouseClick(entries->ButtonBar->widgetForAction(entries->BtnAdd), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_NE(whileOpen, before) << "the copy and its entries are stored for the page";
  amb::test::leaveWithoutSaving([&] { form->BtnCancel->click(); });
  QApplication::processEvents();
  EXPECT_EQ(Scalar(all), before);
}

// A new number and date go into an ordinary document's entries; a correcting document's entries
// keep their own.
TEST_F(UDDocumentTest, NumberAndDateFollowIntoOrdinaryDocumentsOnly) {
  amb::test::ScriptedPrompter prompter;
  for (int type : {0, 1}) {
    const int doc = AddDoc("U-1", 6, 10, "100", 7, type);
    AddEntry(doc, "101.1", "201", "100", 6, 10, "U-1");
    auto rec = ReadDoc(doc);
    auto form = Open(rec.get());
    EXPECT_EQ(form->IsCorrection, type == 1);
    TGridParProvUD* entries = form->EntriesPage();
    ASSERT_NE(entries, nullptr);
    EXPECT_EQ(entries->CorrectionMode(), type == 1);
    QStringList columns;
    entries->GetColumns(columns);
    EXPECT_EQ(columns.first().startsWith(U("№ док.;NumDoc")), type == 1) << columns.first().toStdString();
    // "Коррекция" belongs to correcting documents; the utilities to every document.
    EXPECT_EQ(entries->BtnCorrect->isVisible(), type == 1);
    EXPECT_TRUE(entries->nReform->isVisible());
    EXPECT_TRUE(entries->nDelEmpty->isVisible());

    form->ENumDoc->setFocus();
    QApplication::processEvents();
    form->ENumDoc->setText(QStringLiteral("U-9"));
    ASSERT_TRUE(form->ENumDoc->PostToField());
    form->EDateReg->setFocus();
    QApplication::processEvents();
    form->EDateReg->setText(QDate(Y, 6, 20).toString(QStringLiteral("dd.MM.yyyy")));
    ASSERT_TRUE(form->EDateReg->PostToField());
    EXPECT_EQ(Entries(doc).toStdString(), type == 0 ? "101.1>201=100.00 7/7/7 U-9 06-20 06-20" : "101.1>201=100.00 7/7/7 U-1 06-10 06-10") << type;
    EXPECT_EQ(BuhCurDocDate(), D(6, 20));
    form->BtnOk->click();
    QApplication::processEvents();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NumDoc||' '||to_char(DateReg,'MM-DD') FROM BUHUNIDOC WHERE KeyDoc=%1").arg(doc)),
              QStringLiteral("U-9 06-20"));
  }
}

// A registration date inside the closed period is reported and the document is not saved.
TEST_F(UDDocumentTest, ClosedPeriodDateRefusesTheSave) {
  CloseBefore(6, 1);
  const int doc = AddDoc("U-1", 6, 10, "100");
  auto rec = ReadDoc(doc);
  auto form = Open(rec.get());
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK).Answer(IDOK);
  rec->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(D(5, 20));
  form->EDateReg->ShowFieldValue();
  EXPECT_FALSE(form->CheckBeforeSave());
  EXPECT_FALSE(prompter.Texts().isEmpty());
  EXPECT_TRUE(prompter.Texts().join(QLatin1Char('\n')).contains(U("Дата регистрации"))) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT to_char(DateReg,'MM-DD') FROM BUHUNIDOC WHERE KeyDoc=%1").arg(doc)), QStringLiteral("06-10"));
  rec->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(D(6, 15));
  form->EDateReg->ShowFieldValue();
  EXPECT_TRUE(form->CheckBeforeSave());
}

// "Коррекция": a template posted once per entry chosen in the book of entries, each time with
// that entry's accounts, number, dates and sum.
TEST_F(UDDocumentTest, CorrectionPostsATemplateOverChosenEntries) {
  Admin->Exec(U("INSERT INTO buhhoper (code, Plan_Id, shifr, name) VALUES (20, 'P1', 'СТ', 'Обратная проводка');"
                "INSERT INTO buhdoper (hcode, Plan_Id, Deb, Cre, Comm, ZhoCode) VALUES (20, 'P1', 'КР', 'ДБ', 'Обратная', 3);"));
  const int doc = AddDoc("К-1", 6, 20, "0", 7, 1);
  const int bill = AddDoc("B-7", 6, 5, "0");
  AddEntry(bill, "101.1", "201", "500", 6, 5, "B-7");
  const int chosen = Scalar(QStringLiteral("SELECT KeyProv FROM BUHPROV WHERE Doc_Id=%1").arg(bill)).toInt();
  auto rec = ReadDoc(doc);
  auto form = Open(rec.get());
  TGridParProvUD* entries = form->EntriesPage();
  ASSERT_NE(entries, nullptr);
  EXPECT_TRUE(entries->BtnCorrect->isVisible());
  EXPECT_TRUE(entries->BtnCorrect->isEnabled());
  int budget = 0;
  TRefClass::RunSelectWindow = [](TRefClass&, const TRefSelectRequest&) { return Variant(20); };
  SelectEntriesHook = [&](TGridParProv*, int Budget, std::vector<int>& Keys) {
    budget = Budget;
    Keys = {chosen};
    return true;
  };
  entries->Correct();
  TRefClass::RunSelectWindow = nullptr;
  SelectEntriesHook = nullptr;
  EXPECT_EQ(budget, 5);
  EXPECT_EQ(Entries(doc).toStdString(), "201>101.1=500.00 7/7/7 B-7 06-05 06-05");
  EXPECT_EQ(entries->GetRecordCount(), 1);
}

// An entry added by hand belongs to the document's centre, not the user's.
TEST_F(UDDocumentTest, NewEntriesTakeTheDocumentsCentre) {
  const int doc = AddDoc("U-1", 6, 10, "100", 9);
  auto rec = ReadDoc(doc);
  auto form = Open(rec.get());
  TGridParProvUD* entries = form->EntriesPage();
  ASSERT_NE(entries, nullptr);
  int action = actAdd;
  entries->CheckAction(action, Variant(0));
  ASSERT_EQ(action, actAdd);
  EXPECT_EQ(entries->DataRec->FieldByName(QStringLiteral("Reg"))->GetAsInteger(), 9);
  EXPECT_EQ(entries->DataRec->FieldByName(QStringLiteral("DebReg"))->GetAsInteger(), 9);
}

// "Удаление пустых" takes only the marked entries whose sum is zero; nothing without marks.
TEST_F(UDDocumentTest, DeleteEmptyEntriesTakesOnlyMarkedZeroRows) {
  const int doc = AddDoc("U-1", 6, 10, "100");
  AddEntry(doc, "101.1", "201", "0", 6, 10);
  AddEntry(doc, "101.2", "201", "100", 6, 10);
  AddEntry(doc, "201", "401.10", "0", 6, 10);
  auto rec = ReadDoc(doc);
  auto form = Open(rec.get());
  TGridParProvUD* entries = form->EntriesPage();
  ASSERT_NE(entries, nullptr);
  ASSERT_EQ(entries->GetRecordCount(), 3);
  amb::test::ScriptedPrompter prompter;
  entries->DeleteEmptyEntries();
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE Doc_Id=%1").arg(doc)), QStringLiteral("3"));
  TDataSet* ds = entries->GetDataSet();
  TAmbDBGrid* grid = entries->DataGrid();
  // The first two rows marked: one empty, one with a sum.
  ds->First();
  grid->SelectedRows().SetCurrentRowSelected(true);
  ds->Next();
  grid->SelectedRows().SetCurrentRowSelected(true);
  prompter.Answer(IDYES);
  entries->DeleteEmptyEntries();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Удалить все пустые проводки из выделенных?")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Deb||'>'||Cre||'='||SumPrv::numeric(19,0), ', ' ORDER BY KeyProv) FROM BUHPROV WHERE Doc_Id=%1").arg(doc)),
            QStringLiteral("101.2>201=100, 201>401.10=0"));
  EXPECT_EQ(entries->GetRecordCount(), 2);
}

// A new document without its number is refused naming the field, with the focus in it, and
// nothing is written.
TEST_F(UDDocumentTest, TheNumberIsRequired) {
  const QString docs = Scalar(QStringLiteral("SELECT count(*) FROM BUHUNIDOC"));
  auto rec = std::make_unique<TUDRec>(Db->DatabaseName);
  rec->ClearValues();
  rec->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(D(7, 2));
  auto form = std::make_unique<TFormUD>();
  form->SetModeAndRecord(actAdd, rec.get());
  form->show();
  QApplication::processEvents();
  form->ENumDoc->clear();
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Обязательный ввод!\r\nРег.№")});
  EXPECT_TRUE(form->ENumDoc->hasFocus());
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHUNIDOC")), docs);
  form->BtnCancel->click();
}

// Entries posted "По шаблону" are the document's: a new document left with "Нет" to "Сохранить?"
// takes its head and its entries back, and a document that was there keeps only the entries it
// had.
TEST_F(UDDocumentTest, LeavingADocumentUnsavedTakesBackItsTemplateEntries) {
  Admin->Exec(U("INSERT INTO buhhoper (code, Plan_Id, name) VALUES (1,'P1','Оплата');"
                "INSERT INTO buhdoper (hcode, Deb, Cre, Sign, Value, Comm) VALUES (1,'101.1','201','',0,'Оплата'),"
                " (1,'101.2','201','%',20,'НДС')"));
  TRefClass::RunSelectWindow = [this](TRefClass&, const TRefSelectRequest&) {
    TemplateChoice().Date = D(6, 12);
    TemplateChoice().Sum = Currency::Parse(QStringLiteral("12500.50"));
    return Variant(1);
  };
  const auto state = [this] {
    return Scalar(QStringLiteral("SELECT (SELECT count(*) FROM BUHUNIDOC)||'/'||(SELECT count(*) FROM BUHPROV)||'/'||"
                                 "(SELECT COALESCE(sum(SumDoc),0)::numeric(19,2) FROM BUHUNIDOC)"));
  };
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "existing" : "new");
    std::unique_ptr<TUDRec> rec;
    if (existing) {
      const int doc = AddDoc("U-1", 6, 10, "100");
      AddEntry(doc, "101.1", "201", "100", 6, 10);
      rec = ReadDoc(doc);
    } else {
      rec = std::make_unique<TUDRec>(Db->DatabaseName);
      rec->ClearValues();
      rec->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(D(6, 12));
      rec->FieldByName(QStringLiteral("BudCode"))->SetAsInteger(5);
      rec->FieldByName(QStringLiteral("Reg"))->SetAsInteger(7);
    }
    const QString before = state();
    auto form = std::make_unique<TFormUD>();
    form->SetModeAndRecord(existing ? actChange : actAdd, rec.get());
    form->show();
    QApplication::processEvents();
    if (!existing) {
      form->ENumDoc->setFocus();
      amb::test::typeText(form->ENumDoc, QStringLiteral("U-5"));
      form->ESumDoc->setFocus();
      amb::test::typeText(form->ESumDoc, QStringLiteral("12500,50"));
    }
    TGridParProvUD* entries = form->EntriesPage();
    ASSERT_NE(entries, nullptr);
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDNO);
    entries->BtnAddOper->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE Comm IN ('Оплата','НДС')")), QStringLiteral("2"))
        << "posted while the document is open";
    form->BtnCancel->click();
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(prompter.Texts(), QStringList{U("Сохранить?")});
    EXPECT_EQ(state(), before);
  }
  TRefClass::RunSelectWindow = nullptr;
}

}  // namespace

namespace {

// A template that names no journal-order or budget code posts with the page's own; where the
// page has none for what the entry window demands, that window opens for the line, and a line
// refused there posts nothing.
TEST_F(UDDocumentTest, TemplateEntriesTakeThePagesJournalOrderAndBudgetCode) {
  Admin->Exec(U("INSERT INTO buhhoper (code, Plan_Id, name) VALUES (1,'P1','Оплата');"
                "INSERT INTO buhdoper (hcode, Deb, Cre, Sign, Value, Comm) VALUES (1,'101.1','201','',0,'Оплата');"
                "UPDATE buhplan SET SrcFin=1 WHERE Plan_Id='P1' AND Path='101.1'"));
  TRefClass::RunSelectWindow = [this](TRefClass&, const TRefSelectRequest&) {
    TemplateChoice().Date = D(6, 12);
    TemplateChoice().Sum = Currency::Parse(QStringLiteral("100"));
    return Variant(1);
  };
  struct Case {
    int Zho;
    const char* Cbc;
    bool Window;
    const char* Stored;  // ZhoCode/DebCBC of the posted entry, empty when none was posted
  };
  const Case cases[] = {{3, "12345", false, "3/12345"}, {0, "12345", true, ""}, {3, "", true, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Zho);
    SCOPED_TRACE(c.Cbc);
    Admin->Exec(QStringLiteral("DELETE FROM BUHPROV"));
    const int doc = AddDoc("U-1", 6, 10, "100");
    auto rec = ReadDoc(doc);
    BuhState().CurZhoCode = c.Zho;
    BuhState().CurCBC = QString::fromLatin1(c.Cbc);
    int windows = 0;
    PostingEntryFormHook = [&](TProvRec&) {
      ++windows;
      return false;
    };
    auto form = Open(rec.get());
    TGridParProvUD* entries = form->EntriesPage();
    ASSERT_NE(entries, nullptr);
    amb::test::ScriptedPrompter prompter;
    entries->BtnAddOper->trigger();
    QApplication::processEvents();
    EXPECT_EQ(windows, c.Window ? 1 : 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COALESCE(string_agg(ZhoCode||'/'||COALESCE(DebCBC,''), ';'),'') FROM BUHPROV")),
              QString::fromLatin1(c.Stored));
    if (!c.Window) prompter.Answer(IDNO);
    form->BtnCancel->click();
    QApplication::processEvents();
  }
  TRefClass::RunSelectWindow = nullptr;
}

}  // namespace
