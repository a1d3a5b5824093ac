// The application windows on the test database: a linked correspondent's requisites copied and
// locked, "В справочник" making and linking the correspondent, and the number a new application
// came with.
#include "AgrFixture.h"
#include "AmbFldRefLookup.h"
#include "AppRefs.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "Firm.h"
#include "Flat.h"
#include "FormApp.h"
#include "GuiTest.h"
#include "RefClass.h"
#include "ScriptedPrompter.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Opens the application windows on seeded records and checks the fields, the locks and the stored
// link. Control passes through EditRefRecord, which shows a modal window and returns once it is
// closed, so each test that edits first sets a handler that does the clerk's work and closes the
// window. The window edits the very record the test holds, which lets the handler compare controls
// with fields while it is open. Reference 205 serves applications of firms (Kind 1) and 206 those
// of individuals (Kind 2). In CorSpr 0 means no link, 1 a firm and 2 an individual.
class FormAppTest : public AgrDbTest {
protected:
  void SetUp() override {
    AgrDbTest::SetUp();
    // The keys 1 to 3 are written explicitly, which does not move the sequence. Setting it to 100
    // makes the next generated key 101, clear of them.
    Admin->Exec(U("TRUNCATE AgrAPP, AgrAppRegNums;"
                  "DELETE FROM Firm WHERE code IN (501, 502); DELETE FROM Flat WHERE keycnt BETWEEN 9000 AND 9999;"
                  "INSERT INTO Firm (code, shifr, name, del, path, address, Phone, Inn, KPP, NameBank, Account, l_date, License) VALUES"
                  " (501, 'ОХР', 'ООО Охрана', 0, '\\', 'ул. Ленина, 1', '22-33-44', '7701000001', '770101001', 'Банк А',"
                  "  '40702810000000000001', '2020-05-01', 'Устав');"
                  "INSERT INTO AgrAPP (AppKey, Kind, RegNum, RegDate, Name, Address, Phone, KPP, CorSpr, CorCode) VALUES"
                  " (1, 1, '5', '2026-12-01', 'ООО Заявитель', 'пр. Мира, 7', '11-11-11', '111111111', 0, 0),"
                  " (2, 2, '7', '2026-12-02', 'Петров Пётр Петрович', 'ул. Садовая, 3', '55-55-55', NULL, 0, 0),"
                  " (3, 2, '8', '2026-12-03', 'Сидоров С.С.', NULL, NULL, NULL, 0, 0);"
                  "SELECT setval(pg_get_serial_sequence('agrapp', 'appkey'), 100)"));
    RegisterApplicationRefs();
    // The common references come with their libraries' objects, as in the programs.
    ASSERT_TRUE(FirmRef() && FlatRef());
  }
  // A reference of another class gives null, so the tests assert the result before they use it.
  TAppRefClass* AppRef(int Number) { return dynamic_cast<TAppRefClass*>(FindRefByNumber(Number)); }
  // EXPECT and not ASSERT, since a fatal assertion cannot stand in a function that returns a
  // value; after a failed read the record is still returned.
  std::unique_ptr<TTableRec> Read(TAppRefClass* Ref, int Key) {
    std::unique_ptr<TTableRec> rec = Ref->CreateRecord();
    EXPECT_TRUE(rec->ReadByKey(Variant(Key)));
    return rec;
  }
  static void Choose(TAmbFldRefLookup* Lookup, const QString& Text) {
    // A modal window is not activated by the offscreen platform by itself.
    QApplication::setActiveWindow(Lookup->window());
    // Selecting everything makes the typed code replace the old one, and the Tab ends the entry by
    // moving the focus on. The events are processed so that the caller sees the result at once.
    Lookup->setFocus();
    Lookup->selectAll();
    amb::test::typeText(Lookup, Text);
    QTest::keyClick(Lookup, Qt::Key_Tab);
    QApplication::processEvents();
  }
};

// Linking a firm copies its requisites and locks them, KPP stays the application's own;
// clearing the link unlocks them and keeps the copied values.
TEST_F(FormAppTest, LinkedFirmLendsItsRequisites) {
  TAppRefClass* ref = AppRef(205);
  ASSERT_TRUE(ref);
  auto rec = Read(ref, 1);
  // Set at the end of the handler, so it stays false both when no window came up and when an
  // ASSERT left the handler early.
  bool checked = false;
  amb::test::onModal([&](QWidget* W) {
    auto* w = qobject_cast<TFormAppFirm*>(W);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->btnAdd->isVisible()) << "an unlinked application can be sent";
    EXPECT_EQ(w->eRegDate->text(), QStringLiteral("01.12.2026"));
    Choose(w->ECorCode, U("ОХР"));
    EXPECT_EQ(rec->FieldByName(QStringLiteral("CorSpr"))->GetAsInteger(), 1);
    EXPECT_EQ(rec->FieldByName(QStringLiteral("name"))->GetAsString(), U("ООО Охрана"));
    EXPECT_EQ(w->eAddress->text(), U("ул. Ленина, 1"));
    EXPECT_EQ(rec->FieldByName(QStringLiteral("Inn"))->GetAsString(), QStringLiteral("7701000001"));
    EXPECT_EQ(rec->FieldByName(QStringLiteral("Account"))->GetAsString(), QStringLiteral("40702810000000000001"));
    EXPECT_EQ(rec->FieldByName(QStringLiteral("License"))->GetAsString(), U("Устав"));
    EXPECT_EQ(rec->FieldByName(QStringLiteral("l_date"))->GetAsDateTime().DatePart(), TDateTime::FromDate(QDate(2020, 5, 1)));
    // The firm has KPP 770101001 and the application 111111111, so a copy would show.
    EXPECT_EQ(rec->FieldByName(QStringLiteral("KPP"))->GetAsString(), QStringLiteral("111111111")) << "KPP is never copied";
    EXPECT_TRUE(w->eAddress->isReadOnly() && w->eName->isReadOnly() && w->eInn->isReadOnly());
    EXPECT_FALSE(w->eKPP->isReadOnly());
    EXPECT_FALSE(w->el_date->isEnabled());
    EXPECT_FALSE(w->btnAdd->isVisible()) << "a linked application is not sent again";
    w->resize(560, 560);
    EXPECT_TRUE(amb::test::grabPng(w, amb::test::screensFolder() + QStringLiteral("/setl-application-firm.png")));

    // Emptying the code and leaving the field is what removes the link. The window was already
    // activated in Choose.
    w->ECorCode->setFocus();
    w->ECorCode->selectAll();
    QTest::keyClick(w->ECorCode, Qt::Key_Delete);
    QTest::keyClick(w->ECorCode, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(rec->FieldByName(QStringLiteral("CorSpr"))->GetAsInteger(), 0);
    EXPECT_FALSE(w->eAddress->isReadOnly());
    EXPECT_EQ(w->eAddress->text(), U("ул. Ленина, 1"));
    checked = true;
    // The record holds changes that were not saved, so the cancel goes through leaveWithoutSaving.
    amb::test::leaveWithoutSaving([w] { w->BtnCancel->click(); });
  });
  EditRefRecord(ref, actChange, rec.get());
  EXPECT_TRUE(checked);
}

// "В справочник" makes an individual whose surname holds the applicant's full name, links it
// and stores the link; a cancel there leaves the application as it was.
TEST_F(FormAppTest, SentToTheReferenceAndLinked) {
  TAppRefClass* ref = AppRef(206);
  ASSERT_TRUE(ref);
  // The cancelled round has to come first: the saved one leaves application 2 linked, and a linked
  // application no longer offers the button.
  for (bool save : {false, true}) {
    auto rec = Read(ref, 2);
    // Filled by the inner handler and compared after both windows are closed. If the inner window
    // never opened, family stays empty and the comparison fails.
    QString family, first;
    amb::test::onModal([&](QWidget* W) {
      auto* w = qobject_cast<TFormAppFlat*>(W);
      ASSERT_TRUE(w);
      // Set from within the outer handler, before the button is clicked, because the click opens a
      // second modal window on top of the first.
      amb::test::onModal([&](QWidget* Flat) {
        auto* form = qobject_cast<TFormRef*>(Flat);
        ASSERT_TRUE(form) << Flat->metaObject()->className();
        const TFldsRec* r = form->GetRecord();
        family = r->FindField(QStringLiteral("family"))->GetAsString();
        first = r->FindField(QStringLiteral("name"))->GetAsString();
        if (save)
          form->BtnOk->click();
        else
          form->BtnCancel->click();
      });
      QTest::mouseClick(w->btnAdd, Qt::LeftButton);
      QApplication::processEvents();
      EXPECT_EQ(w->btnAdd->isVisible(), !save);
      EXPECT_EQ(w->eAddress->isReadOnly(), save);
      // The application window is cancelled in both rounds, so a link found in the table
      // afterwards was written by the sending itself and not by saving this window.
      w->BtnCancel->click();
    });
    EditRefRecord(ref, actChange, rec.get());
    EXPECT_EQ(family, U("Петров Пётр Петрович"));
    EXPECT_TRUE(first.isEmpty());
    const QString link = Scalar(QStringLiteral("SELECT CorSpr||':'||CorCode FROM AgrAPP WHERE AppKey=2"));
    if (!save) {
      EXPECT_EQ(link, QStringLiteral("0:0"));
      continue;
    }
    // The new individual's key is generated, so the row is found by joining on CorCode, which also
    // proves that the link leads to an existing record.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT a.CorSpr||':'||f.family||':'||f.Address FROM AgrAPP a JOIN Flat f ON f.keycnt=a.CorCode "
                                    "WHERE a.AppKey=2")),
              U("2:Петров Пётр Петрович:ул. Садовая, 3"));
  }
}

// A new application keeps the number the server gave it without the duplicate test; a number
// changed by hand to one in use is refused. The send button is not offered while adding.
TEST_F(FormAppTest, NewApplicationKeepsItsNumber) {
  TAppRefClass* ref = AppRef(206);
  ASSERT_TRUE(ref);
  // The empty round keeps number 12. The other types 8, which application 3 of the same kind
  // already has.
  for (const char* typed : {"", "8"}) {
    std::unique_ptr<TTableRec> rec = ref->CreateRecord();
    rec->ClearValues();
    rec->FieldByName(QStringLiteral("Kind"))->SetAsInteger(2);
    rec->FieldByName(QStringLiteral("RegNum"))->SetAsString(QStringLiteral("12"));
    rec->FieldByName(QStringLiteral("RegDate"))->SetAsDateTime(TDateTime::FromDate(QDate(2026, 12, 19)));
    QStringList texts;
    amb::test::onModal([&](QWidget* W) {
      auto* w = qobject_cast<TFormAppFlat*>(W);
      ASSERT_TRUE(w);
      EXPECT_FALSE(w->btnAdd->isVisible());
      QApplication::setActiveWindow(w);
      // The answer is queued for the round that expects a message; in the other round any message
      // is a failure.
      amb::test::ScriptedPrompter prompter;
      if (*typed) prompter.Answer(IDOK);
      w->eName->setFocus();
      amb::test::typeText(w->eName, U("Новиков Н.Н."));
      if (*typed) {
        // In this window eShifr edits the registration number.
        w->eShifr->setFocus();
        w->eShifr->selectAll();
        amb::test::typeText(w->eShifr, QString::fromLatin1(typed));
      }
      w->BtnOk->click();
      QApplication::processEvents();
      // Copied out because the prompter ends with the handler, while the texts are checked after
      // the window is closed.
      texts = prompter.Texts();
      // A refused number leaves the window open, and EditRefRecord would not return until it is
      // closed. After a successful save there is nothing left to cancel.
      if (w->isVisible()) amb::test::leaveWithoutSaving([&] { w->BtnCancel->click(); });
    });
    EditRefRecord(ref, actAdd, rec.get());
    if (*typed) {
      EXPECT_EQ(texts.value(0), U("Дублирование поля \"Рег.№\"!")) << typed;
    } else {
      EXPECT_TRUE(texts.isEmpty()) << texts.join(QLatin1Char('|')).toStdString();
      EXPECT_EQ(Scalar(U("SELECT count(*) FROM AgrAPP WHERE Name='Новиков Н.Н.' AND RegNum='12'")), QStringLiteral("1"));
    }
  }
}

// Registration numbers sort as numbers; the list can be filtered by the registration date.
TEST_F(FormAppTest, ListSortsNumbersAsNumbersAndHasADateFilter) {
  // Sorted as text these would give 10, 100, 5. Numbers 7 and 8 of the seed belong to individuals
  // and stay out of this list.
  Admin->Exec(U("INSERT INTO AgrAPP (Kind, RegNum, RegDate, Name) VALUES (1, '10', '2026-12-04', 'Б'), (1, '100', '2026-12-05', 'В')"));
  TAppRefClass* ref = AppRef(205);
  ASSERT_TRUE(ref);
  QWidget host;
  TGridAppRef list;
  ShowEmbedded(list, ref, host);
  QStringList numbers;
  TDataSet* ds = list.GetDataSet();
  // Trimmed so that padding around a number does not affect the comparison.
  for (ds->First(); !ds->Eof(); ds->Next()) numbers << ds->FieldByName(QStringLiteral("RegNum"))->AsString().trimmed();
  EXPECT_EQ(numbers, (QStringList{QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("100")}));
  EXPECT_TRUE(list.DBFlt()->FindFieldByName(QStringLiteral("FltRegDate"), QStringLiteral("TFltDate")));
}

}  // namespace
