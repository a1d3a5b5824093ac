/*
 * Moves one report definition between the database and a folder of table files, in both
 * directions. Export runs one select per table and saves each result as a file. Import loads and
 * checks the files first, then settles which report they replace, and only then opens a
 * transaction that writes the header, its long columns, the query, filter and parameter rows, and
 * the print points. That order matters: the child rows need the header's ID, which a new report
 * gets only on insert. Both directions share LastDir, the folder last used with success, as the
 * starting place of the folder dialog.
 */
#include "XLExchange.h"

#include "AmbQuery.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FileDialogs.h"
#include "FldRec.h"
#include "MTable.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SavedGridReports.h"
#include "SessionSettings.h"
#include "XLObject.h"
#include "XLReportPoints.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <algorithm>

// The running program's own print points, as its windows register them.
std::function<bool(const QString&)> XLPointRegisteredHook = [](const QString& PointID) {
  return XLReportPoints()->FindPoint(PointID) != nullptr;
};
std::function<void()> XLReloadPointsHook = [] { XLReportPoints()->ReloadReports(false); };

namespace {

const QString kHdr = QStringLiteral("XLReportHdr");


// The folder to work in: Folder when it is one, else the one the user picks starting at
// LastDir. Create makes a picked folder that is not there yet. Empty when nothing is to be done.
QString ChooseFolder(const QString& Folder, const QString& LastDir, bool Create) {
  // A given path that is not an existing folder is no error: it falls through to the dialog, as an
  // empty one does.
  if (!Folder.isEmpty() && QFileInfo(Folder).isDir()) return Folder;
  TAmbBrowseForFolder browse;
  browse.Directory = !LastDir.isEmpty() && QFileInfo(LastDir).isDir() ? LastDir : DefaultReportDir();
  if (!browse.Execute() || browse.Directory.isEmpty()) return {};
  const QString dir = browse.Directory;
  // Without Create a picked folder that does not exist is returned as it is; the import then
  // refuses it because it finds no header file there.
  if (Create && !QFileInfo(dir).isDir() && !QDir().mkpath(dir)) {
    ShowMessage(QStringLiteral("Невозможно создать каталог ") + dir);
    return {};
  }
  return dir;
}

// The rows of table Table's file in Folder, loaded into T; false when there is no such file.
bool LoadTableFile(const QString& Folder, const QString& Table, TMTable& T) {
  const QString file = XLTableFile(Folder, Table);
  if (file.isEmpty()) return false;
  LoadDataSetFromFile(&T, file);
  return true;
}

// The collection refilled from the file's rows (its field list; a column the file lacks reads
// empty); a missing file leaves it empty rather than holding the previous report's rows.
void RefillCollection(TXLTreeData& Data, TMTable* File, const QString& FieldNames) {
  Data.Clear();
  if (!File) return;
  // A missing column puts a null into the list instead of being left out, so positions still match
  // FieldNames: "A;B;C" with no B in the file gives A, null, C.
  std::vector<TField*> fields;
  for (const QString& n : FieldNames.split(QLatin1Char(';'))) fields.push_back(File->FindField(n));
  for (File->First(); !File->Eof(); File->Next()) {
    TXLTreeItem* item = Data.AddItem();
    item->LoadFromFields(fields);
  }
}

// Ends the import's transaction without ever throwing, so the caller can rethrow the error that
// brought it here. On a lost connection no statement is sent.
void Rollback(TAmbQuery& Q) {
  if (Q.IsConnectionLost()) return;
  try {
    XLExec(Q, {QStringLiteral("ROLLBACK")});
  } catch (...) {
  }
}

}  // namespace

QString XLArmLabel() {
  QString label = CurrentArm() ? CurrentArm()->GetArmLabel() : CurArmLabel;
  if (label.isEmpty()) label = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  return label;
}

QString XLTableFile(const QString& Folder, const QString& Table) {
  const QDir dir(Folder);
  // The order of the extensions is the preference: when both files are present, the .xml one is
  // read.
  for (const char* ext : {".xml", ".adtg"})
    if (QFileInfo(dir.filePath(Table + QLatin1String(ext))).isFile()) return dir.filePath(Table + QLatin1String(ext));
  return {};
}

// Looser than XLTableFile: a folder holding only XLReportHdr.txt passes here, yet XLTableFile
// returns empty for it. The import therefore still checks the result of the load.
bool XLTableFileExists(const QString& Folder, const QString& Table) {
  return !QDir(Folder).entryList({Table + QStringLiteral(".*")}, QDir::Files).isEmpty();
}

bool TXLObject::ExportDefinition(int ID, const QString& Folder) {
  const QString dir = ChooseFolder(Folder, LastDir, true);
  if (dir.isEmpty()) return false;
  // Matched to kXLTables by index, so both lists must keep the same order and length: entry 3
  // selects from XLReportPar and is saved as XLReportPar.xml.
  const QStringList selects[] = {
      {QStringLiteral("SELECT * FROM XLReportHdr"), QStringLiteral("WHERE ID=$1")},
      {QStringLiteral("SELECT * FROM XLReportQry"), QStringLiteral("WHERE HdrCode=$1"), QStringLiteral("ORDER BY Ord")},
      {QStringLiteral("SELECT * FROM XLReportFlt"), QStringLiteral("WHERE HdrCode=$1"), QStringLiteral("ORDER BY Ord")},
      {QStringLiteral("SELECT * FROM XLReportPar"), QStringLiteral("WHERE HdrCode=$1"), QStringLiteral("ORDER BY Ord")},
      {QStringLiteral("SELECT * FROM XLReportPoint"), QStringLiteral("WHERE RepCode=$1"), QStringLiteral("ORDER BY PointID")}};
  for (int i = 0; i < 5; ++i) {
    const QString file = QDir(dir).filePath(QLatin1String(kXLTables[i]) + QStringLiteral(".xml"));
    // A file left by an earlier export of a report with rows there would be read back.
    QFile::remove(file);
    TAmbQuery q;
    XLExec(q, selects[i], {Variant(ID)}, true);
    SaveDataSetToFile(&q, file);
  }
  // Reached only when no table has thrown, so a failed export does not change the remembered
  // folder.
  LastDir = dir;
  return true;
}

// Returns false with a message when the file lacks the column or holds it as another type, in both
// cases before Rec is touched. A null value is written as empty bytes rather than skipped.
bool TXLObject::CopyHeaderBlob(TXLHdrRec& Rec, const TDataSet& File, const QString& Column) {
  const TField* f = File.FindField(Column);
  if (!f) {
    ShowMessage(QStringLiteral("В таблице ") + kHdr + QStringLiteral(" не найдено поле ") + Column);
    return false;
  }
  if (!f->IsBlob()) {
    ShowMessage(QStringLiteral("В таблице ") + kHdr + QStringLiteral(" поле ") + Column + QStringLiteral(" неправильного типа"));
    return false;
  }
  QByteArray bytes = f->IsNull() ? QByteArray() : f->AsBytes();
  Rec.WriteBlob(Column, bytes);
  return true;
}

// A nonzero ID names the report to overwrite; zero makes the import look for one of the same name.
// Returns the ID written, also put into NewID, or 0 when the import was refused or cancelled.
// Database errors inside the transaction are rethrown after the rollback.
int TXLObject::ImportDefinition(int ID, int& NewID, const QString& Folder) {
  NewID = 0;
  const QString dir = ChooseFolder(Folder, LastDir, false);
  if (dir.isEmpty()) return 0;
  if (!XLTableFileExists(dir, kHdr)) {
    ShowMessage(QStringLiteral("Отсутствуют файлы ") + kHdr + QStringLiteral(".*"));
    return 0;
  }
  TXLHdrRec& hdr = Hdr();
  if (ID && !hdr.ReadByKey(Variant(ID))) {
    ShowMessage(QStringLiteral("Невозможно прочитать запись"));
    return 0;
  }
  // Every file is read before anything is written: a damaged one stops the import here.
  TMTable hdrFile;
  if (!LoadTableFile(dir, kHdr, hdrFile)) {
    ShowMessage(QStringLiteral("Отсутствуют файлы ") + kHdr + QStringLiteral(".*"));
    return 0;
  }
  hdrFile.First();
  // Only the first row of the header file is used; a file without rows cannot be imported.
  if (hdrFile.Eof()) {
    ShowMessage(QStringLiteral("Невозможно прочитать запись"));
    return 0;
  }
  TMTable qryFile, fltFile, parFile, pointFile;
  const bool hasQry = LoadTableFile(dir, QStringLiteral("XLReportQry"), qryFile);
  const bool hasFlt = LoadTableFile(dir, QStringLiteral("XLReportFlt"), fltFile);
  const bool hasPar = LoadTableFile(dir, QStringLiteral("XLReportPar"), parFile);
  const bool hasPoint = LoadTableFile(dir, QStringLiteral("XLReportPoint"), pointFile);
  const QString blobs[] = {QStringLiteral("Template"), QStringLiteral("QueryBefore"), QStringLiteral("QueryAfter")};
  for (const QString& b : blobs) {
    const TField* f = hdrFile.FindField(b);
    if (!f || !f->IsBlob()) {
      CopyHeaderBlob(hdr, hdrFile, b);  // shows what is wrong
      return 0;
    }
  }

  const QString arm = XLArmLabel();
  const QString name = hdrFile.FindField(QStringLiteral("Name")) ? hdrFile.FindField(QStringLiteral("Name"))->AsString() : QString();
  int target = ID;
  if (!target) {
    TAmbQuery q;
    // With several reports of this name under the same label the highest ID is taken: of 12 and
    // 40, 40 is offered for replacement.
    XLExec(q, {QStringLiteral("SELECT ID FROM XLReportHdr"), QStringLiteral("WHERE Arm=$1 AND Name=$2"),
             QStringLiteral("ORDER BY ID DESC LIMIT 1")},
         {Variant(arm), Variant(name)}, true);
    const int found = q.Eof() ? 0 : q.Fields(0)->AsInteger();
    q.Close();
    if (found) {
      // Preset to yes, so with ReplaceOnImport on the found report is replaced without a question.
      int answer = IDYES;
      if (!XLReportSwitches::ReplaceOnImport)
        answer = AppMessageBox(QStringLiteral("Отчет с именем \"") + name + QStringLiteral("\" уже есть.\n") +
                                   QStringLiteral("Чтобы заменить отчет нажмите \"Да\", \n") +
                                   QStringLiteral("Добавить новый нажмите \"Нет\", \n") +
                                   QStringLiteral("Отменить импорт нажмите \"Отказ\""),
                               QStringLiteral("Дублирование отчетов"), MB_YESNOCANCEL | MB_ICONQUESTION);
      // "No" leaves target at 0, which leads to the insert below. Any other answer leaves before
      // BEGIN, with nothing written.
      if (answer == IDYES)
        target = found;
      else if (answer != IDNO)
        return 0;
    }
  }

  // The whole report in one transaction: a failure on the way leaves no half of it behind.
  TAmbQuery tx;
  XLExec(tx, {QStringLiteral("BEGIN")});
  try {
    // Cleared first so that a column the file lacks does not keep a value from the record read
    // earlier.
    hdr.ClearValues();
    hdr.AssignValues(hdrFile);
    // The file may come from a program with another label; the report is stored under this one's.
    hdr.FieldByName(QStringLiteral("Arm"))->SetAsString(arm);
    if (target) {
      // AssignValues may have brought in the ID from the exporting database, so the target's ID is
      // put in before the key is saved and the update runs.
      hdr.FieldByName(QStringLiteral("ID"))->SetAsInteger(target);
      hdr.SaveKeyValues();
      if (!hdr.Update()) throw EAmbError(QStringLiteral("Невозможно прочитать запись"));
    } else {
      // The file's ID must not be reused for a new report; the one given on insert is read back
      // below.
      hdr.FieldByName(QStringLiteral("ID"))->Clear();
      if (!hdr.Insert()) throw EAmbError(QStringLiteral("Невозможно прочитать запись"));
      target = hdr.FieldByName(QStringLiteral("ID"))->GetAsInteger();
    }
    // The result can be ignored: a missing or wrongly typed column has already stopped the import
    // above.
    for (const QString& b : blobs) CopyHeaderBlob(hdr, hdrFile, b);
    // The record writes no long columns itself; the other ones the file carries go the same way.
    for (TFldRec* f : hdr.Fields()) {
      // Skips ordinary columns, which went with the record, and the three long ones just written;
      // names are compared without regard to case.
      if (!dynamic_cast<TFldBlob*>(f) || std::any_of(std::begin(blobs), std::end(blobs), [f](const QString& b) {
            return b.compare(f->FieldName(), Qt::CaseInsensitive) == 0;
          }))
        continue;
      if (const TField* src = hdrFile.FindField(f->FieldName()); src && src->IsBlob()) {
        QByteArray bytes = src->IsNull() ? QByteArray() : src->AsBytes();
        hdr.WriteBlob(f->FieldName(), bytes);
      }
    }

    SetHdrCode(target);
    RefillCollection(Queries, hasQry ? &qryFile : nullptr, Queries.FieldNames);
    QString fltNames = Filters.FieldNames;
    // Points is read only when the switch is on and the file has the column, so files without it
    // import as well.
    if (XLReportSwitches::UsePointsColumn && fltFile.FindField(QStringLiteral("Points"))) fltNames += QStringLiteral(";Points");
    RefillCollection(Filters, hasFlt ? &fltFile : nullptr, fltNames);
    RefillCollection(Params, hasPar ? &parFile : nullptr, Params.FieldNames);

    if (hasPoint) {
      TAmbQuery q;
      // Only this label's links to the report are replaced; those under other labels stay. Without
      // a point file the existing links are left alone.
      XLExec(q, {QStringLiteral("DELETE FROM XLReportPoint"), QStringLiteral("WHERE Arm=$1 AND RepCode=$2")},
           {Variant(arm), Variant(target)});
      const TField* point = pointFile.FindField(QStringLiteral("PointID"));
      const TField* options = pointFile.FindField(QStringLiteral("Options"));
      for (pointFile.First(); point && !pointFile.Eof(); pointFile.Next()) {
        const QString id = point->AsString();
        // A point this program does not register is dropped silently; with no hook set, none is
        // inserted.
        if (!XLPointRegisteredHook || !XLPointRegisteredHook(id)) continue;
        XLExec(q, {QStringLiteral("INSERT INTO XLReportPoint (Arm, RepCode, PointID, Options)"),
                 QStringLiteral("VALUES ($1, $2, $3, $4)")},
             {Variant(arm), Variant(target), Variant(id),
              options && !options->IsNull() ? Variant(options->AsString()) : Variant::Null()});
      }
    }
    // The first failed save skips the rest and undoes the header and point changes too; NewID is
    // still 0 at this point.
    if (!Queries.Save() || !Filters.Save() || !Params.Save()) {
      Rollback(tx);
      return 0;
    }
    XLExec(tx, {QStringLiteral("COMMIT")});
  } catch (...) {
    Rollback(tx);
    throw;
  }
  // Runs after COMMIT, so the reloaded lists are built from the finished import, and only when the
  // import touched the points.
  if (hasPoint && XLReloadPointsHook) XLReloadPointsHook();
  NewID = target;
  LastDir = dir;
  return target;
}
