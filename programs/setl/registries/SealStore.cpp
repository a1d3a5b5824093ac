/*
 * Keeps the stamp pictures in table EcSeal, addressed by kind, and checks the characters of day
 * lists. Loading and saving both pick the row with the lowest ID of a kind, so a save updates the
 * picture that a load shows. All database functions share the caller's query and close it around
 * their statements, so a result the caller had open in it is lost.
 */
#include "SealStore.h"

#include "AgrTransaction.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "AmbVariant.h"

namespace {

// One number for every saver of EcSeal; the lock ends with the transaction.
constexpr const char* kSealLock = "SELECT AmbSerialize('EcSeal')";

// Returns 0 when the kind has no row, which StoreSealPictures takes as the sign to insert.
int SealRowId(TAmbQuery* Query, int Kind) {
  Query->Close();
  RunQueryLines(Query, true, {QStringLiteral("SELECT ID FROM EcSeal WHERE TypeSeal=") + SqlIntLiteral(Kind) +
                                  QStringLiteral(" ORDER BY ID LIMIT 1")});
  const int id = Query->IsEmpty() ? 0 : Query->Fields(0)->AsInteger();
  Query->Close();
  return id;
}

}  // namespace

// At most three characters are kept, in their own case: "stamp.jpeg" gives "jpe".
QString SealExtension(const QString& FileName) {
  const qsizetype dot = FileName.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return QString();
  return FileName.mid(dot + 1, 3);
}

bool SealTableExists(TAmbQuery* Query) {
  Query->Close();
  // to_regclass yields NULL for an unknown table instead of raising an error.
  RunQueryLines(Query, true, {QStringLiteral("SELECT to_regclass('ecseal') IS NOT NULL")});
  const bool exists = !Query->IsEmpty() && Query->Fields(0)->AsBoolean();
  Query->Close();
  return exists;
}

TSealPicture LoadSealPicture(TAmbQuery* Query, int Kind) {
  TSealPicture p;
  Query->Close();
  RunQueryLines(Query, true, {QStringLiteral("SELECT ImSeal, Ext FROM EcSeal WHERE TypeSeal=") + SqlIntLiteral(Kind) +
                                  QStringLiteral(" ORDER BY ID LIMIT 1")});
  if (!Query->IsEmpty()) {
    p.Data = Query->Fields(0)->AsBytes();
    p.Ext = Query->Fields(1)->AsString().trimmed();
  }
  Query->Close();
  return p;
}

// The lock comes before any ID is read, so two savers cannot both compute the same MAX(ID) + 1.
// OtherWrites shares the transaction. Kinds absent from Pictures are left alone, and an empty
// picture blanks its row without deleting it.
void StoreSealPictures(TAmbQuery* Query, const QMap<int, TSealPicture>& Pictures, const std::function<void()>& OtherWrites) {
  RunAgrTransaction(Query, [&] {
    RunQueryLines(Query, true, {QString::fromLatin1(kSealLock)});
    Query->Close();
    if (OtherWrites) OtherWrites();
    for (auto it = Pictures.cbegin(); it != Pictures.cend(); ++it) {
      const int kind = it.key();
      const QString blob = it->Data.isEmpty() ? QStringLiteral("''::bytea") : QStringLiteral(":img");
      const QString ext = SqlStrLiteral(it->Ext.left(3));
      const int id = SealRowId(Query, kind);
      Query->Close();
      Query->SQL().Clear();
      if (id == 0)
        Query->SQL().Add(QStringLiteral("INSERT INTO EcSeal (ID, TypeSeal, ImSeal, Ext) SELECT COALESCE(MAX(ID), 0) + 1, ") +
                         SqlIntLiteral(kind) + QLatin1Char(',') + blob + QLatin1Char(',') + ext + QStringLiteral(" FROM EcSeal"));
      else
        Query->SQL().Add(QStringLiteral("UPDATE EcSeal SET TypeSeal=") + SqlIntLiteral(kind) + QStringLiteral(", ImSeal=") + blob +
                         QStringLiteral(", Ext=") + ext + QStringLiteral(" WHERE ID=") + SqlIntLiteral(id));
      // Parameters are parsed only for a statement that contains :img; the empty picture is a
      // literal with "::" in it.
      Query->SetParamCheck(!it->Data.isEmpty());
      if (!it->Data.isEmpty()) Query->SetParamValue(QStringLiteral("img"), Variant(it->Data));
      Query->ExecSQL();
      Query->SetParamCheck(false);
      Query->Close();
    }
  });
}

// Judges characters, not the numbers they form. Empty text passes, a space does not: "1,2 5" is
// refused at position 4, counted from 1.
bool CheckDayList(const QString& Text, QString& Message) {
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const QChar c = Text.at(i);
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') || c == QLatin1Char(';')) continue;
    Message = QStringLiteral("Символ №") + QString::number(i + 1) + QLatin1Char('=') + c +
              QStringLiteral(" - не цифра, запятая или точка с запятой");
    return false;
  }
  return true;
}
