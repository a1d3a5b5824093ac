#pragma once
#include <QtCore/QString>

class TAmbQuery;
class TCustomRef;
struct TArchiveNode;

// The menu action: an exchange archive of a branch into the staging tables, then the automatic
// matching. True only when the whole load was committed.
bool ImportCardArchive();
// The same for a chosen file (no file dialog).
bool ImportCardArchiveFile(const QString& FileName);
// Fills ConvShz from the code reference element of TypeCode under Ref for branch Cou and maps
// the codes whose name and shifr the centre has; inside the caller's transaction.
bool ImportArchiveCodes(TAmbQuery& Q, const TArchiveNode& Ref, int TypeCode, int Cou);
// The centre reference of a code type 1..5, else nullptr.
TCustomRef* CodeTypeRef(int TypeCode);
// The caption of a code type 1..5, 6 the card file; empty otherwise.
QString CodeTypeCaption(int TypeCode);
