#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>

// A program that shows a written document to the clerk, and how it is started.
struct TDocumentViewer {
  QString Program;
  QStringList Arguments;  // the file's path follows them
  bool IsEmpty() const { return Program.isEmpty(); }
};

// The spreadsheet or word processor for FileName (by its extension) that can show a window:
// LibreOffice when it is installed with a display of its own (the headless build cannot show
// anything), else Gnumeric for workbooks or AbiWord for documents found on PATH; empty when
// there is none.
TDocumentViewer FindDocumentViewer(const QString& FileName);

// Shows a file written for an outside program: through OleContainerHooks::OpenDocument when a
// program or test has set it, else with the viewer found. Without one, or when it cannot be
// started, the clerk is told where the file was written (a temporary folder that goes with the
// program) and is offered to save a copy elsewhere. False only when the hook says so.
bool OpenWrittenDocument(const QString& FileName);
