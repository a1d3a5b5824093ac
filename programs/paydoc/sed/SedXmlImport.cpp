#include "SedXmlImport.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "SqlUtils.h"
#include "TextCodec.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUuid>
#include <pugixml.hpp>

namespace {

void Say(const TSedMessageFn& fn, const QString& text) {
  if (fn) fn(text);
}

// The document is parsed byte for byte (Latin-1), so element names are found whatever the
// declared encoding, and each value is decoded afterwards by the kind's own rule.
enum class TXmlText { Utf8, Iso88595 };

class TXmlReader {
public:
  explicit TXmlReader(TXmlText kind) : FKind(kind) {}

  QString Decode(const char* s) const {
    const QByteArray raw = QString::fromUtf8(s).toLatin1();
    return FKind == TXmlText::Utf8 ? QString::fromUtf8(raw) : DecodeIso88595(raw);
  }
  // X/Y: the text of the child element Y of X.
  QString Value(const pugi::xml_node& x, const char* y) const {
    if (!x) return {};
    return Decode(x.child(y).child_value());
  }
  // "YYYY-MM-DD", the rest ignored; empty is no date, anything else unreadable stops the import.
  TDateTime Date(const pugi::xml_node& x, const char* y) const {
    const QString s = Value(x, y).trimmed();
    if (s.isEmpty()) return {};
    bool oy = false, om = false, od = false;
    const int year = s.mid(0, 4).toInt(&oy), month = s.mid(5, 2).toInt(&om), day = s.mid(8, 2).toInt(&od);
    TDateTime d;
    if (!oy || !om || !od || !TDateTime::TryEncodeDate(year, month, day, d))
      throw EConvertError(QStringLiteral("'%1' не является датой").arg(s));
    return d;
  }
  // A decimal number with "."; an unparsable one reads as 0.
  Currency Money(const pugi::xml_node& x, const char* y) const {
    const QString s = Value(x, y).trimmed();
    Currency c;
    if (s.isEmpty() || s.contains(QLatin1Char(',')) || !Currency::TryParse(s, c)) return {};
    return c;
  }

private:
  TXmlText FKind;
};

// The next node after Cur in document order within Top, without recursion: files can nest
// deeper than the stack allows.
pugi::xml_node NextBelow(const pugi::xml_node& top, pugi::xml_node cur) {
  if (cur.first_child()) return cur.first_child();
  while (cur && cur != top) {
    if (cur.next_sibling()) return cur.next_sibling();
    cur = cur.parent();
  }
  return {};
}

// The first element named Name among the descendants of Node, depth first.
pugi::xml_node FindBelow(const pugi::xml_node& node, const char* name) {
  for (pugi::xml_node c = node.first_child(); c; c = NextBelow(node, c))
    if (c.type() == pugi::node_element && qstrcmp(c.name(), name) == 0) return c;
  return {};
}

void FindAll(const pugi::xml_node& node, const char* name, QVector<pugi::xml_node>& out) {
  for (pugi::xml_node c = node.first_child(); c; c = NextBelow(node, c))
    if (c.type() == pugi::node_element && qstrcmp(c.name(), name) == 0) out.append(c);
}

bool NameIs(const pugi::xml_node& node, const char* name) {
  return QString::fromUtf8(node.name()).compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

void SetText(TTxDoc& d, const char* col, const QString& v) { d.Values[QString::fromLatin1(col).toUpper()] = v; }

class TXmlSql {
public:
  explicit TXmlSql(const QString& databaseName) {
    FQuery.SetDatabaseName(databaseName.isEmpty() ? CurrentDatabaseName() : databaseName);
    FQuery.SetParamCheck(false);
  }
  void Exec(const QString& sql) {
    FQuery.Close();
    FQuery.SQL().SetText(sql);
    FQuery.ExecSQL();
  }
  TAmbQuery& Open(const QString& sql) {
    FQuery.Close();
    FQuery.SQL().SetText(sql);
    FQuery.Open();
    return FQuery;
  }
  void Rollback() {
    try {
      Exec(QStringLiteral("ROLLBACK"));
    } catch (const std::exception&) {
    }
  }

private:
  TAmbQuery FQuery;
};

// ---- registers of received payments ----

const char* const kNotInfo = "Файл не содержит информацию";
const char* const kNotSysInfo = "Файл не содержит системную информацию";

// The register number as the register table keeps it (empty is none); false when the text is no
// whole number the table can hold.
bool RegisterNumber(const QString& text, qint64& number) {
  const QString t = text.trimmed();
  if (t.isEmpty()) {
    number = 0;
    return true;
  }
  static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
  if (!digits.match(t).hasMatch()) return false;
  number = t.toLongLong();
  return true;
}

bool StoreRegisters(const QStringList& inserts, const TSedXmlInput& In, const TSedMessageFn& Message) {
  TXmlSql sql(In.DatabaseName);
  // The number as an integer; the text was checked before.
  const QString num = QStringLiteral("NULLIF(btrim(%1.NUM_PP),'')::integer");
  QStringList made;
  CreateSedTmpTables(In.DatabaseName);
  try {
    sql.Exec(inserts.join(QStringLiteral(";\n")));
    sql.Exec(QStringLiteral("BEGIN"));
    // Two workstations storing the registers of one date wait for each other here.
    sql.Exec(QStringLiteral("SELECT AmbSerialize('73642', COALESCE(s.d::date - DATE '2000-01-01', -1)::text)"
                            " FROM (SELECT DISTINCT DateReg AS d FROM tmp_TmpLst ORDER BY 1) s"));
    // 1.-2. Lines that repeat a stored notice only add their text to it.
    sql.Exec(QStringLiteral(
        "UPDATE AmbSedLst L SET PURPOSE = left(COALESCE(L.PURPOSE,'') || ' ' || COALESCE(T.PURPOSE,''), 210)"
        " FROM AmbSedHdr H, tmp_TmpLst T WHERE H.ID = L.HdrCode AND COALESCE(H.Kind,0) = 0 AND COALESCE(H.IsUved,0) <> 0"
        " AND L.ImpCode = T.ImpCode AND L.SUM_PP = T.SUM_PP"));
    sql.Exec(QStringLiteral(
        "DELETE FROM tmp_TmpLst T WHERE EXISTS (SELECT 1 FROM AmbSedLst L JOIN AmbSedHdr H ON H.ID = L.HdrCode"
        " WHERE COALESCE(H.Kind,0) = 0 AND COALESCE(H.IsUved,0) <> 0 AND L.ImpCode = T.ImpCode AND L.SUM_PP = T.SUM_PP)"));
    // 3. One register per day and number.
    sql.Exec(QStringLiteral("CREATE TEMP TABLE tmp_TmpReg ON COMMIT DROP AS SELECT DateReg, ") + num.arg(QStringLiteral("T")) +
             QStringLiteral(" AS DayNn, count(*) AS Cnt, SUM(SUM_PP) AS SumPP FROM tmp_TmpLst T GROUP BY 1, 2"));
    // 4. Registers stored before: the same day and number, or an unnumbered one of the same
    // count and total.
    sql.Exec(QStringLiteral(
        "DELETE FROM tmp_TmpReg R WHERE EXISTS (SELECT 1 FROM flCbTpHdr F WHERE F.DateReg IS NOT DISTINCT FROM R.DateReg"
        " AND F.DayNn = R.DayNn)"
        " OR EXISTS (SELECT 1 FROM flCbTpHdr F WHERE F.DateReg IS NOT DISTINCT FROM R.DateReg AND F.DayNn IS NULL"
        " AND (SELECT count(*) FROM flCbTpLst X WHERE X.HdrCode = F.Id) = R.Cnt"
        " AND (SELECT SUM(X.SumPure) FROM flCbTpLst X WHERE X.HdrCode = F.Id) IS NOT DISTINCT FROM R.SumPP)"));
    // 5.-6. The new registers, their keys taken from the insert itself, and their lines.
    sql.Exec(QStringLiteral(
        "WITH H AS (INSERT INTO flCbTpHdr (DateReg, DayNn, DateIncome)"
        "   SELECT DateReg, DayNn, LOCALTIMESTAMP(3) FROM tmp_TmpReg ORDER BY DateReg, DayNn RETURNING Id, DateReg, DayNn)"
        " INSERT INTO flCbTpLst (HdrCode, CodeCou, DatePay, CodePay, NamePay, AddressPay, Place, SumPay, SumPure, MYPay, CbId, NumPay)"
        " SELECT H.Id, 0, T.DATE_PP, 0, left(COALESCE(NULLIF(T.CNAME_PAY,''), T.Comm), 60), left(T.PURPOSE, 70), NULL,"
        " T.SUM_PP, T.SUM_PP, T.DATE_PP_IN, '0', 0"
        " FROM H JOIN tmp_TmpLst T ON T.DateReg IS NOT DISTINCT FROM H.DateReg AND ") +
             num.arg(QStringLiteral("T")) + QStringLiteral(" IS NOT DISTINCT FROM H.DayNn ORDER BY H.Id, T.Ord"));
    // 7. What was made, for the report.
    TAmbQuery& q = sql.Open(QStringLiteral("SELECT DateReg, DayNn FROM tmp_TmpReg ORDER BY DateReg, DayNn"));
    for (q.First(); !q.Eof(); q.Next()) {
      const TField* d = q.FieldByName(QStringLiteral("DateReg"));
      const TField* n = q.FieldByName(QStringLiteral("DayNn"));
      made << (n->IsNull() ? QString() : n->AsString()) + QStringLiteral(" за ") +
                  (d->IsNull() ? QString() : FormatDateTime(QStringLiteral("dd/mm/yy"), d->AsDateTime()));
    }
    q.Close();
    sql.Exec(QStringLiteral("COMMIT"));
  } catch (...) {
    sql.Rollback();
    DropSedTmpTables(In.DatabaseName);
    throw;
  }
  DropSedTmpTables(In.DatabaseName);
  if (!made.isEmpty()) Say(Message, QStringLiteral("Сформированы реестры СБ :") + made.join(QLatin1Char(',')));
  return true;
}

bool ReadPaymentRegister(const QString& File, const pugi::xml_node& root, const TSedXmlInput& In, const TSedMessageFn& Message) {
  const TXmlReader r(TXmlText::Utf8);
  const pugi::xml_node data = FindBelow(root, "DataArea");
  if (!data) {
    Say(Message, QString::fromUtf8(kNotSysInfo));
    return false;
  }
  const pugi::xml_node header = FindBelow(data, "Header");
  if (!header) {
    Say(Message, QString::fromUtf8(kNotInfo));
    return false;
  }
  const TDateTime day = r.Date(header, "CreateDateTime");
  const pugi::xml_node report = FindBelow(header, "Report");
  if (!report) {
    Say(Message, QString::fromUtf8(kNotInfo));
    return false;
  }
  QVector<pugi::xml_node> lines;
  FindAll(report, "RegPP", lines);
  const QString number = r.Value(report, "NOM_PP");
  qint64 n = 0;
  if (!RegisterNumber(number, n)) {
    Say(Message, QStringLiteral("Номер реестра \"%1\" в файле %2 не является целым числом").arg(number, File));
    return false;
  }
  // An identifier cut short or padded is no identifier: the file is refused, not stored under
  // another.
  const QString guid = r.Value(report, "GUID_FK");
  if (!guid.trimmed().isEmpty() && SedGuidText(guid).isEmpty()) {
    Say(Message, QStringLiteral("Неверный идентификатор документа \"%1\" в файле %2").arg(guid, File));
    return false;
  }
  QStringList inserts;
  TTxDoc d;
  for (const pugi::xml_node& pp : lines) {
    d.Values[QStringLiteral("ISDEB")] = 1;
    d.Values[QStringLiteral("SUM_PP")] = r.Money(pp, "SUM_REESTR_PP").Div(100, TRoundMode::HalfAway);
    SetText(d, "NUM_PP", number);
    d.Values[QStringLiteral("DATE_PP_IN")] = r.Date(pp, "DATE_PAY_DOC");
    d.Values[QStringLiteral("DATE_PP")] = r.Date(report, "Date_PP");
    SetText(d, "CNAME_PAY", r.Value(pp, "FIO_PLAT"));
    SetText(d, "ImpCode", SedGuidText(guid));
    SetText(d, "INN_PAY", r.Value(report, "INN_PLAT_PP"));
    SetText(d, "KPP_PAY", r.Value(report, "KPP_PLAT_PP"));
    SetText(d, "BS_PAY", r.Value(pp, "NOM_LS_PLAT"));
    SetText(d, "INN_RCP", r.Value(pp, "INN_RCV"));
    SetText(d, "CNAME_RCP", r.Value(pp, "NAME_RCV"));
    SetText(d, "BS_RCP", r.Value(report, "KBK"));
    SetText(d, "KBK", r.Value(report, "KBK"));
    SetText(d, "OKATO", r.Value(report, "OKATO"));
    SetText(d, "PURPOSE", r.Value(pp, "ADRESS_PLAT") + QLatin1Char(' ') + r.Value(pp, "FIO_PLAT"));
    SetText(d, "Comm", r.Value(pp, "PURPOSE"));
    inserts << SedTmpInsertSql(d, day);
  }
  if (inserts.isEmpty()) return true;
  return StoreRegisters(inserts, In, Message);
}

// ---- notices ----

bool ReadAdminNotice(const QString& File, const pugi::xml_node& header, const TSedXmlInput& In, const TSedMessageFn& Message) {
  const TXmlReader r(TXmlText::Iso88595);
  const TDateTime day = r.Date(header, "DocDate");
  const QString account = r.Value(header, "PaCode");
  TTxDoc d;
  SetText(d, "NUM_SED", r.Value(header, "RequestNum"));
  QVector<pugi::xml_node> lines;
  FindAll(header, "Line", lines);
  const QString guid = r.Value(header, "docGUID");
  if (!guid.trimmed().isEmpty() && SedGuidText(guid).isEmpty()) {
    Say(Message, QStringLiteral("Неверный идентификатор документа \"%1\" в файле %2").arg(guid, File));
    return false;
  }
  QStringList inserts;
  bool first = true;
  for (const pugi::xml_node& line : lines) {
    if (first) {
      first = false;
      const Currency sum = r.Money(line, "Amount");
      d.Values[QStringLiteral("SUM_PP")] = sum;
      const QString num = d.Text(QStringLiteral("NUM_SED"));
      if (FindSedQueryDocument(num, sum, d, In.DatabaseName)) {
        SetText(d, "NUM_SED", num);
        d.Values[QStringLiteral("SUM_PP")] = sum;
      }
    }
    if (r.Value(line, "DocName").trimmed().compare(QStringLiteral("Платежное поручение"), Qt::CaseInsensitive) == 0) {
      d.Values[QStringLiteral("DATE_PP")] = r.Date(header, "DocDate");
      SetText(d, "NUM_PP", r.Value(header, "DocNumber"));
      SetText(d, "KBKDST", r.Value(line, "Bcc"));
      continue;
    }
    d.Values[QStringLiteral("ISDEB")] = 1;
    SetText(d, "CNAME_PAY", r.Value(header, "PayerName"));
    SetText(d, "ImpCode", guid);
    SetText(d, "INN_PAY", r.Value(header, "PayerInn"));
    SetText(d, "KPP_PAY", r.Value(header, "PayerKpp"));
    SetText(d, "BS_PAY", r.Value(header, "PayerBankAccount"));
    SetText(d, "INN_RCP", r.Value(line, "ReceiverInn"));
    SetText(d, "KPP_RCP", r.Value(line, "ReceiverKpp"));
    SetText(d, "CNAME_RCP", r.Value(line, "ReceiverName"));
    SetText(d, "BS_RCP", r.Value(line, "Bcc"));
    SetText(d, "KBK", r.Value(line, "Bcc"));
    SetText(d, "OKATO", r.Value(line, "OkatoCode"));
    inserts << SedTmpInsertSql(d, day);
  }
  CreateSedTmpTables(In.DatabaseName);
  try {
    if (!inserts.isEmpty()) TXmlSql(In.DatabaseName).Exec(inserts.join(QStringLiteral(";\n")));
  } catch (...) {
    DropSedTmpTables(In.DatabaseName);
    throw;
  }
  TSedStoreOptions o;
  o.Kind = TSedDayKind::Notices;
  o.Account = account;
  o.RegCode = In.RegCode;
  o.CurrentFirm = In.CurrentFirm;
  o.DatabaseName = In.DatabaseName;
  StoreDayDocuments(o);
  return true;
}

}  // namespace

QString DecodeIso88595(const QByteArray& Bytes) {
  // The treasury's byte map onto windows-1251: the letters А..я, Ё and ё move, the rest stays.
  QByteArray b = Bytes;
  for (char& c : b) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0xB0 && u <= 0xEF) c = static_cast<char>(u + 0x10);
    else if (u == 0xA1) c = static_cast<char>(0xA8);
    else if (u == 0xF1) c = static_cast<char>(0xB8);
  }
  return TTextCodec::Win1251().Decode(b);
}

QStringList SedXmlFiles(const QString& Folder) {
  QDir dir(Folder);
  QStringList out;
  const QStringList names =
      dir.entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QString& n : names) out << dir.filePath(n);
  return out;
}

bool ImportSedXmlFile(const QString& File, const TSedXmlInput& In, const TSedMessageFn& Message) {
  QFile f(File);
  if (!f.open(QIODevice::ReadOnly)) {
    Say(Message, QStringLiteral("Ошибка чтения файла ") + File);
    return false;
  }
  QByteArray data = f.readAll();
  f.close();
  if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(
      data.constData(), static_cast<size_t>(data.size()), pugi::parse_default | pugi::parse_declaration,
      pugi::encoding_latin1);
  // A damaged file is refused whole: nothing read before the damage is stored.
  if (!parsed) {
    const QByteArray head = data.left(qBound(qsizetype(0), qsizetype(parsed.offset), data.size()));
    const int line = static_cast<int>(head.count('\n')) + 1;
    const int column = static_cast<int>(head.size() - (head.lastIndexOf('\n') + 1)) + 1;
    Say(Message, QStringLiteral("Файл %1 поврежден: ошибка разбора XML в строке %2, позиция %3")
                     .arg(File)
                     .arg(line)
                     .arg(column));
    return false;
  }
  const pugi::xml_node decl = doc.first_child().type() == pugi::node_declaration ? doc.first_child() : pugi::xml_node();
  const bool utf8 = decl && qstrcmp(decl.attribute("encoding").value(), "UTF-8") == 0;
  const pugi::xml_node root = doc.document_element();
  if (!root || !root.first_child()) {
    Say(Message, QStringLiteral("Файл пуст"));
    return false;
  }
  bool ok = false;
  if (NameIs(root, "ProcessRegPayOrder") && utf8) {
    const pugi::xml_node app = FindBelow(root, "ApplicationArea");
    if (!app || !FindBelow(app, "UserArea")) {
      Say(Message, QString::fromUtf8(kNotInfo));
      return false;
    }
    ok = ReadPaymentRegister(File, root, In, Message);
  } else if (NameIs(root, "ProcessAdminDoc01")) {
    const pugi::xml_node area = FindBelow(root, "DataArea");
    const pugi::xml_node admin = area ? FindBelow(area, "AdminDoc01") : pugi::xml_node();
    if (!admin) {
      Say(Message, QString::fromUtf8(kNotSysInfo));
      return false;
    }
    const pugi::xml_node header = FindBelow(admin, "Header");
    if (!header) {
      Say(Message, QString::fromUtf8(kNotInfo));
      return false;
    }
    ok = ReadAdminNotice(File, header, In, Message);
  } else {
    Say(Message, QStringLiteral("Неверный формат"));
    return false;
  }
  if (ok && In.Archive) ArchiveStatementFiles({File}, In.ArchiveDir, Message);
  return ok;
}

TSedXmlResult ImportSedXmlFolder(const TSedXmlInput& In, const TSedMessageFn& Message) {
  TSedXmlResult res;
  const QStringList files = SedXmlFiles(In.Folder);
  res.Files = files.size();
  for (const QString& file : files) {
    try {
      if (ImportSedXmlFile(file, In, Message)) {
        ++res.Imported;
        res.LastDir = QFileInfo(file).absolutePath();
      }
    } catch (const EConvertError& e) {
      Say(Message, e.Message());
      res.Stopped = true;
      break;
    }
  }
  return res;
}
