#include "FormDbo.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbQuery.h"
#include "BuhCombos.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "DataSet.h"
#include "FieldControls.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "Prompter.h"
#include "SqlUtils.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <memory>

namespace {

QLabel* MakeLabel(const QString& Name, const QString& Text, QWidget* Parent) {
  auto* l = new QLabel(Text, Parent);
  l->setObjectName(Name);
  return l;
}

TFldEdit* MakeEdit(const QString& Name, const QString& Field, QWidget* Parent) {
  auto* e = new TFldEdit(Parent);
  e->setObjectName(Name);
  e->SetFieldName(Field);
  return e;
}

}  // namespace

bool IsDocAccountMarker(const QString& Text) {
  const QString t = Text.trimmed().toLower();
  return t == QStringLiteral("дб") || t == QStringLiteral("кр");
}

void AcceptDocAccountMarkers(TAmbFldRefLookup* Edit) {
  Edit->OnRefChkRecords = [](QObject* Sender, bool& Accept, bool& Result, Variant& Code, QString& Shifr, QString& Name, bool, bool, bool, bool) {
    auto* edit = qobject_cast<TAmbFldRefLookup*>(Sender);
    if (!edit || !IsDocAccountMarker(edit->text())) return;
    Accept = true;
    Result = true;
    Shifr = edit->text();
    Code = Variant(Shifr);
    Name.clear();
  };
}

TFormDbo::TFormDbo(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormDbo"));
  DesignCaption = QStringLiteral("Шаблон проводки");
  setWindowTitle(DesignCaption);

  auto side = [this](const QString& Caption, const QString& P, TAmbFldRefLookup*& Acc, TFldEdit*& Cbc, TAmbFldRefLookup*& Cosgu,
                     QLabel*& All) {
    auto* box = new QGroupBox(Caption, this);
    box->setObjectName(QStringLiteral("P") + P);
    auto* g = new QGridLayout(box);
    g->setContentsMargins(6, 4, 6, 4);
    Acc = NewFldRefLookup(box, QStringLiteral("E") + P, P, 120);
    Acc->Required = true;
    Cbc = MakeEdit(QStringLiteral("E") + P + QStringLiteral("CBC"), P + QStringLiteral("CBC"), box);
    Cbc->SetButtonEditStyle(AmbBESCustom);
    Cbc->SetControlMaxLength(20);
    Cosgu = NewFldRefLookup(box, QStringLiteral("E") + P + QStringLiteral("COSGU"), P + QStringLiteral("COSGU"), 60);
    Cosgu->RefUseWhere = true;
    All = MakeLabel(QStringLiteral("EAll") + P, QString(), box);
    All->setStyleSheet(QStringLiteral("font-weight: bold"));
    g->addWidget(MakeLabel(QStringLiteral("L") + P, QStringLiteral("Счет"), box), 0, 0);
    g->addWidget(Acc, 0, 1);
    g->addWidget(Acc->DisplayControl(), 0, 2);
    g->addWidget(MakeLabel(QStringLiteral("L") + P + QStringLiteral("CBC"), QStringLiteral("КБК"), box), 1, 0);
    g->addWidget(Cbc, 1, 1, 1, 2);
    g->addWidget(MakeLabel(QStringLiteral("L") + P + QStringLiteral("COSGU"), QStringLiteral("КОСГУ"), box), 2, 0);
    g->addWidget(Cosgu, 2, 1);
    g->addWidget(Cosgu->DisplayControl(), 2, 2);
    g->addWidget(All, 3, 0, 1, 3);
    g->setColumnStretch(2, 1);
    return box;
  };
  auto* sides = new QWidget(this);
  sides->setObjectName(QStringLiteral("PSides"));
  auto* sl = new QHBoxLayout(sides);
  sl->setContentsMargins(6, 6, 6, 0);
  sl->addWidget(side(QStringLiteral("Дебет"), QStringLiteral("Deb"), EDeb, EDebCBC, EDebCOSGU, EAllDeb), 1);
  sl->addWidget(side(QStringLiteral("Кредит"), QStringLiteral("Cre"), ECre, ECreCBC, ECreCOSGU, EAllCre), 1);
  AddControl(sides);

  auto* rest = new QWidget(this);
  rest->setObjectName(QStringLiteral("PRest"));
  auto* r = new QGridLayout(rest);
  r->setContentsMargins(6, 0, 6, 6);
  ESign = new TFldComboBox(rest);
  ESign->setObjectName(QStringLiteral("ESign"));
  ESign->SetFieldName(QStringLiteral("Sign"));
  ESign->SetStyle(csDropDownList);
  ESign->SetChoiceList({QStringLiteral(" ; "), QStringLiteral("*;*"), QStringLiteral("/;/"), QStringLiteral("%;%")});
  ESign->setMaxVisibleItems(4);
  ESign->setFixedWidth(60);
  eValue = MakeEdit(QStringLiteral("eValue"), QStringLiteral("value"), rest);
  eValue->setFixedWidth(100);
  eComm = MakeEdit(QStringLiteral("eComm"), QStringLiteral("comm"), rest);
  eComm->SetControlMaxLength(70);
  PZho = new QWidget(rest);
  PZho->setObjectName(QStringLiteral("PZho"));
  auto* zl = new QHBoxLayout(PZho);
  zl->setContentsMargins(0, 0, 0, 0);
  EZho = NewFldRefLookup(PZho, QStringLiteral("EZho"), QStringLiteral("ZhoCode"), 80);
  EZho->Required = true;
  zl->addWidget(MakeLabel(QStringLiteral("LZho"), QStringLiteral("Журнал-ордер"), PZho));
  zl->addWidget(EZho);
  zl->addWidget(EZho->DisplayControl(), 1);
  r->addWidget(MakeLabel(QStringLiteral("LSign"), QStringLiteral("Операция ( *, /, % )"), rest), 0, 0);
  r->addWidget(ESign, 0, 1);
  r->addWidget(MakeLabel(QStringLiteral("LValue"), QStringLiteral("Коэффициент"), rest), 0, 2);
  r->addWidget(eValue, 0, 3);
  r->addWidget(MakeLabel(QStringLiteral("LComm"), QStringLiteral("Содержание"), rest), 1, 0);
  r->addWidget(eComm, 1, 1, 1, 4);
  r->addWidget(PZho, 2, 0, 1, 5);
  r->setColumnStretch(4, 1);
  AddControl(rest, 1);

  EDeb->SetupForRef(BuhPlanRef(), EDeb->width(), nullptr, true, 4);
  ECre->SetupForRef(BuhPlanRef(), ECre->width(), nullptr, true, 4);
  EDebCOSGU->SetupForRef(BuhCosguRef(), EDebCOSGU->width(), nullptr, true, 4);
  ECreCOSGU->SetupForRef(BuhCosguRef(), ECreCOSGU->width(), nullptr, true, 4);
  EZho->SetupForRef(BuhZhoRef(), EZho->width(), nullptr, true, 4);
  PZho->setVisible(!EZho->isHidden());

  // The markers of the document's accounts are taken as typed.
  AcceptDocAccountMarkers(EDeb);
  AcceptDocAccountMarkers(ECre);
  EDeb->OnUpdateRecord = [this](QObject* s, TFldsRec*, TFldRec*, const QString&) { EDebUpdateRecord(s); };
  ECre->OnUpdateRecord = [this](QObject* s, TFldsRec*, TFldRec*, const QString&) { EDebUpdateRecord(s); };
  for (QWidget* w : std::initializer_list<QWidget*>{EDebCBC, ECreCBC})
    static_cast<TFldEdit*>(w)->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { DrawFullAccounts(); };
  EDebCOSGU->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { DrawFullAccounts(); };
  ECreCOSGU->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { DrawFullAccounts(); };
  EDebCBC->OnButtonClick = [this](QObject*) { CbcButton(true); };
  ECreCBC->OnButtonClick = [this](QObject*) { CbcButton(false); };
  resize(720, 10);
}

QString TFormDbo::Text(const char* Field) const {
  const TFldRec* f = Record ? Record->FindField(QLatin1String(Field)) : nullptr;
  return f ? f->GetAsString().trimmed() : QString();
}

void TFormDbo::SetText(const char* Field, const QString& Value) {
  if (TFldRec* f = Record ? Record->FindField(QLatin1String(Field)) : nullptr) f->SetAsString(Value);
}

void TFormDbo::BindControls() {
  TChildFormAvto::BindControls();
  if (!Record) return;
  FLastDeb = Text("Deb");
  FLastCre = Text("Cre");
  RestrictCosgu(true);
  RestrictCosgu(false);
  DrawFullAccounts();
}

void TFormDbo::RestrictCosgu(bool Debit) {
  (Debit ? EDebCOSGU : ECreCOSGU)->ExternalWhere = AllowedCosguCondSql(Text("Plan_Id"), Text(Debit ? "Deb" : "Cre"));
}

void TFormDbo::DrawFullAccounts() {
  EAllDeb->setText(FullAccountText(Text("DebCBC"), Text("Deb"), Text("DebCOSGU")));
  EAllCre->setText(FullAccountText(Text("CreCBC"), Text("Cre"), Text("CreCOSGU")));
}

QString TFormDbo::AutoText() const {
  // By path: both lookups share one chart reference, whose current row is either's.
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  auto shown = [&](const char* Field) {
    const QString path = Text(Field);
    if (path.isEmpty() || IsDocAccountMarker(path)) return QString();
    RunQueryLines(q.get(), true, {QStringLiteral("SELECT Name FROM buhplan"), QStringLiteral("WHERE Plan_Id=") + SqlStrLiteral(Text("Plan_Id")),
                                  QStringLiteral("AND Path=") + SqlStrLiteral(path)});
    const QString n = q->IsEmpty() ? QString() : q->Fields(0)->AsString();
    q->Close();
    return n.left(35).trimmed();
  };
  return shown("Deb") + QLatin1Char('-') + shown("Cre");
}

void TFormDbo::EDebUpdateRecord(QObject* Sender) {
  if (!Record) return;
  const bool debit = Sender != ECre;
  QString& last = debit ? FLastDeb : FLastCre;
  const QString account = Text(debit ? "Deb" : "Cre");
  if (account == last) return;
  last = account;
  const QString comm = Text("comm");
  if (comm.isEmpty() || comm == LastAutoText) {
    LastAutoText = AutoText();
    SetText("comm", LastAutoText);
    eComm->ShowFieldValue();
  }
  QString debCosgu, creCosgu;
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  DefaultCosguForAccount(q.get(), Text("Plan_Id"), account, debCosgu, creCosgu);
  SetText(debit ? "DebCOSGU" : "CreCOSGU", debit ? debCosgu : creCosgu);
  (debit ? EDebCOSGU : ECreCOSGU)->ShowFieldValue();
  RestrictCosgu(debit);
  DrawFullAccounts();
}

void TFormDbo::CbcButton(bool Debit) {
  TFldEdit* edit = Debit ? EDebCBC : ECreCBC;
  if (!SelectCbcForEdit(edit, false)) return;
  edit->ShowFieldValue();
  DrawFullAccounts();
}

bool TFormDbo::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  if (!Record || !IsEditMode(Mode)) return true;
  const TFldRec* value = Record->FindField(QStringLiteral("value"));
  if (Text("Sign") == QStringLiteral("/") && (!value || value->IsNull() || value->GetAsFloat() == 0)) {
    ShowAndFocusControl(eValue);
    ShowMessage(QStringLiteral("Недопустимое значение!"));
    return false;
  }
  return true;
}
