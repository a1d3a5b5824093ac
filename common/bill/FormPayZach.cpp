#include "FormPayZach.h"

#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "BilFormControls.h"
#include "BilRecords.h"
#include "Currency.h"
#include "DateEdit.h"
#include "DisplayFormats.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "PayStorno.h"
#include "Prompter.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

constexpr int kPayKindRef = 102;

Currency Half() { return Currency::FromRaw(50); }  // 0.005

Currency SumOf(const TFldsRec* Rec) {
  const TFldRec* f = Rec ? Rec->FindField(QStringLiteral("SumPrc")) : nullptr;
  return f ? f->GetAsCurrency() : Currency();
}

void SetField(TFldsRec* Rec, const char* Name, const Variant& Value) {
  if (TFldRec* f = Rec->FindField(QLatin1String(Name))) f->SetValue(Value);
}

// A new payment from Rec's values: the given sum, nothing reversed or allocated, state State.
void AsNewPayment(TPayRec& Rec, Currency Sum, int State) {
  if (TFldRec* key = Rec.FindField(QStringLiteral("keypay"))) key->Clear();
  if (TFldRec* f = Rec.FindField(QStringLiteral("SumPrc"))) f->SetAsCurrency(Sum);
  SetField(&Rec, "SumStr", Variant(0));
  SetField(&Rec, "SumPay", Variant(0));
  SetField(&Rec, "FlgSts", Variant(State));
}

QLabel* Caption(const QString& Text, QWidget* Parent) { return new QLabel(Text, Parent); }

void MakeSide(QWidget* Parent, const char* RefName, const char* CodeName, const char* RefField, const char* CodeField, TAmbFldCorRef*& Ref,
              TAmbFldRefLookup*& Code) {
  Ref = new TAmbFldCorRef(Parent);
  Ref->setObjectName(QLatin1String(RefName));
  Ref->SetRefNumbers({1, 2, 3});
  Ref->SetFieldName(QLatin1String(RefField));
  Ref->setFixedWidth(140);
  Code = new TAmbFldRefLookup(Parent);
  Code->setObjectName(QLatin1String(CodeName));
  Code->RefControl = Ref;
  Code->SetFieldName(QLatin1String(CodeField));
  Code->SetFieldNameRef(QLatin1String(RefField));
  Code->setFixedWidth(110);
}

QLabel* NameOf(TAmbFldRefLookup* Edit, int Width) {
  auto* l = new QLabel(Edit->parentWidget());
  l->setObjectName(Edit->objectName() + QStringLiteral("Name"));
  l->setFrameShape(QFrame::StyledPanel);
  l->setFrameShadow(QFrame::Sunken);
  l->setMinimumWidth(Width);
  Edit->SetDisplayControl(l);
  return l;
}

}  // namespace

TFormPayZach::TFormPayZach(QWidget* Parent) : TChildFormAvto(Parent), InitialPayment(std::make_unique<TPayRec>()) {
  setObjectName(QStringLiteral("FormPayZach"));
  DesignCaption = QStringLiteral("Перезачёт документа оплаты");
  setWindowTitle(DesignCaption);
  WritesRecord = false;
  FitToButtons = true;

  QGridLayout* g = NewBilTopGrid(this);
  QWidget* top = g->parentWidget();

  ENumReg = NewBilEdit(top, "ENumReg", "NumReg", 110);
  eDateReg = NewBilDate(top, "eDateReg", "DateReg");
  eSumPrc = NewBilEdit(top, "eSumPrc", "SumPrc", 110);
  eSumDoc = new QLineEdit(top);
  eSumDoc->setObjectName(QStringLiteral("eSumDoc"));
  eSumDoc->setReadOnly(true);
  eSumDoc->setFixedWidth(110);
  eSumDoc->setAlignment(Qt::AlignRight);
  g->addWidget(Caption(QStringLiteral("Регистр. №"), top), 0, 0);
  g->addWidget(BilControlRow(top, {ENumReg, Caption(QStringLiteral("от"), top), eDateReg}), 0, 1);
  g->addWidget(Caption(QStringLiteral("Сумма перезачёта"), top), 1, 0);
  g->addWidget(BilControlRow(top, {eSumPrc, Caption(QStringLiteral("Сумма документа"), top), eSumDoc}), 1, 1);
  eNumRec = NewBilEdit(top, "eNumRec", "NumRec", 110);
  eDateRec = NewBilDate(top, "eDateRec", "DateRec");
  g->addWidget(Caption(QStringLiteral("№ док-та"), top), 2, 0);
  g->addWidget(BilControlRow(top, {eNumRec, Caption(QStringLiteral("от"), top), eDateRec}), 2, 1);
  ECodeType = NewBilRef(top, "ECodeType", "CodeType", kPayKindRef);
  ECodeType->setFixedWidth(110);
  g->addWidget(Caption(QStringLiteral("Тип"), top), 3, 0);
  g->addWidget(BilControlRow(top, {ECodeType, NameOf(ECodeType, 110)}), 3, 1);

  const struct {
    const char* Caption;
    const char* RefName;
    const char* CodeName;
    const char* RefField;
    const char* CodeField;
    TAmbFldCorRef** Ref;
    TAmbFldRefLookup** Code;
  } sides[] = {{"Плательщик", "ESprPay", "ECodePay", "SprPay", "CodePay", &ESprPay, &ECodePay},
               {"Грузополучатель", "ESprDst", "ECodeDst", "SprDst", "CodeDst", &ESprDst, &ECodeDst},
               {"Получатель", "ESprRec", "ECodeRec", "SprRec", "CodeRec", &ESprRec, &ECodeRec},
               {"Грузоотправитель", "ESprSrc", "ECodeSrc", "SprSrc", "CodeSrc", &ESprSrc, &ECodeSrc}};
  int row = 4;
  for (const auto& s : sides) {
    MakeSide(top, s.RefName, s.CodeName, s.RefField, s.CodeField, *s.Ref, *s.Code);
    g->addWidget(Caption(QString::fromUtf8(s.Caption), top), row, 0);
    g->addWidget(BilControlRow(top, {*s.Ref, *s.Code, NameOf(*s.Code, 260)}), row, 1);
    ++row;
  }
  eComm = NewBilEdit(top, "eComm", "Comm");
  g->addWidget(Caption(QStringLiteral("Комментарий"), top), row, 0);
  g->addWidget(eComm, row, 1);
  AddControl(top, 1);
}

TFormPayZach::~TFormPayZach() = default;

void TFormPayZach::GetOkCaption(QString& Text) { Text = QStringLiteral("Произвести"); }

void TFormPayZach::CheckModeOrAbort() {
  TChildFormAvto::CheckModeOrAbort();
  if (auto* rec = dynamic_cast<TTableRec*>(GetRecord())) {
    InitialPayment->SetDatabaseName(rec->DatabaseName());
    InitialPayment->AssignValues(*rec);
  }
  eSumDoc->setText(FormatFloat(QStringLiteral("0.##"), SumOf(InitialPayment.get()).ToDouble()));
}

bool TFormPayZach::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  const Currency x = SumOf(GetRecord());
  const Currency s = SumOf(InitialPayment.get());
  if (x.Abs() < Half()) {
    ShowMessage(QStringLiteral("Сумма перезачёта?"));
    return false;
  }
  if (s > Currency() && s - x < -Half()) {
    ShowMessage(QStringLiteral("Сумма перезачёта превышает сумму документа."));
    eSumPrc->setFocus();
    return false;
  }
  if (s <= Currency() && s - x > Half()) {
    ShowMessage(QStringLiteral("Сумма перезачёта не соответствует сумме документа."));
    eSumPrc->setFocus();
    return false;
  }
  return true;
}

bool TFormPayZach::SaveRecord(int SaveMode, TFldsRec* Rec) {
  if (!TChildFormAvto::SaveRecord(SaveMode, Rec)) return false;
  auto* offset = dynamic_cast<TPayRec*>(Rec);
  if (!offset) return false;
  const TFldRec* keyField = InitialPayment->FindField(QStringLiteral("keypay"));
  const int key = keyField ? keyField->GetAsInteger() : 0;
  const TFldRec* dateField = Rec->FindField(QStringLiteral("DateReg"));
  const TDateTime date = dateField ? dateField->GetAsDateTime() : TDateTime();
  const Currency x = SumOf(Rec);
  const Currency s = SumOf(InitialPayment.get());

  // The storno and both payments stand or fall together.
  TAmbQuery q;
  q.SetDatabaseName(offset->DatabaseName());
  const auto run = [&q](const char* Sql) {
    q.Close();
    q.SQL().Assign({QLatin1String(Sql)});
    RunQuery(&q, false);
  };
  run("BEGIN");
  try {
    if (StornoPayment(key, date, offset->DatabaseName()) == 0) {
      run("ROLLBACK");
      return false;
    }
    TPayRec rest(offset->DatabaseName());
    rest.AssignValues(*InitialPayment);
    AsNewPayment(rest, s - x, 2);
    if (!rest.InsertRaising()) {
      run("ROLLBACK");
      return false;
    }
    AsNewPayment(*offset, x, 3);
    if (!offset->InsertRaising()) {
      run("ROLLBACK");
      return false;
    }
    run("COMMIT");
  } catch (...) {
    try {
      run("ROLLBACK");
    } catch (...) {
    }
    throw;
  }
  return true;
}
