#pragma once
#include "GridTools.h"

#include <memory>

class TAccGetText;

// "Шаблоны проводок": the lines of one operation template on the page of its window, in the
// order they are applied; accounts shown with their CBC and COSGU.
class TGridDbo_ : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridDbo_(QWidget* Parent = nullptr);
  ~TGridDbo_() override;

  // The template's key (0 before the template is stored).
  int TemplateCode();

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void CheckAction(int& Action, const Variant& Key) override;
  void SetupFields(TDataSet* DataSet) override;

private:
  std::unique_ptr<TAccGetText> FDebText;
  std::unique_ptr<TAccGetText> FCreText;
};
