// paydoc's sections, settings windows, rights and small routines.
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbSqlIniFile.h"
#include "BankArm.h"
#include "BilBnkSection.h"
#include "BnkSection.h"
#include "BrsRef.h"
#include "BuhSection.h"
#include "CbSettings.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "FldEdit.h"
#include "FormIniBord.h"
#include "DataSet.h"
#include "AmbFormList.h"
#include "Firm.h"
#include "GuiTest.h"
#include "GridSpr.h"
#include "PaySection.h"
#include "PgConnection.h"
#include "PlpRec.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "TestDatabase.h"
#include "UsrRights.h"
#include "WindowActions.h"

#include <QtCore/QFile>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// GoogleTest finds this printer by argument-dependent lookup, which searches the namespace of
// QString. It therefore stands at global scope; inside the unnamed namespace below it would not be
// found, and failed comparisons would not show the text this way.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(PayPlaces, QuotingAndLists) {
  struct Case {
    const char* Stored;
    const char* Loaded;
  };
  // Text without quotes passes unchanged, so values stored bare still load, and a lone opening
  // quote is dropped.
  const Case loads[] = {
      {"'A1,B2'", "A1,B2"}, {"A1,B2", "A1,B2"}, {"'A1", "A1"}, {"'a''b'", "a''b'"}, {"", ""},
  };
  for (const Case& c : loads) EXPECT_EQ(UnquotePlace(U(c.Stored)), U(c.Loaded)) << c.Stored;
  EXPECT_EQ(QuotePlace(QStringLiteral("A1,B2")), QStringLiteral("'A1,B2'"));
  // A quote inside the value is doubled, as in an SQL literal: a'b becomes 'a''b'.
  EXPECT_EQ(QuotePlace(QStringLiteral("a'b")), QStringLiteral("'a''b'"));
  EXPECT_EQ(UnquotePlace(QuotePlace(QStringLiteral("A1,B2"))), QStringLiteral("A1,B2"));

  struct Add {
    const char* List;
    const char* Code;
    const char* Result;
  };
  // A code already in the list is not added again, and the comparison ignores case and the blank
  // after a comma: "A1, b2" with B2 stays as it was. An empty code adds nothing, and an empty list
  // gets no leading comma.
  const Add adds[] = {
      {"", "A1", "A1"}, {"A1", "B2", "A1,B2"}, {"A1,B2", "B2", "A1,B2"}, {"A1, b2", "B2", "A1, b2"}, {"A1", "", "A1"},
  };
  for (const Add& a : adds) EXPECT_EQ(AppendPlace(U(a.List), U(a.Code)), U(a.Result)) << a.List << " + " << a.Code;
}

TEST(PaySides, ByDirectionAndParty) {
  struct Case {
    int Direction, Counterparty;
    const char* Values;
  };
  // Direction 1 names the payer and directions 0 and 2 the recipient; a Counterparty of 1 asks for
  // the opposite side, so {0, 1} gives the payer's fields again. The shipping side goes with it:
  // the payer is paired with the consignee's Dst fields, the recipient with the consignor's Src
  // fields.
  const Case cases[] = {
      {1, 0, "Плательщик SprPay CodePay Грузополучатель CodeDst SprDst"},
      {0, 0, "Получатель SprRec CodeRec Грузоотправитель CodeSrc SprSrc"},
      {0, 1, "Плательщик SprPay CodePay Грузополучатель CodeDst SprDst"},
      {2, 1, "Получатель SprRec CodeRec Грузоотправитель CodeSrc SprSrc"},
  };
  // The six answers are joined into one string, so a single comparison checks that captions and
  // field names agree on the side.
  for (const Case& c : cases) {
    const QString got = QStringList{SideCaption(c.Direction, c.Counterparty),     SideSprField(c.Direction, c.Counterparty),
                                    SideCodeField(c.Direction, c.Counterparty),   ShipSideCaption(c.Direction, c.Counterparty),
                                    ShipSideCodeField(c.Direction, c.Counterparty), ShipSideSprField(c.Direction, c.Counterparty)}
                            .join(QLatin1Char(' '));
    EXPECT_EQ(got, U(c.Values)) << c.Direction << '/' << c.Counterparty;
  }
  EXPECT_EQ(CurStatName(0), U("Черновик"));
  EXPECT_EQ(CurStatName(1), U("Оформлено"));
  // A status outside the named ones gives an empty name.
  EXPECT_EQ(CurStatName(2), QString());
}

// Adds one right below the group "Бланкорий", creating the group on the first call and finding it
// again on later ones, so two calls on the same Rights give one group with two rights. VarList
// holds the possible values and Value the granted ones, both separated by semicolons.
TUsrRight* AddRight(TUsrRights& Rights, const char* Name, int Kind, const char* VarList, const char* Value) {
  TUsrRight* group = Rights.FindByName(U("Бланкорий"));
  if (!group) {
    group = Rights.AddKind(0);
    group->LoadFromRow(U("Бланкорий"), true, 0, QString(), QString(), QString());
  }
  TUsrRight* r = group->SubRights().AddKind(Kind);
  r->LoadFromRow(U(Name), false, 0, U(VarList), U(Value), QString());
  return r;
}

// Items present replace their defaults; missing ones keep them; a general-settings level of 0
// turns the settings commands off.
TEST(BankRight, ItemsAndDefaults) {
  const TActionSet defaults = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy});
  TBankRight right;
  // Constructing a TBankRight makes it the one BankRight() returns; the workstation test below
  // relies on the same link.
  EXPECT_EQ(BankRight(), &right);
  TUsrRights rights;
  AddRight(rights, "Платежные поручения", 3, "Просмотр;Добавление;Изменение;Удаление;Печать", "Просмотр;Печать");
  AddRight(rights, "Общая настройка", 2, "Нет;Да", "Нет");
  right.LoadFromRights(rights);
  EXPECT_EQ(right.PlpRights, MakeActionSet({actView, actPrint}));
  EXPECT_EQ(right.PltRights, defaults);
  EXPECT_EQ(right.BankRights, defaults);
  EXPECT_FALSE(right.GeneralSettings);

  TUsrRights other;
  AddRight(other, "Общая настройка", 2, "Нет;Да", "Да");
  right.LoadFromRights(other);
  EXPECT_TRUE(right.GeneralSettings);
  // Loading does not start again from the defaults: this second set has no item for payment
  // orders, so PlpRights keeps what the first load gave it.
  EXPECT_EQ(right.PlpRights, MakeActionSet({actView, actPrint}));
}

// Gives each test an emptied settings table, an open settings store and a bare workstation of
// centre 20. Tests add the sections they need to Arm, change them through their windows or
// directly, and then look at both the section and the store.
class PaySettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("TRUNCATE BANKACC, wrkplace; DELETE FROM AmbIniFile;"));
    Db = amb::test::OpenCurrentOnTest();
    // The store is opened after the current database and, in TearDown, freed before it.
    ASSERT_TRUE(OpenSettingsStore());
    InstallPrompterHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    Cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    // The centre number becomes part of the key under which the sum format is stored, so tests
    // look for names such as CbSeparator20.
    Cou->CouNo = 20;
    // These four are globals that the settings window changes, so each test sets them to known
    // values instead of inheriting those of the test before.
    CbSeparator = QLatin1Char('-');
    CbZero = QStringLiteral("=");
    CbRequired = false;
    CngNomerToResh = false;
  }
  void TearDown() override {
    // The sections go with the workstation while the store and the database are still there, the
    // reverse of the order in SetUp.
    Arm.reset();
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  // The settings file as it stands on disk, to check the stored form of a value and not just what
  // the store reads back. It is empty if the file cannot be opened.
  QString FileText() {
    QFile f(SettingsStore()->FileName());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TCouSection* Cou = nullptr;
};

// Place values are stored quoted and read without their quotes; a stored condition is read as
// the list of workplaces it selects.
TEST_F(PaySettingsTest, BillSectionPlaces) {
  // The workplaces have to exist because a stored condition is resolved against this table at the
  // end of the test.
  Admin->Exec(U("INSERT INTO wrkplace (place, name, GrpPlace) VALUES ('A1','a','СЧЕТА'), ('B2','b','СЧЕТА'), ('C3','c','СЧЕТА');"));
  auto* bil = static_cast<TBilBnkSection*>(Arm->AddSection(ArmSectionClass<TBilBnkSection>(), QStringLiteral("Bil")));
  bil->SetDatabase(Db);
  bil->PlacePayIn = QStringLiteral("A1");
  bil->FltPlaceBillOut = QStringLiteral("A1,B2");
  bil->QFltPlaceBillOut = QStringLiteral("C3");
  bil->DefCodeTPay = 4;
  bil->SaveSettings();
  // Either form is accepted: the place list in its single quotes, with or without double quotes
  // around the whole value.
  EXPECT_TRUE(FileText().contains(QStringLiteral("FltPlaceBillOut=\"'A1,B2'\"")) || FileText().contains(QStringLiteral("FltPlaceBillOut='A1,B2'")))
      << FileText().toStdString();
  // Clearing the fields first proves that the values checked below come from the store and are not
  // left over from before the save.
  bil->FltPlaceBillOut.clear();
  bil->DefCodeTPay = 0;
  ASSERT_TRUE(bil->LoadSettings());
  EXPECT_EQ(bil->FltPlaceBillOut, QStringLiteral("A1,B2"));
  // Incoming payments, 1, take PlacePayIn; the bill places of 2 come from QFltPlaceBillOut.
  EXPECT_EQ(bil->PayPlaceOf(1), QStringLiteral("A1"));
  EXPECT_EQ(bil->BillPlacesOf(2), QStringLiteral("C3"));
  EXPECT_EQ(bil->DefCodeTPay, 4);

  // The condition is written past the section, unquoted. Loading turns it into the workplaces it
  // matches: A1 and C3, but not B2, which is also in the table.
  SettingsStore()->WriteString(QStringLiteral("Place"), QStringLiteral("QFltPlaceBillOut"), QStringLiteral("IN ('A1','C3')"));
  ASSERT_TRUE(bil->LoadSettings());
  EXPECT_EQ(bil->QFltPlaceBillOut, QStringLiteral("A1,C3"));
}

// "Настройка платежей" shows the section's values and gives them back on OK only.
TEST_F(PaySettingsTest, BillSectionWindow) {
  auto* bil = static_cast<TBilBnkSection*>(Arm->AddSection(ArmSectionClass<TBilBnkSection>(), QStringLiteral("Bil")));
  bil->SetDatabase(Db);
  bil->FltPlaceBillOut = QStringLiteral("A1,B2");
  // Assigning the fields is setup and not an edit, so the flag is cleared to let the later checks
  // see only what the window does.
  bil->SetModified(false);
  QString caption, shown;
  // The handler has to be registered before EditSettings, which does not return until the window
  // is closed; the handler's click closes it.
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormBilBnkCfg*>(Window);
    ASSERT_NE(form, nullptr);
    caption = form->windowTitle();
    shown = form->EFltPlaceBillOut->text();
    amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/paydoc-payment-settings.png"));
    // A value is typed before Cancel so that the checks below can tell a discarded edit from no
    // edit at all.
    form->EQFltPlaceBillOut->setText(QStringLiteral("X9"));
    form->BtnCancel->click();
  });
  EXPECT_FALSE(bil->EditSettings());
  EXPECT_TRUE(caption.startsWith(U("Настройка платежей"))) << caption.toStdString();
  EXPECT_EQ(shown, QStringLiteral("A1,B2"));
  EXPECT_EQ(bil->QFltPlaceBillOut, QString());
  EXPECT_FALSE(bil->Modified());

  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormBilBnkCfg*>(Window);
    ASSERT_NE(form, nullptr);
    form->EQFltPlaceBillOut->setText(QStringLiteral("X9"));
    form->BtnOk->click();
  });
  EXPECT_TRUE(bil->EditSettings());
  EXPECT_EQ(bil->QFltPlaceBillOut, QStringLiteral("X9"));
  EXPECT_TRUE(bil->Modified());
}

// "Настройка": the account, the purpose length and the print format of sums; Cancel changes
// nothing, OK writes the format with the centre's suffix and hands the rest to the sections.
TEST_F(PaySettingsTest, BankSettingsWindow) {
  Admin->Exec(QStringLiteral("INSERT INTO BANKACC (Id, Account, Comm) VALUES (3, '40702810000000000003', 'main'), (4, '40702810000000000004', 'second');"));
  auto* bank = static_cast<TBnkSection*>(Arm->AddSection(ArmSectionClass<TBnkSection>(), QStringLiteral("BANK")));
  bank->SetDatabase(Db);
  auto* pay = static_cast<TPaySection*>(Arm->AddSection(ArmSectionClass<TPaySection>(), QStringLiteral("Pay")));
  pay->SetDatabase(Db);
  ASSERT_TRUE(pay->Open());
  // Account 3 is the starting point, so the later 4 can only come from the choice made in the
  // window.
  bank->SetCurrentAccount(Variant(3));
  pay->FixMaxLength = 210;
  bank->SetModified(false);
  pay->SetModified(false);

  QString caption, group;
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormIniBord*>(Window);
    ASSERT_NE(form, nullptr);
    caption = form->windowTitle();
    group = form->GSum->title();
    amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/paydoc-settings.png"));
    // The separator is emptied and then cancelled: neither the global nor the store may change.
    form->ECbSeparator->clear();
    form->BtnCancel->click();
  });
  EXPECT_FALSE(bank->Configure());
  EXPECT_TRUE(caption.startsWith(U("Настройка"))) << caption.toStdString();
  EXPECT_EQ(group, U("Формат суммы центробанка при печати платежных документов"));
  EXPECT_EQ(CbSeparator, QLatin1Char('-'));
  EXPECT_FALSE(bank->Modified());
  // No key at all is expected, not merely an unchanged value, since the settings table started
  // empty.
  EXPECT_FALSE(SettingsStore()->ValueExists(QStringLiteral("SomeCfg"), QStringLiteral("CbSeparator20")));

  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormIniBord*>(Window);
    ASSERT_NE(form, nullptr);
    // An empty separator field is a valid choice and means a space, both in CbSeparator and in the
    // stored value.
    form->ECbSeparator->clear();
    form->ECbZero->setText(QStringLiteral("00"));
    form->ECngNomerToResh->setChecked(true);
    form->EAccount->SetKeyValue(Variant(4));
    form->EFixMaxLength->setText(QStringLiteral("160"));
    form->BtnOk->click();
  });
  // This opens the same window without naming a section; the changes still reach both the bank and
  // the payment section of the current workstation.
  EXPECT_TRUE(EditBankSettings());
  EXPECT_EQ(CbSeparator, QLatin1Char(' '));
  EXPECT_EQ(CbZero, QStringLiteral("00"));
  EXPECT_TRUE(CngNomerToResh);
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("SomeCfg"), QStringLiteral("CbSeparator20"), QString()), QStringLiteral(" "));
  EXPECT_TRUE(SettingsStore()->ValueExists(QStringLiteral("SomeCfg"), QStringLiteral("CngNomerToResh20")));
  // CbRequired was left as it was and gets no key, while the ticked CngNomerToResh does.
  EXPECT_FALSE(SettingsStore()->ValueExists(QStringLiteral("SomeCfg"), QStringLiteral("CbRequired20")));
  EXPECT_EQ(bank->CurrentAccountValue().ToInt(), 4);
  EXPECT_TRUE(bank->Modified());
  EXPECT_EQ(pay->FixMaxLength, 160);
  EXPECT_TRUE(pay->Modified());

  // Another centre sees its own format.
  Cou->CouNo = 21;
  LoadPaySumSettings();
  EXPECT_EQ(CbSeparator, QLatin1Char('-'));
  EXPECT_FALSE(CngNomerToResh);
  Cou->CouNo = 20;
  LoadPaySumSettings();
  EXPECT_EQ(CbSeparator, QLatin1Char(' '));
}

TEST_F(PaySettingsTest, YearCheckAndColumns) {
  OpenUserSettingsFile();
  UserSettingsFile()->DeleteKey(QStringLiteral("FormVelIni"), QStringLiteral("CurrYear"));
  // True means the date was refused. With no CurrYear stored there is nothing to compare with, so
  // even 1999 passes.
  EXPECT_FALSE(CheckCurrentYear(TDateTime::EncodeDate(1999, 1, 1)));
  UserSettingsFile()->WriteInteger(QStringLiteral("FormVelIni"), QStringLiteral("CurrYear"), 2024);
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  // Only the year counts: the last day of 2024 passes without a message, and the same day of 2023
  // brings the warning and true.
  EXPECT_FALSE(CheckCurrentYear(TDateTime::EncodeDate(2024, 12, 31)));
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_TRUE(CheckCurrentYear(TDateTime::EncodeDate(2023, 12, 31)));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Дата не соответствует текущему году.")});
  // The key is removed so that the year does not stay behind in the user's settings file.
  UserSettingsFile()->DeleteKey(QStringLiteral("FormVelIni"), QStringLiteral("CurrYear"));

  EXPECT_TRUE(ColumnExists(QStringLiteral("FixText"), QStringLiteral("plp")));
  EXPECT_TRUE(ColumnExists(QStringLiteral("AccCode"), QStringLiteral("BANKHORDER")));
  EXPECT_FALSE(ColumnExists(QStringLiteral("Nothing"), QStringLiteral("plp")));
}

// The workstation registers its five sections in their order, and synchronised filter dates are
// off by default.
TEST_F(PaySettingsTest, WorkstationSections) {
  // Set to true beforehand, so that the false below shows the TBankArm constructor at work.
  VarFltSynchroDates = true;
  {
    // The block ends the workstation's life before the last check: BankRight() is set while it
    // exists and null once it is gone.
    TBankArm arm;
    EXPECT_FALSE(VarFltSynchroDates);
    ASSERT_NE(BankRight(), nullptr);
    RegisterBankSections();
    QStringList names;
    // Sections with other names are passed over, and the matches keep the order of registration,
    // so the joined string checks order and captions together.
    for (const TRegSection& s : RegSections())
      for (const char* n : {"Бухгалтерия", "BANK", "Pay", "ZakSection", "Bil"})
        if (s.Name == U(n)) names << s.Name + QLatin1Char('=') + s.Caption;
    EXPECT_EQ(names.join(QLatin1Char(',')), U("Бухгалтерия=Бухгалтерия,BANK=Банк,Pay=Бланкорий,ZakSection=Закупки,Bil=Платежи"));
  }
  EXPECT_EQ(BankRight(), nullptr);
}

// Where accounts are keyed by their number, choosing the owner fills the number from the
// legal entity's account.
TEST_F(PaySettingsTest, AccountWindowCopiesOwnersAccount) {
  Admin->Exec(U("TRUNCATE Firm; INSERT INTO Firm (code, shifr, name, del, path, flggrp, account) VALUES"
                " (1, 'A', 'Альфа', 0, '\\', ' ', '40702810999')"));
  // Without the Id column the table has only the account number as its key, which is the case this
  // window has to handle.
  Admin->Exec(QStringLiteral("ALTER TABLE BANKACC DROP COLUMN Id;"));
  {
    // The block destroys the form and its record before the table is altered again.
    TBrsRec rec;
    rec.ClearValues();
    TFormBrs form;
    form.SetRef(BrsRef());
    form.SetModeAndRecord(actAdd, &rec);
    form.ECodeFrm->SetKeyValue(Variant(1));
    // The choice is posted to the record's CodeFrm first; FirmChosen then fills Account from that
    // legal entity's row.
    form.ECodeFrm->PostToField();
    form.FirmChosen();
    EXPECT_EQ(rec.FieldByName(QStringLiteral("CodeFrm"))->GetAsInteger(), 1);
    EXPECT_EQ(rec.FieldByName(QStringLiteral("Account"))->GetAsString(), QStringLiteral("40702810999"));
    amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/paydoc-settlement-account.png"));
  }
  // Other tests insert accounts with their own Id, so the column must come back, and BY DEFAULT
  // lets them give the value. The checks above are EXPECT and not ASSERT for this reason: a failed
  // ASSERT would leave the test before this line.
  Admin->Exec(QStringLiteral("ALTER TABLE BANKACC ADD COLUMN Id INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY;"));
}

// The account list shows the owner, budget and centre; without a centre chosen the city's
// centre sees the accounts of centres up to 20 and those of none; a deleted mark left empty
// counts as live.
TEST_F(PaySettingsTest, AccountList) {
  // One account for each case: 401 of the own centre 20, 402 with neither centre nor deleted mark,
  // 403 of centre 21 and 404 of centre 7 without an owner.
  Admin->Exec(U("TRUNCATE Firm; INSERT INTO Firm (code, shifr, name, del, path, flggrp) VALUES (1, 'A', 'Альфа', 0, '\\\\', ' ');"
                "INSERT INTO BANKACC (Id, Account, Comm, CodeFrm, RegCode, Del) VALUES (1, '401', 'a', 1, 20, 0), (2, '402', 'b', 1, NULL, NULL),"
                " (3, '403', 'c', NULL, 21, 0), (4, '404', 'd', NULL, 7, 0);"));
  amb::test::ScriptedPrompter guard;
  if (!FormList()) CreateFormList();
  InstallRefWindowHooks();
  auto grid = std::make_unique<TGridBrsRef>();
  grid->SetRef(BrsRef());
  grid->resize(700, 300);
  grid->show();
  // Walks the grid's data set and gives account:owner pairs. They are sorted, so the expected text
  // does not depend on the order of the list.
  auto rows = [&] {
    QStringList list;
    TDataSet* ds = grid->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      list << ds->FieldByName(QStringLiteral("Account"))->AsString() + QLatin1Char(':') + ds->FieldByName(QStringLiteral("FrmName"))->AsString();
    list.sort();
    return list.join(QLatin1Char(','));
  };
  // The centre filter starts on the own centre.
  ASSERT_NE(grid->FltCou, nullptr);
  EXPECT_EQ(rows(), U("401:Альфа"));
  grid->FltCou->SetIsOn(false);
  // Switching the filter off shows in the rows only after the list is reopened.
  grid->Reopen();
  // 403 stays out because its centre 21 is above 20; 404 ends in a bare colon because it has no
  // owner to name.
  EXPECT_EQ(rows(), U("401:Альфа,402:Альфа,404:"));
}

// The number edit of an order: the button gives the next number, typed text must be a whole
// number; the legal entity's bank details fill their labels.
TEST_F(PaySettingsTest, NumberEditAndBankLabels) {
  // The row with the larger key has the smaller number, to show which of the two the numbering
  // follows.
  Admin->Exec(QStringLiteral("TRUNCATE plp, PlpOsnovanie; INSERT INTO plp (keyplp, NumDoc) VALUES (10, 57), (11, 3);"));
  TPlpRec rec;
  rec.ClearValues();
  TFldEdit edit;
  // With true the number is generated: 4, one past the 3 of key 11, and not 58. It goes into both
  // the edit and the record.
  EXPECT_TRUE(CheckPayDocNumber(&rec, QStringLiteral("CodePay"), &edit, true));
  EXPECT_EQ(edit.text(), QStringLiteral("4"));
  EXPECT_EQ(rec.FieldByName(QStringLiteral("NumDoc"))->GetAsInteger(), 4);
  // With false the typed text is read; the space between the thousands is ignored.
  edit.setText(QStringLiteral("1 234"));
  EXPECT_TRUE(CheckPayDocNumber(&rec, QStringLiteral("CodePay"), &edit, false));
  EXPECT_EQ(rec.FieldByName(QStringLiteral("NumDoc"))->GetAsInteger(), 1234);
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  edit.setText(QStringLiteral("12a"));
  EXPECT_FALSE(CheckPayDocNumber(&rec, QStringLiteral("CodePay"), &edit, false));
  // Refused text leaves the record at its last good number, 1234.
  EXPECT_EQ(rec.FieldByName(QStringLiteral("NumDoc"))->GetAsInteger(), 1234);

  Admin->Exec(U("TRUNCATE Firm; INSERT INTO Firm (code, shifr, name, del, path, flggrp, INN, KPP, namebank, account, mfo, kabank) VALUES"
                " (1, 'A', 'Альфа', 0, '\\\\', ' ', '7700000001', '770001001', 'Банк', '40702', '044525000', '30101')"));
  // FillFirmBankLabels is given no firm, so the record must first be read into FirmRef().
  ASSERT_TRUE(FirmRef()->ReadByCode(Variant(1)));
  QLabel inn, kpp, bank, account, bic, corr;
  // A label may be null: the correspondent account is left out here and the other five are still
  // filled.
  FillFirmBankLabels(&inn, &kpp, &bank, &account, &bic, nullptr);
  EXPECT_EQ(QStringList({inn.text(), kpp.text(), bank.text(), account.text(), bic.text()}).join(QLatin1Char('|')),
            U("7700000001|770001001|Банк|40702|044525000"));
}

}  // namespace
