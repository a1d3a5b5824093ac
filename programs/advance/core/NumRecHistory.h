#pragma once
#include <QtCore/QObject>
#include <QtCore/QStringList>

class QLineEdit;
class TAmbIniFile;
class TFormPay;

// The prefixes typed before a blank in the receipt number of the payment window (a series
// before the number): at most 10, most recent first, no repeats, kept in the user's settings
// file, section "AutoChoice", key <payment table>.NumRec, joined by TAB. A window loads them
// on its first completion and keeps them until it is freed.
class TNumRecHistory : public QObject {
  Q_OBJECT
public:
  TNumRecHistory(QObject* Owner, const QString& Key);

  const QStringList& Items() const { return FItems; }
  bool Loaded() const { return FLoaded; }
  void Load();
  // The typed text followed by the rest of the first item it begins (case ignored); the
  // appended part is selected. Keys that move or delete, and texts with a blank, do nothing.
  void Complete(QLineEdit* Edit, int Key);
  // The text's part before its first blank goes to the top (only once the history is loaded).
  void Remember(const QString& Text);

  // The store of the histories: the user's settings file unless set.
  static TAmbIniFile* Store;

private:
  TAmbIniFile* ActiveStore() const;
  QString FKey;
  QStringList FItems;
  bool FLoaded = false;
};

// The payment window's history, made on first use.
TNumRecHistory* NumRecHistoryOf(TFormPay* Form);
// The handlers advance attaches to the payment window's receipt number.
void NumRecKeyUp(TFormPay* Form, int Key);
void NumRecUpdate(TFormPay* Form);
