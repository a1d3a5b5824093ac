#pragma once
#include "FormImpSed.h"

// The dialog of one treasury file of days: a file of queries or of notices stored into the days
// of its kind. The import runs when "Импорт" closes it; a refused file keeps it open.
class TFormImpDayCustom : public TFormImpSedFile {
  Q_OBJECT
public:
  TFormImpDayCustom(TSedDayKind Kind, QWidget* Parent);

  QLineEdit* eFile;
  QAction* eFileButton;

  // The header record the register hands over (null: the window's own), shown in the add mode.
  void Setup(TFldsRec* Header = nullptr);
  bool Run();
  const TSedDayResult& Result() const { return FResult; }

  void eFileButtonClick();

  bool ValidateRecord() override;

private:
  TSedDayKind FKind;
  TSedDayResult FResult;
};

// "Импорт запросов из СЭД": queries (ZF) into the days of queries.
class TFormImpZF : public TFormImpDayCustom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormImpZF(QWidget* Parent = nullptr);
};
