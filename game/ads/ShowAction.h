#pragma once
// How a rewarded video ended; callers grant their reward only on Finished.
enum class ShowAction { Finished = 0, failed = 1, notready = 2 };
