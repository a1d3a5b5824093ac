#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QString>

class TPrinterPreview;

// The recorded pages as a text document (.docx): one picture per page, each on a page of its
// own, on A4 in the printer's orientation, top and bottom margins LayoutUnitsToScreen(1000)
// points, left and right 0. A page larger than the room between the margins is scaled down.
QByteArray PreviewDocx(TPrinterPreview& Printer);

// PreviewDocx into a new file in the office session's folder, opened with the desktop's
// application for it; answers the file. Raises EAmbError when it cannot be written or opened.
QString ExportPreviewToWord(TPrinterPreview& Printer);
