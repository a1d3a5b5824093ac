#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>

// A program that shows a written document to the clerk, and how it is started.
struct TDocumentViewer {
  QString Program;
  QStringList Arguments;  // the file's path follows them
  bool IsEmpty() const { return Program.isEmpty(); }
};

// The program for a workbook or text document FileName (by its extension): LibreOffice when it
// is installed; empty when it is not or for any other file.
TDocumentViewer FindDocumentViewer(const QString& FileName);

// Shows a file written for an outside program: through OleContainerHooks::OpenDocument when a
// program or test has set it, else with the viewer found, else with the desktop's opener. When
// neither starts, the clerk is told where the file was written (a temporary folder that goes
// with the program) and is offered to save a copy elsewhere. False only when the hook says so.
bool OpenWrittenDocument(const QString& FileName);
