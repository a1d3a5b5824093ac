#pragma once
#include "AmbError.h"

#include <QtCore/QString>

class TOfficeSession;

// A conversion the office program refused, did not finish in time, or could not be started.
class EOfficeConvert : public EAmbError {
public:
  using EAmbError::EAmbError;
};

// Milliseconds one conversion may take before the office program is stopped.
extern int OfficeConvertTimeoutMs;

// Converts the workbook or text document Source (.xlsx, .xls, .ods, .docx, .doc, .odt, told by
// its content) into Target, whose extension names the format: ".pdf", ".xlsx", ".xls", ".ods",
// ".docx", ".odt". Without a Session every run has an office profile of its own, so such
// conversions may run at the same time; with one, the run uses the session's profile (one run at
// a time per session). Raises EOfficeConvert with the office program's error text; Target is then
// left as it was.
void ConvertOfficeDocument(const QString& Source, const QString& Target, TOfficeSession* Session = nullptr);
