/*
 * Sets up the payment workstation: registers its sections, keeps the user's rights for payment
 * documents, and answers small questions about document sides, the working year and table columns.
 * Constructing the arm also constructs a rights object, which subscribes to rights loading and
 * publishes itself through BankRight(); a later load reaches it by way of RightsLoaded and
 * LoadFromRights. Sections are matched by name, so registering them twice adds nothing. The side
 * helpers share one selection rule, which keeps the caption, reference column and code column of a
 * side in step.
 */
#include "BankArm.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BilBnkSection.h"
#include "BnkSection.h"
#include "BuhSection.h"
#include "Firm.h"
#include "PaySection.h"
#include "Prompter.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <initializer_list>

namespace {

const QString kGroup = QStringLiteral("Бланкорий");

// Returns a reference to the pointer itself, so the constructor and destructor below can assign
// through it.
TBankRight*& Instance() {
  static TBankRight* r = nullptr;
  return r;
}

void RightsLoaded(void* Owner, TUsrRights& Rights) { static_cast<TBankRight*>(Owner)->LoadFromRights(Rights); }

void ReadActions(TUsrRights& Rights, const QString& Name, TActionSet& Set) {
  if (const TUsrRight* r = Rights.FindRight(kGroup, Name)) RightToAccessSet(r, Set);
}

// Letter case is ignored, so a section registered as "PAY" also counts as "Pay".
bool Registered(const QString& Name) {
  for (const TRegSection& s : RegSections())
    if (s.Name.compare(Name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// First is chosen when exactly one of two things holds: Direction is nonzero, or Counterparty is
// nonzero. With Direction 0 the other party (1) gets First and the own organisation (0) gets
// Second; with Direction 1 it is the reverse, so SideCaption(1, 0) gives "Плательщик".
QString Pick(int Direction, int Counterparty, const char* First, const char* Second) {
  return (Counterparty != 0) == (Direction == 0) ? QString::fromUtf8(First) : QString::fromUtf8(Second);
}

}  // namespace

// ---- rights ----

TBankRight::TBankRight(QObject* Owner) : QObject(Owner) {
  // Until rights are loaded, these five actions are allowed for all three document kinds; a load
  // replaces a set only where the matching right is found.
  PlpRights = PltRights = BankRights = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy});
  AddCurrentRightsNotify(&RightsLoaded, this);
  Instance() = this;
}

TBankRight::~TBankRight() {
  RemoveCurrentRightsNotify(&RightsLoaded, this);
  // A newer object may have taken the place meanwhile; the pointer is cleared only while it still
  // refers to this one.
  if (Instance() == this) Instance() = nullptr;
}

void TBankRight::LoadFromRights(TUsrRights& Rights) {
  ReadActions(Rights, QStringLiteral("Платежные поручения"), PlpRights);
  ReadActions(Rights, QStringLiteral("Платежные требования"), PltRights);
  ReadActions(Rights, QStringLiteral("Банковские выписки"), BankRights);
  // Only a right of kind 2 is read as a number here; with another kind the flag stays as it was,
  // true at the start.
  if (const TUsrRight* r = Rights.FindRight(kGroup, QStringLiteral("Общая настройка")); r && r->Kind == 2)
    GeneralSettings = r->GetIntValue() != 0;
}

TBankRight* BankRight() { return Instance(); }

// ---- workstation ----

namespace {

struct TSectionEntry {
  TArmSectionClass Class;
  QString Name, Caption;
};

void RegisterMissing(std::initializer_list<TSectionEntry> Sections) {
  for (const auto& s : Sections)
    if (!Registered(s.Name)) RegisterArmSection(s.Class, s.Name, s.Caption);
}

}  // namespace

void RegisterStatementSections() {
  RegisterMissing({{ArmSectionClass<TBuhSection>(), QStringLiteral("Бухгалтерия"), QStringLiteral("Бухгалтерия")},
                   {ArmSectionClass<TBnkSection>(), QStringLiteral("BANK"), QStringLiteral("Банк")},
                   {ArmSectionClass<TPaySection>(), QStringLiteral("Pay"), QStringLiteral("Бланкорий")}});
}

void RegisterBankSections() {
  RegisterStatementSections();
  RegisterMissing({{ArmSectionClass<TZakSection>(), QStringLiteral("ZakSection"), QStringLiteral("Закупки")},
                   {ArmSectionClass<TBilBnkSection>(), QStringLiteral("Bil"), QStringLiteral("Платежи")}});
}

TBankArm::TBankArm(QObject* Owner) : TCustomArm(Owner) {
  // The arm is the QObject parent and deletes the rights object with itself; the code elsewhere
  // reaches it through BankRight().
  new TBankRight(this);
  // Date periods of filters are not synchronised unless the user's settings say so.
  VarFltSynchroDates = false;
}

TBankArm::~TBankArm() = default;

void TBankArm::CreateSections() {
  RegisterBankSections();
  TCustomArm::CreateSections();
  // A base account that is already chosen is kept; the default fills only an empty one.
  if (BuhState().CurBaseAcc.isEmpty()) BuhState().CurBaseAcc = DefaultBaseAccount();
}

bool TBankArm::InitReferences() {
  if (!TCustomArm::InitReferences()) return false;
  DetectFirmRefTables();
  return true;
}

// ---- sides ----

QString SideCaption(int Direction, int Counterparty) { return Pick(Direction, Counterparty, "Плательщик", "Получатель"); }
QString SideSprField(int Direction, int Counterparty) { return Pick(Direction, Counterparty, "SprPay", "SprRec"); }
QString SideCodeField(int Direction, int Counterparty) { return Pick(Direction, Counterparty, "CodePay", "CodeRec"); }
// The payer's side is also the consignee's: the arguments that give "Плательщик" above give
// "Грузополучатель" here, and CodePay pairs with CodeDst.
QString ShipSideCaption(int Direction, int Counterparty) {
  return Pick(Direction, Counterparty, "Грузополучатель", "Грузоотправитель");
}
QString ShipSideCodeField(int Direction, int Counterparty) { return Pick(Direction, Counterparty, "CodeDst", "CodeSrc"); }
QString ShipSideSprField(int Direction, int Counterparty) { return Pick(Direction, Counterparty, "SprDst", "SprSrc"); }

// ---- utilities ----

bool CheckCurrentYear(TDateTime Date) {
  TAmbIniFile* ini = UserSettingsFile();
  const int year = ini ? ini->ReadInteger(QStringLiteral("FormVelIni"), QStringLiteral("CurrYear"), 0) : 0;
  // Zero stands both for no settings file and for no working year set, and switches the check off.
  if (year == 0) return false;
  int y = 0, m = 0, d = 0;
  Date.DecodeDate(y, m, d);
  // With CurrYear 2024, a date in 2024 passes silently, while one in 2023 shows the message and
  // returns true.
  if (y == year) return false;
  ShowMessage(QStringLiteral("Дата не соответствует текущему году."));
  return true;
}

bool ColumnExists(const QString& Column, const QString& Table) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The catalogue keeps unquoted names in lower case.
  q.SQL().Assign({QStringLiteral("SELECT 1 FROM information_schema.COLUMNS WHERE COLUMN_NAME=") + SqlStrLiteral(Column.toLower()) +
                  QStringLiteral(" AND TABLE_NAME=") + SqlStrLiteral(Table.toLower()) + QStringLiteral(" LIMIT 1")});
  RunQuery(&q, true);
  const bool found = !q.IsEmpty();
  q.Close();
  return found;
}
