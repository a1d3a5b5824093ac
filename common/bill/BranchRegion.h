#pragma once
// The branch a database's packages and exchanges speak for: one district of ClrRegion.
class TAmbQuery;

// The code of the branch's district: the one that the database setting "Branch" of section
// "Invoice" names; without the setting, the only row of ClrRegion. Raises EAmbError when the
// setting names no row or nothing names one ("Не определен ЦОУ в таблице ClrRegion"), and when
// several rows stand without the setting ("Много ЦОУ в таблице ClrRegion", naming the setting).
int BranchRegionCode(TAmbQuery* Query);
