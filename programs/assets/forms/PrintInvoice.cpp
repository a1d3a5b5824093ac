/*
 * Prints the waybill for the internal movement of fixed assets of one movement document, after
 * asking for its signatories. The window keeps its texts in the configuration returned by
 * MfRepCfg(), and the footer reads them from there when it is printed. The form's constructor lays
 * out the bands, PrepareQueries writes the SQL of the title and of the lines, and the BeforePrint
 * handlers move the values into the labels. The page loop is left to TPrForm::RunPrintMode. The
 * same window can also serve a card, asking only for the person who filled it in.
 */
#include "PrintInvoice.h"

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

#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>

using namespace mfband;

// ---- the signatory window ----

TFormCfgInvoice::TFormCfgInvoice(bool CardOnly, QWidget* Parent)
    : TFormCfgMove(QStringLiteral("НАКЛАДНАЯ на внутреннее перемещение основных средств"), Parent), FCardOnly(CardOnly) {
  setObjectName(QStringLiteral("FormCfgInvoice"));
  AddMovePanels();
  QList<QLineEdit*> e;
  AddPanel(QStringLiteral("pBoss"), QStringLiteral("Руководитель"), {{QStringLiteral("EBossDol"), {}}, {QStringLiteral("EBossFio"), {}}}, e);
  // e collects the edits of both AddPanel calls in order, so the first panel has e[0] and e[1] and
  // the next one e[2] and e[3]. The panels of AddMovePanels are not in this list.
  EBossDol = e[0], EBossFio = e[1];
  pRAb = AddPanel(QStringLiteral("pRAb"), QStringLiteral("Карточку заполнил"), {{QStringLiteral("eRabDol"), {}}, {QStringLiteral("ERabFio"), {}}}, e);
  eRabDol = e[2], ERabFio = e[3];
  // All panels are made in either mode and then shown or hidden, so the edit pointers are valid in
  // both. The panels are looked up by object name, and a name that is not found is passed over
  // without a message, so a renamed panel would simply stay as it was.
  for (const char* p : {"pAdopt", "pYield", "pBuh", "pBoss"})
    if (auto* f = findChild<QFrame*>(QLatin1String(p))) f->setVisible(!CardOnly);
  pRAb->setVisible(CardOnly);
}

void TFormCfgInvoice::ReadTexts() {
  TMfRepCfg* cfg = MfRepCfg();
  // In card mode the hidden edits are left unfilled, which is why WriteTexts must not store them.
  if (FCardOnly) {
    eRabDol->setText(cfg->RabDol());
    ERabFio->setText(cfg->RabFIO());
    return;
  }
  ReadMoveTexts();
  EBossFio->setText(cfg->BossFio());
  EBossDol->setText(cfg->BossDol());
}

void TFormCfgInvoice::WriteTexts() {
  TMfRepCfg* cfg = MfRepCfg();
  // Leaving early keeps the stored signatories of the waybill from being overwritten by the empty
  // hidden edits. In the other mode the card's texts are left alone in the same way.
  if (FCardOnly) {
    cfg->SetRabDol(eRabDol->text().trimmed());
    cfg->SetRabFIO(ERabFio->text().trimmed());
    return;
  }
  WriteMoveTexts();
  cfg->SetBossFio(EBossFio->text().trimmed());
  cfg->SetBossDol(EBossDol->text().trimmed());
}

// ---- the waybill ----

namespace {
// Date, inventory number, Дебет (subdivision, MOL, analytic code, account), Кредит (the same), value.
constexpr int kX[] = {0, 60, 140, 250, 340, 390, 450, 560, 650, 700, 760};
// kX[i] + kWd[i] must equal the next kX, and the last column must end at kTotalW: 760 + 60 = 820.
constexpr int kWd[] = {60, 80, 110, 90, 50, 60, 110, 90, 50, 60, 60};
constexpr int kTotalW = 820;
}  // namespace

TPrintInvoice::TPrintInvoice() {
  Orientation = 1;
  Title = QStringLiteral("НАКЛАДНАЯ на внутреннее перемещение основных средств");
  TMargin = 1000;
  LMargin = 500;
  TPrintPanel* t = TitlePP;
  Head.Build(t, kTotalW, 236, QStringLiteral("Форма ОС-2 бюдж. по ОКУД"), QStringLiteral("0504102"),
             QStringLiteral("на внутреннее перемещение основных средств"));
  Lbl(t, 0, 80, 120, 14, QStringLiteral("Учреждение"));
  lCurrFirm = Lbl(t, 120, 80, kTotalW - 200, 14, QString(), AmbFrBottom);
  Lbl(t, 0, 98, 180, 14, QStringLiteral("Основание перемещения"));
  lComm = Lbl(t, 180, 98, kTotalW - 180, 14, QString(), AmbFrBottom);
  t->resize(kTotalW, 120);
  TPrintPanel* h = PageHeaderPP;
  Lbl(h, kX[0], 0, kWd[0], 56, QStringLiteral("Дата"), kBox, taCenter, 10)->SetLayout(tlCenter);
  Lbl(h, kX[1], 0, kWd[1], 56, QStringLiteral("Инвентарный номер"), kBox, taCenter, 10)->SetLayout(tlCenter);
  // The heading's width is taken from the column positions: 450 - 140 = 310, the sum 110 + 90 + 50
  // + 60. "Кредит" gets 760 - 450 = 310 likewise.
  Lbl(h, kX[2], 0, kX[6] - kX[2], 14, QStringLiteral("Дебет"), kBox, taCenter, 10);
  Lbl(h, kX[6], 0, kX[10] - kX[6], 14, QStringLiteral("Кредит"), kBox, taCenter, 10);
  const char* sub[] = {"структурное подразделение", "материально ответственное лицо", "код аналитич. учета", "счет"};
  // The four subheadings serve both sides through i % 4: i = 6 stands at kX[8] = 650 and takes
  // sub[2], the analytic code.
  for (int i = 0; i < 8; ++i) Lbl(h, kX[2 + i], 14, kWd[2 + i], 42, QString::fromUtf8(sub[i % 4]), kBox, taCenter, 9)->SetLayout(tlCenter);
  Lbl(h, kX[10], 0, kWd[10], 56, QStringLiteral("Балансовая стоимость"), kBox, taCenter, 10)->SetLayout(tlCenter);
  // The row of column numbers lies under the 56 of the headings and brings the band to 56 + 14 =
  // 70.
  for (int i = 0; i < 11; ++i) Lbl(h, kX[i], 56, kWd[i], 14, QString::number(i + 1), kBox, taCenter, 10);
  h->resize(kTotalW, 70);
  TPrintPanel* d = DetailPP;
  // The name takes the full width in the first 14 of the row; the cells start below it and are 28
  // high, so the band is 42.
  lName = Lbl(d, 0, 0, kTotalW, 14, QString(), kBox);
  auto two = [d](int I) {
    Lbl(d, kX[I], 14, kWd[I], 28, QString(), kBox);
    return LblLines(d, kX[I], 14, kWd[I], 14, 2, 0);
  };
  lDocDate = Lbl(d, kX[0], 14, kWd[0], 28, QString(), kBox, taCenter);
  const QList<TprLabel*> inv = two(1);
  lInvNum = inv[0], lInvNum1 = inv[1];
  // The labels are named after the fields they show, not after the heading above them. Columns 2
  // to 5 hold the Kr subdivision and person with the Db code and account, columns 6 to 9 the
  // reverse.
  lKrSbd = two(2);
  lKrMol = two(3);
  lDbAnl = Lbl(d, kX[4], 14, kWd[4], 28, QString(), kBox, taCenter);
  lDbAcc = Lbl(d, kX[5], 14, kWd[5], 28, QString(), kBox, taCenter);
  lDbSbd = two(6);
  lDbMol = two(7);
  lKrAnl = Lbl(d, kX[8], 14, kWd[8], 28, QString(), kBox, taCenter);
  lKrAcc = Lbl(d, kX[9], 14, kWd[9], 28, QString(), kBox, taCenter);
  lCost = Lbl(d, kX[10], 14, kWd[10], 28, QString(), kBox, taRightJustify);
  d->resize(kTotalW, 42);
  d->BeforePrint = [this](TPrintPanel&) { DetailPPBeforePrint(); };
  TPrintPanel* f = FooterPP;
  Lbl(f, 0, 14, 60, 14, QStringLiteral("Сдал"));
  LYieldDol = Lbl(f, 60, 14, 160, 14, QString(), AmbFrBottom, taCenter);
  Lbl(f, 230, 14, 100, 14, QString(), AmbFrBottom);
  LYieldFIO = Lbl(f, 340, 14, 180, 14, QString(), AmbFrBottom, taCenter);
  Lbl(f, 0, 38, 60, 14, QStringLiteral("Принял"));
  LAdoptDol = Lbl(f, 60, 38, 160, 14, QString(), AmbFrBottom, taCenter);
  Lbl(f, 230, 38, 100, 14, QString(), AmbFrBottom);
  LAdoptFIO = Lbl(f, 340, 38, 180, 14, QString(), AmbFrBottom, taCenter);
  Lbl(f, 0, 62, 160, 14, QStringLiteral("Главный бухгалтер"));
  Lbl(f, 230, 62, 100, 14, QString(), AmbFrBottom);
  LBuhFIO = Lbl(f, 340, 62, 180, 14, QString(), AmbFrBottom, taCenter);
  Lbl(f, 0, 86, 90, 14, QStringLiteral("Руководитель"));
  LBossDol = Lbl(f, 90, 86, 130, 14, QString(), AmbFrBottom, taCenter);
  Lbl(f, 230, 86, 100, 14, QString(), AmbFrBottom);
  LBossFio = Lbl(f, 340, 86, 180, 14, QString(), AmbFrBottom, taCenter);
  f->resize(kTotalW, 104);
  f->BeforePrint = [this](TPrintPanel&) { FooterPPBeforePrint(); };
  t->BeforePrint = [this](TPrintPanel&) { TitleQRAfterOpen(); };
  SetupFormWithoutPageFooter(this, kTotalW);
}

// Writes both queries for the document K; it has to run before the form is printed. Each query is
// closed before its text is replaced.
void TPrintInvoice::PrepareQueries(int K) {
  TPrDetailForm::SetDocKey(K);
  const QString key = SqlIntLiteral(K);
  TitleQR->Close();
  TitleQR->SQL().Assign({QStringLiteral("select DocNum,DocDate,Comm from MfMoveDoc where i_key=") + key});
  DetailQR->Close();
  // The inventory number is cut by the SQL itself: substring counts from 1, so the second part
  // holds characters 11 to 30. The outer joins keep a line whose subdivision or employee is not
  // found. Columns without a prefix, such as KrCost, must exist in only one of the joined tables,
  // or the query becomes ambiguous.
  DetailQR->SQL().Assign(
      {QStringLiteral("select Mov.DocDate, substring(Mov.KrInvNum,1,10) KrInvNum, substring(Mov.KrInvNum,11,20) KrInvNum1, Mov.Name,"),
       QStringLiteral("DbSbd.Name DbSbdName, ") + EmployeeShortNameExpr(QStringLiteral("DbEmp")) + QStringLiteral(" DbEmpName, DbAnlCode, DbAccount,"),
       QStringLiteral("KrSbd.Name KrSbdName, ") + EmployeeShortNameExpr(QStringLiteral("KrEmp")) + QStringLiteral(" KrEmpName, KrAnlCode, KrAccount, KrCost"),
       QStringLiteral("from MFMove Mov left outer join subdivision DbSbd on DbSbd.keysbd=Mov.DbSbdCode"),
       QStringLiteral("left outer join subdivision KrSbd on KrSbd.keysbd=Mov.KrSbdCode"),
       QStringLiteral("left outer join employee DbEmp on DbEmp.keyemp=Mov.DbEmpCode"),
       QStringLiteral("left outer join employee KrEmp on KrEmp.keyemp=Mov.KrEmpCode"),
       // The lines in the order they were written.
       QStringLiteral("where Mov.DocCode=") + key + QStringLiteral(" order by Mov.i_key")});
}

void TPrintInvoice::TitleQRAfterOpen() {
  TDataSet* q = TitleQR.get();
  Head.Fill(q, QStringLiteral("НАКЛАДНАЯ №  "));
  // The organisation's name comes from MfOrgName(), not from the document's row.
  lCurrFirm->SetCaption(MfOrgName());
  lComm->SetCaption(Txt(q, "Comm"));
}

void TPrintInvoice::DetailPPBeforePrint() {
  TDataSet* q = DetailQR.get();
  lName->SetCaption(Txt(q, "Name"));
  lDocDate->SetCaption(DateTxt(q, "DocDate"));
  lInvNum->SetCaption(Txt(q, "KrInvNum"));
  lInvNum1->SetCaption(Txt(q, "KrInvNum1"));
  // Under "Дебет" stand the credit side's subdivision and person, and the other way round.
  SplitTextToLabels(lKrSbd, Txt(q, "KrSbdName"));
  SplitTextToLabels(lKrMol, Txt(q, "KrEmpName"));
  // The code and the account stay under their own side's heading; only the subdivision and the
  // person change places.
  lDbAnl->SetCaption(Txt(q, "DbAnlCode"));
  lDbAcc->SetCaption(Txt(q, "DbAccount"));
  SplitTextToLabels(lDbSbd, Txt(q, "DbSbdName"));
  SplitTextToLabels(lDbMol, Txt(q, "DbEmpName"));
  lKrAnl->SetCaption(Txt(q, "KrAnlCode"));
  lKrAcc->SetCaption(Txt(q, "KrAccount"));
  lCost->SetCaption(MoneyTxt(q, "KrCost"));
}

void TPrintInvoice::FooterPPBeforePrint() {
  FillMoveSigns(LAdoptDol, LAdoptFIO, LYieldDol, LYieldFIO, LBuhFIO);
  TMfRepCfg* cfg = MfRepCfg();
  LBossDol->SetCaption(cfg->BossDol());
  // The name is shortened and wrapped only for print; the configuration keeps it as it was typed.
  LBossFio->SetCaption(SlashWrap(ShortenPersonName(cfg->BossFio())));
}

void PrintInvoiceOS2(int DocKey) {
  // Nothing is asked when nothing can be printed.
  if (PrinterUnavailable()) return;
  {
    TFormCfgInvoice form;
    // A refusal ends here, before any SQL is written or a print form is made.
    if (!AskMoveSignatories(form, DocKey, true)) return;
  }
  TWaitCursor wait;
  TDefaultPreviewMode mode;
  TPrintInvoice form;
  form.PrepareQueries(DocKey);
  // The form is a local object, so its address must not be kept after this call returns.
  TPrForm::RunPrintMode({}, mode.Printer()->PreviewMode, &form);
}
