#include "SmMenu.h"

#include "AppRefs.h"
#include "CustomRef.h"
#include "FormStorMain.h"
#include "FormCnt.h"
#include "FormTemplHdr.h"
#include "GridActHdr.h"
#include "GridSmHdr.h"
#include "SmCopy.h"
#include "SmFlt.h"
#include "SmRec.h"
#include "NomWrk.h"
#include "SmNu.h"
#include "SmRefs.h"
#include "SmSection.h"
#include "StorArm.h"

void InstallEstimatesModule() {
  StorArmHooks::RegisterSmSections = RegisterEstimateSections;
  // Owners and correspondents of estimates and contracts may be applications (205, 206).
  RegisterApplicationRefs();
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
  RegisterStorMenuOpener(QStringLiteral("nSmHdr"), [](TFormMain* Main) {
    if (Main) Main->OpenWindow<TGridSmHdr>();
  });
  RegisterStorMenuOpener(QStringLiteral("nSmAct"), [](TFormMain* Main) {
    if (Main) Main->OpenWindow<TGridActHdr>();
  });
  RegisterStorMenuOpener(QStringLiteral("nSmCnt"), [](TFormMain* Main) {
    if (Main) Main->OpenWindow<TGridCnt>();
  });
  SmFltHooks::ChooseContract = [](Variant& Key, QString& RegNum) {
    QPointer<TAmbForm> list;
    int key = Key.IsNull() ? 0 : Key.ToInt();
    TDateTime date;
    const bool chosen = SelectContract(TFormClass::Of<TGridCnt>(), list, QStringLiteral("Flt"), 0, 0, date, RegNum, key);
    delete list.data();
    if (chosen) Key = Variant(key);
    return chosen;
  };
  ShowNewEstimateWindow = [](TSmHdrRec& Estimate) {
    TFormSmHdr form;
    form.RecordStored = true;
    form.SetModeAndRecord(actAdd, &Estimate);
    return form.ShowModal() == mrOk;
  };
  RegisterStorMenuOpener(QStringLiteral("nSmTempl"), [](TFormMain* Main) {
    if (Main) Main->OpenWindow<TGridTemplHdr>();
  });
}
