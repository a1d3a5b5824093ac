#include "FormRspIni.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "CashRefs.h"
#include "CustomRef.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "InputValidation.h"
#include "RspSettings.h"
#include "StrUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

const bool GRspDialogInstalled = [] {
  TIniRspRec::EditDialog = EditRspSettings;
  return true;
}();

TCustomRef* PurposeRef() {
  // The cash workstation's reference when one runs, else the current database's.
  try {
    if (TCustomRef* ref = KasTypeRef()) return ref;
  } catch (const EAmbError&) {
  }
  TAmbDatabase* db = CurrentDatabase();
  return db ? db->RefList().RefByNumber(kKasTypeRef) : nullptr;
}

TFldEdit* NewEdit(QWidget* Parent, const char* Name, const char* Field) {
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  return e;
}

}  // namespace

// ---- settings dialog ----

TFormRspIni::TFormRspIni(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormRspIni"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Конфигурация АРМа");
  setWindowTitle(DesignCaption);
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  QWidget* page = Pages->AddPage(QStringLiteral("Подотчет"), QStringLiteral("PageRsp"));
  auto* v = new QVBoxLayout(page);

  GPlaces = new QGroupBox(QStringLiteral(" Доступные рабочие места "), page);
  GPlaces->setObjectName(QStringLiteral("GPlaces"));
  auto* hp = new QHBoxLayout(GPlaces);
  EFltPlaceRsp = NewEdit(GPlaces, "EFltPlaceRsp", "FltPlaceRsp");
  EFltPlaceRsp->SetButtonEditStyle(AmbBESCustom);
  EFltPlaceRsp->SetButtonImage(32);
  EFltPlaceRsp->OnButtonClick = [this](QObject*) { EFltPlaceRspButtonClick(); };
  hp->addWidget(EFltPlaceRsp);
  v->addWidget(GPlaces);

  GTypes = new QGroupBox(QStringLiteral(" Назначения по умолчанию "), GPlaces->parentWidget());
  GTypes->setObjectName(QStringLiteral("GTypes"));
  auto* gt = new QGridLayout(GTypes);
  ECodeType0 = NewFldRefLookup(GTypes, QStringLiteral("ECodeType0"), QStringLiteral("CodeType0"), 80, 220);
  ECodeType1 = NewFldRefLookup(GTypes, QStringLiteral("ECodeType1"), QStringLiteral("CodeType1"), 80, 220);
  gt->addWidget(new QLabel(QStringLiteral("Для прихода"), GTypes), 0, 0);
  gt->addWidget(ECodeType0, 0, 1);
  gt->addWidget(ECodeType0->DisplayControl(), 0, 2);
  gt->addWidget(new QLabel(QStringLiteral("Для расхода"), GTypes), 1, 0);
  gt->addWidget(ECodeType1, 1, 1);
  gt->addWidget(ECodeType1->DisplayControl(), 1, 2);
  gt->setColumnStretch(2, 1);
  v->addWidget(GTypes);
  if (TCustomRef* ref = PurposeRef()) {
    ECodeType0->SetupForRef(ref, ECodeType0->width(), nullptr, true, 4);
    ECodeType1->SetupForRef(ref, ECodeType1->width(), nullptr, true, 4);
  }

  GReports = new QGroupBox(QStringLiteral(" Названия отчетов "), page);
  GReports->setObjectName(QStringLiteral("GReports"));
  auto* gr = new QGridLayout(GReports);
  Ezhoname = NewEdit(GReports, "Ezhoname", "zhoname");
  Esoname = NewEdit(GReports, "Esoname", "soname");
  gr->addWidget(new QLabel(QStringLiteral("Журнал-ордер"), GReports), 0, 0);
  gr->addWidget(Ezhoname, 0, 1);
  gr->addWidget(new QLabel(QStringLiteral("Сальдо-оборотная ведомость"), GReports), 1, 0);
  gr->addWidget(Esoname, 1, 1);
  v->addWidget(GReports);
  GReports->setVisible(false);
  Ezhoname->setVisible(false);
  Esoname->setVisible(false);
  v->addStretch(1);
  AddControl(Pages, 1);
  resize(480, 10);
}

void TFormRspIni::AddPlace(const QString& Code) {
  const QString code = Code.trimmed();
  TFldsRec* rec = GetRecord();
  TFldRec* field = rec ? rec->FindField(QStringLiteral("FltPlaceRsp")) : nullptr;
  if (code.isEmpty() || !field) return;
  QString list = field->GetAsString().trimmed();
  if (TokenInList(list, QStringLiteral(","), code)) return;
  AppendDelimited(list, QStringLiteral(","), code);
  field->SetAsString(list);
  EFltPlaceRsp->setText(list);
}

void TFormRspIni::EFltPlaceRspButtonClick() {
  TCustomRef* ref = FindRefByNumber(9);
  if (!ref) return;
  Variant key;
  QString text = EFltPlaceRsp->text().trimmed(), name;
  // The list's text is no code: the search starts empty then.
  if (text.contains(QLatin1Char(','))) text.clear();
  if (!ref->LookupText(false, false, true, true, key, text, name)) return;
  AddPlace(text.isEmpty() ? key.ToString() : text);
}

bool EditRspSettings(TIniRspRec& Copy) {
  TFormRspIni form;
  form.SetModeAndRecord(actChange, &Copy);
  return form.ShowModal() == mrOk;
}

// ---- period dialog ----

TFormDateFlt::TFormDateFlt(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormDateFlt"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Фильтр на период");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("DateFlt"));
  FRec.DeclareFields(QStringList{QStringLiteral("DateBeg DATETIME"), QStringLiteral("DateEnd DATETIME")});
  auto* box = new QGroupBox(QStringLiteral("За период"), this);
  box->setObjectName(QStringLiteral("GPeriod"));
  auto* h = new QHBoxLayout(box);
  const auto date = [box](const char* Name, const char* Field) {
    auto* e = new TDateEdit(box);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    e->Required = true;
    e->setFixedWidth(110);
    return e;
  };
  EDateBeg = date("EDateBeg", "DateBeg");
  EDateEnd = date("EDateEnd", "DateEnd");
  h->addWidget(new QLabel(QStringLiteral("c"), box));
  h->addWidget(EDateBeg);
  h->addWidget(new QLabel(QStringLiteral("по"), box));
  h->addWidget(EDateEnd);
  h->addStretch(1);
  AddControl(box);
  resize(320, 10);
}

void TFormDateFlt::SetPeriod(TDateTime Start, TDateTime End) {
  const auto set = [this](const char* Name, TDateTime D) {
    if (D.IsZero()) FRec.FieldByName(QLatin1String(Name))->Clear();
    else FRec.FieldByName(QLatin1String(Name))->SetAsDateTime(D);
  };
  set("DateBeg", Start);
  set("DateEnd", End);
  FRec.SetModified(false);
  SetModeAndRecord(actChange, &FRec);
}

TDateTime TFormDateFlt::Start() const {
  const TFldRec* f = FRec.FieldByName(QStringLiteral("DateBeg"));
  return f->IsNull() ? TDateTime() : f->GetAsDateTime();
}

TDateTime TFormDateFlt::End() const {
  const TFldRec* f = FRec.FieldByName(QStringLiteral("DateEnd"));
  return f->IsNull() ? TDateTime() : f->GetAsDateTime();
}

bool TFormDateFlt::ValidateRecord() { return TChildFormAvto::ValidateRecord() && CheckDateRange(EDateBeg, EDateEnd); }

bool AskPeriod(TDateTime& Start, TDateTime& End) {
  TFormDateFlt form;
  form.SetPeriod(Start, End);
  if (form.ShowModal() != mrOk) return false;
  Start = form.Start();
  End = form.End();
  return true;
}
