#include "GridDbo.h"

#include "AmbDBGrid.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbQuery.h"
#include "BuhCombos.h"
#include "BuhGetText.h"
#include "BuhRecords.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CorrectRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltField.h"
#include "FltSelect.h"
#include "PrvFilters.h"
#include "FieldControls.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormDbo.h"
#include "FormTemplsChg.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>

// ==== the table of marked templates ====

void FillBuhDOperTable(const QList<int>& Keys) {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), false,
                {QStringLiteral("DROP TABLE IF EXISTS ") + kBuhDOperTable + QLatin1Char(';'),
                 QStringLiteral("CREATE TEMP TABLE ") + kBuhDOperTable + QStringLiteral("(Code INT NULL);")});
  q->SQL().Clear();
  for (int key : Keys)
    AppendSqlBatch(q.get(), QStringLiteral("INSERT INTO ") + kBuhDOperTable + QStringLiteral("(Code) VALUES (") + SqlIntLiteral(key) +
                                QStringLiteral(");"));
  if (!q->SQL().IsEmpty()) RunQuery(q.get(), false);
}

void DropBuhDOperTable() {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  DropTableQuiet(q.get(), kBuhDOperTable);
}

// ==== TGridDbo ====

TGridDbo::TGridDbo(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridDbo"));
  setWindowTitle(QStringLiteral("Проводки шаблонов операций"));
  qSelect->SetDatabaseName(BuhDatabaseName());
  KeyFields = QStringLiteral("Code");
  TableName = QStringLiteral("buhdoper");
  EditFormClass = TFormClass::Of<TFormDbo>();
  SetStoreColumns(true);
  SetActions(MakeActionSet({actChange, actDelete, actView, actCopy, actFilter, actSort}));
  auto* flt = EnsureDBFlt(this);
  AddPrvZhoFilter(flt, QStringLiteral("Lst.ZhoCode"), nullptr);
  AddPrvCommFilter(flt, QStringLiteral("Lst.Comm"));
  auto side = [flt](const QString& Caption, const QString& P) {
    TFltField* group = CreateFltField(QStringLiteral("TFltLook"), flt, nullptr, QString(), QString(), Caption,
                                      QStringLiteral("FltGrp") + P, FltFieldCount(flt, nullptr));
    AddAccountFilter(flt, group, -1, QStringLiteral("Flt") + P, QStringLiteral("Счет"), QString(), QStringLiteral("Lst.") + P, false);
    TFltField* cbc = CreateFltField(QStringLiteral("TFltString"), flt, group, QStringLiteral("Lst.") + P + QStringLiteral("CBC"), QString(),
                                    QStringLiteral("Код бюдж.класс."), QStringLiteral("Flt") + P + QStringLiteral("CBC"),
                                    FltFieldCount(flt, group));
    cbc->SetIsOn(false);
    TFltSelect* cosgu = AddFltSelect(flt, group, FltFieldCount(flt, group), QStringLiteral("Flt") + P + QStringLiteral("COSGU"),
                                     QStringLiteral("КОСГУ"), QString(), QStringLiteral("Lst.") + P + QStringLiteral("COSGU"),
                                     kBuhCosguRef, false);
    cosgu->SetIsOn(false);
    group->SetIsOn(false);
  };
  side(QStringLiteral("Дебет"), QStringLiteral("Deb"));
  side(QStringLiteral("Кредит"), QStringLiteral("Cre"));
  BtnChg = AddButton("BtnChg", QStringLiteral("Изменение"), QStringLiteral("Изменение отмеченных..."), 2002);
  connect(BtnChg, &QAction::triggered, this, [this] { RunCommand([this] { ChangeMarkedLines(); }); });
}

TGridDbo::~TGridDbo() = default;

TFldsRec* TGridDbo::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TDboRec(BuhDatabaseName());
}

void TGridDbo::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Баз.счет;Hdr.BaseAcc;10") << QStringLiteral("Шифр;Shifr;10") << QStringLiteral("Наименование;Name;20")
       << QStringLiteral("Раб.место;Hdr.Place;10") << AccountColumn(QStringLiteral("Дебет"), QStringLiteral("Lst.deb")) << AccountColumn(QStringLiteral("Кредит"), QStringLiteral("Lst.cre"))
       << QStringLiteral("Ф;Lst.sign;2") << QStringLiteral("Коэфф-т;Lst.value;8") << QStringLiteral("Содержание проводки;Lst.comm;30")
       << ZhoNumCaption() + QStringLiteral(";ZhoShifr;8");
  THboRefClass* hbo = BuhHboRef();
  if (hbo && hbo->HasSrcFin()) List << QStringLiteral("Источник финансирования;SrcFin;10");
}

void TGridDbo::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhere(where);
  GetOrderByClause(order);
  order = order.trimmed().isEmpty() ? QStringLiteral("ORDER BY Hdr.Code,Lst.Code") : order + QStringLiteral(",Hdr.Code,Lst.Code");
  THboRefClass* hbo = BuhHboRef();
  TZhoRefClass* zho = BuhZhoRef();
  QStringList sql{QStringLiteral("SELECT"), QStringLiteral("Hdr.Code HdrCode,Hdr.BaseAcc,Hdr.Shifr,Hdr.Name,")};
  if (hbo && hbo->HasSrcFin()) sql << QStringLiteral("Hdr.SrcFin,");
  sql << QStringLiteral("Hdr.Place,") << QStringLiteral("Lst.Code,") << QStringLiteral("Lst.Deb,Lst.Cre,")
      << QStringLiteral("Lst.DebCBC,Lst.DebCOSGU,Lst.CreCBC,Lst.CreCOSGU,") << QStringLiteral("Lst.Sign,Lst.Value,Zho.Shifr ZhoShifr,Lst.Comm")
      << QStringLiteral("FROM ") + kBuhDOperTable + QStringLiteral(" Tmp") << QStringLiteral("JOIN buhhoper Hdr ON Tmp.Code=Hdr.Code")
      << QStringLiteral("JOIN buhdoper Lst ON Hdr.Code=Lst.HCode")
      << (zho ? zho->GetJoin(QStringLiteral("Zho"), QStringLiteral("Lst.ZhoCode"))
              : SqlLeftJoin(QStringLiteral("BUHZHO Zho"), QStringLiteral("Zho.Id=Lst.ZhoCode")));
  if (!where.trimmed().isEmpty()) sql << QStringLiteral("WHERE ") + where;
  sql << order;
  qSelect->SQL().Assign(sql);
}

void TGridDbo::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  FDebText = TAccGetText::ForSide(DataSet, "Deb");
  FCreText = TAccGetText::ForSide(DataSet, "Cre");
  if (TField* f = DataSet->FindField(QStringLiteral("Value"))) f->SetDisplayFormat(QStringLiteral("#,##0.###;; "));
}

void TGridDbo::ChangeMarkedLines() {
  TDataSet* ds = GetDataSet();
  if (!ds || ds->IsEmpty()) return;
  const int current = ds->FieldByName(QStringLiteral("Code"))->AsInteger();
  TDboRec rec(BuhDatabaseName());
  rec.FieldByName(QStringLiteral("code"))->SetAsInteger(current);
  if (!rec.Read()) ShowMessage(QStringLiteral("Не могу прочитать запись"));
  std::unique_ptr<TFormDboChg> form(new TFormDboChg());
  form->SetModeAndRecord(actChange, &rec);
  if (form->ShowModal() != mrOk) return;
  const QStringList set = form->SetList();
  form.reset();
  QList<int> keys;
  for (const Variant& v : ListWindowKeys(this, QStringLiteral("Code"), true)) keys << v.ToInt();
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  UpdateTemplatesSql(q.get(), QStringLiteral("buhdoper"), set, keys);
  if (TAmbDBGrid* grid = DataGrid()) grid->SelectedRows().Clear();
  if (!set.isEmpty() && !keys.isEmpty()) {
    LocateKey(Variant(current));
    Reopen();
  }
}

// ==== TFormDboChg ====

namespace {

QCheckBox* MakeCheck(const QString& Name, const QString& Caption, QWidget* Parent) {
  auto* c = new QCheckBox(Caption, Parent);
  c->setObjectName(Name);
  return c;
}

}  // namespace

TFormDboChg::TFormDboChg(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormDboChg"));
  DesignCaption = QStringLiteral("Изменение отмеченных");
  setWindowTitle(DesignCaption);
  WritesRecord = false;
  NoModeCheck = true;
  auto* top = new QWidget(this);
  auto* tl = new QGridLayout(top);
  CZho = MakeCheck(QStringLiteral("CZho"), QStringLiteral("Ж/О"), top);
  EZho = NewFldRefLookup(top, QStringLiteral("EZho"), QStringLiteral("ZhoCode"), 80, 120);
  tl->addWidget(CZho, 0, 0);
  tl->addWidget(EZho, 0, 1);
  tl->addWidget(EZho->DisplayControl(), 0, 2);
  tl->setColumnStretch(2, 1);
  AddControl(top);
  auto side = [this](const QString& Caption, const QString& P, QCheckBox*& CAcc, TAmbFldRefLookup*& Acc, QCheckBox*& CCbc, TFldEdit*& Cbc,
                     QCheckBox*& CCosgu, TAmbFldRefLookup*& Cosgu) {
    auto* box = new QGroupBox(Caption, this);
    box->setObjectName(QStringLiteral("P") + P);
    auto* g = new QGridLayout(box);
    CAcc = MakeCheck(QStringLiteral("C") + P, QStringLiteral("Счет"), box);
    Acc = NewFldRefLookup(box, QStringLiteral("E") + P, P, 120, 120);
    CCbc = MakeCheck(QStringLiteral("C") + P + QStringLiteral("CBC"), QStringLiteral("КБК"), box);
    Cbc = new TFldEdit(box);
    Cbc->setObjectName(QStringLiteral("E") + P + QStringLiteral("CBC"));
    Cbc->SetFieldName(P + QStringLiteral("CBC"));
    Cbc->SetButtonEditStyle(AmbBESCustom);
    CCosgu = MakeCheck(QStringLiteral("C") + P + QStringLiteral("COSGU"), QStringLiteral("КОСГУ"), box);
    Cosgu = NewFldRefLookup(box, QStringLiteral("E") + P + QStringLiteral("COSGU"), P + QStringLiteral("COSGU"), 60, 120);
    Cosgu->RefUseWhere = true;
    g->addWidget(CAcc, 0, 0);
    g->addWidget(Acc, 0, 1);
    g->addWidget(Acc->DisplayControl(), 0, 2);
    g->addWidget(CCbc, 1, 0);
    g->addWidget(Cbc, 1, 1, 1, 2);
    g->addWidget(CCosgu, 2, 0);
    g->addWidget(Cosgu, 2, 1);
    g->addWidget(Cosgu->DisplayControl(), 2, 2);
    g->setColumnStretch(2, 1);
    AddControl(box);
  };
  side(QStringLiteral("Дебет"), QStringLiteral("Deb"), CDeb, EDeb, CDebCBC, EDebCBC, CDebCOSGU, EDebCOSGU);
  side(QStringLiteral("Кредит"), QStringLiteral("Cre"), CCre, ECre, CCreCBC, ECreCBC, CCreCOSGU, ECreCOSGU);

  EDeb->SetupForRef(BuhPlanRef(), EDeb->width(), nullptr, true, 4);
  ECre->SetupForRef(BuhPlanRef(), ECre->width(), nullptr, true, 4);
  EDebCOSGU->SetupForRef(BuhCosguRef(), EDebCOSGU->width(), nullptr, true, 4);
  ECreCOSGU->SetupForRef(BuhCosguRef(), ECreCOSGU->width(), nullptr, true, 4);
  EZho->SetupForRef(BuhZhoRef(), EZho->width(), nullptr, true, 4);
  // The markers of the document's accounts are accepted here as in the line window.
  AcceptDocAccountMarkers(EDeb);
  AcceptDocAccountMarkers(ECre);
  EDeb->OnUpdateRecord = [this](QObject* s, TFldsRec*, TFldRec*, const QString&) { EDebUpdateRecord(s); };
  ECre->OnUpdateRecord = [this](QObject* s, TFldsRec*, TFldRec*, const QString&) { EDebUpdateRecord(s); };
  EDebCBC->OnButtonClick = [this](QObject*) {
    if (SelectCbcForEdit(EDebCBC, false)) EDebCBC->ShowFieldValue();
  };
  ECreCBC->OnButtonClick = [this](QObject*) {
    if (SelectCbcForEdit(ECreCBC, false)) ECreCBC->ShowFieldValue();
  };
  resize(560, 10);
}

void TFormDboChg::BindControls() {
  TChildFormAvto::BindControls();
  FRec = Record;
  auto text = [this](const char* F) {
    const TFldRec* f = Record ? Record->FindField(QLatin1String(F)) : nullptr;
    return f ? f->GetAsString().trimmed() : QString();
  };
  FLastDeb = text("Deb");
  FLastCre = text("Cre");
  EDebCOSGU->ExternalWhere = AllowedCosguCondSql(text("Plan_Id"), FLastDeb);
  ECreCOSGU->ExternalWhere = AllowedCosguCondSql(text("Plan_Id"), FLastCre);
}

void TFormDboChg::EDebUpdateRecord(QObject* Sender) {
  if (!Record) return;
  const bool debit = Sender != ECre;
  const QString account = Record->FieldByName(debit ? QStringLiteral("Deb") : QStringLiteral("Cre"))->GetAsString().trimmed();
  QString& last = debit ? FLastDeb : FLastCre;
  if (account == last) return;
  last = account;
  const QString plan = Record->FieldByName(QStringLiteral("Plan_Id"))->GetAsString().trimmed();
  QString deb, cre;
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  DefaultCosguForAccount(q.get(), plan, account, deb, cre);
  Record->FieldByName(debit ? QStringLiteral("DebCOSGU") : QStringLiteral("CreCOSGU"))->SetAsString(debit ? deb : cre);
  TAmbFldRefLookup* cosgu = debit ? EDebCOSGU : ECreCOSGU;
  cosgu->ShowFieldValue();
  cosgu->ExternalWhere = AllowedCosguCondSql(plan, account);
}

void TFormDboChg::SetChecking(bool Active) {
  EZho->Required = Active && CZho->isChecked();
  EDeb->Required = Active && CDeb->isChecked();
  ECre->Required = Active && CCre->isChecked();
  EDebCOSGU->Required = Active && CDebCOSGU->isChecked();
  ECreCOSGU->Required = Active && CCreCOSGU->isChecked();
}

bool TFormDboChg::CheckAccount(QCheckBox* Box, TAmbFldRefLookup* Edit) {
  if (!Box->isChecked()) return true;
  const QString acc = Edit->text().trimmed();
  if (IsDocAccountMarker(acc)) return true;
  auto fail = [Edit](const QString& Message) {
    ShowAndFocusControl(Edit);
    ShowMessage(Message);
    return false;
  };
  TPlanRefClass* plan = BuhPlanRef();
  if (!plan || !plan->FindByShifr(acc, true)) return fail(QStringLiteral("Нет счета ") + acc);
  const TFldRec* typesub = plan->Record()->FindField(QStringLiteral("typesub"));
  if (typesub && typesub->GetAsInteger() == 1) return fail(QStringLiteral("Введите субсчет для счета ") + acc);
  return true;
}

bool TFormDboChg::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  if (!CheckAccount(CDeb, EDeb) || !CheckAccount(CCre, ECre)) return false;
  bool any = false;
  for (QCheckBox* c : {CZho, CDeb, CDebCBC, CDebCOSGU, CCre, CCreCBC, CCreCOSGU}) any = any || c->isChecked();
  if (!any) {
    ShowMessage(QStringLiteral("Нет отмеченных"));
    return false;
  }
  return true;
}

QStringList TFormDboChg::SetList() const {
  QStringList list;
  const std::pair<QCheckBox*, const char*> fields[] = {{CZho, "ZhoCode"},     {CDeb, "Deb"}, {CDebCBC, "DebCBC"},
                                                        {CDebCOSGU, "DebCOSGU"}, {CCre, "Cre"}, {CCreCBC, "CreCBC"},
                                                        {CCreCOSGU, "CreCOSGU"}};
  for (const auto& [box, field] : fields) {
    if (!box->isChecked() || !FRec) continue;
    if (const TFldRec* f = FRec->FindField(QLatin1String(field))) list << QLatin1String(field) + QLatin1Char('=') + f->SqlLiteral();
  }
  return list;
}
