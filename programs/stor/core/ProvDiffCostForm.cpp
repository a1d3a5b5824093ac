/*
 * Shows a document's price difference in a modal window and lets the user choose the entry
 * template that goes with it. EditPrvDiffTemplate drives the round: it puts the formatted sum into
 * the label and the template's key into FRec, runs the window, and reads the key back from FRec
 * after OK. The look-up is tied to the record field PrvDiff, so the key travels through the record
 * and not through the control.
 */
#include "ProvDiffCostForm.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "CustomRef.h"
#include "DisplayFormats.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace {

constexpr int kOperTemplatesRefNo = 126;

}  // namespace

TProvDiffCostForm::TProvDiffCostForm(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("ProvDiffCostForm"));
  DesignCaption = QStringLiteral("Проводки по разнице цен");
  setWindowTitle(DesignCaption);
  FixedCaptions = true;
  WritesRecord = false;
  NoModeCheck = true;
  FRec.SetRecName(QStringLiteral("ProvDiffCost"));
  FRec.DeclareFields({"PrvDiff INT"});
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->setColumnStretch(2, 1);
  auto* label = new QLabel(QStringLiteral("Шаблон проводок"), PMain);
  EPrvDiff = new TAmbFldRefLookup(PMain);
  EPrvDiff->setObjectName(QStringLiteral("EPrvDiff"));
  EPrvDiff->SetFieldName(QStringLiteral("PrvDiff"));
  EPrvDiff->SetLabelControl(label);
  EPrvDiff->setFixedWidth(90);
  LSum = new QLabel(QStringLiteral("Сумма"), PMain);
  LSum->setObjectName(QStringLiteral("LSum"));
  ESumDif = new QLabel(PMain);
  ESumDif->setObjectName(QStringLiteral("ESumDif"));
  ESumDif->setFrameShape(QFrame::Panel);
  ESumDif->setFrameShadow(QFrame::Sunken);
  ESumDif->setMinimumWidth(120);
  auto* name = new TAmbLabel(PMain);
  name->setObjectName(QStringLiteral("EPrvDiffName"));
  name->SetBevelInner(bvLowered);
  name->setMinimumWidth(ESumDif->minimumWidth());
  EPrvDiff->SetDisplayControl(name);
  // Without the reference the window still opens; the look-up is then just not set up for
  // choosing.
  if (TCustomRef* ref = FindRefByNumber(kOperTemplatesRefNo)) EPrvDiff->SetupForRef(ref, 90, label, true, 4);
  grid->addWidget(label, 0, 0);
  grid->addWidget(EPrvDiff, 0, 1);
  grid->addWidget(name, 0, 2);
  grid->addWidget(LSum, 1, 0);
  grid->addWidget(ESumDif, 1, 1, 1, 2, Qt::AlignLeft);
  AddControl(PMain, 1);
  resize(520, 10);
}

TProvDiffCostForm::~TProvDiffCostForm() {
  // The editors are bound to FRec, which goes before the base class frees them.
  delete PMain;
  PMain = nullptr;
}

int TProvDiffCostForm::Template() { return FRec.FieldByName(QStringLiteral("PrvDiff"))->GetAsInteger(); }

void TProvDiffCostForm::SetTemplate(int Code) { FRec.FieldByName(QStringLiteral("PrvDiff"))->SetAsInteger(Code); }

bool EditPrvDiffTemplate(const Currency& Diff, int& Template) {
  TProvDiffCostForm form;
  // Rounded as Currency before the conversion to double, so a half kopeck goes away from zero:
  // 0.125 is shown as 0.13 and -0.125 as -0.13.
  form.ESumDif->setText(FormatFloat(QStringLiteral("#,##0.00"), Diff.Round(2, TRoundMode::HalfAway).ToDouble()));
  form.SetTemplate(Template);
  // The key is put into the record before the record is handed to the window.
  form.SetModeAndRecord(actChange, form.GetRecord());
  if (form.ShowModal() != mrOk) return false;
  Template = form.Template();
  return true;
}
