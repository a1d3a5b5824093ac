#include "FormSvedBO.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "Bank.h"
#include "Budget.h"
#include "BuhRecords.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CntUslg.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "DisplayFormats.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GridParProv.h"
#include "GridTemplate.h"
#include "GridZakHdr.h"
#include "LookupWithName.h"
#include "Prompter.h"
#include "ZakTypeRef.h"
#include "SedNotices.h"
#include "SprRef.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

std::function<bool(TFormFoSvedBO& Dialog)> RunObligationSettings;
std::function<bool(TFormSvedBO& Window)> RunObligationWindow;

namespace {

template <class T>
T* Bound(QWidget* Parent, const QString& Name, const char* Field) {
  auto* w = new T(Parent);
  w->setObjectName(Name);
  w->SetFieldName(QString::fromLatin1(Field));
  return w;
}

TFldEdit* Edit(QWidget* Parent, const char* Field) { return Bound<TFldEdit>(Parent, QStringLiteral("E") + QLatin1String(Field), Field); }
TDateEdit* Date(QWidget* Parent, const char* Field) { return Bound<TDateEdit>(Parent, QStringLiteral("E") + QLatin1String(Field), Field); }

TAmbFldRefLookup* Lookup(QWidget* Parent, const char* Field, int SysNo) {
  auto* l = Bound<TAmbFldRefLookup>(Parent, QStringLiteral("E") + QLatin1String(Field), Field);
  l->SetSysNo(SysNo);
  if (TCustomRef* ref = l->Ref()) {
    l->SetDisplayFieldName(ref->FieldName(RefRoleName));
    l->SetByShifr(ref->HasShifrField());
  }
  return l;
}

// A correspondent of the references 1, 2 and 3: the reference, then the code within it.
QWidget* CorSide(QWidget* Parent, const char* RefField, const char* CodeField, TAmbFldCorRef*& Ref, TAmbFldRefLookup*& Code) {
  auto* box = new QWidget(Parent);
  auto* h = new QHBoxLayout(box);
  h->setContentsMargins(0, 0, 0, 0);
  Ref = new TAmbFldCorRef(box);
  Ref->setObjectName(QStringLiteral("E") + QLatin1String(RefField));
  Ref->SetRefNumbers({1, 2, 3});
  Ref->SetFieldName(QLatin1String(RefField));
  Ref->setFixedWidth(160);
  Code = new TAmbFldRefLookup(box);
  Code->setObjectName(QStringLiteral("E") + QLatin1String(CodeField));
  Code->SetFieldName(QLatin1String(CodeField));
  Code->SetFieldNameRef(QLatin1String(RefField));
  Code->RefControl = Ref;
  h->addWidget(Ref);
  h->addWidget(LookupWithName(Code), 1);
  return box;
}

// Rows of caption and control on a grid.
struct TRows {
  QGridLayout* Grid;
  int Row = 0;
  void Add(const char* Caption, QWidget* W) {
    Grid->addWidget(new QLabel(QString::fromUtf8(Caption), Grid->parentWidget()), Row, 0);
    Grid->addWidget(W, Row++, 1);
  }
};

int IntOf(const TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

QString TextOf(const TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsString().trimmed() : QString();
}

Currency SumOf(const TFldsRec* Rec, const QString& Name) {
  const TFldRec* f = Rec ? Rec->FindField(Name) : nullptr;
  return f && !f->IsNull() ? f->GetAsCurrency() : Currency();
}

bool DateOpen(int Budget, const QString& Caption, TDateTime Date) {
  if (TBuhSection* s = BuhSection()) return s->CheckDateOpen(Budget, Caption, Date);
  TBuhSection plain;
  return plain.CheckDateOpen(Budget, Caption, Date);
}

// "Вид средств", registered by the payment documents' library.
constexpr int kVidSredRef = 3015;

const char* const kPostingFields[] = {"Oper", "Oper1", "Oper2", "numcnt", "DateBOOFK", "SumRub"};

}  // namespace

// ==== lines ====

TGridSvedBOLst::TGridSvedBOLst(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridSvedBOLst"));
  GridTemplate->Version = 1;
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("AmbContractLst");
  KeyFields = QStringLiteral("Id");
  SetStoreColumns(true);
  SetAutoSave(true);
  EditFormClass = TFormClass::Of<TFormSvedBOLst>();
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
}

TGridSvedBOLst::~TGridSvedBOLst() { SetRecord(nullptr); }

TFldsRec* TGridSvedBOLst::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  auto* rec = new TTableRec;
  rec->SetDatabaseName(qSelect->DatabaseName());
  rec->SetRecName(QStringLiteral("AmbContractLst"));
  rec->Reopen();
  rec->SetKeyFields(QStringLiteral("Id"), rec->IdentityField() ? QString() : QStringLiteral("Id"));
  return rec;
}

void TGridSvedBOLst::SetMasterRecord(TFldsRec* Rec) {
  if (!DataRec) {
    FRec.reset(CreateRecord());
    SetRecord(FRec.get());
  }
  TGridTools::SetMasterRecord(Rec);
}

void TGridSvedBOLst::BuildQuery() {
  TGridTools::BuildQuery();
  const int key = IntOf(MasterRecord, "KeyCnt");
  qSelect->SQL().Assign({QStringLiteral("SELECT"),
                         QStringLiteral("Lst.*, CASE Hdr.IsLong WHEN 1 THEN 0 ELSE COALESCE(Lst.SumMax,0)-COALESCE(Lst.Year0,0) END SumEkon"),
                         QStringLiteral("FROM AmbContractLst Lst"), QStringLiteral("LEFT OUTER JOIN AmbContract Hdr ON Hdr.KeyCnt=Lst.HdrCode"),
                         QStringLiteral("WHERE Lst.HdrCode=") + SqlIntLiteral(key), QStringLiteral("ORDER BY Lst.Number")});
}

void TGridSvedBOLst::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("№ п/п;Lst.Number;8") << QStringLiteral("Вид средств;Lst.VidSredstv;20") << QStringLiteral("КБК;Lst.Cbc;20")
       << QStringLiteral("КОСГУ;Lst.Cosgu;10") << QStringLiteral("Предмет;Lst.Predmet;20") << QStringLiteral("Сумма;Lst.Year0;20")
       << QStringLiteral("Макс.сумма;Lst.SumMax;20") << QStringLiteral("Сумма экономии;Lst.SumEkon;20");
}

void TGridSvedBOLst::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  if ((Action != actAdd && Action != actCopy) || !DataRec) return;
  const int key = IntOf(MasterRecord, "KeyCnt");
  if (key <= 0) {
    Action = actNone;
    return;
  }
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT Number"), QStringLiteral("FROM AmbContractLst"), QStringLiteral("WHERE HdrCode=") + SqlIntLiteral(key),
                  QStringLiteral("ORDER BY Number DESC NULLS LAST LIMIT 1")});
  RunQuery(&q, true);
  const int last = q.IsEmpty() ? 0 : q.Fields(0)->AsInteger();
  q.Close();
  DataRec->FieldByName(QStringLiteral("HdrCode"))->SetAsInteger(key);
  DataRec->FieldByName(QStringLiteral("Number"))->SetAsInteger(last + 1);
}

TAmbForm* TGridSvedBOLst::CreateEditForm(int Action) {
  TAmbForm* form = TGridTools::CreateEditForm(Action);
  if (auto* line = qobject_cast<TFormSvedBOLst*>(form)) line->Header = MasterRecord;
  return form;
}

void TGridSvedBOLst::DoAfterReopen() {
  TGridTools::DoAfterReopen();
  if (!MasterRecord) return;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT COALESCE(SUM(Year0),0)+COALESCE(SUM(Year1),0)+COALESCE(SUM(Year2),0)+COALESCE(SUM(Year3),0)+"
                                 "COALESCE(SUM(Year4),0)+COALESCE(SUM(Year5),0)"),
                  QStringLiteral("FROM AmbContractLst"), QStringLiteral("WHERE HdrCode=") + SqlIntLiteral(IntOf(MasterRecord, "KeyCnt"))});
  RunQuery(&q, true);
  const Currency sum = q.Fields(0)->AsCurrency();
  q.Close();
  for (const char* name : {"SumVal", "SumRub"})
    if (TFldRec* f = MasterRecord->FindField(QLatin1String(name))) f->SetAsCurrency(sum);
}

TFormSvedBOLst::TFormSvedBOLst(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormSvedBOLst"));
  setWindowTitle(QStringLiteral("Расшифровка бюджетного обязательства"));
  // A line is stored only when it is saved.
  NoModeCheck = true;
  auto* w = new QWidget(this);
  auto* g = new QGridLayout(w);
  TRows rows{g};
  ENumber = Edit(w, "Number");
  rows.Add("Номер п/п", ENumber);
  EVidSredCode = Lookup(w, "VidSredCode", kVidSredRef);
  EVidSredCode->SetByShifr(false);
  EVidSredCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { CopyFundsKindName(); };
  rows.Add("Вид средств для исполнения обязательства", LookupWithName(EVidSredCode));
  ECbc = Edit(w, "Cbc");
  ECbc->SetButtonEditStyle(TAmbButtonEditStyle(1));
  ECbc->OnButtonClick = [this](QObject*) {
    TCustomRef* ref = CbcRef();
    if (!ref || !Record) return;
    Variant key;
    QString text = ECbc->text().trimmed(), name;
    if (!ref->ResolveText(key, text, name, false, true, false, true, false, nullptr, false) || key.IsNull()) return;
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({QStringLiteral("SELECT Shifr FROM CBCRef WHERE Id=") + SqlIntLiteral(key.ToInt())});
    RunQuery(&q, true);
    if (!q.IsEmpty()) Record->FieldByName(QStringLiteral("Cbc"))->SetAsString(q.Fields(0)->AsString().trimmed());
    q.Close();
    ECbc->ShowFieldValue();
  };
  rows.Add("код по КБК", ECbc);
  ECosgu = Lookup(w, "Cosgu", kBuhCosguRef);
  rows.Add("КОСГУ", LookupWithName(ECosgu));
  EPredmet = Edit(w, "Predmet");
  rows.Add("Предмет по документу-основанию", EPredmet);
  EComm = Edit(w, "Comm");
  rows.Add("Примечание", EComm);
  auto* months = new QGroupBox(w);
  auto* mg = new QGridLayout(months);
  for (int i = 0; i < 12; ++i) {
    const QByteArray field = "Mes" + QByteArray::number(i + 1);
    EMes[i] = Edit(months, field.constData());
    mg->addWidget(new QLabel(QStringLiteral("Сумма за ") + MonthNameNominative(i + 1).toLower(), months), i % 6, (i / 6) * 2);
    mg->addWidget(EMes[i], i % 6, (i / 6) * 2 + 1);
  }
  g->addWidget(months, rows.Row++, 0, 1, 2);
  EYear0 = Edit(w, "Year0");
  rows.Add("Сумма на текущий финансовый год ", EYear0);
  static const char* const kYears[] = {"Сумма на первый год", "Сумма на второй год", "Сумма на третий год", "Сумма на четвертый год",
                                       "Сумма на пятый год"};
  for (int i = 0; i < 5; ++i) {
    const QByteArray field = "Year" + QByteArray::number(i + 1);
    EYear[i] = Edit(w, field.constData());
    rows.Add(kYears[i], EYear[i]);
  }
  ESumMax = Edit(w, "SumMax");
  rows.Add("Максимальная сумма", ESumMax);
  EEkon = new QLineEdit(w);
  EEkon->setObjectName(QStringLiteral("EEkon"));
  EEkon->setReadOnly(true);
  EEkon->setAutoFillBackground(true);
  rows.Add("Экономия", EEkon);
  g->setColumnStretch(1, 1);
  AddControl(w, 1);
  FitToButtons = true;
  resize(640, 560);
}

TFormSvedBOLst::~TFormSvedBOLst() { Unhook(); }

bool TFormSvedBOLst::IsCorrection() const { return IntOf(Header, "IsLong") != 0; }

void TFormSvedBOLst::Unhook() {
  if (!FHooked) return;
  for (int i = 1; i <= 12; ++i)
    if (TFldRec* f = FHooked->FindField(QStringLiteral("Mes") + QString::number(i))) f->OnChange = nullptr;
  if (TFldRec* f = FHooked->FindField(QStringLiteral("SumMax"))) f->OnChange = nullptr;
  FHooked = nullptr;
}

void TFormSvedBOLst::SetRecord(TFldsRec* Rec) {
  Unhook();
  TChildFormAvto::SetRecord(Rec);
  if (!Rec) return;
  FHooked = Rec;
  for (int i = 1; i <= 12; ++i)
    if (TFldRec* f = Rec->FindField(QStringLiteral("Mes") + QString::number(i))) f->OnChange = [this](TFldRec*) { MonthChanged(); };
  if (TFldRec* f = Rec->FindField(QStringLiteral("SumMax"))) f->OnChange = [this](TFldRec*) { ShowSaving(); };
  ShowSaving();
}

void TFormSvedBOLst::CopyFundsKindName() { CopyReferenceName(Record, QStringLiteral("VidSredCode"), QStringLiteral("VidSredstv")); }

void TFormSvedBOLst::MonthChanged() {
  if (!Record) return;
  Currency total;
  for (int i = 1; i <= 12; ++i) total = total + SumOf(Record, QStringLiteral("Mes") + QString::number(i));
  Record->FieldByName(QStringLiteral("Year0"))->SetAsCurrency(total);
  EYear0->ShowFieldValue();
  ShowSaving();
}

void TFormSvedBOLst::ShowSaving() {
  QPalette p = palette();
  if (!Record || IsCorrection()) {
    EEkon->clear();
    EEkon->setPalette(p);
    return;
  }
  const Currency saving = SumOf(Record, QStringLiteral("SumMax")) - SumOf(Record, QStringLiteral("Year0"));
  EEkon->setText(saving == Currency() ? QString() : FormatFloat(QStringLiteral("#,##0.00;;"), saving.ToDouble()));
  if (saving < Currency()) p.setColor(QPalette::Base, Qt::red);
  EEkon->setPalette(p);
}

void TFormSvedBOLst::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  if (ModeIn(Mode, {actView})) return;
  const bool correction = IsCorrection();
  SetControlEnabled(ESumMax, !correction);
  if (correction && Record) {
    if (TFldRec* f = Record->FindField(QStringLiteral("SumMax")); f && !f->IsNull()) f->Clear();
    ESumMax->ShowFieldValue();
    EEkon->clear();
  }
}

void TFormSvedBOLst::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  ECbc->Required = Active;
}

bool TFormSvedBOLst::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  if (!IsCorrection() && SumOf(Record, QStringLiteral("SumMax")) == Currency() &&
      (IntOf(Header, "OperMax") != 0 || IntOf(Header, "OperEkon") != 0)) {
    ShowMessage(QStringLiteral("Не задана максимальная сумма"));
    ESumMax->setFocus();
    return false;
  }
  return true;
}

// ==== the obligation ====

TFormSvedBO::TFormSvedBO(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormSvedBO"));
  setWindowTitle(QStringLiteral("Сведения о принятом бюджетном обязательстве"));
  auto* top = new QWidget(this);
  auto* tg = new QGridLayout(top);
  ENumBO = Edit(top, "NumBO");
  EDateBO = Date(top, "DateBO");
  EBOCode = Lookup(top, "BOCode", kCntUslgBORef);
  EBOCode->RefUseWhere = true;
  EBOCode->OnBeforeButtonClick = [this](QObject*) {
    if (TCustomRef* ref = EBOCode->Ref()) {
      ref->Where = BOChoiceCondition();
      FConditionSet = true;
    }
  };
  EBOCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { BOCodeChosen(); };
  ENom_Izm = Edit(top, "Nom_Izm");
  EIsLong = Bound<TFldCheckBox>(top, QStringLiteral("EIsLong"), "IsLong");
  EIsLong->setText(QStringLiteral("Корректировка БО"));
  tg->addWidget(new QLabel(QStringLiteral("Номер документа"), top), 0, 0);
  tg->addWidget(ENumBO, 0, 1);
  tg->addWidget(new QLabel(QStringLiteral("Дата документа"), top), 0, 2);
  tg->addWidget(EDateBO, 0, 3);
  tg->addWidget(new QLabel(QStringLiteral("Изменяемое БО"), top), 1, 0);
  tg->addWidget(EBOCode, 1, 1);
  tg->addWidget(new QLabel(QStringLiteral("№ изм"), top), 1, 2);
  tg->addWidget(ENom_Izm, 1, 3);
  tg->addWidget(EIsLong, 1, 4);
  AddControl(top, 0);

  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("PageControl"));
  QWidget* main = Pages->AddPage(QStringLiteral("Основные"), QStringLiteral("TabMain"));
  TRows m{new QGridLayout(main)};
  m.Add("Бюджетополучатель", EBPCode = Lookup(main, "BPCode", kBudRecRef));
  m.Add("Лицевой счет ПБС", ESubAccount = Edit(main, "SubAccount"));
  m.Add("Глава по БК", EGlavBK = Edit(main, "GlavBK"));
  m.Add("ГРБС", EGRBS = Edit(main, "GRBS"));
  m.Add("Финансовый орган", EFinOrgan = Edit(main, "FinOrgan"));
  m.Add("Бюджет", EBudCode = Lookup(main, "BudCode", kBudgetRef));
  m.Add("ОФК", EOFKCode = Lookup(main, "OFKCode", kOfkRef));
  m.Add("Контрагент", CorSide(main, "SprCor", "CodeCor", ESprCor, ECodeCor));
  m.Add("Руководитель: Должность", EBossDol = Edit(main, "BossDol"));
  m.Add("Расшифровка подписи", EBossFIO = Edit(main, "BossFIO"));
  m.Add("Дата подписи", EDateRuc = Date(main, "DateRuc"));
  m.Add("Шаблон проводок", LookupWithName(EOper = Lookup(main, "Oper", kBuhHboRef)));
  m.Add("Шаблон 1 года", LookupWithName(EOper1 = Lookup(main, "Oper1", kBuhHboRef)));
  m.Add("Шаблон 2 года", LookupWithName(EOper2 = Lookup(main, "Oper2", kBuhHboRef)));
  m.Add("Шаблон макс. суммы", LookupWithName(EOperMax = Lookup(main, "OperMax", kBuhHboRef)));
  m.Add("Шаблон экономии", LookupWithName(EOperEkon = Lookup(main, "OperEkon", kBuhHboRef)));
  m.Add("Дата экспорта", EDateSend = Date(main, "DateSend"));
  m.Add("ОКПО ФО", Edit(main, "OkpoFO"));
  m.Add("ОКПО ПБС", Edit(main, "Okpo_Pbs"));
  m.Add("Получатель платежа", CorSide(main, "SprRec", "CodeRec", ESprRec, ECodeRec));
  m.Add("Дата заявки на торги", EDateZaj = Date(main, "DateZaj"));
  m.Grid->setColumnStretch(1, 1);

  QWidget* basis = Pages->AddPage(QStringLiteral("Реквизиты документа-основания"), QStringLiteral("TabBasis"));
  TRows b{new QGridLayout(basis)};
  ETypeCnt = Bound<TFldComboBox>(basis, QStringLiteral("ETypeCnt"), "TypeCnt");
  ETypeCnt->SetStyle(csDropDownList);
  ETypeCnt->SetIsNumeric(true);
  ETypeCnt->SetChoiceList({QStringLiteral("договор;0"), QStringLiteral("государственный контракт;1"), QStringLiteral("соглашение;3")});
  b.Add("Вид", ETypeCnt);
  b.Add("Номер", Edit(basis, "NumCnt"));
  b.Add("Дата", Date(basis, "DateCnt"));
  b.Add("Дата начала действия", Date(basis, "BegDate"));
  b.Add("Дата окончания действия", Date(basis, "EndDate"));
  b.Add("Сумма в валюте обязательства", Edit(basis, "SumVal"));
  b.Add("Сумма в валюте Российской Федерации", Edit(basis, "SumRub"));
  b.Add("Код валюты по ОКВ", Edit(basis, "CodeMoney"));
  b.Add("Сумма авансового платежа", Edit(basis, "AvansSum"));
  b.Add("Авансовый платеж- процент от общей суммы обязательства", Edit(basis, "AvansProc"));
  EPriznak = Bound<TFldCheckBox>(basis, QStringLiteral("EPriznak"), "Priznak");
  EPriznak->setText(QStringLiteral("Признак условного платежа"));
  b.Grid->addWidget(EPriznak, b.Row++, 1);
  b.Add("Исполненная сумма прошлых лет", Edit(basis, "SumIspBO"));
  b.Add("Не исполненная сумма прошлых лет для текущего года", Edit(basis, "SumNeIspBO"));
  auto* extra = new QGroupBox(QStringLiteral("Дополнительные реквизиты обязательства, сформированного на основе контракта"), basis);
  TRows x{new QGridLayout(extra)};
  ESprCnt = Lookup(extra, "SprCnt", kZakTypeRef);
  // The method's text travels with the obligation to the treasury.
  ESprCnt->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { CopyProcurementMethod(); };
  x.Add("Способ размещения заказа", LookupWithName(ESprCnt));
  x.Add("Дата подведения итогов конкурса, аукциона, запроса котировок", Date(extra, "DateZak"));
  x.Add("Вид документа-основания", Edit(extra, "VidKontr"));
  x.Add("Номер документа-основания", Edit(extra, "NomKontr"));
  x.Add("Дата документа-основания", Date(extra, "DateKontr"));
  x.Add("Номер реестровой записи в реестре госконтрактов", Edit(extra, "ReeNum"));
  x.Add("Статус исполне-ния контракта", EDok_Stat_Gk = Edit(extra, "Dok_Stat_Gk"));
  x.Grid->setColumnStretch(1, 1);
  b.Grid->addWidget(extra, b.Row++, 0, 1, 2);
  b.Grid->setRowStretch(b.Row, 1);
  b.Grid->setColumnStretch(1, 1);

  Pages->AddPage(QStringLiteral("Расшифровка обязательства"), QStringLiteral("TabLst"));

  QWidget* ofk = Pages->AddPage(QStringLiteral("Отметка ОрФК"), QStringLiteral("TabOfk"));
  TRows o{new QGridLayout(ofk)};
  o.Add("Номер БО", ENumBOOFK = Edit(ofk, "NumBOOFK"));
  o.Add("Дата постановки на учет", EDateBOOFK = Date(ofk, "DateBOOFK"));
  o.Add("Примечание", ECommOfk = Edit(ofk, "CommOfk"));
  auto* resp = new QGroupBox(QStringLiteral("Ответственный исполнитель"), ofk);
  TRows r{new QGridLayout(resp)};
  r.Add("Должность", Edit(resp, "GlBuhDol"));
  r.Add("Ф.И.О.", Edit(resp, "GlBuhFIO"));
  r.Add("Телефон", Edit(resp, "RabPhone"));
  o.Grid->addWidget(resp, o.Row++, 0, 1, 2);
  o.Grid->setRowStretch(o.Row, 1);
  o.Grid->setColumnStretch(1, 1);

  Pages->AddPage(QStringLiteral("Проводки"), QStringLiteral("TabPrv"));
  Pages->AddPage(QStringLiteral("Закупки"), QStringLiteral("TabZak"));
  AddControl(Pages, 1);
  SetPageControl(Pages);
  resize(760, 640);
}

TFormSvedBO::~TFormSvedBO() {
  if (FConditionSet)
    if (TCustomRef* ref = EBOCode->Ref()) ref->Where.clear();
}

int TFormSvedBO::FieldInt(const char* Name) const { return IntOf(Record, Name); }

void TFormSvedBO::TakePostingCopy() { FPostingCopy = Record ? std::make_unique<TFldsRec>(*Record) : nullptr; }

bool TFormSvedBO::PostingFieldsChanged() const {
  if (!Record || !FPostingCopy) return false;
  for (const char* name : kPostingFields) {
    const TFldRec* now = Record->FindField(QLatin1String(name));
    const TFldRec* then = FPostingCopy->FindField(QLatin1String(name));
    if (now && then && (now->IsNull() != then->IsNull() || now->GetAsString() != then->GetAsString())) return true;
  }
  return false;
}

QString TFormSvedBO::BOChoiceCondition() const {
  // Live obligations of the same centre, correspondent, recipient and kind, other than this one.
  const auto n = [this](const char* F) { return SqlIntLiteral(FieldInt(F)); };
  return QStringLiteral("Cnt.RegCode=") + n("RegCode") + QStringLiteral("\r\n AND Cnt.SprCor=") + n("SprCor") + QStringLiteral(" AND Cnt.CodeCor=") +
         n("CodeCor") + QStringLiteral("\r\n AND Cnt.SprRec=") + n("SprRec") + QStringLiteral(" AND Cnt.CodeRec=") + n("CodeRec") +
         QStringLiteral("\r\n AND Cnt.IsBo=") + n("IsBO") + QStringLiteral("\r\n AND Cnt.KeyCnt <>") + n("KeyCnt") +
         QStringLiteral(" AND COALESCE(Cnt.Del,0)=0");
}

void TFormSvedBO::CopyProcurementMethod() {
  TFldRec* text = Record ? Record->FindField(QStringLiteral("SposZak")) : nullptr;
  if (!text) return;
  const int code = FieldInt("SprCnt");
  QString name;
  if (code != 0) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({QStringLiteral("SELECT name FROM ZakType WHERE Id=") + SqlIntLiteral(code)});
    RunQuery(&q, true);
    if (!q.IsEmpty()) name = q.Fields(0)->AsString().trimmed();
    q.Close();
  }
  if (name.isEmpty())
    text->Clear();
  else
    text->SetAsString(name);
}

void TFormSvedBO::BOCodeChosen() {
  const int chosen = FieldInt("BOCode");
  if (!Record || chosen == 0) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT COALESCE(Nom_Izm,0) FROM AmbContract WHERE KeyCnt=") + SqlIntLiteral(chosen)});
  RunQuery(&q, true);
  if (!q.IsEmpty()) Record->FieldByName(QStringLiteral("Nom_Izm"))->SetAsInteger(q.Fields(0)->AsInteger() + 1);
  q.Close();
  ENom_Izm->ShowFieldValue();
}

bool TFormSvedBO::LineExists(const QString& Condition) const {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("ID"), QStringLiteral("FROM AmbContractLst"),
                  QStringLiteral("WHERE HdrCode=") + SqlIntLiteral(FieldInt("KeyCnt")), Condition, QStringLiteral("LIMIT 1")});
  RunQuery(&q, true);
  const bool found = !q.IsEmpty();
  q.Close();
  return found;
}

bool TFormSvedBO::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  if (!IsEditMode(Mode)) return true;
  const struct {
    QWidget* Edit;
    const char* Field;
    const char* Lines;  // nullptr: always needed
  } templates[] = {{EOper, "Oper", nullptr},
                   {EOper1, "Oper1", "AND Year1<>0"},
                   {EOper2, "Oper2", "AND Year2<>0"},
                   {EOperMax, "OperMax", "AND SumMax<>0"},
                   {EOperEkon, "OperEkon", "AND SumMax<>0 AND Abs(SumMax-Year0)>0"}};
  for (const auto& t : templates) {
    if (FieldInt(t.Field) != 0) continue;
    if (t.Lines && !LineExists(QString::fromLatin1(t.Lines))) continue;
    ShowMessage(QStringLiteral("Обязательный шаблон!"));
    Pages->setCurrentIndex(0);
    t.Edit->setFocus();
    return false;
  }
  return true;
}

bool TFormSvedBO::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  const auto date = [this](const char* F) {
    const TFldRec* f = Record ? Record->FindField(QLatin1String(F)) : nullptr;
    return f && !f->IsNull() ? f->GetAsDateTime() : TDateTime();
  };
  const int budget = FieldInt("BudCode");
  const bool main = FieldInt("IsLong") == 0;
  if (!DateOpen(budget, QStringLiteral("Дата документа"), date("DateBO"))) {
    EDateBO->setFocus();
    return false;
  }
  if (main && date("DateBOOFK").Value() != 0 && !DateOpen(budget, QStringLiteral("Дата постановки на учет"), date("DateBOOFK"))) {
    Pages->setCurrentIndex(3);
    EDateBOOFK->setFocus();
    return false;
  }
  if (!main && TextOf(Record, "Dok_Stat_Gk").isEmpty()) {
    ShowMessage(QStringLiteral("Не введен статус"));
    Pages->setCurrentIndex(1);
    EDok_Stat_Gk->setFocus();
    return false;
  }
  if (main && date("DateZaj").Value() == 0 && LineExists(QStringLiteral("AND COALESCE(SumMax,0)>0"))) {
    ShowMessage(QStringLiteral("Нет даты заявки на торги"));
    Pages->setCurrentIndex(0);
    EDateZaj->setFocus();
    return false;
  }
  return true;
}

bool TFormSvedBO::SaveRecord(int SaveMode, TFldsRec* Rec) {
  // A saved change rebuilds the obligation's entries with the update.
  if (auto* bo = dynamic_cast<TBuhBOHdrRec*>(Rec); bo && ModeIn(SaveMode, {actChange})) bo->RePost = true;
  return TChildFormAvto::SaveRecord(SaveMode, Rec);
}

TFormClass TFormSvedBO::GetPageFormClass(int Index) {
  switch (Index) {
    case 2: return TFormClass::Of<TGridSvedBOLst>();
    case 4: return TFormClass::Of<TGridParProv>();
    case 5: return TFormClass::Of<TGridZakByCont>();
    default: return {};
  }
}

void TFormSvedBO::InitPageForm(TAmbForm* Form, int Index) {
  TChildFormAvto::InitPageForm(Form, Index);
  if (auto* entries = qobject_cast<TGridParProv*>(Form)) {
    entries->SetHTableId(QStringLiteral("AmbContract"));
    entries->SetTableId(QStringLiteral("AmbContractLst"));
    entries->SetHDocId(FieldInt("KeyCnt"));
    entries->NumField = QStringLiteral("numcnt");
    entries->DateField = QStringLiteral("DateBOOFK");
    entries->SumField = QStringLiteral("Year0");
  } else if (auto* zak = qobject_cast<TGridZakByCont*>(Form)) {
    zak->SetMaster(FieldInt("KeyCnt"));
  }
}

void TFormSvedBO::OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) {
  // The entries follow the saved obligation: changes that the entries depend on are saved first
  // and rebuild them.
  if (Index == 4 && IsEditMode(Mode) && Record) {
    if (!CheckBeforeSave()) return;
    if (PostingFieldsChanged() || Record->Modified() || RecordModified) {
      if (auto* bo = dynamic_cast<TBuhBOHdrRec*>(Record)) bo->RePost = true;
      if (!SaveFromPage()) return;
      TakePostingCopy();
    }
  }
  TChildFormAvto::OpenPageForm(Form, Index, Rec, PageMode);
}

// ==== opening ====

bool EditObligationSettings(TFldsRec* Rec) {
  const TNoticeSettings s = LoadNoticeSettings(TNoticeSettings());
  const auto set = [Rec](const char* Name, const QString& Value) {
    if (TFldRec* f = Rec->FindField(QLatin1String(Name))) {
      if (Value.isEmpty()) f->Clear();
      else f->SetAsString(Value);
    }
  };
  set("GRBS", s.GRBS);
  set("FinOrgan", s.FinOrgan);
  set("OkpoFO", s.OKPOFO);
  set("GlavBK", s.GlavBK);
  set("BossFIO", s.BossFIO);
  set("BossDol", s.BossDol);
  set("GlBuhDol", s.GlBuhDol);
  set("GlBuhFIO", s.GlBuhFIO);
  set("Tfn", s.Tfn);
  set("SubAccount", s.SubAccount);
  set("CodeMoney", s.CodeMoney);
  set("Okpo_Pbs", s.Okpo_Pbs);
  if (TFldRec* f = Rec->FindField(QStringLiteral("BPCode"))) f->SetAsInteger(s.BPCode);
  TFormFoSvedBO dialog;
  dialog.SetModeAndRecord(actChange, Rec);
  bool ok = false;
  if (RunObligationSettings) {
    dialog.show();
    ok = RunObligationSettings(dialog);
  } else {
    ok = dialog.ShowModal() == mrOk;
  }
  if (!ok) return false;
  TNoticeSettings saved = s;
  saved.GRBS = TextOf(Rec, "GRBS");
  saved.FinOrgan = TextOf(Rec, "FinOrgan");
  saved.OKPOFO = TextOf(Rec, "OkpoFO");
  saved.GlavBK = TextOf(Rec, "GlavBK");
  saved.BossFIO = TextOf(Rec, "BossFIO");
  saved.BossDol = TextOf(Rec, "BossDol");
  saved.GlBuhDol = TextOf(Rec, "GlBuhDol");
  saved.GlBuhFIO = TextOf(Rec, "GlBuhFIO");
  saved.Tfn = TextOf(Rec, "Tfn");
  saved.BPCode = IntOf(Rec, "BPCode");
  saved.SubAccount = TextOf(Rec, "SubAccount");
  saved.CodeMoney = TextOf(Rec, "CodeMoney");
  saved.Okpo_Pbs = TextOf(Rec, "Okpo_Pbs");
  SaveNoticeSettings(saved);
  return true;
}

TFormFoSvedBO::TFormFoSvedBO(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormFoSvedBO"));
  setWindowTitle(QStringLiteral("Настройка для бюджетных обязательств"));
  // The dialog's record is the settings: nothing goes to a table.
  WritesRecord = false;
  auto* w = new QWidget(this);
  TRows r{new QGridLayout(w)};
  r.Add("ГРБС", Edit(w, "GRBS"));
  r.Add("Финансовый орган", Edit(w, "FinOrgan"));
  r.Add("Глава по БК", Edit(w, "GlavBK"));
  r.Add("Руководитель: должность", Edit(w, "BossDol"));
  r.Add("Руководитель: Ф.И.О.", Edit(w, "BossFIO"));
  r.Add("Главный бухгалтер: должность", Edit(w, "GlBuhDol"));
  r.Add("Главный бухгалтер: Ф.И.О.", Edit(w, "GlBuhFIO"));
  r.Add("Телефон", Edit(w, "Tfn"));
  r.Add("Бюджетополучатель", Lookup(w, "BPCode", kBudRecRef));
  r.Add("Лицевой счет ПБС", Edit(w, "SubAccount"));
  r.Add("Код валюты по ОКВ", Edit(w, "CodeMoney"));
  r.Add("ОКПО ФО", Edit(w, "OkpoFO"));
  r.Add("ОКПО ПБС", Edit(w, "Okpo_Pbs"));
  r.Grid->setColumnStretch(1, 1);
  AddControl(w, 1);
  resize(520, 420);
}

bool EditObligation(int Mode, TBuhBOHdrRec* Rec) {
  if (!Rec) return false;
  if (IntOf(Rec, "BPCode") == 0) {
    TTableRec settings;
    settings.DeclareFields({"GRBS VARCHAR(200)", "OKATO VARCHAR(200)", "FinOrgan VARCHAR(200)", "OkpoFO VARCHAR(8)", "SvodReg VARCHAR(200)",
                            "GlavBK VARCHAR(200)", "BossFIO VARCHAR(200)", "BossDol VARCHAR(200)", "GlBuhDol VARCHAR(200)", "GlBuhFIO VARCHAR(200)",
                            "FirmCode INT", "Tfn VARCHAR(50)", "BPCode INT", "SubAccount  VARCHAR(20)", "CodeMoney VARCHAR(3)",
                            "Okpo_Pbs  VARCHAR(11)"});
    if (EditObligationSettings(&settings)) {
      for (const char* name : {"GRBS", "FinOrgan", "OkpoFO", "SvodReg", "GlavBK", "BossFIO", "BossDol", "GlBuhDol", "GlBuhFIO", "BPCode",
                               "SubAccount", "CodeMoney", "Okpo_Pbs"}) {
        TFldRec* to = Rec->FindField(QLatin1String(name));
        const TFldRec* from = settings.FindField(QLatin1String(name));
        if (!to || !from) continue;
        if (from->IsNull()) to->Clear();
        else to->SetAsString(from->GetAsString());
      }
      Rec->FieldByName(QStringLiteral("BudCode"))->SetAsInteger(CurrentBudCode());
      if (TFldRec* phone = Rec->FindField(QStringLiteral("RabPhone"))) {
        const QString tfn = TextOf(&settings, "Tfn");
        if (tfn.isEmpty()) phone->Clear();
        else phone->SetAsString(tfn);
      }
    }
  }
  if (IntOf(Rec, "CodeRec") == 0) {
    Rec->FieldByName(QStringLiteral("SprRec"))->SetAsInteger(IntOf(Rec, "SprCor"));
    Rec->FieldByName(QStringLiteral("CodeRec"))->SetAsInteger(IntOf(Rec, "CodeCor"));
  }
  TFormSvedBO window;
  // The record belongs to the contract window, which holds its lock.
  window.NoModeCheck = true;
  window.SetModeAndRecord(Mode, Rec);
  window.TakePostingCopy();
  if (RunObligationWindow) {
    window.show();
    return RunObligationWindow(window);
  }
  return window.ShowModal() == mrOk;
}
