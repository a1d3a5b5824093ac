#pragma once
// One transaction around a multi-statement operation of the technical part.
#include <functional>

class TAmbQuery;

// Runs Body on the query's connection in a transaction of its own (the caller's when one is
// open), run again from the start when the server cancels it for a serialization failure or a
// deadlock (SQLSTATE 40001, 40P01). Body answering false rolls back: nothing was to be written. A statement failure rolls
// back, is shown (or raised under RaiseRecordErrors, or to a caller whose transaction it was)
// and answers false.
bool RunEngTransaction(TAmbQuery* Query, const std::function<bool()>& Body);
