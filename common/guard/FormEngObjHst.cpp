/*
 * Edits one history row of an object: its cause, comment, date and a units value that stays
 * read-only. BindControls looks up the name and short code of the stored cause for the panel, and
 * ValidateRecord writes the chosen cause back into CauCode before the base validation runs.
 * LastDate has to be set before a row is added, because a zero LastDate switches the date check
 * off.
 */
#include "FormEngObjHst.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "Prompter.h"
#include "SelectPanel.h"
#include "SqlUtils.h"
#include "StrUtils.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace {
constexpr int kCauseRef = 608;
}  // namespace

TformEngObjHst::TformEngObjHst(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("formEngObjHst"));
  DesignCaption = QStringLiteral("История объекта");
  FitToButtons = true;
  auto* panel = new QWidget(this);
  auto* g = new QGridLayout(panel);
  g->setContentsMargins(0, 0, 0, 0);
  const auto edit = [panel](const char* Name, const char* Field) {
    auto* e = new TFldEdit(panel);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    return e;
  };
  pCauCode = new TSelectPanel(panel);
  pCauCode->setObjectName(QStringLiteral("pCauCode"));
  pCauCode->SetWithLabel(true);
  pCauCode->SetSprNums({kCauseRef});
  pCauCode->setMinimumWidth(360);
  eComm = edit("eComm", "comm");
  eHstDate = new TDateEdit(panel);
  eHstDate->setObjectName(QStringLiteral("eHstDate"));
  eHstDate->SetFieldName(QStringLiteral("HstDate"));
  eWgh = edit("eWgh", "Wgh");
  int row = 0;
  for (auto [text, w] : {std::pair<const char*, QWidget*>{"Причина", pCauCode}, {"Комментарий", eComm}, {"Дата", eHstDate}, {"УУ", eWgh}}) {
    g->addWidget(new QLabel(QString::fromUtf8(text), panel), row, 0);
    g->addWidget(w, row++, 1);
  }
  AddControl(panel);
  // The result is ignored here: this call warns early and returns the focus to the date, while the
  // refusal itself comes from ValidateRecord.
  eHstDate->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { DateIsLater(); };
}

bool TformEngObjHst::DateIsLater() {
  if (Mode != actAdd || !Record || LastDate.IsZero()) return true;
  const TFldRec* f = Record->FindField(QStringLiteral("HstDate"));
  // The comparison is strict: with LastDate at 10 March, a new date of 10 March is refused and 11
  // March passes. A missing or null date is refused as well.
  if (f && !f->IsNull() && f->GetAsDateTime().Value() > LastDate.Value()) return true;
  ShowMessage(QStringLiteral("Есть история за ") + DateToStrDmy(LastDate));
  eHstDate->setFocus();
  return false;
}

void TformEngObjHst::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  const bool editing = Mode != actDelete && Mode != actView && IsEditMode(Mode);
  SetControlEnabled(pCauCode, editing);
  SetControlEnabled(eComm, editing);
  // The date can be entered only while adding, the same mode in which DateIsLater checks it.
  SetControlEnabled(eHstDate, editing && Mode == actAdd);
  SetControlEnabled(eWgh, false);
}

void TformEngObjHst::BindControls() {
  TChildFormAvto::BindControls();
  // A code of 0 means no cause: the query is skipped and the panel gets empty texts.
  const int code = Record ? FieldIntOf(Record, QStringLiteral("CauCode")) : 0;
  QString name, shifr;
  if (code) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&q, true, {QStringLiteral("SELECT name, shifr FROM reference WHERE code=") + SqlIntLiteral(code)});
    if (!q.IsEmpty()) {
      name = q.Fields(0)->AsString().trimmed();
      shifr = q.Fields(1)->AsString().trimmed();
    }
    q.Close();
  }
  pCauCode->SetValues(kCauseRef, QString(), name, shifr, code);
}

bool TformEngObjHst::ValidateRecord() {
  // The date is checked first, so a refused row keeps its old CauCode.
  if (!DateIsLater()) return false;
  if (Record && Mode != actDelete && Mode != actView)
    if (TFldRec* f = Record->FindField(QStringLiteral("CauCode"))) f->SetAsInteger(pCauCode->SelectedCode());
  return TChildFormAvto::ValidateRecord();
}
