-- Applications of legal entities (kind 1) and individuals (kind 2): the record's own counter
-- column, and the registration numbers the server hands out.
ALTER TABLE AgrAPP ADD COLUMN IF NOT EXISTS i_key INTEGER NULL;

-- The last registration number given per kind. A number handed out is kept even when the
-- application is not saved, so two clerks registering at once never share one.
CREATE TABLE IF NOT EXISTS AgrAppRegNums (
  Kind        SMALLINT       NOT NULL PRIMARY KEY,
  LastNum     INTEGER        NOT NULL
);

GRANT SELECT, INSERT, UPDATE ON AgrAppRegNums TO amb_user;
