/*
 * Plugs the estimates windows into stor: one install call fills function hooks and registers an
 * opener for each menu item handled here. An opener either looks up a reference by its number at
 * the moment of the click or opens a list window in the main form. The hooks offer a chooser of
 * acts, a view of one act, a contract chooser for filters and the window of a new estimate. The
 * act chooser is kept between calls, the contract chooser is built anew for each.
 */
#include "SmMenu.h"

#include "AppRefs.h"
#include "CustomRef.h"
#include "FormStorMain.h"
#include "FormCnt.h"
#include "FormTemplHdr.h"
#include "GridActHdr.h"
#include "GridSMLsnEdit.h"
#include "FltFlags.h"
#include "IAmbDBGrid.h"
#include "DataSet.h"
#include "WindowActions.h"
#include "GridSmHdr.h"
#include "SmCopy.h"
#include "SmFlt.h"
#include "SmRec.h"
#include "NomWrk.h"
#include "SmNu.h"
#include "SmRefs.h"
#include "SmSection.h"
#include "StorArm.h"

#include <QtCore/QPointer>
#include <memory>

namespace {

// The acts list as the write-off's chooser: the marked acts (or the current one) and the act
// lines' condition from its material filter.
bool SelectActsForWriteOff(QWidget* Owner, std::vector<int>& Keys, QString& NomCond) {
  // Built once and kept. QPointer turns null when Qt destroys the window along with its owner, so
  // the next call builds another instead of using a dead pointer. Owner matters just for the call
  // that builds.
  static QPointer<TGridActHdr> acts;
  if (!acts) {
    acts = new TGridActHdr(Owner);
    acts->setWindowFlag(Qt::Window, true);
    acts->setWindowTitle(QStringLiteral("Акты"));
    TActionSet a = acts->Actions;
    a.set(actSelect);
    for (int n : {actAdd, actChange, actDelete, actCopy}) a.reset(size_t(n));
    acts->SetActions(a);
    // Set at creation alone: later calls leave the filter as it then stands in the kept window.
    if (TFltBoolean* f = acts->GetNotWrittenOffFilter()) {
      f->Value = true;
      f->IsNull = false;
      f->SetIsOn(true);
    }
  }
  Variant key;
  if (!acts->ExecuteSelect(key)) {
    // The window outlives the call, so both exits close its query.
    acts->SetQueryActive(false);
    return false;
  }
  TDataSet* ds = acts->GetDataSet();
  IAmbDBGrid* g = acts->GetGridIntf();
  const int marked = g ? g->GetSelectedCount() : 0;
  for (int i = 0; i < marked && ds; ++i) {
    const TBookmark b = g->GetSelectedBookmark(i);
    if (!ds->BookmarkValid(b)) continue;
    ds->GotoBookmark(b);
    Keys.push_back(ds->FieldByName(QStringLiteral("HdrKey"))->AsInteger());
  }
  // The current row is the fallback: three marked acts give their three HdrKey values, no marked
  // act gives the chosen key. Keys is appended to and not cleared, so it must come in empty for
  // this test to work.
  if (Keys.empty() && !key.IsNull()) Keys.push_back(key.ToInt());
  // The list's own filter is borrowed to write a condition on the act lines, then gets its prefix
  // and field back, as the list needs them for its own query. With the filter off NomCond keeps
  // the caller's value.
  if (TFltField* nom = acts->FltNomCode; nom && nom->GetIsOn()) {
    const QString prefix = nom->GetPrefix(), field = nom->FieldName;
    nom->SetPrefix(QStringLiteral("Lsn"));
    nom->FieldName = QStringLiteral("NomCode");
    NomCond = nom->BuildSql().trimmed();
    nom->SetPrefix(prefix);
    nom->FieldName = field;
  }
  acts->SetQueryActive(false);
  return !Keys.empty();
}

// The form is given the address of the local record; it is shown modally and destroyed before the
// record.
bool ShowActForView(int Key, QWidget* Owner) {
  TSmHdrRec rec;
  if (!rec.ReadByKey(Variant(Key))) return false;
  std::unique_ptr<TFormActHdr> form(TChildFormAvto::CreateForRecord<TFormActHdr>(Owner, actView, &rec));
  form->ShowModal();
  return true;
}

}  // namespace

void InstallEstimatesModule() {
  StorActHooks::SelectActs = SelectActsForWriteOff;
  StorActHooks::ShowAct = ShowActForView;
  StorActHooks::ActsInUse = [] {
    TStorArm* arm = StorArm();
    return arm && arm->UseSmeta;
  };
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
    // Copied for the capture by value, as the opener runs long after the local table is gone.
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
    // Key changes only on a choice, while RegNum is handed straight to SelectContract.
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
