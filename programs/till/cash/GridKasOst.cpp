#include "GridKasOst.h"

#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhCombos.h"
#include "BuhRefs.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FormBudSel.h"
#include "GridTemplate.h"
#include "KasFlt.h"
#include "KasRecords.h"
#include "KasSection.h"
#include "Prompter.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

namespace {

void Set(TFldsRec* Rec, const char* Name, const Variant& Value) {
  if (TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr) f->SetValue(Value);
}

}  // namespace

TGridKasOst::TGridKasOst(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridKasOst"));
  DesignCaption = QStringLiteral("Остатки по кассе");
  setWindowTitle(DesignCaption);
  EnsureDBFlt(this);
  qSelect->SetDatabaseName(kasrep::CashDatabaseName());
  TableName = QStringLiteral("KassOst");
  KeyFields = QStringLiteral("Id");
  EditFormClass = TFormClass::Of<TFormKasOst>();
  SetStoreColumns(true);
  DefaultOrder = QStringLiteral("Ost.DateReg");
  if (kasrep::KassOstHasCBC()) GridTemplate->Version = 1;
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actSort, actPrint}));
  if (TKasSection* kas = KasOrNull()) SetRights(kas->OrderRights(0));

  auto* flt = static_cast<TDBFlt*>(Flt);
  auto* date = static_cast<TFltDate*>(CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("DateReg"), QStringLiteral("Ost"),
                                                     QStringLiteral("Дата"), QStringLiteral("FltDateReg"), FltFieldCount(flt, nullptr)));
  const int year = QDate::currentDate().year();
  date->SetMinValue(TDateTime::EncodeDate(year, 1, 1).Value());
  date->SetMaxValue(TDateTime::EncodeDate(year, 12, 31).Value());
  date->SetMinOn(true);
  date->SetMaxOn(false);
  AddSrcFinFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("Ost.SrcFin"));
  FltCou = AddCouFilter(flt, QStringLiteral("Ost.RegCode"));

  NBudMenu = AddMenu("NBudMenu", QStringLiteral("Бюджет"), 0);
  NBudget = AddMenuItem(NBudMenu, "NBudget", QStringLiteral("Бюджет"), 0);
  connect(NBudget, &QAction::triggered, this, [this] { RunCommand([this] { NBudgetClick(); }); });
  UpdateCaption();
  resize(760, 420);
}

void TGridKasOst::UpdateCaption() {
  QString t = DesignCaption;
  if (CurrentBudCode() != 0) t += QStringLiteral(" (") + CurrentBudName().trimmed() + QLatin1Char(')');
  setWindowTitle(t);
}

void TGridKasOst::NBudgetClick() {
  if (!ChangeBudgetDialog()) return;
  UpdateCaption();
  ReopenAtCurrentRow();
}

TDateTime TGridKasOst::NewBalanceDate() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  const QString last = kasrep::Scalar(&q, {QStringLiteral("SELECT to_char(MAX(DateReg),'YYYY-MM-DD') FROM KassOst")});
  if (!last.isEmpty()) return TDateTime::FromDate(QDate::fromString(last.left(10), Qt::ISODate));
  return TDateTime::EncodeDate(QDate::currentDate().year(), 1, 1);
}

TFldsRec* TGridKasOst::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TKasOstRec(qSelect->DatabaseName());
}

void TGridKasOst::GetWhere(QString& Text) {
  // The centre field is applied below, through the centre rules, not as a plain filter.
  TGridTools::GetWhere(Text);
  TKasSection* kas = KasOrNull();
  const QString places = PlaceListCondition(QStringLiteral("Ost.Place"), kas ? kas->SettingText(QStringLiteral("FltPlaceKord")) : QString());
  if (!places.isEmpty()) AppendAndCond(Text, places);
  if (CurrentBudCode() != 0) AppendAndCond(Text, QStringLiteral("Ost.BudCode=") + SqlIntLiteral(CurrentBudCode()));
  QString cou;
  CouCondition(QString(), OwnCouNo(), FltCou, cou, QStringLiteral("Ost.RegCode"));
  if (!cou.isEmpty()) AppendAndCond(Text, cou);
}

void TGridKasOst::BuildQuery() {
  TGridTools::BuildQuery();
  QStringList sql{QStringLiteral("SELECT Ost.Id,Ost.Place,Ost.DateReg,Ost.SumOst,Ost.RegCode,Ost.BudCode,Bud.Name BudName,Ost.SrcFin")};
  if (kasrep::KassOstHasCBC()) sql << QStringLiteral(",Ost.CBC,Ost.COSGU");
  if (kasrep::KassOstHasFondStat()) sql << QStringLiteral(",Ost.FondStat");
  sql << QStringLiteral("FROM KassOst Ost LEFT OUTER JOIN BuhSrcFin Bud ON Bud.Id=Ost.BudCode");
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  sql << where << order;
  qSelect->SQL().Assign(sql);
}

void TGridKasOst::GetColumns(QStringList& List) {
  List << QStringLiteral("Дата;Ost.DateReg;10") << QStringLiteral("Раб.место;Ost.Place;10") << QStringLiteral("Ист.фин.;Ost.SrcFin;8");
  if (kasrep::KassOstHasCBC()) List << QStringLiteral("КБК;Ost.CBC;20") << QStringLiteral("КОСГУ;Ost.COSGU;6");
  List << QStringLiteral("Остаток;Ost.SumOst;12") << QStringLiteral("Бюджет;BudName;15") << QStringLiteral("Для ЦОУ;Ost.RegCode;12");
  if (kasrep::KassOstHasFondStat()) List << QStringLiteral("Фондовый;Ost.FondStat;10");
}

void TGridKasOst::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  QString money;
  GetMoneyFormat(money);
  if (TField* f = DataSet->FindField(QStringLiteral("SumOst"))) f->SetDisplayFormat(money);
  if (TField* f = DataSet->FindField(QStringLiteral("SrcFin")))
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = F.IsNull() ? QString() : SrcFinName(F.AsInteger()); };
  if (TField* f = DataSet->FindField(QStringLiteral("RegCode")))
    ShowCouNumberText(f);
  if (TField* f = DataSet->FindField(QStringLiteral("FondStat")))
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = !F.IsNull() && F.AsInteger() != 0 ? QStringLiteral("V") : QString(); };
}

void TGridKasOst::AfterReopen() {
  TGridTools::AfterReopen();
  UpdateCaption();
}

void TGridKasOst::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  TFldsRec* rec = DataRec;
  if (!rec) return;
  if (Action == actAdd) {
    Set(rec, "DateReg", Variant(NewBalanceDate()));
    Set(rec, "Place", Variant(CurrentPlace()));
    Set(rec, "BudCode", Variant(CurrentBudCode()));
    Set(rec, "SumOst", Variant(0));
  }
  if (Action == actAdd || Action == actCopy) Set(rec, "RegCode", Variant(OwnCouNo()));
}

void TGridKasOst::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridTools::GetCommandEnabled(Control, Enabled);
  if (Control && Control == FindActionControl(actAdd) && CurrentBudCode() == 0) Enabled = false;
}

// ==== the edit window ====

TFormKasOst::TFormKasOst(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormKasOst"));
  DesignCaption = QStringLiteral("Остаток по кассе");
  setWindowTitle(DesignCaption);
  // Written on OK only: a balance stored at opening would already replace the one it copies.
  NoModeCheck = true;
  auto* w = new QWidget(this);
  w->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(w);
  const auto label = [w](const char* Name, const QString& Text) {
    auto* l = new QLabel(Text, w);
    l->setObjectName(QLatin1String(Name));
    return l;
  };
  const auto edit = [w](const char* Name, const char* Field, int Width) {
    auto* e = new TFldEdit(w);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    e->setFixedWidth(Width);
    return e;
  };
  const auto nameLabel = [w](TAmbFldRefLookup* Lookup) {
    auto* l = new QLabel(w);
    l->setObjectName(Lookup->objectName() + QStringLiteral("Name"));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(160);
    Lookup->SetDisplayControl(l);
    return l;
  };
  EBudCode = NewFldRefLookup(w, QStringLiteral("EBudCode"), QStringLiteral("BudCode"), 80);
  EBudCode->SetSysNo(kBudgetRef);
  ESrcFin = new TFldComboBox(w);
  ESrcFin->setObjectName(QStringLiteral("ESrcFin"));
  ESrcFin->SetFieldName(QStringLiteral("SrcFin"));
  ESrcFin->SetIsNumeric(true);
  ESrcFin->SetStyle(csDropDownList);
  QStringList src;
  FillSrcFinList(src);
  ESrcFin->SetChoiceList(src);
  EPlace = NewFldRefLookup(w, QStringLiteral("EPlace"), QStringLiteral("Place"), 80);
  EPlace->SetSysNo(9);
  LCBC = label("LCBC", QStringLiteral("КБК"));
  auto* cbcRow = new QWidget(w);
  auto* h = new QHBoxLayout(cbcRow);
  h->setContentsMargins(0, 0, 0, 0);
  ECBC = edit("ECBC", "CBC", 200);
  ECBC->setParent(cbcRow);
  BtnCBC = new QPushButton(QStringLiteral("..."), cbcRow);
  BtnCBC->setObjectName(QStringLiteral("BtnCBC"));
  BtnCBC->setFixedWidth(24);
  h->addWidget(ECBC);
  h->addWidget(BtnCBC);
  h->addStretch(1);
  LCOSGU = label("LCOSGU", QStringLiteral("КОСГУ"));
  ECOSGU = NewFldRefLookup(w, QStringLiteral("ECOSGU"), QStringLiteral("COSGU"), 60);
  // A date edit, so the date is typed as in every other date field ("28122026" too).
  EDateReg = new TDateEdit(w);
  EDateReg->setObjectName(QStringLiteral("EDateReg"));
  EDateReg->SetFieldName(QStringLiteral("DateReg"));
  EDateReg->setFixedWidth(110);
  ESumOst = edit("ESumOst", "SumOst", 120);
  EFondStat = new TFldCheckBox(w);
  EFondStat->setObjectName(QStringLiteral("EFondStat"));
  EFondStat->SetFieldName(QStringLiteral("FondStat"));
  EFondStat->setText(QStringLiteral("Фондовый"));
  ERegCode = new TAmbFldLookup(w);
  ERegCode->setObjectName(QStringLiteral("ERegCode"));
  ERegCode->SetFieldName(QStringLiteral("RegCode"));
  ERegCode->setFixedWidth(200);
  int row = 0;
  g->addWidget(label("LBudCode", QStringLiteral("Бюджет")), row, 0);
  g->addWidget(EBudCode, row, 1);
  g->addWidget(nameLabel(EBudCode), row++, 2);
  g->addWidget(label("LSrcFin", QStringLiteral("Ист.фин.")), row, 0);
  g->addWidget(ESrcFin, row++, 1, 1, 2);
  g->addWidget(label("LPlace", QStringLiteral("Место")), row, 0);
  g->addWidget(EPlace, row, 1);
  g->addWidget(nameLabel(EPlace), row++, 2);
  g->addWidget(LCBC, row, 0);
  g->addWidget(cbcRow, row++, 1, 1, 2);
  g->addWidget(LCOSGU, row, 0);
  g->addWidget(ECOSGU, row, 1);
  g->addWidget(ECOSGU->DisplayControl(), row++, 2);
  g->addWidget(label("LDateReg", QStringLiteral("Дата")), row, 0);
  g->addWidget(EDateReg, row++, 1);
  g->addWidget(label("LSumOst", QStringLiteral("Остаток")), row, 0);
  g->addWidget(ESumOst, row++, 1);
  g->addWidget(EFondStat, row++, 1, 1, 2);
  g->addWidget(label("LRegCode", QStringLiteral("Для ЦОУ")), row, 0);
  g->addWidget(ERegCode, row++, 1, 1, 2);
  g->setColumnStretch(2, 1);
  AddControl(w, 1);
  ECOSGU->SetupForRef(BuhCosguRef(), ECOSGU->width(), nullptr, true, 4);
  const bool cbc = kasrep::KassOstHasCBC();
  for (QWidget* c : std::initializer_list<QWidget*>{LCBC, cbcRow, LCOSGU, ECOSGU, ECOSGU->DisplayControl()}) c->setVisible(cbc);
  EFondStat->setVisible(kasrep::KassOstHasFondStat());
  connect(BtnCBC, &QPushButton::clicked, this, [this] { CbcButtonClick(); });
  resize(480, 10);
}

void TFormKasOst::BindControls() {
  TChildFormAvto::BindControls();
  const TFldRec* reg = Record ? Record->FindField(QStringLiteral("RegCode")) : nullptr;
  FillCouDropDown(ERegCode, reg ? reg->GetAsInteger() : 0, 1, false, false, true);
}

void TFormKasOst::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  if (ModeIn(Mode, {actAdd, actChange, actCopy})) SetControlEnabled(ERegCode, OwnCouNo() == HeadCouNo());
}

void TFormKasOst::CbcButtonClick() {
  if (!SelectCbcForDocument(ECBC, Record ? Record->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime() : TDateTime())) return;
  ECBC->ShowFieldValue();
  SetModified(true);
}
