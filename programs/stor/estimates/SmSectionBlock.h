#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QString>

// The block of one section in an estimate or act text template: the heading markers, "Список
// работ" with the ten-column table of works and "[Конец параметра]", as a text document.
QByteArray SectionTemplateBlock();
// The same block as HTML, for editors that paste formatted text.
QString SectionTemplateHtml();
// Both on the clipboard, with the plain text, and the clerk told where the block is.
bool PutSectionTemplateBlock();
