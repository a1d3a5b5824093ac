#pragma once
#include "FormClrHourPacket.h"

class TSetlSection;

// "Пакет": hands the settlement centre the guarded contract lists of one district changed
// within the last hours.
class TFormSendAgrPacket : public TFormClrHourPacket {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormSendAgrPacket(QWidget* Parent = nullptr);

protected:
  qint32 Kind() const override;
  TSyncServer Server() const override;
};

// The server settings of setl's section.
TSyncServer SetlSyncServer(const TSetlSection* Section);
// Gives the base's controls the names setl's windows know them by.
void NameSetlSyncControls(TFormClrSync* Form);
// The district as two digits, as the centre numbers them.
inline const QString kSetlShifrExpr = QStringLiteral("right('0'||Code::text,2)");

// The packet window, modal.
void ShowSendAgrPacket(QWidget* Owner);
