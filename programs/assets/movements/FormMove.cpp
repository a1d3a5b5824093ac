#include "FormMove.h"

#include "AssetRefNumbers.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "CardNumbers.h"
#include "BuhCombos.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DateEdit.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "GridCards.h"
#include "GridDragMet.h"
#include "GridMove.h"
#include "GridMFCardLst.h"
#include "MfRec.h"
#include "MfRefs.h"
#include "MfRight.h"
#include "MfSection.h"
#include "MfUtils.h"
#include "MonthYearEdit.h"
#include "MoveRules.h"
#include "NewWidget.h"
#include "Prompter.h"
#include "ShpzRef.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

// Labelled editors in columns of a grid, a reference's name beside its lookup.
struct TColumns {
  QWidget* Owner;
  QGridLayout* G;
  QHash<QWidget*, QLabel*>* Labels;
  int Row[2] = {0, 0};

  template <class T>
  T* Add(int Col, const QString& Caption, const char* Name, const char* Field) {
    auto* label = new QLabel(Caption, Owner);
    auto* e = new T(Owner);
    e->setObjectName(QString::fromLatin1(Name));
    if constexpr (std::is_same_v<T, TMonthYearEdit>)
      e->SetFldRecName(QString::fromLatin1(Field));
    else
      e->SetFieldName(QString::fromLatin1(Field));
    G->addWidget(label, Row[Col], Col * 3);
    int span = 2;
    if constexpr (std::is_same_v<T, TAmbFldRefLookup>) {
      auto* name = new TAmbLabel(Owner);
      name->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Name"));
      name->SetBevelInner(bvLowered);
      name->setMinimumWidth(120);
      e->SetDisplayControl(name);
      G->addWidget(name, Row[Col], Col * 3 + 2);
      span = 1;
      e->setFixedWidth(90);
    }
    G->addWidget(e, Row[Col], Col * 3 + 1, 1, span);
    Labels->insert(e, label);
    ++Row[Col];
    return e;
  }
};

QGridLayout* NewGrid(QWidget* Owner) {
  auto* g = new QGridLayout(Owner);
  g->setContentsMargins(6, 6, 6, 6);
  g->setColumnStretch(2, 1);
  g->setColumnStretch(5, 1);
  return g;
}

}  // namespace

TFormMove::TFormMove(QWidget* Parent) : TChildFormAvto(Parent), FCard(std::make_unique<TMFCardRec>()) {
  setObjectName(QStringLiteral("FormMove"));
  DesignCaption = QStringLiteral("Карточка движений основного средства");
  setWindowTitle(DesignCaption);
  PMain = NewNamed<QWidget>(this, QStringLiteral("PMain"));
  auto* v = new QVBoxLayout(PMain);
  v->setContentsMargins(4, 4, 4, 4);

  auto* head = new QWidget(PMain);
  TColumns h{head, NewGrid(head), &FLabels};
  eDocNum = h.Add<TFldEdit>(0, QStringLiteral("№ Документа"), "eDocNum", "DocNum");
  eDocDate = h.Add<TDateEdit>(0, QStringLiteral("Дата документа"), "eDocDate", "DocDate");
  eDocMY = h.Add<TMonthYearEdit>(0, QStringLiteral("Период документа"), "eDocMY", "DocMY");
  eExitMY = h.Add<TMonthYearEdit>(0, QStringLiteral("Период выбытия"), "eExitMY", "");
  EMTCode = h.Add<TAmbFldRefLookup>(1, QStringLiteral("Тип движения"), "EMTCode", "MTCode");
  eKft = h.Add<TFldEdit>(1, QStringLiteral("Коэф-т переоценки"), "eKft", "Kft");
  EIsActExp = h.Add<TFldCheckBox>(1, QStringLiteral("Ввод в эксплуатацию"), "EIsActExp", "IsActExp");
  eDocComm = h.Add<TFldEdit>(1, QStringLiteral("Комментарий док."), "eDocComm", "DocComm");
  EFlgNoObor = h.Add<TFldCheckBox>(1, QStringLiteral("Не входит в оборотную ведомость"), "EFlgNoObor", "FlgNoObor");
  v->addWidget(head);

  auto* pages = new TAmbPageControl(PMain);
  pages->setObjectName(QStringLiteral("Page"));
  pgCard = pages->AddPage(QStringLiteral("Карточка"), QStringLiteral("pgCard"));
  TColumns c{pgCard, NewGrid(pgCard), &FLabels};
  ECard = c.Add<TFldEdit>(0, QStringLiteral("Карточка     №"), "ECard", "OfcNum");
  ECard->SetButtonEditStyle(AmbBESCustom);
  ECard->OnButtonClick = [this](QObject*) { ChooseCard(QString()); };
  ECard->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    if (FieldChanged("OfcNum") && ModeIn(Mode, {actMoveIn, actMoveOut})) ChooseCard(ECard->text().trimmed());
  };
  eName = c.Add<TFldEdit>(0, QStringLiteral("Название"), "eName", "Name");
  eName->setMinimumWidth(240);
  EOftype = c.Add<TFldComboBox>(0, QStringLiteral("Тип"), "EOftype", "Oftype");
  EOftype->SetIsNumeric(true);
  EOftype->SetChoiceList({QStringLiteral("Прочие;1"), QStringLiteral("Автотранспорт;2")});
  EOftype->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EOftypeUpdateRecord(); };
  eBegDateEdit = c.Add<TDateEdit>(0, QStringLiteral("Дата приобр. ОС"), "eBegDateEdit", "BegDate");
  eAmrMY = c.Add<TMonthYearEdit>(0, QStringLiteral("Начало начисления амортизации"), "eAmrMY", "AmrMY");
  eLastSum = c.Add<TFldEdit>(0, QStringLiteral("Последнее нач."), "eLastSum", "LastSum");
  eLastMon = c.Add<TFldEdit>(0, QStringLiteral("Число месяцев, за которые велись нач."), "eLastMon", "LastMon");
  EKrOrgCode = c.Add<TAmbFldRefLookup>(0, QStringLiteral("Поставщик"), "EKrOrgCode", "KrOrgCode");
  EDbOrgCode = c.Add<TAmbFldRefLookup>(0, QStringLiteral("Покупатель"), "EDbOrgCode", "DbOrgCode");
  EMaker = c.Add<TFldEdit>(1, QStringLiteral("Изготовитель"), "EMaker", "Maker");
  EModel = c.Add<TFldEdit>(1, QStringLiteral("Модель"), "EModel", "Model");
  EPassport = c.Add<TFldEdit>(1, QStringLiteral("Паспорт"), "EPassport", "Passport");
  ESerNum = c.Add<TFldEdit>(1, QStringLiteral("Серийный №"), "ESerNum", "SerNum");
  EActNum = c.Add<TFldEdit>(1, QStringLiteral("Акт о вводе в эксплуатацию:"), "EActNum", "ActNum");
  EActMY = c.Add<TMonthYearEdit>(1, QStringLiteral("Период"), "EActMY", "ActMY");
  ESrc = c.Add<TFldEdit>(1, QStringLiteral("Источник"), "ESrc", "Src");
  EMnfDate = c.Add<TDateEdit>(1, QStringLiteral("Дата выпуска"), "EMnfDate", "MnfDate");
  EComm = c.Add<TFldEdit>(1, QStringLiteral("Комментарий"), "EComm", "Comm");
  // The card's own field: shown from the card, written to it by the save.
  ELocation = c.Add<TFldEdit>(1, QStringLiteral("Местонахождение объекта"), "ELocation", "");
  c.G->setRowStretch(std::max(c.Row[0], c.Row[1]), 1);

  const auto side = [&](const char* Caption, const char* PageName, bool Kr) {
    QWidget* p = pages->AddPage(QString::fromUtf8(Caption), QLatin1String(PageName));
    TColumns s{p, NewGrid(p), &FLabels};
    const QString pre = Kr ? QStringLiteral("Kr") : QStringLiteral("Db");
    const auto name = [&](const char* Base) { return (QStringLiteral("E") + pre + QLatin1String(Base)).toLatin1(); };
    const auto field = [&](const char* Base) { return (pre + QLatin1String(Base)).toLatin1(); };
    struct Item {
      int Col;
      const char* Caption;
      const char* Base;
      int Kind;  // 0 edit, 1 lookup
    };
    QHash<QString, QWidget*> made;
    const Item items[] = {{0, "Инвентарный №", "InvNum", 0},   {0, "Перв. стоимость", "Cost", 0},
                          {0, "Износ", "Loss", 0},             {0, "Срок амортизации", "AmrMonth", 0},
                          {0, "Годовая норма", "AmrNormCur", 0}, {0, "Поправочная норма", "AmrNorm", 0},
                          {0, "Код бюдж.класс.", "Cbc", 0},     {1, "Подразделение", "SbdCode", 1},
                          {1, "МОЛ", "EmpCode", 1},            {1, "Балансовый счет", "Account", 1},
                          {1, "Баланс.счет износа", "AccLoss", 1}, {1, "Шифр затрат", "LosCode", 1},
                          {1, "Шифр аналит.учета", "AnlCode", 1}, {1, "Шифр оборудования", "EqpCode", 1},
                          {1, "Шифр норм амор.", "AmrCode", 1}, {1, "Шифр группы амор.", "AmrGroup", 1},
                          {1, "Бюджет", "BudCode", 1},         {1, "Рабочее место", "Place", 1},
                          {1, "Номенклатура", "CodeNom", 1}};
    for (const Item& i : items) {
      const QByteArray n = name(i.Base), f = field(i.Base);
      made.insert(QLatin1String(i.Base), i.Kind == 0 ? static_cast<QWidget*>(s.Add<TFldEdit>(i.Col, QString::fromUtf8(i.Caption), n.constData(), f.constData()))
                                                     : s.Add<TAmbFldRefLookup>(i.Col, QString::fromUtf8(i.Caption), n.constData(), f.constData()));
    }
    auto* noCalc = s.Add<TFldComboBox>(0, QStringLiteral("Начислять"), name("FlgNoCalc").constData(), field("FlgNoCalc").constData());
    noCalc->SetIsNumeric(true);
    noCalc->SetChoiceList({QStringLiteral("Да;0"), QStringLiteral("Нет;1")});
    if (Kr) {
      EKrFlgNorm = s.Add<TFldCheckBox>(0, QStringLiteral("Учитывать"), "EKrFlgNorm", "KrFlgNorm");
      EKrFlgNoCalc = noCalc;
    } else {
      EDbFlgNorm = s.Add<TFldComboBox>(0, QStringLiteral("Учитывать"), "EDbFlgNorm", "DbFlgNorm");
      EDbFlgNorm->SetIsNumeric(true);
      EDbFlgNorm->SetChoiceList({QStringLiteral("Не учитывать;0"), QStringLiteral("Учитывать;1")});
    }
    s.G->setRowStretch(std::max(s.Row[0], s.Row[1]), 1);
    return std::make_pair(p, made);
  };
  auto [kr, krMade] = side("Приход", "pgKr", true);
  auto [db, dbMade] = side("Расход", "pgDb", false);
  pgKr = kr;
  pgDb = db;
  const auto krEdit = [&](const char* B) { return static_cast<TFldEdit*>(krMade.value(QLatin1String(B))); };
  const auto krLook = [&](const char* B) { return static_cast<TAmbFldRefLookup*>(krMade.value(QLatin1String(B))); };
  eKrInvNum = krEdit("InvNum");
  eKrCost = krEdit("Cost");
  eKrLoss = krEdit("Loss");
  eKrAmrMonth = krEdit("AmrMonth");
  eKrAmrNormCur = krEdit("AmrNormCur");
  eKrAmrNorm = krEdit("AmrNorm");
  EKrCbc = krEdit("Cbc");
  EKrSbdCode = krLook("SbdCode");
  EKrEmpCode = krLook("EmpCode");
  EKrAccount = krLook("Account");
  EKrAccLoss = krLook("AccLoss");
  EKrLosCode = krLook("LosCode");
  EKrAnlCode = krLook("AnlCode");
  EKrEqpCode = krLook("EqpCode");
  EKrAmrCode = krLook("AmrCode");
  eKrAmrGroup = krLook("AmrGroup");
  EKrBudCode = krLook("BudCode");
  EKrPlace = krLook("Place");
  EKrCodeNom = krLook("CodeNom");
  eDbInvNum = static_cast<TFldEdit*>(dbMade.value(QStringLiteral("InvNum")));
  eDbCost = static_cast<TFldEdit*>(dbMade.value(QStringLiteral("Cost")));
  eDbLoss = static_cast<TFldEdit*>(dbMade.value(QStringLiteral("Loss")));
  eDbAmrMonth = static_cast<TFldEdit*>(dbMade.value(QStringLiteral("AmrMonth")));
  EDbEmpCode = static_cast<TAmbFldRefLookup*>(dbMade.value(QStringLiteral("EmpCode")));
  EDbAccount = static_cast<TAmbFldRefLookup*>(dbMade.value(QStringLiteral("Account")));
  EDbAmrCode = static_cast<TAmbFldRefLookup*>(dbMade.value(QStringLiteral("AmrCode")));
  EKrCbc->setMinimumWidth(180);
  EKrCbc->SetButtonEditStyle(AmbBESCustom);
  EKrCbc->OnButtonClick = [this](QObject*) { SelectCbcForEdit(EKrCbc, false); };
  EKrEmpCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    if (FieldChanged("KrEmpCode")) EKrEmpCodeUpdateRecord();
  };
  eKrAmrMonth->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    if (FieldChanged("KrAmrMonth")) eKrAmrMonthUpdateRecord();
  };
  EKrAmrCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    if (FieldChanged("KrAmrCode")) EKrAmrCodeUpdateRecord();
  };
  eKrAmrGroup->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    if (FieldChanged("KrAmrGroup")) eKrAmrGroupUpdateRecord();
  };
  eKrAmrGroup->OnUpdateDisplayControl = [this](QObject*) { eKrAmrGroupUpdateDisplayControl(); };
  EKrCodeNom->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    if (FieldChanged("KrCodeNom")) EKrCodeNomUpdateRecord();
  };

  pgAvto = pages->AddPage(QStringLiteral("Автотранспорт"), QStringLiteral("pgAvto"));
  TColumns a{pgAvto, NewGrid(pgAvto), &FLabels};
  ERace = a.Add<TFldEdit>(0, QStringLiteral("Пробег"), "ERace", "Race");
  EGosNum = a.Add<TFldEdit>(0, QStringLiteral("Гос.номер"), "EGosNum", "GosNum");
  ETpSer = a.Add<TFldEdit>(0, QStringLiteral("Серия тех.паспорта"), "ETpSer", "TpSer");
  ETpNum = a.Add<TFldEdit>(0, QStringLiteral("№ тех.паспорта"), "ETpNum", "TpNum");
  EAvType = a.Add<TAmbFldRefLookup>(1, QStringLiteral("Марка(автомобиля)"), "EAvType", "AvType");
  EAvGrp = a.Add<TAmbFldRefLookup>(1, QStringLiteral("Экспл. группа"), "EAvGrp", "AvGrp");
  a.G->setRowStretch(std::max(a.Row[0], a.Row[1]), 1);
  pgChr = pages->AddPage(QStringLiteral("Краткая инд характеристика"), QStringLiteral("pgChr"));
  pgDragMet = pages->AddPage(QStringLiteral("Драг.металлы"), QStringLiteral("pgDragMet"));
  pgProv = pages->AddPage(QStringLiteral("Проводки"), QStringLiteral("pgProv"));
  pages->setCurrentIndex(0);
  v->addWidget(pages, 1);
  AddControl(PMain, 1);
  SetPageControl(pages);
  resize(900, 560);
}

TFormMove::~TFormMove() {
  delete PMain;
  PMain = nullptr;
}

int TFormMove::PageIndexOf(const QWidget* Page) const {
  for (int i = 0; PageControl && i < PageControl->count(); ++i)
    if (PageControl->widget(i) == Page) return i;
  return -1;
}

void TFormMove::ShowPage(QWidget* Page, bool Visible) {
  if (PageControl) PageControl->setTabVisible(PageIndexOf(Page), Visible);
}

int TFormMove::IntField(const char* Name) const { return FieldIntOf(Record, QLatin1String(Name)); }

bool TFormMove::FieldChanged(const char* Name) {
  const QString value = FieldTextOf(Record, QLatin1String(Name));
  const QString key = QLatin1String(Name);
  if (FHandled.contains(key) && FHandled.value(key) == value) return false;
  FHandled.insert(key, value);
  return true;
}

void TFormMove::ReadDocument() {
  DocReg = OwnCouNo();
  DocPlace.clear();
  DocPlan = CurrentPlanId();
  const int doc = IntField("DocCode");
  if (doc == 0) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT COALESCE(Reg,0), Place, Plan_Id, ExitMY FROM MfMoveDoc WHERE i_key=") + SqlIntLiteral(doc)});
  if (!TryRunQuery(&q, true) || q.IsEmpty()) return;
  DocReg = q.Fields(0)->AsInteger();
  DocPlace = q.Fields(1)->AsString().trimmed();
  if (!q.Fields(2)->AsString().trimmed().isEmpty()) DocPlan = q.Fields(2)->AsString().trimmed();
  if (!q.Fields(3)->IsNull() && eExitMY->GetValue().IsZero()) eExitMY->SetValue(q.Fields(3)->AsDateTime());
}

void TFormMove::SetRecord(TFldsRec* Rec) {
  FCard->ClearValues();
  const int card = FieldIntOf(Rec, QStringLiteral("OfcCode"));
  if (card != 0) FCard->ReadByKey(Variant(card));
  TChildFormAvto::SetRecord(Rec);
}

void TFormMove::RecordChanged() {
  if (!FRefsBound) {
    FRefsBound = true;
    const std::pair<TAmbFldRefLookup*, int> refs[] = {
        {EMTCode, kMfMoveTypeRef}, {EKrSbdCode, kSbdRefNo},     {EKrEmpCode, kMolRefNo},     {EKrAccount, kChartRefNo},
        {EKrAccLoss, kChartRefNo}, {EKrLosCode, kShpzRef},      {EKrAnlCode, kMfAnlRef},     {EKrEqpCode, kMfEqpRef},
        {EKrAmrCode, kMfAmrShifrRef}, {eKrAmrGroup, kMfAmrGroupRef}, {EKrBudCode, kBudgetRefNo}, {EKrPlace, kPlaceRefNo},
        {EKrCodeNom, kNomRefNo},   {EKrOrgCode, kFirmRefNo},    {EDbOrgCode, kFirmRefNo},    {EAvType, kAvTypeRefNo},
        {EAvGrp, kAvGroupRefNo}};
    for (const auto& [lookup, number] : refs) SetupAssetLookup(lookup, number, FLabels.value(lookup), 90);
    for (const char* base : {"SbdCode", "EmpCode", "Account", "AccLoss", "LosCode", "AnlCode", "EqpCode", "AmrCode", "AmrGroup",
                             "BudCode", "Place", "CodeNom"}) {
      const int no = QByteArray(base) == "SbdCode" ? kSbdRefNo : QByteArray(base) == "EmpCode" ? kMolRefNo
                   : QByteArray(base) == "Account" || QByteArray(base) == "AccLoss" ? kChartRefNo
                   : QByteArray(base) == "LosCode" ? kShpzRef : QByteArray(base) == "AnlCode" ? kMfAnlRef
                   : QByteArray(base) == "EqpCode" ? kMfEqpRef : QByteArray(base) == "AmrCode" ? kMfAmrShifrRef
                   : QByteArray(base) == "AmrGroup" ? kMfAmrGroupRef : QByteArray(base) == "BudCode" ? kBudgetRefNo
                   : QByteArray(base) == "Place" ? kPlaceRefNo : kNomRefNo;
      auto* lookup = pgDb->findChild<TAmbFldRefLookup*>(QStringLiteral("EDb") + QLatin1String(base));
      SetupAssetLookup(lookup, no, FLabels.value(lookup), 90);
    }
  }
  TChildFormAvto::RecordChanged();
}

void TFormMove::GetModeName(QString& Text) {
  switch (Mode) {
    case actAdd:
    case actMoveIn:
    case actMoveOut: Text = QStringLiteral("Добавление"); return;
    case actDelete: Text = QStringLiteral("Удаление"); return;
    case actRollBack: Text = QStringLiteral("Откат"); return;
    case actDocOnly: Text = QStringLiteral("Изменение документа"); return;
    default: TChildFormAvto::GetModeName(Text);
  }
}

void TFormMove::GetCaptionText(QString& Text) {
  switch (IntField("FlgDir")) {
    case 1: Text = QStringLiteral("Поступление основного средства"); return;
    case 2: Text = QStringLiteral("Перемещение основного средства"); return;
    case 3: Text = QStringLiteral("Выбытие основного средства"); return;
    default: Text = QStringLiteral("Карточка движений основного средства");
  }
}

void TFormMove::GetOkCaption(QString& Text) {
  switch (Mode) {
    case actMoveIn: Text = QStringLiteral("Переместить"); return;
    case actRollBack: Text = QStringLiteral("Откатить"); return;
    case actMoveOut: Text = QStringLiteral("Вывести"); return;
    case actDelete: Text = QStringLiteral("Удалить"); return;
    default: TChildFormAvto::GetOkCaption(Text);
  }
}

void TFormMove::TranslateModeSet(const TActionSet& Set, TActionSet& Result) {
  Result = Set;
  if (InActionSet(actAdd, Set)) {
    Result.set(size_t(actMoveIn));
    Result.set(size_t(actMoveOut));
  }
  if (InActionSet(actChange, Set)) Result.set(size_t(actDocOnly));
  if (InActionSet(actDelete, Set)) Result.set(size_t(actRollBack));
}

void TFormMove::BindControls() {
  TChildFormAvto::BindControls();
  ReadDocument();
  FHandled.clear();
  for (const char* name : {"OfcNum", "KrEmpCode", "KrAmrMonth", "KrAmrCode", "KrAmrGroup", "KrCodeNom"}) FieldChanged(name);
  if (TMfSection* s = SectionAssets(); s && s->HasLocationColumn()) ELocation->setText(FieldTextOf(FCard.get(), QStringLiteral("Location")));
  if (Mode == actMoveOut && eExitMY->GetValue().IsZero()) eExitMY->SetValue(TDateTime::Today());
  if (eExitMY->GetValue().IsZero() && !FCard->FindField(QStringLiteral("ExitMY"))->IsNull())
    eExitMY->SetValue(FCard->FieldByName(QStringLiteral("ExitMY"))->GetAsDateTime());
}

void TFormMove::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  const int dir = IntField("FlgDir");
  TMfSection* s = SectionAssets();
  // What comes from the document is never typed here.
  for (QWidget* w : {static_cast<QWidget*>(eDocNum), static_cast<QWidget*>(eDocDate), static_cast<QWidget*>(eDocMY),
                     static_cast<QWidget*>(eExitMY), static_cast<QWidget*>(EMTCode), static_cast<QWidget*>(eLastSum),
                     static_cast<QWidget*>(eLastMon), static_cast<QWidget*>(EKrBudCode)})
    SetControlEnabled(w, false);
  eExitMY->setVisible(dir == 3);
  FLabels.value(eExitMY)->setVisible(dir == 3);
  for (QWidget* w : {static_cast<QWidget*>(eKft), static_cast<QWidget*>(EIsActExp)}) {
    w->setVisible(dir == 2);
    if (QLabel* l = FLabels.value(w)) l->setVisible(dir == 2);
  }
  const bool noObor = s && s->HasNoOborColumn();
  EFlgNoObor->setVisible(noObor);
  FLabels.value(EFlgNoObor)->setVisible(noObor);
  const bool location = s && s->HasLocationColumn();
  ELocation->setVisible(location);
  FLabels.value(ELocation)->setVisible(location);
  const bool places = s && s->HasPlaceColumns();
  EKrPlace->Required = places;
  for (auto [lookup, shown] : {std::pair{EKrPlace, places}, std::pair{EKrOrgCode, dir == 1}, std::pair{EDbOrgCode, dir == 3}}) {
    lookup->setVisible(shown);
    FLabels.value(lookup)->setVisible(shown);
    if (QWidget* name = findChild<QWidget*>(lookup->objectName() + QStringLiteral("Name"))) name->setVisible(shown);
  }
  eName->Required = true;
  eBegDateEdit->Required = true;
  ShowPage(pgDb, dir != 1 && ModeIn(Mode, {actChange, actDelete, actView, actMoveIn, actRollBack, actDocOnly, actMoveOut}));
  SetControlEnabled(pgDb, false);
  ShowPage(pgAvto, IntField("Oftype") == 2);
  ShowPage(pgChr, dir == 1);
  ShowPage(pgDragMet, true);
  if (Mode == actChange && dir == 3) {
    SetControlEnabled(pgCard, false);
    SetControlEnabled(ECard, false);
  }
  if (Mode == actDocOnly) {
    // Only what describes the document may change: the card stays as the line left it.
    for (QWidget* w : PMain->findChildren<QWidget*>()) {
      if (qobject_cast<TFldEdit*>(w) || qobject_cast<TAmbFldRefLookup*>(w) || qobject_cast<TFldComboBox*>(w) ||
          qobject_cast<TFldCheckBox*>(w) || qobject_cast<TDateEdit*>(w) || qobject_cast<TMonthYearEdit*>(w))
        w->setEnabled(false);
    }
    for (QWidget* w : {static_cast<QWidget*>(eDocComm), static_cast<QWidget*>(EFlgNoObor), static_cast<QWidget*>(eKft),
                       static_cast<QWidget*>(EIsActExp)})
      w->setEnabled(true);
  }
}

TFormClass TFormMove::GetPageFormClass(int Index) {
  const QWidget* p = GetPage(Index);
  if (p == pgChr) return TFormClass::Of<TGridMFCardLst>();
  if (p == pgDragMet) return TFormClass::Of<TGridDragMet>();
  if (p == pgProv) return TFormClass::Of<TGridMfMoveProv_>();
  return {};
}

void TFormMove::InitPageForm(TAmbForm* Form, int Index) {
  TChildFormAvto::InitPageForm(Form, Index);
  if (auto* prov = qobject_cast<TGridParProv*>(Form)) {
    prov->NumField = QStringLiteral("DocNum");
    prov->DateField = QStringLiteral("DocDate");
    prov->SetHTableId(QStringLiteral("MFMove"));
  }
}

bool TFormMove::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  if (Mode == actDocOnly || !IsEditMode(Mode)) {
    Result = MakeActionSet({actView});
    return false;
  }
  return TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
}

void TFormMove::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  eKrAmrMonth->Required = Active && IntField("KrFlgNoCalc") == 0;
  EKrCbc->Required = Active;
}

bool TFormMove::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  if (!ModeIn(Mode, {actAdd, actChange}) || Mode == actDocOnly) return true;
  eKrAmrGroupUpdateDisplayControl();
  const QString term = TermRefusal(IntField("KrAmrMonth"), BegYear, EndYear);
  if (!term.isEmpty()) {
    ShowMessage(term);
    PageControl->setCurrentWidget(pgKr);
    eKrAmrMonth->setFocus();
    return false;
  }
  if (Mode != actChange || IntField("FlgDir") != 3) {
    if (EDbFlgNorm && Record->FindField(QStringLiteral("DbFlgNorm")))
      Record->FieldByName(QStringLiteral("DbFlgNorm"))->SetAsInteger(std::max(0, EDbFlgNorm->currentIndex()));
  }
  if (LossExceedsCost(*Record)) {
    ShowMessage(QStringLiteral("Первоначальный износ не может быть больше стоимости"));
    PageControl->setCurrentWidget(pgKr);
    eKrLoss->setFocus();
    return false;
  }
  return true;
}

bool TFormMove::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  const int card = IntField("OfcCode");
  if (ModeIn(Mode, {actMoveIn, actMoveOut}) && Mode != actAdd && card == 0) {
    ShowMessage(QStringLiteral("Необходимо выбрать карточку"));
    PageControl->setCurrentWidget(pgCard);
    ECard->setFocus();
    return false;
  }
  return true;
}

bool TFormMove::SaveRecord(int SaveMode, TFldsRec* Rec) {
  (void)SaveMode;
  auto* line = dynamic_cast<TTableRec*>(Rec);
  if (!line || !WritesRecord) return TChildFormAvto::SaveRecord(SaveMode, Rec);
  TMoveWrite w;
  w.Action = Mode == actCopy ? actAdd : Mode;
  w.ExitMY = eExitMY->GetValue();
  TMfSection* s = SectionAssets();
  w.SetLocation = s && s->HasLocationColumn() && ModeIn(Mode, {actAdd, actChange}) && Mode != actDocOnly;
  w.Location = ELocation->text().trimmed();
  w.DocPlan = DocPlan;
  // A new document is stored with its first line.
  if (w.Action != actChange && w.Action != actDocOnly && w.Action != actDelete && !RunBeforeInsert(Rec)) return false;
  if (!WriteMoveLine(w, *line, *FCard)) return false;
  if (ModeIn(Mode, {actAdd})) ResultMode = actChange;
  UnlockRecord(Rec);
  return true;
}

bool TFormMove::TakeCard(int OfcKey) {
  const QString refusal = OfcKey == 0 ? QString() : CardChoiceRefusal(OfcKey, FieldTextOf(Record, QStringLiteral("DocMY")).isEmpty()
                                                                                  ? TDateTime()
                                                                                  : Record->FieldByName(QStringLiteral("DocMY"))->GetAsDateTime());
  FCard->ClearValues();
  if (refusal.isEmpty() && OfcKey != 0) FCard->ReadByKey(Variant(OfcKey));
  if (!refusal.isEmpty()) ShowMessage(refusal);
  MoveFromCard(*FCard, *Record);
  if (!refusal.isEmpty() || OfcKey == 0) Record->FieldByName(QStringLiteral("OfcCode"))->SetAsInteger(0);
  BindControls();
  ApplyModeToControls();
  return refusal.isEmpty() && OfcKey != 0;
}

void TFormMove::ChooseCard(const QString& Typed) {
  bool isNumber = true;
  const int typed = Typed.isEmpty() ? 0 : Typed.toInt(&isNumber);
  if (!Typed.isEmpty() && !isNumber) {
    ShowMessage(QStringLiteral("Целое значение!"));
    return;
  }
  if (ModeIn(Mode, {actAdd}) && Mode != actMoveIn && Mode != actMoveOut) {
    if (!Typed.isEmpty()) return;
    TMfSection* section = SectionAssets();
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    int number = IntField("OfcNum");
    if (!NextCardNumber(&q, number, IntField("OfcCode"), true, FieldTextOf(Record, QStringLiteral("KrAccount")), IntField("KrEmpCode"),
                        DocReg, MoveBudCode(IntField("FlgDir"), IntField("KrBudCode"), IntField("DbBudCode")), MovePlace(Record),
                        section ? section->BillDefaultInt(QStringLiteral("OfcNumGen")) : 0))
      return;
    Record->FieldByName(QStringLiteral("OfcNum"))->SetAsInteger(number);
    ECard->ShowFieldValue();
    FieldChanged("OfcNum");
    return;
  }
  if (!ModeIn(Mode, {actMoveIn, actMoveOut})) return;
  TGridCards list(nullptr);
  list.SetSubType(QStringLiteral("Move"));
  list.SetActions(MakeActionSet({actView, actSelect, actFilter, actSort}));
  list.BudCode = MoveBudCode(IntField("FlgDir"), IntField("KrBudCode"), IntField("DbBudCode"));
  if (list.FltCou) {
    for (int i = 0; i < list.FltCou->GetItemCount(); ++i) {
      const int code = list.FltCou->GetItem(i).Code;
      list.FltCou->SetItemChecked(code, code == DocReg);
    }
    list.FltCou->CanRestored = false;
    list.FltCou->SetUsrEdit(false);
  }
  if (TCustomDBFlt* flt = list.GetFilter())
    if (auto* dbflt = dynamic_cast<TDBFlt*>(flt)) {
      if (TFltField* name = dbflt->FindFieldByName(QStringLiteral("FltName"), QString()); name && !eName->text().trimmed().isEmpty()) {
        name->SetValueText(0, eName->text().trimmed());
        name->SetIsOn(true);
      }
      if (TFltField* number = dbflt->FindFieldByName(QStringLiteral("FltOfcNum"), QString()); number && typed != 0) {
        number->SetValueText(0, QString::number(typed));
        number->SetIsOn(true);
      }
    }
  Variant key;
  if (!list.ExecuteSelect(key)) return;
  TakeCard(key.IsNull() ? 0 : key.ToInt());
  FieldChanged("OfcNum");
}

void TFormMove::EOftypeUpdateRecord() {
  if (!PageControl) return;
  const bool wasActive = PageControl->currentWidget() == pgAvto;
  const bool shown = IntField("Oftype") == 2;
  ShowPage(pgAvto, shown);
  if (wasActive && !shown) PageControl->setCurrentWidget(pgCard);
}

void TFormMove::EKrEmpCodeUpdateRecord() {
  const int sbd = EmpSubdivision();
  if (sbd == 0 || !Record) return;
  Record->FieldByName(QStringLiteral("KrSbdCode"))->SetAsInteger(sbd);
  EKrSbdCode->ShowFieldValue();
}

void TFormMove::eKrAmrMonthUpdateRecord() {
  if (!Record) return;
  if (AskYesNo(QStringLiteral("Пересчитать годовую норму?"), QStringLiteral("Изменился срок амортизации"), true)) {
    const int months = IntField("KrAmrMonth");
    Record->FieldByName(QStringLiteral("KrAmrNormCur"))->SetAsFloat(months == 0 ? 0.0 : RoundToDecimals(2, false, 1200.0 / months));
    eKrAmrNormCur->ShowFieldValue();
  }
}

void TFormMove::eKrAmrGroupUpdateDisplayControl() { AmrGroupYears(IntField("KrAmrGroup"), BegYear, EndYear); }

void TFormMove::eKrAmrGroupUpdateRecord() {
  eKrAmrGroupUpdateDisplayControl();
  if (EndYear * 12 == IntField("KrAmrMonth")) return;
  Record->FieldByName(QStringLiteral("KrAmrMonth"))->SetAsInteger(EndYear * 12);
  eKrAmrMonth->ShowFieldValue();
  FieldChanged("KrAmrMonth");
  eKrAmrMonthUpdateRecord();
}

void TFormMove::EKrAmrCodeUpdateRecord() {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT AmrGroup FROM MfAmrShifr WHERE Id=") + SqlIntLiteral(IntField("KrAmrCode"))});
  if (!TryRunQuery(&q, true)) return;
  TFldRec* group = Record->FieldByName(QStringLiteral("KrAmrGroup"));
  if (q.IsEmpty() || q.Fields(0)->IsNull())
    group->Clear();
  else
    group->SetAsInteger(q.Fields(0)->AsInteger());
  eKrAmrGroup->ShowFieldValue();
  FieldChanged("KrAmrGroup");
  eKrAmrGroupUpdateRecord();
}

void TFormMove::EKrCodeNomUpdateRecord() {
  if (IntField("FlgDir") != 1 || IntField("KrCodeNom") == 0) return;
  if (auto* name = findChild<TAmbLabel*>(QStringLiteral("EKrCodeNomName"))) {
    Record->FieldByName(QStringLiteral("Name"))->SetAsString(name->text().trimmed());
    eName->ShowFieldValue();
  }
}
