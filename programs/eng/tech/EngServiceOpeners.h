#pragma once

// The windows of the technical services on eng's menu: fitters, engineers, service works,
// measurements, alarm triggers, inspection acts and suggestions.
void RegisterEngServiceOpeners();
