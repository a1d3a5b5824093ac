#pragma once
#include "FormImpSed.h"
#include "SedXmlImport.h"

// "Импорт уведомлений формата XML из СЭД": every XML file of one folder, notices into the days
// of notices and payment registers into the day registers. The import runs when "Импорт"
// closes the window; the window closes whatever the single files gave.
class TFormImpXml : public TFormImpSedFile {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormImpXml(QWidget* Parent = nullptr);

  QLineEdit* ePath;
  QAction* ePathButton;

  // The header record the register hands over (null: the window's own), shown in the add mode.
  void Setup(TFldsRec* Header = nullptr);
  bool Run();
  const TSedXmlResult& Result() const { return FResult; }

  void ePathButtonClick();

  bool ValidateRecord() override;

private:
  TSedXmlResult FResult;
};
