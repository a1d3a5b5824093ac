/*
 * Defines the shared order, by code until a program assigns another.
 */
#include "BillLinesOrder.h"

int BillLinesOrder = 1;
