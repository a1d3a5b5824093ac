#pragma once
#include "FormClrHourPacket.h"

// "Пакет": asks the server to send a region the payments distributed in the last hours.
class TFormSendPacket : public TFormClrHourPacket {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormSendPacket(QWidget* Parent = nullptr);

protected:
  qint32 Kind() const override;
  TSyncServer Server() const override;
};

// "Импорт договоров": asks the server to import a region's guard agreements.
class TFormImpAgr : public TFormClrSync {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormImpAgr(QWidget* Parent = nullptr);

protected:
  qint32 Kind() const override;
  qint32 Direction() const override;
  TSyncServer Server() const override;
};

// The packet window, modal; "Отправка пакета в район".
void ShowSendPacket(QWidget* Owner);
// The import window, modal; true when a result arrived.
bool ShowImpAgr(QWidget* Owner);
