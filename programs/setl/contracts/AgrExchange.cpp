/*
 * Carries contracts between databases as a zip archive holding one windows-1251 XML document,
 * Exp.xml. Export writes the chosen contracts, their dependent rows and the reference rows they
 * point to; each table lists its field names once and then its rows as comma-joined SQL literals.
 * Import checks the document, asks the user, and parses every table into memory before it changes
 * anything. It then replaces the parsed tables whole in one transaction, and rows of other
 * contracts in them go too. The writer and the reader depend on the same literal format, so a
 * change to one needs the matching change to the other.
 */
#include "AgrExchange.h"

#include "AgrTransaction.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TextCodec.h"
#include "ZipPackage.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QXmlStreamReader>

#include <memory>
#include <vector>

// Collects who exports, from where and with which program. ExportAgreements calls it at each
// export, and being a variable it can be replaced. Without a current database or workstation, the
// fields that depend on it keep their defaults.
std::function<TAgrExchangeInfo()> AgrExchangeInfoHook = [] {
  TAgrExchangeInfo i;
  TAmbDatabase* db = CurrentDatabase();
  if (db) {
    i.UserName = db->LoginName() + QLatin1Char(' ') + db->GetUserName();
    i.FullUserName = db->GetUserFullName();
    i.ServerName = db->ServerName;
    i.ServerVersion = db->ServerVersion;
    i.DatabaseName = db->DbName;
  }
  i.Date = TDateTime::Now();
  if (TCustomArm* arm = CurrentArm()) i.ProgramName = arm->GetTitle();
  QStringList params;
  for (QString a : QCoreApplication::arguments().mid(1)) {
    a = a.trimmed();
    // One leading mark is removed from each argument, so "/a -b" on the command line becomes
    // "a,b", and "--c" becomes "-c". The program's own path was skipped by mid(1).
    if (a.startsWith(QLatin1Char('-')) || a.startsWith(QLatin1Char('/'))) a.remove(0, 1);
    params << a;
  }
  i.ProgramParam = params.join(QLatin1Char(','));
  return i;
};

namespace {

// The ampersand must go first; replaced later, it would turn a fresh "&lt;" into "&amp;lt;".
// Quotes stay, as the text is used only between tags and never in attributes.
QString Escape(const QString& Text) {
  QString s = Text;
  s.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
  s.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
  s.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
  return s;
}

// Only the text is escaped; Name must already be a valid XML name.
QString Element(const QString& Name, const QString& Text) {
  return QLatin1Char('<') + Name + QLatin1Char('>') + Escape(Text) + QStringLiteral("</") + Name + QLatin1Char('>');
}

struct TTableSource {
  const char* Table;
  QString Where;
};

// One table element: Fields and a numbered element per row; nothing for no rows. Each row must
// be encodable; Owner names its row in the error.
void AppendTable(TAmbQuery* Q, QStringList& Out, const QString& Table, const QString& Where, const std::function<QString()>& Owner) {
  // Where is pasted in as it stands, and the callers use it to carry the ORDER BY as well.
  RunQueryLines(Q, true, {QStringLiteral("SELECT * FROM ") + Table + QStringLiteral(" WHERE ") + Where});
  // A table without rows leaves no element at all, and on import a table that is absent is
  // skipped.
  if (Q->IsEmpty()) {
    Q->Close();
    return;
  }
  QStringList fields;
  // The names are written in the order of the values below. The import pairs names and values by
  // position.
  for (int i = 0; i < Q->FieldCount(); ++i) fields << Q->Fields(i)->FieldName();
  Out << QLatin1Char('<') + Table + QLatin1Char('>') << Element(QStringLiteral("Fields"), fields.join(QLatin1Char(',')));
  int n = 0;
  for (Q->First(); !Q->Eof(); Q->Next()) {
    QStringList values;
    // Values are written as SQL literals, so commas inside a quoted text do not break a row apart:
    // SplitOutsideQuotes reads them back.
    for (int i = 0; i < Q->FieldCount(); ++i) values << SqlVarLiteral(Q->Fields(i)->Value());
    const QString row = values.join(QLatin1Char(','));
    int bad = 0;
    // Encoded only to count the characters that do not fit. Checking row by row lets the error
    // name the record at fault, which a check of the finished document could not.
    TTextCodec::Win1251().Encode(row, &bad);
    if (bad > 0) {
      // Owner reads the current row of the query, so it has to be called before Close.
      const QString who = Owner();
      Q->Close();
      throw EAmbError(who + QStringLiteral(": символы, которых нет в кодировке windows-1251"));
    }
    // An XML name cannot begin with a digit, hence the underscore: _1, _2 and so on.
    Out << Element(QLatin1Char('_') + QString::number(++n), row);
  }
  Out << QStringLiteral("</") + Table + QLatin1Char('>');
  Q->Close();
}

}  // namespace

// Builds the whole document in memory, using Query for one table after another. Unencodable
// characters raise, so either a complete document comes back or none.
QByteArray AgreementsExchangeXml(TAmbQuery* Query, const QList<int>& Keys, const TAgrExchangeInfo& Info) {
  TAmbQuery* q = Query;
  QStringList keyList;
  for (int k : Keys) keyList << SqlIntLiteral(k);
  // Keys 5 and 7 give " IN (5,7)". An empty list gives " IN (NULL)", which is valid SQL and
  // matches no row, whereas empty brackets would be a syntax error.
  const QString in = QStringLiteral(" IN (") + (keyList.isEmpty() ? QStringLiteral("NULL") : keyList.join(QLatin1Char(','))) + QLatin1Char(')');
  QStringList out{QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"), QStringLiteral("<Dogovora_obmen>"),
                  QStringLiteral("<Info>"),
                  Element(QStringLiteral("Version"), QStringLiteral("1.0")),
                  Element(QStringLiteral("UserName"), Info.UserName),
                  Element(QStringLiteral("FullUserName"), Info.FullUserName),
                  Element(QStringLiteral("Date"), FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn:ss"), Info.Date)),
                  Element(QStringLiteral("ProgramName"), Info.ProgramName),
                  Element(QStringLiteral("ProgramParam"), Info.ProgramParam),
                  Element(QStringLiteral("ServerName"), Info.ServerName),
                  Element(QStringLiteral("ServerVersion"), Info.ServerVersion),
                  Element(QStringLiteral("DatabaseName"), Info.DatabaseName),
                  Element(QStringLiteral("DocCount"), QString::number(Keys.size())),
                  QStringLiteral("</Info>"),
                  QStringLiteral("<Doc>")};
  // Makes the function that names a bad row by its contract. It looks the field up only when
  // called, because the query then stands on that row.
  const auto contractOf = [q](const char* Column) {
    return [q, Column] {
      const TField* f = q->FindField(QLatin1String(Column));
      return QStringLiteral("Договор с кодом ") + (f ? f->AsString() : QString());
    };
  };
  AppendTable(q, out, QStringLiteral("AgrHdr"), QStringLiteral("AgrKey") + in + QStringLiteral(" ORDER BY AgrKey"), [q] {
    const TField* f = q->FindField(QStringLiteral("AgrNum"));
    return QStringLiteral("Договор № ") + (f ? f->AsString().trimmed() : QString());
  });
  // These tables all refer to the contract by AgrCode. Ordering by the first column gives the rows
  // a steady order without naming each table's key.
  for (const char* t : {"AgrObj", "AgrHst", "AgrObjLst", "AgrObjPrp", "AgrObjSch", "AgrPrvlg", "AgrClaim", "AgrSuit", "AgrTrust", "AgrObjLstCng"})
    AppendTable(q, out, QLatin1String(t), QStringLiteral("AgrCode") + in + QStringLiteral(" ORDER BY 1"), contractOf("AgrCode"));
  out << QStringLiteral("</Doc>") << QStringLiteral("<Ref>");
  // A pattern for the keys found in the headers: %1 is the column and %2 an extra condition. With
  // key 5, "DstCode" and " AND DstSpr=2" give (SELECT DstCode FROM AgrHdr WHERE AgrKey IN (5) AND
  // DstSpr=2).
  const QString h = QStringLiteral("(SELECT %1 FROM AgrHdr WHERE AgrKey") + in + QStringLiteral("%2)");
  // DstCode points into a different table depending on DstSpr: 1 is Firm, 2 is Flat, 3 is
  // Employee. Each Keys text continues after "<Key> IN ", which is why further sources repeat the
  // column with OR.
  const struct {
    const char* Table;
    const char* Key;
    QString Keys;
  } refs[] = {
      {"Firm", "Code",
       h.arg(QStringLiteral("CorCode"), QStringLiteral(" AND CorSpr=1")) + QStringLiteral(" OR Code IN ") +
           h.arg(QStringLiteral("DstCode"), QStringLiteral(" AND DstSpr=1")) + QStringLiteral(" OR Code IN ") + h.arg(QStringLiteral("RecCode"), QString())},
      {"Flat", "KeyCnt", h.arg(QStringLiteral("DstCode"), QStringLiteral(" AND DstSpr=2"))},
      {"Employee", "KeyEmp",
       h.arg(QStringLiteral("DstCode"), QStringLiteral(" AND DstSpr=3")) + QStringLiteral(" OR KeyEmp IN ") +
           h.arg(QStringLiteral("InspectCode"), QString()) + QStringLiteral(" OR KeyEmp IN (SELECT EmpCode FROM AgrClaim WHERE AgrCode") + in +
           QStringLiteral(") OR KeyEmp IN (SELECT EmpCode FROM AgrSuit WHERE AgrCode") + in + QLatin1Char(')')},
      {"Reference", "Code",
       QStringLiteral("(SELECT TwnCode FROM AgrObj WHERE AgrCode") + in + QStringLiteral(") OR Code IN (SELECT RgnCode FROM AgrObj WHERE AgrCode") +
           in + QStringLiteral(") OR Code IN (SELECT StrCode FROM AgrObj WHERE AgrCode") + in +
           QStringLiteral(") OR Code IN (SELECT CauCode FROM AgrHst WHERE AgrCode") + in +
           QStringLiteral(") OR Code IN (SELECT CauCode FROM AgrObjSch WHERE AgrCode") + in +
           QStringLiteral(") OR Code IN (SELECT MnsCode FROM AgrObjLst WHERE AgrCode") + in + QLatin1Char(')')},
      {"Privilege", "KeyPriv", QStringLiteral("(SELECT PrvCode FROM AgrPrvlg WHERE AgrCode") + in + QLatin1Char(')')},
      {"DeptProperty", "KeyPrp", QStringLiteral("(SELECT PrpCode FROM AgrObjPrp WHERE AgrCode") + in + QLatin1Char(')')},
  };
  for (const auto& r : refs) {
    // A database may lack a reference table; it is then left out of the archive instead of failing
    // the export.
    if (!TableExists(QLatin1String(r.Table), q->DatabaseName())) continue;
    const QString key = QLatin1String(r.Key);
    AppendTable(q, out, QLatin1String(r.Table), key + QStringLiteral(" IN ") + r.Keys + QStringLiteral(" ORDER BY ") + key, [q, r] {
      const TField* f = q->FindField(QLatin1String(r.Key));
      return QLatin1String(r.Table) + QStringLiteral(" с кодом ") + (f ? f->AsString() : QString());
    });
  }
  out << QStringLiteral("</Ref>") << QStringLiteral("</Dogovora_obmen>");
  // The table rows passed their own check in AppendTable, so this one is there for the export
  // details in Info, as the message says.
  int bad = 0;
  const QByteArray bytes = TTextCodec::Win1251().Encode(out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), &bad);
  if (bad > 0) throw EAmbError(QStringLiteral("Сведения об экспорте содержат символы, которых нет в кодировке windows-1251"));
  return bytes;
}

// Answers true or raises; it never returns false.
bool ExportAgreements(const QString& FileName, const QString& Keys) {
  QList<int> keys;
  // Empty pieces are skipped, so "5,,7" exports 5 and 7, but "5,x" raises. An empty list still
  // writes an archive, with a DocCount of 0, which ImportAgreements refuses.
  for (const QString& k : Keys.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int v = k.trimmed().toInt(&ok);
    if (!ok) throw EAmbError(QStringLiteral("Неверный код договора: ") + k);
    keys << v;
  }
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The archive is complete before the target file is opened, so an error in reading or encoding
  // leaves an existing file as it was.
  const QByteArray zip = ZipPackage({{QByteArrayLiteral("Exp.xml"), AgreementsExchangeXml(&q, keys, AgrExchangeInfoHook())}});
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
  // short write does not damage an earlier export.
  QSaveFile f(FileName);
  if (!f.open(QIODevice::WriteOnly) || f.write(zip) != zip.size() || !f.commit()) throw EAmbError(QStringLiteral("Не удалось записать файл ") + FileName);
  ShowMessage(QStringLiteral("Экспорт произведен."));
  return true;
}

// Decides whether ImportAgreements may replace the shared references. Without a current
// workstation the answer is no.
bool AgrExchangeImportAllowed() {
  const TCustomArm* arm = CurrentArm();
  return arm && arm->HasSwitch(kAgrExchangeSwitch);
}

namespace {

// An element of the read document: its name, text and children.
struct TXNode {
  QString Name;
  QString Text;
  std::vector<std::unique_ptr<TXNode>> Children;
  // Returns the first child of that name in any letter case, or null. The child stays owned by
  // this node, so the pointer lives only as long as the tree.
  const TXNode* Child(const QString& N) const {
    for (const auto& c : Children)
      if (c->Name.compare(N, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
  }
};

// The document's text by its declaration; windows-1251 without one.
QString DecodeXml(const QByteArray& Bytes) {
  const int end = int(Bytes.indexOf("?>"));
  // Only the text up to the first "?>" is searched, so the word utf-8 in the data does not change
  // the decoding.
  const QByteArray head = end > 0 ? Bytes.left(end).toLower() : QByteArray();
  if (head.contains("utf-8") || head.contains("utf8")) return QString::fromUtf8(Bytes);
  return TTextCodec::Win1251().Decode(Bytes);
}

// Builds the tree in one pass and answers null for text that is not well-formed, including a
// document cut short.
std::unique_ptr<TXNode> ParseXml(const QString& Text) {
  QXmlStreamReader r(Text);
  std::unique_ptr<TXNode> root;
  // The open elements from the root down, as plain pointers. The nodes are owned by their parents
  // and stay in place when a list of children grows, so these pointers remain valid.
  std::vector<TXNode*> stack;
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement()) {
      auto n = std::make_unique<TXNode>();
      n->Name = r.name().toString();
      TXNode* raw = n.get();
      if (stack.empty()) root = std::move(n);
      else stack.back()->Children.push_back(std::move(n));
      stack.push_back(raw);
    } else if (r.isCharacters() && !stack.empty()) {
      // The reader may deliver one text in several pieces, so they are appended.
      stack.back()->Text += r.text();
    } else if (r.isEndElement() && !stack.empty()) {
      stack.pop_back();
    }
  }
  if (r.hasError()) return nullptr;
  return root;
}

// Splits at commas outside single quotes, quotes kept.
QStringList SplitOutsideQuotes(const QString& Text) {
  QStringList parts;
  QString cur;
  // A doubled quote flips this twice and leaves it unchanged: 1,'a''b,c',NULL splits into 1,
  // 'a''b,c' and NULL.
  bool quoted = false;
  for (QChar c : Text) {
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (c == QLatin1Char(',') && !quoted) {
      parts << cur;
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last piece has no comma after it. An empty text therefore gives one empty piece, not none.
  parts << cur;
  return parts;
}

// One literal of the archive as the text of a bound parameter; false for anything else.
bool LiteralValue(const QString& Literal, bool& IsNull, QString& Value) {
  // Accepts -12 and 12.50, but not .5, 5. or 1e5. The text is passed on unchanged, so no digits
  // are lost in a conversion.
  static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
  static const QRegularExpression hex(QStringLiteral("^0x([0-9A-Fa-f]*)$"));
  const QString t = Literal.trimmed();
  IsNull = false;
  if (t.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
    // Value is left untouched for NULL; the caller must look at IsNull first.
    IsNull = true;
    return true;
  }
  if (number.match(t).hasMatch()) {
    Value = t;
    return true;
  }
  if (const auto m = hex.match(t); m.hasMatch()) {
    // Rewritten into PostgreSQL's hexadecimal notation for binary data: 0x0AFF becomes \x0AFF, and
    // a bare 0x becomes an empty value.
    Value = QStringLiteral("\\x") + m.captured(1);
    return true;
  }
  if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\''))) {
    const QString inner = t.mid(1, t.size() - 2);
    // Every inner quote doubled: no quote may stand alone.
    QString v;
    for (int i = 0; i < inner.size(); ++i) {
      if (inner[i] == QLatin1Char('\'')) {
        // A pair of quotes yields one: 'O''Neil' becomes O'Neil. In 'a'b' the inner quote has no
        // partner, so the literal is refused.
        if (i + 1 >= inner.size() || inner[i + 1] != QLatin1Char('\'')) return false;
        ++i;
      }
      v += inner[i];
    }
    Value = v;
    return true;
  }
  return false;
}

// A table of the archive ready to be written. Entry i of each row belongs to Columns[i].
struct TParsedTable {
  QString Table;
  QStringList Columns;
  // Per row: null flags and texts of the kept columns.
  std::vector<std::vector<std::pair<bool, QString>>> Rows;
};

}  // namespace

// Answers false, after a message, for an unreadable or unfit archive, and false without one when
// the user declines. A database error while writing is not caught here and goes to the caller.
bool ImportAgreements(const QString& FileName) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly)) {
    ShowMessage(QStringLiteral("Не удалось прочитать файл ") + FileName);
    return false;
  }
  TZipParts parts;
  try {
    parts = UnzipPackage(file.readAll());
  } catch (const std::exception& e) {
    ShowMessage(QString::fromUtf8(e.what()));
    return false;
  }
  if (parts.empty()) {
    ShowMessage(QStringLiteral("Архив пуст"));
    return false;
  }
  const QByteArray* xml = nullptr;
  // The search runs to the end, so if several entries bear this name in different letter case, the
  // last one is used.
  for (const auto& p : parts)
    if (QString::fromUtf8(p.first).compare(QLatin1String("Exp.xml"), Qt::CaseInsensitive) == 0) xml = &p.second;
  // A missing entry, an empty one and broken XML all end in the same message below.
  std::unique_ptr<TXNode> root = xml && !xml->trimmed().isEmpty() ? ParseXml(DecodeXml(*xml)) : nullptr;
  if (!root) {
    ShowMessage(QStringLiteral("Архив не содержит информации об импорте"));
    return false;
  }
  // Shows the reason and answers false, so each check can be written as a single return.
  const auto refuse = [](const char* Text) {
    ShowMessage(QString::fromUtf8(Text));
    return false;
  };
  if (root->Name.compare(QLatin1String("Dogovora_obmen"), Qt::CaseInsensitive) != 0) return refuse("Неверный формат");
  const TXNode* info = root->Child(QStringLiteral("Info"));
  if (!info) return refuse("Файл не содержит системную информацию");
  const TXNode* version = info->Child(QStringLiteral("Version"));
  if (!version || version->Text.trimmed() != QLatin1String("1.0")) return refuse("Неверная версия файла");
  const TXNode* count = info->Child(QStringLiteral("DocCount"));
  // Text that is not a number converts to 0 and is refused like a missing count.
  if (!count || count->Text.trimmed().toInt() <= 0) return refuse("Отсутствует информация о количестве документов");
  const TXNode* doc = root->Child(QStringLiteral("Doc"));
  if (!doc || doc->Children.empty()) return refuse("Архив не содержит документов");
  const TXNode* hdr = doc->Child(QStringLiteral("AgrHdr"));
  if (!hdr || hdr->Children.empty()) return refuse("Архив не содержит договоров");
  // The Fields element is a child beside the rows: Fields with _1, _2 and _3 makes four children
  // and three contracts.
  const int contracts = int(hdr->Children.size()) - (hdr->Child(QStringLiteral("Fields")) ? 1 : 0);
  if (!AskYesNo(QStringLiteral("Импортировать %1 договоров?\r\nТекущие данные будут удалены").arg(contracts), QStringLiteral("Импорт"), true))
    return false;

  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  QStringList messages;
  std::vector<TParsedTable> tables;
  // Turns one table element into a TParsedTable and notes the columns this database lacks. It only
  // reads from the database, so an error raised here leaves the data as it was.
  const auto parseTable = [&](const TXNode* Parent, const QString& Table) {
    const TXNode* t = Parent ? Parent->Child(Table) : nullptr;
    const TXNode* fields = t ? t->Child(QStringLiteral("Fields")) : nullptr;
    // At least two children are needed: Fields and one row. A table skipped here is not added to
    // the list, so its present rows are not deleted either.
    if (!t || !fields || t->Children.size() < 2 || !TableExists(Table, q.DatabaseName())) return;
    // PostgreSQL stores unquoted names in lower case, so the table name is lowered here and the
    // field names below.
    RunQueryLines(&q, true,
                  {QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema=current_schema() AND table_name=") +
                   SqlStrLiteral(Table.toLower())});
    QStringList columns;
    for (q.First(); !q.Eof(); q.Next()) columns << q.Fields(0)->AsString();
    q.Close();
    const QStringList names = fields->Text.split(QLatin1Char(','));
    // Positions, in the archive's field list, of the columns that exist here. With fields a,b,c
    // and no b in the table, it holds 0 and 2.
    std::vector<int> kept;
    TParsedTable parsed;
    parsed.Table = Table;
    for (int i = 0; i < names.size(); ++i) {
      const QString n = names[i].trimmed().toLower();
      // The names are later joined into the INSERT unquoted, so only those found in the database's
      // own column list are taken.
      if (columns.contains(n)) {
        kept.push_back(i);
        parsed.Columns << n;
      } else {
        messages << QStringLiteral("В таблице ") + Table + QStringLiteral(" нет поля - ") + names[i].trimmed();
      }
    }
    int rowNo = 0;
    for (const auto& row : t->Children) {
      if (row.get() == fields) continue;
      ++rowNo;
      const QStringList values = SplitOutsideQuotes(row->Text);
      // Compared with the full field list, dropped columns included, because the kept positions
      // index into these values.
      if (values.size() != names.size())
        throw EAmbError(QStringLiteral("Таблица ") + Table + QStringLiteral(", строка ") + QString::number(rowNo) +
                        QStringLiteral(": число значений не совпадает с числом полей"));
      std::vector<std::pair<bool, QString>> out;
      for (int i : kept) {
        bool isNull = false;
        QString v;
        if (!LiteralValue(values[i], isNull, v))
          throw EAmbError(QStringLiteral("Таблица ") + Table + QStringLiteral(", строка ") + QString::number(rowNo) + QStringLiteral(", поле ") +
                          names[i].trimmed() + QStringLiteral(": неверное значение"));
        // Collected in the order of kept, which is also the order of parsed.Columns.
        out.emplace_back(isNull, v);
      }
      parsed.Rows.push_back(std::move(out));
    }
    tables.push_back(std::move(parsed));
  };
  try {
    // The order of this list is also the order in which the tables are emptied and filled below.
    for (const char* t : {"AgrHdr", "AgrObj", "AgrHst", "AgrObjLst", "AgrObjPrp", "AgrObjSch", "AgrPrvlg", "AgrClaim", "AgrSuit", "AgrTrust",
                          "AgrObjLstCng"})
      parseTable(doc, QLatin1String(t));
    const TXNode* ref = root->Child(QStringLiteral("Ref"));
    // Asked once, so the same answer holds for all the reference tables of this import.
    const bool shared = AgrExchangeImportAllowed();
    if (ref && !ref->Children.empty())
      for (const char* t : {"Firm", "Flat", "Employee", "Reference", "Nomenclature", "Privilege", "DeptProperty"}) {
        const QString name = QLatin1String(t);
        const bool isShared = name != QLatin1String("Privilege") && name != QLatin1String("DeptProperty");
        // The shared references are replaced only on a workstation that names the exchange word.
        if (isShared && !shared) continue;
        parseTable(ref, name);
      }
  } catch (const std::exception& e) {
    ShowMessage(QString::fromUtf8(e.what()));
    return false;
  }

  // Emptying and filling all the tables is one transaction, so a failure at a late table does not
  // leave earlier ones replaced.
  RunAgrTransaction(&q, [&] {
    for (const TParsedTable& t : tables) {
      // Emptied row by row: a clerk may delete rows without owning the table.
      RunQueryLines(&q, false, {QStringLiteral("DELETE FROM ") + t.Table});
      q.Close();
      QStringList marks;
      // Numbered parameter names: two columns give "VALUES (:p0,:p1)". The same numbers are used
      // when the values are bound.
      for (int i = 0; i < t.Columns.size(); ++i) marks << QStringLiteral(":p") + QString::number(i);
      const QString sql = QStringLiteral("INSERT INTO ") + t.Table + QStringLiteral(" (") + t.Columns.join(QLatin1Char(',')) +
                          QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')') +
                          // An archive that lists a property of an object twice keeps it once.
                          (t.Table.compare(QLatin1String("AgrObjPrp"), Qt::CaseInsensitive) == 0
                               ? QStringLiteral(" ON CONFLICT (ObjCode, PrpCode) DO NOTHING")
                               : QString());
      for (const auto& row : t.Rows) {
        q.Close();
        // Parameters are recognised only while the rows are inserted; this is switched off again
        // before the catalogue queries below.
        q.SetParamCheck(true);
        q.SQL().Assign({sql});
        for (int i = 0; i < t.Columns.size(); ++i)
          q.SetParamValue(QStringLiteral("p") + QString::number(i), row[size_t(i)].first ? Variant::Null() : Variant(row[size_t(i)].second));
        // Values are bound as text or NULL and never become part of the statement, so quotes in
        // them need no escaping here.
        q.ExecSQL();
      }
      q.Close();
      q.SetParamCheck(false);
      // Identities go on past the keys just written.
      RunQueryLines(&q, true,
                    {QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema=current_schema() AND is_identity='YES'"
                                    " AND table_name=") +
                     SqlStrLiteral(t.Table.toLower())});
      QStringList identities;
      for (q.First(); !q.Eof(); q.Next()) identities << q.Fields(0)->AsString();
      q.Close();
      // Rows were inserted with their own keys, which does not move the sequences. If the highest
      // key is 41, the next one given out is 42. In an empty column max is NULL, which GREATEST
      // ignores, so the sequence is set to 1.
      for (const QString& c : identities)
        RunQueryLines(&q, true,
                      {QStringLiteral("SELECT setval(pg_get_serial_sequence(") + SqlStrLiteral(t.Table.toLower()) + QStringLiteral(", ") +
                       SqlStrLiteral(c) + QStringLiteral("), GREATEST((SELECT max(") + c + QStringLiteral(") FROM ") + t.Table +
                       QStringLiteral("), 1))")});
      q.Close();
    }
  });

  // An aggregate without GROUP BY returns exactly one row, so the fields can be read without an
  // emptiness check. Numbers are trimmed before comparing, and repeated ones are listed once.
  RunQueryLines(&q, true, {QStringLiteral("SELECT string_agg(DISTINCT trim(AgrNum), ',' ORDER BY trim(AgrNum)), count(DISTINCT trim(AgrNum)) FROM AgrHdr")});
  const QString numbers = q.Fields(0)->AsString();
  const int n = q.Fields(1)->AsInteger();
  q.Close();
  // The listed fields did not stop the import; their values were left out. The hint is added only
  // when there are such fields.
  if (!messages.isEmpty()) messages << QStringLiteral("Для экспорта всех данных \r\nпредварительно добавьте перечисленные поля");
  QStringList report{QStringLiteral("-- Количество договоров: ") + QString::number(n) + QStringLiteral(" --"), QString(), numbers, QString()};
  report << messages << QStringLiteral("---");
  ShowMessage(report.join(QStringLiteral("\r\n")));
  // Columns left out still count as success; they appear only in the report.
  return true;
}
