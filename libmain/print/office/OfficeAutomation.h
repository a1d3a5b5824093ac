#pragma once
#include <QtCore/QString>

class TOfficeSession;
class TOleContainer;
class TTableRec;

// What a class name of the old automation stands for in the office layer.
enum TOfficeClass { ocNone, ocSpreadsheet, ocTextDocument };

// True when the office layer serves ProgID ("Excel.Application", "Excel.Sheet",
// "Word.Application", "Word.Document", with or without a version suffix); ClassId tells which
// kind of document it stands for. The office program is not needed for that.
bool ProgIDRegistered(const QString& ProgID, TOfficeClass& ClassId);
// The running office session for ProgID; nullptr when the ProgID is unknown or none runs.
TOfficeSession* GetActiveOleObject(const QString& ProgID);

// Whether spreadsheets and documents can be made, asked once per run; a failure while asking
// counts as "no". Converting them needs the office program as well (RequireOfficeProgram).
bool ExcelAvailable();
bool WordAvailable();
// ExcelAvailable, telling the clerk "В системе не установлен Excel" when it is not.
bool CheckExcel();
// Forgets both answers (tests, and a changed program setting).
void ResetOfficeAvailability();

// Milliseconds OpenOleObject waits after handing a document over (tests set 0).
extern int OleOpenSettleMs;

// The blob column FieldName of Rec into Container; an empty column gives a new empty object of
// ProgID when one is given. A column that cannot be read raises.
void LoadOleFromField(TTableRec* Rec, const QString& FieldName, const QString& ProgID, TOleContainer* Container);
// LoadOleFromField as a workbook; false without Excel or after a shown error.
bool LoadOleTemplate(TTableRec* Rec, const QString& FieldName, TOleContainer* Container);
// With Excel, the container's document into the blob column (NULL for an empty container).
void SaveOleTemplate(TTableRec* Rec, const QString& FieldName, TOleContainer* Container);
// Opens the document with the desktop's application; false for an empty container.
bool OpenOleObject(TOleContainer* Container);
// OpenOleObject for editing the template.
bool EditOleTemplate(TOleContainer* Container);
// Replaces the document by a workbook file the user picks; Folder is the dialog's start folder
// and becomes the chosen file's folder. Anything but a workbook is refused and the previous
// document kept.
bool ChooseOleTemplate(QString& Folder, TOleContainer* Container);
// At program end: ends an office session that holds no documents.
void QuitIdleWord();

// The shared office session that report runs use, started on first use.
TOfficeSession& ExcelApplication();
// At program end: the shared session gives up the workbooks it has shown, without asking, and
// ends.
void CloseSharedExcel();
// At program end: ends a running office session that holds no workbooks.
void QuitIdleExcel();
