#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>

class TAmbQuery;
class TDBFlt;
class TGridCustomDataSet;
class TTableRec;

// The pieces the lists and reports of the technical part build their SQL from: the address of
// an object, its owner, its links to contract objects, and the column entries of their grids.
// Prefix is a table alias; "." is put after it when it is given.

// ---- address ----
// "StrName VARCHAR(n) NULL,BldNum VARCHAR(15) NULL,AprNum VARCHAR(15) NULL", n the width of the
// street names.
QString AddressColumnsDecl();
// "StrName,BldNum,AprNum".
QString AddressColumnList();
// "Str.Name," Prefix "BldNum," Prefix "AprNum" (with the streets join).
QString AddressSelectList(const QString& Prefix);
// Prefix "StrName," Prefix "BldNum," Prefix "AprNum".
QString AddressPrefixedList(const QString& Prefix);
// The assignments of an UPDATE: the street's name by Prefix StrCode, building and flat from Prefix.
QString AddressUpdateList(const QString& Prefix);
// LEFT OUTER JOIN of the streets as Str on its code.
QString StreetJoin(const QString& CodeColumn);
// "Address VARCHAR(n) NULL", n the street width + 32, at most 255.
QString AddressColumnDecl();
// The one-column address of Prefix's row (with the streets join): street, a blank, building,
// and "-" flat when there is a flat.
QString AddressValueSql(const QString& Prefix);
// Street + " " + Building, then "-" + Flat when there is one.
QString FormatAddress(const QString& Street, const QString& Building, const QString& Flat);

// ---- owner and other name columns of work tables ----
QString OwnerNameColumnDecl();
QString ObjectNameColumnDecl();
// Contract numbers are kept 30 wide, as the contracts keep them.
QString AgrNumColumnDecl();
QString PcnNameColumnDecl();
QString PrtNameColumnDecl();
// The owner's name of Prefix's row: individuals for kind 2, legal entities for kind 1, else ''.
QString OwnerNameExpr(const QString& Prefix);
// Appends, each only when given: First, the owner expression followed by OwnerAlias, Street,
// Building and Flat.
void AppendObjectSelect(QStringList& Strings, bool Clear, const QString& Prefix, const QString& First,
                        const QString& OwnerAlias, const QString& Street, const QString& Building, const QString& Flat);

// The name (the object's for kind 1, "Квартира" otherwise), the address and the owner of an
// object; false when it is not found.
bool ObjectTitle(TAmbQuery* Query, int ObjCode, QString& Name, QString& Address, QString& Owner);

// The employee of the object's open assignment of Group (EngObjPrs without EndDate), the one
// begun last; 0 when there is none.
int CurrentAssignee(TAmbQuery* Query, int ObjCode, int Group);

// ---- contract links ----
// Op 1 links the whole object to the contract object, Op 3 removes those links; other
// operations append nothing.
void LinkObjectToAgreementObject(QStringList& Strings, bool Clear, int Op, int ObjCode, int AgrObjCode);
// With the filter field "FltAgrNum" on: a batch that keeps in Table only the rows whose object
// (KeyField, empty as 0) is linked as a whole to an object of a contract meeting the field.
// False (nothing appended) otherwise.
bool KeepObjectsOfAgreementFilter(QStringList& Strings, bool Clear, const QString& Table, TDBFlt* Filter,
                                  const QString& KeyField);
// Builds tmp_TcoAghSrc (object, contract, number) for the objects of Table and tmp_TcoAghDst
// with one row per linked object: its contract numbers joined by "," in ascending order of the
// contracts' keys (empty numbers left out).
void CollectObjectAgreements(QStringList& Strings, bool Clear, const QString& Table, const QString& KeyField);
// LEFT OUTER JOIN of tmp_TcoAghDst as Agh on the object column.
QString ObjectAgreementsJoin(const QString& KeyColumn);
// Drops both tables (when they exist).
QString DropObjectAgreementsSql();
// Reads a contract by number and kind (ByNumber) or by key; true when exactly one is found and
// its counterparty exists, with its key, number and the counterparty's name.
bool FindAgreementByNumber(TAmbQuery* Query, bool ByNumber, int Kind, QString& AgrNum, int& AgrKey, QString& CorName);
// Reads into SchRec the first terms row of a contract object in a step; false without one.
bool FindObjectScheme(int ObjCode, int HstCode, TTableRec* SchRec);

// ---- grid columns ----
enum class TTechColumn { Object, Owner, Key, CallSign, Frontier, FrontierNum, State, AgrState, ObjState, Phone,
                         Street, Town, Region, AgrType };
// "Title;Field;Width" of a column of the technical lists.
QString TechColumn(TTechColumn Column, const QString& Field);
QString AgrNumColumn(const QString& Field, int Width);
QString ObjectColumn(const QString& Field, int Width);
// The street column, "Дом;BldNum;4" and "Кв.;AprNum;4".
void AddAddressColumns(QStringList& Columns, const QString& StreetField);
// "Объект" 30, "Собственник" 30, "Улица" 20, "Дом" 3, "Кв." 3, each only when its field is given.
void AddObjectAddressColumns(QStringList& Columns, bool Clear, const QString& ObjName, const QString& AprNum,
                             const QString& BldNum, const QString& StrName, const QString& OwnName);
// The contract of claims and suits lists: columns, work table columns, select lists and the
// update of the counterparty's name and the state text.
void AddAgreementColumns(QStringList& Columns);
QString AgreementColumnsDecl();
QString AgreementSelectList();
QString AgreementSelectList(const QString& Prefix);
void AppendAgreementNamesUpdate(QStringList& Strings, const QString& Table);
// The same columns read straight from the contract joined as Prefix, names included, for a list
// read in one query: AgrNum, AgrDate, AgrAppCode, AgrCorSpr, AgrCorCode, AgrStatCode,
// AgrStatName and AgrCorName (empty without a contract).
QString AgreementColumnsSelect(const QString& Prefix);

// The full name of the employee row of Alias (family, name and patronymic).
QString EmployeeNameExpr(const QString& Alias);
// The text of each contract reached from the object through its whole-object links: number,
// " от " and the signing date (the current date unsigned) as dd.mm.yy, in ascending order of
// the contracts' keys.
QStringList ObjectContractTexts(TAmbQuery* Query, int ObjCode);
// The same as a correlated sub-query of the first text, for the object column ObjColumn.
QString FirstContractTextSql(const QString& ObjColumn);

// "Объект" for 1, "Квартира" for 2, empty otherwise.
QString KindName(int Kind);

// The settings sub-type of a technical list: its owner window's class name without the first
// letter and the kind (the kind alone without an owner window); columns and order are then kept
// under it and the columns rebuilt.
void SetListSubType(TGridCustomDataSet* List, int Kind);
