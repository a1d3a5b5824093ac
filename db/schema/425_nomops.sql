-- Kinds of alarm equipment (reference 113): the side row of a nomenclature row of kind 2 that
-- says what the kind is and what it is worth in conventional units.
-- opstype: 0 undefined, 1 detectors, 2 control panels (loops hang under their inputs),
-- 3 signal transmission, 4 transmission to the console, 5 backup power, 6 engineering works.
CREATE TABLE IF NOT EXISTS nomops (
  nomcode  INTEGER          NOT NULL PRIMARY KEY,
  opstype  INTEGER          NULL DEFAULT 0,
  UU       DOUBLE PRECISION NULL DEFAULT 0,
  InUU     DOUBLE PRECISION NULL DEFAULT 0,
  BaseUU   DOUBLE PRECISION NULL DEFAULT 0,
  BaseCnt  INTEGER          NULL DEFAULT 0,
  OtherUU  DOUBLE PRECISION NULL DEFAULT 0,
  OtherCnt INTEGER          NULL DEFAULT 0
);

GRANT SELECT, INSERT, UPDATE, DELETE ON nomops TO amb_user;
