-- Fees: a group tree of the amounts charged on invoice blocks, each with the rule that computes
-- its sum from the block's base (Operation one of blank, "*", "/", "%", "=", and its Argument).
CREATE TABLE IF NOT EXISTS Fee (
  keyFee    INTEGER          NOT NULL PRIMARY KEY,
  shifr     VARCHAR(20)      NULL,
  name      VARCHAR(100)     NULL,
  del       SMALLINT         NULL DEFAULT 0,
  path      VARCHAR(255)     COLLATE "C" NULL,
  flggrp    VARCHAR(1)       NULL,
  Operation VARCHAR(1)       NULL,
  Argument  DOUBLE PRECISION NULL DEFAULT 0,
  Reason    VARCHAR(255)     NULL,
  Shuser    VARCHAR(30)      NULL,
  Place     VARCHAR(10)      NULL
);
CREATE INDEX IF NOT EXISTS fee_path ON Fee (path);
CREATE INDEX IF NOT EXISTS fee_shifr ON Fee (upper(shifr) text_pattern_ops);
