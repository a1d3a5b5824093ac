/*
 * Ties the accounting menu's items, by name, to the account report that each one opens. Plain
 * windows are registered by form class alone, the turnover sheet adds its own Run function, and
 * the two items of RunOrvReports have only a Run function. An item that already has an opener is
 * left as it is, so registering again changes nothing and an earlier registration wins.
 */
#include "AccReports.h"

#include "GridAnIspBud.h"
#include "GridByCOSGU.h"
#include "GridDayOb.h"
#include "GridJO0511802.h"
#include "GridJO0511802Pril.h"
#include "GridMB0511811.h"
#include "GridMB0511811ZhOp.h"
#include "GridMainBook.h"
#include "GridObor.h"
#include "GridOborAcc.h"
#include "GridOrvrep.h"
#include "GridProvAcc.h"
#include "GridShaRep.h"
#include "MenuBuh.h"

namespace {

// Analytics and the filter request are set only on a newly made window; one that was found keeps
// its state and is just executed again. The cast gives null for a missing form or one of another
// class, and then nothing is run.
void OpenTurnoverSheet(TmenuBuh* Menu, bool Analytics) {
  TAmbForm* form = nullptr;
  // The two items keep a window each: the tag tells them apart in the window list.
  const bool made = Menu->FindOrCreateWindow(TFormClass::Of<TGridOborAccMain>(), form, Analytics ? 1 : 0);
  auto* w = qobject_cast<TGridOborAccMain*>(form);
  if (!w) return;
  if (made) {
    w->Analytics = Analytics;
    w->AskFilter = true;
  }
  w->Execute();
}

template <class T>
void RegisterWindow(const char* Item, bool AskFilterFirst = true) {
  if (FindBuhMenuOpener(QLatin1String(Item))) return;
  TBuhMenuOpener opener;
  opener.FormClass = TFormClass::Of<T>();
  opener.AskFilterFirst = AskFilterFirst;
  RegisterBuhMenuOpener(QLatin1String(Item), opener);
}

void RegisterRun(const char* Item, bool Analytics) {
  if (FindBuhMenuOpener(QLatin1String(Item))) return;
  TBuhMenuOpener opener;
  opener.FormClass = TFormClass::Of<TGridOborAccMain>();
  opener.AskFilterFirst = true;
  // Analytics is captured by value because the opener is called long after this function has
  // returned.
  opener.Run = [Analytics](TmenuBuh* Menu) { OpenTurnoverSheet(Menu, Analytics); };
  RegisterBuhMenuOpener(QLatin1String(Item), opener);
}

// The journal-order and the statement run their own loop of choice and report.
void RegisterOrv(const char* Item, bool JournalOrder) {
  if (FindBuhMenuOpener(QLatin1String(Item))) return;
  TBuhMenuOpener opener;
  opener.Run = [JournalOrder](TmenuBuh*) { RunOrvReports(JournalOrder); };
  RegisterBuhMenuOpener(QLatin1String(Item), opener);
}

}  // namespace

void RegisterAccountReportOpeners() {
  RegisterWindow<TGridProvAccMain>("ngProvAcc");
  RegisterRun("nOborAcc", false);
  RegisterRun("nOborAccAn", true);
  RegisterWindow<TGridDayOb>("nDayObor");
  RegisterWindow<TGridObor>("nObor");
  RegisterWindow<TGridMainBook>("nMainBook");
  RegisterWindow<TGridMB0511811>("NMB0511811");
  RegisterWindow<TGridMB0511811ZhOp>("NMB0511811ZhOp");
  RegisterWindow<TGridJO0511802>("NZhoper");
  RegisterWindow<TGridJO0511802Pril>("NGJO0511802Pril");
  RegisterWindow<TGridShaRep>("nShaRep");
  RegisterOrv("nOrv1", true);
  RegisterOrv("nOrv0", false);
  RegisterWindow<TGridByCOSGU>("NGByCOSGU");
  // The only window registered without asking for its filter first.
  RegisterWindow<TGridAnIspBud>("nAnIspBud", false);
}
