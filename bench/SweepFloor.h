#pragma once
// The swept balls' physics against its floor, a plain loop over the same field (SweepFloor.cpp).
void RegisterSweepFloorBenchmarks();
// The closing table; false when the two ever gave different hits.
bool PrintSweepFloorTable();
