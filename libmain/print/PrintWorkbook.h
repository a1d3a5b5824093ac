#pragma once
#include <QtCore/QString>

class QWidget;
class TOfficeSession;

// Prints a workbook or text document (any file ConvertOfficeDocument reads): the office program
// makes a PDF of it, which goes to the selected printer with Copies copies, or, with Dialog,
// through the print dialog (copies proposed, page range chosen there). False when the dialog is
// cancelled; a failed conversion or a refused job raises. The conversion runs in Session when one
// is given.
bool PrintWorkbook(QWidget* Parent, const QString& FileName, int Copies, bool Dialog, TOfficeSession* Session = nullptr);

// The page count of a PDF file; 0 when it cannot be read.
int PdfPageCount(const QString& FileName);
