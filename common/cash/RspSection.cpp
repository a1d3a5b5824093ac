/*
 * Keeps the rights and table facts that the advance windows ask for. Opening the section
 * subscribes it to the database's rights, the callback turns them into the public action sets and
 * the settings flag, and closing or destroying the section takes the subscription back. The
 * structure facts are looked up at the first question and then kept for the life of the section.
 * The accessor at the end throws rather than return null.
 */
#include "RspSection.h"
#include "LiveRights.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "CustomMainForm.h"
#include "RspRecords.h"
#include "WindowActions.h"

namespace {

TActionSet DefaultRights() { return MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}); }

QString RightsGroup() {
  TVirtualArm* arm = CurrentVirtualArm();
  return arm ? arm->GetTitle() : QString();
}

}  // namespace

TRspSection::TRspSection() : DocRights(DefaultRights()), CardRights(DefaultRights()) {}

TRspSection::~TRspSection() {
  if (RightsOfALiveDatabase(FRights)) FRights->RemoveNotify(RightsNotifyOf<TRspSection, &TRspSection::RightsChanged>, this);
}

bool TRspSection::Open() {
  if (!TCustomArmSection::Open()) return false;
  if (MainFormHooks::AddRightGroup) MainFormHooks::AddRightGroup(RightsGroup());
  // A second Open finds FRights set and does not subscribe twice; without a database it stays null
  // and a later Open tries again.
  if (!FRights)
    if (TAmbDatabase* db = Database() ? Database() : CurrentDatabase()) {
      FRights = &db->Rights();
      // Runs at once when the rights are loaded already.
      FRights->AddNotify(RightsNotifyOf<TRspSection, &TRspSection::RightsChanged>, this);
    }
  return true;
}

void TRspSection::Close() {
  if (FRights) FRights->RemoveNotify(RightsNotifyOf<TRspSection, &TRspSection::RightsChanged>, this);
  FRights = nullptr;
  TCustomArmSection::Close();
}

// A right that the group lacks leaves its member untouched, so the constructor's five actions and
// GeneralSettings = true stand until a matching right is found.
void TRspSection::RightsChanged(TUsrRights& Rights) {
  const QString group = RightsGroup();
  if (const TUsrRight* r = Rights.FindRight(group, QStringLiteral("Документы"))) RightToAccessSet(r, DocRights);
  if (const TUsrRight* r = Rights.FindRight(group, QStringLiteral("Картотека"))) RightToAccessSet(r, CardRights);
  if (const TUsrRight* r = Rights.FindRight(group, QStringLiteral("Общая настройка")); r && r->Kind == 2)
    GeneralSettings = r->GetIntValue() != 0;
}

void TRspSection::FindStructure() {
  if (FStructureFound) return;
  const QString db = GetDatabaseName();
  {
    TRspCardRec card(db);
    FCardByBudget = card.FindField(QStringLiteral("BudCode")) != nullptr;
  }
  {
    TRspDocRec doc(db);
    FDocHasSrcFin = doc.FindField(QStringLiteral("SrcFin")) != nullptr;
  }
  FStructureFound = true;
}

bool TRspSection::CardByBudget() {
  FindStructure();
  return FCardByBudget;
}

bool TRspSection::DocHasSrcFin() {
  FindStructure();
  return FDocHasSrcFin;
}

TRspSection* RspSection() {
  TVirtualArm* arm = CurrentVirtualArm();
  if (!arm) throw EAmbError(QStringLiteral("АРМ не создан"));
  auto* section = dynamic_cast<TRspSection*>(arm->SectionByName(QStringLiteral("RSP")));
  if (!section) throw EAmbError(QStringLiteral("Секция RSP другого класса"));
  return section;
}
