/*
 * Carries the signatories of a movement document from its lines, through a question window, into
 * the saved settings and on to the printed labels. AskMoveSignatories drives the first part: it
 * proposes names, fills the window and stores the texts once the window is accepted. FillMoveSigns
 * later reads the same MfRepCfg settings, not the window, so it prints whatever was stored last.
 * TMoveDocHead needs Build before Fill, because Fill writes into labels that Build creates.
 */
#include "MoveDocForms.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "MfBands.h"
#include "MfRepCfg.h"
#include "MfSection.h"
#include "MfUtils.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StrUtils.h"

#include <QtWidgets/QLineEdit>

// The query gives one row for each distinct pair of short names, so ten lines with the same two
// persons count as one. With no row or several, Adopt and Yield keep what the caller passed in.
// The outer joins keep lines on which one of the persons is missing.
void ProposeMoveNames(int DocKey, bool ReceiptOrWaybill, QString& Adopt, QString& Yield) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT DISTINCT ") + EmployeeShortNameExpr(QStringLiteral("DbEmp")) + QStringLiteral(" DbEmpName, ") +
                      EmployeeShortNameExpr(QStringLiteral("KrEmp")) + QStringLiteral(" KrEmpName FROM MFMove Mov"),
                  QStringLiteral("LEFT OUTER JOIN employee DbEmp ON DbEmp.keyemp=Mov.DbEmpCode"),
                  QStringLiteral("LEFT OUTER JOIN employee KrEmp ON KrEmp.keyemp=Mov.KrEmpCode"),
                  QStringLiteral("WHERE Mov.DocCode=") + SqlIntLiteral(DocKey)});
  RunQuery(&q, true);
  if (q.RecordCount() == 1) {
    const QString db = ShortenPersonName(mfband::Txt(&q, "DbEmpName")), kr = ShortenPersonName(mfband::Txt(&q, "KrEmpName"));
    Yield = ReceiptOrWaybill ? db : kr;
    Adopt = ReceiptOrWaybill ? kr : db;
  }
  q.Close();
}

// ---- the signatory window ----

TFormCfgMove::TFormCfgMove(const QString& Caption, QWidget* Parent) : TFormMfAct(Caption, Parent) {}

void TFormCfgMove::AddMovePanels() {
  QList<QLineEdit*> e;
  AddPanel(QStringLiteral("pAdopt"), QStringLiteral("Принял"), {{QStringLiteral("EAdoptDol"), {}}, {QStringLiteral("EAdoptFIO"), {}}}, e);
  AddPanel(QStringLiteral("pYield"), QStringLiteral("Сдал"), {{QStringLiteral("EYieldDol"), {}}, {QStringLiteral("EYieldFIO"), {}}}, e);
  AddPanel(QStringLiteral("pBuh"), QStringLiteral("Главный бухгалтер"), {{QStringLiteral("EBuhFIO"), {}}}, e);
  // The inputs are taken by their place in the list, which follows the order of the panels above
  // and of the fields in each. A field added in between shifts every later index. This must run
  // before the texts are read or written, as the pointers are null until then.
  EAdoptDol = e[0], EAdoptFIO = e[1], EYieldDol = e[2], EYieldFIO = e[3], EBuhFIO = e[4];
}

void TFormCfgMove::ReadMoveTexts() {
  TMfRepCfg* cfg = MfRepCfg();
  EAdoptDol->setText(cfg->AdoptDol());
  // The test is for null, not for empty: a null name means that nothing was proposed and brings up
  // the saved one, while an empty proposal is shown as a blank.
  EAdoptFIO->setText(AdoptName.isNull() ? cfg->AdoptFIO() : AdoptName);
  EYieldDol->setText(cfg->YieldDol());
  EYieldFIO->setText(YieldName.isNull() ? cfg->YieldFIO() : YieldName);
  EBuhFIO->setText(cfg->BuhFIO());
}

// The texts are saved as they stand in the window, so an accepted proposal replaces the name saved
// before.
void TFormCfgMove::WriteMoveTexts() {
  TMfRepCfg* cfg = MfRepCfg();
  cfg->SetAdoptDol(EAdoptDol->text().trimmed());
  cfg->SetAdoptFIO(EAdoptFIO->text().trimmed());
  cfg->SetYieldDol(EYieldDol->text().trimmed());
  cfg->SetYieldFIO(EYieldFIO->text().trimmed());
  cfg->SetBuhFIO(EBuhFIO->text().trimmed());
}

bool AskMoveSignatories(TFormCfgMove& Form, int DocKey, bool ReceiptOrWaybill) {
  ProposeMoveNames(DocKey, ReceiptOrWaybill, Form.AdoptName, Form.YieldName);
  Form.ReadTexts();
  // When MfActExecHook is set it takes the place of the modal window and has to return a dialog
  // code. Anything but Accepted leaves the saved settings unchanged.
  const int result = MfActExecHook ? MfActExecHook(Form) : Form.exec();
  if (result != QDialog::Accepted) return false;
  Form.WriteTexts();
  return true;
}

TDefaultPreviewMode::TDefaultPreviewMode() : FPrinter(PreviewPrinter()), FSaved(FPrinter->PreviewMode) {
  // FSaved has already been read by the initialiser list, which works because FPrinter is declared
  // first. If PrnDefaultShowPreview is not set, the printer keeps its current mode.
  if (PrnDefaultShowPreview) FPrinter->PreviewMode = PrnDefaultShowPreview();
}

TDefaultPreviewMode::~TDefaultPreviewMode() { FPrinter->PreviewMode = FSaved; }

// ---- the printed form ----

namespace mfband {

// The top right parts are measured back from Width: at 700 the form name spans 420 to 620 and the
// code box 620 to 700. The worded date takes 234 from DateX, so DateX + 234 should not exceed
// Width - 200, where the date box's caption begins.
void TMoveDocHead::Build(QWidget* Band, int Width, int DateX, const QString& Form, const QString& Code, const QString& Heading) {
  Lbl(Band, Width - 280, 0, 200, 14, Form, 0, taRightJustify, 10);
  Lbl(Band, Width - 80, 0, 80, 14, Code, kBox, taCenter);
  Capt = Lbl(Band, 0, 20, Width, 20, QString(), 0, taCenter, 14);
  Lbl(Band, 0, 40, Width, 16, Heading, 0, taCenter, 12);
  Lbl(Band, DateX, 60, 34, 14, QStringLiteral("от «"), 0, taRightJustify);
  Day = Lbl(Band, DateX + 34, 60, 30, 14, QString(), AmbFrBottom, taCenter);
  Lbl(Band, DateX + 64, 60, 10, 14, QStringLiteral("»"));
  Month = Lbl(Band, DateX + 74, 60, 100, 14, QString(), AmbFrBottom, taCenter);
  Year = Lbl(Band, DateX + 174, 60, 60, 14, QString(), AmbFrBottom, taCenter);
  Lbl(Band, Width - 200, 60, 120, 14, QStringLiteral("Дата"), 0, taRightJustify);
  Date = Lbl(Band, Width - 80, 60, 80, 14, QString(), kBox, taCenter);
}

void TMoveDocHead::Fill(TDataSet* Doc, const QString& Prefix) const {
  Capt->SetCaption(Prefix + Txt(Doc, "DocNum"));
  const TDateTime d = RowDate(Doc, QStringLiteral("DocDate"));
  // A zero date is treated as no date. The four date labels are then set to empty rather than
  // skipped, so nothing from an earlier Fill remains. 5 March 2024 gives "05.03.2024" in the box
  // and "05" for the day.
  const QDate date = d.IsZero() ? QDate() : d.ToDate();
  Date->SetCaption(date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString());
  Day->SetCaption(date.isValid() ? date.toString(QStringLiteral("dd")) : QString());
  Month->SetCaption(date.isValid() ? MonthNameGenitive(date.month()) : QString());
  Year->SetCaption(date.isValid() ? date.toString(QStringLiteral("yyyy")) + QStringLiteral(" г.") : QString());
}

void FillMoveSigns(TprLabel* AdoptDol, TprLabel* AdoptFIO, TprLabel* YieldDol, TprLabel* YieldFIO, TprLabel* BuhFIO) {
  TMfRepCfg* cfg = MfRepCfg();
  AdoptDol->SetCaption(cfg->AdoptDol());
  YieldDol->SetCaption(cfg->YieldDol());
  // Names are shortened only here, on the way to the label; the settings keep the text as it was
  // typed.
  AdoptFIO->SetCaption(SlashWrap(ShortenPersonName(cfg->AdoptFIO())));
  YieldFIO->SetCaption(SlashWrap(ShortenPersonName(cfg->YieldFIO())));
  BuhFIO->SetCaption(SlashWrap(ShortenPersonName(cfg->BuhFIO())));
}

}  // namespace mfband
