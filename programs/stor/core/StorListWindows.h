#pragma once
// What the stock program's lists, journals and statements share.
#include "AmbApplication.h"
#include "CustomMainForm.h"

#include <QtCore/QPointer>
#include <functional>

// The main window's one list of class T for Key, Made when it had none (a list freed on close is
// made again, never run once more); without a main window a list of its own that frees itself on
// close, non-modal when LooseNonModal.
template <class T>
T* KeptList(int Key, bool& Made, bool LooseNonModal = false) {
  T* g = nullptr;
  Made = true;
  if (auto* main = qobject_cast<TCustomMainForm*>(TAmbApplication::MainForm())) {
    Made = main->FindOrCreateWindow(g, Key);
  } else {
    g = new T(nullptr);
    g->setAttribute(Qt::WA_DeleteOnClose);
    if (LooseNonModal) g->NonModal = true;
  }
  return g;
}

// List run; the list, unless it closed while it ran.
template <class T>
T* RunList(T* List) {
  if (!List) return nullptr;
  QPointer<T> guard(List);
  List->Execute();
  return guard.data();
}

// The kept list for Key run, Setup readying it when it is new.
template <class T>
T* RunKeptList(int Key, const std::function<void(T&)>& Setup = {}) {
  bool made = false;
  T* g = KeptList<T>(Key, made);
  if (g && made && Setup) Setup(*g);
  return RunList(g);
}

// A new row needs a budget ("Не определен бюджет") and a chart of accounts ("Не определен план
// счетов"); false once it has said which is missing.
bool StorBudgetAndChartChosen(int BudCode);
