#pragma once
#include "GridTools.h"
#include "MTable.h"

#include <functional>

// The totals window: one row per summed column, its caption and its sum. It offers no actions.
class TGridSelTotSum : public TGridTools {
  Q_OBJECT
public:
  explicit TGridSelTotSum(QWidget* Parent = nullptr);
  ~TGridSelTotSum() override;

  TMTable Table;

  void SetTotalsCaption(const QString& Caption);
  void SetValueFormat(const QString& DisplayFormat);
  // A row of the window; Format, when given, is the value's own form (a count is whole).
  void AddTotal(const QString& Name, double Value, const QString& Format = QString());

private:
  QStringList FFormats;
};

// Shows the totals window modally (the list window's Execute); tests replace it.
namespace TotalsHooks {
extern std::function<void(TGridSelTotSum* Window)> Execute;
}
void ExecuteTotalsWindow(TGridSelTotSum* Window);
