#pragma once
// What the card-file lists and the document journals share.
#include "AmbApplication.h"
#include "CustomMainForm.h"

#include <QtCore/QPointer>
#include <functional>

// The main window's one list of class T for Key, made when it has none (a list freed on close is
// made again, never run once more) and readied by Setup, then run. Without a main window a list
// of its own that frees itself on close. The list, unless it closed while it ran.
template <class T>
T* RunKeptList(int Key, const std::function<void(T&)>& Setup) {
  auto* main = qobject_cast<TCustomMainForm*>(TAmbApplication::MainForm());
  T* g = nullptr;
  bool made = true;
  if (main) {
    made = main->FindOrCreateWindow(g, Key);
  } else {
    g = new T(nullptr);
    g->setAttribute(Qt::WA_DeleteOnClose);
  }
  if (!g) return nullptr;
  if (made) Setup(*g);
  QPointer<T> guard(g);
  g->Execute();
  return guard.data();
}

// A new row needs a budget ("Не определен бюджет") and a chart of accounts ("Не определен план
// счетов"); false once it has said which is missing.
bool StorBudgetAndChartChosen(int BudCode);
