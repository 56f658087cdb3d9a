#pragma once

// Whether the process runs under Wine, which the screen's choice of
// presentation technology asks.
bool IsRunningUnderWine();
