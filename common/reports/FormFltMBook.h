#pragma once
#include "FormFltBase.h"

class QLineEdit;
class QListWidget;
class TFltBits;

// "Фильтр" of the main book and of the totals by journals: a period, an account or a group, the
// sources of finance, the breakdown by ЦОУ and, on the head ЦОУ's workstation, a check list of
// the centres.
class TFormFltMBook : public TFormFltAccCustom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormFltMBook(QWidget* Parent = nullptr);

  QLineEdit* ERegEdit = nullptr;
  QListWidget* ERegList = nullptr;
  // The window's centre filter; the list is filled from it on show and written back on save.
  TFltBits* CouFilter = nullptr;

  void SetByBranch(int Value);
  int ByBranch() const;

  void FormShow() override;
  bool ValidateRecord() override;

  void N1Click();
  void N2Click();

protected:
  // The main book of the state form builds on this one: its own name and further fields.
  TFormFltMBook(QWidget* Parent, const char* Name, const QStringList& ExtraFields);

private:
  void UpdateRegText();
};
