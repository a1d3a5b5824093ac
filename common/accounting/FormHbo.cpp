#include "FormHbo.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "DataSet.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GridDbo_.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <memory>

namespace {

QLabel* MakeLabel(const QString& Name, const QString& Text, QWidget* Parent) {
  auto* l = new QLabel(Text, Parent);
  l->setObjectName(Name);
  l->setMinimumWidth(90);
  return l;
}

int IntField(TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f ? f->GetAsInteger() : 0;
}

}  // namespace

TFormHbo::TFormHbo(QWidget* Parent) : TFormRef(Parent) {
  setObjectName(QStringLiteral("FormHbo"));
  DesignCaption = QStringLiteral("Шаблон операции");
  setWindowTitle(DesignCaption);
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("PageControl"));
  QWidget* main = Pages->AddPage(QStringLiteral("Шаблон"), QStringLiteral("TabMain"));
  auto* layout = new QVBoxLayout(main);
  PMain->setParent(main);
  layout->addWidget(PMain);

  // Several templates may share a code: a drop-down of the codes in use with free text.
  eShifr->SetFieldName(QString());
  eShifr->hide();
  EShifr1 = new TFldComboBox(pShifr);
  EShifr1->setObjectName(QStringLiteral("EShifr1"));
  EShifr1->SetFieldName(QStringLiteral("shifr"));
  EShifr1->SetStyle(csDropDown);
  EShifr1->Required = true;
  EShifr1->setMinimumWidth(120);
  if (auto* box = qobject_cast<QBoxLayout*>(pShifr->layout())) box->addWidget(EShifr1, 1);

  PFields = new QWidget(main);
  PFields->setObjectName(QStringLiteral("PFields"));
  auto* g = new QGridLayout(PFields);
  g->setContentsMargins(0, 0, 0, 0);
  EAcc = NewFldRefLookup(PFields, QStringLiteral("EAcc"), QStringLiteral("BaseAcc"), 120);
  g->addWidget(MakeLabel(QStringLiteral("LAcc"), QStringLiteral("Базовый счет"), PFields), 0, 0);
  g->addWidget(EAcc, 0, 1);
  g->addWidget(EAcc->DisplayControl(), 0, 2);
  EPlace = new TFldEdit(PFields);
  EPlace->setObjectName(QStringLiteral("EPlace"));
  EPlace->SetFieldName(QStringLiteral("Place"));
  EPlace->setFixedWidth(120);
  g->addWidget(MakeLabel(QStringLiteral("LPlace"), QStringLiteral("Раб.место"), PFields), 1, 0);
  g->addWidget(EPlace, 1, 1);
  PSrcFin = new QWidget(PFields);
  PSrcFin->setObjectName(QStringLiteral("PSrcFin"));
  auto* s = new QHBoxLayout(PSrcFin);
  s->setContentsMargins(0, 0, 0, 0);
  LSrcFin = MakeLabel(QStringLiteral("LSrcFin"), QStringLiteral("Источник финансирования"), PSrcFin);
  s->addWidget(LSrcFin);
  auto box = [this](const char* Name, int Source) {
    auto* c = new QCheckBox(SrcFinName(Source), PSrcFin);
    c->setObjectName(QLatin1String(Name));
    PSrcFin->layout()->addWidget(c);
    return c;
  };
  ESrcFinBud = box("ESrcFinBud", 1);
  ESrcFinPD = box("ESrcFinPD", 2);
  ESrcFinCS = box("ESrcFinCS", 3);
  s->addStretch(1);
  g->addWidget(PSrcFin, 2, 0, 1, 3);
  PBudCode = new QWidget(PFields);
  PBudCode->setObjectName(QStringLiteral("PBudCode"));
  auto* b = new QHBoxLayout(PBudCode);
  b->setContentsMargins(0, 0, 0, 0);
  EBudCode = NewFldRefLookup(PBudCode, QStringLiteral("EBudCode"), QStringLiteral("BudCode"), 80);
  b->addWidget(MakeLabel(QStringLiteral("LBudCode"), QStringLiteral("Бюджет"), PBudCode));
  b->addWidget(EBudCode);
  b->addWidget(EBudCode->DisplayControl(), 1);
  g->addWidget(PBudCode, 3, 0, 1, 3);
  g->setColumnStretch(2, 1);
  layout->addWidget(PFields);
  layout->addStretch(1);

  PGOpers = Pages->AddPage(QStringLiteral("Шаблоны проводок"), QStringLiteral("PGOpers"));
  AddControl(Pages, 1);
  SetPageControl(Pages);

  EAcc->SetupForRef(BuhPlanRef(), EAcc->width(), nullptr, true, 4);
  EAcc->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EAccUpdateRecord(); };
  EBudCode->SetupForRef(BudgetRef(), EBudCode->width(), nullptr, true, 4);
  EBudCode->SetByShifr(true);
  resize(640, 420);
}

void TFormHbo::SetRef(TCustomRef* Ref) {
  // A template stored on open keeps its new key (the base clears a copy's key for OK).
  const int stored = FStoredOnOpen ? IntField(GetRecord(), "code") : 0;
  TFormRef::SetRef(Ref);
  if (stored != 0)
    if (TFldRec* f = GetRecord() ? GetRecord()->FindField(QStringLiteral("code")) : nullptr) f->SetAsInteger(stored);
  THboRefClass* hbo = dynamic_cast<THboRefClass*>(Ref);
  PSrcFin->setVisible(hbo && hbo->HasSrcFin());
  PBudCode->setVisible(hbo && hbo->UsesBudget());
  QStringList codes;
  if (hbo) {
    QComboBox list;
    FillTemplateShifrCombo(&list, nullptr);
    for (int i = 0; i < list.count(); ++i) codes << list.itemText(i) + QLatin1Char(';') + list.itemText(i);
  }
  const QString typed = EShifr1->currentText();
  EShifr1->SetChoiceList(codes);
  EShifr1->setEditText(typed);
}

void TFormHbo::BindRefFields() {
  TFormRef::BindRefFields();
  // The code is edited through EShifr1 alone.
  eShifr->SetFieldName(QString());
  eShifr->hide();
}

TGridDbo_* TFormHbo::LinesPage() { return qobject_cast<TGridDbo_*>(GetPageForm(1)); }

TFormClass TFormHbo::GetPageFormClass(int Index) { return Index == 1 ? TFormClass::Of<TGridDbo_>() : TFormClass(); }

void TFormHbo::InitPageForm(TAmbForm* Form, int Index) {
  TFormRef::InitPageForm(Form, Index);
  auto* grid = qobject_cast<TGridDbo_*>(Form);
  if (!grid) return;
  TActionSet rights;
  if (Ref()) Ref()->GetRights(rights);
  else rights = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy});
  if (!IsEditMode(Mode)) rights = MakeActionSet({actView});
  grid->SetRights(rights);
}

void TFormHbo::BindControls() {
  TFormRef::BindControls();
  const int src = IntField(GetRecord(), "SrcFin");
  ESrcFinBud->setChecked(src & 1);
  ESrcFinPD->setChecked(src & 2);
  ESrcFinCS->setChecked(src & 4);
}

bool TFormHbo::CheckBeforeSave() {
  if (!TFormRef::CheckBeforeSave()) return false;
  if (TFldRec* f = GetRecord() && PSrcFin->isVisibleTo(this) ? GetRecord()->FindField(QStringLiteral("SrcFin")) : nullptr)
    f->SetAsInteger((ESrcFinBud->isChecked() ? 1 : 0) + (ESrcFinPD->isChecked() ? 2 : 0) + (ESrcFinCS->isChecked() ? 4 : 0));
  return true;
}

void TFormHbo::EAccUpdateRecord() {
  TFldsRec* rec = GetRecord();
  if (!rec) return;
  const TFldRec* acc = rec->FindField(QStringLiteral("BaseAcc"));
  if (!acc || acc->GetAsString().trimmed().isEmpty()) return;
  const QString name = AccountNameOf(acc->GetAsString().trimmed());
  if (name.isEmpty()) return;
  if (TFldRec* f = rec->FindField(QStringLiteral("name"))) f->SetAsString(name);
  eName->ShowFieldValue();
}

int TFormHbo::ResolveMode(int RequestedMode, TFldsRec* Rec) {
  // A copy's lines come with it when it is first stored.
  FCopiedFrom = RequestedMode == actCopy ? IntField(Rec, "code") : 0;
  FStoredOnOpen = false;
  return TChildFormAvto::ResolveMode(RequestedMode, Rec);
}

bool TFormHbo::InsertRecord(TFldsRec* Rec) {
  if (!TFormRef::InsertRecord(Rec)) return false;
  // Stored before "Сохранить" when the lines page needs its key: "Выход" then takes it back
  // with its lines.
  FStoredOnOpen = true;
  if (FCopiedFrom != 0) CopyLines(FCopiedFrom, IntField(Rec, "code"));
  FCopiedFrom = 0;
  return true;
}

bool TFormHbo::CancelRecord(int CancelMode, TFldsRec* Rec) {
  if (!FStoredOnOpen) return TFormRef::CancelRecord(CancelMode, Rec);
  // The template stored on open goes for good, with the lines added meanwhile.
  const QString code = SqlIntLiteral(IntField(Rec, "code"));
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), false, {QStringLiteral("DELETE FROM buhdoper WHERE hcode=") + code + QLatin1Char(';'),
                                 QStringLiteral("DELETE FROM buhhoper WHERE code=") + code + QLatin1Char(';')});
  UnlockRecord(Rec);
  FStoredOnOpen = false;
  StoredJournal.Clear();
  return true;
}

void TFormHbo::CopyLines(int From, int To) {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  QStringList sql;
  if (GetRecord()->FindField(QStringLiteral("SrcCode"))) {
    sql << QStringLiteral("UPDATE buhhoper SET SrcCode=0 WHERE code=") + SqlIntLiteral(To) + QLatin1Char(';');
    GetRecord()->FindField(QStringLiteral("SrcCode"))->SetAsInteger(0);
  }
  sql << QStringLiteral("INSERT INTO buhdoper (plan_id,hcode,deb,cre,sign,value,zho,ZhoCode,comm,DebCBC,DebCOSGU,CreCBC,CreCOSGU)")
      << QStringLiteral("SELECT ") + SqlStrLiteral(CurrentPlanId()) + QLatin1Char(',') + SqlIntLiteral(To) +
             QStringLiteral(",deb,cre,sign,value,zho,ZhoCode,comm,DebCBC,DebCOSGU,CreCBC,CreCOSGU")
      << QStringLiteral("FROM buhdoper WHERE hcode=") + SqlIntLiteral(From) << QStringLiteral("ORDER BY code;");
  RunQueryLines(q.get(), false, sql);
}

void TFormHbo::AfterSaveClose(bool& CanClose) {
  TFormRef::AfterSaveClose(CanClose);
  // Saved: a later cancel keeps what was confirmed.
  FStoredOnOpen = false;
  if (!CanClose || !IsEditMode(Mode)) return;
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT COUNT(*) FROM buhdoper WHERE hcode=") + SqlIntLiteral(IntField(GetRecord(), "code"))});
  const int lines = q->Fields(0)->AsInteger();
  q->Close();
  if (lines == 0 && AskYesNo(QStringLiteral("Нет проводок! Добавим?"), QStringLiteral("Предупреждение"), true)) {
    CanClose = false;
    Pages->setCurrentIndex(1);
  }
}

bool ShowTemplateWindow(int Mode, int& Code) {
  THboRefClass* ref = BuhHboRef();
  if (!ref) return false;
  std::unique_ptr<TFormHbo> form(new TFormHbo());
  form->SetRef(ref);
  form->SetModeAndRecord(Mode, ref->Record());
  if (form->ShowModal() != mrOk) return false;
  Code = IntField(ref->Record(), "code");
  return true;
}

bool EditOperationTemplate(int Mode, int& Code) {
  THboRefClass* ref = BuhHboRef();
  if (!ref) return false;
  ref->Record()->ClearValues();
  if (Mode != actAdd) {
    auto* rec = dynamic_cast<TTableRec*>(ref->Record());
    if (!rec || !rec->ReadByKey(Variant(Code))) {
      ShowMessage(QStringLiteral("Шаблон не найден!"));
      return false;
    }
  }
  return ShowTemplateWindow(Mode, Code);
}
