#pragma once

// The planning and control windows of eng's menu: the fitters' schedule, the control and the
// statistics of inspections, the cross-connection journal and the reports of serviced
// installations and alarm means.
void RegisterEngPlanOpeners();
