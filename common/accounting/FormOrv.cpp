/*
 * Edits the definition of a journal-order or a statement in one window, whose account caption
 * depends on the reference it is opened for. The constructor adds three rows to the base form's
 * panel: detail level, account list and journal. The accounts are kept in the single field Filter,
 * separated by commas; the button picks an account from the chart and AddAccount joins it to that
 * text.
 */
#include "FormOrv.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "BuhRefs.h"
#include "CustomRef.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

TFormOrv::TFormOrv(QWidget* Parent) : TFormRef(Parent) {
  setObjectName(QStringLiteral("FormOrv"));
  auto row = [this](const char* Name) {
    auto* w = new QWidget(PMain);
    w->setObjectName(QLatin1String(Name));
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    if (auto* main = qobject_cast<QBoxLayout*>(PMain->layout())) main->addWidget(w);
    return w;
  };
  QWidget* detail = row("PDetail");
  auto* lDetail = new QLabel(QStringLiteral("Детализация"), detail);
  lDetail->setMinimumWidth(90);
  EDetail = new TFldComboBox(detail);
  EDetail->setObjectName(QStringLiteral("EDetail"));
  EDetail->SetFieldName(QStringLiteral("Detail"));
  EDetail->SetIsNumeric(true);
  QStringList lines;
  const char* names[] = {"Счет", "Проводка", "Операция", "День", "Неделя", "Декада", "Месяц", "Квартал", "Год"};
  // The stored number is the position in the array, from "Счет;0" to "Год;8". Inserting a name in
  // the middle would change the meaning of definitions already stored.
  for (int i = 0; i < 9; ++i) lines << QString::fromUtf8(names[i]) + QLatin1Char(';') + QString::number(i);
  EDetail->SetChoiceList(lines);
  detail->layout()->addWidget(lDetail);
  detail->layout()->addWidget(EDetail);
  QWidget* acc = row("PAcc");
  LAcc = new QLabel(acc);
  LAcc->setObjectName(QStringLiteral("LAcc"));
  LAcc->setMinimumWidth(90);
  EAcc = new TFldEdit(acc);
  EAcc->setObjectName(QStringLiteral("EAcc"));
  EAcc->SetFieldName(QStringLiteral("Filter"));
  EAcc->SetButtonEditStyle(AmbBESCustom);
  EAcc->OnButtonClick = [this](QObject*) { EAccButtonClick(); };
  acc->layout()->addWidget(LAcc);
  acc->layout()->addWidget(EAcc);
  PZho = row("PZho");
  auto* lZho = new QLabel(QStringLiteral("Ж/О"), PZho);
  lZho->setMinimumWidth(90);
  EZho = new TAmbFldRefLookup(PZho);
  EZho->setObjectName(QStringLiteral("EZho"));
  EZho->SetFieldName(QStringLiteral("ZhoCode"));
  EZho->setFixedWidth(80);
  auto* zhoName = new TAmbLabel(PZho);
  zhoName->setObjectName(QStringLiteral("EZhoName"));
  zhoName->SetBevelInner(bvLowered);
  EZho->SetDisplayControl(zhoName);
  PZho->layout()->addWidget(lZho);
  PZho->layout()->addWidget(EZho);
  PZho->layout()->addWidget(zhoName);
  EZho->SetupForRef(BuhZhoRef(), EZho->width(), nullptr, true, 4);
  // isHidden reports the editor's own hidden flag and so works before the window is shown, when
  // isVisible would still be false. If the setup hid the editor, its caption and name disappear
  // with it.
  PZho->setVisible(!EZho->isHidden());
}

void TFormOrv::SetRef(TCustomRef* Ref) {
  TFormRef::SetRef(Ref);
  const bool order = Ref && Ref->GetNumber() == kOrvZhoRef;
  LAcc->setText(order ? QStringLiteral("С кредита сч.") : QStringLiteral("В дебет сч."));
}

// Compares whole items, so "50" is not mistaken for "50.1". With "50,51" stored, adding "51"
// changes nothing and adding "52" gives "50,51,52". An empty path or a record without the field is
// ignored.
void TFormOrv::AddAccount(const QString& Path) {
  TFldRec* f = GetRecord() ? GetRecord()->FindField(QStringLiteral("Filter")) : nullptr;
  const QString path = Path.trimmed();
  if (!f || path.isEmpty()) return;
  QString text = f->GetAsString().trimmed();
  for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (item.trimmed() == path) return;
  f->SetAsString(text.isEmpty() ? path : text + QLatin1Char(',') + path);
  EAcc->ShowFieldValue();
}

// The chart opens at the last item typed: for "50,51" the search starts from "51", and without a
// comma from the whole text. Cancelling the choice leaves the list as it is.
void TFormOrv::EAccButtonClick() {
  TPlanRefClass* plan = BuhPlanRef();
  if (!plan) return;
  Variant key;
  QString text = EAcc->text().section(QLatin1Char(','), -1).trimmed();
  if (!plan->SelectValue(key, text, false, true)) return;
  AddAccount(plan->GetFieldValue(RefRoleShifr).ToString());
}
