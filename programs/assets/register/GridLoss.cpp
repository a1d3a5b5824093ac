/*
 * Shows the depreciation snapshots of MFLoss in two lists: TGridLoss gives them row by row,
 * TGridLossAll adds them up per card. Both build their filter tree in the constructor from the
 * same card fields and hook a card chooser onto it; later BuildQuery puts the conditions and the
 * order into the SQL text. The current budget narrows the rows and appears in the caption, which
 * is set anew after each reopening. TGridLoss also serves inside a card's window, where
 * SetMasterKey fixes the card and drops the card columns.
 */
#include "GridLoss.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AssetsSettings.h"
#include "Budget.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "Employee.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormLossCard.h"
#include "GridCards.h"
#include "GridTemplate.h"
#include "MfRec.h"
#include "MfRefs.h"
#include "MfSection.h"
#include "PrvFilters.h"
#include "ShpzRef.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QVBoxLayout>

namespace {

// Appends the field behind the existing children of Parent, or at the top level when Parent is
// null. Class is the name of the type to create, so a caller that casts the result must cast to
// the type it named here.
TFltField* Add(TDBFlt* Flt, TFltField* Parent, const char* Class, const QString& Column, const char* Title, const char* Name) {
  return CreateFltField(QLatin1String(Class), Flt, Parent, Column, QString(), QString::fromUtf8(Title), QLatin1String(Name),
                        FltFieldCount(Flt, Parent));
}

// The filter fields both lists share, up to the workplace.
void AddCardFields(TDBFlt* Flt, TFltField*& OfcCode, const QString& PlaceColumn) {
  // Handed back to the caller, which attaches the card chooser once its centre filter exists.
  OfcCode = Add(Flt, nullptr, "TFltSelect", QStringLiteral("Los.OfcCode"), "Карточка", "FltOfcCode");
  AddFltString(Flt, nullptr, FltFieldCount(Flt, nullptr), QStringLiteral("FltName"), QStringLiteral("Наименование"),
               QStringLiteral("Los"), QStringLiteral("Name"), FltOpt(fsoSubMStr) | FltOpt(fsoUpCase));
  Add(Flt, nullptr, "TFltInteger", QStringLiteral("Los.OfcNum"), "Номер карточки", "FltOfcNum");
  Add(Flt, nullptr, "TFltString", QStringLiteral("Los.InvNum"), "Инвентарный номер", "FltInvNum");
  auto* oftype = static_cast<TFltSelectValue*>(Add(Flt, nullptr, "TFltSelectValue", QStringLiteral("Los.Oftype"), "Тип ОС", "FltOftype"));
  oftype->SetStrings({QStringLiteral("Прочие=1"), QStringLiteral("Автотранспорт=2")});
  AddAccountFilter(Flt, nullptr, FltFieldCount(Flt, nullptr), QStringLiteral("FltAccount"), QStringLiteral("Балансовый счет"),
                   QString(), QStringLiteral("Los.Account"), true);
  AddAccountFilter(Flt, nullptr, FltFieldCount(Flt, nullptr), QStringLiteral("FltAccLoss"), QStringLiteral("Балансовый счет износа"),
                   QString(), QStringLiteral("Los.AccLoss"), true);
  AddSubdivisionFilter(Flt, nullptr, FltFieldCount(Flt, nullptr), QStringLiteral("Los.SbdCode"), QStringLiteral("FltSbdCode"));
  AddMolFilter(Flt, nullptr, FltFieldCount(Flt, nullptr), QStringLiteral("Los.EmpCode"), QStringLiteral("FltEmpCode"));
  // A grouping node without a column of its own. The fields below it take their position from
  // FltFieldCount(Flt, codes), not from the top level, so they number within the group.
  TFltField* codes = Add(Flt, nullptr, "TFltLook", QString(), "Шифры", "FltCodes");
  AddAnlCodeFilter(Flt, codes, FltFieldCount(Flt, codes), QStringLiteral("Los.AnlCode"), QStringLiteral("FltAnlCode"));
  AddFltSelect(Flt, codes, FltFieldCount(Flt, codes), QStringLiteral("FltShpz"), QStringLiteral("Шифр затрат"), QString(),
               QStringLiteral("Los.LosCode"), kShpzRef, true);
  AddEqpCodeFilter(Flt, codes, FltFieldCount(Flt, codes), QStringLiteral("Los.EqpCode"), QStringLiteral("FltEqpCode"));
  AddAmrCodeFilter(Flt, codes, FltFieldCount(Flt, codes), QStringLiteral("Los.AmrCode"), QStringLiteral("FltAmrCode"));
  AddAmrGroupFilter(Flt, codes, FltFieldCount(Flt, codes), QStringLiteral("Los.AmrGroup"), QStringLiteral("FltAmrGroup"));
  AddPlaceFilter(Flt, PlaceColumn);
}

// "Карточка" is chosen in the card file of the current budget, under the list's centre filter,
// on the workplace and centre Where gives; it shows "number (name)".
void AttachCardChooser(TFltField* Field, TFltCou** Cou, std::function<void(QString& Place, int& CouCode)> Where) {
  auto* select = qobject_cast<TFltSelect*>(Field);
  if (!select) return;
  // Cou is the address of the list's member, read only when the user chooses, so the chooser works
  // with the filter held at that moment. Where is copied into the handler and may be empty.
  select->OnSelect = [Cou, Where](TFltSelect*, bool, Variant& Code, QString& Name) {
    QString place, name;
    // Without Where, or when it leaves them alone, the choice starts from the own centre and an
    // empty workplace.
    int cou = OwnCouNo(), number = 0;
    if (Where) Where(place, cou);
    const int card = SelectCardFromList(CurrentBudCode(), *Cou, name, number, place, cou);
    // Returning here leaves Code and Name as they were, so the former choice is not overwritten. A
    // chosen card with number 125 and name "Станок" gives the text "125 (Станок)".
    if (card == 0) return false;
    Code = Variant(std::int64_t(card));
    Name = QStringLiteral("%1 (%2)").arg(number).arg(name);
    return true;
  };
}

// "Начисленный износ" / "Суммарный начисленный износ", with the chosen budget on a second line.
QString CaptionWithBudget(const QString& Caption, bool WithBudget) {
  if (!WithBudget || CurrentBudCode() == 0) return Caption;
  return Caption + QChar(13) + QLatin1Char('(') + CurrentBudName() + QLatin1Char(')');
}

}  // namespace

// ---- TGridLoss ----

TGridLoss::TGridLoss(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridLoss"));
  // The list owns the record through FRec, while SetRecord is given the bare pointer; the
  // destructor has to take it back.
  FRec = std::make_unique<TMFLossRec>();
  SetRecord(FRec.get());
  SetStoreColumns(true);
  GridTemplate->Version = 1;
  auto* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр начислений износа");
  AddCardFields(flt, FltOfcCode, PlaceField());
  Add(flt, nullptr, "TFltPeriod", QStringLiteral("Los.CalcMY"), "Период последнего начисления амортизации", "FltCalcMY");
  TFltField* amort = Add(flt, nullptr, "TFltLook", QString(), "Амортизация", "FltAmort");
  Add(flt, amort, "TFltReal", QStringLiteral("Los.Cost"), "Первоначальная стоимость", "FltCost");
  Add(flt, amort, "TFltReal", QStringLiteral("Los.Loss"), "Общий износ", "FltLoss");
  Add(flt, amort, "TFltInteger", QStringLiteral("Los.LastMon"), "Число месяцев (для начисления)", "FltLastMon");
  Add(flt, amort, "TFltReal", QStringLiteral("Los.LastSum"), "Последнее начисление", "FltLastSum");
  FltNoZero = Add(flt, amort, "TFltBoolean", QStringLiteral("Los.LastSum"), "Не показывать нулевые начисления", "FltNoZero");
  // Replaces the field's usual comparison by a whole condition. Amounts are rounded to two places
  // first: 0.004 and NULL count as zero and are hidden, 0.01 stays. With Value false the condition
  // is empty and the zero rows appear.
  FltNoZero->OnSqlValue = [](TFltField* F, const QString&, QString& Value, TReplaceSql& Replace) {
    Value = static_cast<TFltBoolean*>(F)->Value ? QStringLiteral("COALESCE(ROUND(Los.LastSum,2),0)<>0") : QString();
    Replace = rsReplace;
  };
  // The list starts without zero charges, in step with the box CBNoZero, which is ticked further
  // down.
  static_cast<TFltBoolean*>(FltNoZero)->Value = true;
  FltNoZero->SetIsOn(true);
  FltMonYear = Add(flt, nullptr, "TFltPeriod", QStringLiteral("hdr.cMonYear"), "Расчетный период", "FltMonYear");
  FltNoMY = Add(flt, nullptr, "TFltBoolean", QStringLiteral("hdr.cNoMY"), "Расчетн. период не установлен", "FltNoMY");
  FltNoMY->OnSqlValue = [](TFltField* F, const QString&, QString& Value, TReplaceSql& Replace) {
    Value = static_cast<TFltBoolean*>(F)->Value ? QStringLiteral("(hdr.cMonYear IS NULL)") : QString();
    Replace = rsReplace;
  };
  // Not yet distributed rows have no distribution period to compare.
  FltMonYear->OnSqlValue = [this](TFltField*, const QString&, QString& Value, TReplaceSql& Replace) {
    // FltNoMY asks for cMonYear IS NULL. Joined by AND with a comparison of the same column, it
    // could match no row, so the period's condition is dropped while FltNoMY is on and true.
    // Otherwise Value and Replace stay as they came.
    if (FltNoMY->GetIsOn() && static_cast<TFltBoolean*>(FltNoMY)->Value) {
      Value.clear();
      Replace = rsReplace;
    }
  };
  FltCou = AddCouFilter(flt, QStringLiteral("Card.Reg"));
  Add(flt, nullptr, "TFltString", QStringLiteral("Los.CBC"), "Код бюдж.класс.", "FltCBC");
  // Inside a card's window the chooser follows that card's workplace and centre. Without a Place
  // field in the master record the section's workplace is used, and without a section an empty
  // one; a missing or NULL Reg leaves the own centre in force.
  AttachCardChooser(FltOfcCode, &FltCou, [this](QString& Place, int& CouCode) {
    const TFldRec* place = MasterRecord ? MasterRecord->FindField(QStringLiteral("Place")) : nullptr;
    const TFldRec* reg = MasterRecord ? MasterRecord->FindField(QStringLiteral("Reg")) : nullptr;
    Place = place ? place->GetAsString().trimmed() : SectionAssets() ? SectionAssets()->Place() : QString();
    if (reg && !reg->IsNull()) CouCode = reg->GetAsInteger();
  });

  // The grid is taken out first because setCentralWidget would otherwise delete the old central
  // widget. It then goes back in under the check box, inside a new container.
  QWidget* grid = PanelGrid->takeCentralWidget();
  auto* centre = new QWidget(PanelGrid);
  auto* layout = new QVBoxLayout(centre);
  layout->setContentsMargins(0, 0, 0, 0);
  CBNoZero = new QCheckBox(QStringLiteral("Не показывать нулевые начисления"), centre);
  CBNoZero->setObjectName(QStringLiteral("CBNoZero"));
  // Ticked before the signal is connected; the other way round, this call would already run the
  // handler and reopen a list whose query is not set up yet.
  CBNoZero->setChecked(true);
  CBNoZero->setVisible(false);
  layout->addWidget(CBNoZero);
  layout->addWidget(grid, 1);
  PanelGrid->setCentralWidget(centre);
  connect(CBNoZero, &QCheckBox::toggled, this, [this](bool On) {
    RunCommand([this, On] {
      static_cast<TFltBoolean*>(FltNoZero)->Value = On;
      // The field stays on even when the box is cleared. Value alone decides, since the field's
      // handler turns false into an empty condition.
      FltNoZero->SetIsOn(true);
      Reopen();
    });
  });

  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("MFLoss");
  KeyFields = QStringLiteral("i_key");
  DefaultOrder = QStringLiteral("Los.OfcNum,Los.InvNum,Los.Name,Los.CalcMY");
  SetActions(MakeActionSet({actView, actFilter, actSort}));
  SetRights(MakeActionSet({actView, actFilter, actSort}));
  CollectActions();
  setWindowTitle(ListCaption());
  resize(1000, 520);
}

// Members are destroyed before the base class destructor runs, so the base must let go of the
// record while FRec still holds it.
TGridLoss::~TGridLoss() { SetRecord(nullptr); }

QString TGridLoss::PlaceField() {
  // Column list, select list and workplace filter all take the name from here, so they agree on
  // the table. Without a section the snapshot's own column is assumed.
  TMfSection* s = SectionAssets();
  return s && !s->HasPlaceColumns() ? QStringLiteral("Card.Place") : QStringLiteral("Los.Place");
}

// The class is compared exactly, so a descendant does not count even without a parent. While the
// TGridLoss constructor runs, metaObject() still answers TGridLoss for a descendant as well; the
// caption set there is corrected in AfterReopen.
bool TGridLoss::FromMainMenu() const { return !parentWidget() && metaObject() == &TGridLoss::staticMetaObject; }

QString TGridLoss::ListCaption() const { return CaptionWithBudget(QStringLiteral("Начисленный износ"), FromMainMenu()); }

void TGridLoss::SetMasterKey(const Variant& Key) {
  TGridTools::SetMasterKey(Key);
  // Key 0 means no card: the card filter is switched off and the card columns return. The columns
  // must be rebuilt after FMasterCard is set, as GetColumns depends on it.
  FMasterCard = Key.ToInt();
  if (auto* card = qobject_cast<TFltSelect*>(FltOfcCode)) {
    card->SetValueWithText(Variant(std::int64_t(FMasterCard)), QString());
    card->SetIsOn(FMasterCard != 0);
  }
  RebuildColumns();
}

TFormClass TGridLoss::GetEditFormClass(int Action) {
  (void)Action;
  return TFormClass::Of<TFormLossCard>();
}

void TGridLoss::GetColumns(QStringList& List) {
  if (FMasterCard == 0)
    List << QStringLiteral("ЦОУ;RegName;10") << QStringLiteral("№ карточки;Los.OfcNum;10") << QStringLiteral("Наименование;Los.Name;50")
         << QStringLiteral("Инв.№;Los.InvNum;15");
  List << QStringLiteral("П.стоимость;Los.Cost;15") << QStringLiteral("Износ;Los.Loss;15")
       << QStringLiteral("Период посл.нач.;Los.CalcMY;20") << QStringLiteral("Последнее начисл.;Los.LastSum;15")
       << QStringLiteral("Кол-во мес.;Los.LastMon;8") << QStringLiteral("Расч.пер.;hdr.cMonYear;20")
       << QStringLiteral("Раб.место;") + PlaceField() + QStringLiteral(";8") << QStringLiteral("КБК;Los.Cbc;18");
}

void TGridLoss::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  // The outer joins keep a snapshot that has no header or card. With no header, hdr.cMonYear is
  // NULL, which is just what FltNoMY looks for.
  qSelect->SQL().Assign({QStringLiteral("SELECT"),
                         QStringLiteral("Los.i_key,Los.OfcCode,Los.OfcNum,Los.Name,Los.InvNum,Los.Cost,Los.Loss,"),
                         QStringLiteral("Card.Reg,Reg.Name RegName,"),
                         QStringLiteral("Los.LastSum,Los.LastMon,Los.CalcMY,hdr.cMonYear,"),
                         QStringLiteral("Los.Cbc,") + PlaceField(),
                         QStringLiteral("FROM MFLoss Los"),
                         QStringLiteral("LEFT OUTER JOIN MfShzHdr hdr ON Los.ShzDocCode=hdr.i_Key"),
                         QStringLiteral("LEFT OUTER JOIN MFCard Card ON Los.OfcCode=Card.OfcKey"),
                         QStringLiteral("LEFT OUTER JOIN AmbReg Reg ON Reg.Id=Card.Reg"), where, order});
}

void TGridLoss::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  // The budget applies only to the list opened on its own, the plan condition to any list without
  // a master card. For one given card neither is added here, since the card itself already settles
  // which rows belong.
  if (FromMainMenu() && CurrentBudCode() != 0) AppendAndCond(Text, QStringLiteral("Card.BudCode=") + SqlIntLiteral(CurrentBudCode()));
  if (FMasterCard == 0) AppendAndCond(Text, PlanIdCondSql(QStringLiteral("Card.Plan_Id")));
}

void TGridLoss::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  for (const char* name : {"CalcMY", "cMonYear"})
    if (TField* f = DataSet->FindField(QLatin1String(name))) f->SetDisplayFormat(QStringLiteral("MMM.YYYY"));
}

void TGridLoss::AfterReopen() {
  TGridTools::AfterReopen();
  // The caption names the current budget, which may be another one than at the last opening.
  setWindowTitle(ListCaption());
}

// ---- TGridLossAll ----

TGridLossAll::TGridLossAll(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridLossAll"));
  SetStoreColumns(true);
  GridTemplate->Version = 2;
  auto* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр начислений износа");
  TFltField* ofcCode = nullptr;
  AddCardFields(flt, ofcCode, QStringLiteral("Card.Place"));
  FltCalcMY = Add(flt, nullptr, "TFltPeriod", QStringLiteral("Los.CalcMY"), "Период последнего начисления амортизации", "FltCalcMY");
  auto* period = static_cast<TFltNumeric*>(FltCalcMY);
  // Both ends are set to the calculation period, so the list opens on a single month; widening the
  // range makes the sums cover more months.
  period->SetMinValue(CalcPeriod().Value());
  period->SetMaxValue(CalcPeriod().Value());
  FltCalcMY->SetIsOn(true);
  TFltField* amort = Add(flt, nullptr, "TFltLook", QString(), "Амортизация", "FltAmort");
  Add(flt, amort, "TFltReal", QStringLiteral("Los.Cost"), "Первоначальная стоимость", "FltCost");
  // The totals' filters: they judge the added-up rows, not the snapshots.
  FltTmpLoss = Add(flt, amort, "TFltReal", QStringLiteral("Tmp.Loss"), "Износ", "FltTmpLoss");
  // Tmp exists only outside the subquery, while the common WHERE text goes inside it. These two
  // fields are therefore kept out of the common text and are added by BuildQuery to the outer
  // WHERE.
  FltTmpLoss->ToSQL = false;
  FltTmpSum = Add(flt, nullptr, "TFltReal", QStringLiteral("Tmp.LastSum"), "Начислено", "FltTmpSum");
  FltTmpSum->ToSQL = false;
  FltCou = AddCouFilter(flt, QStringLiteral("Card.Reg"));
  Add(flt, nullptr, "TFltDate", QStringLiteral("Card.BegDate"), "Дата приобретения ОС", "FltBuyOS");
  // No Where is given, so cards are offered for the own centre without a workplace.
  AttachCardChooser(ofcCode, &FltCou, nullptr);

  qSelect->SetDatabaseName(CurrentDatabaseName());
  // The query yields one row per card, so the card's code is enough as the key.
  KeyFields = QStringLiteral("OfcCode");
  DefaultOrder = QStringLiteral("Los.OfcNum,Los.InvNum,Los.Name,Tmp.CalcMY");
  SetActions(MakeActionSet({actFilter, actSort}));
  SetRights(MakeActionSet({actView, actFilter, actSort}));
  CollectActions();
  setWindowTitle(ListCaption());
  resize(1000, 520);
}

QString TGridLossAll::ListCaption() const { return CaptionWithBudget(QStringLiteral("Суммарный начисленный износ"), true); }

void TGridLossAll::GetColumns(QStringList& List) {
  List << QStringLiteral("ЦОУ;RegName;10") << QStringLiteral("№ карточки;Los.OfcNum;10") << QStringLiteral("Наименование;Los.Name;50")
       << QStringLiteral("Инв.№;Los.InvNum;15") << QStringLiteral("П.стоимость;Los.Cost;15") << QStringLiteral("Износ;Tmp.Loss;15")
       << QStringLiteral("Период посл.нач.;Tmp.CalcMY;20") << QStringLiteral("Начислено;Tmp.LastSum;15")
       << QStringLiteral("Кол-во мес.;Tmp.LastMon;8") << QStringLiteral("Дата приобретения ОС;Tmp.DateBuyOS;8");
}

void TGridLossAll::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  // The totals' own condition.
  QString totals;
  // Only fields that are switched on contribute. If neither does, totals stays empty and the outer
  // WHERE is left out altogether.
  for (TFltField* f : {FltTmpSum, FltTmpLoss})
    if (f && f->GetIsOn()) AppendAndCond(totals, f->BuildSql());
  // Per card: the sums over the chosen snapshots, and the latest of them for its wear and row.
  qSelect->SQL().Assign({QStringLiteral("SELECT"),
                         QStringLiteral("Tmp.OfcCode,Los.OfcNum,Los.Name,Los.InvNum,"),
                         QStringLiteral("Tmp.Reg,Reg.Name RegName,"),
                         QStringLiteral("Los.Cost,Tmp.Loss,Tmp.LastSum,Tmp.LastMon,Tmp.CalcMY,Tmp.DateBuyOS"),
                         QStringLiteral("FROM (SELECT DISTINCT ON (Los.OfcCode) Los.OfcCode, Los.i_key, Card.BegDate DateBuyOS,"
                                        " Card.Reg, Los.CalcMY, Los.Loss,"
                                        " SUM(Los.LastSum) OVER (PARTITION BY Los.OfcCode) LastSum,"
                                        " SUM(Los.LastMon) OVER (PARTITION BY Los.OfcCode) LastMon"),
                         QStringLiteral("FROM MFLoss Los"),
                         QStringLiteral("LEFT OUTER JOIN MFCard Card ON Los.OfcCode=Card.OfcKey"),
                         where,
                         QStringLiteral("ORDER BY Los.OfcCode, Los.CalcMY DESC, Los.i_key DESC) Tmp"),
                         QStringLiteral("JOIN MFLoss Los ON Tmp.i_key=Los.i_key"),
                         QStringLiteral("LEFT OUTER JOIN AmbReg Reg ON Reg.Id=Tmp.Reg"),
                         totals.isEmpty() ? QString() : QStringLiteral("WHERE ") + totals, order});
}

void TGridLossAll::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  // There is no master card here, so the plan condition is added unconditionally and the budget
  // whenever one is chosen.
  if (CurrentBudCode() != 0) AppendAndCond(Text, QStringLiteral("Card.BudCode=") + SqlIntLiteral(CurrentBudCode()));
  AppendAndCond(Text, PlanIdCondSql(QStringLiteral("Card.Plan_Id")));
}

void TGridLossAll::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  if (TField* f = DataSet->FindField(QStringLiteral("CalcMY"))) f->SetDisplayFormat(QStringLiteral("MMM.YYYY"));
}

void TGridLossAll::AfterReopen() {
  TGridTools::AfterReopen();
  setWindowTitle(ListCaption());
}
