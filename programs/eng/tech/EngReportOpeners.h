#pragma once

// The reports of eng's menu: state changes of objects and the journal of guarded flats.
void RegisterEngReportOpeners();
