#pragma once
#include <QtCore/QString>
#include <QtCore/QList>
#include <QtCore/QStringList>

// A program that shows a written document to the clerk, and how it is started.
struct TDocumentViewer {
  QString Program;
  QStringList Arguments;  // the file's path follows them
};

// True when the office program Office can open a window: Debian's LibreOffice built without one
// ("-nogui") only converts, and aborts when asked to show a file.
bool OfficeShowsDocuments(const QString& Office);

// The programs that may show FileName, in the order they are tried: the desktop's opener
// (xdg-open), then, for a workbook or text document, a LibreOffice that opens windows.
QList<TDocumentViewer> FindDocumentViewers(const QString& FileName);

// Shows a file written for an outside program: through OleContainerHooks::OpenDocument when a
// program or test has set it, else with the viewers in turn. A viewer that cannot start or ends
// in failure at once counts as none; when none shows the file, the clerk is told why and where it
// was written (a temporary folder that goes with the program) and is offered to save a copy
// elsewhere. False only when the hook says so.
bool OpenWrittenDocument(const QString& FileName);
