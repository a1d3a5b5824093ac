#include "FormHboSel.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbQuery.h"
#include "BuhCombos.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CustomRef.h"
#include "DateEdit.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFormHboSel::TFormHboSel(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormHboSel"));
  WritesRecord = false;
  FixedCaptions = true;
  DesignCaption = QStringLiteral("Формирование проводок");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("HboSel"));
  FRec.DeclareFields({"SumIndex INTEGER", "DateReg SMALLDATETIME", "Deb VARCHAR(30)", "Cre VARCHAR(30)", "DebCBC VARCHAR(25)",
                      "DebCOSGU VARCHAR(3)", "CreCBC VARCHAR(25)", "CreCOSGU VARCHAR(3)", "ZhoCode INTEGER", "HboCode INTEGER"});
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* v = new QVBoxLayout(PMain);
  auto* top = new QWidget(PMain);
  auto* g = new QGridLayout(top);
  g->setContentsMargins(0, 0, 0, 0);
  int row = 0;
  const auto lookup = [](QWidget* Owner, const char* Name, const char* Field) {
    auto* e = new TAmbFldRefLookup(Owner);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    e->setFixedWidth(110);
    auto* name = new TAmbLabel(Owner);
    name->setObjectName(QLatin1String(Name) + QStringLiteral("Name"));
    name->SetBevelInner(bvLowered);
    name->setMinimumWidth(160);
    e->SetDisplayControl(name);
    return std::make_pair(e, static_cast<QWidget*>(name));
  };
  ESumIndex = new TFldComboBox(top);
  ESumIndex->setObjectName(QStringLiteral("ESumIndex"));
  ESumIndex->SetFieldName(QStringLiteral("SumIndex"));
  ESumIndex->SetIsNumeric(true);
  g->addWidget(new QLabel(QStringLiteral("Сумма"), top), row, 0);
  g->addWidget(ESumIndex, row++, 1, 1, 2);
  EDateReg = new TDateEdit(top);
  EDateReg->setObjectName(QStringLiteral("EDateReg"));
  EDateReg->SetFieldName(QStringLiteral("DateReg"));
  EDateReg->Required = true;
  g->addWidget(new QLabel(QStringLiteral("от"), top), row, 0);
  g->addWidget(EDateReg, row++, 1);
  auto [zho, zhoName] = lookup(top, "EZho", "ZhoCode");
  EZho = zho;
  g->addWidget(new QLabel(QStringLiteral("Журнал-ордер"), top), row, 0);
  g->addWidget(EZho, row, 1);
  g->addWidget(zhoName, row++, 2);
  auto [oper, operName] = lookup(top, "EMainOper", "HboCode");
  EMainOper = oper;
  g->addWidget(new QLabel(QStringLiteral("Шаблон"), top), row, 0);
  g->addWidget(EMainOper, row, 1);
  g->addWidget(operName, row++, 2);
  g->setColumnStretch(2, 1);
  v->addWidget(top);
  const auto side = [&](const QString& Caption, bool Debit) {
    auto* box = new QGroupBox(Caption, PMain);
    auto* bg = new QGridLayout(box);
    auto [acc, accName] = lookup(box, Debit ? "EDeb" : "ECre", Debit ? "Deb" : "Cre");
    bg->addWidget(new QLabel(QStringLiteral("Счет"), box), 0, 0);
    bg->addWidget(acc, 0, 1);
    bg->addWidget(accName, 0, 2);
    auto* cbc = new TFldEdit(box);
    cbc->setObjectName(Debit ? QStringLiteral("EDebCBC") : QStringLiteral("ECreCBC"));
    cbc->SetFieldName(Debit ? QStringLiteral("DebCBC") : QStringLiteral("CreCBC"));
    cbc->SetButtonEditStyle(AmbBESCustom);
    cbc->OnButtonClick = [this, Debit](QObject*) { CbcButtonClick(Debit); };
    cbc->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ShowFullTexts(); };
    bg->addWidget(new QLabel(QStringLiteral("КБК"), box), 1, 0);
    bg->addWidget(cbc, 1, 1, 1, 2);
    auto [cosgu, cosguName] = lookup(box, Debit ? "EDebCOSGU" : "ECreCOSGU", Debit ? "DebCOSGU" : "CreCOSGU");
    cosgu->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ShowFullTexts(); };
    bg->addWidget(new QLabel(QStringLiteral("КОСГУ"), box), 2, 0);
    bg->addWidget(cosgu, 2, 1);
    bg->addWidget(cosguName, 2, 2);
    auto* all = new QLabel(box);
    all->setObjectName(Debit ? QStringLiteral("EAllDeb") : QStringLiteral("EAllCre"));
    all->setFrameShape(QFrame::StyledPanel);
    bg->addWidget(all, 3, 0, 1, 3);
    bg->setColumnStretch(2, 1);
    acc->OnUpdateRecord = [this, Debit](QObject*, TFldsRec*, TFldRec*, const QString&) { AccountChosen(Debit); };
    (Debit ? EDeb : ECre) = acc;
    (Debit ? EDebCBC : ECreCBC) = cbc;
    (Debit ? EDebCOSGU : ECreCOSGU) = cosgu;
    (Debit ? EAllDeb : EAllCre) = all;
    v->addWidget(box);
  };
  side(QStringLiteral("Дебет"), true);
  side(QStringLiteral("Кредит"), false);
  AddControl(PMain, 1);
  resize(520, 10);
}

TFormHboSel::~TFormHboSel() {
  delete PMain;
  PMain = nullptr;
}

QString TFormHboSel::Text(const char* Field) const { return FRec.FieldByName(QLatin1String(Field))->GetAsString().trimmed(); }

void TFormHboSel::Setup(int FlgDir, TDateTime DateReg, const QString& DebCBC, const QString& CreCBC) {
  ESumIndex->SetChoiceList(MovePostSumList(FlgDir));
  FRec.FieldByName(QStringLiteral("SumIndex"))->SetAsInteger(0);
  if (!DateReg.IsZero()) FRec.FieldByName(QStringLiteral("DateReg"))->StoreAsDateTime(DateReg);
  FRec.FieldByName(QStringLiteral("DebCBC"))->SetAsString(DebCBC);
  FRec.FieldByName(QStringLiteral("CreCBC"))->SetAsString(CreCBC);
  const std::pair<TAmbFldRefLookup*, int> refs[] = {{EZho, kBuhZhoRef},   {EMainOper, kBuhHboRef}, {EDeb, kBuhPlanRef},
                                                    {ECre, kBuhPlanRef}, {EDebCOSGU, kBuhCosguRef}, {ECreCOSGU, kBuhCosguRef}};
  for (const auto& [lookup, number] : refs)
    if (TCustomRef* ref = FindRefByNumber(number)) lookup->SetupForRef(ref, lookup->width(), nullptr, true, 4);
  SetModeAndRecord(actChange, &FRec);
  ShowFullTexts();
}

TMovePostChoice TFormHboSel::Choice() const {
  TMovePostChoice c;
  c.SumIndex = FRec.FieldByName(QStringLiteral("SumIndex"))->GetAsInteger();
  c.DateReg = FRec.FieldByName(QStringLiteral("DateReg"))->GetAsDateTime();
  c.Deb = Text("Deb");
  c.Cre = Text("Cre");
  c.DebCBC = Text("DebCBC");
  c.DebCOSGU = Text("DebCOSGU");
  c.CreCBC = Text("CreCBC");
  c.CreCOSGU = Text("CreCOSGU");
  c.ZhoCode = FRec.FieldByName(QStringLiteral("ZhoCode"))->GetAsInteger();
  c.HboCode = FRec.FieldByName(QStringLiteral("HboCode"))->GetAsInteger();
  return c;
}

void TFormHboSel::GetOkCaption(QString& Text) { Text = QStringLiteral("Применить"); }

void TFormHboSel::ShowFullTexts() {
  EAllDeb->setText(FullAccountText(Text("DebCBC"), Text("Deb"), Text("DebCOSGU")));
  EAllCre->setText(FullAccountText(Text("CreCBC"), Text("Cre"), Text("CreCOSGU")));
}

void TFormHboSel::AccountChosen(bool Debit) {
  QString deb, cre;
  TAmbQuery q;
  q.SetDatabaseName(BuhDatabaseName());
  DefaultCosguForAccount(&q, CurrentPlanId(), Text(Debit ? "Deb" : "Cre"), deb, cre);
  FRec.FieldByName(Debit ? QStringLiteral("DebCOSGU") : QStringLiteral("CreCOSGU"))->SetAsString(Debit ? deb : cre);
  TAmbFldRefLookup* cosgu = Debit ? EDebCOSGU : ECreCOSGU;
  // Only the codes the account allows are offered.
  cosgu->ExternalWhere = AllowedCosguCondSql(CurrentPlanId(), Text(Debit ? "Deb" : "Cre"));
  cosgu->ShowFieldValue();
  ShowFullTexts();
}

void TFormHboSel::CbcButtonClick(bool Debit) {
  TFldEdit* edit = Debit ? EDebCBC : ECreCBC;
  if (!SelectCbcForEdit(edit, false)) return;
  edit->PostToField();
  const QString cbc = edit->text().trimmed();
  const TDateTime date = FRec.FieldByName(QStringLiteral("DateReg"))->GetAsDateTime();
  TAmbQuery q;
  q.SetDatabaseName(BuhDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT CASE WHEN BegDate > ") + SqlDateLiteral(date) + QStringLiteral(" OR EndDate < ") + SqlDateLiteral(date) +
                  QStringLiteral(" THEN 1 ELSE 0 END FROM CBCRef WHERE Shifr=") + SqlStrLiteral(cbc) + QStringLiteral(" LIMIT 1")});
  if (!date.IsZero() && TryRunQuery(&q, true, false) && !q.IsEmpty() && q.Fields(0)->AsInteger() == 1)
    ShowMessage(QStringLiteral("Даты документа и КВК не соответствуют!"));
  ShowFullTexts();
}

bool TFormHboSel::AccountAccepted(const QString& Account, QWidget* Lookup) {
  if (FRec.FieldByName(QStringLiteral("HboCode"))->GetAsInteger() != 0) return true;
  const auto fail = [Lookup](const QString& Message) {
    if (!Message.isEmpty()) ShowMessage(Message);
    Lookup->setFocus();
    return false;
  };
  if (Account.isEmpty()) return fail(QString());
  if (Account.contains(QLatin1Char('*')) || Account.compare(QStringLiteral("дб"), Qt::CaseInsensitive) == 0 ||
      Account.compare(QStringLiteral("кр"), Qt::CaseInsensitive) == 0)
    return fail(QStringLiteral("Введите счет"));
  TAmbQuery q;
  q.SetDatabaseName(BuhDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT COALESCE(TypeSub,0) FROM buhplan WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id")) +
                  QStringLiteral(" AND Path=") + SqlStrLiteral(Account)});
  RunQuery(&q, true);
  if (q.IsEmpty()) return fail(QStringLiteral("Нет счета ") + Account);
  if (q.Fields(0)->AsInteger() == 1) return fail(QStringLiteral("Введите субсчет для счета ") + Account);
  return true;
}

bool TFormHboSel::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  TBuhSection* buh = BuhSection();
  if (buh && !buh->CheckDateOpen(0, QStringLiteral("Дата"), FRec.FieldByName(QStringLiteral("DateReg"))->GetAsDateTime())) {
    EDateReg->setFocus();
    return false;
  }
  return AccountAccepted(Text("Deb"), EDeb) && AccountAccepted(Text("Cre"), ECre);
}
