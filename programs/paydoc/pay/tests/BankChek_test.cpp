// Cash checks: the list, the check window with its lines, withdrawal and print, driven on the
// test database.
#include "AmbDBGrid.h"
#include "AmbFldRefLookup.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbIniFile.h"
#include "AmbLocalServer.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "AmbPageControl.h"
#include "BankArm.h"
#include "BnkRec.h"
#include "CouSection.h"
#include "CustomMainForm.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormBankChek.h"
#include "GridBankChek.h"
#include "PlpCommands.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "MainForm.h"
#include "PaydocWorkstation.h"
#include "PaySection.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "RepBankChek.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "TestDatabase.h"
#include "WindowActions.h"
#include "WorkbookRows.h"
#include "XLObjectSimple.h"
#include "XLWorkbook.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <pugixml.hpp>

// Drives the cash check list, the check window, withdrawal, printing and export through the
// workstation's own windows, then reads the result back by SQL. Every test starts from the same
// four checks: an ordinary one, a posted one, a withdrawn one and an exported one. Questions and
// messages are answered by a scripted prompter, while hooks replace the reason dialog, the folder
// dialog and the printer. Answers and hooks must be in place before the action that needs them,
// because the action runs to its end before the test goes on.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Check 2 is posted by its PrvDate, 3 is withdrawn with a reason, 4 is exported by its DateSend,
// and 1 is free of all three. Only client 2 has a personal account. The rows carry explicit keys,
// so the sequence is moved to 100 at the end: the next stored check gets 101 and cannot collide
// with them.
const char* kRows =
    "DELETE FROM BankChekLst; DELETE FROM BankChek; DELETE FROM Firm; DELETE FROM reference WHERE type IN ('ОФК','БП');"
    "DELETE FROM XLReportHdr;"
    "INSERT INTO Firm (code, shifr, name, del, Inn, Kpp, BPCode, OFKCode, SubAccount) VALUES"
    " (1, 'ШК', 'Школа № 1', 0, '5902290123', '590201001', 0, 0, NULL),"
    " (2, 'ДС', 'Детский сад № 7', 0, '5904123456', '590401001', 0, 0, '03561234567');"
    "INSERT INTO BankChek (ID, RegNum, RegDate, PrvDate, Reg, CodeCor, FIO, AllSum, DateSend, FlgRemoved, CommRemoved) VALUES"
    " (1, '1', '2026-11-02', NULL, 20, 1, 'Иванов И.И.', 150, NULL, 0, NULL),"
    " (2, '2', '2026-11-03', '2026-11-05', 20, 1, 'Иванов И.И.', 300, NULL, 0, NULL),"
    " (3, '3', '2026-11-04', NULL, 20, 2, 'Петрова А.С.', 80, NULL, 1, 'Ошибка в сумме'),"
    " (4, '4', '2026-11-06', NULL, 20, 2, 'Петрова А.С.', 40, '2026-11-07', 0, NULL);"
    "INSERT INTO BankChekLst (HdrCode, VidSredstv, Cbc, Osnov, AllSum) VALUES"
    " (1, 'Бюджетные', '07502010000000000244', 'Хозяйственные нужды', 100), (1, 'Бюджетные', '07502010000000000244', 'Командировки', 50),"
    " (2, 'Бюджетные', '07502010000000000112', 'Командировки', 300), (3, 'Бюджетные', '07502010000000000244', 'Канцтовары', 80),"
    " (4, 'Бюджетные', '07502010000000000244', 'Почта', 40);"
    "SELECT setval(pg_get_serial_sequence('bankchek', 'id'), 100);";

class BankChekTest : public PaydocWorkstationTest {
protected:
  void SetUp() override {
    OpenWorkstationOn(kRows);
  }
  // The list is reopened explicitly so that it shows what the test has just put into the tables,
  // and events are processed so that its controls have settled before they are read.
  TGridBankChek* OpenList() {
    Main->show();
    QApplication::processEvents();
    TGridBankChek* list = Main->OpenBankChekList();
    list->Reopen();
    QApplication::processEvents();
    return list;
  }
  // Searches from the first row for the key. A key that is not in the list raises no failure here:
  // the loop just runs to the end, so callers must pass one that exists.
  void GoTo(TGridBankChek* List, int Key) {
    TDataSet* ds = List->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("ID"))->AsInteger() == Key) break;
    // The cursor was moved through the data set, so the buttons are brought up to date by hand;
    // tests read their enabled state right after this call.
    List->RefreshActionControls();
  }
};

// The menu item opens the list of the centre's checks, withdrawn ones struck out.
TEST_F(BankChekTest, ListFromTheMenu) {
  Main->ApplyVisibility();
  EXPECT_TRUE(Main->nBnkChk->isVisible());
  TGridBankChek* list = OpenList();
  // The withdrawn check 3 stays in the list, and so do the posted and exported ones.
  EXPECT_EQ(list->AllKeys(), QList<int>({1, 2, 3, 4}));
  EXPECT_EQ(list->windowTitle(), U("Чеки"));
  ASSERT_TRUE(list->NPrnChek);
  // The check's own print item has to come first in the print menu.
  EXPECT_EQ(list->nPrints->actions().first(), list->NPrnChek);
  GoTo(list, 1);
  list->resize(1000, 300);
  EXPECT_TRUE(amb::test::grabPng(list, amb::test::screensFolder() + QStringLiteral("/paydoc-cash-checks.png")));
}

// Exported and posted checks only open for view; "Снять" is off on a posted check.
TEST_F(BankChekTest, PostedAndExportedChecksOnlyView) {
  TGridBankChek* list = OpenList();
  struct Case {
    int Key, Action, Expected;
    bool Remove;
  };
  // Each case holds the key, the action asked for, the action granted and whether withdrawal is
  // offered. Change on exported check 4 falls back to view, yet it may still be withdrawn; posted
  // check 2 allows neither change, deletion nor withdrawal. Withdrawn check 3 may still be
  // deleted.
  const Case cases[] = {{1, actChange, actChange, true}, {2, actChange, actView, false}, {2, actDelete, actView, false},
                        {4, actChange, actView, true},   {3, actDelete, actDelete, true}};
  for (const Case& c : cases) {
    GoTo(list, c.Key);
    int action = c.Action;
    // The action is passed by reference: the list rewrites it to what the check's state allows.
    list->CheckAction(action, Variant(c.Key));
    EXPECT_EQ(action, c.Expected) << c.Key << '/' << c.Action;
    EXPECT_EQ(list->BtnRemove->isEnabled(), c.Remove) << c.Key;
  }
  // A posted check is not withdrawn even when the command is reached.
  GoTo(list, 2);
  // Being asked for a reason is itself the failure, since a posted check must be turned away
  // before that. Returning false declines the request, so the data stays as it was.
  list->AskCause = [](const QStringList&, QString&) {
    ADD_FAILURE() << "asked for a reason";
    return false;
  };
  list->nRemoveClick();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COALESCE(FlgRemoved,0) FROM BankChek WHERE ID=2")), QStringLiteral("0"));
}

// Withdrawal: a withdrawn check asks, "Нет" changes nothing, "Да" clears the mark; a new reason
// goes to the top of the kept list, which holds at most 20 and is cut to the 19 most recent.
TEST_F(BankChekTest, Withdrawal) {
  TGridBankChek* list = OpenList();
  amb::test::ScriptedPrompter prompter;
  GoTo(list, 3);
  prompter.AnswerNo();
  list->nRemoveClick();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Чек уже снят, убрать признак?")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT FlgRemoved || CommRemoved FROM BankChek WHERE ID=3")), U("1Ошибка в сумме"));
  prompter.Clear();
  // The row is located again so that the second attempt does not depend on where the first one
  // left the cursor.
  GoTo(list, 3);
  prompter.AnswerYes();
  list->nRemoveClick();
  // The expected text is the flag 0 followed by a dash each for the reason and the user, so both
  // must have become null. Without COALESCE one null would make the whole concatenation null.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT FlgRemoved || COALESCE(CommRemoved,'-') || COALESCE(UserRemoved,'-') FROM BankChek WHERE ID=3")),
            QStringLiteral("0--"));

  QStringList stored;
  // Builds twenty reasons with the most recent first, from "Причина 20" down to "Причина 1", which
  // is exactly the limit.
  for (int i = 20; i >= 1; --i) stored << QStringLiteral("Причина %1").arg(i);
  UserSettingsFile()->WriteString(QStringLiteral("GridBankChek"), QStringLiteral("ListCause"), stored.join(QLatin1Char(';')));
  UserSettingsFile()->WriteString(QStringLiteral("GridBankChek"), QStringLiteral("LastCause"), QStringLiteral("Причина 20"));
  QStringList offered;
  QString preset;
  // The callback records what the dialog would be given, the kept reasons and the preset last one,
  // and then answers with a reason that is not in the list.
  list->AskCause = [&](const QStringList& Causes, QString& Reason) {
    offered = Causes;
    preset = Reason;
    Reason = U("Утерян");
    return true;
  };
  GoTo(list, 1);
  list->nRemoveClick();
  EXPECT_EQ(offered, stored);
  EXPECT_EQ(preset, QStringLiteral("Причина 20"));
  // The flag, the reason and the date are checked in one string; the last part is true only if the
  // withdrawal is dated today by the database's own clock.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT FlgRemoved || '/' || CommRemoved || '/' || (DateRemoved = CURRENT_DATE) FROM BankChek WHERE ID=1")),
            U("1/Утерян/true"));
  EXPECT_TRUE(Scalar(QStringLiteral("SELECT UserRemoved FROM BankChek WHERE ID=1"))
                  .startsWith(Db->GetShortUserName() + QLatin1Char(' ') + Db->GetUserFullName()));
  const QStringList kept = UserSettingsFile()->ReadString(QStringLiteral("GridBankChek"), QStringLiteral("ListCause"), QString()).split(QLatin1Char(';'));
  // The new reason makes 21 entries, one over the limit, so the list is cut to 19: the new one and
  // the 18 after it, "Причина 20" to "Причина 3". The last two are dropped.
  EXPECT_EQ(kept, QStringList{U("Утерян")} + stored.mid(0, 18));
  EXPECT_EQ(UserSettingsFile()->ReadString(QStringLiteral("GridBankChek"), QStringLiteral("LastCause"), QString()), U("Утерян"));
  // A reason already in the list moves to the top instead of being added twice: a, b with b chosen
  // gives b, a.
  EXPECT_EQ(PushRemovalCause({QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("b")), QStringList({QStringLiteral("b"), QStringLiteral("a")}));
}

// A new check takes what the centre's last saved check left; a check without a head's name
// leaves the signatories' defaults as they were; a default value removes its key.
TEST_F(BankChekTest, DefaultsOfTheNextCheck) {
  TBankChekRec first(CurrentDatabaseName());
  first.ClearValues();
  const struct {
    const char *Field, *Value;
  } values[] = {{"CodeCor", "2"},           {"BPCode", "5"},        {"OFKCode", "6"},         {"SubAccount", "03561234567"},
                {"FIO", "Петрова А.С."},    {"Dol", "кассир"},      {"CardNum", "4276 0001"}, {"BossFIO", "Сидоров П.П."},
                {"BossDol", "директор"},    {"GlBuhFIO", "Орлова Е.В."}, {"GlBuhDol", "главный бухгалтер"}};
  for (const auto& v : values) first.FieldByName(QString::fromLatin1(v.Field))->SetAsString(U(v.Value));
  // The first save fills all the defaults of centre 20, so that the second one has something to
  // replace, remove or leave alone.
  SaveBankChekDefaults(first, 20);
  TBankChekRec second(CurrentDatabaseName());
  second.ClearValues();
  second.FieldByName(QStringLiteral("CodeCor"))->SetAsInteger(1);
  second.FieldByName(QStringLiteral("FIO"))->SetAsString(U("Иванов И.И."));
  // This record has only a client and a holder. Its empty BossFIO must keep the signatories saved
  // before, while its other empty values must wipe theirs.
  SaveBankChekDefaults(second, 20);

  TGridBankChek* list = OpenList();
  GoTo(list, 3);
  // Copying is tried on check 3 because it differs from the defaults in client and holder and
  // carries a withdrawal mark, so anything wrongly taken from the row would show.
  int action = actCopy;
  list->CheckAction(action, Variant(3));
  EXPECT_EQ(action, int(actCopy));
  TFldsRec* rec = list->DataRec;
  ASSERT_TRUE(rec);
  const auto text = [rec](const char* Name) { return rec->FieldByName(QString::fromLatin1(Name))->GetAsString(); };
  EXPECT_EQ(text("Reg"), QStringLiteral("20"));
  // Client 1 comes from the second save; check 3 itself has client 2.
  EXPECT_EQ(text("CodeCor"), QStringLiteral("1"));
  EXPECT_EQ(text("BPCode"), QStringLiteral("0"));
  EXPECT_EQ(text("SubAccount"), QString());
  EXPECT_EQ(text("FIO"), U("Иванов И.И."));
  EXPECT_EQ(text("Dol"), QString());
  // The head's name survives from the first save, as the second record had none.
  EXPECT_EQ(text("BossFIO"), U("Сидоров П.П."));
  EXPECT_EQ(text("GlBuhDol"), U("главный бухгалтер"));
  for (const char* name : {"FlgRemoved", "CommRemoved", "PrvDate", "DateSend", "DatePodp"})
    EXPECT_TRUE(rec->FieldByName(QString::fromLatin1(name))->IsNull()) << name;
  // The defaults of another centre are its own.
  EXPECT_EQ(SettingsStore()->ReadString(U("Уведомления"), QStringLiteral("UvedFirmCode20"), QString()), QStringLiteral("1"));
  // Reading with the fallback "none" tells a removed key from one that is stored with a zero or an
  // empty value.
  EXPECT_EQ(SettingsStore()->ReadString(U("Уведомления"), QStringLiteral("UvedBPCode20"), QStringLiteral("none")), QStringLiteral("none"));
  EXPECT_EQ(SettingsStore()->ReadString(U("Уведомления"), QStringLiteral("UvedFirmCode21"), QStringLiteral("none")), QStringLiteral("none"));
}

// The open check's sum follows its lines.
TEST_F(BankChekTest, CheckWindowSumFollowsLines) {
  // Lines and sum are cleared first, so the sum seen later can only come from the lines added
  // while the window is open.
  Admin->Exec(QStringLiteral("DELETE FROM BankChekLst WHERE HdrCode=1; UPDATE BankChek SET AllSum=0 WHERE ID=1"));
  auto rec = std::make_unique<TBankChekRec>(CurrentDatabaseName());
  ASSERT_TRUE(rec->ReadByKey(Variant(1)));
  // The record stays owned by the test and the window works on it directly. It is declared before
  // the window so that it is destroyed after it.
  std::unique_ptr<TFormBankChek> form(TChildFormAvto::CreateForRecord<TFormBankChek>(nullptr, actChange, rec.get()));
  form->show();
  QApplication::processEvents();
  EXPECT_EQ(form->GridLst->GetRecordCount(), 0);
  // The lines are inserted behind the window's back; the grid learns of them only through the
  // reopening that follows.
  Admin->Exec(U("INSERT INTO BankChekLst (HdrCode, VidSredstv, Cbc, Osnov, AllSum) VALUES"
                " (1, 'Бюджетные', '07502010000000000244', 'Хозяйственные нужды', 100.00),"
                " (1, 'Бюджетные', '07502010000000000244', 'Командировки', 50.00)"));
  form->GridLst->Reopen();
  QApplication::processEvents();
  // The record itself must hold 100 + 50 = 150, not just the editor, because the record is what
  // gets saved.
  EXPECT_EQ(rec->FieldByName(QStringLiteral("AllSum"))->GetAsCurrency(), Currency::FromInt(150));
  // Only the beginning is compared, which leaves the number format of the editor open.
  EXPECT_TRUE(form->EAllSum->text().startsWith(QStringLiteral("150"))) << form->EAllSum->text().toStdString();
  // A new line takes the check's key and kind of funds.
  rec->FieldByName(QStringLiteral("VidSrCode"))->SetAsInteger(7);
  rec->FieldByName(QStringLiteral("VidSredstv"))->SetAsString(U("Бюджетные"));
  int action = actAdd;
  // Preparing the add is enough to fill the new line's record, so no line window has to be opened.
  form->GridLst->CheckAction(action, Variant());
  ASSERT_TRUE(form->GridLst->DataRec);
  EXPECT_EQ(form->GridLst->DataRec->FieldByName(QStringLiteral("HdrCode"))->GetAsInteger(), 1);
  EXPECT_EQ(form->GridLst->DataRec->FieldByName(QStringLiteral("VidSredstv"))->GetAsString(), U("Бюджетные"));
  form->resize(700, 480);
  EXPECT_TRUE(amb::test::grabPng(form.get(), amb::test::screensFolder() + QStringLiteral("/paydoc-cash-check.png")));
  form->Pages->setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(form.get(), amb::test::screensFolder() + QStringLiteral("/paydoc-cash-check-lines.png")));
  // The record was changed above, so leaving has to get past the question about saving.
  amb::test::leaveWithoutSaving([&] { form->BtnCancelClick(); });
}

// A line of a check being entered saves the check first, so that the line has its key.
TEST_F(BankChekTest, NewCheckSavedBeforeItsFirstLine) {
  auto rec = std::make_unique<TBankChekRec>(CurrentDatabaseName());
  rec->ClearValues();
  // The defaults are applied before the test's own values, so that the client set below overrides
  // whatever was stored. They also supply the centre, which the test does not set anywhere itself.
  ApplyBankChekDefaults(*rec, 20);
  rec->FieldByName(QStringLiteral("RegNum"))->SetAsString(QStringLiteral("9"));
  rec->FieldByName(QStringLiteral("RegDate"))->SetAsDateTime(TDateTime::EncodeDate(2026, 11, 20));
  rec->FieldByName(QStringLiteral("CodeCor"))->SetAsInteger(1);
  std::unique_ptr<TFormBankChek> form(TChildFormAvto::CreateForRecord<TFormBankChek>(nullptr, actAdd, rec.get()));
  form->show();
  QApplication::processEvents();
  int action = actAdd;
  // The check has no key yet, and a line needs one for HdrCode. Asking to add a line therefore
  // stores the check first and lets the action stand.
  form->GridLst->CheckAction(action, Variant());
  EXPECT_EQ(action, int(actAdd));
  // Read only now, because the key exists only after the save above. The seed set the sequence to
  // 100, so a new key must be greater.
  const int key = rec->FieldByName(QStringLiteral("ID"))->GetAsInteger();
  EXPECT_GT(key, 100);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT RegNum || '/' || Reg FROM BankChek WHERE ID=") + QString::number(key)), QStringLiteral("9/20"));
  EXPECT_EQ(form->GridLst->DataRec->FieldByName(QStringLiteral("HdrCode"))->GetAsInteger(), key);
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDNO);
  form->BtnCancelClick();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Сохранить?")});
  // Answering "Нет" must also remove the check that was stored only to give its line a key.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM BankChek WHERE ID=") + QString::number(key)), QStringLiteral("0"));
}

// "Добавить" proposes today's date and the next free number; a check without its client is
// refused naming the field, one without a sum too, and a line added meanwhile goes with "Нет"
// to "Сохранить?", the check stored for it included.
TEST_F(BankChekTest, NewCheckIsNumberedRefusedEmptyAndLeftWhole) {
  TGridBankChek* list = OpenList();
  // Counts checks and lines together; the seed gives 4/5, and any row left behind or lost changes
  // the text.
  const auto state = [this] {
    return Scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM BankChek)||'/'||(SELECT COUNT(*) FROM BankChekLst)"));
  };
  const QString before = state();
  amb::test::ScriptedPrompter prompter;
  QString number, date, lineState;
  QStringList refusals;
  // The handler is registered before the button is triggered, because the modal window holds up
  // the test until it closes. What the later checks need is therefore copied into outer variables
  // while the window still exists.
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormBankChek*>(Window);
    ASSERT_NE(form, nullptr);
    number = form->ERegNum->text();
    date = form->ERegDate->text();
    // A client an earlier window left proposed is taken away: the refusal without one is the case.
    form->GetRecord()->FieldByName(QStringLiteral("CodeCor"))->Clear();
    // The record was changed directly, so the editor has to be told to show the new value.
    form->ECodeCor->ShowFieldValue();
    // The answer is queued before the click, as the refusal's message appears during it.
    prompter.Answer(IDOK);
    form->BtnOk->click();
    QApplication::processEvents();
    refusals = prompter.Texts();
    // With the client filled in, the second attempt gets as far as the missing sum.
    form->GetRecord()->FieldByName(QStringLiteral("CodeCor"))->SetAsInteger(1);
    form->ECodeCor->ShowFieldValue();
    prompter.Answer(IDOK);
    form->BtnOk->click();
    QApplication::processEvents();
    // The prompter keeps all its texts, so this copy holds both refusals in order: the client's
    // first, then the sum's.
    refusals = prompter.Texts();
    form->Pages->setCurrentIndex(1);
    QApplication::processEvents();
    // The line window opens on top of the check window and needs a handler of its own, again set
    // before the trigger.
    amb::test::onModal([&](QWidget* Line) {
      auto* l = qobject_cast<TChildFormAvto*>(Line);
      ASSERT_NE(l, nullptr);
      l->GetRecord()->FieldByName(QStringLiteral("AllSum"))->SetAsCurrency(Currency::FromInt(70));
      l->GetRecord()->FieldByName(QStringLiteral("Cbc"))->SetAsString(QStringLiteral("07502010000000000244"));
      l->BtnOk->click();
    });
    form->GridLst->BtnAdd->trigger();
    QApplication::processEvents();
    // Taken while the check window is still open, to show that check and line are really in the
    // tables before "Нет" takes them out.
    lineState = state();
    prompter.Answer(IDNO);
    form->BtnCancel->click();
  });
  list->BtnAdd->trigger();
  QApplication::processEvents();
  // The seeded checks have numbers 1 to 4, so 5 is proposed.
  EXPECT_EQ(number, QStringLiteral("5"));
  EXPECT_EQ(date, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
  // Stops the test before the list is indexed if a refusal did not appear.
  ASSERT_GE(refusals.size(), 2);
  EXPECT_TRUE(refusals[0].contains(U("Клиент"))) << refusals[0].toStdString();
  EXPECT_EQ(refusals[1], U("Не заполнено поле \"Сумма денежных средств\""));
  EXPECT_NE(lineState, before) << "the line and its check are stored while the window is open";
  EXPECT_EQ(prompter.Texts().last(), U("Сохранить?"));
  // Both counts must be back where they started: the check and its line are gone and the seeded
  // ones untouched.
  EXPECT_EQ(state(), before);
}

// A deleted check takes its lines along.
TEST_F(BankChekTest, DeleteTakesTheLines) {
  TBankChekRec rec(CurrentDatabaseName());
  ASSERT_TRUE(rec.ReadByKey(Variant(1)));
  ASSERT_TRUE(rec.Delete());
  // Check 1 had two lines; only the line owners 2, 3 and 4 may remain.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(DISTINCT HdrCode::text, ',' ORDER BY HdrCode::text) FROM BankChekLst")),
            QStringLiteral("2,3,4"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM BankChek WHERE ID=1")), QStringLiteral("0"));
}

// The client supplies what it has of budget recipient, treasury body and personal account; the
// kind of funds brings its name.
TEST_F(BankChekTest, ClientAndKindOfFunds) {
  // Client 2 gets a treasury body but keeps 0 as its budget recipient, so one test covers both a
  // value the client supplies and one it lacks.
  Admin->Exec(U("UPDATE Firm SET OFKCode = 77 WHERE code = 2;"
                "DELETE FROM reference WHERE code = 9902;"
                "INSERT INTO reference (code, type, shifr, name, del) VALUES (9902, 'VidSr', '1', 'Средства бюджета', 0)"));
  auto rec = std::make_unique<TBankChekRec>(CurrentDatabaseName());
  ASSERT_TRUE(rec->ReadByKey(Variant(1)));
  rec->FieldByName(QStringLiteral("BPCode"))->SetAsInteger(5);
  rec->FieldByName(QStringLiteral("OFKCode"))->SetAsInteger(6);
  std::unique_ptr<TFormBankChek> form(TChildFormAvto::CreateForRecord<TFormBankChek>(nullptr, actChange, rec.get()));
  form->show();
  QApplication::processEvents();
  rec->FieldByName(QStringLiteral("CodeCor"))->SetAsInteger(2);
  // Choosing the client replaces 6 with its 77 and fills in its account, but leaves 5 alone
  // because the client has no budget recipient to offer.
  form->ClientChosen();
  EXPECT_EQ(rec->FieldByName(QStringLiteral("BPCode"))->GetAsInteger(), 5);
  EXPECT_EQ(rec->FieldByName(QStringLiteral("OFKCode"))->GetAsInteger(), 77);
  EXPECT_EQ(rec->FieldByName(QStringLiteral("SubAccount"))->GetAsString(), QStringLiteral("03561234567"));
  rec->FieldByName(QStringLiteral("VidSrCode"))->SetAsInteger(9902);
  // Calling an unset handler would break off the test less clearly than this assertion.
  ASSERT_TRUE(form->EVidSrCode->OnUpdateRecord);
  // The handler is called directly, in place of a choice made in the lookup editor.
  form->EVidSrCode->OnUpdateRecord(form->EVidSrCode, rec.get(), rec->FieldByName(QStringLiteral("VidSrCode")), QString());
  EXPECT_EQ(rec->FieldByName(QStringLiteral("VidSredstv"))->GetAsString(), U("Средства бюджета"));
  amb::test::leaveWithoutSaving([&] { form->BtnCancelClick(); });
}

// "Печать всех" fills one workbook per row in list order; a withdrawn check prints nothing;
// without a template each print kind says so.
TEST_F(BankChekTest, PrintAll) {
  TGridBankChek* list = OpenList();
  ASSERT_TRUE(list->NPrnChek);
  QAction* all = nullptr;
  // The item is found by its Kind property rather than by caption or position; 5 is print all.
  for (QAction* a : list->NPrnChek->menu()->actions())
    if (a->property("Kind").toInt() == 5) all = a;
  ASSERT_TRUE(all);
  {
    // The block limits the prompter to the refusal; the printing below is expected to need no
    // answers.
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    all->trigger();
    EXPECT_EQ(prompter.Texts(), QStringList{U("Нет шаблона")});
  }
  TAmbQuery q;
  q.SetParamCheck(true);
  q.SQL().Assign({QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES (:a, :n, :t)")});
  // The template is binary, so it goes in as a parameter instead of SQL text. It is added after
  // the list was opened, and the same menu item then finds it.
  q.SetParamValue(QStringLiteral("a"), Variant(QStringLiteral("paydoc")));
  q.SetParamValue(QStringLiteral("n"), Variant(U("Чек")));
  q.SetParamValue(QStringLiteral("t"), Variant(BankChekDemoTemplate()));
  q.ExecSQL();
  QTemporaryDir dir;
  QStringList files;
  // Takes the place of the printer. Each workbook is copied at once, so the test does not depend
  // on how long the original file lives, and the copies are numbered in the order of printing.
  XLPrintWorkbookHook = [&](QWidget*, const QString& File, int, bool, TOfficeSession*) {
    const QString copy = dir.filePath(QStringLiteral("print%1.xlsx").arg(files.size()));
    QFile::copy(File, copy);
    files << copy;
    return true;
  };
  // The cursor is put on check 2 so that the end of the test can show that printing all rows
  // brings it back there.
  GoTo(list, 2);
  all->trigger();
  // The hook is global and refers to local variables, so it is cleared as soon as the printing is
  // done.
  XLPrintWorkbookHook = nullptr;
  // Four checks are listed, but check 3 is withdrawn: the three workbooks are those of 1, 2 and 4.
  ASSERT_EQ(files.size(), 3);
  const QStringList first = prtest::SheetRows(files[0]);
  ASSERT_GE(first.size(), 5);
  EXPECT_EQ(first[0], U("ЧЕК № 1"));
  EXPECT_EQ(first[1], U("от «2» ноября 2026 г."));
  EXPECT_EQ(first[2], U("Клиент|Школа № 1|ИНН 5902290123|КПП 590201001"));
  EXPECT_TRUE(first.join(QLatin1Char('\n')).contains(U("Хозяйственные нужды"))) << first.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(first.join(QLatin1Char('\n')).contains(U("Командировки")));
  EXPECT_EQ(prtest::SheetRows(files[1])[0], U("ЧЕК № 2"));
  EXPECT_EQ(prtest::SheetRows(files[2])[0], U("ЧЕК № 4"));
  EXPECT_EQ(list->CurrentKey(), 2);
}

}  // namespace

// "Экспорт 2016" with nothing marked exports the current check, starts the folder dialog in the
// user's data folder and leaves no mark; a refusal leaves the list on the refused check.
TEST_F(BankChekTest, ExportButton) {
  // Withdrawn check 3 gets a recipient and a signing date too, so its withdrawal is the only
  // reason left to refuse it.
  Admin->Exec(U("DELETE FROM reference WHERE code = 9301;"
                "INSERT INTO reference (code, type, shifr, name, path) VALUES (9301, 'BP', '777', 'Школа', NULL);"
                "UPDATE BankChek SET BPCode = 9301, DatePodp = '2026-11-10' WHERE ID IN (1, 3);"));
  TGridBankChek* list = OpenList();
  QTemporaryDir dir;
  QString started;
  // The chosen folder is returned with a slash and a space at its end; the file must still land in
  // the folder itself, so that tail has to be trimmed.
  list->ChooseExportFolder = [&](QString& Dir) {
    started = Dir;
    Dir = dir.path() + QStringLiteral("/ ");
    return true;
  };
  amb::test::ScriptedPrompter prompter;
  GoTo(list, 1);
  // Two answers are needed, one for the question before the export and one for the message after
  // it.
  prompter.AnswerYes().Answer(IDOK);
  auto* button = qobject_cast<QToolButton*>(list->ButtonBar->widgetForAction(list->BtnExport2016));
  ASSERT_TRUE(button);
  EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
  // The click lands 4 pixels from the left edge, on the button's main part; the right edge would
  // open the menu instead.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
  // Days and months above 9 become letters, starting with A for 10: the 10th of November gives A
  // and B. The 01 is the first file of that day.
  const QString file = dir.filePath(QStringLiteral("777A01.znB"));
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Создать файл выгрузки чека для 1 документа(ов)?"),
                                          U("Произведен экспорт в файл ") + QDir::toNativeSeparators(file)}));
  EXPECT_EQ(started, TAmbLocalServer::UserDataFolder());
  EXPECT_TRUE(QFile::exists(file));
  // Check 4 was exported in the seed, so only 1 is new here.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(ID::text, ',' ORDER BY ID) FROM BankChek WHERE DateSend IS NOT NULL")),
            QStringLiteral("1,4"));
  // The current check was exported without having been marked, and no mark may be left over from
  // that.
  EXPECT_EQ(list->DataGrid()->SelectedRows().Count(), 0);
  EXPECT_EQ(list->CurrentKey(), 1);

  prompter.Clear();
  GoTo(list, 3);
  prompter.AnswerYes().Answer(IDOK);
  // The 2015 item asks the same question first and is refused by the same rule.
  list->NExport2015->trigger();
  // value returns an empty string if there is no second text, so a missing message fails the
  // comparison instead of reading past the list.
  EXPECT_EQ(prompter.Texts().value(1), U("Невозможно экспортировать \"снятые\" записи"));
  EXPECT_EQ(list->CurrentKey(), 3);
}
