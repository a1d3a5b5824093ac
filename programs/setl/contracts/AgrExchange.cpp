#include "AgrExchange.h"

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
#include <QtCore/QSaveFile>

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
    if (a.startsWith(QLatin1Char('-')) || a.startsWith(QLatin1Char('/'))) a.remove(0, 1);
    params << a;
  }
  i.ProgramParam = params.join(QLatin1Char(','));
  return i;
};

namespace {

QString Escape(const QString& Text) {
  QString s = Text;
  s.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
  s.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
  s.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
  return s;
}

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
  RunQueryLines(Q, true, {QStringLiteral("SELECT * FROM ") + Table + QStringLiteral(" WHERE ") + Where});
  if (Q->IsEmpty()) {
    Q->Close();
    return;
  }
  QStringList fields;
  for (int i = 0; i < Q->FieldCount(); ++i) fields << Q->Fields(i)->FieldName();
  Out << QLatin1Char('<') + Table + QLatin1Char('>') << Element(QStringLiteral("Fields"), fields.join(QLatin1Char(',')));
  int n = 0;
  for (Q->First(); !Q->Eof(); Q->Next()) {
    QStringList values;
    for (int i = 0; i < Q->FieldCount(); ++i) values << SqlVarLiteral(Q->Fields(i)->Value());
    const QString row = values.join(QLatin1Char(','));
    int bad = 0;
    TTextCodec::Win1251().Encode(row, &bad);
    if (bad > 0) {
      const QString who = Owner();
      Q->Close();
      throw EAmbError(who + QStringLiteral(": символы, которых нет в кодировке windows-1251"));
    }
    Out << Element(QLatin1Char('_') + QString::number(++n), row);
  }
  Out << QStringLiteral("</") + Table + QLatin1Char('>');
  Q->Close();
}

}  // namespace

QByteArray AgreementsExchangeXml(TAmbQuery* Query, const QList<int>& Keys, const TAgrExchangeInfo& Info) {
  TAmbQuery* q = Query;
  QStringList keyList;
  for (int k : Keys) keyList << SqlIntLiteral(k);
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
  for (const char* t : {"AgrObj", "AgrHst", "AgrObjLst", "AgrObjPrp", "AgrObjSch", "AgrPrvlg", "AgrClaim", "AgrSuit", "AgrTrust", "AgrObjLstCng"})
    AppendTable(q, out, QLatin1String(t), QStringLiteral("AgrCode") + in + QStringLiteral(" ORDER BY 1"), contractOf("AgrCode"));
  out << QStringLiteral("</Doc>") << QStringLiteral("<Ref>");
  const QString h = QStringLiteral("(SELECT %1 FROM AgrHdr WHERE AgrKey") + in + QStringLiteral("%2)");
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
    if (!TableExists(QLatin1String(r.Table), q->DatabaseName())) continue;
    const QString key = QLatin1String(r.Key);
    AppendTable(q, out, QLatin1String(r.Table), key + QStringLiteral(" IN ") + r.Keys + QStringLiteral(" ORDER BY ") + key, [q, r] {
      const TField* f = q->FindField(QLatin1String(r.Key));
      return QLatin1String(r.Table) + QStringLiteral(" с кодом ") + (f ? f->AsString() : QString());
    });
  }
  out << QStringLiteral("</Ref>") << QStringLiteral("</Dogovora_obmen>");
  int bad = 0;
  const QByteArray bytes = TTextCodec::Win1251().Encode(out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), &bad);
  if (bad > 0) throw EAmbError(QStringLiteral("Сведения об экспорте содержат символы, которых нет в кодировке windows-1251"));
  return bytes;
}

bool ExportAgreements(const QString& FileName, const QString& Keys) {
  QList<int> keys;
  for (const QString& k : Keys.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int v = k.trimmed().toInt(&ok);
    if (!ok) throw EAmbError(QStringLiteral("Неверный код договора: ") + k);
    keys << v;
  }
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const QByteArray zip = ZipPackage({{QByteArrayLiteral("Exp.xml"), AgreementsExchangeXml(&q, keys, AgrExchangeInfoHook())}});
  QSaveFile f(FileName);
  if (!f.open(QIODevice::WriteOnly) || f.write(zip) != zip.size() || !f.commit()) throw EAmbError(QStringLiteral("Не удалось записать файл ") + FileName);
  ShowMessage(QStringLiteral("Экспорт произведен."));
  return true;
}
