-- Districts of the settlement centre: the regions of clr's distributions, the branches of the
-- savings-bank registries and the departments of fund's reports. The centre's side fills it.
CREATE TABLE IF NOT EXISTS ClrRegion (
  Code INTEGER      NOT NULL PRIMARY KEY,
  Name VARCHAR(60)  NULL
);
