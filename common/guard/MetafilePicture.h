#pragma once
// Windows metafiles (.emf, .wmf) drawn by the office program: Qt reads neither.
#include <QtCore/QByteArray>
#include <QtGui/QImage>

// The metafile Bytes as a picture at its own size. The office program lays the metafile into a
// text document of its own and writes that as a web page, whose picture is a PNG; every run has
// its own profile. Raises EOfficeConvert when the office program is missing, fails, runs past
// OfficeConvertTimeoutMs or gives no picture.
QImage DrawMetafile(const QByteArray& Bytes);
