#pragma once
#include "AmbError.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class QProcess;
class TOfficeSession;

// A conversion the office program refused, did not finish in time, or could not be started.
class EOfficeConvert : public EAmbError {
public:
  using EAmbError::EAmbError;
};

// A step needs the office program and there is none. Its text is the one the clerk reads.
class EOfficeMissing : public EOfficeConvert {
public:
  using EOfficeConvert::EOfficeConvert;
};

// The clerk's one word for every step that needs LibreOffice when it is not installed: it begins
// with OfficeMissingLead and names the step What ("преобразование документа в формат PDF").
// LibreOffice is optional: what the suite does by itself goes on.
extern const QString OfficeMissingLead;
QString OfficeMissingText(const QString& What);
// The office program's path; raises EOfficeMissing with OfficeMissingText(What) without one.
QString RequireOfficeProgram(const QString& What);

// Milliseconds one conversion may take before the office program is stopped.
extern int OfficeConvertTimeoutMs;

// Runs the office program Program with Arguments in Process (set up by the caller) and waits for
// it. It runs in a process group of its own, so that a run past OfficeConvertTimeoutMs is stopped
// with every process it started; then EOfficeConvert says Late and the seconds waited ("… за N с").
void RunOfficeProgram(QProcess& Process, const QString& Program, const QStringList& Arguments, const QString& Late);

// Converts the workbook or text document Source (.xlsx, .xls, .ods, .docx, .doc, .odt, told by
// its content) into Target, whose extension names the format: ".pdf", ".xlsx", ".xls", ".ods",
// ".docx", ".odt". Without a Session every run has an office profile of its own, so such
// conversions may run at the same time; with one, the run uses the session's profile (one run at
// a time per session). Raises EOfficeMissing without the office program, EOfficeConvert with the
// office program's error text; Target is then left as it was.
void ConvertOfficeDocument(const QString& Source, const QString& Target, TOfficeSession* Session = nullptr);
