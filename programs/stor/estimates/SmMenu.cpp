#include "SmMenu.h"

#include "CustomRef.h"
#include "FormStorMain.h"
#include "FormTemplHdr.h"
#include "NomWrk.h"
#include "SmNu.h"
#include "SmRefs.h"
#include "SmSection.h"
#include "StorArm.h"

void InstallEstimatesModule() {
  StorArmHooks::RegisterSmSections = RegisterEstimateSections;
  const struct {
    const char* Item;
    int Ref;
  } items[] = {{"nSmType", kSmTypeRef},       {"nSmNu", kSmNuRef},         {"nSmPrz", kSmPrzRef},
               {"nSmCntType", kSmCntTypeRef}, {"nSmWSmeta", kSmSmetaWTypeRef}, {"nSmWAct", kSmActWTypeRef},
               {"nSmWrk", kWorksRef}};
  for (const auto& i : items) {
    const int number = i.Ref;
    RegisterStorMenuOpener(QString::fromLatin1(i.Item), [number](TFormMain*) {
      if (TCustomRef* ref = FindRefByNumber(number)) ref->OpenWindow(nullptr, 0);
    });
  }
  RegisterStorMenuOpener(QStringLiteral("nSmTempl"), [](TFormMain* Main) {
    if (Main) Main->OpenWindow<TGridTemplHdr>();
  });
}
