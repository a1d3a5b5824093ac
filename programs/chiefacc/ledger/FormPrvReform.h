#pragma once
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "TableRec.h"

// "Формирование проводок": the balance date, an optional account and the template of a
// reformation; writes no record.
class TFormPrvReform : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormPrvReform(QWidget* Parent = nullptr);
  ~TFormPrvReform() override;

  QWidget* PMain;
  TDateEdit* EDateReg;
  TAmbFldRefLookup* EAcc;
  TAmbFldRefLookup* EOper;
  // The budget of the document, for the closed-period check.
  int BudCode = 0;

  // The dialog's values before it is shown.
  void Setup(int Budget, TDateTime Date, const QString& Account, int Template);
  TDateTime Date() const;
  QString Account() const;
  int Template() const;

  void SetChecking(bool Active) override;
  bool CheckBeforeSave() override;
  void GetModeName(QString& Text) override;
  void GetOkCaption(QString& Text) override;

private:
  TTableRec FRec;
};
