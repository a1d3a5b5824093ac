#include "RefFormRows.h"

#include "AmbFldRefLookup.h"
#include "AmbDatabase.h"
#include "AmbLabel.h"
#include "CustomRef.h"
#include "FldEdit.h"
#include "FormRef.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace {

QWidget* AddLine(TFormRef* Form, const QString& Caption, const QString& Name, QLabel** Label, QHBoxLayout** Row) {
  auto* line = new QWidget(Form->PMain);
  line->setObjectName(QStringLiteral("p") + Name);
  auto* h = new QHBoxLayout(line);
  h->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(Caption, line);
  label->setObjectName(QStringLiteral("l") + Name);
  label->setMinimumWidth(90);
  h->addWidget(label);
  if (auto* main = qobject_cast<QBoxLayout*>(Form->PMain->layout())) main->addWidget(line);
  if (Label) *Label = label;
  *Row = h;
  return line;
}

}  // namespace

TFldEdit* AddRefFormEdit(TFormRef* Form, const QString& Caption, const QString& Name, const QString& Field,
                         QLabel** Label) {
  QLabel* label = nullptr;
  QHBoxLayout* row = nullptr;
  QWidget* line = AddLine(Form, Caption, Name, &label, &row);
  auto* edit = new TFldEdit(line);
  edit->setObjectName(Name);
  edit->SetFieldName(Field);
  edit->SetLabelControl(label);
  row->addWidget(edit, 1);
  if (Label) *Label = label;
  return edit;
}

TAmbFldRefLookup* AddRefFormLookup(TFormRef* Form, const QString& Caption, const QString& Name, const QString& Field,
                                   QLabel** Label) {
  QLabel* label = nullptr;
  QHBoxLayout* row = nullptr;
  QWidget* line = AddLine(Form, Caption, Name, &label, &row);
  auto* edit = new TAmbFldRefLookup(line);
  edit->setObjectName(Name);
  edit->SetFieldName(Field);
  edit->SetLabelControl(label);
  edit->setFixedWidth(120);
  auto* display = new TAmbLabel(line);
  display->setObjectName(Name + QStringLiteral("Name"));
  display->SetBevelInner(bvLowered);
  display->setMinimumWidth(160);
  edit->SetDisplayControl(display);
  row->addWidget(edit);
  row->addWidget(display, 1);
  if (Label) *Label = label;
  return edit;
}

void BindRefFormLookup(TAmbFldRefLookup* Lookup, TCustomRef* Ref) {
  if (Lookup && Ref && !Lookup->Ref()) Lookup->SetupForRef(Ref, Lookup->width(), Lookup->LabelControl(), true, 4);
}

QWidget* RefFormLine(QWidget* Editor) { return Editor ? Editor->parentWidget() : nullptr; }

TOwnRefList::TOwnRefList() = default;

TOwnRefList::~TOwnRefList() { delete FList; }

TCustomRef* TOwnRefList::Ref(int Number) {
  if (!FList) FList = new TRefListClass(CurrentDatabase());
  return FList->RefByNumber(Number);
}

TCustomRef* TOwnRefList::Find(int Number) {
  if (!FList) FList = new TRefListClass(CurrentDatabase());
  return FList->FindOrCreate(Number);
}
