-- Minimal program versions and the record of program starts.

-- The minimal version of each program; CheckP <> 0 marks a version that must be enforced.
CREATE TABLE IF NOT EXISTS AmbVersionLog (
  ProgID       VARCHAR(128)  NOT NULL,
  MajorVersion INTEGER       NOT NULL DEFAULT 0,
  MinorVersion INTEGER       NOT NULL DEFAULT 0,
  Release      INTEGER       NOT NULL DEFAULT 0,
  Build        INTEGER       NOT NULL DEFAULT 0,
  Comm         VARCHAR(1024) NULL,
  CheckP       INTEGER       NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS AmbVersionLog_ProgID ON AmbVersionLog (upper(ProgID));

-- One row per program, program path, user, computer and version: the latest start.
CREATE TABLE IF NOT EXISTS AmbProgramLog (
  ProgID   VARCHAR(128) NULL,
  ProgName TEXT         NULL,
  UsrName  VARCHAR(128) NULL,
  CompName VARCHAR(128) NULL,
  VerName  VARCHAR(64)  NULL,
  LastDate TIMESTAMP(3) NULL,
  ProgDate TIMESTAMP(3) NULL
);
CREATE INDEX IF NOT EXISTS AmbProgramLog_Start ON AmbProgramLog (upper(ProgID), UsrName, CompName);
