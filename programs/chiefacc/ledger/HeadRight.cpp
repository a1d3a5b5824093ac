/*
 * Holds the workstation's rights in one shared object, which reads them again when the current
 * rights change, and registers the reference of document types that other code gets through
 * DocTypeRef.
 */
#include "HeadRight.h"

#include "AmbDatabase.h"
#include "CustomRef.h"
#include "RefRegList.h"
#include "SprRef.h"
#include "WindowActions.h"

THeadRight* HeadRights = nullptr;

namespace {

// Documents are typed by these codes: two rows with one code could not be told apart.
class TDocTypeRef : public TSprRef {
public:
  TDocTypeRef(TRefListClass* List, const QString& TableName, const QString& Caption) : TSprRef(List, TableName, Caption) {
    SetAllowDuplicates(false);
  }
};

// Registration runs during static initialization; the variable exists only to trigger it.
const bool GRegistered = [] {
  RegisterRefClass<TDocTypeRef>(kDocTypeRef, QStringLiteral("Документ"), QStringLiteral("Типы документов"));
  return true;
}();

TCustomRef* GDocTypeRef = nullptr;

// A right that is missing counts as switched off.
bool Switch(const TUsrRights& Rights, const QString& Name) {
  const TUsrRight* r = Rights.FindRight(ChiefaccRightGroup(), Name);
  return r && r->GetIntValue() != 0;
}

}  // namespace

QString ChiefaccRightGroup() { return QStringLiteral("АРМ \"Итогар\""); }

THeadRight::THeadRight(QObject* Owner) : QObject(Owner) {
  (void)GRegistered;
  DocRights = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy});
  HeadRights = this;
  AddCurrentRightsNotify(&RightsNotifyOf<THeadRight, &THeadRight::ReadRights>, this);
}

// The notification is removed first, so it cannot reach a destroyed object. The pointer is cleared
// only if no newer object has taken it.
THeadRight::~THeadRight() {
  RemoveCurrentRightsNotify(&RightsNotifyOf<THeadRight, &THeadRight::ReadRights>, this);
  if (HeadRights == this) HeadRights = nullptr;
}

void THeadRight::ReadRights(TUsrRights& Rights) {
  // A missing right leaves DocRights as it was, at first the full set from the constructor, unlike
  // the two switches below.
  if (const TUsrRight* r = Rights.FindRight(ChiefaccRightGroup(), QStringLiteral("Документы"))) RightToAccessSet(r, DocRights);
  CanMoveChart = Switch(Rights, QStringLiteral("Переход на новый план счетов"));
  CanEditCouRights = Switch(Rights, QStringLiteral("Изменение доступов к ЦОУ"));
}

TCustomRef* DocTypeRef() { return CurrentRefList().GetCachedRef(GDocTypeRef, kDocTypeRef); }
