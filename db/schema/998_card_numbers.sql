GRANT SELECT ON MFCard TO amb_definer;
