#pragma once
#include "GridSpr.h"

class TFltBits;

// "Шаблоны операций": the templates of the current chart with their base account, workplace and
// sources of finance; the change of chosen fields of the marked templates ("Изменение
// отмеченных..." in "Утилиты").
class TGridHbo : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridHbo(QWidget* Parent = nullptr);

  QMenu* nUtil;
  QAction* NZhoChg;
  QAction* NProvs;
  TFltBits* FltSrcFin = nullptr;

  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void EnsureFilterFields() override;
  void AfterOpen() override;
  void CheckAction(int& Action, const Variant& Key) override;

  // Opens the change dialog on the current template and writes its ticked fields to every
  // marked template (the current one when none is marked).
  void NZhoChgClick();
  // The lines of the marked templates (the current one when none is marked).
  void NProvsClick();
  // The keys of the marked rows, or the current row's when none is marked.
  QList<int> MarkedKeys();
};
