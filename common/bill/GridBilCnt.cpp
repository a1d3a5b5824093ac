#include "GridBilCnt.h"

#include <array>

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFormat.h"
#include "AmbQuery.h"
#include "BilRecords.h"
#include "BillSql.h"
#include "Budget.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "FldRec.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

std::function<TFormClass(int Action)> TGridBilCnt::EditFormHook;
std::function<void(TAmbForm* Form, const QString& Place)> TGridBilCnt::PlaceToFormHook;
std::function<bool(TAmbDBGrid* Grid)> TGridBilCnt::DeleteMarkedHook;
std::function<bool()> TGridBilCnt::BudgetOptionHook;
std::function<bool(TGridBilCnt* Grid, int& NewKey)> TGridBilCnt::AccrualHook;

TGridBilCnt::TGridBilCnt(QWidget* Parent) : TGridToolBar(Parent) {
  setWindowTitle(QStringLiteral("Требования"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("keybill");
  SetStoreColumns(true);
  LFooter = new QLabel(this);
  LFooter->setObjectName(QStringLiteral("LFooter"));
  static_cast<QVBoxLayout*>(layout())->addWidget(LFooter);
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView}));
  SetRights(MakeActionSet({actAdd, actChange, actDelete, actView}));
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    const QString name = Column ? Column->FieldName() : QString();
    if (name.compare(QStringLiteral("numreg"), Qt::CaseInsensitive) == 0 || name.compare(QStringLiteral("numtrb"), Qt::CaseInsensitive) == 0)
      Alignment = taRightJustify;
  };
  CollectActions();
  resize(900, 420);
}

TGridBilCnt::~TGridBilCnt() = default;

bool TGridBilCnt::IsFine() const { return FPlace.compare(QStringLiteral("fine"), Qt::CaseInsensitive) == 0; }

bool TGridBilCnt::IsAccrualPlace() const {
  return FPlace.compare(QStringLiteral("guard"), Qt::CaseInsensitive) == 0 || FPlace.compare(QStringLiteral("flat"), Qt::CaseInsensitive) == 0;
}

void TGridBilCnt::SetPlace(const QString& Value) {
  FPlace = Value.trimmed();
  KeyFields = QStringLiteral("keybill");
  const TActionSet set = IsFine() ? MakeActionSet({actView}) : MakeActionSet({actAdd, actChange, actDelete, actView});
  SetActions(set);
  SetRights(set);
}

void TGridBilCnt::GetSettingsName(QString& Name) {
  TGridToolBar::GetSettingsName(Name);
  if (!FPlace.isEmpty()) Name = FPlace;
}

void TGridBilCnt::GetColumns(QStringList& List) {
  TGridToolBar::GetColumns(List);
  List << QStringLiteral("Рег.дата;datereg;10") << QStringLiteral("Рег.№;numreg;10") << QStringLiteral("За месяц;monname;15")
       << QStringLiteral("Год;pyear;5");
  if (IsFine()) List << QStringLiteral("Нач.периода;datebegin;10") << QStringLiteral("Кон.периода;dateend;10");
  List << QStringLiteral("Остаток;sumrest;14") << QStringLiteral("Сумма;sumprc;14") << QStringLiteral("Оплачено;sumpay;14")
       << QStringLiteral("Тип;TypeName;15") << QStringLiteral("Сторнир.;sumstr;14") << QStringLiteral("№ треб.;numtrb;10")
       << QStringLiteral("Дата треб.;datetrb;10");
  if (!IsFine()) List << QStringLiteral("Пеня(%);fine;5") << QStringLiteral("Дата пени;datefine;10") << QStringLiteral("Пакет;packet;10");
  List << QStringLiteral("Комментарий;comm;35");
}

void TGridBilCnt::SetContractMode(int Kind, const QString& Number, const QString& Date, const QString& CorSpr, const QString& CorCode) {
  ContractKind = Kind;
  NumberField = Number;
  DateField = Date;
  CorSprField = CorSpr;
  CorCodeField = CorCode;
  setWindowTitle(QStringLiteral("Счета по договору "));
}

QString TGridBilCnt::ContractCaption() {
  QString Text = QStringLiteral("Счета по договору ");
  if (!MasterRecord) return Text;
  const QString number = FieldTextOf(MasterRecord, NumberField).trimmed();
  if (!number.isEmpty()) Text += QStringLiteral("№ ") + number + QLatin1Char(' ');
  if (TFldRec* f = MasterRecord->FindField(DateField); f && !f->IsNull() && f->GetAsDateTime().Value() > 0)
    Text += QStringLiteral("от ") + f->GetAsDateTime().ToDate().toString(QStringLiteral("dd.MM.yyyy"));
  return Text;
}

QString TGridBilCnt::ListCondition() {
  if (IsContractMode()) {
    Variant key;
    GetMasterKey(key);
    QString where = QStringLiteral("bil.SprCnt=") + SqlIntLiteral(ContractKind) + QStringLiteral(" AND bil.KeyCnt=") +
                    SqlIntLiteral(key.IsNull() ? 0 : key.ToInt());
    QString filter;
    GetWhere(filter);
    if (!filter.trimmed().isEmpty()) where += QStringLiteral(" AND (") + filter + QLatin1Char(')');
    return where;
  }
  if (FPlace.isEmpty()) throw EAmbError(QStringLiteral("Не определено рабочее место"));
  if (!MasterRecord) throw EAmbError(QStringLiteral("No ParentRec"));
  Variant key;
  GetMasterKey(key);
  return QStringLiteral("bil.keycnt=") + SqlIntLiteral(key.IsNull() ? 0 : key.ToInt()) + QStringLiteral(" AND bil.Place=") + SqlStrLiteral(FPlace);
}

void TGridBilCnt::BuildQuery() {
  TGridToolBar::BuildQuery();
  const QString where = ListCondition();
  if (IsContractMode()) setWindowTitle(ContractCaption());
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("keybill,numreg,datereg,numtrb,datetrb,comm,Typ.Name TypeName,"),
                         QStringLiteral("pmonth,pyear,") + amb::bill::sql::MonthNameCase(QStringLiteral("pmonth")) + QStringLiteral(" monname,sumprc,sumstr,sumpay,"),
                         QStringLiteral("(COALESCE(sumprc,0)-COALESCE(sumpay,0)-COALESCE(sumstr,0))::NUMERIC(19,4) sumrest"),
                         IsFine() ? QStringLiteral(",datebegin,dateend") : QStringLiteral(",fine,datefine,packet"), QStringLiteral("FROM bill bil"),
                         QStringLiteral("LEFT OUTER JOIN Reference Typ ON Typ.Code = Bil.CodeType"), QStringLiteral("WHERE ") + where,
                         QStringLiteral("ORDER BY bil.datereg,bil.numreg")});
}

void TGridBilCnt::SetupFields(TDataSet* DataSet) {
  TGridToolBar::SetupFields(DataSet);
  if (TField* f = DataSet->FindField(QStringLiteral("fine"))) f->SetDisplayFormat(QStringLiteral("#,##0.00;; "));
}

void TGridBilCnt::AfterOpen() {
  TGridToolBar::AfterOpen();
  RefreshFooter();
}

void TGridBilCnt::RefreshFooter() {
  // The totals come from the same condition as the rows: NULL sums count as 0.
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT count(*),COALESCE(SUM(sumprc),0),COALESCE(SUM(sumpay),0),"),
                 QStringLiteral("COALESCE(SUM(COALESCE(sumprc,0)-COALESCE(sumpay,0)-COALESCE(sumstr,0)),0)"),
                 QStringLiteral("FROM bill bil WHERE ") + ListCondition()});
  // Sums as money fields show them: grouped, with both decimals.
  const auto money = [&q](int I) { return FormatCurr(QStringLiteral("#,##0.00"), q.Fields(I)->AsCurrency().Round(2, TRoundMode::HalfAway)); };
  LFooter->setText(QStringLiteral(" Кол-во требований : ") + q.Fields(0)->AsString() + QStringLiteral(" на сумму : ") + money(1) +
                   QStringLiteral(" разнесено : ") + money(2) + QStringLiteral(" остаток : ") + money(3));
  q.Close();
}

QString TGridBilCnt::FooterText() const { return LFooter->text(); }

TFldsRec* TGridBilCnt::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TBilRec(qSelect->DatabaseName());
}

TFormClass TGridBilCnt::GetEditFormClass(int Action) {
  if (IsContractMode()) return ContractEditForm;
  return EditFormHook ? EditFormHook(Action) : TFormClass();
}

void TGridBilCnt::CheckAction(int& Action, const Variant& Key) {
  TGridToolBar::CheckAction(Action, Key);
  if (!IsContractMode() || Action != actAdd || !DataRec || !MasterRecord) return;
  Variant key;
  GetMasterKey(key);
  SetFieldOf(DataRec, QStringLiteral("SprCnt"), Variant(ContractKind));
  SetFieldOf(DataRec, QStringLiteral("KeyCnt"), Variant(key.IsNull() ? 0 : key.ToInt()));
  SetFieldOf(DataRec, QStringLiteral("NumDem"), Variant(FieldTextOf(MasterRecord, NumberField)));
  if (TFldRec* d = MasterRecord->FindField(DateField); d && !d->IsNull())
    if (TFldRec* f = DataRec->FindField(QStringLiteral("DateDem"))) f->SetAsDateTime(d->GetAsDateTime());
  const int spr = FieldIntOf(MasterRecord, CorSprField), code = FieldIntOf(MasterRecord, CorCodeField);
  if (spr < 1 || spr > 3) return;
  // An incoming invoice comes from the correspondent, an outgoing one goes to it.
  const bool incoming = FieldIntOf(DataRec, QStringLiteral("flgdir")) == 1;
  // Arrays, not initializer lists: a list chosen by ?: would not outlive the condition.
  static const std::array<const char*, 2> kIncoming{"Rec", "Src"}, kOutgoing{"Pay", "Dst"};
  for (const char* side : incoming ? kIncoming : kOutgoing) {
    SetFieldOf(DataRec, QStringLiteral("Spr") + QLatin1String(side), Variant(spr));
    SetFieldOf(DataRec, QStringLiteral("Code") + QLatin1String(side), Variant(code));
  }
}

bool TGridBilCnt::SetupEditForm(int Action, TAmbForm* Form) {
  if (!TGridToolBar::SetupEditForm(Action, Form)) return false;
  if (PlaceToFormHook) PlaceToFormHook(Form, FPlace);
  return true;
}

void TGridBilCnt::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridToolBar::GetCommandEnabled(Control, Enabled);
  if (!Enabled || GetControlAction(Control) != actAdd) return;
  if (BudgetOptionHook && BudgetOptionHook() && CurrentBudCode() == 0) Enabled = false;
  else if (IsAccrualPlace() && !AccrualHook) Enabled = false;
}

bool TGridBilCnt::ExecuteAction(int Action) {
  if (Action == actAdd && IsAccrualPlace()) {
    int key = 0;
    if (!AccrualHook || !AccrualHook(this, key)) return false;
    if (key > 0) LocateKey(Variant(key));
    Reopen();
    return true;
  }
  if (Action == actDelete && Grid && Grid->SelectedRows().Count() > 1 && DeleteMarkedHook) {
    const bool ran = DeleteMarkedHook(Grid);
    if (ran) ReopenAtCurrentRow();
    return ran;
  }
  return TGridToolBar::ExecuteAction(Action);
}
