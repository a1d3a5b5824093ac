#pragma once
#include <QtCore/QString>

class QGridLayout;
class QGroupBox;
class QLabel;
class QVBoxLayout;
class QWidget;
class TAmbFldRefLookup;
class TAmbSqlIniFile;
class TFldEdit;
class TTableRec;

// The settings and controls the programs' "Настройка платежей" windows share: workplaces kept
// in section "Place" in single quotes, a workplace picked from reference 9, lists of workplaces.

// A workplace setting of section "Place" without its quotes.
QString ReadPlaceSetting(TAmbSqlIniFile* Store, const char* Key);
// A list of workplaces of section "Place", resolved as the bill sections use it.
QString ReadPlaceListSetting(TAmbSqlIniFile* Store, const char* Key);
void WritePlaceSetting(TAmbSqlIniFile* Store, const char* Key, const QString& Value);

// The bills' signatories kept in section "Boot": the head and the chief accountant (the current
// legal entity's own names win where it has them) go onto the workstation; the responsible
// person is answered.
QString LoadBillSignatories(TAmbSqlIniFile* Store);
// The signatories as the settings window saved them: on the workstation and in section "Boot".
void SaveBillSignatories(const QString& Head, const QString& ChiefAccountant, const QString& Responsible);

// A row of a look-up with its caption and name display; Name is the control's ("E" + field).
TAmbFldRefLookup* AddCfgLookup(QWidget* Parent, QGridLayout* Grid, int Row, const QString& Caption, const QString& Name,
                               QLabel** LabelOut = nullptr);
// A row of a list edit whose button picks workplaces.
TFldEdit* AddCfgListEdit(QWidget* Parent, QGridLayout* Grid, int Row, const QString& Caption, const QString& Name);
// A group of the payment's workplace and the bills' workplaces of one kind of correspondent;
// Prefix is the kind's letter of the field names ("", "Q", "E").
QGroupBox* AddPlaceGroup(QWidget* Parent, QVBoxLayout* Rows, const QString& Caption, const QString& Name, const QString& Prefix,
                         TAmbFldRefLookup*& PayIn, TFldEdit*& BillOut);
// The workplace picked from reference 9, starting from the last code typed, appended to the
// edit's list and to its field of Rec.
void PickPlace(TFldEdit* Edit, TTableRec& Rec);
