/*
 * Lays out the cashier's report and the loose sheet of the cash book, together with their print
 * configuration and the dialog that chooses between them. The form's constructor places the labels
 * on the title, page header, row and footer panels; labels created empty wait for their text. The
 * BeforePrint handlers then fill in what changes from page to page or row to row. PageCounter and
 * FirstHeader are changed as headers print, so a further document on the same form object
 * continues from their last values unless they are set again.
 */
#include "PrKassRepForm.h"

#include "AmbSqlIniFile.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "GridKasBook.h"
#include "PrintPanel.h"
#include "SessionSettings.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

const QString kKasBook = QStringLiteral("KasBook");
// The page header under the title: its headings of two lines and the opening balance below them.
constexpr int kFirstHeaderHeight = 88;

TprLabel* Lbl(QWidget* Parent, int X, int Y, int W, const QString& Text = QString(), TAlignment Align = taLeftJustify) {
  auto* l = new TprLabel(Parent, Text);
  // A label keeps its column: sized to its text it would lose its alignment under its heading.
  l->SetAutoSize(false);
  l->setGeometry(X, Y, W, 16);
  l->SetAlignment(Align);
  return l;
}

// A column heading wrapped at words over two lines of its column.
TprLabel* Heading(QWidget* Parent, int X, int Y, int W, const QString& Text, TAlignment Align = taLeftJustify) {
  TprLabel* l = Lbl(Parent, X, Y, W, Text, Align);
  l->SetWordWrap(true);
  l->SetByWord(true);
  // Lbl gives every label a height of 16, enough for one line; two lines need 32.
  l->resize(W, 32);
  return l;
}

// A sum of a row as the totals under it read; nothing for none.
QString RowMoney(const TField* Field) {
  // A field the dataset lacks, a null and a stored zero all print as blank, so a receipt leaves
  // its expense column empty instead of showing 0,00.
  return !Field || Field->IsNull() || Field->AsCurrency() == Currency() ? QString() : MoneyTotalText(Field->AsCurrency());
}

}  // namespace

// ==== the configuration ====

TRepCfgKasBook::TRepCfgKasBook() {
  OrientationEnabled = false;
  CopiesByPrinter = true;
  TMargin = 1000;
}

bool TRepCfgKasBook::Load() {
  const bool ok = TRepCfg::Load();
  // Loading can overwrite the 1000 set in the constructor, so the check has to follow the base
  // call. A stored 0 becomes 1000, while a stored 500 stays 500. The base result is returned
  // unchanged.
  if (TMargin == 0) TMargin = 1000;
  return ok;
}

TRepCfgKasBook* KasBookConfig() { return RegisterRepCfg<TRepCfgKasBook>(kKasBook, {.Caption = QStringLiteral("Печать")}); }

namespace {
// Registers the configuration during static initialisation, before anything asks for it; the
// constant exists only to run the lambda. The name kKasBook is defined higher up in the same file
// and is therefore initialised first.
const bool kRegistered = [] {
  KasBookConfig();
  return true;
}();
}  // namespace

// ==== the dialog ====

TPrintDopParam::TPrintDopParam(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("PrintDopParam"));
  setWindowTitle(QStringLiteral("Вид печати"));
  auto* v = new QVBoxLayout(this);
  EPrintList = new QCheckBox(QStringLiteral("Печатать вкладной лист"), this);
  EPrintList->setObjectName(QStringLiteral("EPrintList"));
  EPrintRep = new QCheckBox(QStringLiteral("Печатать отчет кассира"), this);
  EPrintRep->setObjectName(QStringLiteral("EPrintRep"));
  // By default only the cashier's report is printed; the loose sheet has to be ticked.
  EPrintRep->setChecked(true);
  v->addWidget(EPrintList);
  v->addWidget(EPrintRep);
  auto* h = new QHBoxLayout;
  h->addWidget(new QLabel(QStringLiteral("Лист"), this));
  EList = new QLineEdit(QStringLiteral("1"), this);
  EList->setObjectName(QStringLiteral("EList"));
  h->addWidget(EList);
  v->addLayout(h);
  auto* b = new QHBoxLayout;
  BtnOk = new QPushButton(QStringLiteral("Продолжить"), this);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  BtnOk->setDefault(true);
  BtnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  b->addStretch(1);
  b->addWidget(BtnOk);
  b->addWidget(BtnCancel);
  v->addLayout(b);
  // The buttons only close the dialog with a result. The choices stay in the public widgets, where
  // the caller reads them before the dialog is destroyed.
  connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// ==== the form ====

TPrKassRepForm::TPrKassRepForm(TGridKasBook* B) : TPrDetailForm(nullptr, 1000), Book(B) {
  TitlePP->setFixedHeight(120);
  LTitle = Lbl(TitlePP, 0, 0, 700, QString(), taCenter);
  LFirmName = Lbl(TitlePP, 0, 20, 700, QString(), taCenter);
  LRepCaption = Lbl(TitlePP, 0, 40, 500);
  Lbl(TitlePP, 500, 40, 200, QStringLiteral("Форма 0504514"), taRightJustify);
  Lbl(TitlePP, 0, 60, 200, QStringLiteral("Единица измерения:  руб."));
  Lbl(TitlePP, 200, 60, 80, QStringLiteral("по ОКЕИ"));
  Lbl(TitlePP, 280, 60, 60, QStringLiteral("383"));
  Lbl(TitlePP, 400, 60, 40, QStringLiteral("лист"));
  LVarList = Lbl(TitlePP, 440, 60, 60);
  Lbl(TitlePP, 520, 60, 40, QStringLiteral("курс"));
  LFondStat = Lbl(TitlePP, 0, 80, 200);

  // The header, row and footer panels share one grid 700 wide, with columns starting at 0, 40,
  // 100, 280, 360, 440, 520 and 610. Moving a column means changing its heading, its row label and
  // any total under it together.
  PageHeaderPP->setFixedHeight(kFirstHeaderHeight);
  LPageNo = Lbl(PageHeaderPP, 640, 0, 60, QString(), taRightJustify);
  // Each of these two captions spans a receipt and expense pair: 360 + 160 reaches 520, and 520 +
  // 180 reaches the right edge at 700.
  Lbl(PageHeaderPP, 360, 16, 160, QStringLiteral("По бюджету"), taCenter);
  Lbl(PageHeaderPP, 520, 16, 180, QStringLiteral("По внебюдж. средствам"), taCenter);
  Heading(PageHeaderPP, 0, 32, 40, QStringLiteral("№ п/п"));
  Heading(PageHeaderPP, 40, 32, 60, QStringLiteral("№ доку мента"));
  Heading(PageHeaderPP, 100, 32, 180, QStringLiteral("От кого получено или кому выдано "));
  Heading(PageHeaderPP, 280, 32, 80, QStringLiteral("Номер корр. счета"));
  Heading(PageHeaderPP, 360, 32, 80, QStringLiteral("Приход"), taRightJustify);
  Heading(PageHeaderPP, 440, 32, 80, QStringLiteral("Расход"), taRightJustify);
  Heading(PageHeaderPP, 520, 32, 90, QStringLiteral("Приход"), taRightJustify);
  Heading(PageHeaderPP, 610, 32, 90, QStringLiteral("Расход"), taRightJustify);
  // Kept in a member although it already has a text, because the wording changes with the period:
  // a report for one day reads "Остаток на начало дня".
  LBegTitle = Lbl(PageHeaderPP, 100, 68, 260, QStringLiteral("Остаток на начало периода"));
  // Balances have no direction, so both opening figures stand in the receipt column of their pair,
  // at 360 and 520; the closing ones in the footer do the same.
  LBegBud = Lbl(PageHeaderPP, 360, 68, 80, QString(), taRightJustify);
  LBegNo = Lbl(PageHeaderPP, 520, 68, 90, QString(), taRightJustify);

  DetailPP->setFixedHeight(18);
  LNumpp = Lbl(DetailPP, 0, 0, 40);
  DNumDoc = Lbl(DetailPP, 40, 0, 60);
  DKorrName = Lbl(DetailPP, 100, 0, 180);
  DKorrSch = Lbl(DetailPP, 280, 0, 80);
  DPriBud = Lbl(DetailPP, 360, 0, 80, QString(), taRightJustify);
  DRasBud = Lbl(DetailPP, 440, 0, 80, QString(), taRightJustify);
  DPriNo = Lbl(DetailPP, 520, 0, 90, QString(), taRightJustify);
  DRasNo = Lbl(DetailPP, 610, 0, 90, QString(), taRightJustify);

  FooterPP->setFixedHeight(200);
  LSumTitle = Lbl(FooterPP, 100, 0, 260, QStringLiteral("Итого за период"));
  LPriBud = Lbl(FooterPP, 360, 0, 80, QString(), taRightJustify);
  LRasBud = Lbl(FooterPP, 440, 0, 80, QString(), taRightJustify);
  LPriNo = Lbl(FooterPP, 520, 0, 90, QString(), taRightJustify);
  LRasNo = Lbl(FooterPP, 610, 0, 90, QString(), taRightJustify);
  LEndTitle = Lbl(FooterPP, 100, 20, 260, QStringLiteral("Остаток на конец периода"));
  LEndBud = Lbl(FooterPP, 360, 20, 80, QString(), taRightJustify);
  LEndNo = Lbl(FooterPP, 520, 20, 90, QString(), taRightJustify);
  LEndAllTitle = Lbl(FooterPP, 0, 40, 520, QStringLiteral("Общий остаток денежных средств в кассе на конец периода"));
  LEndAll = Lbl(FooterPP, 520, 40, 180, QString(), taRightJustify);
  Lbl(FooterPP, 0, 60, 300, QStringLiteral("В том числе на зарплату"));
  Lbl(FooterPP, 0, 84, 60, QStringLiteral("Кассир"));
  LKasName = Lbl(FooterPP, 60, 84, 260);
  Lbl(FooterPP, 0, 104, 700, QStringLiteral("Записи в кассовой книге проверил и документы "));
  // This line of the footer is one sentence made of five labels, with the numbers of receipts and
  // expenses, written in words, filling the two gaps.
  Lbl(FooterPP, 0, 124, 90, QStringLiteral("в количестве"));
  LInCount = Lbl(FooterPP, 90, 124, 150);
  Lbl(FooterPP, 240, 124, 110, QStringLiteral("приходных и"));
  LOutCount = Lbl(FooterPP, 350, 124, 150);
  Lbl(FooterPP, 500, 124, 200, QStringLiteral("расходных получил"));
  Lbl(FooterPP, 0, 148, 80, QStringLiteral("Бухгалтер"));
  LGlbName = Lbl(FooterPP, 80, 148, 260);
  LKolList = Lbl(FooterPP, 0, 172, 700);

  PageHeaderPP->BeforePrint = [this](TPrintPanel&) {
    // The number is shown before the counter moves on. Starting from 5, two pages show 5 and 6 and
    // leave the counter at 7; starting from 0, the first page has no number and the second shows
    // 1.
    LPageNo->SetCaption(PageCounter == 0 ? QString() : QString::number(PageCounter));
    ++PageCounter;
    // Only the header under the title carries the opening.
    for (TprLabel* l : {LBegTitle, LBegBud, LBegNo}) l->setVisible(FirstHeader);
    // Later headers drop the opening line: 88 - 24 leaves 64, exactly where the two-line headings
    // end (32 + 32).
    PageHeaderPP->setFixedHeight(FirstHeader ? kFirstHeaderHeight : kFirstHeaderHeight - 24);
    // Cleared only after both the visibility and the height have been chosen from it.
    FirstHeader = false;
  };
  DetailPP->BeforePrint = [this](TPrintPanel& P) {
    TDataSet* ds = P.Query();
    // Without a dataset the labels keep their current captions.
    if (!ds) return;
    // Text columns are read by name, and a column missing from the dataset prints as blank instead
    // of failing.
    const auto text = [ds](const char* Name) {
      TField* f = ds->FindField(QLatin1String(Name));
      return f ? f->DisplayText().trimmed() : QString();
    };
    // The number counts rows, not orders: an order with three entries takes three numbers,
    // although its document number stands only on the first row.
    LNumpp->SetCaption(QString::number(ds->RecNo()));
    DNumDoc->SetCaption(text("NumDoc"));
    DKorrName->SetCaption(text("KorrName"));
    DKorrSch->SetCaption(text("KorrSch"));
    DPriBud->SetCaption(RowMoney(ds->FindField(QStringLiteral("PriBud"))));
    DRasBud->SetCaption(RowMoney(ds->FindField(QStringLiteral("RasBud"))));
    DPriNo->SetCaption(RowMoney(ds->FindField(QStringLiteral("PriNo"))));
    DRasNo->SetCaption(RowMoney(ds->FindField(QStringLiteral("RasNo"))));
  };
  // The last page header has already moved the counter on, so two pages starting from 5 end this
  // line with " - 7". SheetLine must be filled before printing reaches the footer.
  FooterPP->BeforePrint = [this](TPrintPanel&) { LKolList->SetCaption(SheetLine + QStringLiteral(" - ") + QString::number(PageCounter)); };
}
