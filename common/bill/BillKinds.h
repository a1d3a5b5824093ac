#pragma once

class TCustomRef;

inline constexpr int kBillKindRef = 101;
inline constexpr int kPayKindRef = 102;

// Reference 101 "Виды счетов" and reference 102 "Виды платежей", plain references of the
// common table; registered when the library loads.
TCustomRef* BillKindRef();
TCustomRef* PayKindRef();
