#include "SavedGridReports.h"

#include <QtCore/QDataStream>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

#include <set>

#include "AmbIniFile.h"
#include "AmbLocalServer.h"
#include "AmbSqlIniFile.h"
#include "DataSet.h"
#include "DataSetUtils.h"
#include "FieldConvert.h"
#include "IAmbDBGrid.h"
#include "MTable.h"
#include "Prompter.h"
#include "ReportsListForm.h"
#include "WaitCursor.h"

QString ReportsDir;
bool SavedReportsXml = false;

namespace {

// Each field keeps its type, size and precision; a decimal keeps every digit as its text.
const char kMagic[] = "AMBRSET2";

// Text list in the comma form of the old string lists: an item with a blank, comma or quote
// goes in double quotes with its quotes doubled.
QString ToCommaText(const QStringList& Lines) {
  QStringList out;
  for (const QString& s : Lines) {
    bool quote = s.isEmpty();
    for (QChar c : s)
      if (c <= QChar(' ') || c == QChar(',') || c == QChar('"')) quote = true;
    if (quote) {
      QString q = s;
      q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
      out << QStringLiteral("\"") + q + QStringLiteral("\"");
    } else {
      out << s;
    }
  }
  // The settings file itself keeps a value whose ends are quotes.
  return out.join(QChar(','));
}

QStringList FromCommaText(const QString& Text) {
  QStringList out;
  if (Text.isEmpty()) return out;
  int i = 0;
  const int n = Text.size();
  while (i <= n) {
    QString item;
    if (i < n && Text[i] == QChar('"')) {
      ++i;
      while (i < n) {
        if (Text[i] == QChar('"')) {
          if (i + 1 < n && Text[i + 1] == QChar('"')) { item += QChar('"'); i += 2; continue; }
          ++i;
          break;
        }
        item += Text[i++];
      }
      while (i < n && Text[i] != QChar(',')) ++i;
    } else {
      while (i < n && Text[i] != QChar(',')) item += Text[i++];
    }
    out << item;
    ++i;
  }
  return out;
}

void WriteValue(QDataStream& s, const TField* f) {
  const bool isNull = f->IsNull();
  s << isNull;
  if (isNull) return;
  const TFieldType t = f->DataType();
  switch (amb::FieldClassOf(t)) {
    case amb::TFieldClass::Integer: s << qint64(f->AsInt64()); break;
    case amb::TFieldClass::Float:
      if (t == ftFloat) s << f->AsFloat();
      else if (t == ftCurrency) s << qint64(f->AsCurrency().Raw());
      else s << f->StorageValue().ToString();  // a decimal as its exact text
      break;
    case amb::TFieldClass::Date: s << f->AsDateTime().Value(); break;
    case amb::TFieldClass::Boolean: s << f->AsBoolean(); break;
    case amb::TFieldClass::Blob: s << f->AsBytes(); break;
    default: s << f->AsString(); break;
  }
}

Variant ReadValue(QDataStream& s, TFieldType t) {
  bool isNull = true;
  s >> isNull;
  if (isNull) return Variant::Null();
  switch (amb::FieldClassOf(t)) {
    case amb::TFieldClass::Integer: { qint64 v = 0; s >> v; return Variant(static_cast<std::int64_t>(v)); }
    case amb::TFieldClass::Float:
      if (t == ftFloat) { double v = 0; s >> v; return Variant(v); }
      if (t == ftCurrency) { qint64 v = 0; s >> v; return Variant(Currency::FromRaw(v)); }
      { QString v; s >> v; return Variant(v); }
    case amb::TFieldClass::Date: { double v = 0; s >> v; return Variant(TDateTime(v)); }
    case amb::TFieldClass::Boolean: { bool v = false; s >> v; return Variant(v); }
    case amb::TFieldClass::Blob: { QByteArray v; s >> v; return Variant(v); }
    default: { QString v; s >> v; return Variant(v); }
  }
}

struct TFileField {
  QString Name;
  TFieldType Type = ftString;
  int Size = 0;  // text length; decimals of a BCD
  int Precision = 0;
  bool Required = false;
};

TFileField FileFieldOf(const QString& Name, const TField* f) {
  return {Name, f->DataType() == ftAutoInc ? ftInteger : f->DataType(), f->Size(), f->Precision(), f->Required()};
}

// Writes Fields (as named in Defs) of every row of Source from its first one; the position
// and the controls come back afterwards.
void WriteRecordSet(const QString& FileName, TDataSet* Source, const std::vector<TField*>& Fields,
                    const std::vector<TFileField>& Defs) {
  QSaveFile file(FileName);
  if (!file.open(QIODevice::WriteOnly))
    throw ESavedReportError(QStringLiteral("Не удалось создать файл \"%1\"").arg(FileName));
  QDataStream s(&file);
  s.setVersion(QDataStream::Qt_6_4);
  s.writeRawData(kMagic, sizeof(kMagic) - 1);
  s << qint32(Defs.size());
  for (const TFileField& d : Defs) s << d.Name << quint8(d.Type) << qint32(d.Size) << qint32(d.Precision) << d.Required;

  Source->DisableControls();
  const TBookmark mark = Source->GetBookmark();
  QByteArray rows;
  qint32 count = 0;
  {
    QDataStream r(&rows, QIODevice::WriteOnly);
    r.setVersion(QDataStream::Qt_6_4);
    try {
      for (Source->First(); !Source->Eof(); Source->Next()) {
        for (const TField* f : Fields) WriteValue(r, f);
        ++count;
      }
    } catch (...) {
      Source->GotoBookmark(mark);
      Source->EnableControls();
      throw;
    }
  }
  Source->GotoBookmark(mark);
  Source->EnableControls();
  s << count;
  s.writeRawData(rows.constData(), static_cast<int>(rows.size()));
  if (s.status() != QDataStream::Ok || !file.commit())
    throw ESavedReportError(QStringLiteral("Не удалось записать файл \"%1\"").arg(FileName));
}

QString ReportFileName(int No, const QString& Ext) {
  return QStringLiteral("Rpt%1.%2").arg(No).arg(Ext);
}

}  // namespace

QString NormalizeReportsDir(const QString& Dir) {
  QString path = QDir::cleanPath(QFileInfo(Dir.isEmpty() ? QStringLiteral(".") : Dir).absoluteFilePath());
  while (path.size() > 1 && path.endsWith(QChar('/'))) path.chop(1);
  return path;
}

bool ReadReportsDir() {
  TAmbSqlIniFile* store = SettingsStore();
  if (!store) return false;
  ReportsDir = NormalizeReportsDir(
      store->ReadString(QStringLiteral("Boot"), QStringLiteral("ReportsDir"), TAmbLocalServer::SettingsFolder()));
  return true;
}

QString ReportFileExt(bool Xml) { return Xml ? QStringLiteral("xml") : QStringLiteral("adtg"); }

QString ReportLabelFile(const QString& Folder, int No) {
  return QDir(Folder).filePath(ReportFileName(No, QStringLiteral("Lbl")));
}

QString ReportDataFile(const QString& Folder, int No) {
  return QDir(Folder).filePath(ReportFileName(No, ReportFileExt(SavedReportsXml)));
}

QString SafeFileInFolder(const QString& Folder, const QString& FileName) {
  const QString name = FileName.trimmed();
  if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..") ||
      name.contains(QChar('/')) || name.contains(QChar('\\')) || name.contains(QChar('\0')))
    throw ESavedReportError(QStringLiteral("Недопустимое имя файла \"%1\"").arg(FileName));
  return Folder.isEmpty() ? name : QDir(Folder).filePath(name);
}

bool SaveDataSetToFile(TDataSet* DataSet, const QString& FileName, const QString& Folder) {
  if (!DataSetHasRecords(DataSet)) return false;
  TWaitCursor wait;
  QString name = Folder.isEmpty() ? FileName : SafeFileInFolder(Folder, FileName);
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".adtg");
  std::vector<TField*> fields;
  std::vector<TFileField> defs;
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    TField* f = DataSet->Fields(i);
    fields.push_back(f);
    defs.push_back(FileFieldOf(f->FieldName(), f));
  }
  WriteRecordSet(name, DataSet, fields, defs);
  return true;
}

void LoadDataSetFromFile(TMTable* Table, const QString& FileName) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly))
    throw ESavedReportError(QStringLiteral("Не удалось открыть файл \"%1\"").arg(FileName));
  QDataStream s(&file);
  s.setVersion(QDataStream::Qt_6_4);
  char magic[sizeof(kMagic) - 1] = {};
  const auto bad = [&] { return ESavedReportError(QStringLiteral("Файл \"%1\" поврежден").arg(FileName)); };
  if (s.readRawData(magic, sizeof(magic)) != int(sizeof(magic)) || QByteArray(magic, sizeof(magic)) != kMagic)
    throw bad();
  qint32 count = 0;
  s >> count;
  if (s.status() != QDataStream::Ok || count < 0 || count > 10000) throw bad();
  std::vector<TFileField> defs(static_cast<size_t>(count));
  for (TFileField& d : defs) {
    quint8 type = 0;
    qint32 size = 0, precision = 0;
    s >> d.Name >> type >> size >> precision >> d.Required;
    if (type > ftFMTBcd || d.Name.isEmpty()) throw bad();
    d.Type = static_cast<TFieldType>(type);
    d.Size = size;
    d.Precision = precision;
  }
  if (s.status() != QDataStream::Ok) throw bad();
  Table->Close();
  Table->DestroyFields();
  Table->FieldDefs().Clear();
  for (const TFileField& d : defs) {
    TField* f = Table->CreateField(d.Name, d.Type, d.Size);
    f->SetPrecision(d.Precision);
    f->SetRequired(d.Required);
  }
  Table->Open();
  qint32 rows = 0;
  s >> rows;
  if (s.status() != QDataStream::Ok || rows < 0) throw bad();
  Table->DisableControls();
  try {
    for (qint32 r = 0; r < rows; ++r) {
      Table->Append();
      for (size_t i = 0; i < defs.size(); ++i) {
        Variant v = ReadValue(s, defs[i].Type);
        if (s.status() != QDataStream::Ok) throw bad();
        if (!v.IsNull()) Table->Fields(static_cast<int>(i))->SetValue(v);
      }
      Table->Post();
    }
  } catch (...) {
    Table->EnableControls();
    throw;
  }
  Table->First();
  Table->EnableControls();
}

std::vector<TSavedReportItem> ListSavedReports(const QString& Folder) {
  std::vector<TSavedReportItem> items;
  if (Folder.isEmpty()) return items;
  const QDir dir(Folder);
  const QStringList files = dir.entryList({QStringLiteral("Rpt*.Lbl")}, QDir::Files, QDir::Name);
  for (const QString& file : files) {
    bool ok = false;
    const int no = file.mid(3, file.indexOf(QChar('.')) - 3).toInt(&ok);
    if (!ok || no < 0) continue;
    TAmbIniFile ini(dir.filePath(file));
    items.push_back({ini.ReadString(QStringLiteral("Caption"), QStringLiteral("Caption"), QString()), no});
  }
  return items;
}

bool ResolveReportNo(const std::vector<TSavedReportItem>& Items, const QString& Name, bool OpenMode,
                     const std::function<bool()>& ConfirmReplace, int& ReportNo, bool& IsNew) {
  const QString name = Name.trimmed();
  ReportNo = 0;
  IsNew = true;
  bool found = false;
  for (const TSavedReportItem& item : Items) {
    if (item.Name.trimmed() == name) {
      if (!OpenMode && !(ConfirmReplace && ConfirmReplace())) return false;
      ReportNo = item.No;
      IsNew = false;
      found = true;
      break;
    }
    if (item.No + 1 > ReportNo) ReportNo = item.No + 1;
  }
  if (OpenMode && !found) return false;
  if (!found) {
    // A report after the matching one in the list must not be overwritten.
    for (const TSavedReportItem& item : Items)
      if (item.No + 1 > ReportNo) ReportNo = item.No + 1;
  }
  return true;
}

void DeleteReportFiles(int No) {
  for (const QString& file : {ReportLabelFile(ReportsDir, No), ReportDataFile(ReportsDir, No)})
    if (QFileInfo::exists(file) && !QFile::remove(file))
      ShowMessage(QStringLiteral("Не могу удалить файл ") + file);
}

void WriteGridReport(const QString& Folder, int No, const QString& Name, const QStringList& PrintHeader,
                     TDataSet* DataSet, IAmbDBGrid* Grid) {
  std::vector<TField*> fields;
  std::vector<TSavedReportColumn> cols;
  std::set<TField*> seen;
  if (Grid) {
    for (int i = 0; i < Grid->GetColumnCount(); ++i) {
      TField* f = Grid->GetColumnField(i);
      if (!f || f->DataSet() != DataSet || !seen.insert(f).second) continue;
      QString caption;
      Grid->GetColumnCaption(i, caption);
      fields.push_back(f);
      cols.push_back({caption.isEmpty() ? f->DisplayLabel() : caption, Grid->GetColumnVisible(i),
                      static_cast<int>(Grid->GetColumnAlignment(i))});
    }
  }
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    TField* f = DataSet->Fields(i);
    if (!seen.insert(f).second) continue;
    fields.push_back(f);
    cols.push_back({f->DisplayLabel(), Grid == nullptr, static_cast<int>(FieldAlignment(f))});
  }

  const QString lbl = ReportLabelFile(Folder, No);
  QFile::remove(lbl);
  {
    TAmbIniFile ini(lbl);
    ini.WriteString(QStringLiteral("Caption"), QStringLiteral("Caption"), Name);
    ini.WriteString(QStringLiteral("PrintHeader"), QStringLiteral("Caption"), ToCommaText(PrintHeader));
    for (size_t k = 0; k < cols.size(); ++k) {
      const QString key = QString::number(k);
      ini.WriteString(QStringLiteral("Labels"), key, cols[k].Caption);
      ini.WriteString(QStringLiteral("Visible"), key, cols[k].Visible ? QStringLiteral("1") : QStringLiteral("0"));
      ini.WriteString(QStringLiteral("Alignment"), key, QString::number(cols[k].Alignment));
    }
  }
  std::vector<TFileField> defs;
  for (size_t k = 0; k < fields.size(); ++k) defs.push_back(FileFieldOf(QStringLiteral("f%1").arg(k), fields[k]));
  WriteRecordSet(ReportDataFile(Folder, No), DataSet, fields, defs);
}

bool ReadGridReport(const QString& Folder, int No, TMTable* Table, TLoadedReport& Report) {
  const QString lbl = ReportLabelFile(Folder, No);
  TAmbIniFile ini(lbl);
  Report = TLoadedReport();
  Report.Name = ini.ReadString(QStringLiteral("Caption"), QStringLiteral("Caption"), QString());
  Report.PrintHeader = FromCommaText(ini.ReadString(QStringLiteral("PrintHeader"), QStringLiteral("Caption"), QString()));
  QStringList labels, visible, align;
  ini.ReadSectionValues(QStringLiteral("Labels"), labels);
  ini.ReadSectionValues(QStringLiteral("Visible"), visible);
  ini.ReadSectionValues(QStringLiteral("Alignment"), align);
  const QString data = ReportDataFile(Folder, No);
  if (!QFileInfo::exists(data)) {
    ShowMessage(QStringLiteral("Отсутствует файл отчета."));
    QFile::remove(lbl);
    return false;
  }
  LoadDataSetFromFile(Table, data);
  const bool withAlign = labels.size() == align.size();
  Report.AlignmentSaved = withAlign;
  for (int k = 0; k < labels.size(); ++k) {
    TSavedReportColumn col;
    col.Caption = ini.ReadString(QStringLiteral("Labels"), QString::number(k), QString());
    col.Visible = ini.ReadString(QStringLiteral("Visible"), QString::number(k), QString()) == QStringLiteral("1");
    if (withAlign) {
      bool ok = false;
      const int a = ini.ReadString(QStringLiteral("Alignment"), QString::number(k), QString()).toInt(&ok);
      col.Alignment = ok && a >= 0 && a <= 2 ? a : 0;
    }
    if (TField* f = Table->FindField(QStringLiteral("f%1").arg(k))) {
      f->SetDisplayLabel(col.Caption);
      f->SetVisible(col.Visible);
    }
    Report.Columns.push_back(col);
  }
  return true;
}

bool SaveGridReport(IAmbDBGrid* Grid, const QString& Caption, const QStringList& PrintHeader) {
  TDataSource* src = Grid ? Grid->GetDataSource() : nullptr;
  TDataSet* ds = src ? src->DataSet() : nullptr;
  if (!DataSetHasRecords(ds)) return false;
  int no = 0;
  bool isNew = true;
  QString name = Caption;
  if (!ExecuteReportsList(false, name, no, isNew)) return false;
  TWaitCursor wait;
  if (!isNew) DeleteReportFiles(no);
  WriteGridReport(ReportsDir, no, name, PrintHeader, ds, Grid);
  return true;
}
