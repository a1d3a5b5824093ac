#pragma once

// The order of an invoice's lines within a block, shared by the contents page and the invoice
// prints: 1 by code (shifr), 2 by name, any other value by the line's key.
extern int BillLinesOrder;
