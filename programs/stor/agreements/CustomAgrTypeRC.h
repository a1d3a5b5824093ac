#pragma once
#include "GridSpr.h"
#include "RefClass.h"

#include <QtCore/QStringList>
#include <functional>
#include <memory>

class TAmbQuery;
class TDocxTemplate;
class TField;
class TFldsRec;
class TWPar;
class TWParList;

// The agreement-type reference over AgrType for one agreement area (Agr_id), and what the text
// of one agreement needs: its record, its correspondent kind, the parameter definitions of the
// area and the queries that give their values. Each area derives its own class: it sets AgrId
// (and TypeByKind) in its constructor, adds its ExtraQueryValues and counts its documents.
class TCustomAgrTypeRC : public TRefClass {
public:
  TCustomAgrTypeRC(TRefListClass* List, const QString& TableName, const QString& Caption);
  ~TCustomAgrTypeRC() override;

  bool TypeByKind = false;
  int AgrId = 0;
  int CorrespondentKind = -1;   // 1 legal entity, 2 individual, -1 any
  TFldsRec* AgreementRecord = nullptr;
  bool BodyHasKind = false;
  QStringList ParamValues;      // [Name]=value of the plain document parameters
  QStringList ExtraQueryValues; // Name=literal pairs for query parameters
  bool AllParamsUsed = false;
  QStringList TemplateParams;   // sorted ignoring case, each name once

  TWParList* ParamList();
  int CurrentCode() const;
  int CurrentKind() const;

  // ---- virtual operations ----
  virtual int GetCorrespondentKind();
  virtual QString GetTypeCodeFieldName() { return QStringLiteral("TypeCode"); }
  virtual bool TakeTemplateParam(const QString& Name);
  virtual void SetAgreementRecord(TFldsRec* Rec) { AgreementRecord = Rec; }
  virtual void SetCorrespondentKind(int Kind) { CorrespondentKind = Kind; }
  virtual void AddParValueQuery(TAmbQuery* Query);
  virtual void ReloadParams();
  virtual bool LoadTypeByKind(int Kind);
  virtual bool LoadAgreementType();
  virtual int GetDocumentCount() = 0;
  virtual void AddDocParamsQuery(TAmbQuery* Query);
  // Word's cursor is the user's: the marker goes to the clipboard, to be pasted where wanted.
  virtual bool InsertParamMarker(const QString& Name);
  virtual void LoadDocQueryText(QString& Sql);
  virtual QString GetTypeCaption() { return QStringLiteral("Тип договора"); }
  virtual QString GetParamsCaption() { return QStringLiteral("Параметры") + CaptionSuffix(); }
  virtual QString GetTemplatesCaption() { return QStringLiteral("Шаблоны") + CaptionSuffix(); }

  void ReloadTypeParams();
  void GetAgreementKey(Variant& V) const;
  QString ParValueWhere() const;
  // Every ":Name" of the query's text replaced by its literal; false after the message of a
  // name that has no value.
  bool ApplyQueryParams(TAmbQuery* Query);
  void RefillParValues(bool KeepValues);
  bool AskRefillParValues(const QString& Prefix);
  void CopyParValues(const Variant& FromKey, const Variant& ToKey);
  // The template's parameter references replaced by Names, in one transaction.
  void SaveTemplateParamNames(const QStringList& Names, int MktCode);
  // The reference caption from its first blank on ("Типы договоров" gives " договоров").
  QString CaptionSuffix() const;

  // ---- text generation, on the document of the Word object ----
  // The [Name]=value lists of the agreement and the template MktCode; false when a query
  // could not be run.
  bool CollectParameters(QStringList& Main, QStringList& Header, QStringList& Footer, int MktCode);
  // The parameter names template MktCode refers to into TemplateParams (AllParamsUsed when it
  // refers to none), with those of its page headers and footers; a template saved without the
  // marks of its headers and footers may have any name there. False when they cannot be read.
  bool ReadTemplateParamNames(int MktCode, QStringList& HeaderNames, QStringList& FooterNames);
  // Each stored value of the agreement's parameters given to Take with its line "[Name]=value";
  // false when they cannot be read.
  bool ReadParValues(const std::function<void(const QString& Name, const QString& Line)>& Take);
  // The same lists for the document of a family whose values come from its own query (Lines
  // the main text, Lines1 the page headers, Lines2 the footers); the area's steps by default.
  virtual bool CollectValues(QStringList& Lines, QStringList& Lines1, int TemplateKey, QStringList& Lines2) {
    return CollectParameters(Lines, Lines1, Lines2, TemplateKey);
  }
  // Tables of the family put into the document after its values, before markers left over are
  // resolved; none by default.
  virtual void InsertTables(TDocxTemplate& Doc) { (void)Doc; }
  // Fills the document loaded into the Word object and leaves it there, modified.
  void GenerateInWindow(QStringList& Main, QStringList& Header, QStringList& Footer);
  // The same steps on a document in memory; false after the shown failure of a step.
  bool GenerateInDocument(TDocxTemplate& Doc, QStringList& Main, QStringList& Header, QStringList& Footer);
  void FillSections();
  void FillTables();
  void FillAreas();
  void ResolveNestedParams(QStringList& Main, QStringList& Header, QStringList& Footer);
  void FillTable(const TWPar& Table, const QString& SectionField, const QList<int>& SectionNumbers);
  void FillArea(const TWPar& Area);
  virtual void FormatParamValue(const QString& Name, const TField* Field, int FFlg, QString& Text);
  TDocxTemplate* Document() const { return FDoc; }

  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  void GetSearchCondition(bool ByShifr, const QString& Text, QString& Where, bool Exact,
                          bool IncludeDeleted) const override;

private:
  bool OpenParamQuery(TAmbQuery& Query, const QString& Sql);
  QString FillCellText(const TWPar& Table, const TAmbQuery& Query, const QString& Cell, int& RowNumber);
  std::unique_ptr<TWParList> FParamList;
  TDocxTemplate* FDoc = nullptr;
};

// The list of the agreement types of one area: the correspondent kind as "Вид" and its filter
// "Тип корреспондента" when the reference serves every kind.
class TCustomGridAgrType : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TCustomGridAgrType(QWidget* Parent = nullptr);

  TCustomAgrTypeRC* TypeRef() const;
  QString GetSelectFields() override;
  void GetColumns(QStringList& List) override;
  void GetWhere(QString& Text) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void EnsureFilterFields() override;
  TTableRec* GetEditRecord() override;
};
