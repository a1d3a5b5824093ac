// The act of services rendered and its options window over fixture bills, read back from the
// form's labels and from the recorded pages.
#include "BillPrintFixture.h"
#include "DateTexts.h"
#include "FldEdit.h"
#include "FormActPS.h"
#include "GuardParams.h"
#include "GuiTest.h"
#include "PrActPsForm.h"
#include "SqlUtils.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace billprint;

namespace {

// Bill 21 of executor 501 to client 601 with VAT, 22 the same without blocks, 23 of contract 7.
const char* kActBills =
    "UPDATE Firm SET FIO = 'Петров Петр Петрович', Post = 'Директор' WHERE code = 501;"
    "UPDATE Firm SET FIO = 'Сидорова Анна', Post = NULL WHERE code = 601;"
    "INSERT INTO bill (keybill, NumReg, DateReg, SprSrc, CodeSrc, SprDst, CodeDst, SprPay, CodePay, SprRec, CodeRec, NumDem,"
    " DateDem, SumPrc, KeyCnt) VALUES"
    " (21, '12', '2012-02-29', 1, 501, 1, 601, 1, 601, 1, 501, 'Д-7', '2012-02-01', 1180, 0),"
    " (22, '13', '2012-02-29', 1, 501, 1, 601, 1, 601, 1, 501, '15', NULL, 500, NULL),"
    " (23, '14', '2012-02-29', 1, 501, 1, 601, 1, 601, 1, 501, '7/2011', '2011-03-01', 100, 7);"
    "INSERT INTO listblc (keyblc, keybill, SumAll, SumBase, SumTax) VALUES (211, 21, 1180, 1000, 180), (231, 23, 100, 100, 0);";

// Two signed steps of contract 7.
const char* kAgrTables =
    "DELETE FROM AgrHst; DELETE FROM AgrHdr;"
    "INSERT INTO AgrHst (HstKey, AgrCode, SgnDate) VALUES (1, 7, '2011-03-01'), (2, 7, '2012-03-15');";

// Tests here share one options window, reached as ActOptionsForm() or FormActPS, and one
// configuration, Cfg. The printed act takes its dates from the window and its wording from both
// the configuration and the bill, so SetUp fixes these before any act is printed. Cfg is not owned
// by the fixture.
class BillActsTest : public BillPrintTest {
protected:
  void SetUp() override {
    BillPrintTest::SetUp();
    OpenUserSettingsFile();
    Bill(kActBills);
    amb::bill::ForgetAgrTablesProbe();
    ContentColumnsPresent = false;
    Cfg = ActPSCfg();
    Cfg->ClientIsCustomer = false;
    // The three dates are set one by one to February 2012. DateEnd matters beyond the period line:
    // it also decides which signed state of a contract gives the signing date.
    TFormActPS* options = ActOptionsForm();
    options->SetActDate(TDateTime::EncodeDate(2012, 2, 29));
    options->SetDateBeg(TDateTime::EncodeDate(2012, 2, 1));
    options->SetDateEnd(TDateTime::EncodeDate(2012, 2, 29));
  }
  // The window is released so that the next test gets a new one, without dates or lists left by
  // this test. The flag and the probe are reset for the same reason.
  void TearDown() override {
    FreeActOptionsForm();
    ContentColumnsPresent = false;
    amb::bill::ForgetAgrTablesProbe();
    BillPrintTest::TearDown();
  }
  // The act of Key filled and printed once on a form the test keeps.
  std::unique_ptr<TPrActPsForm> Act(int Key) {
    // BillKey must be set before PrepareQuery, which reads the bill, and CopyCount before
    // PrintDocument. The labels keep their text after the print, so the caller can read them from
    // the returned form.
    auto form = std::make_unique<TPrActPsForm>();
    form->BillKey = Key;
    form->PrepareQuery();
    form->CopyCount = 1;
    form->PrintDocument();
    return form;
  }
  // The sum is spread over two labels; they are joined so that the place of the break does not
  // matter to a check.
  static QString SumText(TPrActPsForm& F) { return F.LSum->Caption() + F.LSum1->Caption(); }
  TRepCfgActPS* Cfg = nullptr;
};

TEST_F(BillActsTest, ActOfServicesTexts) {
  auto a = Act(21);
  // The contract line is made from NumDem and DateDem of the bill: 'Д-7' and 2012-02-01.
  EXPECT_EQ(a->lCntName->Caption(), U("по договору № Д-7 от 01.02.2012"));
  EXPECT_EQ(a->LAct->Caption(), U("АКТ"));
  EXPECT_EQ(a->prLabel8->Caption(), U("сдачи - приемки оказанных услуг"));
  EXPECT_EQ(a->LCli1->Caption(), U("Наименование \"Клиента\""));
  EXPECT_EQ(a->LCli2->Caption(), U("по охране объекта(ов) клиента"));
  EXPECT_EQ(a->LCli4->Caption(), U("с другой стороны, составили настоящий акт в том, что исполнителем выполнен, а \"Клиентом\""
                                   " принят следующий объем услуг:"));
  EXPECT_EQ(a->LCli5->Caption(), U("осуществлена охрана объекта (ов) \"Клиента\", согласно перечню"));
  EXPECT_EQ(a->EInnRec->Caption(), U("7300000011 / 730001001"));
  EXPECT_EQ(a->LNameRec[0]->Caption(), U("ООО Продавец"));
  EXPECT_EQ(a->LNamePay[0]->Caption(), U("МБОУ Школа № 1"));
  EXPECT_EQ(a->LFIORec[0]->Caption(), U("Директор Петров Петр Петрович"));
  // Firm 601 has a NULL post, and the name then stands without a leading blank.
  EXPECT_EQ(a->LFIOPay[0]->Caption(), U("Сидорова Анна"));
  // The tax is SumTax of block 211: 1000 base and 180 tax make the 1180 total.
  EXPECT_EQ(SumText(*a), U("1180(Одна тысяча сто восемьдесят рублей 00 копеек) в том числе НДС 180(Сто восемьдесят рублей"
                           " 00 копеек)"));
  EXPECT_EQ(a->LDateCur->Caption(), U("\"29\" февраля 2012г."));
  EXPECT_EQ(a->LDatePer->Caption(), U("с \"01\" февраля 2012г. по \"29\" февраля 2012г."));
  // KeyCnt of bill 21 is 0, so there is no contract whose signing date could be shown.
  EXPECT_TRUE(a->LSgnDate->Caption().isEmpty());
  EXPECT_TRUE(a->LIspolnitel->Caption().isEmpty());

  // No blocks: no VAT; no contract date: the number alone.
  auto b = Act(22);
  EXPECT_TRUE(SumText(*b).endsWith(U(" без НДС"))) << SumText(*b).toStdString();
  EXPECT_EQ(b->lCntName->Caption(), U("по договору № 15"));

  // A zero act date prints the blank form with this century.
  FormActPS->ActDate = TDateTime();
  auto c = Act(21);
  // The expected text is built from the first two digits of the current year and four blanks for
  // the rest, for example 2024 gives "20" and the blanks. The next check pins the same result as a
  // literal.
  EXPECT_EQ(c->LDateCur->Caption(), DateTextQuotedOrBlank(QString::number(QDate::currentDate().year()).left(2) + U("    "), TDateTime()));
  EXPECT_TRUE(c->LDateCur->Caption().contains(U("20    г."))) << c->LDateCur->Caption().toStdString();
}

TEST_F(BillActsTest, ClientIsCustomerAndSettings) {
  Cfg->ClientIsCustomer = true;
  // The blanks around the name are there to be trimmed: the label must read "/ Петров П.П. /" with
  // one blank on each side.
  Cfg->Ispolnitel = U("  Петров П.П. ");
  auto a = Act(21);
  EXPECT_EQ(a->LCli1->Caption(), U("Наименование \"Заказчика\""));
  EXPECT_EQ(a->LCli2->Caption(), U("по охране объекта(ов) заказчика"));
  EXPECT_EQ(a->LCli3->Caption(), U("с одной стороны, и представитель \"Заказчика\""));
  EXPECT_TRUE(a->LCli4->Caption().contains(U("\"Заказчиком\" принят"))) << a->LCli4->Caption().toStdString();
  EXPECT_EQ(a->LCli6->Caption(), U("от \"Заказчика\""));
  EXPECT_EQ(a->LIspolnitel->Caption(), U("/ Петров П.П. /"));

  // Values equal to their defaults leave no key; a hook that takes ClientIsCustomer keeps it
  // from the store.
  TAmbIniFile* store = SettingsStore();
  // The first Save writes ClientIsCustomer because it differs from its default. The second, with
  // the defaults restored, has to remove that key again, not store false.
  Cfg->Save();
  EXPECT_TRUE(store->ReadBool(U("SFAct"), U("ClientIsCustomer"), false));
  Cfg->ClientIsCustomer = false;
  Cfg->Ispolnitel.clear();
  Cfg->ServicesProvided = TRepCfgActPS::DefaultServicesProvided();
  Cfg->Save();
  for (const char* key : {"ClientIsCustomer", "Ispolnitel", "ServicesProvided", "PrActNum", "PrEmpAct", "Prim"})
    EXPECT_FALSE(store->ValueExists(U("SFAct"), QString::fromLatin1(key))) << key;
  // Load offers a value to the hook by name, and Handled tells it to leave that value alone. The
  // store has no such key by now, so true after Load can only be the hook's work.
  Cfg->OnReadValue = [](TRepCfg* Sender, const QString& Name, bool& Handled) {
    if (Name == QLatin1String("ClientIsCustomer")) {
      static_cast<TRepCfgActPS*>(Sender)->ClientIsCustomer = true;
      Handled = true;
    }
  };
  Cfg->Load();
  // The configuration is shared, so a hook left in place would go on answering for later loads.
  Cfg->OnReadValue = nullptr;
  EXPECT_TRUE(Cfg->ClientIsCustomer);
  Cfg->ClientIsCustomer = false;

  // The settings window edits the act's own values.
  amb::test::onModal([](QWidget* w) {
    auto* form = dynamic_cast<TFormRepCfgActPS*>(w);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->EServicesProvided->text(), TRepCfgActPS::DefaultServicesProvided());
    form->EPrActNum->setChecked(true);
    form->EPrim->setText(U("Акт составлен в двух экземплярах"));
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + U("/bill_act_services_settings.png")));
    form->BtnOk->click();
  });
  ASSERT_TRUE(Cfg->Setup());
  EXPECT_TRUE(store->ReadBool(U("SFAct"), U("PrActNum"), false));
  auto b = Act(21);
  // With PrActNum on, the bill's NumReg is added to the heading itself, giving "АКТ № 12" in one
  // label.
  EXPECT_EQ(b->LAct->Caption(), U("АКТ № 12"));
  EXPECT_EQ(b->LPrim->Caption(), U("Акт составлен в двух экземплярах"));
  EXPECT_TRUE(b->lEmpAct->isHidden());
  // SetUp resets ClientIsCustomer alone, so the other changed fields are put back here.
  Cfg->PrActNum = false;
  Cfg->Prim.clear();

  // The inspector line names the bill's employee.
  Admin->Exec(U("DELETE FROM Employee WHERE keyemp = 9; INSERT INTO Employee (keyemp, family, Name) VALUES (9, 'Кузнецов', 'Олег');"
                "UPDATE bill SET EmpCode = 9 WHERE keybill = 21"));
  // The switch is needed just while the act is printed; it goes off at once, and the text is then
  // read from the form that was kept.
  Cfg->PrEmpAct = true;
  auto c = Act(21);
  Cfg->PrEmpAct = false;
  EXPECT_FALSE(c->lEmpAct->isHidden());
  EXPECT_EQ(c->lEmpAct->Caption(), U("Инспектор: Кузнецов Олег"));
}

TEST_F(BillActsTest, ContractTextsAndSigningDate) {
  // The script empties the contract headers and leaves two signed states of contract 7; the loop
  // below adds a header for each case.
  Admin->Exec(U(kAgrTables));
  amb::bill::ForgetAgrTablesProbe();
  ContentColumnsPresent = true;
  // A NULL or empty ContAkt keeps the standard subtitle and the contract's name before the number.
  // A filled one replaces the subtitle and the line about the client's premises, and the contract
  // line is reduced to the number and date, even where AgrName is given.
  struct Case {
    const char* AgrName;
    const char* ContAkt;
    const char* Subtitle;
    const char* Cli2;
    const char* CntName;
  } cases[] = {
      {"", nullptr, "сдачи - приемки оказанных услуг", "по охране объекта(ов) клиента", "по договору № 7/2011 от 01.03.2011"},
      {"договору охраны", "", "сдачи - приемки оказанных услуг", "по охране объекта(ов) клиента",
       "по договору охраны № 7/2011 от 01.03.2011"},
      // No blank in the first half: all of it below "АКТ".
      {"договору охраны", "ОХРАНАОБЪ", "", "ОХРАНАОБЪ", "№ 7/2011 от 01.03.2011"},
      {nullptr, "сдачи-приемки услуг по техническому обслуживанию", "сдачи-приемки услуг по",
       "техническому обслуживанию", "№ 7/2011 от 01.03.2011"},
  };
  for (const Case& c : cases) {
    Admin->Exec(U("DELETE FROM AgrHdr;"));
    // NULL and an empty string are written as different values, since both must lead to the
    // standard texts.
    Admin->Exec(QStringLiteral("INSERT INTO AgrHdr (AgrKey, AgrName, ContAkt) VALUES (7, %1, %2)")
                    .arg(c.AgrName ? SqlStrLiteral(U(c.AgrName)) : U("NULL"), c.ContAkt ? SqlStrLiteral(U(c.ContAkt)) : U("NULL")));
    auto a = Act(23);
    // A null pointer must not be streamed into a failure message, so "-" stands in for it.
    const char* what = c.ContAkt ? c.ContAkt : "-";
    // The contract's text is split at the last blank of its first half. The last case has 48
    // characters; the last blank among the first 24 is the 23rd, after "по", so "техническому
    // обслуживанию" moves to the lower line.
    EXPECT_EQ(a->prLabel8->Caption(), U(c.Subtitle)) << what;
    EXPECT_EQ(a->LCli2->Caption(), U(c.Cli2)) << what;
    EXPECT_EQ(a->lCntName->Caption(), U(c.CntName)) << what;
    // The latest state signed by the period's end.
    EXPECT_EQ(a->LSgnDate->Caption(), U("от \"01\" марта 2011г.")) << what;
  }
  // The window's own phrase in place of the contract's name.
  Admin->Exec(U("DELETE FROM AgrHdr; INSERT INTO AgrHdr (AgrKey, AgrName, ContAkt) VALUES (7, 'договору охраны', NULL)"));
  FormActPS->EBrTyt->setChecked(true);
  FormActPS->SecondPhrase = U("договору на техобслуживание");
  // The form is filled by hand here because Act does not pass on the window's phrase or comment.
  // TakeFromHere makes SecondPhrase win over the AgrName just stored, and it is set before
  // PrintDocument composes the line.
  auto a = std::make_unique<TPrActPsForm>();
  a->BillKey = 23;
  a->PrepareQuery();
  a->TakeFromHere = true;
  a->SecondPhrase = FormActPS->SecondPhrase;
  a->ActComm = U(" оплата по факту");
  a->CopyCount = 1;
  a->PrintDocument();
  EXPECT_EQ(a->lCntName->Caption(), U("по договору на техобслуживание № 7/2011 от 01.03.2011"));
  // Bill 23 does have a block, but its SumTax is 0, which counts as without VAT just as having no
  // block does. The comment follows after a comma.
  EXPECT_TRUE(SumText(*a).endsWith(U(" без НДС, оплата по факту"))) << SumText(*a).toStdString();
  // The workstation's town at the right of the date.
  Admin->Exec(U("DELETE FROM AgrMainPars; INSERT INTO AgrMainPars (Town) VALUES (77);"
                "DELETE FROM reference WHERE code = 77; INSERT INTO reference (code, type, name) VALUES (77, 'Город', 'Ульяновск')"));
  Act(21);
  EXPECT_TRUE(Texts(Walk(P().GetPagePicture(0))).contains(U("Ульяновск")));
  // Before the first state was signed there is no signing date.
  FormActPS->DateEnd = TDateTime::EncodeDate(2011, 2, 28);
  EXPECT_TRUE(Act(23)->LSgnDate->Caption().isEmpty());
}

TEST_F(BillActsTest, EmptyNameLinesCollapseInPairs) {
  // Both names short: the pairs 3 to 6 go; an executor over three lines keeps pair 3.
  auto shortNames = Act(21);
  // The heading's height on the form with short names is the baseline; hidden name lines let
  // everything below move up.
  const int actShort = shortNames->LAct->y();
  Admin->Exec(U("UPDATE Firm SET name = 'Общество с ограниченной ответственностью Частное охранное предприятие Щит и Меч"
                " Ульяновского регионального отделения вневедомственной охраны объектов жилого и нежилого фонда"
                " Засвияжского района' WHERE code = 501"));
  auto longName = Act(21);
  ASSERT_FALSE(longName->LNameRec[2]->Caption().isEmpty()) << longName->LNameRec[1]->Caption().toStdString();
  EXPECT_TRUE(longName->LNameRec[3]->Caption().isEmpty());
  // One more pair kept must push the heading down by exactly one line height.
  EXPECT_EQ(longName->LAct->y() - actShort, longName->LNameRec[2]->height());
  // A half-filled pair stays; the empty pairs below are hidden.
  EXPECT_FALSE(longName->LNamePay[2]->isHidden());
  EXPECT_TRUE(longName->LNamePay[3]->isHidden());
  EXPECT_TRUE(longName->LNameRec[5]->isHidden());
}

TEST_F(BillActsTest, CopiesTwoToASheet) {
  // An odd last copy gets a sheet of its own: three copies make one page with two acts and one
  // page with a single act.
  const struct {
    int Copies;
    std::vector<int> ActsPerPage;
  } cases[] = {{1, {1}}, {2, {2}}, {3, {2, 1}}, {4, {2, 2}}};
  QPixmap seal(40, 40);
  seal.fill(Qt::blue);
  for (const auto& c : cases) {
    // The seal is passed in the two-copy case only, so the other cases also show that no picture
    // is drawn without it.
    PrintActPS(21, c.Copies, c.Copies == 2 ? &seal : nullptr);
    ASSERT_EQ(P().PageCount(), int(c.ActsPerPage.size())) << c.Copies;
    for (int page = 0; page < P().PageCount(); ++page) {
      const QList<TDrawn> items = Walk(P().GetPagePicture(page));
      const int acts = int(Texts(items).count(U("сдачи - приемки оказанных услуг")));
      EXPECT_EQ(acts, c.ActsPerPage[page]) << c.Copies << " page " << page;
      QList<TDrawn> cut;
      for (const TDrawn& d : items)
        if (d.Kind != QLatin1String("text") && d.Bounds.height() == 0 && d.PenWidth == 3) cut << d;
      EXPECT_EQ(!cut.isEmpty(), acts == 2) << c.Copies << " page " << page;
      // The cut line at half the page height and the gap.
      for (const TDrawn& d : cut) EXPECT_NEAR(d.Bounds.top(), P().GetPageHeight() / 2 + CutLineGapY(), 2) << c.Copies;
      if (acts == 2) {
        // Searching from the end finds the subtitle drawn last, which belongs to the second act.
        // With two acts counted the search cannot come back empty, so the result may be
        // dereferenced.
        const auto second = std::find_if(items.rbegin(), items.rend(), [](const TDrawn& d) {
          return d.Kind == QLatin1String("text") && d.Text == U("сдачи - приемки оказанных услуг");
        });
        EXPECT_GT(second->At.y(), P().GetPageHeight() / 2 + CutLineGapY()) << c.Copies;
      }
      int pixmaps = 0;
      for (const TDrawn& d : items) pixmaps += d.Kind == QLatin1String("pixmap");
      // Two copies share one page, and each act carries its own seal, which makes two pictures.
      EXPECT_EQ(pixmaps, c.Copies == 2 ? 2 : 0) << c.Copies;
    }
  }
}

TEST_F(BillActsTest, OptionsWindowKeepsItsLists) {
  TFormActPS* w = FormActPS;
  w->PCapts->show();
  // The lists: the last text first, at most ten, kept per user joined by ";".
  for (int i = 1; i <= 12; ++i) {
    // A handler is set in each round, before ShowModal, which blocks until the handler presses the
    // button.
    amb::test::onModal([i](QWidget* Window) {
      auto* f = dynamic_cast<TFormActPS*>(Window);
      ASSERT_TRUE(f);
      EXPECT_EQ(f->EFirstPhrase->currentText(), U("За охрану объекта"));
      EXPECT_EQ(f->ESecondPhrase->currentText(), U("по договору"));
      f->EActComm->setCurrentText(U("Примечание %1").arg(i));
      // The last round enters a text that is not a number, and DocCount is then expected to be 0
      // instead of keeping 11 from the round before.
      f->EDocCount->setText(i == 12 ? U("x") : QString::number(i));
      if (i == 12) {
        EXPECT_TRUE(amb::test::grabPng(f, amb::test::screensFolder() + U("/bill_act_services_options.png")));
      }
      f->BtnOk->click();
    });
    ASSERT_EQ(w->ShowModal(), mrOk);
  }
  EXPECT_EQ(w->DocCount, 0);
  EXPECT_EQ(w->ActComm, U("Примечание 12"));
  EXPECT_EQ(w->EActComm->count(), TFormActPS::MaxListCount);
  EXPECT_EQ(w->EActComm->itemText(0), U("Примечание 12"));
  TAmbIniFile* usr = UserSettingsFile();
  ASSERT_TRUE(usr);
  const QString stored = usr->ReadString(U("FormActPS"), U("ActComm"), QString());
  EXPECT_TRUE(stored.startsWith(U("Примечание 12;Примечание 11;"))) << stored.toStdString();
  EXPECT_EQ(stored.split(QLatin1Char(';')).size(), 10);
  EXPECT_EQ(usr->ReadString(U("FormActPS"), U("FirstPhrase"), QString()), U("За охрану объекта"));
  // A new window reads them back.
  FreeActOptionsForm();
  // The old window is gone, so w must not be used from here on; ActOptionsForm makes a new one and
  // FormActPS refers to it.
  EXPECT_EQ(ActOptionsForm()->EActComm->itemText(1), U("Примечание 11"));
  // The same phrase was confirmed twelve times yet is listed once: a repeated text does not add an
  // entry.
  EXPECT_EQ(FormActPS->ESecondPhrase->count(), 1);
}

TEST_F(BillActsTest, ActOfServicesToPdf) {
  const QString pdf = Temp.filePath(QStringLiteral("act.pdf"));
  // The file name is set just for this print and cleared before the file is examined, so later
  // prints do not go to it.
  P().PdfFileName = pdf;
  PrintActPS(21, 2);
  P().PdfFileName.clear();
  PdfTextAndPng(pdf, QStringLiteral("bill_act_services_two_to_a_sheet"),
                {U("сдачи - приемки оказанных услуг"), U("по договору № Д-7 от 01.02.2012"), U("МБОУ Школа № 1"),
                 U("Работу сдал:")});
}

}  // namespace
