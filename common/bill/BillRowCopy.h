#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <utility>
#include <vector>

class TTableRec;

// The statement pieces that copying and reversing invoices share.

// INSERT … SELECT copying the rows of Table under Where: every column of Rec but Skip, the Fixed
// ones replaced by their expressions; with Returning, "RETURNING " + Returning.
QStringList CopyRowsSql(const TTableRec& Rec, const QString& Table, const QString& Skip,
                        const std::vector<std::pair<QString, QString>>& Fixed, const QString& Where,
                        const QString& Returning = QString());
