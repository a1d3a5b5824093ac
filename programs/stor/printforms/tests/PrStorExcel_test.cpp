// The Excel forms of stock documents on the real test cluster with the demo templates: the act
// of write-off from the journal after its commission dialog, the certificate 0504833 by
// entries or by a line's own accounts, and M-11 without an intermediary.
#include "AmbDatabase.h"
#include "AmbSchema.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "Firm.h"
#include "GridStorDoc.h"
#include "GuiTest.h"
#include "IAmbDBGrid.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "PrStorExcel.h"
#include "PrStorForms.h"
#include "Prompter.h"
#include "StorDef.h"
#include "StorDocDef.h"
#include "StorFlt.h"
#include "StorRec.h"
#include "StorRef.h"
#include "StorPrintFixture.h"
#include "StorPrintMenu.h"
#include "TestDatabase.h"
#include "XLObjectSimple.h"
#include "WorkbookRows.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Documents 601..603 of type 31 (write-offs from warehouse "Склад № 2" by Петров, to Сидорова);
// 601 has two lines: paper posted by two entries (sum 100), board without a posting sum under
// operation 71 (COSGU 272 and 340).
class PrStorExcelTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // The two lines of 601 add up to 100 + 25 = 125, its SumAll. Entries of 60 and 40 post the
    // first line; the second has SumProv 0 and relies on operation 71 for its COSGU pair and
    // journal. DateReg is the current day while DateDem is fixed, so only texts with DateDem can
    // be written out in the tests.
    Admin->Exec(U("TRUNCATE stordocdef, storplace, stordoc, storlsn; DELETE FROM AmbIniFile; DELETE FROM XLReportHdr WHERE Arm='STOR';"
                  "DELETE FROM BUHPROV WHERE HDoc_Id BETWEEN 601 AND 603;"
                  "INSERT INTO Firm (code, shifr, name, OKPO, BuhDol, BuhFIO) VALUES (1, 'С', 'ГБУ Центр снабжения', '12345678',"
                  " 'Главный бухгалтер', 'Кузнецова М.П.') ON CONFLICT (code) DO UPDATE SET name = EXCLUDED.name, OKPO = EXCLUDED.OKPO,"
                  " BuhDol = EXCLUDED.BuhDol, BuhFIO = EXCLUDED.BuhFIO;"
                  "INSERT INTO AmbReg (Id, Shifr, Name, FirmCode) VALUES (1, '1', 'Центр', 1) ON CONFLICT (Id) DO UPDATE SET FirmCode = 1;"
                  "INSERT INTO Employee (keyemp, tabnum, family, Name, Patronymic) VALUES (9501, '1', 'Петров', 'Петр', 'Петрович'),"
                  " (9502, '2', 'Сидорова', 'Анна', 'Ивановна') ON CONFLICT DO NOTHING;"
                  "INSERT INTO reference (code, type, shifr, name, StdName) VALUES (9301, 'СКЛАД', '2', 'Склад № 2', NULL),"
                  " (9105, 'EDIZM', '796', 'Штука', 'шт')"
                  " ON CONFLICT DO NOTHING;"
                  "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp) VALUES (9140, 'БУМ', 'Бумага', 0, '\\', ' '),"
                  " (9141, 'КАР', 'Картон', 0, '\\', ' ') ON CONFLICT DO NOTHING;"
                  "INSERT INTO BUHZHO (Id, Shifr, Name) VALUES (9601, '7', 'Журнал 7') ON CONFLICT DO NOTHING;"
                  "DELETE FROM buhdoper WHERE hcode = 71;"
                  "INSERT INTO buhdoper (hcode, ZhoCode, DebCOSGU, CreCOSGU) VALUES (71, 9601, '272', '340');"
                  "INSERT INTO stordocdef (keydoc, name, CDefSrc, CDefDst, costsrc, costdst, prtdefs) VALUES"
                  " (31, 'Списание', 1, 0, 1, 1, '!6;!9;!10;!11;!12;');"
                  "INSERT INTO storplace (Place, Type, CodeDef) VALUES ('W1', 2, 31);"
                  "INSERT INTO stordoc (KeyDoc, DefCode, Place, Reg, Plan_Id, NumReg, DateReg, NumDem, DateDem, RspSrc, RspDst, SklSrc,"
                  " MedSpr, MedCode, Comm, SumAll) SELECT k, 31, 'W1', 1, '', k::text, current_date, 'Т-' || k, '2026-03-04', 9501, 9502,"
                  " 9301, 0, 0, 'Износ', 125 FROM generate_series(601, 603) k;"
                  "INSERT INTO storlsn (KeyLsn, DocCode, NomSrc, NomDst, PacSrc, PacDst, CntSrc, CntPac, Cnt, CostSrc, CostDst, SumSrc, SumDst,"
                  " SumProv, AccSrc, AccDst, Cbc, Oper) VALUES"
                  " (96011, 601, 9140, 9140, 9105, 9105, 10, 10, 10, 10, 10, 100, 100, 100, '105.36', '401.20', '00001130000000000000', 0),"
                  " (96012, 601, 9141, 9141, 9105, 9105, 1, 1, 1, 25, 25, 25, 25, 0, '105.36', '401.20', '00001130000000000000', 71);"
                  "INSERT INTO BUHPROV (HTable_Id, HDoc_Id, Table_Id, Doc_Id, Deb, Cre, DebCBC, DebCOSGU, CreCBC, CreCOSGU, SumPrv, ZhoCode) VALUES"
                  " ('stordoc', 601, 'storlsn', 96011, '401.20', '105.36', '00001130000000000000', '272', '00001130000000000000', '340', 60, 9601),"
                  " ('stordoc', 601, 'storlsn', 96011, '401.20', '105.36', '00001130000000000000', '272', '00001130000000000000', '340', 40, 9601);"));
    // Has to follow the statement above, which deletes the STOR template headers; the other way
    // round the demo templates would be lost.
    Admin->Exec(AmbSchema::DemoScript(QStringLiteral("362_stor_templates.sql")));
    Db = amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore(Temp.path()));
    InstallPrompterHooks();
    InstallLibMainHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    Arm->HeadName = U("Смирнов Олег Олегович");
    Section = static_cast<TStorSection*>(Arm->AddSection(ArmSectionClass<TStorSection>(), kStorSectionName));
    Section->SetDatabase(Db);
    ASSERT_TRUE(Section->Open());
    Section->SetPlace(U("W1"));
    ASSERT_TRUE(Section->IsUsed());
    SetCurrentFirmCode(1);
    // Commission members kept from an earlier test would spoil the expected texts.
    ResetStorRepCfg();
    InstallStorPrintForms();
    // The lambda holds this, and a fixture object lives for one test, so TearDown has to clear the
    // hook.
    XLPrintWorkbookHook = [this](QWidget*, const QString& File, int, bool, TOfficeSession*) {
      Books << Rows(File);
      return true;
    };
  }
  void TearDown() override {
    XLPrintWorkbookHook = nullptr;
    // The arm goes before the database because its section was given Db.
    Arm.reset();
    ResetFirmState();
    ResetStorRepCfg();
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  // The filled rows of the first sheet, cells joined by "|".
  static QString Rows(const QString& File) { return prtest::SheetRows(File).join(QLatin1Char('\n')); }
  // Runs a form without menu or dialog, so it prints from the stored settings. EXPECT is used
  // because ASSERT does not compile in a function that returns a value. Books is cleared to make
  // value(0) the book of this run; when nothing was printed the result is empty and the caller's
  // text checks fail.
  template <class TReport>
  QString Build(int Key) {
    TReport rep;
    EXPECT_TRUE(rep.LoadTemplate());
    rep.DocKey = Key;
    Books.clear();
    rep.Execute(true, false);
    return Books.value(0);
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  QTemporaryDir Temp;
  // The journal of type 31, shown and opened over its record.
  static void OpenJournal(TGridStorDoc& Journal, std::unique_ptr<TFldsRec>& Rec) {
    // The record belongs to Rec; the journal gets a bare pointer to it. Type and record are in
    // place before Reopen.
    Journal.AskFilter = false;
    Journal.SetDocType(31);
    Rec.reset(Journal.CreateRecord());
    Journal.SetRecord(Rec.get());
    Journal.show();
    Journal.Reopen();
    QApplication::processEvents();
  }
  // The sub-item of a report menu item by its text; null when it has none.
  static QAction* SubItem(QAction* Item, const QString& Text) {
    // A null item or one without a menu is accepted, so the caller needs no check of its own.
    if (Item && Item->menu())
      for (QAction* a : Item->menu()->actions())
        if (a->text() == Text) return a;
    return nullptr;
  }
  std::unique_ptr<TCustomArm> Arm;
  TStorSection* Section = nullptr;
  QStringList Books;
};

TEST_F(PrStorExcelTest, ActAsksItsCommissionAndFillsTheForm) {
  TGridStorDoc journal;
  std::unique_ptr<TFldsRec> rec;
  OpenJournal(journal, rec);
  ASSERT_NE(journal.NPrintDoc->menu(), nullptr);
  QAction* act = journal.NPrintDoc->menu()->findChild<QAction*>(QStringLiteral("nXLActSpMC"));
  ASSERT_NE(act, nullptr);
  EXPECT_EQ(act->text(), U("Акт о списании материальных запасов"));
  ASSERT_EQ(SubItem(act, U("Печать выбранных")), nullptr) << "set A has no print of the selected rows";
  QAction* print = SubItem(act, U("Печать"));
  ASSERT_NE(print, nullptr);
  const int dialogs = stortest::AnswerWhile<TFormStorCfgActSp>(print, [&](TFormStorCfgActSp* d) {
    EXPECT_FALSE(d->pRab->isVisibleTo(d));
    // The lists count from 0 and the settings from 1: EDol[5] is member 6, EFIO[4] is member 5,
    // and the post typed into EDol[0] comes back, trimmed, as DolOf(1).
    EXPECT_FALSE(d->EDol[5]->isVisibleTo(d)) << "members 6 and 7 stay hidden";
    d->EDol[0]->setText(U(" Завхоз "));
    d->EFIO[0]->setText(U("Иванов И.И."));
    // A name without a post: the expected row has a blank, then the name between slashes.
    d->EFIO[4]->setText(U("Орлова Е.Е."));
    d->BtnOk->click();
  });
  EXPECT_EQ(dialogs, 1);
  ASSERT_EQ(Books.size(), 1);
  const QString book = Books.first();
  // An empty member leaves just its comma, hence "/, ," after the first one. Each line row ends
  // with quantity, price, sum, then AccDst before AccSrc.
  for (const QString& s :
       {U("Руководитель|/ Смирнов О. О. /"), U("АКТ № 601 от «"), U("Учреждение|ГБУ Центр снабжения"), U("Материально ответственное лицо|Петров Петр Петрович"),
        U("Склад|Склад № 2"), U("Комиссия в составе:|Завхоз / Иванов И.И. /, ,"), U(" / Орлова Е.Е. /"), U("1|Бумага|БУМ|шт|10|10|100|401.20|105.36"),
        U("2|Картон|КАР|шт|1|25|25|401.20|105.36"), U("Итого|125")})
    EXPECT_TRUE(book.contains(s)) << s.toStdString() << "\n" << book.toStdString();
  EXPECT_EQ(StorRepCfg()->DolOf(1), U("Завхоз"));
  // Member 5 without a name: the post alone and a blank, no slashes.
  StorRepCfg()->SetDolOf(5, U("Кладовщик"));
  StorRepCfg()->SetFioOf(5, QString());
  // Built directly, this print takes the member from StorRepCfg. The line breaks on both sides pin
  // the row to the post and one blank, so leftover slashes would fail the check.
  EXPECT_TRUE(Build<TReppActSpMC>(602).contains(U("\nКладовщик \n"))) << Books.value(0).toStdString();
}

// The group act OS-1b from the journal's print menu: the document's number and date, the own
// entity on both sides with the warehouse and its keeper issuing and the receiver taking, each
// line's item, nomenclature number, quantity, price and sum, and the totals.
TEST_F(PrStorExcelTest, GroupActOS1bFromThePrintMenu) {
  // The new number differs from the key 601, so a form printing the key would fail. InvNum is set
  // on the first line only, which is why the second line's expected row goes from the name
  // straight to the date.
  Admin->Exec(U("UPDATE stordoc SET NumReg = 'ОС-7', Osn = 'Приказ № 12' WHERE KeyDoc = 601;"
                "UPDATE storlsn SET InvNum = 'И-1' WHERE KeyLsn = 96011;"));
  TGridStorDoc journal;
  std::unique_ptr<TFldsRec> rec;
  OpenJournal(journal, rec);
  // The print item works on the journal's current row, so the cursor must stand on the document
  // changed above.
  ASSERT_TRUE(journal.GetDataSet()->Locate(QStringLiteral("KeyDoc"), Variant(601), {}));
  ASSERT_NE(journal.NPrintDoc->menu(), nullptr);
  QAction* act = journal.NPrintDoc->menu()->findChild<QAction*>(QStringLiteral("nXLfos_1b"));
  ASSERT_NE(act, nullptr) << "the variant is offered";
  EXPECT_EQ(act->text(), U("Акт о приеме-передаче групп объектов ОС (кроме зданий, сооружений) (ОС-1b)"));
  QAction* print = SubItem(act, U("Печать"));
  ASSERT_NE(print, nullptr);
  // No dialog is answered here, so this form has to print straight from the trigger.
  print->trigger();
  ASSERT_EQ(Books.size(), 1);
  const QString book = Books.first();
  const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
  // The document names no receiving party, so name and OKPO repeat on both sides, while the
  // keepers differ: RspSrc issues and RspDst takes. The totals are 10 + 1 = 11 and 100 + 25 = 125,
  // and the line break after a sum pins it as the last filled cell of its row.
  for (const QString& s : {U("Счет 401.20|"), U("ОС-7|") + today + QLatin1Char('|') + today, U("ГБУ Центр снабжения|ГБУ Центр снабжения"),
                           U("ОКПО 12345678|ОКПО 12345678"), U("\nСклад № 2\n"), U("МОЛ Петров П. П., таб. № 1|МОЛ Сидорова А. И., таб. № 2"),
                           U("Основание: Приказ № 12"), U("1|Бумага|И-1|") + today, U("2|Картон|") + today, U("1|Бумага|БУМ|10|10|100\n"),
                           U("2|Картон|КАР|1|25|25\n"), U("Итого|11|125\n"), U("Всего объектов: 2")})
    EXPECT_TRUE(book.contains(s)) << s.toStdString() << "\n" << book.toStdString();
  // The type window offers the variant, ticked, under the same caption.
  TStorDocDefRec type;
  ASSERT_TRUE(type.ReadByKey(Variant(31)));
  TformDocDef form;
  form.SetRef(CurrentRefList().RefByNumber(kStorDocDefRef));
  form.Mode = actView;
  form.SetRecord(&type);
  form.show();
  QApplication::processEvents();
  QListWidgetItem* os1b = nullptr;
  // The items carry their variant number in Qt::UserRole. The type's prtdefs contains "!9;", which
  // is why the box is expected to be ticked.
  for (int i = 0; i < form.lbPrint->count(); ++i)
    if (form.lbPrint->item(i)->data(Qt::UserRole).toInt() == 9) os1b = form.lbPrint->item(i);
  ASSERT_NE(os1b, nullptr);
  EXPECT_EQ(os1b->text(), act->text());
  EXPECT_EQ(os1b->checkState(), Qt::Checked);
  // A receiver the document names takes the other side, without the own accountant's signature.
  Admin->Exec(U("INSERT INTO Firm (code, shifr, name, OKPO) VALUES (2, 'П', 'ООО Приемщик', '87654321') ON CONFLICT (code) DO UPDATE"
                " SET name = EXCLUDED.name, OKPO = EXCLUDED.OKPO; UPDATE stordoc SET SprDst = 1, CodeDst = 2 WHERE KeyDoc = 602;"));
  // SprDst 1 with CodeDst 2 makes firm 2 the receiver, so the right side changes to its name and
  // OKPO while the left stays with firm 1. Document 602 has no lines, so only the heading is
  // checked.
  const QString other = Build<TRepStorOS_1b>(602);
  for (const QString& s : {U("ГБУ Центр снабжения|ООО Приемщик"), U("ОКПО 12345678|ОКПО 87654321")})
    EXPECT_TRUE(other.contains(s)) << s.toStdString() << "\n" << other.toStdString();
}

TEST_F(PrStorExcelTest, CertificateByEntriesOrByTheLinesOwnAccounts) {
  const QString book = Build<TRepSpravHead>(601);
  // The paper row has the accounts of its entries, the board row its own AccDst and AccSrc with
  // the COSGU pair of operation 71. The last cell agrees with SumProv: 100 for paper, though its
  // entries hold 60 and 40, and 0 for board, though its SumSrc is 25. The heading uses NumDem and
  // DateDem, not the registration number and date.
  for (const QString& s :
       {U("ГБУ Центр снабжения|по ОКПО|12345678"), U("к документу \"Списание\" от 04.03.2026 № Т-601"), U("за 4 марта 2026"),
        U("Бумага|10|7|Петров Петр Петрович|00001130000000000000-401.20-272|00001130000000000000-105.36-340|100\nБумага|10|7|Петров Петр Петрович|"),
        U("Картон|1|7|Петров Петр Петрович|00001130000000000000-401.20-272|00001130000000000000-105.36-340|0"),
        U("Главный бухгалтер|Главный бухгалтер|Кузнецова М.П.")})
    EXPECT_TRUE(book.contains(s)) << s.toStdString() << "\n" << book.toStdString();
  // The texts above pin only the start of the second paper row; the count also rules out a third.
  EXPECT_EQ(book.count(U("Бумага")), 2) << "a line posted by two entries gives two rows";
}

TEST_F(PrStorExcelTest, M11WithoutAnIntermediary) {
  // The unit appears as code and full name, 796 and "Штука", where the write-off act prints the
  // short StdName. MedSpr and MedCode are 0, so the line break right after "Через кого" pins an
  // empty field. The account is AccSrc.
  const QString book = Build<TRepXls_>(601);
  for (const QString& s : {U("ТРЕБОВАНИЕ-НАКЛАДНАЯ № 601"), U("105.36|Бумага|796|Штука|10|10|100"), U("Организация|ГБУ Центр снабжения|по ОКПО|12345678"), U("Через кого\n"),
                           U("Отпустил|/ Петров П. П. /|Получил|/ Сидорова А. И. /")})
    EXPECT_TRUE(book.contains(s)) << s.toStdString() << "\n" << book.toStdString();
}

}  // namespace
