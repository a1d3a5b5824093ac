/*
 * Asks for the signatories of one movement document and prints its acceptance-transfer act. The
 * window writes the texts to the configuration returned by MfRepCfg(), and the signature band
 * reads them from there, so the window must be finished before printing starts. The form's
 * constructor lays out the bands and binds the handlers that fill them; PrepareTitle(key) and then
 * PrepareDetail write the SQL, the second using the key set by the first. PrintAct then places the
 * bands itself, tracking the position Y, and goes over the rows of DetailQR once for each of the
 * three tables.
 */
#include "PrintInOut.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "MfBands.h"
#include "MfRepCfg.h"
#include "MfSection.h"
#include "MfStatements.h"
#include "MfUtils.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "WaitCursor.h"

#include <QtWidgets/QLineEdit>

using namespace mfband;

// ---- the signatory window ----

TFormCfgInOut::TFormCfgInOut(QWidget* Parent) : TFormCfgMove(QStringLiteral("Акт приемки-передачи основных средств"), Parent) {
  setObjectName(QStringLiteral("FormCfgInOut"));
  QList<QLineEdit*> e;
  // Only the first panel carries the heading; the other three get an empty one, so the four read
  // as one group.
  for (int i = 1; i <= 4; ++i)
    AddPanel(QStringLiteral("pMem%1").arg(i), i == 1 ? QStringLiteral("Члены комиссии") : QString(),
             {{QStringLiteral("EDol%1").arg(i), {}}, {QStringLiteral("EFIO%1").arg(i), {}}}, e);
  AddMovePanels();
  // AddPanel appends its edits to e in the order given, EDol then EFIO, so member i + 1 owns e[2i]
  // and e[2i + 1]: for i = 2 these are e[4] and e[5]. Another field in the panels would shift
  // these indexes.
  for (int i = 0; i < 4; ++i) {
    EDol << e[2 * i];
    EFIO << e[2 * i + 1];
  }
}

void TFormCfgInOut::ReadTexts() {
  TMfRepCfg* cfg = MfRepCfg();
  // The lists count from 0, the configuration's members from 1.
  for (int i = 0; i < 4; ++i) {
    EDol[i]->setText(cfg->MemberDol(i + 1));
    EFIO[i]->setText(cfg->MemberFIO(i + 1));
  }
  ReadMoveTexts();
}

void TFormCfgInOut::WriteTexts() {
  TMfRepCfg* cfg = MfRepCfg();
  for (int i = 0; i < 4; ++i) {
    // Trimmed, so a field holding only spaces is stored as empty.
    cfg->SetMemberDol(i + 1, EDol[i]->text().trimmed());
    cfg->SetMemberFIO(i + 1, EFIO[i]->text().trimmed());
  }
  WriteMoveTexts();
}

// ---- the act ----

namespace {
constexpr int kW = 720;
// Name; sender: subdivision, MOL, inventory number, analytic code, account; receiver: the same.
constexpr int kX[] = {0, 120, 180, 240, 300, 360, 420, 480, 540, 600, 660};
// Each column must end where the next begins, and the last at kW: 660 + 60 = 720. A changed width
// means moving the following kX as well.
constexpr int kWd[] = {120, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60};
}  // namespace

TPrintInOut::TPrintInOut() {
  Orientation = 0;
  Title = QStringLiteral("Акт приемки-передачи");
  TMargin = 1000;
  LMargin = 500;
  TPrintPanel* t = TitlePP;
  Head.Build(t, kW, 206, QStringLiteral("Форма ОС-1 бюдж. по ОКУД"), QStringLiteral("0504101"), QStringLiteral("о приеме-передаче основных средств"));
  Lbl(t, 0, 80, 120, 14, QStringLiteral("Учреждение"));
  lCurrFirm = Lbl(t, 120, 80, kW - 120, 14, QString(), AmbFrBottom);
  Lbl(t, 0, 98, 120, 14, QStringLiteral("Основание"));
  lComm = Lbl(t, 120, 98, kW - 120, 14, QString(), AmbFrBottom);
  t->resize(kW, 120);

  TPrintPanel* h = PageHeaderPP;
  Lbl(h, 0, 0, kWd[0], 56, QStringLiteral("Объект основных средств"), kBox, taCenter, 10)->SetLayout(tlCenter);
  // Each side's heading spans its five columns of 60, so 300: the sender from 120 to 420, the
  // receiver from 420 to 720.
  Lbl(h, kX[1], 0, 300, 14, QStringLiteral("Отправитель"), kBox, taCenter, 10);
  Lbl(h, kX[6], 0, 300, 14, QStringLiteral("Получатель"), kBox, taCenter, 10);
  const char* sub[] = {"структурное подразделение", "материально ответственное лицо", "инвентарный номер", "код аналитич. учета",
                       "синтетический счет"};
  // The five subheadings are used twice through i % 5: i = 7 stands at kX[8] = 540 and takes
  // sub[2], the receiver's inventory number.
  for (int i = 0; i < 10; ++i) Lbl(h, kX[1 + i], 14, kWd[1 + i], 42, QString::fromUtf8(sub[i % 5]), kBox, taCenter, 8)->SetLayout(tlCenter);
  h->resize(kW, 56);
  TPrintPanel* d = DetailPP;
  lName = Lbl(d, 0, 0, kWd[0], 28, QString(), kBox);
  // Each cell is an empty box with two text lines laid over it. The lines are appended column by
  // column, so each list ends up with ten labels, two for each column, and DetailPPBeforePrint
  // relies on this order.
  for (int i = 1; i <= 10; ++i) {
    Lbl(d, kX[i], 0, kWd[i], 28, QString(), kBox);
    (i <= 5 ? lSend : lRecv) << LblLines(d, kX[i], 0, kWd[i], 14, 2, 0);
  }
  d->resize(kW, 28);
  d->BeforePrint = [this](TPrintPanel&) { DetailPPBeforePrint(); };

  // Makes a band with the form as its parent. The bands marked rpOther get their place on the page
  // from the explicit calls in PrintAct.
  auto band = [this](const char* Name, TReportPart Part) {
    auto* p = new TPrintPanel(this);
    p->setObjectName(QLatin1String(Name));
    p->Part = Part;
    return p;
  };
  // The second table: the line's own values.
  PageHeaderPP1 = band("PageHeaderPP1", rpOther);
  DetailPP1 = band("DetailPP1", rpOther);
  constexpr int x1[] = {0, 90, 180, 260, 340, 440, 530, 620, 670};
  constexpr int w1[] = {90, 90, 80, 80, 100, 90, 90, 50, 50};
  const char* heads1[] = {"Паспорт", "Заводской номер", "", "Дата выпуска", "Дата ввода в эксплуатацию", "Стоимость", "Износ",
                          "Код нормы", "Норма"};
  QList<TprLabel*> c1;
  for (int i = 0; i < 9; ++i) {
    Lbl(PageHeaderPP1, x1[i], 0, w1[i], 30, QString::fromUtf8(heads1[i]), kBox, taCenter, 9)->SetLayout(tlCenter);
    c1 << Lbl(DetailPP1, x1[i], 0, w1[i], 16, QString(), kBox, i >= 5 && i <= 6 ? taRightJustify : taCenter);
  }
  // c1[2] is left out on purpose: the third column has no heading and no value, so its cell stays
  // blank.
  lPassport = c1[0], lSerNum = c1[1], lMnfDate = c1[3], lActDate = c1[4], lCost = c1[5], lLoss = c1[6], lAmrCode = c1[7], lNorm = c1[8];
  PageHeaderPP1->resize(kW, 30);
  DetailPP1->resize(kW, 16);
  // Reads the same DetailQR as the first table; PrintTable rewinds it, so this handler meets the
  // same rows again.
  DetailPP1->BeforePrint = [this](TPrintPanel&) {
    TDataSet* q = DetailQR.get();
    lPassport->SetCaption(Txt(q, "Passport"));
    lSerNum->SetCaption(Txt(q, "SerNum"));
    lMnfDate->SetCaption(DateTxt(q, "MnfDate"));
    // ActDate is already text put together by the SQL, so it is not passed through DateTxt as
    // MnfDate is.
    lActDate->SetCaption(Txt(q, "ActDate"));
    lCost->SetCaption(MoneyTxt(q, "Cost"));
    lLoss->SetCaption(MoneyTxt(q, "Loss"));
    lAmrCode->SetCaption(Txt(q, "AmrCode"));
    lNorm->SetCaption(Txt(q, "aNorm"));
  };
  // The third table is filled in by hand.
  HeaderPP2 = band("HeaderPP2", rpOther);
  Lbl(HeaderPP2, 0, 6, kW, 16, QStringLiteral("Краткая индивидуальная характеристика объекта"), 0, taCenter, 12);
  HeaderPP2->resize(kW, 24);
  PageHeaderPP2 = band("PageHeaderPP2", rpOther);
  DetailPP2 = band("DetailPP2", rpOther);
  for (int i = 0; i < 11; ++i) {
    Lbl(PageHeaderPP2, i * 65, 0, 65, 16, QString::number(i + 1), kBox, taCenter, 9);
    Lbl(DetailPP2, i * 65, 0, 65, 16, QString(), kBox);
  }
  PageHeaderPP2->resize(kW, 16);
  DetailPP2->resize(kW, 16);
  TPrintPanel* f = FooterPP;
  Lbl(f, 0, 10, kW, 14, QStringLiteral("Заключение комиссии:"));
  Lbl(f, 0, 26, kW, 14, QString(), AmbFrBottom);
  f->resize(kW, 46);
  EndPagePP = band("EndPagePP", rpOther);
  Lbl(EndPagePP, 0, 0, 150, 14, QStringLiteral("Члены комиссии:"));
  // The four member lines are 18 apart and the last ends at 54 + 14 = 68, above the next signature
  // at 80. A fifth member would need the lines below moved and the band made higher.
  for (int i = 0; i < 4; ++i) {
    EDol << Lbl(EndPagePP, 150, 18 * i, 200, 14, QString(), AmbFrBottom, taCenter);
    Lbl(EndPagePP, 360, 18 * i, 100, 14, QString(), AmbFrBottom);
    EFIO << Lbl(EndPagePP, 470, 18 * i, 250, 14, QString(), AmbFrBottom, taCenter);
  }
  Lbl(EndPagePP, 0, 80, 150, 14, QStringLiteral("Принял"));
  EAdoptDol = Lbl(EndPagePP, 150, 80, 200, 14, QString(), AmbFrBottom, taCenter);
  EAdoptFIO = Lbl(EndPagePP, 470, 80, 250, 14, QString(), AmbFrBottom, taCenter);
  Lbl(EndPagePP, 0, 100, 150, 14, QStringLiteral("Сдал"));
  EYieldDol = Lbl(EndPagePP, 150, 100, 200, 14, QString(), AmbFrBottom, taCenter);
  EYieldFIO = Lbl(EndPagePP, 470, 100, 250, 14, QString(), AmbFrBottom, taCenter);
  Lbl(EndPagePP, 0, 124, 150, 14, QStringLiteral("Главный бухгалтер"));
  EBuhFIO = Lbl(EndPagePP, 470, 124, 250, 14, QString(), AmbFrBottom, taCenter);
  EndPagePP->resize(kW, 142);
  EndPagePP->BeforePrint = [this](TPrintPanel&) { EndPagePPBeforePrint(); };
  // Bound to the band's printing, although the method is named after the opening of the query.
  t->BeforePrint = [this](TPrintPanel&) { TitleQRAfterOpen(); };
  SetupFormWithoutPageFooter(this, kW);
}

TPrintInOut::~TPrintInOut() = default;

// Left empty because the title's SQL needs the document key; the overload that takes the key
// writes it.
void TPrintInOut::PrepareTitle() {}

void TPrintInOut::PrepareTitle(int K) {
  // Sets the key that PrepareDetail puts into its WHERE clause, so this must run before
  // PrepareDetail.
  TPrDetailForm::SetDocKey(K);
  TitleQR->Close();
  TitleQR->SQL().Assign({QStringLiteral("SELECT DocNum,DocDate,Comm FROM MfMoveDoc WHERE i_key=") + SqlIntLiteral(K)});
}

// The prefix picks one side's columns of MFMove: M.KrInvNum for a receipt, M.DbInvNum for a
// write-off. Both get the alias InvNum, and the other columns are treated alike, so the handlers
// read the same field names in either case.
void TPrintInOut::PrepareDetail(bool Receipt) {
  FReceipt = Receipt;
  const QString s = Receipt ? QStringLiteral("Kr") : QStringLiteral("Db");
  DetailQR->Close();
  // The outer joins keep a line whose subdivision or employee is not found, with empty names. In
  // ActDate, COALESCE turns a null date into an empty text, because || with a null would make the
  // whole text null and lose the act's number too.
  DetailQR->SQL().Assign(
      {QStringLiteral("SELECT M.Name, Sbd.Name SbdName, ") + EmployeeShortNameExpr(QStringLiteral("Emp")) + QStringLiteral(" EmpName,"),
       QStringLiteral("M.%1InvNum InvNum, M.%1AnlCode AnlCode, M.%1Account Account, M.Passport, M.SerNum, M.MnfDate,").arg(s),
       // " № " and the act's number only when there is a number.
       QStringLiteral("COALESCE(to_char(M.ActMY,'DD.MM.YYYY'),'')||CASE WHEN COALESCE(trim(M.ActNum),'')='' THEN '' ELSE ' № '||trim(M.ActNum) END ActDate,"),
       QStringLiteral("M.%1Cost Cost, M.%1Loss Loss, M.%1AmrCode AmrCode, M.%1AmrNormCur aNorm FROM MFMove M").arg(s),
       QStringLiteral("LEFT OUTER JOIN subdivision Sbd ON Sbd.keysbd=M.%1SbdCode").arg(s),
       QStringLiteral("LEFT OUTER JOIN employee Emp ON Emp.KeyEmp=M.%1EmpCode").arg(s),
       QStringLiteral("WHERE M.DocCode=") + SqlIntLiteral(DocKey) + QStringLiteral(" ORDER BY M.i_key")});
}

void TPrintInOut::TitleQRAfterOpen() {
  TDataSet* q = TitleQR.get();
  Head.Fill(q, QStringLiteral("АКТ № "));
  lCurrFirm->SetCaption(MfOrgName());
  lComm->SetCaption(Txt(q, "Comm"));
}

void TPrintInOut::DetailPPBeforePrint() {
  TDataSet* q = DetailQR.get();
  lName->SetCaption(Txt(q, "Name"));
  const QString inv = Txt(q, "InvNum");
  // The third value is a placeholder that keeps the indexes in step with the columns; the
  // inventory number is cut separately below.
  const QList<QString> values = {Txt(q, "SbdName"), Txt(q, "EmpName"), QString(), Txt(q, "AnlCode"), Txt(q, "Account")};
  const QList<TprLabel*>& fill = FReceipt ? lRecv : lSend;
  const QList<TprLabel*>& blank = FReceipt ? lSend : lRecv;
  // The side that takes no part in the operation keeps its boxes but shows no text.
  Clear(blank);
  for (int i = 0; i < 5; ++i) {
    // The two lines of column i: for i = 3, the analytic code, labels 6 and 7.
    const QList<TprLabel*> pair = fill.mid(2 * i, 2);
    if (i == 2) {
      // An inventory number: ten characters, then the next twenty.
      pair[0]->SetCaption(inv.left(10));
      // A number of 13 characters gives 10 and 3. With ten or fewer this line is empty, and what
      // follows the thirtieth character is not printed.
      pair[1]->SetCaption(inv.mid(10, 20));
    } else {
      SplitTextToLabels(pair, values[i]);
    }
  }
}

void TPrintInOut::EndPagePPBeforePrint() {
  TMfRepCfg* cfg = MfRepCfg();
  for (int i = 0; i < 4; ++i) {
    EDol[i]->SetCaption(cfg->MemberDol(i + 1));
    EFIO[i]->SetCaption(SlashWrap(ShortenPersonName(cfg->MemberFIO(i + 1))));
  }
  FillMoveSigns(EAdoptDol, EAdoptFIO, EYieldDol, EYieldFIO, EBuhFIO);
}

// Brings the margins and the page height to the units of the bands. FBottom depends on the page
// height, so the orientation has to be set before this runs.
void TPrintInOut::ComputeMargins() {
  FTop = LayoutUnitsToScreen(TMargin);
  FLeft = LayoutUnitsToScreen(LMargin);
  FBottom = PrinterToScreenY(PreviewPrinter()->GetPageHeight()) - LayoutUnitsToScreen(BMargin);
}

void TPrintInOut::NewPage() {
  PreviewPrinter()->NewPage();
  SetPrintY(FTop);
}

// Prints one band at Y and moves Y below it. A band that ends exactly at FBottom still fits. The
// test Y > FTop lets a band higher than the page print from the top instead of turning page after
// page.
void TPrintInOut::PrintBand(TPrintPanel* Band) {
  if (!Band || Band->isHidden()) return;
  TDataSet* q = Band->Query();
  if (q && !q->Active()) OpenBandQuery(q);
  if (Y + Band->height() > FBottom && Y > FTop) NewPage();
  Band->PrintAt(Y, FLeft);
  SetPrintY(Y + Band->height());
}

// Prints a table over all rows of DetailQR. With no rows the header is printed alone.
void TPrintInOut::PrintTable(TPrintPanel* Header, TPrintPanel* Detail) {
  TDataSet* q = DetailQR.get();
  if (!q->Active()) OpenBandQuery(q);
  // The header keeps company with the first row.
  if (q->Active() && !q->IsEmpty() && Y + Header->height() + Detail->height() > FBottom && Y > FTop) NewPage();
  PrintBand(Header);
  if (!q->Active()) return;
  // Starts from the first row each time, because the table before, or the copy before, left the
  // query at its end.
  for (q->First(); !q->Eof(); q->Next()) {
    // A row that does not fit goes on under the table's header on a new page.
    if (Y + Detail->height() > FBottom) {
      // The page is turned here, before PrintBand could do it, since PrintBand would put the row
      // on the new page without the header.
      NewPage();
      PrintBand(Header);
    }
    PrintBand(Detail);
  }
}

void TPrintInOut::PrintAct() {
  TPrinterPreview* printer = PreviewPrinter();
  // Outside a batch, a job already being printed stops the act; within a batch it does not.
  if (printer->BatchLevel() == 0 && printer->GetPrinting()) return;
  ComputeMargins();
  BeforePrint();
  // A copy count of zero or less means one copy.
  const int copies = CopyCount > 0 ? CopyCount : 1;
  printer->SetTitle(ProgramBaseName() + QStringLiteral(" - ") + Title);
  printer->BeginDoc();
  for (int copy = 1; copy <= copies; ++copy) {
    // The first copy uses the page that BeginDoc starts; only later copies turn to a new one.
    if (copy > 1) NewPage();
    CurrentCopy = copy;
    SetPrintY(FTop);
    PrintBand(TitlePP);
    PrintTable(PageHeaderPP, DetailPP);
    PrintTable(PageHeaderPP1, DetailPP1);
    PrintBand(HeaderPP2);
    // DetailPP2 has no values, but going through PrintTable gives one blank row for each asset to
    // be filled in.
    PrintTable(PageHeaderPP2, DetailPP2);
    PrintBand(FooterPP);
    PrintBand(EndPagePP);
  }
  // Closed only after the last copy, as every copy reads the same rows.
  TitleQR->Close();
  DetailQR->Close();
  printer->EndDoc();
  AfterPrint();
}

void PrintActInOut(int DocKey, bool Receipt) {
  // Nothing is asked when nothing can be printed.
  if (PrinterUnavailable()) return;
  {
    // The block ends the window's life before printing begins.
    TFormCfgInOut form;
    if (!AskMoveSignatories(form, DocKey, Receipt)) return;
  }
  TWaitCursor wait;
  TDefaultPreviewMode mode;
  TPrintInOut form;
  // Must come before PrintAct, which works out the bottom limit from the page height.
  mode.Printer()->SetOrientation(QPageLayout::Portrait);
  form.PrepareTitle(DocKey);
  form.PrepareDetail(Receipt);
  form.PrintAct();
}
