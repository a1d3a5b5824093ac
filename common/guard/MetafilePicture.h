#pragma once
// Windows metafiles (.emf, .wmf): Qt reads neither. The suite draws the plain ones itself, the
// office program the others.
#include <QtCore/QByteArray>
#include <QtGui/QImage>

// The metafile Bytes as a picture at its own size: PlayMetafile's when it draws it, else the
// office program's. The office program lays the metafile into a text document of its own and
// writes that as a web page, whose picture is a PNG; every run has its own profile. Raises
// EOfficeMissing when the office program is needed and missing, EOfficeConvert when it fails,
// runs past OfficeConvertTimeoutMs or gives no picture.
QImage DrawMetafile(const QByteArray& Bytes);

// Whether Bytes begin as an enhanced or a placeable metafile does.
bool IsMetafile(const QByteArray& Bytes);
// Bytes as a picture: a bitmap Qt reads, else a metafile drawn as above (raising as above); a
// null image when they are neither.
QImage PictureFromBytes(const QByteArray& Bytes);
