#pragma once

class TUsrRights;

// True while Rights are those of a database still in the process's list: a section that
// outlives its database (freed at the end, made anew after a reconnect) leaves them alone.
bool RightsOfALiveDatabase(const TUsrRights* Rights);
