/*
 * Serves the table of individuals from end to end: it registers the reference, lists and filters
 * its rows, edits one row with its change history, and runs the correction windows that bring rows
 * together. Much of the code first asks whether a column exists, and the main fork is between a
 * single FIO column and separate Family, Name and Patronymic columns. From the list, a command
 * collects the row keys and passes them to a modal correction window, which pairs a source grid
 * with a destination grid. That window declares a criteria record, lets the criteria window edit
 * it, and turns it with the source row into a WHERE text.
 */
#include "Flat.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "FltString.h"
#include "GridTemplate.h"
#include "GridTreePath.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RefPopup.h"
#include "RefRegList.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Given both to the region filter of the list and to the region lookup of the edit window, so the
// two offer values from the same reference.
constexpr int kRegionRef = 109;

// Returns the static pointer itself by reference, not a copy: FlatRef passes it to the cache
// lookup and ResetFlatState nulls it through the same call.
TFlaTRefClass*& Cached() {
  static TFlaTRefClass* ref = nullptr;
  return ref;
}

// Prefix must already end with its dot, or be empty. COALESCE is needed because one NULL part
// would make the whole concatenation NULL. Both separating spaces stay whatever the parts hold:
// 'A', 'B' and a NULL patronymic give 'A B ' with a trailing space.
QString PersonNameExpr(const QString& Prefix) {
  return QStringLiteral("RTRIM(COALESCE(") + Prefix + QStringLiteral("family,''))||' '||RTRIM(COALESCE(") + Prefix +
         QStringLiteral("Name,''))||' '||RTRIM(COALESCE(") + Prefix + QStringLiteral("Patronymic,''))");
}

// A history row's own FIO wins unless it is NULL; an empty but non-NULL FIO is kept as it is. The
// expression works only in a query that gives FlatHistory the alias Flh.
QString HistoryFioExpr() {
  return QStringLiteral("COALESCE(Flh.FIO, RTRIM(COALESCE(Flh.Family,''))||' '||RTRIM(COALESCE(Flh.Name,''))||' '||"
                        "RTRIM(COALESCE(Flh.Patronymic,'')))");
}

// The default width lines up the first labels of the edit window's rows; the second label in a row
// passes a smaller one.
QLabel* Label(const QString& Text, QWidget* Parent, int Width = 90) {
  auto* l = new QLabel(Text, Parent);
  l->setMinimumWidth(Width);
  return l;
}

// Field ties the editor to a record column by name, while Name is only the Qt object name. Width 0
// leaves the minimum width as Qt has it.
TFldEdit* Edit(const char* Name, const QString& Field, QWidget* Parent, int Width = 0) {
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(Field);
  if (Width > 0) e->setMinimumWidth(Width);
  return e;
}

// A row of a label and its editors.
QWidget* Row(QWidget* Parent, const char* Name, std::initializer_list<QWidget*> Widgets) {
  auto* w = new QWidget(Parent);
  w->setObjectName(QLatin1String(Name));
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  for (QWidget* c : Widgets) {
    // The widgets arrive as children of the outer panel. Moving them under the row lets
    // ApplyModeToControls hide a label and its editor together by hiding the row.
    c->setParent(w);
    // Stretch 0 keeps a label at its own width, while the editors, with stretch 1, share what is
    // left of the row.
    l->addWidget(c, qobject_cast<QLabel*>(c) ? 0 : 1);
  }
  return w;
}

}  // namespace

// ---- reference ----

TFlaTRefClass::TFlaTRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TGrpRefClass(List, TableName, Caption) {
  GridClass = &TGridFlat::staticMetaObject;
  EditFormClass = &TFormFlat::staticMetaObject;
  // Filters over correspondents take several rows.
  SelectionTableSupport = true;
}

// The keycnt named here is also the field the edit window shows read-only and the one that selects
// a person's history.
std::unique_ptr<TTableRec> TFlaTRefClass::CreateRecord() {
  return CreateTableRec<TTableRec>(GetDatabaseName(), QStringLiteral("Flat"), QStringLiteral("keycnt"), QStringLiteral("keycnt"));
}

void TFlaTRefClass::DefineFields() {
  TGrpRefClass::DefineFields();
  // The four name methods below branch on this flag, so it has to be set before any of them is
  // used. Without FIO the name role maps to the surname column alone, and those methods build the
  // full name around it.
  HasFIO = RefHasColumn(this, "FIO");
  MapField(RefRoleShifr, QStringLiteral("numcnt"));
  MapField(RefRoleDel, QStringLiteral("del"));
  MapField(RefRoleName, HasFIO ? QStringLiteral("FIO") : QStringLiteral("family"));
  SetFieldCaption(RefRoleName, HasFIO ? QStringLiteral("Ф.И.О.") : QStringLiteral("Фамилия"));
  SetFieldCaption(RefRoleCode, QStringLiteral("Ключ"));
  SetAlias(QStringLiteral("flat"));
  TreePanelClass = &TGridTreePath::staticMetaObject;
}

// Builds in memory what PersonNameExpr builds in SQL. A missing record or key 0 gives an empty
// text; without that test a blank record would yield two bare spaces. A part whose column is
// absent counts as empty, and its separating space remains.
QString TFlaTRefClass::GetNameText() const {
  if (HasFIO) return TGrpRefClass::GetNameText();
  const TTableRec* rec = Record();
  const TFldRec* key = FieldByRole(RefRoleCode);
  if (!rec || !key || key->GetAsInteger() == 0) return {};
  auto text = [&](const char* c) {
    const TFldRec* f = rec->FindField(QLatin1String(c));
    return f ? f->GetAsString().trimmed() : QString();
  };
  return text("family") + QLatin1Char(' ') + text("Name") + QLatin1Char(' ') + text("Patronymic");
}

QString TFlaTRefClass::GetNameExpr() const {
  return HasFIO ? TGrpRefClass::GetNameExpr() : PersonNameExpr(GetAliasPrefix());
}

// Lead goes before the expression with only a space added, so it must bring its own comma if the
// list needs one. The result is named Family, matching the column the name role maps to, so
// whoever reads that column gets the full name.
QString TFlaTRefClass::NameSelectExpr(const QString& Lead, const QString& Prefix) const {
  if (HasFIO) return TGrpRefClass::NameSelectExpr(Lead, Prefix);
  return (Lead.isEmpty() ? QString() : Lead + QLatin1Char(' ')) + PersonNameExpr(Prefix) + QStringLiteral(" Family");
}

// Replaces the surname column, in any letter case, by the whole name expression, so that SQL using
// the name field works on all three parts. Alias comes without a dot here: 'f' becomes the prefix
// 'f.', and an empty alias stays empty.
QString TFlaTRefClass::QualifyField(const QString& Alias, const QString& Field) const {
  if (!HasFIO && Field.compare(QLatin1String("family"), Qt::CaseInsensitive) == 0)
    return PersonNameExpr(Alias.isEmpty() ? QString() : Alias + QLatin1Char('.'));
  return TGrpRefClass::QualifyField(Alias, Field);
}

TFlaTRefClass* FlatRef() { return CurrentDatabase()->RefList().GetCachedRef(Cached(), kFlatRef); }

// Only forgets the pointer; the object is not deleted here. The next FlatRef call starts from an
// empty slot and asks the list of the then current database.
void ResetFlatState() { Cached() = nullptr; }

// ---- search conditions ----

QString NameLikeCond(const QString& Column, const QString& Name, int Option) {
  // The percent signs are added after SqlLikeEscape, so it works on the name alone. For 'ab'
  // option 0 gives 'ab%', 1 gives '%ab', 2 gives '%ab%', and any other value, such as the default
  // 3, gives 'ab'. An empty name with options 0 to 2 leaves only percent signs, which match every
  // name.
  const QString text = SqlLikeEscape(Name, TLikeMode::Pattern);
  QString pattern;
  switch (Option) {
    case 0: pattern = text + QLatin1Char('%'); break;
    case 1: pattern = QLatin1Char('%') + text; break;
    case 2: pattern = QLatin1Char('%') + text + QLatin1Char('%'); break;
    default: pattern = text; break;
  }
  // Names compare ignoring case, as the old server did.
  return SqlLikeCond(QStringLiteral("COALESCE(") + Column + QStringLiteral(",'')"), pattern, true);
}

// NULL and an empty text count as equal, and case is ignored. With an empty Value the condition
// therefore finds the rows where the column is NULL or empty, so two persons without a phone match
// each other on Phone.
QString EmptyEqualCond(const QString& Column, const QString& Value) {
  return QStringLiteral("upper(COALESCE(") + Column + QStringLiteral(",'')) = upper(") + SqlStrLiteral(Value) + QLatin1Char(')');
}

// Joins one condition per criterion that is switched on. The result already contains the word
// WHERE, or is empty when nothing is on, so a caller must not add its own. With Address and Phone
// on it reads WHERE, the address comparison, AND, the phone comparison. A criterion whose column
// Row lacks is left out.
QString FlatFindCondition(const TFldsRec& Criteria, const TFldsRec& Row, bool FIOExists) {
  auto on = [&](const char* c) { return CriterionValue(&Criteria, c) != 0; };
  auto value = [&](const char* c) { return RowColumnText(Row, c); };
  QStringList conds;
  for (const char* c : {"Family", "Name", "Patronymic", "Address", "Passport", "Phone"})
    if (on(c) && Row.FindField(QLatin1String(c))) conds << EmptyEqualCond(QLatin1String(c), value(c));
  if (FIOExists && on("FIO")) {
    // FIO alone has a choice of match. If the criteria have no FIOOpt field, 3 is taken, which
    // compares the whole text.
    const TFldRec* opt = Criteria.FindField(QStringLiteral("FIOOpt"));
    conds << NameLikeCond(QStringLiteral("FIO"), value("FIO"), opt ? opt->GetAsInteger() : 3);
  }
  return conds.isEmpty() ? QString() : QStringLiteral("WHERE ") + conds.join(QStringLiteral(" AND "));
}

// ---- list window ----

TGridFlat::TGridFlat(QWidget* Parent) : TGridSpr(Parent) {
  setObjectName(QStringLiteral("GridFlat"));
  GridTemplate->Version = 1;
  nUtils = AddNamedMenu(MenuBar, "nUtils", QStringLiteral("Утилиты"));
  nCorrect = AddNamedMenuItem(nUtils, "nCorrect", QStringLiteral("Сведение справочника"), 2000);
  connect(nCorrect, &QAction::triggered, this, [this] { RunCommand([this] { CorrectClick(); }); });
}

TGridFlat::~TGridFlat() = default;

void TGridFlat::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  TCustomRef* ref = Ref();
  // RgnName is no column of Flat: GetSelectFields names it and AddJoins brings in its table. All
  // three test the same RgnCode column and must stay in step, or the grid would look for a field
  // that the query does not return.
  if (RefHasColumn(ref, "RgnCode")) List << QStringLiteral("Район;RgnName;30");
  AddRefColumn(List, QStringLiteral("Address"), 0, true, QStringLiteral("Адрес"));
  AddRefColumn(List, QStringLiteral("Passport"), 0, true, QStringLiteral("Документ"));
  AddRefColumn(List, QStringLiteral("Phone"), 0, true, QStringLiteral("Телефон"));
  AddRefColumn(List, QStringLiteral("Account"), 0, true, QStringLiteral("Лиц.счет"));
  AddRefColumn(List, ref->FieldName(RefRoleCode), 0, true, QStringLiteral("Ключ"));
}

QString TGridFlat::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  TCustomRef* ref = Ref();
  const QString alias = ref->GetAliasPrefix();
  if (RefHasColumn(ref, "RgnCode")) AddSelectField(list, QStringLiteral("Rgn.Name RgnName"));
  for (const char* c : {"Address", "Passport", "Phone", "Account"})
    if (RefHasColumn(ref, c)) AddSelectField(list, alias + QLatin1String(c));
  return list;
}

void TGridFlat::AddJoins(QStringList& Sql) {
  TGridSpr::AddJoins(Sql);
  // A left join keeps the persons whose region is empty or unknown; an inner join would drop them
  // from the list.
  if (RefHasColumn(Ref(), "RgnCode"))
    Sql << SqlLeftJoin(QStringLiteral("Reference Rgn"), QStringLiteral("Rgn.Code=") + Ref()->GetAliasPrefix() + QStringLiteral("RgnCode"));
}

void TGridFlat::EnsureFilterFields() {
  // The filters are built once, and later calls end here. The test must come before the base call,
  // because that call adds fields itself.
  if (DBFlt()->GetFieldCount() > 0) return;
  TGridSpr::EnsureFilterFields();
  TCustomRef* ref = Ref();
  if (FltName) {
    FltName->SetOptions(FltOpt(fsoUpCase) | FltOpt(fsoSubLStr) | FltOpt(fsoAstAsLike));
    FltName->SetIsOn(false);
  }
  TDBFlt* flt = DBFlt();
  const QString alias = ref->Alias();
  // Text filters with this set match in the middle of the column. Each filter below is added at
  // the current field count, that is after those already present, so a column the table lacks
  // leaves no gap.
  const TFltStrOptions anywhere = FltOpt(fsoUpCase) | FltOpt(fsoSubMStr) | FltOpt(fsoAstAsLike);
  if (RefHasColumn(ref, "Address"))
    AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltAddress"), QStringLiteral("Адрес"), alias,
                 QStringLiteral("Address"), anywhere);
  if (RefHasColumn(ref, "Passport"))
    AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltPassport"), QStringLiteral("Документ"), alias,
                 QStringLiteral("Passport"), anywhere);
  if (RefHasColumn(ref, "Phone"))
    AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltPhone"), QStringLiteral("Телефон"), alias,
                 QStringLiteral("Phone"), anywhere);
  if (RefHasColumn(ref, "Account"))
    CreateFltField(QStringLiteral("TFltIntSimple"), flt, nullptr, QStringLiteral("COALESCE(") + ref->GetAliasPrefix() +
                                                                      QStringLiteral("Account,0)"),
                   QString(), QStringLiteral("Лиц.счет"), QStringLiteral("FltAccount"), FltFieldCount(flt, nullptr));
  if (RefHasColumn(ref, "INN"))
    // The number is text (its leading zero counts), matched from the left as a legal entity's.
    AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltINN"), QStringLiteral("ИНН"), alias,
                 QStringLiteral("INN"), FltOpt(fsoSubLStr));
  if (RefHasColumn(ref, "RgnCode"))
    AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltRgnCode"), QStringLiteral("Район"), alias,
                 QStringLiteral("RgnCode"), kRegionRef, true);
}

// FTables holds three states: negative means not asked yet, 0 means the tables are absent, 1 means
// present. Tables created while the window is open are noticed only by a new window.
void TGridFlat::UpdateCommands() {
  TGridSpr::UpdateCommands();
  if (!nCorrect) return;
  // Asked once per window: the commands are updated on every move of the row.
  if (FTables < 0) FTables = CorrectionTablesExist() ? 1 : 0;
  const bool tables = FTables > 0;
  // The menu's visibility takes part because TGridFlatDst opens this same list with the menu
  // hidden; the command is then disabled too, so a correction cannot start inside another one.
  nCorrect->setEnabled(BtnView && BtnView->isEnabled() && nUtils->menuAction()->isVisible() && tables);
}

void TGridFlat::CorrectClick() {
  // The keys and the current row are read before the modal window runs, since the correction may
  // change the rows beneath the list.
  const std::vector<Variant> keys = ListWindowKeys(this, Ref()->FieldName(RefRoleCode), true);
  const Variant at = CurrentKey();
  if (!RunCorrectFlat(Ref(), KeyListText(keys))) return;
  // Reached only after the correction ended with OK. The key is stored before Reopen so that the
  // reread list has a row to return to, and the change is announced last, when the list has been
  // reread.
  StoredKey = at;
  LocateKey(at);
  Reopen();
  DoDataChanged();
}

// ---- history page ----

TGridFlatHistory::TGridFlatHistory(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridFlatHistory"));
  SetStoreColumns(true);
  DefaultOrder = QStringLiteral("DateChange");
  // No action is allowed on this page: history rows are only looked at.
  SetActions(MakeActionSet({}));
}

TGridFlatHistory::~TGridFlatHistory() = default;

void TGridFlatHistory::GetColumns(QStringList& List) {
  // Assigns the list instead of extending it, so no column of the base remains. FIO and UsrName
  // exist only as results of the query in BuildQuery, and their names must agree with it.
  List = QStringList{QStringLiteral("Шифр;NumCnt;10"),        QStringLiteral("Ф.И.О.;FIO;30"),
                     QStringLiteral("Адрес;Address;40"),      QStringLiteral("Документ;Passport;20"),
                     QStringLiteral("Телефон;Phone;10"),      QStringLiteral("Пользователь;UsrName;10"),
                     QStringLiteral("Дата изменения;DateChange;10")};
}

void TGridFlatHistory::BuildQuery() {
  // The base runs first, and Assign below then replaces the query's whole text.
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  // Without a sorting chosen by the user the rows come by date of change, oldest first.
  if (order.isEmpty()) order = QStringLiteral("ORDER BY ") + DefaultOrder;
  qSelect->SQL().Assign({QStringLiteral("SELECT Flh.ID, Flh.NumCnt, ") + HistoryFioExpr() +
                             QStringLiteral(" FIO, Flh.Address, Flh.Passport, Flh.Phone, Usl.UsrName, Flh.DateChange"),
                         QStringLiteral("FROM FlatHistory Flh"),
                         QStringLiteral("LEFT OUTER JOIN UsrList Usl ON Usl.UsrCode=Flh.UserId"),
                         QStringLiteral("WHERE Flh.KeyCnt=") + SqlVarLiteral(KeyCnt.IsEmptyOrNull() ? Variant(0) : KeyCnt),
                         order});
}

// ---- edit window ----

TFormFlat::TFormFlat(QWidget* Parent) : TFormRef(Parent) {
  setObjectName(QStringLiteral("FormFlat"));
  Pages = new QTabWidget(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  pageMain = new QWidget(Pages);
  pageMain->setObjectName(QStringLiteral("pageMain"));
  auto* main = new QVBoxLayout(pageMain);
  main->setContentsMargins(0, 0, 0, 0);
  // PMain comes from the base window and is moved into the first tab, which is why the destructor
  // has to deal with Pages itself.
  main->addWidget(PMain);

  pExtra = new QWidget(pageMain);
  pExtra->setObjectName(QStringLiteral("pExtra"));
  auto* extra = new QVBoxLayout(pExtra);
  extra->setContentsMargins(4, 0, 4, 4);
  extra->setSpacing(4);
  eFirstName = Edit("eFirstName", QStringLiteral("Name"), pExtra);
  ePatronymic = Edit("ePatronymic", QStringLiteral("Patronymic"), pExtra);
  pNameParts = Row(pExtra, "pNameParts", {Label(QStringLiteral("Имя"), pExtra), eFirstName, Label(QStringLiteral("Отчество"), pExtra, 60), ePatronymic});
  eAddress = Edit("eAddress", QStringLiteral("Address"), pExtra);
  pAddress = Row(pExtra, "pAddress", {Label(QStringLiteral("Адрес"), pExtra), eAddress});
  ePassport = Edit("ePassport", QStringLiteral("Passport"), pExtra);
  ePhone = Edit("ePhone", QStringLiteral("Phone"), pExtra, 120);
  auto* pDoc = Row(pExtra, "pDoc", {Label(QStringLiteral("Документ"), pExtra), ePassport, Label(QStringLiteral("Телефон"), pExtra, 60), ePhone});
  eAccount = Edit("eAccount", QStringLiteral("Account"), pExtra, 120);
  EKeyCnt = Edit("EKeyCnt", QStringLiteral("keycnt"), pExtra, 100);
  EKeyCnt->setReadOnly(true);
  EKeyCnt->setStyleSheet(QStringLiteral("background-color: palette(button);"));
  pAccount = Row(pExtra, "pAccount", {Label(QStringLiteral("Лиц.счет"), pExtra), eAccount, Label(QStringLiteral("Ключ"), pExtra, 60), EKeyCnt});
  lRgnCode = Label(QStringLiteral("Район"), pExtra);
  eRgnCode = new TAmbFldRefLookup(pExtra);
  eRgnCode->setObjectName(QStringLiteral("eRgnCode"));
  eRgnCode->SetFieldName(QStringLiteral("RgnCode"));
  pRgn = Row(pExtra, "pRgn", {lRgnCode, eRgnCode});
  for (QWidget* w : {pNameParts, pAddress, pDoc, pAccount, pRgn}) extra->addWidget(w);
  main->addWidget(pExtra);
  main->addStretch(1);

  pageHistory = new QWidget(Pages);
  pageHistory->setObjectName(QStringLiteral("pageHistory"));
  auto* hl = new QVBoxLayout(pageHistory);
  hl->setContentsMargins(0, 0, 0, 0);
  Pages->addTab(pageMain, QStringLiteral("Главная"));
  Pages->addTab(pageHistory, QStringLiteral("История"));
  AddControl(Pages, 1);
  // History is queried only when its tab is first opened, so editing a person costs no extra
  // query. Once the data set is active, switching tabs does not run it again; SetRecord refreshes
  // it instead.
  connect(Pages, &QTabWidget::currentChanged, this, [this](int Index) {
    if (Index == 1 && History && !History->IsDataSetActive()) History->Execute();
  });

  // Without the history table no grid is made and the tab is only hidden, which is why other
  // methods test HistoryOn or History first. Hiding keeps the tab at index 1, the number the
  // handler above compares with.
  HistoryOn = TableExists(QStringLiteral("FlatHistory"));
  if (HistoryOn) {
    History = new TGridFlatHistory(pageHistory);
    // Giving the flags as Qt::Widget clears any top-level window type, so the grid is embedded in
    // the page.
    History->setParent(pageHistory, Qt::Widget);
    hl->addWidget(History);
  } else {
    Pages->setTabVisible(1, false);
  }
  setMinimumWidth(760);
  resize(760, 420);
}

TFormFlat::~TFormFlat() {
  // Done here, while the base part of the window still exists, because the tabs contain PMain,
  // which belongs to the base's controls. Left to the base destructors, it would go only after
  // TFormRef's own members.
  delete Pages;
  Pages = nullptr;
}

void TFormFlat::SetRef(TCustomRef* ARef) {
  TFormRef::SetRef(ARef);
  // What depends on the table's columns waits for the reference, which the constructor does not
  // have. Each step tests whether it was already done, so setting the reference again adds no
  // second label, menu or row.
  if (!eRgnCode->Ref() && RefHasColumn(ARef, "RgnCode")) {
    eRgnCode->SetSysNo(kRegionRef);
    eRgnCode->CreateDisplayLabel(eShifr->minimumWidth(), true, 4);
  }
  if (!eAddress->findChild<TPopupMenu_*>()) AttachAddressMenu(eAddress);
  if (RefHasColumn(ARef, "GisGmpInn") && !pGisGmp) {
    LGisGmpInn = Label(QStringLiteral("ИНН (ГИС ГМП)"), pExtra);
    LGisGmpInn->setToolTip(QStringLiteral(
        "Коды видов документов:\n01 - паспорт гражданина РФ\n02 - свидетельство о рождении\n03 - паспорт моряка\n"
        "04 - удостоверение личности военнослужащего\n05 - военный билет военнослужащего\n"
        "06 - временное удостоверение личности гражданина РФ\n07 - справка об освобождении из мест лишения свободы\n"
        "08 - паспорт иностранного гражданина либо иной документ\n09 - вид на жительство\n"
        "10 - разрешение на временное проживание (для лиц без гражданства)\n11 - удостоверение беженца\n"
        "12 - миграционная карта\n13 - паспорт гражданина СССР\n14 - СНИЛС\n"
        "15 - удостоверение личности гражданина РФ\n16-20 - резерв\n21 - ИНН\n22 - водительское удостоверение\n23 - резерв\n"
        "24 - свидетельство о регистрации транспортного средства в органах внутренних дел"));
    eGisGmpInn = Edit("eGisGmpInn", QStringLiteral("GisGmpInn"), pExtra, 220);
    // The length follows the layout in the hint below: 2 characters of document code, 20 of number
    // and 3 of country make 25. A number of 10 characters is thus preceded by 10 zeros.
    eGisGmpInn->setMaxLength(25);
    eGisGmpInn->setToolTip(QStringLiteral(
        "Символы 1-2: код вида документа; 3-22: серия и номер документа одной строкой без разделителей, без \"N\" и \"-\", "
        "буквы заглавные, слева дополненные нулями до 20 символов; 23-25: код страны гражданства "
        "(643 - граждане РФ, 999 - лица без гражданства)"));
    pGisGmp = Row(pExtra, "pGisGmp", {LGisGmpInn, eGisGmpInn});
    pExtra->layout()->addWidget(pGisGmp);
  }
}

void TFormFlat::SetRecord(TFldsRec* Rec) {
  TFormRef::SetRecord(Rec);
  if (HistoryOn && Rec) {
    FCopy.clear();
    // A snapshot of the record as text for SaveRecord to compare with. Names are lowercased so
    // that case does not matter in the lookup, and NULL is stored as an empty text; SaveRecord
    // must convert values in the same way.
    for (TFldRec* f : Rec->Fields()) FCopy.insert(f->FieldName().toLower(), f->IsNull() ? QString() : f->GetAsString());
    if (History) {
      const TFldRec* key = Rec->FindField(QStringLiteral("keycnt"));
      History->KeyCnt = key ? key->Value() : Variant(0);
      // A page that is already open is reread for the new person. One not opened yet only receives
      // the key and is queried when its tab is shown.
      if (History->IsDataSetActive()) History->Reopen();
    }
  }
}

void TFormFlat::ApplyModeToControls() {
  TFormRef::ApplyModeToControls();
  TCustomRef* ref = Ref();
  const bool fio = RefHasColumn(ref, "FIO");
  // With FIO the main name editor holds the whole name, so the separate row disappears; without it
  // that editor holds the surname, and its label changes below to suit.
  pNameParts->setVisible(!fio && RefHasColumn(ref, "Name"));
  pAddress->setVisible(RefHasColumn(ref, "Address"));
  pAccount->setVisible(RefHasColumn(ref, "Account"));
  pRgn->setVisible(RefHasColumn(ref, "RgnCode"));
  if (fio) lName->setText(QStringLiteral("Ф.И.О."));
  else lName->setText(QStringLiteral("Фамилия"));
}

bool TFormFlat::SaveRecord(int SaveMode, TFldsRec* Rec) {
  // Only a change to an existing row can be skipped, and only where a history table exists; any
  // other save goes straight to the base.
  if (HistoryOn && !FCopy.isEmpty() && Rec && ModeIn(SaveMode, {actChange})) {
    bool same = true;
    for (TFldRec* f : Rec->Fields()) {
      const QString name = f->FieldName().toLower();
      // A difference in id alone does not count as an edit.
      if (name == QLatin1String("id")) continue;
      // An editor writes an empty text over a NULL: that is no change.
      const QString now = f->IsNull() ? QString() : f->GetAsString();
      // A field that the snapshot does not know counts as changed, so in doubt the record is
      // saved. The comparison is exact: '12' against '12 ' is a change.
      if (!FCopy.contains(name) || FCopy.value(name) != now) {
        same = false;
        break;
      }
    }
    // Reports success without calling the base, so an untouched record causes no write.
    if (same) return true;
  }
  return TFormRef::SaveRecord(SaveMode, Rec);
}

void TFormFlat::FormShow() { TFormRef::FormShow(); }

// ---- correction windows ----

TFormFindFlat::TFormFindFlat(QWidget* Parent) : TFormFindRef(Parent) {
  setObjectName(QStringLiteral("FormFindFlat"));
  DesignCaption = QStringLiteral("Критерии нахождения физ.лица");
  setWindowTitle(DesignCaption);
  auto* box = new QWidget(this);
  auto* l = new QVBoxLayout(box);
  l->addWidget(new QLabel(QStringLiteral("Должны сопадать..."), box));
  pFIO = new QWidget(box);
  auto* fl = new QHBoxLayout(pFIO);
  fl->setContentsMargins(0, 0, 0, 0);
  eFIO = new QCheckBox(QStringLiteral("Ф.И.О."), pFIO);
  eFIO->setObjectName(QStringLiteral("eFIO"));
  eFIOOpt = new QGroupBox(pFIO);
  eFIOOpt->setObjectName(QStringLiteral("eFIOOpt"));
  // The ids of these buttons are stored as FIOOpt and arrive in NameLikeCond as Option, so the
  // choices must keep the numbering of its switch.
  FIOOptGroup = AddMatchOptions(eFIOOpt);
  fl->addWidget(eFIO);
  fl->addWidget(eFIOOpt, 1);
  pParts = new QWidget(box);
  auto* pl = new QVBoxLayout(pParts);
  pl->setContentsMargins(0, 0, 0, 0);
  eFamily = new QCheckBox(QStringLiteral("Фамилия"), pParts);
  eName = new QCheckBox(QStringLiteral("Имя"), pParts);
  ePatronymic = new QCheckBox(QStringLiteral("Отчество"), pParts);
  for (QCheckBox* c : {eFamily, eName, ePatronymic}) pl->addWidget(c);
  eAddress = new QCheckBox(QStringLiteral("Адрес"), box);
  ePassport = new QCheckBox(QStringLiteral("Документ"), box);
  ePhone = new QCheckBox(QStringLiteral("Телефон"), box);
  eFamily->setObjectName(QStringLiteral("eFamily"));
  eName->setObjectName(QStringLiteral("eName"));
  ePatronymic->setObjectName(QStringLiteral("ePatronymic"));
  eAddress->setObjectName(QStringLiteral("eAddress"));
  ePassport->setObjectName(QStringLiteral("ePassport"));
  ePhone->setObjectName(QStringLiteral("ePhone"));
  for (QWidget* w : {static_cast<QWidget*>(pFIO), static_cast<QWidget*>(pParts), static_cast<QWidget*>(eAddress),
                     static_cast<QWidget*>(ePassport), static_cast<QWidget*>(ePhone)})
    l->addWidget(w);
  connect(eFIO, &QCheckBox::toggled, this, [this] { UpdateOpt(); });
  AddControl(box);
}

TFormFindFlat::~TFormFindFlat() = default;

void TFormFindFlat::UpdateOpt() { eFIOOpt->setEnabled(eFIO->isChecked()); }

void TFormFindFlat::SetRecord(TFldsRec* Rec) {
  TChildFormAvto::SetRecord(Rec);
  if (!Rec) return;
  auto val = [&](const char* c) { return CriterionValue(Rec, c); };
  const bool fioExists = val("FIOExists") != 0;
  // The two name blocks exclude each other, following the table's layout and not the user's
  // choice.
  pFIO->setVisible(fioExists);
  pParts->setVisible(!fioExists);
  eFIO->setChecked(val("FIO"));
  eFamily->setChecked(val("Family"));
  eName->setChecked(val("Name"));
  ePatronymic->setChecked(val("Patronymic"));
  eAddress->setChecked(val("Address"));
  ePassport->setChecked(val("Passport"));
  ePhone->setChecked(val("Phone"));
  // An id without a button gives null, and the current choice then stays.
  if (QAbstractButton* b = FIOOptGroup->button(val("FIOOpt"))) b->setChecked(true);
  // Needed although toggled is connected: setChecked emits nothing when the state does not change,
  // and the options would then keep their earlier enabled state.
  UpdateOpt();
}

// Requires at least one criterion, otherwise the result of NoCriterion is returned with the first
// box of the visible name block. Boxes of the hidden name block are ignored even if checked.
// Criteria are written only after this test, so a refusal leaves the record as it was.
bool TFormFindFlat::ValidateRecord() {
  const bool fioExists = CriterionValue(GetRecord(), "FIOExists") != 0;
  const bool fio = fioExists && eFIO->isChecked();
  const bool parts = !fioExists && (eFamily->isChecked() || eName->isChecked() || ePatronymic->isChecked());
  if (!fio && !parts && !eAddress->isChecked() && !ePassport->isChecked() && !ePhone->isChecked())
    return NoCriterion(fioExists ? static_cast<QWidget*>(eFIO) : static_cast<QWidget*>(eFamily));
  SetCriterion("FIO", fio ? 1 : 0);
  SetCriterion("Family", !fioExists && eFamily->isChecked());
  SetCriterion("Name", !fioExists && eName->isChecked());
  SetCriterion("Patronymic", !fioExists && ePatronymic->isChecked());
  SetCriterion("Address", eAddress->isChecked());
  SetCriterion("Passport", ePassport->isChecked());
  SetCriterion("Phone", ePhone->isChecked());
  // checkedId gives -1 when no button is chosen; max turns that into 0, a match from the start of
  // the name.
  SetCriterion("FIOOpt", std::max(0, FIOOptGroup->checkedId()));
  return true;
}

// TGridFlat has to be constructed before TRefSourceCodes, because nUtils, passed to the latter, is
// created in TGridFlat's constructor. The order of the bases in the class declaration decides
// this.
TGridFlatSrc::TGridFlatSrc(QWidget* Parent) : TGridFlat(Parent), TRefSourceCodes(this, nUtils) {
  setObjectName(QStringLiteral("GridFlatSrc"));
}

TGridFlatSrc::~TGridFlatSrc() = default;

void TGridFlatSrc::EnsureFilterFields() {
  // The same test as in the base has to be repeated: without it AddCodesFilter would run on each
  // call, even when the base returns at once.
  if (DBFlt()->GetFieldCount() > 0) return;
  TGridFlat::EnsureFilterFields();
  AddCodesFilter();
}

void TGridFlatSrc::GetWhere(QString& Text) {
  TGridFlat::GetWhere(Text);
  // Extends the text that the base has just produced, so it must come second.
  AppendCodesCond(Text);
}

TGridFlatDst::TGridFlatDst(QWidget* Parent) : TGridRefDst(Parent) { setObjectName(QStringLiteral("GridFlatDst")); }

TGridFlatDst::~TGridFlatDst() = default;

void TGridFlatDst::GetSelectList(QString& List) {
  TGridRefDst::GetSelectList(List);
  // Each column brings a leading comma, which relies on the base having put something in the list
  // already.
  for (const char* c : {"Address", "Passport", "Phone", "Account"})
    if (RefHasColumn(Ref, c)) List += QLatin1Char(',') + Ref->GetAliasPrefix() + QLatin1String(c);
}

void TGridFlatDst::GetColumns(QStringList& List) {
  TGridRefDst::GetColumns(List);
  AddFieldColumn(List, QStringLiteral("Address"), true, QStringLiteral("Адрес"));
  AddFieldColumn(List, QStringLiteral("Passport"), true, QStringLiteral("Документ"));
  AddFieldColumn(List, QStringLiteral("Phone"), true, QStringLiteral("Телефон"));
  AddFieldColumn(List, QStringLiteral("Account"), true, QStringLiteral("Лиц.счет"));
}

TGridSpr* TGridFlatDst::CreateSelectWindow() {
  auto* w = new TGridFlat(nullptr);
  // Hiding the menu also makes UpdateCommands disable the correction command in this window.
  w->nUtils->menuAction()->setVisible(false);
  return w;
}

void TFormMergeFlat::GetFieldCaptions(QStringList& List) {
  TFormMergeRef::GetFieldCaptions(List);
  // Items have the form Field=caption, and the name fields offered follow the layout of the table.
  if (RefHasColumn(Ref, "FIO"))
    List << QStringLiteral("FIO=Ф.И.О.");
  else
    List << QStringLiteral("Family=Фамилия") << QStringLiteral("Name=Имя") << QStringLiteral("Patronymic=Отчество");
  List << QStringLiteral("Address=Адрес") << QStringLiteral("Passport=Документ") << QStringLiteral("Phone=Телефон");
  if (RefHasColumn(Ref, "Account")) List << QStringLiteral("Account=Лиц.счет");
}

TFormCorrectFlat::TFormCorrectFlat(QWidget* Parent) : TFormCorrectRef(Parent) { setObjectName(QStringLiteral("FormCorrectFlat")); }

TFormCorrectFlat::~TFormCorrectFlat() = default;

const QMetaObject* TFormCorrectFlat::GetGridClass(bool IsSource) {
  return IsSource ? &TGridFlatSrc::staticMetaObject : &TGridFlatDst::staticMetaObject;
}

TChildFormAvto* TFormCorrectFlat::CreateFindForm() { return new TFormFindFlat(this); }

TFormMergeRef* TFormCorrectFlat::CreateMergeForm() { return new TFormMergeFlat(this); }

void TFormCorrectFlat::DeclareCriteria() {
  // FIOExists is no criterion but a note of the table's layout: the criteria window chooses its
  // name block by it, and GetFindCondition passes it on.
  Criteria.DeclareFields({"FIO SMALLINT", "Family SMALLINT", "Name SMALLINT", "Patronymic SMALLINT", "Address SMALLINT",
                          "Passport SMALLINT", "Phone SMALLINT", "FIOExists SMALLINT", "FIOOpt SMALLINT"});
  Criteria.ClearValues();
  const bool fio = RefHasColumn(Ref, "FIO");
  // The starting search uses the name only: the whole FIO where it exists, otherwise the surname.
  // The criteria not set here stay cleared and count as off.
  Criteria.FieldByName(QStringLiteral("FIO"))->SetAsInteger(fio ? 1 : 0);
  Criteria.FieldByName(QStringLiteral("FIOExists"))->SetAsInteger(fio ? 1 : 0);
  Criteria.FieldByName(QStringLiteral("Family"))->SetAsInteger(fio ? 0 : 1);
  Criteria.FieldByName(QStringLiteral("FIOOpt"))->SetAsInteger(3);
}

void TFormCorrectFlat::GetFindCondition(QString& Where) {
  Where.clear();
  // The source row must be read first, since the condition below is made from the reference's
  // record. If that fails, Where stays empty.
  if (!ReadSourceRow()) return;
  const bool fioExists = Criteria.FieldByName(QStringLiteral("FIOExists"))->GetAsInteger() != 0;
  Where = FlatFindCondition(Criteria, *Ref->Record(), fioExists);
}

// True only when the window closes with OK, which CorrectClick takes as the sign to reread its
// list. The reference and the keys must both be set before ShowModal, which returns only when the
// window is closed.
bool RunCorrectFlat(TCustomRef* Ref, const QString& Keys) {
  TFormCorrectFlat form;
  form.SetRef(Ref);
  form.SourceCodes = Keys;
  return form.ShowModal() == mrOk;
}

namespace {

// The constant exists for its initializer, which registers the class at program start without an
// explicit call. The order of such initializers across source files is not fixed, so
// RegisterRefClass must not depend on another file's having run.
const bool GFlatRegistered = [] {
  RegisterRefClass<TFlaTRefClass>(kFlatRef, QStringLiteral("Flat"), QStringLiteral("Физические лица"));
  return true;
}();

}  // namespace
