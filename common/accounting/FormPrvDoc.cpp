/*
 * Builds a view-only window for one document and fills it from a query's row. The constructor lays
 * out read-only editors tied by field name to FRec, a record the window itself owns. Setup then
 * copies the row into FRec as text, hides the parts whose column the query lacks and binds FRec to
 * the window in view mode, so the editors show a copy and the query's row is not changed.
 */
#include "FormPrvDoc.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FldMemoEdit.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

QLabel* MakeLabel(const char* Name, const QString& Text, QWidget* Parent) {
  auto* l = new QLabel(Text, Parent);
  l->setObjectName(QLatin1String(Name));
  return l;
}

TFldEdit* MakeEdit(const char* Name, const QString& Field, QWidget* Parent) {
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(Field);
  e->setReadOnly(true);
  return e;
}

}  // namespace

TFormPrvDoc::TFormPrvDoc(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormPrvDoc"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Документ проводки");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("PrvDoc"));
  // Every field is text, whatever the type of the query's column, because Setup stores values
  // already formatted for display. The names must match those given to the editors below and the
  // column names Setup looks up.
  FRec.DeclareFields({"NumDoc VARCHAR(50)", "DateDoc VARCHAR(20)", "SumDoc VARCHAR(30)", "Comm VARCHAR(4000)"});
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  grid->setContentsMargins(6, 6, 6, 6);
  LNumDoc = MakeLabel("LNumDoc", QStringLiteral("№ док-та"), PMain);
  ENumDoc = MakeEdit("ENumDoc", QStringLiteral("NumDoc"), PMain);
  LDateDoc = MakeLabel("LDateDoc", QStringLiteral("от"), PMain);
  EDateDoc = MakeEdit("EDateDoc", QStringLiteral("DateDoc"), PMain);
  LSumDoc = MakeLabel("LSumDoc", QStringLiteral("Сумма"), PMain);
  ESumDoc = MakeEdit("ESumDoc", QStringLiteral("SumDoc"), PMain);
  ESumDoc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  EComm = new TFldMemoEdit(PMain);
  EComm->setObjectName(QStringLiteral("EComm"));
  EComm->SetFieldName(QStringLiteral("Comm"));
  EComm->setReadOnly(true);
  EComm->setMinimumHeight(80);
  LId = MakeLabel("LId", QString(), PMain);
  grid->addWidget(LNumDoc, 0, 0);
  grid->addWidget(ENumDoc, 0, 1);
  grid->addWidget(LDateDoc, 0, 2);
  grid->addWidget(EDateDoc, 0, 3);
  grid->addWidget(LSumDoc, 1, 0);
  grid->addWidget(ESumDoc, 1, 1);
  grid->addWidget(LId, 1, 3);
  grid->addWidget(EComm, 2, 0, 1, 4);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  AddControl(PMain, 1);
  resize(460, 220);
}

TFormPrvDoc::~TFormPrvDoc() {
  // The editors are bound to FRec, which goes before the base class frees them.
  delete PMain;
  PMain = nullptr;
}

void TFormPrvDoc::Setup(const QString& Caption, TDataSet& Doc) {
  struct TPart {
    const char* Column;
    QWidget* Label;
    QWidget* Edit;
    bool Plain;  // the value's own text rather than its display form
  };
  const TPart parts[] = {{"NumDoc", LNumDoc, ENumDoc, false}, {"DateDoc", LDateDoc, EDateDoc, false}, {"SumDoc", LSumDoc, ESumDoc, true}};
  for (const TPart& p : parts) {
    const QString column = QLatin1String(p.Column);
    TField* f = Doc.FindField(column);
    // A column absent from the query hides both its label and its editor. A column that is present
    // but null stays visible with empty text.
    p.Label->setVisible(f);
    p.Edit->setVisible(f);
    if (!f) continue;
    const QString text = f->IsNull() ? QString() : p.Plain ? f->AsString() : f->DisplayText();
    FRec.FieldByName(column)->SetAsString(text.trimmed());
  }
  TField* comm = Doc.FindField(QStringLiteral("Comm"));
  EComm->setVisible(comm);
  // Unlike the parts above, the comment is copied without trimming.
  if (comm) FRec.FieldByName(QStringLiteral("Comm"))->SetAsString(comm->AsString());
  TField* id = Doc.FindField(QStringLiteral("Id"));
  LId->setText(id ? QStringLiteral("Код: ") + id->AsString().trimmed() : QString());
  // The assignments above are only the filling of the view, so the modified mark is cleared before
  // the record is bound.
  FRec.SetModified(false);
  SetModeAndRecord(actView, &FRec);
  SetRecordTitle(Caption);
}
