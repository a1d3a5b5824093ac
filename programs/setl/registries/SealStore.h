#pragma once
// The stamp and signature pictures of table EcSeal, kept as the file bytes they were loaded from,
// and the day-list check of the settings window.
#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <functional>

class TAmbQuery;

struct TSealPicture {
  QByteArray Data;  // empty: no picture
  QString Ext;      // at most three characters, without the dot
};

// The stamp kinds in the order they are stored: stamp and signature, head, chief accountant, stamp.
inline constexpr int kSealKinds[] = {0, 1, 2, 4};

// The three characters after the last dot of FileName (".jpeg" keeps "jpe").
QString SealExtension(const QString& FileName);

bool SealTableExists(TAmbQuery* Query);
// The picture of stamp kind Kind; the row of the lowest ID when older saves left several.
TSealPicture LoadSealPicture(TAmbQuery* Query, int Kind);
// Stores every picture of Pictures (by stamp kind) with OtherWrites in one transaction: a
// point (AmbSerialize) keeps two savers from each inserting a row of one kind. An empty picture is
// stored as an empty blob, not deleted.
void StoreSealPictures(TAmbQuery* Query, const QMap<int, TSealPicture>& Pictures, const std::function<void()>& OtherWrites = {});

// Digits, commas and semicolons only; an empty text passes. On failure Message says which
// character at which 1-based position.
bool CheckDayList(const QString& Text, QString& Message);
