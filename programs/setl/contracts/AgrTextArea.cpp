// The agreement texts of guard contracts in setl: the applications' references and the list of
// text templates of the agreement types, which the main window reaches through its openers.
#include "AmbDatabase.h"
#include "AppRefs.h"
#include "CustomAgrTypeRC.h"
#include "GridMaket.h"
#include "SetlOpeners.h"

#include <memory>

namespace {

// The agreement types of family 0 as the text templates see them.
class TGrdAgrTypeRC : public TCustomAgrTypeRC {
public:
  TGrdAgrTypeRC(TRefListClass* List, const QString& TableName, const QString& Caption) : TCustomAgrTypeRC(List, TableName, Caption) {
    AgrId = 0;
  }
  int GetDocumentCount() override { return 0; }
};

const bool kAgrTextsRegistered = [] {
  RegisterApplicationRefs();
  RegisterSetlOpener(QStringLiteral("nMaketSpr"), [](QWidget*, int) {
    TCustomAgrTypeRC* made = TCustomRef::Create<TGrdAgrTypeRC>(&CurrentDatabase()->RefList(), QStringLiteral("AgrType"),
                                                               QStringLiteral("Типы договоров"));
    // The list window's reference lives as long as the window.
    made->SetList(nullptr);
    std::unique_ptr<TCustomAgrTypeRC> ref(made);
    ShowTextTemplates(ref.get());
  });
  return true;
}();

}  // namespace
