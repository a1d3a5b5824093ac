/*
 * Turns one contract into windows-1251 text made of coded lines, and turns such text back into a
 * plain structure. The writing side runs its queries one after another on the caller's query
 * object, collects lines in a list and encodes them in one go at the end. The reading side works
 * on bytes alone and touches no database. The two sides agree only through the line codes and the
 * order of columns in the selects, so a change to either must be made in both.
 */
#include "AgrFile.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "TextCodec.h"

#include <QtCore/QSaveFile>

namespace {

// A value of the header and parameter lines: dates as DD.MM.YYYY, fractions with at most two
// decimals and a point, the rest as its text; empty for NULL.
QString PlainValue(const TField* F) {
  if (F->IsNull()) return {};
  switch (F->DataType()) {
    case ftDate:
    case ftDateTime: return DateToStrDmy(F->AsDateTime());
    case ftFloat:
    case ftCurrency:
    case ftBCD: return FloatToStrDot(F->AsFloat(), 2, false);
    default: return F->AsString().trimmed();
  }
}

// A value of the 100 and 300 lines as SQL would read it.
QString LiteralValue(const TField* F) {
  // NULL becomes 0 for numbers and '' for dates and text, so each column still fills its place in
  // the line. Quotes inside text are doubled: O'Neil is written as 'O''Neil', and SplitLiterals
  // undoes this.
  switch (F->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftAutoInc:
    case ftBoolean: return F->IsNull() ? QStringLiteral("0") : QString::number(F->AsInt64());
    case ftFloat:
    case ftCurrency:
    case ftBCD: return F->IsNull() ? QStringLiteral("0") : FloatToStrDot(F->AsFloat(), 2, false);
    case ftDate:
    case ftDateTime: return QLatin1Char('\'') + (F->IsNull() ? QString() : DateToStrDmy(F->AsDateTime())) + QLatin1Char('\'');
    default: {
      QString s = F->IsNull() ? QString() : F->AsString().trimmed();
      s.replace(QLatin1Char('\''), QStringLiteral("''"));
      return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
  }
}

// The name of an employee or individual from the row's JSON form: a database may lack FIO.
QString NameExpr(const QString& Alias) {
  // Going through to_jsonb makes a missing column read as NULL, where naming it directly would
  // fail the whole statement. An empty fio also counts as NULL, so the name is then joined from
  // its three parts; concat_ws skips the parts that are NULL.
  return QStringLiteral("COALESCE(NULLIF(to_jsonb(%1) ->> 'fio', ''), NULLIF(concat_ws(' ', to_jsonb(%1) ->> 'family',"
                        " to_jsonb(%1) ->> 'name', to_jsonb(%1) ->> 'patronymic'), ''))")
      .arg(Alias);
}

}  // namespace

QByteArray AgreementFileText(TAmbQuery* Query, int AgrKey) {
  TAmbQuery* q = Query;
  const QString k = SqlIntLiteral(AgrKey);
  const bool account = ColumnExists(q->DatabaseName(), QStringLiteral("Flat"), QStringLiteral("Account"));
  QStringList lines;
  // The outer joins keep the header row even when the object, owner or inspector is missing. They
  // can also multiply it, so LIMIT 1 takes the row with the highest SchKey; NULLS LAST is needed
  // because PostgreSQL puts NULLs first in descending order.
  RunQueryLines(q, true,
                {QStringLiteral("SELECT ah.AgrNum, ah.BegDate, firm.Name, type.Name, ") + NameExpr(QStringLiteral("flat")) + QStringLiteral(", ") +
                     NameExpr(QStringLiteral("emp")) +
                     QStringLiteral(", Twn.Name, Rgn.Name, St.Name, Obj.BldNum, Obj.FlrNum, Obj.AprNum, Obj.EntNum, Sch.Phone,"
                                    " ah.Only1Obj, Sch.HasDog, Sch.NeedM, Sch.Comm, Flat.numcnt, Flat.family, Flat.name,"
                                    " Flat.patronymic, ") +
                     NameExpr(QStringLiteral("flat")) + QStringLiteral(", Flat.address, Flat.passport, Flat.Phone") +
                     (account ? QStringLiteral(", Flat.Account") : QString()),
                 QStringLiteral("FROM AgrHdr ah LEFT OUTER JOIN AgrObj Obj ON Obj.AgrCode=ah.AgrKey"
                                " LEFT OUTER JOIN AgrObjSch Sch ON Sch.AgrCode=ah.AgrKey LEFT OUTER JOIN Firm firm ON firm.code=ah.RecCode"
                                " LEFT OUTER JOIN AgrType type ON type.KeyAgrType=ah.TypeCode LEFT OUTER JOIN Flat ON Flat.keycnt=ah.CorCode"
                                " LEFT OUTER JOIN Employee emp ON emp.keyemp=ah.InspectCode LEFT OUTER JOIN Reference Twn ON Twn.code=Obj.TwnCode"
                                " LEFT OUTER JOIN Reference Rgn ON Rgn.code=Obj.RgnCode LEFT OUTER JOIN Reference St ON St.code=Obj.StrCode"),
                 QStringLiteral("WHERE ah.AgrKey=") + k + QStringLiteral(" ORDER BY Sch.SchKey DESC NULLS LAST LIMIT 1")});
  // With outer joins only, an empty result means that no header has this key. The query is closed
  // before the throw, so the caller gets it back closed.
  if (q->IsEmpty()) {
    q->Close();
    throw EAmbError(QStringLiteral("Договор не найден"));
  }
  // Taken while the row is still open, because the encoding error at the end names the contract.
  const QString number = q->Fields(0)->AsString().trimmed();
  // The code is the column's position plus one: AgrNum at index 0 becomes "1_...", Flat.Phone at
  // index 25 becomes "26_...". Inserting or moving a column in the select above renumbers the
  // lines and breaks kFields in the parser.
  for (int i = 0; i < q->FieldCount(); ++i) lines << QString::number(i + 1) + QLatin1Char('_') + PlainValue(q->Fields(i));
  q->Close();
  RunQueryLines(q, true,
                {QStringLiteral("SELECT Name, TrsKind, Address, HomePhone, WorkPhone, Comm FROM AgrTrust WHERE AgrCode=") + k +
                 QStringLiteral(" ORDER BY KeyTrs")});
  for (q->First(); !q->Eof(); q->Next()) {
    QString line = QStringLiteral("100_");
    // Each literal gets a comma before it, the first one too, giving "100_,'Name',1,...". The
    // parser insists on that leading comma.
    for (int i = 0; i < q->FieldCount(); ++i) line += QLatin1Char(',') + LiteralValue(q->Fields(i));
    lines << line;
  }
  q->Close();
  RunQueryLines(q, true,
                {QStringLiteral("SELECT ParName, ParComm, ParValue FROM AgrParValue WHERE AgrCode=") + k +
                 QStringLiteral(" AND COALESCE(Agr_ID,0)=0 ORDER BY ParName")});
  // The three lines of a parameter must stay together and in this order, since the parser
  // completes a parameter when it meets 202.
  for (q->First(); !q->Eof(); q->Next())
    for (int i = 0; i < 3; ++i) lines << QString::number(200 + i) + QLatin1Char('_') + PlainValue(q->Fields(i));
  q->Close();
  // The number of literals in a 300 line follows the table's columns. The parser does not depend
  // on it, as it only notes that such a line exists.
  RunQueryLines(q, true, {QStringLiteral("SELECT * FROM AgrPrvlg WHERE AgrCode=") + k + QStringLiteral(" ORDER BY Prvkey")});
  for (q->First(); !q->Eof(); q->Next()) {
    QString line = QStringLiteral("300_");
    for (int i = 0; i < q->FieldCount(); ++i) line += QLatin1Char(',') + LiteralValue(q->Fields(i));
    lines << line;
  }
  q->Close();
  int bad = 0;
  const QByteArray bytes = TTextCodec::Win1251().Encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), &bad);
  // One character that cannot be encoded rejects the whole text, so no altered contract is
  // returned.
  if (bad > 0)
    throw EAmbError(QStringLiteral("Договор № ") + number + QStringLiteral(": текст содержит символы, которых нет в кодировке windows-1251"));
  return bytes;
}

void WriteAgreementFile(TAmbQuery* Query, int AgrKey, const QString& FileName) {
  // The text is complete before the file is opened, so a failed query or encoding leaves an
  // existing file as it was.
  const QByteArray bytes = AgreementFileText(Query, AgrKey);
  QSaveFile f(FileName);
  // QSaveFile writes to a temporary file and replaces the target only in commit. If opening or
  // writing fails, commit is not reached and the temporary file is discarded.
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
    throw EAmbError(QStringLiteral("Не удалось записать файл ") + FileName);
}

QString AgreementFileName(const QString& AgrNum, const QString& OwnerName) {
  // Number "12/5" with owner "Иванов" gives "12_5_Иванов.agr". The joining underscore means the
  // name is not empty even when both parts are, so name[0] below exists.
  QString name = AgrNum.trimmed() + QLatin1Char('_') + OwnerName.trimmed();
  for (QChar& c : name)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QChar(0) || c == QLatin1Char('*') ||
        c == QLatin1Char('?') || c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('|'))
      c = QLatin1Char('_');
  if (name.startsWith(QLatin1Char('.'))) name[0] = QLatin1Char('_');
  return name + QStringLiteral(".agr");
}

namespace {

// The literals of a 100 line after its first comma: quoted text with doubled quotes, or a number.
bool SplitLiterals(const QString& Text, QStringList& Values) {
  Values.clear();
  int i = 0;
  const int n = int(Text.size());
  // The bound includes n so that a trailing comma yields a last empty value: "1," gives two
  // values. Empty text gives one empty value.
  while (i <= n) {
    QString v;
    if (i < n && Text[i] == QLatin1Char('\'')) {
      ++i;
      for (;;) {
        if (i >= n) return false;
        if (Text[i] == QLatin1Char('\'')) {
          // A doubled quote stands for one quote and the text goes on; a single one ends it. So
          // 'a''b',5 splits into a'b and 5.
          if (i + 1 < n && Text[i + 1] == QLatin1Char('\'')) {
            v += QLatin1Char('\'');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        v += Text[i++];
      }
      // After a closing quote only a comma or the end is accepted; even a space makes the line
      // invalid.
      if (i < n && Text[i] != QLatin1Char(',')) return false;
    } else {
      const int comma = Text.indexOf(QLatin1Char(','), i);
      v = Text.mid(i, comma < 0 ? -1 : comma - i).trimmed();
      i = comma < 0 ? n : comma;
    }
    Values << v;
    if (i >= n) break;
    ++i;  // the comma
  }
  return true;
}

}  // namespace

TAgrFileData ParseAgreementFile(const QByteArray& Bytes) {
  // Codes 3 and 6, the firm's and the inspector's names, are left out, so those lines are read and
  // ignored. Code 26 has its own branch below.
  static const QMap<int, QString> kFields{
      {1, QStringLiteral("AgrNum")},    {2, QStringLiteral("BegDate")},  {4, QStringLiteral("TypeName")}, {5, QStringLiteral("CorName")},
      {7, QStringLiteral("TwnName")},   {8, QStringLiteral("RgnName")},  {9, QStringLiteral("StrName")},  {10, QStringLiteral("BldNum")},
      {11, QStringLiteral("FlrNum")},   {12, QStringLiteral("AprNum")},  {13, QStringLiteral("EntNum")},  {14, QStringLiteral("Phone")},
      {15, QStringLiteral("Only1Obj")}, {16, QStringLiteral("HasDog")},  {17, QStringLiteral("NeedM")},   {18, QStringLiteral("Comm")},
      {19, QStringLiteral("numcnt")},   {20, QStringLiteral("family")},  {21, QStringLiteral("name")},    {22, QStringLiteral("patronymic")},
      {23, QStringLiteral("FIO")},      {24, QStringLiteral("address")}, {25, QStringLiteral("passport")}, {27, QStringLiteral("Account")}};
  TAgrFileData d;
  const QStringList lines = TTextCodec::Win1251().Decode(Bytes).split(QLatin1Char('\n'));
  // Lives across lines, because one parameter is spread over three of them.
  TAgrFileParam param;
  for (int no = 0; no < lines.size(); ++no) {
    QString line = lines[no];
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const int us = int(line.indexOf(QLatin1Char('_')));
    // Only the first underscore separates code from value, so "24_a_b" keeps "a_b".
    if (us <= 0) continue;
    const auto bad = [no] { return EAmbError(QStringLiteral("Ошибка в строке ") + QString::number(no + 1) + QStringLiteral(" файла")); };
    bool ok = false;
    const int code = line.left(us).trimmed().toInt(&ok);
    if (!ok) throw bad();
    const QString value = line.mid(us + 1);
    // Must come before the general lookup, which also contains these codes but would store the
    // text unchecked.
    if (code >= 15 && code <= 17) {
      const QString v = value.trimmed();
      if (!v.isEmpty()) {
        v.toInt(&ok);
        if (!ok) throw bad();
      }
      d.Values[kFields[code]] = v.isEmpty() ? QStringLiteral("0") : v;
    } else if (kFields.contains(code)) {
      d.Values[kFields[code]] = value;
    } else if (code == 26) {
      if (d.Values.value(QStringLiteral("Phone")).trimmed().isEmpty()) d.Values[QStringLiteral("Phone")] = value;
    } else if (code == 100) {
      QStringList v;
      // Six is the number of columns the writer selects from AgrTrust.
      if (!value.startsWith(QLatin1Char(',')) || !SplitLiterals(value.mid(1), v) || v.size() != 6) throw bad();
      d.Trust.push_back({v[0], v[1].toInt(), v[2], v[3], v[4], v[5]});
    } else if (code == 200) {
      param.Name = value;
    } else if (code == 201) {
      param.Comm = value;
    } else if (code == 202) {
      param.Value = value;
      // Parameters past the hundredth are dropped without an error. The reset that follows keeps a
      // name or comment from leaking into the next parameter when its own line is absent.
      if (d.Params.size() < 100) d.Params.push_back(param);
      param = TAgrFileParam();
    } else if (code == 300) {
      d.HasPrivileges = true;
    }
  }
  return d;
}
