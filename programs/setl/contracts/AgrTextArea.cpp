// The agreement texts of guard contracts in setl: the applications' references and the list of
// text templates of the agreement types, which the main window reaches through its openers.
#include "AmbDatabase.h"
#include "AppRefs.h"
#include "CustomAgrTypeRC.h"
#include "GridMaket.h"
#include "SetlOpeners.h"

#include <memory>

namespace {

// The document types of one family (0 agreements, 3 claims, 4 suits) as the text templates see
// them.
class TGrdAgrTypeRC : public TCustomAgrTypeRC {
public:
  TGrdAgrTypeRC(TRefListClass* List, const QString& TableName, const QString& Caption) : TCustomAgrTypeRC(List, TableName, Caption) {}
  int GetDocumentCount() override { return 0; }
};

void OpenTextTemplates(int Family, const QString& Caption) {
  TCustomAgrTypeRC* made = TCustomRef::Create<TGrdAgrTypeRC>(&CurrentDatabase()->RefList(), QStringLiteral("AgrType"), Caption);
  // The list window's reference lives as long as the window.
  made->SetList(nullptr);
  made->AgrId = Family;
  std::unique_ptr<TCustomAgrTypeRC> ref(made);
  ShowTextTemplates(ref.get());
}

const bool kAgrTextsRegistered = [] {
  RegisterApplicationRefs();
  RegisterSetlOpener(QStringLiteral("nMaketSpr"), [](QWidget*, int) { OpenTextTemplates(0, QStringLiteral("Типы договоров")); });
  RegisterSetlOpener(QStringLiteral("nTempClaim"), [](QWidget*, int) { OpenTextTemplates(3, QStringLiteral("Типы претензий")); });
  RegisterSetlOpener(QStringLiteral("nTempSuit"), [](QWidget*, int) { OpenTextTemplates(4, QStringLiteral("Типы исков")); });
  return true;
}();

}  // namespace
