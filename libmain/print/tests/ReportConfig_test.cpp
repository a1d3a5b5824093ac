/*
 * Checks report configurations through their whole life: registration by name, loading and saving
 * in the settings store, editing in the settings and font windows, printing, and the menu items
 * built from them. PrintReport lays out a form, either one made by the configuration's FormClass
 * or one passed in, on the global preview printer, which the fixture swaps for that of its own Box
 * so that tests can count pages and search them for drawn text. The registry, the store and the
 * system printer are shared by the process, so the fixture resets them around each test. Modal
 * windows are answered by handlers armed with onModal before the call that opens them.
 */
#include "AmbError.h"
#include "AmbFont.h"
#include "ArmHooks.h"
#include "AmbDBGrid.h"
#include "AmbPreviewBox.h"
#include "AmbSqlIniFile.h"
#include "GridTools.h"
#include "GuiTest.h"
#include "MTable.h"
#include "PrForm.h"
#include "PreviewForm.h"
#include "PrintTestSupport.h"
#include "FldEdit.h"
#include "ReportConfig.h"
#include "TableRec.h"
#include "WindowActions.h"
#include "ScriptedPrompter.h"
#include "SystemPrinter.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

using namespace prtest;

namespace {

const QString kTitle = QStringLiteral("Платежное поручение № 7");

// A title band with one label at (10, 10) screen pixels and an empty detail band.
class TOrderForm : public TPrDetailForm {
public:
  TOrderForm() {
    // With no query on either band the form prints without a database.
    TitlePP->SetQuery(nullptr);
    DetailPP->SetQuery(nullptr);
    auto* label = new TprLabel(TitlePP, kTitle);
    label->SetAutoSize(false);
    label->setGeometry(10, 10, 400, 20);
    auto* data = new TprLabel(TitlePP, QStringLiteral("Данные"));
    data->SetAutoSize(false);
    data->setGeometry(10, 40, 400, 20);
    // Tag 1 marks a label as data: it takes the data font when one is stored, while the title
    // label, which has no Tag, follows the blank font. The fonts test relies on this difference.
    data->setProperty("Tag", 1);
    ++Alive;
  }
  ~TOrderForm() override { --Alive; }
  // Notes the key of each print run; copies laid out within one run add no further entry.
  void SetDocKey(int Key) override {
    TPrDetailForm::SetDocKey(Key);
    Keys << Key;
  }
  // Static, because PrintReport makes and destroys its forms itself and a test never holds such an
  // instance. Alive back at 0 shows that they were freed.
  static inline int Alive = 0;
  static inline QList<int> Keys;
};

class ReportConfigTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The store has to be open before EraseSection below can use it.
    ASSERT_TRUE(OpenSettingsStore());
    SystemPrinter().SelectPrinter(-1);
    SystemPrinter().SetOrientation(QPageLayout::Portrait);
    // The previous printer is kept for TearDown, which runs before the members are destroyed, so
    // the global never points at the printer of a dead Box.
    FPrevious = ReplacePreviewPrinter(Box.Printer());
    RepCfgList().Clear();
    // Tests that expect defaults need an empty section; TearDown erases it again so that saved
    // values do not reach the next test.
    SettingsStore()->EraseSection(kName);
    TOrderForm::Keys.clear();
  }
  void TearDown() override {
    SettingsStore()->EraseSection(kName);
    RepCfgList().Clear();
    ReplacePreviewPrinter(FPrevious);
  }
  // A null factory gives a plain TRepCfg. The caption is set because it would otherwise equal the
  // name, and FormClass builds a new form for each print that is not given one.
  TRepCfg* Register() {
    TRepCfg* cfg = RepCfgList().AddCfg(nullptr, kName);
    cfg->Caption = QStringLiteral("Платежное поручение");
    cfg->FormClass = [] { return std::make_unique<TOrderForm>(); };
    return cfg;
  }
  TPrinterPreview& P() { return *Box.Printer(); }
  // Looks for the title among the items drawn on a page, counted from 0; the result is empty when
  // the page does not have it.
  std::optional<TDrawn> Title(int Page) { return FindText(Walk(P().GetPagePicture(Page)), kTitle); }
  const QString kName = QStringLiteral("RepCfgTestOrder");
  amb::test::ScriptedPrompter Prompter;
  // Members are built in this order and destroyed in reverse, so the fake backend exists before
  // Box and outlives it.
  TFakePrinterBackend Office{{Printer("Office")}};
  TAmbPreviewBox Box;
  TPrinterPreview* FPrevious = nullptr;
};

QString Text(const EAmbError& e) { return e.Message(); }

}  // namespace

// A configuration of its own class, with its own settings window.
class TFixedOrderCfg : public TRepCfg {
public:
  // Set by the class itself, so that the test can tell whether a design without an EditFormClass
  // wipes it.
  TFixedOrderCfg() { EditFormClass = [] { return std::make_unique<TFormRepCfg>(); }; }
};

TEST_F(ReportConfigTest, RegisteringMakesAConfigurationOnceWithItsSavedSettings) {
  // Written before registration, because registering reads the store at once. The orientation of 2
  // is there to be ignored: Setup turns OrientationEnabled off before the read, so the field stays
  // 0.
  SettingsStore()->WriteInteger(kName, QStringLiteral("LMargin"), 700);
  SettingsStore()->WriteInteger(kName, QStringLiteral("Orientation"), 2);
  int setups = 0;
  const TRepCfgDesign design{.Caption = QStringLiteral("Поручение"),
                             .FormClass = [] { return std::make_unique<TOrderForm>(); },
                             .Setup = [&setups](TRepCfg& Cfg) {
                               ++setups;
                               Cfg.OrientationEnabled = false;
                             }};
  TFixedOrderCfg* cfg = RegisterRepCfg<TFixedOrderCfg>(kName, design);
  ASSERT_TRUE(cfg);
  EXPECT_EQ(cfg->Caption, QStringLiteral("Поручение"));
  EXPECT_TRUE(cfg->FormClass);
  // What the design leaves empty stays the class's own.
  EXPECT_TRUE(cfg->EditFormClass);
  // Registered once the settings are open, it reads them, after its Setup fixed the orientation.
  EXPECT_EQ(cfg->LMargin, 700);
  EXPECT_EQ(cfg->Orientation, 0);

  // Again under the name in another case: the same one, neither set up nor read again.
  cfg->LMargin = 5;
  EXPECT_EQ(RegisterRepCfg<TFixedOrderCfg>(kName.toUpper(), design), cfg);
  // Reading the store again would have brought back 700.
  EXPECT_EQ(cfg->LMargin, 5);
  EXPECT_EQ(setups, 1);
  EXPECT_EQ(RepCfgList().Count(), 1);

  // The name taken by another class: none of that class, the one there left as it is.
  RepCfgList().Clear();
  TRepCfg* plain = RegisterRepCfg(kName, {});
  // An empty design leaves the name as the caption.
  EXPECT_EQ(plain->Caption, kName);
  // A clash of classes gives a null pointer, whereas AddCfg throws on a name already taken.
  EXPECT_EQ(RegisterRepCfg<TFixedOrderCfg>(kName, design), nullptr);
  EXPECT_EQ(RepCfgList().FindCfg(kName), plain);
}

TEST_F(ReportConfigTest, RegistryNamesIgnoreCase) {
  TRepCfg* cfg = Register();
  cfg->DateFmt = 1;
  EXPECT_EQ(RepCfgList().FindCfg(QStringLiteral("repcfgtestorder")), cfg);
  EXPECT_EQ(RepCfgList().GetDateFmt(QStringLiteral("REPCFGTESTORDER")), 1);
  // An unknown name gives format 0 here, while CfgByName below throws for one.
  EXPECT_EQ(RepCfgList().GetDateFmt(QStringLiteral("Нет такого")), 0);
  try {
    RepCfgList().AddCfg(nullptr, QStringLiteral("REPCFGTESTORDER"));
    FAIL() << "no exception";
  } catch (const EAmbError& e) {
    // The message quotes the name as it was passed, not as it was registered.
    EXPECT_EQ(Text(e), QStringLiteral("Отчет REPCFGTESTORDER уже есть"));
  }
  try {
    RepCfgList().CfgByName(QStringLiteral("Счет"));
    FAIL() << "no exception";
  } catch (const EAmbError& e) {
    EXPECT_EQ(Text(e), QStringLiteral("Отчет Счет не найден"));
  }
  EXPECT_EQ(RepCfgList().Count(), 1);

  // Renaming: a caption equal to the old name follows it, another caption stays.
  TRepCfg* bill = RepCfgList().AddCfg(nullptr, QStringLiteral("Bill"));
  EXPECT_EQ(bill->Caption, QStringLiteral("Bill"));
  bill->SetName(QStringLiteral("Invoice"));
  EXPECT_EQ(bill->Name(), QStringLiteral("Invoice"));
  EXPECT_EQ(bill->Caption, QStringLiteral("Invoice"));
  bill->SetName(QStringLiteral("INVOICE"));  // the same name: nothing changes
  EXPECT_EQ(bill->Name(), QStringLiteral("Invoice"));
  // The lower-case name belongs to cfg, since names are compared without case. The refused rename
  // must leave the old name in place.
  EXPECT_THROW(bill->SetName(kName.toLower()), EAmbError);
  EXPECT_EQ(bill->Name(), QStringLiteral("Invoice"));
  cfg->SetName(QStringLiteral("Order2"));
  EXPECT_EQ(cfg->Caption, QStringLiteral("Платежное поручение"));
}

TEST_F(ReportConfigTest, SaveAndLoadRoundTripWithDefaults) {
  TAmbIniFile& ini = *SettingsStore();
  TRepCfg* cfg = Register();
  ASSERT_TRUE(cfg->Load());
  // Nothing stored: the defaults.
  EXPECT_EQ(cfg->LMargin, 0);
  EXPECT_EQ(cfg->DocCount, 1);
  EXPECT_EQ(cfg->BlankCount, 1);
  EXPECT_EQ(cfg->PaperSize, -1);
  EXPECT_TRUE(cfg->PrinterName.isEmpty());

  cfg->LMargin = 1500;
  cfg->TMargin = -200;
  cfg->DocCount = 3;
  cfg->BlankCount = 2;
  cfg->CountFromUser = true;
  cfg->Orientation = 2;
  cfg->DateFmt = 1;
  cfg->PaperSize = 8;
  cfg->PrinterName = QStringLiteral("Office");
  cfg->Save();
  // Pins the key names, which settings already stored depend on. They match the fields except for
  // DocCount, which is kept under "Count".
  const struct {
    const char* Key;
    const char* Value;
  } rows[] = {{"LMargin", "1500"}, {"TMargin", "-200"}, {"Count", "3"},     {"BlankCount", "2"},
              {"Orientation", "2"}, {"DateFmt", "1"},    {"PaperSize", "8"}, {"PrinterName", "Office"}};
  for (const auto& r : rows)
    EXPECT_EQ(ini.ReadString(kName, QString::fromLatin1(r.Key), QString()), QString::fromUtf8(r.Value)) << r.Key;
  EXPECT_TRUE(ini.ReadBool(kName, QStringLiteral("CountFromUser"), false));

  // Another configuration object of the same name reads it all back.
  RepCfgList().Clear();
  TRepCfg* again = Register();
  ASSERT_TRUE(again->Load());
  EXPECT_EQ(again->LMargin, 1500);
  EXPECT_EQ(again->TMargin, -200);
  EXPECT_EQ(again->DocCount, 3);
  EXPECT_EQ(again->BlankCount, 2);
  EXPECT_TRUE(again->CountFromUser);
  EXPECT_EQ(again->Orientation, 2);
  EXPECT_EQ(again->DateFmt, 1);
  EXPECT_EQ(again->PaperSize, 8);
  EXPECT_EQ(again->PrinterName, QStringLiteral("Office"));

  // A fixed orientation is not read; values back at their defaults delete their keys.
  RepCfgList().Clear();
  TRepCfg* fixed = Register();
  // Has to be off before Load: the store still holds an orientation of 2 from the save above.
  fixed->OrientationEnabled = false;
  fixed->Load();
  EXPECT_EQ(fixed->Orientation, 0);
  fixed->LMargin = 0;
  fixed->DocCount = 1;
  fixed->PrinterName.clear();
  fixed->Save();
  for (const char* key : {"LMargin", "Count", "Orientation", "PrinterName"})
    EXPECT_FALSE(ini.ValueExists(kName, QString::fromLatin1(key))) << key;
  // Load read -200 into TMargin, which is not its default, so Save keeps the key.
  EXPECT_TRUE(ini.ValueExists(kName, QStringLiteral("TMargin")));

  // A handler that takes a key keeps it from the store.
  fixed->OnWriteValue = [](TRepCfg*, const QString& Name, bool& Handled) { Handled = Name == QLatin1String("TMargin"); };
  // 0 is the default and would delete the key, but the handler claims TMargin, so the stored -200
  // stays untouched.
  fixed->TMargin = 0;
  fixed->Save();
  EXPECT_EQ(ini.ReadString(kName, QStringLiteral("TMargin"), QString()), QStringLiteral("-200"));
}

TEST_F(ReportConfigTest, PrintAppliesMarginsAndCopies) {
  TRepCfg* cfg = Register();
  ASSERT_TRUE(cfg->PrintReport(nullptr, 5, true, true));
  ASSERT_EQ(P().PageCount(), 1);
  // The title's place without margins is the baseline for the shift measured below.
  const auto plain = Title(0);
  ASSERT_TRUE(plain);

  // One inch of layout units to each side is 96 screen and 600 printer pixels.
  cfg->LMargin = 2500;
  cfg->TMargin = 2500;
  cfg->DocCount = 3;
  ASSERT_TRUE(cfg->PrintReport(nullptr, 5, true, true));
  ASSERT_EQ(P().PageCount(), 3) << "a page per copy";
  for (int i = 0; i < 3; ++i) {
    const auto moved = Title(i);
    ASSERT_TRUE(moved) << i;
    EXPECT_PRED2(Near, moved->At, plain->At + QPointF(ScreenToPrinterX(96), ScreenToPrinterY(96))) << i;
  }
  EXPECT_EQ(cfg->CurrentDocCount, 3);
  // Two runs, two keys: the three copies of the second run came from a single SetDocKey(5).
  EXPECT_EQ(TOrderForm::Keys, (QList<int>{5, 5}));
  EXPECT_EQ(TOrderForm::Alive, 0);

  // A blank takes the blank count; the printer's preview mode and copies are put back.
  cfg->BlankCount = 2;
  P().PreviewMode = false;
  // Key 0 prints a blank, so the two pages follow BlankCount and not the DocCount of 3.
  ASSERT_TRUE(cfg->PrintReport(nullptr, 0, true, true));
  EXPECT_EQ(P().PageCount(), 2);
  EXPECT_EQ(cfg->CurrentBlankCount, 2);
  EXPECT_FALSE(P().PreviewMode);
  P().PreviewMode = true;

  // Copies left to the printer: one copy is laid out, the printer asked for three.
  cfg->CopiesByPrinter = true;
  const int copies = P().GetNumCopies();
  TOrderForm form;
  int seen = 0;
  // The printer's copy count is put back when the print ends, so it can only be seen from inside.
  // That is why the test passes its own form with a BeforePrint handler.
  form.TitlePP->BeforePrint = [&](TPrintPanel&) { seen = P().GetNumCopies(); };
  ASSERT_TRUE(cfg->PrintReport(nullptr, 5, true, true, &form));
  EXPECT_EQ(P().PageCount(), 1);
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(P().GetNumCopies(), copies);
}

TEST_F(ReportConfigTest, CopiesAskedFromTheUser) {
  TRepCfg* cfg = Register();
  cfg->CountFromUser = true;
  cfg->DocCount = 2;
  // Arms the reply to the copies prompt. Text and Ok are captured by value because the handler
  // runs after this lambda has returned.
  auto answer = [](const QString& Text, bool Ok) {
    amb::test::onModal([Text, Ok](QWidget* w) {
      w->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(Text);
      w->findChild<QPushButton*>(Ok ? QStringLiteral("BtnOk") : QStringLiteral("BtnCancel"))->click();
    });
  };
  // Cancel drops the 4 that was typed, returns false and prints nothing.
  answer(QStringLiteral("4"), false);
  EXPECT_FALSE(cfg->PrintReport(nullptr, 5, true, true));
  EXPECT_EQ(P().PageCount(), 0);

  // The prompt closes with 0, but PrintReport then refuses it with a message, which the scripted
  // prompter answers.
  answer(QStringLiteral("0"), true);
  Prompter.Answer(IDOK);
  EXPECT_FALSE(cfg->PrintReport(nullptr, 5, true, true));
  EXPECT_EQ(Prompter.Texts(), QStringList{QStringLiteral("Не задано количество копий")});
  EXPECT_EQ(P().PageCount(), 0);

  // The number entered is proposed next time unless the count is reset.
  answer(QStringLiteral("3"), true);
  ASSERT_TRUE(cfg->PrintReport(nullptr, 5, true, true));
  // The 3 entered wins over the configured DocCount of 2.
  EXPECT_EQ(P().PageCount(), 3);
  QString proposed;
  amb::test::onModal([&](QWidget* w) {
    proposed = w->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text();
    w->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
  });
  // The last argument, false, keeps the entered count instead of resetting it, so the prompt
  // proposes 3 and not 2.
  ASSERT_TRUE(cfg->PrintReport(nullptr, 5, true, false));
  EXPECT_EQ(proposed, QStringLiteral("3"));
}

TEST_F(ReportConfigTest, PrinterAndPaperAreSetForThePrintAndPutBack) {
  // Takes over from the fixture's single printer: Office has index 0 and Hall index 1.
  TFakePrinterBackend fake({Printer("Office"), Printer("Hall", 300)});
  SystemPrinter().SelectPrinter(0);
  TRepCfg* cfg = Register();
  // -2 is a value that neither the printer index nor the paper size uses here, so a BeforePrint
  // that never ran fails the checks.
  int seenIndex = -2;
  int seenPaper = -2;
  TOrderForm form;
  // Both values are read during the print because PrintReport restores them before it returns.
  form.TitlePP->BeforePrint = [&](TPrintPanel&) {
    seenIndex = SystemPrinter().PrinterIndex();
    seenPaper = GetPrinterPaperSize();
  };
  // Untouched without a printer name and paper.
  ASSERT_TRUE(cfg->PrintReport(nullptr, 5, true, true, &form));
  EXPECT_EQ(seenIndex, 0);
  EXPECT_EQ(seenPaper, QPageSize(QPageSize::A4).windowsId());

  cfg->PrinterName = QStringLiteral("Hall");
  cfg->PaperSize = QPageSize(QPageSize::A3).windowsId();
  ASSERT_TRUE(cfg->PrintReport(nullptr, 5, true, true, &form));
  EXPECT_EQ(seenIndex, 1);
  EXPECT_EQ(seenPaper, QPageSize(QPageSize::A3).windowsId());
  EXPECT_EQ(SystemPrinter().PrinterIndex(), 0);
  EXPECT_EQ(GetPrinterPaperSize(), QPageSize(QPageSize::A4).windowsId());
}

TEST_F(ReportConfigTest, SettingsWindowStoresOnOkOnly) {
  TRepCfg* cfg = Register();
  cfg->DateFmtEnabled = true;
  cfg->LMargin = 300;
  // Fills in the settings window and closes it with Ok or Cancel. Both runs expect the margin to
  // open at 300, so the second also proves that the cancelled 900 was dropped.
  auto edit = [](int Margin, bool Ok) {
    amb::test::onModal([Margin, Ok](QWidget* w) {
      EXPECT_EQ(w->windowTitle(), QStringLiteral("Параметры печати. Платежное поручение"));
      auto* margin = w->findChild<QLineEdit*>(QStringLiteral("ELMargin"));
      EXPECT_EQ(margin->text(), QStringLiteral("300"));
      // The date format part shows because DateFmtEnabled is on; the printer and font parts stay
      // hidden because their flags are off.
      EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("PDateFmt"))->isHidden());
      EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("pPrinter"))->isHidden());
      EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("BtnFont"))->isHidden());
      margin->setText(QString::number(Margin));
      w->findChild<QLineEdit*>(QStringLiteral("EDocCount"))->setText(QStringLiteral("4"));
      w->findChild<QCheckBox*>(QStringLiteral("EDateFmt"))->setChecked(true);
      w->findChild<QComboBox*>(QStringLiteral("EOrientation"))->setCurrentIndex(2);
      w->findChild<QAbstractButton*>(Ok ? QStringLiteral("BtnOk") : QStringLiteral("BtnCancel"))->click();
    });
  };
  edit(900, false);
  EXPECT_FALSE(cfg->Setup());
  EXPECT_EQ(cfg->LMargin, 300);
  // The 300 was only ever set in memory, so a key here could come only from the cancelled window.
  EXPECT_FALSE(SettingsStore()->ValueExists(kName, QStringLiteral("LMargin")));

  edit(1200, true);
  EXPECT_TRUE(cfg->Setup());
  EXPECT_EQ(cfg->LMargin, 1200);
  EXPECT_EQ(cfg->DocCount, 4);
  // The checked box is stored as format 1, and the combo index goes straight into Orientation.
  EXPECT_EQ(cfg->DateFmt, 1);
  EXPECT_EQ(cfg->Orientation, 2);
  EXPECT_EQ(SettingsStore()->ReadInteger(kName, QStringLiteral("LMargin"), 0), 1200);
  EXPECT_EQ(SettingsStore()->ReadInteger(kName, QStringLiteral("Count"), 1), 4);
}

TEST_F(ReportConfigTest, SettingsWindowChoosesPrinterAndPaper) {
  TFakePrinterBackend fake({Printer("Office"), Printer("Hall")});
  SystemPrinter().SelectPrinter(0);
  TRepCfg* cfg = Register();
  cfg->PrinterEnabled = true;
  cfg->PrinterName = QStringLiteral("Hall");
  cfg->PaperSize = QPageSize(QPageSize::A3).windowsId();
  QStringList printers, papers;
  QString paper;
  amb::test::onModal([&](QWidget* w) {
    auto* printer = w->findChild<QComboBox*>(QStringLiteral("EPrinterIndex"));
    auto* size = w->findChild<QComboBox*>(QStringLiteral("EPaperSize"));
    for (int i = 0; i < printer->count(); ++i)
      printers << printer->itemText(i);
    for (int i = 0; i < size->count(); ++i)
      papers << size->itemText(i);
    paper = size->currentText();
    // Choosing another printer resets the paper.
    printer->setCurrentIndex(0);
    // setCurrentIndex does not emit activated(), which Qt keeps for a choice made by the user, so
    // the test emits it to trigger the window's reaction.
    emit printer->activated(0);
    EXPECT_EQ(size->currentIndex(), 0);
    w->findChild<QAbstractButton*>(QStringLiteral("BtnOk"))->click();
  });
  EXPECT_TRUE(cfg->Setup());
  // The default entry comes first, which puts Office, printer 0, at combo index 1. The PDF printer
  // closes the list.
  EXPECT_EQ(printers, (QStringList{QStringLiteral("По умолчанию"), QStringLiteral("Office"), QStringLiteral("Hall"),
                                    PdfFilePrinterName()}));
  // The default entry and three paper sizes.
  EXPECT_EQ(papers.size(), 4);
  EXPECT_EQ(papers.first(), QStringLiteral("По умолчанию"));
  EXPECT_EQ(paper, QPageSize(QPageSize::A3).name());
  // Index 0 in both combos means the default, kept as an empty printer name and a paper size of
  // -1.
  EXPECT_TRUE(cfg->PrinterName.isEmpty());
  EXPECT_EQ(cfg->PaperSize, -1);
  EXPECT_EQ(SystemPrinter().PrinterIndex(), 0) << "the window puts the printer back";
}

namespace {

// A program's configuration with a comment of its own and the settings window that edits it.
struct TCommentCfg : TRepCfg {
  QString Comment;
};

// Adds one field to the standard window by extending three steps: DeclareFields adds its column to
// the record, ReadFromCfg fills it from the configuration and WriteToCfg copies it back. Each
// calls the base version first so that the standard fields keep working. The edit box finds its
// column by field name, so the name must be the same in all of them.
class TFormCommentCfg : public TFormRepCfg {
public:
  TFormCommentCfg() {
    EComment = new TFldEdit(this);
    EComment->setObjectName(QStringLiteral("EComment"));
    EComment->SetFieldName(QStringLiteral("Comment"));
    AddControl(EComment);
  }
  void DeclareFields(TTableRec* Rec) override {
    TFormRepCfg::DeclareFields(Rec);
    Rec->DeclareFields({"Comment VARCHAR(100)"});
  }
  void ReadFromCfg(TTableRec* Rec) override {
    TFormRepCfg::ReadFromCfg(Rec);
    // The cast holds because this window is used only as the EditFormClass of a TCommentCfg.
    Rec->FieldByName(QStringLiteral("Comment"))->SetAsString(static_cast<TCommentCfg*>(Cfg())->Comment);
  }
  void WriteToCfg(TTableRec* Rec) override {
    TFormRepCfg::WriteToCfg(Rec);
    static_cast<TCommentCfg*>(Cfg())->Comment = Rec->FieldByName(QStringLiteral("Comment"))->GetAsString();
  }
  TFldEdit* EComment;
};

}  // namespace

TEST_F(ReportConfigTest, SettingsWindowOfAProgramKeepsItsOwnField) {
  // The cast is valid because the factory passed to AddCfg makes a TCommentCfg.
  auto* cfg = static_cast<TCommentCfg*>(
      RepCfgList().AddCfg([] { return std::make_unique<TCommentCfg>(); }, QStringLiteral("RepCfgTestComment")));
  cfg->Comment = QStringLiteral("Для банка");
  cfg->TMargin = 250;
  cfg->EditFormClass = [] { return std::make_unique<TFormCommentCfg>(); };
  // Cancel goes first, so the Ok pass also checks that the window opens with the old values once
  // more.
  for (const bool ok : {false, true}) {
    amb::test::onModal([ok](QWidget* w) {
      auto* form = dynamic_cast<TFormCommentCfg*>(w);
      ASSERT_TRUE(form);
      EXPECT_EQ(form->EComment->text(), QStringLiteral("Для банка"));
      EXPECT_EQ(form->ETMargin->text(), QStringLiteral("250"));
      form->EComment->setText(QStringLiteral("Для налоговой"));
      form->ETMargin->setText(QStringLiteral("400"));
      (ok ? static_cast<QAbstractButton*>(form->BtnOk) : static_cast<QAbstractButton*>(form->BtnCancel))->click();
    });
    EXPECT_EQ(cfg->Edit(), ok);
    EXPECT_EQ(cfg->Comment, ok ? QStringLiteral("Для налоговой") : QStringLiteral("Для банка"));
    EXPECT_EQ(cfg->TMargin, ok ? 400 : 250);
    if (!ok)
      continue;
    cfg->Comment = QStringLiteral("Для банка");
    cfg->TMargin = 250;
  }
}

TEST_F(ReportConfigTest, LoadAllSetsUpAConfigurationThatWillNotLoad) {
  // Always reports that it could not load, which makes LoadAll open its settings window.
  struct TNeedsSetup : TRepCfg {
    bool Load() override { return false; }
  };
  Register();
  RepCfgList().AddCfg([] { return std::make_unique<TNeedsSetup>(); }, QStringLiteral("RepCfgTestNew"));
  TRepCfg* last = RepCfgList().AddCfg(nullptr, QStringLiteral("RepCfgTestLast"));
  // A marker for the configuration after the failing one: if LoadAll went on, it would read this
  // one from the store, which holds no 77.
  last->LMargin = 77;
  // Cancelling the set-up stops LoadAll, which then returns false.
  amb::test::onModal([](QWidget* w) { w->findChild<QAbstractButton*>(QStringLiteral("BtnCancel"))->click(); });
  EXPECT_FALSE(RepCfgList().LoadAll());
  EXPECT_EQ(last->LMargin, 77) << "the rest are not loaded";
}

TEST_F(ReportConfigTest, FontsDialogStoresAndPrintUsesTheFonts) {
  TRepCfg* cfg = Register();
  cfg->FontsEnabled = true;
  // Gives the drawn sizes of the title and of the data label on the first page. It reads the
  // current pages each time, so it must follow a print.
  auto sizes = [this] {
    const QList<TDrawn> page = Walk(P().GetPagePicture(0));
    return std::pair(FindText(page, kTitle)->PixelSize, FindText(page, QStringLiteral("Данные"))->PixelSize);
  };
  ASSERT_TRUE(cfg->PrintReport(nullptr, 5, true, true));
  const auto plain = sizes();
  EXPECT_EQ(plain.first, plain.second);

  // Nothing stored: both boxes checked, the form's own fonts shown and locked.
  TOrderForm own;
  // The dialog has to describe the form's own font while none is stored, so a fresh form supplies
  // the text to compare with.
  const TFont ownFont = QFontToFont(own.TitlePP->font());
  amb::test::onModal([&](QWidget* w) {
    auto* form = dynamic_cast<TDocFontForm*>(w);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Шрифты. Платежное поручение."));
    EXPECT_TRUE(form->BlankCheckBox->isChecked());
    EXPECT_TRUE(form->DataCheckBox->isChecked());
    EXPECT_EQ(form->eBlankFont->text(), FontDescription(&ownFont));
    EXPECT_FALSE(form->BtnBlankFont->isEnabled());
    form->BlankCheckBox->setChecked(false);
    EXPECT_TRUE(form->BtnBlankFont->isEnabled());
    // Changes the font directly instead of going through the button's font dialog; Refresh brings
    // the window up to date with it.
    form->BlankFont.SetSize(24);
    form->Refresh();
    form->BtnOk->click();
  });
  ShowDocFonts(kName);
  TFont stored;
  ASSERT_TRUE(IniReadFont(*SettingsStore(), stored, kName, QStringLiteral("BlankFont")));
  EXPECT_EQ(stored.Size(), 24);
  // The data box stayed checked, so no data font was written.
  EXPECT_FALSE(IniReadFont(*SettingsStore(), stored, kName, QStringLiteral("DataFont")));

  // The blank font takes the whole title band.
  ASSERT_TRUE(cfg->PrintReport(nullptr, 5, true, true));
  const auto blank = sizes();
  EXPECT_GT(blank.first, plain.first);
  // With no data font stored, the Tag 1 label takes the blank font as well.
  EXPECT_EQ(blank.second, blank.first);

  // A data font of its own for the labels of Tag 1; the blank font back to the default.
  amb::test::onModal([&](QWidget* w) {
    auto* form = dynamic_cast<TDocFontForm*>(w);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->BlankCheckBox->isChecked());
    form->BlankCheckBox->setChecked(true);
    form->DataCheckBox->setChecked(false);
    form->DataFont.SetSize(16);
    form->Refresh();
    form->BtnOk->click();
  });
  ShowDocFonts(kName);
  // Checking the box again means the form's own font, so the stored one is removed.
  EXPECT_FALSE(SettingsStore()->ValueExists(kName, QStringLiteral("BlankFont.Name")));
  ASSERT_TRUE(cfg->PrintReport(nullptr, 5, true, true));
  const auto data = sizes();
  EXPECT_EQ(data.first, plain.first);
  EXPECT_GT(data.second, plain.second);
  // The data font of 16 lands between the form's own size and the earlier blank font of 24.
  EXPECT_LT(data.second, blank.second);

  // Cancel writes nothing; without FontsEnabled the stored fonts are not applied.
  amb::test::onModal([&](QWidget* w) {
    auto* form = dynamic_cast<TDocFontForm*>(w);
    // On Ok this check would delete the stored data font; Cancel must leave it.
    form->DataCheckBox->setChecked(true);
    form->BtnCancel->click();
  });
  ShowDocFonts(kName);
  EXPECT_TRUE(SettingsStore()->ValueExists(kName, QStringLiteral("DataFont.Name")));
  cfg->FontsEnabled = false;
  ASSERT_TRUE(cfg->PrintReport(nullptr, 5, true, true));
  EXPECT_EQ(sizes(), plain);
}

// A report's print items in a list's "Печать" menu are offered while the list has rows; its
// set-up always.
TEST_F(ReportConfigTest, ReportItemsOfAListFollowItsRows) {
  Register();
  // The smallest list window that works: an in-memory table with one key column in place of a
  // query.
  class TList : public TGridTools {
  public:
    TList() {
      Table.CreateField(QStringLiteral("Id"), ftInteger);
      Table.Open();
      SetDataSet(&Table);
      KeyFields = QStringLiteral("Id");
    }
    // Table is destroyed before the TGridTools destructor runs, so the grid and the window let go
    // of it first.
    ~TList() override {
      Grid->SetDataSource(nullptr);
      SetDataSet(nullptr);
    }
    // The rows come from Table, so there is no query to prepare.
    void PrepareQuery() override {}
    TMTable Table;
  };
  TList w;
  // The kinds are 1 for print, 2 for preview and 6 for settings.
  RepCfgList().AddMenuItems(w.nPrints, kName, {}, {1, 2, 6});
  w.show();
  QApplication::processEvents();
  QAction* item = nullptr;
  for (QAction* a : w.nPrints->actions())
    if (a->text() == QStringLiteral("Платежное поручение")) item = a;
  ASSERT_TRUE(item && item->menu());
  // Collects the enabled items afresh at each call, so it can be compared before and after a row
  // is added.
  const auto offered = [&] {
    QStringList out;
    for (QAction* a : item->menu()->actions())
      if (a->isEnabled()) out << a->text();
    return out;
  };
  EXPECT_EQ(offered(), QStringList{QStringLiteral("Настройка")});
  w.Table.AppendRecord({Variant(1)});
  // Appending the row is followed by an explicit update, which works out again which items are
  // enabled.
  w.UpdateCommands();
  EXPECT_EQ(offered(), (QStringList{QStringLiteral("Печать"), QStringLiteral("Просмотр"), QStringLiteral("Настройка")}));
}

TEST_F(ReportConfigTest, MenuItemsOfReports) {
  TRepCfg* cfg = Register();
  RepCfgList().AddCfg(nullptr, QStringLiteral("RepCfgTestBill"));
  QObject owner;
  QList<QObject*> clicked;
  const TNotifyEvent click = [&](QObject* Sender) { clicked << Sender; };

  // One kind: a plain item of that kind.
  TRepMenuItem* setup = RepCfgList().CreateMenuItem(&owner, kName, click, {6});
  EXPECT_EQ(setup->text(), cfg->Caption);
  EXPECT_EQ(setup->Kind, 6);
  EXPECT_EQ(setup->menu(), nullptr);
  EXPECT_EQ(ControlTag(setup), 1000);
  setup->trigger();
  EXPECT_EQ(clicked, QList<QObject*>{setup});

  // Print and preview with the preview first: a split button defaulting to "Просмотр".
  PrnDefaultShowPreview = [] { return true; };
  TRepMenuItem* print = RepCfgList().CreateMenuItem(&owner, kName, click, {2, 1, 7});
  PrnDefaultShowPreview = nullptr;
  ASSERT_TRUE(print->menu());
  EXPECT_EQ(print->Kind, 2);
  const QList<QAction*> subs = print->menu()->actions();
  ASSERT_EQ(subs.size(), 3);
  // The submenu runs print, preview, template whatever the order of the kinds, which were passed
  // as 2, 1, 7.
  EXPECT_EQ(subs[0]->text(), QStringLiteral("Печать"));
  EXPECT_EQ(subs[1]->text(), QStringLiteral("Просмотр"));
  EXPECT_EQ(subs[2]->text(), QStringLiteral("Редакция шаблона"));
  EXPECT_EQ(print->menu()->defaultAction(), subs[1]);
  EXPECT_EQ(ControlTag(subs[0]), 2000);
  EXPECT_FALSE(subs[2]->isVisible()) << "no right to edit templates";
  EXPECT_EQ(RepCfgList().CreateMenuItem(&owner, kName, click, {2, 1})->Kind, 1) << "print first without the preview default";
  // An unregistered name still gets an item, with the name as its text; AddMenuItems below skips
  // such names.
  EXPECT_EQ(RepCfgList().CreateMenuItem(&owner, QStringLiteral("Нет такого"), click, {1})->text(), QStringLiteral("Нет такого"));

  // Items of the registered names only, or of every configuration.
  QMenu menu;
  RepCfgList().AddMenuItems(&menu, QStringLiteral("Нет такого,repcfgtestbill"), click, {6});
  // An empty list of kinds adds nothing, so the menu still has the single item of the call before.
  RepCfgList().AddMenuItems(&menu, QString(), click, {});
  ASSERT_EQ(menu.actions().size(), 1);
  // The name matches without regard to case, but the item keeps it as the caller wrote it.
  EXPECT_EQ(dynamic_cast<TRepMenuItem*>(menu.actions()[0])->ReportName, QStringLiteral("repcfgtestbill"));
  RepCfgList().AddMenuItems(&menu, QString(), click, {6});
  // An empty name list means every configuration: the two registered ones join the item already
  // there.
  EXPECT_EQ(menu.actions().size(), 3);

  // The settings click opens the settings of kind 6 only.
  int shown = 0;
  amb::test::onModal([&](QWidget* w) {
    ++shown;
    w->findChild<QAbstractButton*>(QStringLiteral("BtnCancel"))->click();
  });
  // A print item and an object that is no menu item are both ignored; only the third call, with
  // the item of kind 6, opens the window.
  RepCfgList().SetupItemClick(subs[0]);
  RepCfgList().SetupItemClick(&owner);
  RepCfgList().SetupItemClick(setup);
  EXPECT_EQ(shown, 1);
}

TEST_F(ReportConfigTest, StartSequenceLoadsTheConfigurations) {
  TRepCfg* cfg = Register();
  // Written after the configuration was registered, so 450 can reach the field only through the
  // load started by the hook.
  SettingsStore()->WriteInteger(kName, QStringLiteral("TMargin"), 450);
  // The hook is global, so the earlier one is kept and put back after the call.
  const auto previous = ArmHooks::LoadReportConfigs;
  InstallReportConfigHooks();
  ASSERT_TRUE(ArmHooks::LoadReportConfigs);
  EXPECT_TRUE(ArmHooks::LoadReportConfigs());
  ArmHooks::LoadReportConfigs = previous;
  EXPECT_EQ(cfg->TMargin, 450);
}

TEST_F(ReportConfigTest, ScreenOfTheSettingsWindow) {
  TFakePrinterBackend fake({Printer("Office"), Printer("Hall")});
  TRepCfg* cfg = Register();
  // The three flags bring out the optional parts of the window, so the screenshot shows them all.
  cfg->DateFmtEnabled = true;
  cfg->FontsEnabled = true;
  cfg->PrinterEnabled = true;
  cfg->LMargin = 1000;
  cfg->DocCount = 2;
  TFormRepCfg form;
  form.SetReportName(kName);
  // The report name comes first, because ConfigRecord builds its record for the configuration
  // chosen by it.
  form.SetModeAndRecord(actChange, form.ConfigRecord());
  EXPECT_FALSE(form.BtnFont->isHidden());
  EXPECT_FALSE(form.pPrinter->isHidden());
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/report-settings.png")));
  TDocFontForm fonts(kName);
  EXPECT_TRUE(amb::test::grabPng(&fonts, amb::test::screensFolder() + QStringLiteral("/report-fonts.png")));
}
