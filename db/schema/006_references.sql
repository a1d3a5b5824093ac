-- The common table of simple references. Several references live in it side by side, told
-- apart by type, which holds the reference's name ('улицы', 'ед.изм.', 'DragMet', ...).
-- A null del counts as a live row.
CREATE TABLE IF NOT EXISTS reference (
  code  INTEGER      NOT NULL PRIMARY KEY,
  type  VARCHAR(10)  NULL,
  shifr VARCHAR(10)  NULL,
  name  VARCHAR(100) NULL,
  del   SMALLINT     NULL DEFAULT 0
);

-- Lookups and duplicate checks compare type and code ignoring case; the pattern operator class
-- also serves code prefixes under the database's ICU collation.
CREATE INDEX IF NOT EXISTS reference_type_shifr ON reference (upper(type), upper(shifr) text_pattern_ops);
