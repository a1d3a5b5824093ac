#pragma once
#include "ChildFormAvto.h"

class QLabel;
class TAmbFldRefLookup;
class TFldComboBox;
class TFldEdit;

// "Шаблон проводки": one line of an operation template. The accounts may be the markers "дб"
// and "кр" (the document's own accounts); a new account brings its default COSGU and limits the
// COSGU choice; the entry text follows the accounts until the user writes his own.
class TFormDbo : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormDbo(QWidget* Parent = nullptr);

  TAmbFldRefLookup* EDeb;
  TAmbFldRefLookup* ECre;
  TFldEdit* EDebCBC;
  TFldEdit* ECreCBC;
  TAmbFldRefLookup* EDebCOSGU;
  TAmbFldRefLookup* ECreCOSGU;
  QLabel* EAllDeb;
  QLabel* EAllCre;
  TFldComboBox* ESign;
  TFldEdit* eValue;
  TFldEdit* eComm;
  QWidget* PZho;
  TAmbFldRefLookup* EZho;

  // The text the window generated last; the entry text follows the accounts while it equals it.
  QString LastAutoText;

  void BindControls() override;
  bool CheckBeforeSave() override;

  void EDebUpdateRecord(QObject* Sender);
  void DrawFullAccounts();
  // The first 35 characters of each side's display text, joined by "-".
  QString AutoText() const;

private:
  QString Text(const char* Field) const;
  void SetText(const char* Field, const QString& Value);
  void RestrictCosgu(bool Debit);
  void CbcButton(bool Debit);
  QString FLastDeb, FLastCre;
};

// "дб" or "кр" in any letter case: the document's own debit or credit account.
bool IsDocAccountMarker(const QString& Text);
// Edit, an account field of a template line, takes a document account marker as typed.
void AcceptDocAccountMarkers(TAmbFldRefLookup* Edit);
