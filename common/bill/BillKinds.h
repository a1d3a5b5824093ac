#pragma once

class TCustomRef;

inline constexpr int kBillKindRef = 101;
inline constexpr int kPayKindRef = 102;
inline constexpr int kGuardKindRef = 118;

// Reference 101 "Виды счетов", 102 "Виды платежей" and 118 "Виды охраны": plain references of
// the common table, registered when the library loads. A program that carries its own class
// for 118 registers it later and that class is the one used. Each getter answers the
// reference object of the current reference list, made on first use and then kept.
TCustomRef* BillKindRef();
TCustomRef* PayKindRef();
TCustomRef* GuardKindRef();
