#pragma once
#include "ChildFormAvto.h"
#include "TableRec.h"

class QLabel;
class TAmbFldRefLookup;

// "Реквизиты предприятия": the choice of a legal entity.
class TFormFirmCode : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormFirmCode(QWidget* Parent = nullptr);
  ~TFormFirmCode() override;

  QWidget* PTop;
  QLabel* LFirmCode;
  TAmbFldRefLookup* EFirmCode;

  void Setup(int Code, bool Required, const QString& Title, const QString& LabelText);
  int FirmCode() const;

protected:
  void FormShow() override;

private:
  TTableRec FRec;
};

// The modal choice of a legal entity; true on OK with Code set.
bool FirmCodeDialog(int& Code, bool Required, const QString& Title, const QString& LabelText);
// Lets the user pick the current legal entity, then makes it current and stores it.
bool ChooseCurrentFirm();
