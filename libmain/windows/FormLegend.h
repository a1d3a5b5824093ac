#pragma once
#include "AmbForm.h"
#include "FormDataSet.h"

class QLabel;

// "Легенда": one coloured line per legend entry, up to the first entry without text.
class TFormLegend : public TAmbForm {
  Q_OBJECT
public:
  explicit TFormLegend(QWidget* Parent = nullptr);

  QWidget* Panel1;
  void SetEntries(const QList<TLegendRecord>& Entries);
  QList<QLabel*> Labels() const { return FLabels; }

protected:
  void resizeEvent(QResizeEvent* Event) override;

private:
  void PlaceLabels();
  QList<QLabel*> FLabels;
};

// Shows the legend window modally.
void ShowLegend(QWidget* Owner, const QList<TLegendRecord>& Entries);
// Fills the list windows' legend hook.
void InstallLegendHook();
