#pragma once
#include "AmbVariant.h"
#include "FieldTypes.h"
#include <QtCore/QString>
#include <cstdint>
#include <memory>
#include <vector>

class TRecordStore;

// One cell as it lies in the store: nothing (NULL), the text the server sent, or a value the
// program put in (encoded; read it with TRecordStore::Storage).
struct TCellRef {
  enum TKind : std::uint8_t { ckNull, ckText, ckValue };
  TKind Kind = ckNull;
  const char* Data = nullptr;
  int Size = 0;
};

// A text cell handed over by a row source (libpq: PQgetvalue, PQgetlength, PQgetisnull).
struct TTextCell {
  const char* Data = nullptr;
  int Size = 0;
  bool IsNull = true;
};

// A key of SortRows: a column, the field type it is read as, and how it compares.
struct TSortKey {
  int Column = 0;
  TFieldType Type = ftUnknown;
  bool CaseInsensitive = false;
  bool Descending = false;
};

// Where the rows of a data set come from when they are not all read at once (a server cursor).
// The data set asks for more when it moves past its last row, and for all of them before
// Last, RecordCount, Locate, sorting and filtering.
class TRecordSource {
public:
  virtual ~TRecordSource() = default;
  // Appends up to Wanted rows to Store (AppendTextRow); false when no rows are left, the
  // source is then Complete. A failure raises; the source then reports itself Lost.
  virtual bool FetchNext(TRecordStore& store, int wanted) = 0;
  virtual bool Complete() const = 0;
  // No more rows can be had (the connection was lost): the rows read so far stay.
  virtual bool Lost() const { return false; }
  // The error raised when rows are asked of a lost source.
  virtual QString LostMessage() const;
};

// The rows of one data set, kept compactly: each row is one block of cells in a shared arena.
// Fetched rows keep the server's text and are converted only when a field is read; rows
// written by the program hold encoded values. No variant lives per cell.
// Every row has an id that stays with it through sorting and moving (bookmarks), and a record
// number: its position when it was appended; inserting at p gives the new row p and adds one
// to the numbers of the rows after p; deleting subtracts one from those after it. Sorting and
// moving keep the numbers; they break ties of SortRows.
class TRecordStore {
public:
  explicit TRecordStore(int columnCount = 0);
  ~TRecordStore();
  TRecordStore(const TRecordStore&) = delete;
  TRecordStore& operator=(const TRecordStore&) = delete;

  int ColumnCount() const { return FColumnCount; }
  // Drops every row and takes a new column count.
  void Reset(int columnCount);
  void Clear() { Reset(FColumnCount); }
  int Count() const { return static_cast<int>(FRows.size()); }
  bool IsEmpty() const { return FRows.empty(); }

  // Appends a row of ColumnCount text cells; the position of the new row.
  int AppendTextRow(const TTextCell* cells);
  // Rows of values in storage form (FieldConvert.h); Null or Empty store NULL. Values has
  // ColumnCount items.
  int AppendRow(const std::vector<Variant>& values);
  int InsertRow(int pos, const std::vector<Variant>& values);
  void SetRow(int pos, const std::vector<Variant>& values);
  void SetCell(int pos, int col, const Variant& value);
  void DeleteRow(int pos);
  // Moves the row at From to position To (both 0..Count-1).
  void MoveRow(int from, int to);
  // Puts the rows in a new order: Order[i] is the old position of the row that goes to i.
  void Reorder(const std::vector<int>& order);
  // Sorts by the keys (NULL first; Descending reverses one key), then by record number;
  // ReverseAll reverses the whole result, ties included.
  void SortRows(const std::vector<TSortKey>& keys, bool reverseAll);

  TCellRef Cell(int pos, int col) const;
  bool IsNull(int pos, int col) const { return Cell(pos, col).Kind == TCellRef::ckNull; }
  // The cell in the storage form of Type.
  Variant Storage(int pos, int col, TFieldType type) const;
  std::vector<Variant> RowStorage(int pos, const std::vector<TFieldType>& types) const;

  int RowId(int pos) const { return FRows[static_cast<size_t>(pos)].Id; }
  // The position of the row with Id; -1 when it is gone.
  int PositionOfId(int id) const;
  int RecordNo(int pos) const { return FRows[static_cast<size_t>(pos)].RecNo; }

  // Bytes held by rows and arena, for tests and benchmarks.
  std::size_t MemoryUsed() const;

  // Encoded value cells: a value of a cell written by the program, decoded.
  static Variant DecodeValue(const char* data, int size);
  // Quick looks into a value cell without building a variant: an integer (any integer tag),
  // a float or date, money units, or the UTF-8 bytes of a text. False for other tags.
  static bool ValueInt64(const TCellRef& cell, std::int64_t& out);
  static bool ValueDouble(const TCellRef& cell, double& out);
  static bool ValueCurrencyRaw(const TCellRef& cell, std::int64_t& out);
  static bool ValueUtf8(const TCellRef& cell, const char*& data, int& size);

private:
  struct TRow {
    const char* Data;
    std::int32_t Id;
    std::int32_t RecNo;
  };
  char* Allocate(std::size_t size);
  const char* StoreEncoded(const std::vector<Variant>& values, std::size_t& size);
  std::size_t RowSize(const char* data) const;
  void Release(const char* data);
  void MaybeCompact();
  // Copies the live rows into a fresh arena in their current order.
  void Relayout();
  void InvalidatePositions() { FPositionsValid = false; }

  int FColumnCount = 0;
  std::vector<TRow> FRows;
  std::vector<std::unique_ptr<char[]>> FChunks;
  std::size_t FChunkUsed = 0;
  std::size_t FChunkSize = 0;
  std::size_t FLiveBytes = 0;
  std::size_t FDeadBytes = 0;
  std::size_t FArenaBytes = 0;
  std::int32_t FNextId = 0;
  mutable std::vector<std::int32_t> FPositionById;
  mutable bool FPositionsValid = true;
};
