#pragma once
#include "AmbDateTime.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

class QIODevice;

// The requisites of clarification notices, remembered per accounting service centre in the
// settings section "Уведомления".
struct TNoticeSettings {
  QString GRBS, FinOrgan, OKPOFO, GlavBK;
  QString BossFIO, BossDol, GlBuhDol, GlBuhFIO, Tfn;
  int Num = 1;
  int FirmCode = 0;
  TDateTime RegDate;
  int NotPurpose = 1;
  // The obligation window's requisites of the same section.
  int BPCode = 0;
  QString SubAccount, CodeMoney, Okpo_Pbs;
};

// The remembered requisites over Base: the keys with the centre's number first, then their
// fallbacks; Base's NotPurpose is kept.
TNoticeSettings LoadNoticeSettings(const TNoticeSettings& Base);
// Writes them back; a value equal to its default deletes the key.
void SaveNoticeSettings(const TNoticeSettings& Settings);
// Remembers the next notice number alone.
void SaveNextNoticeNumber(int Num);

// The accounting service centres of the documents among Keys that a live session holds locked,
// comma-separated; empty when none is.
QString FindLockedCentres(const QList<int>& Keys);

// The checks of the marked documents before a notice: each has a budget recipient code, all the
// same one (ignoring case), none sent yet. Empty when they pass (BPShifr the first row's code),
// else the refusal.
QString CheckNoticeDocuments(const QList<int>& Keys, QString& BPShifr);

struct TNoticeInput {
  QList<int> Keys;  // the marked documents, in mark order
  TNoticeSettings Settings;
  QString Folder;
  int Counter = 0;  // the window's file counter before this file
  QString BudgetName;
  QString Product, Version;
  TDateTime Today;
  bool NomerToResh = false;
  // Writes the file's bytes (tests make it fail); unset, a plain write.
  std::function<bool(QIODevice& File, const QByteArray& Bytes)> Write;
};

struct TNoticeResult {
  bool Ok = false;
  QString Message;
  QString FileName;
  int Counter = 0;  // the counter the file's name took
  int NextNum = 0;
};

// The lines of the notice file for the documents (envelope, FROM, TO, then UF, UFPP and UFPP_N
// per document).
QStringList NoticeLines(const TNoticeInput& In, const QString& BPShifr);
// Checks, writes the file under a temporary name, gives it the first free name from the next
// counter on, then stamps the documents and remembers the next number in one transaction. A
// failure anywhere leaves nothing stamped and the number unchanged.
TNoticeResult WriteNoticeFile(const TNoticeInput& In);
