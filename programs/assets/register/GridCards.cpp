/*
 * Runs the fixed-asset card list: it builds the filter tree and the query, shows totals under the
 * grid, numbers new cards, and carries out commands over marked rows. Filter fields are created
 * once in the constructor; each reopening turns them into a condition that BuildQuery and
 * ComputeTotals both use, so the totals describe the rows listed. BudCode ties the parts together,
 * since it narrows the list, appears in the caption and is stamped on new cards. Commands that
 * change stored cards work by OfcKey, then reopen the list and put back the marks that should
 * survive. SelectCardFromList reuses the same window as a chooser with a fixed budget, place and
 * centre.
 */
#include "GridCards.h"

#include "FormCard.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "AssetsArm.h"
#include "AssetsSettings.h"
#include "Budget.h"
#include "CardNumbers.h"
#include "CardUtils.h"
#include "FormGetRenum.h"
#include "FormString.h"
#include "AmbUtils.h"
#include "QueryWindow.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "Employee.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "OfcRef.h"
#include "FormBudSel.h"
#include "PrvFilters.h"
#include "GridTemplate.h"
#include "MfGridStyles.h"
#include "MfRefs.h"
#include "MfRec.h"
#include "MfRight.h"
#include "MfSection.h"
#include "MfUtils.h"
#include "Prompter.h"
#include "RefDepend.h"
#include "SessionSettings.h"
#include "ShpzRef.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "UnderGrid.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenuBar>

namespace {

QString N(int V) { return SqlIntLiteral(V); }

// A null record or an absent field is passed over without a message, so a caller can name a column
// that a given record lacks. Use FieldByName instead where the field has to exist.
void SetInt(TFldsRec* Rec, const char* Name, int Value) {
  if (TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr) f->SetAsInteger(Value);
}

void SetText(TFldsRec* Rec, const char* Name, const QString& Value) {
  if (TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr) f->SetAsString(Value);
}

// An empty result stands for "no workplace": the constructor then leaves the place filter off, and
// CheckAction refuses to add a card.
QString AssetsPlace() {
  TMfSection* s = SectionAssets();
  return s ? s->Place() : QString();
}

// The position is the number of fields the parent already has, so fields stand in the order of the
// calls. Column may carry its own alias or be a whole expression, as for the residual value;
// Prefix then stays empty.
TFltField* Add(TDBFlt* Flt, TFltField* Parent, const char* Class, const QString& Column, const char* Title, const char* Name,
               const QString& Prefix = QString()) {
  return CreateFltField(QLatin1String(Class), Flt, Parent, Column, Prefix, QString::fromUtf8(Title), QLatin1String(Name),
                        FltFieldCount(Flt, Parent));
}

}  // namespace

// RelTab is the alias under which the caller's query has the vehicle columns, and the fields added
// here are bound to it; the card list passes MF. Key names the group itself, while the field names
// inside are fixed. When the group cannot be created the result is null and no field is added.
TFltField* AddVehicleFilterGroup(TDBFlt* Flt, TFltField* Parent, int Position, const QString& RelTab, const QString& Key) {
  TFltField* group = CreateFltField(QStringLiteral("TFltLook"), Flt, Parent, QString(), RelTab, QStringLiteral("Автотранспорт"), Key, Position);
  if (!group) return nullptr;
  // The asterisk option is added here to whatever the caller passes, so the text fields of the
  // group treat an asterisk alike.
  const auto text = [&](const char* Column, const char* Title, const char* Name, TFltStrOptions Options) {
    AddFltString(Flt, group, FltFieldCount(Flt, group), QLatin1String(Name), QString::fromUtf8(Title), RelTab, QLatin1String(Column),
                 Options | FltOpt(fsoAstAsLike));
  };
  const auto select = [&](const char* Column, const char* Title, const char* Name, int RefNo) {
    AddFltSelect(Flt, group, FltFieldCount(Flt, group), QLatin1String(Name), QString::fromUtf8(Title), RelTab, QLatin1String(Column), RefNo, true);
  };
  text("TPSer", "Серия тех.паспорта", "FltTPSer", FltOpt(fsoSubLStr));
  text("TpNum", "№ Тех.паспорта", "FltTpNum", FltOpt(fsoSubLStr));
  select("AvType", "Марка автомобиля", "FltAvType", kAvTypeRef);
  select("AvGrp", "Эксплутационная группа", "FltAvGrp", kAvGroupRef);
  text("GosNum", "Госномер", "FltGosNum", FltOpt(fsoSubMStr));
  Add(Flt, group, "TFltBoolean", QStringLiteral("FlgRace"), "Учитывать автопробег", "FltFlgRace", RelTab);
  Add(Flt, group, "TFltInteger", QStringLiteral("Race"), "Полный пробег", "FltRace", RelTab);
  Add(Flt, group, "TFltInteger", QStringLiteral("RaceMY"), "Пробег за посл.расч.период", "FltRaceMY", RelTab);
  Add(Flt, group, "TFltReal", QStringLiteral("MoveCnt"), "Пробег от последнего капремонта", "FltMoveCnt", RelTab);
  Add(Flt, group, "TFltDate", QStringLiteral("MvDate"), "Дата капремонта", "FltMvDate", RelTab);
  Add(Flt, group, "TFltReal", QStringLiteral("SpdCnt"), "Показания спидометра", "FltSpdCnt", RelTab);
  Add(Flt, group, "TFltDate", QStringLiteral("SpDate"), "Дата спидометра", "FltSpDate", RelTab);
  return group;
}

// The order of the steps matters. FRec must exist before it is handed to the base, the filter
// object before its fields, and the menu actions before they are bound or hidden. Further filter
// fields belong before the end of the filter block, since their place in the tree follows the
// order of creation.
TGridCards::TGridCards(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridCards"));
  FRec = std::make_unique<TMFCardRec>();
  SetRecord(FRec.get());
  SetStoreColumns(true);
  GridTemplate->Version = 3;
  auto* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр карточки основных средств");
  const QString mf = QStringLiteral("MF");

  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltName"), QStringLiteral("Наименование"), mf,
               QStringLiteral("Name"), FltOpt(fsoSubMStr) | FltOpt(fsoUpCase));
  // The cast relies on the class name in the same call: change the name and the cast must change
  // with it. The strings pair a caption with the stored code, so "Автотранспорт=2" selects cards
  // whose Oftype is 2.
  auto* oftype = static_cast<TFltSelectValue*>(Add(flt, nullptr, "TFltSelectValue", QStringLiteral("MF.Oftype"), "Тип ОС", "FltOftype"));
  oftype->SetStrings({QStringLiteral("Прочие=1"), QStringLiteral("Автотранспорт=2")});
  Add(flt, nullptr, "TFltString", QStringLiteral("MF.Account"), "Балансовый счет", "FltAccount");
  Add(flt, nullptr, "TFltString", QStringLiteral("MF.AccLoss"), "Балансовый счет износа", "FltAccLoss");
  AddSubdivisionFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("mf.SbdCode"), QStringLiteral("FltSbd"));
  AddMolFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("mf.EmpCode"), QStringLiteral("FltEmp"));
  FltWrp = AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltWrp"), QStringLiteral("Рабочее место"),
                        QString(), QStringLiteral("mf.Place"), FltOpt(fsoUpCase));
  // The list starts limited to the section's own workplace. With no workplace the filter is
  // switched off, because a condition on an empty place would not mean "all places".
  FltWrp->SetValueText(0, AssetsPlace());
  FltWrp->SetIsOn(!AssetsPlace().isEmpty());

  TFltField* oper = Add(flt, nullptr, "TFltLook", QString(), "Операции", "FltOper");
  AddFltSelect(flt, oper, FltFieldCount(flt, oper), QStringLiteral("FltBuhOper"), QStringLiteral("Шаблон операций"), mf,
               QStringLiteral("BuhOper"), 126, false);
  TFltField* boZero = Add(flt, oper, "TFltBoolean", QStringLiteral("BuhOper"), "Не заданые", "FltBOZero", mf);
  // The handler supplies a complete condition and asks for replacement, as a plain comparison
  // would miss NULL. COALESCE lets a card with NULL in BuhOper count as not set, the same as one
  // with 0.
  boZero->OnSqlValue = [](TFltField* F, const QString&, QString& Value, TReplaceSql& Replace) {
    Value = static_cast<TFltBoolean*>(F)->Value ? QStringLiteral("COALESCE(MF.BuhOper,0)=0") : QStringLiteral("COALESCE(MF.BuhOper,0)<>0");
    Replace = rsReplace;
  };

  TFltField* cards = Add(flt, nullptr, "TFltLook", QString(), "Карточка", "FltCards");
  Add(flt, cards, "TFltString", QStringLiteral("InvNum"), "Инвентарный №", "FltInvNum", mf);
  Add(flt, cards, "TFltInteger", QStringLiteral("OfcNum"), "№ Карточки", "FltOfcNum", mf);
  Add(flt, cards, "TFltDate", QStringLiteral("BegDate"), "Дата приобр. ОС", "FltCardBegDate", mf);
  Add(flt, cards, "TFltString", QStringLiteral("Maker"), "Изготовитель", "FltMaker", mf);
  Add(flt, cards, "TFltDate", QStringLiteral("MnfDate"), "Дата выпуска", "FltMnfDate", mf);
  Add(flt, cards, "TFltString", QStringLiteral("Model"), "Модель", "FltModel", mf);
  Add(flt, cards, "TFltString", QStringLiteral("Passport"), "Паспорт", "FltPassport", mf);
  Add(flt, cards, "TFltString", QStringLiteral("SerNum"), "Серийный №", "FltSerNum", mf);
  Add(flt, cards, "TFltString", QStringLiteral("Src"), "Источник приобретения", "FltSrc", mf);
  Add(flt, cards, "TFltString", QStringLiteral("ActNum"), "Акт о вводе в эксплуатацию", "FltActNum", mf);
  Add(flt, cards, "TFltPeriod", QStringLiteral("ActMY"), "Период акта о вводе в эксплуатацию", "FltActMY", mf);
  // The metals' condition is the window's own (GetWhere): the field writes none itself.
  FltDragMet = AddFltSelect(flt, cards, FltFieldCount(flt, cards), QStringLiteral("FltDragMet"), QStringLiteral("Драг.металлы"),
                            QString(), QStringLiteral("Drm.VidMet"), 3203, true);
  // The column uses the alias Drm, which exists only inside the subquery that GetWhere writes. In
  // the main query the same text would name an unknown table.
  FltDragMet->ToSQL = false;

  TFltField* codes = Add(flt, nullptr, "TFltLook", QString(), "Шифры", "FltCodes");
  AddAnlCodeFilter(flt, codes, FltFieldCount(flt, codes), QStringLiteral("MF.AnlCode"), QStringLiteral("FltAnlCode"));
  AddFltSelect(flt, codes, FltFieldCount(flt, codes), QStringLiteral("FltShpz"), QStringLiteral("Шифр затрат"), QString(),
               QStringLiteral("MF.LosCode"), kShpzRef, true);
  AddEqpCodeFilter(flt, codes, FltFieldCount(flt, codes), QStringLiteral("MF.EqpCode"), QStringLiteral("FltEqpCode"));
  AddAmrCodeFilter(flt, codes, FltFieldCount(flt, codes), QStringLiteral("MF.AmrCode"), QStringLiteral("FltAmrCode"));
  AddAmrGroupFilter(flt, codes, FltFieldCount(flt, codes), QStringLiteral("MF.AmrGroup"), QStringLiteral("FltAmrGroup"));
  AddFltSelect(flt, codes, FltFieldCount(flt, codes), QStringLiteral("FltReval"), QStringLiteral("Группа переоценки"), QString(),
               QStringLiteral("Amr.RevalCode"), kMfRevalRef, true);

  TFltField* lo = Add(flt, nullptr, "TFltLook", QString(), "Износ", "FltLo");
  Add(flt, lo, "TFltReal", QStringLiteral("Cost"), "Первоначальная стоимость", "FltCost", mf);
  Add(flt, lo, "TFltReal", QStringLiteral("Loss"), "Общий износ", "FltLoss", mf);
  TFltField* fullLoss = Add(flt, lo, "TFltBoolean", QStringLiteral("Loss"), "Полный износ", "FltFullLoss", mf);
  // Both amounts are rounded to 2 places, so leftovers in the third and fourth decimals don't keep
  // a card out: cost 100.00 and loss 99.9960 count as fully worn. NULL counts as 0, hence a card
  // with neither cost nor loss also passes, as 0 >= 0.
  fullLoss->OnSqlValue = [](TFltField* F, const QString&, QString& Value, TReplaceSql& Replace) {
    const bool yes = static_cast<TFltBoolean*>(F)->Value;
    Value = yes ? QStringLiteral("COALESCE(ROUND(MF.Loss,2),0) >= COALESCE(ROUND(MF.Cost,2),0)")
                : QStringLiteral("COALESCE(ROUND(MF.Loss,2),0) < COALESCE(ROUND(MF.Cost,2),0)");
    Replace = rsReplace;
  };
  FltPersLoss = Add(flt, lo, "TFltReal", QStringLiteral("Loss"), "% Износа", "FltPersLoss", mf);
  // The column given to this field is Loss, but the value compared is a percentage. The handler
  // therefore drops the usual condition and builds one from the bounds, passing on which of them
  // are switched on and whether they are included.
  FltPersLoss->OnSqlValue = [](TFltField* F, const QString&, QString& Value, TReplaceSql& Replace) {
    auto* n = static_cast<TFltNumeric*>(F);
    Value = PersLossCondition(n->MinOn(), n->MinValue(), n->MaxOn(), n->MaxValue(), n->IncBounds);
    Replace = rsReplace;
  };
  // No prefix is given, because the expression names MF itself. NULL in either amount is taken as
  // 0, as in the TotCost column of the query.
  Add(flt, lo, "TFltReal", QStringLiteral("COALESCE(MF.Cost,0)-COALESCE(MF.Loss,0)"), "Остаточная стоимость", "FltTotCost");
  Add(flt, lo, "TFltPeriod", QStringLiteral("LastMY"), "Период последнего начисления", "FltLastMY", mf);
  Add(flt, lo, "TFltInteger", QStringLiteral("LastMon"), "Число месяцев (для начисления)", "FltLastMon", mf);
  Add(flt, lo, "TFltReal", QStringLiteral("LastSum"), "Последнее начисление", "FltLastSum", mf);

  TFltField* amort = Add(flt, nullptr, "TFltLook", QString(), "Амортизация", "FltAmort");
  Add(flt, amort, "TFltPeriod", QStringLiteral("AmrMY"), "Период начала начисления амортизации", "FltAmrMY", mf);
  TFltField* noCalc = Add(flt, amort, "TFltBoolean", QStringLiteral("FlgNoCalc"), "Начисляется", "FltNoCalc", mf);
  // The question is put the other way round from the column: the field asks whether depreciation
  // is charged, while FlgNoCalc says that it is not. "Yes" thus becomes FlgNoCalc = 0, with NULL
  // read as 0.
  noCalc->OnSqlValue = [](TFltField* F, const QString&, QString& Value, TReplaceSql& Replace) {
    Value = static_cast<TFltBoolean*>(F)->Value ? QStringLiteral("COALESCE(MF.FlgNoCalc,0)=0")
                                                 : QStringLiteral("COALESCE(MF.FlgNoCalc,0)<>0");
    Replace = rsReplace;
  };
  Add(flt, amort, "TFltReal", QStringLiteral("AmrNorm"), "Поправочная норма", "FltAmrNorm", mf);
  Add(flt, amort, "TFltBoolean", QStringLiteral("FlgNorm"), "Поправочная норма учитывается", "FltFlgNorm", mf);
  AddVehicleFilterGroup(flt, nullptr, FltFieldCount(flt, nullptr), mf, QStringLiteral("FltAvto"));

  TFltField* exits = Add(flt, nullptr, "TFltLook", QString(), "Выбывшие", "FltExit");
  Add(flt, exits, "TFltPeriod", QStringLiteral("ExitMY"), "Период прекращения учета", "FltExitMY", mf);
  FltFlgExit = Add(flt, exits, "TFltBoolean", QStringLiteral("FlgExit"), "Учет прекращен", "FltFlgExit", mf);
  // The value is "no" and the filter is on, so a freshly opened list leaves out cards whose
  // accounting has ended. Setting the value without switching the filter on would leave the
  // condition out.
  static_cast<TFltBoolean*>(FltFlgExit)->Value = false;
  FltFlgExit->SetIsOn(true);

  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltComm"), QStringLiteral("Комментарий"), mf,
               QStringLiteral("Comm"), FltOpt(fsoSubMStr) | FltOpt(fsoUpCase));
  Add(flt, nullptr, "TFltString", QStringLiteral("Mf.CBC"), "Код бюдж.класс.", "FltCBC");
  AddSrcFinFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("Acc.SrcFin"));
  FltDeb = AddAccountFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltDeb"),
                            QStringLiteral("Счет дебета в проводках списания"), QString(), QStringLiteral("Prv.Deb"), true);
  // The condition refers to Prv, which is joined only inside the EXISTS that GetWhere builds, so
  // the filter must not write it into the main condition itself.
  if (FltDeb) FltDeb->ToSQL = false;
  Add(flt, nullptr, "TFltExist", QStringLiteral("(SELECT COUNT(*) FROM MFMove Mov WHERE Mov.OfcCode=MF.OfcKey)"),
      "Есть движение", "FltMoveExist");
  FltCou = AddCouFilter(flt, QStringLiteral("MF.Reg"));
  // The list's condition reads the centre field itself.
  FltCou->ToSQL = false;
  // Besides the fields, the filter has a condition of its own for budget and chart of accounts. It
  // is asked for when the condition is built, so a later change of BudCode takes effect at the
  // next reopening.
  flt->OnSqlValue = [this](TDBFlt* F, QString& Value) { FltSqlValue(F, Value); };

  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("MFCard");
  KeyFields = QStringLiteral("OfcKey");
  // MfName, EmpName and SbdName are column aliases from the SELECT in BuildQuery. Renaming one
  // there breaks this order as well as the matching entry in GetColumns.
  DefaultOrder = QStringLiteral("MF.OfcNum,MF.InvNum,MfName,EmpName,SbdName");
  SetAutoSave(true);

  // The totals stand under the grid.
  LMess = AddLabelUnderGrid(PanelGrid, "LMess");

  nUtil = MenuBar->addMenu(QStringLiteral("Утилиты"));
  nUtil->setObjectName(QStringLiteral("nUtil"));
  const auto util = [this](const char* Name, const char* Caption) {
    QAction* a = nUtil->addAction(QString::fromUtf8(Caption));
    a->setObjectName(QLatin1String(Name));
    return a;
  };
  nRevalue = util("nRevalue", "Переоценка");
  NChgSel = util("NChgSel", "Изменение выделенных...");
  NAmrNorm = util("NAmrNorm", "Пересчет нормы амортизации...");
  NRenum = util("NRenum", "Перенумерация выделенных...");
  nChangeInv = util("nChangeInv", "Смена инвентарного номера");
  nChgComm = util("nChgComm", "Изменение комментария");
  nHst = util("nHst", "История");
  NDelSel = util("NDelSel", "Удаление выделенных...");
  nFixSel = util("nFixSel", "Добавить фикс.значения амортизации по выделенным");
  nFixSel->setVisible(false);
  // AssetsRights may be null, and the command then stays hidden, so a missing rights object grants
  // nothing here.
  nChgComm->setVisible(AssetsRights && AssetsRights->EditCardComment);
  nHst->setVisible(DeveloperMode());
  // The action captures a member pointer and runs it through RunCommand, so a handler needs no
  // wrapper of its own. The window is the connection's context object, so the connection ends with
  // it.
  const auto bind = [this](QAction* Action, void (TGridCards::*Handler)()) {
    connect(Action, &QAction::triggered, this, [this, Handler] { RunCommand([this, Handler] { (this->*Handler)(); }); });
  };
  bind(nRevalue, &TGridCards::nRevalueClick);
  bind(NChgSel, &TGridCards::NChgSelClick);
  bind(NAmrNorm, &TGridCards::NAmrNormClick);
  bind(NRenum, &TGridCards::NRenumClick);
  bind(nChangeInv, &TGridCards::nChangeInvClick);
  bind(nChgComm, &TGridCards::nChgCommClick);
  bind(nHst, &TGridCards::nHstClick);
  connect(NDelSel, &QAction::triggered, this, [this] { RunCommand([this] { NDelSelClick(); }); });
  nCardSep = nPrints->addSeparator();
  nCardSep->setObjectName(QStringLiteral("nCardSep"));
  // The hook is looked at once, while the window is being built. Code that supplies print items
  // has to set it beforehand; setting it later affects only windows created afterwards.
  if (AssetsCardFileHooks::AddPrintItems) AssetsCardFileHooks::AddPrintItems(this);
  nGridStyle = nSetup->addAction(QStringLiteral("Выделение состояний"));
  nGridStyle->setObjectName(QStringLiteral("nGridStyle"));
  connect(nGridStyle, &QAction::triggered, this, [this] { RunCommand([this] { nGridStyleClick(); }); });
  NBud = MenuBar->addAction(QStringLiteral("Бюджет"));
  NBud->setObjectName(QStringLiteral("NBud"));
  connect(NBud, &QAction::triggered, this, [this] { RunCommand([this] { NBudClick(); }); });

  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actSort}));
  // Viewing is granted in every case; the other actions come from AssetsRights and are absent when
  // that object is null. SetActions says what the list offers, and SetRights what the user may do
  // with it.
  TActionSet rights = MakeActionSet({actView});
  if (AssetsRights) rights |= AssetsRights->CardFileActions;
  SetRights(rights);
  if (GridStyleCards) GridStyleCards->Attach(Grid);
  CollectActions();
  // A notice that names a field is ignored. One without a field refreshes the buttons, since
  // whether the current card may be changed depends on its own centre.
  DataSource->OnDataChange = [this](TDataSource&, TField* Field) {
    if (!Field) RunCommand([this] { RefreshActionControls(); });
  };
  setWindowTitle(ListCaption());
  resize(1000, 520);
}

// Members are destroyed before the base class is, so FRec would be gone while the base still held
// its address. Taking the record away first keeps the base destructor from seeing a dangling
// pointer.
TGridCards::~TGridCards() { SetRecord(nullptr); }

TFldsRec* TGridCards::CreateRecordFor(QObject*) { return new TMFCardRec(); }

TFormClass TGridCards::GetEditFormClass(int Action) {
  (void)Action;
  return TFormClass::Of<TFormCard>();
}

QString TGridCards::PersLossCondition(bool MinOn, double Min, bool MaxOn, double Max, bool IncBounds) {
  return CardPersLossCondition(MinOn, Min, MaxOn, Max, IncBounds);
}

// A BudCode of 0 means no budget limit, while the chart condition is added regardless. With
// BudCode 5 the text starts as "MF.BudCode=5" and the chart part is joined to it.
void TGridCards::FltSqlValue(TDBFlt*, QString& Value) {
  QString cond;
  if (BudCode != 0) cond = QStringLiteral("MF.BudCode=") + N(BudCode);
  AppendAndCond(cond, PlanIdCondSql(QStringLiteral("MF.Plan_Id")));
  Value = cond;
}

// The budget name is added only if reference 31 exists and has the code; otherwise the caption
// stays short. The result depends on BudCode, so the title must be set again after that changes.
QString TGridCards::ListCaption() const {
  QString caption = QStringLiteral("Карточки ") + AssetsTitleGenitive();
  if (BudCode != 0)
    if (TCustomRef* ref = FindRefByNumber(31); ref && ref->ReadByCode(Variant(BudCode)))
      caption += QStringLiteral(" (") + ref->GetNameText().trimmed() + QLatin1Char(')');
  return caption;
}

QStringList TGridCards::FromLines() const {
  // BuildQuery and ComputeTotals share these joins, so a condition may use any alias here and work
  // in both. The joins are outer ones, so a card with an empty reference still shows. Each must
  // match at most one row: two matches would list the card twice and count its cost twice. That is
  // why Eqp and Anl, both from mfRefs, are separated by Spr, and why the account joins also carry
  // the chart condition.
  QStringList lines{QStringLiteral("FROM MFCard MF"),
                    QStringLiteral("LEFT OUTER JOIN mfRefs Eqp ON Eqp.Code=MF.EqpCode AND Eqp.Spr=12"),
                    QStringLiteral("LEFT OUTER JOIN MfAmrShifr Amr ON Amr.Id=MF.AmrCode"),
                    QStringLiteral("LEFT OUTER JOIN mfRefs Anl ON Anl.Code=MF.AnlCode AND Anl.Spr=10"),
                    QStringLiteral("LEFT OUTER JOIN BuhShz Los ON Los.Code=MF.LosCode"),
                    QStringLiteral("LEFT OUTER JOIN BuhSrcFin Bud ON Bud.Id=MF.BudCode"),
                    SqlLeftJoin(QStringLiteral("buhplan Acc"), QStringLiteral("Acc.Path=MF.Account AND ") + PlanIdCondSql(QStringLiteral("Acc.Plan_Id"))),
                    SqlLeftJoin(QStringLiteral("buhplan AccL"), QStringLiteral("AccL.Path=MF.AccLoss AND ") + PlanIdCondSql(QStringLiteral("AccL.Plan_Id"))),
                    QStringLiteral("LEFT OUTER JOIN AmbReg Reg ON Reg.Id=MF.Reg"),
                    QStringLiteral("LEFT OUTER JOIN employee Emp ON Emp.KeyEmp=MF.EmpCode"),
                    QStringLiteral("LEFT OUTER JOIN subdivision Sbd ON Sbd.keysbd=MF.SbdCode"),
                    QStringLiteral("LEFT OUTER JOIN MfAmrGroups Grp ON Grp.Id=MF.AmrGroup"),
                    QStringLiteral("LEFT OUTER JOIN Reference Rev ON Rev.Code=Amr.RevalCode")};
  return lines;
}

// The two clauses are asked for anew at each call, so the current filter and sort order are used.
// The selected names are relied on elsewhere: GetColumns shows them, SetupFields formats some, and
// the commands read OfcKey and Reg from the row.
void TGridCards::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  QStringList sql{QStringLiteral("SELECT"),
                  QStringLiteral("MF.OfcKey,MF.OfcGrp,MF.OfcNum,MF.BegDate,MF.Name MfName,MF.Maker,MF.Model,"),
                  QStringLiteral("MF.Passport,MF.SerNum,MF.InvNum,MF.MnfDate,MF.ActNum,MF.FlgExit,MF.LosCode,"),
                  QStringLiteral("MF.AmrMY,MF.Src,MF.LastMY,"),
                  QStringLiteral("MF.Loss,MF.Cost,CAST(COALESCE(MF.Cost,0)-COALESCE(MF.Loss,0) AS NUMERIC(19,4)) TotCost,"),
                  QStringLiteral("MF.Comm,"),
                  QStringLiteral("Sbd.name SbdName,"),
                  SqlPersonNameExpr(QStringLiteral("Emp.")) + QStringLiteral(" EmpName,"),
                  QStringLiteral("MF.Account,MF.AccLoss,MF.Place,MF.ActMY,"),
                  QStringLiteral("Eqp.Name EqpName,Amr.Name AmrName,Anl.Name AnlName,Los.Name LosName,"),
                  QStringLiteral("Rev.Name RevalName,"),
                  QStringLiteral("CASE COALESCE(MF.FlgNoCalc,0) WHEN 0 THEN 'Да' ELSE 'Нет' END StrFlgNoCalc,"),
                  QStringLiteral("MF.BudCode,Bud.Name BudName,MF.Cbc,"),
                  QStringLiteral("Acc.SrcFin,"),
                  QStringLiteral("MF.Reg,Reg.Name RegName,"),
                  QStringLiteral("MF.AmrMonth,MF.AmrNormCur,Grp.Name GrpName, mf.Location")};
  sql << FromLines() << where << order;
  qSelect->SQL().Assign(sql);
}

// Adds the conditions that a filter field cannot write alone, because they need a subquery or the
// user's centre rights. The base text comes first and each part is joined with AND, so a part that
// yields an empty text simply adds nothing.
void TGridCards::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  // A card qualifies when an entry of one of its write-off lines debits the chosen accounts.
  if (FltDeb && FltDeb->GetIsOn()) {
    const QString cond = FltDeb->BuildSql();
    if (!cond.isEmpty()) {
      // FlgDir=3 sits in the WHERE, so a movement line without a document drops out even though
      // MfMoveDoc is joined by an outer join. The alias Prv must match the column given to FltDeb
      // in the constructor.
      QString exists = QStringLiteral(" EXISTS ( SELECT 1 FROM MFMove Mov  LEFT OUTER JOIN BUHPROV Prv ON Prv.HTable_Id=") +
                       SqlStrLiteral(QStringLiteral("mfmove")) +
                       QStringLiteral(" AND Prv.hdoc_id=Mov.i_key LEFT OUTER JOIN MfMoveDoc MD ON MD.i_key=Mov.DocCode") +
                       QStringLiteral(" WHERE Mov.OfcCode=Mf.OfcKey AND ") + cond + QStringLiteral(" AND MD.FlgDir=3)");
      // The negation goes around the whole EXISTS and so means "no such entry at all". Put inside,
      // it would accept a card having one entry on another account, even if a second entry debits
      // the chosen one.
      if (FltDeb->GetInverted()) exists = QStringLiteral(" NOT (") + exists + QLatin1Char(')');
      AppendAndCond(Text, exists);
    }
  }
  if (FltDragMet && FltDragMet->GetIsOn()) {
    const QString cond = FltDragMet->GetSql();
    if (!cond.isEmpty())
      AppendAndCond(Text, QStringLiteral("(SELECT COUNT(*) FROM MFDragMet Drm WHERE (Drm.CardKey=MF.OfcKey) AND (") + cond +
                              QStringLiteral("))<>0"));
  }
  QString cou;
  // The centre condition is built apart from the filter's own SQL. An empty text means that there
  // is nothing to restrict.
  CouCondition(QString(), 0, FltCou, cou, QStringLiteral("MF.Reg"));
  if (!cou.isEmpty()) AppendAndCond(Text, cou);
}

void TGridCards::GetColumns(QStringList& List) {
  List.clear();
  // An entry reads caption;field;width, so a caption cannot contain a semicolon. Table columns
  // mostly carry their alias, as in MF.OfcNum, while computed ones such as TotCost go by the name
  // given in BuildQuery, where a new entry needs its column too.
  List << QStringLiteral("№ карт.;MF.OfcNum;8") << QStringLiteral("Инв.№;MF.InvNum;10") << QStringLiteral("ЦОУ;RegName;10")
       << QStringLiteral("Дата приобр. ОС;MF.BegDate;14") << QStringLiteral("Наименование;MfName;50")
       << QStringLiteral("Перв.ст.;MF.Cost;15") << QStringLiteral("Начислять;StrFlgNoCalc;10")
       << QStringLiteral("Начало амортизации;MF.AmrMY;10") << QStringLiteral("Последняя амортизация;MF.LastMY;10")
       << QStringLiteral("Износ;MF.Loss;15") << QStringLiteral("Остат.ст-ть;TotCost;15") << QStringLiteral("Мат.-отв.лицо;EmpName;30")
       << QStringLiteral("Подразделение;SbdName;30") << QStringLiteral("№ акта о вводе;MF.ActNum;20")
       << QStringLiteral("Дата ввода;MF.ActMY;11") << QStringLiteral("Модель;MF.Model;8") << QStringLiteral("Изготовитель;MF.Maker;13")
       << QStringLiteral("Сер.№;MF.SerNum;10") << QStringLiteral("Паспорт;MF.Passport;14")
       << QStringLiteral("Источник приобр.;MF.Src;12") << QStringLiteral("Дата выпуска;MF.MnfDate;15")
       << QStringLiteral("Балансовый счет;MF.Account;10") << QStringLiteral("Балансовый счет износа;MF.AccLoss;10")
       << QStringLiteral("Шифр оборудования;EqpName;15") << QStringLiteral("Шифр норм амор.;AmrName;15")
       << QStringLiteral("Шифр аналит.учета;AnlName;15") << QStringLiteral("Группа переоценки;RevalName;15")
       << QStringLiteral("Шифр группы;GrpName;15") << QStringLiteral("Срок амортизации;MF.AmrMonth;15")
       << QStringLiteral("Годовая норма;AmrNormCur;15") << QStringLiteral("Шифр затрат;LosCode;15")
       << QStringLiteral("Раб.место;MF.Place;8") << QStringLiteral("Комментарий;MF.Comm;10")
       << QStringLiteral("Местонахождения объекта;MF.Location;15") << QStringLiteral("Бюджет;BudName;15")
       << QStringLiteral("КБК;MF.Cbc;18") << QStringLiteral("Ист.фин.;Acc.SrcFin;10");
}

// The fields are looked up by bare name and skipped if absent, so a change in the SELECT does not
// raise an error here but silently loses the format.
void TGridCards::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  for (const char* name : {"LastMY", "AmrMY", "ActMY"})
    if (TField* f = DataSet->FindField(QLatin1String(name))) f->SetDisplayFormat(QStringLiteral("MMM.YYYY"));
  if (TField* f = DataSet->FindField(QStringLiteral("SrcFin"))) {
    // The text helper is held by the window, since it has to outlive the attachment to the field.
    // It is made at first need and attached again to the new field after later reopenings.
    if (!FSrcFinText) FSrcFinText = std::make_unique<TSrcFinGetText>();
    FSrcFinText->AttachField(f);
  }
}

// The base goes first, then the caption and totals are brought up to date, because filter and
// budget may both have changed since the last opening.
void TGridCards::AfterReopen() {
  TGridTools::AfterReopen();
  setWindowTitle(ListCaption());
  ComputeTotals();
}

// The sums come from a query of their own over the same joins and condition, so rows the grid has
// not fetched are counted too. Both totals are zeroed first: if the query fails, zeros are shown
// and not the sums of the previous filter.
void TGridCards::ComputeTotals() {
  TotalCost = Currency();
  TotalLoss = Currency();
  QString where;
  GetWhereClause(where);
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  q.SQL().Assign(QStringList{QStringLiteral("SELECT SUM(MF.Cost),SUM(MF.Loss)")} + FromLines() + QStringList{where});
  if (TryRunQuery(&q, true) && !q.IsEmpty()) {
    // A SUM over no rows still returns one row, holding NULL. The emptiness test above does not
    // catch that case, so each value is tested separately and keeps its zero.
    if (!q.Fields(0)->IsNull()) TotalCost = q.Fields(0)->AsCurrency();
    if (!q.Fields(1)->IsNull()) TotalLoss = q.Fields(1)->AsCurrency();
  }
  LMess->setText(TotalsText());
}

QString TGridCards::TotalsText() const {
  // Amounts are rounded to 2 places with halves going away from zero: 0.125 becomes 0.13 and
  // -0.125 becomes -0.13. The mask drops trailing zeros, so 10.50 is shown with a single decimal.
  const auto text = [](Currency C) { return FormatCurr(QStringLiteral("#,##0.##"), C.Round(2, TRoundMode::HalfAway)); };
  return QStringLiteral(" Перв.ст. : ") + text(TotalCost) + QStringLiteral(", Износ : ") + text(TotalLoss);
}

// Offering actSelect marks the window as a chooser. It then keeps the BudCode its caller set and
// hides the budget menu; an ordinary list takes the current budget instead. BudCode must be
// settled before the base call, which runs the window.
int TGridCards::Execute() {
  const bool chooser = InActionSet(actSelect, Actions);
  NBud->setVisible(!chooser);
  if (!chooser) BudCode = CurrentBudCode();
  nFixSel->setVisible(false);
  setWindowTitle(ListCaption());
  return TGridTools::Execute();
}

// This step only disables, so it has to follow the base, which decides the general state of the
// buttons. A row with no centre is checked as centre 0. With no current row the base result
// stands.
void TGridCards::RefreshActionControls() {
  TGridTools::RefreshActionControls();
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  const TField* reg = ds->FindField(QStringLiteral("Reg"));
  if (!CouAllowed(reg && !reg->IsNull() ? reg->AsInteger() : 0)) {
    if (BtnChange) BtnChange->setEnabled(false);
    if (BtnDelete) BtnDelete->setEnabled(false);
  }
}

// Prepares the record before the card window opens. The base may already have refused by setting
// actNone, and nothing is filled in then. The refusals below use the same signal after telling the
// user why.
void TGridCards::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  TFldsRec* rec = DataRec;
  if (Action == actNone || !rec) return;
  if (Action == actAdd || Action == actCopy) SetInt(rec, "Reg", OwnCouNo());
  if (Action == actAdd) {
    // A new card gets its budget and chart from the list and the current settings. The list
    // filters on the same values, so a card stored without them would not appear in it.
    if (BudCode == 0) {
      ShowMessage(QStringLiteral("Не определен бюджет!"));
      Action = actNone;
      return;
    }
    if (CurrentPlanId().isEmpty()) {
      ShowMessage(QStringLiteral("Не определен план счетов!"));
      Action = actNone;
      return;
    }
    rec->FieldByName(QStringLiteral("BegDate"))->SetAsDateTime(TDateTime::Today());
    // Type 1 is "Прочие" in the type filter, so a new card is an ordinary asset until the user
    // makes it a vehicle.
    SetInt(rec, "Oftype", 1);
    NumberNewCard(rec);
    const QString place = AssetsPlace();
    if (place.isEmpty()) {
      ShowMessage(QStringLiteral("Не определено текущее раб.место"));
      Action = actNone;
      return;
    }
    SetText(rec, "Place", place);
    SetInt(rec, "BudCode", BudCode);
    SetText(rec, "Plan_Id", CurrentPlanId());
  }
  if (Action == actCopy) {
    // A copy is another object: it takes numbers of its own, as a new card does.
    NumberNewCard(rec);
    if (rec->FindField(QStringLiteral("SrcCode"))) SetInt(rec, "SrcCode", 0);
    // The source key is kept here until SetupEditForm hands it to the card window, as that call
    // receives the action but no key.
    FCopyOf = Key.ToInt();
  }
}

bool TGridCards::SetupEditForm(int Action, TAmbForm* Form) {
  // CopyOf is written for other actions as well, with 0, so the key left from an earlier copy does
  // not reach a card being added or changed. It is set before the base prepares the form.
  if (auto* card = qobject_cast<TFormCard*>(Form)) card->CopyOf = Action == actCopy ? FCopyOf : 0;
  return TGridTools::SetupEditForm(Action, Form);
}

// Gives the record a card number, counted within the user's centre, the budget and the workplace
// by the section's OfcNumGen setting, and then settles the inventory number. If no card number can
// be found, OfcNum keeps the value it had.
void TGridCards::NumberNewCard(TFldsRec* Rec) {
  TMfSection* section = SectionAssets();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  int number = 1;
  if (NextCardNumber(&q, number, 0, false, QString(), 0, OwnCouNo(), BudCode, AssetsPlace(),
                     section ? section->BillDefaultInt(QStringLiteral("OfcNumGen")) : 0))
    SetInt(Rec, "OfcNum", number);
  // With InvAutoInc set, the next inventory number is filled in. Without it the field is emptied,
  // which matters for a copy: the source card's inventory number would otherwise be carried to a
  // second object.
  if (section && section->BillDefaultInt(QStringLiteral("InvAutoInc")) != 0) {
    SetText(Rec, "InvNum", QString::number(NextInventoryNumber(&q, OwnCouNo())));
  } else if (TFldRec* inv = Rec->FindField(QStringLiteral("InvNum")); inv && !inv->GetAsString().isEmpty()) {
    inv->SetAsString(QString());
  }
}

// Deletes one card if nothing refers to it, and reports whether it did. The row is locked first,
// and usage is checked under that lock in the same transaction. False covers both a card in use
// and one that no longer exists, so the caller cannot tell them apart.
bool DeleteUnmovedCard(int OfcKey) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  bool deleted = false;
  // A line written meanwhile either waits for the lock or is counted: the card never loses it.
  RunInTransaction(&q, [&] {
    q.Close();
    RunQueryLines(&q, true, {QStringLiteral("SELECT OfcKey FROM MFCard WHERE OfcKey=") + N(OfcKey) + QStringLiteral(" FOR UPDATE")});
    const bool exists = !q.IsEmpty();
    q.Close();
    if (!exists) return;
    // Movement lines or depreciation charges keep the card, as its own window refuses it then.
    RunQueryLines(&q, true, {QStringLiteral("SELECT CASE WHEN EXISTS (SELECT * FROM MFMove WHERE OfcCode=") + N(OfcKey) +
                             QStringLiteral(") OR EXISTS (SELECT * FROM MFLoss WHERE OfcCode=") + N(OfcKey) +
                             QStringLiteral(") THEN 1 ELSE 0 END")});
    // The CASE yields exactly one row with 1 or 0, so the field can be read without an emptiness
    // test.
    const bool used = q.Fields(0)->AsInteger() != 0;
    q.Close();
    if (used) return;
    RunQueryLines(&q, false, {QStringLiteral("DELETE FROM MFCard WHERE OfcKey=") + N(OfcKey)});
    deleted = true;
  });
  return deleted;
}

// Deletes the marked cards one by one, each in its own transaction, so a refused card does not
// undo the earlier ones. With nothing marked, the current row is taken.
void TGridCards::NDelSelClick() {
  TAmbDBGrid* grid = DataGrid();
  TDataSet* ds = GetDataSet();
  if (!grid || !ds || !ds->Active() || ds->IsEmpty()) return;
  if (grid->SelectedRows().Count() == 0) grid->SelectedRows().SetCurrentRowSelected(true);
  const int count = grid->SelectedRows().Count();
  if (!AskYesNo(QStringLiteral("Удалить ") + QString::number(count) + QStringLiteral(" карточек?"), QStringLiteral("Удаление"), true))
    return;
  std::vector<TBookmark> marks;
  // The bookmarks are copied out first, because the loop below removes marks. Walking the live
  // selection by index would skip the row after each removed one.
  for (int i = 0; i < grid->SelectedRows().Count(); ++i) marks.push_back(grid->SelectedRows().Items(i));
  int deleted = 0;
  QList<Variant> kept;
  for (const TBookmark& mark : marks) {
    ds->GotoBookmark(mark);
    const TField* reg = ds->FindField(QStringLiteral("Reg"));
    const int key = ds->FieldByName(QStringLiteral("OfcKey"))->AsInteger();
    // The centre test stands first, and the || stops there, so a card of a centre not allowed to
    // the user never reaches the delete.
    if (!CouAllowed(reg && !reg->IsNull() ? reg->AsInteger() : 0) || !DeleteUnmovedCard(key)) {
      kept << Variant(key);
      continue;
    }
    ++deleted;
    grid->SelectedRows().Remove(mark);
    // Pending events are handled between cards so that the window keeps repainting during a long
    // run.
    QCoreApplication::processEvents();
  }
  if (deleted > 0) {
    const Variant key = CurrentKey();
    LocateKey(key);
    Reopen();
    // The cards that stayed keep their marks in the reopened list.
    for (const Variant& k : kept)
      if (ds->Locate(QStringLiteral("OfcKey"), k, 0)) grid->SelectedRows().SetCurrentRowSelected(true);
    ds->Locate(QStringLiteral("OfcKey"), key, 0);
  }
  if (!kept.isEmpty())
    ShowMessage(QStringLiteral("Не удалено ") + QString::number(kept.size()) + QStringLiteral(" карточек, по которым есть документы!"));
}

void TGridCards::NBudClick() { ChangeListBudget(this, BudCode, [this] { return ListCaption(); }); }

// Budget is a reference to the list's own field and must be assigned before Caption is called, as
// the caption reads it. Reopening then applies the new budget. If the dialog is cancelled, neither
// the value nor the list is touched.
void ChangeListBudget(TGridTools* List, int& Budget, const std::function<QString()>& Caption) {
  if (!ChangeBudgetDialog()) return;
  Budget = CurrentBudCode();
  List->setWindowTitle(Caption());
  const Variant key = List->CurrentKey();
  List->LocateKey(key);
  List->Reopen();
}

void TGridCards::nGridStyleClick() {
  if (GridStyleCards) GridStyleCards->Edit();
  // The styles affect how rows are drawn, not which rows are there, so a repaint is enough and the
  // query is not run again.
  Grid->viewport()->update();
}

namespace AssetsCardFileHooks {
// These hooks start empty, and calling an empty std::function throws, so the code here tests a
// hook before use and skips the command if it is unset. Those returning bool give false to cancel;
// ChooseMoveDoc also returns the chosen document's key through its argument.
std::function<bool(TGridCards* Cards, int& DocKey)> ChooseMoveDoc;
std::function<bool(TGridCards* Cards, TCardMassChange& Change)> AskMassChange;
std::function<bool(TGridCards* Cards)> RevalueCards;
std::function<void(TGridCards* Cards)> AddPrintItems;
}  // namespace AssetsCardFileHooks

namespace {

// Start and step of the last renumbering, for the next one.
int RenumStart = 0;
// Both values last as long as the program runs and are shared by all card lists in it; nothing
// stores them.
int RenumStep = 0;

// A missing or empty Reg gives 0, the same value the delete command and the button refresh pass to
// CouAllowed.
int RowCentre(TDataSet* Ds) {
  const TField* reg = Ds->FindField(QStringLiteral("Reg"));
  return reg && !reg->IsNull() ? reg->AsInteger() : 0;
}

// Tells by the column's actual type whether inventory numbers are whole numbers, which decides how
// nChangeInvClick checks and normalizes the entry.
bool IntegerField(const TFldRec* F) {
  switch (F->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Returns the keys in the order of the selection and puts the cursor back on its row. MarkCurrent
// does more than include the current row: it leaves it marked in the grid. Callers who want that
// only as a fallback must pass true just when nothing is marked.
QList<int> TGridCards::MarkedKeys(bool MarkCurrent) {
  QList<int> keys;
  TAmbDBGrid* grid = DataGrid();
  TDataSet* ds = GetDataSet();
  if (!grid || !ds || !ds->Active() || ds->IsEmpty()) return keys;
  if (MarkCurrent) grid->SelectedRows().SetCurrentRowSelected(true);
  const TBookmark here = ds->GetBookmark();
  for (int i = 0; i < grid->SelectedRows().Count(); ++i) {
    ds->GotoBookmark(grid->SelectedRows().Items(i));
    keys << ds->FieldByName(QStringLiteral("OfcKey"))->AsInteger();
  }
  ds->GotoBookmark(here);
  return keys;
}

// Reads the card anew by key, so commands compare and edit the stored values and not the list's
// possibly older row. The result lands in FRec, overwriting what the previous command left there.
bool TGridCards::ReadCurrentCard() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return false;
  return FRec->ReadByKey(ds->FieldByName(QStringLiteral("OfcKey"))->AsVariant());
}

void TGridCards::NRenumClick() {
  TAmbDBGrid* grid = DataGrid();
  TDataSet* ds = GetDataSet();
  if (!grid || !ds || !ds->Active() || ds->IsEmpty()) return;
  if (!AskRenumbering(RenumStart, RenumStep)) return;
  // The current row is added to the marks even when others are already marked, unlike in the
  // delete command.
  grid->SelectedRows().SetCurrentRowSelected(true);
  int number = RenumStart;
  bool changed = false;
  // The first mark is taken and removed after its card is done, so the marks that remain are the
  // cards not yet renumbered. With start 100 and step 10, three cards get 100, 110 and 120. A card
  // of a centre not allowed to the user ends the run; the cards before it keep their new numbers.
  while (grid->SelectedRows().Count() > 0) {
    const TBookmark mark = grid->SelectedRows().Items(0);
    ds->GotoBookmark(mark);
    if (!CouAllowed(RowCentre(ds))) {
      ShowMessage(QStringLiteral("Чужой ЦОУ"));
      break;
    }
    RenumberCard(ds->FieldByName(QStringLiteral("OfcKey"))->AsInteger(), number);
    changed = true;
    grid->SelectedRows().Remove(mark);
    number += RenumStep;
  }
  if (!changed) return;
  // The cards left after a stop keep their marks in the reopened list.
  const QList<int> kept = MarkedKeys(false);
  const Variant key = CurrentKey();
  LocateKey(key);
  Reopen();
  for (int k : kept)
    if (ds->Locate(QStringLiteral("OfcKey"), Variant(k), 0)) grid->SelectedRows().SetCurrentRowSelected(true);
  ds->Locate(QStringLiteral("OfcKey"), key, 0);
}

void TGridCards::nChangeInvClick() {
  if (!ReadCurrentCard()) return;
  TFldRec* inv = FRec->FieldByName(QStringLiteral("InvNum"));
  const QString old = inv->GetAsString();
  QString value = old;
  if (!TFormString::InputString(QStringLiteral("Смена инв.номера"), QStringLiteral("Задайте номер"), actChange, false, value)) return;
  const bool integer = IntegerField(inv);
  // An empty text means that the new number is accepted. The old value and the column type are
  // passed too, so the check can depend on both.
  const QString refusal = InvNumRefusal(old, value, integer);
  if (!refusal.isEmpty()) {
    ShowMessage(refusal);
    return;
  }
  // For a whole-number column the entry is reduced to plain digits, so " 0042" is stored as "42".
  // In a text column it stays as typed.
  if (integer) value = QString::number(value.trimmed().toLongLong());
  const int key = FieldIntOf(*FRec, QStringLiteral("OfcKey"));
  ChangeInventoryNumber(key, FieldIntOf(*FRec, QStringLiteral("OfcNum")), old, value);
  // The key was taken from the record before the change, so the list can return to the same card
  // even if its new number moves it elsewhere in the sort order.
  LocateKey(Variant(key));
  Reopen();
  DoDataChanged();
}

void TGridCards::nChgCommClick() {
  if (!ReadCurrentCard()) return;
  const QString old = FRec->FieldByName(QStringLiteral("Comm"))->GetAsString();
  QString value = old;
  if (!TFormString::InputString(QStringLiteral("Изменение комментария"), QStringLiteral("Задайте комментарий"), actChange, false, value))
    return;
  // The comparison ignores case, so changing only the case of letters counts as no change and
  // nothing is written.
  if (value.compare(old, Qt::CaseInsensitive) == 0) {
    ShowMessage(QStringLiteral("Комментарий не изменился"));
    return;
  }
  const int key = FieldIntOf(*FRec, QStringLiteral("OfcKey"));
  ChangeCardComment(key, FieldIntOf(*FRec, QStringLiteral("OfcNum")), old, value);
  LocateKey(Variant(key));
  Reopen();
  DoDataChanged();
}

// Shows the event log for the whole card table, newest first, and is not limited to the current
// card. The constructor offers the command only in developer mode.
void TGridCards::nHstClick() {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT LogID,TblName,EventDate,Comm,Usr,UsrName"), QStringLiteral("FROM AmbEventLog"),
                 QStringLiteral("WHERE TblName=") + SqlStrLiteral(QStringLiteral("MFCard")), QStringLiteral("ORDER BY EventDate DESC, ID DESC")});
  ShowQueryGrid(&q, QStringLiteral("История правки"));
  q.Close();
}

void TGridCards::NAmrNormClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty() || !AssetsCardFileHooks::ChooseMoveDoc) return;
  if (!ReadCurrentCard()) ShowMessage(QStringLiteral("Не могу прочитать запись"));
  int doc = 0;
  if (!AssetsCardFileHooks::ChooseMoveDoc(this, doc)) return;
  // The keys are collected after the document has been chosen, so cancelling leaves the marks as
  // they were. The current row is marked only when nothing else is.
  const QList<int> keys = MarkedKeys(DataGrid()->SelectedRows().Count() == 0);
  QStringList messages;
  // The third argument tells the recalculation that it works on a single card. Messages are
  // gathered during the run and shown once it has ended, so no dialog interrupts it.
  const int changed = RecalcCardNorms(doc, keys, keys.size() == 1, messages);
  for (const QString& m : messages) ShowMessage(m);
  if (changed == 0) return;
  const Variant key = CurrentKey();
  QList<Variant> marked;
  for (int k : keys) marked << Variant(k);
  LocateKey(key);
  Reopen();
  // The marks stay on the cards after the run.
  for (const Variant& k : marked)
    if (ds->Locate(QStringLiteral("OfcKey"), k, 0)) DataGrid()->SelectedRows().SetCurrentRowSelected(true);
  LocateKey(key);
}

void TGridCards::NChgSelClick() {
  TAmbDBGrid* grid = DataGrid();
  TDataSet* ds = GetDataSet();
  if (!grid || !ds || !ds->Active() || ds->IsEmpty() || !AssetsCardFileHooks::AskMassChange) return;
  if (!ReadCurrentCard()) ShowMessage(QStringLiteral("Не могу прочитать запись"));
  TCardMassChange change;
  // Values borrows the window's own record and does not own it. Place is read from that same
  // record after the hook returns, so whatever the hook left there is what the change uses.
  change.Values = FRec.get();
  if (!AssetsCardFileHooks::AskMassChange(this, change)) return;
  const QList<int> keys = MarkedKeys(grid->SelectedRows().Count() == 0);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The accounting period is read for the workplace held in the record, and only if Place is among
  // the ticked fields; otherwise change.Period keeps its initial value.
  if (change.Ticked.contains(QStringLiteral("Place"), Qt::CaseInsensitive))
    change.Period = ReadCalcPeriod(&q, FRec->FieldByName(QStringLiteral("Place"))->GetAsString(), false);
  if (change.Ticked.contains(QStringLiteral("Account"), Qt::CaseInsensitive) ||
      change.Ticked.contains(QStringLiteral("AccLoss"), Qt::CaseInsensitive)) {
    q.Close();
    // The earliest closing date in the current chart is needed only when an account is being
    // changed. MIN over no rows gives NULL, and CloseDate then keeps its initial value.
    RunQueryLines(&q, true, {QStringLiteral("SELECT MIN(DateClose) FROM buhost WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id"))});
    if (!q.IsEmpty() && !q.Fields(0)->IsNull()) change.CloseDate = q.Fields(0)->AsDateTime();
    q.Close();
  }
  const QList<int> changed = ChangeMarkedCards(change, keys);
  if (changed.isEmpty()) return;
  // Only the cards changed lose their marks, and only once the run is stored.
  const Variant key = CurrentKey();
  LocateKey(key);
  Reopen();
  for (int k : keys)
    if (!changed.contains(k) && ds->Locate(QStringLiteral("OfcKey"), Variant(k), 0)) grid->SelectedRows().SetCurrentRowSelected(true);
  ds->Locate(QStringLiteral("OfcKey"), key, 0);
}

void TGridCards::nRevalueClick() {
  TAmbDBGrid* grid = DataGrid();
  TDataSet* ds = GetDataSet();
  if (!grid || !ds || !ds->Active() || ds->IsEmpty() || !AssetsCardFileHooks::RevalueCards) return;
  // The hook receives just the window, so the cards to revalue are those marked in its grid;
  // marking the current row makes sure that there is at least one.
  if (grid->SelectedRows().Count() == 0) grid->SelectedRows().SetCurrentRowSelected(true);
  if (!AssetsCardFileHooks::RevalueCards(this)) return;
  const Variant key = CurrentKey();
  LocateKey(key);
  Reopen();
}

// Returns the chosen card's key, or 0 if the user cancels or the card cannot be read. Name and
// OfcNum are written only on success, so after a 0 the caller still has its old values.
int SelectCardFromList(int Budget, TFltField* CouFilter, QString& Name, int& OfcNum, const QString& Place, int CouCode) {
  TGridCards list(nullptr);
  // The sub-type first: it brings the chooser's own saved filter, which the fixed values follow.
  list.SetSubType(QStringLiteral("OnFlt"));
  // Including actSelect makes Execute treat the window as a chooser, which keeps the Budget
  // assigned below from being replaced by the current one. Adding, changing and deleting are not
  // offered.
  list.SetActions(MakeActionSet({actView, actSelect, actFilter, actSort}));
  list.BudCode = Budget;
  if (list.FltCou) {
    // With a filter given, its state is copied through strings, and the centre is locked only if
    // that filter is on. Without one, exactly CouCode is ticked, all other centres are cleared,
    // and the user cannot alter the choice.
    if (CouFilter) {
      QStringList state;
      CouFilter->SaveToStrings(&state);
      bool partial = false;
      list.FltCou->LoadFromStrings(state, partial);
      list.FltCou->CanRestored = false;
      if (list.FltCou->GetIsOn()) list.FltCou->SetUsrEdit(false);
    } else {
      for (int i = 0; i < list.FltCou->GetItemCount(); ++i) {
        const int code = list.FltCou->GetItem(i).Code;
        list.FltCou->SetItemChecked(code, code == CouCode);
      }
      list.FltCou->CanRestored = false;
      list.FltCou->SetUsrEdit(false);
    }
  }
  if (list.FltWrp) {
    // An empty Place switches the filter off, so cards of all workplaces are offered. This also
    // overrides the section's workplace that the constructor put in.
    list.FltWrp->SetValueText(0, Place);
    list.FltWrp->SetIsOn(!Place.isEmpty());
  }
  Variant key;
  if (!list.ExecuteSelect(key) || key.IsNull() || key.ToInt() == 0) return 0;
  // The card is read from the database by key because the list's columns are made for display; the
  // name is trimmed before it goes to the caller.
  TMFCardRec card;
  if (!card.ReadByKey(key)) return 0;
  Name = card.FieldByName(QStringLiteral("Name"))->GetAsString().trimmed();
  OfcNum = card.FieldByName(QStringLiteral("OfcNum"))->GetAsInteger();
  return key.ToInt();
}
