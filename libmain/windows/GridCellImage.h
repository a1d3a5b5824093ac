#pragma once

class QPainter;
class QRect;

// Draws picture Index of the shared picture list centred in the cell R; nothing for a negative
// index or before the pictures are loaded.
void DrawSharedCellImage(QPainter* P, const QRect& R, int Index);
